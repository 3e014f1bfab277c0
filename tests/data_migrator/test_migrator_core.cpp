// The migrator's shared steps on real temporary trees: command line, target
// check, source search, scan, copy (plain and staged) and the log.

#include "support/TestMain.h"

#include "MigratorTestTree.h"
#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigratorEnvironment.h"
#include "data_migrator/MigratorOptions.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace migrator;
using namespace migratortest;

// Runs the migration steps one by one on files below a temporary folder: arguments are parsed, the
// target is checked for databases, the newest legacy source is picked, its size is totalled, and
// it is copied and logged. Each test gets its own folder from init(), which also points the source
// search at the profiles inside it, as findLegacySource() takes no such path itself. The slots
// ending in _data supply the rows for the test of the same name. The later tests compare whole
// trees before and after a copy, so a file left behind or lost shows up as well as a wrong one.
class TestMigratorCore : public QObject {
    Q_OBJECT

private:
    // Owns every path the tests write to; resetting it deletes the tree, so nothing carries over
    // from one test or data row to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_profiles;
    // Only a path: init() does not create the folder. Tests that need it to exist write into it or
    // call mkpath first.
    QString m_target;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_profiles = m_dir->filePath("profiles");
        m_target = m_dir->filePath("target");
        QVERIFY(QDir().mkpath(m_profiles));
        // This setting lives outside the test object, so it has to be renewed for each test;
        // otherwise the search would look into the folder of an earlier one.
        setProfilesRoot(m_profiles);
    }

    void cleanup()
    {
        // Cleared before the folder goes, so the setting does not keep naming a deleted path.
        setProfilesRoot(QString());
        m_dir.reset();
    }

    // Column names are the link to parsesArguments(): QFETCH and QTEST look them up as text, so
    // renaming one here means renaming it there.
    void parsesArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("silent");

        QTest::newRow("target then account")
            << QStringList{"prog", "--target", "/data/a", "--account", "bob"} << "/data/a" << "bob" << false;
        QTest::newRow("account then target")
            << QStringList{"prog", "--account", "bob", "--target", "/data/a"} << "/data/a" << "bob" << false;
        QTest::newRow("silent between")
            << QStringList{"prog", "--account", "bob", "--silent", "--target", "/x"} << "/x" << "bob" << true;
        // An option with nothing after it leaves its value empty, and what was parsed before it
        // still counts.
        QTest::newRow("target as last argument")
            << QStringList{"prog", "--account", "bob", "--target"} << "" << "bob" << false;
        QTest::newRow("account as last argument")
            << QStringList{"prog", "--target", "/x", "--account"} << "/x" << "" << false;
        QTest::newRow("later occurrence wins")
            << QStringList{"prog", "--target", "/a", "--account", "x", "--target", "/b", "--account", "y"} << "/b"
            << "y" << false;
        // An unknown option does not claim the entry after it: "-t" and "/y" are both dropped as
        // strays, and "/x" remains the target.
        QTest::newRow("unknown entries ignored")
            << QStringList{"prog", "--verbose", "--target", "/x", "stray", "-t", "/y"} << "/x" << "" << false;
        QTest::newRow("comparisons are case-sensitive")
            << QStringList{"prog", "--TARGET", "/x", "--Silent", "--Account", "bob"} << "" << "" << false;
        // The first entry is skipped whatever it says, so a program called "--silent" does not
        // switch silent on.
        QTest::newRow("program name is not an option") << QStringList{"--silent"} << "" << "" << false;
        // The entry after --target is consumed as its value, so "--silent" becomes the target and
        // is not read a second time as a switch: silent stays false.
        QTest::newRow("value taken even when it looks like an option")
            << QStringList{"prog", "--target", "--silent"} << "--silent" << "" << false;
        QTest::newRow("value with blanks stays one")
            << QStringList{"prog", "--target", "/home/a b/data", "--account", "a b"} << "/home/a b/data" << "a b"
            << false;
    }

    void parsesArguments()
    {
        QFETCH(QStringList, arguments);
        const MigratorOptions options = parseMigratorArguments(arguments);
        // QTEST compares with the value that the current row holds in the named column.
        QTEST(options.target, "target");
        QTEST(options.account, "account");
        QTEST(options.silent, "silent");
    }

    // The input has one case of each kind: a doubled slash, a "." step, "data/.." cancelling
    // itself out, and a trailing slash. The other two checks pin the places below a target root
    // that later tests spell out by hand, such as "/QuorClient/database/sub/x.db".
    void targetRootIsCleaned()
    {
        QCOMPARE(targetRootPath("/home//bob/./data/../.local/share/Tessara/"), QString("/home/bob/.local/share/Tessara"));
        QCOMPARE(migrationLogPath("/t"), QString("/t/migration.log"));
        QCOMPARE(targetDatabaseFolder("/t"), QString("/t/QuorClient/database"));
    }

    void detectsTargetDatabases_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("populated");

        // Neither list creates anything in this row, so the target root itself does not exist;
        // that must read as "no databases" and not as an error.
        QTest::newRow("empty target") << QStringList{} << QStringList{} << false;
        QTest::newRow("database folder without files") << QStringList{} << QStringList{"QuorClient/database"} << false;
        QTest::newRow("database in the folder") << QStringList{"QuorClient/database/main.db"} << QStringList{} << true;
        QTest::newRow("database in a sub-folder")
            << QStringList{"QuorClient/database/2020/q1/old.db"} << QStringList{} << true;
        // The suffix has to be exactly "db": a write-ahead file beside a missing database does not
        // make the target populated.
        QTest::newRow("only other files")
            << QStringList{"QuorClient/database/main.db-wal", "QuorClient/database/notes.txt"} << QStringList{} << false;
        QTest::newRow("database outside the database folder")
            << QStringList{"QuorClient/main.db", "main.db"} << QStringList{} << false;
        QTest::newRow("hidden database is not seen") << QStringList{"QuorClient/database/.main.db"} << QStringList{} << false;
        // Only files count. conflictingTargetLeavesNoPartialDatabase() relies on this, since it
        // puts a folder with such a name into the target and still expects no databases.
        QTest::newRow("folder named like a database")
            << QStringList{} << QStringList{"QuorClient/database/main.db"} << false;
    }

    void detectsTargetDatabases()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        for (const QString& file : files)
            QVERIFY(writeFile(m_target + "/" + file, "x"));
        for (const QString& folder : folders)
            QVERIFY(QDir().mkpath(m_target + "/" + folder));
        QTEST(targetHasDatabases(m_target), "populated");
    }

    // The profile brings databases from minutes 10 and 9. The nested one from minute 50 has to win
    // over both, while the text file from minute 90 must not count although it is the newest file.
    // A root that does not exist gives 0, the same value as a database dated to the epoch.
    void latestTimeLooksIntoSubfolders()
    {
        const QString root = makeLegacyProfile(m_profiles, "alice", at(10));
        QVERIFY(writeFile(targetDatabaseFolder(root) + "/a/b/newest.db", "n", at(50)));
        QVERIFY(writeFile(targetDatabaseFolder(root) + "/a/b/newer.txt", "n", at(90)));
        QCOMPARE(latestDatabaseTime(root), at(50).toMSecsSinceEpoch());
        QCOMPARE(latestDatabaseTime(m_dir->filePath("nowhere")), qint64(0));
    }

    // The account is matched against the profile's folder name as a whole and without regard to
    // case. The expected profile tells whether Carol was skipped.
    void findsNewestSourceSkippingOwnProfile_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("expectedProfile");

        // "Carol" has the newest databases, "bob" the newest of the others.
        QTest::newRow("own profile, same case") << "Carol" << "bob";
        QTest::newRow("own profile, lower case") << "carol" << "bob";
        QTest::newRow("own profile, upper case") << "CAROL" << "bob";
        QTest::newRow("no account: nothing skipped") << "" << "Carol";
        QTest::newRow("account without profile") << "dave" << "Carol";
        QTest::newRow("partial name is not the profile") << "caro" << "Carol";
    }

    // The newest databases are from minute 30 for alice, 60 for bob and 90 for Carol. With Carol
    // skipped, bob wins by his nested file alone: judged by his main.db from minute 10 he would
    // lose to alice.
    void findsNewestSourceSkippingOwnProfile()
    {
        QFETCH(QString, account);
        QFETCH(QString, expectedProfile);
        makeLegacyProfile(m_profiles, "alice", at(30));
        const QString bob = makeLegacyProfile(m_profiles, "bob", at(10));
        makeLegacyProfile(m_profiles, "Carol", at(90));
        // bob's newest database is a nested one, newer than alice's.
        QVERIFY(writeFile(targetDatabaseFolder(bob) + "/2024/current.db", "c", at(60)));

        QCOMPARE(findLegacySource(m_target, account), legacyDataRoot(m_profiles + "/" + expectedProfile));
    }

    void equalTimesPickFirstListed()
    {
        for (const char* name : {"p1", "p2", "p3"})
            makeLegacyProfile(m_profiles, name, at(20));
        // Unsorted listing order depends on the file system, so the expected winner is read from
        // the same kind of listing instead of being assumed to be p1. A later profile with an
        // equal time must not replace the one already found.
        const QStringList listed = QDir(m_profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        QCOMPARE(listed.size(), 3);
        QCOMPARE(findLegacySource(m_target, "nobody"), legacyDataRoot(m_profiles + "/" + listed.first()));
        // Skipping the first listed hands the tie to the next one.
        QCOMPARE(findLegacySource(m_target, listed.first()), legacyDataRoot(m_profiles + "/" + listed.at(1)));
    }

    void onlyRootsWithDatabasesQualify_data()
    {
        QTest::addColumn<bool>("withRealCandidate");
        QTest::newRow("no candidate at all") << false;
        QTest::newRow("one real candidate") << true;
    }

    // Each decoy misses one condition: wrong suffix, wrong folder, hidden name, zero time, another
    // data root, or no folder at all. Most are dated to minute 500 against minute 5 for the real
    // profile, so a decoy that slipped through would win the search and fail the test. In the row
    // without a real profile the result has to be empty.
    void onlyRootsWithDatabasesQualify()
    {
        QFETCH(bool, withRealCandidate);
        // Newer files than the real candidate's, but none that counts.
        const QString noDb = legacyDataRoot(m_profiles + "/nodb");
        QVERIFY(writeFile(targetDatabaseFolder(noDb) + "/main.db-wal", "w", at(500)));
        QVERIFY(writeFile(targetDatabaseFolder(noDb) + "/notes.txt", "n", at(500)));
        QVERIFY(writeFile(noDb + "/QuorClient/elsewhere.db", "e", at(500)));
        const QString hidden = legacyDataRoot(m_profiles + "/hidden");
        QVERIFY(writeFile(targetDatabaseFolder(hidden) + "/.main.db", "h", at(500)));
        const QString epoch = legacyDataRoot(m_profiles + "/epoch");
        // A time of 0 is also what latestDatabaseTime() gives when there is no database, so a root
        // whose only database is dated to the epoch counts as having none.
        QVERIFY(writeFile(targetDatabaseFolder(epoch) + "/main.db", "e", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)));
        QVERIFY(writeFile(m_profiles + "/nolegacy/.local/share/Other/QuorClient/database/main.db", "o", at(500)));
        QVERIFY(writeFile(m_profiles + "/plainfile", "not a profile"));

        const QString real = withRealCandidate ? makeLegacyProfile(m_profiles, "real", at(5)) : QString();
        QCOMPARE(findLegacySource(m_target, QString()), real);
    }

    void missingProfilesRootFindsNothing()
    {
        setProfilesRoot(m_dir->filePath("no-such-root"));
        QCOMPARE(findLegacySource(m_target, QString()), QString());
    }

    // 100 + 250 + 7 + 0 bytes make 357, and the empty file still counts as the fourth. The two
    // hidden entries are 1000 bytes each, so including either would be plain from the total. A
    // hidden folder hides what is in it, even a file with an ordinary name.
    void scanAddsUpVisibleFiles()
    {
        const QString source = m_dir->filePath("source");
        QVERIFY(writeFile(source + "/a.bin", QByteArray(100, 'a')));
        QVERIFY(writeFile(source + "/sub/b.bin", QByteArray(250, 'b')));
        QVERIFY(writeFile(source + "/sub/deeper/c.bin", QByteArray(7, 'c')));
        QVERIFY(writeFile(source + "/sub/empty.bin", QByteArray()));
        QVERIFY(writeFile(source + "/.hidden", QByteArray(1000, 'h')));
        QVERIFY(writeFile(source + "/.hiddendir/d.bin", QByteArray(1000, 'd')));

        ScanTotals totals;
        QVERIFY(scanSourceTree(source, totals));
        QCOMPARE(totals.totalBytes, qint64(357));
        QCOMPARE(totals.fileCount, 4);

        ScanTotals missing;
        QVERIFY(!scanSourceTree(m_dir->filePath("missing"), missing));
    }

    void copyReplacesAndKeepsOthers()
    {
        const QString source = m_dir->filePath("source");
        QVERIFY(writeFile(source + "/QuorClient/database/main.db", QByteArray(2048, 'm')));
        QVERIFY(writeFile(source + "/QuorClient/database/sub/x.db", "new x"));
        QVERIFY(writeFile(source + "/top.ini", "top"));
        QVERIFY(writeFile(source + "/.hidden", "secret"));
        QVERIFY(QDir().mkpath(source + "/emptyfolder"));
        // Longer than its replacement on purpose: if the copy wrote over the old file without
        // truncating it, the tail of the old text would remain.
        QVERIFY(writeFile(m_target + "/QuorClient/database/sub/x.db", "an older and longer x file"));
        QVERIFY(writeFile(m_target + "/keep.txt", "keep me"));

        QList<QPair<qint64, QString>> reports;
        int files = 0;
        qint64 bytes = 0;
        QVERIFY(copyTreeWithProgress(source, m_target, files, bytes,
                                     [&](qint64 copied, const QString& name) { reports.append({copied, name}); }));

        QCOMPARE(files, 3);
        // "new x" has 5 bytes and "top" has 3, which with the 2048 of main.db gives 2056. The
        // hidden file adds nothing.
        QCOMPARE(bytes, qint64(2048 + 5 + 3));
        QCOMPARE(readFile(m_target + "/QuorClient/database/sub/x.db"), QByteArray("new x"));
        QCOMPARE(readFile(m_target + "/QuorClient/database/main.db"), QByteArray(2048, 'm'));
        QCOMPARE(readFile(m_target + "/keep.txt"), QByteArray("keep me"));
        QVERIFY(!QFileInfo::exists(m_target + "/.hidden"));
        QVERIFY(QFileInfo(m_target + "/emptyfolder").isDir());

        // One report per file, with the running byte count.
        QCOMPARE(reports.size(), 3);
        qint64 previous = 0;
        QStringList names;
        for (const auto& [copied, name] : reports) {
            // Strictly growing totals hold only because no file in this source is empty; an empty
            // one would repeat the previous count.
            QVERIFY(copied > previous);
            previous = copied;
            names << name;
        }
        QCOMPARE(previous, bytes);
        // The order in which the files are copied is not fixed, so the names are sorted before
        // they are compared.
        names.sort();
        QCOMPARE(names, (QStringList{"main.db", "top.ini", "x.db"}));
    }

    // Both ways of copying have to refuse. They share the counters, so the final check covers the
    // two calls together.
    void copyFailsForMissingSource()
    {
        int files = 0;
        qint64 bytes = 0;
        QVERIFY(!copyTreeWithProgress(m_dir->filePath("missing"), m_target, files, bytes));
        QVERIFY(!copyIntoTargetRoot(m_dir->filePath("missing"), m_target, files, bytes));
        QCOMPARE(files, 0);
    }

    void copySkipsSymbolicLinks()
    {
        // A link out of the tree and a link loop: neither is followed.
        const QString source = m_dir->filePath("source");
        QVERIFY(writeFile(source + "/QuorClient/database/main.db", "db"));
        QVERIFY(writeFile(m_dir->filePath("outside/secret.txt"), "not yours"));
        QVERIFY(QFile::link(m_dir->filePath("outside/secret.txt"), source + "/QuorClient/database/link.db"));
        QVERIFY(QFile::link(m_dir->filePath("outside"), source + "/outside-folder"));
        // This link points back to the source root, so following it would descend into the same
        // tree again and again.
        QVERIFY(QFile::link(source, source + "/QuorClient/loop"));

        ScanTotals totals;
        QVERIFY(scanSourceTree(source, totals));
        // The scan has to skip the same links as the copy, or its totals would promise more than
        // the copy delivers.
        QCOMPARE(totals.fileCount, 1);

        int files = 0;
        qint64 bytes = 0;
        CopyReport report;
        QVERIFY(copyIntoTargetRoot(source, m_target, files, bytes, {}, &report));
        QCOMPARE(files, 1);
        QCOMPARE(readTree(m_target), (QMap<QString, QByteArray>{{"QuorClient/database/main.db", "db"}}));
        // Each link is noted once, with its own text.
        QMap<QString, QString> links;
        for (const SkippedLink& link : std::as_const(report.skippedLinks))
            links.insert(link.path, link.linkText);
        QCOMPARE(links, (QMap<QString, QString>{
                            {source + "/QuorClient/database/link.db", m_dir->filePath("outside/secret.txt")},
                            {source + "/outside-folder", m_dir->filePath("outside")},
                            {source + "/QuorClient/loop", source}}));
        // The map above would merge repeated entries for one path, so the list's own length is
        // what shows that no link was noted twice.
        QCOMPARE(report.skippedLinks.size(), 3);
        QCOMPARE(report.failure, QString());
    }

    // The target starts with one file that the source also has and two that it lacks. Afterwards
    // it must equal the source's tree plus those two, with the stale settings replaced, and no
    // staging folder may remain.
    void stagedCopyMovesWholeTreeIntoPlace()
    {
        const QString source = makeLegacyProfile(m_profiles, "alice", at(1));
        QVERIFY(writeFile(m_target + "/QuorClient/settings.ini", "stale settings"));
        QVERIFY(writeFile(m_target + "/QuorClient/database/readme.txt", "kept"));
        QVERIFY(writeFile(m_target + "/config.yaml", "kept too"));

        int files = 0;
        qint64 bytes = 0;
        QVERIFY(copyIntoTargetRoot(source, m_target, files, bytes));

        QMap<QString, QByteArray> expected = readTree(source);
        // Counted before the target's own files are added to the map: the copy reports the
        // source's four files only.
        QCOMPARE(files, expected.size());
        expected.insert("QuorClient/database/readme.txt", "kept");
        expected.insert("config.yaml", "kept too");
        QCOMPARE(readTree(m_target), expected);
        QCOMPARE(stagingFolders(m_target), QStringList());
        // The legacy tree is left as it was.
        QCOMPARE(readFile(targetDatabaseFolder(source) + "/main.db"), QByteArray("main database of alice"));
    }

    // longTargetRoot() adds 402 characters to the temporary folder's path. The branch just fits
    // the path limit in the source, so its deepest levels go past the limit under the target and
    // the copy fails midway. What was copied by then must be gone, and the file that was there
    // before must be untouched.
    void failedCopyLeavesNoPartialDatabase()
    {
        const QString source = makeLegacyProfile(m_profiles, "alice", at(1));
        QVERIFY(addTooDeepBranch(source));
        const QString target = longTargetRoot(m_dir->path());
        QVERIFY(writeFile(target + "/keep.txt", "keep"));

        int files = 0;
        qint64 bytes = 0;
        QVERIFY(!copyIntoTargetRoot(source, target, files, bytes));

        QVERIFY(!targetHasDatabases(target));
        QCOMPARE(readTree(target), (QMap<QString, QByteArray>{{"keep.txt", "keep"}}));
        QCOMPARE(stagingFolders(target), QStringList());
    }

    // Here the failure comes after the copying, when the staged tree is to be moved into place.
    // main.db has no conflict of its own, yet it must not arrive either: one blocked file holds
    // back the whole tree. The blocking folder stays where it was.
    void conflictingTargetLeavesNoPartialDatabase()
    {
        // A folder where a database file would go: nothing is moved in.
        const QString source = makeLegacyProfile(m_profiles, "alice", at(1));
        QVERIFY(QDir().mkpath(targetDatabaseFolder(m_target) + "/archive/2019.db"));

        int files = 0;
        qint64 bytes = 0;
        CopyReport report;
        QVERIFY(!copyIntoTargetRoot(source, m_target, files, bytes, {}, &report));
        QCOMPARE(report.failure, "Cannot move the copy into place: " + targetDatabaseFolder(m_target) +
                                     "/archive/2019.db is a folder.");
        QVERIFY(!targetHasDatabases(m_target));
        // readTree() lists files only, so the folders that remain do not show in it.
        QCOMPARE(readTree(m_target), (QMap<QString, QByteArray>{}));
        QVERIFY(QFileInfo(targetDatabaseFolder(m_target) + "/archive/2019.db").isDir());
        QCOMPARE(stagingFolders(m_target), QStringList());
    }

    void logLinesAreStampedAndAppended()
    {
        QVERIFY(QDir().mkpath(m_target));
        const QString path = migrationLogPath(m_target);
        QVERIFY(writeFile(path, "earlier run\n"));
        {
            // Two logs are open on one file and take turns. Each line has to reach the end of the
            // file when it is appended: were lines held back until closing, or written at a
            // position each log keeps for itself, they would come out in another order or
            // overwrite each other. The block closes both before the file is read.
            MigrationLog first(path, true);
            MigrationLog second(path, true);
            QVERIFY(first.isFileOpen());
            appendMigrationLog(first, "from the main thread");
            appendMigrationLog(second, "from the worker ü");
            appendMigrationLog(first, "last line");
        }
        const QStringList lines = QString::fromUtf8(readFile(path)).split('\n');
        // The seeded line, three new ones, and an empty piece after the final line break, which
        // shows that the last line was ended properly.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QString("earlier run"));
        const QRegularExpression stamp(R"(^\[(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)\] (.*)$)");
        const QStringList texts{"from the main thread", "from the worker ü", "last line"};
        for (int i = 0; i < texts.size(); ++i) {
            const auto match = stamp.match(lines.at(i + 1));
            QVERIFY2(match.hasMatch(), qPrintable(lines.at(i + 1)));
            QCOMPARE(match.captured(2), texts.at(i));
            const QDateTime when = QDateTime::fromString(match.captured(1), Qt::ISODate);
            // The stamp carries no time zone and is therefore parsed as local time, which matches
            // currentDateTime(). A minute of tolerance covers the dropped fractions and a slow
            // run.
            QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 60);
        }
        QCOMPARE(lines.last(), QString());
    }

    // A log that cannot be opened must not stop a migration: appending still has to return
    // normally, and whatever blocks the path is neither removed nor replaced.
    void unopenableLogStillWorks()
    {
        QVERIFY(QDir().mkpath(m_target + "/migration.log"));  // a folder in its place
        MigrationLog log(migrationLogPath(m_target), true);
        QVERIFY(!log.isFileOpen());
        appendMigrationLog(log, "goes nowhere");
        QVERIFY(QFileInfo(m_target + "/migration.log").isDir());
    }
};

TESSARA_TEST_MAIN(TestMigratorCore)
#include "test_migrator_core.moc"
