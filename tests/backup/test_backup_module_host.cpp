// The backup module's host and binder: the Database Manager opened from the
// tools menu, the binder's wiring and unwiring, the import pre-check, the
// restart after an accepted import of a real backup on the local server,
// and the migration window.

#include "LocalServerSandbox.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/ports/ToolTipsActionType.h"
#include "app/utils/UserLogManager.h"
#include "modules/backup/BackupCoordinator.h"
#include "modules/backup/BackupFileDialogs.h"
#include "modules/backup/BackupServiceDataSource.h"
#include "modules/backup/BackupStore.h"
#include "modules/backup/BackupUseCases.h"
#include "modules/backup/BackupVolume.h"
#include "modules/backup/DatabaseBackupModuleHost.h"
#include "modules/backup/DatabaseManagerBinder.h"
#include "modules/backup/DatabaseManagerWidget.h"
#include "modules/backup/ServerMigrateWidget.h"
#include "modules/tools/ToolsModuleHost.h"
#include "network/LocalServerManager.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/NamedServerAccount.h"
#include "support/QuorServerProcess.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include "BackupTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tessara::test;

namespace {

// Runs the action inside the nested event loop of the modal call that follows. It must be called
// before that call, because a blocking dialog lets no later line run until it closes. The action
// runs while the caller's frame is still on the stack, so it may capture locals by reference, and
// it has to close the dialog or the blocking call does not return.
void whenModal(std::function<void()> action)
{
    // The outer zero timer fires only once an event loop turns, so the 50 ms count from the moment
    // the modal loop runs, not from this call. Slow construction of the dialog therefore does not
    // use up the delay.
    QTimer::singleShot(0, qApp, [action] { QTimer::singleShot(50, qApp, action); });
}

// Looks among the application's top-level widgets instead of asking the host, so a second window
// the host had lost track of would be counted too. The visibility check leaves out a window that
// is closed but not yet deleted.
QList<DatabaseManagerWidget*> openManagers()
{
    QList<DatabaseManagerWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* manager = qobject_cast<DatabaseManagerWidget*>(widget); manager && manager->isVisible())
            found << manager;
    }
    return found;
}

// Signs in through the shared REST client and waits for the answer. On success the client is left
// pointing at the server with the new token set; a bad address, a refusal or 15 seconds without an
// answer gives an empty string, which callers test for.
QString signInTo(const QString& baseUrl, const QString& account, const QString& password)
{
    if (!RestBuilder::instance().initialize(baseUrl))
        return QString();
    // Cleared before the login, so a sign-in that times out leaves the shared client with no token
    // instead of one from another server.
    RestBuilder::instance().setToken(QString());
    std::unique_ptr<RestRequest> request(RestApi::login(account, password));
    QString token;
    bool done = false;
    // The lambdas write to locals by reference. That holds because the request is owned here: on a
    // timeout it is destroyed on return and its connections go with it, so no late answer can
    // reach them.
    QObject::connect(request.get(), &RestRequest::success, [&](const QJsonDocument& document) {
        token = document.object().value("data").toObject().value("accessToken").toString();
        done = true;
    });
    // A refusal also ends the wait, with the token still empty; without this the test would sit
    // out the full 15 seconds.
    QObject::connect(request.get(), &RestRequest::failed, [&](int, const QString&) { done = true; });
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        return QString();
    RestBuilder::instance().setToken(token);
    return token;
}

// A mounted, usable volume on which only the free room varies, so a failed pre-check can come only
// from the size comparison or the file itself.
BackupVolumeInfo volume(qint64 available)
{
    BackupVolumeInfo info;
    info.valid = true;
    info.ready = true;
    info.bytesAvailable = available;
    return info;
}

// Uses the system locale, so the decimal sign in the expected text follows the PC the test runs
// on. With two decimals and 1024-based units, 12288 bytes become 12.00 KiB.
QString dataSize(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes, 2, QLocale::DataSizeIecFormat);
}

// Counts exact matches of the path without its query, so asking for "/api/v1/admin/system/backup"
// does not also count the list requests to "/api/v1/admin/system/backups".
int countPath(const ScriptedHttpServer& server, const QString& path)
{
    int n = 0;
    for (const RecordedRequest& request : server.requests())
        n += request.path() == path ? 1 : 0;
    return n;
}

}  // namespace

// The REST client, the settings, the file choosers and the volume query are process-wide. Each
// test that needs a server points the client at its own, and cleanup() takes back the overrides,
// so the tests do not lean on one another's state.
class TestBackupModuleHost : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_logs;

private slots:
    void initTestCase()
    {
        registerBackupMetaTypes();
        QVERIFY(m_dir.isValid());
        QVERIFY(m_logs.isValid());
        QVERIFY(utils::UserLogManager::instance().initialize(m_logs.path(), 512000, 7));
        // The database directory is really made, because the pre-check wants a writable one and
        // would otherwise fail for a reason the tests do not mean.
        AppSettings::instance().setValue("user_database_path", m_dir.filePath("db"));
        QVERIFY(QDir().mkpath(m_dir.filePath("db")));
    }

    // Qt Test calls this after each test and each data row, failed ones included. The choosers and
    // the volume query often capture a test's locals by reference, so they must not stay installed
    // for the next test.
    void cleanup()
    {
        backupdialogs::setFileChooser({});
        backupdialogs::setFolderChooser({});
        backupvolume::setQuery({});
        AppSettings::instance().removeValue("user_computer_role");
        RestBuilder::instance().setToken(QString());
    }

    // Tools action 9: one Database Manager; a second request raises it; a
    // new opening is a new window and binder with both first pages asked.
    void toolsActionOpensOneManager()
    {
        // A real server process with a signed-in administrator is used, since the test waits for
        // the answers to both first pages.
        QuorServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(!signInTo(server.baseUrl(), server.adminAccount(), server.adminPassword()).isEmpty());
        ToolsModuleHost tools;
        auto* host = tools.findChild<DatabaseBackupModuleHost*>();
        QVERIFY(host);
        // No answers are scripted: the test expects no box at all, and both counts are checked at
        // the end.
        MessageBoxScript boxes;
        // Guarded pointers turn null when the widget is deleted, which is how the end of the test
        // tells a deleted window from a merely hidden one. The binders are plain pointers and are
        // only compared with null, never followed.
        QList<QPointer<DatabaseManagerWidget>> seen;
        QList<DatabaseManagerBinder*> binders;
        QStringList notes;
        for (int round = 0; round < 2; ++round) {
            // The spies are made anew in each round and before the window opens, so the second
            // round has to see its own first pages and cannot pass on signals of the first.
            QSignalSpy backups(host->store(), &BackupStore::backupListChanged);
            QSignalSpy archives(host->store(), &BackupStore::archiveHistoryChanged);
            // Runs within the openTool() call below, which blocks until the dialog is closed.
            whenModal([&] {
                const QList<DatabaseManagerWidget*> open = openManagers();
                notes << QStringLiteral("open %1").arg(open.size());
                if (open.isEmpty())
                    return;
                tools.openTool(ToolTipsActionType::DatabaseManagement);  // raises, returns at once
                notes << QStringLiteral("after second %1").arg(openManagers().size());
                seen << open.first();
                binders << host->databaseManagerBinder();
                // A miss is noted instead of checked with QVERIFY, which would return from the
                // lambda only: the dialog would stay open and openTool() would not come back. The
                // extra note makes the comparison of the notes fail.
                if (!QTest::qWaitFor([&] { return backups.count() > 0 && archives.count() > 0; }, 15000))
                    notes << "no first pages";
                open.first()->close();
            });
            tools.openTool(ToolTipsActionType::DatabaseManagement);
            // Checked straight after the blocking call: the host must have let go of window and
            // binder by then, or the next round could be handed the old ones.
            QVERIFY(!host->databaseManager());
            QVERIFY(!host->databaseManagerBinder());
            // The store belongs to the host and outlives each window, so what it holds here is
            // what the next opening starts from.
            QCOMPARE(host->store()->backupList().page, 0);
            QCOMPARE(host->store()->archiveHistory().page, 0);
        }
        // Deferred deletions wait for an event loop to deliver them. They are sent by hand here so
        // that the guarded pointers below are checked after the windows are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(notes, (QStringList{"open 1", "after second 1", "open 1", "after second 1"}));
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[0].isNull() && seen[1].isNull());  // each went with its close
        QVERIFY(binders[0] && binders[1]);
        QCOMPARE(boxes.boxes().size(), 0);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // Drives the binder in both directions by emitting the signals of dialog and coordinator
    // directly: a dialog signal must become a request, and a store or coordinator change must show
    // in the dialog. After unbind() the same moves must have no effect.
    void binderWiresAndUnwires()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        // One body serves each endpoint asked here: it has the empty list and total of a page as
        // well as the empty list of configs.
        server.setHandler([](const RecordedRequest&) {
            return ScriptedReply::json(200, R"({"code":200,"data":{"items":[],"total":0,"configs":[]}})");
        });
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        BackupServiceDataSource source;
        ServiceBackupUseCases useCases(&source, nullptr);
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        // One row is put in the store before bind(), so a row in the dialog right after it can
        // only come from what the store already held; no reply has arrived yet, and the scripted
        // ones are empty.
        BackupListData held;
        held.items << BackupListItem{};
        held.items[0].filePath = "/b/held.qrdb";
        held.totalPages = 1;
        store.setBackupList(held);
        DatabaseManagerWidget dialog;
        MessageBoxScript boxes;
        DatabaseManagerBinder binder(&dialog, &store, &coordinator);
        binder.bind();
        QCOMPARE(dialog.backupModel()->rowCount(), 1);  // filled from the store at once
        QVERIFY(QTest::qWaitFor([&] { return countPath(server, "/api/v1/admin/system/configs") == 1; }, 10000));

        // The dialog counts pages from 0 and the server from 1: page 2 here is asked for as
        // page=3, and the reload after a finished export as page=1.
        emit dialog.backupPageRequested(2);
        QVERIFY(QTest::qWaitFor([&] { return countPath(server, "/api/v1/admin/system/backups") == 1; }, 10000));
        for (const RecordedRequest& request : server.requests()) {
            if (request.path() == "/api/v1/admin/system/backups") {
                QCOMPARE(request.query().queryItemValue("limit"), QStringLiteral("5"));
                QCOMPARE(request.query().queryItemValue("page"), QStringLiteral("3"));
            }
        }
        // A finished export is listed: the first page comes again; a failed
        // one changes nothing.
        emit coordinator.exportFinished(false);
        // Nothing signals that a request was not sent, so the test gives a wrong one 200 ms to
        // arrive before counting.
        QTest::qWait(200);
        QCOMPARE(countPath(server, "/api/v1/admin/system/backups"), 1);
        emit coordinator.exportFinished(true);
        QVERIFY(QTest::qWaitFor([&] { return countPath(server, "/api/v1/admin/system/backups") == 2; }, 10000));
        QCOMPARE(server.requests().last().query().queryItemValue("page"), QStringLiteral("1"));
        // The empty reply to the reload must be in before the held list is set again; arriving
        // later it would replace the row that the rest of the test relies on.
        QVERIFY(QTest::qWaitFor([&] { return !store.listState().loading; }, 10000));
        store.setBackupList(held);
        QCOMPARE(dialog.backupModel()->rowCount(), 1);
        // The value 30 also serves as a marker: after unbind() a progress of 70 is emitted and the
        // bar must still show 30.
        emit coordinator.exportProgressChanged(30);
        QCOMPARE(dialog.findChild<QProgressBar*>("exportProgress")->value(), 30);

        binder.unbind();
        // Gives requests already on their way time to arrive before the record is cleared, so they
        // are not counted against the unbound binder.
        QTest::qWait(100);
        server.clearRequests();
        // This list has no items. A binder still connected would empty the table, so the one row
        // left in it shows that the connection is cut.
        BackupListData other;
        other.totalPages = 1;
        store.setBackupList(other);
        QCOMPARE(dialog.backupModel()->rowCount(), 1);
        emit coordinator.exportProgressChanged(70);
        QCOMPARE(dialog.findChild<QProgressBar*>("exportProgress")->value(), 30);
        emit dialog.backupPageRequested(1);
        emit dialog.archivePreviewRequested(24);
        QTest::qWait(200);
        QCOMPARE(server.requests().size(), 0);
    }

    // Binds once without a store and once without a dialog. Each time bind() and unbind() must do
    // without the part, connect nothing and send no request, not even the one for the configs that
    // a complete binder sends at once.
    void binderWithAMissingPartDoesNothing()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        BackupServiceDataSource source;
        ServiceBackupUseCases useCases(&source, nullptr);
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        DatabaseManagerWidget dialog;
        DatabaseManagerBinder binder(&dialog, nullptr, &coordinator);
        binder.bind();
        emit coordinator.exportProgressChanged(40);
        emit dialog.backupPageRequested(1);
        QTest::qWait(200);
        // isHidden() looks at the bar's own flag. isVisible() would be false in any case, because
        // the dialog is never shown.
        QVERIFY(dialog.findChild<QProgressBar*>("exportProgress")->isHidden());
        QCOMPARE(server.requests().size(), 0);
        binder.unbind();
        DatabaseManagerBinder noDialog(nullptr, &store, &coordinator);
        noDialog.bind();
        noDialog.unbind();
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), 0);
    }

    // The room is checked on the server PC, whose disk takes the data; a
    // client PC cannot see that disk (its own says nothing of it), so it
    // asks without a capacity sentence and leaves the check to the server.
    void importPreCheck_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<bool>("passes");
        // The import needs three times the file's size, and the limit itself is enough: 4096 bytes
        // need 12288, and 12288 are free.
        QTest::newRow("exactly three times") << "server" << qint64(4096) << qint64(3 * 4096) << true;
        // With 12287 bytes free against the 12288 needed the check must fail.
        QTest::newRow("one byte short") << "server" << qint64(4096) << qint64(3 * 4096 - 1) << false;
        // Three times nothing is nothing, so the room can't be the reason here: the file is
        // refused because it is empty.
        QTest::newRow("empty file, any room") << "server" << qint64(0) << (qint64(1) << 50) << false;
        // No free room at all would fail the check on the server PC; here it must not even be
        // looked at.
        QTest::newRow("client PC, its own disk full") << "client" << qint64(4096) << qint64(0) << true;
    }
    // Checks the pre-check through the one box it shows: a question when the import may go on, a
    // warning when it may not. The test then makes sure that no import has started and no request
    // was sent.
    void importPreCheck()
    {
        QFETCH(QString, role);
        QFETCH(qint64, size);
        QFETCH(qint64, available);
        QFETCH(bool, passes);
        AppSettings::instance().setComputerRole(role);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        const QString file = m_dir.filePath(QStringLiteral("import-%1.qrdb").arg(size));
        QVERIFY(writeFile(file, QByteArray(int(size), 'b')));
        int volumeQueries = 0;
        // Gives the same volume for whatever path is asked about and counts the calls, so the
        // client row can show that the disk was not queried at all.
        backupvolume::setQuery([available, &volumeQueries](const QString&) {
            ++volumeQueries;
            return volume(available);
        });
        QStringList asked;
        backupdialogs::setFileChooser([&](QWidget*, const QString& caption, const QString&, const QString& filter) {
            asked << caption << filter;
            return file;
        });
        DatabaseBackupModuleHost host;
        MessageBoxScript boxes;
        // The question is turned down, because accepting it would start a real upload. The warning
        // is only acknowledged.
        boxes.answer(passes ? CommonMessageBox::RejectButton : CommonMessageBox::AcceptButton);
        host.onImportRequested();
        QCOMPARE(asked, (QStringList{"Select Import File", "Backup Files (*.zip *.qrdb);;All Files (*.*)"}));
        QCOMPARE(boxes.boxes().size(), 1);
        const MessageBoxScript::Box box = boxes.boxes()[0];
        QCOMPARE(box.title, QStringLiteral("Import Database"));
        QCOMPARE(volumeQueries > 0, role == "server");
        if (role == "client") {
            QCOMPARE(box.kind, int(CommonMessageBox::Question));
            QCOMPARE(box.lines.join('\n'),
                     QStringLiteral("The imported data will overwrite the existing database. Continue?"));
        } else if (passes) {
            QCOMPARE(box.kind, int(CommonMessageBox::Question));
            QCOMPARE(box.lines.join('\n'),
                     QStringLiteral("Capacity check passed: %1 available, approximately %2 required. The imported "
                                    "data will overwrite the existing database. Continue?")
                         .arg(dataSize(available), dataSize(3 * size)));
        } else {
            QCOMPARE(box.kind, int(CommonMessageBox::Warning));
            // In the "one byte short" row both figures read the same: 12287 and 12288 bytes both
            // round to 12.00 KiB. There the kind of box and its wording tell the outcome, not the
            // numbers.
            QCOMPARE(box.lines.join('\n'),
                     QStringLiteral("Import pre-check failed. The backup must be a non-empty file and the database "
                                    "directory must be writable with at least %1 free (%2 available).")
                         .arg(dataSize(3 * size), dataSize(available)));
        }
        // "Cancel" and a failed check start nothing.
        QVERIFY(!host.coordinator()->importBusy());
        QCOMPARE(host.importMessage(), QString());
        QCOMPARE(host.migrationResultText(), QString());
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), 0);
    }

    // On the server PC whose local server belongs to another account an
    // import, which replaces the clinic's database and restarts the server,
    // is refused with the reason before a file is even asked for.
    void otherAccountsDatabaseIsNotImported()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        AppSettings::instance().setComputerRole("server");
        NamedServerAccount named("clinic-server");
        bool asked = false;
        backupdialogs::setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            // The path returned is not empty, so a chooser that was opened could not pass for one
            // that was cancelled.
            asked = true;
            return m_dir.filePath("import.qrdb");
        });
        DatabaseBackupModuleHost host;
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        host.onImportRequested();
        QVERIFY(!asked);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Import Database"));
        QCOMPARE(boxes.boxes()[0].kind, int(CommonMessageBox::Warning));
        QCOMPARE(boxes.boxes()[0].lines.join(' '), localServerOtherAccountNotice("clinic-server"));
        QVERIFY(!host.coordinator()->importBusy());
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), 0);
    }

    // The server takes the request and never answers, which keeps the import busy for as long as
    // the test needs.
    void runningImportDisablesTheButtons()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        const QString file = m_dir.filePath("running.qrdb");
        QVERIFY(writeFile(file, QByteArray(1000, 'r')));
        DatabaseBackupModuleHost host;
        MessageBoxScript boxes;
        // The import starts before the window exists, so the buttons must take their state from
        // the running import when the window opens; no later change would disable them.
        host.coordinator()->importDatabase(file);
        QVERIFY(host.coordinator()->importBusy());
        int chooserCalls = 0;
        backupdialogs::setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
            ++chooserCalls;
            return file;
        });
        QStringList notes;
        whenModal([&] {
            DatabaseManagerWidget* dialog = host.databaseManager();
            // Without a dialog the notes stay empty and the comparison at the end fails.
            if (!dialog)
                return;
            notes << QStringLiteral("import %1").arg(dialog->findChild<QPushButton*>("btnImportDatabase")->isEnabled());
            notes << QStringLiteral("export %1").arg(dialog->findChild<QPushButton*>("btnExportDatabase")->isEnabled());
            // Emitting the signal goes round the disabled button. The host must refuse a second
            // import itself, which shows in the chooser not being called.
            emit dialog->signalImportDatabase();
            notes << QStringLiteral("chooser %1").arg(chooserCalls);
            dialog->close();
        });
        host.openDatabaseManager();
        QCOMPARE(notes, (QStringList{"import 0", "export 0", "chooser 0"}));
    }

    // An accepted import of a real backup on the server PC restarts the
    // stand-in and ends the program after the question; on a client PC the
    // warning names the server machine and the program still ends.
    void acceptedImportRestartsAndQuits()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QFile config(localServerConfigPath());
        QVERIFY(config.open(QIODevice::Append));
        config.write("backup:\n  task_step_ms: 20\n");
        config.close();
        AppSettings::instance().setComputerRole("server");
        // The setting and the start call name the same storage root, so a restart made by the host
        // from the settings finds the server's own data.
        AppSettings::instance().setValue("user_database_path", sandbox.storageRoot());
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QString token = sandbox.signIn();
        QVERIFY(!token.isEmpty());
        QVERIFY(RestBuilder::instance().initialize(QStringLiteral("http://127.0.0.1:%1/").arg(sandbox.port()), token));

        DatabaseBackupModuleHost host;
        const QString folder = m_dir.filePath("exported");
        QVERIFY(QDir().mkpath(folder));
        // The file to import comes from an export of the same server, so the import below is
        // accepted on a genuine backup and not on made-up bytes.
        QSignalSpy exported(host.coordinator(), &BackupCoordinator::exportFinished);
        host.coordinator()->exportDatabase(folder);
        QVERIFY(exported.wait(60000));
        QVERIFY(exported[0][0].toBool());
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString backup = QDir(folder).filePath(files[0]);
        backupdialogs::setFileChooser([backup](QWidget*, const QString&, const QString&, const QString&) {
            return backup;
        });

        // The order matters: the server round leaves a restarted server running for the client
        // round to import into, while the client round leaves it stopped, and nothing here would
        // start it again.
        for (const QString& role : {QStringLiteral("server"), QStringLiteral("client")}) {
            if (role == "client") {
                // The server was restarted by the first round; sign in again.
                const QString again = sandbox.signIn();
                QVERIFY(!again.isEmpty());
                RestBuilder::instance().setToken(again);
                AppSettings::instance().setComputerRole("client");
            }
            // The process ids are kept to be compared after the import. The list must not be
            // empty, or the later comparison would succeed without any restart.
            const QList<qint64> before = findLocalServerProcesses();
            QVERIFY(!before.isEmpty());
            // A new recorder in each round starts from zero, so a count of 1 means that this
            // import asked the program to quit.
            EventRecorder quit("EVENT_QUIT_APP");
            MessageBoxScript boxes;
            // Two boxes are expected in each round: the question before the import and the one
            // after it has been accepted.
            boxes.answer(CommonMessageBox::AcceptButton).answer(CommonMessageBox::AcceptButton);
            host.onImportRequested();
            // The import goes on after onImportRequested() has returned, so the test waits for the
            // quit event, which comes last, before it looks at the boxes.
            QVERIFY2(QTest::qWaitFor([&] { return quit.count() == 1; }, 90000), qPrintable(role));
            QCOMPARE(quit.data()[0], QVariant(false));
            QCOMPARE(boxes.boxes().size(), 2);
            QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Import Database"));
            if (role == "server") {
                QCOMPARE(boxes.boxes()[1].title, QStringLiteral("Restart Tessara"));
                QCOMPARE(boxes.boxes()[1].lines.join('\n'),
                         QStringLiteral("Database restored successfully! Do you want to restart Tessara?"));
                QCOMPARE(boxes.boxes()[1].buttons, QStringList{"Yes"});
                QVERIFY(isLocalServerRunning());
                // A running server alone would not prove a restart, since it ran before as well;
                // the changed process ids do.
                QVERIFY(findLocalServerProcesses() != before);
            } else {
                QCOMPARE(boxes.boxes()[1].title, QStringLiteral("Restart QuorServer"));
                QVERIFY(boxes.boxes()[1].lines.join(' ').contains(
                    "Restart QuorServer on the server machine before signing in again"));
                // On a client PC the program starts no server. The import has stopped this one,
                // and it stays down until someone restarts it on its own machine.
                QVERIFY(!isLocalServerRunning());
            }
            QCOMPARE(host.migrationResultText(), QString());
        }
    }

    void failedUploadRestartsNothing()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) {
            return ScriptedReply::json(500, R"({"code":500,"message":"upload refused"})");
        });
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        const QString file = m_dir.filePath("refused.qrdb");
        QVERIFY(writeFile(file, QByteArray(2000, 'f')));
        // Plenty of room (2000 bytes need 6000, about 1.1 trillion are free), so the import gets
        // past the pre-check and fails at the server's refusal.
        backupvolume::setQuery([](const QString&) { return volume(qint64(1) << 40); });
        backupdialogs::setFileChooser([file](QWidget*, const QString&, const QString&, const QString&) {
            return file;
        });
        DatabaseBackupModuleHost host;
        EventRecorder quit("EVENT_QUIT_APP");
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        QSignalSpy finished(host.coordinator(), &BackupCoordinator::importFinished);
        QSignalSpy restart(host.coordinator(), &BackupCoordinator::importRequiresRestart);
        host.onImportRequested();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished[0][0].toBool(), false);
        // Waits past the end of the import, so a restart or a quit that came late would still be
        // caught.
        QTest::qWait(200);
        QCOMPARE(restart.count(), 0);
        QCOMPARE(quit.count(), 0);
        // The single box is the question before the import; the failure opens no second one.
        QCOMPARE(boxes.boxes().size(), 1);
    }

    void exportAsksForAFolder()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) { return ScriptedReply::json(500, R"({"code":500})"); });
        QVERIFY(RestBuilder::instance().initialize(server.baseUrl(), "token"));
        // None of the three levels exists yet, so the host has to create the whole path itself.
        const QString folder = m_dir.filePath("made/on/demand");
        QString start;
        backupdialogs::setFolderChooser([&](QWidget*, const QString& caption, const QString& from) {
            start = caption + " @ " + from;
            return folder;
        });
        DatabaseBackupModuleHost host;
        QSignalSpy finished(host.coordinator(), &BackupCoordinator::exportFinished);
        host.onExportRequested();
        QCOMPARE(start, "Select Export Directory @ " + AppSettings::instance().backupPath());
        // Checked before the export has finished: the folder must be there when
        // onExportRequested() returns.
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(finished.wait(15000));
        // The export fails on the scripted 500, which does not matter here; that the request went
        // out shows that the chosen folder led to an export.
        QVERIFY(countPath(server, "/api/v1/admin/system/backup") >= 1);
    }

    void migrationWindow()
    {
        // The window deletes itself on close, so nothing here deletes it, and the guarded pointer
        // shows when it is gone.
        QPointer<ServerMigrateWidget> window = new ServerMigrateWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        QVERIFY(window->okButton()->isEnabled());
        QCOMPARE(window->okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(window->messageLabel()->text(), QString());
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        const QString longText = QString("A long migration message that goes on and on. ").repeated(3);
        window->setMessage(longText);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        QLabel* label = window->messageLabel();
        QCOMPARE(label->geometry(), QRect(140, 50, 551, 91));
        QVERIFY(label->wordWrap());
        // On one line the text would be wider than the label's 551 pixels, so it has to wrap; the
        // next check then makes sure that the wrapped lines fit into its height of 91.
        QVERIFY(label->fontMetrics().horizontalAdvance(longText) > 551);
        QVERIFY(label->heightForWidth(551) <= 91);
        QCOMPARE(label->alignment(), Qt::Alignment(Qt::AlignCenter));
        window->setOkEnabled(false);
        QVERIFY(!window->okButton()->isEnabled());
        // A disabled button ignores clicks, so it must be enabled again before the click that
        // closes the window.
        window->setOkEnabled(true);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        // The deletion after the close is deferred to the event loop, so the pointer is waited for
        // and not checked at once.
        QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }, 2000));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it is included
// at the end, where the full definition is known.
TESSARA_TEST_MAIN(TestBackupModuleHost)
#include "test_backup_module_host.moc"
