// The built QuorDataMigrator program, started as a child process on
// temporary trees with the profile search pointed at them.

#include "support/TestMain.h"

#include "MigratorTestTree.h"
#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigratorEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace migrator;
using namespace migratortest;

namespace {

struct RunResult {
    int exitCode = -1;
    QString out;
};

QStringList logTexts(const QString& targetRoot)
{
    QStringList texts;
    const QStringList lines = QString::fromUtf8(readFile(migrationLogPath(targetRoot))).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines)
        texts << line.section("] ", 1);
    return texts;
}

}  // namespace

class TestMigratorProgram : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_profiles;
    QString m_target;

    RunResult run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kProfilesRootTestVariable, m_profiles);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir->path());
        process.start(QDir(tessara::test::binDir()).filePath("QuorDataMigrator"), arguments);
        RunResult result;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QDir(tessara::test::binDir()).filePath("QuorDataMigrator")).isExecutable(),
                 "QuorDataMigrator is not built in TESSARA_BIN_DIR");
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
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
        QCOMPARE(log.at(0), "Selected source: " + alice);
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
        QCOMPARE(logTexts(target), (QStringList{"Selected source: " + alice, "Migration failed while copying files."}));
        QVERIFY(!targetHasDatabases(target));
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
};

TESSARA_TEST_MAIN(TestMigratorProgram)
#include "test_migrator_program.moc"
