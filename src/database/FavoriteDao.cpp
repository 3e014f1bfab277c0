#include "database/FavoriteDao.h"

#include "database/QuorDBManager.h"

#include <QMetaType>

using quordb::QuorDBManager;

FavoriteDao& FavoriteDao::instance()
{
    static FavoriteDao dao;
    return dao;
}

FavoriteDao::FavoriteDao()
    : QuorDBSyncDao<FavoriteEntity>(QStringLiteral("favorites"))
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

void FavoriteDao::syncToRemote(FavoriteEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                               const QString& operationId, quordb::QuorDBSyncCompletion completion)
{
    // The favourite push is built with the rest of the favourite store;
    // until then a pending favourite is reported as a retryable failure and
    // stays pending.
    Q_UNUSED(entity);
    Q_UNUSED(operation);
    Q_UNUSED(pendingMediaId);
    Q_UNUSED(operationId);
    if (completion)
        completion(false, QStringLiteral("Favorite push not available yet"), true, {});
}
