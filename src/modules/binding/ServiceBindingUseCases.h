#pragma once

#include "modules/binding/BindingUseCases.h"

class BindingDataSource;

// Passes every use case on to a data source (not owned). Without a data
// source a call drops its callback unanswered.
class ServiceBindingUseCases : public BindingUseCases
{
    Q_OBJECT
public:
    explicit ServiceBindingUseCases(BindingDataSource* dataSource, QObject* parent = nullptr);

    void listBindings(const QString& ownerType, const QString& ownerId, BindingListCallback callback) override;
    void listBindableDevices(const QString& ownerType, const QString& ownerId,
                             BindableListCallback callback) override;
    void queryBindingStatus(const QString& ownerType, const QString& ownerId, const QStringList& deviceIds,
                            BindingStatusCallback callback) override;
    void bindDevice(const BindDeviceRequest& request, BindDeviceCallback callback) override;
    void unbindDevice(const UnbindDeviceRequest& request, BindingVoidCallback callback) override;
    void reportDeviceConnected(const DeviceConnectedRequest& request, BindingVoidCallback callback) override;

private:
    BindingDataSource* m_dataSource = nullptr;
};
