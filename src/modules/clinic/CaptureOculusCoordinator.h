#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CaptureOculusAutoService;
class ClinicMediaToolHost;
class QTimer;

// Takes the eye side of new captures from the camera's direction sensor
// while the user setting "user_is_osod_auto" is on: switches the sensor on
// or off to match the setting (read at each start), polls the direction
// every second while the sensor is on, retries failed requests every second
// and hands the side to the tool host, whose manual eye choice is locked
// meanwhile. Nothing reaches the user. GUI thread only.
class CaptureOculusCoordinator : public QObject
{
    Q_OBJECT
public:
    static constexpr int PollIntervalMs = 1000;
    static constexpr int RetryIntervalMs = 1000;

    explicit CaptureOculusCoordinator(ClinicMediaToolHost* toolHost, QObject* parent = nullptr);

    void start();
    void stop();
    bool isStarted() const { return m_started; }

    // For tests: the poll and retry timers.
    QTimer* pollTimer() const { return m_pollTimer; }
    QTimer* retryTimer() const { return m_retryTimer; }

signals:
    // "OD", "OS" or empty, on every direction reply.
    void oculusChanged(const QString& oculus);

private:
    void onDeviceState(const QString& text);
    void onDeviceSet(bool requestedOn, const QString& text);
    void onDirection(const QString& text);
    void onPoll();
    void onRetry();
    void startPolling();

    QPointer<ClinicMediaToolHost> m_toolHost;
    CaptureOculusAutoService* m_service = nullptr;
    QTimer* m_pollTimer = nullptr;
    QTimer* m_retryTimer = nullptr;
    bool m_started = false;
    bool m_autoEnabled = false;
    bool m_deviceOn = false;
    bool m_pendingSetOn = false;
    bool m_retryDeviceState = false;
    bool m_retryDirection = false;
};
