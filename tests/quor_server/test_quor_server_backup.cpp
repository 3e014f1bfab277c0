// Backups, restores and archives of the real QuorServer process where they
// can end wrongly: the media put in place wherever the files folder is.
#include "ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QUuid>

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
};

TESSARA_TEST_MAIN(TestQuorServerBackup)
#include "test_quor_server_backup.moc"
