#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>
#include <memory>

class QSslCertificate;
class QSslKey;
class QTcpSocket;

namespace tessara::test {

// One request as it reached the server.
struct RecordedRequest
{
    QByteArray method;
    QByteArray target;  // path and query as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QString path() const;
    QUrlQuery query() const;
    // First header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// One answer of the server, or one way of not answering.
struct ScriptedReply
{
    enum Mode {
        Complete,           // status line, headers and body, then close
        StallAfterHeaders,  // headers and the body bytes, then nothing more
        StallBeforeHeaders, // never answers
        CloseWithoutAnswer, // closes the connection at once
        InParts             // headers and parts.first(), then one part per sendNextPart()
    };
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Mode mode = Complete;
    // Content-Length announced by StallAfterHeaders (more than is sent).
    qint64 announcedLength = -1;
    // No Content-Length header: the body ends when the connection closes.
    bool omitContentLength = false;
    // The body of InParts, piece by piece; the connection closes after the
    // last one.
    QList<QByteArray> parts;

    static ScriptedReply json(int status, const QByteArray& body);
    static ScriptedReply redirect(int status, const QByteArray& location);
};

// A loopback HTTP/1.1 server whose answers a test scripts. Each answer
// closes its connection, so every call of the client arrives on a fresh one.
class ScriptedHttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

    explicit ScriptedHttpServer(QObject* parent = nullptr);
    ~ScriptedHttpServer() override;

    bool listen();
    // The same over TLS with this certificate; origin() then says "https".
    bool listenTls(const QSslCertificate& certificate, const QSslKey& key);
    quint16 port() const { return m_server->serverPort(); }
    QString origin() const;   // "http://127.0.0.1:<port>" ("https" with TLS)
    QString baseUrl() const;  // origin + "/"

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<RecordedRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Writes the next part of the InParts answer being held; false when no
    // answer is held.
    bool sendNextPart();

signals:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const RecordedRequest& request);

    void useServer(std::unique_ptr<QTcpServer> server);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    Handler m_handler;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<RecordedRequest> m_requests;
    QTcpSocket* m_held = nullptr;
    QList<QByteArray> m_heldParts;
};

// A port on 127.0.0.1 on which nothing listens.
quint16 closedLoopbackPort();

}  // namespace tessara::test
