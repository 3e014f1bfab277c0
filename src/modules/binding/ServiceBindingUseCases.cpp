/*
 * Hands binding queries and changes to the data source given at construction, with the arguments
 * unchanged and no check, cache or retry added. Each callback is moved along with its call, so the
 * data source alone decides when and with what it is answered. Results and errors therefore do not
 * pass through this class on their way back.
 */
#include "modules/binding/ServiceBindingUseCases.h"

#include "modules/binding/BindingDataSource.h"

// The parent governs the lifetime of this object only. The data source is held as a plain pointer
// that does not notice deletion, so it must outlive the calls made here.
ServiceBindingUseCases::ServiceBindingUseCases(BindingDataSource* dataSource, QObject* parent)
    : BindingUseCases(parent), m_dataSource(dataSource)
{
}

void ServiceBindingUseCases::listBindings(const QString& ownerType, const QString& ownerId,
                                          BindingListCallback callback)
{
    if (m_dataSource)
        m_dataSource->listBindings(ownerType, ownerId, std::move(callback));
}

void ServiceBindingUseCases::listBindableDevices(const QString& ownerType, const QString& ownerId,
                                                 BindableListCallback callback)
{
    if (m_dataSource)
        m_dataSource->listBindableDevices(ownerType, ownerId, std::move(callback));
}

void ServiceBindingUseCases::queryBindingStatus(const QString& ownerType, const QString& ownerId,
                                                const QStringList& deviceIds, BindingStatusCallback callback)
{
    if (m_dataSource)
        m_dataSource->queryBindingStatus(ownerType, ownerId, deviceIds, std::move(callback));
}

void ServiceBindingUseCases::bindDevice(const BindDeviceRequest& request, BindDeviceCallback callback)
{
    if (m_dataSource)
        m_dataSource->bindDevice(request, std::move(callback));
}

void ServiceBindingUseCases::unbindDevice(const UnbindDeviceRequest& request, BindingVoidCallback callback)
{
    if (m_dataSource)
        m_dataSource->unbindDevice(request, std::move(callback));
}

void ServiceBindingUseCases::reportDeviceConnected(const DeviceConnectedRequest& request,
                                                   BindingVoidCallback callback)
{
    if (m_dataSource)
        m_dataSource->reportDeviceConnected(request, std::move(callback));
}
