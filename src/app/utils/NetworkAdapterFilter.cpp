#include "app/utils/NetworkAdapterFilter.h"

#include <QStringList>

bool isExcludedNetworkAdapter(const QString& humanReadableName, const QString& systemName)
{
    static const QStringList kMarkers = {
        "loopback", "pseudo-interface", "tessara ndis", "hyper-v", "vethernet", "vmware", "virtualbox",
        "vbox", "wsl", "docker", "bluetooth", "wi-fi direct", "wifi direct", "teredo", "isatap", "6to4",
        "vpn", "tap-windows", "tap adapter", "wintun", "wan miniport", "tunnel adapter", "wireguard",
        "nordlynx", "openvpn", "tailscale", "anyconnect", "fortinet", "pulse secure", "protonvpn",
        "zerotier", "hamachi", "host-only", "npcap", "container network", "virtual adapter",
        "virtual network", "virtual ethernet",
    };
    const QString text = (humanReadableName + QLatin1Char(' ') + systemName).toLower();
    for (const QString& marker : kMarkers) {
        if (text.contains(marker))
            return true;
    }
    return text.contains(QLatin1String("tessara")) && text.contains(QLatin1String("ndis"));
}
