/*
 * Accepts the phone's connection on the loopback interface, cuts its byte stream into frames,
 * passes the requests to the HTTP handler and writes the answers back. One client is served at a
 * time, and a new connection drops the earlier one. Small legacy requests stay in memory, while
 * large ones and framed uploads are spooled to temporary files that pass to the request at
 * dispatch. Framed responses wait in a buffer per stream until the phone grants credit. All state
 * lives in maps keyed by socket, and a socket write or close can remove those entries at once, so
 * iterators and references must be looked up again afterwards.
 */
#include "usbproxy/ProxyServer.h"

#include "app/AppSettings.h"
#include "app/utils/Clock.h"
#include "usbproxy/HttpHandler.h"
#include "usbproxy/Sha256Digest.h"

#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QFile>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

namespace {

// The answer while no request handler is set.
Protocol::HttpResponse noHandlerResponse(quint32 requestId)
{
    Protocol::HttpResponse response;
    response.requestId = requestId;
    response.statusCode = 503;
    response.headers.insert(QStringLiteral("Content-Type"), QStringLiteral("text/plain"));
    response.body = QByteArrayLiteral("No handler configured");
    response.hasMore = false;
    return response;
}

// Uses the legacy response layout with id 0, so it belongs to no request. The feature token tells
// the phone that it may open the framed handshake.
Protocol::HttpResponse heartbeatResponse()
{
    Protocol::HttpResponse response;
    response.requestId = 0;
    response.statusCode = 200;
    response.headers.insert(QStringLiteral("X-Heartbeat"), QStringLiteral("ping"));
    response.headers.insert(QStringLiteral("X-Tessara-Proxy-Features"), QString::fromLatin1(Protocol::kFeatureToken));
    response.hasMore = false;
    return response;
}

// Closes a socket that the proxy no longer serves, without letting it call
// back into the proxy.
void discardSocket(QTcpSocket* socket, QObject* proxy)
{
    // close() can emit disconnected before it returns, which would run forgetClient on a socket
    // whose records are already being cleared.
    socket->disconnect(proxy);
    // A socket from nextPendingConnection is a child of the server. Once detached, its lifetime
    // rests on deleteLater alone.
    socket->setParent(nullptr);
    socket->close();
    socket->deleteLater();
}

// A new file in this user's own temporary folder that only this account can
// read, since request bodies may be clinical. The caller checks isOpen().
std::shared_ptr<QFile> createPrivateTempFile(const QString& pattern, quint32 id, QString* path)
{
    QString directory = AppSettings::instance().tempPath();
    if (directory.isEmpty())
        directory = QStringLiteral(".");
    QDir().mkpath(directory);
    // The first 8 characters of the UUID are hex digits, which gives names such as
    // tessara_upload_7_1a2b3c4d.tmp and keeps repeated request ids apart.
    const QString name = pattern.arg(id).arg(QUuid::createUuid().toString(QUuid::WithoutBraces).left(8));
    *path = QDir(directory).filePath(name);
    auto file = std::make_shared<QFile>(*path);
    // NewOnly makes the open fail when the name already exists, so no existing file is
    // overwritten. The permissions apply from creation, which leaves no moment in which others
    // could read the file.
    file->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file;
}

// Decimal digits only, fitting a signed 64-bit integer.
bool parseDecimal(const QString& text, qint64* value)
{
    // The largest qint64 has 19 digits, so longer text cannot fit. Leading zeros count towards the
    // 19.
    if (text.isEmpty() || text.size() > 19)
        return false;
    // toLongLong would also take a sign or surrounding spaces; this loop refuses both, so the
    // result is never negative.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    *value = text.toLongLong(&ok);
    // Catches values of 19 digits that are still too large, such as 9999999999999999999.
    return ok;
}

// A byte count or offset of the framed protocol travels as a JSON string of
// decimal digits; a JSON number or anything else fails.
bool readDecimal(const QJsonObject& meta, const QString& key, qint64* value)
{
    const QJsonValue field = meta.value(key);
    // When the field is missing or not a string, parseDecimal is not called and the caller's value
    // stays as it was.
    return field.isString() && parseDecimal(field.toString(), value);
}

QString metaString(const QJsonObject& meta, const QString& key)
{
    const QJsonValue value = meta.value(key);
    return value.isString() ? value.toString() : QString();
}

}  // namespace

ProxyServer::ProxyServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_heartbeatTimer(new QTimer(this))
{
    // Registration lets signals that carry these types be delivered through queued connections.
    qRegisterMetaType<Protocol::HttpRequest>();
    qRegisterMetaType<Protocol::HttpResponse>();
    m_heartbeatTimer->setInterval(kHeartbeatIntervalMs);
    connect(m_server, &QTcpServer::newConnection, this, &ProxyServer::onNewConnection);
    connect(m_heartbeatTimer, &QTimer::timeout, this, &ProxyServer::onHeartbeatTimer);
}

ProxyServer::~ProxyServer()
{
    // With the handler cleared, stop() and everything it calls leave it alone and take down only
    // the sockets, the uploads and the listener.
    m_handler = nullptr;
    stop();
}

bool ProxyServer::isListening() const
{
    return m_server->isListening();
}

// This interval also sets how often idle clients are looked for, since both happen on the same
// timer. Changing it while the timer runs starts the countdown afresh.
void ProxyServer::setHeartbeatInterval(int ms)
{
    m_heartbeatTimer->setInterval(ms);
}

int ProxyServer::heartbeatInterval() const
{
    return m_heartbeatTimer->interval();
}

// A second start is a restart: the current client is dropped before the server listens again. Port
// 0 lets the system choose a free port.
bool ProxyServer::start(quint16 port)
{
    if (m_server->isListening())
        stop();
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        emit error(QStringLiteral("Failed to start server: %1").arg(m_server->errorString()));
        return false;
    }
    // Read back from the server, because the port asked for may have been 0.
    m_port = m_server->serverPort();
    qDebug().noquote() << "Proxy server started on port" << m_port;
    m_heartbeatTimer->start();
    qDebug().noquote() << "Heartbeat timer started (interval: 20s)";
    return true;
}

// Also works when the server is not listening. Requests are cancelled before the clients go, so
// the handler does not keep working for sockets that are about to close.
void ProxyServer::stop()
{
    m_heartbeatTimer->stop();
    if (m_handler)
        m_handler->cancelAllRequests();
    dropAllClients();
    if (m_server->isListening()) {
        m_server->close();
        qDebug().noquote() << "Proxy server stopped";
    }
    m_port = 0;
}

// Emits no clientDisconnected, because the sockets are cut off from the proxy before they close.
// It does not cancel the handler's requests either; both callers do that first.
void ProxyServer::dropAllClients()
{
    for (StreamingUpload& upload : m_streamingUploads)
        releaseStreamingUpload(upload);
    m_streamingUploads.clear();
    // keys() returns a separate list, which is needed because cleanupFramedSession erases from the
    // map.
    const auto framed = m_framedSessions.keys();
    for (QTcpSocket* socket : framed)
        cleanupFramedSession(socket);
    // The records are cleared before any socket is closed, so code that runs during the closing
    // finds no client left to serve.
    const QList<QTcpSocket*> sockets = m_clients;
    m_clients.clear();
    m_buffers.clear();
    m_skipBytes.clear();
    m_lastActivity.clear();
    for (QTcpSocket* socket : sockets)
        discardSocket(socket, this);
}

void ProxyServer::onNewConnection()
{
    // One newConnection signal may stand for several waiting connections. They are taken in turn,
    // and the last one remains as the client.
    while (m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        qDebug().noquote() << "New client connected from" << socket->peerAddress().toString();
        if (!m_clients.isEmpty()) {
            qDebug().noquote() << "Cleaning up" << m_clients.size() << "old connection(s)";
            // Request ids are chosen by the phone and may repeat on the new connection, so
            // requests of the old one must not stay pending.
            if (m_handler)
                m_handler->cancelAllRequests();
            dropAllClients();
        }
        connect(socket, &QTcpSocket::readyRead, this, &ProxyServer::onClientReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &ProxyServer::onClientDisconnected);
        // The socket must be in all these maps before the first heartbeat: sendHeartbeat walks
        // m_clients, and a failing write there already runs forgetClient.
        m_clients.append(socket);
        m_buffers.insert(socket, QByteArray());
        m_framedSessions.insert(socket, FramedSession());
        m_lastActivity.insert(socket, utils::Clock::nowMs());
        socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        // Sent at once instead of at the next timer tick, so the phone learns of the framed
        // protocol right after connecting.
        sendHeartbeat();
        emit clientConnected();
    }
}

void ProxyServer::onClientReadyRead()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket || !m_clients.contains(socket))
        return;
    m_lastActivity[socket] = utils::Clock::nowMs();
    // Everything that arrives goes through this buffer, body bytes of a running spooled upload
    // included.
    m_buffers[socket].append(socket->readAll());

    auto upload = m_streamingUploads.find(socket);
    if (upload != m_streamingUploads.end() && upload->active) {
        // False means either that body bytes are still to come or that the file write failed and
        // the upload was cancelled. There is nothing more to do now in both cases.
        if (!writeStreamingData(socket))
            return;
        finishStreamingUpload(socket);
        // The bytes after the body may already hold the next frame; leaving
        // them until the phone sends again would stall that request.
        if (!m_clients.contains(socket) || socket->state() != QAbstractSocket::ConnectedState)
            return;
    }

    // Not reached while a spooled body is still arriving, because that path empties the buffer
    // into the file as it goes. The limit therefore concerns bytes waiting to be parsed.
    const qsizetype size = m_buffers.value(socket).size();
    if (size > kMaxBufferBytes) {
        qWarning().noquote() << QStringLiteral("Buffer overflow (%1 bytes), disconnecting client").arg(size);
        socket->close();
        // If close() ended the connection with a signal, the client is already forgotten and the
        // first test fails. If no signal came, the cleanup has to happen here.
        if (m_clients.contains(socket) && socket->state() == QAbstractSocket::UnconnectedState)
            forgetClient(socket);
        return;
    }
    processBuffer(socket);
}

// Each turn first works off bytes to be skipped, then tries a framed message, then a legacy
// request. With frames of 112 and 60 bytes in the buffer, offset goes to 112 and then 172, and one
// cut removes both.
void ProxyServer::processBuffer(QTcpSocket* socket)
{
    // Frames are taken off the front by moving an offset, and the buffer is
    // cut once at the end: cutting it per frame would move the rest of a
    // buffer of many small frames once for each of them.
    qsizetype offset = 0;
    // The buffer is looked up again on each call, because handling a frame may have forgotten the
    // client and removed it.
    const auto compact = [&]() {
        auto it = m_buffers.find(socket);
        if (offset > 0 && it != m_buffers.end())
            it->remove(0, offset);
        offset = 0;
    };
    // Checked on each turn, since the frame just handled may have closed or dropped this socket.
    while (m_clients.contains(socket) && socket->state() == QAbstractSocket::ConnectedState) {
        auto upload = m_streamingUploads.find(socket);
        // While an upload is active, the bytes at the front are its body and must not be read as
        // frames.
        if (upload != m_streamingUploads.end() && upload->active)
            break;
        const QByteArray& buffer = m_buffers[socket];
        qsizetype size = buffer.size() - offset;
        // The rest of a frame that is passed over, as it arrives.
        auto skip = m_skipBytes.find(socket);
        if (skip != m_skipBytes.end()) {
            // If 300 bytes of a 1000-byte frame were there, 700 remain to be skipped. An arrival
            // of 500 is swallowed whole and leaves 200; of a next arrival of 250, the last 50 are
            // parsed.
            const qsizetype n = std::min<qsizetype>(*skip, size);
            offset += n;
            size -= n;
            *skip -= n;
            if (*skip > 0)
                break;
            m_skipBytes.erase(skip);
        }
        if (size < Protocol::kFrameHeaderBytes)
            break;
        // A view into the buffer without a copy. It is valid only until the buffer changes, so
        // nothing may use it after compact().
        const QByteArray front = QByteArray::fromRawData(buffer.constData() + offset, size);

        // Any frame short enough for the framed family is waited for in full here, even if it
        // turns out to be a legacy request.
        const Protocol::FramedMessage framed = Protocol::parseFramedMessage(front);
        if (framed.incomplete)
            break;
        // Handshake messages go through in every state, and handleFramedMessage decides whether
        // they are in order. Other framed types sent before the handshake is complete fall to the
        // legacy parser, which passes over them as no request.
        const bool handshake =
            framed.type == QLatin1String("hello") || framed.type == QLatin1String("hello_confirm");
        if (framed.valid
            && (handshake || m_framedSessions.value(socket).state == FramedSession::State::Established)) {
            // Advanced before the call, so the frame counts as consumed whatever its handler does
            // to the connection.
            offset += framed.frameSize;
            handleFramedMessage(socket, framed);
            continue;
        }

        const Protocol::RequestHeader header = Protocol::parseRequestHeader(front);
        if (header.incomplete)
            break;
        if (!header.valid) {
            qWarning().noquote() << "Invalid request received";
            // A frame of known length is passed over whole, the bytes still
            // to come included, so that nothing inside its body is taken
            // for a frame; only an unusable length moves on 4 bytes.
            const qsizetype frame = header.frameSize > 0 ? header.frameSize : 4;
            // A map entry carries the remainder over to later calls, because the buffer is emptied
            // of this frame now.
            if (frame > size)
                m_skipBytes.insert(socket, frame - size);
            offset += std::min<qsizetype>(frame, size);
            continue;
        }
        // The decision rests on the length in the header, so the switch happens before the body
        // has piled up in memory.
        if (header.bodyLength > kStreamingThresholdBytes) {
            qInfo().noquote() << "Large request detected, body size:" << header.bodyLength
                              << "bytes, switching to streaming mode";
            // The spooling reads the buffer from its front.
            compact();
            // Returning past the final compact() loses nothing: the call above has already cut the
            // buffer and set offset to 0.
            if (!startStreamingUpload(socket, header))
                return;
            // When the body is still incomplete, onClientReadyRead carries on with it at the next
            // arrival.
            if (!writeStreamingData(socket))
                return;
            finishStreamingUpload(socket);
            continue;
        }
        int consumed = 0;
        bool needMore = false;
        const Protocol::HttpRequest request = Protocol::parseRequest(front, consumed, needMore);
        // Reached by bodies that are small enough for memory but whose frames are longer than the
        // framed limit and have not fully arrived.
        if (needMore)
            break;
        offset += consumed;
        handleLegacyRequest(socket, request);
    }
    // Every break ends here, so consumed bytes are cut and an incomplete frame stays at the front
    // for the next arrival.
    compact();
}

void ProxyServer::handleLegacyRequest(QTcpSocket* socket, const Protocol::HttpRequest& request)
{
    if (request.method.isEmpty() || request.url.isEmpty()) {
        qWarning().noquote() << "Invalid request received";
        return;
    }
    // Emitted before the check for a cancel, so listeners see cancel requests as well.
    emit requestReceived(request);
    if (request.method == QLatin1String("CANCEL") || request.headers.contains(QStringLiteral("X-Cancel-Request"))) {
        bool ok = false;
        // The request to cancel is named in a header, apart from the frame's own id. A missing or
        // unreadable value becomes 0, which names no request and is dropped without an
        // acknowledgement.
        quint32 id = request.headers.value(QStringLiteral("X-Cancel-Request-Id"), QStringLiteral("0")).toUInt(&ok);
        if (!ok)
            id = 0;
        if (id == 0)
            return;
        qDebug().noquote() << "Received cancel request for:" << id;
        if (m_handler)
            m_handler->cancelRequest(id);
        Protocol::HttpResponse ack;
        // The acknowledgement carries id 0 and puts the cancelled id in its header, so it cannot
        // be mistaken for an answer to that request.
        ack.requestId = 0;
        ack.statusCode = 200;
        ack.headers.insert(QStringLiteral("X-Cancel-Ack"), QString::number(id));
        ack.hasMore = false;
        sendResponse(socket, ack);
        return;
    }
    dispatchRequest(socket, request, false);
}

// Chooses the form of the answer. A framed upload forces the framed form; a legacy request gets it
// only if it asked for it and the handshake is complete, and otherwise falls back to legacy
// frames.
void ProxyServer::dispatchRequest(QTcpSocket* socket, const Protocol::HttpRequest& request, bool forceFramed)
{
    const auto session = m_framedSessions.constFind(socket);
    const bool framed = session != m_framedSessions.cend() && session->state == FramedSession::State::Established
                        && (forceFramed || request.framedResponse);
    if (framed) {
        dispatchFramed(socket, request);
        return;
    }
    // The spooled body belongs to the request by now. With no handler to take it over, it has to
    // be deleted here.
    if (!m_handler) {
        if (!request.bodyFilePath.isEmpty())
            QFile::remove(request.bodyFilePath);
        sendResponse(socket, noHandlerResponse(request.requestId));
        return;
    }
    // The callback can run long after this call, when the proxy or the socket may be deleted. The
    // test against m_clients also covers a socket that was dropped but still waits for
    // deleteLater.
    QPointer<ProxyServer> self(this);
    QPointer<QTcpSocket> target(socket);
    // Without a credit callback the handler delivers in its buffered mode.
    m_handler->handleRequest(request, [self, target](const Protocol::HttpResponse& response) {
        if (!self || !target || !self->m_clients.contains(target.data()))
            return;
        self->sendResponse(target.data(), response);
    });
}

void ProxyServer::dispatchFramed(QTcpSocket* socket, const Protocol::HttpRequest& request)
{
    FramedSession& session = m_framedSessions[socket];
    // sendFramedError ends the stream with this id, so a duplicate also ends the response already
    // running under it and cancels its request.
    if (session.responses.contains(request.requestId)) {
        if (!request.bodyFilePath.isEmpty())
            QFile::remove(request.bodyFilePath);
        sendFramedError(socket, request.requestId, QStringLiteral("response"), QStringLiteral("duplicate_response"));
        return;
    }
    ResponseStream stream;
    stream.hash = std::make_shared<Sha256Digest>();
    // Must come before handleRequest: an immediate error calls back during that call, and
    // sendFramedResponse ignores ids that have no stream.
    session.responses.insert(request.requestId, stream);
    if (!m_handler) {
        if (!request.bodyFilePath.isEmpty())
            QFile::remove(request.bodyFilePath);
        // Takes the normal framed path, so the phone sees a begin with status 503, and the body
        // leaves only within granted credit.
        sendFramedResponse(socket, noHandlerResponse(request.requestId));
        return;
    }
    QPointer<ProxyServer> self(this);
    QPointer<QTcpSocket> target(socket);
    m_handler->handleRequest(
        request,
        [self, target](const Protocol::HttpResponse& part) {
            if (!self || !target || !self->m_clients.contains(target.data()))
                return;
            self->sendFramedResponse(target.data(), part);
        },
        [self, target](quint32 requestId) -> qint64 {
            if (!self || !target)
                return 0;
            return self->availableCredit(target.data(), requestId);
        });
}

// A response that cannot be delivered cancels its request, so the handler stops fetching data for
// nobody. Id 0 is left out because heartbeats and acknowledgements have no request behind them.
void ProxyServer::sendResponse(QTcpSocket* socket, const Protocol::HttpResponse& response)
{
    if (!socket || !m_clients.contains(socket)) {
        qWarning().noquote() << "Trying to send response to invalid socket, canceling request" << response.requestId;
        if (response.requestId != 0 && m_handler)
            m_handler->cancelRequest(response.requestId);
        return;
    }
    if (socket->state() != QAbstractSocket::ConnectedState) {
        qWarning().noquote() << "Socket not connected, cannot send response, canceling request" << response.requestId;
        if (response.requestId != 0 && m_handler)
            m_handler->cancelRequest(response.requestId);
        return;
    }
    const QByteArray frame = Protocol::encodeResponse(response);
    qint64 written = 0;
    {
        // The lock keeps frames from different threads from mixing in the stream. It covers only
        // the write and the flush, since the cancelRequest calls below may lead back into this
        // method.
        QMutexLocker locker(&m_writeMutex);
        written = socket->write(frame);
        // Hands the bytes to the system now instead of when the event loop next runs.
        socket->flush();
    }
    // A failing flush aborts the socket, and its disconnection forgets the
    // client at once: a response that went nowhere is no response sent.
    if (!m_clients.contains(socket)) {
        qWarning().noquote() << "Connection lost while sending response, canceling request" << response.requestId;
        if (response.requestId != 0 && m_handler)
            m_handler->cancelRequest(response.requestId);
        return;
    }
    if (written == frame.size()) {
        // Sending counts as activity too, so a long download does not make the client look idle.
        m_lastActivity[socket] = utils::Clock::nowMs();
        emit responseSent(response);
        return;
    }
    qWarning().noquote() << "Failed to write all data:" << written << "/" << frame.size()
                         << ", closing connection and canceling request" << response.requestId;
    // After a partial frame the phone would read the next frame's header as the rest of this one.
    // The stream cannot recover from that, so the connection ends.
    socket->close();
    if (response.requestId != 0 && m_handler)
        m_handler->cancelRequest(response.requestId);
}

void ProxyServer::sendHeartbeat()
{
    const QByteArray frame = Protocol::encodeResponse(heartbeatResponse());
    const qint64 now = utils::Clock::nowMs();
    // A failing write forgets its client at once, so the list may shrink
    // under the loop: walk a copy and skip the clients already gone.
    const QList<QTcpSocket*> clients = m_clients;
    for (QTcpSocket* socket : clients) {
        if (!m_clients.contains(socket) || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        {
            QMutexLocker locker(&m_writeMutex);
            socket->write(frame);
            socket->flush();
        }
        if (m_clients.contains(socket))
            m_lastActivity[socket] = now;
    }
}

void ProxyServer::onHeartbeatTimer()
{
    // Must run first: sendHeartbeat renews the activity times and would hide how long a client had
    // been quiet.
    checkIdleClients();
    if (!m_clients.isEmpty())
        sendHeartbeat();
}

// Idle sockets are collected first and closed in a second loop, because closing one can remove it
// from m_clients while the list is being walked.
void ProxyServer::checkIdleClients()
{
    const qint64 now = utils::Clock::nowMs();
    QList<QTcpSocket*> idle;
    for (QTcpSocket* socket : std::as_const(m_clients)) {
        // A socket without a recorded time counts as active just now, giving a quiet time of 0.
        const qint64 quiet = now - m_lastActivity.value(socket, now);
        if (quiet > kIdleLimitMs) {
            qWarning().noquote() << QStringLiteral("Client idle timeout (%1s), disconnecting").arg(quiet / 1000);
            idle.append(socket);
        }
    }
    for (QTcpSocket* socket : std::as_const(idle)) {
        if (!m_clients.contains(socket))
            continue;
        socket->close();
        // A socket that was no longer connected sends no disconnected
        // signal; without this it would stay listed for ever.
        if (m_clients.contains(socket) && socket->state() == QAbstractSocket::UnconnectedState)
            forgetClient(socket);
    }
}

void ProxyServer::onClientDisconnected()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
    forgetClient(socket);
}

// The one place where a lost client is taken apart, reached from the disconnected signal and from
// the paths where that signal does not come. Records go first, then the socket, then the handler's
// requests, and the signal is emitted last so that listeners see a finished state.
void ProxyServer::forgetClient(QTcpSocket* socket)
{
    qDebug().noquote() << "Client disconnected";
    auto upload = m_streamingUploads.find(socket);
    if (upload != m_streamingUploads.end()) {
        releaseStreamingUpload(*upload);
        m_streamingUploads.erase(upload);
    }
    m_clients.removeAll(socket);
    m_buffers.remove(socket);
    m_skipBytes.remove(socket);
    m_lastActivity.remove(socket);
    cleanupFramedSession(socket);
    // Prevents a later signal from this socket from running the cleanup a second time.
    socket->disconnect(this);
    socket->setParent(nullptr);
    // Deletion must wait, because this can run inside the socket's own signal or inside a flush()
    // whose caller still holds the pointer.
    socket->deleteLater();
    if (m_handler)
        m_handler->cancelAllRequests();
    emit clientDisconnected();
}

// Expects the request's frame at the very front of the buffer but consumes none of it;
// writeStreamingData removes the header. On false nothing has been registered.
bool ProxyServer::startStreamingUpload(QTcpSocket* socket, const Protocol::RequestHeader& header)
{
    QString path;
    std::shared_ptr<QFile> file =
        createPrivateTempFile(QStringLiteral("tessara_upload_%1_%2.tmp"), header.requestId, &path);
    if (!file->isOpen()) {
        qWarning().noquote() << "Failed to create temp file:" << path << file->errorString();
        return false;
    }
    qInfo().noquote() << "Started streaming upload to:" << path << "expected size:" << header.bodyLength << "bytes";
    StreamingUpload upload;
    upload.active = true;
    // The header is kept whole, because its bytes leave the buffer with the first write while the
    // request is built only at the end.
    upload.header = header;
    upload.tempFilePath = path;
    upload.file = std::move(file);
    upload.expectedBytes = header.bodyLength;
    m_streamingUploads.insert(socket, upload);
    return true;
}

// Moves what the buffer holds of the body into the file and returns true once the body is
// complete. After a false the upload may no longer exist, as a failed write cancels it.
bool ProxyServer::writeStreamingData(QTcpSocket* socket)
{
    auto upload = m_streamingUploads.find(socket);
    if (upload == m_streamingUploads.end() || !upload->active)
        return false;
    QByteArray& buffer = m_buffers[socket];
    if (buffer.isEmpty())
        return upload->receivedBytes >= upload->expectedBytes;

    qint64 skip = 0;
    qint64 take = 0;
    if (!upload->headerConsumed) {
        // The buffer still begins with the frame's header and meta.
        if (buffer.size() <= upload->header.headerSize)
            return false;
        skip = upload->header.headerSize;
        // The cap leaves bytes of a following frame in the buffer. With a header of 112 bytes, a
        // body of 5,000,000 and 65,536 bytes there, skip is 112 and take 65,424.
        take = std::min<qint64>(buffer.size() - skip, upload->expectedBytes);
    } else {
        take = std::min<qint64>(buffer.size(), upload->expectedBytes - upload->receivedBytes);
    }
    if (take > 0) {
        const qint64 written = upload->file->write(buffer.constData() + skip, take);
        if (written < take) {
            qWarning().noquote() << "Failed to write to temp file:" << upload->file->errorString();
            // Erases the map entry, so the iterator must not be used after this call.
            cancelStreamingUpload(socket);
            return false;
        }
        upload->receivedBytes += written;
    }
    // Header and body bytes leave the buffer in one cut, and only then is the header marked as
    // consumed; later calls start directly with body bytes.
    buffer.remove(0, skip + take);
    upload->headerConsumed = true;

    const int percent =
        upload->expectedBytes > 0 ? int(upload->receivedBytes * 100 / upload->expectedBytes) : 0;
    // Logs in steps of at least ten points: after 37 the next line comes at 47 or later.
    // Completion is logged in any case.
    if (percent >= upload->lastLoggedPercent + 10 || percent == 100) {
        qDebug().noquote() << "Streaming upload progress:" << percent << "% (" << upload->receivedBytes / 1048576
                           << "MB /" << upload->expectedBytes / 1048576 << "MB)";
        upload->lastLoggedPercent = percent;
    }
    return upload->receivedBytes >= upload->expectedBytes;
}

void ProxyServer::finishStreamingUpload(QTcpSocket* socket)
{
    auto upload = m_streamingUploads.find(socket);
    if (upload == m_streamingUploads.end())
        return;
    // Closing writes out what QFile still buffers, so whoever opens the path next finds the whole
    // body.
    upload->file->close();
    upload->file.reset();
    qInfo().noquote() << "Streaming upload completed:" << upload->tempFilePath << "size:" << upload->receivedBytes
                      << "bytes";
    Protocol::HttpRequest request;
    request.requestId = upload->header.requestId;
    request.method = upload->header.method;
    request.url = upload->header.url;
    request.headers = upload->header.headers;
    request.targetHost = upload->header.targetHost;
    request.framedResponse = upload->header.framedResponse;
    request.bodyFilePath = upload->tempFilePath;
    // The file belongs to the request from here on.
    m_streamingUploads.erase(upload);
    emit requestReceived(request);
    // Not forced to the framed form; the request's own framedResponse flag decides.
    dispatchRequest(socket, request, false);
}

void ProxyServer::cancelStreamingUpload(QTcpSocket* socket)
{
    auto upload = m_streamingUploads.find(socket);
    if (upload == m_streamingUploads.end())
        return;
    qWarning().noquote() << "Canceling streaming upload for socket";
    releaseStreamingUpload(*upload);
    m_streamingUploads.erase(upload);
}

// Gives up the upload together with its file. The map entry is left for the caller to erase, which
// lets dropAllClients call this while it walks the map.
void ProxyServer::releaseStreamingUpload(StreamingUpload& upload)
{
    if (upload.file) {
        // Closed before the removal below, because some systems do not delete a file that is still
        // open.
        upload.file->close();
        upload.file.reset();
    }
    if (!upload.tempFilePath.isEmpty() && QFile::exists(upload.tempFilePath)) {
        if (QFile::remove(upload.tempFilePath))
            qDebug().noquote() << "Temp file cleaned up:" << upload.tempFilePath;
        else
            qWarning().noquote() << "Failed to clean up temp file:" << upload.tempFilePath;
    }
    upload.active = false;
}

// Runs the handshake and then routes messages to their streams. The state goes from AwaitingHello
// through HelloAcknowledged to Established, and a message out of order closes the connection.
// Faults within a single stream are left to the handlers, which answer with an error and keep the
// connection.
void ProxyServer::handleFramedMessage(QTcpSocket* socket, const Protocol::FramedMessage& message)
{
    auto session = m_framedSessions.find(socket);
    if (session == m_framedSessions.end())
        return;
    // Both strings are echoed in replies, so they are kept short enough for a reply's meta to stay
    // within its limit.
    if (message.direction.size() > 16 || message.nonce.size() > 128) {
        socket->close();
        // Every close() in this method is followed by a return, because the session may be gone
        // once the socket is closed.
        return;
    }
    if (message.type == QLatin1String("hello")) {
        const QJsonValue features = message.meta.value(QStringLiteral("features"));
        // A version that is not a number reads as 0 and fails. The state test also means that a
        // second hello ends the connection.
        const bool accepted = message.streamId == 0 && message.meta.value(QStringLiteral("version")).toInt(0) == 1
                              && features.isArray()
                              && features.toArray().contains(QJsonValue(QString::fromLatin1(Protocol::kFeatureToken)))
                              && !message.nonce.isEmpty() && session->state == FramedSession::State::AwaitingHello;
        if (!accepted) {
            socket->close();
            return;
        }
        session->nonce = message.nonce;
        // Set before the acknowledgement is written, since a failing write can erase the session
        // this iterator points to.
        session->state = FramedSession::State::HelloAcknowledged;
        const QJsonObject ack{{QStringLiteral("type"), QStringLiteral("hello_ack")},
                              {QStringLiteral("nonce"), message.nonce},
                              {QStringLiteral("version"), 1},
                              {QStringLiteral("features"), QJsonArray{QString::fromLatin1(Protocol::kFeatureToken)}},
                              {QStringLiteral("maxDataBytes"), Protocol::kMaxFramedBodyBytes},
                              {QStringLiteral("creditWindowBytes"), QString::number(kCreditWindowBytes)}};
        if (!sendFramedMessage(socket, 0, ack))
            socket->close();
        return;
    }
    if (message.type == QLatin1String("hello_confirm")) {
        // The phone must repeat the nonce from its hello, which ties the confirmation to this
        // handshake.
        if (message.streamId != 0 || session->state != FramedSession::State::HelloAcknowledged
            || message.nonce != session->nonce) {
            socket->close();
            return;
        }
        session->state = FramedSession::State::Established;
        const QJsonObject ack{{QStringLiteral("type"), QStringLiteral("ack")},
                              {QStringLiteral("phase"), QStringLiteral("hello")},
                              {QStringLiteral("nonce"), session->nonce}};
        if (!sendFramedMessage(socket, 0, ack))
            socket->close();
        return;
    }
    // Stream 0 is reserved for the handshake, and each later message has to carry the session's
    // nonce.
    if (session->state != FramedSession::State::Established || message.streamId == 0
        || message.nonce != session->nonce) {
        socket->close();
        return;
    }
    if (message.type == QLatin1String("begin"))
        handleBegin(socket, message);
    else if (message.type == QLatin1String("data"))
        handleData(socket, message);
    else if (message.type == QLatin1String("end"))
        handleEnd(socket, message);
    else if (message.type == QLatin1String("credit"))
        handleCredit(socket, message);
    else if (message.type == QLatin1String("cancel"))
        handleCancel(socket, message);
    else
        socket->close();  // hello_ack, ack or error from the phone
}

// Opens an upload: checks the request, creates its file and grants the first credit. A refusal at
// any step leaves no file behind and is answered with an error.
void ProxyServer::handleBegin(QTcpSocket* socket, const Protocol::FramedMessage& message)
{
    FramedSession& session = m_framedSessions[socket];
    const quint32 id = message.streamId;
    // Only one upload may be open per session. A begin with another id is refused and leaves the
    // running upload alone, while one that reuses its id ends it through sendFramedError.
    if (message.direction != QLatin1String("request") || !message.body.isEmpty() || !session.uploads.isEmpty()) {
        sendFramedError(socket, id, message.direction, QStringLiteral("invalid_begin"));
        return;
    }
    qint64 totalLength = 0;
    // A length of 0 is accepted; the phone then sends its end without any data before it.
    if (!readDecimal(message.meta, QStringLiteral("totalLength"), &totalLength)) {
        sendFramedError(socket, id, message.direction, QStringLiteral("invalid_length"));
        return;
    }
    UploadStream upload;
    upload.request.requestId = id;
    upload.request.method = metaString(message.meta, QStringLiteral("method"));
    upload.request.url = metaString(message.meta, QStringLiteral("url"));
    if (upload.request.method.isEmpty() || upload.request.url.isEmpty()) {
        sendFramedError(socket, id, message.direction, QStringLiteral("invalid_request"));
        return;
    }
    upload.request.targetHost = metaString(message.meta, QStringLiteral("targetHost"));
    const QJsonObject headers = message.meta.value(QStringLiteral("headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        upload.request.headers.insert(it.key(), it.value().isString() ? it.value().toString() : QString());
    upload.file = createPrivateTempFile(QStringLiteral("tessara_framed_upload_%1_%2.tmp"), id, &upload.tempFilePath);
    if (!upload.file->isOpen()) {
        qWarning().noquote() << "Failed to create temp file:" << upload.tempFilePath << upload.file->errorString();
        upload.file.reset();
        // The path may name a file that another owner created, so it is dropped along with the
        // unopened file object.
        upload.tempFilePath.clear();
        sendFramedError(socket, id, message.direction, QStringLiteral("temp_file_error"));
        return;
    }
    upload.hash = std::make_shared<Sha256Digest>();
    upload.totalLength = totalLength;
    // Credit is an absolute offset up to which the phone may send, not an amount to add. A body
    // shorter than the window gets its full length at once.
    upload.limitOffset = std::min(totalLength, kCreditWindowBytes);
    const qint64 limit = upload.limitOffset;
    // Stored before the credit is sent: data may answer it, and if the write loses the connection,
    // the session cleanup has to find this file.
    session.uploads.insert(id, upload);
    sendCredit(socket, id, QStringLiteral("request"), limit);
}

// Takes the next piece of a body. Pieces must arrive in order without gaps, and any refusal ends
// the upload and deletes its file through sendFramedError.
void ProxyServer::handleData(QTcpSocket* socket, const Protocol::FramedMessage& message)
{
    FramedSession& session = m_framedSessions[socket];
    const quint32 id = message.streamId;
    auto upload = session.uploads.find(id);
    qint64 offset = 0;
    if (message.direction != QLatin1String("request") || upload == session.uploads.end()
        || !readDecimal(message.meta, QStringLiteral("offset"), &offset)) {
        sendFramedError(socket, id, message.direction, QStringLiteral("unknown_stream"));
        return;
    }
    const qint64 size = message.body.size();
    // After 32768 received bytes only the offset "32768" is accepted, so a repeated or missing
    // piece shows at once. The last test keeps the sum below from overflowing.
    if (size == 0 || offset != upload->receivedBytes || size > Protocol::kMaxFramedBodyBytes
        || offset > std::numeric_limits<qint64>::max() - size) {
        sendFramedError(socket, id, message.direction, QStringLiteral("invalid_offset"));
        return;
    }
    const qint64 end = offset + size;
    if (end > upload->totalLength || end > upload->limitOffset) {
        sendFramedError(socket, id, message.direction, QStringLiteral("credit_exceeded"));
        return;
    }
    if (upload->file->write(message.body) != size) {
        qWarning().noquote() << "Failed to write to temp file:" << upload->file->errorString();
        sendFramedError(socket, id, message.direction, QStringLiteral("temp_file_error"));
        return;
    }
    // Added only after the write succeeded and in order of arrival, so the digest covers exactly
    // the bytes in the file.
    upload->hash->addData(message.body);
    upload->receivedBytes = end;
    // Stops at the largest qint64 instead of overflowing when a declared length comes close to it.
    const qint64 ahead =
        end > std::numeric_limits<qint64>::max() - kCreditWindowBytes ? std::numeric_limits<qint64>::max()
                                                                      : end + kCreditWindowBytes;
    const qint64 limit = std::min(upload->totalLength, ahead);
    // Once the limit has reached totalLength it cannot grow, so the last pieces are taken without
    // a further credit message.
    if (limit > upload->limitOffset) {
        // Updated before sending, because sendCredit can close the socket and with it remove this
        // upload.
        upload->limitOffset = limit;
        sendCredit(socket, id, QStringLiteral("request"), limit);
    }
}

// Closes an upload and dispatches it only if the lengths and the digest agree; otherwise the file
// is deleted and no request goes out.
void ProxyServer::handleEnd(QTcpSocket* socket, const Protocol::FramedMessage& message)
{
    FramedSession& session = m_framedSessions[socket];
    const quint32 id = message.streamId;
    auto upload = session.uploads.find(id);
    qint64 totalLength = 0;
    if (message.direction != QLatin1String("request") || upload == session.uploads.end() || !message.body.isEmpty()
        || !readDecimal(message.meta, QStringLiteral("totalLength"), &totalLength)) {
        sendFramedError(socket, id, message.direction, QStringLiteral("invalid_end"));
        return;
    }
    const QString expected = metaString(message.meta, QStringLiteral("sha256")).toLower();
    const QString actual = QString::fromLatin1(upload->hash->hexResult());
    // The announced length must match in begin and end and equal the bytes received. A SHA-256 in
    // hex has 64 digits, and testing both sizes keeps two empty strings from counting as equal.
    if (totalLength != upload->totalLength || upload->totalLength != upload->receivedBytes || expected.size() != 64
        || actual.size() != 64 || expected != actual) {
        sendFramedError(socket, id, message.direction, QStringLiteral("integrity_error"));
        return;
    }
    // The file is closed and released before its path is handed on, so the handler finds complete
    // contents and no second open handle.
    upload->file->close();
    upload->file.reset();
    upload->hash.reset();
    // Copied out because the erase below destroys the upload it comes from.
    Protocol::HttpRequest request = upload->request;
    request.bodyFilePath = upload->tempFilePath;
    // The file belongs to the request from here on.
    session.uploads.erase(upload);
    dispatchRequest(socket, request, true);
}

// Can meet an upload still arriving, a response already running, or neither. It is acknowledged in
// each case, so a cancel that crosses the end of a response still gets its answer.
void ProxyServer::handleCancel(QTcpSocket* socket, const Protocol::FramedMessage& message)
{
    FramedSession& session = m_framedSessions[socket];
    const quint32 id = message.streamId;
    auto upload = session.uploads.find(id);
    if (upload != session.uploads.end()) {
        releaseUploadStream(*upload);
        session.uploads.erase(upload);
    }
    auto response = session.responses.find(id);
    if (response != session.responses.end()) {
        releaseResponseStream(*response);
        // Removed before the handler is told, so a "cancelled" answer from it finds no stream and
        // is not sent to the phone.
        session.responses.erase(response);
    }
    if (m_handler)
        m_handler->cancelRequest(id);
    // Checked again because the cancelRequest call may have led to the loss of the connection.
    if (socket->state() == QAbstractSocket::ConnectedState && m_framedSessions.contains(socket)) {
        sendFramedMessage(socket, id,
                          {{QStringLiteral("type"), QStringLiteral("ack")},
                           {QStringLiteral("phase"), QStringLiteral("cancel")},
                           {QStringLiteral("direction"), message.direction},
                           {QStringLiteral("nonce"), m_framedSessions.value(socket).nonce}});
    }
}

void ProxyServer::handleCredit(QTcpSocket* socket, const Protocol::FramedMessage& message)
{
    FramedSession& session = m_framedSessions[socket];
    const quint32 id = message.streamId;
    auto stream = session.responses.find(id);
    qint64 limit = 0;
    if (message.direction != QLatin1String("response") || !message.body.isEmpty() || stream == session.responses.end()
        || !readDecimal(message.meta, QStringLiteral("limitOffset"), &limit)) {
        sendFramedError(socket, id, message.direction, QStringLiteral("invalid_credit"));
        return;
    }
    // Limits only ever rise. An old or repeated one does no harm and is ignored without an error.
    if (limit <= stream->limitOffset)
        return;
    // The phone may open at most one window beyond what was sent: with 10,000 bytes sent, the
    // highest accepted limit is 10,000 plus the window.
    if (limit < stream->sentOffset || limit - stream->sentOffset > kCreditWindowBytes) {
        sendFramedError(socket, id, message.direction, QStringLiteral("credit_exceeded"));
        return;
    }
    stream->limitOffset = limit;
    // What is already buffered goes out first, and then the handler may fill the freed room. The
    // pump can erase the stream, so only the id is used after it.
    pumpResponse(socket, id);
    if (m_handler)
        m_handler->onCreditAvailable(id);
}

// Ends whatever runs under this id, upload and response alike, before it reports the error. The
// connection stays open, and other streams go on.
void ProxyServer::sendFramedError(QTcpSocket* socket, quint32 streamId, const QString& direction, const QString& code)
{
    auto session = m_framedSessions.find(socket);
    if (session == m_framedSessions.end())
        return;
    auto upload = session->uploads.find(streamId);
    if (upload != session->uploads.end()) {
        releaseUploadStream(*upload);
        session->uploads.erase(upload);
    }
    auto response = session->responses.find(streamId);
    if (response != session->responses.end()) {
        releaseResponseStream(*response);
        // Erased before the cancel, so the handler's answer to it is dropped and the phone gets
        // just the error.
        session->responses.erase(response);
        if (m_handler)
            m_handler->cancelRequest(streamId);
    }
    if (socket->state() != QAbstractSocket::ConnectedState || !m_framedSessions.contains(socket))
        return;
    sendFramedMessage(socket, streamId,
                      {{QStringLiteral("type"), QStringLiteral("error")},
                       {QStringLiteral("direction"), direction},
                       {QStringLiteral("nonce"), m_framedSessions.value(socket).nonce},
                       {QStringLiteral("code"), code}});
}

void ProxyServer::sendCredit(QTcpSocket* socket, quint32 streamId, const QString& direction, qint64 limitOffset)
{
    const QJsonObject meta{{QStringLiteral("type"), QStringLiteral("credit")},
                           {QStringLiteral("direction"), direction},
                           {QStringLiteral("nonce"), m_framedSessions.value(socket).nonce},
                           {QStringLiteral("limitOffset"), QString::number(limitOffset)}};
    if (!sendFramedMessage(socket, streamId, meta))
        socket->close();
}

// Returns false for a lost connection, a message over the size limits or a short write, and leaves
// closing to the caller. True says only that the socket took the bytes: the flush may still have
// ended the connection and erased the session.
bool ProxyServer::sendFramedMessage(QTcpSocket* socket, quint32 streamId, const QJsonObject& meta,
                                    const QByteArray& body)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return false;
    const QByteArray frame = Protocol::encodeFramedMessage(streamId, meta, body);
    if (frame.isEmpty())
        return false;
    qint64 written = 0;
    {
        QMutexLocker locker(&m_writeMutex);
        written = socket->write(frame);
        socket->flush();
    }
    return written == frame.size();
}

qint64 ProxyServer::availableCredit(QTcpSocket* socket, quint32 requestId) const
{
    const auto session = m_framedSessions.constFind(socket);
    if (session == m_framedSessions.cend())
        return 0;
    const auto stream = session->responses.constFind(requestId);
    if (stream == session->responses.cend())
        return 0;
    // Buffered bytes count as spent, since they will use that credit when they leave. A limit of
    // 100,000 with 40,000 sent and 30,000 buffered leaves 30,000; with a limit of 200,000 the
    // result is capped at 32,768.
    const qint64 free = stream->limitOffset - stream->buffer.size() - stream->sentOffset;
    return free <= 0 ? 0 : std::min<qint64>(free, Protocol::kMaxFramedBodyBytes);
}

// Turns the handler's parts into a begin message and buffered data. Status and headers are taken
// from the first part alone; later parts add only their body. Parts for a stream that was
// cancelled or failed are dropped.
void ProxyServer::sendFramedResponse(QTcpSocket* socket, const Protocol::HttpResponse& part)
{
    auto session = m_framedSessions.find(socket);
    if (session == m_framedSessions.end())
        return;
    const quint32 id = part.requestId;
    auto stream = session->responses.find(id);
    if (stream == session->responses.end())
        return;
    if (!stream->begun) {
        QJsonObject headers;
        for (auto it = part.headers.cbegin(); it != part.headers.cend(); ++it)
            headers.insert(it.key(), it.value());
        QJsonObject meta{{QStringLiteral("type"), QStringLiteral("begin")},
                         {QStringLiteral("direction"), QStringLiteral("response")},
                         {QStringLiteral("nonce"), session->nonce},
                         {QStringLiteral("statusCode"), part.statusCode > 0 ? part.statusCode : 502},
                         {QStringLiteral("sha256Algorithm"), QStringLiteral("SHA-256")},
                         {QStringLiteral("headers"), headers}};
        // Headers are visited in name order, so a later match overrides.
        for (auto it = part.headers.cbegin(); it != part.headers.cend(); ++it) {
            const QString name = it.key().toLower();
            qint64 length = 0;
            // A value that is not plain decimal digits is passed over, which leaves the length
            // unknown instead of failing the response.
            if ((name == QLatin1String("content-length") || name == QLatin1String("x-content-length"))
                && parseDecimal(it.value().trimmed(), &length))
                stream->totalLength = length;
        }
        // An unknown length stays -1 and is not announced; the phone then learns it from the end
        // message.
        if (stream->totalLength >= 0)
            meta.insert(QStringLiteral("totalLength"), QString::number(stream->totalLength));
        stream->begun = true;
        if (!sendFramedMessage(socket, id, meta)) {
            socket->close();
            return;
        }
        // Writing the begin may have ended the connection, and both iterators would then point to
        // erased entries.
        if (!findResponseStream(socket, id, session, stream))
            return;
    }
    // Tested after the begin, so even a request that fails at once shows the phone its status
    // before the error.
    if (part.headers.contains(QStringLiteral("X-Proxy-Error"))) {
        sendFramedError(socket, id, QStringLiteral("response"), QStringLiteral("upstream_error"));
        return;
    }
    if (!part.body.isEmpty()) {
        // The buffer grows when the phone grants credit more slowly than data comes in. Beyond
        // this cap the stream is given up, so memory stays bounded.
        if (stream->buffer.size() + part.body.size() > kMaxResponseBufferBytes) {
            sendFramedError(socket, id, QStringLiteral("response"), QStringLiteral("buffer_exceeded"));
            return;
        }
        stream->buffer.append(part.body);
    }
    if (!part.hasMore)
        stream->upstreamFinished = true;
    pumpResponse(socket, id);
}

// Sets both iterators anew after anything that may have erased their entries. When it returns
// false, neither may be used.
bool ProxyServer::findResponseStream(QTcpSocket* socket, quint32 id, FramedSessions::iterator& session,
                                     QMap<quint32, ResponseStream>::iterator& stream)
{
    session = m_framedSessions.find(socket);
    if (session == m_framedSessions.end())
        return false;
    stream = session->responses.find(id);
    return stream != session->responses.end();
}

// Sends as much of the buffer as the credit allows and closes the stream when all is out. It is
// called for new data and for new credit, so whichever was missing starts it again.
void ProxyServer::pumpResponse(QTcpSocket* socket, quint32 requestId)
{
    auto session = m_framedSessions.find(socket);
    if (session == m_framedSessions.end())
        return;
    auto stream = session->responses.find(requestId);
    if (stream == session->responses.end())
        return;
    const QString nonce = session->nonce;
    while (!stream->buffer.isEmpty() && stream->sentOffset < stream->limitOffset) {
        // With a limit of 50,000, nothing sent and 60,000 buffered, this gives 32,768 and then
        // 17,232. The last 10,000 wait for more credit.
        const qint64 n = std::min<qint64>({stream->limitOffset - stream->sentOffset, stream->buffer.size(),
                                           qint64(Protocol::kMaxFramedBodyBytes)});
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->close();
            return;
        }
        // A separate copy, because the same bytes are still hashed after the send while the buffer
        // may change.
        const QByteArray chunk = stream->buffer.left(n);
        const QJsonObject meta{{QStringLiteral("type"), QStringLiteral("data")},
                               {QStringLiteral("direction"), QStringLiteral("response")},
                               {QStringLiteral("nonce"), nonce},
                               {QStringLiteral("offset"), QString::number(stream->sentOffset)}};
        if (!sendFramedMessage(socket, requestId, meta, chunk)) {
            socket->close();
            return;
        }
        // A failing flush may already have ended the connection.
        if (!findResponseStream(socket, requestId, session, stream))
            return;
        // Hashed, removed and counted only once the chunk was handed over, so digest and offset
        // describe exactly what was sent.
        stream->hash->addData(chunk);
        stream->buffer.remove(0, n);
        stream->sentOffset += n;
    }
    // The end has to wait for both the handler's last part and an empty buffer. An empty body
    // passes at once, since an end message needs no credit.
    if (!stream->upstreamFinished || !stream->buffer.isEmpty())
        return;
    // An announced length must be met exactly: 500 announced and 500 sent ends normally, while 480
    // sent leads to the error at the bottom.
    if (stream->totalLength == -1 || stream->totalLength == stream->sentOffset) {
        const QJsonObject meta{{QStringLiteral("type"), QStringLiteral("end")},
                               {QStringLiteral("direction"), QStringLiteral("response")},
                               {QStringLiteral("nonce"), nonce},
                               {QStringLiteral("totalLength"), QString::number(stream->sentOffset)},
                               {QStringLiteral("sha256"), QString::fromLatin1(stream->hash->hexResult())}};
        const bool sent = sendFramedMessage(socket, requestId, meta);
        // The write may have ended the connection, and with it the session.
        if (!findResponseStream(socket, requestId, session, stream))
            return;
        if (sent) {
            // The id becomes free here, so the phone may use it for another request.
            releaseResponseStream(*stream);
            session->responses.erase(stream);
        } else {
            socket->close();
        }
        return;
    }
    sendFramedError(socket, requestId, QStringLiteral("response"), QStringLiteral("upstream_length_mismatch"));
}

// Deletes the file as well, so it may only be used before handleEnd passes that file to a request;
// handleEnd erases the stream for this reason.
void ProxyServer::releaseUploadStream(UploadStream& upload)
{
    if (upload.file) {
        upload.file->close();
        upload.file.reset();
    }
    upload.hash.reset();
    if (!upload.tempFilePath.isEmpty() && QFile::exists(upload.tempFilePath))
        QFile::remove(upload.tempFilePath);
}

// Frees the digest and the unsent bytes only. Stopping the request behind the stream is up to the
// caller.
void ProxyServer::releaseResponseStream(ResponseStream& stream)
{
    stream.hash.reset();
    stream.buffer.clear();
}

// Removes a client's framed state with the files of its unfinished uploads. It does not cancel
// requests, which the paths leading here do for all of them at once.
void ProxyServer::cleanupFramedSession(QTcpSocket* socket)
{
    auto session = m_framedSessions.find(socket);
    if (session == m_framedSessions.end())
        return;
    for (UploadStream& upload : session->uploads)
        releaseUploadStream(upload);
    for (ResponseStream& stream : session->responses)
        releaseResponseStream(stream);
    m_framedSessions.erase(session);
}
