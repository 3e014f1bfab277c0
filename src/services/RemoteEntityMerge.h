#pragma once

#include "database/QuorDBManager.h"
#include "database/QuorDBSyncDao.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/SyncRegistryStore.h"

#include <QDebug>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quordb {

// The one rule by which a record read from the server is written into the
// local cache, for every table whose rows are pulled record by record.
//
// Runs inside the caller's open transaction (`guard`) and never commits or
// rolls back itself: false tells the caller to roll back the whole unit it
// is applying (a page, a record). The server's copy replaces the local row
// only while the row carries no local work the server has not confirmed
// (registry row "synced" without a frozen request); otherwise the local row
// wins and is only stamped with the pull's batch id. A row waiting for its
// deletion and a server id mapped to a row that is gone are refused. A
// synced row whose parent changed on the server follows it (row and registry
// link are re-parented); one with local work keeps its parent, so a moved
// record never fails the page it arrives on.
//
// `entity` comes in with the server's values (its id empty unless the
// caller knows the local id) and leaves with what the local store holds.
// The change notification (entitySaved for a new row, entityUpdated for a
// changed one) is queued on the guard and emitted after its commit, unless
// the DAO is gone or the database was closed meanwhile.
//
// `parentKnownLive`: the caller has established, inside this transaction,
// that the entity's parent is live and belongs to the current registry
// context (what the DAO's isParentLive answers), for example for the media
// of an exam it stored just before; the check is then not read again.
template <typename T>
bool applyRemoteEntity(QuorDBSyncDao<T>& dao, QuorDBTransactionGuard& guard, T& entity, qint64 remoteId,
                       qint64 batchId, const std::function<bool(T&)>& hook = {}, bool parentKnownLive = false)
{
    QuorDBManager& db = QuorDBManager::instance();
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    const QString type = dao.tableName();
    if (!guard.isActive() || remoteId < 1 || entity.isDeleted() || (!parentKnownLive && !dao.isParentLive(entity))
        || !isValidSqlIdentifier(type))
        return false;

    const auto ran = [](const QSqlQuery& query) { return query.isActive() && !query.lastError().isValid(); };
    const auto stampBatch = [&](const QString& id) {
        if (batchId < 1 || type == QLatin1String("hospital_info"))
            return true;
        return db.executeStatement(QStringLiteral("UPDATE %1 SET sync_batch_id = :batch WHERE id = :id").arg(type),
                                   {{QStringLiteral("batch"), batchId}, {QStringLiteral("id"), id}});
    };

    QString localId;
    {
        KeptQuery query = db.executeKeptQuery(
            // "remote_id > 0" lets SQLite use the partial index of server ids;
            // without it every lookup walks all rows of the type.
            QStringLiteral("SELECT local_id FROM sync_registry WHERE entity_type = :type AND remote_id = :remote AND "
                           "remote_id > 0"),
            {{QStringLiteral("type"), type}, {QStringLiteral("remote"), remoteId}});
        if (!ran(query.query()))
            return false;
        localId = query.next() ? query.value(0).toString() : entity.id();
    }

    // Only made when there is a row to read: an empty entity is costly.
    std::optional<T> local;
    if (!localId.isEmpty()) {
        local.emplace(dao.findById(localId));
        if (local->id().isEmpty())
            local.reset();
    }
    const bool hadLocal = local.has_value();

    if (!hadLocal) {
        if (localId.isEmpty()) {
            localId = generateEntityId();
        } else {
            // The server id maps to a row that no longer exists, or the
            // caller's id is taken in the registry: not ours to recreate.
            KeptQuery query = db.executeKeptQuery(
                QStringLiteral("SELECT 1 FROM sync_registry WHERE entity_type = :type AND local_id = :id"),
                {{QStringLiteral("type"), type}, {QStringLiteral("id"), localId}});
            if (!ran(query.query()) || query.next())
                return false;
        }
    } else {
        const SyncRegistryRecord row = registry.entry(type, localId);
        const QString pendingDelete = QStringLiteral("pending_delete");
        if (local->isDeleted() || row.syncStatus == pendingDelete || row.previousStatus == pendingDelete
            || row.remoteId != remoteId)
            return false;
        const bool reparented = dao.parentLocalId(*local) != dao.parentLocalId(entity);
        if (row.syncStatus != QLatin1String("synced") || !row.requestPayload.isEmpty()) {
            // Local work the server has not confirmed wins, also over a new
            // parent on the server; the push settles it.
            if (reparented)
                qInfo().noquote() << "Pulled" << type << localId
                                  << "moved to another parent on the server; keeping the local change";
            entity = *local;
            if (!stampBatch(localId))
                return false;
            return hook ? hook(entity) : true;
        }
    }

    entity.setId(localId);
    // A new row differs and changes; an existing one is compared.
    bool differs = true;
    bool changed = true;
    if (hadLocal) {
        QVariantMap localMap = local->toVariantMap();
        QVariantMap incomingMap = entity.toVariantMap();
        differs = localMap != incomingMap;
        localMap.remove(QStringLiteral("sync_batch_id"));
        incomingMap.remove(QStringLiteral("sync_batch_id"));
        changed = localMap != incomingMap;
    }

    if (differs && !dao.saveOrUpdate(entity))
        return false;
    if (!registry.upsertSynced(type, localId, remoteId, dao.parentEntityType(), dao.parentLocalId(entity)))
        return false;
    if (!stampBatch(localId))
        return false;
    if (hook && !hook(entity))
        return false;
    if (changed) {
        QPointer<QuorDBDaoBase> target(&dao);
        const quint64 generation = db.databaseGeneration();
        const bool existed = hadLocal;
        const QString id = localId;
        if (!guard.addAfterCommit([target, generation, existed, id] {
                if (!target || QuorDBManager::instance().databaseGeneration() != generation)
                    return;
                if (existed)
                    emit target->entityUpdated(id);
                else
                    emit target->entitySaved(id);
            }))
            return false;
    }
    return true;
}

}  // namespace quordb
