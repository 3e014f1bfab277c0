// Backups, restores and archives of the real QuorServer process where they
// can end wrongly: the media put in place wherever the files folder is, an
// archive across a stop right after its completion, a task meeting a locked
// database.
#include "ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"
#include "quor_server/ZipArchive.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>

using tessara::test::QuorServerProcess;

namespace {

// The first column of the first row of a read on an outside connection of
// the server's database; -1 when there is none.
qint64 outsideValue(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// An outside connection to a server's database, waiting up to five seconds
// for its locks; closed with the object.
class OutsideDatabase
{
public:
    explicit OutsideDatabase(const QString& path)
    {
        m_open = sqlite3_open(QFile::encodeName(path).constData(), &m_db) == SQLITE_OK;
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~OutsideDatabase() { sqlite3_close(m_db); }
    OutsideDatabase(const OutsideDatabase&) = delete;
    OutsideDatabase& operator=(const OutsideDatabase&) = delete;

    bool isOpen() const { return m_open; }
    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Whether the import's data were committed within the time.
    bool waitForCommit(const QString& taskId, int timeoutMs = 30000)
    {
        const QByteArray committed = "SELECT data_committed FROM server_tasks WHERE id = " + taskId.toLatin1();
        return QTest::qWaitFor([&] { return outsideValue(m_db, committed) == 1; }, timeoutMs);
    }

private:
    sqlite3* m_db = nullptr;
    bool m_open = false;
};

// The owner of a file, -1 when it cannot be read.
qint64 outsideOwner(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_uid) : -1;
}

bool onOneFileSystem(const QString& a, const QString& b)
{
    struct stat first = {};
    struct stat second = {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev;
}

}  // namespace

class TestQuorServerBackup : public QObject
{
    Q_OBJECT

    // Starts the server with the given pause between task steps and signs
    // in as its administrator; null when either fails.
    static std::unique_ptr<ServerClient> startSignedIn(QuorServerProcess& server, const QString& taskStepMs)
    {
        server.setConfigValue("backup", "task_step_ms", taskStepMs);
        if (!server.start())
            return nullptr;
        auto client = std::make_unique<ServerClient>(server.baseUrl());
        if (client->signIn(server.adminAccount(), server.adminPassword()).code() != 200)
            return nullptr;
        return client;
    }

    // A task's progress once it is no longer running (or the last one seen).
    static QJsonObject followTask(ServerClient& client, const QString& taskId, int timeoutMs = 30000)
    {
        QJsonObject last;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            last = client.get("api/v1/admin/system/tasks/" + taskId + "/progress").data();
            if (!last.isEmpty() && last.value("status").toString() != "running")
                break;
            QTest::qWait(30);
        }
        return last;
    }

    // Makes a backup; answers its id, 0 when it did not complete.
    static qint64 makeBackup(ServerClient& client)
    {
        const HttpResult started = client.post("api/v1/admin/system/backup", {{"description", "test"}});
        const QJsonObject done = followTask(client, started.data().value("taskId").toString());
        return done.value("status").toString() == "completed" ? started.id() : 0;
    }

    // Uploads an image; answers its path below the files folder.
    static QString uploadImage(ServerClient& client, const QByteArray& bytes)
    {
        return client.upload("api/v1/files/upload", "lid.jpg", bytes, "image/jpeg")
            .data()
            .value("storagePath")
            .toString()
            .mid(QStringLiteral("/storage/files").size());
    }

    // Adds a patient; answers its id (0 when it was refused).
    static qint64 newPatient(ServerClient& client, const QString& externalId)
    {
        return client
            .post("api/v1/patients", {{"externalId", externalId}, {"firstName", "A"}, {"lastName", "B"},
                                      {"gender", "F"}, {"birthDate", "1970-01-01"}, {"notes", ""}})
            .id();
    }

    // Starts a restore of the backup; answers its task id, empty when it
    // was refused.
    static QString startRestore(ServerClient& client, qint64 backupId)
    {
        return client.post("api/v1/admin/system/data-import", {{"sourceType", "backup"}, {"sourceId", backupId}})
            .data()
            .value("taskId")
            .toString();
    }

    static QJsonObject restore(ServerClient& client, qint64 backupId)
    {
        const HttpResult started =
            client.post("api/v1/admin/system/data-import", {{"sourceType", "backup"}, {"sourceId", backupId}});
        if (started.status != 200)
            return {{"refused", started.status}};
        return followTask(client, started.data().value("taskId").toString());
    }

    // Uploads a file for an import in one chunk; answers its import file id
    // (0 when the upload failed).
    static qint64 uploadForImport(ServerClient& client, const QByteArray& bytes)
    {
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        const HttpResult opened = client.post("api/v1/files/import-uploads",
                                              {{"filename", "backup.qrdb"},
                                               {"fileSize", double(bytes.size())},
                                               {"sha256", QString::fromLatin1(digest)}});
        const QString session = opened.data().value("sessionId").toString();
        if (session.isEmpty())
            return 0;
        const HttpResult sent = client.send("PUT", "api/v1/files/import-uploads/" + session + "?offset=0", bytes,
                                            "application/octet-stream", {{"X-Chunk-SHA256", digest}});
        if (sent.code() != 200)
            return 0;
        return client.post("api/v1/files/import-uploads/" + session + "/complete", QJsonObject()).id();
    }

    // The backup file without the entry that says what it is, as a server
    // older than that entry wrote it.
    static QByteArray withoutMarker(const QString& path, const QString& work)
    {
        quorserver::ZipReader reader;
        QString error;
        if (!reader.open(path, QString(), &error))
            return QByteArray();
        const QString copy = work + "/unmarked.qrdb";
        quorserver::ZipWriter writer;
        bool ok = writer.open(copy, &error);
        for (int i = 0; ok && i < reader.count(); ++i) {
            const QString name = reader.name(i);
            if (name == QLatin1String("backup-info.json") || name.endsWith('/'))
                continue;
            const QString extracted = work + "/entry-" + QString::number(i);
            ok = reader.extract(i, extracted, &error) && writer.addFile(name, extracted, QString(), &error);
        }
        ok = ok && writer.close(&error);
        QFile file(copy);
        return ok && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The backup file with one more media entry of `realBytes` zero bytes
    // whose headers state `statedBytes`, as a damaged or forged file does.
    static QByteArray withForgedEntry(const QString& path, const QString& work, int realBytes, quint32 statedBytes)
    {
        quorserver::ZipReader reader;
        QString error;
        if (!reader.open(path, QString(), &error))
            return QByteArray();
        const QString copy = work + "/forged.qrdb";
        const QByteArray name = "files/2020/01/forged.jpg";
        {
            quorserver::ZipWriter writer;
            bool ok = writer.open(copy, &error);
            for (int i = 0; ok && i < reader.count(); ++i) {
                if (reader.name(i).endsWith('/'))
                    continue;
                const QString extracted = work + "/entry-" + QString::number(i);
                ok = reader.extract(i, extracted, &error) && writer.addFile(reader.name(i), extracted, QString(), &error);
            }
            ok = ok && writer.addBytes(QString::fromLatin1(name), QByteArray(realBytes, '\0'), QString(), &error)
                 && writer.close(&error);
            if (!ok)
                return QByteArray();
        }
        QFile file(copy);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        QByteArray zip = file.readAll();
        // Its central directory record: the name at 46, the uncompressed
        // size at 24, the local header's offset at 42; in the local header
        // the uncompressed size is at 22.
        const auto number = [&zip](qsizetype at, int bytes) {
            quint32 value = 0;
            for (int i = 0; i < bytes; ++i)
                value |= quint32(quint8(zip.at(at + i))) << (8 * i);
            return value;
        };
        const auto put = [&zip, statedBytes](qsizetype at) {
            for (int i = 0; i < 4; ++i)
                zip[at + i] = char((statedBytes >> (8 * i)) & 0xFF);
        };
        for (qsizetype at = zip.indexOf(QByteArray("PK\x01\x02", 4)); at >= 0;
             at = zip.indexOf(QByteArray("PK\x01\x02", 4), at + 4)) {
            if (zip.mid(at + 46, number(at + 28, 2)) != name)
                continue;
            put(at + 24);
            put(qsizetype(number(at + 42, 4)) + 22);
            return zip;
        }
        return QByteArray();
    }

    // On a started server: uploads one image and makes a backup of it;
    // answers the backup's id (0 when either failed) and the image's path.
    static qint64 backupOfOneImage(const QuorServerProcess& server, const QByteArray& bytes, QString* image)
    {
        ServerClient client(server.baseUrl());
        if (client.signIn(server.adminAccount(), server.adminPassword()).code() != 200)
            return 0;
        *image = uploadImage(client, bytes);
        return image->isEmpty() ? 0 : makeBackup(client);
    }

    // A running import of the backup whose data are committed, as a stop
    // during its media step leaves it; answers its task id, empty when the
    // row was not written.
    static QString committedImportTask(const QString& database, qint64 backupId)
    {
        sqlite3* db = nullptr;
        QString taskId;
        const QByteArray task = "INSERT INTO server_tasks (kind, status, progress, phase, message_code,"
                                " target_cleared, data_committed, source_type, source_id, created_at, updated_at)"
                                " VALUES ('import', 'running', 80, 'importing', 'import.media', 1, 1, 'backup', " +
                                QByteArray::number(backupId) + ", '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z')";
        if (sqlite3_open(QFile::encodeName(database).constData(), &db) == SQLITE_OK
            && sqlite3_exec(db, task.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            taskId = QString::number(sqlite3_last_insert_rowid(db));
        sqlite3_close(db);
        return taskId;
    }

    // The value of one setting as the server keeps it.
    static QString storedConfig(ServerClient& client, const QString& key)
    {
        for (const QJsonValue& entry : client.get("api/v1/admin/system/configs").json.value("data").toArray())
            if (entry.toObject().value("key").toString() == key)
                return entry.toObject().value("value").toString();
        return QString();
    }

    // The recorded file of the newest backup.
    static QString newestBackupPath(ServerClient& client)
    {
        return client.get("api/v1/admin/system/backups").items().at(0).toObject().value("filePath").toString();
    }

private slots:
    // A restore puts the backup's media in place, the files folder on
    // another file system (where this machine has one: /dev/shm) or not; when
    // that cannot be done the task fails naming the media step, and the
    // former files are still served. Where the files folder itself cannot be
    // renamed (a disk mounted on it, really or through the test program's
    // seam), the media are put in place inside it. Whatever cannot be done
    // is found before anything is replaced: the database stays today's too,
    // also when the disk mounted on the files folder has no room for the
    // media, which is told as a want of room.
    void restorePutsMediaInPlace_data()
    {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::addColumn<QString>("blocker");  // a file where the former folder is put aside
        QTest::addColumn<bool>("fixedFolder");  // the files folder cannot be renamed
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("mountedMb");  // a real disk (tmpfs) of that size mounted on the files folder; 0: none
        QTest::newRow("files folder elsewhere") << true << "" << false << "completed" << 0;
        QTest::newRow("beside the server") << false << "" << false << "completed" << 0;
        QTest::newRow("former folder cannot be put aside") << false << ".replaced" << false << "failed" << 0;
        QTest::newRow("new folder cannot be made beside it") << false << ".incoming" << false << "failed" << 0;
        QTest::newRow("files folder cannot be moved") << false << "" << true << "completed" << 0;
        QTest::newRow("files folder elsewhere cannot be moved") << true << "" << true << "completed" << 0;
        QTest::newRow("cannot be moved, new folder cannot be made") << false << ".incoming" << true << "failed" << 0;
        QTest::newRow("a disk mounted on the files folder") << false << "" << false << "completed" << 64;
        // Less free than the media and the margin the server keeps.
        QTest::newRow("a mounted disk without room for the media") << false << "" << false << "failed" << 8;
    }

    void restorePutsMediaInPlace()
    {
        QFETCH(bool, otherFileSystem);
        QFETCH(QString, blocker);
        QFETCH(bool, fixedFolder);
        QFETCH(int, mountedMb);
        const bool mounted = mountedMb > 0;
        QuorServerProcess server;
        server.setConfigValue("backup", "task_step_ms", "10");
        QString filesFolder = server.folder() + "/data/storage/files";
        std::unique_ptr<tessara::test::SmallDisk> disk;
        if (mounted) {
            disk = std::make_unique<tessara::test::SmallDisk>(qint64(mountedMb) * 1024 * 1024);
            QVERIFY2(disk->isMounted(), qPrintable(disk->errorString()));
            filesFolder = QDir::cleanPath(disk->path());
            server.setConfigValue("storage", "path", filesFolder);
        }
        const QString shm = QStringLiteral("/dev/shm");
        const bool elsewhere = otherFileSystem && QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() &&
                               !onOneFileSystem(shm, server.folder());
        if (elsewhere) {
            filesFolder = shm + "/quor-files-" + QUuid::createUuid().toString(QUuid::Id128);
            server.setConfigValue("storage", "path", filesFolder);
        }
        if (fixedFolder) {
            server.setProgram(QStringLiteral(QUOR_SERVER_HOOKED));
            server.setEnvironmentValue("QUORSERVER_TEST_FIXED_FOLDER", filesFolder);
        }
        const auto cleanUp = qScopeGuard([&] {
            server.stop();
            if (mounted) {
                QDir(filesFolder + ".replaced").removeRecursively();
                QDir(filesFolder + ".incoming").removeRecursively();
            }
            if (elsewhere) {
                QDir(filesFolder).removeRecursively();
                QDir(filesFolder + ".replaced").removeRecursively();
                QDir(filesFolder + ".incoming").removeRecursively();
            }
        });
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ServerClient client(server.baseUrl());
        QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);

        // The backup holds the first image; the second comes after it, and
        // the first is lost from the files folder.
        const auto upload = [&client](const QByteArray& bytes) { return uploadImage(client, bytes); };
        const QByteArray bytes = QByteArray("\xFF\xD8 an image of the lid ") + QByteArray(5000, 'i');
        const QString inBackup = upload(bytes);
        QVERIFY(QFileInfo::exists(filesFolder + inBackup));
        const qint64 backupId = makeBackup(client);
        QVERIFY(backupId > 0);
        const QString later = upload("\xFF\xD8 a later image");
        QVERIFY(QFileInfo::exists(filesFolder + later));
        const qint64 laterPatient = newPatient(client, "AFTER-1");
        QVERIFY(laterPatient > 0);
        QVERIFY(QFile::remove(filesFolder + inBackup));
        if (!blocker.isEmpty()) {
            QFile in(filesFolder + blocker);
            QVERIFY(in.open(QIODevice::WriteOnly));
        }

        const QJsonObject done = restore(client, backupId);
        QFETCH(QString, status);
        QCOMPARE(done.value("status").toString(), status);
        if (status == "completed") {
            const HttpResult download = client.get("storage" + inBackup);
            QCOMPARE(download.status, 200);
            QCOMPARE(download.body, bytes);
            QVERIFY(!QFileInfo::exists(filesFolder + later));
            QVERIFY(!QFileInfo::exists(filesFolder + ".incoming"));
            QVERIFY(!QFileInfo::exists(filesFolder + ".replaced"));
            QCOMPARE(QDir(filesFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                     QDir(filesFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
            QCOMPARE(client.get(QString("api/v1/patients/%1").arg(laterPatient)).status, 404);
        } else {
            // The one failure for want of room is told as such.
            QCOMPARE(done.value("messageCode").toString(),
                     mounted ? QStringLiteral("import.failedSpace") : QStringLiteral("import.media"));
            QVERIFY2(done.value("message").toString().contains("media"), qPrintable(done.value("message").toString()));
            // The former files folder is the files folder still, and the
            // database was not replaced either.
            QVERIFY(QFileInfo::exists(filesFolder + later));
            if (blocker.isEmpty())
                QVERIFY(!QFileInfo::exists(filesFolder + ".incoming"));
            else
                QVERIFY(QFileInfo(filesFolder + blocker).isFile());
            QCOMPARE(client.get(QString("api/v1/patients/%1").arg(laterPatient)).status, 200);
            QCOMPARE(client.get("storage" + later).status, 200);
        }
    }

    // The files folder a link to a folder on another disk, a usual way to
    // put the media on a large disk: a restore puts the media through the
    // link, which stays the same link, and leaves nothing beside either
    // folder or inside the media folder, so the next restore completes the
    // same way. Also where the server cannot write beside the media folder
    // (its account owns only that folder: here a disk of its own inside a
    // read-only one).
    void restoreThroughALinkedFilesFolder_data()
    {
        QTest::addColumn<bool>("readOnlyParent");
        QTest::newRow("parent writable") << false;
        QTest::newRow("parent read-only") << true;
    }

    void restoreThroughALinkedFilesFolder()
    {
        QFETCH(bool, readOnlyParent);
        tessara::test::SmallDisk disk(64 * 1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        const QString media = QDir::cleanPath(disk.path()) + "/media";
        QVERIFY(QDir().mkpath(media));
        std::unique_ptr<tessara::test::SmallDisk> own;
        if (readOnlyParent) {
            own = std::make_unique<tessara::test::SmallDisk>(64 * 1024 * 1024, media);
            QVERIFY2(own->isMounted(), qPrintable(own->errorString()));
            QVERIFY2(disk.makeReadOnly(), qPrintable(disk.errorString()));
            QVERIFY(!QDir().mkdir(disk.path() + "/probe"));
        }
        QuorServerProcess server;
        server.setConfigValue("backup", "task_step_ms", "10");
        const QString storage = server.folder() + "/data/storage";
        const QString filesFolder = storage + "/files";
        QVERIFY(QDir().mkpath(storage));
        QVERIFY(QFile::link(media, filesFolder));
        const auto cleanUp = qScopeGuard([&] { server.stop(); });
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ServerClient client(server.baseUrl());
        QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);

        const auto upload = [&client](const QByteArray& bytes) { return uploadImage(client, bytes); };
        const QByteArray bytes = QByteArray("\xFF\xD8 an image of the lid ") + QByteArray(5000, 'l');
        const QString inBackup = upload(bytes);
        QVERIFY(QFileInfo(media + inBackup).isFile());
        const qint64 backupId = makeBackup(client);
        QVERIFY(backupId > 0);
        const QString later = upload("\xFF\xD8 a later image");
        QVERIFY(QFileInfo(media + later).isFile());
        const QStringList storageBefore = QDir(storage).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        for (int round = 1; round <= 2; ++round) {
            QVERIFY(QFile::remove(media + inBackup));
            const QJsonObject done = restore(client, backupId);
            QVERIFY2(done.value("status").toString() == "completed",
                     qPrintable(QString("round %1: %2").arg(round).arg(done.value("message").toString())));
            QVERIFY2(QFileInfo(filesFolder).isSymLink(), qPrintable(QString("round %1").arg(round)));
            QCOMPARE(QFileInfo(filesFolder).symLinkTarget(), media);
            QFile restored(media + inBackup);
            QVERIFY(restored.open(QIODevice::ReadOnly));
            QCOMPARE(restored.readAll(), bytes);
            QVERIFY(!QFileInfo::exists(media + later));
            const HttpResult served = client.get("storage" + inBackup);
            QCOMPARE(served.status, 200);
            QCOMPARE(served.body, bytes);
            QCOMPARE(QDir(storage).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), storageBefore);
            QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"media"});
            QCOMPARE(QDir(media).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QDir(media).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
        }
    }

    // A restore that fails once its media wait beside the files folder (the
    // database locked from outside when it is to be replaced) takes that
    // copy of the backup's media away, and the clinic's data stay as they
    // were.
    void failedRestoreLeavesNoMediaBeside()
    {
        QuorServerProcess server;
        // Two seconds between steps: room to lock the database in between.
        const auto signedIn = startSignedIn(server, "2000");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        QCOMPARE(client.upload("api/v1/files/upload", "lid.jpg", "\xFF\xD8 a lid", "image/jpeg").status, 201);
        const qint64 backupId = makeBackup(client);
        QVERIFY(backupId > 0);
        const qint64 laterPatient = newPatient(client, "AFTER-2");
        QVERIFY(laterPatient > 0);
        const QString incoming = server.folder() + "/data/storage/files.incoming";
        const QString taskId = startRestore(client, backupId);
        QVERIFY(!taskId.isEmpty());
        // The media are put beside the files folder a step before the
        // database is replaced.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(incoming).isDir(); }, 30000));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(server.folder() + "/data/storage/tessara.db").constData(), &db),
                 SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        QCOMPARE(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Past the next step and the five seconds the server waits for a
        // write there.
        QTest::qWait(10000);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        const QJsonObject done = followTask(client, taskId);
        QCOMPARE(done.value("status").toString(), QStringLiteral("failed"));
        QVERIFY2(!QFileInfo::exists(incoming), qPrintable(incoming));
        QCOMPARE(client.get(QString("api/v1/patients/%1").arg(laterPatient)).status, 200);
        server.stop();
    }

    // Once a restore's data are committed, nothing that fails after that
    // takes the backup's media away: a write of the server that cannot be
    // made (the database locked from outside past the server's wait) is
    // made again later, and the restore completes with the media served; so
    // it does when the server is killed meanwhile and started again. It is
    // never told failed beside the backup's data, nor completed without its
    // media.
    void committedRestoreKeepsItsMedia_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("the lock ends") << false;
        QTest::newRow("killed while locked, started again") << true;
    }

    void committedRestoreKeepsItsMedia()
    {
        QFETCH(bool, restart);
        QuorServerProcess server;
        // A second between steps: room to lock the database after the commit.
        std::unique_ptr<ServerClient> client = startSignedIn(server, "1000");
        QVERIFY2(client, qPrintable(server.errorString()));
        const QString filesFolder = server.folder() + "/data/storage/files";
        const QByteArray bytes = QByteArray("\xFF\xD8 an image of the lid ") + QByteArray(5000, 'c');
        const QString inBackup = uploadImage(*client, bytes);
        QVERIFY(QFileInfo::exists(filesFolder + inBackup));
        const qint64 backupId = makeBackup(*client);
        QVERIFY(backupId > 0);
        const QString later = uploadImage(*client, "\xFF\xD8 a later image");
        QVERIFY(QFile::remove(filesFolder + inBackup));
        const QString taskId = startRestore(*client, backupId);
        QVERIFY(!taskId.isEmpty());

        OutsideDatabase db(server.folder() + "/data/storage/tessara.db");
        QVERIFY(db.isOpen());
        QVERIFY2(db.waitForCommit(taskId), "no commit seen");
        QVERIFY(db.exec("BEGIN EXCLUSIVE"));
        if (restart) {
            // Past the five seconds the server waits for its next write, and
            // as long again for the record of what became of it.
            QTest::qWait(14000);
            QCOMPARE(::kill(pid_t(server.processId()), SIGKILL), 0);
            QVERIFY(QTest::qWaitFor([&] { return !server.isRunning(); }, 10000));
            server.stop();
        } else {
            QTest::qWait(10000);
        }
        QVERIFY(db.exec("ROLLBACK"));
        if (restart) {
            QVERIFY2(server.start(), qPrintable(server.errorString()));
            client = std::make_unique<ServerClient>(server.baseUrl());
            QCOMPARE(client->signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        }

        const QJsonObject done = followTask(*client, taskId, 60000);
        QVERIFY2(done.value("status").toString() == "completed", qPrintable(done.value("message").toString()));
        const HttpResult served = client->get("storage" + inBackup);
        QCOMPARE(served.status, 200);
        QCOMPARE(served.body, bytes);
        QCOMPARE(client->get("storage" + later).status, 404);
        QVERIFY(!QFileInfo::exists(filesFolder + ".incoming"));
        QVERIFY(!QFileInfo::exists(filesFolder + ".replaced"));
        server.stop();
    }

    // A stop between the two renames that swap a restore's media in leaves
    // a linked files folder with nothing where the link leads: the former
    // media put aside beside it, the backup's waiting beside them. The next
    // start puts the backup's media in place before anything else looks at
    // the files folder, completes the restore and serves them; the link
    // stays.
    void startFinishesASwapCutBetweenItsRenames()
    {
        tessara::test::SmallDisk disk(64 * 1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        const QString media = QDir::cleanPath(disk.path()) + "/media";
        QVERIFY(QDir().mkpath(media));
        QuorServerProcess server;
        server.setConfigValue("backup", "task_step_ms", "10");
        const QString storage = server.folder() + "/data/storage";
        QVERIFY(QDir().mkpath(storage));
        QVERIFY(QFile::link(media, storage + "/files"));
        const auto cleanUp = qScopeGuard([&] { server.stop(); });
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const QByteArray bytes = QByteArray("\xFF\xD8 an image of the lid ") + QByteArray(5000, 's');
        QString inBackup;
        const qint64 backupId = backupOfOneImage(server, bytes, &inBackup);
        QVERIFY(backupId > 0);
        QVERIFY(QFileInfo(media + inBackup).isFile());
        server.stop();

        // As a restore of that backup leaves it: its data committed (the
        // database holds the backup's data), the former media aside, the
        // backup's beside them.
        QVERIFY(QDir().rename(media, media + ".replaced"));
        QVERIFY(QDir().mkpath(QFileInfo(media + ".incoming" + inBackup).absolutePath()));
        QVERIFY(QFile::rename(media + ".replaced" + inBackup, media + ".incoming" + inBackup));
        const QString taskId = committedImportTask(storage + "/tessara.db", backupId);
        QVERIFY(!taskId.isEmpty());

        QVERIFY2(server.start(), qPrintable(server.errorString() + " " + QString::fromUtf8(server.output())));
        ServerClient client(server.baseUrl());
        QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        const QJsonObject done = followTask(client, taskId);
        QCOMPARE(done.value("status").toString(), QStringLiteral("completed"));
        QCOMPARE(done.value("messageCode").toString(), QStringLiteral("import.recovered"));
        const HttpResult served = client.get("storage" + inBackup);
        QCOMPARE(served.status, 200);
        QCOMPARE(served.body, bytes);
        QVERIFY(QFileInfo(storage + "/files").isSymLink());
        QCOMPARE(QFileInfo(storage + "/files").symLinkTarget(), media);
        QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"media"});
    }

    // An upload made while a committed restore waits for its media (the
    // database locked from outside past the server's wait, let go right
    // after one of its failed attempts) is kept by the media step: once the
    // restore completes it is on the disk and served beside the backup's
    // media, whether the media replace the files folder whole or its
    // entries inside it, and when the server is killed after the upload and
    // started again.
    void uploadsWhileARestoreWaitsAreKept_data()
    {
        QTest::addColumn<bool>("fixedFolder");
        QTest::addColumn<bool>("restart");
        QTest::newRow("the files folder replaced") << false << false;
        QTest::newRow("its entries replaced inside it") << true << false;
        QTest::newRow("killed after the upload, started again") << false << true;
    }

    void uploadsWhileARestoreWaitsAreKept()
    {
        QFETCH(bool, fixedFolder);
        QFETCH(bool, restart);
        QuorServerProcess server;
        const QString filesFolder = server.folder() + "/data/storage/files";
        if (fixedFolder) {
            server.setProgram(QStringLiteral(QUOR_SERVER_HOOKED));
            server.setEnvironmentValue("QUORSERVER_TEST_FIXED_FOLDER", filesFolder);
        }
        std::unique_ptr<ServerClient> client = startSignedIn(server, "1000");
        QVERIFY2(client, qPrintable(server.errorString()));
        const auto cleanUp = qScopeGuard([&] { server.stop(); });
        const QByteArray bytes = QByteArray("\xFF\xD8 an image of the lid ") + QByteArray(5000, 'w');
        const QString inBackup = uploadImage(*client, bytes);
        QVERIFY(QFileInfo::exists(filesFolder + inBackup));
        const qint64 backupId = makeBackup(*client);
        QVERIFY(backupId > 0);
        QVERIFY(QFile::remove(filesFolder + inBackup));
        const QString taskId = startRestore(*client, backupId);
        QVERIFY(!taskId.isEmpty());

        OutsideDatabase db(server.folder() + "/data/storage/tessara.db");
        QVERIFY(db.isOpen());
        QVERIFY2(db.waitForCommit(taskId), "no commit seen");
        QVERIFY(db.exec("BEGIN EXCLUSIVE"));
        // Let go right after the second failed attempt, not during one: the
        // next comes two seconds later.
        QVERIFY2(QTest::qWaitFor([&] { return server.output().count("tried again later") >= 2; }, 30000),
                 server.output().constData());
        QVERIFY(db.exec("ROLLBACK"));
        const QByteArray taken = QByteArray("\xFF\xD8 an image taken while the restore waited ") + QByteArray(3000, 't');
        const QString during = uploadImage(*client, taken);
        QVERIFY(!during.isEmpty());
        // The backup's media were not in place yet when the upload came.
        QVERIFY(!QFileInfo::exists(filesFolder + inBackup));
        QVERIFY(QFileInfo(filesFolder + during).isFile());
        if (restart) {
            QCOMPARE(::kill(pid_t(server.processId()), SIGKILL), 0);
            QVERIFY(QTest::qWaitFor([&] { return !server.isRunning(); }, 10000));
            server.stop();
            QVERIFY2(server.start(), qPrintable(server.errorString()));
            client = std::make_unique<ServerClient>(server.baseUrl());
            QCOMPARE(client->signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        }

        const QJsonObject done = followTask(*client, taskId, 60000);
        QVERIFY2(done.value("status").toString() == "completed", qPrintable(done.value("message").toString()));
        const HttpResult restored = client->get("storage" + inBackup);
        QCOMPARE(restored.status, 200);
        QCOMPARE(restored.body, bytes);
        const HttpResult kept = client->get("storage" + during);
        QCOMPARE(kept.status, 200);
        QCOMPARE(kept.body, taken);
        QVERIFY(QFileInfo(filesFolder + during).isFile());
        QCOMPARE(QDir(filesFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QDir(filesFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
        QVERIFY(!QFileInfo::exists(filesFolder + ".incoming"));
        QVERIFY(!QFileInfo::exists(filesFolder + ".replaced"));
    }

    // While an import runs, before its commit or after it, a backup (also
    // one asked for to export it) and an archive, with or without its
    // clean-up, are refused as a second import is, each with a text of its
    // own; the automatic backups do not start, and the log says so once.
    // Once the import has ended, the same requests start.
    void backupsAndArchivesWaitForAnImport_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::newRow("before its commit") << false;
        QTest::newRow("after its commit") << true;
    }

    void backupsAndArchivesWaitForAnImport()
    {
        QFETCH(bool, committed);
        QuorServerProcess server;
        server.setConfigValue("backup", "test_hour_ms", "1000");
        std::unique_ptr<ServerClient> signedIn = startSignedIn(server, "1500");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const auto cleanUp = qScopeGuard([&] { server.stop(); });
        QCOMPARE(client.upload("api/v1/files/upload", "lid.jpg", "\xFF\xD8 a lid", "image/jpeg").status, 201);
        const qint64 backupId = makeBackup(client);
        QVERIFY(backupId > 0);
        // Automatic backups on; the full one just made is not due again.
        QJsonArray configs{QJsonObject{{"key", "full_backup_interval"}, {"value", "1000"}},
                           QJsonObject{{"key", "incremental_backup_interval"}, {"value", "0"}},
                           QJsonObject{{"key", "auto_backup_enabled"}, {"value", "true"}}};
        QCOMPARE(client.put("api/v1/admin/system/configs", {{"configs", configs}}).status, 200);
        const QJsonObject preview = client.post("api/v1/admin/system/archive-export/preview", {{"months", 12}}).data();
        QVERIFY(!preview.value("previewToken").toString().isEmpty());
        const auto archive = [&](bool cleanup) {
            return client.post("api/v1/admin/system/archive-export",
                               {{"previewToken", preview.value("previewToken")},
                                {"cutoffDate", preview.value("cutoffDate")},
                                {"startDate", preview.value("startDate")},
                                {"endDate", preview.value("endDate")},
                                {"password", "archive-pass"},
                                {"cleanupAfterSuccess", cleanup}});
        };

        const QString taskId = startRestore(client, backupId);
        QVERIFY(!taskId.isEmpty());
        if (committed) {
            OutsideDatabase db(server.folder() + "/data/storage/tessara.db");
            QVERIFY(db.isOpen());
            QVERIFY2(db.waitForCommit(taskId), "no commit seen");
        } else {
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return client.get("api/v1/admin/system/tasks/" + taskId + "/progress").data().value("messageCode")
                           == "import.extracting";
                },
                30000));
        }
        const HttpResult backup = client.post("api/v1/admin/system/backup", {{"description", "during"}});
        QCOMPARE(backup.status, 409);
        QCOMPARE(backup.messageEn(), QStringLiteral("A backup cannot be made while an import is running"));
        for (const bool cleanup : {false, true}) {
            const HttpResult refused = archive(cleanup);
            QCOMPARE(refused.status, 409);
            QCOMPARE(refused.messageEn(), QStringLiteral("An archive cannot be made while an import is running"));
        }
        const QJsonObject running = client.get("api/v1/admin/system/tasks/" + taskId + "/progress").data();
        QCOMPARE(running.value("status").toString(), QStringLiteral("running"));

        const QJsonObject done = followTask(client, taskId, 60000);
        QVERIFY2(done.value("status").toString() == "completed", qPrintable(done.value("message").toString()));
        const QByteArray told = "automatic backups wait until import " + taskId.toLatin1() + " ends";
        QCOMPARE(server.output().count(told), 1);
        QCOMPARE(client.get("api/v1/admin/system/backups").items().size(), 1);
        QCOMPARE(client.post("api/v1/admin/system/backup", {{"description", "after"}}).status, 200);
        QCOMPARE(archive(true).status, 200);
    }

    // A stop between the last two removals of a restore whose media went in
    // entry by entry inside the files folder: the emptied folder of the
    // imported media goes first, so that the entries in place are not taken
    // for former ones at the next start. Built by hand as such a restore
    // leaves it before those removals (its data committed, the former
    // entries aside in the files folder, the backup's in place), the server
    // ended between them by the test program's seam; the next start
    // completes the restore with the backup's media served and the former
    // entries gone.
    void stopBetweenARestoresLastRemovals()
    {
        QuorServerProcess server;
        server.setConfigValue("backup", "task_step_ms", "10");
        const QString storage = server.folder() + "/data/storage";
        const QString filesFolder = storage + "/files";
        const auto cleanUp = qScopeGuard([&] { server.stop(); });
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const QByteArray bytes = QByteArray("\xFF\xD8 an image of the lid ") + QByteArray(5000, 'r');
        QString inBackup;
        const qint64 backupId = backupOfOneImage(server, bytes, &inBackup);
        QVERIFY(backupId > 0);
        QVERIFY(QFileInfo(filesFolder + inBackup).isFile());
        server.stop();

        const QString aside = filesFolder + "/.replaced-by-import";
        const QString incoming = filesFolder + "/.incoming-by-import";
        const QStringList former = QDir(filesFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QVERIFY(!former.isEmpty());
        QVERIFY(QDir().mkpath(aside));
        for (const QString& name : former)
            QVERIFY(QDir().rename(filesFolder + '/' + name, aside + '/' + name));
        QVERIFY(QFile::remove(aside + inBackup));
        {
            QFile formerOnly(aside + "/1999/01/former.jpg");
            QVERIFY(QDir().mkpath(QFileInfo(formerOnly).absolutePath()) && formerOnly.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir().mkpath(QFileInfo(filesFolder + inBackup).absolutePath()));
        {
            QFile placed(filesFolder + inBackup);
            QVERIFY(placed.open(QIODevice::WriteOnly) && placed.write(bytes) == bytes.size());
        }
        QVERIFY(QDir().mkpath(incoming));
        const QString taskId = committedImportTask(storage + "/tessara.db", backupId);
        QVERIFY(!taskId.isEmpty());

        server.setProgram(QStringLiteral(QUOR_SERVER_HOOKED));
        server.setEnvironmentValue("QUORSERVER_TEST_STOP_AT", "import.incomingRemoved");
        server.setEnvironmentValue("QUORSERVER_TEST_STOP_HOW", "kill");
        server.start(5000);
        QVERIFY2(QTest::qWaitFor([&] { return !server.isRunning(); }, 10000), "the server did not end there");
        server.stop();
        QVERIFY2(server.output().contains("test stop at import.incomingRemoved"), server.output().constData());

        server.setProgram(QString());
        QVERIFY2(server.start(), qPrintable(server.errorString() + " " + QString::fromUtf8(server.output())));
        ServerClient client(server.baseUrl());
        QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        const QJsonObject done = followTask(client, taskId);
        QCOMPARE(done.value("status").toString(), QStringLiteral("completed"));
        const HttpResult served = client.get("storage" + inBackup);
        QCOMPARE(served.status, 200);
        QCOMPARE(served.body, bytes);
        QVERIFY(!QFileInfo::exists(filesFolder + "/1999"));
        QVERIFY(!QFileInfo::exists(aside));
        QVERIFY(!QFileInfo::exists(incoming));
    }

    // The server run as an ordinary account, its files folder a disk of its
    // own holding an entry the account cannot move (the root's lost+found
    // of every ext4 disk, a disk mounted on one of its folders). Such an
    // entry stays where it is and the restore
    // completes around it, when the backup brings nothing of its name and
    // no restored row names a file in it; else the restore is refused
    // before its commit, naming the entry, and nothing is replaced.
    void entriesThatCannotBeMoved_data()
    {
        QTest::addColumn<QString>("entry");  // "lost+found", or the media's own folder
        QTest::addColumn<bool>("mounted");     // a disk mounted on the entry
        QTest::addColumn<bool>("imageInBackup");
        QTest::addColumn<QString>("told");  // empty: the restore completes
        QTest::newRow("lost+found stays") << "lost+found" << false << true << "";
        QTest::newRow("a disk mounted on a folder of it stays") << "scans" << true << true << "";
        QTest::newRow("a folder the backup brings") << "" << false << true << "and the backup brings one of that name";
        QTest::newRow("a folder the restored rows name")
            << "" << false << false << "and the restored data name files in it";
    }

    void entriesThatCannotBeMoved()
    {
        QFETCH(QString, entry);
        QFETCH(bool, mounted);
        QFETCH(bool, imageInBackup);
        QFETCH(QString, told);
        // An account of no one, as the server's own account would be.
        const uid_t account = 4242;
        const auto own = [account](const QString& path, mode_t mode) {
            return ::chown(QFile::encodeName(path).constData(), account, account) == 0
                   && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
        };
        const auto rootOwned = [](const QString& path, mode_t mode) {
            return ::chown(QFile::encodeName(path).constData(), 0, 0) == 0
                   && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
        };
        // The test's temporary folder is passed through by the account.
        const QByteArray temp = QFile::encodeName(QDir::tempPath());
        struct stat tempMode = {};
        QCOMPARE(::stat(temp.constData(), &tempMode), 0);
        QCOMPARE(::chmod(temp.constData(), tempMode.st_mode | 0011), 0);
        const auto restoreTemp = qScopeGuard([&] { ::chmod(temp.constData(), tempMode.st_mode & 07777); });
        tessara::test::SmallDisk disk(64 * 1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        const QString filesFolder = QDir::cleanPath(disk.path());
        QVERIFY(own(filesFolder, 0700));
        QuorServerProcess server;
        QVERIFY(own(server.folder(), 0700));
        const QString wrapper = server.folder() + "/as-account.sh";
        {
            QFile script(wrapper);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nexec setpriv --reuid=" + QByteArray::number(account) + " --regid="
                         + QByteArray::number(account) + " --clear-groups -- '"
                         + QFile::encodeName(QuorServerProcess::programPath()) + "' \"$@\"\n");
        }
        QVERIFY(QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        server.setProgram(wrapper);
        server.setConfigValue("storage", "path", filesFolder);
        const auto signedIn = startSignedIn(server, "10");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const auto cleanUp = qScopeGuard([&] { server.stop(); });
        QCOMPARE(outsideOwner(server.folder() + "/data/storage/tessara.db"), qint64(account));

        const QByteArray bytes = QByteArray("\xFF\xD8 an image of the lid ") + QByteArray(5000, 'u');
        const QString image = uploadImage(client, bytes);
        QVERIFY(QFileInfo(filesFolder + image).isFile());
        if (!imageInBackup)
            QVERIFY(QFile::remove(filesFolder + image));
        const qint64 backupId = makeBackup(client);
        QVERIFY(backupId > 0);
        if (!imageInBackup) {
            QFile again(filesFolder + image);
            QVERIFY(again.open(QIODevice::WriteOnly) && again.write(bytes) == bytes.size());
            again.close();
            QVERIFY(own(filesFolder + image, 0600));
        }
        const qint64 laterPatient = newPatient(client, "AFTER-4");
        QVERIFY(laterPatient > 0);
        // The media's own folder, or a folder beside it, handed to root.
        const QString name = entry.isEmpty() ? image.section('/', 1, 1) : entry;
        QVERIFY(QDir().mkpath(filesFolder + '/' + name));
        std::unique_ptr<tessara::test::SmallDisk> inner;
        if (mounted) {
            inner = std::make_unique<tessara::test::SmallDisk>(1024 * 1024, filesFolder + '/' + name);
            QVERIFY2(inner->isMounted(), qPrintable(inner->errorString()));
            QFile kept(filesFolder + '/' + name + "/kept.txt");
            QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("on the inner disk") > 0);
        } else {
            QVERIFY(rootOwned(filesFolder + '/' + name, entry.isEmpty() ? 0755 : 0700));
        }

        const QJsonObject done = restore(client, backupId);
        const QString message = done.value("message").toString();
        QVERIFY2(QFileInfo(filesFolder + '/' + name).isDir(), qPrintable(message));
        QCOMPARE(outsideOwner(filesFolder + '/' + name), qint64(0));
        if (mounted)
            QVERIFY(QFileInfo(filesFolder + '/' + name + "/kept.txt").isFile());
        if (told.isEmpty()) {
            QVERIFY2(done.value("status").toString() == "completed", qPrintable(message));
            QCOMPARE(client.get(QString("api/v1/patients/%1").arg(laterPatient)).status, 404);
        } else {
            QVERIFY2(done.value("status").toString() == "failed", qPrintable(message));
            QCOMPARE(done.value("messageCode").toString(), QStringLiteral("import.media"));
            QVERIFY2(message.contains("The entry " + name + " of the files folder cannot be moved"), qPrintable(message));
            QVERIFY2(message.contains(told), qPrintable(message));
            QCOMPARE(done.value("targetCleared").toBool(), false);
            QCOMPARE(client.get(QString("api/v1/patients/%1").arg(laterPatient)).status, 200);
        }
        const HttpResult served = client.get("storage" + image);
        QCOMPARE(served.status, 200);
        QCOMPARE(served.body, bytes);
        QCOMPARE(QDir(filesFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QDir(filesFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
        // A next restore is not held up either.
        if (told.isEmpty())
            QCOMPARE(restore(client, backupId).value("status").toString(), QStringLiteral("completed"));
    }

    // A restore that does not fit is refused before anything is replaced,
    // told as a want of room with the room it needs and the room there is;
    // so is one whose disk fills up while the backup is unpacked, or while
    // the media are copied to the files folder's own disk. One that fits
    // completes. The storage root or the files folder is on a small disk,
    // the backups on another.
    void restoreThatDoesNotFitIsRefused_data()
    {
        QTest::addColumn<bool>("filesOnly");  // only the files folder on the small disk
        QTest::addColumn<QString>("room");    // "short": 5.5 MB left at the start; "taken": 1 MB left once checked
        QTest::addColumn<QString>("status");
        QTest::newRow("enough") << false << "enough" << "completed";
        QTest::newRow("short before the start") << false << "short" << "failed";
        QTest::newRow("taken while unpacking") << false << "taken" << "failed";
        QTest::newRow("media disk enough") << true << "enough" << "completed";
        QTest::newRow("media disk short before the start") << true << "short" << "failed";
        QTest::newRow("media disk taken while copying") << true << "taken" << "failed";
    }

    void restoreThatDoesNotFitIsRefused()
    {
        QFETCH(bool, filesOnly);
        QFETCH(QString, room);
        tessara::test::SmallDisk disk(48 * 1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        QuorServerProcess server;
        const QString root = filesOnly ? server.folder() + "/data" : QDir::cleanPath(disk.path()) + "/data";
        if (filesOnly)
            server.setConfigValue("storage", "path", QDir::cleanPath(disk.path()));
        else
            server.setConfigValue("server", "path", root);
        const auto signedIn = startSignedIn(server, "1000");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const auto cleanUp = qScopeGuard([&] { server.stop(); });
        QCOMPARE(client.put("api/v1/admin/system/configs",
                            {{"configs", QJsonArray{QJsonObject{{"key", "backup_storage_path"},
                                                                {"value", server.folder() + "/backups"}}}}})
                     .status,
                 200);
        // A 9 MB image that does not pack smaller.
        QByteArray bytes(9 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        const QString inBackup = uploadImage(client, bytes);
        QVERIFY(!inBackup.isEmpty());
        const qint64 backupId = makeBackup(client);
        QVERIFY(backupId > 0);
        const qint64 laterPatient = newPatient(client, "AFTER-3");
        QVERIFY(laterPatient > 0);
        if (room == "short")
            QVERIFY(disk.fill(5 * 1024 * 1024 + 512 * 1024));
        const QString taskId = startRestore(client, backupId);
        QVERIFY(!taskId.isEmpty());
        if (room == "taken") {
            // The room check is the task's first step; the server answers
            // between steps only.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const QJsonObject progress = client.get("api/v1/admin/system/tasks/" + taskId + "/progress").data();
                    return progress.value("progress").toInt() >= 5;
                },
                30000));
            QVERIFY(disk.fill(1024 * 1024));
        }

        const QJsonObject done = followTask(client, taskId, 60000);
        QFETCH(QString, status);
        QVERIFY2(done.value("status").toString() == status, qPrintable(done.value("message").toString()));
        const HttpResult served = client.get("storage" + inBackup);
        QCOMPARE(served.status, 200);
        QCOMPARE(served.body, bytes);
        if (status == "completed") {
            QCOMPARE(client.get(QString("api/v1/patients/%1").arg(laterPatient)).status, 404);
            return;
        }
        const QString message = done.value("message").toString();
        QVERIFY2(done.value("messageCode").toString() == "import.failedSpace", qPrintable(message));
        QVERIFY2(message.contains("MB free") && (room != "short" || message.contains("MB needed")), qPrintable(message));
        QCOMPARE(done.value("targetCleared").toBool(), false);
        QCOMPARE(client.get(QString("api/v1/patients/%1").arg(laterPatient)).status, 200);
        QCOMPARE(QDir(root + "/backup_work").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter("incoming"),
                 QStringList());
    }

    // A backup file with an entry that inflates far past the size it
    // states is refused as unreadable, before its unpacking fills the disk
    // of the clinic's data (here a small one holding the storage root), and
    // nothing is replaced.
    void backupThatLiesAboutItsSizesIsUnreadable()
    {
        tessara::test::SmallDisk disk(32 * 1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        QuorServerProcess server;
        server.setConfigValue("server", "path", QDir::cleanPath(disk.path()) + "/data");
        const auto signedIn = startSignedIn(server, "10");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const auto cleanUp = qScopeGuard([&] { server.stop(); });
        QCOMPARE(client.put("api/v1/admin/system/configs",
                            {{"configs", QJsonArray{QJsonObject{{"key", "backup_storage_path"},
                                                                {"value", server.folder() + "/backups"}}}}})
                     .status,
                 200);
        QVERIFY(!uploadImage(client, "\xFF\xD8 a lid").isEmpty());
        const qint64 backupId = makeBackup(client);
        QVERIFY(backupId > 0);
        const qint64 laterPatient = newPatient(client, "AFTER-5");
        QVERIFY(laterPatient > 0);
        // 64 MB said to be 100 bytes: the room check, from the stated
        // sizes, lets it through.
        const QByteArray forged = withForgedEntry(newestBackupPath(client), server.folder(), 64 * 1024 * 1024, 100);
        QVERIFY(!forged.isEmpty());
        const qint64 fileId = uploadForImport(client, forged);
        QVERIFY(fileId > 0);
        const HttpResult started =
            client.post("api/v1/admin/system/data-import", {{"sourceType", "file"}, {"sourceId", fileId}});
        QCOMPARE(started.status, 200);

        const QJsonObject done = followTask(client, started.data().value("taskId").toString());
        const QString message = done.value("message").toString();
        QVERIFY2(done.value("status").toString() == "failed", qPrintable(message));
        QVERIFY2(done.value("messageCode").toString() == "import.failedArchive", qPrintable(message));
        QVERIFY2(message.contains("forged.jpg holds more than the 100 bytes it states"), qPrintable(message));
        QCOMPARE(done.value("targetCleared").toBool(), false);
        QCOMPARE(client.get(QString("api/v1/patients/%1").arg(laterPatient)).status, 200);
    }

    // Once the archive is whole, its clean-up and its completed record
    // commit together: a server that ends right after that commit, before
    // its next step (ended there by the test program's seam), leaves the
    // task completed, the archive downloadable and, after the restart, the
    // archived files removed.
    void archiveKeptAcrossStopAfterCompletion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stopped") << "stop";
        QTest::newRow("killed") << "kill";
    }

    void archiveKeptAcrossStopAfterCompletion()
    {
        QFETCH(QString, how);
        QuorServerProcess server;
        server.setProgram(QStringLiteral(QUOR_SERVER_HOOKED));
        server.setEnvironmentValue("QUORSERVER_TEST_STOP_AT", "archive.committed");
        server.setEnvironmentValue("QUORSERVER_TEST_STOP_HOW", how);
        const auto signedIn = startSignedIn(server, "300");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const qint64 patient = client
                                   .post("api/v1/patients", {{"externalId", "A-1"}, {"firstName", "A"}, {"lastName", "B"},
                                                             {"gender", "F"}, {"birthDate", "1970-01-01"}, {"notes", ""}})
                                   .id();
        QVERIFY(patient > 0);
        const QString old = QDate::currentDate().addYears(-3).toString(Qt::ISODate);
        const qint64 exam =
            client.post(QString("api/v1/patients/%1/exams").arg(patient), {{"device", "Meibo"}, {"diagnosis", ""}, {"examDate", old}})
                .id();
        QVERIFY(exam > 0);
        const HttpResult uploaded = client.upload("api/v1/files/upload", "lid.jpg", "\xFF\xD8 old lid", "image/jpeg");
        QCOMPARE(uploaded.status, 201);
        const QString onDisk = server.folder() + "/data" + uploaded.data().value("storagePath").toString();
        QVERIFY(QFileInfo::exists(onDisk));
        QCOMPARE(client.post("api/v1/media", {{"examId", exam}, {"fileId", uploaded.id()}, {"name", "lid.jpg"}}).status, 201);

        const QJsonObject preview = client.post("api/v1/admin/system/archive-export/preview", {{"months", 12}}).data();
        QCOMPARE(preview.value("examCount").toInt(), 1);
        const HttpResult started = client.post("api/v1/admin/system/archive-export",
                                               {{"previewToken", preview.value("previewToken")},
                                                {"cutoffDate", preview.value("cutoffDate")},
                                                {"startDate", preview.value("startDate")},
                                                {"endDate", preview.value("endDate")},
                                                {"password", "archive-pass"},
                                                {"cleanupAfterSuccess", true}});
        const QString taskId = started.data().value("taskId").toString();
        QVERIFY(!taskId.isEmpty());
        const QString progressPath = "api/v1/admin/system/archive-export/" + taskId + "/progress";
        QVERIFY2(QTest::qWaitFor([&] { return !server.isRunning(); }, 20000), "the server did not end at the commit");
        server.stop();
        QVERIFY2(server.output().contains("test stop at archive.committed"), server.output().constData());

        server.setProgram(QString());
        QVERIFY(server.start());
        ServerClient again(server.baseUrl());
        QCOMPARE(again.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        const QJsonObject progress = again.get(progressPath).data();
        QCOMPARE(progress.value("status").toString(), QStringLiteral("completed"));
        QCOMPARE(progress.value("examsArchived").toInt(), 1);
        QCOMPARE(progress.value("filesDeleted").toInt(), 1);
        const HttpResult download = again.get("api/v1/admin/system/archive-export/" + taskId + "/download");
        QCOMPARE(download.status, 200);
        QCOMPARE(qint64(download.body.size()), progress.value("fileSize").toInteger());
        QVERIFY(download.body.startsWith("PK"));
        QCOMPARE(again.get(QString("api/v1/exams/%1").arg(exam)).status, 404);
        QVERIFY(!QFileInfo::exists(onDisk));
        server.stop();
    }

    // A task whose steps meet a database locked from outside fails, and
    // the server stays up to say so.
    void outsideLockDuringBackupLeavesServerUp()
    {
        QuorServerProcess server;
        const auto signedIn = startSignedIn(server, "300");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const HttpResult started = client.post("api/v1/admin/system/backup", {{"description", "locked"}});
        const QString taskId = started.data().value("taskId").toString();
        QVERIFY(!taskId.isEmpty());

        // Held longer than the server waits for its writes, twice over.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(server.folder() + "/data/storage/tessara.db").constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QTest::qWait(12000);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        QVERIFY(server.isRunning());
        QVERIFY(QTest::qWaitFor([&] { return client.get("api/v1/system/health").code() == 200; }, 10000));
        const QJsonObject done = followTask(client, taskId, 15000);
        QCOMPARE(done.value("status").toString(), QStringLiteral("failed"));
        const QJsonObject backup = client.get("api/v1/admin/system/backups").items().at(0).toObject();
        QCOMPARE(backup.value("id").toInteger(), started.id());
        QCOMPARE(backup.value("status").toString(), QStringLiteral("failed"));
        QCOMPARE(backup.value("message").toString(), done.value("message").toString());
        QVERIFY(!backup.value("message").toString().isEmpty());
        server.stop();
    }

    // The backup folder: the default (empty), or a full path the server can
    // make and write that is none of its own folders; stored cleaned.
    void backupFolderSettings_data()
    {
        QTest::addColumn<QString>("value");  // FOLDER: the server's folder
        QTest::addColumn<QString>("stored");  // "-": refused
        QTest::addColumn<QString>("errorCode");  // of a refusal
        QTest::newRow("default") << "" << "" << "";
        QTest::newRow("new folder, cleaned") << "FOLDER//backups-new/./" << "FOLDER/backups-new" << "";
        QTest::newRow("relative") << "backups" << "-" << "BACKUP_FOLDER_NOT_ABSOLUTE";
        QTest::newRow("a file") << "FOLDER/a-file" << "-" << "BACKUP_FOLDER_IS_FILE";
        QTest::newRow("below a file") << "FOLDER/a-file/backups" << "-" << "BACKUP_FOLDER_NOT_CREATED";
        QTest::newRow("the files folder") << "FOLDER/data/storage/files" << "-" << "BACKUP_FOLDER_SERVER_OWN";
        QTest::newRow("in the files folder") << "FOLDER/data/storage/files/bk" << "-" << "BACKUP_FOLDER_SERVER_OWN";
        QTest::newRow("climbing into the files folder")
            << "FOLDER/elsewhere/../data/storage/files/bk" << "-" << "BACKUP_FOLDER_SERVER_OWN";
        QTest::newRow("through a link into the files folder")
            << "FOLDER/link-to-files/bk" << "-" << "BACKUP_FOLDER_SERVER_OWN";
        QTest::newRow("the work folder") << "FOLDER/data/backup_work/bk" << "-" << "BACKUP_FOLDER_SERVER_OWN";
        QTest::newRow("the archives") << "FOLDER/data/archives" << "-" << "BACKUP_FOLDER_SERVER_OWN";
        // The folders beside the files folder that a restore empties.
        QTest::newRow("the incoming media") << "FOLDER/data/storage/files.incoming" << "-" << "BACKUP_FOLDER_SERVER_OWN";
        QTest::newRow("in the former media")
            << "FOLDER/data/storage/files.replaced/bk" << "-" << "BACKUP_FOLDER_SERVER_OWN";
        QTest::newRow("through a link to the former media")
            << "FOLDER/link-to-replaced/bk" << "-" << "BACKUP_FOLDER_SERVER_OWN";
    }

    void backupFolderSettings()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        QFETCH(QString, errorCode);
        QuorServerProcess server;
        server.setConfigValue("backup", "task_step_ms", "10");
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const QString folder = server.folder();
        QFile file(folder + "/a-file");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QFile::link(folder + "/data/storage/files", folder + "/link-to-files"));
        QVERIFY(QFile::link(folder + "/data/storage/files.replaced", folder + "/link-to-replaced"));
        value.replace("FOLDER", folder);
        stored.replace("FOLDER", folder);
        ServerClient client(server.baseUrl());
        QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);

        const HttpResult saved = client.put("api/v1/admin/system/configs",
                                            {{"configs", QJsonArray{QJsonObject{{"key", "backup_storage_path"}, {"value", value}}}}});
        if (stored == "-") {
            QCOMPARE(saved.status, 400);
            QVERIFY(saved.messageEn().contains("backup folder"));
            QCOMPARE(saved.json.value("errorCode").toString(), errorCode);
            QVERIFY(!QFileInfo::exists(folder + "/data/storage/files/bk"));
            QVERIFY(!QFileInfo::exists(folder + "/data/storage/files.replaced"));
            return;
        }
        QCOMPARE(saved.status, 200);
        QCOMPARE(storedConfig(client, "backup_storage_path"), stored);
        QVERIFY(makeBackup(client) > 0);
        const QJsonObject backup = client.get("api/v1/admin/system/backups").items().at(0).toObject();
        const QString expected = stored.isEmpty() ? folder + "/data/storage/backups" : stored;
        QCOMPARE(QFileInfo(backup.value("filePath").toString()).absolutePath(), expected);
        server.stop();
    }

    // A move of the storage root (copied elsewhere, the server started on
    // the copy, the former folder removed) carries the records of backups
    // that lay inside it: an earlier backup restores from the new place. A
    // backup folder outside the root keeps its records. A start on the
    // former root again (a move put back) finds them as they were.
    void backupsFollowAMovedStorageRoot_data()
    {
        QTest::addColumn<QString>("backupFolder");  // empty: the default, inside the root
        QTest::addColumn<bool>("inside");
        QTest::newRow("default folder inside") << "" << true;
        QTest::newRow("set folder inside") << "ROOT/kept-backups" << true;
        QTest::newRow("folder outside") << "OUTSIDE" << false;
    }

    void backupsFollowAMovedStorageRoot()
    {
        QFETCH(QString, backupFolder);
        QFETCH(bool, inside);
        QuorServerProcess server;
        const QString oldRoot = server.folder() + "/data";
        const QString newRoot = server.folder() + "/moved/data";
        backupFolder.replace("ROOT", oldRoot).replace("OUTSIDE", server.folder() + "/outside-backups");
        const auto signedIn = startSignedIn(server, "10");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        if (!backupFolder.isEmpty())
            QCOMPARE(client.put("api/v1/admin/system/configs",
                                {{"configs", QJsonArray{QJsonObject{{"key", "backup_storage_path"}, {"value", backupFolder}}}}})
                         .status,
                     200);
        const qint64 backupId = makeBackup(client);
        QVERIFY(backupId > 0);
        const QString recorded = newestBackupPath(client);
        QCOMPARE(recorded.startsWith(oldRoot + "/"), inside);
        server.stop();

        // The move, as the Database Manager makes it: a copy of the whole
        // folder, the server started on it; then the former one goes.
        QVERIFY(QDir().mkpath(newRoot));
        const auto copyTree = [](const QString& from, const QString& to) {
            QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString target = to + path.mid(from.size());
                if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
                    return false;
            }
            return true;
        };
        QVERIFY(copyTree(oldRoot, newRoot));
        QVERIFY(QDir(oldRoot).removeRecursively());
        server.setConfigValue("server", "path", newRoot);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ServerClient again(server.baseUrl());
        QCOMPARE(again.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        const QString now = newestBackupPath(again);
        QCOMPARE(now, inside ? newRoot + recorded.mid(oldRoot.size()) : recorded);
        QVERIFY2(QFileInfo(now).isFile(), qPrintable(now));
        if (backupFolder.startsWith(oldRoot))
            QCOMPARE(storedConfig(again, "backup_storage_path"), newRoot + backupFolder.mid(oldRoot.size()));
        const QJsonObject done = restore(again, backupId);
        QCOMPARE(done.value("status").toString(), QStringLiteral("completed"));
        server.stop();

        // Started on the former root once more (the copy put back there),
        // the records name the former places again.
        QVERIFY(copyTree(newRoot, oldRoot));
        server.setConfigValue("server", "path", oldRoot);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ServerClient back(server.baseUrl());
        QCOMPARE(back.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        QCOMPARE(newestBackupPath(back), recorded);
        server.stop();
    }

    // A backup file says what it is: an incremental one is refused however
    // it comes back (as a backup or uploaded as a file), and so is a file
    // without that entry whose digest is one the server recorded for an
    // incremental backup; a full one, marked or not (written by an older
    // server), is imported. A refusal clears nothing.
    void incrementalBackupRefusedHoweverItComes_data()
    {
        QTest::addColumn<bool>("incremental");
        QTest::addColumn<QString>("form");  // "backup", "file", "unmarked file", "unmarked, digest recorded"
        QTest::addColumn<int>("status");  // of the import call
        QTest::newRow("incremental as a backup") << true << "backup" << 400;
        QTest::newRow("incremental as a file") << true << "file" << 400;
        QTest::newRow("incremental unmarked, its digest recorded") << true << "unmarked, digest recorded" << 400;
        QTest::newRow("incremental unmarked, unknown") << true << "unmarked file" << 200;
        QTest::newRow("full as a file") << false << "file" << 200;
        QTest::newRow("full unmarked, as an older server wrote it") << false << "unmarked file" << 200;
        QTest::newRow("full unmarked, its digest recorded") << false << "unmarked, digest recorded" << 200;
    }

    void incrementalBackupRefusedHoweverItComes()
    {
        QFETCH(bool, incremental);
        QFETCH(QString, form);
        QuorServerProcess server;
        server.setConfigValue("backup", "test_hour_ms", "1000");
        const auto signedIn = startSignedIn(server, "10");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const QString image = client.upload("api/v1/files/upload", "lid.jpg", "\xFF\xD8 first lid", "image/jpeg")
                                  .data()
                                  .value("storagePath")
                                  .toString();
        QVERIFY(!image.isEmpty());

        qint64 backupId = makeBackup(client);  // full
        QVERIFY(backupId > 0);
        if (incremental) {
            // Incremental backups come only from the schedule: the first
            // automatic one after a full one is incremental.
            QCOMPARE(client.upload("api/v1/files/upload", "second.jpg", "\xFF\xD8 second", "image/jpeg").status, 201);
            QCOMPARE(client.put("api/v1/admin/system/configs",
                                {{"configs", QJsonArray{QJsonObject{{"key", "full_backup_interval"}, {"value", "100"}},
                                                        QJsonObject{{"key", "incremental_backup_interval"}, {"value", "1"}},
                                                        QJsonObject{{"key", "auto_backup_enabled"}, {"value", "true"}}}}})
                         .status,
                     200);
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const QJsonObject newest = client.get("api/v1/admin/system/backups").items().at(0).toObject();
                    if (newest.value("fullBackup").toBool(true) || newest.value("status").toString() != "completed")
                        return false;
                    backupId = newest.value("id").toInteger();
                    return true;
                },
                8000));
            QCOMPARE(client.put("api/v1/admin/system/configs",
                                {{"configs", QJsonArray{QJsonObject{{"key", "auto_backup_enabled"}, {"value", "false"}}}}})
                         .status,
                     200);
            QTest::qWait(200);  // one that had just started ends
        }
        QString path;
        for (const QJsonValue& entry : client.get("api/v1/admin/system/backups?page=1&limit=100").items())
            if (entry.toObject().value("id").toInteger() == backupId)
                path = entry.toObject().value("filePath").toString();
        QVERIFY(QFileInfo(path).isFile());

        HttpResult started;
        if (form == "backup") {
            started = client.post("api/v1/admin/system/data-import", {{"sourceType", "backup"}, {"sourceId", backupId}});
        } else {
            QByteArray bytes;
            if (form == "file") {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                bytes = file.readAll();
            } else {
                bytes = withoutMarker(path, server.folder());
                QVERIFY(!bytes.isEmpty());
            }
            if (form == "unmarked, digest recorded") {
                // A backup of a server older than the marker: the record
                // holds the digest of the file as it was written then.
                sqlite3* db = nullptr;
                QCOMPARE(sqlite3_open(QFile::encodeName(server.folder() + "/data/storage/tessara.db").constData(), &db),
                         SQLITE_OK);
                const QByteArray sql = "UPDATE backups SET sha256 = '" +
                                       QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() +
                                       "' WHERE id = " + QByteArray::number(backupId);
                sqlite3_busy_timeout(db, 5000);
                QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
                sqlite3_close(db);
            }
            const qint64 fileId = uploadForImport(client, bytes);
            QVERIFY(fileId > 0);
            started = client.post("api/v1/admin/system/data-import", {{"sourceType", "file"}, {"sourceId", fileId}});
        }
        QTEST(started.status, "status");
        if (started.status == 400) {
            QVERIFY2(started.messageEn().contains("incremental", Qt::CaseInsensitive), qPrintable(started.messageEn()));
            QCOMPARE(client.get(image.mid(1)).status, 200);
        } else {
            const QJsonObject done = followTask(client, started.data().value("taskId").toString());
            QCOMPARE(done.value("status").toString(), QStringLiteral("completed"));
        }
        server.stop();
    }

    // A restore of a backup whose file is gone is refused at once, saying
    // which file, before any task; the next restore of a good one runs.
    void restoreOfAMissingBackupFileIsRefused()
    {
        QuorServerProcess server;
        const auto signedIn = startSignedIn(server, "10");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const qint64 gone = makeBackup(client);
        const qint64 good = makeBackup(client);
        QVERIFY(gone > 0 && good > 0);
        QString path;
        for (const QJsonValue& entry : client.get("api/v1/admin/system/backups").items())
            if (entry.toObject().value("id").toInteger() == gone)
                path = entry.toObject().value("filePath").toString();
        QVERIFY(QFile::remove(path));
        const HttpResult refused =
            client.post("api/v1/admin/system/data-import", {{"sourceType", "backup"}, {"sourceId", gone}});
        QCOMPARE(refused.status, 404);
        QCOMPARE(refused.json.value("errorCode").toString(), QStringLiteral("BACKUP_FILE_MISSING"));
        QVERIFY2(refused.messageEn().contains(QFileInfo(path).fileName()), qPrintable(refused.messageEn()));
        QCOMPARE(restore(client, good).value("status").toString(), QStringLiteral("completed"));
        server.stop();
    }

    // Switching automatic backups off is taken even when the backup folder
    // kept with it is gone; a backup asked for then is packed in the default
    // folder instead, saying why.
    void switchingOffKeepsAGoneFolder()
    {
        QuorServerProcess server;
        const auto signedIn = startSignedIn(server, "10");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const QString folder = server.folder() + "/moved-away";
        const auto put = [&client, &folder](const QString& enabled) {
            return client.put("api/v1/admin/system/configs",
                              {{"configs", QJsonArray{QJsonObject{{"key", "auto_backup_enabled"}, {"value", enabled}},
                                                      QJsonObject{{"key", "backup_storage_path"}, {"value", folder}}}}});
        };
        QCOMPARE(put("false").status, 200);
        QVERIFY(QDir(folder).removeRecursively());
        QFile in(folder);
        QVERIFY(in.open(QIODevice::WriteOnly));  // something else now has its name
        in.close();
        QCOMPARE(put("true").status, 200);
        QCOMPARE(put("false").status, 200);
        const HttpResult started = client.post("api/v1/admin/system/backup", {{"description", "gone"}});
        const QJsonObject done = followTask(client, started.data().value("taskId").toString());
        QCOMPARE(done.value("status").toString(), QStringLiteral("completed"));
        const QString message = done.value("message").toString();
        QVERIFY2(message.startsWith("Packed in the default backup folder ") && message.contains("is a file"),
                 qPrintable(message));
        QVERIFY(QFileInfo(folder).isFile());
        server.stop();
    }

    // A value stored by an older server: a relative folder still lies in
    // the storage root; one in the files folder is not used, the backup
    // going to the default folder and saying why.
    void storedBackupFolderOfAnOlderServer_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("completes");
        QTest::newRow("relative") << "kept" << true;
        QTest::newRow("in the files folder") << "storage/files/bk" << false;
    }

    void storedBackupFolderOfAnOlderServer()
    {
        QFETCH(QString, value);
        QFETCH(bool, completes);
        QuorServerProcess server;
        server.setConfigValue("backup", "task_step_ms", "10");
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        server.stop();
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(server.folder() + "/data/storage/tessara.db").constData(), &db), SQLITE_OK);
        const QByteArray sql = "INSERT OR REPLACE INTO meta (key, value) VALUES ('config.backup_storage_path', '" +
                               value.toUtf8() + "')";
        QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        QVERIFY(server.start());
        ServerClient client(server.baseUrl());
        QCOMPARE(client.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        const HttpResult started = client.post("api/v1/admin/system/backup", {{"description", "older"}});
        const QJsonObject done = followTask(client, started.data().value("taskId").toString());
        if (completes) {
            QCOMPARE(done.value("status").toString(), QStringLiteral("completed"));
            const QJsonObject backup = client.get("api/v1/admin/system/backups").items().at(0).toObject();
            QCOMPARE(QFileInfo(backup.value("filePath").toString()).absolutePath(), server.folder() + "/data/" + value);
        } else {
            QCOMPARE(done.value("status").toString(), QStringLiteral("completed"));
            const QString message = done.value("message").toString();
            QVERIFY2(message.startsWith("Packed in the default backup folder ") && message.contains("files"),
                     qPrintable(message));
            QVERIFY(!QFileInfo::exists(server.folder() + "/data/storage/files/bk"));
        }
        server.stop();
    }

    // Automatic backups with an hour of a second: a full one first, then
    // incremental ones (which cannot be restored alone), none after they
    // are switched off.
    void automaticBackupsFollowTheirIntervals()
    {
        QuorServerProcess server;
        server.setConfigValue("backup", "test_hour_ms", "1000");
        const auto signedIn = startSignedIn(server, "10");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const auto setConfigs = [&client](const QList<QPair<QString, QString>>& values) {
            QJsonArray configs;
            for (const auto& value : values)
                configs.append(QJsonObject{{"key", value.first}, {"value", value.second}});
            return client.put("api/v1/admin/system/configs", {{"configs", configs}}).status;
        };
        const auto backups = [&client] {
            return client.get("api/v1/admin/system/backups?page=1&limit=100").items();
        };
        // Off by default: nothing comes.
        QTest::qWait(1500);
        QCOMPARE(backups().size(), 0);

        QCOMPARE(client.upload("api/v1/files/upload", "first.jpg", "\xFF\xD8 first", "image/jpeg").status, 201);
        QCOMPARE(setConfigs({{"full_backup_interval", "30"}, {"incremental_backup_interval", "1"},
                             {"auto_backup_enabled", "true"}}),
                 200);
        QVERIFY(QTest::qWaitFor([&] { return backups().size() >= 1; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return backups().last().toObject().value("status").toString() == "completed"; }, 5000));
        const QJsonObject full = backups().last().toObject();
        QCOMPARE(full.value("fullBackup").toBool(), true);

        QCOMPARE(client.upload("api/v1/files/upload", "second.jpg", "\xFF\xD8 second", "image/jpeg").status, 201);
        QVERIFY(QTest::qWaitFor([&] { return backups().size() >= 3; }, 8000));
        const QJsonArray listed = backups();
        int fullCount = 0;
        for (const QJsonValue& item : listed)
            fullCount += item.toObject().value("fullBackup").toBool() ? 1 : 0;
        QCOMPARE(fullCount, 1);  // the full interval has not passed
        const QJsonObject incremental = listed.at(listed.size() - 2).toObject();
        QCOMPARE(incremental.value("fullBackup").toBool(), false);
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QJsonValue& item : backups())
                    if (item.toObject().value("id").toInteger() == incremental.value("id").toInteger())
                        return item.toObject().value("status").toString() == "completed";
                return false;
            },
            5000));
        const HttpResult refused = client.post("api/v1/admin/system/data-import",
                                               {{"sourceType", "backup"}, {"sourceId", incremental.value("id").toInteger()}});
        QCOMPARE(refused.status, 400);

        QCOMPARE(setConfigs({{"auto_backup_enabled", "false"}}), 200);
        QTest::qWait(300);  // one that had just started ends
        const int count = int(backups().size());
        QTest::qWait(2500);
        QCOMPARE(int(backups().size()), count);
        server.stop();
    }

    // An automatic backup never leaves its disk with less free space than
    // the reserve for new captures, min(5 % of the disk, 2 GB); while that
    // stops them, one failed row names the reserve, each attempt taking it
    // over (its time too), until one succeeds. A backup asked for by the
    // administrator is not held by the reserve.
    void automaticBackupsStopShortOfTheReserve_data()
    {
        QTest::addColumn<qint64>("diskBytes");
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<QString>("reserve");
        const qint64 mb = 1024 * 1024;
        QTest::newRow("5 % of a small disk") << 10 * 1024 * mb << 500 * mb << "512 MB";
        QTest::newRow("2 GB of a large disk") << 1024 * 1024 * mb << 2000 * mb << "2048 MB";
        QTest::newRow("a nearly full disk") << 10 * 1024 * mb << 4 * mb << "512 MB";
    }

    void automaticBackupsStopShortOfTheReserve()
    {
        QFETCH(qint64, diskBytes);
        QFETCH(qint64, freeBytes);
        QFETCH(QString, reserve);
        QuorServerProcess server;
        const QString diskFile = server.folder() + "/disk-space";
        const auto setDisk = [&diskFile](qint64 total, qint64 free) {
            QFile file(diskFile + ".new");
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(total) + ' ' + QByteArray::number(free)) <= 0)
                return false;
            file.close();
            return QFile::remove(diskFile) || !QFileInfo::exists(diskFile) ? QFile::rename(diskFile + ".new", diskFile)
                                                                              : false;
        };
        QVERIFY(setDisk(diskBytes, freeBytes));
        server.setProgram(QStringLiteral(QUOR_SERVER_HOOKED));
        server.setEnvironmentValue("QUORSERVER_TEST_DISK_FILE", diskFile);
        server.setConfigValue("backup", "test_hour_ms", "1000");
        const auto signedIn = startSignedIn(server, "10");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        const auto backups = [&client] { return client.get("api/v1/admin/system/backups?page=1&limit=100").items(); };
        QCOMPARE(client.put("api/v1/admin/system/configs",
                            {{"configs", QJsonArray{QJsonObject{{"key", "full_backup_interval"}, {"value", "30"}},
                                                    QJsonObject{{"key", "incremental_backup_interval"}, {"value", "1"}},
                                                    QJsonObject{{"key", "auto_backup_enabled"}, {"value", "true"}}}}})
                     .status,
                 200);
        QVERIFY(QTest::qWaitFor(
            [&] { return backups().size() == 1 && backups().at(0).toObject().value("status").toString() == "failed"; }, 5000));
        const QJsonObject first = backups().at(0).toObject();
        QVERIFY2(first.value("message").toString().contains("reserve of " + reserve), qPrintable(first.value("message").toString()));

        // Hours pass: the attempts go on in the same row, read between two
        // of them (one that runs holds the row as "running" for a moment).
        QTest::qWait(3500);
        QJsonArray later;
        QVERIFY(QTest::qWaitFor(
            [&] {
                later = backups();
                return later.size() != 1 || later.at(0).toObject().value("status").toString() != "running";
            },
            5000));
        QCOMPARE(later.size(), 1);
        const QJsonObject row = later.at(0).toObject();
        QCOMPARE(row.value("id").toInteger(), first.value("id").toInteger());
        QCOMPARE(row.value("status").toString(), QStringLiteral("failed"));
        QVERIFY2(row.value("createdAt").toString() > first.value("createdAt").toString(),
                 qPrintable(row.value("createdAt").toString()));
        QVERIFY(row.value("message").toString().contains("reserve of " + reserve));

        // The administrator's own backup is not held by the reserve, only
        // by the room it needs.
        QCOMPARE(client.put("api/v1/admin/system/configs",
                            {{"configs", QJsonArray{QJsonObject{{"key", "auto_backup_enabled"}, {"value", "false"}}}}})
                     .status,
                 200);
        QTest::qWait(300);
        QCOMPARE(makeBackup(client) > 0, freeBytes > 64 * 1024 * 1024);

        // Space freed: the next automatic backup succeeds, in that row.
        QVERIFY(setDisk(diskBytes, diskBytes / 2));
        QCOMPARE(client.put("api/v1/admin/system/configs",
                            {{"configs", QJsonArray{QJsonObject{{"key", "auto_backup_enabled"}, {"value", "true"}}}}})
                     .status,
                 200);
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QJsonValue& item : backups())
                    if (item.toObject().value("id").toInteger() == first.value("id").toInteger())
                        return item.toObject().value("status").toString() == "completed";
                return false;
            },
            6000));
        for (const QJsonValue& item : backups())
            if (item.toObject().value("createdBy").toInteger() == 0)
                QVERIFY2(item.toObject().value("status").toString() != "failed",
                         qPrintable(item.toObject().value("message").toString()));
        server.stop();
    }

    // Restarts keep the schedule: a server started again with a full
    // backup younger than both intervals makes none.
    void automaticBackupsKeepTheirScheduleAcrossRestarts()
    {
        QuorServerProcess server;
        server.setConfigValue("backup", "test_hour_ms", "1000");
        const auto signedIn = startSignedIn(server, "10");
        QVERIFY2(signedIn, qPrintable(server.errorString()));
        ServerClient& client = *signedIn;
        QJsonArray configs{QJsonObject{{"key", "full_backup_interval"}, {"value", "60"}},
                           QJsonObject{{"key", "incremental_backup_interval"}, {"value", "0"}},
                           QJsonObject{{"key", "auto_backup_enabled"}, {"value", "true"}}};
        QCOMPARE(client.put("api/v1/admin/system/configs", {{"configs", configs}}).status, 200);
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QJsonArray items = client.get("api/v1/admin/system/backups").items();
                return items.size() == 1 && items.at(0).toObject().value("status").toString() == "completed";
            },
            5000));
        server.stop();
        QVERIFY(server.start());
        ServerClient again(server.baseUrl());
        QCOMPARE(again.signIn(server.adminAccount(), server.adminPassword()).code(), 200);
        QTest::qWait(2000);
        QCOMPARE(again.get("api/v1/admin/system/backups").items().size(), 1);
        server.stop();
    }
};

TESSARA_TEST_MAIN(TestQuorServerBackup)
#include "test_quor_server_backup.moc"
