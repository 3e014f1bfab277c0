// The proxy server with legacy frames: one phone connection at a time,
// heartbeats and the idle limit, large bodies spooled to private files,
// cancel requests, the buffer limit, and a legacy phone app that works with
// the real local server through the proxy.

#include "usbproxy/HttpHandler.h"
#include "usbproxy/ProxyServer.h"

#include "app/AppSettings.h"

#include "LegacyPhone.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/QuorServerProcess.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>

using tessara::test::frameBytes;
using tessara::test::LegacyPhone;
using tessara::test::LogCapture;
using tessara::test::ManualClock;
using tessara::test::PhoneFrame;
using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::requestFrame;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

using HeaderMap = QMap<QString, QString>;

namespace {

// Gives bare names, not paths, so callers join them to the temporary folder again. A folder that
// doesn't exist gives an empty list. The folder outlives each test, so the counts taken here hold
// only because init() empties it first.
QStringList spooledFiles()
{
    return QDir(AppSettings::instance().tempPath())
        .entryList({QStringLiteral("tessara_upload_*")}, QDir::Files | QDir::Hidden);
}

// Byte i is (i * 31 + seed) % 251: with seed 3 the bytes start 3, 34, 65, and index 8 gives 251 %
// 251 = 0. The pattern repeats every 251 bytes, which doesn't divide a power-of-two block size, so
// a block lost, doubled or swapped on the way changes the content and not just the length.
QByteArray patterned(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) % 251);
    return bytes;
}

// Leaves a forwarded request without an answer, so it stays pending in the handler until something
// cancels it. The takeover and cancel tests need such a request in flight.
ScriptedReply stalled()
{
    ScriptedReply reply;
    reply.mode = ScriptedReply::StallBeforeHeaders;
    return reply;
}

// A phone that has received its first heartbeat.
bool connectPhone(LegacyPhone& phone, const ProxyServer& proxy)
{
    // The heartbeat is awaited because a TCP connection can succeed before the proxy has accepted
    // it. Once this returns true the proxy knows the phone, and heartbeats().first() may be read.
    return phone.connectTo(proxy.port()) && phone.waitForHeartbeat();
}

}  // namespace

// Each test builds its own objects on the stack in the order server, handler, proxy, phone. They
// are destroyed in reverse, so the proxy goes before the handler whose address it was given. Keep
// that order in new tests.
class TestProxyServer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. A file left by a failed or
    // aborted run would otherwise spoil checks that expect exactly one spooled file, or none.
    void init()
    {
        for (const QString& name : spooledFiles())
            QFile::remove(QDir(AppSettings::instance().tempPath()).filePath(name));
    }

    void startListensOnLoopbackAndStops()
    {
        ProxyServer proxy;
        // Port 0 lets the system pick a free port, so parallel runs don't collide; port() then
        // gives the real number. The second server asks for that very number and so must fail,
        // with a single error signal.
        QVERIFY(proxy.start(0));
        QVERIFY(proxy.port() != 0);
        QVERIFY(proxy.isListening());
        ProxyServer second;
        QSignalSpy errors(&second, &ProxyServer::error);
        QVERIFY(!second.start(proxy.port()));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().first().toString().startsWith(QStringLiteral("Failed to start server: ")));
        proxy.stop();
        QCOMPARE(proxy.port(), quint16(0));
        QVERIFY(!proxy.isListening());
    }

    // A new phone replaces the old one while the old one has both a request waiting at the server
    // and a body half received. The takeover has to clear up both.
    void newestConnectionWins()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) { return stalled(); });
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        ProxyServer proxy;
        proxy.setHttpHandler(&handler);
        QVERIFY(proxy.start(0));
        QSignalSpy connected(&proxy, &ProxyServer::clientConnected);
        QSignalSpy disconnected(&proxy, &ProxyServer::clientDisconnected);

        LegacyPhone first;
        QVERIFY(connectPhone(first, proxy));
        QCOMPARE(first.heartbeats().first().header("X-Tessara-Proxy-Features"), QStringLiteral("framed-upload-1"));
        first.send(requestFrame(3, QStringLiteral("GET"), QStringLiteral("/slow")));
        QTRY_COMPARE_WITH_TIMEOUT(handler.pendingCount(), 1, 10000);
        // The start of a large body: spooled to a file as it arrives.
        const QByteArray large = requestFrame(4, QStringLiteral("POST"), QStringLiteral("/big"), {},
                                              QByteArray(11 * 1024 * 1024, 'L'));
        // Sends 2 MiB of a frame whose body is 11 MiB, above the 10 MiB that may stay in memory.
        // The file must exist although the body is incomplete, so the proxy decides from the
        // announced length and not from what has arrived.
        first.send(large.left(2 * 1024 * 1024));
        QTRY_COMPARE_WITH_TIMEOUT(spooledFiles().size(), 1, 10000);

        LegacyPhone second;
        QVERIFY(connectPhone(second, proxy));
        QCOMPARE(second.heartbeats().first().header("X-Tessara-Proxy-Features"), QStringLiteral("framed-upload-1"));
        QCOMPARE(second.heartbeats().first().header("X-Heartbeat"), QStringLiteral("ping"));
        QCOMPARE(second.heartbeats().first().streamId, 0u);
        QCOMPARE(second.heartbeats().first().status(), 200);
        QVERIFY(first.waitForDisconnect());
        QCOMPARE(connected.size(), 2);
        // Being replaced doesn't count as a disconnection: clientConnected has fired twice,
        // clientDisconnected not at all. The latter fires when the second phone leaves with nobody
        // taking its place.
        QCOMPARE(disconnected.size(), 0);
        QCOMPARE(proxy.clientCount(), 1);
        // Checked without a retry: by the time the new phone has its heartbeat and the old one is
        // closed, the pending request and the partial file must already be gone.
        QCOMPARE(handler.pendingCount(), 0);
        QVERIFY(spooledFiles().isEmpty());
        // The old phone got no answer for its request.
        first.poll();
        // Heartbeats are kept apart in heartbeats(), so the one received on connecting doesn't
        // show up here.
        QVERIFY(first.frames().isEmpty());

        second.socket().disconnectFromHost();
        QTRY_COMPARE(disconnected.size(), 1);
        QCOMPARE(proxy.clientCount(), 0);
    }

    void bodyThreshold_data()
    {
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<bool>("spooled");
        // The limit is 10 * 1024 * 1024 = 10485760 bytes, and it is inclusive: a body of exactly
        // that size stays in memory.
        QTest::newRow("10,485,760 bytes stay in memory") << 10485760 << false;
        QTest::newRow("10,485,761 bytes go to a file") << 10485761 << true;
    }
    void bodyThreshold()
    {
        QFETCH(int, bodySize);
        QFETCH(bool, spooled);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        ProxyServer proxy;
        proxy.setHttpHandler(&handler);
        QVERIFY(proxy.start(0));

        QList<Protocol::HttpRequest> seen;
        QList<QFile::Permissions> permissions;
        // The permissions must be read inside the signal, because the file is removed by the time
        // the request has been answered. For a body kept in memory the path is empty and the
        // recorded value isn't looked at.
        connect(&proxy, &ProxyServer::requestReceived, this, [&](const Protocol::HttpRequest& request) {
            seen.append(request);
            permissions.append(QFileInfo(request.bodyFilePath).permissions());
        });

        LegacyPhone phone;
        QVERIFY(connectPhone(phone, proxy));
        const QByteArray body = patterned(bodySize, 3);
        // The next frame follows in the same write: it must neither reach
        // the file nor wait for the phone to send again.
        phone.send(requestFrame(7, QStringLiteral("POST"), QStringLiteral("/upload"),
                                {{QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream")}}, body)
                   + requestFrame(8, QStringLiteral("POST"), QStringLiteral("/after"), {}, "next"));

        const QList<PhoneFrame> first = phone.answer(7, 60000);
        QVERIFY(!first.isEmpty());
        QCOMPARE(first.first().status(), 200);
        const QList<PhoneFrame> next = phone.answer(8);
        QVERIFY(!next.isEmpty());

        // The signal follows the order of the frames on the connection, so the large request is
        // first here even if the server sees the small one earlier.
        QCOMPARE(seen.size(), 2);
        const Protocol::HttpRequest& request = seen.first();
        QCOMPARE(request.requestId, 7u);
        if (spooled) {
            QVERIFY(request.body.isEmpty());
            const QFileInfo file(request.bodyFilePath);
            // The name carries the request id, 7 here, and eight hexadecimal digits.
            QVERIFY2(QRegularExpression(QStringLiteral("^tessara_upload_7_[0-9a-f]{8}\\.tmp$"))
                         .match(file.fileName())
                         .hasMatch(),
                     qPrintable(file.fileName()));
            // In this user's own temporary folder, readable by nobody else.
            QCOMPARE(file.absolutePath(), QDir(AppSettings::instance().tempPath()).absolutePath());
            // Qt reports the rights of the current user as well as those of the owner, so a file
            // with mode 0600 shows ReadUser and WriteUser too. With these masked off, exactly the
            // two owner flags must remain; a group, other or execute bit makes the comparison
            // fail.
            QCOMPARE(permissions.first() & ~(QFile::ReadUser | QFile::WriteUser),
                     QFile::ReadOwner | QFile::WriteOwner);
        } else {
            QVERIFY(request.bodyFilePath.isEmpty());
            QCOMPARE(request.body.size(), bodySize);
        }
        // Both are forwarded at once; they may reach the server in any order.
        QCOMPARE(server.requests().size(), 2);
        QMap<QString, QByteArray> bodies;
        for (const RecordedRequest& forwarded : server.requests())
            bodies.insert(forwarded.path(), forwarded.body);
        // The size comes first, so a truncated body fails with both numbers. The content is then
        // compared with QVERIFY, which doesn't print the megabytes.
        QCOMPARE(bodies.value("/upload").size(), body.size());
        QVERIFY(bodies.value("/upload") == body);
        QCOMPARE(bodies.value("/after"), QByteArray("next"));
        QVERIFY(spooledFiles().isEmpty());
    }

    void cancelFrames_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<HeaderMap>("headers");
        QTest::addColumn<bool>("cancels");
        // A frame is a cancel request by its method or by the X-Cancel-Request header; in both
        // forms the request to stop is named by X-Cancel-Request-Id. The last two rows have no
        // usable number there, so they cancel nothing, yet they still aren't forwarded.
        QTest::newRow("CANCEL with id 17")
            << QStringLiteral("CANCEL") << HeaderMap{{"X-Cancel-Request-Id", "17"}} << true;
        QTest::newRow("X-Cancel-Request with id 17")
            << QStringLiteral("POST")
            << HeaderMap{{"X-Cancel-Request", "1"}, {"X-Cancel-Request-Id", "17"}} << true;
        QTest::newRow("X-Cancel-Request without id")
            << QStringLiteral("POST") << HeaderMap{{"X-Cancel-Request", "1"}} << false;
        QTest::newRow("CANCEL with an id that is no number")
            << QStringLiteral("CANCEL") << HeaderMap{{"X-Cancel-Request-Id", "x17"}} << false;
    }
    void cancelFrames()
    {
        QFETCH(QString, method);
        QFETCH(HeaderMap, headers);
        QFETCH(bool, cancels);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) { return stalled(); });
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        ProxyServer proxy;
        proxy.setHttpHandler(&handler);
        QVERIFY(proxy.start(0));
        QSignalSpy received(&proxy, &ProxyServer::requestReceived);
        LegacyPhone phone;
        QVERIFY(connectPhone(phone, proxy));
        phone.send(requestFrame(17, QStringLiteral("GET"), QStringLiteral("/slow")));
        // The cancel is sent after the server holds the request; sent sooner, it could not show
        // that a request already forwarded is stopped.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 10000);

        phone.send(requestFrame(90, method, QStringLiteral("/cancel"), headers));
        // requestReceived fires for cancel frames too, so a count of 2 shows that frame 90 has
        // been parsed. Without this wait, the checks that nothing happened could pass too early.
        QTRY_COMPARE(received.size(), 2);
        if (cancels) {
            // Two answers come back, neither on stream 90: the acknowledgement on stream 0 names
            // the canceled id, and stream 17 gets one frame marked X-Canceled, so the phone's
            // waiting request ends as well.
            const QList<PhoneFrame> ack = phone.answer(0);
            QCOMPARE(ack.size(), 1);
            QCOMPARE(ack.first().status(), 200);
            QCOMPARE(ack.first().header("X-Cancel-Ack"), QStringLiteral("17"));
            const QList<PhoneFrame> canceled = phone.answer(17);
            QCOMPARE(canceled.size(), 1);
            QCOMPARE(canceled.first().header("X-Canceled"), QStringLiteral("true"));
            QCOMPARE(handler.pendingCount(), 0);
        } else {
            // An absence can't be waited for, so a wrong answer gets 200 ms to arrive. The pending
            // count of 1 then shows that request 17 was left running.
            QTest::qWait(200);
            phone.poll();
            QVERIFY(phone.frames().isEmpty());
            QCOMPARE(handler.pendingCount(), 1);
        }
        // A cancel frame is never forwarded.
        QCOMPARE(server.requests().size(), 1);
    }

    void framedMessageBeforeHandshakeIsDropped()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        ProxyServer proxy;
        proxy.setHttpHandler(&handler);
        QVERIFY(proxy.start(0));
        LegacyPhone phone;
        QVERIFY(connectPhone(phone, proxy));

        QByteArray meta = R"({"direction":"request","nonce":"n1","offset":"0","type":"data"})";
        QByteArray body(100, 'A');
        // Pads the whole frame to a multiple of four: 12 header bytes + 63 of meta + 100 of body =
        // 175, so one byte is added. A reader moving on four bytes at a time would then also land
        // on the next frame, so the answer to request 6 alone doesn't prove that the message was
        // skipped in one go; the count of warnings does.
        while ((12 + meta.size() + body.size()) % 4 != 0)
            body.append('A');
        const QByteArray data = frameBytes(5, meta, body);
        LogCapture log;
        phone.send(data + requestFrame(6, QStringLiteral("GET"), QStringLiteral("/after")));
        const QList<PhoneFrame> answer = phone.answer(6);
        QVERIFY(!answer.isEmpty());
        QCOMPARE(answer.first().status(), 200);
        // Passed over whole: one refusal for the whole message.
        QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("Invalid request received")).size(), 1);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().path(), QStringLiteral("/after"));
    }

    void invalidRequestIsSkippedWhole_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("url");
        QTest::newRow("empty url") << "POST" << "";
        QTest::newRow("empty method") << "" << "/upload";
    }
    // The frame itself is well formed and its length can be relied on; just the empty method or
    // url makes it unusable. The proxy must therefore pass over exactly that length and carry on
    // with the frame behind it.
    void invalidRequestIsSkippedWhole()
    {
        QFETCH(QString, method);
        QFETCH(QString, url);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        ProxyServer proxy;
        proxy.setHttpHandler(&handler);
        QVERIFY(proxy.start(0));
        LegacyPhone phone;
        QVERIFY(connectPhone(phone, proxy));

        // A 1 MB request that cannot be carried out, whose body holds a
        // request frame of its own, sent in 64 KB writes.
        const QByteArray inner = requestFrame(7, QStringLiteral("GET"), QStringLiteral("/inside"));
        // The inner frame starts 524288 bytes into the body, and the 'y' bytes fill it up to
        // exactly 1 MiB. A reader that gave up on the refused frame and looked for the next one
        // inside its body would find a valid request there.
        QByteArray body(512 * 1024, 'x');
        body += inner;
        body += QByteArray(1024 * 1024 - body.size(), 'y');
        const QByteArray refused = requestFrame(8, method, url, {}, body);
        LogCapture log;
        // The frame is a little over 1 MiB, so it takes 17 writes, the last one short. The wait
        // runs the event loop, letting the proxy read in between, so it has to remember across
        // reads how much is still to be skipped.
        for (qsizetype at = 0; at < refused.size(); at += 65536) {
            phone.send(refused.mid(at, 65536));
            QTest::qWait(5);
        }
        phone.send(requestFrame(9, QStringLiteral("GET"), QStringLiteral("/after")));
        const QList<PhoneFrame> answer = phone.answer(9);
        QVERIFY(!answer.isEmpty());
        QCOMPARE(answer.first().status(), 200);
        // If the inner request had been taken for a frame, it would have this time to reach the
        // server before the requests are counted.
        QTest::qWait(200);
        // Only the valid request reached the server; nothing inside the
        // refused one was taken for a frame.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().path(), QStringLiteral("/after"));
        QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("Invalid request received")).size(), 1);
        QVERIFY(phone.answer(7, 200).isEmpty());
    }

    void bufferLimit_data()
    {
        QTest::addColumn<int>("buffered");
        QTest::addColumn<bool>("closes");
        // 20 * 1024 * 1024 = 20971520 bytes may be held; the connection is closed from the next
        // byte on.
        QTest::newRow("20,971,520 bytes") << 20971520 << false;
        QTest::newRow("one byte more") << 20971521 << true;
    }
    void bufferLimit()
    {
        QFETCH(int, buffered);
        QFETCH(bool, closes);
        ProxyServer proxy;
        QVERIFY(proxy.start(0));
        QSignalSpy disconnected(&proxy, &ProxyServer::clientDisconnected);
        LegacyPhone phone;
        QVERIFY(connectPhone(phone, proxy));
        // A frame whose meta alone is larger than the buffer may hold: it
        // never completes.
        QByteArray bytes;
        // The header is three 32-bit numbers: the length, the stream id and the meta length. The
        // length leaves out its own four bytes, so it is 4 + 4 + 30000000 = 30000008 for a frame
        // without a body.
        tessara::test::appendU32(bytes, 30000008);
        tessara::test::appendU32(bytes, 1);
        tessara::test::appendU32(bytes, 30000000);
        // The 12 header bytes count towards the buffer, so they are taken off here to make the
        // total exactly the size in the row.
        bytes.append(QByteArray(buffered - 12, '{'));
        LogCapture log;
        phone.send(bytes);
        if (closes) {
            QVERIFY(phone.waitForDisconnect(20000));
            QTRY_COMPARE(disconnected.size(), 1);
            QCOMPARE(log.containing(QtWarningMsg,
                                    QStringLiteral("Buffer overflow (20971521 bytes), disconnecting client"))
                         .size(),
                     1);
        } else {
            // An empty write queue says just that the phone's system has taken the bytes. The
            // further 500 ms let the proxy read them, so that a wrong disconnection would show.
            QTRY_COMPARE_WITH_TIMEOUT(phone.socket().bytesToWrite(), qint64(0), 20000);
            QTest::qWait(500);
            QCOMPARE(phone.socket().state(), QAbstractSocket::ConnectedState);
            QCOMPARE(proxy.clientCount(), 1);
            QVERIFY(log.containing(QtWarningMsg, QStringLiteral("Buffer overflow")).isEmpty());
        }
    }

    void withoutHandler_data()
    {
        QTest::addColumn<int>("bodySize");
        QTest::newRow("small body") << 10;
        QTest::newRow("spooled body") << 10485761;
    }
    // With no handler set, the proxy answers 503 itself, in a single final frame. The second row
    // is one byte over the memory limit: its file has no handler to use it and must still be
    // removed.
    void withoutHandler()
    {
        QFETCH(int, bodySize);
        ProxyServer proxy;
        QVERIFY(proxy.start(0));
        LegacyPhone phone;
        QVERIFY(connectPhone(phone, proxy));
        phone.send(requestFrame(12, QStringLiteral("POST"), QStringLiteral("/x"), {}, QByteArray(bodySize, 'n')));
        const QList<PhoneFrame> answer = phone.answer(12, 30000);
        QCOMPARE(answer.size(), 1);
        QCOMPARE(answer.first().status(), 503);
        QCOMPARE(answer.first().header("Content-Type"), QStringLiteral("text/plain"));
        QCOMPARE(answer.first().body, QByteArray("No handler configured"));
        QVERIFY(!answer.first().hasMore());
        QVERIFY(spooledFiles().isEmpty());
    }

    void idleLimitAndHeartbeats()
    {
        // The proxy's idle time follows this clock, so minutes pass without waiting. Time runs as
        // follows: connected at 0 s, heartbeat at 100 s, checks at 200, 220 and 221 s, which find
        // 100, 120 and 121 s of idleness.
        ManualClock clock(QDateTime::currentDateTimeUtc());
        ProxyServer proxy;
        QVERIFY(proxy.start(0));
        LegacyPhone phone;
        QVERIFY(connectPhone(phone, proxy));

        // Each heartbeat written counts as activity.
        clock.advanceMs(100000);
        proxy.sendHeartbeat();
        clock.advanceMs(100000);
        // Counted from the connection, the phone would be idle for 200 s here and be closed; it
        // stays because the heartbeat at 100 s restarted the count.
        proxy.checkIdleClients();
        QTest::qWait(50);
        QCOMPARE(phone.socket().state(), QAbstractSocket::ConnectedState);
        QCOMPARE(proxy.clientCount(), 1);

        // 120 s exactly is not over the limit; 121 s is.
        clock.advanceMs(20000);
        proxy.checkIdleClients();
        QCOMPARE(proxy.clientCount(), 1);
        LogCapture log;
        clock.advanceMs(1000);
        proxy.checkIdleClients();
        QVERIFY(phone.waitForDisconnect());
        QTRY_COMPARE(proxy.clientCount(), 0);
        QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("Client idle timeout (121s), disconnecting")).size(), 1);
    }

    void heartbeatTimerRuns()
    {
        ProxyServer proxy;
        QCOMPARE(proxy.heartbeatInterval(), 20000);
        proxy.setHeartbeatInterval(30);
        QVERIFY(proxy.start(0));
        LegacyPhone phone;
        QVERIFY(connectPhone(phone, proxy));
        // The first heartbeat may be the greeting on connection, so three are asked for: the
        // others have to come from the repeating timer. At the default of 20000 ms, three could
        // not arrive within 5 s.
        QVERIFY(QTest::qWaitFor(
            [&] {
                phone.poll();
                return phone.heartbeats().size() >= 3;
            },
            5000));
    }

    // A legacy phone app signs in, lists patients and uploads a 12 MB file
    // to the real local server through the proxy.
    void legacyPhoneWorksWithTheLocalServer()
    {
        QuorServerProcess quor;
        QVERIFY2(quor.start(), qPrintable(quor.errorString()));
        HttpHandler handler;
        handler.setServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(quor.port()));
        ProxyServer proxy;
        proxy.setHttpHandler(&handler);
        QVERIFY(proxy.start(0));
        LegacyPhone phone;
        QVERIFY(connectPhone(phone, proxy));

        const QByteArray credentials = QJsonDocument(QJsonObject{{"account", quor.adminAccount()},
                                                                 {"password", quor.adminPassword()},
                                                                 {"deviceType", "phone"}})
                                           .toJson(QJsonDocument::Compact);
        // This path has no leading slash, unlike those of the later requests, and must reach the
        // same server all the same.
        phone.send(requestFrame(1, QStringLiteral("POST"), QStringLiteral("api/v1/auth/login"),
                                {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, credentials));
        const QList<PhoneFrame> login = phone.answer(1);
        QVERIFY(!login.isEmpty());
        QCOMPARE(login.first().status(), 200);
        // A missing key or a body that isn't JSON gives an empty string at the end of this chain
        // instead of a crash, and the check below stops the test there.
        const QString token = QJsonDocument::fromJson(LegacyPhone::bodyOf(login))
                                  .object()
                                  .value("data")
                                  .toObject()
                                  .value("accessToken")
                                  .toString();
        QVERIFY(!token.isEmpty());
        const QMap<QString, QString> auth{{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token}};

        phone.send(requestFrame(2, QStringLiteral("GET"), QStringLiteral("/api/v1/patients"), auth));
        const QList<PhoneFrame> patients = phone.answer(2);
        QVERIFY(!patients.isEmpty());
        QCOMPARE(patients.first().status(), 200);
        // The server repeats a result code inside its JSON, so a 200 in the HTTP status alone
        // isn't enough.
        QCOMPARE(QJsonDocument::fromJson(LegacyPhone::bodyOf(patients)).object().value("code").toInt(), 200);

        // 12 MiB is above the memory limit, so the upload passes through a spooled file.
        // Neighbouring bytes of the pattern always differ, so the "--" that opens a multipart
        // boundary can't occur inside the file.
        const QByteArray file = patterned(12 * 1024 * 1024, 11);
        const QByteArray boundary = "tessaraPhoneBoundary7";
        const QByteArray multipart = "--" + boundary
                                     + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"exam.mp4\"\r\n"
                                       "Content-Type: video/mp4\r\n\r\n"
                                     + file + "\r\n--" + boundary + "--\r\n";
        QMap<QString, QString> uploadHeaders = auth;
        uploadHeaders.insert(QStringLiteral("Content-Type"),
                             QStringLiteral("multipart/form-data; boundary=") + QString::fromLatin1(boundary));
        phone.send(requestFrame(3, QStringLiteral("POST"), QStringLiteral("/api/v1/files/upload"), uploadHeaders,
                                multipart));
        const QList<PhoneFrame> upload = phone.answer(3, 60000);
        QVERIFY(!upload.isEmpty());
        QCOMPARE(upload.first().status(), 201);
        const QJsonObject stored = QJsonDocument::fromJson(LegacyPhone::bodyOf(upload)).object().value("data").toObject();
        // Size and hash are compared with the file alone, not with the multipart body around it,
        // which shows that the server could still split the forwarded body correctly. The hash is
        // put in lower case because toHex() writes it that way.
        QCOMPARE(stored.value("size").toInteger(), qint64(file.size()));
        QCOMPARE(stored.value("sha256").toString().toLower(),
                 QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex()));
        QVERIFY(spooledFiles().isEmpty());

        // And the same bytes come back through the proxy.
        phone.send(requestFrame(4, QStringLiteral("GET"), stored.value("storagePath").toString(),
                                auth));
        // The url asked for is the storagePath from the upload's answer. The download may come in
        // several frames, which bodyOf() joins before the comparison.
        const QList<PhoneFrame> download = phone.answer(4, 60000);
        QVERIFY(!download.isEmpty());
        QCOMPARE(download.first().status(), 200);
        QVERIFY(LegacyPhone::bodyOf(download) == file);
    }
};

// The test class has Q_OBJECT and is declared in a .cpp file, so its generated .moc must be
// included here, after the class.
TESSARA_TEST_MAIN(TestProxyServer)
#include "test_proxy_server.moc"
