/*
 * Moves a database folder to a new place and can undo a move that fails halfway. run() refuses bad
 * input while the server is still untouched, then stops it, copies into staging, compares the copy
 * with the plan, renames it into place and starts the server there. MoveState records how far the
 * move got, and rollback() decides from it what to undo, so its flags must be set at the right
 * step. The CopyPlan carries sizes and, after copyAndVerifyFile(), hashes into the final
 * comparison.
 */
#include "modules/backup/DatabasePathMigration.h"

#include "app/utils/SaveFileCommit.h"
#include "modules/backup/BackupVolume.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUuid>

namespace DatabasePathMigration {

namespace {

constexpr qint64 kChunkBytes = 1048576;

QString copyingText()
{
    return QCoreApplication::translate("DatabaseManagerWidget", "Database files copy is in progress, please wait…");
}

void report(const ProgressCallback& progress, int percent, const QString& message)
{
    if (progress)
        progress(percent, message);
}

// With 0 for requiredBytes this tests only that the volume is valid, ready and writable. run()
// does that before the stop and asks again once the real size is known.
bool volumeUsable(const QString& folder, qint64 requiredBytes)
{
    const BackupVolumeInfo volume = backupvolume::query(folder);
    return volume.valid && volume.ready && !volume.readOnly && volume.bytesAvailable >= requiredBytes;
}

// Calling an empty std::function throws, so an incomplete set is refused up front instead of
// breaking the move with the server stopped.
bool hooksComplete(const ServiceHooks& hooks)
{
    return hooks.isServiceRunning && hooks.stopService && hooks.startService && hooks.verifyService
           && hooks.saveDatabasePath && hooks.currentDatabasePath;
}

// What the move changed so far, for the rollback.
struct MoveState
{
    QString from;
    QString to;
    QString staging;
    QString configFile;
    QByteArray configBackup;
    // Set once the stop step is passed, also when the server was not running; wasRunning tells the
    // two cases apart.
    bool stopped = false;
    bool targetCreated = false;
    // Set only after the new server passed its check and just before the path setting is saved, so
    // it also marks a setting that may need restoring.
    bool newServiceStarted = false;
    bool wasRunning = false;
};

bool sameFolder(const QString& a, const QString& b)
{
    return normalizePath(a) == normalizePath(b);
}

// The order matters: stop the server, put back the path setting and the configuration, start the
// old server, then remove the new folders. The caller's message is kept and only extended when the
// restore failed.
void rollback(const MoveState& state, const ServiceHooks& hooks, Result* result)
{
    bool stopOk = true;
    // A server on the new folder can be up even with newServiceStarted false, when startService()
    // worked but verifyService() did not. The hook must also return true for a server that is
    // already stopped, or the settings and folders below are left alone.
    if (state.stopped)
        stopOk = hooks.stopService();
    bool restored = stopOk;
    if (state.newServiceStarted) {
        // The && chain skips the save after a failed stop, and the setting is read back to confirm
        // it.
        restored = restored && hooks.saveDatabasePath(state.from) && sameFolder(hooks.currentDatabasePath(), state.from);
    }
    bool configOk = false;
    if (stopOk) {
        QSaveFile file(QFileInfo(state.configFile).absoluteFilePath());
        if (file.open(QIODevice::WriteOnly)) {
            if (file.write(state.configBackup) == state.configBackup.size())
                configOk = commitSaveFile(file, state.configBackup.size());
            else
                file.cancelWriting();
        }
    }
    restored = restored && configOk;
    // Without its configuration back on disk the old server stays down, as it could otherwise
    // start with settings meant for the new folder.
    if (state.stopped && state.wasRunning && configOk) {
        if (hooks.startService(state.from))
            restored = restored && hooks.verifyService();
        else
            restored = false;
    }
    // A server that could not be stopped may still have files open in the target, so nothing is
    // deleted then.
    if (stopOk) {
        if (!state.staging.isEmpty() && QFileInfo::exists(state.staging))
            removeDirectoryIfExists(state.staging);
        if (state.targetCreated)
            removeDirectoryIfExists(state.to);
    }
    result->previousStateRestored = restored;
    result->databasePath = state.from;
    if (!restored)
        result->message += QCoreApplication::translate("DatabaseManagerWidget",
                                                       "; failed to restart the original database service");
}

}  // namespace

// The target is missing before the move and exists after it. Resolving links in its parent gives
// the same text both times, which the last comparison in run() relies on: with /link pointing to
// /srv, a missing /link/db becomes /srv/db.
QString normalizePath(const QString& path)
{
    if (path.trimmed().isEmpty())
        return QString();
    const QFileInfo info(path);
    QString resolved;
    if (info.exists()) {
        resolved = info.canonicalFilePath();
    } else {
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        resolved = parent.isEmpty() ? info.absoluteFilePath() : QDir(parent).filePath(info.fileName());
    }
    if (resolved.isEmpty())
        resolved = info.absoluteFilePath();
    return QDir::fromNativeSeparators(QDir::cleanPath(resolved));
}

// An empty path must return early, because QDir takes an empty path as the current directory.
bool removeDirectoryIfExists(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    return QDir(path).removeRecursively();
}

bool hashFile(const QString& path, QByteArray* digest)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunkBytes);
        // An empty read can mean an error or the end of the file; only the error code tells them
        // apart.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        if (chunk.isEmpty())
            break;
        hash.addData(chunk);
    }
    if (file.error() != QFileDevice::NoError)
        return false;
    *digest = hash.result();
    return true;
}

// Walks depth first and appends to plan, listing a folder before its subfolders. The fixed sort
// order lets run() compare the source and staging plans index by index. On false, plan is partial
// and errorPath names the entry that stopped the walk.
bool collectCopyPlan(const QString& root, const QString& relativeFolder, CopyPlan* plan, QString* errorPath)
{
    const QString folder = relativeFolder.isEmpty() ? root : QDir(root).filePath(relativeFolder);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists() || !folderInfo.isDir() || !folderInfo.isReadable()) {
        *errorPath = folder;
        return false;
    }
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name | QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        // A link could lead outside the folder, so one link ends the walk instead of being
        // skipped.
        if (entry.isSymLink()) {
            *errorPath = entry.absoluteFilePath();
            return false;
        }
        const QString relative =
            relativeFolder.isEmpty() ? entry.fileName() : relativeFolder + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            plan->directories.append(QDir::fromNativeSeparators(relative));
            if (!collectCopyPlan(root, relative, plan, errorPath))
                return false;
            continue;
        }
        if (!entry.isFile()) {
            *errorPath = entry.absoluteFilePath();
            return false;
        }
        CopyEntry file;
        file.relativePath = QDir::fromNativeSeparators(relative);
        file.size = entry.size();
        plan->files.append(file);
        plan->totalBytes += file.size;
    }
    return true;
}

// Hashes the data while copying, then reads the target file again and compares. entry->size must
// already hold the planned size; entry->sha256 is filled only on success. copiedBytes runs on from
// file to file.
bool copyAndVerifyFile(const QString& sourcePath, const QString& targetPath, CopyEntry* entry, qint64* copiedBytes,
                       qint64 totalBytes, const ProgressCallback& progress)
{
    QFile source(sourcePath);
    QFile target(targetPath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    auto discardTarget = [&target] {
        target.close();
        target.remove();
        return false;
    };
    QCryptographicHash running(QCryptographicHash::Sha256);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunkBytes);
        if (chunk.isEmpty()) {
            if (source.error() != QFileDevice::NoError)
                return discardTarget();
            break;
        }
        if (target.write(chunk) != chunk.size())
            return discardTarget();
        running.addData(chunk);
        *copiedBytes += chunk.size();
        // The planned bytes span 15 to 80 percent: with 50 of 200 bytes copied, 50 * 65 / 200
        // gives 16, so 31 is reported. The test on totalBytes prevents a division by zero.
        if (progress && totalBytes > 0)
            progress(int(15 + *copiedBytes * 65 / totalBytes), copyingText());
    }
    if (source.error() != QFileDevice::NoError)
        return discardTarget();
    // write() may only fill a buffer, so a full disk can show up as late as here.
    if (!target.flush() || target.error() != QFileDevice::NoError)
        return discardTarget();
    source.close();
    target.close();
    QFile::setPermissions(targetPath, QFile::permissions(sourcePath));

    const QByteArray digest = running.result();
    QByteArray again;
    // The size test catches a source that changed length after planning: with 100 bytes planned
    // and 120 copied, the hashes match but the copy is still rejected.
    if (!hashFile(targetPath, &again) || again != digest || QFileInfo(targetPath).size() != entry->size)
        return false;
    entry->sha256 = digest;
    return true;
}

Result run(const QString& fromDirectory, const QString& toDirectory, const QString& serverConfigFile,
           const ServiceHooks& hooks, const ProgressCallback& progress)
{
    Result result;
    result.databasePath = fromDirectory;

    MoveState state;
    state.from = normalizePath(fromDirectory);
    state.to = normalizePath(toDirectory);
    state.configFile = serverConfigFile;
    result.databasePath = state.from;

    // For failures before the server is stopped; nothing needs undoing, so previousStateRestored
    // keeps its default of true.
    auto refuse = [&result](const QString& message) {
        result.success = false;
        result.message = message;
        return result;
    };
    // For failures after the stop. The message must be set first because rollback() may append to
    // it.
    auto fail = [&](const QString& message) {
        result.success = false;
        result.message = message;
        rollback(state, hooks, &result);
        return result;
    };

    const QString& from = state.from;
    const QString& to = state.to;
    // The closing slash keeps siblings apart: with /data/db as source, /data/db/new is refused as
    // lying inside it, while /data/db2 is accepted.
    const QString fromPrefix = from.endsWith(QLatin1Char('/')) ? from : from + QLatin1Char('/');
    if (from.isEmpty() || to.isEmpty() || from == to || to.startsWith(fromPrefix) || QFileInfo::exists(to)
        || !hooksComplete(hooks))
        return refuse(QCoreApplication::translate("DatabaseManagerWidget", "Database transfer failed"));

    const QFileInfo database(QDir(from).filePath(QStringLiteral("storage/tessara.db")));
    if (!database.isFile() || database.size() <= 0)
        return refuse(QCoreApplication::translate("DatabaseManagerWidget", "The source database directory is empty"));

    {
        QFile config(serverConfigFile);
        if (!QFileInfo(serverConfigFile).isFile() || !config.open(QIODevice::ReadOnly))
            return refuse(QCoreApplication::translate("DatabaseManagerWidget", "Database transfer failed"));
        state.configBackup = config.readAll();
        if (config.error() != QFileDevice::NoError)
            return refuse(QCoreApplication::translate("DatabaseManagerWidget", "Database transfer failed"));
    }

    const QString parent = QFileInfo(to).absolutePath();
    {
        bool parentOk = QFileInfo(parent).isDir();
        if (parentOk) {
            QTemporaryFile probe(QDir(parent).filePath(QStringLiteral(".tessara-migration-write-XXXXXX")));
            parentOk = probe.open();
        }
        if (!parentOk || !volumeUsable(parent, 0))
            return refuse(QCoreApplication::translate("DatabaseManagerWidget", "Database transfer failed"));
    }

    // Staging shares the target's parent, so the later rename stays within one folder. For
    // /srv/new it is /srv/.new.migrating- plus a UUID. The two-argument arg() works in one pass,
    // so a %2 in the folder name survives.
    state.staging = QDir(parent).filePath(QStringLiteral(".%1.migrating-%2")
                                              .arg(QFileInfo(to).fileName(),
                                                   QUuid::createUuid().toString(QUuid::WithoutBraces)));

    state.wasRunning = hooks.isServiceRunning();
    report(progress, 8, QCoreApplication::translate("DatabaseManagerWidget", "Preparing to copy database..."));
    if (state.wasRunning && !hooks.stopService())
        return refuse(QCoreApplication::translate("DatabaseManagerWidget", "Failed to stop the database service"));
    state.stopped = true;

    report(progress, 10, QCoreApplication::translate("DatabaseManagerWidget", "Counting files..."));
    CopyPlan plan;
    QString errorPath;
    if (!collectCopyPlan(from, QString(), &plan, &errorPath) || plan.files.isEmpty()) {
        qWarning().noquote() << "Database migration could not enumerate source:"
                             << (errorPath.isEmpty() ? from : errorPath);
        return fail(QCoreApplication::translate("DatabaseManagerWidget", "The source database directory is empty"));
    }

    if (!volumeUsable(parent, plan.totalBytes))
        return fail(QCoreApplication::translate("DatabaseManagerWidget", "Database transfer failed"));

    if (!QDir().mkpath(state.staging))
        return fail(QCoreApplication::translate("DatabaseManagerWidget", "Failed to create target database directory"));
    for (const QString& folder : std::as_const(plan.directories)) {
        if (!QDir().mkpath(QDir(state.staging).filePath(folder)))
            return fail(QCoreApplication::translate("DatabaseManagerWidget", "Failed to create target database directory"));
    }

    qint64 copied = 0;
    for (CopyEntry& entry : plan.files) {
        const QString source = QDir(from).filePath(entry.relativePath);
        if (!copyAndVerifyFile(source, QDir(state.staging).filePath(entry.relativePath), &entry, &copied,
                               plan.totalBytes, progress)) {
            qWarning().noquote() << "Database migration failed to copy or verify:" << source;
            return fail(QCoreApplication::translate("DatabaseManagerWidget", "Failed to copy database file: %1")
                            .arg(entry.relativePath));
        }
    }
    report(progress, 82, copyingText());

    CopyPlan staged;
    QString stagedError;
    // Listing staging anew also finds extra entries, which the checks on single files cannot.
    // Equal counts keep the index loop below in range.
    bool verified = collectCopyPlan(state.staging, QString(), &staged, &stagedError)
                    && staged.files.size() == plan.files.size() && staged.directories == plan.directories;
    for (qsizetype i = 0; verified && i < plan.files.size(); ++i) {
        const CopyEntry& expected = plan.files.at(i);
        const CopyEntry& found = staged.files.at(i);
        QByteArray digest;
        verified = found.relativePath == expected.relativePath && found.size == expected.size
                   && hashFile(QDir(state.staging).filePath(found.relativePath), &digest)
                   && digest == expected.sha256;
    }
    if (!verified)
        return fail(QCoreApplication::translate("DatabaseManagerWidget", "Database verification failed after copying"));

    if (!QDir(parent).rename(QFileInfo(state.staging).fileName(), QFileInfo(to).fileName()))
        return fail(QCoreApplication::translate("DatabaseManagerWidget", "Database transfer failed"));
    // Hands the cleanup over: from now on a rollback removes the target instead of staging.
    state.targetCreated = true;
    state.staging.clear();

    report(progress, 88, QCoreApplication::translate("DatabaseManagerWidget", "Preparing to copy database..."));
    if (!hooks.startService(to) || !hooks.verifyService())
        return fail(QCoreApplication::translate("DatabaseManagerWidget", "Failed to start the database service with the new path"));
    state.newServiceStarted = true;

    // A save can report success without taking effect, so the stored path is read back.
    if (!hooks.saveDatabasePath(to) || normalizePath(hooks.currentDatabasePath()) != to)
        return fail(QCoreApplication::translate("DatabaseManagerWidget", "Database transfer failed"));

    report(progress, 100, QCoreApplication::translate("DatabaseManagerWidget", "Database transfer successfully"));
    result.success = true;
    result.previousStateRestored = true;
    result.databasePath = to;
    result.message.clear();
    return result;
}

}  // namespace DatabasePathMigration
