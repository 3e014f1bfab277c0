#pragma once

#include <QString>

// The IPv4 request of one adapter change and the checks on it. This one
// source is compiled into both Tessara and TessaraNetworkHelper, so that the
// dialog refuses exactly what the helper would refuse.

// The version of the helper's command line and listing; sent on every run
// and required in the listing.
inline constexpr int kNetworkHelperProtocolVersion = 1;

struct IpConfigurationRequest
{
    QString adapterId;
    QString alias;
    qint32 isStatic = 0;  // 1 static, anything else automatic (DHCP)
    QString ip;
    QString mask;
    QString gateway;  // empty: none
    QString dns;      // empty: none
};

// A canonical dotted IPv4 address other than 0.0.0.0 (no leading zeros, no
// short forms, no trailing dot).
bool isIpv4Literal(const QString& text);
// An IPv4 literal whose one bits are contiguous from the top (/1 to /32).
bool isValidSubnetMask(const QString& text);
// The text of the first failing rule, or the empty text.
QString validateIpPolicy(const IpConfigurationRequest& request);

// True for adapters that never carry the clinic network: loopback, virtual,
// VPN and tunnel adapters, Bluetooth, and the device's own USB network
// adapter. Looks only at the names; never fails.
bool isExcludedAdapter(const QString& alias, const QString& description);
