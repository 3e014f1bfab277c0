/*
 * Polls for one camera over HTTP and turns its answer into a ProbedDevice. Each round ends in
 * acceptReply or countMiss, possibly after a second request to the Wi-Fi address started from
 * onReply or onFailure. m_pendingRequest marks the one request whose outcome still counts; both
 * handlers clear it before they go on, which lets them start the next request. Polling has no
 * effect until start has set m_running.
 */
#include "modules/binding/NmbDeviceProbe.h"

#include "app/AppSettings.h"
#include "modules/binding/DeviceKinds.h"
#include "network/RestRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

const QString kDeviceInfoPath = QStringLiteral("cgi-bin/camnet/getdeviceinfo.cgi");

QString wifiAddress()
{
    return AppSettings::instance().deviceWifiIp().trimmed();
}

bool sameCamera(const ProbedDevice& a, const ProbedDevice& b)
{
    // A field missing from this comparison can change without deviceChanged being emitted.
    // bindState is left out because acceptReply gives it the same value every time.
    return a.deviceId == b.deviceId && a.connType == b.connType && a.address == b.address &&
           a.version == b.version && a.ssid == b.ssid && a.identified == b.identified;
}

}  // namespace

NmbDeviceProbe::NmbDeviceProbe(QObject* parent) : QObject(parent), m_pollTimer(new QTimer(this))
{
    m_pollTimer->setInterval(kPollIntervalMs);
    connect(m_pollTimer, &QTimer::timeout, this, &NmbDeviceProbe::poll);
}

NmbDeviceProbe::~NmbDeviceProbe()
{
    stop();
}

void NmbDeviceProbe::setPollInterval(int milliseconds)
{
    m_pollTimer->setInterval(milliseconds);
}

void NmbDeviceProbe::start()
{
    if (m_running)
        return;
    m_running = true;
    m_missCount = 0;
    // The first request goes out at once instead of after one interval. m_running must already be
    // set, or poll returns without asking.
    poll();
    m_pollTimer->start();
}

void NmbDeviceProbe::stop()
{
    m_running = false;
    m_pollTimer->stop();
    dropPending();
    m_missCount = 0;
    // Last, so that listeners of deviceChanged see a probe that is already stopped and has no
    // request pending.
    clearDevice();
}

void NmbDeviceProbe::dropPending()
{
    if (RestRequest* request = m_pendingRequest.data()) {
        // Its late outcome is ignored: it is no longer the pending request.
        request->cancel();
        request->deleteLater();
    }
    m_pendingRequest.clear();
}

void NmbDeviceProbe::setExpectedDeviceId(const QString& deviceId)
{
    const QString normalized = normalizeNmbDeviceId(deviceId);
    if (normalized == m_expectedDeviceId)
        return;
    m_expectedDeviceId = normalized;
    // Misses counted under the former id do not count against the new one. If a request is already
    // pending, poll does nothing and that reply is checked against the new id.
    m_missCount = 0;
    if (m_running)
        poll();
}

void NmbDeviceProbe::poll()
{
    // A tick that finds a request still running is skipped, so a slow camera never gets
    // overlapping requests.
    if (!m_running || m_pendingRequest)
        return;
    const QString usbIp = AppSettings::instance().deviceVirtualIp().trimmed();
    if (!usbIp.isEmpty()) {
        probeAddress(usbIp, QStringLiteral("usb"));
        return;
    }
    const QString wifiIp = wifiAddress();
    if (!wifiIp.isEmpty()) {
        probeAddress(wifiIp, QStringLiteral("wifi"));
        return;
    }
    countMiss();
}

void NmbDeviceProbe::probeAddress(const QString& ip, const QString& connType)
{
    auto* request = new RestRequest(this);
    request->setBaseUrl(QStringLiteral("http://%1/").arg(ip));
    request->setTimeout(m_requestTimeoutMs);
    request->setContextCheck(false);
    // Recorded before get, because the handlers ignore the outcome of any request other than this
    // one.
    m_pendingRequest = request;
    connect(request, &RestRequest::success, this, [this, request, ip, connType](const QJsonDocument& document) {
        onReply(request, document.object(), ip, connType);
    });
    connect(request, &RestRequest::failed, this,
            [this, request, connType](int, const QString&) { onFailure(request, connType); });
    request->get(kDeviceInfoPath);
}

void NmbDeviceProbe::onReply(RestRequest* request, const QJsonObject& object, const QString& ip,
                             const QString& connType)
{
    // Deferred deletion, since this runs inside the request's own signal; a stale request is
    // released too.
    request->deleteLater();
    if (m_pendingRequest != request)
        return;
    m_pendingRequest.clear();
    if (!m_running)
        return;
    const NmbDeviceInfo info = parseNmbDeviceInfo(object);
    // With "A1" expected, a USB answer from "B2" moves the round on to Wi-Fi, but is accepted when
    // no Wi-Fi address is set. An answer without an id is accepted as well.
    if (connType == QLatin1String("usb") && !m_expectedDeviceId.isEmpty() && !info.mac.isEmpty() &&
        info.mac != m_expectedDeviceId) {
        const QString wifiIp = wifiAddress();
        if (!wifiIp.isEmpty()) {
            probeAddress(wifiIp, QStringLiteral("wifi"));
            return;
        }
    }
    acceptReply(info, ip, connType);
}

void NmbDeviceProbe::onFailure(RestRequest* request, const QString& connType)
{
    request->deleteLater();
    if (m_pendingRequest != request)
        return;
    m_pendingRequest.clear();
    if (!m_running)
        return;
    // A failed USB request followed by a failed Wi-Fi request counts as one miss, not two, because
    // only the end of the round reaches countMiss.
    if (connType == QLatin1String("usb")) {
        const QString wifiIp = wifiAddress();
        if (!wifiIp.isEmpty()) {
            probeAddress(wifiIp, QStringLiteral("wifi"));
            return;
        }
    }
    countMiss();
}

void NmbDeviceProbe::acceptReply(const NmbDeviceInfo& info, const QString& ip, const QString& connType)
{
    ProbedDevice record;
    record.kind = 0;
    record.deviceId = info.mac;
    if (!record.deviceId.isEmpty()) {
        record.identified = !isFallbackNmbId(record.deviceId) && !isTemporaryNmbId(record.deviceId);
    } else {
        // Built from the address, so repeated answers without an id from the same address keep the
        // same id and do not look like a new camera.
        record.deviceId = QStringLiteral("UNIDENTIFIED-NMB@%1").arg(ip);
        record.identified = false;
    }
    record.model = info.model.isEmpty() ? QStringLiteral("NMB-100") : info.model;
    // Another kind of device may answer at this address; it counts as a miss, just like no answer.
    // An empty model has already become "NMB-100" and passes.
    if (!record.model.contains(QLatin1String("NMB"), Qt::CaseInsensitive) &&
        !record.model.contains(QLatin1String("Nimbrel"), Qt::CaseInsensitive)) {
        countMiss();
        return;
    }
    if (!record.model.contains(QLatin1Char('-')))
        record.model = QStringLiteral("NMB-100");
    // Falls back to the model as reported, not as rewritten above: without a serial number,
    // "NMB100" gives the model "NMB-100" but the name "NMB100".
    record.ssid = !info.sn.isEmpty() ? info.sn : (!info.model.isEmpty() ? info.model : record.model);
    record.connType = connType;
    record.address = ip;
    record.version = info.version;
    record.bindState = QStringLiteral("unbound");

    // Compared before m_device is overwritten; the signal follows once all state is updated, so
    // listeners read the new record.
    const bool unchanged = m_hasDevice && sameCamera(m_device, record);
    m_device = record;
    m_missCount = 0;
    m_hasDevice = true;
    if (!unchanged)
        emit deviceChanged();
}

void NmbDeviceProbe::countMiss()
{
    // With a limit of 2, the first miss keeps the camera and the second clears it. The count then
    // stays at 2 until a reply is accepted or the probe is reset.
    if (m_missCount < m_missLimit)
        ++m_missCount;
    if (m_missCount >= m_missLimit)
        clearDevice();
}

void NmbDeviceProbe::clearDevice()
{
    if (!m_hasDevice)
        return;
    m_hasDevice = false;
    m_device = ProbedDevice();
    emit deviceChanged();
}
