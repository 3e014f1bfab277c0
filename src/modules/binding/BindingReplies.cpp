/*
 * Converts reply objects into binding records without reporting errors: Qt's JSON accessors give
 * empty values for absent or mistyped fields, and the list functions apply the single-record
 * converters to each array element.
 */
#include "modules/binding/BindingReplies.h"

#include <QJsonArray>

namespace {

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

template <typename T, typename Convert>
QList<T> listOf(const QJsonObject& data, const char* key, Convert convert)
{
    QList<T> items;
    const QJsonArray array = data.value(QLatin1String(key)).toArray();
    items.reserve(array.size());
    // An element that is not an object converts as an empty one, so the list has as many items as
    // the array, some perhaps with blank fields.
    for (const QJsonValue& value : array)
        items.append(convert(value.toObject()));
    return items;
}

}  // namespace

DeviceBindingItem deviceBindingFromJson(const QJsonObject& object)
{
    DeviceBindingItem item;
    // Ids are 64-bit; a JSON number holds them exactly up to 2^53.
    const QJsonValue id = object.value(QLatin1String("id"));
    // An id sent as a string, such as "7", gives 0, and so does a fractional number.
    item.id = id.isDouble() ? quint64(id.toInteger()) : 0;
    item.ownerType = text(object, "ownerType");
    item.ownerId = text(object, "ownerId");
    item.model = text(object, "model");
    item.bindingSlot = text(object, "bindingSlot");
    item.deviceSerial = text(object, "deviceSerial");
    item.deviceId = text(object, "deviceId");
    // Falling back to the serial lets callers match on deviceId alone; it stays empty only if both
    // are.
    if (item.deviceId.isEmpty())
        item.deviceId = item.deviceSerial;
    item.connType = text(object, "connType");
    item.status = text(object, "status");
    item.boundAt = text(object, "boundAt");
    item.lastConnectedAt = text(object, "lastConnectedAt");
    return item;
}

BindingStatusItem bindingStatusFromJson(const QJsonObject& object)
{
    // The values are positional, so their order must match the fields of BindingStatusItem.
    return {text(object, "deviceId"), text(object, "bindState"), text(object, "model"), text(object, "boundAt")};
}

BindableDeviceItem bindableDeviceFromJson(const QJsonObject& object)
{
    return {text(object, "deviceSerial"), text(object, "model"), text(object, "bindingSlot"),
            text(object, "bindState"), text(object, "boundAt")};
}

QList<DeviceBindingItem> deviceBindingsFromJson(const QJsonObject& data)
{
    return listOf<DeviceBindingItem>(data, "bindings", &deviceBindingFromJson);
}

QList<BindableDeviceItem> bindableDevicesFromJson(const QJsonObject& data)
{
    return listOf<BindableDeviceItem>(data, "devices", &bindableDeviceFromJson);
}

QList<BindingStatusItem> bindingStatusesFromJson(const QJsonObject& data)
{
    return listOf<BindingStatusItem>(data, "devices", &bindingStatusFromJson);
}
