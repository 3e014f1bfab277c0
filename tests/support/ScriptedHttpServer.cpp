/*
 * Plays an HTTP server on the loopback address, with answers taken from a handler function. Each
 * accepted socket gets a buffer in m_buffers, which fills until the headers and the announced body
 * are there; the request is then recorded, signalled and passed to the handler. The reply's mode
 * decides what is written and whether the connection closes. An answer sent in parts stays in
 * m_held and m_heldParts while sendNextPart() advances it. All of this is driven by signals, so
 * the event loop of the server's thread must run while a client waits.
 */
#include "ScriptedHttpServer.h"

#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpSocket>
#include <QUrl>

namespace tessara::test {

QString RecordedRequest::path() const
{
    // The made-up host turns the target into a full URL that QUrl can split. "/a%20b?x=1" gives
    // "/a b"; the encoded form remains in target.
    return QUrl::fromEncoded("http://h" + target).path();
}

QUrlQuery RecordedRequest::query() const
{
    return QUrlQuery(QUrl::fromEncoded("http://h" + target));
}

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

// Tells a header sent with an empty value from one that is absent, which header() cannot.
bool RecordedRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ScriptedReply ScriptedReply::json(int status, const QByteArray& body)
{
    ScriptedReply reply;
    reply.status = status;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    reply.body = body;
    return reply;
}

// The body stays empty, so answer() announces a Content-Length of 0.
ScriptedReply ScriptedReply::redirect(int status, const QByteArray& location)
{
    ScriptedReply reply;
    reply.status = status;
    reply.headers.append(qMakePair(QByteArray("Location"), location));
    return reply;
}

ScriptedHttpServer::ScriptedHttpServer(QObject* parent)
    : QObject(parent)
{
    m_handler = [](const RecordedRequest&) { return ScriptedReply::json(200, R"({"code":200})"); };
    // A plain server exists from the start, so port() has an object to ask even before listen();
    // listenTls() replaces it.
    useServer(std::make_unique<QTcpServer>());
}

void ScriptedHttpServer::useServer(std::unique_ptr<QTcpServer> server)
{
    // Destroys the previous server along with its signal connections, so a replacement has to be
    // in place before listening starts.
    m_server = std::move(server);
    // A TLS server offers a connection once its handshake is done.
    connect(m_server.get(), &QTcpServer::newConnection, this, &ScriptedHttpServer::onNewConnection);
    // Both signals may report the same connection. That does no harm, because onNewConnection()
    // takes all that are pending and a second call finds none.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &ScriptedHttpServer::onNewConnection);
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    const auto sockets = m_buffers.keys();
    for (QTcpSocket* socket : sockets) {
        // Disconnected first, because abort() emits disconnected, and the handler for it would
        // remove the buffer and schedule a second deletion. The sockets have no parent, so they
        // are deleted here.
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

bool ScriptedHttpServer::listen()
{
    // Port 0 lets the system pick a free one, which port() then reports.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

bool ScriptedHttpServer::listenTls(const QSslCertificate& certificate, const QSslKey& key)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // The client is not asked for a certificate of its own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    useServer(std::move(server));
    m_tls = true;
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QString ScriptedHttpServer::origin() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port());
}

QString ScriptedHttpServer::baseUrl() const
{
    return origin() + QLatin1Char('/');
}

void ScriptedHttpServer::onNewConnection()
{
    // Loops because one signal can stand for several waiting connections.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // A pending socket is a child of the server object. Without a parent it lives on
        // independently, and the keys of m_buffers track what has to be deleted.
        socket->setParent(nullptr);
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            // A client that leaves during an answer in parts ends it, so sendNextPart() returns
            // false afterwards instead of using a dead socket.
            if (m_held == socket) {
                m_held = nullptr;
                m_heldParts.clear();
            }
            if (m_buffers.remove(socket))
                socket->deleteLater();
        });
    }
}

void ScriptedHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    // The headers are still incomplete; the next readyRead parses the whole buffer again.
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    RecordedRequest request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    qint64 length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append(qMakePair(name, value));
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    // With headerEnd at 96 the body starts at 100, so a Content-Length of 20 needs 120 bytes in
    // the buffer; at 110 this waits for more. Without that header, length is 0 and the body is
    // empty.
    if (buffer.size() - (headerEnd + 4) < length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.clear();
    // Recorded and signalled before the handler runs, so both the handler and directly connected
    // slots find this request last in requests(). The buffer reference is not used from here on,
    // as that code may close the socket and remove its entry.
    m_requests.append(request);
    emit requestReceived();
    answer(socket, request);
}

void ScriptedHttpServer::answer(QTcpSocket* socket, const RecordedRequest& request)
{
    const ScriptedReply reply = m_handler(request);
    // The socket stays open and silent until the client leaves or this server is destroyed.
    if (reply.mode == ScriptedReply::StallBeforeHeaders)
        return;
    if (reply.mode == ScriptedReply::CloseWithoutAnswer) {
        socket->disconnectFromHost();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    for (const auto& header : reply.headers)
        out += header.first + ": " + header.second + "\r\n";
    // With a 10-byte body and announcedLength 100, the client receives 10 bytes and waits for 90
    // more. A negative announcedLength means the real body size.
    qint64 length = reply.mode == ScriptedReply::StallAfterHeaders && reply.announcedLength >= 0
                        ? reply.announcedLength
                        : reply.body.size();
    // The length covers all parts from the beginning: parts of 3 and 5 bytes announce 8. The
    // reply's body is not sent in this mode.
    if (reply.mode == ScriptedReply::InParts) {
        length = 0;
        for (const QByteArray& part : reply.parts)
            length += part.size();
    }
    if (!reply.omitContentLength)
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (reply.mode == ScriptedReply::Complete || reply.mode == ScriptedReply::InParts)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (reply.mode == ScriptedReply::InParts) {
        // There is room for one held answer, so finish it before another request is answered in
        // parts.
        m_held = socket;
        m_heldParts = reply.parts;
        socket->write(out);
        sendNextPart();
        return;
    }
    out += reply.body;
    socket->write(out);
    socket->flush();
    // disconnectFromHost() closes after pending bytes are written. StallAfterHeaders skips it,
    // which leaves the client waiting.
    if (reply.mode == ScriptedReply::Complete)
        socket->disconnectFromHost();
}

// The last part closes the connection in the same call. Of three parts, answer() sends the first
// and two calls here send the others, both returning true; a third call returns false. An empty
// list closes right after the headers.
bool ScriptedHttpServer::sendNextPart()
{
    if (!m_held)
        return false;
    QTcpSocket* socket = m_held;
    if (!m_heldParts.isEmpty())
        socket->write(m_heldParts.takeFirst());
    socket->flush();
    if (m_heldParts.isEmpty()) {
        // Cleared before disconnecting, because the disconnected handler looks at m_held; the
        // local pointer keeps the socket reachable.
        m_held = nullptr;
        socket->disconnectFromHost();
    }
    return true;
}

quint16 closedLoopbackPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() returns 0. The number is not reserved
    // afterwards, so it is best used soon.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

}  // namespace tessara::test
