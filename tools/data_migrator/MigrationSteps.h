#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace migrator {

// Paths inside a target root (or a legacy data root).
QString targetRootPath(const QString& target);       // cleaned
QString migrationLogPath(const QString& targetRoot);  // "<root>/migration.log"
QString targetDatabaseFolder(const QString& root);    // "<root>/QuorClient/database"

// Makes the target root ready before anything is written there: the root
// and the missing folders above it are created, each owned like the nearest
// folder that existed above it (the user's home, when the program runs
// elevated, not the elevated account); a root that is a symbolic link, or
// not a folder, is refused; staging folders that a killed run left in the
// root are removed. False when the root cannot be used.
bool prepareTargetRoot(const QString& targetRoot);

// True when the database folder under the root holds a "*.db" file,
// however deep.
bool targetHasDatabases(const QString& targetRoot);

// Newest modification time (ms since the epoch) of the "*.db" files under
// the database folder of a legacy root; 0 when there are none.
qint64 latestDatabaseTime(const QString& legacyRoot);

// The legacy data root of the profile whose databases were modified last,
// skipping the profile named like the account (any letter case). On equal
// times the profile listed first wins. Empty when no profile qualifies.
QString findLegacySource(const QString& targetRoot, const QString& account);

struct ScanTotals {
    qint64 totalBytes = 0;
    int fileCount = 0;
};

// Adds up the regular files under a folder (hidden entries and symbolic
// links are not seen). False when the folder does not exist.
bool scanSourceTree(const QString& folder, ScanTotals& totals);

// Called after every copied file with the bytes copied so far.
using CopyProgress = std::function<void(qint64 copiedBytes, const QString& fileName)>;

// Copies the tree under source into destination, replacing files that
// exist there and leaving other destination files alone. Stops at the
// first failure; what was copied until then stays.
bool copyTreeWithProgress(const QString& source, const QString& destination, int& filesCopied,
                          qint64& bytesCopied, const CopyProgress& progress = {});

// The migration's copy: the tree is copied into a hidden staging folder
// inside the target root and moved into place only once the whole copy has
// succeeded, so a failed copy never leaves a partial database behind (which
// would make every later run skip as already migrated). The staging folder
// is removed in every case (one a killed run left behind goes at the next
// prepareTargetRoot). Everything copied belongs to the target root's owner.
// Nothing is moved through a symbolic link in the target: a link where the
// tree would go refuses the whole move.
bool copyIntoTargetRoot(const QString& source, const QString& targetRoot, int& filesCopied,
                        qint64& bytesCopied, const CopyProgress& progress = {});

}  // namespace migrator
