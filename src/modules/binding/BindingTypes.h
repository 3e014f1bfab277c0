#pragma once

#include "app/UseCaseResult.h"

#include <QList>
#include <QString>

#include <functional>

// One binding of a device to an owner, as the local server lists it. ssid is
// never sent by the server; this PC keeps it locally.
struct DeviceBindingItem
{
    quint64 id = 0;
    QString ownerType;
    QString ownerId;
    QString model;
    QString bindingSlot;
    QString deviceId;
    QString deviceSerial;
    QString ssid;
    QString connType;
    QString status;
    QString boundAt;
    QString lastConnectedAt;
};

// The binding state of one device id: "unbound", "self" (this PC) or "other".
struct BindingStatusItem
{
    QString deviceId;
    QString bindState;
    QString model;
    QString boundAt;
};

// One device the server offers for binding.
struct BindableDeviceItem
{
    QString deviceSerial;
    QString model;
    QString bindingSlot;
    QString bindState;
    QString boundAt;
};

struct BindDeviceRequest
{
    QString ownerType;
    QString ownerId;
    QString model;
    QString deviceId;
    QString deviceSerial;
    QString connType;
};

struct UnbindDeviceRequest
{
    QString ownerType;
    QString ownerId;
    QString model;
    QString deviceId;
};

struct DeviceConnectedRequest
{
    QString ownerType;
    QString ownerId;
    QString deviceId;
    QString connType;
};

template <typename T>
using BindingCallback = std::function<void(const UseCaseResult<T>&)>;

using BindingListCallback = BindingCallback<QList<DeviceBindingItem>>;
using BindableListCallback = BindingCallback<QList<BindableDeviceItem>>;
using BindingStatusCallback = BindingCallback<QList<BindingStatusItem>>;
using BindDeviceCallback = BindingCallback<DeviceBindingItem>;
using BindingVoidCallback = BindingCallback<UseCaseVoid>;
