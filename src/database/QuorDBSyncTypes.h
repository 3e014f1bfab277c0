#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace quordb {

// What a push does on the server; taken from the status the request was
// frozen with.
enum class QuorDBSyncOperation {
    Create = 1,
    Update = 2,
    Delete = 3,
};

// What a successful create or update must still do locally.
struct QuorDBSyncAcknowledgement
{
    // Runs inside the acknowledgement transaction before the registry row is
    // acknowledged; false rolls the whole acknowledgement back. May be empty.
    std::function<bool()> apply;
    // Runs after the acknowledgement transaction has committed. May be empty.
    std::function<void()> afterCommit;
    // A refusal's reply as the server wrote it in each of its languages, for
    // the notice that tells the user; the completion's message (the
    // record's stored error) stays as it is. Empty when the reply had none.
    QString replyEnglish;
    QString replyChinese;
};

// Reports the outcome of one dispatched push. Only the first call counts.
using QuorDBSyncCompletion = std::function<void(bool success, const QString& message, bool retryable,
                                                const QuorDBSyncAcknowledgement& acknowledgement)>;

// The callbacks a synchronised table store hands the sync engine.
// (local id, operation, pending media id, operation id, completion)
using QuorDBSyncPushHandler = std::function<void(const QString& localId, QuorDBSyncOperation operation,
                                                 qint64 pendingMediaId, const QString& operationId,
                                                 QuorDBSyncCompletion completion)>;
using QuorDBSyncPayloadBuilder = std::function<QString(const QString& localId)>;
using QuorDBSyncPurgeHandler = std::function<bool(const QString& localId)>;

}  // namespace quordb
