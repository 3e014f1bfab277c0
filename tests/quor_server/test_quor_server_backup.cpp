// Backups, restores and archives of the real QuorServer process where they
// can end wrongly: the media put in place wherever the files folder is, an
// archive across a stop right after its completion, a task meeting a locked
// database.
#include "ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>

using tessara::test::QuorServerProcess;

namespace {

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

    static QJsonObject restore(ServerClient& client, qint64 backupId)
    {
        const HttpResult started =
            client.post("api/v1/admin/system/data-import", {{"sourceType", "backup"}, {"sourceId", backupId}});
        if (started.status != 200)
            return {{"refused", started.status}};
        return followTask(client, started.data().value("taskId").toString());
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
    // former files are still served.
    void restorePutsMediaInPlace_data()
    {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::addColumn<QString>("blocker");  // a file where the former folder is put aside
        QTest::addColumn<QString>("status");
        QTest::newRow("files folder elsewhere") << true << "" << "completed";
        QTest::newRow("beside the server") << false << "" << "completed";
        QTest::newRow("former folder cannot be put aside") << false << ".replaced" << "failed";
        QTest::newRow("new folder cannot be made beside it") << false << ".incoming" << "failed";
    }

    void restorePutsMediaInPlace()
    {
        QFETCH(bool, otherFileSystem);
        QFETCH(QString, blocker);
        QuorServerProcess server;
        server.setConfigValue("backup", "task_step_ms", "10");
        QString filesFolder = server.folder() + "/data/storage/files";
        const QString shm = QStringLiteral("/dev/shm");
        const bool elsewhere = otherFileSystem && QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() &&
                               !onOneFileSystem(shm, server.folder());
        if (elsewhere) {
            filesFolder = shm + "/quor-files-" + QUuid::createUuid().toString(QUuid::Id128);
            server.setConfigValue("storage", "path", filesFolder);
        }
        const auto cleanUp = qScopeGuard([&] {
            server.stop();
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
        const auto upload = [&client](const QByteArray& bytes) {
            return client.upload("api/v1/files/upload", "lid.jpg", bytes, "image/jpeg")
                .data()
                .value("storagePath")
                .toString()
                .mid(QStringLiteral("/storage/files").size());
        };
        const QByteArray bytes = QByteArray("\xFF\xD8 an image of the lid ") + QByteArray(5000, 'i');
        const QString inBackup = upload(bytes);
        QVERIFY(QFileInfo::exists(filesFolder + inBackup));
        const qint64 backupId = makeBackup(client);
        QVERIFY(backupId > 0);
        const QString later = upload("\xFF\xD8 a later image");
        QVERIFY(QFileInfo::exists(filesFolder + later));
        QVERIFY(QFile::remove(filesFolder + inBackup));
        if (!blocker.isEmpty()) {
            QFile in(filesFolder + blocker);
            QVERIFY(in.open(QIODevice::WriteOnly));
        }

        const QJsonObject done = restore(client, backupId);
        QTEST(done.value("status").toString(), "status");
        if (blocker.isEmpty()) {
            const HttpResult download = client.get("storage" + inBackup);
            QCOMPARE(download.status, 200);
            QCOMPARE(download.body, bytes);
            QVERIFY(!QFileInfo::exists(filesFolder + later));
            QVERIFY(!QFileInfo::exists(filesFolder + ".incoming"));
            QVERIFY(!QFileInfo::exists(filesFolder + ".replaced"));
        } else {
            QCOMPARE(done.value("messageCode").toString(), QStringLiteral("import.media"));
            QVERIFY2(done.value("message").toString().contains("media"), qPrintable(done.value("message").toString()));
            // The former files folder is the files folder still.
            QVERIFY(QFileInfo::exists(filesFolder + later));
            QVERIFY(QFileInfo(filesFolder + blocker).isFile());
        }
    }

    // Once the archive is whole, its clean-up and its completed record
    // commit together: a stop or a kill right after leaves the task
    // completed, the archive downloadable and the archived files removed.
    void archiveKeptAcrossStopAfterCompletion_data()
    {
        QTest::addColumn<bool>("kill");
        QTest::newRow("stopped") << false;
        QTest::newRow("killed") << true;
    }

    void archiveKeptAcrossStopAfterCompletion()
    {
        QFETCH(bool, kill);
        QuorServerProcess server;
        const auto signedIn = startSignedIn(server, "1500");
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
        QVERIFY(QTest::qWaitFor([&] { return client.get(progressPath).data().value("status").toString() == "completed"; },
                                20000));
        if (kill)
            ::kill(pid_t(server.processId()), SIGKILL);
        server.stop();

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
    // kept with it is gone; a backup there fails saying why.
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
        QCOMPARE(done.value("status").toString(), QStringLiteral("failed"));
        QVERIFY2(done.value("message").toString().contains("is a file"), qPrintable(done.value("message").toString()));
        server.stop();
    }

    // A value stored by an older server: a relative folder still lies in
    // the storage root; one in the files folder makes the backup fail,
    // saying why.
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
            QCOMPARE(done.value("status").toString(), QStringLiteral("failed"));
            QVERIFY2(done.value("message").toString().contains("files"), qPrintable(done.value("message").toString()));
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
