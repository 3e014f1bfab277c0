/*
 * Sends the process's standard output and error into an appended log file and limits that file's
 * growth with a timer. Redirection and timer split the path into folder and base name the same
 * way, so given the same path they work on the same log.
 */
#include "quor_server/ServerLog.h"

#include "app/utils/LogRotation.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace quorserver {

namespace {

// "QuorServer" for ".../QuorServer.log": the older files are named after it.
QString logName(const QString& path)
{
    // The last four characters are cut whatever they are, so the path has to end in ".log".
    return QFileInfo(path).fileName().chopped(int(qstrlen(".log")));
}

QString logFolder(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

}  // namespace

bool redirectOutputToLog(const QString& path, QString* error)
{
    const QString prepared = utils::prepareAppendedLog(logFolder(path), logName(path), utils::kServerLogMaxFileSize,
                                                       utils::kServerLogKeptFiles);
    if (prepared.isEmpty()) {
        *error = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    // Appended: a truncation in place by whoever rotates the file lets the
    // next line start the emptied file instead of leaving a hole before it.
    const int fd = ::open(QFile::encodeName(prepared).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                          0600);
    if (fd < 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(prepared, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Text still in the stdio buffers belongs to the old destination; unflushed, it would come out
    // in the log after the switch.
    std::fflush(stdout);
    std::fflush(stderr);
    const bool redirected = ::dup2(fd, STDOUT_FILENO) >= 0 && ::dup2(fd, STDERR_FILENO) >= 0;
    // Saved before close, which may change errno.
    const int reason = errno;
    ::close(fd);
    if (!redirected) {
        *error = QStringLiteral("cannot write into %1: %2").arg(prepared, QString::fromLocal8Bit(std::strerror(reason)));
        return false;
    }
    return true;
}

void watchServerLog(QObject* owner, const QString& path)
{
    watchServerLog(owner, path, utils::kServerLogCheckIntervalMs, utils::kServerLogMaxFileSize,
                   utils::kServerLogKeptFiles);
}

void watchServerLog(QObject* owner, const QString& path, int intervalMs, qint64 maxFileSize, int keptFiles)
{
    auto* timer = new QTimer(owner);
    const QString folder = logFolder(path);
    const QString name = logName(path);
    // The timer is the owner's child and also the context of the connection, so rotation ends with
    // the owner. The strings are captured by copy because the callback runs after this call has
    // returned.
    QObject::connect(timer, &QTimer::timeout, timer, [folder, name, maxFileSize, keptFiles] {
        utils::rotateLogFilesIfLarger(folder, name, maxFileSize, keptFiles, true);
    });
    // An interval of 0 would fire on every pass of the event loop, so at least 1 ms is used.
    timer->start(qMax(1, intervalMs));
}

}  // namespace quorserver
