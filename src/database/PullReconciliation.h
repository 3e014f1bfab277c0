#pragma once

#include "database/LocalFileCleanup.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBSyncDao.h"
#include "database/QuorDBTransactionGuard.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace quordb {

// After a complete pull of a table (or of one owner's part of it, `scope`
// being a column of the table and its value): removes the rows that the
// pull did not deliver and that are fully in step with the server (a server
// id, status "synced", no frozen request), together with their registry
// rows, in one transaction; then announces each removal and sweeps the local
// file queue (also when nothing was removed).
//
// Only rows stamped by an *older* pull than `batchId` are candidates: batch
// ids grow over time, so a pull that finished late never removes the rows
// that a newer pull has meanwhile delivered. Rows never delivered by any
// pull carry batch 0 and count as older. Rows with local work the server
// has not confirmed always stay.
//
// False, with nothing changed, for a batch id below 1, an entity type other
// than the DAO's table, an empty scope value or a scope column that is not a
// column of the entity, or any failure (rolled back).
template <typename T>
bool purgeRowsMissingFromPull(QuorDBSyncDao<T>& dao, qint64 batchId, const QString& entityType,
                              const QString& scopeColumn = QString(), const QString& scopeValue = QString())
{
    const QString table = dao.tableName();
    if (batchId <= 0 || entityType != table || !isValidSqlIdentifier(table))
        return false;
    if (!scopeColumn.isEmpty()
        && (scopeValue.isEmpty() || !T().toVariantMap().contains(scopeColumn) || !isValidSqlIdentifier(scopeColumn)))
        return false;

    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    QString sql = QStringLiteral(
                      "SELECT id FROM %1 WHERE sync_batch_id < :sync_batch_id AND id IN (SELECT local_id FROM "
                      "sync_registry WHERE entity_type = :entity_type AND remote_id > 0 AND sync_status = 'synced' "
                      "AND request_payload = '')")
                      .arg(table);
    QVariantMap params{{QStringLiteral("sync_batch_id"), batchId}, {QStringLiteral("entity_type"), entityType}};
    if (!scopeColumn.isEmpty()) {
        sql += QStringLiteral(" AND ") + scopeColumn + QStringLiteral(" = :scope_value");
        params.insert(QStringLiteral("scope_value"), scopeValue);
    }
    QStringList ids;
    {
        QSqlQuery query = QuorDBManager::instance().executeQuery(sql, params);
        if (!query.isActive() || query.lastError().isValid())
            return false;
        while (query.next())
            ids.append(query.value(0).toString());
        if (query.lastError().isValid())
            return false;
    }
    for (const QString& id : std::as_const(ids)) {
        if (!dao.purgeLocalRow(id))
            return false;
    }
    if (!guard.commit())
        return false;
    for (const QString& id : std::as_const(ids))
        emit dao.entityDeleted(id);
    if (!ids.isEmpty())
        detail::announceLocalChange();
    sweepCacheRootFileCleanup();
    return true;
}

}  // namespace quordb
