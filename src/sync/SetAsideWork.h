#pragma once

#include <QString>

namespace quordb {

// What bringing unsent work back from a cache that was set aside achieved.
struct ReturnedWork
{
    bool attached = false;  // the copy could be read at all
    int returned = 0;       // records back in the open cache with their sync state
    int notReturned = 0;    // records with unsent work that the open cache refuses
};

// With a fresh cache open and no transaction running: every record of the
// copy at `copyPath` whose registry row holds unsent work (anything but
// "synced") comes back into the open cache with its registry row and the
// rows it needs (its parents, a patient's visibility rows, a capture's
// session), each record on its own, so the push sends it as usual. A
// record the open cache refuses (a constraint of the current layout, a
// parent that is missing from the copy too) stays only in the copy and is
// counted in notReturned.
ReturnedWork returnUnsentWork(const QString& copyPath);

// Registry rows of the open cache that hold unsent work (anything but
// "synced"); -1 when the cache cannot be read.
int unsentRecordCount();

}  // namespace quordb
