#include "database/FavoriteDao.h"

#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "database/RemotePushReply.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QDebug>
#include <QJsonDocument>
#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>

using quordb::QuorDBManager;
using quordb::QuorDBSyncAcknowledgement;
using quordb::QuorDBSyncCompletion;
using quordb::QuorDBSyncOperation;

namespace {

const QString kTable = QStringLiteral("favorites");

}  // namespace

FavoriteDao& FavoriteDao::instance()
{
    static FavoriteDao dao;
    return dao;
}

FavoriteDao::FavoriteDao()
    : QuorDBSyncDao<FavoriteEntity>(kTable)
{
    qRegisterMetaType<FavoriteEntity>("FavoriteEntity");
    qRegisterMetaType<QList<FavoriteEntity>>("QList<FavoriteEntity>");
}

bool FavoriteDao::createTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    bool ok = db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS favorites ("
        "id TEXT PRIMARY KEY, "
        "exam_id TEXT NOT NULL, "
        "title TEXT, "
        "description TEXT, "
        "create_by_id INTEGER NOT NULL DEFAULT 0, "
        "created_at TEXT NOT NULL, "
        "updated_at TEXT NOT NULL, "
        "is_deleted INTEGER NOT NULL DEFAULT 0, "
        "sync_batch_id INTEGER NOT NULL DEFAULT 0, "
        "FOREIGN KEY (exam_id) REFERENCES exams(id) ON DELETE CASCADE)"));
    ok = db.executeInTransaction(
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_favorites_sync_batch ON favorites(sync_batch_id)"))
         && ok;
    ok = db.executeInTransaction(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_favorites_owner_exam ON "
                                                "favorites(create_by_id, exam_id) WHERE is_deleted=0"))
         && ok;
    return ok;
}

FavoriteEntity FavoriteDao::findByExamAndOwner(const QString& examId, bool* ok)
{
    if (ok)
        *ok = false;
    const quint32 uid = quint32(GlobalConfig::instance().currentUserAccount().uid);
    QSqlQuery query = db().executeQuery(
        QStringLiteral(
            "SELECT * FROM favorites WHERE exam_id = :exam_id AND create_by_id=:uid AND is_deleted = 0"),
        {{QStringLiteral("exam_id"), examId}, {QStringLiteral("uid"), qint64(uid)}});
    if (!query.isActive() || query.lastError().isValid())
        return FavoriteEntity();
    const bool found = query.next();
    if (query.lastError().isValid())
        return FavoriteEntity();
    if (ok)
        *ok = true;
    return found ? createEntityFromQuery(query) : FavoriteEntity();
}

bool FavoriteDao::findByOwner(qint64 ownerUid, const QString& searchText, QList<FavoriteEntity>& favourites)
{
    favourites.clear();
    QString sql = QStringLiteral("SELECT * FROM favorites WHERE create_by_id = :create_by_id AND is_deleted = 0");
    QVariantMap params{{QStringLiteral("create_by_id"), ownerUid}};
    if (!searchText.isEmpty()) {
        sql += QStringLiteral(" AND (title LIKE :search_text OR description LIKE :search_text)");
        params.insert(QStringLiteral("search_text"), QStringLiteral("%%1%").arg(searchText));
    }
    QSqlQuery query = db().executeQuery(sql, params);
    if (!query.isActive() || query.lastError().isValid())
        return false;
    while (query.next())
        favourites.append(createEntityFromQuery(query));
    if (query.lastError().isValid()) {
        favourites.clear();
        return false;
    }
    return true;
}

void FavoriteDao::syncToRemote(FavoriteEntity& entity, QuorDBSyncOperation operation, qint64 pendingMediaId,
                               const QString& operationId, QuorDBSyncCompletion completion)
{
    // The server ids are looked up here; the pending media id is a matter of
    // exam items.
    Q_UNUSED(pendingMediaId);
    const QString id = entity.id();
    qInfo().noquote() << "syncToRemote" << int(operation) << kTable << id;
    if (operation != QuorDBSyncOperation::Delete && entity.isDeleted()) {
        if (completion)
            completion(true, QString(), true, {});
        return;
    }
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    const qint64 examServerId = registry.remoteIdForLocal(QStringLiteral("exams"), entity.examId());
    const qint64 favouriteServerId = registry.remoteIdForLocal(kTable, id);

    RestRequest* request = nullptr;
    switch (operation) {
    case QuorDBSyncOperation::Create:
        request = RestApi::addFavorite(examServerId, entity.title(), entity.description(), operationId);
        break;
    case QuorDBSyncOperation::Update:
        request = RestApi::updateFavoriteDescription(favouriteServerId, entity.description());
        break;
    case QuorDBSyncOperation::Delete:
        request = RestApi::removeFavoriteByExam(examServerId);
        break;
    }

    quordb::PushReplyContext context;
    context.begin(kTable, id, operation, operationId, std::move(completion));
    quordb::connectRequestAnswers(request, this, [context](const QJsonDocument& reply) {
        const QJsonObject object = reply.object();
        if (!context.isCurrent()) {
            context.complete(false, QStringLiteral("Request superseded"), false);
            return;
        }
        quordb::logPushReply("syncToRemote success", kTable, context.localId, object);
        if (!isApiSuccess(object)) {
            const int code = object.value(QStringLiteral("code")).toInt();
            const QString message = object.value(QStringLiteral("messageEn")).toString();
            if (context.settlesMissingDelete(code, message))
                return;
            context.complete(false, message, false);
            return;
        }
        context.complete(true, QString(), true, context.createAcknowledgement(object));
    }, [context](int code, const QString& message) {
        qInfo().noquote() << "syncToRemote failed" << code << message;
        if (context.settlesMissingDelete(code, message))
            return;
        context.complete(false, message, quordb::isRetryablePushCode(code));
    });
}
