#include "database/SyncBatchIds.h"

#include "app/utils/Clock.h"
#include "database/QuorDBManager.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <utility>

namespace quordb {

namespace {

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

struct BatchIdState
{
    bool known = false;          // `last` belongs to the open cache
    quint64 generation = 0;      // the database generation it was read under
    qint64 last = 0;             // the highest id handed out or stored
};

BatchIdState& batchIdState()
{
    static BatchIdState state;
    return state;
}

qint64 maxOf(const QString& sql)
{
    QSqlQuery query = db().executeQuery(sql);
    if (!query.isActive() || query.lastError().isValid() || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

// The highest batch id the open cache holds: every table with a
// sync_batch_id column (found by name, so a table added later is included
// without being listed here), and the start of the background scan's
// cycle, which stamps the rows that cycle delivers.
qint64 storedBatchFloor()
{
    QStringList tables;
    {
        QSqlQuery query = db().executeQuery(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                           "ESCAPE '\\'"));
        while (query.next())
            tables.append(query.value(0).toString());
    }
    qint64 floor = 0;
    for (const QString& table : std::as_const(tables)) {
        if (!isValidSqlIdentifier(table))
            continue;
        if (db().hasColumn(table, QStringLiteral("sync_batch_id")))
            floor = qMax(floor, maxOf(QStringLiteral("SELECT MAX(sync_batch_id) FROM %1").arg(table)));
    }
    if (tables.contains(QStringLiteral("background_scan_state")))
        floor = qMax(floor, maxOf(QStringLiteral("SELECT MAX(started_at) FROM background_scan_state")));
    return floor;
}

}  // namespace

qint64 nextSyncBatchId(qint64 nowMs)
{
    BatchIdState& state = batchIdState();
    const quint64 generation = db().databaseGeneration();
    if (!state.known || state.generation != generation) {
        // Another cache (or the same one opened again, perhaps after the
        // clock went back): start above what it already holds.
        const bool open = db().isOpen();
        state.last = open ? storedBatchFloor() : 0;
        state.generation = generation;
        state.known = open;
    }
    state.last = qMax(state.last + 1, nowMs);
    return state.last;
}

qint64 nextSyncBatchId()
{
    return nextSyncBatchId(utils::Clock::nowMs());
}

}  // namespace quordb
