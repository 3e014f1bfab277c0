#pragma once

#include "devices/bluetooth/BluetoothBackend.h"

// The backend of a machine without Bluetooth LE: every scan ends at once with
// the host unavailable, every connection attempt goes offline. Outcomes come
// on a later turn of the thread's event loop.
class UnsupportedBluetoothBackend : public BluetoothBackend
{
    Q_OBJECT
public:
    explicit UnsupportedBluetoothBackend(QObject* parent = nullptr);

    QList<BluetoothDevice> devices() const override;
    void startDiscovery() override;
    void stopDiscovery() override;
    bool isDiscovering() const override;
    void connectToDevice(const QString& address) override;
    bool disconnectFromDevice(const QString& address) override;
    bool isDeviceReady(const QString& address) const override;
    void initializeService(const QString& address, const QString& serviceUuid) override;
    void writeCharacteristic(const QString& address, const QString& serviceUuid, const QString& characteristicUuid,
                             const QByteArray& data, bool withResponse) override;
    void shutdown() override;

private:
    bool m_discovering = false;
    bool m_shutDown = false;
    quint64 m_scanGeneration = 0;
};
