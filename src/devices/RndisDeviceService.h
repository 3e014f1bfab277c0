#pragma once

#include "devices/UsbConnectionChecker.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <memory>

class QTimer;
class UsbDeviceTree;

// Keeps the camera's USB network link usable while its gadget is plugged in.
// With a working driver it checks that the gadget's network interface is up
// with the PC side's address and then lets the device binding ask the camera
// for its identity; with a driver problem it re-checks with growing delays
// and then asks the user to install, reinstall or repair the driver, starting
// the driver setup on request. Nothing is checked, re-checked or asked while
// the driver setup runs. GUI thread only.
class RndisDeviceService : public QObject
{
    Q_OBJECT
public:
    // Codes of this service, numbered after the checker's verdicts.
    enum ServiceCode {
        AddressNotConfigured = 8,  // the probe ran and found no such interface
        NetworkCheckFailed = 9,    // the probe could not run
    };

    static constexpr int RecheckCount = 4;
    static constexpr int SetupWatchIntervalMs = 2000;
    static constexpr int SetupEndRecheckMs = 5000;
    // A probe that has not finished by then is ended as one that could not
    // run; without it a hung probe would keep the link from ever becoming
    // ready.
    static constexpr int ProbeTimeoutMs = 10000;
    // The PC side of the camera's USB link.
    static constexpr char LinkAddress[] = "192.168.1.11";

    // The re-check delay for a retry count (0 to 3).
    static int recheckDelayMs(int retry);
    // The probe's script for "/bin/sh -c"; the interface name comes as its
    // first argument, never inside the script text.
    static QString probeScript();

    // Without a tree, the system's own over libudev.
    explicit RndisDeviceService(QObject* parent = nullptr, std::unique_ptr<UsbDeviceTree> tree = nullptr);
    ~RndisDeviceService() override;

    void start();

    bool isStarted() const { return m_started; }
    bool isProbeRunning() const { return m_probeRunning; }
    bool isSetupLaunched() const { return m_setupLaunched; }
    int retryCount() const { return m_retryCount; }
    UsbConnectionChecker* checker() const { return m_checker; }
    QTimer* recheckTimer() const { return m_recheckTimer; }
    QTimer* setupWatchTimer() const { return m_setupWatchTimer; }
    QTimer* probeTimer() const { return m_probeTimer; }

    // The shell the probe runs in; tests point it at a program that cannot
    // start.
    void setProbeShell(const QString& program) { m_probeShell = program; }

private:
    void onDevicePresenceUpdated(bool deviceConnected, RndisDriverStatus::DeviceVerdict verdict);
    void onRecheckTimeout();
    void onSetupWatchTick();
    void runNetworkProbe();
    void onProbeFinished(QProcess* process, int exitCode, QProcess::ExitStatus status);
    void onProbeError(QProcess* process, QProcess::ProcessError error);
    void onProbeTimeout();
    // Ends the running probe once, whichever of its signals or the time-out
    // comes first; false when that process was already ended.
    bool takeProbe(QProcess* process);
    void probeFailed(int promptCode);
    void scheduleRecheck();
    void resetSequence();
    bool setupBusy() const;
    void showPrompt(int code);
    void startDriverSetup();

    UsbConnectionChecker* m_checker = nullptr;
    QTimer* m_setupWatchTimer = nullptr;
    QTimer* m_recheckTimer = nullptr;
    QTimer* m_probeTimer = nullptr;
    QPointer<QProcess> m_probe;
    QString m_probeShell = QStringLiteral("/bin/sh");
    bool m_setupLaunched = false;
    bool m_probeRunning = false;
    bool m_started = false;
    int m_retryCount = 0;
    bool m_promptShown = false;
    int m_lastPromptCode = 0;
};
