#pragma once

#include "ClinicalFixture.h"
#include "EnginePushFixture.h"

#include "app/AppSettings.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "sync/QuorDBSyncManager.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

#include <memory>

// The tests of the exam and exam item pushes play the sync engine's part
// (EnginePushFixture.h) against the real local server.
namespace exampush {

using namespace clinicalfixture;
using namespace enginepush;

// The reply of one server call, for setting up and reading the server.
inline QJsonObject call(RestRequest* raw, int* failureCode = nullptr)
{
    return tessara::test::call(raw, failureCode, 20000);
}

inline QString newOperationId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

using tessara::test::useServer;

// Points the REST configuration at the server and signs in; the token.
inline QString signIn(const tessara::test::QuorServerProcess& server)
{
    return tessara::test::signInAsAdmin(server);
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
    RestRequest* request = RestBuilder::instance().createRequest();
    request->get(QStringLiteral("api/v1/media"), {{QStringLiteral("examId"), QString::number(examRemoteId)}});
    const QJsonObject reply = call(request);
    const QJsonValue data = reply.value(QStringLiteral("data"));
    const QJsonObject page = data.toObject();
    for (const char* key : {"items", "list", "records"}) {
        if (page.value(QLatin1String(key)).isArray())
            return page.value(QLatin1String(key)).toArray();
    }
    return data.toArray();
}

}  // namespace exampush
