#pragma once

// The sync engine's part of one push, played by the push handler tests: the
// request payload is frozen once per operation, the row marked in flight,
// the handler the store registered is called, and a successful answer is
// acknowledged in a transaction as the engine does.

#include "database/QuorDBTransactionGuard.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"

#include <QTest>

#include <memory>

namespace enginepush {

using quordb::QuorDBSyncAcknowledgement;
using quordb::QuorDBSyncManager;
using quordb::QuorDBSyncOperation;

struct PushOutcome
{
    bool done = false;
    int calls = 0;
    bool success = false;
    QString message;
    bool retryable = false;
    QuorDBSyncAcknowledgement acknowledgement;
};

// What the engine does before it hands a row to the handler: the payload
// is frozen once per operation. A row whose builder gives no payload is
// frozen with `emptyPayload`, or refused when that is empty too.
inline bool freeze(const QString& table, const QString& id, const QString& emptyPayload = QString())
{
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    if (!registry.entry(table, id).requestPayload.isEmpty())
        return true;
    QString payload = QuorDBSyncManager::instance().payloadBuilder(table)(id);
    if (payload.isEmpty())
        payload = emptyPayload;
    return !payload.isEmpty() && registry.freezeRequestPayload(table, id, payload);
}

// One push of the row: frozen, marked in flight, then the registered handler
// runs; its first answer, waited for up to `timeoutMs`.
inline PushOutcome push(const QString& table, const QString& id, QuorDBSyncOperation operation,
                        int timeoutMs = 20000, const QString& emptyPayload = QString())
{
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    PushOutcome outcome;
    if (!freeze(table, id, emptyPayload))
        return outcome;
    registry.markSyncing(table, id);
    const SyncRegistryRecord row = registry.entry(table, id);
    auto shared = std::make_shared<PushOutcome>();
    QuorDBSyncManager::instance().syncHandler(table)(
        id, operation, row.pendingMediaId, row.operationId,
        [shared](bool success, const QString& message, bool retryable, const QuorDBSyncAcknowledgement& ack) {
            ++shared->calls;
            shared->done = true;
            shared->success = success;
            shared->message = message;
            shared->retryable = retryable;
            shared->acknowledgement = ack;
        });
    if (!QTest::qWaitFor([shared] { return shared->done; }, timeoutMs))
        qWarning() << "no push outcome within" << timeoutMs << "ms";
    // A second answer would show within a few turns of the event loop.
    QTest::qWait(30);
    return *shared;
}

// The engine's acknowledgement of a successful create or update.
inline bool acknowledge(const QString& table, const QString& id, const PushOutcome& outcome)
{
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    const SyncRegistryRecord row = registry.entry(table, id);
    bool committed = false;
    {
        quordb::QuorDBTransactionGuard guard;
        committed = guard.isActive() && (!outcome.acknowledgement.apply || outcome.acknowledgement.apply())
                    && registry.acknowledge(row) && guard.commit();
    }
    if (committed && outcome.acknowledgement.afterCommit)
        outcome.acknowledgement.afterCommit();
    return committed;
}

}  // namespace enginepush
