/*
 * Serves HTTP/1.1 with one request per connection and answers from a ReplyPlan. HttpEndpoint
 * accepts sockets, wraps each in an HttpExchange and passes on its signals. The exchange gathers
 * bytes until the head is complete, emits headReceived, then emits requestReceived once the body
 * is in. A listener calls respond, which builds the reply, cuts it into chunks and leaves the
 * sending to writeNext on timers. The exchange deletes itself after its socket disconnects, so a
 * listener must not keep the bare pointer beyond that.
 */
#include "HttpEndpoint.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Requests larger than this are refused; a firmware package is far smaller.
constexpr qint64 MaxBody = 256LL * 1024 * 1024;

}  // namespace

HttpExchange::HttpExchange(QTcpSocket* socket, QString server, QObject* parent)
    : QObject(parent), m_socket(socket), m_server(std::move(server))
{
    // Takes the socket over from the QTcpServer, so that it is destroyed together with this
    // exchange.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpExchange::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

QByteArray HttpExchange::header(const QByteArray& name) const
{
    for (const auto& [key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HttpExchange::onReadyRead()
{
    if (!m_socket)
        return;
    // Bytes are read even after the request is complete, so late input does not pile up in the
    // socket.
    const QByteArray data = m_socket->readAll();
    if (m_requestDone)
        return;  // one request per connection
    m_buffer += data;
    if (!m_headDone) {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_buffer.size() > 64 * 1024)
                abort();
            return;
        }
        m_head = m_buffer.left(end + 4);
        m_buffer.remove(0, end + 4);
        // For "GET /a HTTP/1.1", "Host: x" and the blank line, end is 24 and m_head has 28 bytes.
        // Splitting at the line feed leaves a carriage return on the lines, which trimmed()
        // removes.
        const QList<QByteArray> lines = m_head.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        m_method = requestLine.value(0);
        m_target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                m_headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        bool ok = false;
        m_contentLength = header("Content-Length").toLongLong(&ok);
        // A missing, malformed or negative length counts as 0: the request completes at once with
        // an empty body.
        if (!ok || m_contentLength < 0)
            m_contentLength = 0;
        m_headDone = true;
        // A listener may already respond here, before the body arrives. requestReceived can still
        // follow, but a second respond is ignored.
        emit headReceived(this);
        if (m_contentLength > MaxBody) {
            m_requestDone = true;
            ReplyPlan plan;
            plan.status = 413;
            respond(plan);
            return;
        }
    }
    m_body += m_buffer;
    m_buffer.clear();
    if (m_body.size() >= m_contentLength) {
        m_body.truncate(m_contentLength);
        m_requestDone = true;
        emit requestReceived(this);
    }
}

void HttpExchange::respond(const ReplyPlan& plan)
{
    // The first plan wins. A silent plan uses up the reply too, and the connection then stays open
    // until the peer closes it or abort is called.
    if (m_responding || !m_socket)
        return;
    m_responding = true;
    if (plan.silent)
        return;
    QByteArray bytes;
    if (plan.hasRaw) {
        bytes = plan.raw;
    } else {
        bytes = "HTTP/1.1 " + QByteArray::number(plan.status) + ' ' + reasonPhrase(plan.status) + "\r\n";
        bool hasLength = false;
        for (const auto& [name, value] : plan.headers) {
            bytes += name + ": " + value + "\r\n";
            hasLength = hasLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
        }
        if (!hasLength)
            bytes += "Content-Length: " + QByteArray::number(plan.body.size()) + "\r\n";
        bytes += "Connection: close\r\n\r\n" + plan.body;
    }
    // The count includes the status line and headers: with 10, a built 200 reply ends after
    // "HTTP/1.1 2".
    if (plan.closeAfterBytes >= 0 && plan.closeAfterBytes < bytes.size()) {
        bytes.truncate(plan.closeAfterBytes);
        m_closeEarly = true;
    }
    // Offsets must ascend; others are skipped. For 100 bytes, splitAt {10, 10, 40, 200} gives
    // chunks of 10, 30 and 60 bytes.
    qsizetype from = 0;
    for (int at : plan.splitAt) {
        if (at > from && at < bytes.size()) {
            m_chunks.append(bytes.mid(from, at - from));
            from = at;
        }
    }
    m_chunks.append(bytes.mid(from));
    m_chunkDelayMs = plan.chunkDelayMs;
    // Even a delay of 0 goes through the event loop, so nothing is written before respond returns.
    QTimer::singleShot(plan.delayMs, this, &HttpExchange::writeNext);
}

void HttpExchange::writeNext()
{
    if (!m_socket)
        return;
    if (!m_chunks.isEmpty()) {
        m_socket->write(m_chunks.takeFirst());
        m_socket->flush();
    }
    if (!m_chunks.isEmpty()) {
        QTimer::singleShot(m_chunkDelayMs, this, &HttpExchange::writeNext);
        return;
    }
    // An early close drops the connection as a camera that loses power
    // would; a normal end lets the written bytes go out first.
    if (m_closeEarly) {
        m_socket->flush();
        m_socket->close();
        deleteLater();
    } else {
        m_socket->disconnectFromHost();
    }
}

void HttpExchange::abort()
{
    if (m_socket)
        m_socket->abort();
    deleteLater();
}

HttpEndpoint::HttpEndpoint(QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_server(new QTcpServer(this))
{
    // One signal may stand for several waiting connections, hence the loop.
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            auto* exchange = new HttpExchange(socket, m_name, this);
            connect(exchange, &HttpExchange::headReceived, this, &HttpEndpoint::headReceived);
            connect(exchange, &HttpExchange::requestReceived, this, &HttpEndpoint::requestReceived);
        }
    });
}

bool HttpEndpoint::listen(const QHostAddress& host, quint16 port, QString* error)
{
    if (m_server->listen(host, port))
        return true;
    *error = QStringLiteral("%1 port %2: %3").arg(m_name).arg(port).arg(m_server->errorString());
    return false;
}

quint16 HttpEndpoint::port() const
{
    return m_server->serverPort();
}
