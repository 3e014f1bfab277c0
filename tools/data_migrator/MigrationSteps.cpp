#include "data_migrator/MigrationSteps.h"

#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigratorEnvironment.h"
#include "platform/FileOwnership.h"
#include "platform/PathContainment.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace migrator {
namespace {

// Entries a migration sees in a tree. Symbolic links are left out: a link
// loop would recurse without end, and a link in another user's folder must
// not make this (elevated) program read files outside that folder.
constexpr QDir::Filters kTreeEntries =
    QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot | QDir::NoSymLinks;

// The symbolic links among the entries a migration would see: listed
// apart, dangling ones included, so that each can be named in the log.
constexpr QDir::Filters kTreeLinks = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;

const QString kStagingPrefix = QStringLiteral(".migration-staging-");

// Copies go through a buffer of this size: files of any size (videos)
// are streamed.
constexpr qint64 kCopyBlockSize = 1024 * 1024;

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

QString systemReason(int error)
{
    return QString::fromStdString(std::error_code(error, std::generic_category()).message());
}

QString systemReason(const std::error_code& error)
{
    return QString::fromStdString(error.message());
}

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString fromNativePath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

bool noteFailure(CopyReport* report, const QString& failure)
{
    if (report && report->failure.isEmpty())
        report->failure = failure;
    return false;
}

bool noteMissingSource(CopyReport* report, const QString& source)
{
    return noteFailure(report, QStringLiteral("Cannot read %1: the folder does not exist.").arg(source));
}

// A place in the target that the move may use: the entry `name` in a folder
// of the target, no symbolic link on the way and none at the place itself.
// The name is one entry of a folder listing, so a "\" in it is part of the
// name (a legal one here), never a separator, and it cannot climb out.
bool isPlaceInTarget(const QString& targetRoot, const QString& folder, const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')))
        return false;
    return platform::isCanonicallyInsideRoot(targetRoot, folder + QLatin1Char('/') + name);
}

QString placeRefusal(const QString& destination)
{
    const QFileInfo info(destination);
    if (info.isSymLink())
        return QStringLiteral("Cannot move the copy into place: %1 is a symbolic link.").arg(destination);
    return QStringLiteral("Cannot move the copy into place: %1 lies outside the target folder.").arg(destination);
}

// True when every staged entry can take its place in the target: no staged
// file lands on a folder, no staged folder on something that is not one,
// and nothing on a symbolic link.
bool canMergeInto(const QString& staged, const QString& target, const QString& targetRoot, CopyReport* report)
{
    const QFileInfoList entries = QDir(staged).entryInfoList(kAllEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QFileInfo destination(target + QLatin1Char('/') + entry.fileName());
        if (!isPlaceInTarget(targetRoot, target, entry.fileName()))
            return noteFailure(report, placeRefusal(destination.filePath()));
        if (entry.isDir()) {
            if (!occupied(destination))
                continue;
            if (!isRealDirectory(destination)) {
                return noteFailure(report, QStringLiteral("Cannot move the copy into place: %1 is not a folder.")
                                               .arg(destination.filePath()));
            }
            if (!canMergeInto(entry.filePath(), destination.filePath(), targetRoot, report))
                return false;
        } else if (isRealDirectory(destination)) {
            return noteFailure(report, QStringLiteral("Cannot move the copy into place: %1 is a folder.")
                                           .arg(destination.filePath()));
        }
    }
    return true;
}

// Gives every entry below `folder` to the owner.
bool giveTreeTo(const QString& folder, const platform::FileOwner& owner, CopyReport* report)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(kAllEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (!platform::setOwner(entry.filePath(), owner)) {
            return noteFailure(report, QStringLiteral("Cannot give %1 to the owner of the target folder: %2")
                                           .arg(entry.filePath(), systemReason(errno)));
        }
        if (isRealDirectory(entry) && !giveTreeTo(entry.filePath(), owner, report))
            return false;
    }
    return true;
}

bool renamePath(const QString& from, const QString& to, CopyReport* report)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        return noteFailure(report, QStringLiteral("Cannot move %1 into place: %2").arg(to, systemReason(error)));
    return true;
}

// Moves the staged tree into the target: folders the target lacks move in
// one rename, files replace their counterparts. Each place is looked at
// again right before the move, in case a link appeared since the check.
bool mergeInto(const QString& staged, const QString& target, const QString& targetRoot, CopyReport* report)
{
    const QFileInfoList entries = QDir(staged).entryInfoList(kAllEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString destination = target + QLatin1Char('/') + entry.fileName();
        if (!isPlaceInTarget(targetRoot, target, entry.fileName()))
            return noteFailure(report, placeRefusal(destination));
        if (entry.isDir() && occupied(QFileInfo(destination))) {
            if (!mergeInto(entry.filePath(), destination, targetRoot, report))
                return false;
        } else if (!renamePath(entry.filePath(), destination, report)) {
            return false;
        }
    }
    return true;
}

// Why a folder cannot be listed; empty when it can. (A listing through
// QDir cannot fail: an unreadable folder simply looks empty.)
QString folderReadError(const QString& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator listing(nativePath(folder), error);
    return error ? systemReason(error) : QString();
}

// The symbolic links directly in `folder` that the copy leaves out (hidden
// ones are left out as hidden entries).
void noteSkippedLinks(const QString& folder, CopyReport& report)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(kTreeLinks, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (!entry.isSymLink())
            continue;
        std::error_code error;
        const std::filesystem::path text = std::filesystem::read_symlink(nativePath(entry.filePath()), error);
        report.skippedLinks.append({entry.filePath(), error ? QString() : fromNativePath(text)});
    }
}

// Streams one file into a new file (never through something already at
// `to`) and gives the copy the source's permissions.
bool copyFile(const QString& from, const QString& to, CopyReport* report)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return noteFailure(report, QStringLiteral("Cannot read %1: %2").arg(from, in.errorString()));
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return noteFailure(report, QStringLiteral("Cannot write %1: %2").arg(to, out.errorString()));
    QByteArray block(kCopyBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(block.data(), block.size());
        if (read < 0)
            return noteFailure(report, QStringLiteral("Cannot read %1: %2").arg(from, in.errorString()));
        if (read == 0)
            break;
        if (out.write(block.constData(), read) != read)
            return noteFailure(report, QStringLiteral("Cannot write %1: %2").arg(to, out.errorString()));
    }
    out.close();
    if (out.error() != QFileDevice::NoError)
        return noteFailure(report, QStringLiteral("Cannot write %1: %2").arg(to, out.errorString()));
    out.setPermissions(in.permissions());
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

}  // namespace

QString targetRootPath(const QString& target)
{
    return QDir::cleanPath(target);
}

bool prepareTargetRoot(const QString& targetRoot, QString* refusal)
{
    auto refuse = [refusal](const QString& why) {
        if (refusal)
            *refusal = why;
        return false;
    };
    if (targetRoot.isEmpty())
        return refuse(QStringLiteral("no folder given"));
    const QString root = QDir::cleanPath(QFileInfo(targetRoot).absoluteFilePath());
    const QString existing = nearestExisting(root);
    if (existing.isEmpty())
        return refuse(QStringLiteral("nothing above it exists"));
    if (existing != root) {
        // Never made through a link: the folders would land wherever it
        // points.
        const QFileInfo above(existing);
        if (above.isSymLink())
            return refuse(QStringLiteral("%1 on its way is a symbolic link").arg(existing));
        if (!above.isDir())
            return refuse(QStringLiteral("%1 on its way is not a folder").arg(existing));
        const platform::FileOwner owner = platform::ownerOf(existing);
        std::error_code error;
        std::filesystem::create_directories(nativePath(root), error);
        if (error)
            return refuse(QStringLiteral("it cannot be created: %1").arg(systemReason(error)));
        // The folders just made, from the top down, get the owner of the
        // folder they were made in.
        QStringList made;
        for (QString folder = root; folder != existing; folder = QDir::cleanPath(QFileInfo(folder).absolutePath()))
            made.prepend(folder);
        for (const QString& folder : std::as_const(made)) {
            if (!platform::setOwner(folder, owner)) {
                return refuse(QStringLiteral("%1 cannot be given to the owner of %2: %3")
                                  .arg(folder, existing, systemReason(errno)));
            }
        }
    }
    const QFileInfo info(root);
    if (info.isSymLink())
        return refuse(QStringLiteral("it is a symbolic link"));
    if (!info.isDir())
        return refuse(QStringLiteral("it is not a folder"));
    return true;
}

QStringList removeLeftoverStaging(const QString& targetRoot)
{
    QStringList notes;
    const QFileInfoList leftovers = QDir(targetRoot).entryInfoList({kStagingPrefix + QLatin1Char('*')},
                                                                   kAllEntries, QDir::NoSort);
    for (const QFileInfo& leftover : leftovers) {
        const platform::FileOwner owner = platform::ownerOf(leftover.filePath());
        if (::geteuid() != 0 && owner.valid && owner.user != ::geteuid()) {
            notes << QStringLiteral("Could not remove %1, left by an earlier run: it belongs to another account "
                                    "(user id %2).")
                         .arg(leftover.filePath())
                         .arg(owner.user);
            continue;
        }
        // removeRecursively does not follow links inside; a link of that
        // name goes alone.
        if (isRealDirectory(leftover))
            QDir(leftover.filePath()).removeRecursively();
        else
            QFile::remove(leftover.filePath());
        if (occupied(QFileInfo(leftover.filePath())))
            notes << QStringLiteral("Could not remove %1, left by an earlier run.").arg(leftover.filePath());
    }
    return notes;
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
                          qint64& bytesCopied, const CopyProgress& progress, CopyReport* report)
{
    QDir sourceDir(source);
    if (!sourceDir.exists())
        return noteMissingSource(report, source);
    std::error_code made;
    std::filesystem::create_directories(nativePath(destination), made);
    if (made || !QFileInfo(destination).isDir()) {
        return noteFailure(report, QStringLiteral("Cannot create the folder %1: %2")
                                       .arg(destination, made ? systemReason(made) : systemReason(ENOTDIR)));
    }
    if (report) {
        const QString unreadable = folderReadError(source);
        if (!unreadable.isEmpty())
            report->unreadableFolders << QStringLiteral("%1 (%2)").arg(source, unreadable);
        noteSkippedLinks(source, *report);
    }
    const QFileInfoList entries = sourceDir.entryInfoList(kTreeEntries, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString target = destination + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyTreeWithProgress(entry.filePath(), target, filesCopied, bytesCopied, progress, report))
                return false;
            continue;
        }
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            QFile::remove(target);
        if (!copyFile(entry.filePath(), target, report))
            return false;
        ++filesCopied;
        bytesCopied += entry.size();
        if (progress)
            progress(bytesCopied, entry.fileName());
    }
    return true;
}

bool copyIntoTargetRoot(const QString& source, const QString& targetRoot, int& filesCopied,
                        qint64& bytesCopied, const CopyProgress& progress, CopyReport* report)
{
    if (!QFileInfo(source).isDir())
        return noteMissingSource(report, source);
    QString refusal;
    if (!prepareTargetRoot(targetRoot, &refusal))
        return noteFailure(report, QStringLiteral("Cannot use the target folder %1: %2").arg(targetRoot, refusal));
    const QString root = QDir::cleanPath(QFileInfo(targetRoot).absoluteFilePath());
    QTemporaryDir staging(QDir(root).filePath(kStagingPrefix + QStringLiteral("XXXXXX")));
    if (!staging.isValid()) {
        return noteFailure(report, QStringLiteral("Cannot create a staging folder in %1: %2")
                                       .arg(root, staging.errorString()));
    }
    if (!copyTreeWithProgress(source, staging.path(), filesCopied, bytesCopied, progress, report))
        return false;
    if (!giveTreeTo(staging.path(), platform::ownerOf(root), report))
        return false;
    if (!canMergeInto(staging.path(), root, root, report))
        return false;
    return mergeInto(staging.path(), root, root, report);
}

void logCopyResult(MigrationLog& log, bool copied, int filesCopied, const CopyReport& report)
{
    if (!copied) {
        if (!report.failure.isEmpty())
            appendMigrationLog(log, report.failure);
        appendMigrationLog(log, QStringLiteral("Migration failed while copying files."));
        return;
    }
    appendMigrationLog(log, QStringLiteral("Copied %1 files.").arg(filesCopied));
    for (const QString& folder : report.unreadableFolders) {
        appendMigrationLog(log,
                           QStringLiteral("Could not read the folder %1: its contents were not copied.").arg(folder));
    }
    QList<SkippedLink> links = report.skippedLinks;
    std::sort(links.begin(), links.end(), [](const SkippedLink& a, const SkippedLink& b) { return a.path < b.path; });
    for (const SkippedLink& link : std::as_const(links))
        appendMigrationLog(log, QStringLiteral("Skipped symbolic link: %1 -> %2").arg(link.path, link.linkText));
    if (!links.isEmpty())
        appendMigrationLog(log, QStringLiteral("Skipped %1 symbolic links.").arg(links.size()));
}

void reportRefusedTarget(const QString& targetRoot, const QString& refusal)
{
    const QByteArray line = QStringLiteral("QuorDataMigrator: target folder %1 refused, nothing written there: %2\n")
                                .arg(targetRoot, refusal)
                                .toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

}  // namespace migrator
