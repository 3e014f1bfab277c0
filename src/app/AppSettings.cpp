/*
 * Resolves the application's folders, keeps the per-user settings and picks the machine's local
 * network address. Creating the singleton makes the folders and then narrows the modes of older
 * data, in that order. User settings pass through value() and setValue(), which open the user INI
 * file anew on each call; program settings come from a second INI file beside the executable and
 * are only read here. Versions and aliases are stored as maps whose keys first go through the
 * normalizing functions at the end, so different spellings of one server meet in one entry.
 */
#include "app/AppSettings.h"

#include "app/InstallRole.h"
#include "app/utils/NetworkAdapterFilter.h"
#include "platform/PrivateTree.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUdpSocket>
#include <QUrl>
#include <QUuid>

namespace {
// These are the key names in the INI file on disk; after a rename, values stored under the old
// name are no longer found.
const char kMachineId[] = "user_machine_id";
const char kArchivePath[] = "user_archive_path";
const char kBackupPath[] = "user_backup_path";
const char kDatabasePath[] = "user_database_path";
const char kComputerRole[] = "user_computer_role";
const char kDataVersionsByServer[] = "user_data_versions_by_server";
const char kDataVersion[] = "user_data_version";
const char kPendingDataVersions[] = "user_pending_data_versions_by_server";
const char kServerIdAliases[] = "user_server_id_aliases";
const char kHistoryAccounts[] = "user_history_accounts";
const char kLanguage[] = "user_language";
const char kRestoreScreenTime[] = "user_restore_screen_time";
const char kServerAddressList[] = "user_server_address_list";
// Made in the data location once what an older version left readable by
// others is narrowed.
const char kPrivateDataMark[] = ".private-data";

// Any routable public address serves: the UDP connect only makes the system
// pick the outgoing interface, nothing is sent.
const char kRouteProbeAddress[] = "8.8.8.8";

// Makes the path absolute and removes dots, doubled and trailing slashes: "/data/x/../db/" becomes
// "/data/db". Symbolic links are not resolved, so a link and its target compare as different
// folders.
QString normalizedPathForCompare(const QString& path)
{
    return QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

bool sameFolder(const QString& a, const QString& b)
{
    // Windows folders are case-insensitive; Linux file systems are not, so a
    // folder spelled in another case is another folder there.
#ifdef Q_OS_WIN
    return normalizedPathForCompare(a).compare(normalizedPathForCompare(b), Qt::CaseInsensitive) == 0;
#else
    return normalizedPathForCompare(a) == normalizedPathForCompare(b);
#endif
}
}  // namespace

// Built on the first call, which therefore also touches the disk; C++ makes this initialisation
// happen once even with several threads.
AppSettings& AppSettings::instance()
{
    static AppSettings settings;
    return settings;
}

AppSettings::AppSettings()
{
    createFolders();
    // Needs the data folder from the step before, since the mark file is written into it.
    narrowOlderDataOnce();
}

void AppSettings::createFolders() const
{
    const QString data = dataRootPath();
    const QString userDb = value(kDatabasePath).toString();
    // The folders of the clinic's data are this account's alone, whatever
    // the mode of the home folder and the umask; so is a database folder
    // that Tessara makes where the user chose one (one that exists stays).
    const QStringList folders = {
        appDataPath(),
        data + "/logs",
        data + "/user_logs",
        data + "/temp",
        data + "/report_assets/logo",
        data + "/caches",
        userDb.isEmpty() ? defaultDatabasePath() : userDb,
        data + "/database",
    };
    // A folder that cannot be made is logged, and the loop goes on with the rest.
    for (const QString& folder : folders)
        makePrivateFolder(folder);
}

// Returns true if the folder exists afterwards. One that was there before keeps its mode.
bool AppSettings::makePrivateFolder(const QString& folder) const
{
    if (QFileInfo(folder).isDir())
        return true;
    // Above the data and cache locations the folders are the desktop's
    // ("~/.local/share"), made as usual; from those locations down, private.
    for (const QString& location : {appDataPath(), cacheLocation()}) {
        const QString cleaned = normalizedPathForCompare(folder);
        const QString top = normalizedPathForCompare(location);
        // The added slash keeps siblings apart: with the top "/a/data", "/a/data/logs" matches but
        // "/a/database" does not.
        if (cleaned == top || cleaned.startsWith(top + QLatin1Char('/'))) {
            // Only the parents of the location are made here, with ordinary modes; the location
            // itself is left for makePrivateFolders() below. A folder outside both locations skips
            // this step.
            QDir().mkpath(QFileInfo(top).absolutePath());
            break;
        }
    }
    QString reason;
    if (!platform::makePrivateFolders(folder, &reason)) {
        qWarning().noquote() << "Cannot make the folder:" << reason;
        return false;
    }
    return true;
}

void AppSettings::narrowOlderDataOnce()
{
    const QString mark = appDataPath() + QLatin1Char('/') + QLatin1String(kPrivateDataMark);
    // The mark's existence alone is the signal; its content is not read.
    if (QFileInfo::exists(mark))
        return;
    // An older version made its folders and files readable by every
    // account (the umask's 755 and 644): the cache of the clinic's patients
    // and exams, its media and thumbnails, the logs. Narrowed once, by
    // descriptor, links not followed; only the folders are named here.
    for (const QString& location : {appDataPath(), cacheLocation()}) {
        const platform::PrivateTreeCount count = platform::narrowPrivateTree(location);
        if (count.narrowed > 0)
            qInfo().noquote().nospace() << "Entries of " << location << " made private to this account: "
                                        << count.narrowed;
        if (count.leftAsIs > 0)
            qWarning().noquote().nospace() << "Entries of " << location << " left as they are (another account's, "
                                           << "or on a disk that keeps no modes): " << count.leftAsIs;
    }
    // The mark is written after both locations were walked, also when some entries were left as
    // they are, so those are not tried again. If it cannot be created, the next start repeats the
    // whole walk.
    QFile made(mark);
    if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qWarning().noquote() << "Cannot mark the data as narrowed:" << made.errorString();
}

QString AppSettings::cacheLocation() const
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString AppSettings::appDataPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The default is returned only while the key is absent; a stored empty text comes back as it is.
QVariant AppSettings::value(const QString& key, const QVariant& defaultValue) const
{
    QSettings settings(userSettingsFilePath(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

bool AppSettings::setValue(const QString& key, const QVariant& value)
{
    // Qt keeps unsaved values in a process-wide cache and would both show
    // them to every later reader and write them at the next successful sync,
    // so a write that cannot reach the file must not be started at all.
    const QFileInfo file(userSettingsFilePath());
    // A missing file is fine, since sync() creates it. Something else under that name, such as a
    // folder, ends the call before Qt's cache is touched.
    if (file.exists() && !file.isFile())
        return false;
    QSettings settings(userSettingsFilePath(), QSettings::IniFormat);
    // Remembered apart from the value, so that after a failure an absent key becomes absent again
    // and does not turn into a present but empty one.
    const bool existed = settings.contains(key);
    const QVariant previous = settings.value(key);
    settings.setValue(key, value);
    // Writes at once; without it, status() could not yet tell whether the file took the value.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    // The file refused the write after all: put the cached value back.
    if (existed)
        settings.setValue(key, previous);
    else
        settings.remove(key);
    return false;
}

// QSettings also removes keys below the given one: "a" takes "a/b" with it. Unlike setValue(), a
// failed write is not reported.
void AppSettings::removeValue(const QString& key)
{
    QSettings settings(userSettingsFilePath(), QSettings::IniFormat);
    settings.remove(key);
    settings.sync();
}

// These functions only compose paths and create nothing. The settings file and the server
// configuration lie beside the client's data root, not under it.
QString AppSettings::userSettingsFilePath() const { return appDataPath() + "/user_V2.ini"; }
QString AppSettings::serverConfigFolder() const { return appDataPath() + "/server/configs"; }
QString AppSettings::dataRootPath() const { return appDataPath() + "/QuorClient"; }
QString AppSettings::logsPath() const { return dataRootPath() + "/logs"; }
QString AppSettings::tempPath() const { return dataRootPath() + "/temp"; }
QString AppSettings::reportLogoFolder() const { return dataRootPath() + "/report_assets/logo"; }
QString AppSettings::cacheRootPath() const { return dataRootPath() + "/caches"; }
QString AppSettings::clientDatabaseFolder() const { return dataRootPath() + "/database"; }
QString AppSettings::applicationDirPath() const { return QCoreApplication::applicationDirPath(); }
// The file name is fixed and does not follow the name of the running executable.
QString AppSettings::programSettingsFilePath() const { return applicationDirPath() + "/Tessara.exe.ini"; }

// An empty stored value counts as unset, here as in backupPath() and archivePath(), so storing an
// empty text brings the default back.
QString AppSettings::databasePath() const
{
    const QString stored = value(kDatabasePath).toString();
    return stored.isEmpty() ? defaultDatabasePath() : stored;
}

QString AppSettings::defaultDatabasePath() const
{
    return appDataPath() + "/QuorDatabase";
}

QString AppSettings::backupPath() const
{
    const QString stored = value(kBackupPath).toString();
    return stored.isEmpty() ? dataRootPath() + "/backup" : stored;
}

QString AppSettings::archivePath() const
{
    const QString stored = value(kArchivePath).toString();
    return stored.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : stored;
}

// The absolute path is returned even if the folder could not be made; callers that depend on it
// must check. A relative path is resolved against the current directory.
QString AppSettings::ensureDirectory(const QString& path) const
{
    makePrivateFolder(path);
    return QDir(path).absolutePath();
}

// The stored id wins, so it stays the same even if the system's id changes later. The system id is
// written as the hex of its bytes, so a character "a" becomes "61". A random UUID serves where the
// system has none; it stays constant only through being stored.
QString AppSettings::machineId()
{
    const QString stored = value(kMachineId).toString().trimmed();
    if (!stored.isEmpty())
        return stored;
    const QByteArray systemId = QSysInfo::machineUniqueId();
    const QString id = systemId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                          : QString::fromLatin1(systemId.toHex());
    setValue(kMachineId, id);
    return id;
}

void AppSettings::setArchivePath(const QString& folder) { setValue(kArchivePath, folder); }

bool AppSettings::setDatabasePath(const QString& folder)
{
    if (!setValue(kDatabasePath, folder))
        return false;
    // Reads the value back and compares folders rather than text, so a trailing slash makes no
    // difference.
    return sameFolder(value(kDatabasePath).toString(), folder);
}

QString AppSettings::computerRole() const
{
    const QString stored = value(kComputerRole).toString();
    if (!stored.isEmpty())
        return stored;
    // The installed role applies until a role has been stored.
    return isServerInstallRole() ? QStringLiteral("server") : QStringLiteral("client");
}

void AppSettings::setComputerRole(const QString& role) { setValue(kComputerRole, role); }

// Prefers the server's own entry and falls back to the shared version when there is none. An id
// that is not a UUID normalizes to empty and goes straight to the shared version.
QString AppSettings::dataVersion(const QString& serverId) const
{
    const QString id = normalizeServerId(serverId);
    if (!id.isEmpty()) {
        const QString entry = value(kDataVersionsByServer).toMap().value(id).toString();
        if (!entry.isEmpty())
            return entry;
    }
    return value(kDataVersion).toString();
}

void AppSettings::setDataVersion(const QString& version, const QString& serverId)
{
    const QString id = normalizeServerId(serverId);
    if (id.isEmpty()) {
        setValue(kDataVersion, version);
        return;
    }
    // The whole map is read, changed and written back, which keeps the entries of the other
    // servers.
    QVariantMap map = value(kDataVersionsByServer).toMap();
    map.insert(id, version);
    setValue(kDataVersionsByServer, map);
}

// One key holds either a plain text, written without a server id, or a map by server, whichever
// was stored last. With an id there is no fallback to the plain text, unlike in dataVersion().
QString AppSettings::pendingDataVersion(const QString& serverId) const
{
    const QString id = normalizeServerId(serverId);
    const QVariant stored = value(kPendingDataVersions);
    if (!id.isEmpty())
        return stored.toMap().value(id).toString();
    // A stored map has no meaning as a single version, so it reads as empty.
    return stored.typeId() == QMetaType::QVariantMap ? QString() : stored.toString();
}

void AppSettings::setPendingDataVersion(const QString& version, const QString& serverId)
{
    const QString id = normalizeServerId(serverId);
    if (id.isEmpty()) {
        setValue(kPendingDataVersions, version);
        return;
    }
    QVariantMap map = value(kPendingDataVersions).toMap();
    map.insert(id, version);
    setValue(kPendingDataVersions, map);
}

// With an id only that server's entry goes; without one the whole key is set to an empty text.
void AppSettings::clearPendingDataVersion(const QString& serverId)
{
    const QString id = normalizeServerId(serverId);
    if (id.isEmpty()) {
        setValue(kPendingDataVersions, QString());
        return;
    }
    QVariantMap map = value(kPendingDataVersions).toMap();
    map.remove(id);
    setValue(kPendingDataVersions, map);
}

QString AppSettings::serverIdAliases(const QString& serverAddress) const
{
    const QVariantMap map = value(kServerIdAliases).toMap();
    // The address is normalized as it was on storing, so another spelling finds the same entry.
    // The id is checked again, and a stored text that is no UUID reads as empty.
    return normalizeServerId(map.value(normalizeServerUrl(serverAddress)).toString());
}

void AppSettings::setServerIdAliases(const QString& serverAddress, const QString& serverId)
{
    const QString id = normalizeServerId(serverId);
    // An invalid id writes nothing and leaves an existing alias in place.
    if (id.isEmpty())
        return;
    QVariantMap map = value(kServerIdAliases).toMap();
    map.insert(normalizeServerUrl(serverAddress), id);
    setValue(kServerIdAliases, map);
}

QStringList AppSettings::historyAccounts() const { return value(kHistoryAccounts).toStringList(); }
void AppSettings::setHistoryAccounts(const QStringList& accounts) { setValue(kHistoryAccounts, accounts); }
QString AppSettings::language() const { return value(kLanguage, QStringLiteral("en_US")).toString(); }
void AppSettings::setLanguage(const QString& locale) { setValue(kLanguage, locale); }
QString AppSettings::restoreScreenTime() const { return value(kRestoreScreenTime, QStringLiteral("5")).toString(); }
void AppSettings::setRestoreScreenTime(const QString& minutes) { setValue(kRestoreScreenTime, minutes); }

QStringList AppSettings::serverAddressList() const
{
    return value(kServerAddressList, QStringList{QStringLiteral("localhost:1234")}).toStringList();
}

void AppSettings::setServerAddressList(const QStringList& addresses) { setValue(kServerAddressList, addresses); }

QVariant AppSettings::programValue(const QString& key, const QVariant& defaultValue) const
{
    QSettings settings(programSettingsFilePath(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

QString AppSettings::nimbrelRtspSuffix() const { return programValue("device/nimbrelRtspSuffix", QString()).toString(); }
QString AppSettings::deviceVirtualIp() const { return programValue("device/deviceVirtualIp", QString()).toString(); }
QString AppSettings::deviceWifiIp() const { return programValue("device/deviceWifiIp", QString()).toString(); }
// Only the exact lower-case word turns this on; an absent key gives false.
bool AppSettings::isDebugMode() const { return programValue("debug/mode", QString()).toString() == QLatin1String("debug"); }

// Gathers two views: the address the system would use for outgoing traffic, and the IPv4 addresses
// of the running adapters. pickLocalAddress() then settles on one.
QString AppSettings::localIpv4Address() const
{
    QString preferred;
    {
        QUdpSocket socket;
        socket.connectToHost(QHostAddress(QString::fromLatin1(kRouteProbeAddress)), 53);
        // Waits 200 ms at most. Without a route, preferred stays empty and the adapters alone
        // decide.
        if (socket.waitForConnected(200)) {
            const QHostAddress local = socket.localAddress();
            if (local.protocol() == QAbstractSocket::IPv4Protocol)
                preferred = local.toString();
        }
    }
    QStringList candidates;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        if (isExcludedNetworkAdapter(iface.humanReadableName(), iface.name()))
            continue;
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            const QHostAddress ip = entry.ip();
            // Link-local addresses (169.254.x.x) are self-assigned, typically when no address was
            // handed out, so they are left out.
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback() && !ip.isLinkLocal())
                candidates.append(ip.toString());
        }
    }
    return pickLocalAddress(preferred, candidates);
}

QString AppSettings::pickLocalAddress(const QString& preferred, const QStringList& candidates)
{
    QStringList privateList;
    for (const QString& candidate : candidates) {
        const QHostAddress address(candidate.trimmed());
        if (address.protocol() != QAbstractSocket::IPv4Protocol || !isPrivateIpv4Text(candidate))
            continue;
        // Formatting the parsed address again gives one spelling, which the duplicate test and the
        // lookup below compare.
        const QString text = address.toString();
        if (!privateList.contains(text))
            privateList.append(text);
    }
    if (isPrivateIpv4Text(preferred)) {
        const QString text = QHostAddress(preferred.trimmed()).toString();
        if (privateList.contains(text))
            return text;
    }
    return privateList.isEmpty() ? QString() : privateList.first();
}

QString normalizeServerUrl(const QString& input)
{
    const QString trimmed = input.trimmed();
    QUrl url(trimmed, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
    // Text without a usable host still yields a stable key, its trimmed lower-case form.
    if (!url.isValid() || url.host(QUrl::FullyDecoded).isEmpty())
        return trimmed.toLower();
    url.setScheme(url.scheme().toLower());
    url.setHost(url.host(QUrl::FullyDecoded).toLower());
    url.setQuery(QString());
    url.setFragment(QString());
    QString path = url.path(QUrl::FullyDecoded);
    while (path.endsWith('/') && path.size() > 1)
        path.chop(1);
    if (path == QLatin1String("/"))
        path.clear();
    // The path was read fully decoded, so it is set in the matching mode; a literal percent sign
    // is then not taken for an escape.
    url.setPath(path, QUrl::DecodedMode);
    // A user name or password in the address does not become part of the key.
    return url.toString(QUrl::RemoveUserInfo);
}

// Accepts a UUID with or without braces in either case and returns it lower-case without braces.
// Invalid text and the null UUID give an empty text, which callers treat as no id.
QString normalizeServerId(const QString& id)
{
    const QUuid uuid = QUuid::fromString(id.trimmed());
    if (uuid.isNull())
        return QString();
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

bool isPrivateIpv4Text(const QString& text)
{
    const QHostAddress address(text.trimmed());
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    const quint32 ip = address.toIPv4Address();
    const quint32 a = ip >> 24;
    const quint32 b = (ip >> 16) & 0xFF;
    return a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
}
