#pragma once

#include "devices/bluetooth/BluetoothBackend.h"

#include <QObject>
#include <QPointer>

// The object through which the light worker talks to a Bluetooth backend.
// It forwards the operations (dropping new work after shutdown) and passes
// the backend's seven signals on one to one.
class BluetoothDeviceManager : public QObject
{
    Q_OBJECT
public:
    // Creates the backend that the program setting "debug/bluetoothBackend"
    // names: "qt" (the default), "simulated" or "unsupported".
    explicit BluetoothDeviceManager(QObject* parent = nullptr);
    // Adopts the given backend (which may be null) instead.
    explicit BluetoothDeviceManager(BluetoothBackend* backend, QObject* parent = nullptr);
    ~BluetoothDeviceManager() override;

    // The backend the setting names; never null.
    static BluetoothBackend* createConfiguredBackend();

    BluetoothBackend* backend() const { return m_backend; }
    bool isShutDown() const { return m_shutDown; }

    QList<BluetoothDevice> devices() const;
    void startDiscovery();
    void stopDiscovery();
    void connectToDevice(const QString& address);
    bool disconnectFromDevice(const QString& address);
    bool isDeviceReady(const QString& address) const;
    void initializeService(const QString& address, const QString& serviceUuid);
    void writeCharacteristic(const QString& address, const QString& serviceUuid, const QString& characteristicUuid,
                             const QByteArray& data, bool withResponse);
    void shutdown();

signals:
    void devicesUpdated();
    void deviceScanFinished();
    void hostStatusChanged(BluetoothHostStatus hostStatus);
    void deviceReady(QString address);
    void deviceOffline(QString address);
    void deviceServiceReady(QString address, QString serviceUuid);
    void deviceServiceCharacteristicChanged(QString address, QString serviceUuid, QString characteristicUuid,
                                            QByteArray value);

private:
    void adopt(BluetoothBackend* backend);

    QPointer<BluetoothBackend> m_backend;
    bool m_shutDown = false;
};
