/*
 * Stores the texts of a hospital's details and registers the type with Qt. Each setter replaces
 * one text as given, without trimming or checking its form, so callers validate an email or
 * website before they set it.
 */
#include "database/entities/HospitalInfoEntity.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerHospitalInfoEntityMetaType()
{
    qRegisterMetaType<HospitalInfoEntity>("HospitalInfoEntity");
}

} // namespace

// Runs during static initialization, when objects of other source files may not exist yet.
Q_CONSTRUCTOR_FUNCTION(registerHospitalInfoEntityMetaType)

HospitalInfoEntity::HospitalInfoEntity(QObject* parent)
    : QuorDBEntity(parent)
{
}

HospitalInfoEntity::~HospitalInfoEntity() = default;

void HospitalInfoEntity::setLogo(const QString& logo)
{
    m_logo = logo;
}

// Independent of logo: changing one leaves the other as it was, so a caller replacing the picture
// updates both.
void HospitalInfoEntity::setLogoPath(const QString& logoPath)
{
    m_logoPath = logoPath;
}

void HospitalInfoEntity::setAddress1(const QString& address1)
{
    m_address1 = address1;
}

void HospitalInfoEntity::setAddress2(const QString& address2)
{
    m_address2 = address2;
}

void HospitalInfoEntity::setTel(const QString& tel)
{
    m_tel = tel;
}

void HospitalInfoEntity::setWebsite(const QString& website)
{
    m_website = website;
}

void HospitalInfoEntity::setEmail(const QString& email)
{
    m_email = email;
}

void HospitalInfoEntity::setHospitalName(const QString& hospitalName)
{
    m_hospitalName = hospitalName;
}

void HospitalInfoEntity::setHeadline(const QString& headline)
{
    m_headline = headline;
}

// Kept as text; nothing here parses or orders versions.
void HospitalInfoEntity::setRemoteVersion(const QString& remoteVersion)
{
    m_remoteVersion = remoteVersion;
}
