#pragma once

#include "sync/QuorDBSyncTypes.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

namespace quordb {

// The sync engine: pushes pending local changes to the server, watches the
// server's health and data version, and owns the per-server cache lifecycle.
// One instance, on the GUI thread.
class QuorDBSyncManager : public QObject
{
    Q_OBJECT
public:
    // (local id, operation, pending media id, operation id, completion)
    using SyncHandler = std::function<void(const QString& localId, QuorDBSyncOperation operation,
                                           qint64 pendingMediaId, const QString& operationId,
                                           QuorDBSyncCompletion completion)>;
    using PayloadBuilder = std::function<QString(const QString& localId)>;
    using PurgeHandler = std::function<bool(const QString& localId)>;

    static QuorDBSyncManager& instance();

    // Online state as last reported by server calls and health checks.
    bool isOnline() const { return m_online; }
    void setOnline(bool online);
    // Raised by one at every change of the online state and every reset of
    // the health watch; server calls compare it with their snapshot.
    quint64 onlineEpoch() const { return m_onlineEpoch; }
    int healthFailureCount() const { return m_healthFailureCount; }
    QDateTime lastOnlineChangeAt() const { return m_lastOnlineChangeAt; }

    bool isCacheReady() const { return m_cacheReady; }
    bool isRunning() const { return m_running; }

    // Push, payload and purge callbacks of one synchronised table; a later
    // registration under the same table replaces the earlier one.
    void registerSyncHandler(const QString& tableName, SyncHandler push, PayloadBuilder payload, PurgeHandler purge);
    SyncHandler syncHandler(const QString& tableName) const { return m_syncHandlers.value(tableName); }
    PayloadBuilder payloadBuilder(const QString& tableName) const { return m_payloadBuilders.value(tableName); }
    PurgeHandler purgeHandler(const QString& tableName) const { return m_purgeHandlers.value(tableName); }

    // Remote-read epoch: raised after every committed local write that
    // changes what the server would answer, so replies of reads started
    // before it are dropped. Raising it emits remoteReadsInvalidated.
    quint64 remoteReadGeneration() const { return m_remoteReadGeneration; }
    quint64 localChangeGeneration() const { return m_remoteReadGeneration; }
    void invalidateRemoteReads();

    // Schema inspection of the open cache (QuorDBManager's connection); all
    // stateless, failures answer empty or false.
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
    // The cache lifecycle installs here the step that opens, migrates and
    // validates the cache of the current server again (its server URL and
    // id); without one a restore cannot finish and answers false.
    using CacheInitializer = std::function<bool()>;
    void setCacheInitializer(CacheInitializer initializer) { m_cacheInitializer = std::move(initializer); }

public slots:
    // Runs the next pass on the next turn of the event loop while the cache
    // is ready and no pass is already about to start.
    void triggerProcess();

signals:
    void entitySynced(const QString& entityType, const QString& localId, bool success);
    void onlineStatusChanged(bool online);
    void remoteReadsInvalidated();
    void remoteReadinessChanged();
    void databaseReset();

private:
    explicit QuorDBSyncManager(QObject* parent = nullptr);
    ~QuorDBSyncManager() override = default;

    // One push pass, run when the task timer fires.
    void processTasks();

    QTimer m_taskTimer;
    bool m_cacheReady = false;
    bool m_running = false;
    bool m_online = false;
    quint64 m_onlineEpoch = 0;
    int m_healthFailureCount = 0;
    QDateTime m_lastOnlineChangeAt;
    quint64 m_remoteReadGeneration = 0;
    CacheInitializer m_cacheInitializer;

    QHash<QString, SyncHandler> m_syncHandlers;
    QHash<QString, PayloadBuilder> m_payloadBuilders;
    QHash<QString, PurgeHandler> m_purgeHandlers;
};

// Free form used by the table stores.
void registerSyncHandler(const QString& tableName, QuorDBSyncManager::SyncHandler push,
                         QuorDBSyncManager::PayloadBuilder payload, QuorDBSyncManager::PurgeHandler purge);

}  // namespace quordb
