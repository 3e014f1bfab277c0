#pragma once

#include "modules/binding/ProbedDevice.h"

#include <QList>
#include <QObject>

class DeviceBindingLink;
class NmbDeviceProbe;
class PlxDeviceProbe;

// The device probes of the binding window: the camera probe and the
// light-module probe, merged into one list with the camera first.
// devicesChanged only when the count or, index by index, an id, connection
// type, version or name changes. GUI thread.
class DeviceProbeService : public QObject
{
    Q_OBJECT
public:
    // bindings: passed to the light-module probe (null: the process-wide
    // binding runtime service).
    explicit DeviceProbeService(DeviceBindingLink* bindings = nullptr, QObject* parent = nullptr);
    ~DeviceProbeService() override;

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    void setExpectedNmbDeviceId(const QString& deviceId);
    QList<ProbedDevice> devices() const { return m_devices; }

    NmbDeviceProbe* nmbProbe() const { return m_nmbProbe; }
    PlxDeviceProbe* plxProbe() const { return m_plxProbe; }

signals:
    void devicesChanged();

private:
    void rebuild();

    NmbDeviceProbe* m_nmbProbe = nullptr;
    PlxDeviceProbe* m_plxProbe = nullptr;
    QList<ProbedDevice> m_devices;
    bool m_running = false;
};
