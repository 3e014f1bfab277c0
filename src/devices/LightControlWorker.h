#pragma once

#include "devices/bluetooth/BluetoothHostStatus.h"

#include <QByteArray>
#include <QDebug>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class BluetoothBackend;

// A discovered PLX light module.
struct LightDevice
{
    QString name;
    QString address;  // canonical Bluetooth address; identifies the device

    bool operator==(const LightDevice& other) const { return name == other.name && address == other.address; }
};
Q_DECLARE_METATYPE(LightDevice)
QDebug operator<<(QDebug debug, const LightDevice& device);

// Registers "LightDevice" and "QList<LightDevice>" for queued signals.
void registerLightMetaTypes();

// The light protocol's request frame: 55 AA, code, sub byte, payload length,
// payload, checksum (sum of all bytes before it), zero-padded to 10 bytes.
QByteArray buildLightFrame(quint8 code, quint8 sub, const QByteArray& payload = {});
// The white light's payload byte for a brightness fraction: clamped to
// 0..1 (NaN as 0), times 100, truncated.
quint8 whiteLightPayload(float percent);
// A light module's name: starts with "PLX" or is exactly "Pellix_app".
bool isLightDeviceName(const QString& name);
// "V%1%2" from a firmware reply; empty when the frame is no valid reply.
// The warning kind of a malformed frame goes to *problem when given.
QString decodeLightFirmwareVersion(const QByteArray& frame, QString* problem = nullptr);

// Drives the PLX light modules over Bluetooth LE on the Bluetooth worker
// thread: keeps the discovered light devices and the connected addresses
// (reported as snapshots), turns requests into frames, queues the frames of
// one device until its light service is ready, connects on demand and
// decodes the module's notifications. Driven only by queued calls.
class LightControlWorker : public QObject
{
    Q_OBJECT
public:
    // Without a backend, the one the program settings name.
    explicit LightControlWorker(BluetoothBackend* backend = nullptr, QObject* parent = nullptr);
    ~LightControlWorker() override;

    void startDiscovery();
    void stopDiscovery();
    void disconnectFromDevice(const QString& address);
    void turnOnOffRed(const QString& address, bool on);
    void turnOnOffWhite(const QString& address, float percent, bool on);
    void fetchWorkState(const QString& address);
    void fetchFirmwareVersion(const QString& address);
    // Once: stops the manager, forgets every device and queued frame.
    void shutdown();

signals:
    void stateSnapshotChanged(QList<LightDevice> devices, QStringList connectedAddresses);
    void deviceVersionInfo(QString address, QString version);
    void deviceLightUpdated(QString address, bool whiteOrRed, bool onOff, float percent);
    void deviceTimeoutResetted(QString address);
    void deviceLowBatteryWarned(QString address);
    void deviceLowBatteryDismissed(QString address);
    void deviceScanFinished();
    void hostStatusChanged(BluetoothHostStatus hostStatus);

private:
    struct Private;
    void sendFrame(const QString& address, const QByteArray& frame);
    void onDeviceReady(const QString& address);
    void onServiceReady(const QString& address, const QString& serviceUuid);
    void onDeviceOffline(const QString& address);
    void onCharacteristicChanged(const QString& address, const QString& serviceUuid,
                                 const QString& characteristicUuid, const QByteArray& value);
    void handleDeviceFrame(const QString& address, const QByteArray& frame);
    void merge();
    void onScanFinished();
    void sendSnapshot();
    void dropQueue();
    // Drops the link to the device and returns whether there was one.
    bool releaseLink(const QString& address);
    void warnOnce(const QString& kind, const QString& message);
    void reset();

    std::unique_ptr<Private> d;
};
