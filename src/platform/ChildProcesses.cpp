#include "platform/ChildProcesses.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <utility>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr qsizetype kMessageLimit = 4096;

bool fail(int* error, int code)
{
    if (error)
        *error = code;
    return false;
}

// Every process of the system with its parent, from the process table.
QHash<qint64, qint64> parentsOfAll()
{
    QHash<qint64, qint64> parents;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and
        // parentheses, so the fields are read after its last ")".
        const QByteArray stat = file.readAll();
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 2 || fields.at(0) == "Z" || fields.at(0) == "X")
            continue;
        parents.insert(pid, fields.at(1).toLongLong());
    }
    return parents;
}

// Reaps every child of this process that has ended.
void reapEnded()
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

void signalAll(const QList<qint64>& pids, int signal)
{
    for (const qint64 pid : pids)
        ::kill(pid_t(pid), signal);
}

}  // namespace

MessageChannel::~MessageChannel()
{
    close();
}

MessageChannel::MessageChannel(MessageChannel&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

MessageChannel& MessageChannel::operator=(MessageChannel&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool MessageChannel::makePair(MessageChannel& one, MessageChannel& other, int* error)
{
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
        return fail(error, errno);
    one.close();
    other.close();
    one.m_fd = fds[0];
    other.m_fd = fds[1];
    return true;
}

bool MessageChannel::send(const QByteArray& message)
{
    if (m_fd < 0 || message.size() > kMessageLimit)
        return false;
    for (;;) {
        const ssize_t sent = ::send(m_fd, message.constData(), size_t(message.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0)
            return sent == message.size();
        if (errno != EINTR)
            return false;
    }
}

MessageChannel::Received MessageChannel::receive(QByteArray* message)
{
    if (m_fd < 0)
        return Received::Ended;
    char buffer[kMessageLimit];
    for (;;) {
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            if (message)
                *message = QByteArray(buffer, qsizetype(got));
            return Received::Message;
        }
        if (got == 0)
            return Received::Ended;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? Received::Nothing : Received::Ended;
    }
}

bool MessageChannel::waitUntilReceivable()
{
    if (m_fd < 0)
        return false;
    pollfd entry{m_fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, -1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

void MessageChannel::close()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

ForkedChild forkChild(const AccountRights* rights, const std::function<int(MessageChannel&)>& body, int* error)
{
    ForkedChild child;
    MessageChannel parentEnd;
    MessageChannel childEnd;
    if (!MessageChannel::makePair(parentEnd, childEnd, error))
        return child;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        fail(error, errno);
        return child;
    }
    if (pid == 0) {
        parentEnd.close();
        if ((rights && !takeAccountRights(*rights)) || ::chdir("/") != 0) {
            static const char message[] = "cannot change to the account of the child\n";
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
            ::_exit(1);
        }
        const int code = body(childEnd);
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(code);
    }
    child.pid = pid;
    child.channel = std::move(parentEnd);
    return child;
}

bool waitForChild(qint64 pid, int timeoutMs)
{
    if (pid <= 0)
        return true;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const pid_t done = ::waitpid(pid_t(pid), nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(10);
    }
}

bool adoptOrphanedDescendants()
{
    return ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0;
}

QList<qint64> runningDescendants()
{
    const QHash<qint64, qint64> parents = parentsOfAll();
    QMultiHash<qint64, qint64> children;
    for (auto it = parents.cbegin(); it != parents.cend(); ++it)
        children.insert(it.value(), it.key());
    QList<qint64> found;
    QList<qint64> toVisit{qint64(::getpid())};
    while (!toVisit.isEmpty()) {
        const qint64 parent = toVisit.takeLast();
        for (auto it = children.constFind(parent); it != children.cend() && it.key() == parent; ++it) {
            if (!found.contains(it.value())) {
                found << it.value();
                toVisit << it.value();
            }
        }
    }
    return found;
}

void endDescendants(int graceMs)
{
    reapEnded();
    QList<qint64> left = runningDescendants();
    if (left.isEmpty())
        return;
    signalAll(left, SIGTERM);
    QElapsedTimer timer;
    timer.start();
    while (!(left = runningDescendants()).isEmpty() && timer.elapsed() < graceMs) {
        QThread::msleep(10);
        reapEnded();
    }
    // What still runs (or was started meanwhile) is stopped for good; a
    // process started between a look and the signals is found by the next
    // look, its parent being one of them. One the system cannot stop
    // (stuck in a device) is not waited for without end.
    while (!left.isEmpty() && timer.elapsed() < graceMs + 10000) {
        signalAll(left, SIGKILL);
        QThread::msleep(5);
        reapEnded();
        left = runningDescendants();
    }
    reapEnded();
}

}  // namespace platform
