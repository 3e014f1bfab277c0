#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QHostAddress;

// How one reply goes out on the wire. Either raw bytes as they are, or a
// status, headers and a body from which the reply is built. The bytes may be
// held back, cut into several writes, cut short, or never sent at all.
struct ReplyPlan
{
    bool hasRaw = false;
    QByteArray raw;
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;
    QList<int> splitAt;     // byte offsets at which a new write starts
    int chunkDelayMs = 50;  // pause between the writes
    int closeAfterBytes = -1;  // close the connection after this many bytes
    bool silent = false;       // read the request, answer nothing
};

// One request on one connection of an HttpEndpoint; the connection is closed
// after the reply (every reply says "Connection: close").
class HttpExchange : public QObject
{
    Q_OBJECT
public:
    explicit HttpExchange(QTcpSocket* socket, QString server, QObject* parent);

    QString server() const { return m_server; }
    QByteArray method() const { return m_method; }
    QByteArray target() const { return m_target; }  // as sent, query included
    QByteArray head() const { return m_head; }      // request line and headers, CRLF CRLF included
    QList<QPair<QByteArray, QByteArray>> headers() const { return m_headers; }
    QByteArray header(const QByteArray& name) const;
    QByteArray body() const { return m_body; }
    qint64 bodyReceived() const { return m_body.size(); }

    void respond(const ReplyPlan& plan);
    void abort();

    int logIndex = -1;

signals:
    void headReceived(HttpExchange* exchange);
    void requestReceived(HttpExchange* exchange);

private:
    void onReadyRead();
    void writeNext();

    QPointer<QTcpSocket> m_socket;
    QString m_server;
    QByteArray m_buffer;
    QByteArray m_method;
    QByteArray m_target;
    QByteArray m_head;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    qint64 m_contentLength = 0;
    bool m_headDone = false;
    bool m_requestDone = false;
    bool m_responding = false;
    QList<QByteArray> m_chunks;
    int m_chunkDelayMs = 0;
    bool m_closeEarly = false;
};

// A plain HTTP/1.1 server of the camera on one port.
class HttpEndpoint : public QObject
{
    Q_OBJECT
public:
    HttpEndpoint(QString name, QObject* parent);
    bool listen(const QHostAddress& host, quint16 port, QString* error);
    quint16 port() const;
    QString name() const { return m_name; }

signals:
    void headReceived(HttpExchange* exchange);
    void requestReceived(HttpExchange* exchange);

private:
    QString m_name;
    QTcpServer* m_server;
};
