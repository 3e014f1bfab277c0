#pragma once

// Helpers of the favourite, template and hospital settings tests that talk
// to the real local server: one signed-in session, records made on the
// server, and the engine's part of a push played by the test (freeze the
// payload, mark the row in flight, call the registered handler, run the
// acknowledgement as the engine does).

#include "ClinicalFixture.h"

#include "app/GlobalConfig.h"
#include "database/QuorDBTransactionGuard.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "sync/QuorDBSyncManager.h"

#include "support/QuorServerProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

#include <memory>

namespace recordsfixture {

using quordb::QuorDBSyncAcknowledgement;
using quordb::QuorDBSyncManager;
using quordb::QuorDBSyncOperation;

struct Reply
{
    bool done = false;
    bool ok = false;
    int code = 0;
    QString message;
    QJsonObject body;
    QJsonObject data() const { return body.value(QStringLiteral("data")).toObject(); }
};

// The outcome of one server call made directly.
inline Reply call(RestRequest* raw)
{
    std::unique_ptr<RestRequest> request(raw);
    auto reply = std::make_shared<Reply>();
    QObject::connect(request.get(), &RestRequest::success, [reply](const QJsonDocument& document) {
        reply->done = true;
        reply->ok = true;
        reply->body = document.object();
    });
    QObject::connect(request.get(), &RestRequest::failed, [reply](int code, const QString& message) {
        reply->done = true;
        reply->code = code;
        reply->message = message;
    });
    if (!QTest::qWaitFor([reply] { return reply->done; }, 15000))
        qWarning() << "no reply within 15 s";
    return *reply;
}

// Signs in as the server's administrator; answers the server's user id (0
// on failure).
inline qint64 signIn(const tessara::test::QuorServerProcess& server)
{
    RestBuilder& builder = RestBuilder::instance();
    if (!builder.initialize(server.baseUrl()))
        return 0;
    builder.setToken(QString());
    const Reply login = call(RestApi::login(server.adminAccount(), server.adminPassword()));
    const QString token = login.data().value(QStringLiteral("accessToken")).toString();
    if (token.isEmpty())
        return 0;
    builder.setToken(token);
    return call(RestApi::getUserProfile()).data().value(QStringLiteral("id")).toInteger();
}

inline void setSignedInUser(qint64 uid)
{
    UserAccount user;
    user.account = QStringLiteral("Admin");
    user.uid = qint32(uid);
    user.setRole(QStringLiteral("admin"));
    GlobalConfig::instance().setCurrentUserAccount(user);
}

inline qint64 serverPatient(const QString& externalId)
{
    return call(RestApi::createPatient(externalId, QStringLiteral("Srv"), QStringLiteral("Side"), QStringLiteral("M"),
                                       QStringLiteral("1970-01-01"), QString(),
                                       QUuid::createUuid().toString(QUuid::WithoutBraces)))
        .data()
        .value(QStringLiteral("id"))
        .toInteger();
}

inline qint64 serverExam(qint64 patientServerId)
{
    return call(RestApi::createPatientExam(patientServerId, QStringLiteral("TS-1"), QStringLiteral("MGD"),
                                           QUuid::createUuid().toString(QUuid::WithoutBraces),
                                           QStringLiteral("2024-05-01 10:00:00")))
        .data()
        .value(QStringLiteral("id"))
        .toInteger();
}

// A local patient with one exam, both known to the server (created there
// too). The local exam id, or empty.
struct SyncedExam
{
    QString patientId;
    QString examId;
    qint64 patientServerId = 0;
    qint64 examServerId = 0;
};

inline SyncedExam syncedExam(const QString& externalId)
{
    SyncedExam result;
    result.patientServerId = serverPatient(externalId);
    result.examServerId = result.patientServerId > 0 ? serverExam(result.patientServerId) : 0;
    if (result.examServerId <= 0)
        return {};
    result.patientId = clinicalfixture::createPatient(externalId);
    result.examId = result.patientId.isEmpty() ? QString() : clinicalfixture::createExam(result.patientId);
    if (result.examId.isEmpty()
        || !clinicalfixture::markSynced(QStringLiteral("patients"), result.patientId, result.patientServerId)
        || !clinicalfixture::markSynced(QStringLiteral("exams"), result.examId, result.examServerId))
        return {};
    return result;
}

struct PushOutcome
{
    bool done = false;
    int calls = 0;
    bool success = false;
    QString message;
    bool retryable = false;
    QuorDBSyncAcknowledgement acknowledgement;
};

// The engine's part of one push of the row: the payload is frozen once per
// operation, the row marked in flight, then the registered handler runs.
inline PushOutcome push(const QString& table, const QString& id, QuorDBSyncOperation operation)
{
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    PushOutcome outcome;
    if (registry.entry(table, id).requestPayload.isEmpty()) {
        QString payload = QuorDBSyncManager::instance().payloadBuilder(table)(id);
        if (payload.isEmpty())
            payload = QStringLiteral("{}");
        if (!registry.freezeRequestPayload(table, id, payload))
            return outcome;
    }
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
    if (!QTest::qWaitFor([shared] { return shared->done; }, 15000))
        qWarning() << "no push outcome within 15 s";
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

}  // namespace recordsfixture
