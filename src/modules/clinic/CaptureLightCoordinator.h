#pragma once

#include "devices/LightControlWorker.h"
#include "devices/LightReconnectDelay.h"
#include "devices/bluetooth/BluetoothHostStatus.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CaptureIsrService;
class ClinicMediaToolHost;
class PellixDeviceService;
class QTimer;

// Decides which light shines while the capture page is in use: in meibo
// mode the module's red light is on and white light is refused; in slit and
// diffusion the red light is off and the user switches the white light and
// sets its level. While active it keeps searching for a missing module with
// growing pauses, and stops searching while the radio is off. GUI thread.
class CaptureLightCoordinator : public QObject
{
    Q_OBJECT
public:
    explicit CaptureLightCoordinator(ClinicMediaToolHost* host, QObject* parent = nullptr);
    ~CaptureLightCoordinator() override;

    void activate();
    void deactivate();
    bool isActive() const { return m_active; }
    // Values outside 0..2, calls while inactive and calls without a tool
    // bar are ignored.
    void requestIlluminationMode(int index);
    bool isMeiboMode() const;
    // Meibo without a usable module: the capture blocker of the tool bar.
    bool isMeiboLightUnavailable() const;
    void showLightUnavailableWarning();
    QList<LightDevice> discoveredDevices() const;
    bool hasUnboundLightDevice() const;

    // A camera that was away (unplugged, restarted, not answering) comes
    // back in its own light, not the one chosen: the chosen mode is owed to
    // it from the moment its stream stops or a mode request fails, sent again
    // when its stream plays again, and settled by the camera's answer.
    void setCameraStreamLive(bool live);
    bool isModeOwed() const { return m_active && m_modeOwed; }
    // Sends the chosen mode again (while active); illuminationModeSettled
    // tells how it ended.
    void resendIlluminationMode();

    QString mode() const { return m_mode; }
    bool isLightAvailable() const { return m_lightAvailable; }
    QTimer* retryTimer() const { return m_retryTimer; }
    int reconnectDelay() const { return m_reconnectDelay; }
    CaptureIsrService* isrService() const { return m_isr; }

signals:
    void discoveredPlxDevicesChanged();
    // The camera answered a request for the chosen mode (held), or a mode
    // request failed while the mode was owed (not held).
    void illuminationModeSettled(bool held);

private:
    void setIlluminationMode(int index);
    void applyLightsForMode();
    void turnWhiteOff();
    void refreshWhiteControls();
    void disableWhiteControls();
    QString modeToolTip() const;
    void scheduleSearch();
    void onRetryTimeout();
    void onWhiteLightButton();
    void onWhiteLightSliderReleased();
    void onDeviceConnected();
    void onDeviceDisconnected();
    void onDeviceVersionChanged(const QString& version);
    void onDeviceScanFinished();
    void onHostStatusChanged(BluetoothHostStatus status);
    void onStatusReceived(const QString& status);

    QPointer<ClinicMediaToolHost> m_host;
    CaptureIsrService* m_isr = nullptr;
    PellixDeviceService* m_pellix = nullptr;
    QTimer* m_retryTimer = nullptr;
    QString m_mode = QStringLiteral("slit");
    bool m_whiteOn = false;
    bool m_lightAvailable = false;
    bool m_active = false;
    bool m_modeOwed = false;
    int m_reconnectDelay = 1000;
};
