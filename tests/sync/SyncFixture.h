#pragma once

// Shared pieces of the sync engine tests: a real per-server cache opened by
// the engine itself, local rows written with their registry rows the way the
// table stores write them, and push handlers that a test scripts.

#include "ScriptedHttpServer.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "network/RestBuilder.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"

#include "support/ManualClock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

namespace synctest {

using quordb::QuorDBManager;
using quordb::QuorDBSyncAcknowledgement;
using quordb::QuorDBSyncCompletion;
using quordb::QuorDBSyncManager;
using quordb::QuorDBSyncOperation;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

constexpr qint32 kUid = 7;

inline QuorDBManager& db()
{
    return QuorDBManager::instance();
}

inline SyncRegistryStore& registry()
{
    return SyncRegistryStore::instance();
}

inline QuorDBSyncManager& engine()
{
    return QuorDBSyncManager::instance();
}

inline void signIn(qint32 uid, const QString& account = QStringLiteral("doctor"))
{
    UserAccount user;
    user.account = account;
    user.uid = uid;
    GlobalConfig::instance().setCurrentUserAccount(user);
}

inline QString newServerId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

inline QVariant scalar(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery query = db().executeQuery(sql, params);
    return query.next() ? query.value(0) : QVariant();
}

inline qint64 count(const QString& sql, const QVariantMap& params = {})
{
    return scalar(sql, params).toLongLong();
}

inline bool run(const QString& sql, const QVariantMap& params = {})
{
    return db().executeInTransaction(sql, params);
}

// One local record and its pending-create registry row in one transaction.
inline bool addRecord(const QString& insertSql, const QVariantMap& values, const QString& type, const QString& id,
                      const QString& parentType = QString(), const QString& parentId = QString())
{
    quordb::QuorDBTransactionGuard guard;
    return guard.isActive() && db().executeStatement(insertSql, values)
           && registry().registerPendingCreate(type, id, parentType, parentId, true) && guard.commit();
}

inline bool addPatient(const QString& id, const QString& externalId = QString())
{
    const QString now = quordb::currentTimestamp();
    return addRecord(QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, "
                                    "notes, created_by, created_by_id, created_at, updated_at, last_activity_at) "
                                    "VALUES (:id, :x, 'Ada', 'Lovelace', 'female', '1990-02-03', '', 'doctor', 7, "
                                    ":t, :t, :t)"),
                     {{QStringLiteral("id"), id},
                      {QStringLiteral("x"), externalId.isEmpty() ? QStringLiteral("x-") + id : externalId},
                      {QStringLiteral("t"), now}},
                     QStringLiteral("patients"), id);
}

inline bool addExam(const QString& id, const QString& patientId)
{
    const QString now = quordb::currentTimestamp();
    return addRecord(QStringLiteral("INSERT INTO exams (id, patient_id, device, created_at, updated_at) VALUES (:id, "
                                    ":p, 'slit lamp', :t, :t)"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("p"), patientId}, {QStringLiteral("t"), now}},
                     QStringLiteral("exams"), id, QStringLiteral("patients"), patientId);
}

inline bool addExamItem(const QString& id, const QString& examId)
{
    const QString now = quordb::currentTimestamp();
    return addRecord(QStringLiteral("INSERT INTO exam_items (id, exam_id, item_type, name, created_at, updated_at) "
                                    "VALUES (:id, :e, 1, 'image', :t, :t)"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("e"), examId}, {QStringLiteral("t"), now}},
                     QStringLiteral("exam_items"), id, QStringLiteral("exams"), examId);
}

inline bool addFavorite(const QString& id, const QString& examId)
{
    const QString now = quordb::currentTimestamp();
    return addRecord(QStringLiteral("INSERT INTO favorites (id, exam_id, title, create_by_id, created_at, updated_at) "
                                    "VALUES (:id, :e, 'bookmark', 7, :t, :t)"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("e"), examId}, {QStringLiteral("t"), now}},
                     QStringLiteral("favorites"), id, QStringLiteral("exams"), examId);
}

inline bool addTemplate(const QString& id)
{
    const QString now = quordb::currentTimestamp();
    return addRecord(QStringLiteral("INSERT INTO templates (id, type, code, description, created_by, created_at, "
                                    "updated_at) VALUES (:id, 'diagnosis', :id, 'text', 7, :t, :t)"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("t"), now}}, QStringLiteral("templates"), id);
}

// The hospital settings row the schema creates, registered as a local edit.
inline QString addHospitalInfo()
{
    const QString id = scalar(QStringLiteral("SELECT id FROM hospital_info LIMIT 1")).toString();
    return !id.isEmpty() && registry().registerPendingCreate(QStringLiteral("hospital_info"), id, QString(),
                                                             QString(), false)
               ? id
               : QString();
}

inline bool markSynced(const QString& type, const QString& id, qint64 remoteId)
{
    return run(QStringLiteral("UPDATE sync_registry SET sync_status = 'synced', remote_id = :r WHERE entity_type = "
                              ":type AND local_id = :id"),
               {{QStringLiteral("r"), remoteId}, {QStringLiteral("type"), type}, {QStringLiteral("id"), id}});
}

inline bool setRegistry(const QString& type, const QString& id, const QString& assignments,
                        const QVariantMap& values = {})
{
    QVariantMap params = values;
    params.insert(QStringLiteral("type"), type);
    params.insert(QStringLiteral("id"), id);
    return run(QStringLiteral("UPDATE sync_registry SET %1 WHERE entity_type = :type AND local_id = :id")
                   .arg(assignments),
               params);
}

// An acknowledgement that records the server id, as the table stores do.
inline QuorDBSyncAcknowledgement remoteIdAck(const QString& type, const QString& id, const QString& operationId,
                                             qint64 remoteId)
{
    QuorDBSyncAcknowledgement ack;
    ack.apply = [=] { return registry().setRemoteId(type, id, operationId, remoteId); };
    return ack;
}

// Push handlers a test scripts. Every push is recorded; `respond` decides
// what happens to it (by default nothing: the push stays in flight until
// the test completes it).
class FakeHandlers
{
public:
    struct Push
    {
        QString type;
        QString localId;
        QuorDBSyncOperation operation = QuorDBSyncOperation::Create;
        qint64 pendingMediaId = 0;
        QString operationId;
        QuorDBSyncCompletion completion;
    };

    std::function<void(const Push& push)> respond;
    QList<Push> pushes;
    QStringList frozen;  // "type:id", in the order bodies were frozen
    QStringList purged;

    void install(const QStringList& types = QuorDBSyncManager::pushedEntityTypes())
    {
        respond = nullptr;
        pushes.clear();
        frozen.clear();
        purged.clear();
        for (const QString& type : types) {
            // The table store's own purge stays in use (taken before the
            // first replacement).
            if (!m_storePurges.contains(type))
                m_storePurges.insert(type, engine().purgeHandler(type));
            const QuorDBSyncManager::PurgeHandler purge = m_storePurges.value(type);
            engine().registerSyncHandler(
                type,
                [this, type](const QString& localId, QuorDBSyncOperation operation, qint64 mediaId,
                             const QString& operationId, QuorDBSyncCompletion completion) {
                    const Push push{type, localId, operation, mediaId, operationId, completion};
                    pushes.append(push);
                    if (respond)
                        respond(push);
                },
                [this, type](const QString& localId) {
                    frozen.append(type + QLatin1Char(':') + localId);
                    return QStringLiteral("{\"id\":\"%1\"}").arg(localId);
                },
                [this, type, purge](const QString& localId) {
                    purged.append(type + QLatin1Char(':') + localId);
                    return purge ? purge(localId) : false;
                });
        }
    }

    int countFor(const QString& type, const QString& localId) const
    {
        int n = 0;
        for (const Push& push : pushes)
            n += push.type == type && push.localId == localId ? 1 : 0;
        return n;
    }

private:
    QMap<QString, QuorDBSyncManager::PurgeHandler> m_storePurges;
};

// A loopback server that answers what the engine asks in the background:
// health, data version ("v1" unless changed) and parent checks (found).
class BackgroundServer
{
public:
    QString dataVersion = QStringLiteral("v1");
    // Answers of other paths; null: {"code":200,"data":{}}.
    std::function<ScriptedReply(const RecordedRequest&)> other;
    std::function<ScriptedReply(const RecordedRequest&)> health;

    bool start()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        m_server->setHandler([this](const RecordedRequest& request) { return answer(request); });
        return m_server->listen();
    }
    ScriptedHttpServer& server() { return *m_server; }
    QString baseUrl() const { return m_server->baseUrl(); }

    int countOf(const QString& path) const
    {
        int n = 0;
        for (const RecordedRequest& request : m_server->requests())
            n += request.path() == path ? 1 : 0;
        return n;
    }

private:
    ScriptedReply answer(const RecordedRequest& request)
    {
        const QString path = request.path();
        if (path == QLatin1String("/api/v1/system/health"))
            return health ? health(request)
                          : ScriptedReply::json(200, R"({"code":200,"data":{"status":"healthy"}})");
        if (path == QLatin1String("/api/v1/system/data-version")) {
            const QJsonObject data{{QStringLiteral("dataVersion"), dataVersion},
                                   {QStringLiteral("serverId"), QStringLiteral("")}};
            return ScriptedReply::json(
                200, QJsonDocument(QJsonObject{{QStringLiteral("code"), 200}, {QStringLiteral("data"), data}})
                         .toJson(QJsonDocument::Compact));
        }
        if (other)
            return other(request);
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    }

    std::unique_ptr<ScriptedHttpServer> m_server;
};

}  // namespace synctest
