#include "data_migrator/MigrationSteps.h"

#include "data_migrator/MigratorEnvironment.h"
#include "platform/FileOwnership.h"
#include "platform/PathContainment.h"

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

const QString kStagingPrefix = QStringLiteral(".migration-staging-");

// Every entry of a tree, hidden ones included.
constexpr QDir::Filters kAllEntries = QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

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

// A place in the target that the move may use: below the root, no symbolic
// link on the way and none at the place itself.
bool isPlaceInTarget(const QString& targetRoot, const QString& destination)
{
    return platform::isInsideRoot(targetRoot, destination);
}

// True when every staged entry can take its place in the target: no staged
// file lands on a folder, no staged folder on something that is not one,
// and nothing on a symbolic link.
bool canMergeInto(const QString& staged, const QString& target, const QString& targetRoot)
{
    const QFileInfoList entries = QDir(staged).entryInfoList(kAllEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QFileInfo destination(target + QLatin1Char('/') + entry.fileName());
        if (!isPlaceInTarget(targetRoot, destination.filePath()))
            return false;
        if (entry.isDir()) {
            if (!occupied(destination))
                continue;
            if (!isRealDirectory(destination) || !canMergeInto(entry.filePath(), destination.filePath(), targetRoot))
                return false;
        } else if (isRealDirectory(destination)) {
            return false;
        }
    }
    return true;
}

// Gives every entry below `folder` to the owner.
bool giveTreeTo(const QString& folder, const platform::FileOwner& owner)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(kAllEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (!platform::setOwner(entry.filePath(), owner))
            return false;
        if (isRealDirectory(entry) && !giveTreeTo(entry.filePath(), owner))
            return false;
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
// one rename, files replace their counterparts. Each place is looked at
// again right before the move, in case a link appeared since the check.
bool mergeInto(const QString& staged, const QString& target, const QString& targetRoot)
{
    const QFileInfoList entries = QDir(staged).entryInfoList(kAllEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString destination = target + QLatin1Char('/') + entry.fileName();
        if (!isPlaceInTarget(targetRoot, destination))
            return false;
        if (entry.isDir() && occupied(QFileInfo(destination))) {
            if (!mergeInto(entry.filePath(), destination, targetRoot))
                return false;
        } else if (!renamePath(entry.filePath(), destination)) {
            return false;
        }
    }
    return true;
}

// The nearest entry at or above `path` that exists (a link counts).
QString nearestExisting(const QString& path)
{
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (;;) {
        const QFileInfo info(current);
        if (info.exists() || info.isSymLink())
            return current;
        const QString up = QDir::cleanPath(info.absolutePath());
        if (up == current)
            return QString();
        current = up;
    }
}

void removeLeftoverStaging(const QString& targetRoot)
{
    const QFileInfoList leftovers = QDir(targetRoot).entryInfoList({kStagingPrefix + QLatin1Char('*')},
                                                                   kAllEntries, QDir::NoSort);
    for (const QFileInfo& leftover : leftovers) {
        // removeRecursively does not follow links inside; a link of that
        // name goes alone.
        if (isRealDirectory(leftover))
            QDir(leftover.filePath()).removeRecursively();
        else
            QFile::remove(leftover.filePath());
    }
}

}  // namespace

QString targetRootPath(const QString& target)
{
    return QDir::cleanPath(target);
}

bool prepareTargetRoot(const QString& targetRoot)
{
    if (targetRoot.isEmpty())
        return false;
    const QString root = QDir::cleanPath(QFileInfo(targetRoot).absoluteFilePath());
    const QString existing = nearestExisting(root);
    if (existing.isEmpty())
        return false;
    if (existing != root) {
        // Never made through a link: the folders would land wherever it
        // points.
        const QFileInfo above(existing);
        if (!isRealDirectory(above))
            return false;
        const platform::FileOwner owner = platform::ownerOf(existing);
        if (!QDir().mkpath(root))
            return false;
        // The folders just made, from the top down, get the owner of the
        // folder they were made in.
        QStringList made;
        for (QString folder = root; folder != existing; folder = QDir::cleanPath(QFileInfo(folder).absolutePath()))
            made.prepend(folder);
        for (const QString& folder : std::as_const(made)) {
            if (!platform::setOwner(folder, owner))
                return false;
        }
    }
    if (!isRealDirectory(QFileInfo(root)))
        return false;
    removeLeftoverStaging(root);
    return true;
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
    if (!QFileInfo(source).isDir() || !prepareTargetRoot(targetRoot))
        return false;
    const QString root = QDir::cleanPath(QFileInfo(targetRoot).absoluteFilePath());
    QTemporaryDir staging(QDir(root).filePath(kStagingPrefix + QStringLiteral("XXXXXX")));
    if (!staging.isValid())
        return false;
    if (!copyTreeWithProgress(source, staging.path(), filesCopied, bytesCopied, progress))
        return false;
    if (!giveTreeTo(staging.path(), platform::ownerOf(root)))
        return false;
    if (!canMergeInto(staging.path(), root, root))
        return false;
    return mergeInto(staging.path(), root, root);
}

}  // namespace migrator
