#pragma once

#include "devices/LightControlWorker.h"

#include <QObject>
#include <QString>

#include <memory>

class LightManager;

// The PLX light bound to this PC for the kind "plx", among the light
// devices that the light manager discovers: it follows the binding and the
// discovered devices, asks a newly present bound light for its firmware and
// passes light commands on for the bound light's address.
class PellixDevice : public QObject
{
    Q_OBJECT
public:
    explicit PellixDevice(QObject* parent = nullptr);
    ~PellixDevice() override;

    void startScan();
    void stopScan();
    QList<LightDevice> discoveredDevices() const;

    bool isConnected() const { return m_connected; }
    bool isScanning() const { return m_scanning; }
    QString firmwareVersion() const { return m_firmwareVersion; }
    QString currentDeviceAddress() const;
    bool isLinkReady() const;
    void turnOnOffRed(bool on);
    void turnOnOffWhite(float percent, bool on);

    LightManager* manager() const { return m_manager; }

signals:
    void deviceConnected();
    void deviceDisconnected();
    void deviceScanFinished();
    void deviceVersionChanged(QString version);
    void hostStatusChanged(BluetoothHostStatus hostStatus);
    void discoveredDevicesChanged();

private:
    void reevaluate();
    void onVersionInfo(const QString& address, const QString& version);
    void onScanFinished();
    void releaseBound();

    LightManager* m_manager = nullptr;
    std::unique_ptr<LightDevice> m_boundDevice;
    bool m_scanning = false;
    bool m_connected = false;
    QString m_firmwareVersion;
};
