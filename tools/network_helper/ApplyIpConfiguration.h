#pragma once

#include "network_helper/NetworkIpConfigurationBackend.h"
#include "network_helper/NetworkIpPolicy.h"

#include <functional>

struct ApplyWaitOptions
{
    int attempts = 20;
    int intervalMs = 500;
    // The pause between attempts; tests put a recorder in place.
    std::function<void(int)> sleep;
};

// The exit-code layout: category << 24 | restore status << 16 | detail.
inline constexpr quint32 exitCode(quint32 category, quint32 restore = 0, quint32 detail = 0)
{
    return (category << 24) | ((restore & 0xFF) << 16) | (detail & 0xFFFF);
}

// Changes one adapter, verifies the change and, when a change failed or was
// not confirmed, puts the previous state back. Returns the exit code.
quint32 applyIpConfiguration(const IpConfigurationRequest& request, NetworkIpConfigurationBackend& backend,
                             const ApplyWaitOptions& options);
bool waitForAdapterState(const IpConfigurationRequest& request, NetworkIpConfigurationBackend& backend,
                         const ApplyWaitOptions& options, quint16* detail);
quint32 rollbackIpConfiguration(quint32 step, quint16 detail, const NetworkAdapterState& snapshot,
                                NetworkIpConfigurationBackend& backend, const ApplyWaitOptions& options);
bool waitForPreviousState(const NetworkAdapterState& snapshot, NetworkIpConfigurationBackend& backend,
                          const ApplyWaitOptions& options);
