#include "app/GlobalConfig.h"

GlobalConfig& GlobalConfig::instance()
{
    static GlobalConfig config;
    return config;
}

GlobalConfig::GlobalConfig()
{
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
    constexpr int kMajor = 2;
    constexpr int kMinor = 1;
    constexpr int kPatch = 0;
    constexpr int kBuild = 22;
    return QStringLiteral("%1.%2.%3.%4").arg(kMajor).arg(kMinor).arg(kPatch).arg(kBuild);
}

QString GlobalConfig::clientBuildDate()
{
    return QStringLiteral("20261005");
}
