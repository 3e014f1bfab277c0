#pragma once

#include "devices/bluetooth/BluetoothBackend.h"

#include <memory>

struct QtBluetoothBackendPrivate;

// The backend over Qt Bluetooth (BlueZ on Linux). The host status comes from
// the local adapter, discovery is Bluetooth LE only in timed windows, and a
// connection reads every service's details before deviceReady. Platform
// operations never block the backend's thread: their outcomes arrive on later
// turns of its event loop, and each waiting step is bounded (connection
// set-up, subscription) so that a silent device is released with
// deviceOffline. Qt Bluetooth objects are made on the backend's thread at
// first use.
class QtBluetoothBackend : public BluetoothBackend
{
    Q_OBJECT
public:
    explicit QtBluetoothBackend(QObject* parent = nullptr);
    ~QtBluetoothBackend() override;

    // Shorter bounds for tests; the defaults are 10 s, 5 s and 3 s.
    void setTimeouts(int connectMs, int subscribeMs);
    void setDiscoveryWindow(int ms);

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
    friend struct QtBluetoothBackendPrivate;
    std::unique_ptr<QtBluetoothBackendPrivate> d;
};
