/*
 * Separates the binding logic from the transport, so that another source can stand in for the
 * server. Each call hands its outcome to the callback it was given instead of returning it.
 */
#pragma once

#include "modules/binding/BindingTypes.h"

#include <QStringList>

// The local server's device-binding calls. Every callback runs on the GUI
// thread with the call's result.
class BindingDataSource
{
public:
    virtual ~BindingDataSource() = default;

    virtual void listBindings(const QString& ownerType, const QString& ownerId, BindingListCallback callback) = 0;
    virtual void listBindableDevices(const QString& ownerType, const QString& ownerId,
                                     BindableListCallback callback) = 0;
    // An implementation may run the callback before the call returns, so callers must set their
    // own state first.
    virtual void queryBindingStatus(const QString& ownerType, const QString& ownerId, const QStringList& deviceIds,
                                    BindingStatusCallback callback) = 0;
    virtual void bindDevice(const BindDeviceRequest& request, BindDeviceCallback callback) = 0;
    virtual void unbindDevice(const UnbindDeviceRequest& request, BindingVoidCallback callback) = 0;
    virtual void reportDeviceConnected(const DeviceConnectedRequest& request, BindingVoidCallback callback) = 0;
};
