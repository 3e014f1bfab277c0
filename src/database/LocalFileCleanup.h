#pragma once

#include <QString>

namespace quordb {

// What hangs below a deleted row, and the media files it leaves behind.
// ExamDao exposes both operations as its statics; the sync DAO template
// calls them here, below the table stores, so that every synced store can.

// Inside the caller's open transaction, while the subtree's rows still
// exist: drops the registry rows of the row's descendants (exam items,
// favourites and exams of a patient; items and favourites of an exam), and
// of the row itself with `includeSelf`. A hard delete also queues the media
// paths of the subtree's exam items in local_file_cleanup and, for a
// patient, deletes its visibility rows. False at the first failing
// statement; the caller rolls back.
bool cascadeDeleteChildren(const QString& table, const QString& id, bool hardDelete, bool includeSelf);

// After a commit, outside any transaction: deletes each queued file that no
// exam item references any more and that lies inside `root`, and forgets
// its queue row. A path that is refused (outside the root, through "..", a
// symbolic link, not a regular file; see platform/PathContainment.h) or
// cannot be removed stays queued.
void sweepLocalFileCleanup(const QString& root);
// The same over the cache root of the settings.
void sweepCacheRootFileCleanup();

}  // namespace quordb
