/*
 * Writes time-stamped lines to a log file that rotates by size, and passes FFmpeg's warnings and
 * errors into it. All of it shares one LogState, whose mutex guards the settings and the open
 * file, so lines can come from different threads. configure() chooses the folder and installs the
 * FFmpeg callback; until then written lines go nowhere.
 */
#include "media/MediaLog.h"

#include "app/utils/LogRotation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

namespace media {

namespace {

struct LogState
{
    QMutex mutex;
    QString dir;
    qint64 maxFileSize = 10 * 1024 * 1024;
    int maxFiles = 5;
    bool echo = false;
    QFile file;
};

LogState& state()
{
    static LogState s;
    return s;
}

const QString kLogName = QStringLiteral("media");

QString rotatedName(const QString& dir, int index)
{
    return utils::logFilePath(dir, kLogName, index);
}

// Called with the mutex held. Readable by the account only, as its other
// logs.
void openFile(LogState& s)
{
    s.file.setFileName(rotatedName(s.dir, 0));
    utils::makePrivateLogFile(s.file.fileName());
    s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

// Called with the mutex held.
void rotateIfNeeded(LogState& s, qint64 incoming)
{
    // Counts the incoming line before it is written: with a limit of 100 bytes and 90 in the file,
    // 10 more still fit and 11 cause a rotation. A limit of zero or less turns rotation off.
    if (!s.file.isOpen() || s.maxFileSize <= 0 || s.file.size() + incoming <= s.maxFileSize)
        return;
    if (s.file.size() == 0)
        return; // a single line longer than the limit still gets written
    s.file.close();
    utils::rotateLogFiles(s.dir, kLogName, s.maxFiles);
    openFile(s);
}

void ffmpegLogCallback(void* avcl, int level, const char* fmt, va_list args)
{
    // FFmpeg's level numbers grow as messages matter less, so anything above AV_LOG_WARNING is
    // dropped.
    if (level > AV_LOG_WARNING)
        return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(avcl, level, fmt, args, line, sizeof line, &prefix);
    QString text = QString::fromUtf8(line).trimmed();
    if (!text.isEmpty())
        MediaLog::write(level <= AV_LOG_ERROR ? "error" : "warning", QStringLiteral("ffmpeg: ") + text);
}

} // namespace

void MediaLog::configure(const QString& dir, qint64 maxFileSize, int maxFiles, bool echoToConsole)
{
    LogState& s = state();
    {
        QMutexLocker lock(&s.mutex);
        s.file.close();
        s.dir = dir;
        s.maxFileSize = maxFileSize;
        s.maxFiles = maxFiles;
        s.echo = echoToConsole;
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            openFile(s);
            utils::makeOlderLogFilesPrivate(dir, kLogName, maxFiles);
        }
    }
    // Installed for an empty dir too, so FFmpeg's messages can still reach the console through
    // echo.
    av_log_set_callback(ffmpegLogCallback);
}

void MediaLog::write(const char* level, const QString& message)
{
    const QByteArray line = QStringLiteral("%1 [%2] %3\n")
                                .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                     QLatin1String(level), message)
                                .toUtf8();
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    if (s.echo)
        std::fputs(line.constData(), stderr);
    if (!s.file.isOpen())
        return;
    rotateIfNeeded(s, line.size());
    // Checked again because rotation closes the file and opening the next one can fail.
    if (s.file.isOpen()) {
        s.file.write(line);
        s.file.flush();
    }
}

QString MediaLog::filePath()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.dir.isEmpty() ? QString() : rotatedName(s.dir, 0);
}

} // namespace media
