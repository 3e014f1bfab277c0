#pragma once

#include <QString>

namespace utils {

// The files of one log in a folder: "<name>.log" is written, the older ones
// are "<name>.1.log" (the newest of them), "<name>.2.log", ...
QString logFilePath(const QString& folder, const QString& name, int index = 0);

// Makes the file when it is missing and leaves it readable and writable by
// its owner only (the account's messages are no other account's business).
// A link in its place is not followed (false; its target stays as it is).
bool makePrivateLogFile(const QString& path);

// The older files of a log ("<name>.1.log" ... up to keptFiles, which counts
// "<name>.log" too) that exist, made readable and writable by their owner
// only, as an older program may have left them readable by others; links
// are not followed.
void makeOlderLogFilesPrivate(const QString& folder, const QString& name, int keptFiles);

// Starts the log afresh: "<name>.log" becomes "<name>.1.log", each older
// file moves one number up and the oldest beyond keptFiles (which counts
// "<name>.log" too) is removed. With inPlace the text of "<name>.log" is
// copied and the file emptied where it is, for a file that another process
// keeps appending to (its next lines start the emptied file). The older
// files are private to the account, as the log is. No link in the folder is
// followed: an in-place rotation leaves a link in the log's place (and its
// target) as it is. True when "<name>.log" is empty or gone afterwards.
bool rotateLogFiles(const QString& folder, const QString& name, int keptFiles, bool inPlace = false);

// Rotates when "<name>.log" holds more than maxFileSize bytes; true when it
// was not needed or succeeded. An in-place rotation is done by one process
// at a time: where two processes keep the same file within bounds, the one
// that comes second finds it short again and leaves it.
bool rotateLogFilesIfLarger(const QString& folder, const QString& name, qint64 maxFileSize, int keptFiles,
                            bool inPlace = false);

// The local server's log "QuorServer.log" in an account's logs folder has one
// rule, whoever writes it (Tessara for a server it starts, the server itself
// when its automatic start at log-in starts it): past its limit it is rotated
// in place (the server appends to it while it runs), before a start and now
// and then while it runs, and it is readable by its account only.
inline constexpr char kServerLogName[] = "QuorServer";
inline constexpr qint64 kServerLogMaxFileSize = 2 * 1024 * 1024;
inline constexpr int kServerLogKeptFiles = 3;
inline constexpr int kServerLogCheckIntervalMs = 10 * 60 * 1000;

// A log that a running program appends to, made ready for its next lines:
// the folder made when it is missing, "<name>.log" rotated in place when it
// is past maxFileSize, and left private to its account with its older files. The file's path, or
// an empty text when the folder cannot be made.
QString prepareAppendedLog(const QString& folder, const QString& name, qint64 maxFileSize, int keptFiles);

}  // namespace utils
