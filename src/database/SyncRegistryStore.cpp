/*
 * Keeps one row for each registered record with its push state, server id and the request being
 * sent. A local change makes the row pending and raises its local revision; pendingBatch lists
 * what may go out, freezeRequestPayload fixes the request, markSyncing claims the row, and
 * acknowledge, scheduleRetry or markError ends the attempt. An operation id ties an answer to its
 * request, and comparing revisions shows whether the record changed meanwhile. Changes are
 * registered and batched under the owner and data version given to setContext, which must come
 * first.
 */
#include "database/SyncRegistryStore.h"

#include "app/utils/Clock.h"
#include "database/QuorDBManager.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

using quordb::QuorDBManager;

namespace {

// The SQL texts below spell these status words out as literals, so changing a constant here
// without changing the statements would make the two disagree. The statements also use
// 'online_reserved', which has no constant.
const QString kPendingCreate = QStringLiteral("pending_create");
const QString kPendingUpdate = QStringLiteral("pending_update");
const QString kPendingDelete = QStringLiteral("pending_delete");
const QString kSyncing = QStringLiteral("syncing");
const QString kSynced = QStringLiteral("synced");
const QString kError = QStringLiteral("error");
// Key that requeueDuplicateImport puts into the frozen request payload. Its presence there limits
// that recovery to one attempt for a request.
const QString kDuplicateMarker = QStringLiteral("duplicate_import_recovery_attempted");
constexpr int kMaxErrorLength = 500;
constexpr int kPendingBatchLimit = 100;
constexpr int kDuplicateCandidateLimit = 20;
// The short delay goes with failures that raise retry_count, the long one with those that leave it
// alone.
constexpr int kCountedRetryDelaySeconds = 10;
constexpr int kUncountedRetryDelaySeconds = 30;

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

// An empty result passes as well, so callers that need a row still have to check next().
bool ran(const QSqlQuery& query)
{
    return query.isActive() && !query.lastError().isValid();
}

// With insideTransaction the statement becomes part of the transaction the caller already holds,
// so the registry row and the caller's own changes are kept or undone together. Otherwise it gets
// a transaction of its own.
bool write(const QString& sql, const QVariantMap& params, bool insideTransaction)
{
    return insideTransaction ? db().executeStatement(sql, params) : db().executeInTransaction(sql, params);
}

QString newOperationId()
{
    return quordb::generateEntityId();
}

// The present moment in the same text form as the stored retry times. SQL compares the two as
// text, which gives the right order only while both have one layout and are in UTC.
QString retryNow()
{
    return SyncRegistryStore::storedRetryTime(utils::Clock::now());
}

// Both parts are needed: the primary key is (local_id, entity_type), so the same local id may
// occur under two entity types.
QVariantMap rowKey(const QString& entityType, const QString& localId)
{
    return {{QStringLiteral("entity_type"), entityType}, {QStringLiteral("local_id"), localId}};
}

// Columns are looked up by name, so the query must select the whole registry row, as SELECT * and
// SELECT r.* do below.
SyncRegistryRecord recordFromQuery(const QSqlQuery& query)
{
    SyncRegistryRecord r;
    r.localId = query.value(QStringLiteral("local_id")).toString();
    r.entityType = query.value(QStringLiteral("entity_type")).toString();
    r.remoteId = query.value(QStringLiteral("remote_id")).toLongLong();
    r.syncStatus = query.value(QStringLiteral("sync_status")).toString();
    r.parentEntityType = query.value(QStringLiteral("parent_entity_type")).toString();
    r.parentLocalId = query.value(QStringLiteral("parent_local_id")).toString();
    r.errorMessage = query.value(QStringLiteral("error_message")).toString();
    r.retryCount = query.value(QStringLiteral("retry_count")).toInt();
    // The record carries local time while the table holds UTC. Before such a time is written back
    // or compared in SQL it has to be converted with storedRetryTime again.
    r.nextRetryAt = SyncRegistryStore::localRetryTime(query.value(QStringLiteral("next_retry_at")).toString());
    r.pendingMediaId = query.value(QStringLiteral("pending_media_id")).toLongLong();
    r.syncedAt = query.value(QStringLiteral("synced_at")).toString();
    r.previousStatus = query.value(QStringLiteral("previous_status")).toString();
    r.ownerUid = query.value(QStringLiteral("owner_uid")).toLongLong();
    r.dataVersion = query.value(QStringLiteral("data_version")).toString();
    r.operationId = query.value(QStringLiteral("operation_id")).toString();
    r.localRevision = query.value(QStringLiteral("local_revision")).toLongLong();
    r.requestRevision = query.value(QStringLiteral("request_revision")).toLongLong();
    r.requestStatus = query.value(QStringLiteral("request_status")).toString();
    r.requestPayload = query.value(QStringLiteral("request_payload")).toString();
    r.remoteDeleteConfirmed = query.value(QStringLiteral("remote_delete_confirmed")).toLongLong() != 0;
    return r;
}

// (local id, entity type, previous status) of the rows a query selected.
struct RowStatus
{
    QString localId;
    QString entityType;
    QString previousStatus;
};

// Columns that the first layout of the table lacked, in the order they are
// added to an older file.
struct ColumnDeclaration
{
    const char* name;
    const char* declaration;
};
// Every NOT NULL column here brings a default, because SQLite refuses to add such a column to an
// existing table without one. Rows already in the file take that default.
const ColumnDeclaration kRegistryColumns[] = {
    {"sync_status", "TEXT NOT NULL DEFAULT 'pending_create'"},
    {"parent_entity_type", "TEXT DEFAULT ''"},
    {"parent_local_id", "TEXT DEFAULT ''"},
    {"error_message", "TEXT DEFAULT ''"},
    {"retry_count", "INTEGER DEFAULT 0"},
    {"next_retry_at", "TEXT DEFAULT ''"},
    {"pending_media_id", "INTEGER DEFAULT 0"},
    {"previous_status", "TEXT DEFAULT ''"},
    {"synced_at", "TEXT DEFAULT ''"},
    {"owner_uid", "INTEGER NOT NULL DEFAULT 0"},
    {"data_version", "TEXT NOT NULL DEFAULT ''"},
    {"operation_id", "TEXT NOT NULL DEFAULT ''"},
    {"local_revision", "INTEGER NOT NULL DEFAULT 0"},
    {"request_revision", "INTEGER NOT NULL DEFAULT 0"},
    {"request_status", "TEXT NOT NULL DEFAULT ''"},
    {"request_payload", "TEXT NOT NULL DEFAULT ''"},
    {"remote_delete_confirmed", "INTEGER NOT NULL DEFAULT 0"},
};

// Lacks local_revision, request_revision, request_status, request_payload and
// remote_delete_confirmed. upgradeSchema adds them to a new table just as to an old one, so this
// statement alone does not give a table the other methods can work with.
const char* const kCreateRegistrySql =
    "CREATE TABLE IF NOT EXISTS sync_registry ("
    "local_id TEXT NOT NULL, "
    "entity_type TEXT NOT NULL, "
    "remote_id INTEGER NOT NULL DEFAULT 0, "
    "sync_status TEXT NOT NULL DEFAULT 'pending_create', "
    "parent_entity_type TEXT DEFAULT '', "
    "parent_local_id TEXT DEFAULT '', "
    "error_message TEXT DEFAULT '', "
    "retry_count INTEGER DEFAULT 0, "
    "next_retry_at TEXT DEFAULT '', "
    "pending_media_id INTEGER DEFAULT 0, "
    "synced_at TEXT DEFAULT '', "
    "previous_status TEXT DEFAULT '', "
    "owner_uid INTEGER NOT NULL DEFAULT 0, "
    "data_version TEXT NOT NULL DEFAULT '', "
    "operation_id TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (local_id, entity_type))";

// A partial index: only rows waiting to be pushed are in it, so it stays small when nearly
// everything is synced. SQLite can use it only for a query that carries the same status condition,
// as the one in pendingBatch does; the two lists must stay equal.
const char* const kPendingIndexSql =
    "CREATE INDEX IF NOT EXISTS idx_sync_registry_pending ON sync_registry(entity_type, sync_status) "
    "WHERE sync_status IN ('pending_create','pending_update','pending_delete')";

}  // namespace

// Adds the current owner and data version to the row key. Statements use them to match only rows
// of this context or, for a local change, to stamp a synced row with it.
QVariantMap SyncRegistryStore::contextKey(const QString& entityType, const QString& localId) const
{
    QVariantMap params = rowKey(entityType, localId);
    params.insert(QStringLiteral("owner_uid"), m_ownerUid);
    params.insert(QStringLiteral("data_version"), m_dataVersion);
    return params;
}

SyncRegistryStore& SyncRegistryStore::instance()
{
    static SyncRegistryStore store;
    return store;
}

// Changes only which rows the store acts on. Rows written under another owner or version stay in
// the table and match again once that context is set again.
void SyncRegistryStore::setContext(qint64 ownerUid, const QString& dataVersion)
{
    m_ownerUid = ownerUid;
    // Never a null text: bound as NULL it would match no row and could not
    // be stored in the NOT NULL column, so nothing of a cache without a
    // known version could be registered or pushed.
    m_dataVersion = dataVersion.trimmed();
    if (m_dataVersion.isNull())
        m_dataVersion = QStringLiteral("");
}

// UTC keeps stored times comparable as text even when the time zone or daylight saving changes. At
// two hours' offset, 12:00:00 local is stored as 10:00:00Z; fractions of a second are dropped.
QString SyncRegistryStore::storedRetryTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODate);
}

QString SyncRegistryStore::localRetryTime(const QString& stored)
{
    // An empty text means that the row may be sent at once, and has to stay empty.
    if (stored.isEmpty())
        return stored;
    // The ending decides how the text is read: 10:00:00Z is taken as UTC and becomes 12:00:00 at
    // two hours' offset. A text that cannot be parsed is handed back unchanged.
    const QDateTime time = QDateTime::fromString(stored, Qt::ISODate);
    // A text without offset is already local.
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return stored;
    return time.toLocalTime().toString(Qt::ISODate);
}

// ---------------------------------------------------------------------------
// Schema

bool SyncRegistryStore::createTables()
{
    // The order matters: first the table, then the missing columns, then the indexes, because the
    // pending index names sync_status, which an older file may not have yet.
    const bool tableOk = db().execute(QString::fromLatin1(kCreateRegistrySql));
    if (!tableOk || !upgradeSchema())
        return false;
    // Unique only among rows with a server id: any number of unsent rows may share 0, but two rows
    // of one type with remote id 57 are refused. localIdForRemote relies on this to find a single
    // row.
    bool indexesOk = db().executeInTransaction(
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_sync_registry_remote ON sync_registry(entity_type, "
                       "remote_id) WHERE remote_id > 0"));
    // The call stands before the && so that it runs even when the previous index failed. The other
    // way round, the first failure would skip the remaining indexes.
    indexesOk = db().executeInTransaction(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sync_registry_unsynced ON "
                                                         "sync_registry(entity_type) WHERE remote_id = 0"))
                && indexesOk;
    indexesOk = db().executeInTransaction(QString::fromLatin1(kPendingIndexSql)) && indexesOk;
    if (!indexesOk)
        qWarning() << "Failed to create sync_registry table or indexes";
    return indexesOk;
}

bool SyncRegistryStore::upgradeSchema()
{
    // When isOwnerThread is true, no transaction is begun here and a failure is only reported, so
    // rolling back is then up to the caller.
    bool ownTransaction = false;
    if (!db().isOwnerThread()) {
        if (!db().beginTransaction())
            return false;
        ownTransaction = true;
    }

    bool ok = true;
    QStringList names;
    {
        // SQLite has no "ADD COLUMN IF NOT EXISTS", so the present columns are read first and only
        // the missing ones are added. A second run finds them all and adds none.
        QSqlQuery query = db().executeQuery(QStringLiteral("PRAGMA table_info(sync_registry)"));
        ok = ran(query);
        while (ok && query.next())
            names.append(query.value(QStringLiteral("name")).toString());
    }
    for (const ColumnDeclaration& column : kRegistryColumns) {
        const QString name = QString::fromLatin1(column.name);
        if (names.contains(name))
            continue;
        // Name and declaration cannot be bound as parameters; both come from the fixed table
        // above. A column that fails does not stop the loop, but ok stays false, so a transaction
        // begun here is rolled back at the end.
        ok = db().executeStatement(QStringLiteral("ALTER TABLE sync_registry ADD COLUMN %1 %2")
                                       .arg(name, QString::fromLatin1(column.declaration)))
             && ok;
    }
    ok = db().executeStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS local_file_cleanup (path TEXT PRIMARY KEY)"))
         && ok;
    ok = db().executeStatement(QString::fromLatin1(kPendingIndexSql)) && ok;

    if (ownTransaction) {
        if (ok) {
            // A failed commit counts as a failed upgrade and is rolled back, so that no unfinished
            // transaction is left behind.
            if (!db().commitTransaction()) {
                db().rollbackTransaction();
                return false;
            }
        } else {
            db().rollbackTransaction();
        }
    }
    return ok;
}

bool SyncRegistryStore::createMetadataTable()
{
    // Both times default to the empty text, because setMetadataTime inserts a row with only one of
    // them.
    return db().execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS sync_metadata (entity_type TEXT PRIMARY KEY, last_sync_time TEXT "
                       "NOT NULL DEFAULT '', last_full_sync_time TEXT NOT NULL DEFAULT '')"));
}

// ---------------------------------------------------------------------------
// Local changes

bool SyncRegistryStore::isInCurrentContext(const QString& entityType, const QString& localId, bool)
{
    if (entityType.isEmpty() || localId.isEmpty())
        return false;
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT sync_status, owner_uid, data_version FROM sync_registry WHERE local_id = :local_id AND "
                       "entity_type = :entity_type"),
        rowKey(entityType, localId));
    // A record that was never registered gives false, so markLocalChange and markPendingDelete
    // refuse it.
    if (!ran(query.query()) || !query.next())
        return false;
    // A synced row has nothing waiting under its old owner or version, so the current context may
    // take it over; markLocalChange and markPendingDelete then stamp it with the new values. In
    // every other status owner and version must match, or one user's unsent change would be pushed
    // as another's.
    if (query.value(0).toString() == kSynced)
        return true;
    return query.value(1).toLongLong() == m_ownerUid && query.value(2).toString() == m_dataVersion;
}

bool SyncRegistryStore::registerPendingCreate(const QString& entityType, const QString& localId,
                                              const QString& parentEntityType, const QString& parentLocalId,
                                              bool insideTransaction)
{
    if (entityType.isEmpty() || localId.isEmpty() || m_ownerUid < 1)
        return false;
    QVariantMap params = rowKey(entityType, localId);
    // Never NULL: an absent parent is the empty text.
    params.insert(QStringLiteral("parent_entity_type"), parentEntityType.isNull() ? QStringLiteral("") : parentEntityType);
    params.insert(QStringLiteral("parent_local_id"), parentLocalId.isNull() ? QStringLiteral("") : parentLocalId);
    params.insert(QStringLiteral("owner_uid"), m_ownerUid);
    params.insert(QStringLiteral("data_version"), m_dataVersion);
    params.insert(QStringLiteral("operation_id"), newOperationId());
    // OR IGNORE leaves a row that already exists untouched, with its status, revision and
    // operation id, so registering a record twice does not restart its create.
    const bool inserted = write(
        QStringLiteral("INSERT OR IGNORE INTO sync_registry (local_id, entity_type, remote_id, sync_status, "
                       "parent_entity_type, parent_local_id, synced_at, owner_uid, data_version, operation_id) "
                       "VALUES (:local_id, :entity_type, 0, 'pending_create', :parent_entity_type, :parent_local_id, "
                       "'', :owner_uid, :data_version, :operation_id)"),
        params, insideTransaction);
    if (!inserted)
        return false;
    // An ignored insert is no error, so the row is read back. The result is true only if the row,
    // new or old, belongs to the current owner and version; an old row may have any status.
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT owner_uid, data_version FROM sync_registry WHERE local_id = :local_id AND entity_type = "
                       ":entity_type"),
        rowKey(entityType, localId));
    if (!ran(query.query()) || !query.next())
        return false;
    return query.value(0).toLongLong() == m_ownerUid && query.value(1).toString() == m_dataVersion;
}

// Queues an edit of a registered record. Error text, retry count and retry time are cleared, so a
// row in 'error' or waiting for its next attempt becomes eligible at once. A row in
// 'pending_delete' is not matched, so a late edit cannot turn the delete back into an update.
bool SyncRegistryStore::markLocalChange(const QString& entityType, const QString& localId, bool insideTransaction)
{
    if (entityType.isEmpty() || localId.isEmpty() || m_ownerUid <= 0
        || !isInCurrentContext(entityType, localId, insideTransaction))
        return false;
    QVariantMap params = contextKey(entityType, localId);
    // Used only if the row has no operation id yet, or if the server knows the record and no
    // request is frozen. A create and a frozen request keep their id, so that sending them again
    // is still the same operation.
    params.insert(QStringLiteral("operation_id"), newOperationId());
    // Every right-hand side of an UPDATE sees the old values. The server id decides the kind of
    // push: remote_id 0 gives 'pending_create', 57 gives 'pending_update'. The raised
    // local_revision is what lets acknowledge notice an edit made while a request was on its way.
    return write(
        QStringLiteral(
            "UPDATE sync_registry SET sync_status = CASE WHEN remote_id = 0 THEN 'pending_create' ELSE "
            "'pending_update' END, local_revision = local_revision + 1, owner_uid = :owner_uid, data_version = "
            ":data_version, operation_id = CASE WHEN (remote_id = 0 OR request_payload != '') AND operation_id != '' "
            "THEN operation_id ELSE :operation_id END, error_message = '', retry_count = 0, next_retry_at = '' WHERE "
            "local_id = :local_id AND entity_type = :entity_type AND sync_status != 'pending_delete' AND (sync_status "
            "= 'synced' OR (owner_uid = :owner_uid AND data_version = :data_version))"),
        params, insideTransaction);
}

// Accepts the same rows as markLocalChange and also those already in 'pending_delete'. The row
// itself stays in the registry, since the push still needs its server id and operation id.
bool SyncRegistryStore::markPendingDelete(const QString& entityType, const QString& localId, bool insideTransaction)
{
    if (entityType.isEmpty() || localId.isEmpty() || m_ownerUid <= 0
        || !isInCurrentContext(entityType, localId, insideTransaction))
        return false;
    QVariantMap params = contextKey(entityType, localId);
    params.insert(QStringLiteral("operation_id"), newOperationId());
    // A frozen request keeps its operation id, since its answer may still arrive; acknowledge then
    // sees the raised revision and leaves the row in 'pending_delete' instead of 'synced'. Without
    // a frozen request the delete gets an id of its own.
    return write(
        QStringLiteral(
            "UPDATE sync_registry SET sync_status = 'pending_delete', owner_uid = :owner_uid, data_version = "
            ":data_version, local_revision = local_revision + 1, operation_id = CASE WHEN request_payload != '' THEN "
            "operation_id ELSE :operation_id END, error_message = '', retry_count = 0, next_retry_at = '' WHERE "
            "local_id = :local_id AND entity_type = :entity_type AND (sync_status = 'synced' OR (owner_uid = "
            ":owner_uid AND data_version = :data_version))"),
        params, insideTransaction);
}

// Removes the registry rows of everything below the given record, but not the record's own row.
// The visited set lives for one call and is shared by the whole recursion.
bool SyncRegistryStore::removeChildren(const QString& entityType, const QString& localId, bool insideTransaction)
{
    if (entityType.isEmpty() || localId.isEmpty())
        return false;
    QSet<QString> visited;
    return removeChildrenOf(entityType, localId, insideTransaction, visited);
}

bool SyncRegistryStore::removeChildrenOf(const QString& entityType, const QString& localId, bool insideTransaction,
                                         QSet<QString>& visited)
{
    // A damaged file may link rows in a circle; each row is visited once.
    visited.insert(entityType + QLatin1Char(':') + localId);
    const QVariantMap parent{{QStringLiteral("parent_entity_type"), entityType},
                             {QStringLiteral("parent_local_id"), localId}};
    // Collected completely first, so that the query has ended before the recursion runs the same
    // SQL with other values and deletes rows.
    QList<QPair<QString, QString>> children;
    {
        quordb::KeptQuery query = db().executeKeptQuery(
            QStringLiteral("SELECT local_id, entity_type FROM sync_registry WHERE parent_local_id = :parent_local_id "
                           "AND parent_entity_type = :parent_entity_type"),
            parent);
        if (!ran(query.query()))
            return false;
        while (query.next())
            children.append({query.value(1).toString(), query.value(0).toString()});
    }
    // Deeper levels go first: for a patient with an exam that has an item, the item's row is
    // deleted as a child of the exam, then the exam's row as a child of the patient. If a step
    // fails, the upper rows still hold the links by which a new call finds the rest.
    for (const auto& [childType, childId] : std::as_const(children)) {
        if (visited.contains(childType + QLatin1Char(':') + childId))
            continue;
        if (!removeChildrenOf(childType, childId, insideTransaction, visited))
            return false;
    }
    return write(QStringLiteral("DELETE FROM sync_registry WHERE parent_local_id = :parent_local_id AND "
                                "parent_entity_type = :parent_entity_type"),
                 parent, insideTransaction);
}

// ---------------------------------------------------------------------------
// Server reads

bool SyncRegistryStore::upsertSynced(const QString& entityType, const QString& localId, qint64 remoteId,
                                     const QString& parentEntityType, const QString& parentLocalId)
{
    // A remote id of 0 stands for a record not yet sent, so it can never be stored as synced.
    if (entityType.isEmpty() || localId.isEmpty() || m_ownerUid <= 0 || remoteId <= 0)
        return false;
    const QString parentType = parentEntityType.isNull() ? QStringLiteral("") : parentEntityType;
    const QString parentId = parentLocalId.isNull() ? QStringLiteral("") : parentLocalId;
    QVariantMap params = rowKey(entityType, localId);
    params.insert(QStringLiteral("remote_id"), remoteId);
    params.insert(QStringLiteral("parent_entity_type"), parentType);
    params.insert(QStringLiteral("parent_local_id"), parentId);
    params.insert(QStringLiteral("owner_uid"), m_ownerUid);
    params.insert(QStringLiteral("data_version"), m_dataVersion);
    params.insert(QStringLiteral("synced_at"), quordb::currentTimestamp());
    // Inserts a record seen for the first time. Of a known row only the parent link is refreshed,
    // and only while it is synced under the same server id; a row with an unsent change is left as
    // it is. The conflict clause covers the primary key alone, so a server id already held by
    // another row of this type breaks the unique index and fails the statement.
    const bool written = db().executeStatement(
        QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, remote_id, sync_status, parent_entity_type, "
                       "parent_local_id, owner_uid, data_version, synced_at) VALUES (:local_id, :entity_type, "
                       ":remote_id, 'synced', :parent_entity_type, :parent_local_id, :owner_uid, :data_version, "
                       ":synced_at) ON CONFLICT(local_id, entity_type) DO UPDATE SET parent_entity_type = "
                       "excluded.parent_entity_type, parent_local_id = excluded.parent_local_id WHERE "
                       "sync_registry.remote_id = excluded.remote_id AND sync_registry.sync_status = 'synced'"),
        params);
    if (!written)
        return false;
    // An update skipped by its WHERE is no error, so the outcome is read back. False therefore
    // also covers a row that has a pending change or another server id.
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT remote_id, sync_status, parent_entity_type, parent_local_id FROM sync_registry WHERE "
                       "local_id = :local_id AND entity_type = :entity_type"),
        rowKey(entityType, localId));
    if (!ran(query.query()) || !query.next())
        return false;
    return query.value(0).toLongLong() == remoteId && query.value(1).toString() == kSynced
           && query.value(2).toString() == parentType && query.value(3).toString() == parentId;
}

// ---------------------------------------------------------------------------
// Pushing

QString SyncRegistryStore::dispatchableCondition(const QString& entityType)
{
    // Expects the registry row under the alias r. A child waits for its parent: an item whose exam
    // is still 'pending_create' is held back until the exam has a server id and is 'synced'. A row
    // with either half of the parent link empty is not held back.
    QString condition = QStringLiteral(
        "(COALESCE(r.parent_entity_type,'') = '' OR COALESCE(r.parent_local_id,'') = '' OR EXISTS (SELECT 1 FROM "
        "sync_registry p WHERE p.entity_type = r.parent_entity_type AND p.local_id = r.parent_local_id AND "
        "p.remote_id > 0 AND p.sync_status = 'synced'))");
    // Nothing is sent below a deleted patient or exam. The record's own is_deleted is not tested,
    // so its own pending delete can still go out, but its local row has to exist for the join to
    // match.
    if (entityType == QLatin1String("exams")) {
        condition += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM exams e JOIN patients pt ON pt.id = e.patient_id WHERE e.id = r.local_id AND "
            "pt.is_deleted = 0)");
    } else if (entityType == QLatin1String("exam_items") || entityType == QLatin1String("favorites")) {
        // The table name comes from this fixed list, never from the caller.
        condition += QStringLiteral(
                         " AND EXISTS (SELECT 1 FROM %1 c JOIN exams e ON e.id = c.exam_id JOIN patients pt ON pt.id "
                         "= e.patient_id WHERE c.id = r.local_id AND e.is_deleted = 0 AND pt.is_deleted = 0)")
                         .arg(entityType == QLatin1String("exam_items") ? QStringLiteral("exam_items")
                                                                        : QStringLiteral("favorites"));
    }
    return condition;
}

QList<SyncRegistryRecord> SyncRegistryStore::pendingBatch(const QString& entityType, bool includeMediaCreates,
                                                          bool includeOthers)
{
    QList<SyncRegistryRecord> rows;
    // With both switches off no row could match, so no query is run.
    if (entityType.isEmpty() || (!includeMediaCreates && !includeOthers))
        return rows;
    // The status of a frozen request counts before that of the row. An item whose create was
    // frozen and that was edited after receiving its server id reads 'pending_update', yet what is
    // to be sent is still the create.
    const QString mediaCreate = QStringLiteral(
        "(r.entity_type = 'exam_items' AND COALESCE(NULLIF(r.request_status,''), r.sync_status) = 'pending_create')");
    // The retry condition passes rows without a retry time or with one that has come: with
    // 10:00:10Z stored, a pass at 10:00:09Z skips the row and one at 10:00:10Z takes it. Rows in
    // 'syncing' or 'error' are left out.
    QString sql = QStringLiteral(
                      "SELECT r.* FROM sync_registry r WHERE r.entity_type = :entity_type AND r.sync_status IN "
                      "('pending_create','pending_update','pending_delete') AND r.owner_uid = :owner_uid AND "
                      "r.data_version = :data_version AND (COALESCE(r.next_retry_at,'') = '' OR r.next_retry_at <= "
                      ":now) AND %1")
                      .arg(dispatchableCondition(entityType));
    // The switches split the creates of exam items from everything else: includeMediaCreates alone
    // gives just those creates, includeOthers alone gives the rest, and both together add no
    // condition.
    if (!includeMediaCreates)
        sql += QStringLiteral(" AND NOT ") + mediaCreate;
    if (!includeOthers)
        sql += QStringLiteral(" AND ") + mediaCreate;
    // Deletes go first, then the other changes, each group in ROWID order. One call returns at
    // most 100 rows, so a longer queue needs further passes.
    sql += QStringLiteral(" ORDER BY CASE WHEN r.sync_status = 'pending_delete' THEN 0 ELSE 1 END, r.ROWID LIMIT %1")
               .arg(kPendingBatchLimit);
    QSqlQuery query = db().executeQuery(sql, {{QStringLiteral("entity_type"), entityType},
                                              {QStringLiteral("owner_uid"), m_ownerUid},
                                              {QStringLiteral("data_version"), m_dataVersion},
                                              {QStringLiteral("now"), retryNow()}});
    // A failed query gives an empty list, which the caller cannot tell from an empty queue.
    if (!ran(query))
        return rows;
    while (query.next())
        rows.append(recordFromQuery(query));
    return rows;
}

bool SyncRegistryStore::isDispatchable(const QString& entityType, const QString& localId)
{
    if (entityType.isEmpty() || localId.isEmpty())
        return false;
    // The condition of pendingBatch for a single row, whose parent or patient may have changed
    // since a batch was read. Status, retry time, owner and version are not looked at, so true
    // does not mean that the row is waiting.
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT 1 FROM sync_registry r WHERE r.entity_type = :entity_type AND r.local_id = :local_id "
                       "AND %1")
            .arg(dispatchableCondition(entityType)),
        rowKey(entityType, localId));
    return ran(query.query()) && query.next();
}

// Returns the row's operation id and first gives it one if it has none, as after the insert in
// upsertSynced. An empty result means that the current context has no such row or that a statement
// failed.
QString SyncRegistryStore::operationId(const QString& entityType, const QString& localId)
{
    if (entityType.isEmpty() || localId.isEmpty() || m_ownerUid <= 0)
        return QString();
    QVariantMap params = contextKey(entityType, localId);
    const QString select = QStringLiteral(
        "SELECT operation_id FROM sync_registry WHERE entity_type = :entity_type AND local_id = :local_id AND "
        "owner_uid = :owner_uid AND data_version = :data_version");
    const auto read = [&](bool* found) {
        QSqlQuery query = db().executeQuery(select, params);
        *found = ran(query) && query.next();
        return *found ? query.value(0).toString().trimmed() : QString();
    };
    bool found = false;
    const QString current = read(&found);
    if (!found)
        return QString();
    if (!current.isEmpty())
        return current;

    QVariantMap update = params;
    update.insert(QStringLiteral("operation_id"), newOperationId());
    if (!db().executeInTransaction(
            QStringLiteral("UPDATE sync_registry SET operation_id = :operation_id WHERE entity_type = :entity_type AND "
                           "local_id = :local_id AND owner_uid = :owner_uid AND data_version = :data_version AND "
                           "operation_id = ''"),
            update))
        return QString();
    // Another writer may have stored its id first; that one counts.
    return read(&found);
}

bool SyncRegistryStore::freezeRequestPayload(const QString& entityType, const QString& localId,
                                             const QString& payload)
{
    // Called for its effect too: the row must have an operation id before the payload is stored,
    // because isOperationCurrent looks for both.
    if (payload.isEmpty() || operationId(entityType, localId).isEmpty())
        return false;
    QVariantMap params = contextKey(entityType, localId);
    params.insert(QStringLiteral("payload"), payload);
    // Only an empty payload is filled, so a retry goes on with the request frozen first.
    // request_revision keeps the revision at freezing, say 3; an edit afterwards raises
    // local_revision to 4. The status is copied as the kind of request, so this must run before
    // markSyncing, or 'syncing' would be stored there.
    return db().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET request_payload = :payload, request_revision = local_revision, "
                       "request_status = sync_status WHERE entity_type = :entity_type AND local_id = :local_id AND "
                       "owner_uid = :owner_uid AND data_version = :data_version AND request_payload = ''"),
        params);
}

bool SyncRegistryStore::markSyncing(const QString& entityType, const QString& localId)
{
    if (entityType.isEmpty() || localId.isEmpty())
        return false;
    // Test and change in one statement make this a claim: once the row is 'syncing', a second call
    // changes 0 rows and returns false. previous_status receives the old status, such as
    // 'pending_update', which acknowledge and the recovery methods read later.
    QSqlQuery query = db().executeQuery(
        QStringLiteral("UPDATE sync_registry SET previous_status = sync_status, sync_status = 'syncing' WHERE "
                       "entity_type = :entity_type AND local_id = :local_id AND sync_status IN "
                       "('pending_create','pending_update','pending_delete')"),
        rowKey(entityType, localId));
    return ran(query) && query.numRowsAffected() == 1;
}

// True while the given operation is still open: same id, a frozen payload, and the current owner
// and version. acknowledge and resetRequestState store a new id and empty the payload, so an
// answer arriving after them is turned away.
bool SyncRegistryStore::isOperationCurrent(const QString& entityType, const QString& localId,
                                           const QString& operationId)
{
    if (entityType.isEmpty() || localId.isEmpty() || operationId.isEmpty())
        return false;
    QVariantMap params = rowKey(entityType, localId);
    params.insert(QStringLiteral("operation_id"), operationId);
    params.insert(QStringLiteral("owner_uid"), m_ownerUid);
    params.insert(QStringLiteral("data_version"), m_dataVersion);
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT 1 FROM sync_registry WHERE entity_type = :entity_type AND local_id = :local_id AND "
                       "operation_id = :operation_id AND request_payload != '' AND owner_uid = :owner_uid AND "
                       "data_version = :data_version"),
        params);
    return ran(query.query()) && query.next();
}

bool SyncRegistryStore::updateRequestPayload(const QString& entityType, const QString& localId,
                                             const QString& operationId, const QString& payload)
{
    // This check also covers owner and version, which the UPDATE below does not repeat. The new
    // payload replaces the frozen one under the same operation id and revision, so for acknowledge
    // it is still the same request.
    if (!isOperationCurrent(entityType, localId, operationId))
        return false;
    QVariantMap params = rowKey(entityType, localId);
    params.insert(QStringLiteral("operation_id"), operationId);
    params.insert(QStringLiteral("payload"), payload);
    return db().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET request_payload = :payload WHERE entity_type = :entity_type AND "
                       "local_id = :local_id AND operation_id = :operation_id"),
        params);
}

// Stores the server's id without ending the operation or changing the status. It must come before
// acknowledge, which replaces the operation id and empties the payload, so that the check here
// would fail.
bool SyncRegistryStore::setRemoteId(const QString& entityType, const QString& localId, const QString& operationId,
                                    qint64 remoteId)
{
    if (remoteId <= 0 || !isOperationCurrent(entityType, localId, operationId))
        return false;
    QVariantMap params = rowKey(entityType, localId);
    params.insert(QStringLiteral("operation_id"), operationId);
    params.insert(QStringLiteral("remote_id"), remoteId);
    params.insert(QStringLiteral("owner_uid"), m_ownerUid);
    params.insert(QStringLiteral("data_version"), m_dataVersion);
    QSqlQuery query = db().executeQuery(
        QStringLiteral("UPDATE sync_registry SET remote_id = :remote_id WHERE entity_type = :entity_type AND local_id "
                       "= :local_id AND operation_id = :operation_id AND owner_uid = :owner_uid AND data_version = "
                       ":data_version"),
        params);
    // A server id already held by another row of this type breaks the unique index, so the update
    // fails and the result is false.
    return ran(query) && query.numRowsAffected() == 1;
}

// An id of 0 is allowed and clears the value. The id outlives retries until acknowledge resets it,
// and duplicateImportCandidates looks only at rows where it is above 0.
bool SyncRegistryStore::setPendingMediaId(const QString& entityType, const QString& localId, qint64 mediaId)
{
    if (entityType.isEmpty() || localId.isEmpty() || mediaId < 0)
        return false;
    QVariantMap params = rowKey(entityType, localId);
    params.insert(QStringLiteral("media_id"), mediaId);
    QSqlQuery query = db().executeQuery(
        QStringLiteral("UPDATE sync_registry SET pending_media_id = :media_id WHERE entity_type = :entity_type AND "
                       "local_id = :local_id"),
        params);
    return ran(query) && query.numRowsAffected() == 1;
}

bool SyncRegistryStore::acknowledge(const SyncRegistryRecord& record)
{
    if (!isOperationCurrent(record.entityType, record.localId, record.operationId))
        return false;
    // Read again, because the caller's record may be older than the row: an edit can have come in
    // while the request was on its way.
    const SyncRegistryRecord current = entry(record.entityType, record.localId);
    // While the row is 'syncing', the kind of change sits in previous_status. An edit during the
    // push has already replaced 'syncing' with a pending status.
    const QString effective = current.syncStatus == kSyncing ? current.previousStatus : current.syncStatus;
    // Sent at revision 3 and still at 3, the row becomes 'synced'. If it is at 4 by now, the later
    // change must go out too: as a delete if one is waiting, otherwise as an update.
    QString status = kSynced;
    if (record.requestRevision != current.localRevision)
        status = effective == kPendingDelete ? kPendingDelete : kPendingUpdate;

    QVariantMap params = rowKey(record.entityType, record.localId);
    params.insert(QStringLiteral("sync_status"), status);
    params.insert(QStringLiteral("synced_at"), utils::Clock::now().toLocalTime().toString(Qt::ISODateWithMs));
    // A fresh id closes the request: answers to the old one no longer pass isOperationCurrent, and
    // the next push counts as a new operation.
    params.insert(QStringLiteral("new_operation_id"), newOperationId());
    params.insert(QStringLiteral("operation_id"), record.operationId);
    params.insert(QStringLiteral("owner_uid"), record.ownerUid);
    params.insert(QStringLiteral("data_version"), record.dataVersion);
    // Owner and version come from the record here, while the check above used the store's, so the
    // row has to agree with both. remote_id is not written; after a create, setRemoteId must have
    // stored it already.
    return db().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET sync_status = :sync_status, synced_at = :synced_at, request_status = "
                       "'', request_payload = '', request_revision = 0, previous_status = '', operation_id = "
                       ":new_operation_id, pending_media_id = 0, error_message = '', retry_count = 0, next_retry_at = "
                       "'' WHERE entity_type = :entity_type AND local_id = :local_id AND operation_id = :operation_id "
                       "AND owner_uid = :owner_uid AND data_version = :data_version"),
        params);
}

// Records that the server side of a delete is done. The row stays in 'pending_delete' with its
// payload and operation id, so it remains queued if the program stops before the delete is
// finished locally, and the flag then shows how far it got.
bool SyncRegistryStore::confirmRemoteDelete(const SyncRegistryRecord& record)
{
    if (!isOperationCurrent(record.entityType, record.localId, record.operationId))
        return false;
    QVariantMap params = rowKey(record.entityType, record.localId);
    params.insert(QStringLiteral("operation_id"), record.operationId);
    return db().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET remote_delete_confirmed = 1, sync_status = 'pending_delete' WHERE "
                       "entity_type = :entity_type AND local_id = :local_id AND operation_id = :operation_id"),
        params);
}

// Gives up the frozen request and queues the change again. Emptying the payload is what allows
// freezeRequestPayload to store a new one, and the new operation id separates it from answers to
// the old request.
bool SyncRegistryStore::resetRequestState(const SyncRegistryRecord& record)
{
    if (!isOperationCurrent(record.entityType, record.localId, record.operationId))
        return false;
    QVariantMap params = rowKey(record.entityType, record.localId);
    params.insert(QStringLiteral("operation_id"), record.operationId);
    params.insert(QStringLiteral("new_operation_id"), newOperationId());
    // previous_status is tested as well because a claimed row reads 'syncing', and a delete in
    // that state must stay a delete. Otherwise the server id decides: 57 gives an update, 0 a
    // create. With retry time and count cleared, the row may go out at once.
    return db().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET request_payload = '', request_status = '', request_revision = 0, "
                       "local_revision = local_revision + 1, operation_id = :new_operation_id, sync_status = CASE "
                       "WHEN sync_status = 'pending_delete' OR previous_status = 'pending_delete' THEN "
                       "'pending_delete' WHEN remote_id > 0 THEN 'pending_update' ELSE 'pending_create' END, "
                       "previous_status = '', next_retry_at = '', error_message = '', retry_count = 0 WHERE "
                       "entity_type = :entity_type AND local_id = :local_id AND operation_id = :operation_id"),
        params);
}

// ---------------------------------------------------------------------------
// Reads

SyncRegistryRecord SyncRegistryStore::entry(const QString& entityType, const QString& localId)
{
    if (entityType.isEmpty() || localId.isEmpty())
        return {};
    // Looks at the key only, so a row of another owner or version is returned too. Callers that
    // care have to compare ownerUid and dataVersion themselves.
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT * FROM sync_registry WHERE entity_type = :entity_type AND local_id = :local_id"),
        rowKey(entityType, localId));
    if (!ran(query.query()) || !query.next())
        return {};
    return recordFromQuery(query.query());
}

// The unique index admits one row for a type and server id, so the first row found is the answer.
// No match gives an empty text.
QString SyncRegistryStore::localIdForRemote(const QString& entityType, qint64 remoteId)
{
    if (entityType.isEmpty() || remoteId <= 0)
        return QString();
    quordb::KeptQuery query = db().executeKeptQuery(
        // "remote_id > 0" lets SQLite use the partial index of server ids
        // (it cannot prove it of a bound value); without it every lookup
        // walks all rows of the type.
        QStringLiteral("SELECT local_id FROM sync_registry WHERE entity_type = :entity_type AND remote_id = :remote_id "
                       "AND remote_id > 0"),
        {{QStringLiteral("entity_type"), entityType}, {QStringLiteral("remote_id"), remoteId}});
    return ran(query.query()) && query.next() ? query.value(0).toString() : QString();
}

// 0 covers both a record without a row and one that has no server id yet.
qint64 SyncRegistryStore::remoteIdForLocal(const QString& entityType, const QString& localId)
{
    if (entityType.isEmpty() || localId.isEmpty())
        return 0;
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT remote_id FROM sync_registry WHERE entity_type = :entity_type AND local_id = :local_id"),
        rowKey(entityType, localId));
    return ran(query.query()) && query.next() ? query.value(0).toLongLong() : 0;
}

// The column is NOT NULL, so an empty text stands for a record that is not registered, or for a
// failed query.
QString SyncRegistryStore::syncStatus(const QString& entityType, const QString& localId)
{
    if (entityType.isEmpty() || localId.isEmpty())
        return QString();
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT sync_status FROM sync_registry WHERE entity_type = :entity_type AND local_id = "
                       ":local_id"),
        rowKey(entityType, localId));
    return ran(query.query()) && query.next() ? query.value(0).toString() : QString();
}

// Answers yes or no, not a number: true as soon as one row is in any of the listed states,
// whatever its owner or version. Rows in 'error' count too, since their change is still unsent. A
// failed query gives false.
bool SyncRegistryStore::unsyncedCount()
{
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE sync_status IN ('pending_create','pending_update',"
                       "'pending_delete','syncing','online_reserved','error')"));
    return ran(query.query()) && query.next() && query.value(0).toLongLong() > 0;
}

// The column name cannot be bound, so it is put into the text in three places and must never come
// from outside data; the two callers below pass fixed names. On a conflict only that column
// changes, which keeps the other time of the same entity type.
bool SyncRegistryStore::setMetadataTime(const QString& column, const QString& entityType, const QString& time)
{
    if (entityType.isEmpty())
        return false;
    return db().executeInTransaction(
        QStringLiteral("INSERT INTO sync_metadata (entity_type, %1) VALUES (:entity_type, :time) ON "
                       "CONFLICT(entity_type) DO UPDATE SET %1 = excluded.%1")
            .arg(column),
        {{QStringLiteral("entity_type"), entityType}, {QStringLiteral("time"), time}});
}

bool SyncRegistryStore::setLastSyncTime(const QString& entityType, const QString& time)
{
    return setMetadataTime(QStringLiteral("last_sync_time"), entityType, time);
}

bool SyncRegistryStore::setLastFullSyncTime(const QString& entityType, const QString& time)
{
    return setMetadataTime(QStringLiteral("last_full_sync_time"), entityType, time);
}

// ---------------------------------------------------------------------------
// Failures, retries and recovery

void SyncRegistryStore::markError(const QString& entityType, const QString& localId, const QString& message)
{
    if (entityType.isEmpty() || localId.isEmpty())
        return;
    QVariantMap params = rowKey(entityType, localId);
    params.insert(QStringLiteral("error_message"), message.left(kMaxErrorLength));
    // previous_status is left alone, so the status saved by markSyncing survives and recoverErrors
    // can restore it. Until then, or until a new local change, pendingBatch passes over the row.
    db().executeInTransaction(QStringLiteral("UPDATE sync_registry SET sync_status = 'error', error_message = "
                                             ":error_message WHERE local_id = :local_id AND entity_type = "
                                             ":entity_type"),
                              params);
}

// Puts a row back into the queue with a delay. previousStatus must be one of the three pending
// statuses, because pendingBatch picks up no others. Payload and operation id are kept, so the
// next attempt repeats the same request.
void SyncRegistryStore::scheduleRetry(const QString& entityType, const QString& localId,
                                      const QString& previousStatus, bool countAttempt)
{
    if (entityType.isEmpty() || localId.isEmpty())
        return;
    // A counted failure at 10:00:00Z gives 10:00:10Z and raises retry_count from 2 to 3; an
    // uncounted one gives 10:00:30Z and leaves it at 2.
    const int delay = countAttempt ? kCountedRetryDelaySeconds : kUncountedRetryDelaySeconds;
    QVariantMap params = rowKey(entityType, localId);
    params.insert(QStringLiteral("status"), previousStatus);
    params.insert(QStringLiteral("increment"), countAttempt ? 1 : 0);
    params.insert(QStringLiteral("next_retry_at"), storedRetryTime(utils::Clock::now().addSecs(delay)));
    db().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET sync_status = :status, retry_count = retry_count + :increment, "
                       "next_retry_at = :next_retry_at, error_message = '' WHERE local_id = :local_id AND "
                       "entity_type = :entity_type"),
        params);
}

QDateTime SyncRegistryStore::earliestRetryTime()
{
    // Only times still ahead count, since pendingBatch already accepts the retry time of rows that
    // are due. The smallest text is also the earliest time, because storedRetryTime writes a
    // single UTC layout.
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT MIN(next_retry_at) FROM sync_registry WHERE owner_uid = :owner_uid AND data_version = "
                       ":data_version AND sync_status IN ('pending_create','pending_update','pending_delete') AND "
                       "next_retry_at > :now"),
        {{QStringLiteral("owner_uid"), m_ownerUid},
         {QStringLiteral("data_version"), m_dataVersion},
         {QStringLiteral("now"), retryNow()}});
    // MIN over no rows still returns one row, holding NULL, so next() alone does not show that
    // nothing is waiting. The invalid time returned here means just that.
    if (!ran(query.query()) || !query.next() || query.value(0).isNull())
        return QDateTime();
    const QDateTime time = QDateTime::fromString(query.value(0).toString(), Qt::ISODate);
    return time.isValid() ? time.toLocalTime() : QDateTime();
}

// Must run while no push is under way: it cannot tell a 'syncing' row left by an ended process
// from one being sent now and would queue the latter again. It covers the rows of all owners and
// versions.
bool SyncRegistryStore::recoverInterrupted()
{
    // The patient service marks the request of a create it sends online
    // itself; a mark that outlived its process (killed mid-call, or left
    // by an older version on a row that went to the push pass) would keep
    // the push pass from repairing that create's external-id conflict.
    if (!db().executeInTransaction(
            QStringLiteral("UPDATE sync_registry SET request_payload = json_remove(request_payload, "
                           "'$.__online_create') WHERE entity_type = 'patients' AND json_valid(request_payload) "
                           "AND json_type(request_payload, '$.__online_create') IS NOT NULL")))
        return false;
    // A reserved row goes back to the kind of request noted in request_status. Every value other
    // than 'pending_update', the empty text included, makes it a create.
    if (!db().executeInTransaction(
            QStringLiteral("UPDATE sync_registry SET sync_status = CASE WHEN request_status = 'pending_update' THEN "
                           "'pending_update' ELSE 'pending_create' END WHERE sync_status = 'online_reserved'")))
        return false;

    // pendingBatch passes over 'syncing' rows, so without this step a push cut short would not be
    // repeated. Payload and operation id are not touched, which lets the repeat go out as the same
    // operation.
    QList<RowStatus> rows;
    {
        quordb::KeptQuery query = db().executeKeptQuery(QStringLiteral(
            "SELECT local_id, entity_type, previous_status FROM sync_registry WHERE sync_status = 'syncing'"));
        if (!ran(query.query()))
            return false;
        while (query.next())
            rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
        // next() returns false both at the end and on an error. Without this test a list cut short
        // would pass for the complete one.
        if (query.lastError().isValid())
            return false;
    }
    for (const RowStatus& row : std::as_const(rows)) {
        QVariantMap params = rowKey(row.entityType, row.localId);
        // With no status saved there is nothing to restore, and the row is queued as a create.
        params.insert(QStringLiteral("status"), row.previousStatus.isEmpty() ? kPendingCreate : row.previousStatus);
        // Each row has a transaction of its own: after a failure the rows already restored stay
        // so, and the others are still 'syncing' for the next call.
        if (!db().executeInTransaction(QStringLiteral("UPDATE sync_registry SET sync_status = :status, "
                                                      "previous_status = '' WHERE local_id = :local_id AND "
                                                      "entity_type = :entity_type"),
                                       params))
            return false;
    }
    return true;
}

// Queues failed rows of all owners and versions again, except those with 'unverified_identity' as
// their previous status. Since this takes rows out of 'error', duplicateImportCandidates finds
// none of them afterwards; that recovery has to run first.
bool SyncRegistryStore::recoverErrors()
{
    QList<RowStatus> rows;
    {
        quordb::KeptQuery query = db().executeKeptQuery(
            QStringLiteral("SELECT local_id, entity_type, previous_status FROM sync_registry WHERE sync_status = "
                           "'error' AND COALESCE(previous_status,'') != 'unverified_identity'"));
        if (!ran(query.query()))
            return false;
        while (query.next())
            rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
        if (query.lastError().isValid())
            return false;
    }
    for (const RowStatus& row : std::as_const(rows)) {
        QVariantMap params = rowKey(row.entityType, row.localId);
        // The status saved by markSyncing before the failed attempt, so that a failed delete is
        // queued as a delete again and not as a create.
        params.insert(QStringLiteral("status"), row.previousStatus.isEmpty() ? kPendingCreate : row.previousStatus);
        // Unlike recoverInterrupted, this also clears the retry count and time, so the row starts
        // over and need not wait.
        if (!db().executeInTransaction(
                QStringLiteral("UPDATE sync_registry SET sync_status = :status, previous_status = '', error_message = "
                               "'', retry_count = 0, next_retry_at = '' WHERE local_id = :local_id AND entity_type = "
                               ":entity_type"),
                params))
            return false;
    }
    return true;
}

QList<SyncRegistryRecord> SyncRegistryStore::duplicateImportCandidates()
{
    QStringList ids;
    {
        // Selects creates of exam items that the server refused as a conflict or because the media
        // file is already linked. The item must still exist undeleted, have no server id, and hold
        // both a media id and a frozen request. Searching the payload for the marker leaves out
        // requests that were already given their second try.
        quordb::KeptQuery query = db().executeKeptQuery(
            QStringLiteral(
                "SELECT r.local_id FROM sync_registry r JOIN exam_items m ON m.id = r.local_id WHERE r.entity_type = "
                "'exam_items' AND r.sync_status = 'error' AND r.previous_status = 'pending_create' AND r.remote_id = 0 "
                "AND r.pending_media_id > 0 AND r.owner_uid = :owner_uid AND r.data_version = :data_version AND "
                "m.is_deleted = 0 AND r.operation_id != '' AND r.request_payload != '' AND instr(r.request_payload, "
                ":marker) = 0 AND (r.error_message = 'Conflict' OR instr(r.error_message, 'media file already linked "
                "to exam') > 0) LIMIT %1")
                .arg(kDuplicateCandidateLimit),
            {{QStringLiteral("owner_uid"), m_ownerUid},
             {QStringLiteral("data_version"), m_dataVersion},
             {QStringLiteral("marker"), kDuplicateMarker}});
        if (!ran(query.query()))
            return {};
        while (query.next())
            ids.append(query.value(0).toString());
    }
    // The full records are read after the query has ended. A row may have changed since it was
    // matched, which is why requeueDuplicateImport checks it again.
    QList<SyncRegistryRecord> records;
    for (const QString& id : std::as_const(ids))
        records.append(entry(QStringLiteral("exam_items"), id));
    return records;
}

bool SyncRegistryStore::requeueDuplicateImport(const SyncRegistryRecord& record)
{
    // Where upgradeSchema begins a transaction if isOwnerThread is false, this method refuses
    // instead. A record from another owner or version is refused too, as it must not be queued
    // under the current one.
    if (!db().isOwnerThread() || record.ownerUid != m_ownerUid || record.dataVersion != m_dataVersion)
        return false;
    const SyncRegistryRecord current = entry(QStringLiteral("exam_items"), record.localId);
    // The caller's record may be out of date. A difference in operation, revision, payload or
    // message means that the row has moved on since it was read, and writing the old payload back
    // would undo that.
    if (current.syncStatus != kError || current.previousStatus != kPendingCreate || current.remoteId != 0
        || current.pendingMediaId <= 0 || current.operationId != record.operationId
        || current.localRevision != record.localRevision || current.requestPayload != record.requestPayload
        || current.errorMessage != record.errorMessage)
        return false;

    QJsonObject payload = QJsonDocument::fromJson(record.requestPayload.toUtf8()).object();
    // A payload that is not a JSON object parses to an empty one and is refused here, as is a
    // request that already carries the marker.
    if (payload.isEmpty() || payload.contains(kDuplicateMarker))
        return false;
    payload.insert(kDuplicateMarker, true);

    QVariantMap params = rowKey(QStringLiteral("exam_items"), record.localId);
    params.insert(QStringLiteral("payload"),
                  QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
    // Operation id and pending_media_id stay, so the second try is the same operation with the
    // media id it already has; only the marker in the payload is new. Should it meet the same
    // conflict, the marker keeps it out of duplicateImportCandidates.
    return db().executeStatement(
        QStringLiteral("UPDATE sync_registry SET sync_status = 'pending_create', previous_status = '', retry_count = "
                       "0, next_retry_at = '', error_message = '', request_payload = :payload WHERE entity_type = "
                       ":entity_type AND local_id = :local_id"),
        params);
}
