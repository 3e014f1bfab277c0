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

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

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

// The most a request's head, a chunk-size line may take; the most header
// fields a head may hold (the parser reads no field past its hundredth).
const qsizetype kMaxHeadBytes = 64 * 1024;
const qsizetype kMaxLineBytes = 4 * 1024;
const qsizetype kMaxHeaderFields = 100;
// After a refusal, what the client still sends of the refused body is thrown
// away, up to this much and for this long, before the connection is closed:
// a client that reads its answer only once it has sent its body (as Qt's
// does) then reads the answer instead of a reset. Nothing of it is kept.
const int kLingerMs = 1000;
const qint64 kLingerBytes = 8LL * 1024 * 1024;
// Answers that may wait behind a file still being sent on one connection.
const qsizetype kMaxWaitingAnswers = 64;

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

// A request head read the way Qt HttpServer's parser reads it (request line,
// then header fields, either line end, values continued on lines that begin
// with a space or tab), so that the gate judges the very request that the
// parser then hands on. `certain` is false for anything the two could read
// differently, or that the parser would read as a head without fields.
struct RequestHead
{
    bool certain = false;
    QString method;  // as the handler sees it: "UNKNOWN" for other methods
    QString path;
    QList<QPair<QByteArray, QByteArray>> fields;

    QList<QByteArray> values(const QByteArray& name) const
    {
        QList<QByteArray> found;
        for (const auto& field : fields)
            if (field.first.compare(name, Qt::CaseInsensitive) == 0)
                found.append(field.second);
        return found;
    }
};

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Control bytes other than a tab or a CR LF line end: the parser keeps some
// of them inside values, where the gate would have to guess what they mean.
bool hasStrayControls(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        if (c == '\r' ? (i + 1 >= bytes.size() || bytes[i + 1] != '\n')
                      : ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f))
            return true;
    }
    return false;
}

QString handlerMethod(QByteArrayView method)
{
    static const char* const known[] = {"GET", "PUT", "DELETE", "POST", "HEAD", "OPTIONS", "PATCH"};
    for (const char* name : known)
        if (method == name)
            return QString::fromLatin1(name);
    return QStringLiteral("UNKNOWN");
}

// `requestLine` without its line end; `fieldBlock` is everything after the
// request line up to and with the blank line that ends the head.
RequestHead readRequestHead(QByteArrayView requestLine, QByteArrayView fieldBlock)
{
    RequestHead head;
    if (hasStrayControls(requestLine) || hasStrayControls(fieldBlock))
        return head;

    // Method, target and protocol, apart by one or more spaces.
    qsizetype i = requestLine.indexOf(' ');
    if (i <= 0)
        return head;
    const QByteArrayView method = requestLine.first(i);
    while (i < requestLine.size() && requestLine[i] == ' ')
        ++i;
    qsizetype j = requestLine.indexOf(' ', i);
    if (j < 0)
        return head;
    const QByteArrayView target = requestLine.sliced(i, j - i);
    i = j;
    while (i < requestLine.size() && requestLine[i] == ' ')
        ++i;
    if (i >= requestLine.size())
        return head;
    j = requestLine.indexOf(' ', i);
    const QByteArrayView protocol = j < 0 ? requestLine.sliced(i) : requestLine.sliced(i, j - i);
    if (protocol.size() != 8 || !protocol.startsWith("HTTP"))
        return head;

    // The fields. The block ends in its blank line; a block that begins
    // with a space or tab, a line without a colon, a name that is not a
    // token or a hundred-and-first field make the parser drop every field,
    // and with them any body the head announces.
    QByteArrayView block = fieldBlock;
    if (block.startsWith(' ') || block.startsWith('\t') || !block.endsWith('\n'))
        return head;
    while (const int tail = block.endsWith("\n\r\n") ? 2 : block.endsWith("\n\n") ? 1 : 0)
        block.chop(tail);
    if (block == "\r\n" || block == "\n")
        block = {};
    while (!block.isEmpty()) {
        const qsizetype colon = block.indexOf(':');
        if (colon <= 0 || head.fields.size() >= kMaxHeaderFields)
            return head;
        const QByteArrayView name = block.first(colon);
        if (!std::all_of(name.begin(), name.end(), isTokenChar))
            return head;
        block = block.sliced(colon + 1);
        QByteArray value;
        do {
            const qsizetype end = block.indexOf('\n');
            if (end < 0)
                return head;
            const QByteArrayView line = block.first(end).trimmed();
            if (!line.isEmpty())
                value += (value.isEmpty() ? QByteArray() : QByteArray(" ")) + line.toByteArray();
            block = block.sliced(end + 1);
        } while (block.startsWith(' ') || block.startsWith('\t'));
        head.fields.append({name.toByteArray(), value});
    }

    // The path as the handler reads it from the request's URL, which takes
    // its authority from the Host field.
    const QList<QByteArray> hosts = head.values("host");
    if (hosts.size() > 1)
        return head;
    QUrl url = QUrl::fromEncoded(target.toByteArray());
    const QByteArray host = hosts.value(0);
    if (!host.isEmpty())
        url.setAuthority(QString::fromUtf8(host));
    if (url.scheme().isEmpty())
        url.setScheme(QStringLiteral("http"));
    if (url.host().isEmpty())
        url.setHost(QStringLiteral("127.0.0.1"));
    head.method = handlerMethod(method);
    head.path = url.path(QUrl::FullyDecoded);
    head.certain = true;
    return head;
}

// A chunk-size line without its CR LF: hexadecimal digits, then perhaps
// extensions after ';'. Answers -1 for anything else.
qint64 chunkSize(QByteArrayView line)
{
    const qsizetype semicolon = line.indexOf(';');
    const QByteArrayView digits = (semicolon < 0 ? line : line.first(semicolon)).trimmed();
    if (digits.isEmpty() || digits.size() > 15)
        return -1;
    qint64 size = 0;
    for (const char c : digits) {
        const int digit = QByteArrayView("0123456789abcdef").indexOf(char(c | 0x20));
        if (digit < 0 || !isxdigit(uchar(c)))
            return -1;
        size = size * 16 + digit;
    }
    return size;
}

// What one connection still has to send, in request order: an answer whose
// file is still going out holds back every answer after it, and a refusal
// goes out after the answers before it.
class AnswerQueue : public QObject
{
public:
    struct Answer
    {
        std::optional<QHttpServerResponder> responder;
        ApiResponse response;
        QByteArray timing;
        std::unique_ptr<QFile> file;
        qint64 length = 0;
        QByteArray raw;                 // a whole answer written as it stands
        std::function<void()> written;  // after `raw` went to the socket
    };

    static AnswerQueue* of(QTcpSocket* socket)
    {
        // Found by name: the class has no meta-object of its own.
        QObject* queue = socket->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        return queue ? static_cast<AnswerQueue*>(queue) : new AnswerQueue(socket);
    }

    void post(Answer answer)
    {
        if (m_waiting.size() >= kMaxWaitingAnswers) {
            qCWarning(lcHttp) << "too many answers wait behind a file; the connection is closed";
            m_socket->abort();
            return;
        }
        m_waiting.push_back(std::move(answer));
        sendWaiting();
    }

private:
    static constexpr const char* kName = "quorserver-answers";

    explicit AnswerQueue(QTcpSocket* socket) : QObject(socket), m_socket(socket)
    {
        setObjectName(QLatin1String(kName));
    }

    void sendWaiting()
    {
        if (m_draining)
            return;
        m_draining = true;
        while (!m_sendingFile && !m_waiting.empty()) {
            Answer answer = std::move(m_waiting.front());
            m_waiting.pop_front();
            write(answer);
        }
        m_draining = false;
    }

    void write(Answer& answer);

    QTcpSocket* m_socket;
    std::deque<Answer> m_waiting;
    bool m_sendingFile = false;
    bool m_draining = false;
};

// Sends a file as the body of an answer whose headers are written, a piece
// at a time as the socket takes them, so that what the server holds does not
// grow with the file. A file that ends early ends the connection: its
// announced length cannot be kept.
class FileSender : public QObject
{
public:
    FileSender(QTcpSocket* socket, std::unique_ptr<QFile> file, qint64 length, std::function<void()> done)
        : QObject(socket), m_socket(socket), m_file(std::move(file)), m_left(length), m_done(std::move(done))
    {
        connect(socket, &QTcpSocket::bytesWritten, this, &FileSender::fill);
    }

    void fill()
    {
        while (m_left > 0 && m_socket->bytesToWrite() < kWindow) {
            const QByteArray piece = m_file->read(qMin(kPiece, m_left));
            if (piece.isEmpty()) {
                qCWarning(lcHttp) << "file of an answer ended early";
                m_left = -1;
                m_socket->abort();
                return;
            }
            m_left -= piece.size();
            m_socket->write(piece);
        }
        if (m_left == 0) {
            m_left = -1;
            disconnect(m_socket, nullptr, this, nullptr);
            deleteLater();
            m_done();
        }
    }

private:
    static constexpr qint64 kWindow = 512 * 1024;
    static constexpr qint64 kPiece = 64 * 1024;

    QTcpSocket* m_socket;
    std::unique_ptr<QFile> m_file;
    qint64 m_left;  // -1 once done
    std::function<void()> m_done;
};

void AnswerQueue::write(Answer& answer)
{
    if (!answer.responder) {
        m_socket->write(answer.raw);
        m_socket->flush();
        if (answer.written)
            answer.written();
        return;
    }
    QHttpServerResponder& responder = *answer.responder;
    const ApiResponse& response = answer.response;
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.httpStatus));
    responder.writeHeader(QByteArrayLiteral("Content-Type"), response.contentType);
    for (const auto& header : response.headers)
        responder.writeHeader(header.first, header.second);
    responder.writeHeader(QByteArrayLiteral("Server-Timing"), answer.timing);
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(answer.length));
    responder.writeBody(response.body);
    if (answer.file) {
        m_sendingFile = true;
        auto* sender = new FileSender(m_socket, std::move(answer.file), answer.length, [this] {
            m_sendingFile = false;
            sendWaiting();
        });
        sender->fill();
    }
}

// Follows one connection's bytes beside the HTTP parser, which reads each
// request whole before it is handled: at the end of each request's head the
// pipeline decides whether the announced body may come. The gate reads heads
// and chunked bodies exactly as the parser does, and refuses (400) whatever
// the two could read differently. A refused request gets its answer after
// the answers to the requests before it; the parser is then cut off from the
// connection, so that nothing of the body is kept, and the connection is
// closed.
//
// The parser takes one request each time the socket signals bytes, and
// signals again itself for what is left: the gate looks only at bytes it has
// not seen, and tells what the parser has taken by what it leaves.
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

    // Connected once the parser's slot is: runs after it.
    void followParser()
    {
        connect(m_socket, &QTcpSocket::readyRead, this, &RequestGate::afterParser);
    }

private:
    enum class State { Head, Body, ChunkLine, ChunkData, ChunkEnd, LastChunkEnd, Refused };

    void inspect()
    {
        if (m_state == State::Refused) {
            if (m_deferred) {
                // The parser has yet to answer the requests before the
                // refused one; what comes meanwhile waits unread, up to a
                // point.
                m_unreadSeen = m_socket->bytesAvailable();
                if (m_unreadSeen > kLingerBytes)
                    cutOff();
                return;
            }
            m_discarded += m_socket->readAll().size();
            if (m_answered && m_bodyLeft >= 0 && m_discarded >= m_bodyLeft)
                m_socket->disconnectFromHost();
            else if (m_discarded > kLingerBytes)
                m_socket->abort();
            return;
        }
        const qint64 available = m_socket->bytesAvailable();
        const qint64 seen = qMin(m_unreadSeen, available);
        m_unreadSeen = available;
        if (m_state == State::Body && m_remaining >= available - seen) {
            m_remaining -= available - seen;
            if (m_remaining == 0)
                enterHead(available);
            return;
        }
        if (seen == available)
            return;  // the parser's own signal for what it left
        const QByteArray bytes = m_socket->peek(available);
        qsizetype at = qsizetype(seen);
        while (at < bytes.size() && m_state != State::Refused)
            at = step(bytes, at);
    }

    // What the parser took is what it left of the bytes the gate saw.
    void afterParser()
    {
        const qint64 left = m_socket->bytesAvailable();
        if (m_state == State::Refused && !m_deferred)
            return;
        m_taken += m_unreadSeen - left;
        m_unreadSeen = left;
        if (m_deferred && m_taken >= m_requestBegin)
            cutOff();
    }

    // The next request begins at bytes[at] of those peeked.
    void enterHead(qint64 at)
    {
        m_state = State::Head;
        m_requestBegin = m_taken + at;
    }

    void refuseMalformed(const QString& what)
    {
        refuse(errors::badRequest(what));
    }

    // Takes what the current state needs from bytes[at...]; answers where
    // the rest begins.
    qsizetype step(const QByteArray& bytes, qsizetype at)
    {
        switch (m_state) {
        case State::Head:
            return readHead(bytes, at);
        case State::Body:
        case State::ChunkData: {
            const qint64 take = qMin<qint64>(m_remaining, bytes.size() - at);
            m_remaining -= take;
            if (m_remaining == 0) {
                if (m_state == State::ChunkData) {
                    m_state = State::ChunkEnd;
                    m_pending.clear();
                } else {
                    enterHead(at + take);
                }
            }
            return at + qsizetype(take);
        }
        case State::ChunkEnd:
        case State::LastChunkEnd: {
            // Exactly a CR LF: the parser takes whatever two bytes come
            // here as one, and would read anything else as the next request.
            const char c = bytes.at(at);
            if (c != (m_pending.isEmpty() ? '\r' : '\n')) {
                refuseMalformed(QStringLiteral("Malformed chunked body"));
                return bytes.size();
            }
            m_pending += c;
            if (m_pending.size() == 2) {
                m_pending.clear();
                if (m_state == State::ChunkEnd)
                    m_state = State::ChunkLine;
                else
                    enterHead(at + 1);
            }
            return at + 1;
        }
        case State::ChunkLine: {
            // A chunk-size line ends in CR LF, which the parser looks for;
            // a bare LF or CR in it would be read apart.
            qsizetype i = at;
            for (; i < bytes.size(); ++i) {
                const char c = bytes.at(i);
                if (c == '\n' && m_pending.endsWith('\r'))
                    break;
                if (c == '\n' || m_pending.endsWith('\r') || m_pending.size() >= kMaxLineBytes) {
                    refuseMalformed(QStringLiteral("Malformed chunked body"));
                    return bytes.size();
                }
                m_pending += c;
            }
            if (i == bytes.size())
                return i;
            m_pending.chop(1);
            const qint64 size = chunkSize(m_pending);
            m_pending.clear();
            if (size < 0) {
                refuseMalformed(QStringLiteral("Malformed chunked body"));
            } else if (size == 0) {
                // No trailer: the parser reads none.
                m_state = State::LastChunkEnd;
            } else if (size > m_limit - m_seen) {
                refuse(errors::payloadTooLarge());
            } else {
                m_seen += size;
                m_remaining = size;
                m_state = State::ChunkData;
            }
            return i + 1;
        }
        case State::Refused:
            break;
        }
        return bytes.size();
    }

    // The head, as the parser finds its end: blank lines and white space
    // before the request line are skipped; the request line ends at LF; the
    // fields end with an empty line, in CR LF or LF, or at once with no
    // fields at all.
    qsizetype readHead(const QByteArray& bytes, qsizetype at)
    {
        for (qsizetype i = at; i < bytes.size(); ++i) {
            const char c = bytes.at(i);
            if (m_pending.isEmpty() && (c == '\v' || c == '\n' || c == '\r' || c == ' ' || c == '\t'))
                continue;
            if (m_pending.size() >= kMaxHeadBytes) {
                refuse(ApiResponse::error(431, QStringLiteral("HEADERS_TOO_LARGE"),
                                          QStringLiteral("Request headers too large"),
                                          QStringLiteral("请求头过大")));
                return bytes.size();
            }
            m_pending += c;
            if (c != '\n')
                continue;
            if (m_fieldsStart < 0) {
                m_fieldsStart = m_pending.size();
                continue;
            }
            const QByteArrayView fields = QByteArrayView(m_pending).sliced(m_fieldsStart);
            if (fields == "\n" || fields == "\r\n" || fields.endsWith("\n\n") || fields.endsWith("\n\r\n")) {
                QByteArrayView requestLine = QByteArrayView(m_pending).first(m_fieldsStart - 1);
                if (requestLine.endsWith('\r'))
                    requestLine.chop(1);
                const RequestHead head = readRequestHead(requestLine, fields);
                m_pending.clear();
                m_fieldsStart = -1;
                beginBody(head, bytes.size() - (i + 1));
                if (m_state == State::Head)
                    enterHead(i + 1);
                return i + 1;
            }
        }
        return bytes.size();
    }

    // The request's head is in: the body it announces is admitted or
    // refused. `bodyHere` bytes after the head have come already.
    void beginBody(const RequestHead& head, qint64 bodyHere)
    {
        if (!head.certain) {
            refuseMalformed(QStringLiteral("Malformed request head"));
            return;
        }
        const QList<QByteArray> lengths = head.values("content-length");
        const QList<QByteArray> encodings = head.values("transfer-encoding");
        qint64 length = 0;
        for (const QByteArray& value : lengths) {
            bool ok = value.size() <= 18 && std::all_of(value.begin(), value.end(), [](char c) {
                return c >= '0' && c <= '9';
            });
            const qint64 value64 = ok ? value.toLongLong(&ok) : -1;
            if (!ok || (value != lengths.first())) {
                refuse(errors::badRequest(QStringLiteral("Header 'Content-Length' is not valid")));
                return;
            }
            length = value64;
        }
        // The parser reads a body as chunked when any of its encodings names
        // "chunked", and then ignores a length: only a lone "chunked"
        // without a length is read the same by everyone.
        if (!encodings.isEmpty() &&
            (encodings.size() > 1 || encodings.first().compare("chunked", Qt::CaseInsensitive) != 0 ||
             !lengths.isEmpty())) {
            refuse(errors::badRequest(QStringLiteral("Header 'Transfer-Encoding' is not valid")));
            return;
        }
        const bool chunked = !encodings.isEmpty();
        if (!chunked && length == 0)
            return;  // no body: the request goes its normal way
        const RequestPipeline::Admission admission =
            m_pipeline.admit(head.method, head.path, head.fields, chunked ? 0 : length);
        if (admission.refusal) {
            refuse(*admission.refusal, chunked ? -1 : qMax<qint64>(0, length - bodyHere));
        } else if (chunked) {
            m_limit = admission.bodyLimit;
            m_seen = 0;
            m_state = State::ChunkLine;
        } else {
            m_remaining = length;
            m_state = State::Body;
        }
    }

    // Answers after the answers before it; `bodyLeft` is what remains of
    // the refused body (-1 when unknown). While the parser has requests
    // before the refused one still to read, it goes on until it reaches it.
    void refuse(const ApiResponse& response, qint64 bodyLeft = -1)
    {
        m_state = State::Refused;
        m_bodyLeft = bodyLeft;
        m_refusal = response;
        m_deferred = m_requestBegin > m_taken;
        if (!m_deferred)
            cutOff();
    }

    void cutOff()
    {
        m_deferred = false;
        const ApiResponse& response = m_refusal;
        disconnect(m_socket, &QTcpSocket::readyRead, m_server, nullptr);
        if (m_socket->isTransactionStarted())
            m_socket->rollbackTransaction();
        m_socket->readAll();
        AnswerQueue::Answer answer;
        answer.raw = "HTTP/1.1 " + QByteArray::number(response.httpStatus) + ' ' +
                     reasonPhrase(response.httpStatus) + "\r\nContent-Type: " + response.contentType +
                     "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                     "\r\nConnection: close\r\n\r\n" + response.body;
        answer.written = [this] {
            m_answered = true;
            if (m_bodyLeft == 0 || (m_bodyLeft > 0 && m_discarded >= m_bodyLeft))
                m_socket->disconnectFromHost();
            else
                QTimer::singleShot(kLingerMs, this, [this] { m_socket->abort(); });
        };
        AnswerQueue::of(m_socket)->post(std::move(answer));
    }

    QTcpSocket* m_socket;
    QAbstractHttpServer* m_server;
    RequestPipeline& m_pipeline;
    State m_state = State::Head;
    QByteArray m_pending;         // a head, line or line end not yet complete
    qsizetype m_fieldsStart = -1;  // where the head's fields begin in m_pending
    qint64 m_remaining = 0;
    qint64 m_limit = 0;
    qint64 m_seen = 0;
    qint64 m_discarded = 0;
    qint64 m_bodyLeft = -1;
    bool m_answered = false;
    // Bytes at the front of the socket's unread bytes that the gate has
    // seen; bytes the parser has taken since the connection began; where
    // the current request began, counted the same way.
    qint64 m_unreadSeen = 0;
    qint64 m_taken = 0;
    qint64 m_requestBegin = 0;
    ApiResponse m_refusal;
    bool m_deferred = false;  // refused, but not yet cut off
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
        auto* gate = new RequestGate(socket, m_server, m_pipeline);
        addPendingConnection(socket);  // the HTTP server connects its parser here
        gate->followParser();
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
    AnswerQueue::Answer answer;
    answer.length = file && file->isOpen() ? file->size() : response.body.size();
    if (file && file->isOpen())
        answer.file = std::move(file);
    answer.responder.emplace(makeResponder(request, socket));
    answer.response = std::move(response);
    answer.timing = timing;
    // A file of an earlier answer may still be going out on this connection.
    AnswerQueue::of(socket)->post(std::move(answer));
    return true;
}

void QuorHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Never reached: handleRequest answers every request.
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace quorserver
