#include "database/ExamDao.h"

#include "database/QuorDBManager.h"

#include <QMetaType>

using quordb::QuorDBManager;

ExamDao& ExamDao::instance()
{
    static ExamDao dao;
    return dao;
}

ExamDao::ExamDao()
    : QuorDBSyncDao<ExamEntity>(QStringLiteral("exams"))
{
    qRegisterMetaType<ExamEntity>("ExamEntity");
    qRegisterMetaType<QList<ExamEntity>>("QList<ExamEntity>");
    m_childRelations = {{QStringLiteral("exam_items"), QStringLiteral("exam_id"), true, true},
                        {QStringLiteral("favorites"), QStringLiteral("exam_id"), true, true}};
    publishChildRelations(tableName(), m_childRelations);
}

bool ExamDao::createTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    bool ok = db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS exams ("
        "id TEXT PRIMARY KEY, "
        "patient_id TEXT NOT NULL, "
        "device TEXT NOT NULL, "
        "diagnosis TEXT, "
        "created_at TEXT NOT NULL, "
        "updated_at TEXT NOT NULL, "
        "is_deleted INTEGER NOT NULL DEFAULT 0, "
        "sync_batch_id INTEGER NOT NULL DEFAULT 0, "
        "FOREIGN KEY (patient_id) REFERENCES patients(id) ON DELETE RESTRICT)"));
    ok = db.executeInTransaction(
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exams_sync_batch ON exams(sync_batch_id)"))
         && ok;
    ok = db.executeInTransaction(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exams_patient_id ON exams(patient_id)"))
         && ok;
    ok = db.ensureColumn(QStringLiteral("exams"), QStringLiteral("exam_date"), QStringLiteral("TEXT"),
                         QStringLiteral("''"), true, QString())
         && ok;
    ok = db.executeInTransaction(QStringLiteral("UPDATE exams SET exam_date = created_at WHERE exam_date = ''")) && ok;
    return ok;
}

void ExamDao::syncToRemote(ExamEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                           const QString& operationId, quordb::QuorDBSyncCompletion completion)
{
    // The exam push is built with the rest of the exam store; until then a
    // pending exam is reported as a retryable failure and stays pending.
    Q_UNUSED(entity);
    Q_UNUSED(operation);
    Q_UNUSED(pendingMediaId);
    Q_UNUSED(operationId);
    if (completion)
        completion(false, QStringLiteral("Exam push not available yet"), true, {});
}
