/*
 * Forwards the DAO templates' post-commit calls to SyncEngineLink.
 */
#include "database/QuorDBSyncDao.h"

namespace quordb {

namespace detail {

void announceLocalChange()
{
    SyncEngineLink::announceLocalChange();
}

void wakeSyncEngine()
{
    // Callers store the sync callback first, so the outcome finds it.
    SyncEngineLink::wakeEngine();
}

}  // namespace detail

}  // namespace quordb
