#pragma once

#include "database/QuorDBSyncDao.h"
#include "database/entities/ExamItemEntity.h"

// The store of the table exam_items: the media files of exams. One instance
// per process.
class ExamItemDao : public quordb::QuorDBSyncDao<ExamItemEntity>
{
public:
    static ExamItemDao& instance();

    // Creates exam_items (its exam_id cascades exam deletes) with its
    // indexes when absent and adds the columns an older table lacks. Every
    // step runs; true when all that ran succeeded.
    bool createTable() override;

    void syncToRemote(ExamItemEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;
    QString parentEntityType() const override { return QStringLiteral("exams"); }
    QString parentLocalId(const ExamItemEntity& entity) const override { return entity.examId(); }

private:
    ExamItemDao();
};
