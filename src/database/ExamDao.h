#pragma once

#include "database/LocalFileCleanup.h"
#include "database/QuorDBSyncDao.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"

#include <QList>
#include <QString>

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

    // Inside every write of an exam: the patient's last activity moves to
    // now. False (the write fails) for a missing or deleted patient.
    bool recordParentActivity(const ExamEntity& entity, bool useEntityTime) override;
    bool recordParentActivity(const ExamEntity& entity) override { return recordParentActivity(entity, false); }

    // Push of one exam row: create, update or delete on the server. The
    // pending media id is not used; the server ids are looked up here.
    void syncToRemote(ExamEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;
    QString parentEntityType() const override { return QStringLiteral("patients"); }
    QString parentLocalId(const ExamEntity& entity) const override { return entity.patientId(); }

    // The live exams of a patient, newest first: `pageSize` rows after
    // skipping `offset`, with the total number of live exams. False (empty
    // list, total 0) for an empty patient id, a negative offset, a page
    // size below 1 or a failed query.
    bool findPageByPatient(const QString& patientId, int offset, int pageSize, QList<ExamEntity>& exams,
                           int& total);
    // The live items with a tear break-up time (tbut > 0) of the patient's
    // live exams; empty on a failed query. Only the columns a TBUT chart
    // needs are read; the other properties keep their defaults.
    QList<ExamItemEntity> findTbutItemsByPatient(const QString& patientId);

    // The clean-up of what hangs below a deleted patient or exam, for every
    // synced store (see database/LocalFileCleanup.h).
    static bool cascadeDeleteChildren(const QString& table, const QString& id, bool hardDelete, bool includeSelf)
    {
        return quordb::cascadeDeleteChildren(table, id, hardDelete, includeSelf);
    }
    static void sweepLocalFileCleanup(const QString& root) { quordb::sweepLocalFileCleanup(root); }

private:
    ExamDao();

    struct PushContext;
    void onPushSuccess(const PushContext& context, const QJsonDocument& reply);
    void onPushFailure(const PushContext& context, int code, const QString& message);
};
