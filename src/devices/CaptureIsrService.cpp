/*
 * Turns a mode text into a camera CGI request and keeps such requests in sequence. setStatus()
 * either sends at once or leaves the mode in m_waiting; the answer, good or bad, goes through
 * sendWaiting(), which frees the slot and sends what waited. The free functions translate between
 * mode texts and codes and build the timed request for the camera's current address.
 */
#include "devices/CaptureIsrService.h"

#include "devices/DeviceBindingLink.h"
#include "network/RestRequest.h"

#include <utility>

namespace {

const char* const StatusAttribute = "status";
constexpr int CameraRequestTimeoutMs = 5000;

}  // namespace

QString normalizeIsrMode(const QString& mode)
{
    // Tested first, so a text that holds both "ir" and "diffusion" gives "meibo".
    if (mode.contains(QLatin1String("meibo"), Qt::CaseInsensitive) ||
        mode.contains(QLatin1String("ir"), Qt::CaseInsensitive))
        return QStringLiteral("meibo");
    if (mode.contains(QLatin1String("diffusion"), Qt::CaseInsensitive))
        return QStringLiteral("diffusion");
    return QStringLiteral("slit");
}

int isrModeCode(const QString& mode)
{
    const QString name = normalizeIsrMode(mode);
    if (name == QLatin1String("diffusion"))
        return 1;
    if (name == QLatin1String("meibo"))
        return 2;
    return 0;
}

QString isrModeName(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("diffusion");
    case 2:
        return QStringLiteral("meibo");
    default:
        return QStringLiteral("slit");
    }
}

QString cameraCgiBaseUrl()
{
    return QStringLiteral("http://%1/").arg(DeviceBindingLink::current()->activeNmbAddress());
}

RestRequest* makeCameraCgiRequest(QObject* owner)
{
    auto* request = new RestRequest(owner);
    request->setTimeout(CameraRequestTimeoutMs);
    request->setBaseUrl(cameraCgiBaseUrl());
    return request;
}

CaptureIsrService::CaptureIsrService(QObject* parent) : QObject(parent) {}

void CaptureIsrService::setStatus(const QString& mode)
{
    if (m_inFlight) {
        // Overwrites an earlier waiting mode: with "slit" in flight, asking for "diffusion" and
        // then "meibo" sends just "meibo" next.
        m_waiting = mode;
        m_hasWaiting = true;
        return;
    }
    send(mode);
}

void CaptureIsrService::send(const QString& mode)
{
    m_inFlight = true;
    const QString name = normalizeIsrMode(mode);
    // The camera calls the meibography light "ir".
    const QString wire = name == QLatin1String("meibo") ? QStringLiteral("ir") : name;
    RestRequest* request = makeCameraCgiRequest(this);
    // Keeps the caller's own text, not the normalized name, for the completion signal.
    request->setAttribute(QString::fromLatin1(StatusAttribute), mode);
    connect(request, &RestRequest::rawSuccess, this, [this, request](const QByteArray&) { onSuccess(request); });
    connect(request, &RestRequest::failed, this,
            [this, request](int code, const QString& message) { onFailure(request, code, message); });
    request->get(QStringLiteral("cgi-bin/camnet/setusrstatus.cgi?-act=set&-value=%1").arg(wire));
}

bool CaptureIsrService::sendWaiting()
{
    m_inFlight = false;
    if (!m_hasWaiting)
        return false;
    m_hasWaiting = false;
    send(std::exchange(m_waiting, QString()));
    return true;
}

void CaptureIsrService::onSuccess(RestRequest* request)
{
    // Deleted later because this runs inside the request's own signal; its attribute is still read
    // below.
    request->deleteLater();
    const QString status = request->attribute(QString::fromLatin1(StatusAttribute)).toString();
    // Goes before the signal: a listener that calls setStatus() then finds the waiting mode
    // already in flight and queues behind it.
    sendWaiting();
    emit statusSetCompleted(status);
}

void CaptureIsrService::onFailure(RestRequest* request, int code, const QString& message)
{
    request->deleteLater();
    if (!sendWaiting())
        emit requestFailed(code, message);
}
