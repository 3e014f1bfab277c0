#pragma once

#include <QtGlobal>

namespace quordb {

// Batch ids of full reads. A read that replaces a table's rows from the
// server stamps every row it delivers with its batch id and afterwards
// purges the rows stamped with a smaller one; so each newer read must get a
// larger id than every read before it, whatever the wall clock does (a
// clock set back must never let an older read's clean-up purge the rows a
// newer one delivered). This is the one source of those ids, for the
// patient, favourite and template reads and the background scan alike.
//
// The id is `nowMs`, but always above the last id handed out for the open
// cache and, after the cache was (re)opened, above every batch id stored in
// it (rows' sync_batch_id and the background scan's cycle start). GUI
// thread, like every other use of the cache.
qint64 nextSyncBatchId(qint64 nowMs);
// The same with the program's clock (utils::Clock).
qint64 nextSyncBatchId();

}  // namespace quordb
