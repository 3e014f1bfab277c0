#pragma once

#include "HttpEndpoint.h"
#include "RtspStreamer.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

// The camera as the workstation sees it: the live stream (RTSP), the
// snapshot service and the CGI pages, with a control channel through which
// a test sets the camera's state, scripts the replies of any route, pauses
// the stream and reads what was asked.
class CameraSimulator : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QHostAddress host = QHostAddress(QStringLiteral("127.0.0.1"));
        quint16 rtspPort = 554;
        quint16 snapPort = 6010;
        quint16 cgiPort = 80;
        QString rtspSuffix;  // a second stream path beside "/", such as "live"
        QString clipPath;
        QString controlName;
        QString handoverLog;  // where each picture's hand-over time is written
        int rebootMs = 5000;
    };

    explicit CameraSimulator(Options options, QObject* parent = nullptr);
    ~CameraSimulator() override;

    bool start(QString* error);
    // The line printed when the camera is ready: ports and addresses.
    QJsonObject readyInfo() const;

    QJsonObject handleCommand(const QJsonObject& command);

private:
    struct Script
    {
        QString route;
        QString server;  // empty: any port
        int remaining = -1;  // -1: until cleared
        ReplyPlan plan;
    };

    void onHeadReceived(HttpExchange* exchange);
    void onRequestReceived(HttpExchange* exchange);
    void serveDefault(HttpExchange* exchange, const QString& route, const QByteArray& query);
    void serveFirmware(HttpExchange* exchange, const QByteArray& query);
    void startReboot(const QString& newVersion);
    void endReboot();
    QByteArray snapshotJpeg();
    QString eyeFaced() const;
    QJsonObject stateObject() const;
    void onControlConnection();

    Options m_options;
    RtspStreamer m_rtsp;
    HttpEndpoint* m_snap;
    HttpEndpoint* m_cgi;
    QLocalServer* m_control = nullptr;
    QList<Script> m_scripts;
    QJsonArray m_requests;

    QString m_illumination = QStringLiteral("slit");
    QString m_directionDevice = QStringLiteral("off");
    QString m_eyeSide = QStringLiteral("left");
    QString m_apReset = QStringLiteral("success");
    QJsonObject m_deviceInfo;
    QString m_nextVersion;
    QJsonObject m_lastUpgrade;
    int m_snapCounter = 0;

    QTimer* m_rebootTimer;
    QString m_versionAfterReboot;
    bool m_pausedByReboot = false;
    QList<QPointer<HttpExchange>> m_held;
};
