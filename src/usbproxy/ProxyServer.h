#pragma once

#include "usbproxy/FramedSession.h"
#include "usbproxy/Protocol.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <memory>

class HttpHandler;
class QFile;
class QTcpServer;
class QTcpSocket;
class QTimer;

// The PC end of the phone's connection. Listens on 127.0.0.1 (ADB reverse
// forwarding delivers the phone there), keeps one phone connection (a newer
// one replaces the older), takes frames off each connection's buffer and
// serves legacy request frames through the HttpHandler, answering with
// response frames. Sends a heartbeat on a timer, closes idle sockets, and
// spools legacy request bodies above 10 MiB to a private temporary file as
// they arrive instead of holding them in memory.
class ProxyServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHeartbeatIntervalMs = 20000;
    static constexpr qint64 kIdleLimitMs = 120000;
    static constexpr qint64 kMaxBufferBytes = 20971520;
    static constexpr qint64 kStreamingThresholdBytes = 10485760;
    static constexpr qint64 kCreditWindowBytes = 262144;
    static constexpr qint64 kMaxResponseBufferBytes = 2097152;

    explicit ProxyServer(QObject* parent = nullptr);
    ~ProxyServer() override;

    void setHttpHandler(HttpHandler* handler) { m_handler = handler; }
    bool start(quint16 port);
    void stop();
    quint16 port() const { return m_port; }
    bool isListening() const;
    int clientCount() const { return int(m_clients.size()); }
    // Tests shorten the heartbeat; the product keeps 20 s.
    void setHeartbeatInterval(int ms);
    int heartbeatInterval() const;

    void sendHeartbeat();
    void checkIdleClients();
    void dispatchRequest(QTcpSocket* socket, const Protocol::HttpRequest& request, bool forceFramed);
    void sendResponse(QTcpSocket* socket, const Protocol::HttpResponse& response);

signals:
    void clientConnected();
    void clientDisconnected();
    void requestReceived(const Protocol::HttpRequest& request);
    void responseSent(const Protocol::HttpResponse& response);
    void error(const QString& message);

private slots:
    void onNewConnection();
    void onClientReadyRead();
    void onClientDisconnected();
    void onHeartbeatTimer();

private:
    struct StreamingUpload
    {
        bool active = false;
        Protocol::RequestHeader header;
        QString tempFilePath;
        std::shared_ptr<QFile> file;
        bool headerConsumed = false;
        qint64 receivedBytes = 0;
        qint64 expectedBytes = 0;
        int lastLoggedPercent = 0;
    };

    void processBuffer(QTcpSocket* socket);
    bool startStreamingUpload(QTcpSocket* socket, const Protocol::RequestHeader& header);
    bool writeStreamingData(QTcpSocket* socket);
    void finishStreamingUpload(QTcpSocket* socket);
    void cancelStreamingUpload(QTcpSocket* socket);
    static void releaseStreamingUpload(StreamingUpload& upload);
    void handleFramedMessage(QTcpSocket* socket, const Protocol::FramedMessage& message);
    void handleBegin(QTcpSocket* socket, const Protocol::FramedMessage& message);
    void handleData(QTcpSocket* socket, const Protocol::FramedMessage& message);
    void handleEnd(QTcpSocket* socket, const Protocol::FramedMessage& message);
    void handleCancel(QTcpSocket* socket, const Protocol::FramedMessage& message);
    void handleCredit(QTcpSocket* socket, const Protocol::FramedMessage& message);
    void sendFramedError(QTcpSocket* socket, quint32 streamId, const QString& direction, const QString& code);
    void sendCredit(QTcpSocket* socket, quint32 streamId, const QString& direction, qint64 limitOffset);
    bool sendFramedMessage(QTcpSocket* socket, quint32 streamId, const QJsonObject& meta,
                           const QByteArray& body = QByteArray());
    void sendFramedResponse(QTcpSocket* socket, const Protocol::HttpResponse& part);
    qint64 availableCredit(QTcpSocket* socket, quint32 requestId) const;
    using FramedSessions = QMap<QTcpSocket*, FramedSession>;
    // The response stream `id` of the socket's framed session, looked up
    // afresh: a write may have ended the connection, and with it the
    // session. False when either is gone.
    bool findResponseStream(QTcpSocket* socket, quint32 id, FramedSessions::iterator& session,
                            QMap<quint32, ResponseStream>::iterator& stream);
    void pumpResponse(QTcpSocket* socket, quint32 requestId);
    static void releaseUploadStream(UploadStream& upload);
    static void releaseResponseStream(ResponseStream& stream);
    void cleanupFramedSession(QTcpSocket* socket);
    void dispatchFramed(QTcpSocket* socket, const Protocol::HttpRequest& request);
    void handleLegacyRequest(QTcpSocket* socket, const Protocol::HttpRequest& request);
    // Forgets every connection: its buffer, upload, framed session, and the
    // socket itself, without a clientDisconnected.
    void dropAllClients();
    // The clean-up of a disconnect, for a socket that was closed by the
    // proxy and will send no disconnected signal.
    void forgetClient(QTcpSocket* socket);

    QTcpServer* m_server = nullptr;
    QList<QTcpSocket*> m_clients;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    // Bytes still to come of a frame that is passed over.
    QMap<QTcpSocket*, qint64> m_skipBytes;
    QMap<QTcpSocket*, qint64> m_lastActivity;
    QMap<QTcpSocket*, StreamingUpload> m_streamingUploads;
    FramedSessions m_framedSessions;
    QPointer<HttpHandler> m_handler;
    QTimer* m_heartbeatTimer = nullptr;
    QMutex m_writeMutex;
    quint16 m_port = 0;
};
