#pragma once

#include "SyncFixture.h"

#include "sync/BackgroundScanCoordinator.h"
#include "database/BackgroundScanStore.h"

// The engine's background scan as the scan tests look at it.
namespace synctest {

inline quordb::BackgroundScanCoordinator& coordinator()
{
    return *engine().scanCoordinator();
}

// The scan state as last stored.
inline BackgroundScanState storedState()
{
    BackgroundScanState state;
    bool found = false;
    BackgroundScanStore::instance().loadState(state, found);
    return state;
}

}  // namespace synctest
