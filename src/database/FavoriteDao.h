#pragma once

#include "database/QuorDBSyncDao.h"
#include "database/entities/FavoriteEntity.h"

#include <QList>

// The store of the table favorites: exams bookmarked by a user. One
// instance per process.
//
// The server addresses a favourite in two ways: an update names the
// favourite's own server id, a delete names the server id of its exam.
class FavoriteDao : public quordb::QuorDBSyncDao<FavoriteEntity>
{
public:
    static FavoriteDao& instance();

    // Creates favorites (its exam_id cascades exam deletes) and its two
    // indexes, among them at most one live favourite per user and exam. All
    // three statements run; true when all did.
    bool createTable() override;

    // The signed-in user's live favourite of the exam; an empty entity when
    // there is none. `ok`, when given, tells whether the query ran.
    FavoriteEntity findByExamAndOwner(const QString& examId, bool* ok = nullptr);
    // The owner's live favourites, filtered by title or description when a
    // search text is given (LIKE, its "%" and "_" act as wildcards), in the
    // order the database returns them. False, with the list empty, when the
    // query failed.
    bool findByOwner(qint64 ownerUid, const QString& searchText, QList<FavoriteEntity>& favourites);

    void syncToRemote(FavoriteEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;
    QString parentEntityType() const override { return QStringLiteral("exams"); }
    QString parentLocalId(const FavoriteEntity& entity) const override { return entity.examId(); }

private:
    FavoriteDao();
};
