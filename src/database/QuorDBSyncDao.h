#pragma once

#include "database/QuorDBDao.h"
#include "database/QuorDBTransactionGuard.h"
#include "sync/QuorDBSyncManager.h"
#include "sync/QuorDBSyncTypes.h"
#include "sync/SyncRegistryStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointer>

#include <functional>

namespace quordb {

// A DAO of a table that is pushed to the server. On construction it hands
// the sync engine its push, payload and purge callbacks under its table name
// and listens for the push outcomes, so that a caller's callback can wait
// for the first outcome of the row it wrote.
template <typename T>
class QuorDBSyncDao : public QuorDBDao<T>
{
public:
    // Called once with the push outcome of the row a caller wrote; the
    // message is empty on success and "Sync failed" otherwise.
    using SyncCallback = std::function<void(bool ok, const QString& message)>;

    // `tableName` overrides T's table; it is needed here because the
    // registration happens before a subclass's constructor body runs.
    explicit QuorDBSyncDao(const QString& tableName = QString(), QObject* parent = nullptr);
    ~QuorDBSyncDao() override = default;

    // A table whose rows belong to a patient records writes as activity of
    // that patient; false makes the write fail and roll back.
    virtual bool recordParentActivity(const T& entity, bool useEntityTime)
    {
        Q_UNUSED(entity);
        Q_UNUSED(useEntityTime);
        return true;
    }
    virtual bool recordParentActivity(const T& entity)
    {
        Q_UNUSED(entity);
        return true;
    }
    // Pushes one entity; reports through the completion exactly once.
    virtual void syncToRemote(T& entity, QuorDBSyncOperation operation, qint64 pendingMediaId,
                              const QString& operationId, QuorDBSyncCompletion completion) = 0;
    // Table and local id of the row a registry row of this table depends on.
    virtual QString parentEntityType() const { return QString(); }
    virtual QString parentLocalId(const T& entity) const
    {
        Q_UNUSED(entity);
        return QString();
    }

    // Hard-deletes one row, what hangs on it and its registry row, inside
    // the caller's open transaction.
    virtual bool purgeLocalRow(const QString& localId);
    // The same in a transaction of its own; emits entityDeleted.
    virtual bool purgeLocal(const QString& localId);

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
    QuorDBSyncManager& engine = QuorDBSyncManager::instance();
    engine.registerSyncHandler(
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
    QObject::connect(&engine, &QuorDBSyncManager::entitySynced, this,
                     [this](const QString& entityType, const QString& localId, bool success) {
                         handleEntitySynced(entityType, localId, success);
                     });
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
    T entity = this->findById(localId);
    const bool found = !entity.id().isEmpty();
    // A retried push sends exactly what was frozen for it.
    const SyncRegistryRecord row = SyncRegistryStore::instance().entry(this->tableName(), localId);
    if (!row.requestPayload.isEmpty()) {
        const QJsonDocument frozen = QJsonDocument::fromJson(row.requestPayload.toUtf8());
        if (frozen.isObject())
            entity.fromVariantMap(frozen.object().toVariantMap());
    }
    if (found || operation == QuorDBSyncOperation::Delete) {
        syncToRemote(entity, operation, pendingMediaId, operationId, completion);
        return;
    }
    if (completion)
        completion(false, QStringLiteral("Entity not found"), false, {});
}

template <typename T>
QString QuorDBSyncDao<T>::buildPayload(const QString& localId)
{
    const T entity = this->findById(localId);
    // Nothing to freeze for a row that is gone.
    if (entity.id().isEmpty())
        return QString();
    const QJsonObject object = QJsonObject::fromVariantMap(entity.toVariantMap());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

template <typename T>
bool QuorDBSyncDao<T>::purgeLocalRow(const QString& localId)
{
    if (localId.isEmpty())
        return false;
    if (!this->removeById(localId, true))
        return false;
    // Registry rows of the removed children go with them.
    if (!SyncRegistryStore::instance().removeChildren(this->tableName(), localId, true))
        return false;
    return QuorDBManager::instance().executeStatement(
        QStringLiteral("DELETE FROM sync_registry WHERE entity_type = :type AND local_id = :id"),
        {{QStringLiteral("type"), this->tableName()}, {QStringLiteral("id"), localId}});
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
    return true;
}

}  // namespace quordb
