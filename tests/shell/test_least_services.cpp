/*
 * Checks the light service, the USB proxy service, the Chromium sandbox policy and the test for a
 * root process. Both services are reached through process-wide instances, so their state outlives
 * a single test, and the tests begin and end by shutting down or reconfiguring what they use. The
 * proxy tests first write the program settings file, then call initialize() and read the resulting
 * ports and URL back from the service. Table-driven tests get their rows from a function of the
 * same name ending in _data.
 */
#include "app/AppSettings.h"
#include "shell/ProcessEnvironment.h"
#include "devices/PellixDeviceService.h"
#include "devices/LightManager.h"
#include "devices/PellixDevice.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"
#include "support/TestMain.h"
#include "usbproxy/AdbManager.h"
#include "usbproxy/UsbProxyService.h"

#include <QFile>
#include <QPointer>
#include <QThread>
#include <QFileInfo>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryFile>

namespace {
// The program settings file beside the test program ("Tessara.exe.ini").
void writeProgramSettings(const QMap<QString, QVariant>& values)
{
    const QString path = AppSettings::instance().programSettingsFilePath();
    // Keys written by an earlier test would otherwise stay in the file and mix with the given
    // values.
    QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
}
}  // namespace

class TestLeastServices : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row, even when a failed check has left the
    // test early, so a running proxy or an old settings file does not reach the next one.
    void cleanup()
    {
        UsbProxyService::instance().shutdown();
        QFile::remove(AppSettings::instance().programSettingsFilePath());
    }

    // Shutting the light service down deletes its device, whose manager ends
    // the Bluetooth worker thread; a later discovery request makes a new one.
    void shutdownEndsTheWorkerThreadAndDiscoveryStartsAgain()
    {
        // Set before discovery is requested, so that the manager made for it works on the
        // simulated backend and not on real Bluetooth hardware.
        LightManager::setBackendFactory([] { return new SimulatedBluetoothBackend; });
        PellixDeviceService& service = PellixDeviceService::instance();
        // Starts from a service without a device, whatever used the shared instance before.
        service.shutdown();
        service.startDiscoveryIfIdle();
        QVERIFY(service.hasDevice());
        // QPointer turns null when the thread object is destroyed, so the later check never
        // touches freed memory.
        QPointer<QThread> thread = service.device()->manager()->workerThread();
        QVERIFY(thread && thread->isRunning());
        QVERIFY(service.isScanning());
        service.shutdown();
        QVERIFY(!service.hasDevice());
        QVERIFY(!service.isScanning());
        // Nothing runs between shutdown() and this check, so the thread must already be gone when
        // shutdown() returns.
        QVERIFY2(thread.isNull(), "the worker thread was not ended and deleted");
        service.shutdown();  // nothing held: nothing happens
        QVERIFY(!service.hasDevice());
        service.startDiscoveryIfIdle();
        QVERIFY(service.hasDevice());
        service.shutdown();
        LightManager::setBackendFactory({});
    }

    void serverUrlFollowsRoleAndFirstAddress_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("url");
        QTest::newRow("server keeps only the port") << "server" << QStringList{"192.168.1.20:8088"}
                                                    << "http://localhost:8088";
        QTest::newRow("server without port") << "server" << QStringList{"10.0.0.5"} << "http://localhost:1234";
        QTest::newRow("client with scheme and blanks") << "client" << QStringList{" https://10.0.0.5:1234 ", "x:1"}
                                                       << "http://10.0.0.5:1234";
        // No default port is added for a client, unlike the server row above.
        QTest::newRow("client without port") << "client" << QStringList{"10.0.0.5"} << "http://10.0.0.5";
        QTest::newRow("no address") << "client" << QStringList{} << "http://localhost:1234";
        QTest::newRow("unknown role is client") << "" << QStringList{"http://10.1.1.1:99"} << "http://10.1.1.1:99";
        QTest::newRow("role case matters") << "Server" << QStringList{"10.1.1.1:99"} << "http://10.1.1.1:99";
    }
    void serverUrlFollowsRoleAndFirstAddress()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, addresses);
        QFETCH(QString, url);
        QCOMPARE(UsbProxyService::resolveServerUrl(role, addresses), url);
    }

    void initializeReadsTheProgramSettings()
    {
        // Port 0 lets the system pick a free port. The probe must close before initialize(), or
        // the proxy could not listen on that number.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const int listenPort = probe.serverPort();
        probe.close();
        writeProgramSettings({{"usbproxy/listenPort", listenPort}, {"usbproxy/phonePort", 20002}});
        // Role and address list go in before initialize(), which derives the server URL from them.
        AppSettings::instance().setComputerRole(QStringLiteral("client"));
        AppSettings::instance().setServerAddressList({QStringLiteral("10.0.0.7:1234")});
        UsbProxyService& proxy = UsbProxyService::instance();
        // No adb here: the proxy runs, no phone is ever found.
        proxy.setAdbFactory([](QObject* parent) {
            return new AdbManager(QStringLiteral("/nonexistent/adb"), AdbManager::Timing(), parent);
        });
        QVERIFY(!proxy.isInitialized());
        QVERIFY(proxy.initialize());
        QVERIFY(proxy.isInitialized());
        QVERIFY(proxy.isRunning());
        QCOMPARE(proxy.listenPort(), listenPort);
        QCOMPARE(proxy.phonePort(), 20002);
        QCOMPARE(proxy.serverUrl(), QStringLiteral("http://10.0.0.7:1234"));

        // The expected message has to be announced before the call. A repeated initialize() only
        // warns and still returns true.
        QTest::ignoreMessage(QtWarningMsg, "UsbProxyService already initialized");
        QVERIFY(proxy.initialize());

        QTest::ignoreMessage(QtInfoMsg, "Cleaning up USB Proxy Service");
        proxy.shutdown();
        QVERIFY(!proxy.isInitialized());
        QVERIFY(!proxy.isRunning());
        proxy.shutdown();  // a second shutdown logs nothing (ignoreMessage would fail on a repeat)
        proxy.setAdbFactory({});
    }

    void disabledProxyCountsAsInitialised()
    {
        writeProgramSettings({{"usbproxy/enabled", false}});
        AppSettings::instance().setServerAddressList({});
        UsbProxyService& proxy = UsbProxyService::instance();
        // The URL is resolved before the disabled switch ends the start, so the fallback warning
        // appears even here.
        QTest::ignoreMessage(QtWarningMsg, "No server address configured, using default: http://localhost:1234");
        QTest::ignoreMessage(QtInfoMsg, "USB Proxy service is disabled in config");
        // False means that no proxy was started, while isInitialized() still reports true; the two
        // answers must not be taken for one another.
        QVERIFY(!proxy.initialize());
        QVERIFY(proxy.isInitialized());
        // The file holds neither port, so both fall back to 19888.
        QCOMPARE(proxy.listenPort(), 19888);
        QCOMPARE(proxy.phonePort(), 19888);
    }

    void chromiumSandboxIsDroppedOnlyForRoot_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The whole value is replaced, not extended: "--enable-logging" is lost.
        QTest::newRow("root replaces") << true << QByteArray("--enable-logging") << QByteArray("--no-sandbox");
        QTest::newRow("root sets") << true << QByteArray() << QByteArray("--no-sandbox");
        QTest::newRow("user keeps the value") << false << QByteArray("--enable-logging")
                                              << QByteArray("--enable-logging");
        QTest::newRow("user keeps it unset") << false << QByteArray() << QByteArray();
    }
    void chromiumSandboxIsDroppedOnlyForRoot()
    {
        QFETCH(bool, root);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        // An empty starting value stands for an unset variable.
        if (before.isEmpty())
            qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        else
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", before);
        shell::applyChromiumSandboxPolicy(root);
        QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), after);
        // qgetenv() gives an empty array for an unset and for an empty variable alike; this check
        // tells the two apart.
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"), !after.isEmpty());
    }

    void rootIsTheOwnerOfWhatTheProcessCreates()
    {
        // A file this process creates belongs to its effective user.
        QTemporaryFile file;
        // QTemporaryFile creates the file and settles its name only on open().
        QVERIFY(file.open());
        QCOMPARE(shell::processRunsAsRoot(), QFileInfo(file.fileName()).ownerId() == 0);
    }
};

TESSARA_TEST_MAIN(TestLeastServices)
#include "test_least_services.moc"
