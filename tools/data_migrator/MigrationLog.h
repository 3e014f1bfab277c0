#pragma once

#include <QFile>
#include <QString>
#include <QTextStream>

namespace migrator {

// One open handle on "migration.log". Every thread that logs holds its own;
// each line is flushed at once so that the lines of both threads land whole.
class MigrationLog {
public:
    MigrationLog() = default;
    MigrationLog(const QString& filePath, bool silent);
    MigrationLog(const MigrationLog&) = delete;
    MigrationLog& operator=(const MigrationLog&) = delete;

    // Opens the file for appending; a file that cannot be opened, or that is
    // a symbolic link, is not reported, lines then only reach standard
    // output (unless silent). A file it creates gets the owner of its folder.
    void open(const QString& filePath, bool silent);
    bool isFileOpen() const { return m_file.isOpen(); }
    bool isSilent() const { return m_silent; }

private:
    friend void appendMigrationLog(MigrationLog& log, const QString& text);

    bool m_silent = false;
    QFile m_file;
    QTextStream m_stream;
};

// Writes "[<local ISO date and time>] <text>".
void appendMigrationLog(MigrationLog& log, const QString& text);

}  // namespace migrator
