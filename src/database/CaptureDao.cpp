/*
 * Keeps the captures table and capture_sessions, which groups captures by capture_id until they
 * are bound to an exam or discarded. A session is open while it has no row or its row has
 * is_deleted 0, and a capture can be inserted or updated only while its session is open. Saving a
 * session takes two calls in order: attachSessionToExam binds its live captures to the exam, and
 * closeSessionAfterSave closes it once none of them is live any more. Checks and writes share one
 * transaction, and signals or the sync wake-up follow a successful commit.
 */
#include "database/CaptureDao.h"

#include "database/ExamDao.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/SyncEngineLink.h"
#include "database/SyncRegistryStore.h"

#include <QMetaObject>
#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>

using quordb::QuorDBTransactionGuard;

namespace {

// True when the statement ran without an error. A result with no rows also passes, so callers
// still have to test next().
bool ran(const QSqlQuery& query)
{
    return query.isActive() && !query.lastError().isValid();
}

// One column for ensureColumn to add to captures. defaultSql is SQL source, not a plain value: a
// text default carries its own quotes, as in '' for the empty text.
struct AddedColumn
{
    const char* name;
    const char* type;
    const char* defaultSql;
};
// Columns that older layouts of captures lacked, in the order they are added.
const AddedColumn kAddedColumns[] = {
    {"image_mode", "TEXT", "''"},
    {"dropout_grade", "INTEGER", "-1"},
    {"is_meibo_result", "INTEGER", "0"},
    {"parent_capture_id", "TEXT", "''"},
    {"estimated_dropout_percent", "INTEGER", "-1"},
    {"render_source_path", "TEXT", "''"},
    {"result_render_version", "INTEGER", "0"},
};

}  // namespace

CaptureDao& CaptureDao::instance()
{
    static CaptureDao dao;
    return dao;
}

CaptureDao::CaptureDao()
{
    qRegisterMetaType<CaptureEntity>("CaptureEntity");
    qRegisterMetaType<QList<CaptureEntity>>("QList<CaptureEntity>");
}

// CREATE TABLE IF NOT EXISTS leaves an existing captures table as it is, so the loop over
// kAddedColumns brings an older layout up to date. A new column therefore belongs in both places,
// with the same type and default.
bool CaptureDao::createTable()
{
    if (!db().execute(QStringLiteral("CREATE TABLE IF NOT EXISTS captures ("
                                     "id TEXT PRIMARY KEY, "
                                     "file_path TEXT, "
                                     "oculus TEXT, "
                                     "eyelid TEXT, "
                                     "exam_id TEXT DEFAULT '', "
                                     "device TEXT, "
                                     "image_mode TEXT DEFAULT '', "
                                     "capture_id TEXT, "
                                     "tbut_created_at TEXT DEFAULT '', "
                                     "tbut INTEGER DEFAULT 0, "
                                     "dropout_grade INTEGER DEFAULT -1, "
                                     "is_meibo_result INTEGER DEFAULT 0, "
                                     "parent_capture_id TEXT DEFAULT '', "
                                     "estimated_dropout_percent INTEGER DEFAULT -1, "
                                     "render_source_path TEXT DEFAULT '', "
                                     "result_render_version INTEGER DEFAULT 0, "
                                     "created_at TEXT NOT NULL, "
                                     "updated_at TEXT NOT NULL, "
                                     "is_deleted INTEGER DEFAULT 0)")))
        return false;
    for (const AddedColumn& column : kAddedColumns) {
        if (!db().ensureColumn(QStringLiteral("captures"), QString::fromLatin1(column.name),
                               QString::fromLatin1(column.type), QString::fromLatin1(column.defaultSql), true,
                               QString()))
            return false;
    }
    // Holds at most one row per session, and a session may have captures without a row here.
    // is_deleted=1 marks the session as closed.
    return db().execute(QStringLiteral("CREATE TABLE IF NOT EXISTS capture_sessions ("
                                       "capture_id TEXT PRIMARY KEY, "
                                       "diagnosis TEXT DEFAULT '', "
                                       "created_at TEXT NOT NULL, "
                                       "updated_at TEXT NOT NULL, "
                                       "is_deleted INTEGER DEFAULT 0)"));
}

// Returns false only for a database error. A session without a row is a success with exists false,
// closed false and a null diagnosis, so callers must look at exists before they use the other two.
bool CaptureDao::readSession(const QString& sessionId, bool& exists, bool& closed, QString& diagnosis)
{
    exists = false;
    closed = false;
    diagnosis = QString();
    QSqlQuery query =
        db().executeQuery(QStringLiteral("SELECT diagnosis,is_deleted FROM capture_sessions WHERE capture_id=:id"),
                          {{QStringLiteral("id"), sessionId}});
    if (!ran(query))
        return false;
    if (query.next()) {
        exists = true;
        diagnosis = query.value(0).toString();
        closed = query.value(1).toLongLong() != 0;
    }
    return !query.lastError().isValid();
}

// A session without a row counts as open, which lets the first capture of a new session in. A
// failed query also answers false, so false does not prove that the session is closed.
bool CaptureDao::isSessionOpen(const QString& sessionId)
{
    QSqlQuery query = db().executeQuery(QStringLiteral("SELECT is_deleted FROM capture_sessions WHERE capture_id=:id"),
                                        {{QStringLiteral("id"), sessionId}});
    if (!ran(query))
        return false;
    if (!query.next())
        return true;
    return query.value(0).toLongLong() == 0;
}

// Not the inverse of isSessionOpen: true needs a stored row with is_deleted set, and a failed read
// answers false. After a database error both functions return false.
bool CaptureDao::isSessionClosed(const QString& sessionId)
{
    bool exists = false;
    bool closed = false;
    QString diagnosis;
    return readSession(sessionId, exists, closed, diagnosis) && exists && closed;
}

// A capture without a parent passes; one that names itself does not. Otherwise the parent must be
// live and must not itself be a result (is_meibo_result=0). Both tables are searched because an
// exam item carries the id of the capture it came from, so a parent may already have moved to
// exam_items.
bool CaptureDao::hasValidParent(const CaptureEntity& capture)
{
    const QString parentId = capture.parentCaptureId();
    if (parentId.isEmpty())
        return true;
    if (parentId == capture.id())
        return false;
    QSqlQuery query = db().executeQuery(
        QStringLiteral("SELECT 1 FROM captures WHERE id=:id AND is_deleted=0 AND is_meibo_result=0 UNION ALL SELECT 1 "
                       "FROM exam_items WHERE id=:id AND is_deleted=0 AND is_meibo_result=0 LIMIT 1"),
        {{QStringLiteral("id"), parentId}});
    return ran(query) && query.next();
}

// An empty exam id passes, since a capture may exist before it is bound to an exam. Otherwise the
// exam and its patient must both be live and both belong to the registry's current context; a
// deleted patient blocks writing to an exam that is itself still live.
bool CaptureDao::isExamWritable(const QString& examId)
{
    if (examId.isEmpty())
        return true;
    QString patientId;
    {
        QSqlQuery query = db().executeQuery(
            QStringLiteral("SELECT e.patient_id FROM exams e JOIN patients p ON p.id=e.patient_id WHERE e.id=:id AND "
                           "e.is_deleted=0 AND p.is_deleted=0"),
            {{QStringLiteral("id"), examId}});
        if (!ran(query) || !query.next())
            return false;
        patientId = query.value(0).toString();
    }
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    return registry.isInCurrentContext(QStringLiteral("exams"), examId, true)
           && registry.isInCurrentContext(QStringLiteral("patients"), patientId, true);
}

// Needs a live, valid capture with a file path. An empty id is filled in on the caller's object,
// so the caller can read the new id after the call.
bool CaptureDao::insertCapture(CaptureEntity& capture)
{
    if (capture.isDeleted() || !capture.isValid() || capture.filePath().isEmpty())
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    // Checked inside the transaction, so the session, exam and parent are judged in the same unit
    // of work that writes the row.
    if (!isSessionOpen(capture.captureId()) || !isExamWritable(capture.examId()) || !hasValidParent(capture))
        return false;
    if (capture.id().isEmpty())
        capture.setId(quordb::generateEntityId());
    // No existence check: an id that is already stored makes the insert fail.
    const QVariantMap map = entityToMap(capture);
    const QString sql = buildInsertSql(map);
    if (sql.isEmpty() || !db().executeStatement(sql, map))
        return false;
    if (!guard.commit())
        return false;
    // Emitted after the commit, so a receiver that reads the capture back finds it stored.
    emit entitySaved(capture.id());
    return true;
}

// Updates an existing live capture. It can neither create one nor delete one: an unknown id, a
// deleted stored row and an entity flagged as deleted are all refused.
bool CaptureDao::updateCapture(CaptureEntity& capture)
{
    if (capture.id().isEmpty())
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    const CaptureEntity stored = findById(capture.id());
    if (stored.id().isEmpty() || stored.isDeleted() || capture.isDeleted())
        return false;
    // The session, the exam binding and the parent link are fixed.
    if (capture.captureId() != stored.captureId() || capture.examId() != stored.examId()
        || capture.parentCaptureId() != stored.parentCaptureId())
        return false;
    // Applies although these links cannot change here, because their targets can: a capture stops
    // being updatable once its session is closed, its exam is no longer writable or its parent is
    // deleted.
    if (!isSessionOpen(capture.captureId()) || !isExamWritable(capture.examId()) || !hasValidParent(capture))
        return false;
    capture.touch();
    if (!saveOrUpdate(capture) || !guard.commit())
        return false;
    emit entityUpdated(capture.id());
    return true;
}

// Stores the diagnosis on the session row and creates that row when needed. The exam receives it
// later, through attachSessionToExam.
bool CaptureDao::setSessionDiagnosis(const QString& sessionId, const QString& diagnosis)
{
    if (sessionId.isEmpty())
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    bool exists = false;
    bool closed = false;
    QString stored;
    if (!readSession(sessionId, exists, closed, stored))
        return false;
    // A closed session keeps its diagnosis.
    if (exists && closed)
        return false;
    // Nothing to write: the text is unchanged, or it is empty and there is no row yet. The call
    // succeeds without creating a row or moving updated_at.
    if ((exists && stored == diagnosis) || (!exists && diagnosis.isEmpty()))
        return guard.commit();
    // A null QString would be bound as SQL NULL, so it is turned into an empty text first. On
    // conflict created_at is kept, and the WHERE leaves a closed row untouched.
    const bool written = db().executeStatement(
        QStringLiteral("INSERT INTO capture_sessions(capture_id,diagnosis,created_at,updated_at,is_deleted) "
                       "VALUES(:id,:diagnosis,:now,:now,0) ON CONFLICT(capture_id) DO UPDATE SET "
                       "diagnosis=excluded.diagnosis,updated_at=excluded.updated_at WHERE capture_sessions.is_deleted=0"),
        {{QStringLiteral("id"), sessionId},
         {QStringLiteral("diagnosis"), diagnosis.isNull() ? QStringLiteral("") : diagnosis},
         {QStringLiteral("now"), quordb::currentTimestamp()}});
    return written && guard.commit();
}

// Binds the session's live captures to the exam and passes on the session's diagnosis, all in one
// transaction. The session stays open; closeSessionAfterSave closes it later.
bool CaptureDao::attachSessionToExam(const QString& sessionId, const QString& examId)
{
    if (sessionId.isEmpty() || examId.isEmpty())
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive() || !isExamWritable(examId))
        return false;
    bool exists = false;
    bool closed = false;
    QString diagnosis;
    if (!readSession(sessionId, exists, closed, diagnosis))
        return false;

    if (exists && closed) {
        // A repeated save: fine only when every capture of the session has
        // already become a live item of this exam.
        QSqlQuery query = db().executeQuery(
            QStringLiteral("SELECT COUNT(*),SUM(CASE WHEN c.is_deleted=1 AND c.exam_id=:exam AND m.id IS NOT NULL AND "
                           "m.is_deleted=0 THEN 1 ELSE 0 END) FROM captures c LEFT JOIN exam_items m ON m.id=c.id AND "
                           "m.exam_id=c.exam_id WHERE c.capture_id=:id"),
            {{QStringLiteral("exam"), examId}, {QStringLiteral("id"), sessionId}});
        if (!ran(query) || !query.next())
            return false;
        // With 3 captures of which 2 have moved, the call fails; with 3 of 3 it succeeds without
        // writing. A session without captures gives COUNT 0 and SUM NULL, which reads as 0, so
        // count < 1 is needed to keep 0 == 0 from passing.
        const qint64 count = query.value(0).toLongLong();
        const qint64 moved = query.value(1).toLongLong();
        if (count < 1 || moved != count)
            return false;
        return guard.commit();
    }

    {
        // A session belongs to one exam. A single capture bound to another exam refuses the whole
        // call, even if that capture is soft-deleted, since the query does not filter on
        // is_deleted.
        QSqlQuery query = db().executeQuery(
            QStringLiteral("SELECT 1 FROM captures WHERE capture_id=:capture_id AND exam_id IS NOT NULL AND "
                           "exam_id<>'' AND exam_id<>:exam_id LIMIT 1"),
            {{QStringLiteral("capture_id"), sessionId}, {QStringLiteral("exam_id"), examId}});
        if (!ran(query) || query.next())
            return false;
    }

    // Without a session row the exam keeps its own diagnosis. If the texts already match, the exam
    // is not written, and neither its sync mark nor the patient's last activity changes.
    if (exists) {
        ExamDao& exams = ExamDao::instance();
        ExamEntity exam = exams.findById(examId);
        if (exam.id().isEmpty())
            return false;
        if (exam.diagnosis() != diagnosis) {
            exam.setDiagnosis(diagnosis);
            exam.touch();
            // The exam, its sync mark and the patient's activity are written in the same
            // transaction, so a changed diagnosis is not committed without being marked for sync.
            if (!exams.saveOrUpdate(exam)
                || !SyncRegistryStore::instance().markLocalChange(QStringLiteral("exams"), examId, true)
                || !PatientDao::instance().touchLastActivity(exam.patientId(), QString()))
                return false;
        }
    }

    // Rows already bound to this exam get the same value again, so repeating the call while the
    // session is open does no harm to the binding. Soft-deleted captures keep the exam_id they
    // had.
    if (!db().executeStatement(
            QStringLiteral("UPDATE captures SET exam_id=:exam_id WHERE capture_id=:capture_id AND is_deleted=0"),
            {{QStringLiteral("exam_id"), examId}, {QStringLiteral("capture_id"), sessionId}}))
        return false;
    // A new row keeps the diagnosis (none: a null text); an open row only
    // gets a new updated_at.
    if (!db().executeStatement(
            QStringLiteral("INSERT INTO capture_sessions(capture_id,diagnosis,created_at,updated_at,is_deleted) "
                           "VALUES(:id,:diagnosis,:now,:now,0) ON CONFLICT(capture_id) DO UPDATE SET "
                           "updated_at=excluded.updated_at WHERE capture_sessions.is_deleted=0"),
            {{QStringLiteral("id"), sessionId},
             {QStringLiteral("diagnosis"), exists ? QVariant(diagnosis) : QVariant(QMetaType::fromType<QString>())},
             {QStringLiteral("now"), quordb::currentTimestamp()}}))
        return false;
    if (!guard.commit())
        return false;

    // Comes after the commit, so the sync engine is not woken for changes that could still be
    // undone.
    quordb::SyncEngineLink::announceLocalChange();
    quordb::SyncEngineLink::wakeEngine();
    return true;
}

// Runs a query that selects whole captures rows. An empty list can mean no match or a failure;
// only ok tells them apart.
QList<CaptureEntity> CaptureDao::findCaptures(const QString& sql, bool* ok)
{
    if (ok)
        *ok = false;
    QList<CaptureEntity> captures;
    QSqlQuery query = db().executeQuery(sql);
    if (!ran(query))
        return {};
    while (query.next())
        captures.append(createEntityFromQuery(query));
    // next() returns false both at the end of the rows and on a read error. The error check drops
    // a partly read list instead of passing it off as complete.
    if (query.lastError().isValid())
        return {};
    if (ok)
        *ok = true;
    return captures;
}

QList<CaptureEntity> CaptureDao::findAttachedCaptures(bool* ok)
{
    return findCaptures(
        QStringLiteral("SELECT * FROM captures WHERE exam_id IS NOT NULL AND exam_id != '' AND is_deleted = 0"), ok);
}

// Oldest first; rowid settles the order of captures that share the same created_at.
QList<CaptureEntity> CaptureDao::findLiveCaptures(bool* ok)
{
    return findCaptures(QStringLiteral("SELECT * FROM captures WHERE is_deleted = 0 ORDER BY created_at, rowid"), ok);
}

// Covers soft-deleted rows as well, so their files still count as referenced. A path is listed
// once per column that holds it and may therefore repeat. Check ok before treating a missing path
// as unused, because a failure also returns an empty list.
QStringList CaptureDao::allStoredPaths(bool* ok)
{
    if (ok)
        *ok = false;
    QStringList paths;
    QSqlQuery query = db().executeQuery(QStringLiteral("SELECT file_path, render_source_path FROM captures"));
    if (!ran(query))
        return {};
    while (query.next()) {
        for (int column = 0; column < 2; ++column) {
            const QString path = query.value(column).toString();
            if (!path.isEmpty())
                paths << path;
        }
    }
    if (query.lastError().isValid())
        return {};
    if (ok)
        *ok = true;
    return paths;
}

// Second step of a save. It refuses while the session still has a live capture or one bound to
// another exam, for example when 1 of 3 captures is still live. A session without captures passes.
bool CaptureDao::closeSessionAfterSave(const QString& sessionId, const QString& examId)
{
    if (sessionId.isEmpty() || examId.isEmpty())
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive() || !isExamWritable(examId))
        return false;
    {
        QSqlQuery query = db().executeQuery(
            QStringLiteral("SELECT 1 FROM captures WHERE capture_id=:id AND (is_deleted=0 OR (exam_id IS NOT NULL AND "
                           "exam_id<>'' AND exam_id<>:exam)) LIMIT 1"),
            {{QStringLiteral("id"), sessionId}, {QStringLiteral("exam"), examId}});
        if (!ran(query) || query.next())
            return false;
    }
    return markSessionClosed(sessionId) && guard.commit();
}

// Soft-deletes the session's live captures and closes it in one transaction. The rows and their
// paths stay in the table, and insertCapture refuses further captures for this session.
bool CaptureDao::discardSession(const QString& sessionId)
{
    if (sessionId.isEmpty())
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    if (!db().executeStatement(QStringLiteral("UPDATE captures SET is_deleted=1 WHERE capture_id=:id AND is_deleted=0"),
                               {{QStringLiteral("id"), sessionId}})
        || !markSessionClosed(sessionId))
        return false;
    return guard.commit();
}

// Writes a closed row even if the session had none, so that it no longer counts as open. An
// existing diagnosis is kept, and a row that is already closed keeps its updated_at. Both callers
// hold a transaction, so the closing commits together with their own work.
bool CaptureDao::markSessionClosed(const QString& sessionId)
{
    if (sessionId.isEmpty())
        return false;
    return db().executeInTransaction(
        QStringLiteral("INSERT INTO capture_sessions(capture_id,diagnosis,created_at,updated_at,is_deleted) "
                       "VALUES(:id,'',:now,:now,1) ON CONFLICT(capture_id) DO UPDATE SET "
                       "is_deleted=1,updated_at=excluded.updated_at WHERE capture_sessions.is_deleted=0"),
        {{QStringLiteral("id"), sessionId}, {QStringLiteral("now"), quordb::currentTimestamp()}});
}

// Removes a capture together with the captures derived from it: if B has parent A and C has parent
// B, removing A takes all three. Rows in exam_items are not touched, and the signal names only the
// id passed in.
bool CaptureDao::remove(const QString& id, bool hardDelete)
{
    if (id.isEmpty())
        return false;
    if (!db().beginTransaction())
        return false;
    // The capture and, transitively, every capture whose parent is in the
    // set, deleted or not. The soft form changes only is_deleted.
    const QString selected = QStringLiteral(
        "WITH RECURSIVE selected(id) AS (SELECT id FROM captures WHERE id=:id UNION SELECT c.id FROM captures c JOIN "
        "selected p ON c.parent_capture_id=p.id) ");
    // UNION in the recursive part drops ids already found, so the walk ends even if parent links
    // form a loop. The soft form skips rows that are already deleted, but the walk still passes
    // through them to reach live descendants.
    const QString action =
        hardDelete ? QStringLiteral("DELETE FROM captures WHERE id IN (SELECT id FROM selected)")
                   : QStringLiteral("UPDATE captures SET is_deleted=1 WHERE id IN (SELECT id FROM selected) AND "
                                    "is_deleted=0");
    if (db().executeStatement(selected + action, {{QStringLiteral("id"), id}}) && db().commitTransaction()) {
        emit entityDeleted(id);
        return true;
    }
    db().rollbackTransaction();
    return false;
}
