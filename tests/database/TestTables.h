#pragma once

#include "database/QuorDBDao.h"
#include "database/QuorDBManager.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/FavoriteEntity.h"
#include "database/entities/PatientEntity.h"

#include <QStringList>

// Clinical test tables shaped like the real ones: one column per entity
// property, a sync_batch_id column no property names, and the foreign keys
// of the cache (exams RESTRICT on patients, items and favourites CASCADE on
// exams). The real table stores create their own; these keep the tests of
// the generic layers independent of them.
namespace testtables {

inline const QStringList& ddl()
{
    static const QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS patients (id TEXT PRIMARY KEY, created_at TEXT, updated_at TEXT, "
                       "is_deleted INTEGER NOT NULL DEFAULT 0, first_name TEXT, last_name TEXT, gender TEXT, "
                       "birth_date TEXT, external_id TEXT, created_by TEXT, created_by_id INTEGER NOT NULL DEFAULT 0, notes TEXT, "
                       "is_shared INTEGER NOT NULL DEFAULT 0, last_activity_at TEXT, sync_batch_id INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS exams (id TEXT PRIMARY KEY, created_at TEXT, updated_at TEXT, "
                       "is_deleted INTEGER NOT NULL DEFAULT 0, patient_id TEXT REFERENCES patients(id) ON DELETE "
                       "RESTRICT, device TEXT, diagnosis TEXT, exam_date TEXT, sync_batch_id INTEGER NOT NULL "
                       "DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS exam_items (id TEXT PRIMARY KEY, created_at TEXT, updated_at TEXT, "
                       "is_deleted INTEGER NOT NULL DEFAULT 0, exam_id TEXT REFERENCES exams(id) ON DELETE CASCADE, "
                       "item_type INTEGER NOT NULL DEFAULT 0, item_url TEXT, remote_file_id INTEGER NOT NULL DEFAULT 0, item_local_path TEXT, name TEXT, "
                       "eyelid TEXT, oculus TEXT, tbut_created_at TEXT, tbut INTEGER NOT NULL DEFAULT 0, dropout_grade INTEGER NOT NULL DEFAULT -1, "
                       "image_mode TEXT, source_type TEXT, capture_orientation TEXT, is_meibo_result INTEGER NOT NULL DEFAULT 0, "
                       "parent_item_id TEXT, estimated_dropout_percent INTEGER NOT NULL DEFAULT -1, render_source_file_id INTEGER NOT NULL DEFAULT 0, "
                       "render_source_local_path TEXT, render_source_url TEXT, result_render_version INTEGER NOT NULL DEFAULT 0, "
                       "sync_batch_id INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS favorites (id TEXT PRIMARY KEY, created_at TEXT, updated_at TEXT, "
                       "is_deleted INTEGER NOT NULL DEFAULT 0, exam_id TEXT REFERENCES exams(id) ON DELETE CASCADE, "
                       "title TEXT, description TEXT, create_by_id INTEGER NOT NULL DEFAULT 0, sync_batch_id INTEGER NOT NULL DEFAULT "
                       "0)"),
    };
    return statements;
}

inline bool createAll()
{
    for (const QString& statement : ddl()) {
        if (!quordb::QuorDBManager::instance().execute(statement))
            return false;
    }
    return true;
}

// createTable of the test DAOs: the shared DDL of one table.
template <typename T>
class TableDao : public quordb::QuorDBDao<T>
{
public:
    bool createTable() override
    {
        const QString prefix = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ").arg(this->tableName());
        for (const QString& statement : ddl()) {
            if (statement.startsWith(prefix))
                return quordb::QuorDBManager::instance().execute(statement);
        }
        return false;
    }
};

class PatientDao : public TableDao<PatientEntity>
{
public:
    PatientDao() { m_childRelations = {{QStringLiteral("exams"), QStringLiteral("patient_id"), true, true}}; }
};

// Like the real exam store, it publishes its relations when built, so a
// cascade from a patient reaches the exams' items and favourites.
class ExamDao : public TableDao<ExamEntity>
{
public:
    ExamDao()
    {
        m_childRelations = {{QStringLiteral("exam_items"), QStringLiteral("exam_id"), true, true},
                            {QStringLiteral("favorites"), QStringLiteral("exam_id"), true, true}};
        publishChildRelations(tableName(), m_childRelations);
    }
};

class ExamItemDao : public TableDao<ExamItemEntity>
{
};

class FavoriteDao : public TableDao<FavoriteEntity>
{
};

}  // namespace testtables
