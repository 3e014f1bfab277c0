#pragma once

#include "database/SyncRegistryRecord.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

// The store of the sync_registry, sync_metadata and local_file_cleanup
// tables: one registry row for every synchronised local record, and the
// rules by which a row moves between its statuses. The DAOs write the row in
// the same transaction as the record; the push pass freezes, dispatches and
// acknowledges through it.
//
// Writes taking `insideTransaction` join the caller's open transaction when
// it is true (and fail without effect outside one), and run in a
// transaction of their own when it is false and none is open.
// Context-guarded writes refuse while no owner is set and stamp the owner
// uid and data version of the context on the rows they create or mark.
//
// Retry times are kept in the database as UTC text, so comparisons survive
// changes of the local UTC offset; readers get them back as local time.
//
// One instance, used on the database thread; no lock of its own: lost
// updates are prevented inside the statements.
class SyncRegistryStore
{
public:
    static SyncRegistryStore& instance();

    // Registry context: owner user id and trimmed data version.
    void setContext(qint64 ownerUid, const QString& dataVersion);
    qint64 ownerUid() const { return m_ownerUid; }
    QString dataVersion() const { return m_dataVersion; }

    // Schema.
    bool createTables();
    // The name under which the schema migrations know the step above.
    bool createRegistryTable() { return createTables(); }
    bool createMetadataTable();
    bool upgradeSchema();

    // Local changes, recorded by the DAOs inside the record's transaction.
    bool registerPendingCreate(const QString& entityType, const QString& localId, const QString& parentEntityType,
                               const QString& parentLocalId, bool insideTransaction);
    bool markLocalChange(const QString& entityType, const QString& localId, bool insideTransaction);
    bool markPendingDelete(const QString& entityType, const QString& localId, bool insideTransaction);
    bool removeChildren(const QString& entityType, const QString& localId, bool insideTransaction);
    // The flag does not change the read.
    bool isInCurrentContext(const QString& entityType, const QString& localId, bool insideTransaction = false);

    // Server reads, inside the caller's transaction.
    bool upsertSynced(const QString& entityType, const QString& localId, qint64 remoteId,
                      const QString& parentEntityType, const QString& parentLocalId);

    // Pushing.
    QList<SyncRegistryRecord> pendingBatch(const QString& entityType, bool includeMediaCreates, bool includeOthers);
    // SQL condition on a registry row aliased r: the row may be sent now.
    static QString dispatchableCondition(const QString& entityType);
    bool isDispatchable(const QString& entityType, const QString& localId);
    QString operationId(const QString& entityType, const QString& localId);
    bool freezeRequestPayload(const QString& entityType, const QString& localId, const QString& payload);
    bool markSyncing(const QString& entityType, const QString& localId);
    bool isOperationCurrent(const QString& entityType, const QString& localId, const QString& operationId);
    bool updateRequestPayload(const QString& entityType, const QString& localId, const QString& operationId,
                              const QString& payload);
    bool setRemoteId(const QString& entityType, const QString& localId, const QString& operationId, qint64 remoteId);
    bool setPendingMediaId(const QString& entityType, const QString& localId, qint64 mediaId);
    bool acknowledge(const SyncRegistryRecord& record);
    bool confirmRemoteDelete(const SyncRegistryRecord& record);
    bool resetRequestState(const SyncRegistryRecord& record);

    // Reads.
    SyncRegistryRecord entry(const QString& entityType, const QString& localId);
    QString localIdForRemote(const QString& entityType, qint64 remoteId);
    qint64 remoteIdForLocal(const QString& entityType, const QString& localId);
    QString syncStatus(const QString& entityType, const QString& localId);
    // True when at least one row, of any owner, is not synced.
    bool unsyncedCount();
    bool hasUnsyncedWork() { return unsyncedCount(); }
    bool setLastSyncTime(const QString& entityType, const QString& time);
    bool setLastFullSyncTime(const QString& entityType, const QString& time);

    // Failures, retries and recovery.
    void markError(const QString& entityType, const QString& localId, const QString& message);
    void scheduleRetry(const QString& entityType, const QString& localId, const QString& previousStatus,
                       bool countAttempt);
    // Local time of the next retry due in the future; invalid when none.
    QDateTime earliestRetryTime();
    bool recoverInterrupted();
    bool recoverErrors();
    QList<SyncRegistryRecord> duplicateImportCandidates();
    bool requeueDuplicateImport(const SyncRegistryRecord& record);

    // Stored form of a retry time (UTC, ISO 8601 to the second, "Z"), and
    // its local reading (ISO 8601 to the second, no offset).
    static QString storedRetryTime(const QDateTime& time);
    static QString localRetryTime(const QString& stored);

private:
    SyncRegistryStore() = default;

    bool removeChildrenOf(const QString& entityType, const QString& localId, bool insideTransaction,
                          QSet<QString>& visited);
    bool setMetadataTime(const QString& column, const QString& entityType, const QString& time);
    // The row's key with the owner and data version every write is stamped with.
    QVariantMap contextKey(const QString& entityType, const QString& localId) const;

    qint64 m_ownerUid = 0;
    QString m_dataVersion;
};
