#pragma once

#include "database/QuorDBSyncTypes.h"

#include <QObject>
#include <QString>

namespace quordb {

// What the table stores need of the sync engine, which sits above them: a
// place to hand over their push callbacks, a way to say that a local change
// was committed, and the push outcomes. The engine installs itself at
// construction; registrations made before that are kept and handed over
// then, so the order in which stores and engine are created does not matter.
// Without an engine a committed change concerns nobody and is dropped.
//
// GUI thread only.
class SyncEngineLink
{
public:
    virtual ~SyncEngineLink() = default;

    // The engine's side.
    virtual void registerSyncHandler(const QString& tableName, QuorDBSyncPushHandler push,
                                     QuorDBSyncPayloadBuilder payload, QuorDBSyncPurgeHandler purge) = 0;
    // Remote reads begun before a committed local change are stale.
    virtual void invalidateRemoteReads() = 0;
    // A committed local change waits to be pushed: queue a pass when there
    // is a ready cache and the server is online (after the writing call has
    // returned).
    virtual void wakeForLocalChange() = 0;

    // Installs the engine (replaying every registration made so far) or, with
    // the engine being destroyed, removes it.
    static void install(SyncEngineLink* engine);
    static void uninstall(SyncEngineLink* engine);

    // The stores' side.
    static void registerHandlers(const QString& tableName, QuorDBSyncPushHandler push,
                                 QuorDBSyncPayloadBuilder payload, QuorDBSyncPurgeHandler purge);
    static void announceLocalChange();
    static void wakeEngine();
};

// The push outcomes, relayed from the engine so that the stores can listen
// without knowing it.
class SyncOutcomes : public QObject
{
    Q_OBJECT
public:
    static SyncOutcomes& instance();

signals:
    void entitySynced(const QString& entityType, const QString& localId, bool success);

private:
    SyncOutcomes() = default;
};

}  // namespace quordb
