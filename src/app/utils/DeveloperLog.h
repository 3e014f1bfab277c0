#pragma once

#include <QString>

namespace utils {

// Tessara's developer messages in "Tessara.log" of the logs folder, beside
// standard error (which keeps every message, as before): start-up
// failures, the local server's health, sync errors. Info, warnings and
// errors are written; debug messages are not (they may name a patient).
// The file is bounded in size (rotated as the other logs are) and kept
// across restarts.
class DeveloperLog
{
public:
    static constexpr qint64 kMaxFileSize = 2 * 1024 * 1024;
    static constexpr int kKeptFiles = 3;

    // Installs the message handler; a second call moves the log.
    static void install(const QString& folder, qint64 maxFileSize = kMaxFileSize, int keptFiles = kKeptFiles);
    // Restores the handler that was there before (tests).
    static void uninstall();
    // The file written now, or an empty text.
    static QString filePath();
};

}  // namespace utils
