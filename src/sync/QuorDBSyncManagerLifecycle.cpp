// The per-server cache lifecycle of the sync engine: opening a server's
// cache, closing it at sign-out, and moving it to a new data generation with
// a quarantine copy of the old files.
#include "sync/QuorDBSyncManager.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/utils/Clock.h"
#include "app/utils/SaveFileCommit.h"
#include "database/ClinicalSchema.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/SystemOperationDao.h"
#include "network/RestBuilder.h"
#include "sync/BackgroundScanCoordinator.h"
#include "sync/ServerCacheDir.h"
#include "sync/SetAsideWork.h"
#include "database/SyncRegistryStore.h"
#include "platform/PrivateTree.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStorageInfo>

namespace quordb {

namespace {

// Opens, closes and replaces the database file of one server while keeping the engine's state in
// step with it. initializeServerCache is the common entry: it clears what belonged to the previous
// cache, opens the file, brings its schema up to date, recovers the registry and only then reports
// readiness. A generation switch runs through resetDatabase, which closes the file, snapshots it,
// deletes it and calls initializeServerCache again. Old files are deleted only after
// createQuarantineSnapshot has succeeded, and later failures try to put them back from that copy.
// Raising m_cacheEpoch makes replies meant for an earlier cache recognisable.
const QString kDataVersionHeader = QStringLiteral("X-Data-Version");
constexpr qint64 kQuarantineHeadroomBytes = 16 * 1024 * 1024;

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

// The three files belong together: committed rows may still be only in the write-ahead log, so
// copying or deleting the main file alone could lose them or leave a log beside a database it does
// not belong to.
QStringList databaseFiles(const QString& databasePath)
{
    return {databasePath, databasePath + QStringLiteral("-wal"), databasePath + QStringLiteral("-shm")};
}

qint64 realAvailableBytes(const QString& folder)
{
    QStorageInfo volume(folder);
    volume.refresh();
    // The negative answer can never pass the space check, because the required size includes at
    // least the headroom.
    if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
        return -1;
    return volume.bytesAvailable();
}

// The data-version part of a quarantine folder name: at most 8 characters
// of the version, of which only letters, digits and '-' are kept, so that a
// version text from the server can never shape the path.
QString quarantineVersionTag(const QString& dataVersion)
{
    // The cut comes before the filter, so the tag can be shorter than eight characters:
    // "2024.01.15" is cut to "2024.01." and becomes "202401". A version without one usable
    // character becomes "unknown".
    QString tag;
    for (const QChar c : dataVersion.left(8)) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-')
            tag.append(c);
    }
    return tag.isEmpty() ? QStringLiteral("unknown") : tag;
}

}  // namespace

void QuorDBSyncManager::setVolumeSpaceProbe(VolumeSpaceProbe probe)
{
    m_volumeSpaceProbe = std::move(probe);
}

bool QuorDBSyncManager::openCache(const QString& fileName, const QString& folder)
{
    return m_cacheOpener ? m_cacheOpener(fileName, folder) : db().initialize(fileName, folder);
}

// Also serves as the reopening step after a reset or a restore, so it must cope with state left by
// an earlier cache. On false the cache is not ready, though the server address and id are already
// the new ones.
bool QuorDBSyncManager::initializeServerCache(const QString& serverUrl, const QString& serverId)
{
    // The arguments may be the engine's own members (a reopen).
    const QString url = serverUrl;
    const QString id = normalizeServerId(serverId);

    markCacheUnavailable();
    clearInFlight();
    m_dataVersionRequestInFlight = false;
    m_dataVersionVerified = false;
    // Data-version and duplicate-import replies still under way compare this number and are
    // ignored, which is why the in-flight flag can simply be cleared above.
    ++m_cacheEpoch;
    // Zero times make the data-version poll and the health check due at once. Since the version
    // also counts as unverified now, remote reads stay off until the server has confirmed it.
    m_nextDataVersionCheckAt = 0;
    m_lastDataVersionCheckAt = 0;
    m_lastGenerationSwitchAttemptAt = 0;
    m_lastHealthCheckAt = 0;
    m_healthCheckInFlight = false;
    m_writesBlocked = false;
    if (!m_pendingGenerationCallbacks.isEmpty()) {
        qWarning() << "pending data-version callbacks dropped on initialize:" << m_pendingGenerationCallbacks.size();
        m_pendingGenerationCallbacks.clear();
    }
    invalidateScan();
    // Requests must not carry the version of the previous cache; the header returns when
    // checkDataVersion accepts a version or a switch completes.
    RestBuilder::instance().removeHeader(kDataVersionHeader);
    m_serverUrl = url;
    invalidateRemoteReads();
    m_serverId = id;
    // The lambda reads the members when it runs, so it follows later changes of server. It is
    // installed only when none is set, which leaves an initializer given from outside in place.
    if (!m_cacheInitializer)
        m_cacheInitializer = [this] { return initializeServerCache(m_serverUrl, m_serverId); };

    const ServerCacheDirResolution folder =
        resolveServerCacheDir(AppSettings::instance().clientDatabaseFolder(), m_serverUrl, m_serverId);
    m_usesCanonicalDirectory = folder.usesCanonicalDirectory;
    if (!folder.message.isEmpty())
        qWarning().noquote() << "initialize server cache:" << folder.message;
    if (folder.legacyRetained)
        qWarning().noquote() << "initialize server cache: legacy and canonical directories both exist;"
                             << "preserving both and selecting" << folder.directory << folder.legacyDirectory
                             << folder.canonicalDirectory;
    if (folder.directory.isEmpty())
        return false;

    if (!openCache(serverCacheFileName(), folder.directory)) {
        m_usesCanonicalDirectory = false;
        // If the folder was moved from its legacy place during this very call, the move is undone
        // and the cache is opened there instead. The database is closed first, so that no open
        // file gets in the way of moving the folder back. Without such a move there is no second
        // place to try.
        if (!folder.migratedFromLegacy)
            return false;
        db().close();
        QString message;
        if (!rollbackCacheDirMigration(folder, &message)) {
            qCritical().noquote() << "initialize server cache:" << message;
            return false;
        }
        if (!openCache(serverCacheFileName(), folder.legacyDirectory))
            return false;
    }

    ClinicalSchemaFailure schemaFailure = ClinicalSchemaFailure::None;
    const bool schemaReady = initializeClinicalSchema(&schemaFailure);
    // Orphans the upgrade moved aside stay in the cache's own file.
    noteSetAside(takeOrphanedUnsentRecords(), QFileInfo(db().databasePath()).absolutePath());
    if (!schemaReady) {
        // Rows that the current layout refuses would fail every later
        // sign-in the same way: that cache is set aside whole, as a
        // generation switch does, and a fresh one takes its place.
        if (schemaFailure != ClinicalSchemaFailure::RowsDoNotFit || !replaceIncompatibleCache()) {
            qWarning() << "Clinical schema initialization failed; synchronization remains stopped";
            db().close();
            return false;
        }
    }
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    // Set before the recovery below, which works on the registry under this user and data version.
    // After a reset the settings still hold the old version here, so switchDataGeneration sets the
    // context again.
    registry.setContext(GlobalConfig::instance().currentUserAccount().uid,
                        AppSettings::instance().dataVersion(m_serverId));
    {
        QuorDBTransactionGuard guard;
        // Both recoveries are committed together or not at all. The rollback comes before closing,
        // so that no transaction is left open on a closed connection.
        if (!guard.isActive() || !registry.recoverInterrupted() || !registry.recoverErrors() || !guard.commit()) {
            guard.rollback();
            db().close();
            return false;
        }
    }
    SystemOperationDao::instance().purgeBefore();

    if (!m_cacheReady) {
        m_cacheReady = true;
        emit remoteReadinessChanged();
        // The timer is only ever brought forward: with 5000 ms left it restarts at the first-pass
        // delay of 200 ms, with 50 ms left it is kept.
        if (!m_taskTimer.isActive() || m_taskTimer.remainingTime() > m_timing.firstPassDelayMs)
            m_taskTimer.start(m_timing.firstPassDelayMs);
    }
    announceSetAside();
    return true;
}

void QuorDBSyncManager::noteSetAside(int records, const QString& folder)
{
    if (records <= 0)
        return;
    // Counts add up until the notice is taken: two orphans noted by the upgrade and three records
    // left in a quarantine copy are told as five, with the folder of the latest entry.
    m_setAsideNotice.records += records;
    m_setAsideNotice.folder = folder;
}

void QuorDBSyncManager::announceSetAside()
{
    if (m_setAsideNotice.records > 0)
        emit unsentWorkSetAside();
}

void QuorDBSyncManager::stop()
{
    // A duplicate-import check under way belongs to the closing cache.
    ++m_duplicateImportCheckSeq;
    m_duplicateImportCheckInFlight = false;
    m_lastDuplicateImportCheckAt = 0;

    // Readiness goes first, so that no pass starts on a database that is about to be closed below.
    markCacheUnavailable();
    invalidateScan();
    invalidateRemoteReads();
    clearInFlight();
    SyncRegistryStore::instance().setContext(0, QString());
    db().close();
    // Refusals are announced once per sign-in; the notice remembers what the
    // user was told across sign-ins and starts.
    m_refusalsTold.clear();
    ++m_cacheEpoch;
    m_dataVersionRequestInFlight = false;
    m_writesBlocked = false;
    if (!m_pendingGenerationCallbacks.isEmpty()) {
        qWarning() << "pending data-version callbacks dropped on stop:" << m_pendingGenerationCallbacks.size();
        // Dropped callbacks are not called: their callers get no answer, neither true nor false.
        m_pendingGenerationCallbacks.clear();
    }
    RestBuilder::instance().removeHeader(kDataVersionHeader);
    m_serverUrl.clear();
    m_serverId.clear();
}

// Does nothing until its conditions are met, so it can be called repeatedly; the pending version
// in the settings keeps the request alive between calls. The result reaches the callers through
// the queued callbacks.
void QuorDBSyncManager::switchDataGeneration()
{
    AppSettings& settings = AppSettings::instance();
    const QString pending = settings.pendingDataVersion(m_serverId);
    if (pending.isEmpty())
        return;
    const qint64 now = utils::Clock::nowMs();
    // Tasks in flight still have to record their outcome in the database they were started from,
    // so the file is not exchanged under them.
    if (!m_inFlight.isEmpty() || now - m_lastGenerationSwitchAttemptAt < m_timing.generationSwitchIntervalMs)
        return;
    m_lastGenerationSwitchAttemptAt = now;
    // Taken out before the reset, because initializeServerCache clears the member list and the
    // callers would never be answered. A callback that queues a new one while running also adds to
    // a fresh list, not to the one being walked.
    const QList<DataVersionCallback> callbacks = std::exchange(m_pendingGenerationCallbacks, {});
    qInfo().noquote() << "checkDataVersion: switching data generation to" << pending << "preserve active work:"
                      << SyncRegistryStore::instance().hasUnsyncedWork();

    // Reopening the cache clears the write block even when the reset fails, so the earlier value
    // is kept here to be put back.
    const bool wasBlocked = m_writesBlocked;
    const bool switched = resetDatabase();
    if (switched) {
        // The new version is recorded only once the fresh cache is open. After a failure the
        // settings still name the old version and the pending one, which matches the restored
        // files and lets the switch be tried again.
        settings.setDataVersion(pending, m_serverId);
        SyncRegistryStore::instance().setContext(GlobalConfig::instance().currentUserAccount().uid, pending);
        settings.clearPendingDataVersion(m_serverId);
        RestBuilder::instance().setHeader(kDataVersionHeader, pending);
        m_writesBlocked = false;
        emit databaseReset();
    } else {
        // The old cache is open again (or closed); its write block stays
        // until a later pass manages the switch, and reopening it must not
        // let that pass come sooner than the attempt interval.
        m_writesBlocked = wasBlocked;
        m_lastGenerationSwitchAttemptAt = now;
    }
    // The waiting callers hear how it ended: a failed switch leaves writes
    // blocked, which is no completed synchronisation.
    for (const auto& callback : callbacks) {
        if (callback)
            callback(switched);
    }
}

bool QuorDBSyncManager::replaceIncompatibleCache()
{
    const QString databasePath = db().databasePath();
    const QString folder = QFileInfo(databasePath).absolutePath();
    qWarning().noquote() << "initialize server cache: the rows of the cache do not fit the current layout;"
                         << "quarantining it and starting a fresh cache:" << databasePath;
    // Counted while the database is still open; the number is needed at the end if the copy cannot
    // be read back.
    const int unsentBefore = qMax(0, unsentRecordCount());
    db().close();
    QString snapshot;
    // Nothing has been deleted yet, so the old files are simply left where they are, with the
    // cache closed.
    if (!createQuarantineSnapshot(databasePath, snapshot))
        return false;
    for (const QString& file : databaseFiles(databasePath)) {
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            qWarning().noquote() << "initialize server cache: failed to remove" << file;
            // The loop may already have removed some of the files, so the whole set is put back
            // from the snapshot and not just the one that failed.
            if (!putBackSnapshotFiles(databasePath, snapshot))
                qCritical().noquote() << "initialize server cache: failed to restore quarantine snapshot" << snapshot;
            return false;
        }
    }
    // Opened directly, not through initializeServerCache: a fresh file that
    // failed too must not be quarantined again and again.
    if (!openCache(serverCacheFileName(), folder) || !initializeClinicalSchema()) {
        qCritical().noquote() << "initialize server cache: failed to initialize fresh cache; snapshot:" << snapshot;
        if (!putBackSnapshotFiles(databasePath, snapshot))
            qCritical().noquote() << "initialize server cache: failed to restore quarantine snapshot" << snapshot;
        return false;
    }
    qWarning().noquote() << "initialize server cache: preserved the rows of the old cache at" << snapshot;
    // The records with unsent work come back and are pushed as usual; those
    // the current layout refuses stay in the copy, and the user hears of them.
    const ReturnedWork back = returnUnsentWork(QDir(snapshot).filePath(QFileInfo(databasePath).fileName()));
    if (back.returned > 0)
        qWarning().noquote() << "initialize server cache: records with unsent work brought back:" << back.returned;
    // With five unsent records of which four return, the notice counts one. If the copy could not
    // be attached, nothing is known to have returned and all five are reported.
    noteSetAside(back.attached ? back.notReturned : unsentBefore, snapshot);
    return true;
}

// Unlike replaceIncompatibleCache, this brings no unsent work back into the fresh cache; it is
// counted and announced with its quarantine folder. False means the switch did not happen, and the
// code then tries to have the old cache open again.
bool QuorDBSyncManager::resetDatabase()
{
    const QString databasePath = db().databasePath();
    // Work the server has not received stays in the quarantine copy only.
    const int unsent = db().isOpen() ? unsentRecordCount() : 0;
    // Raised before the file is touched, so that replies arriving from now on are not applied to
    // its successor.
    ++m_cacheEpoch;
    m_dataVersionRequestInFlight = false;
    RestBuilder::instance().removeHeader(kDataVersionHeader);
    markCacheUnavailable();
    db().close();

    const QStringList files = databaseFiles(databasePath);
    bool anyExists = false;
    for (const QString& file : files)
        anyExists = anyExists || QFileInfo::exists(file);

    QString snapshot;
    if (anyExists && !createQuarantineSnapshot(databasePath, snapshot)) {
        qCritical() << "resetDatabase: refusing to reset because quarantine snapshot failed";
        // The files are still complete at this point, so the old cache is opened again as it was.
        initializeServerCache(m_serverUrl, m_serverId);
        return false;
    }
    for (const QString& file : files) {
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            qWarning().noquote() << "resetDatabase: failed to remove" << file;
            if (!restoreQuarantineSnapshot(databasePath, snapshot))
                qCritical().noquote() << "resetDatabase: failed to restore quarantine snapshot" << snapshot;
            return false;
        }
    }
    clearInFlight();
    // The notice is filled before the reopening because initializeServerCache announces it at its
    // end. The saved copy is put back if that fails, and before the restore, whose own reopening
    // would otherwise announce work that was never set aside.
    const SetAsideNotice earlier = m_setAsideNotice;
    if (!snapshot.isEmpty())
        noteSetAside(unsent, snapshot);
    if (initializeServerCache(m_serverUrl, m_serverId)) {
        if (!snapshot.isEmpty())
            qWarning().noquote() << "resetDatabase: preserved stale local work at" << snapshot;
        return true;
    }
    // The old cache is put back below: nothing was set aside.
    m_setAsideNotice = earlier;
    qCritical().noquote() << "resetDatabase: failed to initialize fresh cache; snapshot:" << snapshot;
    if (!restoreQuarantineSnapshot(databasePath, snapshot))
        qCritical().noquote() << "resetDatabase: failed to restore quarantine snapshot" << snapshot;
    return false;
}

// The database must be closed beforehand, as both callers here do, so that the files do not change
// while they are copied. On failure no folder is handed back and a partly filled one is removed.
bool QuorDBSyncManager::createQuarantineSnapshot(const QString& databasePath, QString& snapshotDirectory)
{
    QStringList sources;
    qint64 needed = 0;
    for (const QString& file : databaseFiles(databasePath)) {
        const QFileInfo info(file);
        if (!info.exists())
            continue;
        sources.append(file);
        needed += info.size();
    }
    const QString databaseFolder = QFileInfo(databasePath).absolutePath();
    const qint64 available =
        m_volumeSpaceProbe ? m_volumeSpaceProbe(databaseFolder) : realAvailableBytes(databaseFolder);
    // A database of 100 MiB with a log of 4 MiB needs 120 MiB free: the copies plus 16 MiB of
    // headroom.
    const qint64 required = needed + kQuarantineHeadroomBytes;
    if (available < required) {
        qCritical() << "data-version quarantine has insufficient writable space" << available << required;
        return false;
    }

    const AppSettings& settings = AppSettings::instance();
    const QString recordedVersion = settings.dataVersion(m_serverId);
    const QDateTime now = utils::Clock::now().toUTC();
    // The UTC time with milliseconds comes first, so names sort by age, as in
    // "20250102_030405_006_202401".
    const QString name = QStringLiteral("%1_%2").arg(now.toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")),
                                                     quarantineVersionTag(recordedVersion));
    // Two resets within one millisecond must not share (and then delete) a
    // folder: a later one gets a numbered name of its own.
    const QDir base(QDir(databaseFolder).filePath(QStringLiteral("quarantine")));
    QString folder = base.filePath(name);
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = base.filePath(QStringLiteral("%1_%2").arg(name).arg(n));
    if (!platform::makePrivateFolders(folder))
        return false;

    QJsonArray copied;
    qint64 total = 0;
    for (const QString& source : std::as_const(sources)) {
        const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
        if (!QFile::copy(source, target)) {
            qCritical().noquote() << "data-version quarantine copy failed" << source << target;
            // A partial folder must not remain, since it could be mistaken for a complete
            // snapshot.
            QDir(folder).removeRecursively();
            return false;
        }
        const qint64 bytes = QFileInfo(target).size();
        copied.append(QJsonObject{{QStringLiteral("name"), QFileInfo(source).fileName()},
                                  {QStringLiteral("bytes"), bytes}});
        total += bytes;
    }

    const UserAccount& user = GlobalConfig::instance().currentUserAccount();
    const QJsonObject manifest{
        {QStringLiteral("account"), user.account},
        {QStringLiteral("automaticReplay"), false},
        {QStringLiteral("dataVersion"), recordedVersion},
        {QStringLiteral("files"), copied},
        {QStringLiteral("quarantineDirectory"), folder},
        {QStringLiteral("quarantinedAt"), now.toString(Qt::ISODateWithMs)},
        {QStringLiteral("serverId"), m_serverId},
        {QStringLiteral("sourceDatabase"), databasePath},
        {QStringLiteral("status"), QStringLiteral("requires_review")},
        {QStringLiteral("totalBytes"), total},
        {QStringLiteral("uid"), qint64(user.uid)},
    };
    // Written after the copies, because it lists their names and sizes. A copy without its
    // manifest does not count as a snapshot and is deleted again.
    QSaveFile file(QDir(folder).filePath(QStringLiteral("quarantine_manifest.json")));
    const QByteArray text = QJsonDocument(manifest).toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !commitSaveFile(file, text.size())) {
        qCritical().noquote() << "data-version quarantine manifest failed" << folder;
        QDir(folder).removeRecursively();
        return false;
    }
    // Filled only on success; resetDatabase relies on an empty string meaning that no snapshot was
    // made.
    snapshotDirectory = folder;
    return true;
}

}  // namespace quordb
