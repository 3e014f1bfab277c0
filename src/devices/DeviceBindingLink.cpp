#include "devices/DeviceBindingLink.h"

#include <QPointer>

namespace {

QPointer<DeviceBindingLink>& registered()
{
    static QPointer<DeviceBindingLink> link;
    return link;
}

}  // namespace

DeviceBindingLink::~DeviceBindingLink() = default;

DeviceBindingLink* DeviceBindingLink::current()
{
    if (DeviceBindingLink* link = registered().data())
        return link;
    static DeviceBindingLink empty;
    return &empty;
}

void DeviceBindingLink::registerLink(DeviceBindingLink* link)
{
    registered() = link;
}

bool DeviceBindingLink::isRegistered()
{
    return !registered().isNull();
}

QString DeviceBindingLink::boundDeviceId(const QString& kind) const
{
    Q_UNUSED(kind)
    return {};
}

void DeviceBindingLink::reportDeviceConnected(const QString& deviceId, const QString& connectionType)
{
    Q_UNUSED(deviceId)
    Q_UNUSED(connectionType)
}

void DeviceBindingLink::resetConnectedReport(const QString& deviceId, const QString& connectionType)
{
    Q_UNUSED(deviceId)
    Q_UNUSED(connectionType)
}
