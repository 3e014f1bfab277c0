#include "platform/ProcessTable.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <climits>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {
ProcessTable* g_override = nullptr;

constexpr int kPollStepMs = 20;

// Through syscall(): the C library's own wrappers are not usable from C++
// with every library version this builds on.
int openPidfd(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0U));
}

int sendPidfdSignal(int fd, int sig)
{
    return int(::syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0U));
}

QByteArray procPath(qint64 pid, const char* leaf)
{
    return QByteArray("/proc/") + QByteArray::number(pid) + '/' + leaf;
}

// False once the process has ended: gone from the table, or a zombie that
// only waits for its parent to collect the exit code.
bool isAlive(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    QFile stat(QString::fromLatin1(procPath(pid, "stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // "pid (comm) S ...": the name may hold anything, so look after the last ')'.
    const int close = text.lastIndexOf(')');
    if (close < 0 || close + 2 >= text.size())
        return true;
    const char state = text.at(close + 2);
    return state != 'Z' && state != 'X';
}

// The effective user id from the "Uid:" line of the status file (real,
// effective, saved, file system); -1 when it cannot be read.
qint64 accountOf(qint64 pid)
{
    QFile status(QString::fromLatin1(procPath(pid, "status")));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("Uid:"))
            continue;
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool ok = false;
        const qint64 account = fields.size() >= 2 ? fields.at(1).toLongLong(&ok) : -1;
        return ok ? account : -1;
    }
    return -1;
}

// The command line's first argument (the arguments are separated by NULs).
QString launchPathOf(qint64 pid)
{
    QFile commandLine(QString::fromLatin1(procPath(pid, "cmdline")));
    if (!commandLine.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = commandLine.read(PATH_MAX + 1);
    const int end = text.indexOf('\0');
    return QFile::decodeName(end < 0 ? text : text.left(end));
}

// A handle that follows one process, so that neither a signal nor a wait
// can hit another process that later gets the same pid.
class ProcessHandle
{
public:
    explicit ProcessHandle(qint64 pid) : m_pid(pid)
    {
        m_fd = openPidfd(pid);
        m_gone = m_fd < 0 && errno == ESRCH;
    }
    ~ProcessHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool gone() const { return m_gone; }

    // 0 when sent, else the errno.
    int signal(int sig)
    {
        const int rc = m_fd >= 0 ? sendPidfdSignal(m_fd, sig) : ::kill(pid_t(m_pid), sig);
        return rc == 0 ? 0 : errno;
    }

    // True when the process ended within timeoutMs.
    bool waitForEnd(int timeoutMs)
    {
        const QDeadlineTimer deadline(qMax(0, timeoutMs));
        if (m_fd >= 0) {
            for (;;) {
                pollfd entry{m_fd, POLLIN, 0};
                const int rc = ::poll(&entry, 1, int(deadline.remainingTime()));
                if (rc > 0)
                    return true;
                if (rc == 0)
                    return !isAlive(m_pid);
                if (errno != EINTR)
                    break;  // fall back to polling the table
            }
        }
        for (;;) {
            if (!isAlive(m_pid))
                return true;
            if (deadline.hasExpired())
                return false;
            QThread::msleep(ulong(qMin<qint64>(kPollStepMs, qMax<qint64>(1, deadline.remainingTime()))));
        }
    }

private:
    qint64 m_pid;
    int m_fd = -1;
    bool m_gone = false;
};
}  // namespace

ProcessTable& ProcessTable::instance()
{
    if (g_override)
        return *g_override;
    static ProcFsProcessTable table;
    return table;
}

void ProcessTable::setInstance(ProcessTable* table)
{
    g_override = table;
}

QString ProcFsProcessTable::imagePathOf(qint64 pid, bool* deleted)
{
    if (deleted)
        *deleted = false;
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink(procPath(pid, "exe").constData(), buffer, PATH_MAX);
    if (length <= 0)
        return QString();
    QByteArray target(buffer, int(length));
    static const QByteArray deletedMark(" (deleted)");
    if (target.endsWith(deletedMark)) {
        target.chop(deletedMark.size());
        if (deleted)
            *deleted = true;
    }
    return QFile::decodeName(target);
}

bool ProcFsProcessTable::snapshot(QList<ProcessEntry>* processes) const
{
    processes->clear();
    const QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return false;
    const QStringList names = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (names.isEmpty())
        return false;
    for (const QString& name : names) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (!numeric || pid <= 0)
            continue;
        ProcessEntry entry;
        entry.pid = pid;
        entry.imagePath = imagePathOf(pid, &entry.imageDeleted);
        entry.imageName = entry.imagePath.isEmpty() ? QString() : QFileInfo(entry.imagePath).fileName();
        entry.account = accountOf(pid);
        if (entry.imagePath.isEmpty())
            entry.launchPath = launchPathOf(pid);
        processes->append(entry);
    }
    return true;
}

ProcessTable::StopOutcome ProcFsProcessTable::stop(qint64 pid, const QString& expectedImagePath, int graceMs,
                                                   int killWaitMs)
{
    if (pid <= 0 || pid == qint64(::getpid()))
        return StopOutcome::Failed;
    ProcessHandle handle(pid);
    if (handle.gone())
        return StopOutcome::NotFound;
    // Checked after the handle is open: from here on the pid cannot change hands.
    if (!expectedImagePath.isEmpty() && imagePathOf(pid) != expectedImagePath)
        return StopOutcome::NotFound;

    if (graceMs > 0) {
        const int error = handle.signal(SIGTERM);
        if (error == ESRCH)
            return StopOutcome::NotFound;
        if (error != 0)
            return StopOutcome::Failed;
        if (handle.waitForEnd(graceMs))
            return StopOutcome::Ended;
    }
    const int error = handle.signal(SIGKILL);
    if (error == ESRCH)
        return StopOutcome::Ended;
    if (error != 0)
        return StopOutcome::Failed;
    return handle.waitForEnd(killWaitMs) ? StopOutcome::Killed : StopOutcome::Failed;
}

}  // namespace platform
