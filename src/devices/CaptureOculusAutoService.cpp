/*
 * Sends three kinds of camera request through one send() and sorts the answers by a kind stored on
 * the request itself. Because kind and requested state travel with the request, the service keeps
 * no state and several requests can run at once, their answers arriving in whatever order.
 * onSuccess() and onFailure() read the attributes back and choose the matching signal.
 */
#include "devices/CaptureOculusAutoService.h"

#include "devices/CaptureIsrService.h"
#include "network/RestRequest.h"

namespace {

const char* const KindAttribute = "requestKind";
const char* const RequestedOnAttribute = "requestedOn";

}  // namespace

QString eyeSideFromDirection(const QString& direction)
{
    // "right" is tested first, so a text with both words gives "OS".
    if (direction.contains(QLatin1String("right"), Qt::CaseInsensitive))
        return QStringLiteral("OS");
    if (direction.contains(QLatin1String("left"), Qt::CaseInsensitive))
        return QStringLiteral("OD");
    return {};
}

bool replyReportsSuccess(const QString& reply)
{
    return reply.contains(QLatin1String("success"), Qt::CaseInsensitive);
}

CaptureOculusAutoService::CaptureOculusAutoService(QObject* parent) : QObject(parent) {}

void CaptureOculusAutoService::requestDirectionDeviceStatus()
{
    send(QStringLiteral("cgi-bin/camnet/getdirectiondev.cgi"), DeviceState);
}

void CaptureOculusAutoService::setDirectionDevice(bool on)
{
    // The camera's page takes the value joined with "&" right after ".cgi",
    // with no "?": the whole text is the path.
    send(QStringLiteral("cgi-bin/camnet/setdirectiondev.cgi&-value=%1")
             .arg(on ? QStringLiteral("on") : QStringLiteral("off")),
         SetDevice, on);
}

void CaptureOculusAutoService::requestDirectionStatus()
{
    send(QStringLiteral("cgi-bin/camnet/getdirectionstatus.cgi"), Direction);
}

void CaptureOculusAutoService::send(const QString& path, RequestKind kind, bool requestedOn)
{
    RestRequest* request = makeCameraCgiRequest(this);
    request->setAttribute(QString::fromLatin1(KindAttribute), int(kind));
    // The other two kinds have no on/off value, and their signals do not carry one.
    if (kind == SetDevice)
        request->setAttribute(QString::fromLatin1(RequestedOnAttribute), requestedOn);
    connect(request, &RestRequest::rawSuccess, this,
            [this, request](const QByteArray& body) { onSuccess(request, body); });
    connect(request, &RestRequest::failed, this,
            [this, request](int code, const QString& message) { onFailure(request, code, message); });
    request->get(path);
}

void CaptureOculusAutoService::onSuccess(RestRequest* request, const QByteArray& body)
{
    // The request is the sender of the signal being handled, so it must outlive this call;
    // deleteLater() also leaves its attributes readable below.
    request->deleteLater();
    const QString text = QString::fromUtf8(body);
    switch (request->attribute(QString::fromLatin1(KindAttribute)).toInt()) {
    case SetDevice:
        // Hands back the state that was asked for, since the reply text need not name it. Arrival
        // here means the request got a reply, not that the camera agreed; replyReportsSuccess()
        // tests the text for that.
        emit directionDeviceSetCompleted(request->attribute(QString::fromLatin1(RequestedOnAttribute)).toBool(), text);
        break;
    case Direction:
        emit directionStatusReceived(text);
        break;
    // Covers DeviceState, whose value 0 is also what toInt() gives for an attribute that was not
    // set.
    default:
        emit directionDeviceStatusReceived(text);
        break;
    }
}

void CaptureOculusAutoService::onFailure(RestRequest* request, int code, const QString& message)
{
    request->deleteLater();
    switch (request->attribute(QString::fromLatin1(KindAttribute)).toInt()) {
    case SetDevice:
        emit directionDeviceSetFailed(request->attribute(QString::fromLatin1(RequestedOnAttribute)).toBool(), code,
                                      message);
        break;
    case Direction:
        emit directionStatusFailed(code, message);
        break;
    default:
        emit directionDeviceStatusFailed(code, message);
        break;
    }
}
