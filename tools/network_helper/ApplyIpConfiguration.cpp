#include "network_helper/ApplyIpConfiguration.h"

#include <QThread>

namespace {
quint16 readCode(const BackendStatus& status)
{
    return status.code == 0 ? quint16(5) : status.code;
}

bool hasAddressWithMask(const NetworkAdapterState& state, const QString& ip, const QString& mask)
{
    for (qsizetype i = 0; i < state.ips.size(); ++i) {
        if (state.ips.at(i) == ip && state.subnets.value(i) == mask)
            return true;
    }
    return false;
}

bool containsAll(const QStringList& list, const QStringList& required)
{
    for (const QString& entry : required) {
        if (!list.contains(entry))
            return false;
    }
    return true;
}

void pause(const ApplyWaitOptions& options)
{
    if (options.intervalMs <= 0)
        return;
    if (options.sleep)
        options.sleep(options.intervalMs);
    else
        QThread::msleep(ulong(options.intervalMs));
}

QStringList oneOrNone(const QString& text)
{
    return text.isEmpty() ? QStringList() : QStringList{text};
}

template <typename Test>
bool waitFor(const QString& adapterId, NetworkIpConfigurationBackend& backend, const ApplyWaitOptions& options,
             Test test)
{
    const int attempts = options.attempts < 1 ? 1 : options.attempts;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        NetworkAdapterState current;
        const BackendStatus status = backend.findAdapterBySettingId(adapterId, &current);
        if (test(status, current))
            return true;
        if (attempt + 1 < attempts)
            pause(options);
    }
    return false;
}
}  // namespace

quint32 applyIpConfiguration(const IpConfigurationRequest& request, NetworkIpConfigurationBackend& backend,
                             const ApplyWaitOptions& options)
{
    const bool isStatic = request.isStatic == 1;
    if (request.adapterId.trimmed().isEmpty())
        return exitCode(0x01, 0, 1);
    if (isStatic && !validateIpPolicy(request).isEmpty())
        return exitCode(0x01, 0, 1);

    NetworkAdapterState snapshot;
    const BackendStatus read = backend.findAdapterBySettingId(request.adapterId, &snapshot);
    if (!read.ok)
        return exitCode(0x07, 0, readCode(read));
    if (!snapshot.connected || !snapshot.ipEnabled)
        return exitCode(0x06, 0, 2);
    if (isExcludedAdapter(snapshot.alias, snapshot.description))
        return exitCode(0x06, 0, 6);

    if (isStatic) {
        bool inUse = false;
        const BackendStatus used = backend.isAddressUsedByOtherAdapter(snapshot, request.ip, &inUse);
        if (!used.ok)
            return exitCode(0x07, 0, readCode(used));
        if (inUse)
            return exitCode(0x08, 0, 7);
        const BackendStatus enabled = backend.enableStatic(snapshot, {request.ip}, {request.mask});
        if (!enabled.ok) {
            if (enabled.code == 93 || enabled.code == 5010)
                return exitCode(0x08, 0, 7);
            return rollbackIpConfiguration(8, enabled.code, snapshot, backend, options);
        }
        const BackendStatus gateway = backend.setGateways(snapshot, oneOrNone(request.gateway));
        if (!gateway.ok)
            return rollbackIpConfiguration(9, gateway.code, snapshot, backend, options);
        const BackendStatus dns = backend.setDnsServerSearchOrder(snapshot, oneOrNone(request.dns));
        if (!dns.ok)
            return rollbackIpConfiguration(10, dns.code, snapshot, backend, options);
    } else {
        const BackendStatus dhcp = backend.enableDhcp(snapshot);
        if (!dhcp.ok)
            return rollbackIpConfiguration(11, dhcp.code, snapshot, backend, options);
        const BackendStatus dns = backend.setDnsServerSearchOrder(snapshot, {});
        if (!dns.ok)
            return rollbackIpConfiguration(10, dns.code, snapshot, backend, options);
    }

    quint16 detail = 3;
    if (waitForAdapterState(request, backend, options, &detail))
        return 0;
    return rollbackIpConfiguration(12, detail, snapshot, backend, options);
}

bool waitForAdapterState(const IpConfigurationRequest& request, NetworkIpConfigurationBackend& backend,
                         const ApplyWaitOptions& options, quint16* detail)
{
    const bool isStatic = request.isStatic == 1;
    return waitFor(request.adapterId, backend, options,
                   [&](const BackendStatus& status, const NetworkAdapterState& current) {
                       quint16 result = 0;
                       bool done = false;
                       if (!status.ok) {
                           result = readCode(status);
                       } else if (!isStatic) {
                           done = current.dhcpEnabled;
                           result = 3;
                       } else {
                           const bool seen = !current.dhcpEnabled
                                             && hasAddressWithMask(current, request.ip, request.mask)
                                             && (request.gateway.isEmpty()
                                                 || current.gateways.contains(request.gateway))
                                             && (request.dns.isEmpty() || current.dnsServers.contains(request.dns));
                           if (seen) {
                               done = current.activeIps.contains(request.ip);
                               result = 4;
                           } else {
                               result = 3;
                           }
                       }
                       if (!done && detail)
                           *detail = result;
                       return done;
                   });
}

quint32 rollbackIpConfiguration(quint32 step, quint16 detail, const NetworkAdapterState& snapshot,
                                NetworkIpConfigurationBackend& backend, const ApplyWaitOptions& options)
{
    if (snapshot.dhcpEnabled) {
        backend.enableDhcp(snapshot);
        backend.setDnsServerSearchOrder(snapshot, {});
    } else {
        // Nothing to write back: the adapter had neither DHCP nor an address.
        if (snapshot.ips.isEmpty() || snapshot.ips.size() != snapshot.subnets.size())
            return exitCode(step, 2, detail);
        backend.enableStatic(snapshot, snapshot.ips, snapshot.subnets);
        backend.setGateways(snapshot, snapshot.gateways);
        backend.setDnsServerSearchOrder(snapshot, snapshot.dnsServers);
    }
    const quint32 restore = waitForPreviousState(snapshot, backend, options) ? 1 : 2;
    return exitCode(step, restore, detail);
}

bool waitForPreviousState(const NetworkAdapterState& snapshot, NetworkIpConfigurationBackend& backend,
                          const ApplyWaitOptions& options)
{
    return waitFor(snapshot.adapterId, backend, options,
                   [&](const BackendStatus& status, const NetworkAdapterState& current) {
                       if (!status.ok)
                           return false;
                       if (snapshot.dhcpEnabled)
                           return current.dhcpEnabled;
                       if (current.dhcpEnabled || !containsAll(current.ips, snapshot.ips)
                           || !containsAll(current.gateways, snapshot.gateways)
                           || !containsAll(current.dnsServers, snapshot.dnsServers))
                           return false;
                       for (qsizetype j = 0; j < snapshot.ips.size(); ++j) {
                           if (!hasAddressWithMask(current, snapshot.ips.at(j), snapshot.subnets.value(j)))
                               return false;
                       }
                       return true;
                   });
}
