/*
 * Matches the stored binding against the manager's latest light list and turns the result into
 * connected and disconnected signals. Both a new snapshot and a binding change lead to
 * reevaluate(), which picks up, keeps or releases the bound light. A light picked up there is
 * asked for its firmware version, and the binding link hears that it is connected once the answer
 * arrives. Here "connected" means that the bound light is in the list; the state of its link is a
 * separate question, answered by isLinkReady().
 */
#include "devices/PellixDevice.h"

#include "devices/DeviceBindingLink.h"
#include "devices/LightManager.h"

namespace {
const QString kLightKind = QStringLiteral("plx");
const QString kBluetooth = QStringLiteral("bt");
}  // namespace

PellixDevice::PellixDevice(QObject* parent)
    : QObject(parent)
    , m_manager(new LightManager(this))
{
    connect(m_manager, &LightManager::devicesStateChanged, this, &PellixDevice::reevaluate);
    connect(m_manager, &LightManager::deviceVersionInfo, this, &PellixDevice::onVersionInfo);
    connect(m_manager, &LightManager::deviceScanFinished, this, &PellixDevice::onScanFinished);
    connect(m_manager, &LightManager::hostStatusChanged, this, &PellixDevice::hostStatusChanged);
    connect(DeviceBindingLink::notifier(), &DeviceBindingLink::bindingsChanged, this, &PellixDevice::reevaluate);
}

PellixDevice::~PellixDevice()
{
    // These requests must precede the manager's deletion: they are queued to the worker ahead of
    // its shutdown.
    if (m_boundDevice) {
        m_manager->disconnectFromDevice(m_boundDevice->address);
        m_boundDevice.reset();
    }
    disconnect(m_manager, nullptr, this, nullptr);
    m_manager->stopDiscovery();
    delete m_manager;
    m_manager = nullptr;
}

void PellixDevice::startScan()
{
    if (m_scanning)
        return;
    // Blocks a second start until stopScan() or the scan's end clears it.
    m_scanning = true;
    m_manager->startDiscovery();
}

void PellixDevice::stopScan()
{
    if (!m_scanning)
        return;
    m_scanning = false;
    m_manager->stopDiscovery();
}

QList<LightDevice> PellixDevice::discoveredDevices() const
{
    QList<LightDevice> lights;
    for (const LightDevice& device : m_manager->devices()) {
        // The name filter applies to this list alone; reevaluate() matches by address, so a bound
        // light left out here can still be picked up.
        if (isLightDeviceName(device.name))
            lights.append({device.name, device.address});
    }
    return lights;
}

QString PellixDevice::currentDeviceAddress() const
{
    return m_boundDevice ? m_boundDevice->address : QString();
}

bool PellixDevice::isLinkReady() const
{
    return m_boundDevice && m_manager->isConnected(m_boundDevice->address);
}

void PellixDevice::turnOnOffRed(bool on)
{
    if (m_boundDevice)
        m_manager->turnOnOffRed(m_boundDevice->address, on);
}

void PellixDevice::turnOnOffWhite(float percent, bool on)
{
    if (m_boundDevice)
        m_manager->turnOnOffWhite(m_boundDevice->address, percent, on);
}

void PellixDevice::releaseBound()
{
    if (!m_boundDevice)
        return;
    m_manager->disconnectFromDevice(m_boundDevice->address);
    DeviceBindingLink::current()->resetConnectedReport(m_boundDevice->address, kBluetooth);
    m_boundDevice.reset();
}

void PellixDevice::reevaluate()
{
    // A local copy, so the match pointer taken from it stays valid whatever the listeners of the
    // signals below do.
    const QList<LightDevice> devices = m_manager->devices();
    emit discoveredDevicesChanged();
    const QString boundId = DeviceBindingLink::current()->boundDeviceId(kLightKind);
    const LightDevice* match = nullptr;
    if (!boundId.isEmpty()) {
        for (const LightDevice& device : devices) {
            if (device.address == boundId) {
                match = &device;
                break;
            }
        }
    }
    if (!match) {
        const bool wasConnected = m_connected;
        releaseBound();
        // State is cleared before the signal, so listeners already read "not connected" and an
        // empty version.
        m_connected = false;
        m_firmwareVersion.clear();
        if (wasConnected)
            emit deviceDisconnected();
        return;
    }
    if (m_boundDevice && m_boundDevice->address == match->address) {
        if (m_connected)
            return;
        m_connected = true;
    } else {
        // Noted before releaseBound() clears the pointer. If the binding moves from light A to
        // light B and both are listed, listeners get deviceDisconnected and then deviceConnected,
        // with B's address current in both.
        const bool hadPrevious = m_boundDevice != nullptr;
        releaseBound();
        m_boundDevice = std::make_unique<LightDevice>(LightDevice{match->name, match->address});
        m_connected = true;
        m_firmwareVersion.clear();
        if (hadPrevious)
            emit deviceDisconnected();
    }
    emit deviceConnected();
    m_manager->fetchFirmwareVersion(m_boundDevice->address);
}

void PellixDevice::onVersionInfo(const QString& address, const QString& version)
{
    // Answers arrive later through the worker, so one for a light released meanwhile is dropped.
    if (!m_boundDevice || address != m_boundDevice->address)
        return;
    m_firmwareVersion = version;
    DeviceBindingLink::current()->reportDeviceConnected(address, kBluetooth);
    emit deviceVersionChanged(version);
}

void PellixDevice::onScanFinished()
{
    m_scanning = false;
    emit deviceScanFinished();
}
