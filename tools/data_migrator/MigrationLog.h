#pragma once

#include "platform/HeldFolder.h"

#include <QString>

namespace migrator {

// One open handle on "migration.log". Every thread that logs holds its own;
// each line is written at once, in one piece, so that the lines of both
// threads land whole.
class MigrationLog {
public:
    MigrationLog() = default;
    MigrationLog(const QString& filePath, bool silent);
    MigrationLog(const MigrationLog&) = delete;
    MigrationLog& operator=(const MigrationLog&) = delete;

    // Opens the file for appending. Its folder is reached as the target
    // root is (openTargetRoot: never through a symbolic link), and the file
    // is opened in that held folder without following a link or waiting on
    // a named pipe, and used only when it is a regular file. A file that
    // cannot be used is not reported; lines then only reach standard
    // output (unless silent). A file it creates gets the owner of its
    // folder.
    void open(const QString& filePath, bool silent);
    bool isFileOpen() const { return m_file.isOpen(); }
    bool isSilent() const { return m_silent; }

private:
    friend void appendMigrationLog(MigrationLog& log, const QString& text);

    bool m_silent = false;
    platform::HeldFile m_file;
};

// Writes "[<local ISO date and time>] <text>", the text escaped.
void appendMigrationLog(MigrationLog& log, const QString& text);

// The text on one line: a line feed or carriage return in it (a file name
// or a link's text may hold one) is written as "\n" or "\r", so that no
// name can add a line of its own choosing.
QString escapedLogText(QString text);

}  // namespace migrator
