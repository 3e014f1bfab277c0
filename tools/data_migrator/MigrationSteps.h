#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace migrator {

class MigrationLog;

// Paths inside a target root (or a legacy data root).
QString targetRootPath(const QString& target);       // cleaned
QString migrationLogPath(const QString& targetRoot);  // "<root>/migration.log"
QString targetDatabaseFolder(const QString& root);    // "<root>/QuorClient/database"

// Makes the target root ready before anything is written there: the root
// and the missing folders above it are created, each owned like the nearest
// folder that existed above it (the user's home, when the program runs
// elevated, not the elevated account). Nothing on the way may be a symbolic
// link; when an account asked for the run through the administrator prompt
// the root must lie inside its home and belong to it (openTargetRoot).
// False when the root cannot be used, with the reason in `refusal`.
bool prepareTargetRoot(const QString& targetRoot, QString* refusal = nullptr);

// Removes the staging folders that a killed run left in the target root.
// One that belongs to another account is left alone unless this program
// runs as root (an ordinary account cannot remove what an elevated run
// made). The removal stays inside each leftover: a symbolic link found
// there, or swapped in meanwhile, goes alone. Returns one line for each
// leftover that is still there.
QStringList removeLeftoverStaging(const QString& targetRoot);

// True when the database folder under the root holds a "*.db" file,
// however deep.
bool targetHasDatabases(const QString& targetRoot);

// Newest modification time (ms since the epoch) of the "*.db" files under
// the database folder of a legacy root; 0 when there are none.
qint64 latestDatabaseTime(const QString& legacyRoot);

// The legacy data root of the profile whose databases were modified last,
// skipping the profile named like the account (any letter case). On equal
// times the profile listed first wins. A legacy root is reached through no
// symbolic link below its profile folder. One whose newest database is
// dated later than now (currentTime) is passed over, with a line for the
// log in `notes`. Empty when no profile qualifies.
QString findLegacySource(const QString& targetRoot, const QString& account, QStringList* notes = nullptr);

// The source search of a run: logs each profile passed over and, when none
// qualifies, "Skip migration: no valid legacy source found.".
QString chooseLegacySource(MigrationLog& log, const QString& targetRoot, const QString& account);

// "Selected source: <legacy root> (owned by <account>)": the account that
// owns the legacy root, by name where the PC knows one.
QString selectedSourceText(const QString& source);

struct ScanTotals {
    qint64 totalBytes = 0;
    int fileCount = 0;
};

// Adds up the regular files under a folder (hidden entries and symbolic
// links are not seen). False when the folder cannot be opened.
bool scanSourceTree(const QString& folder, ScanTotals& totals);

// Called after every copied file with the bytes copied so far.
using CopyProgress = std::function<void(qint64 copiedBytes, const QString& fileName)>;

// A symbolic link of the source tree that the copy left out.
struct SkippedLink {
    QString path;      // the link itself, in the source tree
    QString linkText;  // what it says, never followed
};

// What a copy left behind, for the log.
struct CopyReport {
    // What stopped the copy: the path and the system's reason. Empty after
    // a copy that went through.
    QString failure;
    QList<SkippedLink> skippedLinks;
    // Regular files of the source with more than one name (hard links),
    // left out: another name of such a file may be anywhere on its file
    // system, a file of root's, say. Each as "<path> (<n> links)".
    QStringList skippedHardLinks;
    // Folders of the source that could not be read, each as "<path>
    // (<reason>)": their contents are not in the copy.
    QStringList unreadableFolders;
};

// Copies the tree under source into destination, replacing files that
// exist there and leaving other destination files alone. Stops at the
// first failure; what was copied until then stays. Symbolic links are left
// out and, like the failure, noted in the report when one is given; so is
// an entry that became a link while the copy went on, and a file with more
// than one name. The copies are the destination's owner's alone: files
// 0600, folders 0700, whatever the source's modes. Every folder is
// entered by descriptor, never through a link, on both sides. An entry
// whose path in the destination would be too long for the system to open
// fails the copy.
bool copyTreeWithProgress(const QString& source, const QString& destination, int& filesCopied,
                          qint64& bytesCopied, const CopyProgress& progress = {}, CopyReport* report = nullptr);

// The migration's copy: the tree is copied into a hidden staging folder
// inside the target root and moved into place only once the whole copy has
// succeeded, so a failed copy never leaves a partial database behind (which
// would make every later run skip as already migrated). The staging folder
// is removed in every case (one a killed run left behind goes at the next
// removeLeftoverStaging). Everything copied belongs to the target root's
// owner from the moment it is made. The staging folder is held open from
// its making to its removal and the move goes from it into the held target
// folders, so renaming it or putting a link in its place changes nothing.
// Nothing is moved through a symbolic link in the target: a link where the
// tree would go refuses the whole move.
bool copyIntoTargetRoot(const QString& source, const QString& targetRoot, int& filesCopied,
                        qint64& bytesCopied, const CopyProgress& progress = {}, CopyReport* report = nullptr);

// Logs how a copy ended. After a failure: what stopped it, then "Migration
// failed while copying files.". After a copy that went through: "Copied N
// files.", then each symbolic link, hard-linked file and unreadable folder
// left out, and "Skipped N symbolic links." and "Skipped N hard-linked
// files." when there were any.
void logCopyResult(MigrationLog& log, bool copied, int filesCopied, const CopyReport& report);

// Says on standard error why the target root cannot be used: nothing may be
// written into a refused root, not even the log (it may lead elsewhere
// through a link), and the main program passes standard error on to its
// own log.
void reportRefusedTarget(const QString& targetRoot, const QString& refusal);

}  // namespace migrator
