#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

// Fetches one still from the camera's snapshot service and stores it as a
// file. The request is written by hand on a TCP socket (plain HTTP/1.1,
// "Connection: close") and the reply read by hand; the file is written on a
// pool thread. Each request ends with at most one of the two signals; a
// request dropped by a newer one or by the client's destruction ends with
// none.
class SnapClient : public QObject
{
    Q_OBJECT
public:
    // A camera that takes the connection and never answers would hold the
    // request for ever; the same limit as the camera's CGI requests.
    static constexpr int DefaultTimeoutMs = 5000;

    // Why a still was not taken: the camera gave none (unreachable, silent,
    // an error of its own, no JPEG), or the still it gave could not be
    // stored on this PC (the file could not be made or written whole).
    enum class Failure { Camera, Storage };
    Q_ENUM(Failure)

    explicit SnapClient(QObject* parent = nullptr);
    ~SnapClient() override;

    // Parsed tolerantly, not validated: no port means 80, no path "/". The
    // query and fragment are never sent.
    void setSnapUrl(const QString& url);
    QString snapUrl() const { return m_url; }

    // savePath: the full path of the image file to create.
    void requestSnapshot(const QString& savePath);

    // From the call to the last body byte. Tests shorten it.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }

signals:
    void snapSuccess(const QString& filePath);
    void snapFailed(const QString& errorMessage, SnapClient::Failure failure);

private:
    void writeRequest();
    void readReply();
    void onSocketError();
    void onTimeout();
    void finishReply();
    void dropSocket();
    static void save(SnapClient* client, int status, const QByteArray& body, const QString& savePath);

    QTcpSocket* m_socket = nullptr;
    QTimer* m_timer = nullptr;
    QString m_url;
    QString m_host;
    int m_port = 80;
    QString m_path = QStringLiteral("/");
    QString m_savePath;
    QByteArray m_buffer;
    bool m_headersParsed = false;
    int m_status = 0;
    int m_contentLength = -1;
    int m_bodyOffset = -1;
    int m_timeoutMs = DefaultTimeoutMs;
    QList<QFuture<void>> m_saveTasks;
    QMutex m_taskMutex;
};
