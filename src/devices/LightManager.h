#pragma once

#include "devices/LightControlWorker.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QThread;
class BluetoothBackend;

// The GUI thread's channel of requests to the light worker; its signals are
// connected queued to the worker's operations of the same names.
class LightManagerDispatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void startDiscoveryTriggered();
    void stopDiscoveryTriggered();
    void disconnectFromDeviceTriggered(QString address);
    void turnOnOffRedTriggered(QString address, bool on);
    void turnOnOffWhiteTriggered(QString address, float percent, bool on);
    void fetchWorkStateTriggered(QString address);
    void fetchFirmwareVersionTriggered(QString address);
};

// The GUI thread's face of the light stack: owns the Bluetooth worker thread
// and the light worker on it, passes requests on, and answers queries from
// the worker's last snapshot (never from the worker itself).
class LightManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int ShutdownWaitMs = 3000;

    explicit LightManager(QObject* parent = nullptr);
    // Waits up to 3000 ms for the worker thread after telling it to stop.
    ~LightManager() override;

    // Makes the backend of every manager created afterwards, on the GUI
    // thread (it moves to the worker thread with the worker); empty restores
    // the one the program settings name. For tests and demos.
    using BackendFactory = std::function<BluetoothBackend*()>;
    static void setBackendFactory(BackendFactory factory);
    // How long destruction waits for the worker thread; 0 or less restores
    // the 3000 ms. For tests of a worker that does not stop.
    static void setShutdownWaitMs(int ms);

    void startDiscovery();
    void stopDiscovery();
    void disconnectFromDevice(const QString& address);
    void turnOnOffRed(const QString& address, bool on);
    void turnOnOffWhite(const QString& address, float percent, bool on);
    void fetchFirmwareVersion(const QString& address);

    QList<LightDevice> devices() const { return m_devices; }
    bool isConnected(const QString& address) const { return m_connectedAddresses.contains(address); }

    QThread* workerThread() const { return m_thread; }

signals:
    void deviceScanFinished();
    void devicesStateChanged();
    void deviceVersionInfo(QString address, QString version);
    void deviceLightUpdated(QString address, bool whiteOrRed, bool onOff, float percent);
    void deviceTimeoutResetted(QString address);
    void deviceLowBatteryWarned(QString address);
    void deviceLowBatteryDismissed(QString address);
    void hostStatusChanged(BluetoothHostStatus hostStatus);

private:
    void onStateSnapshot(const QList<LightDevice>& devices, const QStringList& connectedAddresses);

    LightControlWorker* m_worker = nullptr;
    LightManagerDispatch* m_dispatch = nullptr;
    QThread* m_thread = nullptr;
    QList<LightDevice> m_devices;
    QSet<QString> m_connectedAddresses;
};
