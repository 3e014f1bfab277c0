// The migrator run as root in folders that other accounts may change while
// it works: a folder or file swapped for a link at the moment the program
// acts on it (the step hook makes that moment exact), links planted on the
// way, the account that asked through the administrator prompt, and the
// rights the access grant runs with. A root-owned folder stands in for a
// system folder; an account number without a name stands for the user.

#include "support/TestMain.h"

#include "MigratorTestTree.h"
#include "data_migrator/AccessGrant.h"
#include "data_migrator/MigrationFolders.h"
#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigratorEnvironment.h"
#include "data_migrator/MigratorOptions.h"
#include "data_migrator/SilentMigration.h"
#include "platform/FileOwnership.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace migrator;
using namespace migratortest;

namespace {

bool makeLink(const QString& linkText, const QString& path)
{
    return ::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(path).constData()) == 0;
}

// Everything under root as it lies on the disk, root included: kind,
// owner, mode and contents of every entry (a link by what it says).
QMap<QString, QString> snapshot(const QString& root)
{
    QMap<QString, QString> entries;
    QStringList paths{root};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : std::as_const(paths)) {
        struct stat info{};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            entries.insert(path, "unreadable");
            continue;
        }
        QString what = QString("%1:%2 %3 ").arg(info.st_uid).arg(info.st_gid).arg(info.st_mode, 0, 8);
        if (S_ISLNK(info.st_mode))
            what += "-> " + QFileInfo(path).symLinkTarget();
        else if (S_ISREG(info.st_mode))
            what += QString::fromUtf8(readFile(path));
        entries.insert(QDir(root).relativeFilePath(path), what);
    }
    return entries;
}

// What every file of the stand-in system folder begins with.
const QByteArray kSystemMark = "SYSTEM: ";

// Files of a tree (the log aside) that came from the system folder.
QStringList systemFilesIn(const QString& root)
{
    QStringList found;
    const QMap<QString, QByteArray> tree = readTree(root, {"migration.log"});
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        if (it.value().contains(kSystemMark))
            found << it.key();
    }
    return found;
}

}  // namespace

class TestMigratorElevated : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_profiles;
    QString m_home;    // the user's profile folder, the user's own
    QString m_target;  // the user's data folder in it
    QString m_system;  // stands in for a system folder: root's
    QMap<QString, QString> m_systemBefore;
    QStringList m_swapped;

    // What another account would do at the right moment: the entry goes
    // elsewhere and a link of its name takes its place.
    void swapForLink(const QString& path, const QString& linkText)
    {
        const QString away = m_dir->filePath(QString("away/%1").arg(m_swapped.size()));
        QVERIFY(QDir().mkpath(QFileInfo(away).absolutePath()));
        QVERIFY(QFile::rename(path, away));
        QVERIFY(makeLink(linkText, path));
        m_swapped << path;
    }

    void swapAtStep(const QString& wantedStep, const QString& wantedPath, const QString& linkText)
    {
        setStepHook([this, wantedStep, wantedPath, linkText](const QString& step, const QString& path) {
            if (step == wantedStep && path == wantedPath && !m_swapped.contains(path))
                swapForLink(path, linkText);
        });
    }

    MigratorOptions options(const QString& account = {}) const
    {
        MigratorOptions o;
        o.target = m_target;
        o.account = account;
        o.silent = true;
        return o;
    }

private slots:
    void initTestCase() { QVERIFY2(::geteuid() == 0, "the elevated runs need the tests to run as root"); }

    void init()
    {
        // In the system's temporary folder, which every account may enter:
        // the grant runs as the user.
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tessara-elevated-XXXXXX"));
        QVERIFY(m_dir->isValid());
        QVERIFY(setMode(m_dir->path(), 0755));
        m_profiles = m_dir->filePath("profiles");
        QVERIFY(QDir().mkpath(m_profiles));
        setProfilesRoot(m_profiles);
        m_home = m_dir->filePath("home/newcomer");
        QVERIFY(QDir().mkpath(m_home));
        QVERIFY(setMode(m_dir->filePath("home"), 0755));
        QVERIFY(giveTo(m_home, kUser, kGroup));
        m_target = m_home + "/.local/share/Tessara";
        m_system = m_dir->filePath("system");
        QVERIFY(writeFile(m_system + "/secret.key", kSystemMark + "root only"));
        QVERIFY(setMode(m_system + "/secret.key", 0600));
        QVERIFY(writeFile(m_system + "/conf/inner.conf", kSystemMark + "root's setting"));
        m_systemBefore = snapshot(m_system);
        m_swapped.clear();
    }

    void cleanup()
    {
        setStepHook({});
        setCurrentTime({});
        qunsetenv("PKEXEC_UID");
        setAccessToolSearchPaths({});
        setProfilesRoot(QString());
        m_dir.reset();
    }

    void stagingFolderSwappedForALinkGetsNothing()
    {
        // The user owns the folder the staging folder is made in, so it may
        // rename the staging folder and put a link to a system folder in
        // its place: the copy, the hand-over to the user and the move still
        // work on the staging folder that was made.
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        QVERIFY(prepareTargetRoot(m_target));
        setStepHook([this](const QString& step, const QString& path) {
            if (step == "staging folder made")
                swapForLink(path, m_system);
        });

        int files = 0;
        qint64 bytes = 0;
        CopyReport report;
        const bool copied = copyIntoTargetRoot(alice, m_target, files, bytes, {}, &report);
        QCOMPARE(m_swapped.size(), 1);
        QCOMPARE(snapshot(m_system), m_systemBefore);
        QVERIFY2(copied, qPrintable(report.failure));
        QCOMPARE(readTree(m_target), readTree(alice));
        QDirIterator it(m_target, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            if (!m_swapped.contains(entry.filePath()))
                QVERIFY2(entry.ownerId() == kUser && entry.groupId() == kGroup, qPrintable(entry.filePath()));
        }
    }

    void sourceEntrySwappedForALinkIsNotFollowed_data()
    {
        QTest::addColumn<QString>("entry");     // in the legacy root
        QTest::addColumn<QString>("linkText");  // below the system folder
        QTest::newRow("a folder") << "QuorClient/logs" << "";
        QTest::newRow("a file") << "QuorClient/settings.ini" << "secret.key";
    }

    void sourceEntrySwappedForALinkIsNotFollowed()
    {
        // The account holding the legacy data swaps an entry for a link
        // between the listing of its folder and the copy of the entry.
        QFETCH(QString, entry);
        QFETCH(QString, linkText);
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        QVERIFY(writeFile(alice + "/QuorClient/logs/today.log", "log"));
        QMap<QString, QByteArray> expected = readTree(alice);
        for (const QString& path : expected.keys()) {
            if (path == entry || path.startsWith(entry + "/"))
                expected.remove(path);
        }
        const QString link = linkText.isEmpty() ? m_system : m_system + "/" + linkText;
        swapAtStep("source entry", alice + "/" + entry, link);

        QVERIFY(!runMigrationSilent(options()));
        QCOMPARE(m_swapped, QStringList{alice + "/" + entry});
        QCOMPARE(systemFilesIn(m_target), QStringList());
        QCOMPARE(readTree(m_target, {"migration.log"}), expected);
        QVERIFY2(logTexts(m_target).contains("Skipped symbolic link: " + alice + "/" + entry + " -> " + link),
                 qPrintable(logTexts(m_target).join('\n')));
        QCOMPARE(snapshot(m_system), m_systemBefore);
    }

    void sourceFileSwappedForANamedPipeIsLeftOut()
    {
        // A file that became a named pipe is neither waited on nor read: a
        // pipe would hold the elevated program as long as its writer likes,
        // and feed it whatever the writer sends.
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        const QString entry = alice + "/QuorClient/settings.ini";
        QMap<QString, QByteArray> expected = readTree(alice);
        expected.remove("QuorClient/settings.ini");
        int writer = -1;
        setStepHook([&](const QString& step, const QString& path) {
            if (step != "source entry" || path != entry || writer >= 0)
                return;
            QVERIFY(QFile::rename(entry, m_dir->filePath("settings.away")));
            QVERIFY(::mkfifo(QFile::encodeName(entry).constData(), 0644) == 0);
            writer = ::open(QFile::encodeName(entry).constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(writer >= 0);
            const QByteArray fed = kSystemMark + "fed through the pipe";
            QCOMPARE(::write(writer, fed.constData(), size_t(fed.size())), ssize_t(fed.size()));
        });
        // The writer lets go after a moment, so that a program that does
        // read the pipe ends rather than waits for ever.
        std::thread closer([&writer] {
            QThread::msleep(300);
            ::close(writer);
        });

        const bool failed = runMigrationSilent(options());
        closer.join();
        QVERIFY(writer >= 0);
        QVERIFY(!failed);
        QCOMPARE(systemFilesIn(m_target), QStringList());
        QCOMPARE(readTree(m_target, {"migration.log"}), expected);
    }

    void linkOnTheWayToALegacyRootIsNotFollowed_data()
    {
        QTest::addColumn<QString>("linked");  // below the profile folder
        QTest::newRow("the profile's .local") << ".local";
        QTest::newRow("its share folder") << ".local/share";
        QTest::newRow("the legacy root") << ".local/share/Tessara";
        QTest::newRow("its QuorClient folder") << ".local/share/Tessara/QuorClient";
        QTest::newRow("the database folder") << ".local/share/Tessara/QuorClient/database";
    }

    void linkOnTheWayToALegacyRootIsNotFollowed()
    {
        // An account points a folder of its profile at root's files, made
        // to look like the newest legacy data.
        QFETCH(QString, linked);
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        const QString full = ".local/share/Tessara/QuorClient/database";
        const QString planted = m_system + "/planted";
        QVERIFY(writeFile(QDir::cleanPath(planted + "/" + full.mid(linked.size())) + "/main.db", kSystemMark + "root's database",
                          at(90)));
        QVERIFY(QDir().mkpath(QFileInfo(m_profiles + "/mallory/" + linked).absolutePath()));
        QVERIFY(makeLink(planted, m_profiles + "/mallory/" + linked));
        m_systemBefore = snapshot(m_system);

        QCOMPARE(findLegacySource(m_target, QString()), alice);
        QVERIFY(!runMigrationSilent(options()));
        QCOMPARE(logTexts(m_target).first(), selectedSourceLine(alice));
        QCOMPARE(readTree(m_target, {"migration.log"}), readTree(alice));

        // Named as the source all the same, the planted tree is not read.
        const QString elsewhere = m_home + "/elsewhere";
        int files = 0;
        qint64 bytes = 0;
        copyIntoTargetRoot(legacyDataRoot(m_profiles + "/mallory"), elsewhere, files, bytes);
        QCOMPARE(systemFilesIn(elsewhere), QStringList());
        QCOMPARE(snapshot(m_system), m_systemBefore);
    }

    void leftoverRemovalStaysInside_data()
    {
        QTest::addColumn<QString>("swapped");  // below the leftover
        QTest::newRow("the leftover itself") << "";
        QTest::newRow("a folder inside it") << "QuorClient";
    }

    void leftoverRemovalStaysInside()
    {
        // A "leftover" of the user's making: while root removes it, a folder
        // that was checked becomes a link to a system folder.
        QFETCH(QString, swapped);
        QVERIFY(prepareTargetRoot(m_target));
        const QString leftover = m_target + "/.migration-staging-Kx81qZ";
        QVERIFY(writeFile(leftover + "/QuorClient/database/main.db", "half a copy"));
        QVERIFY(writeFile(leftover + "/QuorClient/logs/x.log", "log"));
        const QString swapPath = swapped.isEmpty() ? leftover : leftover + "/" + swapped;
        swapAtStep("folder to remove", swapPath, m_system);

        QCOMPARE(removeLeftoverStaging(m_target), QStringList());
        QCOMPARE(m_swapped, QStringList{swapPath});
        QCOMPARE(snapshot(m_system), m_systemBefore);
        QCOMPARE(stagingFolders(m_target), QStringList());
        QVERIFY(!QFileInfo(leftover).isSymLink());
    }

    void logThatIsNoLongerAFileGetsNothing_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("a link swapped in after the look") << false;
        QTest::newRow("a named pipe with a reader") << true;
    }

    void logThatIsNoLongerAFileGetsNothing()
    {
        QFETCH(bool, pipe);
        QVERIFY(prepareTargetRoot(m_target));
        const QString log = migrationLogPath(m_target);
        int reader = -1;
        if (pipe) {
            QVERIFY(::mkfifo(QFile::encodeName(log).constData(), 0644) == 0);
            reader = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(reader >= 0);
        } else {
            QVERIFY(writeFile(log, "earlier run\n"));
            QVERIFY(giveTo(log, kUser, kGroup));
            swapAtStep("log", log, m_system + "/secret.key");
        }

        {
            MigrationLog first(log, true);
            QVERIFY(!first.isFileOpen());
            appendMigrationLog(first, "a line of the user's choosing");
        }
        QCOMPARE(snapshot(m_system), m_systemBefore);
        if (pipe) {
            char buffer[64];
            QCOMPARE(::read(reader, buffer, sizeof buffer), ssize_t(0));  // nothing was written into it
            ::close(reader);
        } else {
            QCOMPARE(m_swapped, QStringList{log});
        }
    }

    void askingAccountDecides_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no number") << "carol"
                                   << "the account that asked for the migration (user id carol) is not known on this PC";
        QTest::newRow("no such account")
            << "4000000123" << "the account that asked for the migration (user id 4000000123) is not known on this PC";
        QTest::newRow("a target outside its home")
            << "0"
            << "it lies outside " + platform::accountInfo(0).home +
                   ", the home folder of the account root that asked for the migration";
    }

    void askingAccountDecides()
    {
        // pkexec says who asked; the target and account on the command line
        // are the asking program's word only.
        QFETCH(QString, userId);
        QFETCH(QString, refusal);
        makeLegacyProfile(m_profiles, "alice", at(10));
        QCOMPARE(runAccount("carol"), QString("carol"));
        qputenv("PKEXEC_UID", userId.toUtf8());
        QCOMPARE(runAccount("carol"), userId == "0" ? QString("root") : QString("carol"));

        QString reason;
        QVERIFY(!prepareTargetRoot(m_target, &reason));
        QCOMPARE(reason, refusal);
        QVERIFY(runMigrationSilent(options("carol")));
        QVERIFY(!QFileInfo::exists(m_home + "/.local"));
        QCOMPARE(QDir(m_home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void grantRunsWithTheOwnersRights_data()
    {
        QTest::addColumn<bool>("usersTarget");
        QTest::addColumn<QString>("identity");  // user, group, all groups
        QTest::newRow("the user's folder") << true << "12345 12346 12346";
        QTest::newRow("a folder of root's") << false << "0 0 0";
    }

    void grantRunsWithTheOwnersRights()
    {
        QFETCH(bool, usersTarget);
        QFETCH(QString, identity);
        const QString tools = m_dir->filePath("tools");
        const QString script = "#!/bin/sh\n"
                               "echo $(id -u) $(id -g) $(id -G) > \"$(dirname \"$0\")/setfacl.identity\"\n";
        QVERIFY(writeFile(tools + "/setfacl", script.toUtf8()));
        QVERIFY(setMode(tools + "/setfacl", 0755));
        QVERIFY(giveTo(tools, kUser, kGroup));
        setAccessToolSearchPaths({tools});
        const QString target = usersTarget ? m_target : m_dir->filePath("root-target");
        QVERIFY(prepareTargetRoot(target));

        QCOMPARE(grantAccountAccess(target, "carol"), QString("exitCode=0 stdout= stderr="));
        QCOMPARE(QString::fromUtf8(readFile(tools + "/setfacl.identity")).trimmed(), identity);
    }

    void realGrantLeavesRootsFilesAlone()
    {
        // A file of root's in the user's tree: the grant, run as the user,
        // gives the account nothing on it.
        QVERIFY(writeFile(targetDatabaseFolder(m_target) + "/main.db", "db"));
        QDirIterator it(m_home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            QVERIFY(giveTo(it.next(), kUser, kGroup));
        const QString rootsFile = m_target + "/QuorClient/root-notes.txt";
        QVERIFY(writeFile(rootsFile, "root only"));
        QVERIFY(setMode(rootsFile, 0600));

        const QString result = grantAccountAccess(m_target, "nobody");
        QVERIFY2(result.startsWith("exitCode=1 "), qPrintable(result));
        auto acl = [](const QString& path) {
            QProcess getfacl;
            getfacl.start("getfacl", {"--omit-header", path});
            getfacl.waitForFinished();
            return QString::fromLocal8Bit(getfacl.readAllStandardOutput());
        };
        const QString usersAcl = acl(targetDatabaseFolder(m_target) + "/main.db");
        QVERIFY2(usersAcl.contains("user:nobody:rw-"), qPrintable(usersAcl));
        const QString rootsAcl = acl(rootsFile);
        QVERIFY2(!rootsAcl.isEmpty() && !rootsAcl.contains("nobody"), qPrintable(rootsAcl));
    }
};

TESSARA_TEST_MAIN(TestMigratorElevated)
#include "test_migrator_elevated.moc"
