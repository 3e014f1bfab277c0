#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace tessara::test {

// The real local server for tests: starts the QuorServer program from the
// folder of built programs (TESSARA_BIN_DIR) on a free 127.0.0.1 port, with a
// fresh folder of its own holding "configs/app.yaml" and the storage root,
// waits until its health check answers "healthy", and stops it again. The
// first administrator's password is made per instance and handed to the
// server through its environment, never written to disk.
//
//     QuorServerProcess server;
//     QVERIFY2(server.start(), qPrintable(server.errorString()));
//     // sign in at server.baseUrl() with server.adminAccount() and
//     // server.adminPassword() ...
//
// stop() followed by start() runs the server again on the same folder (and
// data), usually on another port.
class QuorServerProcess
{
public:
    QuorServerProcess();
    ~QuorServerProcess();
    QuorServerProcess(const QuorServerProcess&) = delete;
    QuorServerProcess& operator=(const QuorServerProcess&) = delete;

    // A value of configs/app.yaml, such as ("auth", "access_token_ttl_minutes",
    // "1"); takes effect at the next start.
    void setConfigValue(const QString& section, const QString& key, const QString& value);

    // Another build of the server (a test program linking its core) to run
    // instead of QuorServer, and values added to its environment; both take
    // effect at the next start.
    void setProgram(const QString& path) { m_program = path; }
    void setEnvironmentValue(const QString& name, const QString& value) { m_environment.insert(name, value); }

    bool start(int timeoutMs = 15000);
    void stop();
    bool isRunning() const;

    QString baseUrl() const;  // "http://127.0.0.1:<port>/"
    quint16 port() const { return m_port; }
    QString adminAccount() const { return QStringLiteral("Admin"); }
    QString adminPassword() const { return m_adminPassword; }
    QString folder() const;  // holds "configs/app.yaml" and the storage root "data"
    QString configPath() const;
    QString errorString() const { return m_error; }
    QByteArray output() const;  // what the server printed so far
    qint64 processId() const;   // 0 when it is not running

    // The built program in TESSARA_BIN_DIR.
    static QString programPath();

private:
    bool writeConfig();
    bool waitForHealthy(int timeoutMs);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    QMap<QString, QMap<QString, QString>> m_config;
    QMap<QString, QString> m_environment;
    QString m_program;
    QString m_adminPassword;
    QByteArray m_output;
    QString m_error;
    quint16 m_port = 0;
};

}  // namespace tessara::test
