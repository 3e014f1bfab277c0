#pragma once

#include "database/QuorDBSyncDao.h"
#include "database/entities/FavoriteEntity.h"

// The store of the table favorites: exams bookmarked by a user. One
// instance per process.
class FavoriteDao : public quordb::QuorDBSyncDao<FavoriteEntity>
{
public:
    static FavoriteDao& instance();

    // Creates favorites (its exam_id cascades exam deletes) and its two
    // indexes, among them at most one live favourite per user and exam. All
    // three statements run; true when all did.
    bool createTable() override;

    void syncToRemote(FavoriteEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;
    QString parentEntityType() const override { return QStringLiteral("exams"); }
    QString parentLocalId(const FavoriteEntity& entity) const override { return entity.examId(); }

private:
    FavoriteDao();
};
