#pragma once

#include "database/QuorDBSyncTypes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class RestRequest;

namespace quordb {

// Connects the two answers of one request (a push, or a read of the
// services). The request is released (deleteLater, so it stays usable inside
// the handler) before the handler runs, since the handler may start the next
// request; a handler runs only while `owner` exists, so an owner that is gone
// never completes work it no longer tracks.
void connectRequestAnswers(RestRequest* request, QObject* owner,
                        std::function<void(const QJsonDocument& reply)> onSuccess,
                        std::function<void(int code, const QString& message)> onFailure);

// Whether a failed push is worth another attempt: the server was not reached
// or its answer was lost (codes 0 to 7), it failed itself (500 and above), or
// it turned the request away for a passing reason of its own rather than for
// the record: the session had lapsed (401), the request took too long (408)
// or too many came at once (429). Negative codes (refused locally) and the
// other codes from 8 to 499 are final.
bool isRetryablePushCode(int code);

// The reply as compact JSON text, for the push logs.
QString compactJson(const QJsonObject& object);

// Logs a server's reply to a push or an upload: at information level the
// event, the reply's code, the table, the local id, the server id ("data"
// "id") and the server's message; the whole body only at debug level, since
// it carries clinical fields (diagnoses, names, media names).
void logPushReply(const char* event, const QString& table, const QString& localId, const QJsonObject& reply);

// The server's answer that the favourite or template a delete names no
// longer exists there (404 with the not-found text of the record, or, for a
// favourite, of its exam): the delete has already happened. A bare 404 of an
// unknown route is not such an answer.
bool isRemoteRecordGone(const QString& table, int code, const QString& message);

// What the two reply handlers of one push share: its operation and the
// engine's completion, answered once (whichever handler comes first).
struct PushCompletion
{
    QuorDBSyncOperation operation = QuorDBSyncOperation::Create;
    QString operationId;
    QuorDBSyncCompletion completion;
    std::shared_ptr<bool> answered = std::make_shared<bool>(false);

    void complete(bool success, const QString& message, bool retryable,
                  const QuorDBSyncAcknowledgement& acknowledgement = {}) const;
};

// The push of one row, by table and local id.
struct PushReplyContext : PushCompletion
{
    QString table;
    QString localId;

    // Fills in what every push of a row starts with.
    void begin(const QString& pushedTable, const QString& pushedLocalId, QuorDBSyncOperation pushedOperation,
               const QString& pushedOperationId, QuorDBSyncCompletion pushedCompletion);

    // The registry row still carries this operation with its frozen request.
    bool isCurrent() const;
    // For an accepted create: the step that records the reply's "data"."id"
    // as the row's server id under this operation (and fails for an id below
    // 1). Empty for updates and deletes.
    QuorDBSyncAcknowledgement createAcknowledgement(const QJsonObject& reply) const;
    // A delete the server answers with "already gone" is done: completes it
    // as a success and answers true.
    bool settlesMissingDelete(int code, const QString& message) const;
};

// A push of a row that keeps the entity as it was sent.
template <typename Entity>
struct SentPushContext : PushReplyContext
{
    Entity sent;
};

}  // namespace quordb
