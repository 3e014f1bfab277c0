// The files folder of the real QuorServer process on a disk that fills up,
// and after a server that ended between writing an upload's file and
// recording it: an upload the disk cannot take is refused and leaves neither
// a file nor a row; once the server answers, the start's clean-up removes
// the uploads that no row names and nothing else, nor anything written
// during this run.
#include "ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>

#include <sqlite3.h>

#include <csignal>

using tessara::test::QuorServerProcess;

namespace {

QByteArray jpegLikeBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + 7) & 0xFF);
    bytes[0] = char(0xFF);
    bytes[1] = char(0xD8);
    return bytes;
}

// Files below a folder, hidden ones too, relative to it, sorted.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The rows of the server's table of files; -1 when it cannot be read.
qint64 fileRows(const QuorServerProcess& server)
{
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(server.folder() + "/data/storage/tessara.db");
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* statement = nullptr;
    qint64 rows = -1;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM files", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        rows = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

QString uuidName(const char* suffix)
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') + QLatin1String(suffix);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The start's clean-up of unrecorded uploads has ended, however it ended.
bool waitForCleanUp(const QuorServerProcess& server)
{
    return QTest::qWaitFor([&] { return server.output().contains("Upload files checked against their rows")
                                        || server.output().contains("Upload files not checked against their rows")
                                        || server.output().contains("upload files in the files folder are kept"); },
                           20000);
}

bool makeOld(const QString& path)
{
    QFile file(path);
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(dayAgo, QFileDevice::FileModificationTime);
}

}  // namespace

class TestQuorServerFiles : public QObject
{
    Q_OBJECT

private slots:
    // An upload to a files folder whose disk is full is refused, and the
    // log says the disk is full: no file is left (not an empty one under
    // the upload's name) and no row records it, whether the upload fits the
    // file's write buffer (it reaches the disk only at the flush) or not.
    // Once there is room, the same upload is stored whole.
    void uploadToAFullDiskLeavesNothing_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("room");  // left free on the disk
        QTest::newRow("small upload, no room") << 15000 << 0;
        QTest::newRow("small upload, room for a part") << 15000 << 8192;
        QTest::newRow("large upload, room for a part") << 200000 << 64 * 1024;
    }

    void uploadToAFullDiskLeavesNothing()
    {
        QFETCH(int, bytes);
        QFETCH(int, room);
        tessara::test::SmallDisk disk(1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        const QString filesFolder = QDir::cleanPath(disk.path()) + "/files";
        QuorServerProcess server;
        server.setConfigValue("storage", "path", filesFolder);
        const auto stop = qScopeGuard([&] { server.stop(); });
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ServerClient client(server.baseUrl());
        QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        const QByteArray content = jpegLikeBytes(bytes);

        QVERIFY(disk.fill(room));
        QVERIFY(disk.freeBytes() < content.size());
        const HttpResult refused = client.upload("api/v1/files/upload", "lid.jpg", content, "image/jpeg");
        QCOMPARE(refused.status, 500);
        // The log tells a full disk, however much of the file it took.
        QVERIFY(QTest::qWaitFor([&] { return server.output().contains("upload failed"); }, 5000));
        QVERIFY2(server.output().contains("Cannot write the uploaded file: the disk is full"), server.output().constData());
        QCOMPARE(filesBelow(filesFolder), QStringList());
        QCOMPARE(fileRows(server), qint64(0));

        QVERIFY(disk.release());
        const HttpResult stored = client.upload("api/v1/files/upload", "lid.jpg", content, "image/jpeg");
        QCOMPARE(stored.status, 201);
        const QString onDisk = filesFolder + stored.data().value("storagePath").toString().mid(QStringLiteral("/storage/files").size());
        QFile file(onDisk);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(onDisk));
        QCOMPARE(file.readAll(), content);
        QCOMPARE(stored.data().value("size").toInteger(), qint64(bytes));
        QCOMPARE(stored.data().value("sha256").toString(),
                 QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(fileRows(server), qint64(1));
    }

    // A server killed after an upload's file is written and before its row
    // is recorded leaves a file that no row names; the next start removes
    // it. It keeps the uploads that rows name, hidden entries (the folders a
    // restore fills and empties inside the files folder) with whatever they
    // hold, files of other names or places, and what links lead to.
    void startRemovesOnlyUnrecordedUploads()
    {
        QuorServerProcess server;
        const QString files = server.folder() + "/data/storage/files";
        const auto stop = qScopeGuard([&] { server.stop(); });
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QStringList recorded;
        {
            ServerClient client(server.baseUrl());
            QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
            const HttpResult kept = client.upload("api/v1/files/upload", "kept.jpg", jpegLikeBytes(3000), "image/jpeg");
            QCOMPARE(kept.status, 201);
            recorded = filesBelow(files);
            QCOMPARE(recorded.size(), 1);
        }
        server.stop();

        server.setProgram(QStringLiteral(QUOR_SERVER_HOOKED));
        server.setEnvironmentValue("QUORSERVER_TEST_STOP_AT", "upload.written");
        server.setEnvironmentValue("QUORSERVER_TEST_STOP_HOW", "kill");
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        {
            ServerClient client(server.baseUrl());
            QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
            const HttpResult cut = client.upload("api/v1/files/upload", "cut.jpg", jpegLikeBytes(4000), "image/jpeg");
            QCOMPARE(cut.status, 0);
        }
        QVERIFY2(QTest::qWaitFor([&] { return !server.isRunning(); }, 10000), "the server was not killed");
        server.stop();
        QVERIFY2(server.output().contains("test stop at upload.written"), server.output().constData());
        QStringList unrecorded = filesBelow(files);
        for (const QString& path : std::as_const(recorded))
            unrecorded.removeAll(path);
        QCOMPARE(unrecorded.size(), 1);
        QCOMPARE(fileRows(server), qint64(1));

        // What no start may touch.
        const QDate today = QDate::currentDate();
        const QString month = today.toString(QStringLiteral("yyyy/MM"));
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        QVERIFY(writeFile(outside.filePath(uuidName("jpg")), "linked folder's file"));
        const QString linkedFile = outside.filePath(QStringLiteral("target.jpg"));
        QVERIFY(writeFile(linkedFile, "linked file"));
        const QStringList others = {
            ".replaced-by-import/" + month + "/" + uuidName("jpg"),
            ".replaced-by-import.partial/" + month + "/" + uuidName("jpg"),
            ".incoming-by-import/" + month + "/" + uuidName("mp4"),
            ".2024/05/" + uuidName("jpg"),
            month + "/." + uuidName("jpg"),
            month + "/notes.txt",
            month + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + ".jpg",
            month + "/" + uuidName("jpg") + ".tmp",
            month + "/extra/" + uuidName("jpg"),
            "2024/5/" + uuidName("jpg"),
            "2024/13/" + uuidName("jpg"),
            "seed/" + uuidName("jpg"),
            uuidName("jpg"),
        };
        for (const QString& other : others)
            QVERIFY2(writeFile(files + "/" + other, "not an unrecorded upload"), qPrintable(other));
        QVERIFY(QDir().mkpath(files + "/2023"));
        QVERIFY(QFile::link(outside.path(), files + "/2023/01"));
        QVERIFY(QFile::link(linkedFile, files + "/" + month + "/" + uuidName("png")));
        const QStringList outsideBefore = filesBelow(outside.path());

        server.setProgram(QString());
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY2(waitForCleanUp(server), server.output().constData());
        QVERIFY2(server.output().contains("Upload files checked against their rows: 2 listed, 1 that no row names removed"),
                 server.output().constData());
        QStringList expected = recorded + others;
        expected.sort();
        QStringList left = filesBelow(files);
        // The links themselves stay; what they lead to is not listed here.
        left.removeIf([&](const QString& path) { return QFileInfo(files + "/" + path).isSymLink(); });
        QCOMPARE(left, expected);
        QVERIFY(QFileInfo(files + "/2023/01").isSymLink());
        QCOMPARE(filesBelow(outside.path()), outsideBefore);
        ServerClient client(server.baseUrl());
        QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        QCOMPARE(client.get("storage/" + recorded.at(0)).status, 200);
    }

    // The server answers before the clean-up of unrecorded uploads has
    // looked at its folders: held there, it signs in and takes an upload.
    // Once the clean-up goes on, it removes the upload file that a former
    // run left without a row, and keeps what this run wrote: the upload made
    // meanwhile and a file written after the start that no row names yet.
    void cleanUpRunsAfterTheServerAnswers()
    {
        QuorServerProcess server;
        const QString files = server.folder() + "/data/storage/files";
        const auto stop = qScopeGuard([&] { server.stop(); });
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QString recorded;
        {
            ServerClient client(server.baseUrl());
            QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
            const HttpResult kept = client.upload("api/v1/files/upload", "kept.jpg", jpegLikeBytes(3000), "image/jpeg");
            QCOMPARE(kept.status, 201);
            recorded = kept.data().value("storagePath").toString().mid(QStringLiteral("/storage/files/").size());
        }
        server.stop();
        const QString month = QDate::currentDate().toString(QStringLiteral("yyyy/MM"));
        const QString leftOver = month + "/" + uuidName("jpg");
        QVERIFY(writeFile(files + "/" + leftOver, "written by a run that ended before its row"));
        QVERIFY(makeOld(files + "/" + leftOver));
        QVERIFY(makeOld(files + "/" + recorded));

        const QString release = server.folder() + "/release";
        server.setProgram(QStringLiteral(QUOR_SERVER_HOOKED));
        server.setEnvironmentValue("QUORSERVER_TEST_HOLD_AT", "uploads.listing");
        server.setEnvironmentValue("QUORSERVER_TEST_HOLD_UNTIL", release);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY2(QTest::qWaitFor([&] { return server.output().contains("test hold at uploads.listing"); }, 10000),
                 server.output().constData());
        ServerClient client(server.baseUrl());
        QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        const HttpResult during = client.upload("api/v1/files/upload", "during.jpg", jpegLikeBytes(5000), "image/jpeg");
        QCOMPARE(during.status, 201);
        const QString duringPath = during.data().value("storagePath").toString().mid(QStringLiteral("/storage/files/").size());
        const QString fresh = month + "/" + uuidName("png");
        QVERIFY(writeFile(files + "/" + fresh, "written during this run"));
        QVERIFY(QFileInfo::exists(files + "/" + leftOver));
        QVERIFY(!server.output().contains("Upload files checked against their rows"));

        QVERIFY(writeFile(release, "go on"));
        QVERIFY2(waitForCleanUp(server), server.output().constData());
        QVERIFY2(server.output().contains("Upload files checked against their rows: 2 listed, 1 that no row names removed"),
                 server.output().constData());
        QStringList expected = {recorded, duringPath, fresh};
        expected.sort();
        QCOMPARE(filesBelow(files), expected);
        QCOMPARE(client.get("storage/" + duringPath).status, 200);
        QCOMPARE(client.get("storage/" + recorded).status, 200);
    }

    // Beside a table of files that holds no row (a new database, or another
    // one put beside earlier media), the clean-up keeps every upload file,
    // however old.
    void cleanUpKeepsEverythingBesideAnEmptyTable()
    {
        QuorServerProcess server;
        const QString files = server.folder() + "/data/storage/files";
        const auto stop = qScopeGuard([&] { server.stop(); });
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        server.stop();
        QCOMPARE(fileRows(server), qint64(0));
        QStringList earlier = {"2019/03/" + uuidName("jpg"), "2019/04/" + uuidName("mp4")};
        earlier.sort();
        for (const QString& file : std::as_const(earlier)) {
            QVERIFY(writeFile(files + "/" + file, "an earlier medium"));
            QVERIFY(makeOld(files + "/" + file));
        }

        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY2(waitForCleanUp(server), server.output().constData());
        QCOMPARE(filesBelow(files), earlier);
        QVERIFY2(server.output().contains("The files table is empty; the 2 upload files in the files folder are kept"),
                 server.output().constData());
    }

    // A stop asked for while the clean-up lists the folders ends the server
    // at once and in order: the listing is cut short, nothing is removed.
    void stopDuringTheCleanUpEndsTheServer()
    {
        QuorServerProcess server;
        const QString files = server.folder() + "/data/storage/files";
        const auto stop = qScopeGuard([&] { server.stop(); });
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        server.stop();
        const QString leftOver = "2020/02/" + uuidName("jpg");
        QVERIFY(writeFile(files + "/" + leftOver, "written by a run that ended before its row"));
        QVERIFY(makeOld(files + "/" + leftOver));

        server.setProgram(QStringLiteral(QUOR_SERVER_HOOKED));
        server.setEnvironmentValue("QUORSERVER_TEST_HOLD_AT", "uploads.listing");
        server.setEnvironmentValue("QUORSERVER_TEST_HOLD_UNTIL", server.folder() + "/never");
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY2(QTest::qWaitFor([&] { return server.output().contains("test hold at uploads.listing"); }, 10000),
                 server.output().constData());
        QCOMPARE(::kill(pid_t(server.processId()), SIGTERM), 0);
        QVERIFY2(QTest::qWaitFor([&] { return !server.isRunning(); }, 5000), "the server did not end");
        server.stop();
        QVERIFY2(server.output().contains("QuorServer stopped"), server.output().constData());
        QVERIFY(!server.output().contains("checked against their rows"));
        QCOMPARE(filesBelow(files), QStringList{leftOver});
    }
};

TESSARA_TEST_MAIN(TestQuorServerFiles)
#include "test_quor_server_files.moc"
