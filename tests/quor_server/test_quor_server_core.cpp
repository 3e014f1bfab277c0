// Unit checks of the server's building blocks that the process tests reach
// only indirectly: the multipart reader, the call table, password hashes,
// the configuration, the page arithmetic, the upgrade of an older database,
// the seeding of a test clinic and the unpacking of a ZIP entry onto a full
// disk.
#include "quor_server/ApiResponse.h"
#include "quor_server/ApiRouter.h"
#include "quor_server/ClinicSeed.h"
#include "quor_server/Multipart.h"
#include "quor_server/Pagination.h"
#include "quor_server/PasswordHasher.h"
#include "quor_server/ServerConfig.h"
#include "quor_server/ServerDatabase.h"
#include "quor_server/ZipArchive.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorserver;

namespace {
// Whether an account has the group as its primary group.
bool accountWithGroup(gid_t group)
{
    // The result is kept in a variable instead of being returned from inside the loop, so that
    // endpwent() closes the account database on a match as well.
    bool found = false;
    ::setpwent();
    // setpwent() rewinds first, so each call walks the accounts from the beginning. The record
    // belongs to the C library and is overwritten by the next getpwent(), so its group is read at
    // once and no pointer is kept.
    while (const struct passwd* account = ::getpwent()) {
        if (account->pw_gid == group) {
            found = true;
            break;
        }
    }
    ::endpwent();
    // This covers primary groups only. The caller asks getgrgid() as well, because a group id can
    // be in use by an account without having an entry of its own in the group database.
    return found;
}
}  // namespace

// Qt Test runs each private slot as one test. A slot ending in _data fills a table first, and the
// slot of the same name then runs once per row, reading its columns with QFETCH by name and exact
// type. The class has no fields: each test that needs files makes its own temporary folder, so
// tests can be added or reordered freely. What does outlive a test is the process environment,
// which the configuration test has to clean up.
class TestQuorServerCore : public QObject
{
    Q_OBJECT

private slots:
    // An unpacked entry is whole on the disk or not there at all: a disk
    // that fills at a write (also one that takes only part of it), or at
    // the last flush (an entry's last bytes wait in the write buffer until
    // then), fails the extraction for want of room and leaves no part of
    // the entry behind.
    void extractionMeetsAFullDisk_data()
    {
        // entryBytes is the size of the entry, leftBytes the room given to the disk before
        // extraction. In the first row a 1048576 byte entry meets 262144 free bytes, so about a
        // quarter fits before a write fails.
        QTest::addColumn<int>("entryBytes");
        QTest::addColumn<qint64>("leftBytes");
        QTest::newRow("at a write") << 1024 * 1024 << qint64(256 * 1024);
        // The disk takes part of a block: that write comes back short.
        QTest::newRow("at a write cut short") << 1024 * 1024 << qint64(100 * 1024);
        // With 100 bytes and no room at all, the writes themselves succeed into the buffer. Code
        // that checked the writes but not the flush would report success here.
        QTest::newRow("at the last flush") << 100 << qint64(0);
        // The disk takes part of the last buffer: the flush fails with a
        // plain write error, no text.
        QTest::newRow("at the last flush, room for a part") << 10000 << qint64(4096);
        // Here 8192 of the 12000 bytes fit and 3808 do not, so the failure comes after more of the
        // entry has already reached the disk.
        QTest::newRow("at the last flush, room for more of it") << 12000 << qint64(8192);
    }

    void extractionMeetsAFullDisk()
    {
        // The type given to QFETCH must be the one the column was added with: int for the entry,
        // qint64 for the room.
        QFETCH(int, entryBytes);
        QFETCH(qint64, leftBytes);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // The array starts uninitialized because the loop below overwrites every byte. Random
        // content makes the comparison at the end strict: a missing, repeated or misplaced block
        // would not look like its neighbours.
        QByteArray bytes(entryBytes, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(QRandomGenerator::global()->bounded(256));
        const QString zipPath = work.filePath("backup.zip");
        QString error;
        {
            // The inner scope ends the writer before the reader opens the same file. The ZIP lies
            // in the work folder and not on the small disk, so filling that disk disturbs nothing
            // but the extraction target.
            ZipWriter writer;
            QVERIFY(writer.open(zipPath, &error) && writer.addBytes("entry", bytes, QString(), &error)
                    && writer.close(&error));
        }
        // Two megabytes hold the largest entry of the table, one megabyte, so the second
        // extraction can succeed. The reader and the extracted file are declared later and are
        // therefore destroyed first, which closes the open file before its disk goes away.
        tessara::test::SmallDisk disk(2 * 1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        ZipReader reader;
        QVERIFY(reader.open(zipPath, QString(), &error));
        QCOMPARE(reader.size(0), qint64(entryBytes));
        const QString target = disk.path() + "/entry";

        // The order matters: the disk is filled after the ZIP was opened and its size read, so the
        // only step that meets the shortage is extract().
        QVERIFY(disk.fill(leftBytes));
        // Starting from false means that a true value can only have come from extract().
        bool noRoom = false;
        QVERIFY(!reader.extract(0, target, &error, &noRoom));
        QVERIFY2(noRoom, qPrintable(error));
        // The failed run must have removed its partial file. A leftover could later be taken for a
        // complete entry.
        QVERIFY(!QFileInfo::exists(target));

        // With the room given back it is whole.
        QVERIFY(disk.release());
        // The same reader and entry are used again, so a failed extraction must leave the reader
        // usable and start over from the entry's first byte. noRoom is still true from the first
        // run, so the check below also proves that a successful run clears it.
        QVERIFY2(reader.extract(0, target, &error, &noRoom), qPrintable(error));
        QVERIFY(!noRoom);
        QFile extracted(target);
        QVERIFY(extracted.open(QIODevice::ReadOnly));
        QCOMPARE(extracted.readAll(), bytes);
    }

    // An entry that inflates past the size the ZIP states for it (a damaged
    // or forged backup) is refused as unreadable once its stated size is
    // reached, never for want of room: no more than that size is ever
    // written, so it cannot fill the disk. One that gives fewer bytes than
    // it states is refused too.
    void extractionStopsAtTheStatedSize_data()
    {
        // realBytes is what the entry inflates to and statedBytes what its headers are made to
        // claim; told is the part of the error text that names the mismatch. One row lies
        // downwards and one upwards, so both directions are covered.
        QTest::addColumn<int>("realBytes");
        QTest::addColumn<quint32>("statedBytes");
        QTest::addColumn<QString>("told");
        QTest::newRow("4 MB said to be 100 bytes") << 4 * 1024 * 1024 << quint32(100) << "more than the 100 bytes";
        QTest::newRow("100 bytes said to be 200") << 100 << quint32(200) << "fewer than the 200 bytes";
    }

    void extractionStopsAtTheStatedSize()
    {
        QFETCH(int, realBytes);
        QFETCH(quint32, statedBytes);
        QFETCH(QString, told);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString zipPath = work.filePath("forged.zip");
        QString error;
        {
            ZipWriter writer;
            // With a single entry the archive has one local header and one central record, so
            // patching those two places changes every statement of the uncompressed size that the
            // reader could use.
            QVERIFY(writer.open(zipPath, &error) && writer.addBytes("files/big.jpg", QByteArray(realBytes, '\0'), QString(), &error)
                    && writer.close(&error));
        }
        // The uncompressed size in the entry's local header (offset 22) and
        // in its central directory record (offset 24).
        QFile file(zipPath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray zip = file.readAll();
        // Each search finds the first occurrence. The archive begins with its only local header,
        // hence position 0. A signature that is not found gives -1, and the check below stops the
        // test before the patch would land on unrelated bytes.
        const qsizetype local = zip.indexOf(QByteArray("PK\x03\x04", 4));
        const qsizetype central = zip.indexOf(QByteArray("PK\x01\x02", 4));
        QVERIFY(local == 0 && central > 0);
        // ZIP stores its numbers with the lowest byte first, so byte i takes bits 8*i and up. A
        // stated size of 200 becomes C8 00 00 00. Both copies get the same value, so the headers
        // agree with each other and only the data contradicts them.
        for (const qsizetype at : {local + 22, central + 24})
            for (int i = 0; i < 4; ++i)
                zip[at + i] = char((statedBytes >> (8 * i)) & 0xFF);
        // readAll() left the position at the end, so without the seek the write would append a
        // second archive. The length is unchanged, so writing over the old content leaves no tail
        // of it behind.
        QVERIFY(file.seek(0) && file.write(zip) == zip.size());
        file.close();

        // A disk with less room than the entry inflates to.
        tessara::test::SmallDisk disk(1024 * 1024);
        // Inflating all 4 MB would overflow this 1 MB disk. An extraction that did not stop at the
        // stated size would therefore fail for want of room, which the noRoom check below tells
        // apart from the expected refusal.
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        ZipReader reader;
        QVERIFY(reader.open(zipPath, QString(), &error));
        // The reader reports the forged size, which confirms that the patch reached the field it
        // reads.
        QCOMPARE(reader.size(0), qint64(statedBytes));
        const QString target = disk.path() + "/big.jpg";
        // The flag starts as true, the opposite of the expected value, so extract() has to clear
        // it. A failure that left it untouched would not pass.
        bool noRoom = true;
        QVERIFY(!reader.extract(0, target, &error, &noRoom));
        QVERIFY2(!noRoom, qPrintable(error));
        QVERIFY2(error.contains(told), qPrintable(error));
        QVERIFY(!QFileInfo::exists(target));
    }

    void multipartReadsClientBodies_data()
    {
        // names lists all parts in the order of the body, while fileName and fileData describe the
        // first part, which is the file in every row.
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("fileData");

        // The form Qt's multipart writer sends: the file part, then fields.
        const QByteArray b = "boundary_.oOo._MjQ1NTU=";
        // The boundary is quoted because it contains '='. The file's data holds a line that starts
        // like a delimiter and ends in a line break of its own. Only the last CRLF before the real
        // delimiter belongs to the delimiter, so one CRLF must remain at the end of the expected
        // data.
        QTest::newRow("file and field")
            << QByteArray("multipart/form-data; boundary=\"" + b + "\"")
            << QByteArray("--" + b + "\r\nContent-Type: image/jpeg\r\nContent-Disposition: form-data; name=\"file\"; "
                                     "filename=\"a b.jpg\"\r\n\r\n\xff\xd8\r\n--not-a-boundary\r\n\r\n--" + b +
                          "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n--" + b + "--\r\n")
            << QStringList{"file", "note"} << QString("a b.jpg")
            << QByteArray("\xff\xd8\r\n--not-a-boundary\r\n");
        // This row combines the looser forms: mixed case in the media type, another parameter
        // before the boundary, unquoted values, text ahead of the first delimiter and no line
        // break after the closing one.
        QTest::newRow("preamble and bare boundary")
            << QByteArray("Multipart/Form-Data; charset=utf-8; boundary=XX")
            << QByteArray("ignored preamble\r\n--XX\r\nContent-Disposition: form-data; name=file; filename=x.png\r\n\r\n"
                          "png\r\n--XX--")
            << QStringList{"file"} << QString("x.png") << QByteArray("png");
        // The three escaped bytes are one character in UTF-8. Reading the header as Latin-1 would
        // give three characters instead and fail the comparison.
        QTest::newRow("utf-8 file name")
            << QByteArray("multipart/form-data; boundary=B")
            << QByteArray("--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"\xe7\x9c\xbc.jpg\"\r\n\r\nx\r\n--B--")
            << QStringList{"file"} << QString::fromUtf8("\xe7\x9c\xbc.jpg") << QByteArray("x");
    }

    void multipartReadsClientBodies()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, fileData);
        QList<MultipartPart> parts;
        QString error;
        QVERIFY2(parseMultipart(contentType, body, &parts, &error), qPrintable(error));
        QStringList seen;
        for (const MultipartPart& part : parts)
            seen << part.name;
        // The names are compared before any part is taken by index. A wrong count ends the test
        // here, so at(0) below is not reached with an empty list.
        QCOMPARE(seen, names);
        QCOMPARE(parts.at(0).fileName, fileName);
        QVERIFY(parts.at(0).hasFileName);
        QCOMPARE(parts.at(0).data, fileData);
    }

    void multipartRefusesBrokenBodies_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // The body itself is delimited as the header says, so the media type is a reason for
        // refusal on its own.
        QTest::newRow("other media type") << QByteArray("text/plain; boundary=B") << QByteArray("--B\r\n\r\nx\r\n--B--");
        QTest::newRow("no boundary parameter") << QByteArray("multipart/form-data") << QByteArray("--B--");
        QTest::newRow("boundary never appears") << QByteArray("multipart/form-data; boundary=B") << QByteArray("nothing");
        // This is what an upload cut off on its way looks like. Accepting it would store a
        // truncated file as if it were complete.
        QTest::newRow("no closing delimiter")
            << QByteArray("multipart/form-data; boundary=B")
            << QByteArray("--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a\"\r\n\r\ndata without end");
        QTest::newRow("part without name")
            << QByteArray("multipart/form-data; boundary=B")
            << QByteArray("--B\r\nContent-Type: text/plain\r\n\r\nx\r\n--B--");
        // The line starts with the delimiter, but neither a line break nor the closing "--"
        // follows it, so a plain prefix comparison would be fooled.
        QTest::newRow("garbage after boundary") << QByteArray("multipart/form-data; boundary=B")
                                                << QByteArray("--Bjunk\r\n\r\nx\r\n--B--");
        // A lenient reader could take the rest of the header as the boundary, get B and find it in
        // the body. The open quote has to be refused although the body would fit.
        QTest::newRow("unterminated quote")
            << QByteArray("multipart/form-data; boundary=\"B")
            << QByteArray("--B\r\nContent-Disposition: form-data; name=\"file\"\r\n\r\nx\r\n--B--");
    }

    void multipartRefusesBrokenBodies()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QList<MultipartPart> parts;
        QString error;
        QVERIFY(!parseMultipart(contentType, body, &parts, &error));
        // A refusal must also give a reason, since the error text is all the caller has to report.
        QVERIFY(!error.isEmpty());
    }

    void routerMatchesSegments()
    {
        ApiRouter router;
        // Builds a handler that would answer with the given name. The lambda keeps only the
        // pointer, which is fine for the string literals passed below, as they live as long as the
        // program. No handler is called in this test; the routes are told apart by their patterns.
        auto named = [](const char* name) { return [name](const ApiRequest&) { return ApiResponse::ok(QString(name)); }; };
        // The route with {id} is added before the literal one on purpose: "ids" must reach its own
        // route even though an earlier pattern has a placeholder in that position.
        router.add("GET", "api/v1/patients/{id}", {}, named("patient"));
        router.add("GET", "api/v1/patients/ids", {}, named("ids"));
        router.add("GET", "api/v1/patients/{id}/exams", {}, named("exams"));
        router.add("GET", "storage/{*}", {}, named("storage"));

        ApiRouter::Match m = router.match("GET", "api/v1/patients/ids");
        QVERIFY(m.route);
        QCOMPARE(m.route->pattern, QString("api/v1/patients/ids"));  // a literal is no id
        m = router.match("GET", "api/v1/patients/42/exams");
        QCOMPARE(m.route->pattern, QString("api/v1/patients/{id}/exams"));
        QCOMPARE(m.params, QStringList{"42"});
        // {*} takes the whole rest of the path as one parameter, slashes included. It needs
        // something to take: "storage" alone, in the next check, matches no route.
        m = router.match("GET", "storage/2024/05/a.jpg");
        QCOMPARE(m.params, QStringList{"2024/05/a.jpg"});
        QVERIFY(!router.match("GET", "storage").route);
        // A number with a letter behind it is no id, so checking only the leading digits would not
        // do. The next two paths have an empty segment, at the end and in the middle, and an empty
        // segment is neither skipped nor accepted as an id.
        QVERIFY(!router.match("GET", "api/v1/patients/4x").route);
        QVERIFY(!router.match("GET", "api/v1/patients/42/").route);
        QVERIFY(!router.match("GET", "api/v1/patients//exams").route);
        // The path exists for GET but not for DELETE. No route comes back, yet pathKnown is set,
        // which lets a caller tell a wrong method from an unknown path. The last check shows the
        // other case.
        m = router.match("DELETE", "api/v1/patients/42");
        QVERIFY(!m.route);
        QVERIFY(m.pathKnown);
        QVERIFY(!router.match("GET", "api/v1/unknown").pathKnown);
    }

    void passwordHashesAreSaltedAndChecked()
    {
        // The same password is hashed twice with the same iteration count, so the salt is what
        // makes the two texts differ. Both must still verify, which means that the salt has to be
        // read back from the stored text.
        const QString first = PasswordHasher::hash("correct horse", 1000);
        const QString second = PasswordHasher::hash("correct horse", 1000);
        QVERIFY(first != second);
        QVERIFY(!first.contains("correct"));
        QVERIFY(first.startsWith("pbkdf2-sha256$1000$"));
        QVERIFY(PasswordHasher::verify("correct horse", first));
        QVERIFY(PasswordHasher::verify("correct horse", second));
        // The trailing space counts: a password is compared as typed, without trimming.
        QVERIFY(!PasswordHasher::verify("correct horse ", first));
        QVERIFY(!PasswordHasher::verify(QString(), first));
        QString tampered = first;
        // Salt and digest stay as they were and only the stored count changes. The check fails
        // only if verify() derives the key with the count from the text, 1001 rounds instead of
        // 1000, rather than with a fixed one.
        tampered.replace("$1000$", "$1001$");
        QVERIFY(!PasswordHasher::verify("correct horse", tampered));
        // Stored values that are not in the hash format, an empty one included, match no password.
        QVERIFY(!PasswordHasher::verify("x", "plain-text"));
        QVERIFY(!PasswordHasher::verify("x", QString()));
    }

    void configLayersFileEnvironmentAndArguments()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("install/configs"));
        QFile file(dir.path() + "/install/configs/app.yaml");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The paths show how each one is resolved: "root" against the install folder, "db/x.db"
        // against that root, giving install/root/db/x.db, while the absolute "/abs/files" is kept
        // as written.
        file.write("server:\n  path: root\n  port: 4321\n  host: 0.0.0.0\ndatabase:\n  dsn: db/x.db\n"
                   "storage:\n  path: /abs/files\nauth:\n  admin_account: Chief\n  admin_password: from-file\n");
        file.close();

        ServerConfig config;
        QString message;
        // A value inherited from the shell that runs the tests would override the file and break
        // the first password check.
        qunsetenv("QUORSERVER_ADMIN_PASSWORD");
        QCOMPARE(ServerConfig::load(dir.path() + "/install", {}, &config, &message), ServerConfig::LoadResult::Ok);
        QCOMPARE(config.port, 4321);
        QCOMPARE(config.host, QHostAddress(QHostAddress::AnyIPv4));
        QCOMPARE(config.rootPath, QDir::cleanPath(dir.path() + "/install/root"));
        QCOMPARE(config.databasePath, QDir::cleanPath(dir.path() + "/install/root/db/x.db"));
        QCOMPARE(config.filesPath, QString("/abs/files"));
        QCOMPARE(config.adminAccount, QString("Chief"));
        QCOMPARE(config.adminPassword, QString("from-file"));

        // From here the variable is set while the file still holds its own password. The next two
        // loads therefore show the whole order of precedence: from-env beats from-file, and
        // from-args beats both.
        qputenv("QUORSERVER_ADMIN_PASSWORD", "from-env");
        QCOMPARE(ServerConfig::load(dir.path() + "/install", {"--port", "5555", "--host", "localhost"}, &config, &message),
                 ServerConfig::LoadResult::Ok);
        QCOMPARE(config.port, 5555);
        QCOMPARE(config.host, QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(config.adminPassword, QString("from-env"));
        QCOMPARE(ServerConfig::load(dir.path() + "/install", {"--admin-password", "from-args"}, &config, &message),
                 ServerConfig::LoadResult::Ok);
        QCOMPARE(config.adminPassword, QString("from-args"));
        // It has to go before the check of the defaults, which expects no password, and before the
        // later tests that load a configuration in the same process.
        qunsetenv("QUORSERVER_ADMIN_PASSWORD");

        // Without a file: the defaults, loopback and port 1234, no password.
        QCOMPARE(ServerConfig::load(dir.path() + "/elsewhere", {}, &config, &message), ServerConfig::LoadResult::Ok);
        QCOMPARE(config.port, 1234);
        QCOMPARE(config.host, QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(config.adminPassword, QString());
        QCOMPARE(config.databasePath, QDir::cleanPath(dir.path() + "/elsewhere/storage/tessara.db"));
        // A missing file is accepted when it is merely the default place, as just above, but it is
        // an error when it was named with -config. Otherwise a mistyped path would start the
        // server with defaults and another database.
        QCOMPARE(ServerConfig::load(dir.path(), {"-config", dir.path() + "/none.yaml"}, &config, &message),
                 ServerConfig::LoadResult::Error);
        QCOMPARE(ServerConfig::load(dir.path(), {"--port"}, &config, &message), ServerConfig::LoadResult::Error);
    }

    // The file decides where the clinic's database and files go: one that an
    // account other than root and the server's may change, in place or by
    // replacing it in its folder, is refused; an absolute database.dsn in a
    // file of the server's own is kept. The test runs as root, as the suite
    // does, to hand the file to another user id.
    void configurationOthersMayChangeIsRefused_data()
    {
        // change picks a branch in the test below by its exact text, so a new row needs a branch
        // of its own; otherwise it runs on an unchanged file and folder.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the server's own file and folder") << "" << true;
        QTest::newRow("file writable by every account") << "file o+w" << false;
        QTest::newRow("folder writable by every account") << "folder o+w" << false;
        // In a sticky folder only root and the owners of the file or the folder may rename or
        // delete the file. Other accounts can add files there but cannot replace this one, so it
        // is accepted.
        QTest::newRow("sticky folder writable by every account") << "folder o+wt" << true;
        QTest::newRow("file of another account") << "file owner" << false;
        QTest::newRow("folder of another account") << "folder owner" << false;
        QTest::newRow("file writable by a group no other account has") << "file g+w" << true;
        QTest::newRow("link in a folder every account may write") << "link" << false;
    }
    void configurationOthersMayChangeIsRefused()
    {
        QFETCH(QString, change);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/install/configs";
        QVERIFY(QDir().mkpath(folder));
        QString path = folder + "/app.yaml";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("database:\n  dsn: /mnt/disk2/clinic.db\n");
        file.close();
        // chmod() and chown() take the name as bytes in the file system's encoding. The arrays are
        // named variables because constData() points into them and must stay valid until the call.
        const QByteArray native = QFile::encodeName(path);
        const QByteArray nativeFolder = QFile::encodeName(folder);
        int rc = 0;
        if (change == "file o+w") {
            // 0646 gives write access to others but not to the group, so the group bit cannot be
            // the reason for the refusal.
            rc = ::chmod(native.constData(), 0646);
        } else if (change == "folder o+w") {
            rc = ::chmod(nativeFolder.constData(), 0777);
        } else if (change == "folder o+wt") {
            rc = ::chmod(nativeFolder.constData(), 01777);
        } else if (change == "file owner") {
            // An id of -1 leaves that half of the ownership alone, so here only the user changes.
            rc = ::chown(native.constData(), 4242, gid_t(-1));
        } else if (change == "folder owner") {
            rc = ::chown(nativeFolder.constData(), 4242, gid_t(-1));
        } else if (change == "file g+w") {
            gid_t unused = 4343;
            // The search moves up from its start value until the id has neither a group entry nor
            // an account using it as primary group. If 4343 were some account's primary group,
            // 4344 would be tried next.
            while (::getgrgid(unused) || accountWithGroup(unused))
                ++unused;
            // The two results are joined with | and not ||, so both calls are made, and rc is 0
            // only if both succeeded. The order of the calls does not matter, as neither undoes
            // the other.
            rc = ::chown(native.constData(), uid_t(-1), unused) | ::chmod(native.constData(), 0664);
        } else if (change == "link") {
            // The real file and its folder stay as they were; only the folder holding the link is
            // open to all, without the sticky bit. Anyone could swap the link for another, so
            // checking just the target would miss it. path then names the link, and so must the
            // message.
            const QString open = dir.path() + "/open";
            QVERIFY(QDir().mkpath(open));
            rc = ::chmod(QFile::encodeName(open).constData(), 0777);
            QVERIFY(QFile::link(path, open + "/app.yaml"));
            path = open + "/app.yaml";
        }
        // Without root, chown() to another user fails. The test then stops here with this message
        // instead of reporting a wrong verdict of the configuration check.
        QVERIFY2(rc == 0, "changing owners needs root");

        ServerConfig config;
        QString message;
        const ServerConfig::LoadResult result = ServerConfig::load(dir.path() + "/install", {"-config", path}, &config,
                                                                   &message);
        // The outcome is compared before the details: accepted rows must keep the absolute
        // database path, and refused ones must name the very path that was given.
        QCOMPARE(result, accepted ? ServerConfig::LoadResult::Ok : ServerConfig::LoadResult::Error);
        if (accepted)
            QCOMPARE(config.databasePath, QStringLiteral("/mnt/disk2/clinic.db"));
        else
            QVERIFY2(message.startsWith("Refusing the configuration " + path + ": "), qPrintable(message));
    }

    void seedOption_data()
    {
        // The option's three numbers are patients, exams per patient and images per exam. Rows
        // that are refused fill the number columns with zeros that are not compared.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("patients");
        QTest::addColumn<int>("exams");
        QTest::addColumn<int>("images");
        QTest::newRow("clinic") << QStringList{"--seed-clinic", "10000,3,2"} << true << 10000 << 3 << 2;
        // Exams and images may be zero, which gives a clinic of bare patient records. Zero
        // patients is refused two rows further down.
        QTest::newRow("patients only") << QStringList{"--seed-clinic", "5,0,0"} << true << 5 << 0 << 0;
        QTest::newRow("two numbers") << QStringList{"--seed-clinic", "10,3"} << false << 0 << 0 << 0;
        QTest::newRow("no patients") << QStringList{"--seed-clinic", "0,1,1"} << false << 0 << 0 << 0;
        QTest::newRow("too many exams") << QStringList{"--seed-clinic", "1,101,0"} << false << 0 << 0 << 0;
        QTest::newRow("not numbers") << QStringList{"--seed-clinic", "a,b,c"} << false << 0 << 0 << 0;
        QTest::newRow("missing value") << QStringList{"--seed-clinic"} << false << 0 << 0 << 0;
    }

    void seedOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        ServerConfig config;
        QString message;
        const ServerConfig::LoadResult result = ServerConfig::load(dir.path(), arguments, &config, &message);
        QCOMPARE(result, accepted ? ServerConfig::LoadResult::Ok : ServerConfig::LoadResult::Error);
        if (!accepted)
            return;
        QVERIFY(config.seedOnly);
        // QTEST compares the value with the column of that name in the current row, so these
        // columns need no QFETCH.
        QTEST(config.seed.patients, "patients");
        QTEST(config.seed.examsPerPatient, "exams");
        QTEST(config.seed.imagesPerExam, "images");
        // The same object is loaded again without the option. seedOnly must fall back to false, so
        // load() may not carry over what an earlier call had set.
        QVERIFY(ServerConfig::load(dir.path(), {}, &config, &message) == ServerConfig::LoadResult::Ok);
        QVERIFY(!config.seedOnly);
    }

    // Reads run through statements kept prepared for the next run of the
    // same text: each run sees the values bound to it and the rows as they
    // are, a nested read of the same text runs apart, and a failed or
    // reopened statement is prepared afresh.
    void keptReadsRunAgainWithFreshValues()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ServerDatabase db;
        QString error;
        QVERIFY2(db.open(dir.filePath("kept.db"), &error), qPrintable(error));
        db.run("CREATE TABLE k (a INTEGER PRIMARY KEY, b TEXT)");
        db.run("INSERT INTO k (a, b) VALUES (1, 'one'), (2, 'two')");
        // The condition can match several rows and scalar() gives the first, so with :a = 1 a
        // second row stays unread. The kept statement must be reset before its next run, or that
        // run would continue in old results.
        const QString select = "SELECT b FROM k WHERE a >= :a ORDER BY a";
        QCOMPARE(db.scalar(select, {{":a", 1}}).toString(), QString("one"));
        QCOMPARE(db.scalar(select, {{":a", 2}}).toString(), QString("two"));
        db.run("UPDATE k SET b = 'ONE' WHERE a = 1");
        QCOMPARE(db.scalar(select, {{":a", 1}}).toString(), QString("ONE"));
        // No row matches, and this is told by an invalid QVariant rather than by an empty text.
        QVERIFY(!db.scalar(select, {{":a", 3}}).isValid());
        {
            // The outer read stands on its first row when the same text runs with :a = 2. Sharing
            // one statement would rebind and restart the outer read; instead it continues to "two"
            // and then ends. The scope finishes it before the table is dropped below, which SQLite
            // refuses while a read of that table is under way.
            KeptRows outer = db.read(select, {{":a", 1}});
            QVERIFY(outer.next());
            QCOMPARE(outer.value(0).toString(), QString("ONE"));
            QCOMPARE(db.scalar(select, {{":a", 2}}).toString(), QString("two"));
            QVERIFY(outer.next());
            QCOMPARE(outer.value(0).toString(), QString("two"));
            QVERIFY(!outer.next());
        }
        // A value left out is not the one of the run before.
        const QString either = "SELECT COALESCE(:x, 'none') || '/' || COALESCE(:y, 'none')";
        QCOMPARE(db.scalar(either, {{":x", "a"}, {":y", "b"}}).toString(), QString("a/b"));
        // Values bound to an SQLite statement survive a reset. Unless they are cleared, :y would
        // still hold "b" and give "c/b"; a cleared one is NULL and turns into "none".
        QCOMPARE(db.scalar(either, {{":x", "c"}}).toString(), QString("c/none"));
        // A run that fails throws, and the text runs again once it can.
        db.run("DROP TABLE k");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.scalar(select, {{":a", 1}}));
        // The new table has the columns a, c, b, so b is no longer the second one. The unchanged
        // text must be prepared against this layout to find "five".
        db.run("CREATE TABLE k (a INTEGER PRIMARY KEY, c INTEGER, b TEXT)");
        db.run("INSERT INTO k (a, c, b) VALUES (5, 0, 'five')");
        QCOMPARE(db.scalar(select, {{":a", 1}}).toString(), QString("five"));
        // Another file opened: the read answers from it.
        db.close();
        // Statements kept for the first file belong to a closed connection. An answer of "five"
        // here would mean that one of them had survived.
        QVERIFY2(db.open(dir.filePath("other.db"), &error), qPrintable(error));
        db.run("CREATE TABLE k (a INTEGER PRIMARY KEY, b TEXT)");
        db.run("INSERT INTO k (a, b) VALUES (1, 'other')");
        QCOMPARE(db.scalar(select, {{":a", 1}}).toString(), QString("other"));
        // Transactions begin and end again and again.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(db.begin());
            db.run("INSERT INTO k (b) VALUES ('x')");
            // The table starts with one row. Rounds 0 and 2 commit a row each and round 1 takes
            // its row back, so 1 + 2 = 3 remain. A rollback that left its transaction open would
            // make the next begin() fail.
            if (i == 1) {
                db.rollback();
            } else {
                QVERIFY(db.commit());
            }
        }
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM k").toLongLong(), 3);
    }

    void seedFillsAnEmptyDatabase()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ServerDatabase db;
        QString error;
        // The folder "data" does not exist yet, so open() has to create it.
        QVERIFY2(db.open(dir.filePath("data/tessara.db"), &error), qPrintable(error));
        const QString files = dir.filePath("files");
        ServerConfig::ClinicSeed shape;
        // 3 patients with 2 exams each make 6 exams, and 2 images for each of those make 12. All
        // the counts below follow from these three numbers.
        shape.patients = 3;
        shape.examsPerPatient = 2;
        shape.imagesPerExam = 2;
        QString summary;
        // The records belong to the first administrator: there must be one.
        QVERIFY(!seedClinic(db, files, shape, &summary, &error));
        QVERIFY2(error.contains("administrator"), qPrintable(error));
        // The doctor comes first and gets the lower id, so code that took the first user of any
        // role would be caught: the records must carry the id and the name of Chief.
        db.run("INSERT INTO users (account, role, status, password_hash, created_at, updated_at) VALUES ('Doc', "
               "'doctor', 'active', 'x', 't', 't'), ('Chief', 'admin', 'active', 'x', 't', 't')");

        QVERIFY2(seedClinic(db, files, shape, &summary, &error), qPrintable(error));
        QCOMPARE(summary, QString("3 patients, 6 exams, 12 images"));
        const qint64 chief = db.scalar("SELECT id FROM users WHERE account = 'Chief'").toLongLong();
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM patients WHERE created_by_id = :u AND created_by = 'Chief'",
                           {{":u", chief}}).toLongLong(), 3);
        QCOMPARE(db.scalar("SELECT COUNT(DISTINCT external_id) FROM patients").toLongLong(), 3);
        // Every patient has its exams, every exam its images, each image a
        // file of its own that is on disk.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM (SELECT patient_id FROM exams GROUP BY patient_id HAVING COUNT(*) = 2)")
                     .toLongLong(),
                 3);
        // Two images with a lowest number of 1 and a highest of 2 can only be numbered 1 and 2,
        // without a gap or a duplicate.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM (SELECT exam_id FROM media GROUP BY exam_id HAVING COUNT(*) = 2 AND "
                           "MIN(sequence_number) = 1 AND MAX(sequence_number) = 2)")
                     .toLongLong(),
                 6);
        QCOMPARE(db.scalar("SELECT COUNT(DISTINCT file_id) FROM media").toLongLong(), 12);
        // Each record is checked against its file: the relative path is resolved under the files
        // folder, the length must equal the stored size, and FF D8 is the start of a JPEG image.
        QSqlQuery paths = db.run("SELECT f.relative_path, f.size FROM media m JOIN files f ON f.id = m.file_id");
        int onDisk = 0;
        while (paths.next()) {
            QFile file(files + "/" + paths.value(0).toString());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QByteArray bytes = file.readAll();
            QCOMPARE(bytes.size(), paths.value(1).toLongLong());
            QVERIFY(bytes.startsWith("\xFF\xD8"));
            ++onDisk;
        }
        // The loop above would also pass with no rows at all. The counter proves that twelve files
        // were really opened.
        QCOMPARE(onDisk, 12);

        // A database that holds patients is left as it is.
        QVERIFY(!seedClinic(db, files, shape, &summary, &error));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM patients").toLongLong(), 3);
    }

    void pageTotals_data()
    {
        // A page that is only partly filled counts as a whole one: 250 entries at 100 a page need
        // 3 pages, while 200 need exactly 2 and not 3. An empty list has 0 pages.
        QTest::addColumn<int>("limit");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("totalPages");
        QTest::newRow("empty") << 20 << qint64(0) << 0;
        QTest::newRow("one short page") << 20 << qint64(1) << 1;
        QTest::newRow("exactly full") << 100 << qint64(200) << 2;
        QTest::newRow("remainder") << 100 << qint64(250) << 3;
    }

    void pageTotals()
    {
        QFETCH(int, limit);
        QFETCH(qint64, total);
        QFETCH(int, totalPages);
        PageRequest page;
        page.limit = limit;
        // The item list is empty although total may be 250: the page count has to come from the
        // total passed in and not from the number of items on the page.
        const QJsonObject data = pageData(QJsonArray(), page, total);
        QCOMPARE(data.value("pagination").toObject().value("totalPages").toInt(), totalPages);
        QCOMPARE(data.value("pagination").toObject().value("total").toInteger(), total);
    }

    void httpStatusFollowsCode_data()
    {
        // The five-digit codes carry the HTTP status in their first three digits, so 40103 is
        // answered with 401. A code such as 7 yields no usable status and falls back to 500.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("status");
        QTest::newRow("not found") << 404 << 404;
        QTest::newRow("account") << 40101 << 401;
        QTest::newRow("replaced") << 40103 << 401;
        QTest::newRow("disabled") << 40301 << 403;
        QTest::newRow("data version") << 40901 << 409;
        QTest::newRow("nonsense") << 7 << 500;
    }

    void httpStatusFollowsCode()
    {
        QFETCH(int, code);
        QFETCH(int, status);
        QCOMPARE(ApiResponse::httpStatusForCode(code), status);
    }

    // A database written by the first server version: its accounts that may
    // not sign in carry 'disabled', which the clients do not read.
    // A database whose code index counted blank codes takes blank codes as
    // no codes once opened again; other codes stay unique per owner.
    void olderTemplateCodeIndexGivesWay()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("server.db");
        {
            // Opening creates the current schema, and the index is then swapped by hand for the
            // older one, under which two live templates with blank codes of one owner collide. The
            // scope ends this database object before the file is opened again.
            ServerDatabase db;
            QString error;
            QVERIFY2(db.open(path, &error), qPrintable(error));
            db.run("DROP INDEX IF EXISTS idx_templates_owner_live_code");
            db.run("CREATE UNIQUE INDEX idx_templates_owner_code ON templates(created_by, diag_code) WHERE is_deleted = 0");
        }
        ServerDatabase db;
        QString error;
        QVERIFY2(db.open(path, &error), qPrintable(error));
        const QString insert = "INSERT INTO templates (created_by, diagnostic_type, diag_code, description, created_at,"
                               " updated_at) VALUES (1, 'MGD', '%1', '', 't', 't')";
        // Two blank codes of the same owner are accepted, which the old index would have refused.
        // A second "A-1" still throws, so uniqueness was narrowed and not dropped. That failed
        // insert leaves no row, hence the count of 3.
        db.run(insert.arg(""));
        db.run(insert.arg(""));
        db.run(insert.arg("A-1"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.run(insert.arg("A-1")));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM templates").toInt(), 3);
    }

    void olderUserStatusesAreMigrated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("server.db");
        {
            // The old database is built through a connection of its own. The scope matters:
            // removeDatabase() below needs every QSqlDatabase and QSqlQuery that uses the
            // connection to be gone.
            QSqlDatabase old = QSqlDatabase::addDatabase("QSQLITE", "schema1");
            old.setDatabaseName(path);
            QVERIFY(old.open());
            QSqlQuery query(old);
            // Neighbouring literals join into one statement and the commas separate them, so a
            // lost comma would merge two. Their order matters too: account 7 is added and deleted
            // before account 5, so AUTOINCREMENT remembers 7 although the highest id left is 5.
            const char* statements[] = {
                "PRAGMA foreign_keys=ON",
                "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
                "INSERT INTO meta (key, value) VALUES ('schema_version', '1'), ('server_id', 'srv-1'),"
                " ('data_version', 'dv-1'), ('org_uid', 'org-1')",
                "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                " account TEXT NOT NULL COLLATE NOCASE UNIQUE, email TEXT NOT NULL DEFAULT '',"
                " first_name TEXT NOT NULL DEFAULT '', last_name TEXT NOT NULL DEFAULT '',"
                " role TEXT NOT NULL CHECK (role IN ('admin', 'doctor')),"
                " status TEXT NOT NULL CHECK (status IN ('active', 'disabled')),"
                " password_hash TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)",
                "CREATE TABLE sessions (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, device_type TEXT NOT NULL,"
                " access_hash TEXT NOT NULL UNIQUE, refresh_hash TEXT NOT NULL UNIQUE,"
                " access_expires_at INTEGER NOT NULL, refresh_expires_at INTEGER NOT NULL,"
                " state TEXT NOT NULL CHECK (state IN ('active', 'replaced')), created_at TEXT NOT NULL,"
                " refreshed_at TEXT NOT NULL)",
                "INSERT INTO users (id, account, role, status, password_hash, created_at, updated_at) VALUES"
                " (1, 'Admin', 'admin', 'active', 'h', 't', 't'), (2, 'doc', 'doctor', 'disabled', 'h', 't', 't'),"
                " (7, 'gone', 'doctor', 'active', 'h', 't', 't')",
                "DELETE FROM users WHERE id = 7",
                "INSERT INTO users (id, account, role, status, password_hash, created_at, updated_at) VALUES"
                " (5, 'nurse', 'doctor', 'active', 'h', 't', 't')",
                "INSERT INTO sessions (user_id, device_type, access_hash, refresh_hash, access_expires_at,"
                " refresh_expires_at, state, created_at, refreshed_at) VALUES"
                " (5, 'pc', 'a', 'r', 0, 0, 'active', 't', 't')"};
            for (const char* statement : statements)
                QVERIFY2(query.exec(QLatin1String(statement)), qPrintable(query.lastError().text()));
            old.close();
        }
        QSqlDatabase::removeDatabase("schema1");

        // The first opening migrates the file, and the second finds it migrated and must change
        // nothing. SQLite cannot alter a CHECK in place, so the new status word calls for a
        // rebuilt users table, and a careless rebuild would lose the id counter or delete sessions
        // through ON DELETE CASCADE. The checks in the loop look for both.
        for (int opening = 0; opening < 2; ++opening) {
            ServerDatabase db;
            QString error;
            QVERIFY2(db.open(path, &error), qPrintable(error));
            QCOMPARE(db.meta("schema_version"), QString("2"));
            QCOMPARE(db.serverId(), QString("srv-1"));
            QSqlQuery rows = db.run("SELECT id, status FROM users ORDER BY id");
            QStringList statuses;
            while (rows.next())
                statuses << rows.value(0).toString() + ":" + rows.value(1).toString();
            QCOMPARE(statuses, (QStringList{"1:active", "2:inactive", "5:active"}));
            // The sessions of the kept accounts stay.
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM sessions WHERE user_id = 5").toInt(), 1);
            // The old word is no longer stored.
            QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                     db.run("UPDATE users SET status = 'disabled' WHERE id = 5"));
            if (opening == 0) {
                // The id of the deleted account is not given out again.
                const qint64 id = db.insert("INSERT INTO users (account, role, status, password_hash, created_at,"
                                            " updated_at) VALUES ('new', 'doctor', 'inactive', 'h', 't', 't')",
                                            {});
                QCOMPARE(id, qint64(8));
                db.run("DELETE FROM users WHERE id = 8");
            }
            // Sessions still follow their account.
            QCOMPARE(db.scalar("PRAGMA foreign_keys").toInt(), 1);
        }

        // A database of a newer server is left alone.
        {
            ServerDatabase db;
            QString error;
            QVERIFY(db.open(path, &error));
            // The file keeps its layout and merely claims version 99, so the refusal below must
            // rest on the stored number alone.
            db.setMeta("schema_version", "99");
        }
        ServerDatabase newer;
        QString error;
        QVERIFY(!newer.open(path, &error));
        QVERIFY(error.contains("newer server"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code that moc generates for it has to be
// included here, after the class. Without that include the program would not link.
TESSARA_TEST_MAIN(TestQuorServerCore)
#include "test_quor_server_core.moc"
