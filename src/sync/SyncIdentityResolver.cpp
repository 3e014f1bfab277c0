/*
 * Translates between local and server ids by asking SyncRegistryStore on each call, so it holds no
 * mapping of its own that could go stale.
 */
#include "sync/SyncIdentityResolver.h"

#include "database/SyncRegistryStore.h"

namespace quordb {

SyncIdentityResolver& SyncIdentityResolver::instance()
{
    static SyncIdentityResolver resolver;
    return resolver;
}

QString SyncIdentityResolver::localIdForRemoteId(const QString& entityType, qint64 remoteId) const
{
    return SyncRegistryStore::instance().localIdForRemote(entityType, remoteId);
}

qint64 SyncIdentityResolver::remoteIdForLocalId(const QString& entityType, const QString& localId) const
{
    // An empty type or id cannot name a record, so 0 is returned without a lookup.
    if (entityType.isEmpty() || localId.isEmpty())
        return 0;
    return SyncRegistryStore::instance().remoteIdForLocal(entityType, localId);
}

}  // namespace quordb
