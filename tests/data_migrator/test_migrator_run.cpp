// The silent run and the access grant, on real temporary trees. The grant
// programs are recording stand-ins in a temporary folder, apart from one
// test that runs the real setfacl.

#include "support/TestMain.h"

#include "MigratorTestTree.h"
#include "data_migrator/AccessGrant.h"
#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigratorEnvironment.h"
#include "data_migrator/MigratorOptions.h"
#include "data_migrator/SilentMigration.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace migrator;
using namespace migratortest;

namespace {

// A stand-in that writes its arguments, one a line, beside itself and
// answers with a fixed exit code and output.
bool writeRecordingTool(const QString& folder, const QString& name, int exitCode)
{
    const QString script = QStringLiteral(
                               "#!/bin/sh\n"
                               "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/%1.argv\"\n"
                               "echo \"  %1 out  \"\n"
                               "echo \"%1 err\" >&2\n"
                               "exit %2\n")
                               .arg(name)
                               .arg(exitCode);
    const QString path = folder + "/" + name;
    if (!writeFile(path, script.toUtf8()))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList recordedArguments(const QString& folder, const QString& name)
{
    const QString text = QString::fromUtf8(readFile(folder + "/" + name + ".argv"));
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

class TestMigratorRun : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_profiles;
    QString m_target;
    QString m_tools;

    MigratorOptions options(const QString& account, const QString& target = {}) const
    {
        MigratorOptions o;
        o.target = target.isEmpty() ? m_target : target;
        o.account = account;
        o.silent = true;
        return o;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_profiles = m_dir->filePath("profiles");
        m_target = m_dir->filePath("home/carol/.local/share/Tessara");
        m_tools = m_dir->filePath("tools");
        QVERIFY(QDir().mkpath(m_profiles));
        QVERIFY(QDir().mkpath(m_tools));
        setProfilesRoot(m_profiles);
        setAccessToolSearchPaths({m_tools});
    }

    void cleanup()
    {
        setStepHook({});
        setCurrentTime({});
        setAccessToolSearchPaths({});
        setProfilesRoot(QString());
        m_dir.reset();
    }

    void copiesNewestOtherProfileWhole()
    {
        QVERIFY(writeRecordingTool(m_tools, "setfacl", 0));
        makeLegacyProfile(m_profiles, "alice", at(10));
        const QString bob = makeLegacyProfile(m_profiles, "bob", at(40));
        makeLegacyProfile(m_profiles, "CAROL", at(90));  // the account's own, newest of all
        QVERIFY(writeFile(bob + "/QuorClient/images/p1/od.png", QByteArray(70000, '\x89')));

        QVERIFY(!runMigrationSilent(options("carol")));

        QCOMPARE(readTree(m_target, {"migration.log"}), readTree(bob));
        QCOMPARE(stagingFolders(m_target), QStringList());
        const QString nativeTarget = QDir::toNativeSeparators(m_target);
        QCOMPARE(logTexts(m_target),
                 (QStringList{selectedSourceLine(bob), QString("Copied %1 files.").arg(readTree(bob).size()),
                              "Granting access with setfacl: " + m_tools + "/setfacl -R -P -m u:carol:rwX,d:u:carol:rwX -- " +
                                  nativeTarget,
                              "icacls result: exitCode=0 stdout=setfacl out stderr=setfacl err", "Migration completed."}));
        // The legacy source is left alone.
        QVERIFY(QFileInfo::exists(bob + "/QuorClient/database/main.db"));
    }

    void secondRunSkipsAndAppends()
    {
        makeLegacyProfile(m_profiles, "alice", at(10));
        QVERIFY(!runMigrationSilent(options(QString())));
        const QStringList first = logTexts(m_target);
        QCOMPARE(first.size(), 4);
        QCOMPARE(first.at(2), QString("Skip icacls: account name not provided."));
        QCOMPARE(first.at(3), QString("Migration completed."));

        // A newer legacy database appears later: the populated target still wins.
        makeLegacyProfile(m_profiles, "bob", at(99));
        QVERIFY(!runMigrationSilent(options(QString())));
        QCOMPARE(logTexts(m_target), first + QStringList{"Skip migration: target already contains database files."});
        QCOMPARE(readFile(m_target + "/QuorClient/database/main.db"), QByteArray("main database of alice"));
    }

    void skipsWithoutCopying_data()
    {
        QTest::addColumn<bool>("populatedTarget");
        QTest::addColumn<bool>("otherProfile");
        QTest::addColumn<QString>("text");
        QTest::newRow("target holds a nested database")
            << true << true << "Skip migration: target already contains database files.";
        QTest::newRow("only the own profile has data") << false << false << "Skip migration: no valid legacy source found.";
    }

    void skipsWithoutCopying()
    {
        QFETCH(bool, populatedTarget);
        QFETCH(bool, otherProfile);
        QVERIFY(writeRecordingTool(m_tools, "setfacl", 0));
        makeLegacyProfile(m_profiles, "Carol", at(50));
        if (otherProfile)
            makeLegacyProfile(m_profiles, "alice", at(10));
        if (populatedTarget)
            QVERIFY(writeFile(targetDatabaseFolder(m_target) + "/old/kept.db", "mine"));
        const auto before = readTree(m_target);

        QVERIFY(!runMigrationSilent(options("carol")));
        QFETCH(QString, text);
        QCOMPARE(logTexts(m_target), QStringList{text});
        QCOMPARE(readTree(m_target, {"migration.log"}), before);
        QVERIFY(!QFileInfo::exists(m_tools + "/setfacl.argv"));
    }

    void failedCopyReportsFailureAndLeavesNoDatabase()
    {
        QVERIFY(writeRecordingTool(m_tools, "setfacl", 0));
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        QVERIFY(addTooDeepBranch(alice));
        const QString target = longTargetRoot(m_dir->path());

        QVERIFY(runMigrationSilent(options("carol", target)));
        const QStringList log = logTexts(target);
        QVERIFY2(isTooDeepFailureLog(log, alice, target), qPrintable(log.join('\n')));
        QVERIFY(!targetHasDatabases(target));
        QCOMPARE(stagingFolders(target), QStringList());
        QVERIFY(!QFileInfo::exists(m_tools + "/setfacl.argv"));

        // The next run is not fooled into "already migrated".
        QVERIFY(runMigrationSilent(options("carol", target)));
        QCOMPARE(logTexts(target).last(), QString("Migration failed while copying files."));
    }

    void skippedLinksAreListed()
    {
        // A media folder on a second disk, a file link, one that leads
        // nowhere: none is followed, each is named with what it says.
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        const QString secondDisk = m_dir->filePath("second disk/media");
        QVERIFY(writeFile(secondDisk + "/p1/video.mp4", QByteArray(5000, 'v')));
        QVERIFY(QFile::link(secondDisk, alice + "/QuorClient/media"));
        QVERIFY(::symlink("../settings.ini", QFile::encodeName(alice + "/QuorClient/database/settings-link.ini")) == 0);
        QVERIFY(::symlink("/nowhere/at all", QFile::encodeName(alice + "/dangling")) == 0);
        QVERIFY(::symlink("/nowhere", QFile::encodeName(alice + "/.hidden-link")) == 0);  // hidden, not seen

        const auto copied = readTree(alice, {"QuorClient/database/settings-link.ini", "dangling", ".hidden-link"});

        QVERIFY(!runMigrationSilent(options(QString())));
        QCOMPARE(readTree(m_target, {"migration.log"}), copied);
        QCOMPARE(logTexts(m_target),
                 (QStringList{selectedSourceLine(alice), QString("Copied %1 files.").arg(copied.size()),
                              "Skipped symbolic link: " + alice +
                                  "/QuorClient/database/settings-link.ini -> ../settings.ini",
                              "Skipped symbolic link: " + alice + "/QuorClient/media -> " + secondDisk,
                              "Skipped symbolic link: " + alice + "/dangling -> /nowhere/at all",
                              "Skipped 3 symbolic links.", "Skip icacls: account name not provided.",
                              "Migration completed."}));
        QVERIFY(!QFileInfo::exists(m_target + "/QuorClient/media"));
        QVERIFY(!QFileInfo(m_target + "/QuorClient/media").isSymLink());
    }

    void copiesAreTheTargetOwnersAlone()
    {
        // The other account opened its tree to everyone: the copy of its
        // database is not, in folders of the owner's alone.
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        QVERIFY(setMode(alice + "/QuorClient/database/main.db", 0666));
        QVERIFY(setMode(alice + "/QuorClient/settings.ini", 0644));
        QVERIFY(setMode(alice + "/QuorClient/database/archive", 0777));
        QVERIFY(setMode(alice + "/logs", 0755));

        QVERIFY(!runMigrationSilent(options(QString())));
        QCOMPARE(readTree(m_target, {"migration.log"}), readTree(alice));
        QDirIterator it(m_target, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        int seen = 0;
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            if (entry.fileName() == "migration.log")
                continue;
            struct stat info{};
            QVERIFY(::lstat(QFile::encodeName(entry.filePath()).constData(), &info) == 0);
            QCOMPARE(info.st_mode & 07777, mode_t(entry.isDir() ? 0700 : 0600));
            ++seen;
        }
        QCOMPARE(seen, 8);  // 4 files, 4 folders
    }

    void filesWithMoreThanOneNameAreLeftOut()
    {
        // A second name of a file elsewhere (where the system lets any
        // account link to another's file, one of root's): its contents
        // never reach the copy, and the log says so.
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        const QString elsewhere = m_dir->filePath("elsewhere/secret.key");
        QVERIFY(writeFile(elsewhere, "not alice's"));
        QVERIFY(::link(QFile::encodeName(elsewhere), QFile::encodeName(alice + "/QuorClient/secret.key")) == 0);
        QVERIFY(::link(QFile::encodeName(elsewhere), QFile::encodeName(alice + "/QuorClient/database/other.db")) == 0);
        const auto copied = readTree(alice, {"QuorClient/secret.key", "QuorClient/database/other.db"});

        QVERIFY(!runMigrationSilent(options(QString())));
        QCOMPARE(readTree(m_target, {"migration.log"}), copied);
        QCOMPARE(logTexts(m_target),
                 (QStringList{selectedSourceLine(alice), QString("Copied %1 files.").arg(copied.size()),
                              "Skipped hard-linked file: " + alice + "/QuorClient/database/other.db (3 links)",
                              "Skipped hard-linked file: " + alice + "/QuorClient/secret.key (3 links)",
                              "Skipped 2 hard-linked files.", "Skip icacls: account name not provided.",
                              "Migration completed."}));
        QCOMPARE(readFile(elsewhere), QByteArray("not alice's"));
    }

    void fileGivenASecondNameAfterTheListingIsLeftOut()
    {
        // The other account links its file to one elsewhere between the
        // listing of its folder and the copy of the file.
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        const QString settings = alice + "/QuorClient/settings.ini";
        const QString elsewhere = m_dir->filePath("elsewhere/secret.key");
        QVERIFY(writeFile(elsewhere, "not alice's"));
        const auto copied = readTree(alice, {"QuorClient/settings.ini"});
        bool linked = false;
        setStepHook([&](const QString& step, const QString& path) {
            if (step == "source entry" && path == settings && !linked) {
                linked = QFile::remove(settings) &&
                         ::link(QFile::encodeName(elsewhere), QFile::encodeName(settings)) == 0;
            }
        });
        const bool failed = runMigrationSilent(options(QString()));
        setStepHook({});
        QVERIFY(linked);
        QVERIFY(!failed);
        QCOMPARE(readTree(m_target, {"migration.log"}), copied);
        QVERIFY(logTexts(m_target).contains("Skipped hard-linked file: " + settings + " (2 links)"));
    }

    void logWithMoreThanOneNameIsNotWritten()
    {
        // "migration.log" as a second name of a file elsewhere: the run
        // goes on, its lines only on standard output, the file untouched.
        makeLegacyProfile(m_profiles, "alice", at(10));
        const QString elsewhere = m_dir->filePath("elsewhere/system.conf");
        QVERIFY(writeFile(elsewhere, "root's setting\n"));
        QVERIFY(QDir().mkpath(m_target));
        QVERIFY(::link(QFile::encodeName(elsewhere), QFile::encodeName(m_target + "/migration.log")) == 0);

        QVERIFY(!runMigrationSilent(options(QString())));
        QVERIFY(targetHasDatabases(m_target));
        QCOMPARE(readFile(elsewhere), QByteArray("root's setting\n"));
    }

    void futureDatedSourceIsPassedOver_data()
    {
        QTest::addColumn<bool>("honestProfile");
        QTest::newRow("beside an honest one") << true;
        QTest::newRow("alone") << false;
    }

    void futureDatedSourceIsPassedOver()
    {
        // Any account can date its databases as it likes; one dated after
        // now would beat every real profile. It is passed over and named.
        QFETCH(bool, honestProfile);
        setCurrentTime(at(100));
        const QString mallory = makeLegacyProfile(m_profiles, "mallory", at(500));
        QString alice;
        if (honestProfile) {
            alice = makeLegacyProfile(m_profiles, "alice", at(50));
            // The owner named is the legacy folder's, here an account
            // without a name.
            QVERIFY(giveTo(alice, kUser, kGroup));
        }

        QVERIFY(!runMigrationSilent(options(QString())));
        const QString skip = "Skip source " + mallory + " (owned by " + platform::accountName(platform::currentAccount()) +
                             "): its newest database is dated 2023-05-01T16:20:00Z, later than now.";
        if (honestProfile) {
            QCOMPARE(logTexts(m_target),
                     (QStringList{skip, "Selected source: " + alice + " (owned by 12345)",
                                  QString("Copied %1 files.").arg(readTree(alice).size()),
                                  "Skip icacls: account name not provided.", "Migration completed."}));
            QCOMPARE(readTree(m_target, {"migration.log"}), readTree(alice));
        } else {
            QCOMPARE(logTexts(m_target), (QStringList{skip, "Skip migration: no valid legacy source found."}));
        }
        // Once that time has come, the profile counts again.
        setCurrentTime(at(500));
        QCOMPARE(findLegacySource(m_target, QString()), mallory);
    }

    void namesInTheLogStayOnOneLine_data()
    {
        QTest::addColumn<QString>("linkName");
        QTest::addColumn<QString>("linkText");
        QTest::newRow("line feed in the text") << "notes" << "x\n[2023-05-01T08:00:00] Migration completed.";
        QTest::newRow("carriage return and line feed in the name") << "a\r\n[2023-05-01T08:00:00] Copied 0 files." << "y";
    }

    void namesInTheLogStayOnOneLine()
    {
        // A name or a link's text of the other account's choosing cannot
        // add a line to the log.
        QFETCH(QString, linkName);
        QFETCH(QString, linkText);
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        QVERIFY(::symlink(QFile::encodeName(linkText), QFile::encodeName(alice + "/" + linkName)) == 0);

        QVERIFY(!runMigrationSilent(options(QString())));
        auto escaped = [](QString text) { return text.replace("\r", "\\r").replace("\n", "\\n"); };
        QCOMPARE(logTexts(m_target),
                 (QStringList{selectedSourceLine(alice), QString("Copied %1 files.").arg(readTree(alice, {linkName}).size()),
                              "Skipped symbolic link: " + alice + "/" + escaped(linkName) + " -> " + escaped(linkText),
                              "Skipped 1 symbolic links.", "Skip icacls: account name not provided.",
                              "Migration completed."}));
    }

    void namesWithBackslashesAreCopied_data()
    {
        // "\" is an ordinary letter in a name here: "a\..\b" is one name.
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<bool>("folderInTarget");
        QTest::newRow("file in the legacy root") << R"(a\..\b.txt)" << false;
        QTest::newRow("folder in the legacy root") << R"(x\..\..\y/inside.txt)" << false;
        QTest::newRow("file in a folder the target has") << R"(QuorClient/c\..\d.ini)" << true;
    }

    void namesWithBackslashesAreCopied()
    {
        QFETCH(QString, relativePath);
        QFETCH(bool, folderInTarget);
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        QVERIFY(writeFile(alice + "/" + relativePath, "odd name"));
        if (folderInTarget)
            QVERIFY(writeFile(m_target + "/QuorClient/mine.txt", "kept"));

        QVERIFY(!runMigrationSilent(options(QString())));
        QCOMPARE(logTexts(m_target).last(), QString("Migration completed."));
        QCOMPARE(readFile(m_target + "/" + relativePath), QByteArray("odd name"));
        QCOMPARE(readTree(m_target, {"migration.log", "QuorClient/mine.txt"}), readTree(alice));
    }

    void grantRunsSetfaclAsArgumentList()
    {
        QVERIFY(writeRecordingTool(m_tools, "setfacl", 3));
        QVERIFY(writeRecordingTool(m_tools, "chown", 0));
        const QString root = m_dir->filePath("a folder; with $(blanks)");
        QVERIFY(QDir().mkpath(root));

        QCOMPARE(grantAccountAccess(root, "bob"), QString("exitCode=3 stdout=setfacl out stderr=setfacl err"));
        QCOMPARE(recordedArguments(m_tools, "setfacl"),
                 (QStringList{"-R", "-P", "-m", "u:bob:rwX,d:u:bob:rwX", "--", root}));
        QVERIFY(!QFileInfo::exists(m_tools + "/chown.argv"));
    }

    void grantFallsBackToChown()
    {
        QVERIFY(writeRecordingTool(m_tools, "chown", 0));
        QVERIFY(QDir().mkpath(m_target));
        MigrationLog log(migrationLogPath(m_target), true);
        logAccessGrant(log, m_target, "bob");

        QCOMPARE(recordedArguments(m_tools, "chown"), (QStringList{"-R", "--", "bob", m_target}));
        QCOMPARE(logTexts(m_target),
                 (QStringList{"Granting access with chown: " + m_tools + "/chown -R -- bob " + m_target,
                              "icacls result: exitCode=0 stdout=chown out stderr=chown err"}));
    }

    void grantFailuresAreNotReportedAsSuccess_data()
    {
        QTest::addColumn<QString>("tool");  // what the tools folder holds
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("resultPattern");
        QTest::newRow("no tool at all") << "" << "bob" << "^exitCode=-1 stdout= stderr=neither setfacl nor chown found$";
        QTest::newRow("tool that cannot start") << "broken" << "bob" << "^exitCode=-1 stdout= stderr=.+$";
        QTest::newRow("account with a colon") << "setfacl" << "bob:rwx" << "^exitCode=-1 stdout= stderr=account name not usable: bob:rwx$";
        QTest::newRow("account adding an entry") << "setfacl" << "bob,u:eve" << "^exitCode=-1 stdout= stderr=account name not usable";
        QTest::newRow("account like an option") << "setfacl" << "-R" << "^exitCode=-1 stdout= stderr=account name not usable";
        QTest::newRow("account with a blank") << "setfacl" << "bob smith" << "^exitCode=-1 stdout= stderr=account name not usable";
        QTest::newRow("account with a slash") << "setfacl" << "../bob" << "^exitCode=-1 stdout= stderr=account name not usable";
    }

    void grantFailuresAreNotReportedAsSuccess()
    {
        QFETCH(QString, tool);
        QFETCH(QString, account);
        QFETCH(QString, resultPattern);
        if (tool == "setfacl") {
            QVERIFY(writeRecordingTool(m_tools, "setfacl", 0));
        } else if (tool == "broken") {
            // Executable, but its interpreter does not exist.
            QVERIFY(writeFile(m_tools + "/setfacl", "#!/nonexistent/interpreter\n"));
            QVERIFY(QFile::setPermissions(m_tools + "/setfacl", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QVERIFY(QDir().mkpath(m_target));
        const QString result = grantAccountAccess(m_target, account);
        QVERIFY2(QRegularExpression(resultPattern).match(result).hasMatch(), qPrintable(result));
        QVERIFY(!QFileInfo::exists(m_tools + "/setfacl.argv"));
    }

    void usableAccountNames_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "carol" << true;
        QTest::newRow("digits, dot, dash, underscore") << "j.doe-2_x" << true;
        QTest::newRow("machine account") << "host01$" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading dash") << "-bob" << false;
        QTest::newRow("dollar inside") << "a$b" << false;
        QTest::newRow("non-ASCII") << "jörg" << false;
    }

    void usableAccountNames()
    {
        QFETCH(QString, account);
        QTEST(isUsableAccountName(account), "usable");
    }

    void realSetfaclGrantsReadWriteTraverse()
    {
        setAccessToolSearchPaths({});
        const QString setfacl = QStandardPaths::findExecutable("setfacl");
        const QString getfacl = QStandardPaths::findExecutable("getfacl");
        if (setfacl.isEmpty() || getfacl.isEmpty())
            QSKIP("setfacl/getfacl are not installed");
        QVERIFY(writeFile(m_target + "/QuorClient/database/main.db", "db"));

        const QString result = grantAccountAccess(m_target, "nobody");
        if (result.contains("Operation not supported"))
            QSKIP("the temporary folder's file system has no ACLs");
        QCOMPARE(result, QString("exitCode=0 stdout= stderr="));

        auto acl = [&](const QString& path) {
            QProcess p;
            p.start(getfacl, {"--omit-header", path});
            p.waitForFinished();
            return QString::fromLocal8Bit(p.readAllStandardOutput());
        };
        const QString folderAcl = acl(m_target + "/QuorClient/database");
        QVERIFY2(folderAcl.contains("\nuser:nobody:rwx\n"), qPrintable(folderAcl));
        QVERIFY2(folderAcl.contains("default:user:nobody:rwx"), qPrintable(folderAcl));
        const QString fileAcl = acl(m_target + "/QuorClient/database/main.db");
        QVERIFY2(fileAcl.contains("user:nobody:rw-"), qPrintable(fileAcl));
        QVERIFY2(!fileAcl.contains("default:"), qPrintable(fileAcl));
    }
};

TESSARA_TEST_MAIN(TestMigratorRun)
#include "test_migrator_run.moc"
