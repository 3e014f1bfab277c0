#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// Drives the Android Debug Bridge program: lists the USB phones that allow
// debugging, creates, checks and removes the reverse port forward that
// leads a TCP port on the phone to the proxy's port on this PC, and
// restarts or stops the ADB server. Every command is a child process that
// the caller waits for, with a time-out.
class AdbManager : public QObject
{
    Q_OBJECT
public:
    // Waits of the commands; tests shorten them.
    struct Timing
    {
        int killServerMs = 5000;
        int startServerMs = 10000;
        int commandMs = 10000;
        int restartPauseMs = 500;
    };

    // Uses "adb" beside the program, else the one on the search path.
    explicit AdbManager(QObject* parent = nullptr);
    AdbManager(const QString& adbPath, const Timing& timing, QObject* parent = nullptr);
    ~AdbManager() override;

    static QString locateAdb();

    QString adbPath() const { return m_adbPath; }
    bool serverStarted() const { return m_serverStarted; }

    // Standard output of one adb run; empty on any failure.
    QString runCommand(const QStringList& arguments, int timeoutMs);
    QStringList listDevices();
    bool setupReverse(int phonePort, int pcPort);
    bool verifyReverse(int phonePort, int pcPort);
    bool removeAllReverses();
    // Kills the server and starts it again: only for a client and server of
    // different versions.
    void restartServer();

    // The serials of the phones in the state "device" in adb's device list.
    static QStringList parseDevices(const QString& output);

signals:
    void deviceConnected(const QString& deviceId);
    void deviceDisconnected(const QString& deviceId);
    void forwardEstablished(int pcPort, int phonePort);
    void error(const QString& message);

private:
    void setUp();
    QString run(const QStringList& arguments, int timeoutMs, bool mayRestart);
    // "start-server": uses the running server, or starts one.
    void startServer();
    int commandTimeout(int timeoutMs) const;

    QString m_adbPath;
    bool m_serverStarted = false;
    Timing m_timing;
};
