#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QTcpSocket>
#include <QTest>

namespace tessara::test {

// One HTTP exchange on a plain socket, for what a client library would not
// send or would hold in memory: headers without the body they announce,
// encoded path parts, downloads far larger than the test should keep.
struct RawHttpAnswer
{
    int status = 0;  // 0 without an answer
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;           // only when kept
    qint64 bodyBytes = 0;      // what arrived after the headers
    bool closedByServer = false;
    qint64 elapsedMs = 0;      // until the answer was complete, or the socket closed when waited for
    qint64 answeredMs = -1;    // until the answer was complete; -1 when it never was

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& header : headers)
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                return header.second;
        return QByteArray();
    }
    qint64 contentLength() const
    {
        bool ok = false;
        const qint64 length = header("Content-Length").toLongLong(&ok);
        return ok ? length : -1;
    }
};

// Sends the bytes to 127.0.0.1:port, then reads the answer: its headers and
// as much of its body as its length says; waits for the server to close the
// connection when asked (or when the answer has no length).
inline RawHttpAnswer rawHttp(quint16 port, const QByteArray& request, int timeoutMs = 10000, bool keepBody = true,
                             bool waitForClose = false)
{
    RawHttpAnswer answer;
    QTcpSocket socket;
    QElapsedTimer clock;
    clock.start();
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return answer;
    socket.write(request);
    QByteArray head;
    bool haveHead = false;
    const auto complete = [&] {
        return haveHead && !waitForClose && answer.contentLength() >= 0 && answer.bodyBytes >= answer.contentLength();
    };
    const auto noteAnswered = [&] {
        if (answer.answeredMs < 0 && haveHead && answer.contentLength() >= 0 && answer.bodyBytes >= answer.contentLength())
            answer.answeredMs = clock.elapsed();
    };
    while (!complete() && clock.elapsed() < timeoutMs) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(50)) {
            if (socket.state() != QAbstractSocket::ConnectedState) {
                answer.closedByServer = true;
                break;
            }
            continue;
        }
        const QByteArray bytes = socket.read(1 << 20);
        if (haveHead) {
            answer.bodyBytes += bytes.size();
            if (keepBody)
                answer.body += bytes;
            noteAnswered();
            continue;
        }
        head += bytes;
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        haveHead = true;
        const QList<QByteArray> lines = head.left(end).split('\n');
        const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
        answer.status = statusLine.value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines.at(i).indexOf(':');
            if (colon > 0)
                answer.headers.append({lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
        }
        const QByteArray rest = head.mid(end + 4);
        answer.bodyBytes = rest.size();
        if (keepBody)
            answer.body = rest;
        noteAnswered();
    }
    answer.elapsedMs = clock.elapsed();
    if (!answer.closedByServer && waitForClose)
        answer.closedByServer = socket.state() != QAbstractSocket::ConnectedState || socket.waitForDisconnected(200);
    return answer;
}

// The peak resident memory of a process so far (VmHWM), in bytes; -1 when
// it cannot be read.
inline qint64 peakResidentBytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Downloads the path with the bearer token, keeping nothing of the body;
// `growth` is what the serving process's peak memory grew by meanwhile.
inline RawHttpAnswer measuredDownload(quint16 port, const QByteArray& path, const QString& token, qint64 pid,
                                      qint64* growth)
{
    const qint64 before = peakResidentBytes(pid);
    const RawHttpAnswer answer =
        rawHttp(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token.toLatin1() +
                          "\r\n\r\n", 60000, false);
    *growth = before > 0 ? peakResidentBytes(pid) - before : -1;
    return answer;
}

}  // namespace tessara::test
