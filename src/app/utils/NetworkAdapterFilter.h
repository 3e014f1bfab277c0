#pragma once

#include <QString>

// True for adapters that never carry the clinic network: loopback, virtual,
// VPN and tunnel adapters, Bluetooth, and the device's own USB network
// adapter. Looks only at the names; never fails.
bool isExcludedNetworkAdapter(const QString& humanReadableName, const QString& systemName);
