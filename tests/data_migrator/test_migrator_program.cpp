// The built QuorDataMigrator program, started as a child process on
// temporary trees: its test build, whose profile search a test option points
// at them, and the shipped program, which no option or variable can point.

#include "support/TestMain.h"

#include "MigratorTestTree.h"
#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigratorEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace migrator;
using namespace migratortest;

namespace {

struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Every folder and file under root (root included) open to every account
// for reading (programs for running), whatever the umask of the test run.
bool openToEveryone(const QString& root)
{
    if (!setMode(root, 0755))
        return false;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const bool program = entry.permissions() & QFile::ExeOwner;
        if (!entry.isSymLink() && !setMode(entry.filePath(), entry.isDir() || program ? 0755 : 0644))
            return false;
    }
    return true;
}

}  // namespace

class TestMigratorProgram : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_profiles;
    QString m_target;

    static QString testBuild() { return QCoreApplication::applicationDirPath() + "/QuorDataMigratorTestBuild"; }
    static QString shippedProgram() { return QDir(tessara::test::binDir()).filePath("QuorDataMigrator"); }

    // The test build, searching the test tree.
    RunResult run(const QStringList& arguments)
    {
        return start(testBuild(), QStringList{"--profiles-root", m_profiles} + arguments);
    }

    RunResult start(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& extra = QProcessEnvironment(), bool unprivileged = false)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(extra);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir->path());
        if (unprivileged) {
            process.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0)
                    ::_exit(125);
            });
        }
        process.start(program, arguments);
        RunResult result;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    QString unprivilegedFolder() const { return m_dir->filePath("unprivileged"); }

    // Readies a run of the test build by the account without rights. The
    // build tree may lie where only root may enter, so the program (it
    // links our libraries statically) runs from a copy in the test folder;
    // that folder, the profiles and the program are opened to every
    // account, the account gets a home of its own. Afterwards the test
    // takes away what the account must not read.
    bool prepareUnprivilegedRun()
    {
        const QString own = unprivilegedFolder();
        if (!QDir().mkpath(own) || !QFile::copy(testBuild(), own + "/QuorDataMigratorTestBuild") ||
            !openToEveryone(m_dir->path()))
            return false;
        for (const char* sub : {"home", "runtime", "tmp"}) {
            if (!QDir().mkpath(own + "/" + sub) || !giveTo(own + "/" + sub, kUser, kGroup))
                return false;
        }
        return setMode(own + "/runtime", 0700);
    }

    RunResult runUnprivileged(const QStringList& arguments)
    {
        const QString own = unprivilegedFolder();
        QProcessEnvironment env;
        env.insert("HOME", own + "/home");
        env.insert("XDG_RUNTIME_DIR", own + "/runtime");
        env.insert("XDG_CACHE_HOME", own + "/home/.cache");
        env.insert("XDG_CONFIG_HOME", own + "/home/.config");
        env.insert("XDG_DATA_HOME", own + "/home/.local/share");
        env.insert("TMPDIR", own + "/tmp");
        return start(own + "/QuorDataMigratorTestBuild", QStringList{"--profiles-root", m_profiles} + arguments, env,
                     true);
    }

    // A home of the account without rights, for its data location.
    QString unprivilegedTarget()
    {
        const QString home = m_dir->filePath("home/newcomer");
        if (!QDir().mkpath(home) || !giveTo(home, kUser, kGroup))
            return QString();
        return home + "/.local/share/Tessara";
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(shippedProgram()).isExecutable(), "QuorDataMigrator is not built in TESSARA_BIN_DIR");
        QVERIFY2(QFileInfo(testBuild()).isExecutable(), qPrintable(testBuild() + " is not built"));
    }

    void init()
    {
        // In the system's temporary folder, which every account may enter
        // (the test profile's own is root's only): some runs are made by an
        // account without rights.
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tessara-migrator-XXXXXX"));
        QVERIFY(m_dir->isValid());
        m_profiles = m_dir->filePath("profiles");
        m_target = m_dir->filePath("home/nobody/.local/share/Tessara");
        QVERIFY(QDir().mkpath(m_profiles));
    }

    void cleanup() { m_dir.reset(); }

    void missingTargetExitsWithOne_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no arguments") << QStringList{};
        QTest::newRow("target as last argument") << QStringList{"--account", "nobody", "--silent", "--target"};
        QTest::newRow("only account") << QStringList{"--account", "nobody"};
    }

    void missingTargetExitsWithOne()
    {
        QFETCH(QStringList, arguments);
        makeLegacyProfile(m_profiles, "alice", at(1));
        const auto before = readTree(m_dir->path());
        const RunResult result = run(arguments);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(readTree(m_dir->path()), before);  // no log, no copy
    }

    void silentRunCopiesNewestOtherProfile()
    {
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(30));
        makeLegacyProfile(m_profiles, "bob", at(10));
        makeLegacyProfile(m_profiles, "NoBody", at(60));  // the account's own
        QVERIFY(writeFile(alice + "/QuorClient/database/blob.db", QByteArray(200000, '\x01'), at(5)));

        const RunResult result = run({"--account", "nobody", "--silent", "--target", m_target});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QString());  // silent: nothing echoed
        QCOMPARE(readTree(m_target, {"migration.log"}), readTree(alice));

        const QStringList log = logTexts(m_target);
        QCOMPARE(log.size(), 5);
        QCOMPARE(log.at(0), selectedSourceLine(alice));
        QCOMPARE(log.at(1), QString("Copied %1 files.").arg(readTree(alice).size()));
        QVERIFY2(log.at(2).startsWith("Granting access with "), qPrintable(log.at(2)));
        QVERIFY2(log.at(3).startsWith("icacls result: exitCode="), qPrintable(log.at(3)));
        QCOMPARE(log.at(4), QString("Migration completed."));

        // Started again, the program sees the data and leaves it alone.
        const RunResult again = run({"--silent", "--target", m_target});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(logTexts(m_target), log + QStringList{"Skip migration: target already contains database files."});
    }

    void silentCopyFailureExitsWithOne()
    {
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(30));
        QVERIFY(addTooDeepBranch(alice));
        const QString target = longTargetRoot(m_dir->path());

        const RunResult result = run({"--silent", "--target", target});
        QCOMPARE(result.exitCode, 1);
        const QStringList log = logTexts(target);
        QVERIFY2(isTooDeepFailureLog(log, alice, target), qPrintable(log.join('\n')));
        QVERIFY(!targetHasDatabases(target));
    }

    void unreadableFileIsNamed_data()
    {
        QTest::addColumn<QStringList>("mode");
        QTest::newRow("silent") << QStringList{"--silent"};
        QTest::newRow("window") << QStringList{};
    }

    void unreadableFileIsNamed()
    {
        // A run without rights meets a file of the other account that it
        // may not read: the copy stops there, and the log says where and why.
        QFETCH(QStringList, mode);
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(30));
        const QString locked = alice + "/QuorClient/logs/locked.log";
        QVERIFY(writeFile(locked, "not for others"));
        const QString target = unprivilegedTarget();
        QVERIFY(!target.isEmpty());
        QVERIFY(prepareUnprivilegedRun());
        QVERIFY(setMode(locked, 0));

        const RunResult result = runUnprivileged(mode + QStringList{"--target", target});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(logTexts(target), (QStringList{selectedSourceLine(alice),
                                                "Cannot read " + locked + ": Permission denied",
                                                "Migration failed while copying files."}));
        QVERIFY(!targetHasDatabases(target));
        QCOMPARE(stagingFolders(target), QStringList());
    }

    void unreadableFolderIsNamedAsLeftOut()
    {
        // A folder the run may not list looks empty to the listing; the log
        // names it rather than passing its contents over in silence.
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(30));
        const QString closed = alice + "/QuorClient/private";
        QVERIFY(writeFile(closed + "/notes.txt", "not for others"));
        const QString target = unprivilegedTarget();
        QVERIFY(!target.isEmpty());
        QVERIFY(prepareUnprivilegedRun());
        QVERIFY(setMode(closed, 0700));

        const RunResult result = runUnprivileged({"--silent", "--target", target});
        QCOMPARE(result.exitCode, 0);
        auto expected = readTree(alice);
        expected.remove("QuorClient/private/notes.txt");
        QCOMPARE(readTree(target, {"migration.log"}), expected);
        QCOMPARE(logTexts(target),
                 (QStringList{selectedSourceLine(alice), QString("Copied %1 files.").arg(expected.size()),
                              "Could not read the folder " + closed +
                                  " (Permission denied): its contents were not copied.",
                              "Skip icacls: account name not provided.", "Migration completed."}));
    }

    void leftoverOfAnElevatedRunIsNamed_data()
    {
        QTest::addColumn<QStringList>("mode");
        QTest::newRow("silent") << QStringList{"--silent"};
        QTest::newRow("window") << QStringList{};
    }

    void leftoverOfAnElevatedRunIsNamed()
    {
        // An elevated run was killed while copying: its staging folder is
        // root's. A later run without rights cannot remove it and says so,
        // then migrates as usual.
        QFETCH(QStringList, mode);
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(30));
        const QString target = unprivilegedTarget();
        QVERIFY(!target.isEmpty());
        QVERIFY(QDir().mkpath(target));
        const QString home = m_dir->filePath("home/newcomer");
        for (const QString& folder : {home + "/.local", home + "/.local/share", target})
            QVERIFY(giveTo(folder, kUser, kGroup));
        const QString leftover = target + "/.migration-staging-Kx81qZ";
        QVERIFY(writeFile(leftover + "/QuorClient/database/main.db", "half a copy"));
        QVERIFY(prepareUnprivilegedRun());
        QVERIFY(setMode(leftover, 0700));

        const RunResult result = runUnprivileged(mode + QStringList{"--target", target});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(logTexts(target),
                 (QStringList{"Could not remove " + leftover +
                                  ", left by an earlier run: it belongs to another account (user id 0).",
                              selectedSourceLine(alice), QString("Copied %1 files.").arg(readTree(alice).size()),
                              "Skip icacls: account name not provided.", "Migration completed."}));
        QCOMPARE(readFile(leftover + "/QuorClient/database/main.db"), QByteArray("half a copy"));
        QCOMPARE(readTree(target, {"migration.log", ".migration-staging-Kx81qZ/QuorClient/database/main.db"}),
                 readTree(alice));
    }

    void windowModeRunsAndEchoes_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("success") << false << 0 << "Migration completed.";
        QTest::newRow("copy failure") << true << 1 << "Migration failed while copying files.";
    }

    void windowModeRunsAndEchoes()
    {
        QFETCH(bool, failing);
        QFETCH(int, exitCode);
        QFETCH(QString, lastLine);
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(30));
        QString target = m_target;
        if (failing) {
            QVERIFY(addTooDeepBranch(alice));
            target = longTargetRoot(m_dir->path());
        }
        const RunResult result = run({"--target", target});
        QCOMPARE(result.exitCode, exitCode);
        const QStringList log = logTexts(target);
        QCOMPARE(log.last(), lastLine);
        // Window mode echoes every line (of both threads) to standard output.
        QStringList echoed;
        for (const QString& line : result.out.split('\n', Qt::SkipEmptyParts))
            echoed << line.section("] ", 1);
        QCOMPARE(echoed, log);
        if (!failing)
            QCOMPARE(readTree(target, {"migration.log"}), readTree(alice));
    }

    void shippedProgramCannotBePointedElsewhere()
    {
        // Neither a profiles-root variable in its environment nor the test
        // build's option moves the shipped (elevated) program's search.
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(30));
        QProcessEnvironment extra;
        extra.insert("TESSARA_MIGRATOR_PROFILES_ROOT", m_profiles);
        const RunResult result =
            start(shippedProgram(), {"--profiles-root", m_profiles, "--silent", "--target", m_target}, extra);
        QVERIFY(result.exitCode == 0 || result.exitCode == 1);
        const QStringList log = logTexts(m_target);
        QVERIFY(!log.isEmpty());
        QVERIFY2(!log.first().contains(m_profiles), qPrintable(log.first()));
        QVERIFY(!targetHasDatabases(m_target) || readTree(m_target, {"migration.log"}) != readTree(alice));

        // The test build with the same option does search the test tree.
        const QString other = m_dir->filePath("home/other/.local/share/Tessara");
        QCOMPARE(run({"--silent", "--target", other}).exitCode, 0);
        QCOMPARE(logTexts(other).first(), selectedSourceLine(alice));
    }

    void rootRunOnANewProfileLeavesEverythingToItsUser()
    {
        QVERIFY2(::geteuid() == 0, "the elevated run needs the tests to run as root");
        // A profile folder of a user without a name (an unused id), with
        // nothing of the program in it yet.
        const QString home = m_dir->filePath("home/newcomer");
        QVERIFY(QDir().mkpath(home));
        QVERIFY(::chown(QFile::encodeName(home).constData(), kUser, kGroup) == 0);
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(30));
        const QString target = home + "/.local/share/Tessara";

        const RunResult result = run({"--account", "newcomer", "--silent", "--target", target});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(readTree(target, {"migration.log"}), readTree(alice));

        QStringList owned{home + "/.local", home + "/.local/share", target, migrationLogPath(target)};
        QDirIterator it(target, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            owned << it.next();
        QVERIFY(owned.size() > 10);
        for (const QString& path : std::as_const(owned)) {
            const QFileInfo info(path);
            QVERIFY2(info.ownerId() == kUser && info.groupId() == kGroup,
                     qPrintable(QString("%1 belongs to %2:%3").arg(path).arg(info.ownerId()).arg(info.groupId())));
        }
        // Nothing above the profile folder changed hands.
        QCOMPARE(QFileInfo(m_dir->filePath("home")).ownerId(), ::geteuid());
    }

    void leftoverStagingOfAKilledRunIsRemoved()
    {
        // A run killed while copying left its staging folder; the next run,
        // even one that has nothing to copy, clears it, and only it.
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(30));
        QVERIFY(run({"--silent", "--target", m_target}).exitCode == 0);
        const QString leftover = m_target + "/.migration-staging-Kx81qZ";
        QVERIFY(writeFile(leftover + "/QuorClient/database/main.db", "half a copy"));
        const QString outside = m_dir->filePath("outside");
        QVERIFY(writeFile(outside + "/keep.db", "not ours"));
        QVERIFY(QFile::link(outside, m_target + "/.migration-staging-linked"));

        QCOMPARE(run({"--silent", "--target", m_target}).exitCode, 0);
        QCOMPARE(logTexts(m_target).last(), QString("Skip migration: target already contains database files."));
        QCOMPARE(stagingFolders(m_target), QStringList());
        QVERIFY(!QFileInfo(m_target + "/.migration-staging-linked").isSymLink());
        QCOMPARE(readFile(outside + "/keep.db"), QByteArray("not ours"));
        QCOMPARE(readTree(m_target, {"migration.log"}), readTree(alice));
    }

    void linkPlantedInTheTargetIsNotFollowed()
    {
        makeLegacyProfile(m_profiles, "alice", at(30));
        const QString outside = m_dir->filePath("elsewhere");
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(QDir().mkpath(m_target));
        QVERIFY(QFile::link(outside, m_target + "/QuorClient"));
        const RunResult result = run({"--silent", "--target", m_target});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(logTexts(m_target).last(), QString("Migration failed while copying files."));
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(stagingFolders(m_target), QStringList());
        QVERIFY(QFileInfo(m_target + "/QuorClient").isSymLink());

        // Nor a link in place of the log, or of the target root itself.
        const QString victim = m_dir->filePath("victim.txt");
        QVERIFY(writeFile(victim, "untouched"));
        QVERIFY(QFile::remove(m_target + "/QuorClient"));
        QVERIFY(QFile::remove(migrationLogPath(m_target)));
        QVERIFY(QFile::link(victim, migrationLogPath(m_target)));
        QCOMPARE(run({"--silent", "--target", m_target}).exitCode, 0);
        QCOMPARE(readFile(victim), QByteArray("untouched"));
        QVERIFY(targetHasDatabases(m_target));

        // A refused root is reported on standard error, in both modes,
        // since nothing may be written inside it.
        const QString linkedRoot = m_dir->filePath("linked-root");
        QVERIFY(QFile::link(outside, linkedRoot));
        for (const QStringList& mode : {QStringList{"--silent"}, QStringList{}}) {
            const RunResult refused = run(mode + QStringList{"--target", linkedRoot});
            QCOMPARE(refused.exitCode, 1);
            QCOMPARE(refused.out, QString());
            const QString line = "QuorDataMigrator: target folder " + linkedRoot +
                                 " refused, nothing written there: it is a symbolic link";
            QVERIFY2(refused.err.split('\n').contains(line), qPrintable(refused.err));
        }
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

TESSARA_TEST_MAIN(TestMigratorProgram)
#include "test_migrator_program.moc"
