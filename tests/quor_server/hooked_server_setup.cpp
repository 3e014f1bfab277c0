// Linked with the QuorServer program's own main() into a test program that
// meets what the tests cannot arrange on a build machine. The seams are set
// from the environment before main() runs:
//   QUORSERVER_TEST_FIXED_FOLDER  a folder that cannot be renamed (EBUSY), as
//                                 a disk mounted on it cannot; its entries can
//   QUORSERVER_TEST_DISK_FILE     a file holding "<total bytes> <free bytes>",
//                                 read at every query: the disk of every path
//   QUORSERVER_TEST_STOP_AT       a task point ("archive.committed") where the
//                                 server ends: QUORSERVER_TEST_STOP_HOW "kill"
//                                 (SIGKILL at once) or "stop" (its event loop
//                                 ends, as on the client's stop request, before
//                                 any further step runs)
//   QUORSERVER_TEST_HOLD_AT       a point reached off the server's thread
//                                 ("uploads.listing") where that thread waits
//                                 until the file QUORSERVER_TEST_HOLD_UNTIL
//                                 exists, while the server goes on answering
#include "quor_server/ServerHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

QString environmentValue(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

struct HookedServerSetup
{
    HookedServerSetup()
    {
        using quorserver::ServerHooks;
        const QString fixed = QDir::cleanPath(environmentValue("QUORSERVER_TEST_FIXED_FOLDER"));
        if (!environmentValue("QUORSERVER_TEST_FIXED_FOLDER").isEmpty()) {
            ServerHooks::rename() = [fixed](const QString& from, const QString& to) {
                if (QDir::cleanPath(from) == fixed) {
                    errno = EBUSY;
                    return false;
                }
                return QDir().rename(from, to);
            };
        }
        const QString diskFile = environmentValue("QUORSERVER_TEST_DISK_FILE");
        if (!diskFile.isEmpty()) {
            ServerHooks::diskSpace() = [diskFile](const QString&) {
                ServerHooks::DiskSpace space;
                QFile file(diskFile);
                if (file.open(QIODevice::ReadOnly)) {
                    const QList<QByteArray> values = file.readAll().simplified().split(' ');
                    if (values.size() == 2) {
                        space.totalBytes = values.at(0).toLongLong();
                        space.availableBytes = values.at(1).toLongLong();
                    }
                }
                return space;
            };
        }
        const QString holdAt = environmentValue("QUORSERVER_TEST_HOLD_AT");
        const QString holdUntil = environmentValue("QUORSERVER_TEST_HOLD_UNTIL");
        if (!holdAt.isEmpty() && !holdUntil.isEmpty()) {
            ServerHooks::reached() = [holdAt, holdUntil](const QString& point) {
                if (point != holdAt)
                    return;
                std::fprintf(stdout, "QuorServer test hold at %s\n", qPrintable(point));
                std::fflush(stdout);
                while (!QFile::exists(holdUntil) && !QThread::currentThread()->isInterruptionRequested())
                    QThread::msleep(10);
                std::fprintf(stdout, "QuorServer test release at %s\n", qPrintable(point));
                std::fflush(stdout);
            };
        }
        const QString stopAt = environmentValue("QUORSERVER_TEST_STOP_AT");
        if (!stopAt.isEmpty()) {
            const bool kill = environmentValue("QUORSERVER_TEST_STOP_HOW") == QLatin1String("kill");
            ServerHooks::reached() = [stopAt, kill](const QString& point) {
                if (point != stopAt)
                    return;
                std::fprintf(stdout, "QuorServer test stop at %s\n", qPrintable(point));
                std::fflush(stdout);
                if (kill)
                    ::kill(::getpid(), SIGKILL);
                QCoreApplication::quit();
            };
        }
    }
};

const HookedServerSetup setup;

}  // namespace
