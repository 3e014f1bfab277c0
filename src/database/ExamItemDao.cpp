#include "database/ExamItemDao.h"

#include "database/QuorDBManager.h"

#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>

using quordb::QuorDBManager;

namespace {

// Columns that older layouts lacked, in the order they are added.
struct AddedColumn
{
    const char* name;
    const char* statement;
};
const AddedColumn kAddedColumns[] = {
    {"image_mode", "ALTER TABLE exam_items ADD COLUMN image_mode TEXT DEFAULT ''"},
    {"dropout_grade", "ALTER TABLE exam_items ADD COLUMN dropout_grade INTEGER DEFAULT -1"},
    {"is_meibo_result", "ALTER TABLE exam_items ADD COLUMN is_meibo_result INTEGER DEFAULT 0"},
    {"parent_item_id", "ALTER TABLE exam_items ADD COLUMN parent_item_id TEXT DEFAULT ''"},
    {"remote_file_id", "ALTER TABLE exam_items ADD COLUMN remote_file_id INTEGER DEFAULT 0"},
    {"capture_orientation", "ALTER TABLE exam_items ADD COLUMN capture_orientation TEXT NOT NULL DEFAULT 'unknown'"},
    {"source_type", "ALTER TABLE exam_items ADD COLUMN source_type TEXT NOT NULL DEFAULT 'unknown'"},
    {"estimated_dropout_percent", "ALTER TABLE exam_items ADD COLUMN estimated_dropout_percent INTEGER DEFAULT -1"},
    {"render_source_file_id", "ALTER TABLE exam_items ADD COLUMN render_source_file_id INTEGER DEFAULT 0"},
    {"render_source_local_path", "ALTER TABLE exam_items ADD COLUMN render_source_local_path TEXT DEFAULT ''"},
    {"render_source_url", "ALTER TABLE exam_items ADD COLUMN render_source_url TEXT DEFAULT ''"},
    {"result_render_version", "ALTER TABLE exam_items ADD COLUMN result_render_version INTEGER DEFAULT 0"},
};

}  // namespace

ExamItemDao& ExamItemDao::instance()
{
    static ExamItemDao dao;
    return dao;
}

ExamItemDao::ExamItemDao()
    : QuorDBSyncDao<ExamItemEntity>(QStringLiteral("exam_items"))
{
    qRegisterMetaType<ExamItemEntity>("ExamItemEntity");
    qRegisterMetaType<QList<ExamItemEntity>>("QList<ExamItemEntity>");
}

bool ExamItemDao::createTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    bool ok = db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS exam_items ("
        "id TEXT PRIMARY KEY, "
        "exam_id TEXT NOT NULL, "
        "item_type INTEGER, "
        "item_url TEXT, "
        "remote_file_id INTEGER DEFAULT 0, "
        "item_local_path TEXT, "
        "name TEXT, "
        "eyelid TEXT, "
        "oculus TEXT, "
        "tbut_created_at TEXT DEFAULT '', "
        "tbut INTEGER DEFAULT 0, "
        "dropout_grade INTEGER DEFAULT -1, "
        "image_mode TEXT DEFAULT '', "
        "source_type TEXT NOT NULL DEFAULT 'unknown', "
        "capture_orientation TEXT NOT NULL DEFAULT 'unknown', "
        "is_meibo_result INTEGER DEFAULT 0, "
        "parent_item_id TEXT DEFAULT '', "
        "estimated_dropout_percent INTEGER DEFAULT -1, "
        "render_source_file_id INTEGER DEFAULT 0, "
        "render_source_local_path TEXT DEFAULT '', "
        "render_source_url TEXT DEFAULT '', "
        "result_render_version INTEGER DEFAULT 0, "
        "created_at TEXT NOT NULL, "
        "updated_at TEXT NOT NULL, "
        "is_deleted INTEGER DEFAULT 0, "
        "sync_batch_id INTEGER NOT NULL DEFAULT 0, "
        "FOREIGN KEY (exam_id) REFERENCES exams(id) ON DELETE CASCADE)"));
    ok = db.executeInTransaction(
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exam_items_sync_batch ON exam_items(sync_batch_id)"))
         && ok;
    ok = db.executeInTransaction(
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exam_items_exam_id ON exam_items(exam_id)"))
         && ok;
    ok = db.executeInTransaction(
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exam_items_item_type ON exam_items(item_type)"))
         && ok;

    // Read once; when the read fails every addition is attempted (and those
    // of existing columns fail).
    QStringList columns;
    {
        QSqlQuery query = db.executeQuery(QStringLiteral("PRAGMA table_info(exam_items)"));
        if (query.isActive() && !query.lastError().isValid()) {
            while (query.next())
                columns.append(query.value(QStringLiteral("name")).toString());
        }
    }
    for (const AddedColumn& column : kAddedColumns) {
        if (columns.contains(QString::fromLatin1(column.name)))
            continue;
        ok = db.executeInTransaction(QString::fromLatin1(column.statement)) && ok;
    }
    return ok;
}

void ExamItemDao::syncToRemote(ExamItemEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                               const QString& operationId, quordb::QuorDBSyncCompletion completion)
{
    // The media upload and binding push is built with the rest of the exam
    // item store; until then a pending item is reported as a retryable
    // failure and stays pending.
    Q_UNUSED(entity);
    Q_UNUSED(operation);
    Q_UNUSED(pendingMediaId);
    Q_UNUSED(operationId);
    if (completion)
        completion(false, QStringLiteral("Exam item push not available yet"), true, {});
}
