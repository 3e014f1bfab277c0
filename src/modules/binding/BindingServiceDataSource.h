#pragma once

#include "modules/binding/BindingDataSource.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

class RestRequest;

// The binding calls over the REST client, one request at a time: a call made
// while another is in flight is refused at once (code -1) and nothing is
// sent. A reply whose "code" is not 200 or 201 fails with that code and the
// text of the error table; a failure of the request itself keeps its own
// code and message.
class BindingServiceDataSource : public QObject, public BindingDataSource
{
    Q_OBJECT
public:
    explicit BindingServiceDataSource(QObject* parent = nullptr);
    ~BindingServiceDataSource() override;

    void listBindings(const QString& ownerType, const QString& ownerId, BindingListCallback callback) override;
    void listBindableDevices(const QString& ownerType, const QString& ownerId,
                             BindableListCallback callback) override;
    void queryBindingStatus(const QString& ownerType, const QString& ownerId, const QStringList& deviceIds,
                            BindingStatusCallback callback) override;
    void bindDevice(const BindDeviceRequest& request, BindDeviceCallback callback) override;
    void unbindDevice(const UnbindDeviceRequest& request, BindingVoidCallback callback) override;
    void reportDeviceConnected(const DeviceConnectedRequest& request, BindingVoidCallback callback) override;

    bool isBusy() const { return !m_inFlight.isNull(); }

    static DeviceBindingItem bindingFromJson(const QJsonObject& object);

private:
    template <typename T, typename Decode>
    void send(const std::function<RestRequest*()>& build, BindingCallback<T> callback, const QString& ownText,
              Decode decode);

    QPointer<RestRequest> m_inFlight;
};
