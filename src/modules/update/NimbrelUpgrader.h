#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QJsonDocument>
#include <QObject>
#include <QString>

class QFile;
class QTcpSocket;
class QTimer;

// Sends one firmware package to the streaming camera as a single HTTP/1.1
// multipart POST written over a plain TCP connection, in chunks paced by
// the socket's write confirmations, and reports the camera's answer: the
// status line must say 200 and the body (Content-Length bytes, else up to
// the close) must be a JSON object. One upload at a time; a new push or the
// destruction ends the one in progress. GUI thread.
class NimbrelUpgrader : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultPort = 80;
    static constexpr int kChunkBytes = 65536;
    static constexpr int kConnectTimeoutMs = 5000;

    explicit NimbrelUpgrader(QObject* parent = nullptr);
    ~NimbrelUpgrader() override;

    // The camera's host; "host:port" also sets the port (else 80).
    void setDeviceAddress(const QString& address);
    QString deviceAddress() const { return m_deviceAddress; }
    int port() const { return m_port; }
    void setConnectTimeout(int milliseconds);

    void pushFirmwareUpgradeInfo(const QString& filePath, const QString& model, const QString& softVersion);

    // The complete request for a file's content, as it is sent (for tests).
    QByteArray buildRequest(const QByteArray& content, const QString& fileName, const QString& boundary) const;

signals:
    void pushSuccess(const QJsonDocument& document);
    void pushFailed(int code, const QString& message);
    void uploadProgress(qint64 sent, qint64 total);

private slots:
    void onSocketConnected();
    void onSocketDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onDataWritten(qint64 bytes);
    void onDataReceived();
    void onProgressTimer();
    void onConnectionTimeout();

private:
    void reset();
    void fail(int code, const QString& message);
    void startConnection(const QByteArray& content);
    bool writeNextChunk();
    // Judges the answer once it is complete (or the connection ended).
    void judgeAnswer(bool connectionEnded);
    void finish();

    QString m_deviceAddress;
    QString m_host;
    int m_port = kDefaultPort;
    QTcpSocket* m_socket = nullptr;
    QFile* m_file = nullptr;
    QByteArray m_request;
    QByteArray m_answer;
    qint64 m_total = 0;
    qint64 m_confirmed = 0;
    qint64 m_offset = 0;
    QTimer* m_progressTimer = nullptr;
    QTimer* m_connectTimer = nullptr;
    QString m_filePath;
    QString m_model;
    QString m_softVersion;
    bool m_active = false;  // an upload runs and has not reported yet
};
