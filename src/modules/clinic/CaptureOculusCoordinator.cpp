/*
 * Brings the direction sensor in line with the user setting and then turns its replies into eye
 * sides for the tool host. start() asks for the sensor state, onDeviceState decides from the
 * answer whether to switch or to poll, and a confirmed switch-on in onDeviceSet begins the polling
 * whose replies end in onDirection. Failed requests leave a flag and share one single-shot timer,
 * whose timeout in onRetry sends a request again. The handlers check m_started first, so an answer
 * that arrives after stop() is dropped.
 */
#include "modules/clinic/CaptureOculusCoordinator.h"

#include "app/AppSettings.h"
#include "devices/CaptureOculusAutoService.h"
#include "modules/clinic/ClinicMediaToolHost.h"

#include <QTimer>

CaptureOculusCoordinator::CaptureOculusCoordinator(ClinicMediaToolHost* toolHost, QObject* parent)
    : QObject(parent),
      m_toolHost(toolHost),
      m_service(new CaptureOculusAutoService(this)),
      m_pollTimer(new QTimer(this)),
      m_retryTimer(new QTimer(this))
{
    m_pollTimer->setInterval(PollIntervalMs);
    m_retryTimer->setInterval(RetryIntervalMs);
    m_retryTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &CaptureOculusCoordinator::onPoll);
    connect(m_retryTimer, &QTimer::timeout, this, &CaptureOculusCoordinator::onRetry);

    connect(m_service, &CaptureOculusAutoService::directionDeviceStatusReceived, this,
            &CaptureOculusCoordinator::onDeviceState);
    connect(m_service, &CaptureOculusAutoService::directionDeviceSetCompleted, this,
            &CaptureOculusCoordinator::onDeviceSet);
    connect(m_service, &CaptureOculusAutoService::directionStatusReceived, this,
            &CaptureOculusCoordinator::onDirection);
    connect(m_service, &CaptureOculusAutoService::directionDeviceStatusFailed, this, [this](int, const QString&) {
        if (!m_started)
            return;
        m_retryDeviceState = true;
        // Starting a running timer begins its interval anew, so failures in quick succession lead
        // to one timeout, not several.
        m_retryTimer->start();
    });
    connect(m_service, &CaptureOculusAutoService::directionDeviceSetFailed, this,
            [this](bool requestedOn, int, const QString&) {
                if (!m_started)
                    return;
                // A failed switch-off is not retried: the sensor left on
                // only costs the camera a little.
                m_pendingSetOn = requestedOn;
                m_retryTimer->start();
            });
    connect(m_service, &CaptureOculusAutoService::directionStatusFailed, this, [this](int, const QString&) {
        if (!m_started)
            return;
        m_retryDirection = true;
        m_retryTimer->start();
    });
}

void CaptureOculusCoordinator::start()
{
    if (m_started)
        return;
    m_started = true;
    // The setting is read only here; a change made while started takes effect after the next
    // stop() and start().
    m_autoEnabled = AppSettings::instance().value(QStringLiteral("user_is_osod_auto"), false).toBool();
    if (m_toolHost)
        m_toolHost->setOculusLocked(m_autoEnabled);
    m_service->requestDirectionDeviceStatus();
}

void CaptureOculusCoordinator::stop()
{
    if (!m_started)
        return;
    m_pollTimer->stop();
    m_retryTimer->stop();
    m_retryDeviceState = false;
    m_pendingSetOn = false;
    if (m_toolHost) {
        m_toolHost->setOculusLocked(false);
        m_toolHost->setAutoOculusCode(QString());
    }
    m_started = false;
}

// Sends the first request at once, because the timer fires only after a full interval. The check
// for a running timer keeps a repeated "on" answer from sending an extra request.
void CaptureOculusCoordinator::startPolling()
{
    if (m_pollTimer->isActive())
        return;
    if (m_autoEnabled)
        m_service->requestDirectionStatus();
    m_pollTimer->start();
}

void CaptureOculusCoordinator::onDeviceState(const QString& text)
{
    if (!m_started)
        return;
    // "ON" and "on" both count as on; "off" does not contain the word, and an empty reply also
    // counts as off.
    m_deviceOn = text.contains(QLatin1String("on"), Qt::CaseInsensitive);
    // A sensor that is on without the setting is switched off, and one that is off with the
    // setting is switched on; in that last case polling waits for onDeviceSet. With sensor and
    // setting both on, polling starts here.
    if (m_deviceOn && !m_autoEnabled)
        m_service->setDirectionDevice(false);
    else if (m_deviceOn)
        startPolling();
    else if (m_autoEnabled)
        m_service->setDirectionDevice(true);
    else
        m_pollTimer->stop();
}

void CaptureOculusCoordinator::onDeviceSet(bool requestedOn, const QString& text)
{
    if (!m_started)
        return;
    // Any completed reply ends the pending retry, but only one that reports success changes
    // m_deviceOn and the polling.
    m_pendingSetOn = false;
    if (!replyReportsSuccess(text))
        return;
    if (requestedOn) {
        m_deviceOn = true;
        startPolling();
    } else {
        m_deviceOn = false;
        m_pollTimer->stop();
    }
}

void CaptureOculusCoordinator::onDirection(const QString& text)
{
    if (!m_started || !m_toolHost)
        return;
    const QString side = eyeSideFromDirection(text);
    m_toolHost->setAutoOculusCode(side);
    emit oculusChanged(side);
}

void CaptureOculusCoordinator::onPoll()
{
    if (m_started && m_autoEnabled && m_deviceOn)
        m_service->requestDirectionStatus();
}

// Sends at most one request per timeout. The sensor state goes first, since its answer decides
// whether switching or polling is wanted.
void CaptureOculusCoordinator::onRetry()
{
    if (!m_started)
        return;
    if (m_retryDeviceState) {
        m_retryDeviceState = false;
        m_service->requestDirectionDeviceStatus();
    } else if (m_retryDirection) {
        m_retryDirection = false;
        if (m_autoEnabled && m_deviceOn)
            m_service->requestDirectionStatus();
    } else if (m_pendingSetOn) {
        // The flag stays set here: onDeviceSet clears it when a reply comes, and another failure
        // restarts the timer.
        m_service->setDirectionDevice(true);
    }
}
