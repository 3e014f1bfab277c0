// The tools module host: the fixed creation order of its hosts, services and
// bridges and their reverse destruction, the routing of every menu action,
// and the driver setup launcher with the real user operation log.
#include "ModalCloser.h"

#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/utils/UserLogManager.h"
#include "modules/main/TitleMenu.h"
#include "modules/network/NetworkIpSettingsDialog.h"
#include "modules/preferences/PreferencesIdleService.h"
#include "modules/preferences/PreferencesModuleHost.h"
#include "modules/favorite/FavoriteLegacyEventBridge.h"
#include "modules/template/DiagnosticTemplateModuleHost.h"
#include "modules/favorite/FavoriteModuleHost.h"
#include "modules/report/ReportModuleHost.h"
#include "devices/RndisDeviceService.h"
#include "modules/update/VersionModuleHost.h"
#include "modules/report/ReportLegacyEventBridge.h"
#include "devices/RndisLegacyEventBridge.h"
#include "modules/template/TemplateLegacyEventBridge.h"
#include "modules/tools/ToolsModuleHost.h"
#include "modules/wifi/WifiModuleHost.h"
#include "modules/update/VersionCheckService.h"
#include "modules/update/VersionLegacyEventBridge.h"
#include "platform/ElevatedProgramStarter.h"
#include "database/CacheFixture.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

using namespace tessara::test;

namespace {

// Launches nothing: it records each request and answers with accept. Entries at the same index in
// programs and folders belong to the same call.
class RecordingStarter : public platform::ElevatedProgramStarter
{
public:
    bool startDetached(const QString& program, const QString& workingDirectory) override
    {
        programs.append(program);
        folders.append(workingDirectory);
        return accept;
    }
    bool accept = true;
    QStringList programs;
    QStringList folders;
};

// The folder lies beside the test executable. driverSetup creates it for the rows that need an
// installed setup program, and cleanup() removes it so that the next row starts without one.
QString setupFolder()
{
    return QCoreApplication::applicationDirPath() + "/prerequisites";
}

// A log file that is missing or can't be opened gives an empty list, the same as an empty file.
// Skipping empty parts drops the piece after the last newline, so one logged line counts as 1 and
// not 2.
QStringList logLines()
{
    QFile file(utils::UserLogManager::instance().currentFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

// Most tests build their own ToolsModuleHost on the stack, but the log, the elevated starter and
// GlobalConfig are shared by the whole process. What a test changes there must be put back before
// the next one, by cleanup() or by a scope guard.
class TestToolsModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(utils::UserLogManager::instance().initialize(QDir::homePath() + "/logs", 1 << 20, 30));
    }

    // Qt Test runs this after each test function and after each data row, which is why the tests
    // can compare the log with an exact number of lines.
    void cleanup()
    {
        QDir(setupFolder()).removeRecursively();
        // The starter registered by driverSetup is a local that has ended by now, so the pointer
        // must be dropped before another test opens a tool.
        platform::ElevatedProgramStarter::setInstance(nullptr);
        QFile::remove(utils::UserLogManager::instance().currentFile());
        // Objects released with deleteLater() are destroyed here, so that none of them is left for
        // the next test to find among the top-level widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Reads the creation order from ownedObjects(), checks the links between the objects, then
    // deletes the host and records the order in which destroyed() arrives.
    void createsInOrderAndDestroysInReverse()
    {
        auto* host = new ToolsModuleHost;
        const QList<QObject*> owned = host->ownedObjects();
        QStringList created;
        // Each object must be a child of the host. QObject alone deletes its children in list
        // order, first made first, so the reverse order checked at the end has to come from the
        // host's own destruction.
        for (QObject* object : owned) {
            created << QString::fromLatin1(object->metaObject()->className());
            QCOMPARE(object->parent(), host);
        }
        // The list is exact: adding, removing or moving an owned object means changing it here. It
        // also gives the expected destruction order, which begins with RndisLegacyEventBridge and
        // ends with FavoriteModuleHost.
        const QStringList expected{
            "FavoriteModuleHost",       "DiagnosticTemplateModuleHost", "PreferencesIdleService",
            "PreferencesModuleHost",    "VersionCheckService",          "VersionModuleHost",
            "ReportModuleHost",         "RndisDeviceService",           "BindingModuleHost",
            "DatabaseBackupModuleHost", "WifiModuleHost",               "NetworkModuleHost",
            "FavoriteLegacyEventBridge", "TemplateLegacyEventBridge",   "VersionLegacyEventBridge",
            "ReportLegacyEventBridge",  "RndisLegacyEventBridge"};
        QCOMPARE(created, expected);
        // The children list is in creation order as well: nothing else was
        // made between them.
        QCOMPARE(host->children().mid(0, owned.size()), owned);

        // Each bridge and the preferences host got its partner, the version
        // service its host, and the idle watch runs.
        QCOMPARE(host->preferencesHost()->idleService(), host->idleService());
        QCOMPARE(host->favoriteBridge()->target(), host->favoriteHost());
        QCOMPARE(host->templateBridge()->target(), host->templateHost());
        QCOMPARE(host->reportBridge()->target(), host->reportHost());
        QCOMPARE(host->rndisBridge()->target(), host->rndisService());
        QCOMPARE(host->versionBridge()->service(), host->versionService());
        QCOMPARE(host->versionBridge()->host(), host->versionHost());
        QCOMPARE(host->versionService()->moduleHost(), host->versionHost());
        QVERIFY(host->idleService()->isStarted());

        QStringList destroyed;
        for (int i = 0; i < owned.size(); ++i) {
            // The name is taken while the object is whole. When destroyed() is emitted the derived
            // parts are already gone, and metaObject() would name only QObject.
            const QString name = created.at(i);
            connect(owned.at(i), &QObject::destroyed, this, [&destroyed, name]() { destroyed << name; });
        }
        // The host is on the heap so that it can be deleted here, while the destroyed list still
        // exists for the connected lambdas to write to.
        delete host;
        QStringList reversed(expected.crbegin(), expected.crend());
        QCOMPARE(destroyed, reversed);
    }

    // The actions are plain integers so that values such as 0, 23 and -1 can be cast to the enum
    // and sent through openTool() as well.
    void actionsOutsideTheToolsOpenNothing_data()
    {
        QTest::addColumn<int>("action");
        // Handled before the tools module.
        QTest::newRow("new patient") << 1;
        QTest::newRow("patient list") << 2;
        QTest::newRow("user management") << 8;
        QTest::newRow("my account") << 17;
        QTest::newRow("quick capture") << 18;
        // Without meaning.
        QTest::newRow("3") << 3;
        QTest::newRow("7") << 7;
        QTest::newRow("10") << 10;
        QTest::newRow("0") << 0;
        QTest::newRow("23") << 23;
        QTest::newRow("negative") << -1;
    }
    void actionsOutsideTheToolsOpenNothing()
    {
        QFETCH(int, action);
        ToolsModuleHost host;
        MessageBoxScript boxes;
        ModalCloser modals;
        // Widgets that exist already are remembered, so that only a new and visible window fails
        // the row.
        const QWidgetList before = QApplication::topLevelWidgets();
        host.openTool(static_cast<ToolTipsActionType>(action));
        // Gives a window opened through the event loop time to appear, and the closer, which ticks
        // every 10 ms, several chances to record it.
        QTest::qWait(50);
        QVERIFY(boxes.boxes().isEmpty());
        QVERIFY(modals.closed().isEmpty());
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY2(before.contains(widget) || !widget->isVisible(), widget->metaObject()->className());
        QVERIFY(logLines().isEmpty());
    }

    // A row fills either box or window, and the empty one tells the test which kind of result to
    // expect. Only the drivers row expects a message box.
    void everyToolOpensItsWindow_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("box");     // title of the box shown, or empty
        QTest::addColumn<QString>("window");  // class of the modal window run, or empty
        QTest::newRow("preferences") << 4 << "" << "PreferencesWindow";
        QTest::newRow("templates") << 5 << "" << "DiagnosticTemplateList";
        QTest::newRow("report settings") << 6 << "" << "ReportSettingView";
        // 9, the Database Manager, talks to the server as it opens; its
        // opening is tested with a server in tests/backup.
        QTest::newRow("firmware") << 11 << "" << "NimbrelUpgradeWidget";
        QTest::newRow("favorites") << 13 << "" << "FavoriteWidget";
        QTest::newRow("instructions") << 14 << "" << "InstructionForUseWidget";
        QTest::newRow("check for update") << 15 << "" << "ProgramVersionView";
        QTest::newRow("about") << 16 << "" << "AboutWidget";
        QTest::newRow("data sync guide") << 19 << "" << "QuickGuideWidget";
        QTest::newRow("drivers") << 20 << "Install Drivers" << "";
        QTest::newRow("device binding") << 21 << "" << "DeviceBindingWidget";
        QTest::newRow("IP settings") << 22 << "" << "NetworkIpSettingsDialog";
    }
    void everyToolOpensItsWindow()
    {
        QFETCH(int, action);
        QFETCH(QString, box);
        QFETCH(QString, window);
        // The template list and the favourites window read the signed-in
        // user's rows from the cache as they open.
        QTemporaryDir cacheDir;
        // Rows 5 and 13 are the templates and the favorites; the other rows open without a cache
        // or a user set here.
        if (action == 5 || action == 13) {
            QVERIFY(cachefixture::openMigratedCache(cacheDir.path()));
            UserAccount user;
            user.account = QStringLiteral("doc");
            user.uid = 7;
            GlobalConfig::instance().setCurrentUserAccount(user);
        }
        // Locals end in reverse order, so the host goes first, then the cache is closed, and only
        // then is its temporary folder removed. The guard is set for the rows without a cache too.
        const auto closeCache = qScopeGuard([] { cachefixture::db().close(); });
        ToolsModuleHost host;
        MessageBoxScript boxes;
        // One answer is queued for each of the two rounds: the first here, the second in the loop
        // after round 0.
        if (!box.isEmpty())
            boxes.answer(CommonMessageBox::AcceptButton);
        ModalCloser modals;
        // Twice: a modal tool is a new window each time and gone afterwards.
        for (int round = 0; round < 2; ++round) {
            host.openTool(static_cast<ToolTipsActionType>(action));
            if (!box.isEmpty() && round == 0)
                boxes.answer(CommonMessageBox::AcceptButton);
        }
        // Runs the pending deferred deletions, so that a dialog released with deleteLater() is
        // gone before the QPointers are checked for null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (box.isEmpty()) {
            QVERIFY(boxes.boxes().isEmpty());
            // One entry is expected for each round, so the about row must give AboutWidget twice.
            // A tool that kept its first window open or reused it would fail here or at the null
            // check below.
            QCOMPARE(modals.closed(), (QStringList{window, window}));
            for (const QPointer<QDialog>& dialog : modals.dialogs())
                QVERIFY(dialog.isNull());
        } else {
            QVERIFY(modals.closed().isEmpty());
            QCOMPARE(boxes.boxes().size(), qsizetype(2));
            QCOMPARE(boxes.boxes().first().title, box);
        }
        QCOMPARE(boxes.unexpected(), 0);
    }

    // Data Sync Settings starts the wizard, whose first page comes a moment
    // later; closing it ends the wizard.
    void dataSyncSettingsOpensTheWizard()
    {
        ToolsModuleHost host;
        MessageBoxScript boxes;
        ModalCloser modals;
        host.openTool(ToolTipsActionType(12));
        // The wizard counts as running as soon as openTool() returns, before its first page is
        // there to be closed.
        QVERIFY(host.wifiHost()->isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(modals.closed(), QStringList{QStringLiteral("CableDataSyncWidget")}, 3000);
        // The closer rejects the page from its timer, and the wizard may end a little later, so
        // this is polled as well.
        QTRY_VERIFY_WITH_TIMEOUT(!host.wifiHost()->isRunning(), 3000);
        QVERIFY(boxes.boxes().isEmpty());
    }

    // Sends the same choice twice, before and after a ModuleRoot is set up, so that the root is
    // the only difference between the two results.
    void menuChoicesReachTheToolsThroughTheRoot()
    {
        MessageBoxScript boxes;
        ModalCloser modals;
        // Without a composition root a choice does nothing.
        dispatchTitleMenuAction(ToolTipsActionType::About);
        QVERIFY(modals.closed().isEmpty());

        ModuleRoot root;
        root.initialize();
        // Shows that the port leads to the real tools host.
        QVERIFY(dynamic_cast<ToolsModuleHost*>(root.toolsHostPort()));
        dispatchTitleMenuAction(ToolTipsActionType::About);
        // No wait is needed, because the dispatch returns after the modal window has closed. The
        // single entry also confirms that the first dispatch opened nothing.
        QCOMPARE(modals.closed(), QStringList{QStringLiteral("AboutWidget")});
        QVERIFY(boxes.boxes().isEmpty());
        QCOMPARE(boxes.unexpected(), 0);
    }

    void checkForUpdateOpensTheWindowOfTheKnownVersion_data()
    {
        QTest::addColumn<QString>("newest");  // the version a check named; empty: no check has answered
        QTest::addColumn<bool>("offer");
        QTest::newRow("no check yet") << "" << false;
        QTest::newRow("same version") << "2.1.0.22" << false;
        QTest::newRow("older version") << "2.0.9.1" << true;
        QTest::newRow("newer version") << "2.1.1.0" << true;
    }
    void checkForUpdateOpensTheWindowOfTheKnownVersion()
    {
        QFETCH(QString, newest);
        QFETCH(bool, offer);
        VersionInfo info;
        info.version = newest;
        GlobalConfig::instance().setVersionInfo(info);
        // GlobalConfig outlives the row, so the version is reset even when a check fails and
        // returns early.
        auto restore = qScopeGuard([]() { GlobalConfig::instance().setVersionInfo(VersionInfo()); });
        ToolsModuleHost host;
        QStringList opened;
        // A timer of its own is used here, which records the active modal dialog at every tick and
        // makes no exception for message boxes. A second dialog of any class would lengthen the
        // list and fail the comparison.
        QTimer closer;
        closer.setInterval(10);
        // The lambda writes to opened by reference. That list is declared before the timer and so
        // outlives it.
        connect(&closer, &QTimer::timeout, [&opened] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened << QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        closer.start();
        host.openTool(ToolTipsActionType::CheckForUpdate);
        QCOMPARE(opened, QStringList{offer ? QStringLiteral("ProgramUpdateView") : QStringLiteral("ProgramVersionView")});
    }

    void networkSettingsOpenThroughTheNetworkModule()
    {
        ToolsModuleHost host;
        MessageBoxScript boxes;
        QStringList titles;
        // The runner is handed the dialog and returns without running it, so nothing blocks and no
        // ModalCloser is needed. It reads the title from the label by its object name, which must
        // stay titleLabel.
        setNetworkIpSettingsDialogRunner([&titles](NetworkIpSettingsDialog* dialog) {
            titles << dialog->findChild<QLabel*>(QStringLiteral("titleLabel"))->text();
        });
        host.openNetworkSettings();
        // The runner holds a reference to the local titles list, so it has to be cleared before
        // this function ends.
        setNetworkIpSettingsDialogRunner({});
        QCOMPARE(titles, QStringList{QStringLiteral("IP Settings")});
        QVERIFY(boxes.boxes().isEmpty());
    }

    // The "not installed" row keeps startAccepted true, so its failure can only come from the
    // missing program. An empty message means that no box is expected.
    void driverSetup_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("startAccepted");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("not installed")
            << false << true << "Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT."
            << "Failed to install device driver — Failed";
        QTest::newRow("elevation declined")
            << true << false << "Failed to start Tessara Prerequisites Setup with administrator privileges."
            << "Failed to install device driver — Failed";
        QTest::newRow("started") << true << true << "" << "Installed device driver — Success";
    }
    void driverSetup()
    {
        QFETCH(bool, installed);
        QFETCH(bool, startAccepted);
        QFETCH(QString, message);
        QFETCH(QString, logLine);
        const QString setup = setupFolder() + "/Tessara_Driver_Setup.exe";
        if (installed) {
            QVERIFY(QDir().mkpath(setupFolder()));
            // An empty file is enough, since the launcher only has to find it and the recording
            // starter never runs it. The file is closed at the end of this block, before the tool
            // opens.
            QFile file(setup);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        RecordingStarter starter;
        starter.accept = startAccepted;
        // Registered before the tool opens, so that the request reaches the recorder and no real
        // elevation prompt can appear.
        platform::ElevatedProgramStarter::setInstance(&starter);

        ToolsModuleHost host;
        MessageBoxScript boxes;
        // The answer has to be queued beforehand, because the box is shown and answered while
        // openTool() is still running.
        if (!message.isEmpty())
            boxes.answer(CommonMessageBox::AcceptButton);
        host.openTool(ToolTipsActionType::InstallDrivers);

        QCOMPARE(boxes.unexpected(), 0);
        if (message.isEmpty()) {
            QVERIFY(boxes.boxes().isEmpty());
        } else {
            QCOMPARE(boxes.boxes().size(), qsizetype(1));
            const MessageBoxScript::Box& shown = boxes.boxes().first();
            QCOMPARE(shown.title, QStringLiteral("Install Drivers"));
            QCOMPARE(shown.lines.join(' '), message);
            QCOMPARE(shown.buttons, QStringList{"OK"});
        }
        // Started elevated from its own folder, and only when it exists.
        QCOMPARE(starter.programs, installed ? QStringList{QDir::toNativeSeparators(setup)} : QStringList());
        if (installed)
            QCOMPARE(starter.folders, QStringList{QDir::toNativeSeparators(setupFolder())});
        const QStringList lines = logLines();
        // Success and failure both leave exactly one line. Only its ending is compared, so
        // whatever the log writes in front of the message does not matter.
        QCOMPARE(lines.size(), qsizetype(1));
        QVERIFY2(lines.first().endsWith(logLine), qPrintable(lines.first()));
    }
};

TESSARA_TEST_MAIN(TestToolsModule)
#include "test_tools_module.moc"
