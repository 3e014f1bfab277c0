#include "platform/WlanService.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QVariantMap>

#include <utility>

namespace platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManagerIface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kDeviceIface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kWirelessIface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kApIface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString kSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kSettingsIface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString kConnectionIface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString kPropertiesIface = QStringLiteral("org.freedesktop.DBus.Properties");

constexpr uint kDeviceTypeWifi = 2;

// NetworkManager's access-point security flags.
constexpr uint kPairTkip = 0x4;
constexpr uint kPairCcmp = 0x8;
constexpr uint kKeyMgmtPsk = 0x100;
constexpr uint kKeyMgmt8021x = 0x200;
constexpr uint kKeyMgmtSae = 0x400;
constexpr uint kApFlagPrivacy = 0x1;

using ConnectionSettings = QMap<QString, QVariantMap>;

void registerTypes()
{
    static const bool done = [] {
        qDBusRegisterMetaType<ConnectionSettings>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        return true;
    }();
    Q_UNUSED(done);
}

QDBusMessage call(const QString& path, const QString& iface, const QString& method, const QVariantList& args = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, iface, method);
    message.setArguments(args);
    return QDBusConnection::systemBus().call(message, QDBus::Block, 10000);
}

bool ok(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ReplyMessage; }

QVariant property(const QString& path, const QString& iface, const QString& name, bool* good = nullptr)
{
    const QDBusMessage reply = call(path, kPropertiesIface, QStringLiteral("Get"), {iface, name});
    if (good)
        *good = ok(reply) && !reply.arguments().isEmpty();
    if (!ok(reply) || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

QList<QDBusObjectPath> objectPaths(const QVariant& value)
{
    QList<QDBusObjectPath> paths;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> paths;
    else
        paths = value.value<QList<QDBusObjectPath>>();
    return paths;
}

QList<QDBusObjectPath> objectPathsOf(const QDBusMessage& reply)
{
    if (!ok(reply) || reply.arguments().isEmpty())
        return {};
    return objectPaths(reply.arguments().first());
}

int errorCode(const QDBusMessage& reply)
{
    if (ok(reply))
        return WlanService::Success;
    const QString name = reply.errorName();
    if (name.endsWith(QLatin1String("NotAllowed")) || name.endsWith(QLatin1String("NotActive")))
        return WlanService::ErrorNotReady;
    if (name.endsWith(QLatin1String("UnknownObject")) || name.endsWith(QLatin1String("UnknownConnection")) ||
        name.endsWith(QLatin1String("UnknownDevice")))
        return WlanService::ErrorNotFound;
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
        return WlanService::ErrorServiceUnavailable;
    return WlanService::ErrorFailed;
}

// NetworkManager's device states in the classic interface states.
int interfaceState(uint nmState)
{
    if (nmState == 100)
        return WlanService::Connected;
    if (nmState == 30 || nmState == 120)
        return WlanService::Disconnected;
    if (nmState == 110)
        return WlanService::Disconnecting;
    if (nmState >= 40 && nmState <= 50)
        return WlanService::Associating;
    if (nmState > 50 && nmState < 100)
        return WlanService::Authenticating;
    return WlanService::NotReady;
}

struct AccessPoint
{
    QByteArray ssid;
    QString bssid;
    uint frequencyMhz = 0;
    int strength = 0;
    uint flags = 0;
    uint wpaFlags = 0;
    uint rsnFlags = 0;
};

AccessPoint readAccessPoint(const QString& path)
{
    AccessPoint ap;
    const QDBusMessage reply = call(path, kPropertiesIface, QStringLiteral("GetAll"), {kApIface});
    if (!ok(reply) || reply.arguments().isEmpty())
        return ap;
    QVariantMap props;
    reply.arguments().first().value<QDBusArgument>() >> props;
    ap.ssid = props.value(QStringLiteral("Ssid")).toByteArray();
    ap.bssid = props.value(QStringLiteral("HwAddress")).toString().toUpper();
    ap.frequencyMhz = props.value(QStringLiteral("Frequency")).toUInt();
    ap.strength = int(props.value(QStringLiteral("Strength")).toUInt());
    ap.flags = props.value(QStringLiteral("Flags")).toUInt();
    ap.wpaFlags = props.value(QStringLiteral("WpaFlags")).toUInt();
    ap.rsnFlags = props.value(QStringLiteral("RsnFlags")).toUInt();
    return ap;
}

// Authentication and cipher numbers of an access point's flags: RSN before
// WPA; SAE, PSK, 802.1X in that order; privacy alone is WEP.
std::pair<int, int> securityOf(const AccessPoint& ap)
{
    auto cipher = [](uint flags) { return (flags & kPairCcmp) ? 4 : (flags & kPairTkip) ? 2 : 0; };
    if (ap.rsnFlags & kKeyMgmtSae)
        return {9, cipher(ap.rsnFlags)};
    if (ap.rsnFlags & kKeyMgmtPsk)
        return {7, cipher(ap.rsnFlags)};
    if (ap.rsnFlags & kKeyMgmt8021x)
        return {6, cipher(ap.rsnFlags)};
    if (ap.wpaFlags & kKeyMgmtPsk)
        return {4, cipher(ap.wpaFlags)};
    if (ap.wpaFlags & kKeyMgmt8021x)
        return {3, cipher(ap.wpaFlags)};
    if (ap.flags & kApFlagPrivacy)
        return {2, 257};
    return {1, 0};
}

QList<QDBusObjectPath> accessPointsOf(const QString& device, int* error)
{
    const QDBusMessage reply = call(device, kWirelessIface, QStringLiteral("GetAllAccessPoints"));
    *error = errorCode(reply);
    return objectPathsOf(reply);
}

// Receives NetworkManager's property changes on a thread of its own and
// turns a new "LastScan" of a wireless device into a scan-complete notice.
class NotificationReceiver : public QObject
{
    Q_OBJECT
public:
    explicit NotificationReceiver(WlanService::NotificationCallback callback) : m_callback(std::move(callback)) {}

public slots:
    void onPropertiesChanged(const QString& iface, const QVariantMap& changed, const QStringList& invalidated)
    {
        Q_UNUSED(invalidated);
        if (iface == kWirelessIface && changed.contains(QStringLiteral("LastScan")) && m_callback)
            m_callback(WlanService::ScanComplete);
    }

private:
    WlanService::NotificationCallback m_callback;
};

class NetworkManagerWlanService : public WlanService
{
public:
    ~NetworkManagerWlanService() override { close(); }

    int open() override
    {
        registerTypes();
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected() || !bus.interface())
            return ErrorServiceUnavailable;
        if (!bus.interface()->isServiceRegistered(kService).value())
            return ErrorServiceUnavailable;
        return Success;
    }

    void close() override
    {
        QMutexLocker lock(&m_mutex);
        if (!m_thread)
            return;
        QDBusConnection::systemBus().disconnect(kService, QString(), kPropertiesIface,
                                                QStringLiteral("PropertiesChanged"), m_receiver,
                                                SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        m_receiver = nullptr;
    }

    int registerNotification(NotificationCallback callback) override
    {
        QMutexLocker lock(&m_mutex);
        if (m_thread)
            return Success;
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("WlanNotifications"));
        auto* receiver = new NotificationReceiver(std::move(callback));
        receiver->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, receiver, &QObject::deleteLater);
        thread->start();
        const bool connected = QDBusConnection::systemBus().connect(
            kService, QString(), kPropertiesIface, QStringLiteral("PropertiesChanged"), receiver,
            SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        if (!connected) {
            thread->quit();
            thread->wait();
            delete thread;
            return ErrorFailed;
        }
        m_thread = thread;
        m_receiver = receiver;
        return Success;
    }

    int enumInterfaces(QList<Interface>* interfaces) override
    {
        interfaces->clear();
        const QDBusMessage reply = call(kManagerPath, kManagerIface, QStringLiteral("GetDevices"));
        if (!ok(reply))
            return errorCode(reply);
        int index = 0;
        for (const QDBusObjectPath& device : objectPathsOf(reply)) {
            if (property(device.path(), kDeviceIface, QStringLiteral("DeviceType")).toUInt() != kDeviceTypeWifi)
                continue;
            Interface entry;
            entry.id = device.path();
            entry.index = index++;
            entry.state = interfaceState(property(device.path(), kDeviceIface, QStringLiteral("State")).toUInt());
            interfaces->append(entry);
        }
        return Success;
    }

    int scan(const QString& interfaceId) override
    {
        return errorCode(call(interfaceId, kWirelessIface, QStringLiteral("RequestScan"), {QVariantMap()}));
    }

    int availableNetworks(const QString& interfaceId, QList<AvailableNetwork>* networks) override
    {
        networks->clear();
        int error = Success;
        const QList<QDBusObjectPath> paths = accessPointsOf(interfaceId, &error);
        if (error != Success)
            return error;
        for (const QDBusObjectPath& path : paths) {
            const AccessPoint ap = readAccessPoint(path.path());
            auto it = std::find_if(networks->begin(), networks->end(),
                                   [&](const AvailableNetwork& n) { return n.ssid == ap.ssid; });
            if (it != networks->end()) {
                it->signalQuality = std::max(it->signalQuality, ap.strength);
                continue;
            }
            AvailableNetwork network;
            network.ssid = ap.ssid;
            network.signalQuality = ap.strength;
            const auto [auth, cipher] = securityOf(ap);
            network.securityEnabled = auth != 1;
            network.defaultAuthentication = auth;
            network.defaultCipher = cipher;
            networks->append(network);
        }
        return Success;
    }

    int bssList(const QString& interfaceId, const QByteArray& ssid, QList<BssEntry>* entries) override
    {
        entries->clear();
        int error = Success;
        const QList<QDBusObjectPath> paths = accessPointsOf(interfaceId, &error);
        if (error != Success)
            return error;
        for (const QDBusObjectPath& path : paths) {
            const AccessPoint ap = readAccessPoint(path.path());
            if (ap.ssid != ssid)
                continue;
            entries->append(BssEntry{ap.bssid, qint64(ap.frequencyMhz) * 1000});
        }
        return Success;
    }

    int queryAssociation(const QString& interfaceId, Association* association) override
    {
        *association = Association();
        bool good = false;
        const uint state = property(interfaceId, kDeviceIface, QStringLiteral("State"), &good).toUInt();
        if (!good)
            return ErrorNotFound;
        association->state = interfaceState(state);
        if (association->state != Connected)
            return Success;
        const QString apPath =
            property(interfaceId, kWirelessIface, QStringLiteral("ActiveAccessPoint")).value<QDBusObjectPath>().path();
        if (apPath.isEmpty() || apPath == QLatin1String("/")) {
            association->state = Disconnected;
            return Success;
        }
        const AccessPoint ap = readAccessPoint(apPath);
        association->ssid = ap.ssid;
        association->bssid = ap.bssid;
        association->signalQuality = ap.strength;
        return Success;
    }

    int setProfile(const QString& interfaceId, const Profile& profile, int* reason) override
    {
        Q_UNUSED(interfaceId);
        registerTypes();
        *reason = 0;
        ConnectionSettings settings;
        settings.insert(QStringLiteral("connection"),
                        QVariantMap{{QStringLiteral("id"), profile.name},
                                    {QStringLiteral("type"), QStringLiteral("802-11-wireless")},
                                    {QStringLiteral("autoconnect"), true},
                                    // No permissions: the connection belongs to every user.
                                    {QStringLiteral("permissions"), QStringList()}});
        QVariantMap wireless{{QStringLiteral("ssid"), profile.ssid}, {QStringLiteral("mode"), QStringLiteral("infrastructure")}};
        if (profile.authentication != QLatin1String("open"))
            wireless.insert(QStringLiteral("security"), QStringLiteral("802-11-wireless-security"));
        settings.insert(QStringLiteral("802-11-wireless"), wireless);
        if (profile.authentication != QLatin1String("open")) {
            QVariantMap security;
            const bool withKey = !profile.keyType.isEmpty() && !profile.keyMaterial.isEmpty();
            if (profile.authentication == QLatin1String("shared")) {
                security.insert(QStringLiteral("key-mgmt"), QStringLiteral("none"));
                security.insert(QStringLiteral("auth-alg"), QStringLiteral("shared"));
                if (withKey) {
                    security.insert(QStringLiteral("wep-key0"), profile.keyMaterial);
                    security.insert(QStringLiteral("wep-key-type"), uint(1));
                }
            } else {
                security.insert(QStringLiteral("key-mgmt"), profile.authentication == QLatin1String("WPA3SAE")
                                                                ? QStringLiteral("sae")
                                                                : QStringLiteral("wpa-psk"));
                if (withKey)
                    security.insert(QStringLiteral("psk"), profile.keyMaterial);
            }
            settings.insert(QStringLiteral("802-11-wireless-security"), security);
        }
        settings.insert(QStringLiteral("ipv4"), QVariantMap{{QStringLiteral("method"), QStringLiteral("auto")}});

        const QString existing = connectionNamed(profile.name);
        const QVariant packed = QVariant::fromValue(settings);
        const QDBusMessage reply = existing.isEmpty()
            ? call(kSettingsPath, kSettingsIface, QStringLiteral("AddConnection"), {packed})
            : call(existing, kConnectionIface, QStringLiteral("Update"), {packed});
        const int error = errorCode(reply);
        if (error != Success)
            *reason = 1;
        return error;
    }

    int connectProfile(const QString& interfaceId, const QString& profileName) override
    {
        const QString connection = connectionNamed(profileName);
        if (connection.isEmpty())
            return ErrorNotFound;
        return errorCode(call(kManagerPath, kManagerIface, QStringLiteral("ActivateConnection"),
                              {QVariant::fromValue(QDBusObjectPath(connection)),
                               QVariant::fromValue(QDBusObjectPath(interfaceId)),
                               QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))}));
    }

private:
    // The path of the stored connection whose id is `name`, or empty.
    static QString connectionNamed(const QString& name)
    {
        registerTypes();
        const QDBusMessage list = call(kSettingsPath, kSettingsIface, QStringLiteral("ListConnections"));
        for (const QDBusObjectPath& path : objectPathsOf(list)) {
            const QDBusMessage reply = call(path.path(), kConnectionIface, QStringLiteral("GetSettings"));
            if (!ok(reply) || reply.arguments().isEmpty())
                continue;
            ConnectionSettings settings;
            reply.arguments().first().value<QDBusArgument>() >> settings;
            if (settings.value(QStringLiteral("connection")).value(QStringLiteral("id")).toString() == name)
                return path.path();
        }
        return {};
    }

    QMutex m_mutex;
    QThread* m_thread = nullptr;
    NotificationReceiver* m_receiver = nullptr;
};

}  // namespace

std::shared_ptr<WlanService> createSystemWlanService() { return std::make_shared<NetworkManagerWlanService>(); }

}  // namespace platform

#include "NetworkManagerWlanService.moc"
