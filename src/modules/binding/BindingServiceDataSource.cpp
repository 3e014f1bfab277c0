/*
 * Turns each binding call into one REST request and its reply into a UseCaseResult. The public
 * methods only supply a request builder, an error text and a decoder, while send applies the
 * shared rules for limits, ownership and failures. m_inFlight allows one request at a time per
 * data source, whichever method started it, and further calls are refused, not queued.
 */
#include "modules/binding/BindingServiceDataSource.h"

#include "modules/binding/BindingReplies.h"

#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QJsonDocument>

namespace {

// The text of a refusal that came in a successful reply.
QString refusalText(const QJsonObject& reply, int code, const QString& ownText)
{
    // These codes get a translated text of their own. Any other code shows the server's English
    // message, or the calling method's text when that is empty.
    switch (code) {
    case 40001:
        return QObject::tr("Invalid device model or serial number.");
    case 40306:
        return QObject::tr("This PC already has a device of this type bound. Unbind it first.");
    case 40307:
        return QObject::tr("This device is already bound to another terminal on the LAN.");
    default:
        break;
    }
    const QString english = reply.value(QLatin1String("messageEn")).toString();
    return english.isEmpty() ? ownText : english;
}

}  // namespace

BindingServiceDataSource::BindingServiceDataSource(QObject* parent) : QObject(parent) {}

BindingServiceDataSource::~BindingServiceDataSource() = default;

DeviceBindingItem BindingServiceDataSource::bindingFromJson(const QJsonObject& object)
{
    return deviceBindingFromJson(object);
}

// Refuses when busy, otherwise builds and tracks the request and reports through the callback when
// it fails or succeeds. An empty callback is allowed.
template <typename T, typename Decode>
void BindingServiceDataSource::send(const std::function<RestRequest*()>& build, BindingCallback<T> callback,
                                    const QString& ownText, Decode decode)
{
    // The refusal is delivered inside this call, with code -1, and build is not run, so no request
    // object is made.
    if (m_inFlight) {
        if (callback)
            callback(UseCaseResult<T>::fail(tr("Another request is in progress. Please try again."), -1));
        return;
    }
    RestRequest* request = build();
    request->setParent(this);
    m_inFlight = request;
    // Both handlers need the callback, so they share one copy.
    auto shared = std::make_shared<BindingCallback<T>>(std::move(callback));
    connect(request, &RestRequest::failed, this, [this, request, shared](int code, const QString& message) {
        // Cleared before the callback runs, so that the callback can start the next request at
        // once.
        if (m_inFlight == request)
            m_inFlight.clear();
        // The request is still emitting this signal, so it must not be deleted directly.
        request->deleteLater();
        if (*shared)
            (*shared)(UseCaseResult<T>::fail(message, code));
    });
    connect(request, &RestRequest::success, this,
            [this, request, shared, ownText, decode](const QJsonDocument& document) {
                if (m_inFlight == request)
                    m_inFlight.clear();
                request->deleteLater();
                const QJsonObject reply = document.object();
                if (!*shared)
                    return;
                // A reply that arrived can still be a refusal. With code 40307, for example, the
                // callback gets a failure with that code and the text about another terminal; the
                // data is not decoded.
                if (isApiSuccess(reply)) {
                    (*shared)(UseCaseResult<T>::ok(decode(reply.value(QLatin1String("data")).toObject())));
                    return;
                }
                // A missing or non-numeric code reads as 0 and so takes the default text.
                const int code = reply.value(QLatin1String("code")).toInt(0);
                (*shared)(UseCaseResult<T>::fail(refusalText(reply, code, ownText), code));
            });
}

void BindingServiceDataSource::listBindings(const QString& ownerType, const QString& ownerId,
                                            BindingListCallback callback)
{
    // The builder runs inside send, before this method returns; its captured copies are needed
    // only until then.
    send<QList<DeviceBindingItem>>([=] { return RestApi::listDeviceBindings(ownerType, ownerId); },
                                   std::move(callback), tr("Failed to load bindings."),
                                   &deviceBindingsFromJson);
}

void BindingServiceDataSource::listBindableDevices(const QString& ownerType, const QString& ownerId,
                                                   BindableListCallback callback)
{
    send<QList<BindableDeviceItem>>([=] { return RestApi::listBindableDevices(ownerType, ownerId); },
                                    std::move(callback), tr("Failed to load devices."),
                                    &bindableDevicesFromJson);
}

void BindingServiceDataSource::queryBindingStatus(const QString& ownerType, const QString& ownerId,
                                                  const QStringList& deviceIds, BindingStatusCallback callback)
{
    send<QList<BindingStatusItem>>(
        [=] { return RestApi::getDeviceBindingStatus(ownerType, ownerId, deviceIds); }, std::move(callback),
        tr("Failed to query binding status."),
        &bindingStatusesFromJson);
}

void BindingServiceDataSource::bindDevice(const BindDeviceRequest& request, BindDeviceCallback callback)
{
    send<DeviceBindingItem>(
        [=] {
            // The serial goes last, after the connection type.
            return RestApi::bindDevice(request.ownerType, request.ownerId, request.model, request.deviceId,
                                       request.connType, request.deviceSerial);
        },
        std::move(callback), tr("Device binding failed."), &bindingFromJson);
}

void BindingServiceDataSource::unbindDevice(const UnbindDeviceRequest& request, BindingVoidCallback callback)
{
    // Success alone is the result here, so the decoder ignores the reply's data.
    send<UseCaseVoid>(
        [=] { return RestApi::unbindDevice(request.ownerType, request.ownerId, request.model, request.deviceId); },
        std::move(callback), tr("Device unbinding failed."), [](const QJsonObject&) { return UseCaseVoid{}; });
}

void BindingServiceDataSource::reportDeviceConnected(const DeviceConnectedRequest& request,
                                                     BindingVoidCallback callback)
{
    send<UseCaseVoid>(
        [=] {
            return RestApi::reportDeviceConnected(request.ownerType, request.ownerId, request.deviceId,
                                                  request.connType);
        },
        std::move(callback), tr("Failed to update the last connected time."),
        [](const QJsonObject&) { return UseCaseVoid{}; });
}
