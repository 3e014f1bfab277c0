#include "devices/PellixDeviceService.h"

#include "devices/PellixLightDevice.h"

PellixDeviceService& PellixDeviceService::instance()
{
    static PellixDeviceService service;
    return service;
}

PellixDeviceService::~PellixDeviceService() = default;

void PellixDeviceService::adoptDevice(std::unique_ptr<PellixLightDevice> device)
{
    shutdown();
    m_device = std::move(device);
}

void PellixDeviceService::shutdown()
{
    if (!m_device)
        return;
    if (m_device->isRunning())
        m_device->stop();
    m_device.reset();
}
