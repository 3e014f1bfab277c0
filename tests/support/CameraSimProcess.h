#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>

class QLocalSocket;
class QProcess;

namespace tessara::test {

// The camera simulator for tests: starts the CameraSim program from the
// folder of built programs (TESSARA_BIN_DIR) on 127.0.0.1, reads the ports
// from its ready line, talks to it over its control socket and stops it at
// the end.
//
//     CameraSimProcess camera;
//     QVERIFY2(camera.start(), qPrintable(camera.errorString()));
//     QVERIFY(camera.script("/snap", QJsonObject{{"status", 500}}));
//     client.setSnapUrl(camera.snapUrl());
//
// By default every port is a free one, on 127.0.0.1. With fixedPorts the
// camera takes the ports it has in the clinic (RTSP 554, snapshot 6010,
// CGI 80), which needs root, on the loopback address of this test process
// (ownHost): another test, of this run or of another run of the suite on the
// same machine, never holds them there.
class CameraSimProcess
{
public:
    struct Options
    {
        bool fixedPorts = false;
        // Empty: ownHost() when the camera takes a fixed port (fixedPorts or
        // snapPort), else 127.0.0.1.
        QString host;
        QString rtspSuffix;  // a second stream path, such as "live"
        QString clipPath;    // empty: the small clip beside the program
        int rebootMs = 5000;  // silence after a firmware upload
        quint16 snapPort = 0;  // non-zero: the snapshot (device HTTP) service on this port
        QString handoverLog;   // non-empty: the file of each picture's hand-over time
    };

    CameraSimProcess();
    explicit CameraSimProcess(Options options);
    ~CameraSimProcess();
    CameraSimProcess(const CameraSimProcess&) = delete;
    CameraSimProcess& operator=(const CameraSimProcess&) = delete;

    bool start(int timeoutMs = 15000);
    void stop();
    bool isRunning() const;

    QString host() const { return m_options.host; }
    quint16 rtspPort() const { return m_rtspPort; }
    quint16 snapPort() const { return m_snapPort; }
    quint16 cgiPort() const { return m_cgiPort; }
    // "rtsp://127.0.0.1:<port>/" plus the path given.
    QString rtspUrl(const QString& path = QString()) const;
    // "http://127.0.0.1:<port>/snap"
    QString snapUrl() const;
    // "http://127.0.0.1:<port>/", the base of the CGI pages.
    QString cgiBaseUrl() const;

    // Sends one control command and waits for its answer; an empty object
    // when none came (see errorString).
    QJsonObject command(const QJsonObject& command, int timeoutMs = 5000);
    // The commands tests use most, true when the camera took them.
    bool script(const QString& route, const QJsonObject& reply, int count = -1, const QString& server = QString());
    bool set(const QJsonObject& values);
    QJsonObject state();
    QJsonArray requests();
    bool clearRequests();

    QString errorString() const { return m_error; }
    QByteArray output() const;

    static QString programPath();
    // The loopback address of this test process for a camera on fixed
    // ports: one of 127.0.0.0/8 chosen at random at the first call, where
    // nothing listens on those ports, and the same for the rest of the
    // process (a camera started again comes back where it was).
    static QString ownHost();
    // A clip made by the build: "640x360" or "1920x1080".
    static QString clipPath(const QString& size = QStringLiteral("640x360"));
    // A clip of 250 pictures that carry their frame number (mediatest's
    // frameNumberOf reads it back), made by the build: "640x360" or "1920x1080".
    static QString numberedClipPath(const QString& size = QStringLiteral("640x360"));

private:
    Options m_options;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QLocalSocket> m_control;
    QString m_controlName;
    QByteArray m_output;
    QByteArray m_controlBuffer;
    QString m_error;
    quint16 m_rtspPort = 0;
    quint16 m_snapPort = 0;
    quint16 m_cgiPort = 0;
};

}  // namespace tessara::test
