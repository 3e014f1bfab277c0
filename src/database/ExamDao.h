#pragma once

#include "database/LocalFileCleanup.h"
#include "database/QuorDBSyncDao.h"
#include "database/entities/ExamEntity.h"

// The store of the table exams: one row per exam of a patient. One
// instance per process.
class ExamDao : public quordb::QuorDBSyncDao<ExamEntity>
{
public:
    static ExamDao& instance();

    // Creates exams (its patient_id restricts patient deletes) with its
    // indexes when absent, adds exam_date to an older table and fills it
    // from created_at where it is empty. Every step runs; true when all did.
    bool createTable() override;

    void syncToRemote(ExamEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;
    QString parentEntityType() const override { return QStringLiteral("patients"); }
    QString parentLocalId(const ExamEntity& entity) const override { return entity.patientId(); }

    // The clean-up of what hangs below a deleted patient or exam, for every
    // synced store (see database/LocalFileCleanup.h).
    static bool cascadeDeleteChildren(const QString& table, const QString& id, bool hardDelete, bool includeSelf)
    {
        return quordb::cascadeDeleteChildren(table, id, hardDelete, includeSelf);
    }
    static void sweepLocalFileCleanup(const QString& root) { quordb::sweepLocalFileCleanup(root); }

private:
    ExamDao();
};
