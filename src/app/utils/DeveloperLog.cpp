/*
 * Takes Qt's messages through a handler of its own, appends those above debug level to a
 * size-limited log file and passes every message on to the handler that was there before. Install,
 * uninstall and the handler share one static state, whose mutex guards the file, its folder and
 * its limits.
 */
#include "app/utils/DeveloperLog.h"

#include "app/utils/LogRotation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace utils {
namespace {

const QString kLogName = QStringLiteral("Tessara");

struct LogState
{
    QMutex mutex;
    QString folder;
    qint64 maxFileSize = DeveloperLog::kMaxFileSize;
    int keptFiles = DeveloperLog::kKeptFiles;
    QFile file;
    bool installed = false;
    QtMessageHandler previous = nullptr;
};

LogState& state()
{
    static LogState s;
    return s;
}

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "info";
}

// Called with the mutex held.
void openFile(LogState& s)
{
    s.file.close();
    s.file.setFileName(logFilePath(s.folder, kLogName));
    // Comes before the open, which would otherwise create a missing file with default permissions.
    makePrivateLogFile(s.file.fileName());
    s.file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void writeLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LogState& s = state();
    QString text = message;
    // Continuation lines are indented, so only the first line of an entry starts with a time
    // stamp.
    text.replace(QLatin1Char('\n'), QLatin1String("\n    "));
    const QString category = context.category && qstrcmp(context.category, "default") != 0
                                 ? QStringLiteral(" %1:").arg(QLatin1String(context.category))
                                 : QString();
    const QByteArray line = QStringLiteral("%1 [%2]%3 %4\n")
                                .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                     QLatin1String(levelName(type)), category, text)
                                .toUtf8();
    QMutexLocker lock(&s.mutex);
    if (!s.file.isOpen())
        return;
    // Rotates before the write that would pass the limit: at 2097152 bytes, a file of 2097100 and
    // a line of 60 give 2097160, so the line starts a new file. An empty file takes even an
    // oversized line, as rotating would gain nothing.
    if (s.file.size() > 0 && s.file.size() + line.size() > s.maxFileSize) {
        // Closed before its name changes, then opened again under the current name; if the
        // rotation failed, appending goes on in the old file.
        s.file.close();
        rotateLogFiles(s.folder, kLogName, s.keptFiles);
        openFile(s);
    }
    if (s.file.isOpen()) {
        s.file.write(line);
        // Hands each line to the system at once, so it is not lost in the buffer when the process
        // crashes.
        s.file.flush();
    }
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg)
        writeLine(type, context, message);
    const QtMessageHandler previous = state().previous;
    if (previous)
        previous(type, context, message);
}

}  // namespace

void DeveloperLog::install(const QString& folder, qint64 maxFileSize, int keptFiles)
{
    LogState& s = state();
    {
        QMutexLocker lock(&s.mutex);
        s.folder = folder;
        s.maxFileSize = maxFileSize;
        s.keptFiles = keptFiles;
        QDir().mkpath(folder);
        openFile(s);
        makeOlderLogFilesPrivate(folder, kLogName, keptFiles);
    }
    // Installing twice would store handleMessage as its own previous handler, and it would then
    // call itself without end.
    if (!s.installed) {
        s.previous = qInstallMessageHandler(handleMessage);
        s.installed = true;
    }
}

void DeveloperLog::uninstall()
{
    LogState& s = state();
    if (s.installed) {
        qInstallMessageHandler(s.previous);
        s.installed = false;
        s.previous = nullptr;
    }
    // A message still on its way in another thread finds the file closed after this and is dropped
    // by writeLine.
    QMutexLocker lock(&s.mutex);
    s.file.close();
    s.folder.clear();
}

QString DeveloperLog::filePath()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.file.isOpen() ? s.file.fileName() : QString();
}

}  // namespace utils
