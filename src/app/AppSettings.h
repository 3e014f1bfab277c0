#pragma once

#include <QStringList>
#include <QVariant>

// Process-wide settings and folders of this PC: the user settings file
// "user_V2.ini" (read and written by every module), the read-only program
// settings file "Tessara.exe.ini" beside the program, and the per-user data
// folders. Every call opens the settings file anew, so a value written by one
// part of the process is seen at once by every other part.
class AppSettings
{
public:
    static AppSettings& instance();

    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Generic access to "user_V2.ini".
    QVariant value(const QString& key, const QVariant& defaultValue = {}) const;
    bool setValue(const QString& key, const QVariant& value);
    void removeValue(const QString& key);

    // Paths; none of them creates a folder.
    QString userSettingsFilePath() const;
    QString dataRootPath() const;
    QString logsPath() const;
    QString tempPath() const;
    QString reportLogoFolder() const;
    QString cacheRootPath() const;
    QString clientDatabaseFolder() const;
    QString databasePath() const;
    // The database folder while the user has chosen none ("QuorDatabase" in
    // the per-user data folder).
    QString defaultDatabasePath() const;
    QString backupPath() const;
    QString archivePath() const;
    QString applicationDirPath() const;
    QString programSettingsFilePath() const;
    // This account's own configuration folder of the PC's local server,
    // "server/configs" in the per-user data folder: where the program folder
    // holds no configuration of this account's (an installed one is root's).
    QString serverConfigFolder() const;
    // Creates the folder when missing; answers its absolute path either way.
    // Makes the folder where it is missing (from the data and cache
    // locations down each folder made is private to the account, 0700) and
    // returns its absolute path.
    QString ensureDirectory(const QString& path) const;
    // The same, true when the folder is there afterwards.
    bool makePrivateFolder(const QString& folder) const;
    // The program's cache location (QStandardPaths::CacheLocation).
    QString cacheLocation() const;

    // Named user settings.
    QString machineId();
    void setArchivePath(const QString& folder);
    bool setDatabasePath(const QString& folder);
    QString computerRole() const;
    void setComputerRole(const QString& role);
    QString dataVersion(const QString& serverId) const;
    void setDataVersion(const QString& version, const QString& serverId);
    QString pendingDataVersion(const QString& serverId) const;
    void setPendingDataVersion(const QString& version, const QString& serverId);
    void clearPendingDataVersion(const QString& serverId);
    QString serverIdAliases(const QString& serverAddress) const;
    void setServerIdAliases(const QString& serverAddress, const QString& serverId);
    QStringList historyAccounts() const;
    void setHistoryAccounts(const QStringList& accounts);
    QString language() const;
    void setLanguage(const QString& locale);
    QString restoreScreenTime() const;
    void setRestoreScreenTime(const QString& minutes);
    QStringList serverAddressList() const;
    void setServerAddressList(const QStringList& addresses);

    // Program settings ("Tessara.exe.ini", never written by the client).
    QString nimbrelRtspSuffix() const;
    QString deviceVirtualIp() const;
    QString deviceWifiIp() const;
    bool isDebugMode() const;
    QVariant programValue(const QString& key, const QVariant& defaultValue = {}) const;

    // This PC's private IPv4 address, or an empty text.
    QString localIpv4Address() const;
    static QString pickLocalAddress(const QString& preferred, const QStringList& candidates);

private:
    AppSettings();
    ~AppSettings() = default;

    QString appDataPath() const;
    void createFolders() const;
    void narrowOlderDataOnce();
};

// Canonical server address: the key of the server-id aliases.
QString normalizeServerUrl(const QString& url);
// Lower-case UUID without braces, or an empty text for anything else
// (the nil UUID included).
QString normalizeServerId(const QString& id);
// True only for an IPv4 address in 10/8, 172.16/12 or 192.168/16.
bool isPrivateIpv4Text(const QString& text);
