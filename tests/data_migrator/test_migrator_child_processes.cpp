// The child processes of the elevated migrator: the window's child takes
// the asking account's rights before it does anything, the channel to it
// never makes the migrator wait, and whatever the run started is ended,
// also a process that left its parent. The rights need the test to run as
// root (as CI runs it); an account number without a name stands for the
// user.

#include "support/TestMain.h"

#include "MigratorTestTree.h"
#include "platform/ChildProcesses.h"
#include "platform/FileOwnership.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <csignal>
#include <grp.h>
#include <unistd.h>

using namespace migratortest;

class TestMigratorChildProcesses : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(::geteuid() == 0, "the rights of another account need the tests to run as root");
        QVERIFY(platform::adoptOrphanedDescendants());
    }

    void childRunsWithTheAccountsRightsOnly()
    {
        const platform::AccountRights rights = platform::accountRights({kUser, kGroup, true});
        QVERIFY(rights.valid);
        platform::ForkedChild child = platform::forkChild(&rights, [](platform::MessageChannel& channel) {
            uid_t real = 0, effective = 0, saved = 0;
            gid_t realGroup = 0, effectiveGroup = 0, savedGroup = 0;
            ::getresuid(&real, &effective, &saved);
            ::getresgid(&realGroup, &effectiveGroup, &savedGroup);
            gid_t groups[64];
            const int count = ::getgroups(64, groups);
            QByteArray text = QByteArray::number(real) + ' ' + QByteArray::number(effective) + ' ' +
                              QByteArray::number(saved) + ' ' + QByteArray::number(realGroup) + ' ' +
                              QByteArray::number(effectiveGroup) + ' ' + QByteArray::number(savedGroup) + " |";
            for (int i = 0; i < count; ++i)
                text += ' ' + QByteArray::number(groups[i]);
            // Root's rights cannot be taken back.
            text += ::setuid(0) == 0 ? " root again" : "";
            char folder[256] = {};
            text += " in " + QByteArray(::getcwd(folder, sizeof folder) ? folder : "?");
            channel.send(text);
            return 7;
        });
        QVERIFY(child.pid > 0);
        QVERIFY(child.channel.waitUntilReceivable());
        QByteArray said;
        QCOMPARE(child.channel.receive(&said), platform::MessageChannel::Received::Message);
        const QByteArray user = QByteArray::number(kUser);
        const QByteArray group = QByteArray::number(kGroup);
        QCOMPARE(said, user + ' ' + user + ' ' + user + ' ' + group + ' ' + group + ' ' + group + " | " + group +
                           " in /");
        QVERIFY(platform::waitForChild(child.pid, 5000));
    }

    void sendingNeverWaitsOnTheOtherEnd()
    {
        // An end that takes nothing (the window's process stopped, say):
        // sending fails at once instead of holding up the copy, and a
        // closed end raises no signal.
        platform::MessageChannel one;
        platform::MessageChannel other;
        QVERIFY(platform::MessageChannel::makePair(one, other));
        QElapsedTimer timer;
        timer.start();
        int sent = 0;
        while (one.send(QByteArray(1000, 'p')) && sent < 100000)
            ++sent;
        QVERIFY(sent > 0);
        QVERIFY(sent < 100000);
        QVERIFY(timer.elapsed() < 5000);
        QByteArray message;
        QCOMPARE(other.receive(&message), platform::MessageChannel::Received::Message);
        QCOMPARE(message, QByteArray(1000, 'p'));  // whole
        other.close();
        QVERIFY(!one.send("after the end"));
        QCOMPARE(one.receive(&message), platform::MessageChannel::Received::Ended);
    }

    void endsWhatTheRunStartedAlsoWhereItLeftItsParent()
    {
        // A child of the account's that starts a process which leaves it
        // (a daemon, a session bus), and one that ignores the request to end.
        const platform::AccountRights rights = platform::accountRights({kUser, kGroup, true});
        platform::ForkedChild child = platform::forkChild(&rights, [](platform::MessageChannel& channel) {
            if (::fork() == 0) {
                ::setsid();
                if (::fork() == 0) {
                    ::signal(SIGTERM, SIG_IGN);
                    channel.send(QByteArray::number(::getpid()));
                    for (;;)
                        ::pause();
                }
                ::_exit(0);
            }
            for (;;)
                ::pause();
            return 0;
        });
        QVERIFY(child.pid > 0);
        QVERIFY(child.channel.waitUntilReceivable());
        QByteArray said;
        QCOMPARE(child.channel.receive(&said), platform::MessageChannel::Received::Message);
        const qint64 daemon = said.toLongLong();
        QVERIFY(daemon > 0);
        // Nothing is left running should a check fail.
        const auto leftOver = qScopeGuard([daemon, pid = child.pid] {
            ::kill(pid_t(daemon), SIGKILL);
            ::kill(pid_t(pid), SIGKILL);
        });
        QTRY_VERIFY(platform::runningDescendants().contains(daemon));  // adopted once its parent ended
        QVERIFY(platform::runningDescendants().contains(child.pid));

        platform::endDescendants(200);
        QCOMPARE(platform::runningDescendants(), QList<qint64>());
        QCOMPARE(::kill(pid_t(daemon), 0), -1);
        QCOMPARE(::kill(pid_t(child.pid), 0), -1);
    }
};

TESSARA_TEST_MAIN(TestMigratorChildProcesses)
#include "test_migrator_child_processes.moc"
