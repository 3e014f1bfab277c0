#pragma once

#include <QObject>

#include <memory>

class PellixLightDevice;

// The light device service, one per process. This is the least service the
// program's shutdown needs until the device-links module replaces it: it
// holds at most one light device and can shut it down; finding and
// connecting the device come with that module.
class PellixDeviceService : public QObject
{
    Q_OBJECT
public:
    // Created on first use and kept for the life of the process.
    static PellixDeviceService& instance();

    // Takes the device over, replacing (and shutting down) one held before.
    void adoptDevice(std::unique_ptr<PellixLightDevice> device);
    bool hasDevice() const { return m_device != nullptr; }

    // Stops a running device and deletes it; nothing to do without one.
    void shutdown();

private:
    PellixDeviceService() = default;
    ~PellixDeviceService() override;

    std::unique_ptr<PellixLightDevice> m_device;
};
