#pragma once

#include <QString>
#include <QtGlobal>

// One sync_registry row by value. A default record (empty texts, zeros,
// false) stands for "no row".
struct SyncRegistryRecord
{
    QString localId;
    QString entityType;
    qint64 remoteId = 0;
    QString syncStatus;
    QString parentEntityType;
    QString parentLocalId;
    QString errorMessage;
    int retryCount = 0;
    // Local time, ISO 8601 to the second without offset; empty means at once.
    QString nextRetryAt;
    qint64 pendingMediaId = 0;
    QString syncedAt;
    QString previousStatus;
    qint64 ownerUid = 0;
    QString dataVersion;
    QString operationId;
    qint64 localRevision = 0;
    qint64 requestRevision = 0;
    QString requestStatus;
    QString requestPayload;
    bool remoteDeleteConfirmed = false;
};
