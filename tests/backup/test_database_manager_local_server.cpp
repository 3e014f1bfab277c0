// The Database Manager's work on the local server of a "server" PC, with the
// real QuorServer in the test program's own "server" folder: the database
// folder move (success, refusals, rollbacks) and the restore progress dialog
// following a real restore to the restart and the quit.

#include "LocalServerSandbox.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/utils/UserLogManager.h"
#include "modules/backup/BackupFileDialogs.h"
#include "modules/backup/BackupServiceDataSource.h"
#include "modules/backup/DatabaseBackupProgress.h"
#include "modules/backup/DatabaseManagerWidget.h"
#include "modules/backup/DatabasePathMigration.h"
#include "network/LocalServerManager.h"
#include "network/RequestSessionContext.h"
#include "network/RestBuilder.h"
#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include "BackupTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using namespace tessara::test;
using DatabasePathMigration::ServiceHooks;

namespace {

// Relative path -> SHA-256 of every file below a folder.
QMap<QString, QByteArray> treeDigest(const QString& root)
{
    QMap<QString, QByteArray> digest;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        digest.insert(QDir(root).relativeFilePath(path), fileSha256Hex(path));
    }
    return digest;
}

// The real service operations, each call noted by name.
struct RecordingHooks
{
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();

    ServiceHooks hooks() const
    {
        auto log = calls;
        ServiceHooks h;
        h.isServiceRunning = [log] {
            log->append("running?");
            return isLocalServerRunning();
        };
        h.stopService = [log] {
            log->append("stop");
            return stopLocalServerProcesses();
        };
        h.startService = [log](const QString& folder) {
            log->append("start " + folder);
            return restartLocalServer(folder) == LocalServerRestarted;
        };
        h.verifyService = [log] {
            log->append("verify");
            return verifyLocalServerBackupApi(5000);
        };
        h.saveDatabasePath = [log](const QString& folder) {
            log->append("save " + folder);
            return AppSettings::instance().setDatabasePath(folder);
        };
        h.currentDatabasePath = [log] {
            log->append("current");
            return AppSettings::instance().databasePath();
        };
        return h;
    }
};

QMap<QString, QByteArray> withoutDatabaseFiles(QMap<QString, QByteArray> digest)
{
    for (auto it = digest.begin(); it != digest.end();) {
        if (it.key().startsWith(QLatin1String("storage/tessara.db")))
            it = digest.erase(it);
        else
            ++it;
    }
    return digest;
}

QStringList leftovers(const QString& parent)
{
    return QDir(parent).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class TestDatabaseManagerLocalServer : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalServerSandbox> m_sandbox;
    QTemporaryDir m_logs;

    QString root() const { return normalizeLocalPath(m_sandbox->storageRoot()); }

    // A running stand-in on the sandbox's storage root with a few more
    // files, signed in as its administrator.
    bool startServer()
    {
        m_sandbox = std::make_unique<LocalServerSandbox>();
        if (!m_sandbox->installStandIn())
            return false;
        QFile config(localServerConfigPath());
        if (!config.open(QIODevice::Append))
            return false;
        config.write("backup:\n  task_step_ms: 20\n");
        config.close();
        AppSettings::instance().setComputerRole("server");
        AppSettings::instance().setValue("user_database_path", m_sandbox->storageRoot());
        if (!startLocalServer(m_sandbox->storageRoot(), false))
            return false;
        const QString token = m_sandbox->signIn();
        if (token.isEmpty())
            return false;
        RestBuilder::instance().initialize(QStringLiteral("http://127.0.0.1:%1/").arg(m_sandbox->port()), token);
        return QDir().mkpath(root() + "/media/2024/05") && writeFile(root() + "/media/2024/05/a.bin", QByteArray(300000, 'x'))
               && writeFile(root() + "/media/empty.dat", QByteArray()) && writeFile(root() + "/.hidden", "h");
    }

private slots:
    void initTestCase()
    {
        registerBackupMetaTypes();
        QVERIFY2(QFileInfo::exists(LocalServerSandbox::standInProgram()),
                 qPrintable("QuorServer not built: " + LocalServerSandbox::standInProgram()));
        QVERIFY(m_logs.isValid());
        QVERIFY(utils::UserLogManager::instance().initialize(m_logs.path(), 512000, 7));
    }

    void cleanup()
    {
        backupdialogs::setFolderChooser({});
        DatabaseBackupProgress::setPollIntervals(200, 1000);
        RequestSessionContext::setDatabaseGenerationSource({});
        m_sandbox.reset();
        AppSettings::instance().removeValue("user_computer_role");
        AppSettings::instance().removeValue("user_database_path");
        RestBuilder::instance().setToken(QString());
    }

    // The storage page's move with the real hooks: every file copied and
    // checked, the server on the new folder, the path saved; the old folder
    // untouched and no staging folder left.
    void moveThroughTheStoragePage()
    {
        QVERIFY(startServer());
        const QList<qint64> before = findLocalServerProcesses();
        const QMap<QString, QByteArray> source = treeDigest(root());
        QVERIFY(source.contains("storage/tessara.db"));
        const QString parent = m_sandbox->tempFolder() + "/newplace";
        QVERIFY(QDir().mkpath(parent));
        backupdialogs::setFolderChooser([parent](QWidget*, const QString&, const QString&) { return parent; });

        QPointer<DatabaseManagerWidget> widget = new DatabaseManagerWidget;
        widget->show();
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        QTest::mouseClick(widget->findChild<QPushButton*>("btnChoseDatabaseDir"), Qt::LeftButton);
        QVERIFY(widget->isMoveBusy());
        QVERIFY(QTest::qWaitFor([&] { return !widget->isMoveBusy(); }, 60000));
        const QString target = parent + "/OstrelDatabase";
        QCOMPARE(widget->findChild<QLabel*>("labelDatabaseCopy")->text(),
                 QStringLiteral("Database transfer successfully"));
        QCOMPARE(widget->findChild<QLabel*>("labelDatabaseDir")->text(), target);

        // The server runs on the new folder, and the setting reads it back.
        QCOMPARE(normalizeLocalPath(AppSettings::instance().databasePath()), target);
        QVERIFY(isLocalServerRunning());
        QVERIFY(findLocalServerProcesses() != before);
        QVERIFY(verifyLocalServerBackupApi(5000));
        QFile config(localServerConfigPath());
        QVERIFY(config.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(config.readAll()).contains(target));
        // The target holds every file of the source; the server's own
        // database files change while a server runs, so they are compared
        // by presence only.
        QVERIFY(stopLocalServerProcesses());
        const QMap<QString, QByteArray> copied = withoutDatabaseFiles(treeDigest(target));
        QCOMPARE(copied, withoutDatabaseFiles(source));
        QVERIFY(QFileInfo(target + "/storage/tessara.db").size() > 0);
        // The old folder is whole; nothing but the target is beside it.
        QCOMPARE(withoutDatabaseFiles(treeDigest(root())), withoutDatabaseFiles(source));
        QVERIFY(QFileInfo(root() + "/storage/tessara.db").size() > 0);
        QCOMPARE(leftovers(parent), QStringList{"OstrelDatabase"});
        QVERIFY(logged.count() >= 1);
        QVERIFY(logged.last()[1].toString().contains("Changed database storage path"));
        delete widget.data();
    }

    void refusedBeforeTheServerIsTouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("same folder") << "same" << "Database transfer failed";
        QTest::newRow("same with trailing slash") << "same/" << "Database transfer failed";
        QTest::newRow("nested target") << "nested" << "Database transfer failed";
        QTest::newRow("existing target") << "exists" << "Database transfer failed";
        QTest::newRow("missing database") << "nodb" << "The source database directory is empty";
        QTest::newRow("empty database") << "emptydb" << "The source database directory is empty";
        QTest::newRow("missing configuration") << "noconfig" << "Database transfer failed";
    }
    void refusedBeforeTheServerIsTouched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QVERIFY(startServer());
        const QList<qint64> before = findLocalServerProcesses();
        QString from = root();
        QString to = m_sandbox->tempFolder() + "/target";
        QString config = localServerConfigPath();
        if (kind == "same") {
            to = from;
        } else if (kind == "same/") {
            to = from + "/";
        } else if (kind == "nested") {
            to = from + "/inner/db";
        } else if (kind == "exists") {
            QVERIFY(QDir().mkpath(to));
        } else if (kind == "nodb") {
            from = m_sandbox->tempFolder() + "/bare";
            QVERIFY(QDir().mkpath(from + "/storage"));
        } else if (kind == "emptydb") {
            from = m_sandbox->tempFolder() + "/hollow";
            QVERIFY(QDir().mkpath(from + "/storage"));
            QVERIFY(writeFile(from + "/storage/tessara.db", QByteArray()));
        } else if (kind == "noconfig") {
            config = m_sandbox->tempFolder() + "/no-such.yaml";
        }
        RecordingHooks recording;
        const DatabasePathMigration::Result result =
            DatabasePathMigration::run(from, to, config, recording.hooks(), {});
        QVERIFY(!result.success);
        QCOMPARE(result.message, message);
        QVERIFY(result.previousStateRestored);
        QCOMPARE(result.databasePath, DatabasePathMigration::normalizePath(from));
        QCOMPARE(*recording.calls, QStringList());
        QCOMPARE(findLocalServerProcesses(), before);
        if (kind != "exists")
            QVERIFY(!QFileInfo::exists(m_sandbox->tempFolder() + "/target"));
    }

    // A link inside the source is found after the stop: the rollback writes
    // the configuration back, restarts the server and removes what it made.
    void linkInSourceRollsBack()
    {
        QVERIFY(startServer());
        QVERIFY(QFile::link(m_sandbox->tempFolder(), root() + "/media/outside"));
        QFile config(localServerConfigPath());
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QByteArray configBytes = config.readAll();
        config.close();
        const QString parent = m_sandbox->tempFolder() + "/linkcase";
        QVERIFY(QDir().mkpath(parent));
        RecordingHooks recording;
        QList<int> percents;
        const DatabasePathMigration::Result result = DatabasePathMigration::run(
            root(), parent + "/db", localServerConfigPath(), recording.hooks(),
            [&percents](int percent, const QString&) { percents << percent; });
        QVERIFY(!result.success);
        QCOMPARE(result.message, QStringLiteral("The source database directory is empty"));
        QVERIFY(result.previousStateRestored);
        QCOMPARE(result.databasePath, root());
        QVERIFY(recording.calls->contains("stop"));
        QVERIFY(recording.calls->contains("start " + root()));
        QCOMPARE(percents, (QList<int>{8, 10}));
        QVERIFY(config.open(QIODevice::ReadOnly));
        QCOMPARE(config.readAll(), configBytes);
        QVERIFY(isLocalServerRunning());
        QVERIFY(verifyLocalServerBackupApi(5000));
        QCOMPARE(leftovers(parent), QStringList());
    }

    // On a PC that is not the server the new server cannot start: rolled
    // back, with the suffix since the old server cannot start either.
    void clientRoleCannotStartTheServer()
    {
        QVERIFY(startServer());
        AppSettings::instance().setComputerRole("client");
        const QString parent = m_sandbox->tempFolder() + "/clientcase";
        QVERIFY(QDir().mkpath(parent));
        RecordingHooks recording;
        const DatabasePathMigration::Result result =
            DatabasePathMigration::run(root(), parent + "/db", localServerConfigPath(), recording.hooks(), {});
        QVERIFY(!result.success);
        QCOMPARE(result.message, QStringLiteral("Failed to start the database service with the new path; failed to "
                                                "restart the original database service"));
        QVERIFY(!result.previousStateRestored);
        QCOMPARE(leftovers(parent), QStringList());
        QCOMPARE(normalizeLocalPath(AppSettings::instance().databasePath()), root());
    }

    // A real restore followed to its end, while the cache's generation moves
    // on under the polls: the dialog still ends, restarts the server and
    // quits the program after the question.
    void restoreFollowedToTheQuit()
    {
        QVERIFY(startServer());
        BackupServiceDataSource source;
        Answer<BackupTaskResult> created;
        source.createBackup("for restore", created.callback());
        QVERIFY(created.wait());
        QVERIFY2(created.result().success, qPrintable(created.result().errorMessage));
        QVERIFY(QTest::qWaitFor(
            [&] {
                Answer<BackupTaskProgress> progress;
                source.getTaskProgress(created.result().value.taskId, progress.callback());
                return progress.wait() && progress.result().value.status == QLatin1String("completed");
            },
            30000));
        Answer<BackupListData> list;
        source.listBackups(0, 5, list.callback());
        QVERIFY(list.wait());
        QVERIFY(!list.result().value.items.isEmpty());
        Answer<BackupTaskResult> restore;
        source.restoreBackup(list.result().value.items[0].id, restore.callback());
        QVERIFY(restore.wait());
        QVERIFY2(restore.result().success, qPrintable(restore.result().errorMessage));

        auto generation = std::make_shared<std::atomic<quint64>>(1);
        RequestSessionContext::setDatabaseGenerationSource([generation] { return generation->load(); });
        const QList<qint64> before = findLocalServerProcesses();
        EventRecorder quit("EVENT_QUIT_APP");
        MessageBoxScript script;
        script.answer(CommonMessageBox::AcceptButton);
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        QPointer<DatabaseBackupProgress> dialog = new DatabaseBackupProgress;
        dialog->start("chosen.qrdb", restore.result().value.taskId, false);
        QCOMPARE(dialog->pages()->currentIndex(), 0);
        QVERIFY(dialog->progressLabel()->text().startsWith("Restoring 'chosen.qrdb'. Please wait..."));
        dialog->open();
        ++*generation;  // the restore's new data version closes the cache
        QVERIFY(QTest::qWaitFor([&] { return quit.count() == 1; }, 60000));
        QCOMPARE(quit.data()[0], QVariant(false));
        QCOMPARE(dialog->pages()->currentIndex(), 1);
        QCOMPARE(dialog->resultLabel()->text(), QStringLiteral("Backup restoration completed successfully."));
        QVERIFY(!dialog->resultIcon()->isChecked());
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes()[0].title, QStringLiteral("Restart Tessara"));
        QVERIFY(script.boxes()[0].lines.contains("Database restored successfully! Do you want to restart Tessara?"));
        QCOMPARE(script.boxes()[0].buttons, QStringList{"Yes"});
        bool installed = false;
        for (const QVariantList& entry : logged)
            installed = installed || entry[1].toString().contains("Installed database backup");
        QVERIFY(installed);
        // The local server was restarted.
        QVERIFY(isLocalServerRunning());
        QVERIFY(findLocalServerProcesses() != before);
        delete dialog.data();
    }

    // On a "client" PC the first failed poll ends the restore: the warning
    // names the server machine, then the program quits.
    void clientWorkstationEndsAtFirstFailure()
    {
        AppSettings::instance().setComputerRole("client");
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) {
            return ScriptedReply::json(500, R"({"code":500,"message":"restore broke"})");
        });
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        EventRecorder quit("EVENT_QUIT_APP");
        MessageBoxScript script;
        script.answer(CommonMessageBox::AcceptButton);
        QPointer<DatabaseBackupProgress> dialog = new DatabaseBackupProgress;
        dialog->start("x.qrdb", "task-9", false);
        dialog->open();
        QVERIFY(QTest::qWaitFor([&] { return quit.count() == 1; }, 10000));
        QCOMPARE(quit.data()[0], QVariant(false));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests()[0].path(), QStringLiteral("/api/v1/admin/system/tasks/task-9/progress"));
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes()[0].title, QStringLiteral("Restart QuorServer"));
        QVERIFY(script.boxes()[0].lines.join(' ').contains("not installed as the server"));
        QCOMPARE(dialog->resultLabel()->text(), QStringLiteral("Backup restoration failed."));
        QVERIFY(dialog->resultIcon()->isChecked());
        delete dialog.data();
    }

    void failedFlagShowsOnlyTheFailurePage()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        EventRecorder quit("EVENT_QUIT_APP");
        MessageBoxScript script;
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        QPointer<DatabaseBackupProgress> dialog = new DatabaseBackupProgress;
        dialog->start("x.qrdb", QString(), true);
        dialog->open();
        QTest::qWait(300);
        QCOMPARE(dialog->pages()->currentIndex(), 1);
        QCOMPARE(dialog->resultLabel()->text(), QStringLiteral("Backup restoration failed."));
        QCOMPARE(server.requests().size(), 0);
        QCOMPARE(quit.count(), 0);
        QCOMPARE(script.boxes().size(), 0);
        QCOMPARE(logged.count(), 0);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QVERIFY(dialog->isHidden());
        delete dialog.data();
    }

    // Only "completed" and "failed" end a task; other spellings poll on,
    // and closing the dialog stops the polls.
    void otherStatusKeepsPolling_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("capitalised") << QByteArray(R"({"code":200,"data":{"status":"Completed","progress":70}})");
        QTest::newRow("no data") << QByteArray(R"({"code":201})");
    }
    void otherStatusKeepsPolling()
    {
        QFETCH(QByteArray, body);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([body](const RecordedRequest&) { return ScriptedReply::json(200, body); });
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        DatabaseBackupProgress::setPollIntervals(10, 10);
        EventRecorder quit("EVENT_QUIT_APP");
        MessageBoxScript script;
        QPointer<DatabaseBackupProgress> dialog = new DatabaseBackupProgress;
        dialog->start("x.qrdb", "t1", false);
        dialog->open();
        QVERIFY(QTest::qWaitFor([&] { return server.requests().size() >= 4; }, 10000));
        QCOMPARE(dialog->pages()->currentIndex(), 0);
        QCOMPARE(dialog->progressSlider()->value(), body.contains("70") ? 70 : 0);
        dialog->reject();
        QTest::qWait(100);
        const qsizetype after = server.requests().size();
        QTest::qWait(200);
        QVERIFY(server.requests().size() <= after + 1);
        QCOMPARE(quit.count(), 0);
        QCOMPARE(script.boxes().size(), 0);
        delete dialog.data();
    }
};

TESSARA_TEST_MAIN(TestDatabaseManagerLocalServer)
#include "test_database_manager_local_server.moc"
