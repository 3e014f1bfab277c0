#pragma once

#include "devices/bluetooth/BluetoothHostStatus.h"
#include "devices/bluetooth/BluetoothTypes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

// A Bluetooth LE host as the light stack sees it: devices by address, GATT
// services and characteristics by UUID text, raw bytes. It knows nothing of
// the light protocol. Every operation is called on the thread the backend
// lives on and every signal is emitted there; a backend may emit the outcome
// of an operation before the operation returns.
class BluetoothBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~BluetoothBackend() override = default;

    // Snapshot of the devices currently known.
    virtual QList<BluetoothDevice> devices() const = 0;
    // Starts a scan unless one runs or the backend is shut down. Every scan
    // that starts ends with exactly one deviceScanFinished, except that
    // shutdown ends a scan without it.
    virtual void startDiscovery() = 0;
    // Ends a running scan with deviceScanFinished; nothing when none runs.
    virtual void stopDiscovery() = 0;
    virtual bool isDiscovering() const = 0;
    // Ends in deviceReady or deviceOffline; nothing when a connection to the
    // address already exists.
    virtual void connectToDevice(const QString& address) = 0;
    // Releases the connection record with deviceOffline; true when one existed.
    virtual bool disconnectFromDevice(const QString& address) = 0;
    virtual bool isDeviceReady(const QString& address) const = 0;
    // Sets up notifications of the service's characteristics, then
    // deviceServiceReady; on failure the connection is released.
    virtual void initializeService(const QString& address, const QString& serviceUuid) = 0;
    // Failures are only logged.
    virtual void writeCharacteristic(const QString& address, const QString& serviceUuid,
                                     const QString& characteristicUuid, const QByteArray& data,
                                     bool withResponse) = 0;
    // Runs once; afterwards the backend starts nothing new.
    virtual void shutdown() = 0;

signals:
    void devicesUpdated();
    void deviceScanFinished();
    void hostStatusChanged(BluetoothHostStatus hostStatus);
    void deviceReady(QString address);
    void deviceOffline(QString address);
    void deviceServiceReady(QString address, QString serviceUuid);
    void deviceServiceCharacteristicChanged(QString address, QString serviceUuid, QString characteristicUuid,
                                            QByteArray value);
};
