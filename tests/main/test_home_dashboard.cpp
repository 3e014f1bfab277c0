// The home dashboard: the status bar over the real sync engine and the
// stand-in server (online, then offline when the server stops, without any
// user action), the address and role texts, the server icon's popup and
// click, the version and update button, and the tiles taking presses on
// their icons and captions.
#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/AppDialog.h"
#include "app/ModuleRoot.h"
#include "modules/main/MainContentWidget.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainStore.h"
#include "modules/main/MainTypes.h"
#include "modules/main/ServerConnectionPopup.h"
#include "modules/network/NetworkIpSettingsDialog.h"
#include "modules/patient/PatientModuleHost.h"
#include "modules/update/TutorialVideoCard.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"

#include <QEnterEvent>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrl>
#include <QUuid>

using quordb::QuorDBSyncManager;
using namespace tessara::test;

namespace {

// Drives MainContentWidget as a user would and reads the result from its child widgets, found by
// object name. What the widget shows comes from process-wide singletons: AppSettings for role and
// addresses, QuorDBSyncManager for the online state, GlobalConfig for the version. Tests therefore
// set those first, build the widget, then change state or send input and compare texts, style
// sheets and cursors. Dialogs are replaced by runners that record the call, so no modal loop
// blocks a test. Tests that open other modules also need a live ModuleRoot.
QLabel* serverLabel(MainContentWidget& home)
{
    return home.findChild<QLabel*>(QStringLiteral("label"));
}
QLabel* serverIcon(MainContentWidget& home)
{
    return home.findChild<QLabel*>(QStringLiteral("labelServerIcon"));
}

// Sends the event straight to the widget without moving the real pointer. sendEvent returns after
// delivery, so a caller can check the effect on the next line.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}
// Counterpart of enter(), equally synchronous; whatever the widget puts off until later still
// needs a waiting check in the caller.
void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// Logs in as the server's admin and leaves the token and account in the singletons for the sync
// engine and the widget. Success is judged by the user id: a timeout returns early, and a failed
// request leaves the reply empty, so the chained lookups end in toInt() giving 0 and the result is
// false.
bool signInTo(const QuorServerProcess& server)
{
    RestBuilder& builder = RestBuilder::instance();
    builder.initialize(server.baseUrl());
    // Drops a token left from an earlier sign-in, so the login request does not go out under it.
    builder.setToken(QString());
    std::unique_ptr<RestRequest> login(RestApi::login(server.adminAccount(), server.adminPassword()));
    QJsonObject reply;
    bool ended = false;
    QObject::connect(login.get(), &RestRequest::success, [&](const QJsonDocument& document) {
        reply = document.object();
        ended = true;
    });
    // Ends the wait without filling the reply; without this a refused login would take the full
    // ten seconds to be noticed.
    QObject::connect(login.get(), &RestRequest::failed, [&](int, const QString&) { ended = true; });
    // Runs the event loop while waiting, which the network reply needs in order to arrive.
    if (!QTest::qWaitFor([&]() { return ended; }, 10000))
        return false;
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    builder.setToken(data.value(QStringLiteral("accessToken")).toString());
    UserAccount account;
    account.account = server.adminAccount();
    account.uid = data.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toInt();
    GlobalConfig::instance().setCurrentUserAccount(account);
    return account.uid > 0;
}

}  // namespace

// Qt Test calls the private slots in order, once per row where a slot has a _data partner, with
// init() and cleanup() around each run. The widgets are locals of each test, but the singletons
// live on, so a test that changes one affects those after it unless init() or cleanup() resets it.
class TestHomeDashboard : public QObject
{
    Q_OBJECT

private slots:
    // Gives each run the same start: a client PC that is online. The rows that go offline and the
    // test that sets the role to "server" would otherwise leak into the next run.
    void init()
    {
        AppSettings::instance().setComputerRole(QStringLiteral("client"));
        QuorDBSyncManager::instance().setOnline(true);
    }
    // Qt Test also calls this after a failed check, so the address list and version do not outlast
    // a test that returned early.
    void cleanup()
    {
        AppSettings::instance().removeValue(QStringLiteral("user_server_address_list"));
        GlobalConfig::instance().setVersionInfo(VersionInfo());
    }

    void goesOfflineWhenTheServerStops()
    {
        QuorServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(signInTo(server));
        const QUrl url(server.baseUrl());
        // The label shows the first entry without its port, so the server's random or fixed port
        // does not matter to the expected text.
        AppSettings::instance().setServerAddressList({QStringLiteral("%1:%2").arg(url.host()).arg(url.port())});
        QuorDBSyncManager::Timing timing;
        // Short intervals in milliseconds let the engine notice the stopped server soon, rather
        // than at its usual pace.
        timing.healthIntervalMs = 200;
        timing.maxPassDelayMs = 200;
        QuorDBSyncManager& engine = QuorDBSyncManager::instance();
        engine.setTiming(timing);
        QVERIFY(engine.initializeServerCache(server.baseUrl(), QUuid::createUuid().toString(QUuid::WithoutBraces)));

        MainContentWidget home;
        home.resize(1366, 800);
        home.show();
        QLabel* label = serverLabel(home);
        // The engine reports through the event loop, so the text is polled. Once it matches, the
        // style sheets are compared without waiting, which requires text, colour and icon to
        // change together.
        QTRY_COMPARE(label->text(), QStringLiteral("Server IP: 127.0.0.1 · Online"));
        QCOMPARE(label->styleSheet(), QStringLiteral("color: #333333;"));
        QCOMPARE(serverIcon(home)->styleSheet(),
                 QStringLiteral("border-image : url(:/images/icon_leading_server.png);"));

        server.stop();
        // Waits up to 30 seconds instead of the default five, since the change comes when the
        // engine finds out by itself; the test does nothing but stop the server.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Server IP: 127.0.0.1 · Offline"), 30000);
        QCOMPARE(label->styleSheet(), QStringLiteral("color: #888888;"));
        QCOMPARE(serverIcon(home)->styleSheet(),
                 QStringLiteral("border-image : url(:/images/icon_leading_server_gray.png);"));
        // The engine is a singleton that outlives this test, and left running it could change the
        // online state under the tests that follow.
        engine.stop();
    }

    void clientAddressTexts_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("text");
        QTest::newRow("address and port") << QStringList{"192.168.1.20:1234", "10.0.0.1:1"} << true
                                          << "Server IP: 192.168.1.20 · Online";
        QTest::newRow("offline") << QStringList{"192.168.1.20:1234"} << false << "Server IP: 192.168.1.20 · Offline";
        QTest::newRow("no colon") << QStringList{"clinic-server"} << true << "Server IP: clinic-server · Online";
        QTest::newRow("leading colon") << QStringList{":1234"} << true << "Server IP: :1234 · Online";
        QTest::newRow("no entry") << QStringList{} << false << "Server IP: — · Offline";
        QTest::newRow("empty entry") << QStringList{""} << true << "Server IP: — · Online";
    }
    void clientAddressTexts()
    {
        QFETCH(QStringList, addresses);
        QFETCH(bool, online);
        QFETCH(QString, text);
        AppSettings::instance().setServerAddressList(addresses);
        MainContentWidget home;
        // Comes after the widget is built, so in the offline rows the label must follow a change
        // and not just read the state once at construction. The comparison does not wait, so the
        // update has to be immediate.
        QuorDBSyncManager::instance().setOnline(online);
        QCOMPARE(serverLabel(home)->text(), text);
        QCOMPARE(home.role(), ComputerRole::ClientComputer);
        // A plain arrow tells the user that the text takes no clicks on a client PC.
        QCOMPARE(serverLabel(home)->cursor().shape(), Qt::ArrowCursor);
    }

    void serverPcOpensTheNetworkSettings()
    {
        // Must precede the widget, whose text, role and cursor are checked straight after
        // construction.
        AppSettings::instance().setComputerRole(QStringLiteral("server"));
        ModuleRoot root;
        root.initialize();
        MainContentWidget home;
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        // The expected address is asked of the machine running the test, so the check holds on any
        // network, and also without one, where a dash is shown. A server PC shows no online state
        // after it.
        const QString address = AppSettings::instance().localIpv4Address();
        QCOMPARE(serverLabel(home)->text(),
                 QStringLiteral("Server IP: %1").arg(address.isEmpty() ? QStringLiteral("—") : address));
        QCOMPARE(home.role(), ComputerRole::ServerComputer);
        QCOMPARE(serverIcon(home)->cursor().shape(), Qt::PointingHandCursor);

        MessageBoxScript boxes;
        int dialogs = 0;
        // Counts the dialogs instead of running them. The runner holds a reference to a local
        // variable, so it is cleared before the test ends.
        setNetworkIpSettingsDialogRunner([&dialogs](NetworkIpSettingsDialog*) { ++dialogs; });
        QTest::mouseClick(serverLabel(home), Qt::RightButton);
        QCOMPARE(dialogs, 0);
        QTest::mouseClick(serverLabel(home), Qt::LeftButton);
        QTest::mouseClick(serverIcon(home), Qt::LeftButton);
        // One for the label and one for the icon; the right click before them added nothing.
        QCOMPARE(dialogs, 2);
        QCOMPARE(boxes.unexpected(), 0);

        // On a client PC the same clicks do nothing.
        AppSettings::instance().setComputerRole(QStringLiteral("client"));
        // Makes the existing widget take up the new role, so the click below tests a switch from
        // server to client on the same object.
        home.refreshServerStatus();
        QTest::mouseClick(serverLabel(home), Qt::LeftButton);
        setNetworkIpSettingsDialogRunner({});
        QCOMPARE(dialogs, 2);
    }

    void popupFollowsThePointer()
    {
        AppSettings::instance().setServerAddressList({QStringLiteral("10.1.2.3:1234")});
        MainContentWidget home;
        home.resize(1366, 800);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        ServerConnectionPopup* popup = home.connectionPopup();
        QVERIFY(!popup->isVisible());
        enter(serverIcon(home));
        QVERIFY(popup->isVisible());
        QVERIFY(popup->findChild<QLabel*>(QStringLiteral("labelServerIp"))->text().contains("10.1.2.3"));
        leave(serverIcon(home));
        // Hiding is polled while showing is checked at once, because the popup may stay a moment
        // after the pointer leaves. That leeway lets the pointer cross from the icon to the text.
        QTRY_VERIFY(!popup->isVisible());
        enter(serverLabel(home));
        QVERIFY(popup->isVisible());
        // An online change while it is shown refreshes it in place.
        QuorDBSyncManager::instance().setOnline(false);
        // Compared without running the event loop, so the change must reach the open popup during
        // setOnline itself.
        QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("labelStatus"))->text(), QStringLiteral("Disconnected"));
        QVERIFY(popup->isVisible());
        QuorDBSyncManager::instance().setOnline(true);
        leave(serverLabel(home));
        QTRY_VERIFY(!popup->isVisible());

        // With the real pointer: from the icon to the text keeps the popup,
        // leaving both hides it.
        QTest::mouseMove(serverIcon(home), serverIcon(home)->rect().center());
        QTRY_VERIFY(popup->isVisible());
        QTest::mouseMove(serverLabel(home), serverLabel(home)->rect().center());
        // Gives a pending hide, started by leaving the icon, time to run. Checking at once would
        // pass even if the popup were about to vanish.
        QTest::qWait(50);
        QVERIFY(popup->isVisible());
        QTest::mouseMove(&home, QPoint(home.width() / 2, home.height() / 2));
        QTRY_VERIFY(!popup->isVisible());

        enter(serverIcon(home));
        QVERIFY(popup->isVisible());
        // No leave event is sent here: the popup must go with the window even while the pointer
        // still counts as over the icon.
        home.hide();
        QVERIFY(!popup->isVisible());
    }

    void versionAndUpdateButton()
    {
        tessara::test::EventRecorder checks(QStringLiteral("EVENT_CHECK_FOR_UPDATE"));
        MainContentWidget home;
        auto* version = home.findChild<QLabel*>(QStringLiteral("labelVersion"));
        auto* update = home.findChild<QPushButton*>(QStringLiteral("btnVersion"));
        QCOMPARE(GlobalConfig::clientVersion(), QStringLiteral("2.1.0.22"));
        QCOMPARE(version->text(), QStringLiteral("Version: 2.1.0.22"));
        QCOMPARE(update->toolTip(), QStringLiteral("Software upgrade"));
        // No update check has answered yet: no update is claimed.
        const QString grey = QStringLiteral("QPushButton{border-image : url(:/images/icon_leading_update.png);}");
        const QString green = QStringLiteral("QPushButton{border-image : url(:/images/icon_leading_update_checked.png);}");
        QCOMPARE(update->styleSheet(), grey);
        auto restore = qScopeGuard([]() { GlobalConfig::instance().setVersionInfo(VersionInfo()); });
        for (const auto& [named, shown] : {std::pair{"2.1.0.22", grey}, std::pair{"2.1.1.0", green},
                                           std::pair{"2.0.9.1", green}, std::pair{" 2.1.0.22", green},
                                           std::pair{"", grey}}) {
            VersionInfo checked;
            checked.version = QString::fromLatin1(named);
            GlobalConfig::instance().setVersionInfo(checked);
            QCOMPARE(update->styleSheet(), shown);
        }

        update->click();
        // Polls, so the event may arrive through the event loop; the recorder was created before
        // the click in order to catch it.
        QTRY_COMPARE(checks.data().size(), qsizetype(1));
        QCOMPARE(checks.data().first(), QVariant(0));
    }

    void tilesTakePressesOnTheirIconAndCaption_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opens");  // the patient dialog run, or empty for the workspace
        QTest::newRow("new patient") << "newPatientWidget" << "label_5" << "New Patient"
                                     << "LayeredPatientProfileDialog";
        QTest::newRow("patient list") << "patientListWidget" << "label_6" << "Patient List"
                                      << "LayeredPatientListDialog";
        QTest::newRow("quick capture") << "quickCaptureWidget" << "label_7" << "Nimbrel" << "";
    }
    void tilesTakePressesOnTheirIconAndCaption()
    {
        QFETCH(QString, tile);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, opens);
        MainContentWidget home;
        home.resize(1366, 800);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        auto* tileWidget = home.findChild<QWidget*>(tile);
        auto* label = tileWidget->findChild<QLabel*>(caption);
        QCOMPARE(label->text(), text);
        QCOMPARE(tileWidget->cursor().shape(), Qt::PointingHandCursor);
        auto* icon = tileWidget->findChild<QPushButton*>();
        // A disabled button does not act on presses itself, so the tile has to receive them.
        QVERIFY(!icon->isEnabled());
        for (QWidget* part : {static_cast<QWidget*>(label), static_cast<QWidget*>(icon)}) {
            const QPoint centre = part->mapTo(&home, part->rect().center());
            // childAt() passes over children that are transparent for mouse events, but would
            // still return a merely disabled button. Getting the tile at the centre of both parts
            // shows that real presses there reach it.
            QCOMPARE(home.childAt(centre), tileWidget);
        }

        // Without a composition root a press does nothing.
        QVERIFY(ModuleRoot::instance() == nullptr);
        // The widget was built before any root exists and is kept for the second half, so the tile
        // must look the root up when pressed and cope with finding none.
        QTest::mousePress(tileWidget, Qt::LeftButton);
        QTest::mouseRelease(tileWidget, Qt::LeftButton);

        // With one, a press on the icon or the caption opens what the tile names.
        ModuleRoot root;
        root.initialize();
        // The test needs the concrete hosts, for setModalRunner() and store(); a cast that does
        // not fit gives null and fails the check below.
        auto* patients = dynamic_cast<PatientModuleHost*>(root.patientHostPort());
        auto* main = dynamic_cast<MainModuleHost*>(root.mainHostPort());
        QVERIFY(patients && main);
        QStringList run;
        // Records the class name of the dialog and returns at once with 0, the value of
        // QDialog::Rejected, so no dialog waits for input.
        patients->setModalRunner([&run](AppDialog* dialog) {
            run << QString::fromLatin1(dialog->metaObject()->className());
            return 0;
        });
        QCOMPARE(main->store()->shellPage(), int(MainShellPage::None));
        // The icon and the caption let presses through to the tile, which
        // takes them wherever they land on it.
        for (QWidget* part : {static_cast<QWidget*>(label), static_cast<QWidget*>(icon)}) {
            // The event goes directly to the tile, so the point is given in the tile's
            // coordinates; whether the window would route it there was settled by childAt() above.
            const QPoint centre = part->mapTo(tileWidget, part->rect().center());
            QTest::mousePress(tileWidget, Qt::LeftButton, Qt::NoModifier, centre);
            QTest::mouseRelease(tileWidget, Qt::LeftButton, Qt::NoModifier, centre);
        }
        if (opens.isEmpty()) {
            QVERIFY(run.isEmpty());
            QCOMPARE(main->store()->shellPage(), int(MainShellPage::ClinicWorkspace));
        } else {
            // Two entries, one for the press at the caption and one at the icon. Opening a patient
            // dialog must leave the shell page as it was.
            QCOMPARE(run, (QStringList{opens, opens}));
            QCOMPARE(main->store()->shellPage(), int(MainShellPage::None));
        }
    }

    void tutorialCardsFollowTheCatalog()
    {
        MainContentWidget home;
        auto* row = home.findChild<QWidget*>(QStringLiteral("horizontalWidget_3"));
        const QList<TutorialVideoCard*> cards = row->findChildren<TutorialVideoCard*>();
        const QList<TutorialVideoEntry> catalog = buildTutorialVideoCatalog();
        // Compared before the loop, so that at(i) stays within the catalog. The loop then checks
        // the order of the cards as well as their ids.
        QCOMPARE(cards.size(), catalog.size());
        for (int i = 0; i < cards.size(); ++i)
            QCOMPARE(cards.at(i)->entry().id, catalog.at(i).id);
    }
};

TESSARA_TEST_MAIN(TestHomeDashboard)
#include "test_home_dashboard.moc"
