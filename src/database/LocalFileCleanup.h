#pragma once

#include <QString>
#include <Qt>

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
// symbolic link, not a regular file) or cannot be removed stays queued.
void sweepLocalFileCleanup(const QString& root);
// The same over the cache root of the settings.
void sweepCacheRootFileCleanup();

// How file names compare on this system: ignoring case on Windows, exactly
// elsewhere.
Qt::CaseSensitivity fileNameCaseSensitivity();

// True when `path` (absolute, or relative to `root`) names something strictly
// below `root` by its text alone: no ".." segment, and the cleaned absolute
// path starts with the cleaned root followed by "/". Symbolic links are not
// looked at here; see isCanonicallyInsideRoot.
bool isLexicallyInsideRoot(const QString& root, const QString& path);
// The absolute, cleaned form of `path` resolved against `root` ("/" as
// separator); an absolute path is only cleaned.
QString resolveAgainstRoot(const QString& root, const QString& path);
// True when the existing folders on the way to `path` stay inside `root`
// after symbolic links are resolved (a folder that does not exist yet
// passes), and `path` itself is not a symbolic link.
bool isCanonicallyInsideRoot(const QString& root, const QString& path);

}  // namespace quordb
