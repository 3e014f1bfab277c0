#include "data_migrator/MigrationSteps.h"

#include "data_migrator/MigrationFolders.h"
#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigratorEnvironment.h"
#include "platform/FileOwnership.h"
#include "platform/HeldFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace migrator {
namespace {

using platform::EntryStatus;
using platform::HeldFile;
using platform::HeldFolder;
using platform::systemErrorText;

const QString kStagingPrefix = QStringLiteral(".migration-staging-");

// Copies go through a buffer of this size: files of any size (videos)
// are streamed.
constexpr qint64 kCopyBlockSize = 1024 * 1024;

// A migration sees neither hidden entries nor what symbolic links point
// to: a link loop would recurse without end, and a link in another user's
// folder must not make this (elevated) program read files outside that
// folder.
bool isHidden(const QString& name)
{
    return name.startsWith(QLatin1Char('.'));
}

const QStringList& databaseFolderNames()
{
    static const QStringList names{QStringLiteral("QuorClient"), QStringLiteral("database")};
    return names;
}

bool isDatabaseName(const QString& name)
{
    return name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
}

// Visits the database files ("*.db", regular, not hidden) under a folder,
// however deep, until the visitor returns false. False when it stopped.
template<typename Visit>
bool visitDatabases(const HeldFolder& folder, const Visit& visit)
{
    for (const QString& name : folder.entryNames()) {
        if (isHidden(name))
            continue;
        const EntryStatus entry = folder.entryStatus(name);
        if (entry.kind == EntryStatus::File && isDatabaseName(name) && !visit(entry))
            return false;
        if (entry.kind == EntryStatus::Folder) {
            const HeldFolder below = folder.openFolder(name);
            if (below.isOpen() && !visitDatabases(below, visit))
                return false;
        }
    }
    return true;
}

bool hasDatabaseFile(const HeldFolder& databaseFolder)
{
    return databaseFolder.isOpen() && !visitDatabases(databaseFolder, [](const EntryStatus&) { return false; });
}

qint64 latestTimeIn(const HeldFolder& databaseFolder)
{
    qint64 latest = 0;
    if (databaseFolder.isOpen()) {
        visitDatabases(databaseFolder, [&latest](const EntryStatus& entry) {
            latest = qMax(latest, entry.modifiedMs);
            return true;
        });
    }
    return latest;
}

QString ownerText(const HeldFolder& folder)
{
    const platform::FileOwner owner = folder.status().owner;
    return owner.valid ? platform::accountName(owner.user) : QStringLiteral("an unknown account");
}

bool noteFailure(CopyReport* report, const QString& failure)
{
    if (report && report->failure.isEmpty())
        report->failure = failure;
    return false;
}

bool noteMissingSource(CopyReport* report, const QString& source, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return noteFailure(report, QStringLiteral("Cannot read %1: the folder does not exist.").arg(source));
    return noteFailure(report, QStringLiteral("Cannot read %1: %2").arg(source, systemErrorText(error)));
}

// What one copy works with besides the two folders.
struct CopyRun {
    int& filesCopied;
    qint64& bytesCopied;
    const CopyProgress& progress;
    CopyReport* report;
    platform::FileOwner owner;  // given every entry made; not valid: left to this process
};

// A symbolic link of the source (one that was there when listed, or one
// swapped in since), noted with what it says.
void noteLink(const HeldFolder& source, const QString& name, CopyRun& run)
{
    if (run.report)
        run.report->skippedLinks.append({source.entryPath(name), source.readLink(name)});
}

void noteHardLink(const HeldFolder& source, const QString& name, quint64 links, CopyRun& run)
{
    if (run.report)
        run.report->skippedHardLinks << QStringLiteral("%1 (%2 links)").arg(source.entryPath(name)).arg(links);
}

bool isNowLink(const HeldFolder& folder, const QString& name, int error)
{
    return (error == ELOOP || error == ENOTDIR || error == EINVAL) &&
           folder.entryStatus(name).kind == EntryStatus::SymbolicLink;
}

// The destination folder of a source folder: the one there (never through
// a link) or a new one, given to the owner.
HeldFolder destinationFolder(const HeldFolder& destination, const QString& name, CopyRun& run)
{
    int error = 0;
    HeldFolder folder = destination.openFolder(name, &error);
    if (!folder.isOpen() && error == ENOENT) {
        folder = destination.makeFolder(name, 0700, &error);
        if (folder.isOpen() && run.owner.valid && !folder.setOwner(run.owner, &error)) {
            noteFailure(run.report, QStringLiteral("Cannot give %1 to the owner of the target folder: %2")
                                        .arg(folder.path(), systemErrorText(error)));
            return {};
        }
    }
    if (!folder.isOpen()) {
        noteFailure(run.report,
                    QStringLiteral("Cannot create the folder %1: %2").arg(destination.entryPath(name), systemErrorText(error)));
    }
    return folder;
}

// Streams one file into a new file (never through something already
// there) that belongs to the owner from the start, for the owner alone: the
// source's account may have opened its file to others, the copy is the
// owner's patient data.
bool copyFile(HeldFile& in, const QString& from, const HeldFolder& destination, const QString& name, CopyRun& run)
{
    const QString to = destination.entryPath(name);
    const EntryStatus there = destination.entryStatus(name);
    if (there.kind != EntryStatus::Missing && there.kind != EntryStatus::Folder)
        destination.removeEntry(name, false);
    int error = 0;
    HeldFile out = destination.createFile(name, 0600, &error);
    if (!out.isOpen())
        return noteFailure(run.report, QStringLiteral("Cannot write %1: %2").arg(to, systemErrorText(error)));
    if (run.owner.valid && !out.setOwner(run.owner, &error)) {
        return noteFailure(run.report, QStringLiteral("Cannot give %1 to the owner of the target folder: %2")
                                           .arg(to, systemErrorText(error)));
    }
    QByteArray block(kCopyBlockSize, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 read = in.read(block.data(), block.size(), &error);
        if (read < 0)
            return noteFailure(run.report, QStringLiteral("Cannot read %1: %2").arg(from, systemErrorText(error)));
        if (read == 0)
            break;
        if (!out.write(block.constData(), read, &error))
            return noteFailure(run.report, QStringLiteral("Cannot write %1: %2").arg(to, systemErrorText(error)));
        copied += read;
    }
    if (!out.setPermissions(0600, &error) || !out.close(&error))
        return noteFailure(run.report, QStringLiteral("Cannot write %1: %2").arg(to, systemErrorText(error)));
    ++run.filesCopied;
    run.bytesCopied += copied;
    if (run.progress)
        run.progress(run.bytesCopied, name);
    return true;
}

bool copyFolder(const HeldFolder& source, const HeldFolder& destination, CopyRun& run)
{
    int error = 0;
    const QStringList names = source.entryNames(&error);
    if (error != 0 && run.report)
        run.report->unreadableFolders << QStringLiteral("%1 (%2)").arg(source.path(), systemErrorText(error));
    for (const QString& name : names) {
        if (isHidden(name))
            continue;
        const EntryStatus entry = source.entryStatus(name);
        if (entry.kind == EntryStatus::SymbolicLink) {
            noteLink(source, name, run);
            continue;
        }
        // Gone since the listing, or a named pipe, a socket or a device:
        // nothing to copy.
        if (entry.kind != EntryStatus::Folder && entry.kind != EntryStatus::File)
            continue;
        if (entry.kind == EntryStatus::File && entry.links > 1) {
            noteHardLink(source, name, entry.links, run);
            continue;
        }
        reachStep(QStringLiteral("source entry"), source.entryPath(name));
        if (entry.kind == EntryStatus::Folder) {
            HeldFolder from = source.openFolder(name, &error);
            if (!from.isOpen() && isNowLink(source, name, error)) {
                noteLink(source, name, run);
                continue;
            }
            const HeldFolder to = destinationFolder(destination, name, run);
            if (!to.isOpen())
                return false;
            if (!from.isOpen()) {
                // A folder the run may not read: it stays empty, and the
                // log says so.
                if (error != EACCES && error != EPERM) {
                    return noteFailure(run.report, QStringLiteral("Cannot read %1: %2")
                                                       .arg(source.entryPath(name), systemErrorText(error)));
                }
                if (run.report) {
                    run.report->unreadableFolders
                        << QStringLiteral("%1 (%2)").arg(source.entryPath(name), systemErrorText(error));
                }
                continue;
            }
            if (!copyFolder(from, to, run))
                return false;
            continue;
        }
        HeldFile in = source.openFile(name, &error, HeldFolder::Names::OnlyOne);
        if (!in.isOpen()) {
            if (isNowLink(source, name, error)) {
                noteLink(source, name, run);
                continue;
            }
            if (error == EMLINK) {
                noteHardLink(source, name, source.entryStatus(name).links, run);
                continue;
            }
            // No longer a file but a named pipe, say: left out as the
            // listing leaves it out.
            if (error == EINVAL && source.entryStatus(name).kind == EntryStatus::Other)
                continue;
            return noteFailure(run.report,
                               QStringLiteral("Cannot read %1: %2").arg(source.entryPath(name), systemErrorText(error)));
        }
        if (!copyFile(in, source.entryPath(name), destination, name, run))
            return false;
    }
    return true;
}

QString placeRefusal(const QString& destination, const EntryStatus& there)
{
    if (there.kind == EntryStatus::SymbolicLink)
        return QStringLiteral("Cannot move the copy into place: %1 is a symbolic link.").arg(destination);
    return QStringLiteral("Cannot move the copy into place: %1 is not a folder.").arg(destination);
}

// Walks the staged tree against the target. With `move` false it only
// checks that every staged entry can take its place: no staged file lands
// on a folder, no staged folder on something that is not one, and nothing
// on a symbolic link. With `move` true it moves the tree in: folders the
// target lacks in one rename, files replacing their counterparts, each
// place looked at again right before its move in case a link appeared
// since the check; the renames go between the held folders only.
bool placeStaged(const HeldFolder& staged, const HeldFolder& target, bool move, CopyReport* report)
{
    for (const QString& name : staged.entryNames()) {
        const EntryStatus entry = staged.entryStatus(name);
        const EntryStatus there = target.entryStatus(name);
        const QString destination = target.entryPath(name);
        int error = 0;
        if (there.kind == EntryStatus::SymbolicLink)
            return noteFailure(report, placeRefusal(destination, there));
        if (entry.kind == EntryStatus::Folder && there.kind != EntryStatus::Missing) {
            if (there.kind != EntryStatus::Folder)
                return noteFailure(report, placeRefusal(destination, there));
            const HeldFolder below = target.openFolder(name, &error);
            if (!below.isOpen())
                return noteFailure(report, placeRefusal(destination, target.entryStatus(name)));
            if (!placeStaged(staged.openFolder(name), below, move, report))
                return false;
        } else if (entry.kind != EntryStatus::Folder && there.kind == EntryStatus::Folder) {
            return noteFailure(report,
                               QStringLiteral("Cannot move the copy into place: %1 is a folder.").arg(destination));
        } else if (move && !staged.moveEntry(name, target, name, &error)) {
            return noteFailure(report,
                               QStringLiteral("Cannot move %1 into place: %2").arg(destination, systemErrorText(error)));
        }
    }
    return true;
}

// Removes the entry `name` of a held folder with everything below it,
// without leaving the folder: each folder below is entered by descriptor,
// and an entry that is (or has become) a link or a file goes alone.
bool removeTree(const HeldFolder& folder, const QString& name)
{
    const EntryStatus entry = folder.entryStatus(name);
    if (entry.kind == EntryStatus::Missing)
        return true;
    if (entry.kind == EntryStatus::Folder) {
        reachStep(QStringLiteral("folder to remove"), folder.entryPath(name));
        int error = 0;
        const HeldFolder below = folder.openFolder(name, &error);
        if (below.isOpen()) {
            bool removed = true;
            for (const QString& inside : below.entryNames())
                removed = removeTree(below, inside) && removed;
            return folder.removeEntry(name, true) && removed;
        }
        if (error != ENOTDIR && error != ELOOP)
            return false;
    }
    return folder.removeEntry(name, false);
}

// A staging folder of this run, made in the held target root and held.
struct Staging {
    QString name;
    HeldFolder folder;
};

Staging makeStaging(const HeldFolder& root, int* error)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = kStagingPrefix;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        HeldFolder folder = root.makeFolder(name, 0700, error);
        if (folder.isOpen())
            return {name, std::move(folder)};
        if (*error != EEXIST)
            break;
    }
    return {};
}

// Empties the held staging folder and removes it, but only where it still
// lies under its name (another entry there is not this run's).
void removeStaging(const HeldFolder& root, const Staging& staging)
{
    for (const QString& name : staging.folder.entryNames())
        removeTree(staging.folder, name);
    if (root.entryStatus(staging.name).isSameEntry(staging.folder.status()))
        root.removeEntry(staging.name, true);
}

}  // namespace

QString targetRootPath(const QString& target)
{
    return QDir::cleanPath(target);
}

bool prepareTargetRoot(const QString& targetRoot, QString* refusal)
{
    return openTargetRoot(targetRoot, true, refusal).isOpen();
}

QStringList removeLeftoverStaging(const QString& targetRoot)
{
    QStringList notes;
    const HeldFolder root = openTargetRoot(targetRoot, false);
    if (!root.isOpen())
        return notes;
    const unsigned int self = platform::currentAccount();
    for (const QString& name : root.entryNames()) {
        if (!name.startsWith(kStagingPrefix))
            continue;
        const EntryStatus leftover = root.entryStatus(name);
        if (self != 0 && leftover.owner.valid && leftover.owner.user != self) {
            notes << QStringLiteral("Could not remove %1, left by an earlier run: it belongs to another account "
                                    "(user id %2).")
                         .arg(root.entryPath(name))
                         .arg(leftover.owner.user);
            continue;
        }
        removeTree(root, name);
        if (root.entryStatus(name).kind != EntryStatus::Missing)
            notes << QStringLiteral("Could not remove %1, left by an earlier run.").arg(root.entryPath(name));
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
    const HeldFolder root = openTargetRoot(targetRoot, false);
    return root.isOpen() && hasDatabaseFile(openBelow(root, databaseFolderNames()));
}

qint64 latestDatabaseTime(const QString& legacyRoot)
{
    return latestTimeIn(openBelow(openSourceFolder(legacyRoot), databaseFolderNames()));
}

QString findLegacySource(const QString& targetRoot, const QString& account, QStringList* notes)
{
    Q_UNUSED(targetRoot);  // the own profile is recognised by the account name
    const ProfileLocations locations = profileLocations();
    const HeldFolder profiles = HeldFolder::open(locations.profilesRoot, true);
    if (!profiles.isOpen())
        return QString();
    const QStringList legacyNames = locations.legacyDataRelativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const qint64 now = currentTime().toMSecsSinceEpoch();
    QString best;
    qint64 bestTime = 0;
    for (const QString& name : profiles.entryNames()) {
        if (isHidden(name) || (!account.isEmpty() && name.compare(account, Qt::CaseInsensitive) == 0))
            continue;
        // A profile folder may be a link the administrator made (to another
        // disk, say); below it, its account decides, and no link is taken.
        const HeldFolder profile = HeldFolder::open(profiles.entryPath(name), true);
        const HeldFolder legacy = openBelow(profile, legacyNames);
        const HeldFolder databases = openBelow(legacy, databaseFolderNames());
        if (!hasDatabaseFile(databases))
            continue;
        const qint64 time = latestTimeIn(databases);
        const QString legacyRoot = legacyDataRoot(profiles.entryPath(name));
        if (time > now) {
            // Any account can date its files as it likes; a date to come
            // would win over every real one.
            if (notes) {
                *notes << QStringLiteral("Skip source %1 (owned by %2): its newest database is dated %3, later than now.")
                              .arg(legacyRoot, ownerText(legacy),
                                   QDateTime::fromMSecsSinceEpoch(time, Qt::UTC).toString(Qt::ISODate));
            }
            continue;
        }
        if (time > bestTime) {
            bestTime = time;
            best = legacyRoot;
        }
    }
    return best;
}

QString chooseLegacySource(MigrationLog& log, const QString& targetRoot, const QString& account)
{
    QStringList passedOver;
    const QString source = findLegacySource(targetRoot, account, &passedOver);
    for (const QString& note : std::as_const(passedOver))
        appendMigrationLog(log, note);
    if (source.isEmpty())
        appendMigrationLog(log, QStringLiteral("Skip migration: no valid legacy source found."));
    return source;
}

QString selectedSourceText(const QString& source)
{
    return QStringLiteral("Selected source: %1 (owned by %2)").arg(source, ownerText(openSourceFolder(source)));
}

namespace {

bool scanFolder(const HeldFolder& folder, ScanTotals& totals)
{
    for (const QString& name : folder.entryNames()) {
        if (isHidden(name))
            continue;
        const EntryStatus entry = folder.entryStatus(name);
        if (entry.kind == EntryStatus::Folder) {
            const HeldFolder below = folder.openFolder(name);
            if (below.isOpen())
                scanFolder(below, totals);
        } else if (entry.kind == EntryStatus::File && entry.links <= 1) {  // the copy leaves the others out
            totals.totalBytes += entry.size;
            ++totals.fileCount;
        }
    }
    return true;
}

}  // namespace

bool scanSourceTree(const QString& folder, ScanTotals& totals)
{
    const HeldFolder source = openSourceFolder(folder);
    return source.isOpen() && scanFolder(source, totals);
}

bool copyTreeWithProgress(const QString& source, const QString& destination, int& filesCopied,
                          qint64& bytesCopied, const CopyProgress& progress, CopyReport* report)
{
    int error = 0;
    const HeldFolder from = openSourceFolder(source, &error);
    if (!from.isOpen())
        return noteMissingSource(report, source, error);
    QString refusal;
    const HeldFolder to = openTargetRoot(destination, true, &refusal);
    if (!to.isOpen())
        return noteFailure(report, QStringLiteral("Cannot create the folder %1: %2").arg(destination, refusal));
    CopyRun run{filesCopied, bytesCopied, progress, report, {}};
    return copyFolder(from, to, run);
}

bool copyIntoTargetRoot(const QString& source, const QString& targetRoot, int& filesCopied,
                        qint64& bytesCopied, const CopyProgress& progress, CopyReport* report)
{
    int error = 0;
    const HeldFolder from = openSourceFolder(source, &error);
    if (!from.isOpen())
        return noteMissingSource(report, source, error);
    QString refusal;
    const HeldFolder root = openTargetRoot(targetRoot, true, &refusal);
    if (!root.isOpen())
        return noteFailure(report, QStringLiteral("Cannot use the target folder %1: %2").arg(targetRoot, refusal));
    const Staging staging = makeStaging(root, &error);
    if (!staging.folder.isOpen()) {
        return noteFailure(report, QStringLiteral("Cannot create a staging folder in %1: %2")
                                       .arg(root.path(), systemErrorText(error)));
    }
    reachStep(QStringLiteral("staging folder made"), staging.folder.path());
    CopyRun run{filesCopied, bytesCopied, progress, report, root.status().owner};
    const bool moved = copyFolder(from, staging.folder, run) && placeStaged(staging.folder, root, false, report) &&
                       placeStaged(staging.folder, root, true, report);
    removeStaging(root, staging);
    return moved;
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
    QStringList hardLinks = report.skippedHardLinks;
    hardLinks.sort();
    for (const QString& file : std::as_const(hardLinks))
        appendMigrationLog(log, QStringLiteral("Skipped hard-linked file: %1").arg(file));
    if (!hardLinks.isEmpty())
        appendMigrationLog(log, QStringLiteral("Skipped %1 hard-linked files.").arg(hardLinks.size()));
}

void reportRefusedTarget(const QString& targetRoot, const QString& refusal)
{
    // One line, whatever the names in it hold: the main program logs each
    // line it reads here as one.
    const QString text =
        QStringLiteral("QuorDataMigrator: target folder %1 refused, nothing written there: %2").arg(targetRoot, refusal);
    const QByteArray line = (escapedLogText(text) + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

}  // namespace migrator
