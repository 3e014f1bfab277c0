#pragma once

// The light device as the light device service holds it: something that may
// be running (its Bluetooth worker active) and can be told to stop.
class PellixLightDevice
{
public:
    virtual ~PellixLightDevice() = default;
    virtual bool isRunning() const = 0;
    // Tells the Bluetooth worker to stop; returns without waiting for it.
    virtual void stop() = 0;
};
