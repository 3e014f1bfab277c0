#pragma once

#include "ClinicalFixture.h"

#include "app/AppSettings.h"
#include "database/QuorDBTransactionGuard.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "sync/QuorDBSyncManager.h"
#include "support/QuorServerProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

#include <memory>

// The tests of the exam and exam item pushes play the sync engine's part
// against the real local server: they freeze the request payload as the
// engine does, mark the row in flight, call the handler the store
// registered and run the acknowledgement in a transaction.
namespace exampush {

using namespace clinicalfixture;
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

// The reply of one server call, for setting up and reading the server.
inline QJsonObject call(RestRequest* raw, int* failureCode = nullptr)
{
    std::unique_ptr<RestRequest> request(raw);
    QJsonObject reply;
    bool done = false;
    QObject::connect(request.get(), &RestRequest::success, [&](const QJsonDocument& document) {
        reply = document.object();
        done = true;
    });
    QObject::connect(request.get(), &RestRequest::failed, [&](int code, const QString&) {
        if (failureCode)
            *failureCode = code;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning() << "no reply within 20 s";
    return reply;
}

inline QString newOperationId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Points the REST configuration at the server and signs in; the token.
inline QString signIn(const tessara::test::QuorServerProcess& server)
{
    RestBuilder& builder = RestBuilder::instance();
    if (!builder.initialize(server.baseUrl()))
        return QString();
    builder.setToken(QString());
    const QJsonObject reply = call(RestApi::login(server.adminAccount(), server.adminPassword()));
    const QString token = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("accessToken")).toString();
    builder.setToken(token);
    return token;
}

inline bool useServer(const QString& baseUrl, const QString& token)
{
    if (!RestBuilder::instance().initialize(baseUrl))
        return false;
    RestBuilder::instance().setToken(token);
    return true;
}

// What the engine does before it hands a row to the handler.
inline bool freeze(const QString& table, const QString& id)
{
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    if (!registry.entry(table, id).requestPayload.isEmpty())
        return true;
    const QString payload = QuorDBSyncManager::instance().payloadBuilder(table)(id);
    return !payload.isEmpty() && registry.freezeRequestPayload(table, id, payload);
}

inline PushOutcome push(const QString& table, const QString& id, QuorDBSyncOperation operation,
                        int timeoutMs = 20000)
{
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    PushOutcome outcome;
    if (!freeze(table, id))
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

// A patient the current server has, synced locally.
inline QString serverPatient(const QString& externalId)
{
    const QJsonObject reply = call(RestApi::createPatient(externalId, QStringLiteral("Ann"), QStringLiteral("Lee"),
                                                          QStringLiteral("F"), QStringLiteral("1980-04-05"),
                                                          QString(), newOperationId()));
    const qint64 remote = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger();
    const QString id = createPatient(externalId);
    return remote > 0 && !id.isEmpty() && markSynced(QStringLiteral("patients"), id, remote) ? id : QString();
}

// A local exam of a synced patient, created on the server by its push.
inline QString pushedExam(const QString& patientId)
{
    const QString id = createExam(patientId);
    if (id.isEmpty())
        return QString();
    const PushOutcome created = push(QStringLiteral("exams"), id, QuorDBSyncOperation::Create);
    return created.success && acknowledge(QStringLiteral("exams"), id, created) ? id : QString();
}

// A file of `size` bytes below the cache root; its relative path.
inline QString cacheFile(const QString& relative, int size = 4096, char seed = 'a')
{
    const QString path = AppSettings::instance().cacheRootPath() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray bytes(size, seed);
    bytes[0] = char(0xFF);
    bytes[1] = char(0xD8);
    for (int i = 2; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xFF);
    file.write(bytes);
    return relative;
}

// The live media records the server lists for an exam.
inline QJsonArray serverMedia(qint64 examRemoteId)
{
    QJsonObject reply;
    {
        std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
        bool done = false;
        QObject::connect(request.get(), &RestRequest::success, [&](const QJsonDocument& document) {
            reply = document.object();
            done = true;
        });
        QObject::connect(request.get(), &RestRequest::failed, [&](int, const QString&) { done = true; });
        request->get(QStringLiteral("api/v1/media"), {{QStringLiteral("examId"), QString::number(examRemoteId)}});
        if (!QTest::qWaitFor([&] { return done; }, 20000))
            qWarning() << "no media list within 20 s";
    }
    const QJsonValue data = reply.value(QStringLiteral("data"));
    const QJsonObject page = data.toObject();
    for (const char* key : {"items", "list", "records"}) {
        if (page.value(QLatin1String(key)).isArray())
            return page.value(QLatin1String(key)).toArray();
    }
    return data.toArray();
}

}  // namespace exampush
