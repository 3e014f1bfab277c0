// What the Database Manager is told when an export, an archive, a restore or
// an import meets a server that is not there, stops answering at one step,
// or refuses: the coordinator on the real data source against a scripted
// server. "Nothing was saved" only where a change cannot have reached the
// server; once it may have, where to look instead; nothing of saving for a
// read.

#include "modules/backup/BackupCoordinator.h"
#include "modules/backup/BackupServiceDataSource.h"
#include "modules/backup/BackupStore.h"
#include "modules/backup/BackupUseCases.h"
#include "network/RestBuilder.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include "BackupTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tessara::test;

namespace {

const char* const kUnreachable =
    "The server is not reachable. Nothing was saved; try again once the server connection is restored.";
const char* const kReadFailed = "The server cannot be reached. Try again once the server connection is restored.";
const char* const kExportPollLost =
    "The connection to the server was lost while the backup was being made. Look in the backups list: once the "
    "server has made the backup, it is listed there. If the server was stopped or restarted meanwhile, the backup is "
    "listed as failed.";
const char* const kArchivePollLost =
    "The connection to the server was lost while the archive was being made. Look in the archive history: once the "
    "server has made the archive, it can be downloaded from there. If the server was stopped or restarted meanwhile, "
    "the archive was not made.";

// A loopback address no connection reaches: Linux answers a connect to the
// loopback network's broadcast address with "network unreachable", which Qt
// gives as its unknown network error, as on a PC without a network.
const char* const kUnreachableNetwork = "http://127.255.255.255:9/";

ScriptedReply ok(const QJsonObject& data)
{
    return ScriptedReply::json(200, QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson());
}

// Headers that promise a body which never comes: the client's own transfer
// limit ends the call.
ScriptedReply stalledBody()
{
    ScriptedReply reply;
    reply.mode = ScriptedReply::StallAfterHeaders;
    reply.announcedLength = 1 << 20;
    reply.body = QByteArray(100, 'z');
    return reply;
}

// The server's refusal of a backup or an archive while an import runs.
ScriptedReply busy(const QString& path)
{
    const bool archive = path.contains(QLatin1String("archive"));
    const QJsonObject body{{"code", 409},
                           {"errorCode", "CONFLICT"},
                           {"messageEn", archive ? "An archive cannot be made while an import is running"
                                                 : "A backup cannot be made while an import is running"},
                           {"messageCn", archive ? "正在导入数据，暂时不能归档" : "正在导入数据，暂时不能备份"}};
    return ScriptedReply::json(409, QJsonDocument(body).toJson());
}

ScriptedReply noAnswer(const QString& how)
{
    ScriptedReply reply;
    reply.mode = how == QLatin1String("stalls") ? ScriptedReply::StallBeforeHeaders : ScriptedReply::CloseWithoutAnswer;
    return reply;
}

}  // namespace

class TestBackupFailureTexts : public QObject
{
    Q_OBJECT

    ScriptedHttpServer m_server;
    BackupServiceDataSource m_source;
    ServiceBackupUseCases m_useCases{&m_source, nullptr};
    BackupStore m_store;
    QTemporaryDir m_dir;
    int m_defaultTimeout = 0;

    // The step whose request gets no answer ("start", "poll", "download")
    // answers `how` ("stalls": nothing comes until the client gives up;
    // "closes": the connection closes; "restarts": the server's port is
    // closed from the step on, as while it restarts; "busy": the start is
    // refused as while an import runs); the steps before it answer as a
    // server whose task completes.
    void script(const QString& failingStep, const QString& how)
    {
        m_server.setHandler([failingStep, how](const RecordedRequest& request) {
            const QString path = request.path();
            QString step;
            if (path.endsWith(QLatin1String("/progress")))
                step = QStringLiteral("poll");
            else if (path.endsWith(QLatin1String("/download")))
                step = QStringLiteral("download");
            else if (path.startsWith(QLatin1String("/api/v1/admin/system/")) && request.method == "POST")
                step = QStringLiteral("start");
            if (step == failingStep && how == QLatin1String("busy"))
                return busy(path);
            if (step == failingStep)
                return step == QLatin1String("download") ? stalledBody() : noAnswer(how);
            if (step == QLatin1String("start")) {
                if (how == QLatin1String("restarts"))
                    RestBuilder::instance().initialize(
                        QStringLiteral("http://127.0.0.1:%1/").arg(closedLoopbackPort()));
                return ok({{"taskId", "77"}, {"id", 7}});
            }
            if (step == QLatin1String("poll"))
                return ok({{"status", "completed"}, {"progress", 100}, {"fileName", "archive_77.zip"}});
            return ScriptedReply::json(404, R"({"code":404,"message":"not scripted"})");
        });
    }

    // Points the client where no answer can come from: "refused" (nothing
    // listens), "no network" (no connection can be made); anything else
    // leaves it on the scripted server.
    static bool pointClientFor(const QString& how)
    {
        if (how == QLatin1String("refused"))
            return RestBuilder::instance().initialize(
                QStringLiteral("http://127.0.0.1:%1/").arg(closedLoopbackPort()));
        if (how == QLatin1String("no network"))
            return RestBuilder::instance().initialize(QString::fromLatin1(kUnreachableNetwork));
        return true;
    }

    int requestsTo(const QString& step) const
    {
        int count = 0;
        for (const RecordedRequest& request : m_server.requests())
            if (request.path().endsWith(QLatin1Char('/') + step))
                ++count;
        return count;
    }

private slots:
    void initTestCase()
    {
        registerBackupMetaTypes();
        QVERIFY(m_server.listen());
        QVERIFY(m_dir.isValid());
        m_defaultTimeout = RestBuilder::instance().defaultTimeout();
        // A server that stops answering is given up on quickly.
        RestBuilder::instance().setDefaultTimeout(700);
    }

    void init()
    {
        QVERIFY(RestBuilder::instance().initialize(m_server.baseUrl()));
        RestBuilder::instance().setToken(QStringLiteral("token"));
        m_server.clearRequests();
    }

    void cleanupTestCase() { RestBuilder::instance().setDefaultTimeout(m_defaultTimeout); }

    // The wait ends at the first request that gets no answer; the text says
    // whether anything can have been done and where to look.
    void exportAndArchive_data()
    {
        QTest::addColumn<QString>("operation");  // "export", "archive"
        // "refused": nothing listens; "no network": no connection can be
        // made; else the step without answer
        QTest::addColumn<QString>("failingStep");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("told");
        QTest::newRow("export refused before the start") << "export" << "refused" << "" << kUnreachable;
        QTest::newRow("export start times out")
            << "export" << "start" << "stalls"
            << "The server's answer was lost, so the backup may have been made all the same. Look for it in the "
               "backups list before exporting again.";
        QTest::newRow("export poll breaks off while the server completes")
            << "export" << "poll" << "closes" << kExportPollLost;
        QTest::newRow("export poll meets the port closed by a restart")
            << "export" << "poll" << "restarts" << kExportPollLost;
        QTest::newRow("export download breaks off")
            << "export" << "download" << ""
            << "The connection to the server was lost while the backup was being downloaded. The backup is kept on "
               "the server and shown in the backups list; export again to save a copy on this PC.";
        QTest::newRow("export start without a network")
            << "export" << "no network" << ""
            << "The server's answer was lost, so the backup may have been made all the same. Look for it in the "
               "backups list before exporting again.";
        // Refused while an import runs: the server's own reason.
        QTest::newRow("export refused while an import runs")
            << "export" << "start" << "busy" << "A backup cannot be made while an import is running";
        QTest::newRow("archive refused before the start") << "archive" << "refused" << "" << kUnreachable;
        QTest::newRow("archive refused while an import runs")
            << "archive" << "start" << "busy" << "An archive cannot be made while an import is running";
        QTest::newRow("archive start without a network")
            << "archive" << "no network" << ""
            << "The server's answer was lost, so the archive may have been started all the same. Look in the archive "
               "history before archiving again.";
        QTest::newRow("archive start times out")
            << "archive" << "start" << "stalls"
            << "The server's answer was lost, so the archive may have been started all the same. Look in the archive "
               "history before archiving again.";
        QTest::newRow("archive poll breaks off while the server completes")
            << "archive" << "poll" << "closes" << kArchivePollLost;
        QTest::newRow("archive poll meets the port closed by a restart")
            << "archive" << "poll" << "restarts" << kArchivePollLost;
        QTest::newRow("archive download breaks off")
            << "archive" << "download" << ""
            << "The connection to the server was lost while the archive was being downloaded. The archive is kept "
               "on the server: download it again from the archive history.";
    }
    void exportAndArchive()
    {
        QFETCH(QString, operation);
        QFETCH(QString, failingStep);
        QFETCH(QString, how);
        QFETCH(QString, told);
        QVERIFY(pointClientFor(failingStep));
        script(failingStep, how);
        const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        BackupCoordinator coordinator(&m_store, &m_useCases);
        const bool archive = operation == QLatin1String("archive");
        QSignalSpy finished(&coordinator, archive ? &BackupCoordinator::archiveFinished
                                                  : &BackupCoordinator::exportFinished);
        QSignalSpy message(&coordinator, archive ? &BackupCoordinator::archiveMessageChanged
                                                 : &BackupCoordinator::exportMessageChanged);
        if (archive) {
            ArchiveExportParams params;
            params.archiveDirectory = folder;
            coordinator.startArchive(params);
        } else {
            coordinator.exportDatabase(folder);
        }
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), false);
        QCOMPARE(message.last()[0].toString(), told);
        // The wait ended there: no poll or download follows (the polls come
        // every second at most), and nothing is left behind.
        const int polls = requestsTo(QStringLiteral("progress"));
        const int downloads = requestsTo(QStringLiteral("download"));
        QTest::qWait(1500);
        QCOMPARE(requestsTo(QStringLiteral("progress")), polls);
        QCOMPARE(requestsTo(QStringLiteral("download")), downloads);
        QCOMPARE(requestsTo(QStringLiteral("download")) > 0, failingStep == QLatin1String("download"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A read that gets no answer (the archive page's analysis, asked again
    // while the server archives) says that the server cannot be reached,
    // and nothing of saving, however the answer failed to come.
    void readWithoutAnswer_data()
    {
        QTest::addColumn<QString>("how");  // "closes", "refused", "no network"
        QTest::newRow("connection closes") << "closes";
        QTest::newRow("nothing listens") << "refused";
        QTest::newRow("no network") << "no network";
    }
    void readWithoutAnswer()
    {
        QFETCH(QString, how);
        QVERIFY(pointClientFor(how));
        m_server.setHandler([](const RecordedRequest&) { return noAnswer(QStringLiteral("closes")); });
        BackupCoordinator coordinator(&m_store, &m_useCases);
        QSignalSpy failed(&coordinator, &BackupCoordinator::archivePreviewFailed);
        coordinator.requestArchivePreview(6);
        QVERIFY(failed.wait(15000));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed[0][0].toString(), QString::fromLatin1(kReadFailed));
        QCOMPARE(!m_server.requests().isEmpty(), how == QLatin1String("closes"));
    }

    // A restore or an import that cannot start says why, in one message: the
    // program's sentence first, then the reason in its own words where it
    // knows one. One whose answer was lost says it may run all the same.
    void restoreAndImportStarts_data()
    {
        QTest::addColumn<QString>("operation");  // "restore", "import"
        QTest::addColumn<QString>("answer");  // "refused": nothing listens; "closes"; or the start's reply body
        QTest::addColumn<QString>("told");
        QTest::newRow("restore refused before the start")
            << "restore" << "refused" << QStringLiteral("Database restore could not be started.\n") + kUnreachable;
        QTest::newRow("restore start answered by a closed connection")
            << "restore" << "closes"
            << "The server's answer was lost, so the restore may have started all the same. Wait a few minutes and "
               "check the patient data before restoring again.";
        QTest::newRow("import of an incremental backup")
            << "import"
            << R"({"code":400,"errorCode":"BACKUP_INCREMENTAL","message":"This file is an incremental backup: it holds only the files added since the backup before it and cannot be restored on its own. Restore a full backup."})"
            << "Database import could not be started.\nThis file is an incremental backup; restore a full backup.";
        QTest::newRow("import refused for a reason the program does not know")
            << "import" << R"({"code":409,"errorCode":"CONFLICT","message":"An import is already running"})"
            << "Database import could not be started.";
        QTest::newRow("import start answered by a closed connection")
            << "import" << "closes"
            << "The server's answer was lost, so the import may have started all the same. Wait a few minutes and "
               "check the patient data before importing again.";
    }
    void restoreAndImportStarts()
    {
        QFETCH(QString, operation);
        QFETCH(QString, answer);
        QFETCH(QString, told);
        QVERIFY(pointClientFor(answer));
        const QByteArray upload = "backup bytes";
        m_server.setHandler([answer, upload](const RecordedRequest& request) {
            const QString path = request.path();
            if (path == QLatin1String("/api/v1/files/import-uploads"))
                return ok({{"sessionId", "s1"}, {"chunkSize", 65536}, {"uploadedBytes", 0}});
            if (path == QLatin1String("/api/v1/files/import-uploads/s1"))
                return ok({{"uploadedBytes", upload.size()}});
            if (path == QLatin1String("/api/v1/files/import-uploads/s1/complete"))
                return ok({{"id", 5}});
            if (path == QLatin1String("/api/v1/admin/system/data-import")) {
                if (answer == QLatin1String("closes"))
                    return noAnswer(answer);
                return ScriptedReply::json(QJsonDocument::fromJson(answer.toUtf8()).object().value("code").toInt(),
                                           answer.toUtf8());
            }
            return ScriptedReply::json(404, R"({"code":404,"message":"not scripted"})");
        });
        BackupCoordinator coordinator(&m_store, &m_useCases);
        QSignalSpy failed(&coordinator, &BackupCoordinator::operationFailed);
        QSignalSpy restoring(&coordinator, &BackupCoordinator::restoreProgressChanged);
        QSignalSpy imported(&coordinator, &BackupCoordinator::importFinished);
        QSignalSpy importMessage(&coordinator, &BackupCoordinator::importMessageChanged);
        if (operation == QLatin1String("restore")) {
            coordinator.restoreBackup(3, QStringLiteral("backup_3.qrdb"));
            QVERIFY(failed.wait(15000));
            QCOMPARE(failed.count(), 1);
            QCOMPARE(failed[0][0].toString(), told);
            // The one message: no restore dialog follows to say it failed.
            QTest::qWait(50);
            QCOMPARE(restoring.count(), 0);
        } else {
            const QString file = m_dir.filePath(QStringLiteral("import.qrdb"));
            QVERIFY(writeFile(file, upload));
            coordinator.importDatabase(file);
            QVERIFY(imported.wait(15000));
            QCOMPARE(imported[0][0].toBool(), false);
            QCOMPARE(importMessage.last()[0].toString(), told);
            QCOMPARE(failed.count(), 0);
        }
    }
};

TESSARA_TEST_MAIN(TestBackupFailureTexts)
#include "test_backup_failure_texts.moc"
