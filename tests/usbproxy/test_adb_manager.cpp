// The ADB reverse manager against a fake adb program that logs each call
// and answers as the test sets: device and reverse lists, exit codes,
// version conflicts on standard error, and a hang.

#include "usbproxy/AdbManager.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using tessara::test::LogCapture;

namespace {

// Keeps the suite fast: no pause around a server restart and two seconds for a command. Fields not
// set here keep the defaults of Timing, so a test that needs another limit changes its own copy.
AdbManager::Timing quick()
{
    AdbManager::Timing timing;
    timing.restartPauseMs = 0;
    timing.commandMs = 2000;
    return timing;
}

}  // namespace

// Each test writes answer files into a temporary directory, runs the manager against the adb
// script copied there, then compares the logged calls, signals and log messages. An answer must be
// written before the manager call that needs it; for "start-server" that means before the manager
// is constructed.
class TestAdbManager : public QObject
{
    Q_OBJECT

private:
    // Replaced by init(), which deletes the previous directory with its script, answers and call
    // log, so nothing carries over from one test or data row to the next.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString adb() const { return m_dir->filePath(QStringLiteral("adb")); }
    // Writes "<key>.<suffix>", for example "devices.exit" holding "1". Opening for writing
    // truncates, so a second answer for the same pair replaces the first.
    void answer(const QString& key, const QString& suffix, const QByteArray& content)
    {
        QFile file(m_dir->filePath(key + QLatin1Char('.') + suffix));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // One entry per logged line, in call order. A missing log reads as no calls, which is the
    // state after clearCalls().
    QStringList calls() const
    {
        QFile file(m_dir->filePath(QStringLiteral("calls.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clearCalls() { QFile::remove(m_dir->filePath(QStringLiteral("calls.log"))); }

private slots:
    // Qt Test runs this before each test function and again before each data row.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QFile::copy(QStringLiteral(FAKE_ADB_SCRIPT), adb()));
        // The copy must be executable by its owner, or it could not be started as a process.
        QFile(adb()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Child processes inherit this variable, which gives them the directory of the current
        // test.
        qputenv("FAKE_ADB_DIR", m_dir->path().toUtf8());
    }

    // Other programs (and a second workstation) use the same server: it is
    // started when none runs, never killed at start or at exit.
    void constructionStartsTheServerAndExitLeavesItRunning_data()
    {
        QTest::addColumn<QByteArray>("startExit");
        QTest::addColumn<bool>("started");
        QTest::newRow("server running or started") << QByteArray("0") << true;
        QTest::newRow("server does not start") << QByteArray("1") << false;
    }

    void constructionStartsTheServerAndExitLeavesItRunning()
    {
        QFETCH(QByteArray, startExit);
        QFETCH(bool, started);
        answer("start-server", "exit", startExit);
        {
            // The capture starts before the manager exists because the "ADB found at:" message
            // comes from the constructor.
            LogCapture log;
            AdbManager manager(adb(), quick());
            QCOMPARE(manager.serverStarted(), started);
            QCOMPARE(calls(), QStringList({"start-server"}));
            QCOMPARE(log.containing(QtInfoMsg, QStringLiteral("ADB found at:")).size(), 1);
            // Empties the log while the manager is still alive, so a call found after the scope
            // can only come from its destruction.
            clearCalls();
        }
        QVERIFY(calls().isEmpty());
    }

    void missingProgramRunsNothing()
    {
        LogCapture log;
        const QString missing = m_dir->filePath(QStringLiteral("no-adb-here"));
        {
            AdbManager manager(missing, quick());
            QSignalSpy errors(&manager, &AdbManager::error);
            QVERIFY(manager.listDevices().isEmpty());
            QVERIFY(!manager.setupReverse(19888, 19888));
            QVERIFY(!manager.verifyReverse(19888, 19888));
            // Expected to succeed even here: the result depends on what is still listed, and a
            // program that cannot run lists nothing.
            QVERIFY(manager.removeAllReverses());
            // A lower bound, since one manager call may run several adb commands and each failed
            // start can raise the signal.
            QVERIFY(errors.size() >= 4);
            QCOMPARE(errors.first().first().toString(), QStringLiteral("Failed to start adb process"));
        }
        QVERIFY(calls().isEmpty());
        const QStringList warnings = log.at(QtWarningMsg);
        QVERIFY(warnings.filter(QStringLiteral("ADB not found at:")).size() == 1);
        QVERIFY(warnings.filter(QStringLiteral("Please place adb")).size() == 1);
    }

    void deviceLists_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("devices");
        QTest::newRow("LF") << QByteArray("List of devices attached\nR58M\tdevice\nemulator-5554\tdevice\n")
                            << QStringList{"R58M", "emulator-5554"};
        QTest::newRow("CR LF") << QByteArray("List of devices attached\r\nR58M\tdevice\r\n\r\n")
                               << QStringList{"R58M"};
        QTest::newRow("header only") << QByteArray("List of devices attached\n\n") << QStringList{};
        // Only D4 qualifies: A1 and B2 have another state, and C3 has a space where the tab
        // belongs.
        QTest::newRow("other states and tab-less lines")
            << QByteArray("List of devices attached\nA1\tunauthorized\nB2\toffline\nC3 device\nD4\tdevice\n")
            << QStringList{"D4"};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }
    void deviceLists()
    {
        QFETCH(QByteArray, output);
        QFETCH(QStringList, devices);
        answer("devices", "out", output);
        AdbManager manager(adb(), quick());
        QCOMPARE(manager.listDevices(), devices);
    }

    void reverseSetupAndVerify()
    {
        // This listing stays fixed whatever the manager requests, so success depends on finding
        // the requested pair in it.
        answer("reverse-list", "out", "R58M tcp:19888 tcp:19889\n");
        AdbManager manager(adb(), quick());
        clearCalls();
        QSignalSpy established(&manager, &AdbManager::forwardEstablished);
        QVERIFY(manager.setupReverse(19888, 19889));
        QCOMPARE(calls(), QStringList({"reverse tcp:19888 tcp:19889", "reverse --list"}));
        QCOMPARE(established.size(), 1);
        // The signal carries the ports in the opposite order to setupReverse(): 19888, 19889 go in
        // and 19889, 19888 come out.
        QCOMPARE(established.first().at(0).toInt(), 19889);
        QCOMPARE(established.first().at(1).toInt(), 19888);
        QVERIFY(manager.verifyReverse(19888, 19889));
        QVERIFY(!manager.verifyReverse(19889, 19888));

        QSignalSpy errors(&manager, &AdbManager::error);
        // The listing still holds only 19888 to 19889, so the pair 1, 2 is not confirmed and the
        // setup fails.
        QVERIFY(!manager.setupReverse(1, 2));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Failed to setup reverse port forward"));
    }

    void removeAll()
    {
        AdbManager manager(adb(), quick());
        clearCalls();
        QVERIFY(manager.removeAllReverses());
        // No listing has been written yet, so the check after the removal finds nothing left.
        QCOMPARE(calls(), QStringList({"reverse --remove-all", "reverse --list"}));
        answer("reverse-list", "out", "X tcp:1 tcp:2\n");
        LogCapture log;
        QVERIFY(!manager.removeAllReverses());
        QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("Some reverses still exist after remove-all:")).size(), 1);
    }

    void failuresGiveEmptyOutput()
    {
        AdbManager manager(adb(), quick());
        // A usable device list is set on purpose: with exit code 1 it must still be dropped.
        answer("devices", "out", "List of devices attached\nR58M\tdevice\n");
        answer("devices", "exit", "1");
        answer("devices", "err", "error: no permissions");
        LogCapture log;
        QSignalSpy errors(&manager, &AdbManager::error);
        QVERIFY(manager.runCommand({"devices"}, 10000).isEmpty());
        // A command that ran and failed is only logged; the error signal is expected for a failed
        // start, a time-out or an unconfirmed reverse.
        QCOMPARE(errors.size(), 0);
        QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("ADB error: error: no permissions")).size(), 1);
    }

    void hangIsKilled()
    {
        AdbManager::Timing timing = quick();
        timing.commandMs = 300;
        AdbManager manager(adb(), timing);
        answer("devices", "hang", "");
        QSignalSpy errors(&manager, &AdbManager::error);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(manager.listDevices().isEmpty());
        // Far above the 300 ms limit, to leave room for starting and killing the process on a slow
        // machine.
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("ADB command timeout"));
    }

    void versionConflictRestartsOnce()
    {
        // The server never starts and every command reports a conflict: one
        // restart per command, then the command gives up.
        answer("start-server", "exit", "1");
        answer("devices", "err", "adb server version (40) doesn't match this client (41); killing...\n");
        answer("devices", "out", "List of devices attached\nR58M\tdevice\n");
        AdbManager manager(adb(), quick());
        QVERIFY(!manager.serverStarted());
        // Drops the "start-server" call made by the constructor, so the list below holds only what
        // runCommand() causes.
        clearCalls();
        LogCapture log;
        QVERIFY(manager.runCommand({"devices"}, 10000).isEmpty());
        // The first "devices" reports the conflict, the server is killed and started, and the
        // second "devices" reports it again. The device list it also printed is not returned.
        QCOMPARE(calls(), QStringList({"devices", "kill-server", "start-server", "devices"}));
        QVERIFY(!log.containing(QtWarningMsg, QStringLiteral("ADB error:")).isEmpty());
    }

    // Counterpart of the test above: here the constructor did start the server, so conflict text
    // on standard error must not lead to a kill that would disturb its other users.
    void conflictAfterServerStartedRestartsNothing()
    {
        answer("devices", "err", "protocol fault (couldn't read status): Success\n");
        answer("devices", "out", "List of devices attached\nR58M\tdevice\n");
        AdbManager manager(adb(), quick());
        QVERIFY(manager.serverStarted());
        clearCalls();
        // Exit code 0 decides: the output counts.
        QCOMPARE(manager.listDevices(), QStringList{"R58M"});
        QCOMPARE(calls(), QStringList({"devices"}));
    }

    void locatesAdbBesideTheProgramFirst()
    {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/adb");
        // QFile::copy() does not overwrite, and a failed check returns before the last removal, so
        // a copy from an earlier run may still be here.
        QFile::remove(beside);
        QVERIFY(QFile::copy(adb(), beside));
        QCOMPARE(AdbManager::locateAdb(), beside);
        QFile::remove(beside);
    }
};

TESSARA_TEST_MAIN(TestAdbManager)
#include "test_adb_manager.moc"
