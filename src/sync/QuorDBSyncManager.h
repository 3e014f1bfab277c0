#pragma once

#include "database/QuorDBSyncTypes.h"
#include "database/SyncEngineLink.h"
#include "database/SyncRegistryRecord.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace quordb {

class BackgroundScanCoordinator;
struct BackgroundScanStepResult;

// The sync engine: owns the per-server cache lifecycle (open, stop, switch
// to a new data generation with a quarantine copy of the old files), pushes
// pending local changes to the server through the handlers the table stores
// register, and watches the server's health and data version.
//
// Time: every interval is measured with utils::Clock, and the intervals
// themselves can be replaced (setTiming), so tests move time instead of
// waiting for it. One instance, on the GUI thread.
class QuorDBSyncManager : public QObject, public SyncEngineLink
{
    Q_OBJECT
public:
    // (local id, operation, pending media id, operation id, completion)
    using SyncHandler = QuorDBSyncPushHandler;
    using PayloadBuilder = QuorDBSyncPayloadBuilder;
    using PurgeHandler = QuorDBSyncPurgeHandler;

    // The engine's intervals, in milliseconds unless named otherwise.
    struct Timing
    {
        int firstPassDelayMs = 200;
        int minPassDelayMs = 50;
        int maxPassDelayMs = 5000;
        int healthIntervalMs = 5000;
        int dataVersionRetryMs = 5000;
        int dataVersionRecheckMs = 30000;
        int generationSwitchIntervalMs = 3000;
        int taskTimeoutSeconds = 300;
        int duplicateImportIntervalMs = 30000;
        int parentCheckTimeoutMs = 8000;
    };

    static constexpr int kMaxMediaCreatesInFlight = 2;
    static constexpr int kMaxOrdinaryInFlight = 4;
    static constexpr int kMaxCountedRetries = 5;
    static constexpr int kHealthFailureThreshold = 3;

    // What the background scan driver needs to know of the focused pulls.
    struct FocusedPullState
    {
        bool running = false;    // a focused pull is under way
        bool enabled = false;    // the focused pulls are switched on
        bool targetDue = false;  // a subscribed target is due
    };
    using FocusedPullProbe = std::function<FocusedPullState()>;
    // Bytes that may still be written on the volume of a folder; negative
    // when the volume is not valid, not ready or read-only.
    using VolumeSpaceProbe = std::function<qint64(const QString& folder)>;

    static QuorDBSyncManager& instance();

    // ---- Cache lifecycle -------------------------------------------------

    // Opens, migrates and validates the cache of a server (its REST base URL
    // and id), recovers interrupted registry work and starts the first pass.
    bool initializeServerCache(const QString& serverUrl, const QString& serverId);
    // Closes everything at sign-out.
    void stop();
    // Asks the server for its data version unless one was asked recently
    // (always when forced). Answers whether pushing must wait.
    bool requestDataVersion(bool force);
    bool pollDataVersion(bool force) { return requestDataVersion(force); }
    // Moves the cache to the pending data version of its server, when one is
    // recorded, no task is in flight and the last attempt is long enough ago.
    void switchDataGeneration();
    // Quarantines, deletes and recreates the cache database.
    bool resetDatabase();
    // Copies the existing database files with a manifest into a new
    // quarantine folder beside the database; fills `snapshotDirectory`.
    bool createQuarantineSnapshot(const QString& databasePath, QString& snapshotDirectory);
    // Stops passes and marks the cache not ready.
    void markCacheUnavailable();

    QString serverUrl() const { return m_serverUrl; }
    QString serverId() const { return m_serverId; }
    bool usesCanonicalDirectory() const { return m_usesCanonicalDirectory; }
    bool isCanonicalCacheFolder() const { return m_usesCanonicalDirectory; }
    bool isCacheReady() const { return m_cacheReady; }
    // Unsent work that opening a cache (an upgrade that set the old file
    // aside or moved orphans out) or a data-version switch could not carry
    // into the open cache: how many records, and the folder that keeps
    // them. It waits until taken, so that the user is told of it once;
    // unsentWorkSetAside announces it.
    struct SetAsideNotice
    {
        int records = 0;
        QString folder;
    };
    SetAsideNotice takeSetAsideNotice() { return std::exchange(m_setAsideNotice, {}); }
    // Records whose push the server refused for good (not to be retried):
    // which record and the server's reason. Each record is announced once
    // per sign-in for one reason; it stays in the cache, unsent.
    // pushRefused announces new ones.
    struct RefusedPush
    {
        QString entityType;
        QString localId;
        QString reason;
        // The server's reply in its two languages, when the store had them.
        QString replyEnglish;
        QString replyChinese;
    };
    QList<RefusedPush> takeRefusedPushes() { return std::exchange(m_refusedPushes, {}); }
    bool isRunning() const { return m_cacheReady; }
    // Raised whenever the cache is opened, reset or closed.
    quint64 cacheEpoch() const { return m_cacheEpoch; }

    // ---- Health, online state and data version ----------------------------

    // Online state as last reported by server calls and health checks.
    bool isOnline() const { return m_online; }
    void setOnline(bool online);
    // Raised by one at every change of the online state and every reset of
    // the health watch; server calls compare it with their snapshot.
    quint64 onlineEpoch() const { return m_onlineEpoch; }
    int healthFailureCount() const { return m_healthFailures; }
    QDateTime lastOnlineChangeAt() const { return m_lastOnlineChangeAt; }
    // Stops passes, clears readiness and resets the health watch.
    void deactivate();
    // Accepts the server's data version or, when it differs from the one the
    // cache was filled under, blocks writes and switches the generation; the
    // callback runs once the version is accepted (true) or the switch has
    // ended: true when it succeeded, false when it failed and writes stay
    // blocked until a later pass manages it.
    using DataVersionCallback = std::function<void(bool accepted)>;
    void checkDataVersion(const QString& serverDataVersion, DataVersionCallback callback = {});
    static bool isMediaCapabilityError(const QString& message);
    bool isWritesBlocked() const { return m_writesBlocked; }
    bool isDataVersionVerified() const { return m_dataVersionVerified; }
    bool isDataVersionRequestInFlight() const { return m_dataVersionRequestInFlight; }
    // Cache ready, online, data version verified and writes not blocked.
    bool remoteReadsAllowed() const;

    // Remote-read epoch: raised whenever data read from the server may have
    // become stale (pushes acknowledged, local purges, online changes, cache
    // changes). Raising it emits remoteReadsInvalidated.
    quint64 remoteReadsEpoch() const { return m_remoteReadGeneration; }
    quint64 remoteReadGeneration() const { return m_remoteReadGeneration; }
    quint64 localChangeGeneration() const { return m_remoteReadGeneration; }
    void invalidateRemoteReads() override;
    // Queues a push pass after a committed local change when the cache is
    // ready and the server online.
    void wakeForLocalChange() override;

    // ---- Push ------------------------------------------------------------

    // Push, payload and purge callbacks of one synchronised table; a later
    // registration under the same table replaces the earlier one.
    void registerSyncHandler(const QString& tableName, SyncHandler push, PayloadBuilder payload,
                             PurgeHandler purge) override;
    SyncHandler syncHandler(const QString& tableName) const { return m_syncHandlers.value(tableName); }
    PayloadBuilder payloadBuilder(const QString& tableName) const { return m_payloadBuilders.value(tableName); }
    PurgeHandler purgeHandler(const QString& tableName) const { return m_purgeHandlers.value(tableName); }

    // The record kinds a push pass visits, in their fixed order.
    static QStringList pushedEntityTypes();
    int inFlightCount() const { return int(m_inFlight.size()); }
    int mediaCreatesInFlight() const { return int(m_mediaInFlight.size()); }
    bool isTaskInFlight(const QString& entityType, const QString& localId) const;

    // ---- Seams -----------------------------------------------------------

    void setTiming(const Timing& timing) { m_timing = timing; }
    const Timing& timing() const { return m_timing; }
    BackgroundScanCoordinator* scanCoordinator() const { return m_scanCoordinator; }
    // The focused pulls report their state here; without a probe the scan
    // never waits for them.
    void setFocusedPullProbe(FocusedPullProbe probe) { m_focusedPullProbe = std::move(probe); }
    FocusedPullProbe focusedPullProbe() const { return m_focusedPullProbe; }
    // Replaces the free-space inspection of the quarantine (null: the real
    // volume).
    void setVolumeSpaceProbe(VolumeSpaceProbe probe);
    // Replaces the opening of the cache file (QuorDBManager::initialize);
    // null restores it. Lets tests fail an open at a chosen folder.
    using CacheOpener = std::function<bool(const QString& fileName, const QString& folder)>;
    void setCacheOpener(CacheOpener opener) { m_cacheOpener = std::move(opener); }

    // ---- Schema inspection of the open cache ------------------------------
    // (QuorDBManager's connection); all stateless, failures answer empty or
    // false.

    // The tracked tables with a change clock, in their fixed order.
    static QStringList syncedEntityTypes();
    // Column names in table order; empty when the table is missing.
    static QStringList tableColumns(const QString& table);
    // CREATE TRIGGER text of the change clock of `table` for one operation
    // ("insert", "update", "delete"), counting on the clock row
    // `clockType`; empty when the table has no columns.
    static QString changeClockTriggerSql(const QString& table, const QString& clockType, const QString& operation);
    static bool hasForeignKey(const QString& table, const QString& column, const QString& parentTable,
                              const QString& onDelete);
    // `partialCondition` is given without white space and in lower case
    // ("remote_id>0"); empty for a full index.
    static bool hasIndex(const QString& table, const QString& indexName, const QStringList& columns, bool unique,
                         const QString& partialCondition);
    static bool tableForeignKeys(const QString& table, const QString& column, const QString& parentTable,
                                 const QString& onDelete)
    {
        return hasForeignKey(table, column, parentTable, onDelete);
    }
    static bool tableIndexes(const QString& table, const QString& indexName, const QStringList& columns, bool unique,
                             const QString& partialCondition)
    {
        return hasIndex(table, indexName, columns, unique, partialCondition);
    }
    // The cache holds at least one patient, exam, exam item or registry row.
    static bool clinicalRowCount();

    // Puts the database file and its "-wal"/"-shm" companions back from a
    // quarantine snapshot folder (closing the database first), then opens
    // the current server's cache again through the cache initializer.
    bool restoreQuarantineSnapshot(const QString& databasePath, const QString& quarantineFolder);
    bool removeDatabaseFiles(const QString& databasePath, const QString& snapshotFolder)
    {
        return restoreQuarantineSnapshot(databasePath, snapshotFolder);
    }
    // The step that opens, migrates and validates the cache of the current
    // server again; initializeServerCache installs it when none is set.
    // Without one a restore cannot finish and answers false.
    using CacheInitializer = std::function<bool()>;
    void setCacheInitializer(CacheInitializer initializer) { m_cacheInitializer = std::move(initializer); }

public slots:
    // Runs the next pass on the next turn of the event loop while the cache
    // is ready and no pass is already about to start.
    void triggerProcess();
    // One task pass.
    void processTasks();

signals:
    void entitySynced(const QString& entityType, const QString& localId, bool success);
    void onlineStatusChanged(bool online);
    void databaseReset();
    void unsentWorkSetAside();
    void pushRefused();
    void remoteReadinessChanged();
    void remoteReadsInvalidated();

private:
    // A parent a task depends on, to be confirmed on the server first.
    struct ParentReference
    {
        QString entityType;
        QString localId;
        qint64 remoteId = 0;
        QString path;
    };

    explicit QuorDBSyncManager(QObject* parent = nullptr);
    ~QuorDBSyncManager() override;

    // Push pass.
    void runPass();
    void pushLoop();
    void startTask(const SyncRegistryRecord& record);
    void verifyParents(const SyncRegistryRecord& record, const QList<ParentReference>& parents, int index);
    void failParentCheck(const SyncRegistryRecord& record, const ParentReference& parent, int code,
                         const QString& message);
    void dispatchTask(const SyncRegistryRecord& record);
    void completeTask(const SyncRegistryRecord& record, bool success, const QString& message, bool retryable,
                      const QuorDBSyncAcknowledgement& acknowledgement);
    void parkInError(const SyncRegistryRecord& record, const QString& restoreStatus, const QString& message);
    void scheduleNextPass();
    void forgetTask(const QString& key);
    void clearInFlight();
    int ordinaryInFlight() const { return int(m_inFlight.size() - m_mediaInFlight.size()); }
    // Starts the task timer at once unless it is already about to fire.
    void armNow();

    // Duties of every pass before pushing, and the scan after it.
    void runWatchdog();
    void runHealthCheck();
    void runDuplicateImportCheck();
    void runScanStep();
    void onScanStepFinished(const BackgroundScanStepResult& result);
    void onDataVersionReply(const QJsonDocument& reply);
    void onDataVersionConflict();
    void invalidateScan();

    bool openCache(const QString& fileName, const QString& folder);
    // The open cache's rows cannot be carried into the current layout:
    // quarantines its files (every row kept for review), and opens and
    // migrates a fresh cache in the same folder. On failure the old files
    // are back in place and the cache is closed.
    bool replaceIncompatibleCache();
    // Adds to the waiting notice; announced once the cache is ready.
    void noteSetAside(int records, const QString& folder);
    void announceSetAside();
    // Copies the files of a quarantine snapshot back over the database
    // files (closing the database first); opens nothing.
    bool putBackSnapshotFiles(const QString& databasePath, const QString& quarantineFolder);

    Timing m_timing;
    QTimer m_taskTimer;
    BackgroundScanCoordinator* m_scanCoordinator = nullptr;

    // Cache lifecycle.
    QString m_serverUrl;
    QString m_serverId;
    bool m_usesCanonicalDirectory = false;
    bool m_cacheReady = false;
    SetAsideNotice m_setAsideNotice;
    QList<RefusedPush> m_refusedPushes;
    QSet<QString> m_refusalsTold;
    quint64 m_cacheEpoch = 0;
    quint64 m_remoteReadGeneration = 0;
    CacheInitializer m_cacheInitializer;
    CacheOpener m_cacheOpener;
    VolumeSpaceProbe m_volumeSpaceProbe;

    // Health and online state.
    bool m_online = true;
    quint64 m_onlineEpoch = 0;
    int m_healthFailures = 0;
    bool m_healthCheckInFlight = false;
    qint64 m_lastHealthCheckAt = 0;
    QDateTime m_lastOnlineChangeAt;

    // Data version.
    bool m_dataVersionRequestInFlight = false;
    bool m_dataVersionVerified = false;
    bool m_writesBlocked = false;
    qint64 m_nextDataVersionCheckAt = 0;
    qint64 m_lastDataVersionCheckAt = 0;
    qint64 m_lastGenerationSwitchAttemptAt = 0;
    QList<DataVersionCallback> m_pendingGenerationCallbacks;

    // Duplicate-import recovery.
    qint64 m_lastDuplicateImportCheckAt = 0;
    bool m_duplicateImportCheckInFlight = false;
    quint64 m_duplicateImportCheckSeq = 0;

    // Background scan pacing.
    FocusedPullProbe m_focusedPullProbe;
    qint64 m_nextScanAt = 0;
    qint64 m_scanHeldSince = 0;
    qint64 m_scanWaitSince = 0;
    int m_scanFailures = 0;

    // Push state.
    bool m_passRunning = false;
    // The earliest retry time of the pending rows (invalid for none), as
    // read by the running pass when it found nothing due to push.
    std::optional<QDateTime> m_passNextRetry;
    int m_nextTypeIndex = 0;
    QSet<QString> m_inFlight;
    QSet<QString> m_mediaInFlight;
    QMap<QString, QDateTime> m_inFlightSince;
    QMap<QString, QString> m_requestTokens;
    QMap<QString, SyncHandler> m_syncHandlers;
    QMap<QString, PayloadBuilder> m_payloadBuilders;
    QMap<QString, PurgeHandler> m_purgeHandlers;
};

}  // namespace quordb
