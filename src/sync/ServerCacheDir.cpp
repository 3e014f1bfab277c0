/*
 * Decides which folder under the cache root serves one server, preferring servers/<id> over the
 * older folder named after the address. Without a valid id the address folder is used; with one,
 * an existing address folder is renamed to the id path the first time, and created folders go
 * through makeFolder. The outcome travels in a ServerCacheDirResolution, which
 * rollbackCacheDirMigration later reads to undo a rename. No state is kept between calls: each
 * decision comes from what is on disk at that moment.
 */
#include "sync/ServerCacheDir.h"

#include "app/AppSettings.h"
#include "platform/PrivateTree.h"

#include <QDir>
#include <QFileInfo>

namespace quordb {

namespace {

bool isFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

bool holdsDatabase(const QString& folder)
{
    if (!isFolder(folder))
        return false;
    const QFileInfo file(QDir(folder).filePath(serverCacheFileName()));
    return file.exists() && file.isFile();
}

// The cache holds the clinic's patients and exams: every folder made for
// it is this account's alone.
bool makeFolder(const QString& path)
{
    return platform::makePrivateFolders(path);
}

// One plain path segment out of an address-derived name.
QString safeSegment(const QString& name)
{
    // Outer slashes are dropped before the replacement, so "host/" gives "host" and not "host_".
    // Inner ones become '_', which keeps the result a single segment: "a/../b" turns into
    // "a_.._b".
    QString segment = name.trimmed();
    while (segment.startsWith(QLatin1Char('/')) || segment.startsWith(QLatin1Char('\\')))
        segment.remove(0, 1);
    while (segment.endsWith(QLatin1Char('/')) || segment.endsWith(QLatin1Char('\\')))
        segment.chop(1);
    for (QChar& c : segment) {
        const ushort u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.'
                           || u == '-' || u == '_';
        if (!plain)
            c = QLatin1Char('_');
    }
    // Starts true so that an empty segment also counts as dots only; "", "." and ".." would
    // otherwise name the root itself or its parent.
    bool onlyDots = true;
    for (const QChar c : std::as_const(segment))
        onlyDots = onlyDots && c == QLatin1Char('.');
    if (onlyDots)
        return QStringLiteral("default");
    return segment;
}

}  // namespace

QString serverCacheFileName()
{
    // holdsDatabase looks for exactly this name, so changing it makes folders with a file of the
    // former name count as having no database.
    return QStringLiteral("tessara_v113.db");
}

QString legacyCacheDirForServer(const QString& root, const QString& serverUrl)
{
    QString name = serverUrl;
    name.remove(QStringLiteral("http://"), Qt::CaseSensitive);
    name.remove(QStringLiteral("https://"), Qt::CaseSensitive);
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    return QDir(root).filePath(safeSegment(name));
}

ServerCacheDirResolution resolveServerCacheDir(const QString& root, const QString& serverUrl,
                                               const QString& serverId)
{
    ServerCacheDirResolution r;
    r.serverId = normalizeServerId(serverId);
    r.legacyDirectory = legacyCacheDirForServer(root, serverUrl);

    if (!isFolder(root) && !makeFolder(root)) {
        r.message = QStringLiteral("无法创建缓存根目录: %1").arg(root);
        return r;
    }

    // Without an id there is nothing to migrate to. The address folder filled now is what a later
    // call with a valid id finds and renames.
    if (r.serverId.isEmpty()) {
        if (isFolder(r.legacyDirectory) || makeFolder(r.legacyDirectory))
            r.directory = r.legacyDirectory;
        else
            r.message = QStringLiteral("无法创建旧版缓存目录: %1").arg(r.legacyDirectory);
        return r;
    }

    const QString serversFolder = QDir(root).filePath(QStringLiteral("servers"));
    r.canonicalDirectory = QDir(root).filePath(QStringLiteral("servers/") + r.serverId);
    const bool legacyExists = isFolder(r.legacyDirectory);
    const bool canonicalExists = isFolder(r.canonicalDirectory);

    if (!canonicalExists) {
        // The parent has to exist before the rename below, which does not create missing folders.
        // If it cannot be made, an existing address folder still serves.
        if (!isFolder(serversFolder) && !makeFolder(serversFolder)) {
            r.message = QStringLiteral("无法创建 serverId 缓存根目录: %1").arg(serversFolder);
            r.directory = legacyExists ? r.legacyDirectory : QString();
            return r;
        }
        if (legacyExists) {
            // The whole folder moves in one rename, so the database and its side files stay
            // together. On failure the address folder remains in use and migratedFromLegacy stays
            // false.
            if (QDir().rename(r.legacyDirectory, r.canonicalDirectory)) {
                r.directory = r.canonicalDirectory;
                r.usesCanonicalDirectory = true;
                r.migratedFromLegacy = true;
            } else {
                r.message = QStringLiteral("旧缓存目录迁移失败: %1 -> %2").arg(r.legacyDirectory, r.canonicalDirectory);
                r.directory = r.legacyDirectory;
            }
            return r;
        }
        if (makeFolder(r.canonicalDirectory)) {
            r.directory = r.canonicalDirectory;
            r.usesCanonicalDirectory = true;
        } else {
            r.message = QStringLiteral("无法创建 serverId 缓存目录: %1").arg(r.canonicalDirectory);
        }
        return r;
    }

    // An id folder without a database must not hide an address folder that has one, or the server
    // would appear to have an empty cache. If both or neither hold a database, the id folder wins.
    if (holdsDatabase(r.legacyDirectory) && !holdsDatabase(r.canonicalDirectory)) {
        r.directory = r.legacyDirectory;
        r.legacyRetained = true;
        r.message = QStringLiteral("canonical 目录缺少数据库，保留并继续使用旧缓存");
        return r;
    }
    r.directory = r.canonicalDirectory;
    r.usesCanonicalDirectory = true;
    r.legacyRetained = legacyExists && QDir::cleanPath(r.legacyDirectory) != QDir::cleanPath(r.canonicalDirectory);
    return r;
}

bool rollbackCacheDirMigration(const ServerCacheDirResolution& resolution, QString* message)
{
    // A resolution that moved nothing counts as success, so callers need not check the flag first.
    if (!resolution.migratedFromLegacy)
        return true;
    // A folder that has come back at the old path may hold new data, so nothing is moved onto it.
    if (QFileInfo::exists(resolution.legacyDirectory)) {
        if (message)
            *message = QStringLiteral("旧目录已重新出现，无法回滚迁移: %1").arg(resolution.legacyDirectory);
        return false;
    }
    if (QDir().rename(resolution.canonicalDirectory, resolution.legacyDirectory))
        return true;
    if (message)
        *message =
            QStringLiteral("缓存目录回滚失败: %1 -> %2").arg(resolution.canonicalDirectory, resolution.legacyDirectory);
    return false;
}

}  // namespace quordb
