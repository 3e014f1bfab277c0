#pragma once

#include "app/SessionTypes.h"
#include "database/entities/HospitalInfoEntity.h"
#include "database/entities/PatientEntity.h"

#include <QObject>

// Session state of the running client: who is signed in (with tokens and
// organisation), the current patient, the clinic's report heading and the
// newest known program version. It only holds values; GUI thread only.
class GlobalConfig : public QObject
{
    Q_OBJECT
public:
    static GlobalConfig& instance();

    const UserAccount& currentUserAccount() const { return m_currentUserAccount; }
    // Stored at sign-in and session restore; emits nothing.
    void setCurrentUserAccount(const UserAccount& account) { m_currentUserAccount = account; }

    const HospitalInfoEntity& hospitalInfo() const { return m_hospitalInfo; }
    void setHospitalInfo(const HospitalInfoEntity& info);

    // This client's own version, "major.minor.patch.build", and the date of
    // its build, "yyyyMMdd".
    static QString clientVersion();
    static QString clientBuildDate();

    const VersionInfo& versionInfo() const { return m_versionInfo; }
    void setVersionInfo(const VersionInfo& info);
    // How the last update check of this run ended: not made yet, answered
    // with a version file, answered that there is no version file (the
    // cloud was reached), or without an answer.
    enum class VersionCheckOutcome { NotChecked, Answered, NothingFound, Failed };
    VersionCheckOutcome lastVersionCheck() const { return m_lastVersionCheck; }
    void setLastVersionCheck(VersionCheckOutcome outcome) { m_lastVersionCheck = outcome; }

    const PatientEntity& currentPatientInfo() const { return m_currentPatientInfo; }
    // Emits on every write, also when the same patient is stored again.
    void setCurrentPatientInfo(const PatientEntity& patient);

    QString accessToken() const { return m_accessToken; }
    void setAccessToken(const QString& token) { m_accessToken = token; }
    QString refreshToken() const { return m_refreshToken; }
    void setRefreshToken(const QString& token) { m_refreshToken = token; }
    QString orgUid() const { return m_orgUid; }
    void setOrgUid(const QString& uid) { m_orgUid = uid; }
    QString orgName() const { return m_orgName; }
    void setOrgName(const QString& name) { m_orgName = name; }

signals:
    void currentUserAccountChanged(const UserAccount& account);
    void currentPatientInfoChanged(const PatientEntity& patient);
    void hospitalInfoChanged(const HospitalInfoEntity& info);
    void versionInfoChanged(const VersionInfo& info);

private:
    GlobalConfig();
    ~GlobalConfig() override = default;

    UserAccount m_currentUserAccount;
    HospitalInfoEntity m_hospitalInfo;
    VersionInfo m_versionInfo;
    VersionCheckOutcome m_lastVersionCheck = VersionCheckOutcome::NotChecked;
    PatientEntity m_currentPatientInfo;
    QString m_accessToken;
    QString m_refreshToken;
    QString m_orgUid;
    QString m_orgName;
};
