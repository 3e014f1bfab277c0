/*
 * Keeps one process-wide pointer to the registered link and two static objects: an empty link that
 * stands in when none is registered, and a relay that listeners connect to. registerLink() moves
 * the relay's connections from the old link to the new one.
 */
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

DeviceBindingLink* DeviceBindingLink::notifier()
{
    static DeviceBindingLink relay;
    return &relay;
}

void DeviceBindingLink::registerLink(DeviceBindingLink* link)
{
    DeviceBindingLink* relay = notifier();
    // Cut before connecting, so registering the same link twice does not relay its signals twice.
    if (DeviceBindingLink* previous = registered().data())
        QObject::disconnect(previous, nullptr, relay, nullptr);
    registered() = link;
    if (link) {
        QObject::connect(link, &DeviceBindingLink::bindingsChanged, relay, &DeviceBindingLink::bindingsChanged);
        QObject::connect(link, &DeviceBindingLink::activeNmbConnectionChanged, relay,
                         &DeviceBindingLink::activeNmbConnectionChanged);
    }
    // Comes last, so a listener that calls current() from it already gets the new link.
    emit relay->bindingsChanged();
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
