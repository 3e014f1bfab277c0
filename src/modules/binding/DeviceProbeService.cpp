/*
 * Runs the camera probe and the light-module probe together and publishes their results as one
 * list. A change signal from either probe leads to rebuild, which takes a fresh snapshot of both
 * and replaces the stored list only if a compared field differs.
 */
#include "modules/binding/DeviceProbeService.h"

#include "modules/binding/DeviceKinds.h"
#include "modules/binding/NmbDeviceProbe.h"
#include "modules/binding/PlxDeviceProbe.h"

DeviceProbeService::DeviceProbeService(DeviceBindingLink* bindings, QObject* parent)
    : QObject(parent)
    , m_nmbProbe(new NmbDeviceProbe(this))
    , m_plxProbe(new PlxDeviceProbe(bindings, this))
{
    // Kept while the service lives, so a camera dropped by stop leaves the
    // merged list at once.
    connect(m_nmbProbe, &NmbDeviceProbe::deviceChanged, this, &DeviceProbeService::rebuild);
    connect(m_plxProbe, &PlxDeviceProbe::devicesChanged, this, &DeviceProbeService::rebuild);
}

DeviceProbeService::~DeviceProbeService()
{
    // Runs while m_devices still exists, since dropping the camera calls rebuild; the probes are
    // children and are deleted later, by the QObject base.
    stop();
}

void DeviceProbeService::start()
{
    if (m_running)
        return;
    m_running = true;
    m_nmbProbe->start();
    m_plxProbe->start();
    // Picks up what the probes already hold, even if starting them signalled no change.
    rebuild();
}

void DeviceProbeService::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_nmbProbe->stop();
    m_plxProbe->stop();
}

void DeviceProbeService::setExpectedNmbDeviceId(const QString& deviceId)
{
    m_nmbProbe->setExpectedDeviceId(normalizeNmbDeviceId(deviceId));
}

void DeviceProbeService::rebuild()
{
    QList<ProbedDevice> list;
    if (m_nmbProbe->hasDevice())
        list.append(m_nmbProbe->currentDevice());
    list.append(m_plxProbe->devices());
    // The size test comes first, so the loop never indexes past the end of m_devices.
    bool same = list.size() == m_devices.size();
    for (qsizetype i = 0; same && i < list.size(); ++i) {
        const ProbedDevice& a = list[i];
        const ProbedDevice& b = m_devices[i];
        same = a.deviceId == b.deviceId && a.connType == b.connType && a.version == b.version && a.ssid == b.ssid;
    }
    if (same)
        return;
    m_devices = list;
    emit devicesChanged();
}
