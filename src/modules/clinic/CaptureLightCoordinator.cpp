/*
 * Keeps the camera's illumination mode, the PLX lighting module and the host's light controls in
 * step. A chosen mode is stored in m_mode, shown in the host, applied to the red and white lights
 * and sent through CaptureIsrService; one that may not have reached the camera is marked in
 * m_modeOwed and sent again when the stream is live. The search for the module is a loop: the
 * retry timer starts a discovery, and a scan that ends without a connection arms the timer again.
 * Device events update m_lightAvailable even while inactive, but searching and mode changes need
 * activate() first.
 */
#include "modules/clinic/CaptureLightCoordinator.h"

#include "app/CommonMessageBox.h"
#include "devices/CaptureIsrService.h"
#include "devices/DeviceBindingLink.h"
#include "devices/PellixDeviceService.h"
#include "modules/clinic/ClinicMediaToolHost.h"

#include <QCoreApplication>
#include <QTimer>

CaptureLightCoordinator::CaptureLightCoordinator(ClinicMediaToolHost* host, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_isr(new CaptureIsrService(this))
    , m_pellix(&PellixDeviceService::instance())
    , m_retryTimer(new QTimer(this))
{
    // Single shot, because the wait before a new search is chosen afresh by scheduleSearch.
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &CaptureLightCoordinator::onRetryTimeout);
    connect(m_isr, &CaptureIsrService::statusReceived, this, &CaptureLightCoordinator::onStatusReceived);
    connect(m_isr, &CaptureIsrService::statusSetCompleted, this, [this](const QString& status) {
        // An answer for a mode chosen before the current one settles nothing.
        if (!m_active || normalizeIsrMode(status) != normalizeIsrMode(m_mode))
            return;
        m_modeOwed = false;
        emit illuminationModeSettled(true);
    });
    connect(m_isr, &CaptureIsrService::requestFailed, this, [this](int, const QString&) {
        if (!m_active)
            return;
        // A failure is not matched to a mode, so one that belongs to an earlier choice also marks
        // the current mode as owed; the cost is one more send.
        m_modeOwed = true;
        emit illuminationModeSettled(false);
    });
    if (host) {
        connect(host, &ClinicMediaToolHost::diffusionModeIndexChanged, this, [this](int index) {
            if (m_active)
                setIlluminationMode(index);
        });
        connect(host, &ClinicMediaToolHost::whiteLightButtonActivated, this,
                &CaptureLightCoordinator::onWhiteLightButton);
        connect(host, &ClinicMediaToolHost::whiteLightSliderReleased, this,
                &CaptureLightCoordinator::onWhiteLightSliderReleased);
        connect(host, &ClinicMediaToolHost::retranslated, this, [this] {
            // Only the tip's language changes; an empty tip stays empty.
            if (!m_host->whiteLightToolTip().isEmpty())
                m_host->setWhiteLightControls(m_host->isWhiteLightButtonEnabled(),
                                              m_host->isWhiteLightSliderEnabled(), m_host->isWhiteLightChecked(),
                                              modeToolTip());
        });
    }
    connect(m_pellix, &PellixDeviceService::deviceConnected, this, &CaptureLightCoordinator::onDeviceConnected);
    connect(m_pellix, &PellixDeviceService::deviceDisconnected, this,
            &CaptureLightCoordinator::onDeviceDisconnected);
    connect(m_pellix, &PellixDeviceService::deviceScanFinished, this,
            &CaptureLightCoordinator::onDeviceScanFinished);
    connect(m_pellix, &PellixDeviceService::deviceVersionChanged, this,
            &CaptureLightCoordinator::onDeviceVersionChanged);
    connect(m_pellix, &PellixDeviceService::hostStatusChanged, this,
            &CaptureLightCoordinator::onHostStatusChanged);
    connect(m_pellix, &PellixDeviceService::discoveredDevicesChanged, this, [this] {
        if (m_active)
            emit discoveredPlxDevicesChanged();
    });
}

CaptureLightCoordinator::~CaptureLightCoordinator() = default;

bool CaptureLightCoordinator::isMeiboMode() const
{
    return normalizeIsrMode(m_mode) == QLatin1String("meibo");
}

bool CaptureLightCoordinator::isMeiboLightUnavailable() const
{
    return isMeiboMode() && !m_lightAvailable;
}

QString CaptureLightCoordinator::modeToolTip() const
{
    return isMeiboMode() ? tr("White light is unavailable in Meibo mode.") : QString();
}

void CaptureLightCoordinator::showLightUnavailableWarning()
{
    if (!m_host)
        return;
    // The text is looked up under the context CapturePlxLightPolicy, not this class. Changing the
    // context or the source text loses its translation.
    CommonMessageBox::warning(m_host, tr("PLX-100 Unavailable"),
                              QCoreApplication::translate("CapturePlxLightPolicy",
                                                          "Failed to connect to the PLX-100 lighting module. The "
                                                          "infrared light cannot be turned on. Please turn on the "
                                                          "PLX-100 and select Meibo mode again."),
                              QString(), CommonMessageBox::AcceptButton);
}

QList<LightDevice> CaptureLightCoordinator::discoveredDevices() const
{
    return m_pellix ? m_pellix->discoveredDevices() : QList<LightDevice>();
}

bool CaptureLightCoordinator::hasUnboundLightDevice() const
{
    // True only when a scan has found something and no plx binding is stored yet.
    return !discoveredDevices().isEmpty() && !DeviceBindingLink::current()->hasBinding(QStringLiteral("plx"));
}

void CaptureLightCoordinator::setCameraStreamLive(bool live)
{
    if (!m_active)
        return;
    // A lost stream makes the mode owed, and the next live report sends it. The flag is cleared by
    // the matching statusSetCompleted, not by sending, so a further live report before that sends
    // it again.
    if (!live)
        m_modeOwed = true;
    else if (m_modeOwed)
        resendIlluminationMode();
}

void CaptureLightCoordinator::resendIlluminationMode()
{
    if (m_active)
        m_isr->setStatus(m_mode);
}

void CaptureLightCoordinator::requestIlluminationMode(int index)
{
    if (m_active && m_host)
        setIlluminationMode(index);
}

void CaptureLightCoordinator::setIlluminationMode(int index)
{
    // Indexes 0 to 2 are accepted; anything else leaves the mode, the lights and the camera as
    // they are.
    if (!m_host || index < 0 || index > 2)
        return;
    const bool wasMeibo = isMeiboMode();
    m_mode = isrModeName(index);
    // Worked out from the old and the new mode, so the warning appears only on entering Meibo
    // without a ready link, not when Meibo is chosen again.
    const bool warn = !m_pellix->isLinkReady() && !wasMeibo && isMeiboMode();
    m_host->setDiffusionModeIndex(index);
    applyLightsForMode();
    m_isr->setStatus(m_mode);
    // Shown last, so the lights and the camera have their commands before the box appears.
    if (warn)
        showLightUnavailableWarning();
}

void CaptureLightCoordinator::applyLightsForMode()
{
    if (m_host)
        m_host->setLiveEyelidVisible(isMeiboMode());
    if (isMeiboMode()) {
        // White goes off before red comes on. Since turnWhiteOff also clears m_whiteOn, leaving
        // Meibo later does not bring white back; the user has to press the button again.
        turnWhiteOff();
        refreshWhiteControls();
        if (m_lightAvailable)
            m_pellix->turnOnOffRed(true);
    } else {
        if (m_lightAvailable)
            m_pellix->turnOnOffRed(false);
        refreshWhiteControls();
    }
}

void CaptureLightCoordinator::turnWhiteOff()
{
    m_whiteOn = false;
    if (!m_host)
        return;
    // The button keeps its enabled state, while the slider is disabled and the check removed.
    // Without a host the method has already returned, because the level sent to the device is read
    // from the host.
    m_host->setWhiteLightControls(m_host->isWhiteLightButtonEnabled(), false, false, modeToolTip());
    if (m_lightAvailable)
        m_pellix->turnOnOffWhite(m_host->whiteLightLevel(), false);
}

void CaptureLightCoordinator::refreshWhiteControls()
{
    if (!m_host)
        return;
    // The slider needs white to be on as well: with the module available outside Meibo and white
    // off, the button is enabled and the slider is not.
    const bool usable = m_lightAvailable && !isMeiboMode();
    m_host->setWhiteLightControls(usable, usable && m_whiteOn, m_whiteOn, modeToolTip());
}

void CaptureLightCoordinator::disableWhiteControls()
{
    if (m_host)
        m_host->setWhiteLightControls(false, false, false, QString());
}

void CaptureLightCoordinator::onWhiteLightButton()
{
    if (m_active && m_host && m_lightAvailable && !isMeiboMode()) {
        // The host's button already shows the user's new choice, so it is read here and not
        // toggled.
        m_whiteOn = m_host->isWhiteLightChecked();
        refreshWhiteControls();
        // Red is switched off before white is switched on, so the two are not asked to be lit
        // together.
        if (m_whiteOn)
            m_pellix->turnOnOffRed(false);
        m_pellix->turnOnOffWhite(m_host->whiteLightLevel(), m_whiteOn);
        return;
    }
    if (!m_host)
        return;
    // The press cannot be honoured, so the check is taken back and the controls are computed again
    // from the real state.
    m_host->setWhiteLightControls(m_host->isWhiteLightButtonEnabled(), m_host->isWhiteLightSliderEnabled(), false,
                                  modeToolTip());
    m_whiteOn = false;
    refreshWhiteControls();
}

void CaptureLightCoordinator::onWhiteLightSliderReleased()
{
    // Moving the slider while white is off sends nothing; the level is read again when the button
    // turns white on.
    if (m_active && m_host && m_lightAvailable && !isMeiboMode() && m_whiteOn)
        m_pellix->turnOnOffWhite(m_host->whiteLightLevel(), true);
}

void CaptureLightCoordinator::onDeviceConnected()
{
    // Set first, because both refreshWhiteControls and applyLightsForMode read it and would
    // otherwise leave the module without commands.
    m_lightAvailable = true;
    m_retryTimer->stop();
    resetLightReconnectDelay(m_reconnectDelay);
    refreshWhiteControls();
    applyLightsForMode();
}

void CaptureLightCoordinator::onDeviceDisconnected()
{
    m_whiteOn = false;
    m_lightAvailable = false;
    disableWhiteControls();
    // Not redundant after the disabling: that call clears the tool tip, and this one puts the
    // Meibo tip back when that mode is current.
    refreshWhiteControls();
    scheduleSearch();
}

void CaptureLightCoordinator::onDeviceVersionChanged(const QString& version)
{
    if (version.isEmpty())
        return;
    // A version text alone does not prove a link, so the connection state decides.
    m_lightAvailable = m_pellix->isConnected();
    refreshWhiteControls();
}

void CaptureLightCoordinator::onDeviceScanFinished()
{
    if (m_pellix->isConnected()) {
        m_lightAvailable = true;
        m_retryTimer->stop();
        refreshWhiteControls();
        return;
    }
    m_lightAvailable = false;
    const BluetoothHostStatusSnapshot host = cachedBluetoothHostStatusSnapshot();
    // Three cases follow. With the radio known to be on, the search continues after the next
    // delay; known to be in another state, it stops until onHostStatusChanged reports On; unknown,
    // it continues after lightReconnectDelayMax has adjusted the delay.
    if (host.known && host.status == BluetoothHostStatus::On) {
        refreshWhiteControls();
    } else {
        m_whiteOn = false;
        disableWhiteControls();
        refreshWhiteControls();
        if (host.known) {
            // The search resumes when the radio comes on.
            m_retryTimer->stop();
            return;
        }
        lightReconnectDelayMax(m_reconnectDelay);
    }
    scheduleSearch();
}

void CaptureLightCoordinator::onHostStatusChanged(BluetoothHostStatus status)
{
    if (status == BluetoothHostStatus::On) {
        resetLightReconnectDelay(m_reconnectDelay);
        // Starting with 0 replaces any pending wait and begins the search from the event loop. A
        // running scan is left alone, as its end leads to the next step anyway.
        if (m_active && !m_pellix->isConnected() && !m_pellix->isScanning())
            m_retryTimer->start(0);
        return;
    }
    m_whiteOn = false;
    m_lightAvailable = false;
    disableWhiteControls();
    refreshWhiteControls();
    // A known state other than On means searching is pointless until the radio returns; an unknown
    // one keeps the slower search going.
    if (isBluetoothHostStatusKnown()) {
        m_retryTimer->stop();
        return;
    }
    lightReconnectDelayMax(m_reconnectDelay);
    scheduleSearch();
}

void CaptureLightCoordinator::scheduleSearch()
{
    // The pending timer is checked before a delay is taken, so repeated events neither extend the
    // current wait nor use up further delays.
    if (!m_active || m_pellix->isConnected() || m_pellix->isScanning() || m_retryTimer->isActive())
        return;
    m_retryTimer->start(takeLightReconnectDelay(m_reconnectDelay));
}

void CaptureLightCoordinator::onRetryTimeout()
{
    if (!m_active)
        return;
    if (!m_pellix->isConnected()) {
        // The outcome arrives in onDeviceConnected or onDeviceScanFinished, and the latter arms
        // the next attempt.
        m_pellix->startDiscoveryIfIdle();
        return;
    }
    // Reached when the module is connected already, as on activation, where no deviceConnected
    // signal would follow to do this work.
    m_lightAvailable = true;
    m_retryTimer->stop();
    resetLightReconnectDelay(m_reconnectDelay);
    refreshWhiteControls();
    applyLightsForMode();
}

void CaptureLightCoordinator::activate()
{
    if (m_active)
        return;
    // Must precede the calls below: onRetryTimeout, scheduleSearch and resendIlluminationMode do
    // nothing while inactive.
    m_active = true;
    m_modeOwed = false;
    resetLightReconnectDelay(m_reconnectDelay);
    if (!m_pellix->isConnected()) {
        onDeviceDisconnected();
        // onDeviceDisconnected has just armed a delayed search; it is dropped because
        // onRetryTimeout starts one immediately.
        m_retryTimer->stop();
    }
    onRetryTimeout();
    // Activation begins in mode 1 whatever mode was last used, and this also sends it to the
    // camera.
    setIlluminationMode(1);
}

void CaptureLightCoordinator::deactivate()
{
    if (!m_active)
        return;
    m_retryTimer->stop();
    if (m_lightAvailable || m_pellix->isConnected()) {
        // turnWhiteOff sends its command only with this flag set, so a module that is connected
        // but not yet marked available would otherwise stay lit.
        m_lightAvailable = true;
        turnWhiteOff();
        m_pellix->turnOnOffRed(false);
        refreshWhiteControls();
    }
    // Stopped a second time because m_active is still true above: a disconnection reported during
    // those commands could have armed the timer again.
    m_retryTimer->stop();
    m_active = false;
    m_modeOwed = false;
}

void CaptureLightCoordinator::onStatusReceived(const QString& status)
{
    // A reading of the camera's mode, should the camera ever report one.
    if (!m_active || !m_host)
        return;
    // The camera's own report is adopted and shown but not sent back to it, and it raises no
    // warning about a missing module.
    m_mode = normalizeIsrMode(status);
    m_host->setDiffusionModeIndex(isrModeCode(m_mode));
    applyLightsForMode();
}
