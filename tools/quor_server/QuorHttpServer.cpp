#include "quor_server/QuorHttpServer.h"

#include "quor_server/RequestPipeline.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace quorserver {

Q_LOGGING_CATEGORY(lcHttp, "quorserver.http")

namespace {
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

// The most a request's headers, a chunk-size line or the trailer may take.
const qsizetype kMaxHeadBytes = 64 * 1024;
const qsizetype kMaxLineBytes = 4 * 1024;
// After a refusal, what the client still sends of the refused body is thrown
// away, up to this much and for this long, before the connection is closed:
// a client that reads its answer only once it has sent its body (as Qt's
// does) then reads the answer instead of a reset. Nothing of it is kept.
const int kLingerMs = 1000;
const qint64 kLingerBytes = 8LL * 1024 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 400:
        return QByteArrayLiteral("Bad Request");
    case 401:
        return QByteArrayLiteral("Unauthorized");
    case 403:
        return QByteArrayLiteral("Forbidden");
    case 413:
        return QByteArrayLiteral("Payload Too Large");
    case 431:
        return QByteArrayLiteral("Request Header Fields Too Large");
    default:
        return QByteArrayLiteral("Error");
    }
}

// Follows one connection's bytes beside the HTTP parser, which reads each
// request whole before it is handled: at the end of each request's headers
// the pipeline decides whether the announced body may come. A refused
// request gets its answer at once; the parser is cut off from the
// connection, so that nothing of the body is kept, and the connection is
// closed.
class RequestGate : public QObject
{
public:
    RequestGate(QTcpSocket* socket, QAbstractHttpServer* server, RequestPipeline& pipeline)
        : QObject(socket), m_socket(socket), m_server(server), m_pipeline(pipeline)
    {
        // Connected before the parser's own slot, so that it sees the bytes
        // before the parser takes them.
        connect(socket, &QTcpSocket::readyRead, this, &RequestGate::inspect);
    }

private:
    enum class State { Head, Body, ChunkLine, ChunkData, ChunkEnd, Trailer, Refused };

    void inspect()
    {
        if (m_state == State::Refused) {
            m_discarded += m_socket->readAll().size();
            if (m_bodyLeft >= 0 && m_discarded >= m_bodyLeft)
                m_socket->disconnectFromHost();
            else if (m_discarded > kLingerBytes)
                m_socket->abort();
            return;
        }
        const qint64 available = m_socket->bytesAvailable();
        if (m_state == State::Body && m_remaining >= available) {
            m_remaining -= available;
            if (m_remaining == 0)
                m_state = State::Head;
            return;
        }
        const QByteArray bytes = m_socket->peek(available);
        qsizetype at = 0;
        while (at < bytes.size() && m_state != State::Refused)
            at = step(bytes, at);
    }

    // Takes what the current state needs from bytes[at...]; answers where
    // the rest begins.
    qsizetype step(const QByteArray& bytes, qsizetype at)
    {
        switch (m_state) {
        case State::Head: {
            const qsizetype before = m_pending.size();
            m_pending += bytes.mid(at, kMaxHeadBytes + 4);
            const qsizetype end = m_pending.indexOf("\r\n\r\n", qMax<qsizetype>(0, before - 3));
            if (end < 0 || end > kMaxHeadBytes) {
                if (m_pending.size() > kMaxHeadBytes) {
                    refuse(ApiResponse::error(431, QStringLiteral("HEADERS_TOO_LARGE"),
                                              QStringLiteral("Request headers too large"),
                                              QStringLiteral("请求头过大")));
                }
                return at + (m_pending.size() - before);
            }
            const QByteArray head = m_pending.left(end);
            m_pending.clear();
            const qsizetype next = at + (end + 4 - before);
            beginBody(head, bytes.size() - next);
            return next;
        }
        case State::Body:
        case State::ChunkData:
        case State::ChunkEnd: {
            const qint64 take = qMin<qint64>(m_remaining, bytes.size() - at);
            m_remaining -= take;
            if (m_remaining == 0) {
                if (m_state == State::ChunkData) {
                    m_state = State::ChunkEnd;
                    m_remaining = 2;  // the CRLF after the chunk
                } else {
                    m_state = m_state == State::Body ? State::Head : State::ChunkLine;
                }
            }
            return at + qsizetype(take);
        }
        case State::ChunkLine:
        case State::Trailer: {
            const qsizetype before = m_pending.size();
            m_pending += bytes.mid(at, kMaxLineBytes + 2);
            const qsizetype end = m_pending.indexOf("\r\n", qMax<qsizetype>(0, before - 1));
            if (end < 0 || end > kMaxLineBytes) {
                if (m_pending.size() > kMaxLineBytes)
                    refuse(errors::badRequest(QStringLiteral("Malformed chunked body")));
                return at + (m_pending.size() - before);
            }
            const QByteArray line = m_pending.left(end);
            m_pending.clear();
            if (m_state == State::Trailer) {
                if (line.isEmpty())
                    m_state = State::Head;
            } else {
                bool ok = false;
                const qint64 size = line.split(';').value(0).trimmed().toLongLong(&ok, 16);
                if (!ok || size < 0) {
                    refuse(errors::badRequest(QStringLiteral("Malformed chunked body")));
                } else if (size == 0) {
                    m_state = State::Trailer;
                } else if (size > m_limit - m_seen) {
                    refuse(errors::payloadTooLarge());
                } else {
                    m_seen += size;
                    m_remaining = size;
                    m_state = State::ChunkData;
                }
            }
            return at + (end + 2 - before);
        }
        case State::Refused:
            break;
        }
        return bytes.size();
    }

    // The request's headers are in: the body they announce is admitted or
    // refused. `bodyHere` bytes after the headers have come already.
    void beginBody(const QByteArray& head, qint64 bodyHere)
    {
        QList<QByteArray> lines = head.split('\n');
        while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
            lines.removeFirst();  // blank lines between requests
        if (lines.isEmpty())
            return;
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        QList<QPair<QByteArray, QByteArray>> headers;
        qint64 length = 0;
        bool haveLength = false;
        bool chunked = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray& line = lines.at(i);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            headers.append({name, value});
            if (name == "content-length") {
                bool ok = false;
                const qint64 value64 = value.toLongLong(&ok);
                if (!ok || value64 < 0 || (haveLength && value64 != length)) {
                    refuse(errors::badRequest(QStringLiteral("Header 'Content-Length' is not valid")), 0);
                    return;
                }
                length = value64;
                haveLength = true;
            } else if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
                chunked = true;
            }
        }
        if (!chunked && length == 0)
            return;  // no body: the request goes its normal way
        const QString target = QString::fromLatin1(requestLine.value(1));
        const QString path = QUrl(target).path(QUrl::FullyDecoded);
        const QString method = QString::fromLatin1(requestLine.value(0));
        const RequestPipeline::Admission admission = m_pipeline.admit(method, path, headers, chunked ? 0 : length);
        if (admission.refusal) {
            refuse(*admission.refusal, chunked ? -1 : length - bodyHere);
        } else if (chunked) {
            m_limit = admission.bodyLimit;
            m_seen = 0;
            m_state = State::ChunkLine;
        } else {
            m_remaining = length;
            m_state = State::Body;
        }
    }

    // Answers at once; `bodyLeft` is what remains of the refused body (-1
    // when unknown).
    void refuse(const ApiResponse& response, qint64 bodyLeft = -1)
    {
        m_state = State::Refused;
        m_bodyLeft = bodyLeft;
        disconnect(m_socket, &QTcpSocket::readyRead, m_server, nullptr);
        if (m_socket->isTransactionStarted())
            m_socket->rollbackTransaction();
        m_socket->readAll();
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.httpStatus) + ' ' +
                            reasonPhrase(response.httpStatus) + "\r\nContent-Type: " + response.contentType +
                            "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + response.body;
        m_socket->write(answer);
        m_socket->flush();
        if (m_bodyLeft == 0)
            m_socket->disconnectFromHost();
        else
            QTimer::singleShot(kLingerMs, this, [this] { m_socket->abort(); });
    }

    QTcpSocket* m_socket;
    QAbstractHttpServer* m_server;
    RequestPipeline& m_pipeline;
    State m_state = State::Head;
    QByteArray m_pending;  // a head or line not yet complete
    qint64 m_remaining = 0;
    qint64 m_limit = 0;
    qint64 m_seen = 0;
    qint64 m_discarded = 0;
    qint64 m_bodyLeft = -1;
};

// Sends a file as the body of an answer whose headers are written, a piece
// at a time as the socket takes them, so that what the server holds does not
// grow with the file. A file that ends early ends the connection: its
// announced length cannot be kept.
class FileSender : public QObject
{
public:
    FileSender(QTcpSocket* socket, std::unique_ptr<QFile> file, qint64 length)
        : QObject(socket), m_socket(socket), m_file(std::move(file)), m_left(length)
    {
        connect(socket, &QTcpSocket::bytesWritten, this, &FileSender::fill);
        fill();
    }

private:
    static constexpr qint64 kWindow = 512 * 1024;
    static constexpr qint64 kPiece = 64 * 1024;

    void fill()
    {
        while (m_left > 0 && m_socket->bytesToWrite() < kWindow) {
            const QByteArray piece = m_file->read(qMin(kPiece, m_left));
            if (piece.isEmpty()) {
                qCWarning(lcHttp) << "file of an answer ended early";
                m_left = 0;
                m_socket->abort();
                return;
            }
            m_left -= piece.size();
            m_socket->write(piece);
        }
        if (m_left == 0)
            deleteLater();
    }

    QTcpSocket* m_socket;
    std::unique_ptr<QFile> m_file;
    qint64 m_left;
};

// Gives every accepted connection its gate before the HTTP server sees it.
class GatedTcpServer : public QTcpServer
{
public:
    GatedTcpServer(QAbstractHttpServer* server, RequestPipeline& pipeline)
        : QTcpServer(server), m_server(server), m_pipeline(pipeline)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        new RequestGate(socket, m_server, m_pipeline);
        addPendingConnection(socket);
    }

private:
    QAbstractHttpServer* m_server;
    RequestPipeline& m_pipeline;
};

}  // namespace

QuorHttpServer::QuorHttpServer(RequestPipeline& pipeline, QObject* parent)
    : QAbstractHttpServer(parent), m_pipeline(pipeline)
{
}

quint16 QuorHttpServer::open(const QHostAddress& address, quint16 port)
{
    auto* server = new GatedTcpServer(this, m_pipeline);
    if (!server->listen(address, port)) {
        delete server;
        return 0;
    }
    bind(server);
    return server->serverPort();
}

bool QuorHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QElapsedTimer handling;
    handling.start();
    RawRequest raw;
    raw.method = methodName(request.method());
    raw.path = request.url().path(QUrl::FullyDecoded);
    raw.query = request.query();
    raw.headers = request.headers();
    raw.body = request.body();

    ApiResponse response = m_pipeline.handle(raw);
    // The server's own share of the request (routing, database, the body),
    // in milliseconds, so that a client can tell its time from ours.
    const QByteArray timing =
        QByteArrayLiteral("app;dur=") + QByteArray::number(double(handling.nsecsElapsed()) / 1e6, 'f', 3);

    auto file = std::make_unique<QFile>(response.filePath);
    if (!response.filePath.isEmpty() && !file->open(QIODevice::ReadOnly)) {
        qCWarning(lcHttp) << "file of an answer cannot be read:" << file->errorString();
        file.reset();
        response = errors::fileNotFound();
    }
    const qint64 length = file && file->isOpen() ? file->size() : response.body.size();

    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.httpStatus));
    responder.writeHeader(QByteArrayLiteral("Content-Type"), response.contentType);
    for (const auto& header : response.headers)
        responder.writeHeader(header.first, header.second);
    responder.writeHeader(QByteArrayLiteral("Server-Timing"), timing);
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(length));
    responder.writeBody(response.body);
    if (file && file->isOpen())
        new FileSender(socket, std::move(file), length);
    return true;
}

void QuorHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Never reached: handleRequest answers every request.
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace quorserver
