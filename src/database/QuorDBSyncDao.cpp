#include "database/QuorDBSyncDao.h"

namespace quordb {

namespace detail {

void announceLocalChange()
{
    QuorDBSyncManager::instance().invalidateRemoteReads();
}

void wakeSyncEngine()
{
    QuorDBSyncManager& engine = QuorDBSyncManager::instance();
    if (engine.isCacheReady() && engine.isOnline())
        QMetaObject::invokeMethod(&engine, "triggerProcess", Qt::QueuedConnection);
}

}  // namespace detail

}  // namespace quordb
