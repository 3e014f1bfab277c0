/*
 * Forwards binding calls to an inner data source so that tests can watch the traffic without
 * faking the answers. The list and report calls also leave a trace in public fields, which a test
 * reads directly. With holdReports set, a report still reaches the inner source at once, but its
 * result is parked until the test runs the stored function.
 */
#pragma once

// A binding data source for the runtime tests: every call goes to a real
// BindingServiceDataSource; the source counts the calls and can hold the
// results of connected reports until the test hands them on.

#include "modules/binding/BindingServiceDataSource.h"

#include <QList>

#include <functional>

namespace bindingtest {

class CountingSource : public BindingDataSource
{
public:
    int lists = 0;
    int reports = 0;
    bool holdReports = false;
    // Running an entry calls the caller's callback with the stored result; the entry stays in the
    // list afterwards.
    QList<std::function<void()>> heldReports;
    QList<DeviceConnectedRequest> sentReports;

    void listBindings(const QString& ownerType, const QString& ownerId, BindingListCallback callback) override
    {
        ++lists;
        m_inner.listBindings(ownerType, ownerId, std::move(callback));
    }
    void listBindableDevices(const QString& ownerType, const QString& ownerId, BindableListCallback callback) override
    {
        m_inner.listBindableDevices(ownerType, ownerId, std::move(callback));
    }
    void queryBindingStatus(const QString& ownerType, const QString& ownerId, const QStringList& deviceIds,
                            BindingStatusCallback callback) override
    {
        m_inner.queryBindingStatus(ownerType, ownerId, deviceIds, std::move(callback));
    }
    void bindDevice(const BindDeviceRequest& request, BindDeviceCallback callback) override
    {
        m_inner.bindDevice(request, std::move(callback));
    }
    void unbindDevice(const UnbindDeviceRequest& request, BindingVoidCallback callback) override
    {
        m_inner.unbindDevice(request, std::move(callback));
    }
    void reportDeviceConnected(const DeviceConnectedRequest& request, BindingVoidCallback callback) override
    {
        ++reports;
        sentReports.append(request);
        if (!holdReports) {
            m_inner.reportDeviceConnected(request, std::move(callback));
            return;
        }
        // The flag is read when the report is sent, so clearing it later does not release this
        // one. The lambda captures this, so the source must outlive the reply.
        m_inner.reportDeviceConnected(request, [this, callback](const UseCaseResult<UseCaseVoid>& result) {
            heldReports.append([callback, result] { callback(result); });
        });
    }

private:
    BindingServiceDataSource m_inner;
};

}  // namespace bindingtest
