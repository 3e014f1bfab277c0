#pragma once

#include "devices/LightControlWorker.h"
#include "devices/bluetooth/BluetoothHostStatus.h"
#include "modules/binding/ProbedDevice.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class DeviceBindingLink;
class QTimer;

// Mirrors the light modules that the Bluetooth stack of PellixDeviceService
// has discovered. While a light module is bound to this PC and not
// connected, it asks for reconnection scans with a growing back-off (1000 ms
// doubling up to 8000 ms); with the radio off and its state known it asks for
// none. devicesChanged only when the count, an id, a name or a version
// changes. GUI thread.
class PlxDeviceProbe : public QObject
{
    Q_OBJECT
public:
    // bindings: where the bound light module is read (not owned); null means
    // the process-wide binding runtime service.
    explicit PlxDeviceProbe(DeviceBindingLink* bindings = nullptr, QObject* parent = nullptr);
    ~PlxDeviceProbe() override;

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    QList<ProbedDevice> devices() const { return m_devices; }

    // The records of the discovered light modules: an empty name reads as
    // "PLX-100", an entry without an id is left out; only the connected one
    // carries the firmware version.
    static QList<ProbedDevice> recordsFor(const QList<LightDevice>& found, const QString& connectedId,
                                          const QString& connectedVersion);

    // For tests: the back-off of the scheduled retry (-1 when none is
    // scheduled) and a divisor that shortens the real waits.
    int scheduledRetryDelay() const;
    void setRetryDelayDivisor(int divisor) { m_delayDivisor = divisor > 0 ? divisor : 1; }

signals:
    void devicesChanged();

private:
    bool shouldScan() const;
    void scheduleRetry();
    void startRetryTimer(int delayMs);
    void stopRetry();
    void refresh();
    void onLightStateChanged();
    void onScanFinished();
    void onHostStatusChanged(BluetoothHostStatus status);
    void onRetryTimeout();

    QPointer<DeviceBindingLink> m_bindings;
    QList<ProbedDevice> m_devices;
    QList<QMetaObject::Connection> m_connections;
    QTimer* m_retryTimer = nullptr;
    int m_retryDelay = 1000;
    int m_scheduledDelay = -1;
    int m_delayDivisor = 1;
    bool m_running = false;
};
