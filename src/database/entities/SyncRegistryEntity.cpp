#include "database/entities/SyncRegistryEntity.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerSyncRegistryEntityMetaType()
{
    qRegisterMetaType<SyncRegistryEntity>("SyncRegistryEntity");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerSyncRegistryEntityMetaType)

SyncRegistryEntity::SyncRegistryEntity(QObject* parent)
    : QuorDBEntity(parent)
{
}

SyncRegistryEntity::~SyncRegistryEntity() = default;

void SyncRegistryEntity::setLocalId(const QString& localId)
{
    if (m_localId == localId)
        return;
    m_localId = localId;
    touchIfEnabled();
}

void SyncRegistryEntity::setEntityType(const QString& entityType)
{
    if (m_entityType == entityType)
        return;
    m_entityType = entityType;
    touchIfEnabled();
}

void SyncRegistryEntity::setRemoteId(qint64 remoteId)
{
    if (m_remoteId == remoteId)
        return;
    m_remoteId = remoteId;
    touchIfEnabled();
}

void SyncRegistryEntity::setSyncedAt(const QString& syncedAt)
{
    if (m_syncedAt == syncedAt)
        return;
    m_syncedAt = syncedAt;
    touchIfEnabled();
}
