#pragma once

#include <QString>

namespace media {

// The media layer's own log file "media.log". Until a folder is set nothing
// is written. When the file passes the size limit it becomes media.1.log
// (media.1.log becomes media.2.log, ...) and the oldest beyond the count of
// kept files is removed. FFmpeg's own warnings and errors go to the same file.
class MediaLog
{
public:
    static void configure(const QString& dir, qint64 maxFileSize, int maxFiles, bool echoToConsole);
    static void write(const char* level, const QString& message);
    static void info(const QString& message) { write("info", message); }
    static void warning(const QString& message) { write("warning", message); }
    static QString filePath();
};

} // namespace media
