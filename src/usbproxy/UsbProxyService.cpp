#include "usbproxy/UsbProxyService.h"

#include "app/AppSettings.h"
#include "usbproxy/AdbManager.h"
#include "usbproxy/HttpHandler.h"
#include "usbproxy/ProxyServer.h"

#include <QDebug>
#include <QTimer>

namespace {
const QString kDefaultServerUrl = QStringLiteral("http://localhost:1234");
const QString kDefaultAddress = QStringLiteral("localhost:1234");
}  // namespace

UsbProxyService& UsbProxyService::instance()
{
    static UsbProxyService service;
    return service;
}

UsbProxyService::~UsbProxyService()
{
    shutdown();
}

QString UsbProxyService::resolveServerUrl(const QString& computerRole, const QStringList& serverAddresses)
{
    QString address = serverAddresses.isEmpty() ? kDefaultAddress : serverAddresses.first().trimmed();
    if (address.startsWith(QLatin1String("http://")))
        address = address.mid(7);
    else if (address.startsWith(QLatin1String("https://")))
        address = address.mid(8);
    if (computerRole == QLatin1String("server")) {
        // On the server PC the proxy talks to this PC's own server; only the
        // port of the address counts.
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        const QString port = colon < 0 ? QStringLiteral("1234") : address.mid(colon + 1);
        return QStringLiteral("http://localhost:") + port;
    }
    return QStringLiteral("http://") + address;
}

QString UsbProxyService::resolveServerUrl() const
{
    AppSettings& settings = AppSettings::instance();
    return resolveServerUrl(settings.computerRole(), settings.serverAddressList());
}

void UsbProxyService::updateServerUrl()
{
    const QString url = resolveServerUrl();
    if (url == m_serverUrl)
        return;
    m_serverUrl = url;
    if (m_httpHandler)
        m_httpHandler->setServerUrl(url);
    qInfo().noquote() << "USB Proxy Local Server URL updated:" << m_serverUrl;
}

bool UsbProxyService::initialize()
{
    if (m_initialized) {
        qWarning().noquote() << "UsbProxyService already initialized";
        return true;
    }
    AppSettings& settings = AppSettings::instance();
    m_listenPort = settings.programValue(QStringLiteral("usbproxy/listenPort"), kDefaultPort).toInt();
    m_phonePort = settings.programValue(QStringLiteral("usbproxy/phonePort"), kDefaultPort).toInt();
    const bool enabled = settings.programValue(QStringLiteral("usbproxy/enabled"), true).toBool();

    m_serverUrl = resolveServerUrl();
    if (m_serverUrl == kDefaultServerUrl)
        qWarning().noquote() << "No server address configured, using default:" << m_serverUrl;

    if (!enabled) {
        qInfo().noquote() << "USB Proxy service is disabled in config";
        m_initialized = true;
        return false;
    }
    qInfo().noquote() << "Initializing USB Proxy Service";
    qInfo().noquote() << "  Listen Port:" << m_listenPort;
    qInfo().noquote() << "  Phone Port:" << m_phonePort;
    qInfo().noquote() << "  Local Server URL:" << m_serverUrl;

    // A manager of an earlier run is replaced (its destructor stops the ADB
    // server it started).
    delete m_adbManager;
    m_adbManager = m_adbFactory ? m_adbFactory(this) : new AdbManager(this);
    m_httpHandler = new HttpHandler(this);
    m_httpHandler->setServerUrl(m_serverUrl);
    m_proxyServer = new ProxyServer(this);
    m_proxyServer->setHttpHandler(m_httpHandler);

    connect(m_adbManager, &AdbManager::deviceConnected, this, &UsbProxyService::deviceConnected);
    connect(m_adbManager, &AdbManager::deviceDisconnected, this, [this](const QString&) { emit deviceDisconnected(); });
    connect(m_adbManager, &AdbManager::forwardEstablished, this,
            [](int, int) { qInfo().noquote() << "ADB reverse port forward established"; });
    connect(m_adbManager, &AdbManager::error, this, [this](const QString& message) {
        qWarning().noquote() << "ADB error:" << message;
        emit error(message);
    });
    connect(m_proxyServer, &ProxyServer::clientConnected, this,
            []() { qInfo().noquote() << "Phone connected to proxy"; });
    connect(m_proxyServer, &ProxyServer::clientDisconnected, this,
            []() { qInfo().noquote() << "Phone disconnected from proxy"; });
    connect(m_proxyServer, &ProxyServer::error, this, [this](const QString& message) {
        qWarning().noquote() << "Proxy server error:" << message;
        emit error(message);
    });

    if (!m_monitorTimer) {
        m_monitorTimer = new QTimer(this);
        connect(m_monitorTimer, &QTimer::timeout, this, &UsbProxyService::checkDevice);
    }
    m_monitorTimer->setInterval(m_monitorIntervalMs);
    m_initialized = true;
    return start();
}

bool UsbProxyService::start()
{
    if (!m_initialized) {
        qWarning().noquote() << "UsbProxyService not initialized";
        return false;
    }
    if (m_running) {
        qWarning().noquote() << "UsbProxyService already running";
        return true;
    }
    if (!m_proxyServer)
        return false;
    qInfo().noquote() << "Starting USB Proxy Service";
    if (!m_proxyServer->start(quint16(m_listenPort))) {
        qWarning().noquote() << "Failed to start proxy server on port" << m_listenPort;
        qWarning().noquote() << "Possible causes: port already in use or another instance running";
        emit error(QStringLiteral("Failed to start proxy server on port %1").arg(m_listenPort));
        return false;
    }
    m_running = true;
    checkDevice();
    m_monitorTimer->start();
    emit proxyStarted();
    qInfo().noquote() << "USB Proxy Service started successfully";
    return true;
}

void UsbProxyService::checkDevice()
{
    if (!m_adbManager || !m_running)
        return;
    const QStringList devices = m_adbManager->listDevices();
    const QString device = devices.value(0);
    bool setUp = false;
    if (!devices.isEmpty() && !device.isEmpty() && !m_currentDeviceId.isEmpty() && device != m_currentDeviceId) {
        qInfo().noquote() << "Device changed from" << m_currentDeviceId << "to" << device;
        m_adbManager->removeAllReverses();
        m_reverseActive = false;
        setUp = true;
    } else if (devices.isEmpty()) {
        if (m_devicePresent) {
            qInfo().noquote() << "Device disconnected:" << m_currentDeviceId;
            m_reverseActive = false;
            m_currentDeviceId.clear();
            emit deviceDisconnected();
        }
    } else if (!m_devicePresent) {
        setUp = true;
    } else if (!m_reverseActive) {
        qInfo().noquote() << "Retrying reverse port forward setup for device:" << device;
        m_reverseActive = m_adbManager->setupReverse(m_phonePort, m_listenPort);
        if (m_reverseActive)
            m_currentDeviceId = device;
    } else if (++m_verifyCounter >= kVerifyEveryTicks) {
        m_verifyCounter = 0;
        if (!m_adbManager->verifyReverse(m_phonePort, m_listenPort)) {
            qWarning().noquote() << "Reverse forward lost, re-establishing...";
            m_reverseActive = m_adbManager->setupReverse(m_phonePort, m_listenPort);
        }
    }
    if (setUp) {
        qInfo().noquote() << "Device connected:" << device << ", setting up reverse port forward";
        emit deviceConnected(device);
        m_reverseActive = m_adbManager->setupReverse(m_phonePort, m_listenPort);
        m_currentDeviceId = device;
    }
    m_devicePresent = !devices.isEmpty();
}

void UsbProxyService::shutdown()
{
    if (!m_initialized)
        return;
    qInfo().noquote() << "Cleaning up USB Proxy Service";
    if (m_running) {
        qInfo().noquote() << "Stopping USB Proxy Service";
        m_monitorTimer->stop();
        m_proxyServer->stop();
        if (m_adbManager)
            m_adbManager->removeAllReverses();
        m_devicePresent = false;
        m_reverseActive = false;
        m_currentDeviceId.clear();
        m_verifyCounter = 0;
        m_running = false;
        emit proxyStopped();
        qInfo().noquote() << "USB Proxy Service stopped";
    }
    delete m_proxyServer;
    m_proxyServer = nullptr;
    delete m_httpHandler;
    m_httpHandler = nullptr;
    m_initialized = false;
}
