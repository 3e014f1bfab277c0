/*
 * Keeps a local log table of system operations and trims it by age. The table must exist before
 * the purge runs, and the purge reports no result to its caller.
 */
#include "database/SystemOperationDao.h"

#include "app/utils/Clock.h"
#include "database/QuorDBManager.h"

#include <QMetaType>

using quordb::QuorDBManager;

namespace {

constexpr int kRetentionDays = 7;

}  // namespace

SystemOperationDao& SystemOperationDao::instance()
{
    static SystemOperationDao dao;
    return dao;
}

// Registering the types by name lets queued signal connections carry the entity and lists of it.
SystemOperationDao::SystemOperationDao()
{
    qRegisterMetaType<SystemOperationEntity>("SystemOperationEntity");
    qRegisterMetaType<QList<SystemOperationEntity>>("QList<SystemOperationEntity>");
}

bool SystemOperationDao::createTable()
{
    return QuorDBManager::instance().execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS system_operation (id TEXT PRIMARY KEY,operation_type INTEGER NOT NULL,operation_log "
        "TEXT NOT NULL,created_at TEXT NOT NULL,updated_at TEXT NOT NULL,is_deleted INTEGER NOT NULL DEFAULT 0)"));
}

// The comparison is strict, so a row stamped exactly at the cutoff stays until a later purge.
void SystemOperationDao::purgeBefore()
{
    // Stored times are local ISO 8601 texts, so the cutoff is one too and a
    // text comparison orders them.
    const QString cutoff = utils::Clock::now().toLocalTime().addDays(-kRetentionDays).toString(Qt::ISODateWithMs);
    QuorDBManager::instance().executeQuery(QStringLiteral("DELETE FROM system_operation WHERE created_at < :created_at"),
                                           {{QStringLiteral("created_at"), cutoff}});
}
