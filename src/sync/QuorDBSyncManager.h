#pragma once

#include "sync/QuorDBSyncTypes.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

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

    QHash<QString, SyncHandler> m_syncHandlers;
    QHash<QString, PayloadBuilder> m_payloadBuilders;
    QHash<QString, PurgeHandler> m_purgeHandlers;
};

// Free form used by the table stores.
void registerSyncHandler(const QString& tableName, QuorDBSyncManager::SyncHandler push,
                         QuorDBSyncManager::PayloadBuilder payload, QuorDBSyncManager::PurgeHandler purge);

}  // namespace quordb
