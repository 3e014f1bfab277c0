#pragma once

#include "modules/binding/BindingTypes.h"

#include <QJsonObject>
#include <QList>

// The binding records of the local server's replies, read from their "data"
// objects. Whatever the server sends, a missing or mistyped field reads as
// empty (an id as 0).
DeviceBindingItem deviceBindingFromJson(const QJsonObject& object);
BindingStatusItem bindingStatusFromJson(const QJsonObject& object);
BindableDeviceItem bindableDeviceFromJson(const QJsonObject& object);

// The lists of a reply's "data": "bindings" of bound devices, "devices" of
// bindable devices or of binding states.
QList<DeviceBindingItem> deviceBindingsFromJson(const QJsonObject& data);
QList<BindableDeviceItem> bindableDevicesFromJson(const QJsonObject& data);
QList<BindingStatusItem> bindingStatusesFromJson(const QJsonObject& data);
