#include "data_migrator/MigrationSteps.h"

#include "data_migrator/MigratorEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace migrator {
namespace {

// Entries a migration sees in a tree. Symbolic links are left out: a link
// loop would recurse without end, and a link in another user's folder must
// not make this (elevated) program read files outside that folder.
constexpr QDir::Filters kTreeEntries =
    QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot | QDir::NoSymLinks;

QDirIterator databaseFiles(const QString& databaseFolder)
{
    return QDirIterator(databaseFolder, {QStringLiteral("*.db")}, QDir::Files | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
}

bool hasDatabaseFile(const QString& databaseFolder)
{
    if (!QFileInfo(databaseFolder).isDir())
        return false;
    QDirIterator it = databaseFiles(databaseFolder);
    return it.hasNext();
}

bool isRealDirectory(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

bool occupied(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}

// True when every staged entry can take its place in the target: no staged
// file lands on a folder and no staged folder on something that is not one.
bool canMergeInto(const QString& staged, const QString& target)
{
    const QFileInfoList entries = QDir(staged).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QFileInfo destination(target + QLatin1Char('/') + entry.fileName());
        if (entry.isDir()) {
            if (!occupied(destination))
                continue;
            if (!destination.isDir() || !canMergeInto(entry.filePath(), destination.filePath()))
                return false;
        } else if (isRealDirectory(destination)) {
            return false;
        }
    }
    return true;
}

bool renamePath(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            error);
    return !error;
}

// Moves the staged tree into the target: folders the target lacks move in
// one rename, files replace their counterparts.
bool mergeInto(const QString& staged, const QString& target)
{
    const QFileInfoList entries = QDir(staged).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString destination = target + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() && occupied(QFileInfo(destination))) {
            if (!mergeInto(entry.filePath(), destination))
                return false;
        } else if (!renamePath(entry.filePath(), destination)) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString targetRootPath(const QString& target)
{
    return QDir::cleanPath(target);
}

QString migrationLogPath(const QString& targetRoot)
{
    return QDir(targetRoot).filePath(QStringLiteral("migration.log"));
}

QString targetDatabaseFolder(const QString& root)
{
    return QDir(root).filePath(QStringLiteral("QuorClient/database"));
}

bool targetHasDatabases(const QString& targetRoot)
{
    return hasDatabaseFile(targetDatabaseFolder(targetRoot));
}

qint64 latestDatabaseTime(const QString& legacyRoot)
{
    qint64 latest = 0;
    const QString folder = targetDatabaseFolder(legacyRoot);
    if (!QFileInfo(folder).isDir())
        return latest;
    QDirIterator it = databaseFiles(folder);
    while (it.hasNext()) {
        it.next();
        latest = qMax(latest, it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    return latest;
}

QString findLegacySource(const QString& targetRoot, const QString& account)
{
    Q_UNUSED(targetRoot);  // the own profile is recognised by the account name
    const QFileInfoList profiles =
        QDir(profileLocations().profilesRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    QString best;
    qint64 bestTime = 0;
    for (const QFileInfo& profile : profiles) {
        if (!account.isEmpty() && profile.fileName().compare(account, Qt::CaseInsensitive) == 0)
            continue;
        const QString legacyRoot = legacyDataRoot(profile.filePath());
        if (!QFileInfo(legacyRoot).isDir() || !hasDatabaseFile(targetDatabaseFolder(legacyRoot)))
            continue;
        const qint64 time = latestDatabaseTime(legacyRoot);
        if (time > bestTime) {
            bestTime = time;
            best = legacyRoot;
        }
    }
    return best;
}

bool scanSourceTree(const QString& folder, ScanTotals& totals)
{
    QDir dir(folder);
    if (!dir.exists())
        return false;
    const QFileInfoList entries = dir.entryInfoList(kTreeEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (!scanSourceTree(entry.filePath(), totals))
                return false;
        } else {
            totals.totalBytes += entry.size();
            ++totals.fileCount;
        }
    }
    return true;
}

bool copyTreeWithProgress(const QString& source, const QString& destination, int& filesCopied,
                          qint64& bytesCopied, const CopyProgress& progress)
{
    QDir sourceDir(source);
    if (!sourceDir.exists() || !QDir().mkpath(destination))
        return false;
    const QFileInfoList entries = sourceDir.entryInfoList(kTreeEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString target = destination + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyTreeWithProgress(entry.filePath(), target, filesCopied, bytesCopied, progress))
                return false;
            continue;
        }
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            QFile::remove(target);
        if (!QFile::copy(entry.filePath(), target))
            return false;
        ++filesCopied;
        bytesCopied += entry.size();
        if (progress)
            progress(bytesCopied, entry.fileName());
    }
    return true;
}

bool copyIntoTargetRoot(const QString& source, const QString& targetRoot, int& filesCopied,
                        qint64& bytesCopied, const CopyProgress& progress)
{
    if (!QFileInfo(source).isDir() || !QDir().mkpath(targetRoot))
        return false;
    QTemporaryDir staging(QDir(targetRoot).filePath(QStringLiteral(".migration-staging-XXXXXX")));
    if (!staging.isValid())
        return false;
    if (!copyTreeWithProgress(source, staging.path(), filesCopied, bytesCopied, progress))
        return false;
    if (!canMergeInto(staging.path(), targetRoot))
        return false;
    return mergeInto(staging.path(), targetRoot);
}

}  // namespace migrator
