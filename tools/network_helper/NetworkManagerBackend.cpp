#include "network_helper/NetworkManagerBackend.h"

#include <QAbstractSocket>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QHostAddress>
#include <QtEndian>

using NmSettings = QMap<QString, QVariantMap>;
Q_DECLARE_METATYPE(NmSettings)

namespace {
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManagerIface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kDeviceIface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kActiveIface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kProfileIface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString kIp4Iface = QStringLiteral("org.freedesktop.NetworkManager.IP4Config");
const QString kPropertiesIface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr quint32 kDeviceActivated = 100;
constexpr quint32 kDeviceTypeLoopback = 32;

void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<NmSettings>();
        qDBusRegisterMetaType<QList<QVariantMap>>();
        qDBusRegisterMetaType<QList<uint>>();
        return true;
    }();
    Q_UNUSED(registered);
}

QList<QVariantMap> toMapList(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>()) {
        QList<QVariantMap> list;
        value.value<QDBusArgument>() >> list;
        return list;
    }
    return value.value<QList<QVariantMap>>();
}

QStringList toObjectPaths(const QVariant& value)
{
    QList<QDBusObjectPath> paths;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> paths;
    else
        paths = value.value<QList<QDBusObjectPath>>();
    QStringList out;
    for (const QDBusObjectPath& path : paths)
        out << path.path();
    return out;
}

QList<uint> toUintList(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>()) {
        QList<uint> list;
        value.value<QDBusArgument>() >> list;
        return list;
    }
    return value.value<QList<uint>>();
}

QString objectPathText(const QVariant& value)
{
    return value.value<QDBusObjectPath>().path();
}

QString prefixToMask(uint prefix)
{
    if (prefix > 32)
        return {};
    const quint32 mask = prefix == 0 ? 0 : ~quint32(0) << (32 - prefix);
    return QHostAddress(mask).toString();
}

// -1 when the mask is not a contiguous IPv4 mask.
int maskToPrefix(const QString& mask)
{
    QHostAddress address;
    if (!address.setAddress(mask.trimmed()) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return -1;
    const quint32 value = address.toIPv4Address();
    const quint32 inverted = ~value;
    if (value == 0 || (inverted & (inverted + 1)) != 0)
        return -1;
    int prefix = 0;
    for (quint32 v = value; v & 0x80000000u; v <<= 1)
        ++prefix;
    return prefix;
}

bool parseIpv4(const QString& text, QHostAddress* out)
{
    QHostAddress address;
    if (!address.setAddress(text.trimmed()) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    if (out)
        *out = address;
    return true;
}
}  // namespace

NetworkManagerBackend::NetworkManagerBackend(const QDBusConnection& bus)
    : m_bus(bus)
{
    registerTypes();
    if (!m_bus.isConnected()) {
        m_errorCategory = 4;
        m_errorCode = quint16(m_bus.lastError().type());
        return;
    }
    QDBusMessage ping = QDBusMessage::createMethodCall(kService, kManagerPath, kPropertiesIface, QStringLiteral("Get"));
    ping.setArguments({kManagerIface, QStringLiteral("Version")});
    const QDBusMessage reply = m_bus.call(ping);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_errorCategory = 5;
        m_errorCode = quint16(QDBusError(reply).type());
        return;
    }
    m_ready = true;
}

quint16 NetworkManagerBackend::codeOf(const QDBusError& error, quint16 refusalCode) const
{
    const QString name = error.name();
    if (name.contains(QLatin1String("PermissionDenied")) || name.contains(QLatin1String("AccessDenied"))
        || name.contains(QLatin1String("NotAuthorized")))
        return BackendCode::DeniedAccess;
    if (name.contains(QLatin1String("UnknownObject")) || name.contains(QLatin1String("UnknownConnection"))
        || name.contains(QLatin1String("DoesNotExist")) || name.contains(QLatin1String("UnknownMethod")))
        return BackendCode::NotFound;
    if (name.contains(QLatin1String("InvalidProperty")) || name.contains(QLatin1String("InvalidSetting"))
        || name.contains(QLatin1String("InvalidArgs")) || name.contains(QLatin1String("NotActive"))
        || name.contains(QLatin1String("IncompatibleReapply")) || name.contains(QLatin1String("Failed")))
        return refusalCode;
    return BackendCode::UnknownFailure;
}

BackendStatus NetworkManagerBackend::listDevices(QStringList* devices)
{
    const QDBusMessage reply =
        m_bus.call(QDBusMessage::createMethodCall(kService, kManagerPath, kManagerIface, QStringLiteral("GetDevices")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return BackendStatus::failure(quint16(QDBusError(reply).type()));
    *devices = toObjectPaths(reply.arguments().first());
    return BackendStatus::success();
}

QString NetworkManagerBackend::profileOf(const QString& devicePath, bool* isDefault, bool* isActive)
{
    if (isDefault)
        *isDefault = false;
    if (isActive)
        *isActive = false;
    QDBusMessage getAll = QDBusMessage::createMethodCall(kService, devicePath, kPropertiesIface, QStringLiteral("GetAll"));
    getAll.setArguments({kDeviceIface});
    const QDBusMessage reply = m_bus.call(getAll);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    QVariantMap props;
    reply.arguments().first().value<QDBusArgument>() >> props;
    const QString active = objectPathText(props.value(QStringLiteral("ActiveConnection")));
    if (!active.isEmpty() && active != QLatin1String("/")) {
        QDBusMessage activeAll = QDBusMessage::createMethodCall(kService, active, kPropertiesIface, QStringLiteral("GetAll"));
        activeAll.setArguments({kActiveIface});
        const QDBusMessage activeReply = m_bus.call(activeAll);
        if (activeReply.type() == QDBusMessage::ReplyMessage && !activeReply.arguments().isEmpty()) {
            QVariantMap activeProps;
            activeReply.arguments().first().value<QDBusArgument>() >> activeProps;
            const QString profile = objectPathText(activeProps.value(QStringLiteral("Connection")));
            if (!profile.isEmpty() && profile != QLatin1String("/")) {
                if (isDefault)
                    *isDefault = activeProps.value(QStringLiteral("Default")).toBool();
                if (isActive)
                    *isActive = true;
                return profile;
            }
        }
    }
    const QStringList available = toObjectPaths(props.value(QStringLiteral("AvailableConnections")));
    return available.value(0);
}

BackendStatus NetworkManagerBackend::readDevice(const QString& devicePath, NetworkAdapterState* state,
                                                bool* profileActive)
{
    if (profileActive)
        *profileActive = false;
    QDBusMessage getAll = QDBusMessage::createMethodCall(kService, devicePath, kPropertiesIface, QStringLiteral("GetAll"));
    getAll.setArguments({kDeviceIface});
    const QDBusMessage reply = m_bus.call(getAll);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return BackendStatus::failure(codeOf(QDBusError(reply), BackendCode::InvalidData));
    QVariantMap props;
    reply.arguments().first().value<QDBusArgument>() >> props;
    if (props.value(QStringLiteral("DeviceType")).toUInt() == kDeviceTypeLoopback)
        return BackendStatus::failure(BackendCode::InvalidData);

    bool isDefault = false;
    bool isActive = false;
    const QString profile = profileOf(devicePath, &isDefault, &isActive);
    if (profile.isEmpty())
        return BackendStatus::failure(BackendCode::InvalidData);
    const QDBusMessage settingsReply =
        m_bus.call(QDBusMessage::createMethodCall(kService, profile, kProfileIface, QStringLiteral("GetSettings")));
    if (settingsReply.type() != QDBusMessage::ReplyMessage || settingsReply.arguments().isEmpty())
        return BackendStatus::failure(codeOf(QDBusError(settingsReply), BackendCode::InvalidData));
    NmSettings settings;
    settingsReply.arguments().first().value<QDBusArgument>() >> settings;

    NetworkAdapterState read;
    read.adapterId = normalizeAdapterId(settings.value(QStringLiteral("connection")).value(QStringLiteral("uuid")).toString());
    read.objectPath = devicePath;
    const QString interfaceName = props.value(QStringLiteral("Interface")).toString();
    const QString product = props.value(QStringLiteral("Product")).toString();
    read.description = product.isEmpty() ? interfaceName : product;
    read.alias = settings.value(QStringLiteral("connection")).value(QStringLiteral("id")).toString();
    if (read.alias.isEmpty())
        read.alias = read.description;
    const QString method = settings.value(QStringLiteral("ipv4")).value(QStringLiteral("method")).toString();
    read.dhcpEnabled = method == QLatin1String("auto");
    read.ipEnabled = method != QLatin1String("disabled");
    const quint32 deviceState = props.value(QStringLiteral("State")).toUInt();
    read.connected = deviceState == kDeviceActivated;
    read.isDefaultRoute = isDefault;

    const QString ip4Path = objectPathText(props.value(QStringLiteral("Ip4Config")));
    if (!ip4Path.isEmpty() && ip4Path != QLatin1String("/")) {
        QDBusMessage ip4All = QDBusMessage::createMethodCall(kService, ip4Path, kPropertiesIface, QStringLiteral("GetAll"));
        ip4All.setArguments({kIp4Iface});
        const QDBusMessage ip4Reply = m_bus.call(ip4All);
        if (ip4Reply.type() == QDBusMessage::ReplyMessage && !ip4Reply.arguments().isEmpty()) {
            QVariantMap ip4;
            ip4Reply.arguments().first().value<QDBusArgument>() >> ip4;
            for (const QVariantMap& entry : toMapList(ip4.value(QStringLiteral("AddressData")))) {
                QHostAddress address;
                if (!parseIpv4(entry.value(QStringLiteral("address")).toString(), &address) || address.isLoopback())
                    continue;
                read.ips << address.toString();
                read.subnets << prefixToMask(entry.value(QStringLiteral("prefix")).toUInt());
            }
            const QString gateway = ip4.value(QStringLiteral("Gateway")).toString();
            if (!gateway.isEmpty())
                read.gateways << gateway;
            const QList<QVariantMap> nameservers = toMapList(ip4.value(QStringLiteral("NameserverData")));
            if (!nameservers.isEmpty()) {
                for (const QVariantMap& entry : nameservers)
                    read.dnsServers << entry.value(QStringLiteral("address")).toString();
            } else {
                for (uint raw : toUintList(ip4.value(QStringLiteral("Nameservers"))))
                    read.dnsServers << QHostAddress(qFromBigEndian(quint32(raw))).toString();
            }
        }
    }
    if (read.connected)
        read.activeIps = read.ips;

    if (read.adapterId.isEmpty() || read.objectPath.isEmpty())
        return BackendStatus::failure(BackendCode::InvalidData);
    *state = read;
    if (profileActive)
        *profileActive = isActive;
    return BackendStatus::success();
}

BackendStatus NetworkManagerBackend::queryAdapterConfigurations(QList<NetworkAdapterState>* adapters)
{
    if (!m_ready)
        return BackendStatus::failure(m_errorCode);
    if (!adapters)
        return BackendStatus::failure(BackendCode::InvalidParameter);
    QStringList devices;
    const BackendStatus listed = listDevices(&devices);
    if (!listed.ok)
        return listed;
    QList<NetworkAdapterState> result;
    for (const QString& device : devices) {
        NetworkAdapterState state;
        if (readDevice(device, &state).ok && state.connected && state.ipEnabled)
            result << state;
    }
    *adapters = result;
    return BackendStatus::success();
}

BackendStatus NetworkManagerBackend::findAdapterBySettingId(const QString& adapterId, NetworkAdapterState* state)
{
    if (!m_ready)
        return BackendStatus::failure(m_errorCode);
    if (!state)
        return BackendStatus::failure(BackendCode::InvalidParameter);
    const QString id = normalizeAdapterId(adapterId);
    if (id.isEmpty())
        return BackendStatus::failure(BackendCode::InvalidInput);
    QStringList devices;
    const BackendStatus listed = listDevices(&devices);
    if (!listed.ok)
        return listed;
    // A profile tied to no interface is available on every wired device, so
    // several devices may name it: the one it is active on is the adapter the
    // listing showed; only when it is active nowhere does the first one do.
    bool found = false;
    for (const QString& device : devices) {
        NetworkAdapterState read;
        bool active = false;
        if (!readDevice(device, &read, &active).ok || read.adapterId != id)
            continue;
        if (active) {
            *state = read;
            return BackendStatus::success();
        }
        if (!found) {
            *state = read;
            found = true;
        }
    }
    return found ? BackendStatus::success() : BackendStatus::failure(BackendCode::NotFound);
}

BackendStatus NetworkManagerBackend::isAddressUsedByOtherAdapter(const NetworkAdapterState& state,
                                                                 const QString& address, bool* inUse)
{
    const QString id = normalizeAdapterId(state.adapterId);
    if (id.isEmpty() || !inUse)
        return BackendStatus::failure(BackendCode::InvalidParameter);
    QHostAddress wanted;
    if (!parseIpv4(address, &wanted))
        return BackendStatus::failure(BackendCode::InvalidParameter);
    if (!m_ready)
        return BackendStatus::failure(m_errorCode);
    QStringList devices;
    const BackendStatus listed = listDevices(&devices);
    if (!listed.ok)
        return listed;
    *inUse = false;
    for (const QString& device : devices) {
        NetworkAdapterState other;
        if (!readDevice(device, &other).ok || other.adapterId == id || !other.ipEnabled)
            continue;
        for (const QString& ip : other.ips) {
            if (QHostAddress(ip).isEqual(wanted)) {
                *inUse = true;
                return BackendStatus::success();
            }
        }
    }
    return BackendStatus::success();
}

template <typename Edit>
BackendStatus NetworkManagerBackend::changeProfile(const NetworkAdapterState& state, quint16 refusalCode, Edit edit)
{
    if (!m_ready || state.objectPath.isEmpty())
        return BackendStatus::failure(BackendCode::InvalidParameter);
    const QString profile = profileOf(state.objectPath, nullptr, nullptr);
    if (profile.isEmpty())
        return BackendStatus::failure(BackendCode::NotFound);
    const QDBusMessage settingsReply =
        m_bus.call(QDBusMessage::createMethodCall(kService, profile, kProfileIface, QStringLiteral("GetSettings")));
    if (settingsReply.type() != QDBusMessage::ReplyMessage || settingsReply.arguments().isEmpty())
        return BackendStatus::failure(codeOf(QDBusError(settingsReply), BackendCode::InvalidData));
    NmSettings settings;
    settingsReply.arguments().first().value<QDBusArgument>() >> settings;
    QVariantMap ipv4 = settings.value(QStringLiteral("ipv4"));
    // The old form of the addresses would take precedence over address-data.
    ipv4.remove(QStringLiteral("addresses"));
    edit(ipv4);
    settings.insert(QStringLiteral("ipv4"), ipv4);

    QDBusMessage update = QDBusMessage::createMethodCall(kService, profile, kProfileIface, QStringLiteral("Update"));
    update.setArguments({QVariant::fromValue(settings)});
    const QDBusMessage updated = m_bus.call(update);
    if (updated.type() != QDBusMessage::ReplyMessage)
        return BackendStatus::failure(codeOf(QDBusError(updated), refusalCode));

    QDBusMessage reapply = QDBusMessage::createMethodCall(kService, state.objectPath, kDeviceIface, QStringLiteral("Reapply"));
    reapply.setArguments({QVariant::fromValue(NmSettings()), QVariant::fromValue(qulonglong(0)), QVariant::fromValue(uint(0))});
    const QDBusMessage reapplied = m_bus.call(reapply);
    if (reapplied.type() != QDBusMessage::ReplyMessage)
        return BackendStatus::failure(codeOf(QDBusError(reapplied), refusalCode));
    return BackendStatus::success();
}

BackendStatus NetworkManagerBackend::enableStatic(const NetworkAdapterState& state, const QStringList& addresses,
                                                  const QStringList& masks)
{
    if (addresses.isEmpty() || addresses.size() != masks.size())
        return BackendStatus::failure(BackendCode::InvalidInput);
    QList<QVariantMap> data;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        QHostAddress address;
        if (!parseIpv4(addresses.at(i), &address))
            return BackendStatus::failure(BackendCode::RejectedAddress);
        const int prefix = maskToPrefix(masks.at(i));
        if (prefix < 0)
            return BackendStatus::failure(BackendCode::RejectedMask);
        data << QVariantMap{{QStringLiteral("address"), address.toString()},
                            {QStringLiteral("prefix"), QVariant::fromValue(uint(prefix))}};
    }
    return changeProfile(state, BackendCode::RejectedAddress, [&](QVariantMap& ipv4) {
        ipv4.insert(QStringLiteral("method"), QStringLiteral("manual"));
        ipv4.insert(QStringLiteral("address-data"), QVariant::fromValue(data));
    });
}

BackendStatus NetworkManagerBackend::setGateways(const NetworkAdapterState& state, const QStringList& gateways)
{
    QString gateway;
    if (!gateways.isEmpty()) {
        QHostAddress address;
        if (!parseIpv4(gateways.first(), &address))
            return BackendStatus::failure(BackendCode::RejectedGateway);
        gateway = address.toString();
    }
    return changeProfile(state, BackendCode::RejectedGateway, [&](QVariantMap& ipv4) {
        if (gateway.isEmpty())
            ipv4.remove(QStringLiteral("gateway"));
        else
            ipv4.insert(QStringLiteral("gateway"), gateway);
    });
}

BackendStatus NetworkManagerBackend::setDnsServerSearchOrder(const NetworkAdapterState& state,
                                                             const QStringList& servers)
{
    QList<uint> dns;
    for (const QString& server : servers) {
        QHostAddress address;
        if (!parseIpv4(server, &address))
            return BackendStatus::failure(68);
        // NetworkManager keeps IPv4 DNS servers in network byte order.
        dns << uint(qToBigEndian(address.toIPv4Address()));
    }
    return changeProfile(state, 68, [&](QVariantMap& ipv4) {
        ipv4.remove(QStringLiteral("dns-data"));
        if (dns.isEmpty())
            ipv4.remove(QStringLiteral("dns"));
        else
            ipv4.insert(QStringLiteral("dns"), QVariant::fromValue(dns));
    });
}

BackendStatus NetworkManagerBackend::enableDhcp(const NetworkAdapterState& state)
{
    return changeProfile(state, 81, [](QVariantMap& ipv4) {
        ipv4.insert(QStringLiteral("method"), QStringLiteral("auto"));
        ipv4.remove(QStringLiteral("address-data"));
        ipv4.remove(QStringLiteral("gateway"));
    });
}
