// Phone proxy throughput: a 100 MB framed upload and a 100 MB framed
// response through ProxyServer and HttpHandler over loopback, with the
// proxy's memory growth. Three processes: this one runs the proxy; a child
// plays a plain HTTP server (reads uploads, serves downloads); another child
// plays the phone with the framed protocol. Prints MB/s of each transfer and
// the proxy's peak resident memory above its start.

#include "usbproxy/HttpHandler.h"
#include "usbproxy/ProxyServer.h"
#include "usbproxy/Sha256Digest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <cstdio>

namespace {

// Shared by the three roles, which are one program: the server child sends this many bytes, the
// phone child uploads and expects this many, and the parent works out the rates from it.
constexpr qint64 kSize = 100LL * 1024 * 1024;

// Reads one figure in kB from Linux's status file of this process, or -1 when the file or the key
// is not there. The key needs its colon: from "VmRSS:   5120 kB" the text after the key is trimmed
// to "5120 kB", and its first word gives 5120.
qint64 statusKb(const char* key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Bytes (offset + i) % 251, cut from one pattern made once.
QByteArray chunkOf(qint64 offset, qint64 size)
{
    static const QByteArray pattern = [] {
        // The extra 251 bytes leave room for the starting shift. A shift of at most 250 plus a
        // piece of 256 KiB still lies inside the pattern, so callers may ask for up to 256 KiB at
        // a time.
        QByteArray bytes(256 * 1024 + 251, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i % 251);
        return bytes;
    }();
    // The pattern repeats after 251 bytes, so only the remainder of the offset matters: offset 300
    // starts at byte value 49, as 300 - 251 = 49.
    return pattern.mid(offset % 251, size);
}

// ---- the HTTP server child ------------------------------------------------

int runServer()
{
    // Port 0 lets the system choose a free port, which the parent learns from the line printed
    // below.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    std::printf("%d\n", server.serverPort());
    // Standard output is a pipe here and is buffered in blocks; without the flush the port would
    // stay in the buffer while the parent waits for it.
    std::fflush(stdout);
    QObject::connect(&server, &QTcpServer::newConnection, [&server]() {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            // State of one connection, shared by the callbacks of its socket and freed with them.
            // `remaining` is -1 until the request head is complete, then the body bytes still to
            // come; `toSend` stays 0 unless the request is a GET.
            auto buffer = std::make_shared<QByteArray>();
            auto remaining = std::make_shared<qint64>(-1);
            auto toSend = std::make_shared<qint64>(0);
            auto sent = std::make_shared<qint64>(0);
            // Tops up the socket's queue to about 1 MiB and returns. bytesWritten calls it again
            // as data leaves, so the 100 MB never sit in this process at once.
            auto refill = [socket, toSend, sent]() {
                while (*sent < *toSend && socket->bytesToWrite() < 1024 * 1024) {
                    const qint64 n = std::min<qint64>(256 * 1024, *toSend - *sent);
                    socket->write(chunkOf(*sent, n));
                    *sent += n;
                }
                // Closes after the last byte has left the queue. The test of toSend keeps upload
                // connections, which also report written bytes, from being closed here.
                if (*toSend > 0 && *sent == *toSend && socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, refill);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, remaining, toSend, refill]() {
                if (*remaining < 0) {
                    *buffer += socket->readAll();
                    // The head may arrive in several pieces. Without the blank line the bytes stay
                    // in the buffer and the next readyRead continues.
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    // Body bytes that came along with the head count too: with a length of 1000
                    // and 200 bytes here, 800 remain.
                    const QByteArray rest = buffer->mid(end + 4);
                    buffer->clear();
                    qint64 length = 0;
                    for (const QByteArray& line : head.split('\n')) {
                        // Header names are compared in lower case; 15 is the length of
                        // "content-length:".
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    }
                    if (head.startsWith("GET")) {
                        *toSend = kSize;
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                                      + QByteArray::number(kSize) + "\r\nConnection: close\r\n\r\n");
                        refill();
                        return;
                    }
                    *remaining = length - rest.size();
                } else {
                    *remaining -= socket->readAll().size();
                }
                // Reached from both branches, so a body that arrived together with its head is
                // answered at once. The body is counted and dropped, not stored.
                if (*remaining == 0) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    socket->disconnectFromHost();
                }
            });
        }
    });
    // Runs until the parent kills this process.
    return QCoreApplication::exec();
}

// ---- the phone child ------------------------------------------------------

struct Frame
{
    // Tells the exchanges on the one connection apart: 0 for the handshake, 7 for the upload, 9
    // for the download.
    quint32 id = 0;
    QJsonObject meta;
    QByteArray body;
};

// A blocking client for the framed protocol. The phone child runs no event loop, so queued data is
// moved by the explicit flush and waitFor calls. Received bytes gather in m_buffer, from which
// take() cuts whole frames for next(), which waits, and poll(), which does not.
class Phone
{
public:
    bool connect(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        return m_socket.waitForConnected(5000);
    }
    void send(quint32 id, const QJsonObject& meta, const QByteArray& body = {})
    {
        const QByteArray metaBytes = QJsonDocument(meta).toJson(QJsonDocument::Compact);
        QByteArray out;
        out.resize(12);
        // The length leaves out its own four bytes. 50 bytes of meta and 32768 of body give 8 + 50
        // + 32768 = 32826, and 32830 bytes on the wire. The three numbers are big-endian.
        qToBigEndian<quint32>(quint32(8 + metaBytes.size() + body.size()), out.data());
        qToBigEndian<quint32>(id, out.data() + 4);
        qToBigEndian<quint32>(quint32(metaBytes.size()), out.data() + 8);
        m_socket.write(out + metaBytes + body);
        // write() only queues. Waiting here while more than 4 MiB are queued keeps the upload from
        // piling up in memory.
        while (m_socket.bytesToWrite() > 4 * 1024 * 1024)
            m_socket.waitForBytesWritten(1000);
    }
    // The next frame other than a heartbeat; false on time-out.
    bool next(Frame& frame, int timeoutMs = 30000)
    {
        for (;;) {
            // The buffer is tried first, as one read may have brought several frames. The time-out
            // below applies to each wait, so incoming data starts it afresh.
            if (take(frame))
                return true;
            m_socket.flush();
            if (!m_socket.waitForReadyRead(timeoutMs))
                return false;
            m_buffer += m_socket.readAll();
        }
    }
    bool poll(Frame& frame)
    {
        m_buffer += m_socket.readAll();
        return take(frame);
    }
    void flush() { m_socket.flush(); }

private:
    bool take(Frame& frame)
    {
        while (m_buffer.size() >= 12) {
            const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
            // An incomplete frame stays in the buffer untouched until more bytes have arrived.
            if (m_buffer.size() < qint64(length) + 4)
                return false;
            const quint32 metaLength = qFromBigEndian<quint32>(m_buffer.constData() + 8);
            frame.id = qFromBigEndian<quint32>(m_buffer.constData() + 4);
            frame.meta = QJsonDocument::fromJson(m_buffer.mid(12, metaLength)).object();
            frame.body = m_buffer.mid(12 + metaLength, length - 8 - metaLength);
            // Removed before the heartbeat test, so a skipped heartbeat is used up as well.
            // `frame` has been overwritten by then, even if the call goes on to return false.
            m_buffer.remove(0, length + 4);
            if (frame.meta.value("type").toString() == QLatin1String("response")
                && frame.meta.value("headers").toObject().contains("X-Heartbeat"))
                continue;
            return true;
        }
        return false;
    }
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

const QString kNonce = QStringLiteral("bench");

// Type and nonce are inserted last and replace fields of the same name in `extra`.
QJsonObject meta(const QString& type, const QJsonObject& extra = {})
{
    QJsonObject object = extra;
    object.insert("type", type);
    object.insert("nonce", kNonce);
    return object;
}

// Reads a response stream to its end, granting credit as it is consumed.
qint64 readResponse(Phone& phone, quint32 id, Frame first)
{
    Frame frame = first;
    // Frames ahead of "begin", such as late credits of the upload, are passed over. An empty first
    // frame simply makes the loop read.
    while (frame.meta.value("type").toString() != QLatin1String("begin")) {
        if (!phone.next(frame))
            return -1;
    }
    qint64 received = 0;
    // Credit is an absolute offset in the response, not an amount to add. The sender may go up to
    // 256 KiB before the next grant.
    qint64 granted = 262144;
    phone.send(id, meta("credit", {{"direction", "response"}, {"limitOffset", QString::number(granted)}}));
    for (;;) {
        if (!phone.next(frame))
            return -1;
        const QString type = frame.meta.value("type").toString();
        if (type == QLatin1String("end"))
            return received;
        if (type != QLatin1String("data"))
            return -1;
        received += frame.body.size();
        // Renews when half the window or less is left: at 131072 bytes received the limit rises
        // from 262144 to 393216.
        if (granted - received <= 131072) {
            granted = received + 262144;
            phone.send(id, meta("credit", {{"direction", "response"}, {"limitOffset", QString::number(granted)}}));
            // Sent at once, because next() does not flush while it still finds whole frames in the
            // buffer.
            phone.flush();
        }
    }
}

// Handshake, upload, download, in that order on one connection. The exit code names the step that
// failed, and the parent prints it.
int runPhone(quint16 port)
{
    Phone phone;
    if (!phone.connect(port))
        return 1;
    Frame frame;
    phone.send(0, meta("hello", {{"version", 1}, {"features", QJsonArray{"framed-upload-1"}}}));
    if (!phone.next(frame) || frame.meta.value("type") != QJsonValue("hello_ack"))
        return 2;
    phone.send(0, meta("hello_confirm"));
    if (!phone.next(frame))
        return 3;

    // Upload.
    QElapsedTimer clock;
    clock.start();
    phone.send(7, meta("begin", {{"direction", "request"},
                                 {"totalLength", QString::number(kSize)},
                                 {"method", "POST"},
                                 {"url", "/upload"}}));
    Sha256Digest hash;
    qint64 sent = 0;
    // Nothing may be sent before the first credit has raised this.
    qint64 limit = 0;
    while (sent < kSize) {
        // Takes in the frames that are already there and, once the credit is used up, blocks for
        // more. The limit only grows, so a smaller credit that comes late has no effect.
        while (phone.poll(frame) || sent >= limit) {
            if (sent >= limit && frame.meta.value("type").toString() != QLatin1String("credit")) {
                if (!phone.next(frame))
                    return 4;
            }
            if (frame.meta.value("type").toString() == QLatin1String("credit"))
                limit = std::max(limit, frame.meta.value("limitOffset").toString().toLongLong());
            // Without the reset a credit already handled would look new on the next pass, and the
            // loop would spin instead of waiting in next().
            frame = Frame();
        }
        // At least 1 here, since the inner loop ends only with credit left and the outer one with
        // bytes left. The hash takes the chunks in sending order, to match the digest in the "end"
        // frame.
        const qint64 n = std::min<qint64>({32768, limit - sent, kSize - sent});
        const QByteArray chunk = chunkOf(sent, n);
        hash.addData(chunk);
        phone.send(7, meta("data", {{"direction", "request"}, {"offset", QString::number(sent)}}), chunk);
        sent += n;
    }
    phone.send(7, meta("end", {{"direction", "request"},
                               {"totalLength", QString::number(kSize)},
                               {"sha256", QString::fromLatin1(hash.hexResult())}}));
    phone.flush();
    // Only says that the body was handed to the socket; the upload figure proper runs on until the
    // server's answer has been read to its end.
    const double sendingSeconds = clock.nsecsElapsed() / 1e9;
    if (readResponse(phone, 7, Frame()) < 0)
        return 5;
    const double uploadSeconds = clock.nsecsElapsed() / 1e9;
    // Goes to standard error because the parent reads standard output as exactly two numbers.
    std::fprintf(stderr, "upload: body sent after %.2f s, forwarded and answered after %.2f s\n", sendingSeconds,
                 uploadSeconds);

    // Download: a legacy request frame that asks for a framed response.
    clock.restart();
    // Built without meta(), so it carries no nonce, and it is complete in one frame without
    // "begin" or "end".
    const QJsonObject request{{"type", "request"}, {"method", "GET"}, {"url", "/download"},
                              {"framedResponse", true}, {"headers", QJsonObject{}}};
    phone.send(9, request);
    phone.flush();
    const qint64 received = readResponse(phone, 9, Frame());
    const double downloadSeconds = clock.nsecsElapsed() / 1e9;
    if (received != kSize)
        return 6;
    std::printf("%.3f %.3f\n", uploadSeconds, downloadSeconds);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Created before the roles branch off, as the server child runs this application's event loop
    // and the parent needs its file path to start the children.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--server"))
        return runServer();
    if (args.value(1) == QLatin1String("--phone"))
        return runPhone(quint16(args.value(2).toUInt()));

    QProcess server;
    server.start(app.applicationFilePath(), {QStringLiteral("--server")});
    // The first output of the server child is its port, so waiting for it also ensures that the
    // child is listening.
    if (!server.waitForStarted() || !server.waitForReadyRead(5000)) {
        std::fprintf(stderr, "server did not start\n");
        return 1;
    }
    const quint16 serverPort = quint16(server.readLine().trimmed().toUInt());

    // Declared before the proxy, which is given its address, and therefore destroyed after it.
    HttpHandler handler;
    handler.setServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort));
    ProxyServer proxy;
    proxy.setHttpHandler(&handler);
    if (!proxy.start(0)) {
        std::fprintf(stderr, "proxy did not start\n");
        return 1;
    }
    qSetMessagePattern(QString());
    // Debug messages are dropped during the transfers; those let through go to standard error,
    // apart from the results.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type >= QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // Taken with the proxy already listening but before the phone exists, so the growth covers the
    // transfers and not the start-up.
    const qint64 baseKb = statusKb("VmRSS:");

    QProcess phone;
    phone.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Connected before the start, so the end of the child cannot be missed. The event loop below
    // is what drives the proxy, and it ends with the phone.
    QObject::connect(&phone, &QProcess::finished, &app, [&app]() { app.quit(); });
    phone.start(app.applicationFilePath(), {QStringLiteral("--phone"), QString::number(proxy.port())});
    app.exec();
    // VmHWM is the highest resident size the process has reached, so one reading after the
    // transfers is enough.
    const qint64 peakKb = statusKb("VmHWM:");
    server.kill();
    server.waitForFinished();

    const QList<QByteArray> figures = phone.readAllStandardOutput().trimmed().split(' ');
    // Empty output splits into one element, not two, so a phone that printed nothing is caught
    // before figures[1] is read.
    if (phone.exitCode() != 0 || figures.size() != 2) {
        std::fprintf(stderr, "phone failed with code %d\n", phone.exitCode());
        return 1;
    }
    // This is 100, so a transfer of 0.5 s is reported as 200 MB/s.
    const double mb = double(kSize) / (1024.0 * 1024.0);
    std::printf("framed upload   100 MB: %.2f s, %.1f MB/s\n", figures[0].toDouble(), mb / figures[0].toDouble());
    std::printf("framed response 100 MB: %.2f s, %.1f MB/s\n", figures[1].toDouble(), mb / figures[1].toDouble());
    std::printf("proxy resident memory: start %.1f MB, peak %.1f MB, growth %.1f MB\n", baseKb / 1024.0,
                peakKb / 1024.0, (peakKb - baseKb) / 1024.0);
    return 0;
}
