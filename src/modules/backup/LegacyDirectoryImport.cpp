/*
 * Finds databases of an older installation and packs a chosen one into a ZIP. discover() adds
 * configured folders to the given roots and passes the existing ones to inspectDirectory(), which
 * returns a Candidate whose error is empty when it can be used. buildPackage() locks that
 * candidate's database files, takes a snapshot, collects the files, writes the ZIP, then collects
 * again and compares. Both passes must give the same order for unchanged files, so the collecting
 * functions have to sort their listings.
 */
#include "modules/backup/LegacyDirectoryImport.h"

#include "app/utils/YamlConfigFile.h"
#include "modules/backup/BackupVolume.h"
#include "platform/FileReadLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

#include <memory>
#include <vector>

namespace LegacyDirectoryImport {

namespace {

// The database itself comes first, then the side files SQLite may keep beside it. Locking,
// snapshot and collecting all walk this list.
const QStringList kSuffixes = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                               QStringLiteral("-journal")};
const QStringList kSkippedNames = {QStringLiteral("logs"), QStringLiteral("backup"), QStringLiteral("backups"),
                                   QStringLiteral("configs")};
// Entries must be lower case and without a dot, as they are compared with the result of
// lowerSuffix().
const QStringList kSkippedSuffixes = {QStringLiteral("exe"), QStringLiteral("dll"), QStringLiteral("pdb"),
                                      QStringLiteral("qrdb"), QStringLiteral("zip"), QStringLiteral("log")};
const QStringList kDatabaseSuffixes = {QStringLiteral("db"), QStringLiteral("db-wal"), QStringLiteral("db-shm"),
                                       QStringLiteral("db-journal")};

// The maker's folder under the per-user data root.
const QString kOrganisationFolder = QStringLiteral("Ostrel");

QString tr(const char* text)
{
    return QCoreApplication::translate("LegacyDirectoryImport", text);
}

// Every entry below base whose path matches relative ignoring case, one
// folder level at a time.
QStringList findIgnoringCase(const QString& base, const QString& relative)
{
    QStringList current{base};
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        QStringList next;
        for (const QString& folder : std::as_const(current)) {
            const QDir dir(folder);
            // Inner parts of the path match folders and the last part matches files. Where the
            // file system tells letter case apart, Data and data can both match, so the result may
            // hold several paths.
            const QStringList names = dir.entryList(
                (last ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& name : names) {
                if (name.compare(parts[i], Qt::CaseInsensitive) == 0)
                    next << dir.filePath(name);
            }
        }
        current = next;
    }
    return current;
}

// Takes what follows the last dot, so ostrel.db-wal gives db-wal, and a name without a dot gives
// an empty string.
QString lowerSuffix(const QString& name)
{
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

FileEntry entryFor(const QFileInfo& info, const QString& archiveName)
{
    FileEntry entry;
    entry.sourcePath = QDir::fromNativeSeparators(info.absoluteFilePath());
    entry.archiveName = archiveName;
    entry.size = info.size();
    entry.modified = info.lastModified();
    return entry;
}

// Compares by position, so the same files in another order count as a change.
bool sameEntries(const QList<FileEntry>& a, const QList<FileEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].sourcePath != b[i].sourcePath || a[i].archiveName != b[i].archiveName || a[i].size != b[i].size
            || a[i].modified != b[i].modified)
            return false;
    }
    return true;
}

}  // namespace

QString resolvePath(const QString& base, const QString& value)
{
    if (QDir::isRelativePath(value))
        return QDir::fromNativeSeparators(QFileInfo(QDir(base), value).absoluteFilePath());
    return QDir::cleanPath(QDir::fromNativeSeparators(value));
}

// A missing path is only made absolute, and links in its parents stay unresolved; an existing one
// is resolved to its real location, so two routes to one file give equal text.
QString normalizedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString resolved = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return QDir::fromNativeSeparators(resolved.isEmpty() ? info.absoluteFilePath() : resolved);
}

// The slash is added before the prefix test so that /old/db2 does not count as inside /old/db. If
// either path is empty the answer is false.
bool isSameOrInside(const QString& path, const QString& root)
{
    const QString a = normalizedPath(path);
    const QString b = normalizedPath(root);
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a == b || a.startsWith(b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/'));
}

QString handledPathsKey()
{
    return QStringLiteral("legacy_import_handled_paths");
}

QString handledKey(const Candidate& candidate)
{
    return normalizedPath(candidate.databasePath).toLower();
}

bool isMigrationRecorded(bool migrated, const QStringList& handledPaths)
{
    return migrated || !handledPaths.isEmpty();
}

// One handled path is enough to stop the offer for every candidate, not only for the one it names.
bool isOfferable(bool migrated, const QStringList& handledPaths, const Candidate& candidate)
{
    return !candidate.databasePath.isEmpty() && candidate.error.isEmpty() && !migrated && handledPaths.isEmpty();
}

QStringList defaultRoots()
{
    QString appData = qEnvironmentVariable("APPDATA");
    // The fallback applies only when APPDATA is not set; a variable that is set but empty leads to
    // an empty list.
    if (!qEnvironmentVariableIsSet("APPDATA"))
        appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (appData.isEmpty())
        return {};
    appData = QDir::fromNativeSeparators(appData);
    QStringList roots = {appData + QLatin1Char('/') + kOrganisationFolder + QStringLiteral("/Tessara/server/data"),
                         appData + QStringLiteral("/Tessara")};
    roots.removeDuplicates();
    return roots;
}

Discovery discover(const QStringList& roots, const QString& currentDatabasePath)
{
    Discovery result;
    QStringList expanded;
    for (const QString& root : roots) {
        const QString ini = root + QStringLiteral("/user.ini");
        if (QFileInfo::exists(ini)) {
            const QSettings settings(ini, QSettings::IniFormat);
            const QString configured = settings.value(QStringLiteral("user_database_path")).toString();
            if (!configured.isEmpty()) {
                const QString resolved = resolvePath(root, configured);
                expanded << resolved;
                // An unreadable folder is reported here because the loop below passes over missing
                // paths without a word, and inspectDirectory() returns no databasePath for an
                // unreadable one.
                if (!QFileInfo(resolved).isReadable())
                    result.errors << tr("The configured old directory is unavailable: %1").arg(resolved);
            }
        }
        expanded << root;
    }
    QSet<QString> seen;
    for (const QString& path : std::as_const(expanded)) {
        if (!QFileInfo::exists(path))
            continue;
        const Candidate candidate = inspectDirectory(path, currentDatabasePath);
        // A configured folder comes before its root, and both may lead to the same database. Only
        // the first find is kept.
        if (!candidate.databasePath.isEmpty() && candidate.error.isEmpty()) {
            if (seen.contains(candidate.databasePath))
                continue;
            seen.insert(candidate.databasePath);
            result.candidates << candidate;
        } else if (!candidate.databasePath.isEmpty()) {
            // An error with a databasePath means that a database was located but cannot be used,
            // which is worth reporting unless it is the current one. Folders without a
            // databasePath are dropped silently, as a default root need not hold any database.
            if (!currentDatabasePath.isEmpty() && isSameOrInside(candidate.databasePath, currentDatabasePath))
                continue;
            result.errors << candidate.error;
        }
    }
    return result;
}

// Works in three steps: locate exactly one database, reject unsuitable ones, then derive the
// layout and the files folder. Callers must test error, since databasePath may be filled in a
// rejected candidate too.
Candidate inspectDirectory(const QString& directory, const QString& currentDatabasePath)
{
    Candidate candidate;
    const QFileInfo dirInfo(directory);
    if (!dirInfo.isDir() || !dirInfo.isReadable()) {
        candidate.error = tr("The old data directory is unavailable: %1").arg(directory);
        return candidate;
    }
    QStringList databases;
    bool configured = false;
    const QString configPath = directory + QStringLiteral("/configs/app.yaml");
    if (QFileInfo::exists(configPath)) {
        YamlConfigFile config;
        if (config.load(configPath)) {
            const QString serverPath = config.get(QStringLiteral("server.path"));
            const QString serverRoot = serverPath.isEmpty() ? directory : resolvePath(directory, serverPath);
            const QString dsn = config.get(QStringLiteral("database.dsn"));
            if (!dsn.isEmpty()) {
                // A configured database is binding: even if it turns out to be missing, the search
                // by well-known names is not tried.
                configured = true;
                const QString database = resolvePath(serverRoot, dsn);
                const QFileInfo info(database);
                if (!info.isFile() || !info.isReadable()) {
                    // The path is set together with the error so that discover() reports this case
                    // instead of dropping it.
                    candidate.databasePath = database;
                    candidate.error = tr("The configured old directory is unavailable: %1").arg(database);
                    return candidate;
                }
                databases << normalizedPath(database);
            }
        }
    }
    if (!configured) {
        for (const QString& name :
             {QStringLiteral("ostrel.db"), QStringLiteral("tessara.db"), QStringLiteral("OstrelDatabase/ostrel.db"),
              QStringLiteral("data/ostrel.db"), QStringLiteral("storage/tessara.db"),
              QStringLiteral("server/storage/tessara.db")}) {
            for (const QString& found : findIgnoringCase(directory, name))
                databases << normalizedPath(found);
        }
    }
    // Normalised paths make two routes to one file collapse into a single entry. If both ostrel.db
    // and data/ostrel.db exist as separate files, two remain and the choice is left to the user.
    databases.removeDuplicates();
    if (databases.size() != 1) {
        candidate.error = tr("Select a directory containing exactly one old business database: %1").arg(directory);
        return candidate;
    }
    candidate.databasePath = databases.first();
    const QFileInfo database(candidate.databasePath);
    candidate.sourceDirectory = QDir::fromNativeSeparators(database.absolutePath());
    const QString folderName = QFileInfo(candidate.sourceDirectory).fileName();
    // A database directly in a folder named configs is taken for an installation template,
    // whatever it contains.
    if ((!currentDatabasePath.isEmpty() && isSameOrInside(candidate.databasePath, currentDatabasePath))
        || folderName.compare(QLatin1String("configs"), Qt::CaseInsensitive) == 0) {
        candidate.error = tr("The selected directory is the current database or an installation template.");
        return candidate;
    }
    if (database.size() == 0) {
        candidate.error = tr("The old database file is empty.");
        return candidate;
    }
    // The file name decides before the folder name: data/tessara.db gives storage, data/ostrel.db
    // gives data, and ostrel.db in another folder gives OstrelDatabase. The layout later selects
    // how files are collected and named in the ZIP.
    if (database.fileName().compare(QLatin1String("tessara.db"), Qt::CaseInsensitive) == 0)
        candidate.layout = QStringLiteral("storage");
    else if (folderName.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        candidate.layout = QStringLiteral("data");
    else
        candidate.layout = QStringLiteral("OstrelDatabase");
    if (candidate.layout == QLatin1String("storage")) {
        candidate.filesDirectory = candidate.sourceDirectory + QStringLiteral("/files");
        // The user may have picked the storage folder itself. For /old/storage/tessara.db the
        // second attempt is then /old/configs/app.yaml.
        QString storageConfig = directory + QStringLiteral("/configs/app.yaml");
        if (!QFileInfo::exists(storageConfig))
            storageConfig = QDir::cleanPath(candidate.sourceDirectory + QStringLiteral("/../configs/app.yaml"));
        YamlConfigFile config;
        if (QFileInfo::exists(storageConfig) && config.load(storageConfig)) {
            // Goes up two levels, from /old/configs/app.yaml to /old, the base for relative paths
            // in the configuration.
            const QString base = QFileInfo(QFileInfo(storageConfig).absolutePath()).absolutePath();
            const QString serverPath = config.get(QStringLiteral("server.path"));
            const QString serverRoot = serverPath.isEmpty() ? base : resolvePath(base, serverPath);
            const QString storagePath = config.get(QStringLiteral("storage.path"));
            if (!storagePath.isEmpty())
                candidate.filesDirectory = resolvePath(serverRoot, storagePath);
        }
    }
    return candidate;
}

// A missing file is stored with size -1, which keeps it apart from an empty one. A side file that
// appears or vanishes therefore changes the snapshot.
QVariantMap databaseSnapshot(const Candidate& candidate)
{
    QVariantMap snapshot;
    for (const QString& suffix : kSuffixes) {
        const QFileInfo info(candidate.databasePath + suffix);
        const bool exists = info.exists();
        snapshot.insert(QStringLiteral("size") + suffix, exists ? info.size() : qint64(-1));
        snapshot.insert(QStringLiteral("time") + suffix,
                        exists ? info.lastModified().toMSecsSinceEpoch() : qint64(0));
    }
    return snapshot;
}

// Appends the files below directory, with archive names that keep the folder structure under
// archivePrefix. After a false return, files may hold a partial list and must not be used.
bool collectDirectory(const QString& directory, const QString& archivePrefix, const QString& databaseFileName,
                      QList<FileEntry>* files, QString* error)
{
    const QFileInfo dirInfo(directory);
    if (!dirInfo.isReadable()) {
        *error = tr("Cannot read source file: %1").arg(directory);
        return false;
    }
    const QFileInfoList entries = QDir(directory).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    const QString database = databaseFileName.toLower();
    for (const QFileInfo& entry : entries) {
        const QString lower = entry.fileName().toLower();
        // Only real folders are skipped by name here; a link called logs still reaches the next
        // test and ends the collection.
        if (entry.isDir() && !entry.isSymLink() && kSkippedNames.contains(lower))
            continue;
        if (entry.isSymLink()) {
            *error = tr("The source contains a directory link: %1").arg(QDir::fromNativeSeparators(entry.filePath()));
            return false;
        }
        if (entry.isDir()) {
            if (!collectDirectory(entry.filePath(), archivePrefix + QLatin1Char('/') + entry.fileName(),
                                  databaseFileName, files, error))
                return false;
            continue;
        }
        if (!entry.isFile())
            continue;
        const QString suffix = lowerSuffix(entry.fileName());
        if (kSkippedNames.contains(lower) || kSkippedSuffixes.contains(suffix))
            continue;
        // Keeps the chosen database with its side files and drops other databases. For ostrel.db,
        // ostrel.db-wal stays, cache.db is left out, and photo.jpg is not affected. An empty
        // databaseFileName turns this filter off.
        if (!database.isEmpty() && kDatabaseSuffixes.contains(suffix) && lower != database
            && !lower.startsWith(database + QLatin1Char('-')))
            continue;
        // An unreadable file fails the whole collection, so the package is not silently
        // incomplete.
        if (!entry.isReadable()) {
            *error = tr("Cannot read source file: %1").arg(QDir::fromNativeSeparators(entry.filePath()));
            return false;
        }
        files->append(entryFor(entry, archivePrefix + QLatin1Char('/') + entry.fileName()));
    }
    return true;
}

// In the storage layout the database and the files folder may lie apart, so they are collected
// separately and the database gets a fixed archive name. The other layouts take the whole source
// folder under the layout's name.
bool collectFiles(const Candidate& candidate, QList<FileEntry>* files, QString* error)
{
    const QString databaseName = QFileInfo(candidate.databasePath).fileName();
    if (candidate.layout != QLatin1String("storage"))
        return collectDirectory(candidate.sourceDirectory, candidate.layout, databaseName, files, error);
    for (const QString& suffix : kSuffixes) {
        const QFileInfo info(candidate.databasePath + suffix);
        if (info.exists())
            files->append(entryFor(info, QStringLiteral("storage/tessara.db") + suffix));
    }
    if (!candidate.filesDirectory.isEmpty() && QFileInfo(candidate.filesDirectory).exists())
        return collectDirectory(candidate.filesDirectory, QStringLiteral("storage/files"), databaseName, files,
                                error);
    return true;
}

Package buildPackage(const Candidate& candidate, const QString& tempDirectory, const PackProgress& progress)
{
    Package package;
    // A temporary folder inside the source would put the ZIP among the files being collected. The
    // two root folders are tested for links here because collectDirectory() checks only the
    // entries below them.
    const bool invalid =
        candidate.databasePath.isEmpty() || !candidate.error.isEmpty() || tempDirectory.isEmpty()
        || isSameOrInside(tempDirectory, candidate.sourceDirectory) || QFileInfo(candidate.sourceDirectory).isSymLink()
        || (!candidate.filesDirectory.isEmpty()
            && (QFileInfo(candidate.filesDirectory).isSymLink()
                || isSameOrInside(tempDirectory, candidate.filesDirectory)));
    if (invalid) {
        package.error = tr("Invalid source or temporary directory.");
        return package;
    }

    // Owns the locks until the function returns, so they stay in place while the ZIP is written
    // and during the comparison after it.
    std::vector<std::unique_ptr<platform::FileReadLock>> locks;
    for (const QString& suffix : kSuffixes) {
        const QString path = candidate.databasePath + suffix;
        if (!QFileInfo::exists(path))
            continue;
        auto lock = std::make_unique<platform::FileReadLock>();
        if (!lock->acquire(path)) {
            package.error = tr("Close the old Tessara and QuorServer before importing this directory.");
            return package;  // the locks taken so far close here
        }
        locks.push_back(std::move(lock));
    }

    package.sourceSnapshot = databaseSnapshot(candidate);
    QList<FileEntry> files;
    QString error;
    if (!collectFiles(candidate, &files, &error)) {
        package.error = error;
        return package;
    }
    qint64 total = 0;
    for (const FileEntry& entry : std::as_const(files))
        total += entry.size;
    if (!QDir().mkpath(tempDirectory)) {
        package.error = tr("Cannot create temporary directory.");
        return package;
    }
    const BackupVolumeInfo volume = backupvolume::query(tempDirectory);
    // The sum of the uncompressed sizes plus the reserve must fit, with nothing taken off for
    // compression. The folder is created first so that the volume query gets an existing path.
    if (!volume.valid || volume.bytesAvailable < total + kPackingReserveBytes) {
        package.error = tr("Not enough free space for the migration ZIP.");
        return package;
    }
    const QString zipPath = QDir(tempDirectory).filePath(
        QStringLiteral("legacy_") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".zip"));
    bool ok = writeZip(files, zipPath, &error, progress);
    if (ok) {
        QList<FileEntry> again;
        QString againError;
        // The locks cover only the database and its side files. Collecting again also shows other
        // files that were added, removed, resized or given a new time during packing, in which
        // case the ZIP is discarded.
        ok = databaseSnapshot(candidate) == package.sourceSnapshot && collectFiles(candidate, &again, &againError)
             && sameEntries(files, again);
    }
    // When writeZip() succeeded but the comparison failed, error is still empty and the general
    // message is used. zipPath in the package stays unset on failure, and the file on disk is
    // removed.
    if (!ok) {
        package.error = error.isEmpty()
                            ? tr("Cannot create migration ZIP, or source files changed. Close the old program and "
                                 "retry.")
                            : error;
        QFile::remove(zipPath);
        return package;
    }
    package.zipPath = zipPath;
    return package;
}

}  // namespace LegacyDirectoryImport
