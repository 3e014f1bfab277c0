#pragma once

#include <QObject>
#include <QString>

// The phone USB proxy, one per process: lets the phone app on a phone plugged
// into this PC reach the local server through this PC. This is the least
// service the program's start-up and quit handler need until the phone proxy
// module replaces it: it reads its configuration and keeps its life cycle,
// but has no proxy server yet, so starting the proxy reports false and the
// proxy never runs.
class UsbProxyService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultPort = 19888;

    // A function-local static created on first use.
    static UsbProxyService& instance();

    // Reads the "usbproxy" group of the program settings; false when the
    // proxy is disabled there or could not start. A second call only warns
    // and answers true.
    bool initialize();
    // Counts as not initialised again (there is no running proxy to stop
    // yet); a no-op when not initialised.
    void cleanup();

    bool isInitialized() const { return m_initialized; }
    int listenPort() const { return m_listenPort; }
    int phonePort() const { return m_phonePort; }
    QString serverUrl() const { return m_serverUrl; }
    // Reads the server address from the settings again; when it changed,
    // the proxy forwards to the new one from now on.
    void updateServerUrl();

    // The base URL of the local server that proxied requests go to, from the
    // computer role and the first server address.
    static QString resolveServerUrl(const QString& computerRole, const QStringList& serverAddresses);

signals:
    void error(const QString& message);

private:
    UsbProxyService() = default;
    ~UsbProxyService() override;

    bool start();

    bool m_initialized = false;
    int m_listenPort = kDefaultPort;
    int m_phonePort = kDefaultPort;
    QString m_serverUrl = QStringLiteral("http://localhost:1234");
};
