/*
 * Tests CrashManager at two levels. The in-process tests give it a collector that merely records
 * its calls, so pruning, folder handling, error signals and shutdown can be checked without a real
 * crash. The other tests start a separate child program that really fails, and judge it by its
 * exit status, its output and the dump it leaves in a temporary folder. Dump names carry local
 * time to the second, and the tests compare that stamp with the clock and with the text of the
 * report.
 */
#include "app/utils/CrashManager.h"
#include "support/ScopedTimeZone.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <ctime>

namespace {
// A collector that records what the manager asks of it.
class RecordingCollector : public utils::CrashpadImpl
{
public:
    // Kept outside the collector because the manager takes ownership of the collector, while the
    // test still has to read the record. The collector holds only a reference, so a test declares
    // its log before the manager to make the log live longer.
    struct Log
    {
        QStringList installs;
        int uninstalls = 0;
    };
    RecordingCollector(Log& log, bool succeed)
        : m_log(log)
        , m_succeed(succeed)
    {
    }
    bool install(const QString& folder, const QString& options) override
    {
        // Joins both arguments, so a single comparison covers them: folder "/t/logs" with options
        // "opts" is recorded as "/t/logs|opts".
        m_log.installs << folder + "|" + options;
        return m_succeed;
    }
    void uninstall() override { ++m_log.uninstalls; }
    void simulateCrash() override {}

private:
    Log& m_log;
    bool m_succeed;
};

// Creates dumps one minute apart, the oldest first: twelve files starting at 08:00 end at 08:11.
// The name and the modification time of a file agree, so the expected result is the same whichever
// of them the pruning sorts by. A failed QVERIFY leaves only this helper, not the calling test,
// but still marks the test as failed.
void makeDumps(const QString& folder, int count, const QDateTime& oldest)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QDateTime time = oldest.addSecs(i * 60);
        QFile file(utils::CrashManager::dumpFileName(folder, time));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("dump");
        // Buffered data written after setFileTime() would move the modification time to the
        // present, so it has to reach the file first.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        file.close();
    }
}

QStringList dumpNames(const QString& folder)
{
    // Names contain year, month, day and time with fixed widths, so sorting by name also sorts
    // from oldest to newest.
    return QDir(folder).entryList({"*.dmp"}, QDir::Files, QDir::Name);
}

QString childProgram()
{
    return QCoreApplication::applicationDirPath() + "/tessara_crash_child";
}

struct ChildRun
{
    QProcess::ExitStatus status = QProcess::NormalExit;
    // Meaningful only when the status is NormalExit; after a crash QProcess gives no valid exit
    // code.
    int exitCode = -1;
    QString out;
    QString err;
    // Ended by itself, before the test gave up on it.
    bool ended = false;
};

// Runs the child with the folder and the mode as its first two arguments, followed by any extra
// ones, and gives it 30 seconds. A child killed for taking too long also has the status CrashExit,
// so the ended flag is what separates a hang from a crash.
ChildRun runChild(const QString& folder, const QString& mode, const QStringList& more = {},
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(childProgram(), QStringList{folder, mode} + more);
    ChildRun run;
    run.ended = child.waitForFinished(30000);
    if (!run.ended) {
        child.kill();
        // Waits for the killed process to go away, so that the status and the remaining output are
        // final when they are read below.
        child.waitForFinished();
    }
    run.status = child.exitStatus();
    run.exitCode = child.exitCode();
    run.out = QString::fromLocal8Bit(child.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(child.readAllStandardError());
    return run;
}
}  // namespace

class TestCrashManager : public QObject
{
    Q_OBJECT
private slots:
    // The rows lie on both sides of the limit: twelve files lose two, eleven lose one, and ten or
    // fewer lose none.
    void pruningKeepsTheTenNewest_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("removed");
        QTest::newRow("twelve") << 12 << 2;
        QTest::newRow("eleven") << 11 << 1;
        QTest::newRow("ten") << 10 << 0;
        QTest::newRow("three") << 3 << 0;
    }
    void pruningKeepsTheTenNewest()
    {
        QFETCH(int, existing);
        QFETCH(int, removed);
        QTemporaryDir dir;
        const QString folder = dir.filePath("logs");
        const QDateTime oldest(QDate(2024, 3, 1), QTime(8, 0));
        makeDumps(folder, existing, oldest);
        // A file in the same folder that is not a dump, which the pruning has to leave alone.
        QFile other(folder + "/UserLog_20240301.log");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();

        RecordingCollector::Log log;
        utils::CrashManager manager(std::make_unique<RecordingCollector>(log, true));
        // Pruning takes place during initialisation; this test makes no separate cleanup call.
        QVERIFY(manager.initialize(folder));

        // For twelve files with two removed, i runs from 2 to 11, so the dumps from 08:02 to 08:11
        // must remain.
        QStringList expected;
        for (int i = removed; i < existing; ++i)
            expected << QFileInfo(utils::CrashManager::dumpFileName(folder, oldest.addSecs(i * 60))).fileName();
        QCOMPARE(dumpNames(folder), expected);
        QVERIFY(QFile::exists(other.fileName()));
    }

    // Goes through three states: no folder set yet, an existing folder, and a folder deleted after
    // initialisation. Cleanup succeeds only in the second one, even though the manager stays
    // initialised in the third.
    void cleanupNeedsTheFolder()
    {
        RecordingCollector::Log log;
        utils::CrashManager manager(std::make_unique<RecordingCollector>(log, true));
        QVERIFY(!manager.cleanupOldDumps());
        QTemporaryDir dir;
        QVERIFY(manager.initialize(dir.filePath("dumps")));
        QVERIFY(manager.cleanupOldDumps());
        QVERIFY(QDir(dir.filePath("dumps")).removeRecursively());
        QVERIFY(!manager.cleanupOldDumps());
    }

    void initializationPreparesTheFolderAndInstallsOnce()
    {
        QTemporaryDir dir;
        // None of the three levels exists yet, so initialisation has to create the whole path and
        // not just the last directory.
        const QString folder = dir.filePath("a/b/logs");
        RecordingCollector::Log log;
        utils::CrashManager manager(std::make_unique<RecordingCollector>(log, true));
        QTest::ignoreMessage(QtInfoMsg, "崩溃收集器初始化成功");
        QVERIFY(manager.initialize(folder, "opts"));
        QVERIFY(QDir(folder).exists());
        QVERIFY(manager.isInitialized());
        QCOMPARE(log.installs, QStringList{folder + "|opts"});

        // A second initialisation changes nothing, not even the folder.
        QVERIFY(manager.initialize(dir.filePath("other")));
        QCOMPARE(manager.dumpFolder(), folder);
        QCOMPARE(log.installs.size(), 1);
        QVERIFY(!QDir(dir.filePath("other")).exists());

        QTest::ignoreMessage(QtInfoMsg, "崩溃收集器已关闭");
        manager.shutdown();
        QCOMPARE(log.uninstalls, 1);
        QVERIFY(!manager.isInitialized());
        // A repeated shutdown must not reach the collector, so the count stays at 1.
        manager.shutdown();
        QCOMPARE(log.uninstalls, 1);
    }

    void emptyFolderMeansTheApplicationDataDumps()
    {
        RecordingCollector::Log log;
        utils::CrashManager manager(std::make_unique<RecordingCollector>(log, true));
        QVERIFY(manager.initialize(QString()));
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/dumps";
        QCOMPARE(manager.dumpFolder(), expected);
        QVERIFY(QDir(expected).exists());
        // The folder has already been created by now, so this confirms that it was made inside the
        // test profile and not among the user's own data.
        QVERIFY(expected.startsWith(tessara::test::profileRoot()));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<bool>("installSucceeds");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder cannot be made") << true << true << QStringLiteral("无法创建dump目录");
        QTest::newRow("collector refuses") << false << false << QStringLiteral("初始化崩溃收集器失败");
    }
    void failuresAreReported()
    {
        QFETCH(bool, folderBlocked);
        QFETCH(bool, installSucceeds);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // An ordinary file stands where a parent directory would be needed, so "file/logs" cannot
        // be created whatever permissions the test runs with.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = folderBlocked ? dir.filePath("file/logs") : dir.filePath("logs");

        RecordingCollector::Log log;
        utils::CrashManager manager(std::make_unique<RecordingCollector>(log, installSucceeds));
        QSignalSpy errors(&manager, &utils::CrashManager::error);
        QVERIFY(!manager.initialize(folder));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), message);
        QVERIFY(!manager.isInitialized());
        manager.shutdown();
        // No installation succeeded in either row, so shutdown has nothing to undo.
        QCOMPARE(log.uninstalls, 0);
    }

    void dumpFileNameUsesTheLocalTime()
    {
        // The single-digit minute and second show the zero padding: 23:05:09 becomes 230509.
        QCOMPARE(utils::CrashManager::dumpFileName("/x/logs", QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9))),
                 QStringLiteral("/x/logs/crash_20241231_230509.dmp"));
    }

    // A real failing process.

    void crashingChildLeavesOneReadableDump_data()
    {
        // An empty thread column means the main thread, for which the test expects the name taken
        // from the program.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("thread");
        QTest::newRow("access violation") << "segv" << "11 SIGSEGV" << "deliberateCrash" << "";
        QTest::newRow("simulated crash") << "simulate" << "11 SIGSEGV" << "simulateCrash" << "";
        // The return address of a call that never returns lies past its caller,
        // so the named frame is the C library's abort.
        QTest::newRow("abort") << "abort" << "6 SIGABRT" << "(abort+" << "";
        QTest::newRow("worker thread") << "thread" << "11 SIGSEGV" << "deliberateCrash" << "crash-worker";
    }
    void crashingChildLeavesOneReadableDump()
    {
        QFETCH(QString, mode);
        QFETCH(QString, signal);
        QFETCH(QString, frame);
        QFETCH(QString, thread);
        QVERIFY2(QFile::exists(childProgram()), qPrintable(childProgram()));
        QTemporaryDir dir;
        const QString folder = dir.filePath("logs");

        // One second is added on either side of the run, so the limits are not too tight for a
        // stamp that holds whole seconds only.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const ChildRun run = runChild(folder, mode);
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        QCOMPARE(run.status, QProcess::CrashExit);
        QVERIFY2(!run.err.contains("PROBE:"), qPrintable(run.err));

        const QStringList dumps = dumpNames(folder);
        QCOMPARE(dumps.size(), 1);
        // The captured stamp is used again below to find the time line, so the file name and the
        // report have to agree to the second.
        const QRegularExpressionMatch name = QRegularExpression("^crash_(\\d{8}_\\d{6})\\.dmp$").match(dumps.first());
        QVERIFY2(name.hasMatch(), qPrintable(dumps.first()));
        const QDateTime stamp = QDateTime::fromString(name.captured(1), "yyyyMMdd_HHmmss");
        // The stamp has no milliseconds, so they are removed from the lower limit too. With a
        // limit of 12:00:05.700, a dump stamped 12:00:05 would otherwise look too early.
        QVERIFY2(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after, qPrintable(name.captured(1)));

        QFile dump(folder + "/" + dumps.first());
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(dump.readAll());
        QVERIFY(report.startsWith("Tessara crash report\n"));
        QVERIFY2(report.contains("time: " + name.captured(1) + "\n"), qPrintable(report.left(400)));
        QVERIFY2(report.contains("signal: " + signal + "\n"), qPrintable(report.left(400)));
        QVERIFY(report.contains(QRegularExpression("\nprocess: \\d+\n")));
        // Linux limits a thread name to 15 characters, so the main thread of tessara_crash_child
        // appears as "tessara_crash_c".
        QVERIFY(report.contains(QRegularExpression("\nthread: \\d+ \"" + QRegularExpression::escape(thread.isEmpty() ? "tessara_crash_c" : thread) + "\"\n")));
        // The line breaks make sure that each heading stands on its own line. A missing heading
        // gives -1, which the next check rejects before the positions are used to cut the text.
        const int stack = report.indexOf("\nstack:\n");
        const int mappings = report.indexOf("\nexecutable mappings:\n");
        QVERIFY(stack > 0 && mappings > stack);
        // Only the text between the two headings is searched, so the expected name cannot be
        // matched by another section of the report.
        const QString frames = report.mid(stack, mappings - stack);
        QVERIFY2(frames.contains(frame), qPrintable(frames));
        // The heading accounts for two line breaks, and the break before the next heading is cut
        // off. Four breaks therefore mean at least three lines of stack.
        QVERIFY(frames.count('\n') >= 4);
        QVERIFY(report.mid(mappings).contains("tessara_crash_child"));
        QVERIFY(report.endsWith("end of report\n"));

        // Nothing is written where the failing program lives.
        QVERIFY(!QDir(QCoreApplication::applicationDirPath() + "/dumps").exists());
    }

    void faultInsideTheReportEndsTheProcess_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("limitMs");
        // The unwinder faults after abort(): a second fatal signal inside the
        // handler.
        QTest::newRow("report faults") << "report-faults" << 10000;
        // The unwinder never returns: the report's time limit (1 s here).
        QTest::newRow("report hangs") << "report-hangs" << 10000;
    }
    void faultInsideTheReportEndsTheProcess()
    {
        QFETCH(QString, mode);
        QFETCH(int, limitMs);
        QTemporaryDir dir;
        const QString folder = dir.filePath("logs");
        QElapsedTimer timer;
        timer.start();
        const ChildRun run = runChild(folder, mode);
        // Checked before the status, because a child killed by runChild would also count as
        // crashed. The row's limit of 10 s is well below the 30 s that runChild waits.
        QVERIFY2(run.ended, "the crashed process hangs");
        QVERIFY2(timer.elapsed() < limitMs, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(run.status, QProcess::CrashExit);
        QVERIFY2(!run.err.contains("PROBE:"), qPrintable(run.err));
        // What was written before the fault stays readable.
        const QStringList dumps = dumpNames(folder);
        QCOMPARE(dumps.size(), 1);
        QFile dump(folder + "/" + dumps.first());
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(dump.readAll());
        QVERIFY2(report.startsWith("Tessara crash report\n"), qPrintable(report));
        // The report must name the signal that started it, the one from abort(), and not a fault
        // that happened while it was being written.
        QVERIFY2(report.contains("signal: 6 SIGABRT\n"), qPrintable(report));
    }

    void dumpTimeFollowsDaylightSavingChanges_data()
    {
        QTest::addColumn<int>("changes");
        // The failure comes a day after the next change of the UTC offset,
        // and a day after the one following it (where the offset at install
        // happens to be right again).
        QTest::newRow("after the next change") << 1;
        QTest::newRow("after two changes") << 2;
    }
    void dumpTimeFollowsDaylightSavingChanges()
    {
        QFETCH(int, changes);
        // A zone with summer time, for the child and, to compute what it
        // should write, for this process.
        const QByteArray zone = "EST5EDT,M3.2.0,M11.1.0";
        // The POSIX rule puts the zone five hours behind UTC, with summer time from the second
        // Sunday in March to the first Sunday in November. There are thus two offset changes a
        // year, whatever day the test runs.
        tessara::test::ScopedTimeZone inZone(zone);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        qint64 crashAt = now;
        for (int i = 0; i < changes; ++i) {
            // Walks forward hour by hour until the offset differs, then adds a day to get clear of
            // the change. Starting in January, the first pass stops in March, where the offset
            // goes from -18000 to -14400 seconds, and a second pass goes on to November, where it
            // returns to -18000.
            const int offset = QDateTime::fromSecsSinceEpoch(crashAt).offsetFromUtc();
            while (QDateTime::fromSecsSinceEpoch(crashAt).offsetFromUtc() == offset)
                crashAt += 3600;
            crashAt += 86400;
        }
        const QString expected = QDateTime::fromSecsSinceEpoch(crashAt).toString("yyyyMMdd_HHmmss");
        const int installOffset = QDateTime::fromSecsSinceEpoch(now).offsetFromUtc();
        const int crashOffset = QDateTime::fromSecsSinceEpoch(crashAt).offsetFromUtc();
        // All local times have to be computed before this, since they depend on the zone being in
        // force. The child receives the zone through its own environment instead.
        inZone.restore();
        // Confirms the premise of each row: after one change the offset differs from the one at
        // install, and after two it is the same again.
        QCOMPARE(installOffset != crashOffset, changes == 1);

        QTemporaryDir dir;
        const QString folder = dir.filePath("logs");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TZ", QString::fromLatin1(zone));
        // The moment is passed as seconds since the epoch, which mean the same in every zone, so
        // the conversion to local time is left to the child.
        const ChildRun run = runChild(folder, "abort-at", {QString::number(crashAt)}, environment);
        QVERIFY(run.ended);
        QCOMPARE(run.status, QProcess::CrashExit);
        QVERIFY2(!run.err.contains("PROBE:"), qPrintable(run.err));
        // Comparing the whole list also proves that no second dump was written under another hour.
        QCOMPARE(dumpNames(folder), QStringList{"crash_" + expected + ".dmp"});
        QFile dump(folder + "/crash_" + expected + ".dmp");
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(dump.readAll());
        QVERIFY2(report.contains("\ntime: " + expected + "\n"), qPrintable(report.left(200)));
    }

    void nextStartReportsTheDumpOnce()
    {
        // The four runs share this folder and their order matters: a clean run with nothing to
        // report, a crash, the start that reports it, and one more that must stay silent.
        QTemporaryDir dir;
        const QString folder = dir.filePath("logs");
        const ChildRun clean = runChild(folder, "none");
        QCOMPARE(clean.exitCode, 0);
        QVERIFY(!clean.out.contains("REPORTED"));
        QVERIFY(dumpNames(folder).isEmpty());

        const ChildRun crash = runChild(folder, "segv");
        QCOMPARE(crash.status, QProcess::CrashExit);
        QVERIFY(!crash.out.contains("REPORTED"));
        const QStringList dumps = dumpNames(folder);
        QCOMPARE(dumps.size(), 1);

        const ChildRun next = runChild(folder, "none");
        QCOMPARE(next.exitCode, 0);
        // The complete output is compared, so the dump has to be reported once, with its full
        // path, and nothing else may be printed.
        QCOMPARE(next.out, QStringLiteral("REPORTED %1/%2\n").arg(folder, dumps.first()));

        const ChildRun later = runChild(folder, "none");
        // Each run is a new process, so the fact that the dump was already reported has to outlast
        // the process that reported it.
        QVERIFY(!later.out.contains("REPORTED"));
    }
};

TESSARA_TEST_MAIN(TestCrashManager)
#include "test_crash_manager.moc"
