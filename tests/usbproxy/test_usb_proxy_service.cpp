// The proxy service with a fake adb: settings, the proxy's port, the device
// monitor (first phone served, a changed order, a lost reverse at the 30th
// tick, a phone that goes), the server URL and shutdown.

#include "usbproxy/AdbManager.h"
#include "usbproxy/HttpHandler.h"
#include "usbproxy/ProxyServer.h"
#include "usbproxy/UsbProxyService.h"

#include "app/AppSettings.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

using tessara::test::LogCapture;

namespace {

// Port 0 lets the system choose a port that nobody listens on. The number is read while the probe
// still listens; its destructor then gives the port back, so that the service can open it.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Tries to listen with a throw-away server: while the proxy holds the port this fails and the
// answer is false. On success the probe lets go of the port on return, so the check itself leaves
// nothing behind.
bool portIsFree(int port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, quint16(port));
}

}  // namespace

// The service is a process-wide singleton, so init() gives it a fresh directory, settings and adb
// factory, and cleanup() shuts it down. A test talks to the fake adb through files in m_dir:
// answer() sets what a command prints, calls() reads back the commands that were run, in order.
class TestUsbProxyService : public QObject
{
    Q_OBJECT

private:
    // Replaced in init(); resetting the pointer deletes the earlier directory together with its
    // answers and its call log.
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_listenPort = 0;

    QString adb() const { return m_dir->filePath(QStringLiteral("adb")); }
    // Truncates, so a second answer for the same key replaces the first. The file is closed when
    // the function returns, which makes the content visible to the next adb process.
    void answer(const QString& key, const QByteArray& content)
    {
        QFile file(m_dir->filePath(key + QStringLiteral(".out")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // No log file means that adb was not run, hence the empty list. Skipping empty parts drops the
    // piece after the last newline: "devices\n" gives one entry, not two.
    QStringList calls() const
    {
        QFile file(m_dir->filePath(QStringLiteral("calls.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Lets a test compare the exact calls of one step without those of the steps before it.
    void clearCalls() { QFile::remove(m_dir->filePath(QStringLiteral("calls.log"))); }
    // The forward as a line of the reverse list shows it: phone port first, then the proxy's port,
    // for example "tcp:20002 tcp:5000". The 20002 must match the phonePort in writeSettings().
    QString pair() const { return QStringLiteral("tcp:20002 tcp:%1").arg(m_listenPort); }
    // Removes the old file first, so no key of an earlier test survives. sync() puts the values on
    // disk before the service reads its settings.
    void writeSettings(bool enabled, int listenPort)
    {
        const QString path = AppSettings::instance().programSettingsFilePath();
        QFile::remove(path);
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("usbproxy/listenPort"), listenPort);
        settings.setValue(QStringLiteral("usbproxy/phonePort"), 20002);
        settings.setValue(QStringLiteral("usbproxy/enabled"), enabled);
        settings.sync();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QFile::copy(QStringLiteral(FAKE_ADB_SCRIPT), adb()));
        // The owner needs the execute bit to start the copied script as a program, whatever
        // permissions its source has.
        QFile(adb()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Child processes inherit the environment, so each adb process gets the directory of the
        // running test this way.
        qputenv("FAKE_ADB_DIR", m_dir->path().toUtf8());
        m_listenPort = freePort();
        // The settings must be written before a test calls initialize(); a test that wants other
        // values writes them again first.
        writeSettings(true, m_listenPort);
        AppSettings::instance().setComputerRole(QStringLiteral("client"));
        AppSettings::instance().setServerAddressList({QStringLiteral("127.0.0.1:1234")});
        // The lambda captures the path by value because the singleton can call the factory after
        // init() has returned.
        const QString path = adb();
        UsbProxyService& service = UsbProxyService::instance();
        service.setAdbFactory([path](QObject* parent) {
            AdbManager::Timing timing;
            timing.restartPauseMs = 0;
            return new AdbManager(path, timing, parent);
        });
        // The timer stays out of the way unless a test wants it.
        service.setMonitorInterval(3600000);
    }
    void cleanup()
    {
        // Also runs after a failed test. Without it the singleton would still be initialized in
        // the next test, and initialize() would take its "already initialized" path with the old
        // port.
        UsbProxyService::instance().shutdown();
        QFile::remove(AppSettings::instance().programSettingsFilePath());
    }

    // Switched off, initialize() returns false and yet isInitialized() is true: the service has
    // read its settings but has neither a proxy nor an adb call to show for it.
    void disabledOpensNoPort()
    {
        writeSettings(false, m_listenPort);
        UsbProxyService& service = UsbProxyService::instance();
        QVERIFY(!service.initialize());
        QVERIFY(service.isInitialized());
        QVERIFY(!service.isRunning());
        QVERIFY(!service.proxyServer());
        QVERIFY(portIsFree(m_listenPort));
        QVERIFY(calls().isEmpty());
        // The server URL is kept up to date even without a proxy, so it can be asked for while the
        // service is switched off.
        AppSettings::instance().setServerAddressList({QStringLiteral("10.0.0.9:1234")});
        service.updateServerUrl();
        QCOMPARE(service.serverUrl(), QStringLiteral("http://10.0.0.9:1234"));
    }

    void runsOnTheListenPortAndShutsDown()
    {
        // With no phone attached, no reverse is set up, so the log at the end holds the calls of
        // shutdown() alone.
        answer("devices", "List of devices attached\n");
        UsbProxyService& service = UsbProxyService::instance();
        QSignalSpy started(&service, &UsbProxyService::proxyStarted);
        QSignalSpy stopped(&service, &UsbProxyService::proxyStopped);
        QVERIFY(service.initialize());
        // The signal is counted right after the call, without an event loop: it is sent from
        // inside initialize().
        QCOMPARE(started.size(), 1);
        QVERIFY(!portIsFree(m_listenPort));
        QCOMPARE(service.proxyServer()->port(), quint16(m_listenPort));
        QCOMPARE(service.httpHandler()->serverUrl(), QStringLiteral("http://127.0.0.1:1234"));

        // Created after the first start, so it sees the warning of the second initialize() only.
        // The unchanged pointer below shows that the running proxy was kept and not built anew.
        LogCapture log;
        const ProxyServer* proxy = service.proxyServer();
        QVERIFY(service.initialize());
        QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("UsbProxyService already initialized")).size(), 1);
        QCOMPARE(service.proxyServer(), proxy);

        AppSettings::instance().setServerAddressList({QStringLiteral(" https://10.0.0.5:1234 ")});
        service.updateServerUrl();
        QCOMPARE(service.httpHandler()->serverUrl(), QStringLiteral("http://10.0.0.5:1234"));

        clearCalls();
        service.shutdown();
        QCOMPARE(stopped.size(), 1);
        QVERIFY(!service.isInitialized());
        QVERIFY(!service.proxyServer());
        QVERIFY(!service.httpHandler());
        QVERIFY(portIsFree(m_listenPort));
        // Shutdown takes the reverses away and then asks for the list, even though no phone was
        // served.
        QCOMPARE(calls(), QStringList({"reverse --remove-all", "reverse --list"}));
    }

    void takenPortFailsWithTwoErrors()
    {
        // Holds the port until the test ends, so the proxy cannot listen on it.
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, quint16(m_listenPort)));
        UsbProxyService& service = UsbProxyService::instance();
        QSignalSpy errors(&service, &UsbProxyService::error);
        QVERIFY(!service.initialize());
        QVERIFY(service.isInitialized());
        QVERIFY(!service.isRunning());
        QCOMPARE(errors.size(), 2);
        // The first error carries the system's reason after a fixed prefix, so only the prefix is
        // compared. The second names the port and is compared whole.
        QVERIFY(errors.at(0).first().toString().startsWith(QStringLiteral("Failed to start server: ")));
        QCOMPARE(errors.at(1).first().toString(), QStringLiteral("Failed to start proxy server on port %1").arg(m_listenPort));
    }

    void firstPhoneIsServedAndAChangedOrderSetsUpAnew()
    {
        answer("devices", "List of devices attached\nPHONE_A\tdevice\nPHONE_B\tdevice\n");
        // Here the line starts with the device id, while the other tests list the bare pair; both
        // forms count as an active reverse.
        answer("reverse-list", ("PHONE_A " + pair() + "\n").toUtf8());
        UsbProxyService& service = UsbProxyService::instance();
        QSignalSpy connected(&service, &UsbProxyService::deviceConnected);
        clearCalls();
        QVERIFY(service.initialize());
        // The start checks at once.
        QCOMPARE(connected.size(), 1);
        QCOMPARE(connected.first().first().toString(), QStringLiteral("PHONE_A"));
        QCOMPARE(service.currentDeviceId(), QStringLiteral("PHONE_A"));
        QVERIFY(service.reverseActive());
        QVERIFY(calls().contains(QStringLiteral("reverse tcp:20002 tcp:%1").arg(m_listenPort)));

        // PHONE_A is still attached but no longer first, and that alone moves the service to
        // PHONE_B.
        answer("devices", "List of devices attached\nPHONE_B\tdevice\nPHONE_A\tdevice\n");
        clearCalls();
        service.checkDevice();
        // A change of phone first clears the old reverses and looks at the list, then sets up the
        // new one and lists again to confirm it.
        QCOMPARE(calls(), QStringList({"devices", "reverse --remove-all", "reverse --list",
                                       QStringLiteral("reverse tcp:20002 tcp:%1").arg(m_listenPort),
                                       "reverse --list"}));
        QCOMPARE(service.currentDeviceId(), QStringLiteral("PHONE_B"));
        QCOMPARE(connected.size(), 2);
        QCOMPARE(connected.last().first().toString(), QStringLiteral("PHONE_B"));
    }

    void lostReverseReturnsAtTheThirtiethTick()
    {
        answer("devices", "List of devices attached\nPHONE_A\tdevice\n");
        answer("reverse-list", (pair() + "\n").toUtf8());
        UsbProxyService& service = UsbProxyService::instance();
        QVERIFY(service.initialize());
        QVERIFY(service.reverseActive());
        // The phone stays attached while its reverse disappears from the list.
        answer("reverse-list", "");
        clearCalls();
        // The check made inside initialize() does not count: these 29 ticks ask for the devices
        // alone, and the next call is the thirtieth, which also looks at the list.
        for (int tick = 1; tick < 30; ++tick)
            service.checkDevice();
        QCOMPARE(calls(), QStringList(29, QStringLiteral("devices")));
        clearCalls();
        LogCapture log;
        service.checkDevice();
        // Unlike a change of phone, a lost reverse is set up again without removing the others
        // first.
        QCOMPARE(calls(), QStringList({"devices", "reverse --list",
                                       QStringLiteral("reverse tcp:20002 tcp:%1").arg(m_listenPort),
                                       "reverse --list"}));
        QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("Reverse forward lost, re-establishing...")).size(), 1);
        QVERIFY(!service.reverseActive());  // the fake's list stays empty

        // Without the reverse, every tick tries again.
        clearCalls();
        answer("reverse-list", (pair() + "\n").toUtf8());
        service.checkDevice();
        // Entry 0 is "devices"; the reverse follows directly, without listing first. value() gives
        // an empty string if the log is shorter, so a missing call fails the comparison instead of
        // going out of range.
        QCOMPARE(calls().value(1), QStringLiteral("reverse tcp:20002 tcp:%1").arg(m_listenPort));
        QVERIFY(service.reverseActive());
    }

    void aPhoneThatGoes()
    {
        answer("devices", "List of devices attached\nPHONE_A\tdevice\n");
        answer("reverse-list", (pair() + "\n").toUtf8());
        UsbProxyService& service = UsbProxyService::instance();
        QSignalSpy disconnected(&service, &UsbProxyService::deviceDisconnected);
        QVERIFY(service.initialize());
        // The phone is still in the list, but a state other than "device" counts as gone.
        answer("devices", "List of devices attached\nPHONE_A\tunauthorized\n");
        clearCalls();
        service.checkDevice();
        QCOMPARE(disconnected.size(), 1);
        QVERIFY(service.currentDeviceId().isEmpty());
        QVERIFY(!service.reverseActive());
        QCOMPARE(calls(), QStringList({"devices"}));  // reverses are left alone
    }

    void monitorRunsOnItsTimer()
    {
        answer("devices", "List of devices attached\n");
        UsbProxyService& service = UsbProxyService::instance();
        // Must come before initialize(), and replaces the long interval from init().
        service.setMonitorInterval(20);
        QVERIFY(service.initialize());
        // One "devices" call comes from the check at the start, so four need at least three ticks
        // of the timer.
        QTRY_VERIFY_WITH_TIMEOUT(calls().count(QStringLiteral("devices")) >= 4, 5000);
    }
};

TESSARA_TEST_MAIN(TestUsbProxyService)
#include "test_usb_proxy_service.moc"
