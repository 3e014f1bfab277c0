/*
 * Holds the single light device and relays its signals, so that users can stay connected to the
 * service while the device is deleted and made again. The queries and light commands never create
 * a device: without one they answer empty or false, or do nothing. Creation happens in
 * ensureDevice(), which the constructor and a discovery request call.
 */
#include "devices/PellixDeviceService.h"

#include "devices/PellixDevice.h"

PellixDeviceService& PellixDeviceService::instance()
{
    // The object is never destroyed by static cleanup at exit, so the worker thread is ended in
    // order only if shutdown() is called before then.
    static PellixDeviceService* service = new PellixDeviceService;
    return *service;
}

PellixDeviceService::PellixDeviceService()
{
    ensureDevice();
}

PellixDeviceService::~PellixDeviceService()
{
    shutdown();
}

PellixDevice* PellixDeviceService::ensureDevice()
{
    if (m_device)
        return m_device;
    m_device = new PellixDevice(this);
    // Made anew for each device; Qt drops them when that device is deleted.
    connect(m_device, &PellixDevice::deviceConnected, this, &PellixDeviceService::deviceConnected);
    connect(m_device, &PellixDevice::deviceDisconnected, this, &PellixDeviceService::deviceDisconnected);
    connect(m_device, &PellixDevice::deviceScanFinished, this, &PellixDeviceService::deviceScanFinished);
    connect(m_device, &PellixDevice::deviceVersionChanged, this, &PellixDeviceService::deviceVersionChanged);
    connect(m_device, &PellixDevice::hostStatusChanged, this, &PellixDeviceService::hostStatusChanged);
    connect(m_device, &PellixDevice::discoveredDevicesChanged, this, &PellixDeviceService::discoveredDevicesChanged);
    return m_device;
}

void PellixDeviceService::startDiscoveryIfIdle()
{
    PellixDevice* device = ensureDevice();
    if (!device->isConnected() && !device->isScanning())
        device->startScan();
}

void PellixDeviceService::shutdown()
{
    if (!m_device)
        return;
    PellixDevice* device = m_device;
    // Cleared before the deletion, which can wait for the worker thread, so that a call arriving
    // meanwhile finds no device instead of one half destroyed.
    m_device = nullptr;
    device->stopScan();
    delete device;
}

QString PellixDeviceService::currentDeviceAddress() const
{
    return m_device ? m_device->currentDeviceAddress() : QString();
}

QString PellixDeviceService::firmwareVersion() const
{
    return m_device ? m_device->firmwareVersion() : QString();
}

QList<LightDevice> PellixDeviceService::discoveredDevices() const
{
    return m_device ? m_device->discoveredDevices() : QList<LightDevice>();
}

bool PellixDeviceService::isConnected() const
{
    return m_device && m_device->isConnected();
}

bool PellixDeviceService::isScanning() const
{
    return m_device && m_device->isScanning();
}

bool PellixDeviceService::isLinkReady() const
{
    return m_device && m_device->isLinkReady();
}

void PellixDeviceService::turnOnOffRed(bool on)
{
    if (m_device)
        m_device->turnOnOffRed(on);
}

void PellixDeviceService::turnOnOffWhite(float percent, bool on)
{
    if (m_device)
        m_device->turnOnOffWhite(percent, on);
}
