/*
 * Implements the change tracking of a patient record. The class is registered with the meta-type
 * system at load, the constructor stamps the activity time, and the setters store a value only
 * when it differs, most of them then asking the base to move updatedAt. The constructor leaves the
 * base's auto-touch switch off, and while it is off those requests do nothing. Assignment copies
 * the fields directly and asks once at the end.
 */
#include "database/entities/PatientEntity.h"

#include "database/entities/EntityTime.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerPatientEntityMetaType()
{
    qRegisterMetaType<PatientEntity>("PatientEntity");
}

} // namespace

// Runs during static initialisation, so the function must not depend on other static objects being
// ready.
Q_CONSTRUCTOR_FUNCTION(registerPatientEntityMetaType)

PatientEntity::PatientEntity(QObject* parent)
    : QuorDBEntity(parent)
    , m_lastActivityAt(quordb::currentTimestamp())
{
}

PatientEntity& PatientEntity::operator=(const PatientEntity& other)
{
    if (this != &other) {
        // This also takes over the source's auto-touch switch, which then decides whether the
        // touch at the end has an effect.
        QuorDBEntity::operator=(other);
        m_firstName = other.m_firstName;
        m_lastName = other.m_lastName;
        m_gender = other.m_gender;
        m_birthDate = other.m_birthDate;
        m_externalId = other.m_externalId;
        m_createdBy = other.m_createdBy;
        m_createdById = other.m_createdById;
        m_notes = other.m_notes;
        m_isShared = other.m_isShared;
        m_lastActivityAt = other.m_lastActivityAt;
    }
    // Must follow the copy, because the base assignment would overwrite an earlier touch. With the
    // switch on, updatedAt ends as the current time; with it off, it equals the source's. A
    // self-assignment reaches this line too.
    touchIfEnabled();
    return *this;
}

PatientEntity::~PatientEntity() = default;

void PatientEntity::setFirstName(const QString& firstName)
{
    // Writing the same text again leaves updatedAt alone.
    if (m_firstName == firstName)
        return;
    m_firstName = firstName;
    touchIfEnabled();
}

void PatientEntity::setLastName(const QString& lastName)
{
    if (m_lastName == lastName)
        return;
    m_lastName = lastName;
    touchIfEnabled();
}

void PatientEntity::setGender(const QString& gender)
{
    if (m_gender == gender)
        return;
    m_gender = gender;
    touchIfEnabled();
}

void PatientEntity::setBirthDate(const QString& birthDate)
{
    if (m_birthDate == birthDate)
        return;
    m_birthDate = birthDate;
    touchIfEnabled();
}

void PatientEntity::setExternalId(const QString& externalId)
{
    if (m_externalId == externalId)
        return;
    m_externalId = externalId;
    touchIfEnabled();
}

void PatientEntity::setCreatedBy(const QString& createdBy)
{
    if (m_createdBy == createdBy)
        return;
    m_createdBy = createdBy;
    touchIfEnabled();
}

void PatientEntity::setCreatedById(qint64 createdById)
{
    if (m_createdById == createdById)
        return;
    m_createdById = createdById;
    touchIfEnabled();
}

void PatientEntity::setNotes(const QString& notes)
{
    if (m_notes == notes)
        return;
    m_notes = notes;
    touchIfEnabled();
}

void PatientEntity::setIsShared(bool isShared)
{
    if (m_isShared == isShared)
        return;
    m_isShared = isShared;
    touchIfEnabled();
}

void PatientEntity::setLastActivityAt(const QString& lastActivityAt)
{
    if (m_lastActivityAt == lastActivityAt)
        return;
    m_lastActivityAt = lastActivityAt;
}
