#pragma once

#include <QString>

// One device found near this PC, passed by value between the probes, the
// runtime service and the binding window. kind: 0 camera, 1 light module.
struct ProbedDevice
{
    int kind = 0;
    QString deviceId;
    QString model;
    QString ssid;      // display name: the camera's serial or model, the light's Bluetooth name
    QString connType;  // "usb", "wifi" or "bt"
    QString address;   // camera IP address ("host" or "host:port"), light module Bluetooth id
    QString version;
    QString bindState;  // "unbound" as probed; "self" or "other" once the server was asked
    QString boundAt;
    QString lastConnectedAt;
    bool online = true;
    bool identified = true;  // the id is stable enough to be bound
    bool temporaryId = false;
};
