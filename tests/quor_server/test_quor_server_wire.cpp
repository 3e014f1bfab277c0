// The real QuorServer process at the level of its connections: a request
// head in any form the HTTP parser reads is judged before its body is read,
// and answers go out in the order of their requests.
#include "ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/RawHttp.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <algorithm>

using tessara::test::peakResidentBytes;
using tessara::test::QuorServerProcess;

namespace {

// One answer read from raw bytes: its status, headers and body.
struct ParsedAnswer
{
    int status = 0;
    QByteArray head;
    qint64 contentLength = -1;
    qsizetype bodyStart = -1;  // in the bytes read

    QJsonObject json(const QByteArray& bytes) const
    {
        return QJsonDocument::fromJson(bytes.mid(bodyStart, contentLength)).object();
    }
};

// The answer at bytes[at...], once its head and whole body are there.
bool parseAnswer(const QByteArray& bytes, qsizetype at, ParsedAnswer* answer)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n", at);
    if (end < 0)
        return false;
    answer->head = bytes.mid(at, end - at);
    answer->status = answer->head.split(' ').value(1).toInt();
    answer->contentLength = -1;
    for (const QByteArray& line : answer->head.split('\n'))
        if (line.toLower().startsWith("content-length:"))
            answer->contentLength = line.mid(15).trimmed().toLongLong();
    answer->bodyStart = end + 4;
    return answer->contentLength >= 0 && bytes.size() - answer->bodyStart >= answer->contentLength;
}

// 64 KiB of body bytes. For a chunked body the data holds blank lines, the
// end of a chunked body and whole harmless requests in every line end, so
// that a reader that looks for heads in it finds some; the length-announced
// body holds LF blank lines only.
QByteArray bodyPiece(bool chunked)
{
    QByteArray data;
    const QByteArray unit = chunked ? QByteArray("\r\n\r\n0\r\n\r\nGET /api/v1/system/health HTTP/1.1\r\nHost: x\r\n\r\n"
                                                 "\n\nGET /api/v1/system/health HTTP/1.1\n\n")
                                    : QByteArray("{\"notes\":\"\n\n\"}\n\n");
    while (data.size() < 65536)
        data += unit + QByteArray(200, 'x');
    data.truncate(65536);
    return chunked ? "10000\r\n" + data + "\r\n" : data;
}

struct Pushed
{
    QByteArray received;
    ParsedAnswer answer;
    bool answered = false;
    qint64 sentWhenAnswered = -1;  // body bytes sent by then
    bool closedByServer = false;
};

// Sends the head, then body pieces while no answer has come, up to
// `maxBody` bytes; reads the answer meanwhile, then waits for the close.
Pushed pushBody(quint16 port, const QByteArray& head, const QByteArray& piece, qint64 maxBody)
{
    Pushed pushed;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return pushed;
    socket.write(head);
    qint64 sent = 0;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceLast;
    sinceLast.start();
    while (!pushed.answered && socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 60000) {
        if (sent < maxBody && socket.bytesToWrite() < 1024 * 1024) {
            socket.write(piece);
            sent += piece.size();
            sinceLast.restart();
        } else if (sent >= maxBody && socket.bytesToWrite() == 0 && sinceLast.elapsed() > 3000) {
            break;  // all sent, and no answer
        }
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(5);
        else
            socket.waitForReadyRead(5);
        pushed.received += socket.readAll();
        if (parseAnswer(pushed.received, 0, &pushed.answer)) {
            pushed.answered = true;
            pushed.sentWhenAnswered = sent;
        }
    }
    QElapsedTimer closing;
    closing.start();
    while (pushed.answered && socket.state() == QAbstractSocket::ConnectedState && closing.elapsed() < 3000)
        socket.waitForReadyRead(50);
    pushed.received += socket.readAll();
    pushed.closedByServer = pushed.answered && socket.state() != QAbstractSocket::ConnectedState;
    return pushed;
}

}  // namespace

class TestQuorServerWire : public QObject
{
    Q_OBJECT

private:
    QuorServerProcess m_server;

    void verifyHealthy()
    {
        const HttpResult health = ServerClient(m_server.baseUrl()).get("api/v1/system/health");
        QCOMPARE(health.code(), 200);
        QVERIFY(m_server.isRunning());
    }

private slots:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.errorString())); }

    // Every head form the parser reads is judged as the parser reads it,
    // while the client keeps sending real body bytes: the answer comes
    // within a few megabytes, the server does not grow with the body, and
    // the connection is closed. A head the gate cannot read for certain is
    // a bad request.
    void headsJudgedAsTheParserReadsThem_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");  // checked when not empty

        const QByteArray login = "POST /api/v1/auth/login HTTP/1.1";
        const QByteArray patients = "POST /api/v1/patients HTTP/1.1";
        const QByteArray length = "Content-Length: 314572800";
        const QByteArray small = "Content-Length: 4000000";  // within the JSON limit
        const QString malformedHead = "Malformed request head";

        // The sign-in takes no body above the JSON limit.
        QTest::newRow("sign-in, chunked, CR LF")
            << login + "\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" << true << 413 << QString();
        QTest::newRow("sign-in, chunked folded after a space")
            << login + "\r\nHost: 127.0.0.1\r\nTransfer-Encoding:\r\n chunked\r\n\r\n" << true << 413 << QString();
        QTest::newRow("sign-in, chunked folded after a tab")
            << login + "\r\nHost: 127.0.0.1\r\nTransfer-Encoding:\r\n\tchunked\r\n\r\n" << true << 413 << QString();
        QTest::newRow("sign-in, chunked, bare LF")
            << login + "\nHost: 127.0.0.1\nTransfer-Encoding: chunked\n\n" << true << 413 << QString();
        QTest::newRow("sign-in, chunked, LF lines and a CR LF blank line")
            << login + "\nHost: 127.0.0.1\nTransfer-Encoding: chunked\n\r\n" << true << 413 << QString();
        QTest::newRow("sign-in, chunked, after blank lines")
            << "\r\n\n \t" + login + "\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" << true << 413
            << QString();
        QTest::newRow("sign-in, length, bare LF")
            << login + "\nHost: 127.0.0.1\n" + length + "\n\n" << false << 413 << QString();

        // A signed-in route without a token is refused in every form.
        QTest::newRow("no token, length, CR LF")
            << patients + "\r\nHost: 127.0.0.1\r\n" + small + "\r\n\r\n" << false << 401 << QString();
        QTest::newRow("no token, length, bare LF")
            << patients + "\nHost: 127.0.0.1\n" + small + "\n\n" << false << 401 << QString();
        QTest::newRow("no token, length, mixed line ends")
            << patients + "\r\nHost: 127.0.0.1\n" + small + "\r\n\n" << false << 401 << QString();
        QTest::newRow("no token, length folded")
            << patients + "\r\nHost: 127.0.0.1\r\nContent-Length:\r\n 4000000\r\n\r\n" << false << 401 << QString();
        QTest::newRow("no token, chunked folded")
            << patients + "\r\nHost: 127.0.0.1\r\nTransfer-Encoding:\r\n\tchunked\r\n\r\n" << true << 401 << QString();
        QTest::newRow("no token, chunked, bare LF")
            << patients + "\nHost: 127.0.0.1\nTransfer-Encoding: chunked\n\n" << true << 401 << QString();
        QTest::newRow("no token, forged token folded")
            << patients + "\nHost: 127.0.0.1\nAuthorization:\n Bearer forged\nTransfer-Encoding: chunked\n\n" << true
            << 401 << QString();

        // Read apart by the parser and by a careful reader: refused.
        QTest::newRow("space before the colon")
            << login + "\r\nHost: 127.0.0.1\r\nTransfer-Encoding : chunked\r\n\r\n" << true << 400 << malformedHead;
        QTest::newRow("line without a colon")
            << login + "\r\nHost: 127.0.0.1\r\nchunked\r\nTransfer-Encoding: chunked\r\n\r\n" << true << 400
            << malformedHead;
        QTest::newRow("bare CR inside a line")
            << login + "\r\nHost: 127.0.0.1\rTransfer-Encoding: chunked\r\n\r\n" << true << 400 << malformedHead;
        QTest::newRow("two encodings")
            << login + "\r\nHost: 127.0.0.1\r\nTransfer-Encoding: identity\r\nTransfer-Encoding: chunked\r\n\r\n"
            << true << 400 << "Header 'Transfer-Encoding' is not valid";
        QTest::newRow("chunked and a length")
            << login + "\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\nTransfer-Encoding: chunked\r\n\r\n" << true
            << 400 << "Header 'Transfer-Encoding' is not valid";
        QTest::newRow("signed length")
            << patients + "\r\nHost: 127.0.0.1\r\nContent-Length: +314572800\r\n\r\n" << false << 400
            << "Header 'Content-Length' is not valid";
        QTest::newRow("bytes after the last chunk that the parser takes as its end")
            << login + "\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\nXX" + patients +
                   "\r\nHost: 127.0.0.1\r\n" + length + "\r\n\r\n"
            << false << 400 << "Malformed chunked body";
        QTest::newRow("chunk-size line ending in a bare LF")
            << login + "\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n10000\n" << false << 400
            << "Malformed chunked body";
    }

    void headsJudgedAsTheParserReadsThem()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, chunked);
        QFETCH(int, status);
        QFETCH(QString, message);
        const qint64 before = peakResidentBytes(m_server.processId());
        QVERIFY(before > 0);

        const Pushed pushed = pushBody(m_server.port(), head, bodyPiece(chunked), 64LL * 1024 * 1024);
        QVERIFY2(pushed.answered, pushed.received.left(300).constData());
        QCOMPARE(pushed.answer.status, status);
        const QJsonObject json = pushed.answer.json(pushed.received);
        QCOMPARE(json.value("code").toInt(), status);
        if (!message.isEmpty())
            QCOMPARE(json.value("messageEn").toString(), message);
        // A few megabytes of the 300 MB the client would send: at most the
        // JSON limit (4 MB) of chunks, what the sockets between hold, and
        // what the server throws away before the client reads the answer.
        QVERIFY2(pushed.sentWhenAnswered < 24LL * 1024 * 1024, qPrintable(QString::number(pushed.sentWhenAnswered)));
        QVERIFY(pushed.closedByServer);
        // One answer only: nothing the parser read from the body answered.
        QCOMPARE(pushed.received.count("HTTP/1.1 "), 1);

        const qint64 growth = peakResidentBytes(m_server.processId()) - before;
        QVERIFY2(growth < 32LL * 1024 * 1024, qPrintable(QString::number(growth)));
        verifyHealthy();
    }

    // What the gate lets through in the other head forms still arrives
    // whole, one request after the other on one connection.
    void admittedBodiesArriveInEveryHeadForm()
    {
        ServerClient client(m_server.baseUrl());
        QCOMPARE(client.signIn(m_server.adminAccount(), m_server.adminPassword()).code(), 200);
        const QByteArray token = client.token().toLatin1();
        const auto patient = [](const char* externalId) {
            return QJsonDocument(QJsonObject{{"externalId", externalId}, {"firstName", "W"}, {"lastName", "F"},
                                             {"gender", "F"}, {"birthDate", "2001-01-01"}, {"notes", ""}})
                .toJson(QJsonDocument::Compact);
        };
        const QByteArray bareLf = patient("WIRE-1");
        const QByteArray folded = patient("WIRE-2");
        const QByteArray afterBlank = patient("WIRE-3");
        const QByteArray requests =
            "POST /api/v1/patients HTTP/1.1\nHost: x\nContent-Type: application/json\nAuthorization: Bearer " + token +
            "\nContent-Length: " + QByteArray::number(bareLf.size()) + "\n\n" + bareLf +
            "POST /api/v1/patients HTTP/1.1\r\nHost: x\r\nContent-Type:\r\n application/json\r\nAuthorization:\r\n\tBearer " +
            token + "\r\nTransfer-Encoding:\r\n chunked\r\n\r\n" + QByteArray::number(10, 16) + "\r\n" +
            folded.left(10) + "\r\n" + QByteArray::number(folded.size() - 10, 16) + ";piece=2\r\n" + folded.mid(10) +
            "\r\n0\r\n\r\n"
            "\r\n\r\nPOST /api/v1/patients HTTP/1.1\r\nHost: x\nContent-Type: application/json\r\nAuthorization: Bearer " +
            token + "\nContent-Length: " + QByteArray::number(afterBlank.size()) + "\r\n\n" + afterBlank +
            "GET /api/v1/patients?search=WIRE- HTTP/1.1\nHost: x\nAuthorization: Bearer " + token + "\n\n";

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_server.port());
        QVERIFY(socket.waitForConnected(3000));
        socket.write(requests);
        QByteArray received;
        QList<ParsedAnswer> answers;
        QElapsedTimer clock;
        clock.start();
        while (answers.size() < 4 && clock.elapsed() < 15000) {
            socket.waitForReadyRead(50);
            received += socket.readAll();
            ParsedAnswer answer;
            const qsizetype at = answers.isEmpty() ? 0 : answers.last().bodyStart + answers.last().contentLength;
            if (parseAnswer(received, at, &answer))
                answers.append(answer);
        }
        QCOMPARE(answers.size(), 4);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(answers.at(i).status, 201);
        QCOMPARE(answers.at(3).status, 200);
        const QJsonObject list = answers.at(3).json(received);
        QCOMPARE(list.value("data").toObject().value("pagination").toObject().value("total").toInt(), 3);
        for (const char* externalId : {"WIRE-1", "WIRE-2", "WIRE-3"})
            QVERIFY2(received.contains(externalId), externalId);
    }

    // The parser takes one request at a time and signals again for the
    // bytes it leaves: a body that begins behind a handled request is still
    // followed byte for byte, so that a head-like text inside it, just where
    // a reader counting those bytes twice would see the body end, stays part
    // of the file.
    void bodyBehindAHandledRequestIsFollowedWhole()
    {
        ServerClient client(m_server.baseUrl());
        QCOMPARE(client.signIn(m_server.adminAccount(), m_server.adminPassword()).code(), 200);
        const QByteArray partHead = "--wire\r\nContent-Disposition: form-data; name=\"file\"; filename=\"wire.bin\"\r\n"
                                    "Content-Type: application/octet-stream\r\n\r\n";
        const QByteArray partTail = "\r\n--wire--\r\n";
        QByteArray content(200000, 'b');
        const qint64 bodySize = partHead.size() + content.size() + partTail.size();
        const QByteArray first = "GET /api/v1/system/health HTTP/1.1\r\nHost: x\r\n\r\n";
        const QByteArray head = "POST /api/v1/files/upload HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
                                client.token().toLatin1() +
                                "\r\nContent-Type: multipart/form-data; boundary=wire\r\nContent-Length: " +
                                QByteArray::number(bodySize) + "\r\n\r\n";
        const qsizetype early = 1000;  // of the body, sent with the heads
        const QByteArray headLike = "POST /api/v1/auth/login HTTP/1.1\r\nHost: x\r\nContent-Length: 400000000\r\n\r\n";
        const qsizetype twiceCountedEnd = bodySize - early - head.size();
        content.replace(twiceCountedEnd - partHead.size(), headLike.size(), headLike);
        const QByteArray body = partHead + content + partTail;
        QCOMPARE(body.size(), bodySize);

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_server.port());
        QVERIFY(socket.waitForConnected(3000));
        socket.write(first + head + body.left(early));
        QVERIFY(socket.waitForBytesWritten(3000));
        QByteArray received;
        ParsedAnswer health;
        QElapsedTimer clock;
        clock.start();
        while (!parseAnswer(received, 0, &health) && clock.elapsed() < 10000) {
            socket.waitForReadyRead(50);
            received += socket.readAll();
        }
        QCOMPARE(health.status, 200);
        socket.write(body.mid(early));
        ParsedAnswer uploaded;
        const qsizetype second = health.bodyStart + health.contentLength;
        while (!parseAnswer(received, second, &uploaded) && clock.elapsed() < 20000) {
            socket.waitForReadyRead(50);
            received += socket.readAll();
        }
        QVERIFY2(uploaded.status != 0, received.mid(second, 300).constData());
        QCOMPARE(uploaded.status, 201);
        const QString storagePath = uploaded.json(received).value("data").toObject().value("storagePath").toString();
        const QString marker = QStringLiteral("storage/files/");
        const HttpResult stored =
            client.get("storage/" + storagePath.mid(storagePath.indexOf(marker) + marker.size()));
        QCOMPARE(stored.status, 200);
        QVERIFY(stored.body == content);
    }

    // A download is still being sent when the next request on the same
    // connection is answered: that answer comes after the whole file, and a
    // refusal too.
    void pipelinedAnswersKeepTheirOrder_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closes");
        QTest::newRow("small GET") << QByteArray("GET /api/v1/system/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                                   << 200 << false;
        QTest::newRow("body refused from its head")
            << QByteArray("POST /api/v1/patients HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{}") << 401
            << true;
    }

    void pipelinedAnswersKeepTheirOrder()
    {
        QFETCH(QByteArray, second);
        QFETCH(int, status);
        QFETCH(bool, closes);
        ServerClient client(m_server.baseUrl());
        QCOMPARE(client.signIn(m_server.adminAccount(), m_server.adminPassword()).code(), 200);
        const QByteArray content(4096, 'v');
        const HttpResult uploaded = client.upload("api/v1/files/upload", "pipelined.mp4", content, "video/mp4");
        QCOMPARE(uploaded.status, 201);
        const QString storagePath = uploaded.data().value("storagePath").toString();
        const QString onDisk = m_server.folder() + "/data" + storagePath;
        QVERIFY2(QFileInfo(onDisk).isFile(), qPrintable(onDisk));
        // Far more than the socket takes at once; the rest of it reads as zeros.
        const qint64 size = 24LL * 1024 * 1024;
        QVERIFY(QFile::resize(onDisk, size));
        const QString marker = QStringLiteral("storage/files/");
        const QByteArray path = "/storage/" + storagePath.mid(storagePath.indexOf(marker) + marker.size()).toUtf8();

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_server.port());
        QVERIFY(socket.waitForConnected(3000));
        socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                     client.token().toLatin1() + "\r\n\r\n" + second);
        QByteArray received;
        ParsedAnswer first;
        ParsedAnswer next;
        QElapsedTimer clock;
        clock.start();
        bool complete = false;
        while (!complete && clock.elapsed() < 30000) {
            if (!socket.waitForReadyRead(100) && socket.state() != QAbstractSocket::ConnectedState)
                break;
            received += socket.readAll();
            complete = parseAnswer(received, 0, &first) &&
                       parseAnswer(received, first.bodyStart + first.contentLength, &next);
        }
        received += socket.readAll();
        QVERIFY2(parseAnswer(received, 0, &first), received.left(300).constData());
        QCOMPARE(first.status, 200);
        QCOMPARE(first.contentLength, size);
        // The first body is the file as stored, nothing else inside it.
        QVERIFY(received.size() >= first.bodyStart + size);
        const QByteArray body = received.mid(first.bodyStart, size);
        QCOMPARE(body.left(content.size()), content);
        QVERIFY(std::all_of(body.cbegin() + content.size(), body.cend(), [](char c) { return c == '\0'; }));
        // Then the second answer, whole.
        QVERIFY2(complete, received.mid(first.bodyStart + size, 300).constData());
        QCOMPARE(next.status, status);
        QCOMPARE(next.json(received).value("code").toInt(), status);
        QCOMPARE(received.size(), next.bodyStart + next.contentLength);
        if (closes) {
            QVERIFY(socket.state() != QAbstractSocket::ConnectedState || socket.waitForDisconnected(3000));
        }
        QVERIFY(QFile::resize(onDisk, content.size()));
        verifyHealthy();
    }

    void cleanupTestCase() { m_server.stop(); }
};

TESSARA_TEST_MAIN(TestQuorServerWire)
#include "test_quor_server_wire.moc"
