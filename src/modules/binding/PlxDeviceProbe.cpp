/*
 * Keeps a list of light modules in step with PellixDeviceService and decides when a lost one is
 * searched for again. Signals of the service and of the bindings lead to refresh(), which rebuilds
 * the list, and then to scheduleRetry(), which arms a single timer if a scan is wanted. The timer
 * starts a scan, and the end of that scan arms the next wait, so scans and waits alternate. A
 * connection stops the cycle and resets the back-off.
 */
#include "modules/binding/PlxDeviceProbe.h"

#include "devices/LightReconnectDelay.h"
#include "devices/PellixDeviceService.h"
#include "modules/binding/DeviceBindingRuntimeService.h"

#include <QTimer>

namespace {

// A status that is not known yet counts as on; otherwise no retry could be armed before the first
// status arrives.
bool radioOnOrUnknown()
{
    const BluetoothHostStatusSnapshot host = cachedBluetoothHostStatusSnapshot();
    return !host.known || host.status == BluetoothHostStatus::On;
}

}  // namespace

PlxDeviceProbe::PlxDeviceProbe(DeviceBindingLink* bindings, QObject* parent)
    : QObject(parent)
    , m_bindings(bindings ? bindings : &DeviceBindingRuntimeService::instance())
    , m_retryTimer(new QTimer(this))
{
    // One wait gives one scan; a repeating timer would fire again while that scan still runs.
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &PlxDeviceProbe::onRetryTimeout);
}

PlxDeviceProbe::~PlxDeviceProbe()
{
    stop();
}

void PlxDeviceProbe::start()
{
    if (m_running)
        return;
    m_running = true;
    resetLightReconnectDelay(m_retryDelay);

    PellixDeviceService& light = PellixDeviceService::instance();
    // The connections are kept so that stop() can drop just these; the timer's own connection from
    // the constructor stays for the next start().
    m_connections << connect(&light, &PellixDeviceService::deviceConnected, this,
                             &PlxDeviceProbe::onLightStateChanged)
                  << connect(&light, &PellixDeviceService::deviceDisconnected, this,
                             &PlxDeviceProbe::onLightStateChanged)
                  << connect(&light, &PellixDeviceService::discoveredDevicesChanged, this,
                             &PlxDeviceProbe::onLightStateChanged)
                  << connect(&light, &PellixDeviceService::deviceScanFinished, this, &PlxDeviceProbe::onScanFinished)
                  << connect(&light, &PellixDeviceService::hostStatusChanged, this,
                             &PlxDeviceProbe::onHostStatusChanged);
    if (m_bindings)
        m_connections << connect(m_bindings.data(), &DeviceBindingLink::bindingsChanged, this,
                                 &PlxDeviceProbe::onLightStateChanged);

    // One scan at start, whether or not a light module is bound.
    light.startDiscoveryIfIdle();
    refresh();
    // Arms nothing while the scan above is running, because onScanFinished() does it then.
    scheduleRetry();
}

void PlxDeviceProbe::stop()
{
    if (!m_running)
        return;
    // The device list is kept, so devices() still gives the last records after a stop.
    m_running = false;
    stopRetry();
    resetLightReconnectDelay(m_retryDelay);
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
}

// Gives the back-off before division: with 2000 ms and a divisor of 10 it returns 2000, although
// the timer waits 200 ms.
int PlxDeviceProbe::scheduledRetryDelay() const
{
    return m_retryTimer->isActive() ? m_scheduledDelay : -1;
}

// m_bindings turns null when the binding object is destroyed, and scans then stop being asked for.
bool PlxDeviceProbe::shouldScan() const
{
    return m_running && m_bindings && m_bindings->hasBinding(QStringLiteral("plx"))
           && !PellixDeviceService::instance().isConnected();
}

// A wait already running is left alone. Without that test, frequent list changes would keep taking
// longer delays and pushing the scan back.
void PlxDeviceProbe::scheduleRetry()
{
    if (!shouldScan() || PellixDeviceService::instance().isScanning() || m_retryTimer->isActive()
        || !radioOnOrUnknown())
        return;
    startRetryTimer(takeLightReconnectDelay(m_retryDelay));
}

void PlxDeviceProbe::startRetryTimer(int delayMs)
{
    m_scheduledDelay = delayMs;
    m_retryTimer->start(delayMs / m_delayDivisor);
}

void PlxDeviceProbe::stopRetry()
{
    m_retryTimer->stop();
    m_scheduledDelay = -1;
}

void PlxDeviceProbe::onRetryTimeout()
{
    m_scheduledDelay = -1;
    // The next retry is scheduled when this scan ends.
    if (shouldScan())
        PellixDeviceService::instance().startDiscoveryIfIdle();
}

// Also runs when bindings change. A wait left over from a removed binding may still end, but
// onRetryTimeout() asks shouldScan() again and starts nothing.
void PlxDeviceProbe::onLightStateChanged()
{
    if (!m_running)
        return;
    refresh();
    if (PellixDeviceService::instance().isConnected()) {
        stopRetry();
        resetLightReconnectDelay(m_retryDelay);
    } else {
        scheduleRetry();
    }
}

void PlxDeviceProbe::onScanFinished()
{
    if (!m_running)
        return;
    refresh();
    if (PellixDeviceService::instance().isConnected()) {
        stopRetry();
        resetLightReconnectDelay(m_retryDelay);
        return;
    }
    const BluetoothHostStatusSnapshot host = cachedBluetoothHostStatusSnapshot();
    if (!host.known || host.status != BluetoothHostStatus::On) {
        // A radio known to be off ends the retries until onHostStatusChanged() reports it on; with
        // an unknown state they go on at a slow pace.
        if (host.known) {
            stopRetry();
            return;
        }
        lightReconnectDelayMax(m_retryDelay);
    }
    scheduleRetry();
}

void PlxDeviceProbe::onHostStatusChanged(BluetoothHostStatus status)
{
    if (!m_running)
        return;
    if (status != BluetoothHostStatus::On) {
        if (isBluetoothHostStatusKnown()) {
            stopRetry();
            return;
        }
        lightReconnectDelayMax(m_retryDelay);
        scheduleRetry();
        return;
    }
    resetLightReconnectDelay(m_retryDelay);
    if (shouldScan() && !PellixDeviceService::instance().isScanning()) {
        // A scan right after the radio came on.
        stopRetry();
        // The zero delay still goes through the timer, so the scan starts from the event loop and
        // not inside this signal.
        startRetryTimer(0);
    }
}

QList<ProbedDevice> PlxDeviceProbe::recordsFor(const QList<LightDevice>& found, const QString& connectedId,
                                               const QString& connectedVersion)
{
    const QString model = QStringLiteral("PLX-100");
    QList<ProbedDevice> list;
    for (const LightDevice& light : found) {
        if (light.address.isEmpty())
            continue;
        ProbedDevice device;
        device.kind = 1;
        device.deviceId = light.address;
        device.model = model;
        device.ssid = light.name.isEmpty() ? model : light.name;
        device.connType = QStringLiteral("bt");
        device.address = light.address;
        device.version = !connectedId.isEmpty() && connectedId == light.address ? connectedVersion : QString();
        device.bindState = QStringLiteral("unbound");
        device.online = true;
        device.identified = true;
        device.temporaryId = false;
        list.append(device);
    }
    return list;
}

void PlxDeviceProbe::refresh()
{
    const PellixDeviceService& light = PellixDeviceService::instance();
    const QString connectedId = light.isConnected() ? light.currentDeviceAddress() : QString();
    const QList<ProbedDevice> list = recordsFor(light.discoveredDevices(), connectedId, light.firmwareVersion());
    bool same = list.size() == m_devices.size();
    // Compares by position, so a changed order counts as a change too. The other fields are
    // constant or follow from these three.
    for (qsizetype i = 0; same && i < list.size(); ++i) {
        same = list[i].deviceId == m_devices[i].deviceId && list[i].ssid == m_devices[i].ssid
               && list[i].version == m_devices[i].version;
    }
    // Stored before the signal, so that a slot calling devices() reads the new list.
    m_devices = list;
    if (!same)
        emit devicesChanged();
}
