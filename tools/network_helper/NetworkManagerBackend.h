#pragma once

#include "network_helper/NetworkIpConfigurationBackend.h"

#include <QDBusConnection>
#include <QDBusError>

// The backend over NetworkManager's D-Bus interface on the system bus. An
// adapter is a device with its connection profile: the profile's UUID is
// the adapter id, its name the alias; addresses, gateway and DNS come from
// the device's IPv4 configuration. A change updates the profile's IPv4
// settings and re-applies the profile to the device.
class NetworkManagerBackend : public NetworkIpConfigurationBackend
{
public:
    explicit NetworkManagerBackend(const QDBusConnection& bus = QDBusConnection::systemBus());

    // Whether the bus and NetworkManager answered at construction; when not,
    // the category (4 no system bus, 5 no NetworkManager) and a detail.
    bool isReady() const { return m_ready; }
    quint8 errorCategory() const { return m_errorCategory; }
    quint16 errorCode() const { return m_errorCode; }

    BackendStatus queryAdapterConfigurations(QList<NetworkAdapterState>* adapters) override;
    BackendStatus findAdapterBySettingId(const QString& adapterId, NetworkAdapterState* state) override;
    BackendStatus isAddressUsedByOtherAdapter(const NetworkAdapterState& state, const QString& address,
                                              bool* inUse) override;
    BackendStatus enableStatic(const NetworkAdapterState& state, const QStringList& addresses,
                               const QStringList& masks) override;
    BackendStatus setGateways(const NetworkAdapterState& state, const QStringList& gateways) override;
    BackendStatus setDnsServerSearchOrder(const NetworkAdapterState& state, const QStringList& servers) override;
    BackendStatus enableDhcp(const NetworkAdapterState& state) override;

private:
    BackendStatus listDevices(QStringList* devices);
    // profileActive tells whether the profile read is the device's active
    // connection (rather than one merely available on it).
    BackendStatus readDevice(const QString& devicePath, NetworkAdapterState* state, bool* profileActive = nullptr);
    QString profileOf(const QString& devicePath, bool* isDefault, bool* isActive = nullptr);
    // Reads the device's profile, lets edit change its "ipv4" settings,
    // writes the profile back and re-applies it. A refusal gives refusalCode.
    template <typename Edit>
    BackendStatus changeProfile(const NetworkAdapterState& state, quint16 refusalCode, Edit edit);
    quint16 codeOf(const QDBusError& error, quint16 refusalCode) const;

    QDBusConnection m_bus;
    bool m_ready = false;
    quint8 m_errorCategory = 5;
    quint16 m_errorCode = 0;
};
