#include "database/PatientDao.h"

#include "database/QuorDBManager.h"

#include <QMetaType>

using quordb::QuorDBManager;

QDateTime parseActivityTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time;
}

PatientDao& PatientDao::instance()
{
    static PatientDao dao;
    return dao;
}

PatientDao::PatientDao()
    : QuorDBSyncDao<PatientEntity>(QStringLiteral("patients"))
{
    qRegisterMetaType<PatientEntity>("PatientEntity");
    qRegisterMetaType<QList<PatientEntity>>("QList<PatientEntity>");
    // A patient removal reaches its exams, and through the exams' own
    // relations their items and favourites, even before the exam store
    // exists.
    m_childRelations = {{QStringLiteral("exams"), QStringLiteral("patient_id"), true, true}};
    publishChildRelations(tableName(), m_childRelations);
    publishChildRelations(QStringLiteral("exams"),
                          {{QStringLiteral("exam_items"), QStringLiteral("exam_id"), true, true},
                           {QStringLiteral("favorites"), QStringLiteral("exam_id"), true, true}});
}

bool PatientDao::createTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    if (!db.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS patients ("
            "id TEXT PRIMARY KEY, "
            "external_id TEXT NOT NULL UNIQUE, "
            "first_name TEXT NOT NULL, "
            "last_name TEXT NOT NULL, "
            "gender TEXT NOT NULL, "
            "birth_date TEXT NOT NULL, "
            "created_by TEXT NOT NULL, "
            "created_by_id INTEGER NOT NULL, "
            "created_at TEXT NOT NULL DEFAULT (datetime('now')), "
            "updated_at TEXT NOT NULL DEFAULT (datetime('now')), "
            "last_activity_at TEXT NOT NULL DEFAULT '1970-01-01 00:00:00', "
            "notes TEXT, "
            "is_deleted INTEGER NOT NULL DEFAULT 0 CHECK (is_deleted IN (0,1)), "
            "is_shared INTEGER NOT NULL DEFAULT 0 CHECK (is_shared IN (0,1)), "
            "sync_batch_id INTEGER NOT NULL DEFAULT 0)")))
        return false;
    if (!db.ensureColumn(QStringLiteral("patients"), QStringLiteral("last_activity_at"), QStringLiteral("TEXT"),
                         quordb::epochDefaultSql(), true, QString()))
        return false;

    // Every later statement runs even when one fails.
    bool ok = true;
    const auto run = [&db, &ok](const QString& sql) { ok = db.executeInTransaction(sql) && ok; };
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_name ON patients(last_name, first_name)"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_birth ON patients(birth_date)"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_creator ON patients(created_by_id)"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_active_name ON patients(last_name, first_name) WHERE "
                       "is_deleted = 0"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_sync_batch ON patients(sync_batch_id)"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_last_activity ON patients(last_activity_at)"));
    ok = db.execute(QStringLiteral(
             "CREATE TABLE IF NOT EXISTS patient_visibility ("
             "owner_uid INTEGER NOT NULL, "
             "patient_id TEXT NOT NULL, "
             "visible INTEGER NOT NULL DEFAULT 0 CHECK (visible IN (0,1)), "
             "sync_batch_id INTEGER NOT NULL DEFAULT 0, "
             "updated_at TEXT NOT NULL DEFAULT (datetime('now')), "
             "PRIMARY KEY (owner_uid, patient_id), "
             "FOREIGN KEY (patient_id) REFERENCES patients(id) ON DELETE CASCADE)"))
         && ok;
    run(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_patient_visibility_owner ON patient_visibility(owner_uid, visible)"));
    run(QStringLiteral("DROP TRIGGER IF EXISTS trg_patients_ai_timestamps"));
    run(QStringLiteral("DROP TRIGGER IF EXISTS trg_patients_au_touch_updated_at"));
    return ok;
}

bool PatientDao::touchLastActivity(const QString& patientId, const QString& time)
{
    if (patientId.isEmpty())
        return false;
    const QString when = time.isEmpty() ? quordb::currentTimestamp() : time;
    const PatientEntity stored = findById(patientId);
    if (stored.id().isEmpty() || stored.isDeleted())
        return false;
    const QDateTime newTime = parseActivityTime(when);
    if (!newTime.isValid())
        return false;
    const QDateTime storedTime = parseActivityTime(stored.lastActivityAt());
    if (storedTime.isValid() && !(storedTime < newTime))
        return true;
    return QuorDBManager::instance().executeInTransaction(
        QStringLiteral("UPDATE patients SET last_activity_at = :last_activity_at WHERE id = :id AND is_deleted = 0"),
        {{QStringLiteral("last_activity_at"), when}, {QStringLiteral("id"), patientId}});
}

void PatientDao::syncToRemote(PatientEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                              const QString& operationId, quordb::QuorDBSyncCompletion completion)
{
    // The patient push (create, update, delete and the repair of refused
    // external ids) is built with the rest of the patient store. Until then
    // a pending patient stays pending: the attempt is reported as a
    // retryable failure, never as a success.
    Q_UNUSED(entity);
    Q_UNUSED(operation);
    Q_UNUSED(pendingMediaId);
    Q_UNUSED(operationId);
    if (completion)
        completion(false, QStringLiteral("Patient push not available yet"), true, {});
}
