#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class AdbManager;
class HttpHandler;
class ProxyServer;
class QTimer;

// The phone USB proxy, one per process: lets the phone app on an Android
// phone plugged into this PC reach the local server through this PC. Reads
// the "usbproxy" group of the program settings, decides where proxied
// requests go, runs the proxy server on the loopback listen port, and
// watches the USB phone once a second so that the ADB reverse forward from
// the phone port to the listen port is made when a phone is plugged in,
// made anew when the phone changes or the forward is lost, and removed at
// shutdown.
class UsbProxyService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultPort = 19888;
    static constexpr int kMonitorIntervalMs = 1000;
    static constexpr int kVerifyEveryTicks = 30;

    // A function-local static created on first use.
    static UsbProxyService& instance();

    // False when the proxy is disabled in the settings or could not start;
    // a second call only warns and answers true.
    bool initialize();
    bool start();
    // Stops the proxy and the monitor, removes the reverse forwards and
    // releases the proxy server and the forwarder; a no-op when not
    // initialised.
    void shutdown();
    // Reads the server address from the settings again; a changed one is
    // forwarded to from now on.
    void updateServerUrl();

    bool isInitialized() const { return m_initialized; }
    bool isRunning() const { return m_running; }
    int listenPort() const { return m_listenPort; }
    int phonePort() const { return m_phonePort; }
    QString serverUrl() const { return m_serverUrl; }
    QString currentDeviceId() const { return m_currentDeviceId; }
    bool reverseActive() const { return m_reverseActive; }
    ProxyServer* proxyServer() const { return m_proxyServer; }
    HttpHandler* httpHandler() const { return m_httpHandler; }
    AdbManager* adbManager() const { return m_adbManager; }

    // The base URL of the local server that proxied requests go to, from the
    // computer role and the first server address.
    static QString resolveServerUrl(const QString& computerRole, const QStringList& serverAddresses);

    // Tests give a manager over a fake adb and a short monitor interval.
    using AdbFactory = std::function<AdbManager*(QObject* parent)>;
    void setAdbFactory(AdbFactory factory) { m_adbFactory = std::move(factory); }
    void setMonitorInterval(int ms) { m_monitorIntervalMs = ms; }

public slots:
    // One tick of the device monitor.
    void checkDevice();

signals:
    void deviceConnected(const QString& deviceId);
    void deviceDisconnected();
    void proxyStarted();
    void proxyStopped();
    void error(const QString& message);

private:
    UsbProxyService() = default;
    ~UsbProxyService() override;

    QString resolveServerUrl() const;

    AdbManager* m_adbManager = nullptr;
    ProxyServer* m_proxyServer = nullptr;
    HttpHandler* m_httpHandler = nullptr;
    QTimer* m_monitorTimer = nullptr;
    bool m_running = false;
    bool m_initialized = false;
    int m_listenPort = kDefaultPort;
    int m_phonePort = kDefaultPort;
    QString m_serverUrl = QStringLiteral("http://localhost:1234");
    bool m_devicePresent = false;
    bool m_reverseActive = false;
    QString m_currentDeviceId;
    int m_verifyCounter = 0;
    AdbFactory m_adbFactory;
    int m_monitorIntervalMs = kMonitorIntervalMs;
};
