#pragma once

// Helpers of the favourite, template and hospital settings tests that talk
// to the real local server: one signed-in session, records made on the
// server, and the engine's part of a push played by the test
// (EnginePushFixture.h).

#include "ClinicalFixture.h"
#include "EnginePushFixture.h"

#include "app/GlobalConfig.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "sync/QuorDBSyncManager.h"

#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

#include <memory>

namespace recordsfixture {

using enginepush::PushOutcome;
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

// The server's id for the signed-in user (0 when it gives none).
inline qint64 signedInUid()
{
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

// The engine's part of one push of the row. A row whose builder gives no
// payload (a delete) is sent with an empty object.
inline PushOutcome push(const QString& table, const QString& id, QuorDBSyncOperation operation)
{
    return enginepush::push(table, id, operation, 15000, QStringLiteral("{}"));
}

using enginepush::acknowledge;

}  // namespace recordsfixture
