// Migration of an older installation's data: discovery of the old database
// in temporary trees, packing with read locks against a real SQLite writer,
// the ZIP writer checked with unzip and Python's zipfile (ZIP64 included),
// and the host's flow from "EVENT_SHOW_MAIN" to the recorded migration.

#include "LocalServerSandbox.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "modules/backup/BackupCoordinator.h"
#include "modules/backup/BackupVolume.h"
#include "modules/backup/DatabaseBackupModuleHost.h"
#include "modules/backup/LegacyDirectoryImport.h"
#include "modules/backup/LegacyZipWriter.h"
#include "network/LocalServerManager.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/NamedServerAccount.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include "BackupTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <sqlite3.h>

using namespace tessara::test;
using namespace LegacyDirectoryImport;

namespace {

bool makeFile(const QString& path, const QByteArray& bytes = "x")
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeFile(path, bytes);
}

// A small real SQLite database.
bool makeDatabase(const QString& path)
{
    // SQLite creates a missing file but not a missing folder, so without this step a path like
    // data/ostrel.db in a fresh tree would fail to open.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    // Opening alone writes nothing into a new database. The table and row give the file a real
    // header and pages, so it is neither empty nor a mere file with the right name.
    const int rc = sqlite3_exec(db, "CREATE TABLE patients(id INTEGER PRIMARY KEY, name TEXT);"
                                    "INSERT INTO patients(name) VALUES('a');",
                                nullptr, nullptr, nullptr);
    // The handle is closed whether or not the statements succeeded, so the helper itself leaves no
    // connection on a file whose locks the packing tests depend on.
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// Lists the entry names in the order of the archive's directory, after testzip has read the
// entries and checked their CRCs. A failure gives the single name "<unreadable>" rather than an
// empty list, so it can't be mistaken for an archive without entries.
QStringList zipNames(const QString& zip)
{
    QProcess python;
    // If testzip names a damaged entry, the assert raises, Python ends with a non-zero exit code,
    // and the check below turns that into the unreadable marker.
    python.start("python3", {"-c", "import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\n"
                                   "assert z.testzip() is None\nprint('\\n'.join(z.namelist()))",
                             zip});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        qWarning() << "python:" << python.readAllStandardError();
        return {"<unreadable>"};
    }
    // print ends its output with a newline, so "a\nb\n" would split into three parts. Skipping
    // empty parts leaves the two names.
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Second opinion from a reader that shares no code with the writer or with Python. The long
// timeout leaves room for the entry of more than four gigabytes, whose bytes must be read in full
// to check its CRC.
bool unzipTests(const QString& zip)
{
    QProcess unzip;
    unzip.start("unzip", {"-tqq", zip});
    if (!unzip.waitForFinished(240000))
        return false;
    if (unzip.exitCode() != 0)
        qWarning() << "unzip:" << unzip.readAllStandardOutput() << unzip.readAllStandardError();
    // The exit status is tested as well because the exit code means nothing after a crash.
    return unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
}

// Returns the raw bytes of one entry; sys.stdout.buffer bypasses text encoding and newline
// translation. The exit code isn't looked at: a missing entry leaves the output empty, which fails
// the comparison because both callers expect non-empty content.
QByteArray zipEntry(const QString& zip, const QString& name)
{
    QProcess python;
    python.start("python3", {"-c", "import sys,zipfile\nsys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))",
                             zip, name});
    python.waitForFinished(60000);
    return python.readAllStandardOutput();
}

// Replaces the volume query for the lifetime of the object, so a test can set free space to the
// byte without filling a disk. The query is global: of two nested objects, the inner destructor
// would already take away the outer one's answer.
struct FreeSpace
{
    explicit FreeSpace(qint64 bytes)
    {
        // The path is ignored, so every folder reports the same space. The byte count is captured
        // by value because the query is called after the constructor has returned.
        backupvolume::setQuery([bytes](const QString&) {
            BackupVolumeInfo info;
            info.valid = true;
            info.ready = true;
            info.bytesAvailable = bytes;
            return info;
        });
    }
    ~FreeSpace() { backupvolume::setQuery({}); }
};

// The empty second argument means there is no current data folder to compare with.
// currentDatabaseIsNoError passes a real one there and gets a rejection for it.
Candidate candidateOf(const QString& dir)
{
    return inspectDirectory(dir, QString());
}

}  // namespace

// The tests share process-wide state: the settings, the APPDATA variable, the signed-in account,
// the RestBuilder and the discovery runner. A test therefore sets what it depends on, and
// cleanup() takes back what would change the outcome of a later one. File trees don't collide
// because fresh() gives each its own folder.
class TestLegacyImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts up across all tests and data rows, so the name "temp" can be used again and again and
    // still gives a new, empty folder each time, for example 12-temp and then 14-temp.
    int m_counter = 0;

    QString fresh(const QString& name)
    {
        const QString path = m_dir.filePath(QStringLiteral("%1-%2").arg(++m_counter).arg(name));
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        registerBackupMetaTypes();
        // With an invalid temporary directory fresh() would return empty paths, and the tests
        // would fail later in confusing ways. A failure here stops the whole run.
        QVERIFY(m_dir.isValid());
    }

    // Qt Test calls this after each test function and each data row, also after a failed check
    // that left the function early. That is why the resets stand here and not at the end of the
    // tests.
    void cleanup()
    {
        // These are the largest values of the 32-bit size and 16-bit entry count fields of a plain
        // ZIP. zip64RecordsReadBack lowers them, and the lowered limits would otherwise apply to
        // the archives of later tests.
        setZip64Limits(0xFFFFFFFFull, 0xFFFFu);
        // The runners of some tests capture local variables by reference. Left installed, such a
        // runner would write to variables that no longer exist when the next search starts.
        DatabaseBackupModuleHost::setDiscoveryRunner({});
        AppSettings::instance().removeValue("user_database_migrated");
        // A recorded path suppresses the search, as the "migration recorded" row of whoIsOffered
        // shows, so one left over would silence the flow tests that follow.
        AppSettings::instance().removeValue(handledPathsKey());
        qunsetenv("APPDATA");
        AppSettings::instance().removeValue("user_computer_role");
    }

    // ---- discovery ----

    void appDataWithoutOldData()
    {
        // APPDATA points to an empty folder, so neither default root exists. A missing root is the
        // normal case on a PC without the old program and gives no error, unlike a missing folder
        // that old settings name explicitly.
        const QString appData = fresh("appdata");
        qputenv("APPDATA", appData.toUtf8());
        const QStringList roots = defaultRoots();
        QCOMPARE(roots, (QStringList{appData + "/Ostrel/Tessara/server/data", appData + "/Tessara"}));
        const Discovery found = discover(roots, QString());
        QVERIFY(found.candidates.isEmpty());
        QVERIFY(found.errors.isEmpty());
    }

    // The same database is reached twice, directly through the first root and through the settings
    // file in the second, and must come out as one candidate. Its layout is "data" although the
    // root given is the data folder itself and not its parent.
    void twoRootsOneDatabase()
    {
        const QString a = fresh("a");
        const QString b = fresh("b");
        QVERIFY(makeDatabase(a + "/data/ostrel.db"));
        // b's old settings name a's data folder; a is a root too.
        QSettings ini(b + "/user.ini", QSettings::IniFormat);
        // The stored path is relative to the folder of user.ini. With a named 2-a the value is
        // ../2-a/data, which leads from b to its sibling.
        ini.setValue("user_database_path", "../" + QFileInfo(a).fileName() + "/data");
        // QSettings delays its writes, and ini is still alive when discover reads the file, so the
        // value has to be forced to disk first.
        ini.sync();
        const Discovery found = discover({a + "/data", b}, QString());
        QCOMPARE(found.candidates.size(), 1);
        QCOMPARE(found.candidates[0].layout, QStringLiteral("data"));
        QVERIFY(found.errors.isEmpty());
    }

    // Each row builds a tree from its list of files and names the result. A rejected candidate is
    // expected to have an empty layout too, so the layout column is compared in every row.
    void inspectOutcomes_data()
    {
        QTest::addColumn<QStringList>("files");  // "name" or "name=0" for an empty file; "yaml:text"
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("error");      // a prefix
        QTest::newRow("ostrel.db and data/ostrel.db") << QStringList{"ostrel.db", "data/ostrel.db"} << ""
                                                      << "Select a directory containing exactly one old business database: ";
        // This row needs a case-sensitive file system. Elsewhere the second name would open the
        // first file again and there would be one database only.
        QTest::newRow("two spellings are two databases") << QStringList{"ostrel.db", "OSTREL.DB"} << ""
                                                         << "Select a directory containing exactly one old business database: ";
        QTest::newRow("capital TESSARA.DB") << QStringList{"storage/TESSARA.DB"} << "storage" << "";
        QTest::newRow("data folder") << QStringList{"data/ostrel.db"} << "data" << "";
        QTest::newRow("OstrelDatabase folder") << QStringList{"OstrelDatabase/ostrel.db"} << "OstrelDatabase" << "";
        QTest::newRow("empty database") << QStringList{"ostrel.db=0"} << "" << "The old database file is empty.";
        // A usable ostrel.db lies in the same folder, yet the candidate is rejected: a dsn in the
        // configuration takes precedence, and there is no falling back to a search when its file
        // is missing.
        QTest::newRow("dsn names a missing file")
            << QStringList{"ostrel.db", "yaml:database:\n  dsn: storage/missing.db\n"} << ""
            << "The configured old directory is unavailable: ";
        // A database below configs doesn't count as business data, so the tree is judged as
        // holding none, and the message is the same as for too many.
        QTest::newRow("template under configs") << QStringList{"configs/tessara.db"} << ""
                                                << "Select a directory containing exactly one";
    }
    void inspectOutcomes()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, layout);
        QFETCH(QString, error);
        const QString dir = fresh("inspect");
        for (const QString& file : files) {
            // The marker "yaml:" is five characters long, so mid(5) is the text of the
            // configuration file itself.
            if (file.startsWith("yaml:")) {
                QVERIFY(makeFile(dir + "/configs/app.yaml", file.mid(5).toUtf8()));
            } else if (file.endsWith("=0")) {
                // chopped(2) turns "ostrel.db=0" into "ostrel.db". The empty content must be
                // passed explicitly, since makeFile would otherwise write one byte.
                QVERIFY(makeFile(dir + "/" + file.chopped(2), QByteArray()));
            } else {
                QVERIFY(makeDatabase(dir + "/" + file));
            }
        }
        const Candidate candidate = candidateOf(dir);
        // An empty expectation needs its own branch: every string starts with the empty string, so
        // startsWith alone would let any error through in the rows that should succeed.
        QVERIFY2(error.isEmpty() ? candidate.error.isEmpty() : candidate.error.startsWith(error),
                 qPrintable(candidate.error));
        QCOMPARE(candidate.layout, layout);
        if (layout == "storage")
            QCOMPARE(candidate.filesDirectory, candidate.sourceDirectory + "/files");
        // discover: rejected candidates with a database are reported, the
        // others are dropped silently.
        const Discovery found = discover({dir}, QString());
        QCOMPARE(found.candidates.size(), error.isEmpty() ? 1 : 0);
        // The expected number of errors is derived from the candidate and not from the table. A
        // rejected tree counts one error if a database path was determined for it and none
        // otherwise.
        const bool reported = !candidate.databasePath.isEmpty() && !error.isEmpty();
        QCOMPARE(found.errors.size(), reported ? 1 : 0);
    }

    void currentDatabaseIsNoError()
    {
        // The same folder is given as the source and as the current data folder. Inspected
        // directly it is refused with a message, but discover must stay silent, because meeting
        // the installation's own database during a search is nothing to report.
        const QString dir = fresh("current");
        QVERIFY(makeDatabase(dir + "/storage/tessara.db"));
        const Candidate candidate = inspectDirectory(dir, dir);
        QCOMPARE(candidate.error, QStringLiteral("The selected directory is the current database or an installation template."));
        const Discovery found = discover({dir}, dir);
        QVERIFY(found.candidates.isEmpty());
        QVERIFY(found.errors.isEmpty());
    }

    void unreadableConfiguredFolderIsReported()
    {
        // The root holds no database itself, only settings that point to a folder that doesn't
        // exist. Comparing the whole list also proves that the root adds no second error of its
        // own.
        const QString root = fresh("root");
        QSettings ini(root + "/user.ini", QSettings::IniFormat);
        ini.setValue("user_database_path", "/no/such/old/folder");
        ini.sync();
        const Discovery found = discover({root}, QString());
        QCOMPARE(found.errors, QStringList{"The configured old directory is unavailable: /no/such/old/folder"});
    }

    // ---- ZIP writer ----

    void zipProgressAndReadBack()
    {
        // Progress counts files and not bytes. The three files have 1000, 2000 and 3000 bytes; by
        // bytes the steps would be 17, 50 and 100, by files they are 33, 67 and 100, with two
        // thirds rounded up.
        const QString dir = fresh("zip");
        QList<FileEntry> files;
        for (int i = 0; i < 3; ++i) {
            const QString path = dir + QStringLiteral("/f%1.bin").arg(i);
            QVERIFY(makeFile(path, QByteArray(1000 * (i + 1), char('a' + i))));
            // The Chinese characters test the encoding mark of the name. Python reads a name
            // without the UTF-8 flag as code page 437, so a missing flag would show as garbled
            // names in the comparison below.
            files << FileEntry{path, QStringLiteral("folder/文件%1.bin").arg(i), 0, QDateTime::currentDateTime()};
        }
        QList<int> percents;
        QString error;
        const QString zip = dir + "/out.zip";
        QVERIFY2(writeZip(files, zip, &error, [&](int p) { percents << p; }), qPrintable(error));
        QCOMPARE(percents, (QList<int>{33, 67, 100}));
        QVERIFY(unzipTests(zip));
        QCOMPARE(zipNames(zip), (QStringList{"folder/文件0.bin", "folder/文件1.bin", "folder/文件2.bin"}));
        QCOMPARE(zipEntry(zip, "folder/文件2.bin"), QByteArray(3000, 'c'));

        // An existing ZIP path is never overwritten.
        QString again;
        QVERIFY(!writeZip(files, zip, &again, {}));
        QVERIFY2(again.startsWith("Cannot create migration ZIP: "), qPrintable(again));
    }

    void zip64RecordsReadBack()
    {
        // Three files of 5000 bytes exceed both lowered limits, 1000 for sizes and 2 for the
        // number of entries, so the ZIP64 records are written without needing huge files.
        setZip64Limits(1000, 2);
        const QString dir = fresh("zip64");
        QList<FileEntry> files;
        for (int i = 0; i < 3; ++i) {
            const QString path = dir + QStringLiteral("/big%1.bin").arg(i);
            QByteArray bytes;
            // The bytes repeat every 251 positions, a prime, so a block misplaced by a power of
            // two doesn't match by chance. Adding i makes the files differ at every position:
            // big1.bin starts with 1, 8, 15 and big0.bin with 0, 7, 14.
            for (int k = 0; k < 5000; ++k)
                bytes.append(char((k * 7 + i) % 251));
            QVERIFY(makeFile(path, bytes));
            files << FileEntry{path, QStringLiteral("big%1.bin").arg(i), 0, QDateTime::currentDateTime()};
        }
        const QString zip = dir + "/out.zip";
        QString error;
        QVERIFY2(writeZip(files, zip, &error, {}), qPrintable(error));
        // This is the signature of the ZIP64 end of central directory record. Without the check
        // the test would also pass if the lowered limits had no effect, since a plain ZIP can hold
        // these files.
        QVERIFY(readFile(zip).contains(QByteArray("PK\x06\x06", 4)));
        QVERIFY(unzipTests(zip));
        QCOMPARE(zipNames(zip).size(), 3);
        QCOMPARE(zipEntry(zip, "big1.bin"), readFile(dir + "/big1.bin"));
    }

    // Covers the real limits, with cleanup() having restored them, where a size truly no longer
    // fits into 32 bits.
    void zip64BeyondFourGigabytes()
    {
        const QString dir = fresh("sparse");
        const QString path = dir + "/sparse.bin";
        QFile sparse(path);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        // Setting the size writes no data, so on a file system with sparse files the 4294971392
        // bytes take hardly any space. Cut to 32 bits that size would be 4096, and the readers
        // would find the entry broken.
        QVERIFY(sparse.resize((qint64(1) << 32) + 4096));
        // The only non-zero bytes lie past the 32-bit boundary, so a copy that stops or wraps
        // there gets a different CRC from the full content.
        QVERIFY(sparse.seek((qint64(1) << 32) + 100));
        QVERIFY(sparse.write("tail") == 4);
        sparse.close();
        const QString zip = dir + "/big.zip";
        QString error;
        QVERIFY2(writeZip({FileEntry{path, "sparse.bin", 0, QDateTime::currentDateTime()}}, zip, &error, {}),
                 qPrintable(error));
        QVERIFY(unzipTests(zip));
        QCOMPARE(zipNames(zip), QStringList{"sparse.bin"});
        // The temporary tree lives until the test object is destroyed, so the source is removed
        // here and not carried through the remaining tests.
        QFile::remove(path);
    }

    // ---- packing ----

    void packedNames()
    {
        // In the storage layout the database comes first with its companion files, then the files
        // folder. Left out are the folders LOGS and Backup, whatever their case or depth, and
        // files ending in exe, Log, zip or db. A single image remains.
        const QString old = fresh("storage-layout");
        QVERIFY(makeDatabase(old + "/storage/tessara.db"));
        QVERIFY(makeFile(old + "/storage/tessara.db-wal", "wal"));
        QVERIFY(makeFile(old + "/storage/files/2024/a.jpg", "jpg"));
        QVERIFY(makeFile(old + "/storage/files/LOGS/x.txt"));
        QVERIFY(makeFile(old + "/storage/files/deep/Backup/y.txt"));
        QVERIFY(makeFile(old + "/storage/files/tool.exe"));
        QVERIFY(makeFile(old + "/storage/files/run.Log"));
        QVERIFY(makeFile(old + "/storage/files/old.zip"));
        QVERIFY(makeFile(old + "/storage/files/other.db"));
        const Candidate storage = candidateOf(old);
        QCOMPARE(storage.layout, QStringLiteral("storage"));
        const QString temp = fresh("temp");
        const Package package = buildPackage(storage, temp, {});
        QVERIFY2(package.error.isEmpty(), qPrintable(package.error));
        // The name pattern matters beyond this test: migrationEndToEnd looks for leftovers by the
        // prefix legacy_.
        QVERIFY(package.zipPath.startsWith(temp + "/legacy_") && package.zipPath.endsWith(".zip"));
        QVERIFY(unzipTests(package.zipPath));
        QCOMPARE(zipNames(package.zipPath),
                 (QStringList{"storage/tessara.db", "storage/tessara.db-wal", "storage/files/2024/a.jpg"}));
        // The snapshot holds the size of each companion file: 3 for the bytes "wal", and -1 for
        // the -shm file that doesn't exist. An existing but empty file would have size 0, so -1
        // keeps the two cases apart.
        QCOMPARE(package.sourceSnapshot.value("size-wal").toLongLong(), 3);
        QCOMPARE(package.sourceSnapshot.value("size-shm").toLongLong(), -1);

        // In the data layout the database lies among the other files, and it appears in path
        // order, after img/1.jpg. The second database and the configs folder are left out, while
        // the journal of the chosen database goes along with it.
        const QString data = fresh("data-layout");
        QVERIFY(makeDatabase(data + "/data/ostrel.db"));
        QVERIFY(makeFile(data + "/data/ostrel.db-journal", "j"));
        QVERIFY(makeFile(data + "/data/second.db", "s"));
        QVERIFY(makeFile(data + "/data/img/1.jpg", "i"));
        QVERIFY(makeFile(data + "/data/configs/app.yaml", "c"));
        const Package dataPackage = buildPackage(candidateOf(data), temp, {});
        QVERIFY2(dataPackage.error.isEmpty(), qPrintable(dataPackage.error));
        QCOMPARE(zipNames(dataPackage.zipPath),
                 (QStringList{"data/img/1.jpg", "data/ostrel.db", "data/ostrel.db-journal"}));
    }

    void packingRefusals()
    {
        const QString old = fresh("linked");
        QVERIFY(makeDatabase(old + "/data/ostrel.db"));
        // The link leads to the top of the temporary tree, which contains this very folder.
        // Following it would pack unrelated files and come round to the link again, so packing
        // refuses instead.
        QVERIFY(QFile::link(m_dir.path(), old + "/data/link"));
        const QString temp = fresh("temp");
        Package package = buildPackage(candidateOf(old), temp, {});
        QCOMPARE(package.error, "The source contains a directory link: " + old + "/data/link");
        QVERIFY(package.zipPath.isEmpty());
        // The refusal leaves nothing behind in the temporary folder, not even a half-written ZIP.
        QCOMPARE(QDir(temp).entryList(QDir::Files), QStringList());

        // The paths are fine, and only the error text marks the candidate as rejected. The
        // expected message is not the one about the link, which shows that the arguments are
        // checked before the source is scanned.
        Candidate bad = candidateOf(old);
        bad.error = "rejected";
        QCOMPARE(buildPackage(bad, temp, {}).error, QStringLiteral("Invalid source or temporary directory."));
        // A temporary folder inside the source would put the growing ZIP among the files being
        // packed.
        QCOMPARE(buildPackage(candidateOf(old), old + "/data/tmp", {}).error,
                 QStringLiteral("Invalid source or temporary directory."));
    }

    // Pins the limit to the byte: space equal to the need is enough, one byte less is not.
    void freeSpaceLimit_data()
    {
        QTest::addColumn<qint64>("extra");
        QTest::addColumn<bool>("passes");
        QTest::newRow("exactly enough") << qint64(0) << true;
        QTest::newRow("one byte short") << qint64(-1) << false;
    }
    void freeSpaceLimit()
    {
        QFETCH(qint64, extra);
        QFETCH(bool, passes);
        const QString old = fresh("space");
        QVERIFY(makeDatabase(old + "/data/ostrel.db"));
        QVERIFY(makeFile(old + "/data/img.jpg", QByteArray(777, 'i')));
        const Candidate candidate = candidateOf(old);
        QList<FileEntry> files;
        QString error;
        QVERIFY(collectFiles(candidate, &files, &error));
        // The sum comes from collectFiles because the size of the database depends on SQLite. If
        // it takes 8192 bytes, the sum with the 777 bytes of the image is 8969, and the reserve is
        // added on top.
        qint64 total = 0;
        for (const FileEntry& f : files)
            total += f.size;
        // Has to stay in scope until buildPackage has returned, since the real volume query would
        // answer otherwise.
        FreeSpace space(total + kPackingReserveBytes + extra);
        const Package package = buildPackage(candidate, fresh("temp"), {});
        QCOMPARE(package.error.isEmpty(), passes);
        if (!passes)
            QCOMPARE(package.error, QStringLiteral("Not enough free space for the migration ZIP."));
    }

    // A writer holds the old database: packing refuses; while packing holds
    // it, a writer is busy.
    void sqliteWriterAndPacking()
    {
        const QString old = fresh("locked");
        const QString database = old + "/data/ostrel.db";
        QVERIFY(makeDatabase(database));
        QVERIFY(makeFile(old + "/data/a.jpg"));
        QVERIFY(makeFile(old + "/data/b.jpg"));
        // This connection stays open through the whole test. The second packing succeeds all the
        // same, so it is the open transaction that makes packing refuse and not another program's
        // mere handle on the file.
        sqlite3* writer = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(database).constData(), &writer), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once. Other connections could still read at this
        // point, but packing must refuse anyway, because the writer may change the file at any
        // moment.
        QCOMPARE(sqlite3_exec(writer, "BEGIN IMMEDIATE; INSERT INTO patients(name) VALUES('w');", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        const QString temp = fresh("temp");
        Package package = buildPackage(candidateOf(old), temp, {});
        QCOMPARE(package.error,
                 QStringLiteral("Close the old Tessara and QuorServer before importing this directory."));
        QVERIFY(package.sourceSnapshot.isEmpty());
        // Ends the transaction and with it the lock, so the next call meets the same file without
        // a writer.
        QCOMPARE(sqlite3_exec(writer, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);

        int busy = -1;
        package = buildPackage(candidateOf(old), temp, [&](int) {
            // Only the first progress call tries to write, at a moment when packing is certainly
            // under way. No busy timeout is set on the connection, so SQLite answers at once and
            // doesn't stall the callback.
            if (busy == -1)
                busy = sqlite3_exec(writer, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
        });
        QVERIFY2(package.error.isEmpty(), qPrintable(package.error));
        // A value still at -1 would mean that progress was never reported, and SQLITE_OK that the
        // packing held no lock.
        QCOMPARE(busy, SQLITE_BUSY);
        // The lock went with the packing.
        QCOMPARE(sqlite3_exec(writer, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(writer);
    }

    void fileChangedDuringPacking()
    {
        const QString old = fresh("changing");
        QVERIFY(makeDatabase(old + "/data/ostrel.db"));
        QVERIFY(makeFile(old + "/data/a.jpg", "aaaa"));
        QVERIFY(makeFile(old + "/data/b.jpg", "bbbb"));
        const QString temp = fresh("temp");
        bool changed = false;
        // The callback runs in the middle of the packing, after the files have been listed. The
        // new content has 12 bytes instead of 4, so the change shows in the size and doesn't hang
        // on the resolution of file times.
        const Package package = buildPackage(candidateOf(old), temp, [&](int) {
            if (!changed) {
                // Storing the result of the write means that a failed write is tried again at the
                // next call, and the check after the packing proves that the change did happen.
                changed = writeFile(old + "/data/b.jpg", "bbbb-changed");
            }
        });
        QVERIFY(changed);
        QCOMPARE(package.error, QStringLiteral("Cannot create migration ZIP, or source files changed. Close the "
                                               "old program and retry."));
        QVERIFY(package.zipPath.isEmpty());
        QCOMPARE(QDir(temp).entryList(QDir::Files), QStringList());
    }

    // ---- the flow ----

    void loopbackServers_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("localhost") << "http://localhost:1234/" << true;
        QTest::newRow("LOCALHOST") << "http://LOCALHOST/" << true;
        QTest::newRow("127.0.0.1") << "http://127.0.0.1:1234/" << true;
        QTest::newRow("127.9.8.7") << "http://127.9.8.7/" << true;
        QTest::newRow("::1") << "http://[::1]:1234/" << true;
        QTest::newRow("localhost.example.org") << "http://localhost.example.org/" << false;
        QTest::newRow("localhost in the path") << "http://clinic.example.org/localhost/" << false;
        QTest::newRow("private address") << "http://192.168.1.5:1234/" << false;
        QTest::newRow("128.0.0.1") << "http://128.0.0.1/" << false;
    }
    void loopbackServers()
    {
        QFETCH(QString, url);
        QFETCH(bool, loopback);
        QCOMPARE(DatabaseBackupModuleHost::isLoopbackServer(url), loopback);
    }

    // The rows vary one condition at a time against the first, which passes them all. The last
    // column counts searches started, so a zero means the old folders weren't even looked for.
    void whoIsOffered_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("recorded");
        // The server PC, with its local server this account's or, as the
        // installation names, another account's: the import would replace
        // the clinic's database from this account.
        QTest::addColumn<QString>("serverAccount");  // "" not a server PC, "own", or another account
        QTest::addColumn<int>("searches");
        QTest::newRow("administrator on loopback") << "admin" << "http://127.0.0.1:1234/" << false << "" << 1;
        QTest::newRow("not an administrator") << "doctor" << "http://127.0.0.1:1234/" << false << "" << 0;
        QTest::newRow("server elsewhere named localhost")
            << "admin" << "http://localhost.example.org/" << false << "" << 0;
        QTest::newRow("migration recorded") << "admin" << "http://127.0.0.1:1234/" << true << "" << 0;
        QTest::newRow("server PC of this account") << "admin" << "http://127.0.0.1:1234/" << false << "own" << 1;
        QTest::newRow("server PC of another account")
            << "admin" << "http://127.0.0.1:1234/" << false << "clinic-server" << 0;
    }
    void whoIsOffered()
    {
        QFETCH(QString, role);
        QFETCH(QString, url);
        QFETCH(bool, recorded);
        QFETCH(QString, serverAccount);
        QFETCH(int, searches);
        if (!serverAccount.isEmpty())
            AppSettings::instance().setComputerRole("server");
        // Declared at function level so that the other account's name is still in force when the
        // event is handled below.
        std::unique_ptr<NamedServerAccount> named;
        if (!serverAccount.isEmpty() && serverAccount != "own")
            named = std::make_unique<NamedServerAccount>(serverAccount);
        UserAccount user;
        user.account = "u";
        user.setRole(role);
        GlobalConfig::instance().setCurrentUserAccount(user);
        QVERIFY(RestBuilder::instance().initialize(url, "token"));
        if (recorded)
            AppSettings::instance().setValue(handledPathsKey(), QStringList{"/old/db"});
        // Atomic because the runner is called on a worker thread while this thread reads the
        // count; baseUrlChangeDropsTheResult relies on that same split.
        std::atomic<int> calls{0};
        DatabaseBackupModuleHost::setDiscoveryRunner([&](const QStringList&, const QString&) {
            ++calls;
            return Discovery{};
        });
        DatabaseBackupModuleHost host;
        MessageBoxScript boxes;
        // Two deliveries in a row start one search.
        EventManager::instance().postEvent("EVENT_SHOW_MAIN", {});
        EventManager::instance().postEvent("EVENT_SHOW_MAIN", {});
        // A fixed wait, since for the rows that expect no search there is nothing to wait for.
        // Reading the count at once would pass even if a search were about to start.
        QTest::qWait(300);
        QCOMPARE(calls.load(), searches);
        QVERIFY(!host.legacyDiscoveryRunning());
        QCOMPARE(boxes.boxes().size(), 0);
    }

    void baseUrlChangeDropsTheResult()
    {
        UserAccount user;
        user.setRole("admin");
        GlobalConfig::instance().setCurrentUserAccount(user);
        QVERIFY(RestBuilder::instance().initialize("http://127.0.0.1:1234/", "token"));
        // The two flags hold the search open. The runner reports that it has started and then
        // blocks its worker thread, so the address is sure to change between the start and the
        // result.
        std::atomic<bool> release{false};
        std::atomic<bool> started{false};
        Candidate offered;
        // The candidate carries no error and would be offered otherwise, so the missing message
        // box can only come from the changed address.
        offered.sourceDirectory = "/old/data";
        offered.databasePath = "/old/data/ostrel.db";
        offered.layout = "data";
        DatabaseBackupModuleHost::setDiscoveryRunner([&](const QStringList&, const QString&) {
            started = true;
            while (!release)
                QThread::msleep(5);
            Discovery found;
            found.candidates << offered;
            return found;
        });
        DatabaseBackupModuleHost host;
        MessageBoxScript boxes;
        EventManager::instance().postEvent("EVENT_SHOW_MAIN", {});
        QVERIFY(QTest::qWaitFor([&] { return started.load(); }, 5000));
        // The new address is a loopback address too. The result is thus dropped because the server
        // changed, not because the new one fails the loopback rule.
        QVERIFY(RestBuilder::instance().initialize("http://127.0.0.2:1234/", "token"));
        release = true;
        // Waiting for the end also keeps the flags and the candidate alive for as long as the
        // runner refers to them.
        QVERIFY(QTest::qWaitFor([&] { return !host.legacyDiscoveryRunning(); }, 5000));
        QCOMPARE(boxes.boxes().size(), 0);
    }

    // Only the first offerable candidate is offered; "Cancel" records
    // nothing and opens nothing.
    void firstCandidateOfferedAndCancelled()
    {
        UserAccount user;
        user.setRole("admin");
        GlobalConfig::instance().setCurrentUserAccount(user);
        QVERIFY(RestBuilder::instance().initialize("http://127.0.0.1:1234/", "token"));
        Discovery found;
        // The last value is the error, so this candidate is rejected and must be passed over
        // although it comes first. None of the three folders exists, which does no harm: the
        // runner is replaced, and after "Cancel" nothing is packed.
        Candidate rejected{"/r", "/r/ostrel.db", "", "", "bad"};
        Candidate first{"/first", "/first/ostrel.db", "", "OstrelDatabase", ""};
        Candidate second{"/second", "/second/ostrel.db", "", "OstrelDatabase", ""};
        found.candidates << rejected << first << second;
        DatabaseBackupModuleHost::setDiscoveryRunner([found](const QStringList&, const QString&) { return found; });
        DatabaseBackupModuleHost host;
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::RejectButton);
        EventManager::instance().postEvent("EVENT_SHOW_MAIN", {});
        // Both conditions are needed: the box must have been shown, and the search must be over
        // before the state of the host is examined.
        QVERIFY(QTest::qWaitFor([&] { return boxes.boxes().size() == 1 && !host.legacyDiscoveryRunning(); }, 5000));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Old version data migration"));
        QVERIFY(boxes.boxes()[0].lines.join(' ').startsWith(
            "The old data in /first will be migrated into http://127.0.0.1:1234/."));
        QVERIFY(!host.migrationDialog());
        QVERIFY(!host.legacyImportRunning());
        // isValid() tells a setting that was never written from one written as false. With nothing
        // recorded, a later start can make the offer again.
        QVERIFY(!AppSettings::instance().value("user_database_migrated").isValid());
        QVERIFY(!AppSettings::instance().value(handledPathsKey()).isValid());
    }

    // Accepted: packed with progress in the window, the import starts with
    // the ZIP; when it ends well both settings are written and the ZIP goes.
    void acceptedMigrationIsRecorded()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        // The server takes the request and never answers, so the upload stays in flight. The
        // import is then reliably busy during the checks, and the test itself decides when it
        // ends.
        server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        UserAccount user;
        user.setRole("admin");
        GlobalConfig::instance().setCurrentUserAccount(user);
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        const QString old = fresh("accepted");
        QVERIFY(makeDatabase(old + "/data/ostrel.db"));
        QVERIFY(makeFile(old + "/data/img/a.jpg", "a"));
        const Candidate candidate = candidateOf(old);
        QVERIFY(candidate.error.isEmpty());
        DatabaseBackupModuleHost::setDiscoveryRunner(
            [candidate](const QStringList&, const QString&) { return Discovery{{candidate}, {}}; });
        DatabaseBackupModuleHost host;
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        EventManager::instance().postEvent("EVENT_SHOW_MAIN", {});
        // The package path is set once packing is done, which makes it the signal that the import
        // has taken over.
        QVERIFY(QTest::qWaitFor([&] { return !host.pendingLegacyPackage().isEmpty(); }, 15000));
        QVERIFY(host.migrationDialog());
        // The button stays disabled during the migration, so the window can't be confirmed away
        // before there is a result.
        QVERIFY(!host.migrationDialog()->okButton()->isEnabled());
        // The path is kept in a local variable because the check that the ZIP is gone comes after
        // the host has finished with it.
        const QString zip = host.pendingLegacyPackage();
        QVERIFY(QFileInfo::exists(zip));
        QCOMPARE(zipNames(zip), (QStringList{"data/img/a.jpg", "data/ostrel.db"}));
        QVERIFY(host.coordinator()->importBusy());
        QVERIFY(host.migrationDialog()->messageLabel()->text().startsWith("Uploading")
                || host.migrationDialog()->messageLabel()->text().contains("%"));

        // The order counts: the message arrives first, and when the import finishes the last
        // message becomes the result text. The signals are emitted on the host's own thread, so
        // the effects are checked without waiting.
        emit host.coordinator()->importMessageChanged("Database restored successfully!");
        emit host.coordinator()->importFinished(true);
        QCOMPARE(AppSettings::instance().value("user_database_migrated").toBool(), true);
        // The path is recorded in normalized form and lower case, so a later search recognises the
        // same database under another spelling.
        QCOMPARE(AppSettings::instance().value(handledPathsKey()).toStringList(),
                 QStringList{normalizedPath(candidate.databasePath).toLower()});
        QVERIFY(!QFileInfo::exists(zip));
        QCOMPARE(host.migrationDialog()->messageLabel()->text(), QStringLiteral("Database restored successfully!"));
        QVERIFY(host.migrationDialog()->okButton()->isEnabled());
        QCOMPARE(host.migrationResultText(), QStringLiteral("Database restored successfully!"));
        host.migrationDialog()->close();
    }

    void packingFailureShownAndNotRecorded()
    {
        UserAccount user;
        user.setRole("admin");
        GlobalConfig::instance().setCurrentUserAccount(user);
        QVERIFY(RestBuilder::instance().initialize("http://127.0.0.1:1/", "token"));
        const QString old = fresh("failing");
        QVERIFY(makeDatabase(old + "/data/ostrel.db"));
        // The link makes packing fail. Inspection doesn't look for links, so the candidate is
        // still offered and the failure appears only after the user has agreed.
        QVERIFY(QFile::link(m_dir.path(), old + "/data/link"));
        const Candidate candidate = candidateOf(old);
        DatabaseBackupModuleHost::setDiscoveryRunner(
            [candidate](const QStringList&, const QString&) { return Discovery{{candidate}, {}}; });
        DatabaseBackupModuleHost host;
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        EventManager::instance().postEvent("EVENT_SHOW_MAIN", {});
        // The button being enabled again marks the end of the attempt; the window alone already
        // exists while packing runs.
        QVERIFY(QTest::qWaitFor([&] { return host.migrationDialog() && host.migrationDialog()->okButton()->isEnabled(); },
                                15000));
        QCOMPARE(host.migrationDialog()->messageLabel()->text(),
                 "The source contains a directory link: " + old + "/data/link");
        // The failure must not leave the flow or the coordinator busy, and nothing is recorded, so
        // the migration can be offered again.
        QVERIFY(!host.legacyImportRunning());
        QVERIFY(!host.coordinator()->importBusy());
        QVERIFY(!AppSettings::instance().value("user_database_migrated").isValid());
        host.migrationDialog()->close();
    }

    // An old "data" folder in the per-user data root, packed, uploaded and
    // imported by the real local server; the window shows the phases and
    // the result, both settings are written, the ZIP goes, and the restart
    // of the server and the end of the program follow.
    void migrationEndToEnd()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QFile config(localServerConfigPath());
        QVERIFY(config.open(QIODevice::Append));
        config.write("backup:\n  task_step_ms: 400\n");
        // Closing writes the added section to disk, which has to happen before the server is
        // started and reads its configuration.
        config.close();
        AppSettings::instance().setComputerRole("server");
        AppSettings::instance().setValue("user_database_path", sandbox.storageRoot());
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QString token = sandbox.signIn();
        QVERIFY(!token.isEmpty());
        // The numeric loopback address and the server role set above meet the conditions tested in
        // whoIsOffered, with the local server belonging to this account.
        const QString baseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(sandbox.port());
        QVERIFY(RestBuilder::instance().initialize(baseUrl, token));
        UserAccount admin;
        admin.account = "Admin";
        admin.setRole("admin");
        GlobalConfig::instance().setCurrentUserAccount(admin);

        const QString appData = fresh("e2e-appdata");
        qputenv("APPDATA", appData.toUtf8());
        // The first of the default roots. No runner is installed in this test, so the real
        // discovery has to find the folder through APPDATA.
        const QString old = appData + "/Ostrel/Tessara/server/data";
        QVERIFY(QDir().mkpath(old + "/images"));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(old + "/ostrel.db").constData(), &db), SQLITE_OK);
        // Two of the four rows are sound. Patient 2 has neither number nor name, and exam 2 refers
        // to patient 99, who doesn't exist; the result message is expected to speak of 2 irregular
        // records.
        QCOMPARE(sqlite3_exec(db,
                              "CREATE TABLE patient(id INTEGER PRIMARY KEY, patient_no TEXT, name TEXT, sex TEXT,"
                              " birthday TEXT, create_time TEXT);"
                              "CREATE TABLE exam(id INTEGER PRIMARY KEY, patient_id INTEGER, device_name TEXT,"
                              " diagnosis TEXT, exam_time TEXT);"
                              "INSERT INTO patient VALUES(1,'OLD-1','Legacy Anna','female','1970-01-02',"
                              "'2019-05-06 07:08:09');"
                              "INSERT INTO patient VALUES(2,'','','male','1980-03-04','');"
                              "INSERT INTO exam VALUES(1,1,'camera','dry eye','2019-05-06');"
                              "INSERT INTO exam VALUES(2,99,'camera','orphan','2019-05-07');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        QVERIFY(makeFile(old + "/images/1.jpg", "jpeg"));
        QVERIFY(makeFile(old + "/logs/today.log", "log"));
        // Kept for comparing byte for byte at the end, since the migration must only read the old
        // database.
        const QByteArray before = readFile(old + "/ostrel.db");

        DatabaseBackupModuleHost host;
        QStringList messages;
        connect(host.coordinator(), &BackupCoordinator::importMessageChanged, this,
                [&](const QString& m) { messages << m; });
        EventRecorder quit("EVENT_QUIT_APP");
        MessageBoxScript boxes;
        // Two answers in order: the first accepts the migration, the second the restart offered
        // once it has succeeded.
        boxes.answer(CommonMessageBox::AcceptButton).answer(CommonMessageBox::AcceptButton);
        // The process ids from before the migration; a different list afterwards is the evidence
        // that the server was restarted and not merely still running.
        const QList<qint64> serverBefore = findLocalServerProcesses();
        EventManager::instance().postEvent("EVENT_SHOW_MAIN", {});
        // The request to quit is the last step of the flow, so once it has arrived the checks
        // below need no further waiting.
        QVERIFY(QTest::qWaitFor([&] { return quit.count() == 1; }, 120000));
        QCOMPARE(quit.data()[0], QVariant(false));

        QCOMPARE(boxes.boxes().size(), 2);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Old version data migration"));
        QVERIFY(boxes.boxes()[0].lines.join(' ').contains(old));
        // The phases in their order (a phase may repeat between polls).
        QStringList phases;
        // Messages with progress details are reduced to their phase, and repeats in a row count
        // once. A return to an earlier phase would be added again and break the comparison, so the
        // order is really tested.
        for (const QString& m : std::as_const(messages)) {
            for (const char* phase : {"Validating the legacy backup", "Identifying the legacy backup",
                                      "Clearing current business data", "Migrating legacy data"}) {
                if (m.startsWith(QLatin1String(phase)) && (phases.isEmpty() || phases.last() != QLatin1String(phase)))
                    phases << QString::fromLatin1(phase);
            }
        }
        QCOMPARE(phases, (QStringList{"Validating the legacy backup", "Identifying the legacy backup",
                                      "Clearing current business data", "Migrating legacy data"}));
        // The comparison of the phases has passed at this point, so the list of messages can't be
        // empty.
        const QString result = messages.last();
        QVERIFY2(result.startsWith("Legacy data migration completed. 2 irregular records"), qPrintable(result));
        QCOMPARE(host.migrationDialog()->messageLabel()->text(), result + "\nRestarting QuorServer...");
        QCOMPARE(boxes.boxes()[1].title, QStringLiteral("Restart Tessara"));
        QCOMPARE(boxes.boxes()[1].lines.join('\n'),
                 result + "\nDatabase restored successfully! Do you want to restart Tessara?");
        QCOMPARE(AppSettings::instance().value("user_database_migrated").toBool(), true);
        QCOMPARE(AppSettings::instance().value(handledPathsKey()).toStringList(),
                 QStringList{normalizedPath(old + "/ostrel.db").toLower()});
        // The ZIP holds a copy of the patients' data, so none may remain in the program's
        // temporary folder.
        QCOMPARE(QDir(AppSettings::instance().tempPath()).entryList({"legacy_*"}, QDir::Files), QStringList());
        QCOMPARE(readFile(old + "/ostrel.db"), before);  // the old folder is left as it was
        QVERIFY(isLocalServerRunning());
        QVERIFY(findLocalServerProcesses() != serverBefore);

        // The server holds the old patients now.
        RestBuilder::instance().setToken(sandbox.signIn());
        std::unique_ptr<RestRequest> request(RestApi::listPatients(1, 20));
        QJsonObject reply;
        bool done = false;
        connect(request.get(), &RestRequest::success, this, [&](const QJsonDocument& d) {
            reply = d.object();
            done = true;
        });
        // A failed request also ends the wait. The reply then stays empty, and the check below
        // fails promptly and prints "{}" instead of running into the timeout.
        connect(request.get(), &RestRequest::failed, this, [&](int, const QString&) { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 15000));
        const QByteArray text = QJsonDocument(reply).toJson(QJsonDocument::Compact);
        // "Legacy Anna" comes from the old database. "Unknown" stands in none of the inserted
        // rows, so it can only have been filled in by the import, for the patient without a name.
        QVERIFY2(text.contains("Legacy Anna") && text.contains("Unknown"), text.constData());
        host.migrationDialog()->close();
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// here, after the definition, for the slots to be found and linked.
TESSARA_TEST_MAIN(TestLegacyImport)
#include "test_legacy_import.moc"
