/*
 * Keeps session values and announces changes: each setter here stores its member first and then
 * emits, without comparing, so a directly connected slot already reads the new value through the
 * getter.
 */
#include "app/GlobalConfig.h"

GlobalConfig& GlobalConfig::instance()
{
    static GlobalConfig config;
    return config;
}

GlobalConfig::GlobalConfig()
{
    // Lets a queued connection look up the argument type of versionInfoChanged by name and copy
    // it.
    qRegisterMetaType<VersionInfo>("VersionInfo");
}

void GlobalConfig::setHospitalInfo(const HospitalInfoEntity& info)
{
    m_hospitalInfo = info;
    emit hospitalInfoChanged(m_hospitalInfo);
}

void GlobalConfig::setVersionInfo(const VersionInfo& info)
{
    m_versionInfo = info;
    emit versionInfoChanged(m_versionInfo);
}

void GlobalConfig::setCurrentPatientInfo(const PatientEntity& patient)
{
    m_currentPatientInfo = patient;
    emit currentPatientInfoChanged(m_currentPatientInfo);
}

QString GlobalConfig::clientVersion()
{
    // From the project's version, which the package carries too.
    constexpr int kMajor = TESSARA_VERSION_MAJOR;
    constexpr int kMinor = TESSARA_VERSION_MINOR;
    constexpr int kPatch = TESSARA_VERSION_PATCH;
    constexpr int kBuild = TESSARA_VERSION_BUILD;
    return QStringLiteral("%1.%2.%3.%4").arg(kMajor).arg(kMinor).arg(kPatch).arg(kBuild);
}

QString GlobalConfig::clientBuildDate()
{
    return QStringLiteral("20261005");
}
