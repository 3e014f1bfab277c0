#include "network_helper/AdapterListing.h"

#include "network_helper/NetworkIpPolicy.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

QJsonObject adapterToJson(const NetworkAdapterState& adapter)
{
    // A link-local address is shown only when the adapter has nothing better.
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < adapter.ips.size(); ++i) {
        if (!adapter.ips.at(i).startsWith(QLatin1String("169.254."))) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0 && !adapter.ips.isEmpty())
        chosen = 0;

    QJsonObject object;
    object.insert(QStringLiteral("adapterId"), adapter.adapterId);
    object.insert(QStringLiteral("alias"), adapter.alias);
    object.insert(QStringLiteral("description"), adapter.description);
    object.insert(QStringLiteral("ip"), chosen >= 0 ? adapter.ips.at(chosen) : QString());
    object.insert(QStringLiteral("subnetMask"),
                  chosen >= 0 && chosen < adapter.subnets.size() ? adapter.subnets.at(chosen) : QString());
    object.insert(QStringLiteral("gateway"), adapter.gateways.value(0));
    object.insert(QStringLiteral("dns"), adapter.dnsServers.value(0));
    object.insert(QStringLiteral("dhcp"), adapter.dhcpEnabled);
    object.insert(QStringLiteral("isDefaultRoute"), adapter.isDefaultRoute);
    return object;
}

QByteArray adapterListDocument(const QList<NetworkAdapterState>& adapters)
{
    QJsonArray array;
    for (const NetworkAdapterState& adapter : adapters) {
        if (isExcludedAdapter(adapter.alias, adapter.description))
            continue;
        array.append(adapterToJson(adapter));
    }
    QJsonObject root;
    root.insert(QStringLiteral("protocolVersion"), kNetworkHelperProtocolVersion);
    root.insert(QStringLiteral("adapters"), array);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

int printAdapterList(const QList<NetworkAdapterState>& adapters, QIODevice* out)
{
    const QByteArray document = adapterListDocument(adapters);
    if (out) {
        out->write(document);
        return 0;
    }
    QFile stdoutFile;
    if (stdoutFile.open(stdout, QIODevice::WriteOnly)) {
        stdoutFile.write(document);
        stdoutFile.flush();
    }
    return 0;
}
