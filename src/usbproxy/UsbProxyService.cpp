#include "usbproxy/UsbProxyService.h"

#include "app/AppSettings.h"

#include <QDebug>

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
    cleanup();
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

void UsbProxyService::updateServerUrl()
{
    AppSettings& settings = AppSettings::instance();
    const QString url = resolveServerUrl(settings.computerRole(), settings.serverAddressList());
    if (url == m_serverUrl)
        return;
    m_serverUrl = url;
    qInfo().noquote() << "USB proxy server URL updated:" << m_serverUrl;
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

    m_serverUrl = resolveServerUrl(settings.computerRole(), settings.serverAddressList());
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
    m_initialized = true;
    return start();
}

bool UsbProxyService::start()
{
    if (!m_initialized) {
        qWarning().noquote() << "UsbProxyService not initialized";
        return false;
    }
    // The proxy server and the ADB reverse forwarding come with the phone
    // proxy module; until then nothing listens for the phone.
    const QString message = QStringLiteral("USB proxy server is not available in this build");
    qWarning().noquote() << message;
    emit error(message);
    return false;
}

void UsbProxyService::cleanup()
{
    if (!m_initialized)
        return;
    qInfo().noquote() << "Cleaning up USB Proxy Service";
    m_initialized = false;
}
