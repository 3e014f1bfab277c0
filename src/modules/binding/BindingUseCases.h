#pragma once

#include "modules/binding/BindingTypes.h"

#include <QObject>
#include <QStringList>

// The device-binding use cases of the module pattern; each takes the
// arguments and callback of the data-source call of the same name.
class BindingUseCases : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void listBindings(const QString& ownerType, const QString& ownerId, BindingListCallback callback) = 0;
    virtual void listBindableDevices(const QString& ownerType, const QString& ownerId,
                                     BindableListCallback callback) = 0;
    virtual void queryBindingStatus(const QString& ownerType, const QString& ownerId, const QStringList& deviceIds,
                                    BindingStatusCallback callback) = 0;
    virtual void bindDevice(const BindDeviceRequest& request, BindDeviceCallback callback) = 0;
    virtual void unbindDevice(const UnbindDeviceRequest& request, BindingVoidCallback callback) = 0;
    virtual void reportDeviceConnected(const DeviceConnectedRequest& request, BindingVoidCallback callback) = 0;
};
