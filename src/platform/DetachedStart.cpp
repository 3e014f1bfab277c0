#include "platform/DetachedStart.h"

#include <QProcess>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool startDetachedWithInput(QProcess& process, const QByteArray& input, qint64* pid)
{
    if (input.size() > 4096)
        return false;
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    // The whole input goes into the pipe before the start, and the writing
    // end is closed at once: the program reads the bytes and then the end
    // of its input, and no other process ever holds the writing end.
    bool written = true;
    for (qsizetype done = 0; written && done < input.size();) {
        const ssize_t n = ::write(ends[1], input.constData() + done, size_t(input.size() - done));
        if (n > 0)
            done += n;
        else
            written = false;
    }
    ::close(ends[1]);
    if (!written) {
        ::close(ends[0]);
        return false;
    }
    // QProcess opens a standard input file of a detached start itself;
    // opening the reading end through its /proc entry gives it a descriptor
    // of the same pipe (a pipe's entry opens without waiting for a writer).
    process.setStandardInputFile(QStringLiteral("/proc/self/fd/%1").arg(ends[0]));
    const bool started = process.startDetached(pid);
    ::close(ends[0]);
    process.setStandardInputFile(QProcess::nullDevice());
    return started;
}

}  // namespace platform
