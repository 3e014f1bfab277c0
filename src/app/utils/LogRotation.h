#pragma once

#include <QString>

namespace utils {

// The files of one log in a folder: "<name>.log" is written, the older ones
// are "<name>.1.log" (the newest of them), "<name>.2.log", ...
QString logFilePath(const QString& folder, const QString& name, int index = 0);

// Makes the file when it is missing and leaves it readable and writable by
// its owner only (the account's messages are no other account's business).
bool makePrivateLogFile(const QString& path);

// Starts the log afresh: "<name>.log" becomes "<name>.1.log", each older
// file moves one number up and the oldest beyond keptFiles (which counts
// "<name>.log" too) is removed. With inPlace the text of "<name>.log" is
// copied and the file emptied where it is, for a file that another process
// keeps appending to (its next lines start the emptied file). True when
// "<name>.log" is empty or gone afterwards.
bool rotateLogFiles(const QString& folder, const QString& name, int keptFiles, bool inPlace = false);

// Rotates when "<name>.log" holds more than maxFileSize bytes; true when it
// was not needed or succeeded.
bool rotateLogFilesIfLarger(const QString& folder, const QString& name, qint64 maxFileSize, int keptFiles,
                            bool inPlace = false);

}  // namespace utils
