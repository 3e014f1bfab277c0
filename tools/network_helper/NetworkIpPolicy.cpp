#include "network_helper/NetworkIpPolicy.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QHostAddress>
#include <QStringList>

namespace {
bool parseIpv4(const QString& text, quint32* value)
{
    const QString trimmed = text.trimmed();
    QHostAddress address;
    if (!address.setAddress(trimmed) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    if (address.isNull() || address.toIPv4Address() == 0)
        return false;
    if (address.toString() != trimmed)
        return false;
    if (value)
        *value = address.toIPv4Address();
    return true;
}
}  // namespace

bool isIpv4Literal(const QString& text)
{
    return parseIpv4(text, nullptr);
}

bool isValidSubnetMask(const QString& text)
{
    quint32 value = 0;
    if (!parseIpv4(text, &value) || value == 0)
        return false;
    const quint32 inverted = ~value;
    return (inverted & (inverted + 1)) == 0;
}

QString validateIpPolicy(const IpConfigurationRequest& request)
{
    if (request.alias.trimmed().isEmpty())
        return QCoreApplication::translate("NetworkIpPolicy", "Network adapter is required.");
    if (!isIpv4Literal(request.ip))
        return QCoreApplication::translate("NetworkIpPolicy", "Invalid IP address format.");
    if (!isValidSubnetMask(request.mask))
        return QCoreApplication::translate("NetworkIpPolicy", "Invalid subnet mask format.");
    const QString gateway = request.gateway.trimmed();
    if (!gateway.isEmpty() && !isIpv4Literal(gateway))
        return QCoreApplication::translate("NetworkIpPolicy", "Invalid gateway address format.");
    const QString dns = request.dns.trimmed();
    if (!dns.isEmpty() && !isIpv4Literal(dns))
        return QCoreApplication::translate("NetworkIpPolicy", "Invalid DNS address format.");
    return {};
}

bool isExcludedAdapter(const QString& alias, const QString& description)
{
    static const QStringList kMarkers = {
        "loopback", "pseudo-interface", "tessara ndis", "hyper-v", "vethernet", "vmware", "virtualbox",
        "vbox", "wsl", "docker", "bluetooth", "wi-fi direct", "wifi direct", "teredo", "isatap", "6to4",
        "vpn", "tap-windows", "tap adapter", "wintun", "wan miniport", "tunnel adapter", "wireguard",
        "nordlynx", "openvpn", "tailscale", "anyconnect", "fortinet", "pulse secure", "protonvpn",
        "zerotier", "hamachi", "host-only", "npcap", "container network", "virtual adapter",
        "virtual network", "virtual ethernet",
    };
    const QString text = (alias + QLatin1Char(' ') + description).toLower();
    for (const QString& marker : kMarkers) {
        if (text.contains(marker))
            return true;
    }
    return text.contains(QLatin1String("tessara")) && text.contains(QLatin1String("ndis"));
}
