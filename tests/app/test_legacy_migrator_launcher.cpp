/*
 * Checks when the migrator is started, with what arguments and rights, and what reaches the log.
 * runIfNeeded starts nothing when the marker file or a client database is already in the data
 * folder; otherwise it has the shared ElevatedLauncher run the migrator, if that is installed, and
 * leaves the marker behind. Cases begin with a recording launcher that starts nothing, and some
 * replace it with the real one while the desktop variables are removed. Launcher, files and
 * environment are shared between cases, so init, cleanup and scope guards put them back.
 */
#include "app/AppSettings.h"
#include "app/LegacyDataMigrator.h"
#include "platform/ElevatedLauncher.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>


namespace {
// Stands in for the real launcher: it starts nothing, keeps what it was asked to run and returns
// the result a test has placed in next.
class RecordingLauncher : public platform::ElevatedLauncher
{
public:
    Result runAndWait(const QString& program, const QStringList& arguments, const QString& workingDirectory) override
    {
        ++calls;
        lastProgram = program;
        lastArguments = arguments;
        lastWorkingDirectory = workingDirectory;
        return next;
    }
    Result runAndWait(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                      const RunOptions& options) override
    {
        // Keeps the options and passes the rest to the other overload, so a start counts once
        // whichever one is called.
        lastOptions = options;
        return runAndWait(program, arguments, workingDirectory);
    }
    int calls = 0;
    RunOptions lastOptions;
    QString lastProgram;
    QStringList lastArguments;
    QString lastWorkingDirectory;
    // A finished run with exit code 0 unless a test sets another outcome before the call.
    Result next{Outcome::Finished, 0, 0, {}};
};

// Asked anew on each call, because the folder depends on the application name and the environment,
// and one case below changes both.
QString appData()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Makes an empty file together with its folders; an existing file is emptied. An empty migrator is
// enough where the recording launcher is set, since nothing runs it.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Off a desktop session the real launcher runs the program itself; a test
// must never wait on a password dialog. The variables come back when the
// returned guard goes.
auto withoutDesktopSession()
{
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    // The guard holds copies of the old values. A variable that was not set reads as empty and is
    // left unset. The caller has to keep the returned guard in a variable, or the values come back
    // at once.
    return qScopeGuard([display, wayland] {
        if (!display.isEmpty())
            qputenv("DISPLAY", display);
        if (!wayland.isEmpty())
            qputenv("WAYLAND_DISPLAY", wayland);
    });
}

// This and the next function are handed to the real launcher as its test for administrator rights,
// so both answers can be tried from whatever account runs the tests.
bool isAdministrator()
{
    return true;
}

bool isOrdinaryAccount()
{
    return false;
}
}  // namespace

class TestLegacyMigratorLauncher : public QObject
{
    Q_OBJECT
    RecordingLauncher m_launcher;

private slots:
    void initTestCase() { platform::ElevatedLauncher::setInstance(&m_launcher); }
    void cleanupTestCase() { platform::ElevatedLauncher::setInstance(nullptr); }
    void init()
    {
        // Assigns a fresh recorder into the same object, so the address set in initTestCase stays
        // valid.
        m_launcher = RecordingLauncher();
        // The marker, a client database and the migrator's presence each affect what runIfNeeded
        // does, so none may be left over from the case before.
        QFile::remove(LegacyDataMigrator::markerPath(appData()));
        QDir(appData() + "/QuorClient/database").removeRecursively();
        QFile::remove(LegacyDataMigrator::migratorPath());
    }
    void cleanup()
    {
        // Some cases set a launcher that lives on their own stack. Cleanup also runs after a
        // failed check, so the shared pointer does not stay on an object that is gone.
        platform::ElevatedLauncher::setInstance(&m_launcher);
        QFile::remove(LegacyDataMigrator::migratorPath());
    }

    void missingMigratorWritesTheMarker()
    {
        // Has to come before the call. It also demands the message: the case fails if the warning
        // is not logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LegacyDataMigrator: migrator not found"));
        LegacyDataMigrator::runIfNeeded();
        QCOMPARE(m_launcher.calls, 0);
        QVERIFY(QFile::exists(appData() + "/.migration_checked"));
        // Done for this profile: the next start asks nothing.
        touch(LegacyDataMigrator::migratorPath());
        // The migrator is there now, so the marker alone explains why nothing is started.
        LegacyDataMigrator::runIfNeeded();
        QCOMPARE(m_launcher.calls, 0);
    }

    // The throw-away profiles of scripts/screenshot count as looked at: the
    // program's first start there, with its own name and the profile's data
    // folder, asks for no migrator (which as root would search the
    // machine's accounts).
    void screenshotProfileStartsWithoutTheMigrator()
    {
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        QProcess script;
        // The script gets the empty folder as its argument and prepares the profile in it; a run
        // of more than ten seconds fails the case.
        script.start(QStringLiteral("bash"),
                     {QStringLiteral(TESSARA_SOURCE_DIR "/scripts/lib/fresh-profile.sh"), profile.path()});
        QVERIFY(script.waitForFinished(10000));
        QCOMPARE(script.exitCode(), 0);

        touch(LegacyDataMigrator::migratorPath());
        const QString testName = QCoreApplication::applicationName();
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // The name and the variable decide where appData() points, so they must come back even
        // when a check below fails, or later cases would work in the wrong folder.
        const auto restore = qScopeGuard([testName, dataHome] {
            QCoreApplication::setApplicationName(testName);
            qputenv("XDG_DATA_HOME", dataHome);
        });
        QCoreApplication::setApplicationName(QStringLiteral("Tessara"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(profile.filePath(QStringLiteral("data"))));
        // Confirms that both changes took effect; otherwise the check after it would be about a
        // different data folder.
        QCOMPARE(appData(), profile.filePath(QStringLiteral("data/Tessara")));
        LegacyDataMigrator::runIfNeeded();
        QCOMPARE(m_launcher.calls, 0);
    }

    void databaseInASubfolderSuppressesWithoutMarker()
    {
        touch(LegacyDataMigrator::migratorPath());
        touch(appData() + "/QuorClient/database/server-a/tessara_v113.db");
        QVERIFY(LegacyDataMigrator::clientDatabasesExist(appData()));
        LegacyDataMigrator::runIfNeeded();
        QCOMPARE(m_launcher.calls, 0);
        // A database found stops the start but is not recorded, so the next start looks again.
        QVERIFY(!QFile::exists(LegacyDataMigrator::markerPath(appData())));
    }

    void otherFilesDoNotCount()
    {
        // The name has to end in the database suffix: a "-wal" file beside it is not a database. A
        // folder that does not exist counts as having none.
        touch(appData() + "/QuorClient/database/server-a/tessara_v113.db-wal");
        QVERIFY(!LegacyDataMigrator::clientDatabasesExist(appData()));
        QVERIFY(!LegacyDataMigrator::clientDatabasesExist(appData() + "/nowhere"));
    }

    void startsElevatedWithOneArgumentPerValue_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("log");
        // An empty log column means that no message is expected for this outcome.
        QTest::newRow("finished") << int(platform::ElevatedLauncher::Outcome::Finished) << QString();
        QTest::newRow("cancelled") << int(platform::ElevatedLauncher::Outcome::Cancelled)
                                   << "LegacyDataMigrator: user cancelled UAC prompt";
        QTest::newRow("failed") << int(platform::ElevatedLauncher::Outcome::Failed)
                                << "LegacyDataMigrator: ShellExecuteExW failed, error";
    }
    void startsElevatedWithOneArgumentPerValue()
    {
        QFETCH(int, outcome);
        QFETCH(QString, log);
        touch(LegacyDataMigrator::migratorPath());
        // The spaces show that the account name stays one argument and is not split into three.
        qputenv("USERNAME", "Dr Ada Lovelace");
        m_launcher.next.outcome = platform::ElevatedLauncher::Outcome(outcome);
        // A cancelled start is logged as information, a failed one as a warning. The pattern fixes
        // the beginning of the message and leaves its end open, where an error number may follow.
        if (!log.isEmpty())
            QTest::ignoreMessage(outcome == int(platform::ElevatedLauncher::Outcome::Cancelled) ? QtInfoMsg : QtWarningMsg,
                                 QRegularExpression("^" + QRegularExpression::escape(log)));
        LegacyDataMigrator::runIfNeeded();
        qunsetenv("USERNAME");
        QCOMPARE(m_launcher.calls, 1);
        QCOMPARE(m_launcher.lastProgram, QDir::toNativeSeparators(LegacyDataMigrator::migratorPath()));
        QCOMPARE(m_launcher.lastArguments,
                 (QStringList{"--target", QDir::toNativeSeparators(appData()), "--account", "Dr Ada Lovelace"}));
        QCOMPARE(m_launcher.lastWorkingDirectory, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
        // The marker is written for all three outcomes, so even a cancelled or failed start is not
        // repeated: the second call leaves the count at 1.
        QVERIFY(QFile::exists(LegacyDataMigrator::markerPath(appData())));
        LegacyDataMigrator::runIfNeeded();
        QCOMPARE(m_launcher.calls, 1);
    }

    void migratorGetsTheDisplayForItsWindow()
    {
        // The progress window shows on the user's desktop: of the programs
        // run as administrator, the migrator alone is given the display.
        touch(LegacyDataMigrator::migratorPath());
        LegacyDataMigrator::runIfNeeded();
        QCOMPARE(m_launcher.calls, 1);
        QVERIFY(m_launcher.lastOptions.withDisplay);
        QVERIFY(m_launcher.lastOptions.captureErrors);
    }

    void accountFallsBackToUser()
    {
        // With USERNAME gone, the name has to come from USER.
        qunsetenv("USERNAME");
        qputenv("USER", "clinic");
        QCOMPARE(LegacyDataMigrator::systemAccountName(), QStringLiteral("clinic"));
    }

    void elevationCommand_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<QString>("pkexec");
        QTest::addColumn<QStringList>("expected");
        const QStringList display{"DISPLAY=:1", "XAUTHORITY=/home/a/.Xauthority"};
        // Root needs neither pkexec nor env: the program is started directly and the display
        // settings are left out of the command.
        QTest::newRow("root starts plainly") << true << "/usr/bin/pkexec"
                                             << QStringList{"/opt/t/QuorDataMigrator", "--target", "/home/a b"};
        // pkexec starts its program with a reduced environment, so the display settings travel as
        // arguments to env, which sets them and then starts the migrator. The path "/home/a b"
        // remains one argument throughout.
        QTest::newRow("user through pkexec")
            << false << "/usr/bin/pkexec"
            << QStringList{"/usr/bin/pkexec", "/usr/bin/env", "DISPLAY=:1", "XAUTHORITY=/home/a/.Xauthority",
                           "/opt/t/QuorDataMigrator", "--target", "/home/a b"};
        // An empty pkexec path stands for none found; the program is then started directly, with
        // the rights of the account.
        QTest::newRow("no pkexec") << false << "" << QStringList{"/opt/t/QuorDataMigrator", "--target", "/home/a b"};
    }
    void elevationCommand()
    {
        QFETCH(bool, root);
        QFETCH(QString, pkexec);
        QFETCH(QStringList, expected);
        // Only the command is built here and nothing starts, so the root row needs no root
        // account.
        QCOMPARE(platform::PkexecElevatedLauncher::commandLine("/opt/t/QuorDataMigrator", {"--target", "/home/a b"},
                                                               root, pkexec,
                                                               {"DISPLAY=:1", "XAUTHORITY=/home/a/.Xauthority"}),
                 expected);
    }

    void realLauncherRunsAProgramAndWaits()
    {
        platform::PkexecElevatedLauncher launcher;
        const auto restore = withoutDesktopSession();
        const QString marker = appData() + "/ran.txt";
        // The shell takes the argument after its script as $0 and the next as $1, so "sh" is the
        // name and the marker path is where "ok" is written. The file proves that the program ran
        // and had ended when the call returned.
        const auto result = launcher.runAndWait("/bin/sh", {"-c", "echo ok > \"$1\"", "sh", marker}, appData());
        QCOMPARE(int(result.outcome), int(platform::ElevatedLauncher::Outcome::Finished));
        QCOMPARE(result.exitCode, 0);
        QVERIFY(QFile::exists(marker));
        // A program that cannot be started is reported as Failed, not as a finished run with some
        // exit code.
        const auto missing = launcher.runAndWait(appData() + "/no-such-program", {}, appData());
        QCOMPARE(int(missing.outcome), int(platform::ElevatedLauncher::Outcome::Failed));
    }

    void runWithoutElevationIsLogged_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::newRow("ordinary account, no desktop session") << false;
        QTest::newRow("administrator") << true;
    }
    void runWithoutElevationIsLogged()
    {
        // Where no elevation is at hand the migrator still runs, with this
        // account's rights; the log says so. An administrator's run needs
        // no elevation and is not reported.
        QFETCH(bool, administrator);
        const QString migrator = LegacyDataMigrator::migratorPath();
        touch(migrator);
        QFile script(migrator);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        // Closing writes the script out, and Linux refuses to execute a file that is still open
        // for writing.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const auto restore = withoutDesktopSession();
        platform::PkexecElevatedLauncher launcher(administrator ? &isAdministrator : &isOrdinaryAccount);
        platform::ElevatedLauncher::setInstance(&launcher);

        const QRegularExpression warning("^LegacyDataMigrator: the migrator ran without administrator rights "
                                         "\\(no desktop session or no pkexec\\)");
        // The two branches are opposites: the first fails the case if the warning appears, the
        // second fails it if the warning does not.
        if (administrator)
            QTest::failOnWarning(warning);
        else
            QTest::ignoreMessage(QtWarningMsg, warning);
        LegacyDataMigrator::runIfNeeded();
        QVERIFY(QFile::exists(LegacyDataMigrator::markerPath(appData())));
    }

    void refusedTargetReachesTheProgramLog()
    {
        // The real migrator, started as the program starts it, refuses a
        // data folder that is a symbolic link: it writes nothing there, not
        // even its log, and says why on standard error, which this program
        // puts into its own log.
        QVERIFY(QFile::copy(tessara::test::binDir() + "/QuorDataMigrator", LegacyDataMigrator::migratorPath()));
        const QString elsewhere = tessara::test::profileRoot() + "/elsewhere";
        QVERIFY(QDir().mkpath(elsewhere));
        // The folder has to go first, since a link cannot be made where something already exists.
        QVERIFY(QDir(appData()).removeRecursively());
        QVERIFY(QFile::link(elsewhere, appData()));
        const auto restoreFolder = qScopeGuard([] {
            // Removes the link itself, not the folder it points to; then a real data folder is put
            // back for the cases that follow.
            QFile::remove(appData());
            QDir().mkpath(appData());
        });
        const auto restoreSession = withoutDesktopSession();
        // Answers as an administrator, so the warning about missing rights is not logged and the
        // refusal is the message to look for.
        platform::PkexecElevatedLauncher launcher(&isAdministrator);
        platform::ElevatedLauncher::setInstance(&launcher);

        // The text carries two prefixes: this program's own, then the migrator's, whose line is
        // passed on. The pattern is closed at both ends, so nothing may be added to the line.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^LegacyDataMigrator: migrator: QuorDataMigrator: target folder " +
                                                QRegularExpression::escape(appData()) +
                                                " refused, nothing written there: it is a symbolic link$"));
        LegacyDataMigrator::runIfNeeded();
        // Looks through the real path: had the migrator followed the link, its log would be in
        // this folder.
        QVERIFY(!QFileInfo::exists(elsewhere + "/migration.log"));
    }
};

TESSARA_TEST_MAIN(TestLegacyMigratorLauncher)
#include "test_legacy_migrator_launcher.moc"
