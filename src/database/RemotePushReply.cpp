/*
 * Turns the server's answer to a request into the outcome of a push. connectRequestAnswers routes
 * the answer to a success or a failure handler, and a PushReplyContext carries the row's identity
 * and the engine's completion to both. An accepted create hands back a step that stores the server
 * id; a failed delete may still settle as done. Whichever path reaches complete() first decides
 * the outcome.
 */
#include "database/RemotePushReply.h"

#include "network/RestRequest.h"
#include "database/SyncRegistryStore.h"
#include "network/RestResponse.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPointer>

namespace quordb {

void connectRequestAnswers(RestRequest* request, QObject* owner,
                        std::function<void(const QJsonDocument& reply)> onSuccess,
                        std::function<void(int code, const QString& message)> onFailure)
{
    // Weak pointers, because the lambdas may outlive either object. Capturing them does not keep
    // the request or the owner alive.
    QPointer<RestRequest> sending(request);
    QPointer<QObject> alive(owner);
    QObject::connect(request, &RestRequest::success, owner, [alive, sending, onSuccess](const QJsonDocument& reply) {
        if (sending)
            sending->deleteLater();
        if (alive)
            onSuccess(reply);
    });
    QObject::connect(request, &RestRequest::failed, owner,
                     [alive, sending, onFailure](int code, const QString& message) {
                         if (sending)
                             sending->deleteLater();
                         if (alive)
                             onFailure(code, message);
                     });
}

bool isRetryablePushCode(int code)
{
    return (code >= 0 && code <= 7) || code == 401 || code == 408 || code == 429 || code >= 500;
}

QString compactJson(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void logPushReply(const char* event, const QString& table, const QString& localId, const QJsonObject& reply)
{
    const QLatin1String name(event);
    qInfo().noquote() << name << "code" << reply.value(QStringLiteral("code")).toInt() << table << localId
                      << "server id" << reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger()
                      << readResponseMessage(reply, QString());
    qDebug().noquote() << name << "reply" << compactJson(reply);
}

bool isRemoteRecordGone(const QString& table, int code, const QString& message)
{
    if (code != 404)
        return false;
    const auto says = [&message](const char* english, const QString& chinese) {
        return message.contains(QLatin1String(english), Qt::CaseInsensitive) || message.contains(chinese);
    };
    if (table == QLatin1String("favorites"))
        return says("Favorite not found", QStringLiteral("收藏不存在"))
               || says("Exam not found", QStringLiteral("检查记录不存在"));
    if (table == QLatin1String("templates"))
        return says("Template not found", QStringLiteral("模板不存在"));
    // Other tables have no such texts, so a 404 on deleting one of their rows stays a failure.
    return false;
}

void PushReplyContext::begin(const QString& pushedTable, const QString& pushedLocalId,
                             QuorDBSyncOperation pushedOperation, const QString& pushedOperationId,
                             QuorDBSyncCompletion pushedCompletion)
{
    table = pushedTable;
    localId = pushedLocalId;
    operation = pushedOperation;
    operationId = pushedOperationId;
    // `answered` is not reset here, so one context serves one push: once answered, it would ignore
    // the completion of a second.
    completion = std::move(pushedCompletion);
}

bool PushReplyContext::isCurrent() const
{
    return SyncRegistryStore::instance().isOperationCurrent(table, localId, operationId);
}

void PushCompletion::complete(bool success, const QString& message, bool retryable,
                                const QuorDBSyncAcknowledgement& acknowledgement) const
{
    // Copies of a context share this flag through the shared_ptr, so an answer given through one
    // copy silences the others. It is set before the completion runs, which also stops a nested
    // call.
    if (*answered)
        return;
    *answered = true;
    if (completion)
        completion(success, message, retryable, acknowledgement);
}

QuorDBSyncAcknowledgement PushReplyContext::createAcknowledgement(const QJsonObject& reply) const
{
    QuorDBSyncAcknowledgement acknowledgement;
    if (operation != QuorDBSyncOperation::Create)
        return acknowledgement;
    // Going through QVariant also reads an id sent as text: "42" gives 42. A missing or unreadable
    // id gives 0, which the apply step then refuses.
    const qint64 serverId =
        reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toVariant().toLongLong();
    // Copied into the lambda instead of capturing `this`, since the step runs later and the
    // context may be gone by then.
    const QString type = table;
    const QString id = localId;
    const QString op = operationId;
    acknowledgement.apply = [type, id, op, serverId] {
        return SyncRegistryStore::instance().setRemoteId(type, id, op, serverId);
    };
    return acknowledgement;
}

bool PushReplyContext::settlesMissingDelete(int code, const QString& message) const
{
    // On false nothing has been completed, so the caller must still report the failure itself.
    if (operation != QuorDBSyncOperation::Delete || !isRemoteRecordGone(table, code, message))
        return false;
    qInfo().noquote() << "syncToRemote delete already converged" << table << localId;
    complete(true, QString(), false);
    return true;
}

}  // namespace quordb
