#pragma once

#include "devices/LightControlWorker.h"

#include <QObject>
#include <QString>

class PellixDevice;

// The process-wide entry to the PLX light bound to this PC: the light
// policy, the device binding's light probe and the program's quit handler
// use it. It holds one PellixDevice (with its light manager and Bluetooth
// worker thread), created with the service and again on a discovery request
// after a shutdown, and passes on the device's six signals. GUI thread only.
class PellixDeviceService : public QObject
{
    Q_OBJECT
public:
    // Created on first use and kept for the life of the process.
    static PellixDeviceService& instance();

    PellixDevice* ensureDevice();
    PellixDevice* device() const { return m_device; }
    bool hasDevice() const { return m_device != nullptr; }
    // Starts a scan unless the bound light is present or a scan runs.
    void startDiscoveryIfIdle();
    // Stops a scan and deletes the device, which ends its worker thread.
    void shutdown();

    QString currentDeviceAddress() const;
    QString firmwareVersion() const;
    QList<LightDevice> discoveredDevices() const;
    bool isConnected() const;
    bool isScanning() const;
    // The bound light's Bluetooth LE link is up.
    bool isLinkReady() const;
    void turnOnOffRed(bool on);
    // percent is a fraction: 1.0 is full brightness.
    void turnOnOffWhite(float percent, bool on);

signals:
    void deviceConnected();
    void deviceDisconnected();
    void deviceScanFinished();
    void deviceVersionChanged(QString version);
    void hostStatusChanged(BluetoothHostStatus hostStatus);
    void discoveredDevicesChanged();

private:
    PellixDeviceService();
    ~PellixDeviceService() override;

    PellixDevice* m_device = nullptr;
};
