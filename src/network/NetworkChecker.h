#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

// One-shot TCP reachability probe: can a connection to host and port be
// opened within the probe time-out (3000 ms)? The connection is closed again
// at once; nothing is sent. Every probe that is not cancelled ends in exactly
// one onHostReachable; a new probe, cancelInFlight() or destruction cancel
// the probe in flight without a signal.
//
// The first probe switches the whole process to connections without a proxy
// (system proxy settings off, application proxy "no proxy"); nothing restores
// them. GUI thread only.
class NetworkChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr int ProbeTimeoutMs = 3000;

    explicit NetworkChecker(QObject* parent = nullptr);
    ~NetworkChecker() override;

    void checkHostReachable(const QString& host, int port);
    void cancelInFlight();

    // For tests: a shorter probe time-out.
    void setProbeTimeout(int milliseconds) { m_probeTimeout = milliseconds; }
    int probeTimeout() const { return m_probeTimeout; }

signals:
    void onHostReachable(bool reachable);

private slots:
    void onConnected();
    void onErrorOccurred(QAbstractSocket::SocketError error);
    void onTimeout();

private:
    void cleanupSocket();

    QTcpSocket* m_socket = nullptr;
    QTimer* m_timer = nullptr;
    bool m_finished = false;
    int m_probeTimeout = ProbeTimeoutMs;
};
