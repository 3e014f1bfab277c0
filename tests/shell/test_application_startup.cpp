#include "ApplicationTestMain.h"
#include "support/LogCapture.h"

#include "app/AppSettings.h"
#include "app/ApplicationSetupView.h"
#include "app/EventManager.h"
#include "app/ModuleRoot.h"
#include "app/WindowActivation.h"
#include "app/ports/LoginHostPort.h"
#include "app/ports/MainHostPort.h"
#include "app/utils/CrashManager.h"
#include "app/utils/SharedMemoryManager.h"
#include "devices/PellixDeviceService.h"
#include "devices/LightManager.h"
#include "devices/PellixDevice.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"
#include "modules/login/LoginWidget.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainView.h"
#include "network/LocalServerManager.h"
#include "support/MessageBoxScript.h"
#include "support/NamedServerAccount.h"
#include "PortPoser.h"
#include "platform/AutostartEntry.h"
#include "platform/FileOwnership.h"
#include "usbproxy/AdbManager.h"
#include "usbproxy/UsbProxyService.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <memory>
#include <QPointer>
#include <QTimer>
#include <QTcpServer>
#include <QHostAddress>

using tessara::test::LogCapture;

namespace {
// The show events the start-up posted, in delivery order.
class ShowRecorder : public QObject
{
public:
    ShowRecorder()
    {
        subscribeEvent(QStringLiteral("EVENT_SHOW_MAIN"), this, &ShowRecorder::onEvent);
        subscribeEvent(QStringLiteral("EVENT_SHOW_LOGIN"), this, &ShowRecorder::onEvent);
    }
    ~ShowRecorder() override
    {
        unsubscribeEvent(QStringLiteral("EVENT_SHOW_MAIN"), this, &ShowRecorder::onEvent);
        unsubscribeEvent(QStringLiteral("EVENT_SHOW_LOGIN"), this, &ShowRecorder::onEvent);
    }
    QStringList names;
    QList<QVariant> payloads;

private:
    void onEvent(const QString& name, const QVariant& data)
    {
        names << name;
        payloads << data;
    }
};

// A login module whose automatic sign-in ends when the test says.
class ScriptedLoginPort : public LoginHostPort
{
public:
    enum Mode { AtOnce, After, Never };
    Mode mode = AtOnce;
    bool result = false;
    int delayMs = 0;
    // A careless module that still holds the completion after a cancel.
    bool keepAfterCancel = false;

    int tries = 0;
    int cancels = 0;
    std::function<void(bool)> kept;
    // Drops a pending completion timer together with the port.
    QObject timerContext;

    void tryAutoLogin(std::function<void(bool)> callback) override
    {
        ++tries;
        kept = std::move(callback);
        if (mode == AtOnce) {
            auto done = std::move(kept);
            kept = nullptr;
            done(result);
        } else if (mode == After) {
            // Precise: a coarse timer of seconds may fire 5 % early.
            QTimer::singleShot(delayMs, Qt::PreciseTimer, &timerContext, [this]() {
                if (kept) {
                    auto done = std::move(kept);
                    kept = nullptr;
                    done(result);
                }
            });
        }
    }
    void cancelAutoLogin() override
    {
        ++cancels;
        if (!keepAfterCancel)
            kept = nullptr;
    }
    void showLoginWindow() override {}
    void hideLoginWindow() override {}
    void signOut() override {}
    void changeServerConfiguration(ComputerRole, const QString&, const QString&) override {}
};

ApplicationSetupView* setupDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* view = qobject_cast<ApplicationSetupView*>(widget);
        if (view && view->isVisible())
            return view;
    }
    return nullptr;
}

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

void deliverEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

class TestApplicationStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The phone proxy runs, but finds no adb: no ADB server is started
        // on this machine by the test.
        UsbProxyService::instance().setAdbFactory([](QObject* parent) {
            return new AdbManager(QStringLiteral("/nonexistent/adb"), AdbManager::Timing(), parent);
        });
    }

    void init()
    {
        // Events a failed case left queued reach no later case.
        QTest::qWait(50);
        AppSettings::instance().setComputerRole(QStringLiteral("client"));
        testApp()->setLoginPort(nullptr);
        testApp()->setAutoLoginWatchdogMs(Application::kAutoLoginWatchdogMs);
    }

    void dialogClosesWhenSignInAndMinimumTimeAreOver_data()
    {
        QTest::addColumn<bool>("withPort");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("watchdogMs");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::addColumn<int>("cancels");
        const int min = ApplicationSetupView::kMinimumShowMs - 50;
        const int max = ApplicationSetupView::kMinimumShowMs + 1500;
        QTest::newRow("no login port") << false << 0 << false << 0 << 30000 << "EVENT_SHOW_LOGIN" << min << max << 0;
        QTest::newRow("fails at once") << true << int(ScriptedLoginPort::AtOnce) << false << 0 << 30000
                                       << "EVENT_SHOW_LOGIN" << min << max << 0;
        QTest::newRow("signed in within 1 s") << true << int(ScriptedLoginPort::After) << true << 500 << 30000
                                              << "EVENT_SHOW_MAIN" << min << max << 0;
        QTest::newRow("signed in after the dialog's signal")
            << true << int(ScriptedLoginPort::After) << true << 3600 << 30000 << "EVENT_SHOW_MAIN" << 3550 << 5500 << 0;
        QTest::newRow("watchdog before the dialog's signal")
            << true << int(ScriptedLoginPort::Never) << false << 0 << 800 << "EVENT_SHOW_LOGIN" << 750 << 2500 << 1;
        QTest::newRow("watchdog after the dialog's signal")
            << true << int(ScriptedLoginPort::Never) << false << 0 << 3600 << "EVENT_SHOW_LOGIN" << 3550 << 5500 << 1;
        QTest::newRow("late sign-in loses to the watchdog")
            << true << int(ScriptedLoginPort::After) << true << 1500 << 800 << "EVENT_SHOW_LOGIN" << 750 << 1450 << 1;
    }
    void dialogClosesWhenSignInAndMinimumTimeAreOver()
    {
        QFETCH(bool, withPort);
        QFETCH(int, mode);
        QFETCH(bool, result);
        QFETCH(int, delayMs);
        QFETCH(int, watchdogMs);
        QFETCH(QString, event);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        QFETCH(int, cancels);

        // Runs before initialize: without a scripted port there is no login
        // port at all.
        QCOMPARE(testApp()->moduleRoot(), nullptr);
        ScriptedLoginPort port;
        port.mode = ScriptedLoginPort::Mode(mode);
        port.result = result;
        port.delayMs = delayMs;
        if (withPort)
            testApp()->setLoginPort(&port);
        testApp()->setAutoLoginWatchdogMs(watchdogMs);

        ShowRecorder shows;
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(testApp()->start());
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QString::number(elapsed)));
        QCOMPARE(port.cancels, cancels);
        QCOMPARE(port.tries, withPort ? 1 : 0);
        QCOMPARE(log.count("auto login watchdog: no completion in 30s, falling back to login window"), cancels);

        QVERIFY(shows.names.isEmpty());  // queued: delivered only by the event loop
        QTRY_COMPARE(shows.names.size(), 1);
        QCOMPARE(shows.names.first(), event);
        if (event == QLatin1String("EVENT_SHOW_LOGIN"))
            QCOMPARE(shows.payloads.first(), QVariant(true));
        else
            QVERIFY(!shows.payloads.first().isValid());

        // A completion that was dropped never arrives later.
        QTest::qWait(qMax(0, delayMs - int(elapsed)) + 100);
        deliverEvents();
        QCOMPARE(shows.names.size(), 1);
    }

    // The whole start-up of a client PC: module root, start-up dialog, the
    // least login module's failed automatic sign-in, then the login window.
    void initializeBuildsTheModulesAndAsksForTheLoginWindow()
    {
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(ModuleRoot::instance(), nullptr);
        QVERIFY(testApp()->initialize());
        QVERIFY2(clock.elapsed() >= ApplicationSetupView::kMinimumShowMs - 50, "the dialog closed too early");
        QVERIFY(testApp()->moduleRoot());
        QCOMPARE(ModuleRoot::instance(), testApp()->moduleRoot());
        QCOMPARE(QApplication::instance()->property("styleSheet").toString(), Application::globalStyleSheet());
        QVERIFY(utils::SharedMemoryManager::instance().isListening());
        QVERIFY(utils::CrashManager::instance().isInitialized());
        QCOMPARE(log.count("QuorServer auto-start skipped: client computer role selected"), 1);
        QCOMPARE(log.count("login tryAutoLogin: 1 0"), 1);
        QCOMPARE(log.count("setup signalInitialized: 1"), 1);

        // The login window shows once the event bus has delivered the request.
        QTRY_VERIFY(findWindowByRole(QApplication::topLevelWidgets(), 1));
        QVERIFY(qobject_cast<LoginWidget*>(findWindowByRole(QApplication::topLevelWidgets(), 1)));
        QVERIFY(!findWindowByRole(QApplication::topLevelWidgets(), 2));
        QVERIFY(!setupDialog());
    }

    void completionAfterTheStartUpChangesNothing()
    {
        ScriptedLoginPort port;
        port.mode = ScriptedLoginPort::Never;
        port.keepAfterCancel = true;
        testApp()->setLoginPort(&port);
        testApp()->setAutoLoginWatchdogMs(300);
        ShowRecorder shows;
        QVERIFY(testApp()->start());
        QVERIFY(port.kept);
        port.kept(true);  // the careless module calls it anyway
        QTRY_COMPARE(shows.names.size(), 1);
        QTest::qWait(100);
        QCOMPARE(shows.names, QStringList{"EVENT_SHOW_LOGIN"});
    }

    void closingTheDialogCancelsThePendingSignIn()
    {
        ScriptedLoginPort port;
        port.mode = ScriptedLoginPort::Never;
        testApp()->setLoginPort(&port);
        ShowRecorder shows;
        QTimer::singleShot(400, []() {
            if (ApplicationSetupView* dialog = setupDialog())
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(testApp()->start());
        QVERIFY(clock.elapsed() < 2500);
        QCOMPARE(port.tries, 1);
        QCOMPARE(port.cancels, 1);
        QVERIFY(!port.kept);
        QTRY_COMPARE(shows.names, QStringList{"EVENT_SHOW_LOGIN"});
    }

    // A "server" PC whose local server cannot start: no window is requested
    // and the user is told; the proxy and sign-in steps still ran.
    void serverThatDoesNotComeUpFailsTheStartUp()
    {
        AppSettings::instance().setComputerRole(QStringLiteral("server"));
        ScriptedLoginPort port;
        testApp()->setLoginPort(&port);
        tessara::test::MessageBoxScript boxes;
        boxes.answer(4);
        ShowRecorder shows;
        LogCapture log;
        QVERIFY(!testApp()->start());
        QCOMPARE(port.tries, 1);
        QCOMPARE(log.count("QuorServer auto-start skipped"), 0);
        QVERIFY(log.count("QuorServer not found:") == 1);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QStringLiteral("Tessara"));
        QCOMPARE(boxes.boxes().first().lines,
                 QStringList{QStringLiteral("Update server failed, please restart the application.")});
        QCOMPARE(boxes.boxes().first().buttonMask, 4);
        QTest::qWait(100);
        deliverEvents();
        QVERIFY(shows.names.isEmpty());
    }

    // A "server" PC whose local server belongs to another account (here the
    // installation names it), or to nobody (the installation of the server
    // PC names no account): this account is told whose server it is, that
    // that server is not running (nobody listens on its port), or how to
    // name the account, and goes on to the login window with the server as
    // it runs; it neither prepares nor starts one of its own, and an
    // automatic start it still has from before goes. Where a program of
    // another account than the server's holds the port, whatever it is
    // called, the user is told so plainly, the named account included, and
    // nothing is started.
    void serverOfAnotherAccountOrNobodyIsLeftAlone_data()
    {
        QTest::addColumn<QString>("account");  // "@poser": the poser's account; "@self": this one
        QTest::addColumn<QString>("installRole");
        QTest::addColumn<bool>("poser");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("notice");  // which: other, not running, taken, no account
        QTest::addColumn<bool>("autostartGoes");
        const QString other = "QuorServer auto-start skipped: the local server belongs to the account ";
        const QString taken = "QuorServer auto-start skipped: a program of the account "
                              + platform::accountName(tessara::test::PortPoser::kAccount)
                              + " holds the local server's port";
        QTest::newRow("another account, its server not running")
            << "clinic-server" << "" << false << other + "clinic-server" << "not running" << true;
        QTest::newRow("another account, its server running")
            << "@poser" << "" << true << other + platform::accountName(tessara::test::PortPoser::kAccount) << "other"
            << true;
        QTest::newRow("a third account's program on the port")
            << "clinic-server" << "" << true << taken << "taken" << true;
        QTest::newRow("this account, another's program on the port") << "@self" << "server" << true << taken << "taken"
                                                                      << false;
        QTest::newRow("nobody") << "" << "server" << false
                                << "QuorServer auto-start skipped: this server PC names no server account"
                                << "no account" << true;
    }
    void serverOfAnotherAccountOrNobodyIsLeftAlone()
    {
        QFETCH(QString, account);
        QFETCH(QString, installRole);
        QFETCH(bool, poser);
        QFETCH(QString, logged);
        QFETCH(QString, notice);
        QFETCH(bool, autostartGoes);
        const QString poserAccount = platform::accountName(tessara::test::PortPoser::kAccount);
        if (account == "@poser")
            account = poserAccount;
        else if (account == "@self")
            account = platform::accountName(platform::currentAccount());
        const LocalServerOptions saved = localServerOptions();
        LocalServerOptions options = saved;
        options.port = freePort();
        setLocalServerOptions(options);
        std::unique_ptr<tessara::test::PortPoser> listener;
        if (poser) {
            listener = std::make_unique<tessara::test::PortPoser>(options.port);
            QVERIFY2(listener->start(), "runs as root only");
        }
        auto named = std::make_unique<tessara::test::NamedServerAccount>(account, installRole);
        // An automatic start from an earlier version, whose server now ends at once.
        const platform::AutostartEntry entry(QStringLiteral("QuorServer"));
        QVERIFY(entry.write("/opt/tessara/server/QuorServer", {"-config", "/nonexistent/app.yaml"}, "/"));
        AppSettings::instance().setComputerRole(QStringLiteral("server"));
        ScriptedLoginPort port;
        testApp()->setLoginPort(&port);
        tessara::test::MessageBoxScript boxes;
        boxes.answer(4);
        ShowRecorder shows;
        LogCapture log;
        const bool started = testApp()->start();
        const QString expected = notice == "other"         ? localServerOtherAccountNotice(account)
                                 : notice == "not running" ? localServerNotRunningNotice(account)
                                 : notice == "taken"       ? localServerPortTakenNotice(poserAccount)
                                                           : localServerNoAccountNotice();
        named.reset();
        setLocalServerOptions(saved);
        const bool autostartLeft = entry.exists();
        entry.remove();
        QVERIFY(started);
        QCOMPARE(port.tries, 1);
        QCOMPARE(log.count("QuorServer not found:"), 0);
        QCOMPARE(log.count("Update server failed"), 0);
        QCOMPARE(log.count(logged), 1);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QStringLiteral("Tessara"));
        QCOMPARE(boxes.boxes().first().lines.join(' '), expected);
        if (notice != "no account")
            QVERIFY(expected.contains("\"" + (notice == "taken" ? poserAccount : account) + "\""));
        QCOMPARE(autostartLeft, !autostartGoes);
        QTRY_COMPARE(shows.names, QStringList{"EVENT_SHOW_LOGIN"});
        QVERIFY(!QFileInfo::exists(AppSettings::instance().serverConfigFolder() + "/app.yaml"));
        if (listener)
            QCOMPARE(listener->requests(), QStringList());
    }

    void clientPcNeverNeedsAServer()
    {
        AppSettings::instance().setComputerRole(QStringLiteral("Server"));  // not exactly "server"
        ScriptedLoginPort port;
        testApp()->setLoginPort(&port);
        tessara::test::MessageBoxScript boxes;
        LogCapture log;
        QVERIFY(testApp()->start());
        QCOMPARE(log.count("QuorServer auto-start skipped: client computer role selected"), 1);
        QVERIFY(boxes.boxes().isEmpty());
    }

    // Last: the quit handler stops the services for good.
    void quitStopsTheServicesInOrder()
    {
        QVERIFY(testApp()->moduleRoot());
        auto* mainHost = dynamic_cast<MainModuleHost*>(testApp()->moduleRoot()->mainHostPort());
        QVERIFY(mainHost);
        mainHost->showMainWindow();
        QPointer<MainView> view = mainHost->mainView();
        QVERIFY(view);
        QVERIFY(UsbProxyService::instance().isInitialized());
        QVERIFY(utils::CrashManager::instance().isInitialized());
        QVERIFY(utils::SharedMemoryManager::instance().isListening());

        // When the light device is stopped, the main view may already close,
        // and the proxy, the crash collector and the single-instance server
        // are still up.
        QStringList stateAtDeviceStop;
        // A simulated radio: the quit must end the worker thread whatever
        // the backend.
        LightManager::setBackendFactory([] { return new SimulatedBluetoothBackend; });
        PellixDeviceService::instance().shutdown();
        PellixDevice* device = PellixDeviceService::instance().ensureDevice();
        LightManager::setBackendFactory({});
        QPointer<QThread> workerThread = device->manager()->workerThread();
        QVERIFY(workerThread && workerThread->isRunning());
        connect(device, &QObject::destroyed, this, [&]() {
            stateAtDeviceStop << QString::number(view->isCloseAllowed())
                              << QString::number(UsbProxyService::instance().isInitialized())
                              << QString::number(utils::CrashManager::instance().isInitialized())
                              << QString::number(utils::SharedMemoryManager::instance().isListening());
        });

        LogCapture log;
        bool quitCalled = false;
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [&]() { quitCalled = true; });
        QTimer::singleShot(0, []() { EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP")); });
        // The quit handler ends the event loop it runs in; a missing one ends
        // it with 99 after a while.
        QTimer::singleShot(5000, []() { QCoreApplication::exit(99); });
        const int result = QCoreApplication::exec();
        QCOMPARE(result, 0);
        QVERIFY(quitCalled);

        QCOMPARE(stateAtDeviceStop, (QStringList{"1", "1", "1", "1"}));
        QVERIFY(!PellixDeviceService::instance().hasDevice());
        QVERIFY2(workerThread.isNull(), "the quit left the Bluetooth worker thread running");
        QVERIFY(!UsbProxyService::instance().isInitialized());
        QVERIFY(!utils::CrashManager::instance().isInitialized());
        QVERIFY(!utils::SharedMemoryManager::instance().isListening());
        const int proxy = log.indexOf("Cleaning up USB Proxy Service");
        const int crash = log.indexOf("Quit: crash collector shut down");
        const int release = log.indexOf("Quit: single-instance server released");
        QVERIFY(proxy >= 0 && proxy < crash && crash < release);
        // The main view closes without its leave confirmation; modules stay.
        QVERIFY(view && view->close());
        QVERIFY(testApp()->moduleRoot());
    }
};

TESSARA_APPLICATION_TEST_MAIN(TestApplicationStartup)
#include "test_application_startup.moc"
