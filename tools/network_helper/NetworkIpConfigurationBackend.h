#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The helper's one contact with the system's network configuration. The
// listing and the apply sequence depend only on this interface, so they run
// unchanged over NetworkManager or over an in-memory stand-in.

// The outcome of one backend operation; code 0 on success.
struct BackendStatus
{
    bool ok = false;
    quint16 code = 0;

    static BackendStatus success(quint16 code = 0) { return {true, code}; }
    static BackendStatus failure(quint16 code) { return {false, code}; }
};

// Backend codes of failures that are the backend's own.
namespace BackendCode {
inline constexpr quint16 InvalidInput = 1;       // id not a GUID; address and mask lists unusable
inline constexpr quint16 AccessDenied = 5;
inline constexpr quint16 InvalidData = 13;       // a record lacked its id or path; a reply was unreadable
inline constexpr quint16 UnexpectedType = 31;
inline constexpr quint16 InvalidParameter = 87;  // not connected; empty id or path; address not IPv4
inline constexpr quint16 NotFound = 1168;        // no adapter with that id
// Refusals of a configuration change.
inline constexpr quint16 UnknownFailure = 65;
inline constexpr quint16 RejectedMask = 66;
inline constexpr quint16 RejectedAddress = 70;
inline constexpr quint16 RejectedGateway = 71;
inline constexpr quint16 DeniedAccess = 91;
inline constexpr quint16 AlreadyExists = 93;
}  // namespace BackendCode

// One adapter as read.
struct NetworkAdapterState
{
    QString adapterId;    // normalised, "{XXXXXXXX-...}"
    QString alias;
    QString description;
    QString objectPath;   // what the change operations act on
    QStringList ips;      // IPv4, dotted, no loopback
    QStringList subnets;  // one per entry of ips ("" when unknown)
    QStringList gateways;
    QStringList dnsServers;
    QStringList activeIps;  // addresses the IP stack holds as usable
    quint32 interfaceIndex = 0;
    bool dhcpEnabled = false;
    bool connected = false;
    bool ipEnabled = false;
    bool isDefaultRoute = false;
};

class NetworkIpConfigurationBackend
{
public:
    virtual ~NetworkIpConfigurationBackend() = default;
    // The connected adapters that have IPv4 enabled.
    virtual BackendStatus queryAdapterConfigurations(QList<NetworkAdapterState>* adapters) = 0;
    // One adapter, whatever its connection state.
    virtual BackendStatus findAdapterBySettingId(const QString& adapterId, NetworkAdapterState* state) = 0;
    virtual BackendStatus isAddressUsedByOtherAdapter(const NetworkAdapterState& state, const QString& address,
                                                      bool* inUse) = 0;
    virtual BackendStatus enableStatic(const NetworkAdapterState& state, const QStringList& addresses,
                                       const QStringList& masks) = 0;
    virtual BackendStatus setGateways(const NetworkAdapterState& state, const QStringList& gateways) = 0;
    virtual BackendStatus setDnsServerSearchOrder(const NetworkAdapterState& state, const QStringList& servers) = 0;
    virtual BackendStatus enableDhcp(const NetworkAdapterState& state) = 0;
};

// The id in braces with upper-case hexadecimal digits, or empty when the
// text is not a GUID or is the all-zero GUID. Braces are optional on input.
QString normalizeAdapterId(const QString& text);
