#pragma once

#include "database/LocalFileCleanup.h"
#include "database/QuorDBDao.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/QuorDBSyncTypes.h"
#include "database/SyncEngineLink.h"
#include "database/SyncRegistryStore.h"
#include "database/SyncServerReplies.h"  // isRemoteNotFound

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMetaObject>
#include <QPointer>

#include <functional>

namespace quordb {

namespace detail {
// After a committed local write: remote reads begun before it are stale.
void announceLocalChange();
// Queues a push pass when the engine has a ready cache and is online; the
// pass starts after the writing call has returned.
void wakeSyncEngine();
}  // namespace detail

// A DAO of a table that is pushed to the server. Its writes store the row
// and the row's sync registry entry in one local transaction, announce the
// change, wake the sync engine and keep the caller's callback until the
// first push outcome of that row. On construction it hands the engine its
// push, payload and purge callbacks under its table name and listens for
// the push outcomes.
//
// GUI thread only (the thread that owns the database connection). The
// writes open their own transaction, so they fail while another one is open.
template <typename T>
class QuorDBSyncDao : public QuorDBDao<T>
{
public:
    // Told the outcome of a write: a local failure at once, otherwise the
    // first push outcome of the row (message empty on success, "Sync
    // failed" otherwise). May be empty.
    using SyncCallback = std::function<void(bool ok, const QString& message)>;
    // Extra work of the caller inside the write's transaction; false rolls
    // the write back. May be empty.
    using BeforeCommit = std::function<bool()>;

    // `tableName` overrides T's table; it is needed here because the
    // registration happens before a subclass's constructor body runs.
    explicit QuorDBSyncDao(const QString& tableName = QString(), QObject* parent = nullptr);
    ~QuorDBSyncDao() override = default;

    // Records the write as activity of the row's parent, inside every create
    // (useEntityTime true) and update (false) transaction, after the
    // registry row is written; false aborts the write.
    virtual bool recordParentActivity(const T& entity, bool useEntityTime)
    {
        Q_UNUSED(entity);
        Q_UNUSED(useEntityTime);
        return true;
    }
    // The same for a delete, inside its transaction while the stored row is
    // still live; false aborts the delete.
    virtual bool recordParentActivity(const T& entity)
    {
        Q_UNUSED(entity);
        return true;
    }
    // Pushes one entity; reports through the completion exactly once.
    virtual void syncToRemote(T& entity, QuorDBSyncOperation operation, qint64 pendingMediaId,
                              const QString& operationId, QuorDBSyncCompletion completion) = 0;
    // Table and local id of the row a row of this table depends on.
    virtual QString parentEntityType() const { return QString(); }
    virtual QString parentLocalId(const T& entity) const
    {
        Q_UNUSED(entity);
        return QString();
    }

    // Inserts a new row (an empty id is filled in) with a "pending_create"
    // registry row.
    bool createWithSync(T& entity, SyncCallback callback, BeforeCommit beforeCommit = {});
    bool createWithSync(T& entity) { return createWithSync(entity, SyncCallback(), BeforeCommit()); }
    // Rewrites a live row (updatedAt moves to now) and marks its registry
    // row changed.
    bool updateWithSync(T& entity, SyncCallback callback, BeforeCommit beforeCommit = {});
    bool updateWithSync(T& entity) { return updateWithSync(entity, SyncCallback(), BeforeCommit()); }
    // Soft-deletes the row with "pending_delete" while the server has it or
    // a request for it is in flight; otherwise purges it at once.
    bool deleteWithSync(const QString& localId, SyncCallback callback);
    bool deleteWithSync(const QString& localId) { return deleteWithSync(localId, SyncCallback()); }

    // Hard-deletes one row, what hangs on it and its registry rows, inside
    // the caller's open transaction; queues the subtree's media files.
    virtual bool purgeLocalRow(const QString& localId);
    // The same in a transaction of its own, then entityDeleted, the change
    // announcement and the sweep of the queued files.
    virtual bool purgeLocal(const QString& localId);

    // Whether the entity's parent row is live and belongs to the current
    // sync context (for an exam parent: its patient too). True without a
    // parent type.
    bool hasLiveParent(const T& entity);
    bool isParentLive(const T& entity) { return hasLiveParent(entity); }

    QString syncCallbackKey(const QString& localId) const { return this->tableName() + QLatin1Char(':') + localId; }
    bool hasPendingSyncCallback(const QString& localId) const
    {
        return m_pendingSyncCallbacks.contains(syncCallbackKey(localId));
    }

protected:
    // Keeps the callback until the first push outcome of the row; a later
    // write of the same row replaces it (the replaced one is never called).
    void holdSyncCallback(const QString& localId, SyncCallback callback)
    {
        if (callback)
            m_pendingSyncCallbacks.insert(syncCallbackKey(localId), std::move(callback));
    }

    void handleEntitySynced(const QString& entityType, const QString& localId, bool success);
    void dispatchPush(const QString& localId, QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, const QuorDBSyncCompletion& completion);
    QString buildPayload(const QString& localId);

    QMap<QString, SyncCallback> m_pendingSyncCallbacks;

private:
    // Rolls back, tells the callback and answers false.
    static bool refuse(QuorDBTransactionGuard& guard, const SyncCallback& callback, const QString& message)
    {
        guard.rollback();
        if (callback)
            callback(false, message);
        return false;
    }
    // Post-commit effects of a write whose callback waits for the push.
    void finishPendingWrite(const QString& localId, void (QuorDBDaoBase::*signal)(const QString&),
                            SyncCallback callback)
    {
        detail::announceLocalChange();
        emit(this->*signal)(localId);
        holdSyncCallback(localId, std::move(callback));
        detail::wakeSyncEngine();
    }
};

// ---------------------------------------------------------------------------

template <typename T>
QuorDBSyncDao<T>::QuorDBSyncDao(const QString& tableName, QObject* parent)
    : QuorDBDao<T>(parent)
{
    this->m_tableName = tableName;
    // The engine outlives the DAOs that are destroyed early (tests, a
    // replaced registration): the callbacks check that the DAO still exists.
    QPointer<QuorDBDaoBase> self(this);
    auto* dao = this;
    SyncEngineLink::registerHandlers(
        this->tableName(),
        [self, dao](const QString& localId, QuorDBSyncOperation operation, qint64 pendingMediaId,
                    const QString& operationId, QuorDBSyncCompletion completion) {
            if (!self) {
                if (completion)
                    completion(false, QStringLiteral("Sync handler unavailable"), true, {});
                return;
            }
            dao->dispatchPush(localId, operation, pendingMediaId, operationId, completion);
        },
        [self, dao](const QString& localId) { return self ? dao->buildPayload(localId) : QString(); },
        [self, dao](const QString& localId) { return self ? dao->purgeLocal(localId) : false; });
    QObject::connect(&SyncOutcomes::instance(), &SyncOutcomes::entitySynced, this,
                     [this](const QString& entityType, const QString& localId, bool success) {
                         handleEntitySynced(entityType, localId, success);
                     });
}

template <typename T>
bool QuorDBSyncDao<T>::createWithSync(T& entity, SyncCallback callback, BeforeCommit beforeCommit)
{
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return refuse(guard, callback, QStringLiteral("Failed to start local transaction"));
    if (entity.isDeleted() || !entity.isValid() || !hasLiveParent(entity))
        return refuse(guard, callback, QStringLiteral("Invalid entity or deleted parent"));
    if (entity.id().isEmpty())
        entity.setId(generateEntityId());

    const QString table = this->tableName();
    const QString id = entity.id();
    {
        // A soft-deleted row with this id, or a registry row of any owner
        // or data version, also holds the identity.
        quordb::KeptQuery query = this->db().executeKeptQuery(
            QStringLiteral("SELECT 1 FROM %1 WHERE id = :id UNION ALL SELECT 1 FROM sync_registry WHERE entity_type "
                           "= :type AND local_id = :id LIMIT 1")
                .arg(table),
            {{QStringLiteral("id"), id}, {QStringLiteral("type"), table}});
        if (!query.isActive() || query.lastError().isValid() || query.next())
            return refuse(guard, callback, QStringLiteral("Local entity identity already exists"));
    }

    const QVariantMap map = this->entityToMap(entity);
    const QString sql = this->buildInsertSql(map);
    const bool written = !sql.isEmpty() && this->db().executeStatement(sql, map)
                         && SyncRegistryStore::instance().registerPendingCreate(table, id, parentEntityType(),
                                                                                parentLocalId(entity), true)
                         && recordParentActivity(entity, true) && (!beforeCommit || beforeCommit()) && guard.commit();
    if (!written)
        return refuse(guard, callback, QStringLiteral("Failed to save to local database"));

    finishPendingWrite(id, &QuorDBDaoBase::entitySaved, std::move(callback));
    return true;
}

template <typename T>
bool QuorDBSyncDao<T>::updateWithSync(T& entity, SyncCallback callback, BeforeCommit beforeCommit)
{
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return refuse(guard, callback, QStringLiteral("Failed to start local transaction"));

    const QString table = this->tableName();
    const QString id = entity.id();
    const QString refused = QStringLiteral("Entity or parent has been deleted or changed");
    if (id.isEmpty())
        return refuse(guard, callback, refused);
    const T stored = this->findById(id);
    const SyncRegistryRecord row = SyncRegistryStore::instance().entry(table, id);
    const QString pendingDelete = QStringLiteral("pending_delete");
    if (stored.id().isEmpty() || stored.isDeleted() || entity.isDeleted() || !entity.isValid()
        || row.syncStatus == pendingDelete || row.previousStatus == pendingDelete || !hasLiveParent(entity)
        || parentLocalId(entity) != parentLocalId(stored))
        return refuse(guard, callback, refused);

    entity.touch();
    const bool written = this->saveOrUpdate(entity) && SyncRegistryStore::instance().markLocalChange(table, id, true)
                         && recordParentActivity(entity, false) && (!beforeCommit || beforeCommit()) && guard.commit();
    if (!written)
        return refuse(guard, callback, QStringLiteral("Failed to update local database"));

    finishPendingWrite(id, &QuorDBDaoBase::entityUpdated, std::move(callback));
    return true;
}

template <typename T>
bool QuorDBSyncDao<T>::deleteWithSync(const QString& localId, SyncCallback callback)
{
    const QString failed = QStringLiteral("Failed to delete from local database");
    QuorDBTransactionGuard guard;
    if (!guard.isActive() || localId.isEmpty())
        return refuse(guard, callback, failed);

    const QString table = this->tableName();
    bool rowExists = false;
    bool registryExists = false;
    {
        quordb::KeptQuery query = this->db().executeKeptQuery(
            QStringLiteral("SELECT EXISTS(SELECT 1 FROM %1 WHERE id=:id), EXISTS(SELECT 1 FROM sync_registry WHERE "
                           "entity_type=:type AND local_id=:id)")
                .arg(table),
            {{QStringLiteral("id"), localId}, {QStringLiteral("type"), table}});
        if (!query.isActive() || query.lastError().isValid() || !query.next())
            return refuse(guard, callback, failed);
        rowExists = query.value(0).toBool();
        registryExists = query.value(1).toBool();
    }
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    const SyncRegistryRecord row = registry.entry(table, localId);
    const T stored = rowExists ? this->findById(localId) : T();
    if ((rowExists && stored.id().isEmpty()) || (registryExists && row.localId.isEmpty()))
        return refuse(guard, callback, failed);

    if (!rowExists && !registryExists) {
        // Already gone: nothing to announce, nothing to push.
        const bool committed = guard.commit();
        if (callback)
            callback(committed, committed ? QString() : failed);
        return committed;
    }
    if (!registry.isInCurrentContext(table, localId, true))
        return refuse(guard, callback, failed);
    const bool live = rowExists && !stored.isDeleted();
    if (live && !recordParentActivity(stored))
        return refuse(guard, callback, failed);

    if (row.remoteId > 0 || !row.requestPayload.isEmpty()) {
        // The server has the row, or a request for it is in flight: the row
        // stays (soft-deleted) until the server confirmed the delete. The
        // descendants' pending work is dropped; the server removes them
        // together with the row. A row that is already soft-deleted is not
        // deleted a second time.
        const bool marked = (!live || this->removeById(localId, false))
                            && cascadeDeleteChildren(table, localId, false, false)
                            && registry.removeChildren(table, localId, true)
                            && registry.markPendingDelete(table, localId, true) && guard.commit();
        if (!marked)
            return refuse(guard, callback, failed);
        finishPendingWrite(localId, &QuorDBDaoBase::entityDeleted, std::move(callback));
        return true;
    }

    // Never pushed: gone at once, and the server never hears of it.
    if (!purgeLocalRow(localId) || !guard.commit())
        return refuse(guard, callback, failed);
    detail::announceLocalChange();
    emit this->entityDeleted(localId);
    sweepCacheRootFileCleanup();
    if (callback)
        callback(true, QString());
    return true;
}

template <typename T>
bool QuorDBSyncDao<T>::purgeLocalRow(const QString& localId)
{
    if (localId.isEmpty())
        return false;
    const QString table = this->tableName();
    if (!cascadeDeleteChildren(table, localId, true, true))
        return false;
    if (!this->removeById(localId, true))
        return false;
    // Registry rows that name this row as parent, of tables the cascade does
    // not list.
    if (!SyncRegistryStore::instance().removeChildren(table, localId, true))
        return false;
    return this->db().executeStatement(
        QStringLiteral("DELETE FROM sync_registry WHERE entity_type = :type AND local_id = :id"),
        {{QStringLiteral("type"), table}, {QStringLiteral("id"), localId}});
}

template <typename T>
bool QuorDBSyncDao<T>::purgeLocal(const QString& localId)
{
    QuorDBTransactionGuard guard;
    if (!guard.isActive() || !purgeLocalRow(localId))
        return false;
    if (!guard.commit())
        return false;
    emit this->entityDeleted(localId);
    detail::announceLocalChange();
    sweepCacheRootFileCleanup();
    return true;
}

template <typename T>
bool QuorDBSyncDao<T>::hasLiveParent(const T& entity)
{
    const QString type = parentEntityType();
    if (type.isEmpty())
        return true;
    const QString parentId = parentLocalId(entity);
    if (parentId.isEmpty() || !isValidSqlIdentifier(type))
        return false;
    const bool examParent = type == QLatin1String("exams");
    QString patientId;
    {
        quordb::KeptQuery query = this->db().executeKeptQuery(
            examParent ? QStringLiteral("SELECT e.id, e.patient_id FROM exams e JOIN patients p ON p.id = e.patient_id "
                                        "WHERE e.id = :id AND e.is_deleted = 0 AND p.is_deleted = 0")
                       : QStringLiteral("SELECT id, '' FROM %1 WHERE id = :id AND is_deleted = 0").arg(type),
            {{QStringLiteral("id"), parentId}});
        if (!query.isActive() || query.lastError().isValid() || !query.next())
            return false;
        patientId = query.value(1).toString();
    }
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    if (!registry.isInCurrentContext(type, parentId, true))
        return false;
    return !examParent || registry.isInCurrentContext(QStringLiteral("patients"), patientId, true);
}

template <typename T>
void QuorDBSyncDao<T>::handleEntitySynced(const QString& entityType, const QString& localId, bool success)
{
    if (entityType != this->tableName())
        return;
    const SyncCallback callback = m_pendingSyncCallbacks.take(syncCallbackKey(localId));
    if (callback)
        callback(success, success ? QString() : QStringLiteral("Sync failed"));
}

template <typename T>
void QuorDBSyncDao<T>::dispatchPush(const QString& localId, QuorDBSyncOperation operation, qint64 pendingMediaId,
                                    const QString& operationId, const QuorDBSyncCompletion& completion)
{
    T entity = localId.isEmpty() ? T() : this->findById(localId);
    const bool found = !entity.id().isEmpty();
    // Every attempt of one operation sends what was frozen at its first
    // attempt; an edit made meanwhile is the next operation.
    const SyncRegistryRecord row = SyncRegistryStore::instance().entry(this->tableName(), localId);
    if (!row.requestPayload.isEmpty()) {
        const QJsonDocument frozen = QJsonDocument::fromJson(row.requestPayload.toUtf8());
        if (frozen.isObject())
            entity.fromVariantMap(frozen.object().toVariantMap());
    }
    if (found || operation == QuorDBSyncOperation::Delete) {
        // A delete may outlive its row; the handler still needs the id.
        if (entity.id().isEmpty())
            entity.setId(localId);
        syncToRemote(entity, operation, pendingMediaId, operationId, completion);
        return;
    }
    if (completion)
        completion(false, QStringLiteral("Entity not found"), false, {});
}

template <typename T>
QString QuorDBSyncDao<T>::buildPayload(const QString& localId)
{
    const T entity = localId.isEmpty() ? T() : this->findById(localId);
    // Nothing to freeze for a row that is gone.
    if (entity.id().isEmpty())
        return QString();
    const QJsonObject object = QJsonObject::fromVariantMap(entity.toVariantMap());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace quordb
