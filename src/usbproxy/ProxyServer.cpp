#include "usbproxy/ProxyServer.h"

#include "app/AppSettings.h"
#include "app/utils/Clock.h"
#include "usbproxy/HttpHandler.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

namespace {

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
    socket->disconnect(proxy);
    socket->setParent(nullptr);
    socket->close();
    socket->deleteLater();
}

}  // namespace

ProxyServer::ProxyServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_heartbeatTimer(new QTimer(this))
{
    qRegisterMetaType<Protocol::HttpRequest>();
    qRegisterMetaType<Protocol::HttpResponse>();
    m_heartbeatTimer->setInterval(kHeartbeatIntervalMs);
    connect(m_server, &QTcpServer::newConnection, this, &ProxyServer::onNewConnection);
    connect(m_heartbeatTimer, &QTimer::timeout, this, &ProxyServer::onHeartbeatTimer);
}

ProxyServer::~ProxyServer()
{
    m_handler = nullptr;
    stop();
}

bool ProxyServer::isListening() const
{
    return m_server->isListening();
}

void ProxyServer::setHeartbeatInterval(int ms)
{
    m_heartbeatTimer->setInterval(ms);
}

int ProxyServer::heartbeatInterval() const
{
    return m_heartbeatTimer->interval();
}

bool ProxyServer::start(quint16 port)
{
    if (m_server->isListening())
        stop();
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        emit error(QStringLiteral("Failed to start server: %1").arg(m_server->errorString()));
        return false;
    }
    m_port = m_server->serverPort();
    qDebug().noquote() << "Proxy server started on port" << m_port;
    m_heartbeatTimer->start();
    qDebug().noquote() << "Heartbeat timer started (interval: 20s)";
    return true;
}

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

void ProxyServer::dropAllClients()
{
    for (StreamingUpload& upload : m_streamingUploads)
        releaseStreamingUpload(upload);
    m_streamingUploads.clear();
    const auto framed = m_framedSessions.keys();
    for (QTcpSocket* socket : framed)
        cleanupFramedSession(socket);
    const QList<QTcpSocket*> sockets = m_clients;
    m_clients.clear();
    m_buffers.clear();
    m_lastActivity.clear();
    for (QTcpSocket* socket : sockets)
        discardSocket(socket, this);
}

void ProxyServer::onNewConnection()
{
    while (m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        qDebug().noquote() << "New client connected from" << socket->peerAddress().toString();
        if (!m_clients.isEmpty()) {
            qDebug().noquote() << "Cleaning up" << m_clients.size() << "old connection(s)";
            if (m_handler)
                m_handler->cancelAllRequests();
            dropAllClients();
        }
        connect(socket, &QTcpSocket::readyRead, this, &ProxyServer::onClientReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &ProxyServer::onClientDisconnected);
        m_clients.append(socket);
        m_buffers.insert(socket, QByteArray());
        m_framedSessions.insert(socket, FramedSession());
        m_lastActivity.insert(socket, utils::Clock::nowMs());
        socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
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
    m_buffers[socket].append(socket->readAll());

    auto upload = m_streamingUploads.find(socket);
    if (upload != m_streamingUploads.end() && upload->active) {
        if (!writeStreamingData(socket))
            return;
        finishStreamingUpload(socket);
        // The bytes after the body may already hold the next frame; leaving
        // them until the phone sends again would stall that request.
        if (!m_clients.contains(socket) || socket->state() != QAbstractSocket::ConnectedState)
            return;
    }

    const qsizetype size = m_buffers.value(socket).size();
    if (size > kMaxBufferBytes) {
        qWarning().noquote() << QStringLiteral("Buffer overflow (%1 bytes), disconnecting client").arg(size);
        socket->close();
        if (m_clients.contains(socket) && socket->state() == QAbstractSocket::UnconnectedState)
            forgetClient(socket);
        return;
    }
    processBuffer(socket);
}

void ProxyServer::processBuffer(QTcpSocket* socket)
{
    while (m_clients.contains(socket) && socket->state() == QAbstractSocket::ConnectedState) {
        auto upload = m_streamingUploads.find(socket);
        if (upload != m_streamingUploads.end() && upload->active)
            return;
        QByteArray& buffer = m_buffers[socket];
        if (buffer.size() < Protocol::kFrameHeaderBytes)
            return;

        const Protocol::FramedMessage framed = Protocol::parseFramedMessage(buffer);
        if (framed.incomplete)
            return;
        const bool handshake =
            framed.type == QLatin1String("hello") || framed.type == QLatin1String("hello_confirm");
        if (framed.valid
            && (handshake || m_framedSessions.value(socket).state == FramedSession::State::Established)) {
            buffer.remove(0, framed.frameSize);
            handleFramedMessage(socket, framed);
            continue;
        }

        const Protocol::RequestHeader header = Protocol::parseRequestHeader(buffer);
        if (header.incomplete)
            return;
        if (!header.valid) {
            qWarning().noquote() << "Invalid request received";
            buffer.remove(0, header.frameSize > 0 ? header.frameSize : 4);
            continue;
        }
        if (header.bodyLength > kStreamingThresholdBytes) {
            qInfo().noquote() << "Large request detected, body size:" << header.bodyLength
                              << "bytes, switching to streaming mode";
            if (!startStreamingUpload(socket, header))
                return;
            if (!writeStreamingData(socket))
                return;
            finishStreamingUpload(socket);
            continue;
        }
        int consumed = 0;
        bool needMore = false;
        const Protocol::HttpRequest request = Protocol::parseRequest(buffer, consumed, needMore);
        if (needMore)
            return;
        buffer.remove(0, consumed);
        handleLegacyRequest(socket, request);
    }
}

void ProxyServer::handleLegacyRequest(QTcpSocket* socket, const Protocol::HttpRequest& request)
{
    if (request.method.isEmpty() || request.url.isEmpty()) {
        qWarning().noquote() << "Invalid request received";
        return;
    }
    emit requestReceived(request);
    if (request.method == QLatin1String("CANCEL") || request.headers.contains(QStringLiteral("X-Cancel-Request"))) {
        bool ok = false;
        quint32 id = request.headers.value(QStringLiteral("X-Cancel-Request-Id"), QStringLiteral("0")).toUInt(&ok);
        if (!ok)
            id = 0;
        if (id == 0)
            return;
        qDebug().noquote() << "Received cancel request for:" << id;
        if (m_handler)
            m_handler->cancelRequest(id);
        Protocol::HttpResponse ack;
        ack.requestId = 0;
        ack.statusCode = 200;
        ack.headers.insert(QStringLiteral("X-Cancel-Ack"), QString::number(id));
        ack.hasMore = false;
        sendResponse(socket, ack);
        return;
    }
    dispatchRequest(socket, request, false);
}

void ProxyServer::dispatchRequest(QTcpSocket* socket, const Protocol::HttpRequest& request, bool forceFramed)
{
    Q_UNUSED(forceFramed);
    if (!m_handler) {
        if (!request.bodyFilePath.isEmpty())
            QFile::remove(request.bodyFilePath);
        Protocol::HttpResponse response;
        response.requestId = request.requestId;
        response.statusCode = 503;
        response.headers.insert(QStringLiteral("Content-Type"), QStringLiteral("text/plain"));
        response.body = QByteArrayLiteral("No handler configured");
        response.hasMore = false;
        sendResponse(socket, response);
        return;
    }
    QPointer<ProxyServer> self(this);
    QPointer<QTcpSocket> target(socket);
    m_handler->handleRequest(request, [self, target](const Protocol::HttpResponse& response) {
        if (!self || !target || !self->m_clients.contains(target.data()))
            return;
        self->sendResponse(target.data(), response);
    });
}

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
        QMutexLocker locker(&m_writeMutex);
        written = socket->write(frame);
        socket->flush();
    }
    if (written == frame.size()) {
        m_lastActivity[socket] = utils::Clock::nowMs();
        emit responseSent(response);
        return;
    }
    qWarning().noquote() << "Failed to write all data:" << written << "/" << frame.size()
                         << ", closing connection and canceling request" << response.requestId;
    socket->close();
    if (response.requestId != 0 && m_handler)
        m_handler->cancelRequest(response.requestId);
}

void ProxyServer::sendHeartbeat()
{
    const QByteArray frame = Protocol::encodeResponse(heartbeatResponse());
    const qint64 now = utils::Clock::nowMs();
    QMutexLocker locker(&m_writeMutex);
    for (QTcpSocket* socket : std::as_const(m_clients)) {
        if (socket->state() != QAbstractSocket::ConnectedState)
            continue;
        socket->write(frame);
        socket->flush();
        m_lastActivity[socket] = now;
    }
}

void ProxyServer::onHeartbeatTimer()
{
    checkIdleClients();
    if (!m_clients.isEmpty())
        sendHeartbeat();
}

void ProxyServer::checkIdleClients()
{
    const qint64 now = utils::Clock::nowMs();
    QList<QTcpSocket*> idle;
    for (QTcpSocket* socket : std::as_const(m_clients)) {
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
    m_lastActivity.remove(socket);
    cleanupFramedSession(socket);
    socket->disconnect(this);
    socket->setParent(nullptr);
    socket->deleteLater();
    if (m_handler)
        m_handler->cancelAllRequests();
    emit clientDisconnected();
}

bool ProxyServer::startStreamingUpload(QTcpSocket* socket, const Protocol::RequestHeader& header)
{
    // The body may be clinical: it goes to this user's own temporary folder,
    // in a file that only this account can read.
    QString directory = AppSettings::instance().tempPath();
    if (directory.isEmpty())
        directory = QStringLiteral(".");
    QDir().mkpath(directory);
    const QString name = QStringLiteral("tessara_upload_%1_%2.tmp")
                             .arg(header.requestId)
                             .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).left(8));
    const QString path = QDir(directory).filePath(name);
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning().noquote() << "Failed to create temp file:" << path << file->errorString();
        return false;
    }
    qInfo().noquote() << "Started streaming upload to:" << path << "expected size:" << header.bodyLength << "bytes";
    StreamingUpload upload;
    upload.active = true;
    upload.header = header;
    upload.tempFilePath = path;
    upload.file = std::move(file);
    upload.expectedBytes = header.bodyLength;
    m_streamingUploads.insert(socket, upload);
    return true;
}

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
        take = std::min<qint64>(buffer.size() - skip, upload->expectedBytes);
    } else {
        take = std::min<qint64>(buffer.size(), upload->expectedBytes - upload->receivedBytes);
    }
    if (take > 0) {
        const qint64 written = upload->file->write(buffer.constData() + skip, take);
        if (written < take) {
            qWarning().noquote() << "Failed to write to temp file:" << upload->file->errorString();
            cancelStreamingUpload(socket);
            return false;
        }
        upload->receivedBytes += written;
    }
    buffer.remove(0, skip + take);
    upload->headerConsumed = true;

    const int percent =
        upload->expectedBytes > 0 ? int(upload->receivedBytes * 100 / upload->expectedBytes) : 0;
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

void ProxyServer::releaseStreamingUpload(StreamingUpload& upload)
{
    if (upload.file) {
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

void ProxyServer::handleFramedMessage(QTcpSocket* socket, const Protocol::FramedMessage& message)
{
    Q_UNUSED(socket);
    // The framed handshake is not served yet; the phone keeps to legacy
    // frames when it gets no hello_ack.
    qWarning().noquote() << "Framed message not handled:" << message.type;
}

void ProxyServer::cleanupFramedSession(QTcpSocket* socket)
{
    m_framedSessions.remove(socket);
}
