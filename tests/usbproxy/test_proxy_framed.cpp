// The framed protocol on the phone connection: the handshake and its
// refusals, upload streams under the PC's credit (into the real local
// server), and response streams under the phone's credit.

#include "usbproxy/HttpHandler.h"
#include "usbproxy/ProxyServer.h"

#include "app/AppSettings.h"

#include "LegacyPhone.h"
#include "support/QuorServerProcess.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>

using tessara::test::framedMessage;
using tessara::test::LegacyPhone;
using tessara::test::PhoneFrame;
using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::requestFrame;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

// The nonce the phone announces in its hello. Stream messages built through streamMeta repeat it,
// and the proxy's own frames are expected to echo it, so one shared constant ties a whole
// connection together.
const QString kNonce = QStringLiteral("phone-nonce-1");

// The defaults form a hello the proxy accepts. Each parameter exists so that a refusal row can
// spoil one field and leave the others valid, which pins the refusal to that field.
QJsonObject helloMeta(int version = 1, const QJsonArray& features = {QStringLiteral("framed-upload-1")},
                      const QString& nonce = kNonce)
{
    return {{"nonce", nonce}, {"version", version}, {"features", features}};
}

// Direction and nonce are inserted last and replace entries of the same name in `extra`, so a
// caller cannot send a wrong nonce through this helper. Tests that need one write the meta by
// hand.
QJsonObject streamMeta(const QString& direction, QJsonObject extra = {})
{
    extra.insert("direction", direction);
    extra.insert("nonce", kNonce);
    return extra;
}

// The offset travels as a decimal string, not a JSON number; the row "offset as a number" shows
// that the numeric form is refused.
QByteArray data(quint32 id, qint64 offset, const QByteArray& body)
{
    return framedMessage("data", id, streamMeta("request", {{"offset", QString::number(offset)}}), body);
}

// The limit is an absolute offset in the stream, not an increment: after credit(21, 262144) the
// sender may go up to byte 262,144 in total. The default direction is "response" because the phone
// grants credit for what it receives; the other value serves to provoke a refusal.
QByteArray credit(quint32 id, qint64 limit, const QString& direction = QStringLiteral("response"))
{
    return framedMessage("credit", id, streamMeta(direction, {{"limitOffset", QString::number(limit)}}));
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Lists the spool files of framed uploads by name pattern. The folder is shared by all tests here,
// so a file left by one would be counted by the next; init() clears them for that reason.
QStringList framedFiles()
{
    return QDir(AppSettings::instance().tempPath()).entryList({QStringLiteral("tessara_framed_upload_*")}, QDir::Files);
}

// Byte i is (13i + seed) mod 253, so seed 5 starts 5, 18, 31. The pattern repeats every 253 bytes,
// and 32,768 is no multiple of that, so two neighbouring chunks that were swapped or shifted would
// change the content and the digest.
QByteArray patterned(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + seed) % 253);
    return bytes;
}

// Runs the three-step handshake: hello, hello_ack, then hello_confirm answered by an ack of phase
// "hello". Callers wait for the heartbeat first, so that the next frame read is the hello_ack. The
// outcome is returned as a bool because the QtTest macros return without a value and cannot stand
// in a function like this.
bool establish(LegacyPhone& phone)
{
    phone.send(framedMessage("hello", 0, helloMeta()));
    const PhoneFrame ack = phone.next();
    if (ack.type() != QLatin1String("hello_ack"))
        return false;
    phone.send(framedMessage("hello_confirm", 0, {{"nonce", kNonce}}));
    const PhoneFrame confirmed = phone.next();
    return confirmed.type() == QLatin1String("ack") && confirmed.text("phase") == QLatin1String("hello")
           && confirmed.streamId == 0 && confirmed.text("nonce") == kNonce;
}

// A proxy in front of a scripted server, with one established phone.
struct Rig
{
    // The order of these members matters: they are destroyed in reverse, so the phone and the
    // proxy go before the handler the proxy points to, and the scripted server goes last.
    ScriptedHttpServer server;
    HttpHandler handler;
    ProxyServer proxy;
    LegacyPhone phone;

    // The server must listen before its origin is handed to the handler. Port 0 lets the system
    // pick a free port, which is why the phone asks the proxy for the port after the start. With
    // `withHandler` false the proxy runs without a handler and has to answer requests itself.
    bool up(bool withHandler = true)
    {
        if (!server.listen())
            return false;
        handler.setServerUrl(server.origin());
        if (withHandler)
            proxy.setHttpHandler(&handler);
        return proxy.start(0) && phone.connectTo(proxy.port()) && phone.waitForHeartbeat() && establish(phone);
    }
};

// Reads a whole response stream: the begin, data until the end (or an
// error), granting credit of `window` ahead as data arrives.
struct StreamRead
{
    // Holds the first frame received, whatever its type, so a test can look at it when the stream
    // did not open.
    PhoneFrame begin;
    QByteArray body;
    // The frame that stopped the read. It stays default-constructed when the first frame was no
    // begin, so check its type before relying on the body.
    PhoneFrame last;
    QList<qint64> offsets;
};

// Credit is renewed in steps, not for every chunk. With the default window and full chunks, 65,536
// bytes received give 327,680, which is not above 262,144 + 65,536; the third chunk gives 98,304 +
// 262,144 = 360,448, and that becomes the new limit. The limit is counted from bytes received,
// which cannot exceed the bytes sent, so it stays within the window the proxy allows.
StreamRead readResponse(LegacyPhone& phone, quint32 id, qint64 window = 262144)
{
    StreamRead read;
    read.begin = phone.next(30000);
    if (read.begin.type() != QLatin1String("begin"))
        return read;
    // The proxy holds back all data until the first credit, so without this message the loop below
    // would get no data.
    phone.send(credit(id, window));
    qint64 granted = window;
    for (;;) {
        const PhoneFrame frame = phone.next(30000);
        // Anything that is not data ends the read, be it the end, an error or something
        // unexpected; telling them apart is left to the caller.
        if (frame.type() != QLatin1String("data")) {
            read.last = frame;
            return read;
        }
        read.offsets << frame.text("offset").toLongLong();
        read.body += frame.body;
        if (read.body.size() + window > granted + 65536) {
            granted = read.body.size() + window;
            phone.send(credit(id, granted));
        }
    }
}

}  // namespace

// QtTest finds the private slots by name. A slot ending in _data fills a table, and the slot
// without that suffix then runs once per row, fetching its columns with QFETCH.
class TestProxyFramed : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so the file counts checked
    // later start from zero even after an aborted run.
    void init()
    {
        for (const QString& name : framedFiles())
            QFile::remove(QDir(AppSettings::instance().tempPath()).filePath(name));
    }

    // Uses a proxy with no handler set, which shows that the handshake is answered by the proxy
    // alone. The reply is checked field by field because the phone takes its limits from it.
    void helloAck()
    {
        ProxyServer proxy;
        QVERIFY(proxy.start(0));
        LegacyPhone phone;
        QVERIFY(phone.connectTo(proxy.port()));
        QVERIFY(phone.waitForHeartbeat());
        phone.send(framedMessage("hello", 0, helloMeta()));
        const PhoneFrame ack = phone.next();
        QCOMPARE(ack.type(), QStringLiteral("hello_ack"));
        QCOMPARE(ack.streamId, 0u);
        QCOMPARE(ack.meta.value("nonce"), QJsonValue(kNonce));
        QCOMPARE(ack.meta.value("version"), QJsonValue(1));
        QCOMPARE(ack.meta.value("features"), QJsonValue(QJsonArray{"framed-upload-1"}));
        QCOMPARE(ack.meta.value("maxDataBytes"), QJsonValue(32768));
        // The window is a decimal string while maxDataBytes is a plain number; a phone has to read
        // the two differently. The window holds eight full data messages: 8 x 32,768 = 262,144.
        QCOMPARE(ack.meta.value("creditWindowBytes"), QJsonValue(QStringLiteral("262144")));
        QVERIFY(!ack.meta.contains("direction"));
        phone.send(framedMessage("hello_confirm", 0, {{"nonce", kNonce}}));
        const PhoneFrame confirmed = phone.next();
        QCOMPARE(confirmed.type(), QStringLiteral("ack"));
        QCOMPARE(confirmed.text("phase"), QStringLiteral("hello"));
        QCOMPARE(confirmed.text("nonce"), kNonce);
    }

    // `before` brings the connection to the state in which the violation is sent: nothing yet,
    // after the hello, or after the full handshake. The same hello message is thus valid as the
    // first message and a violation in either later state.
    void handshakeViolationsClose_data()
    {
        QTest::addColumn<QList<QByteArray>>("before");
        QTest::addColumn<QByteArray>("violation");
        const QByteArray hello = framedMessage("hello", 0, helloMeta());
        const QByteArray confirm = framedMessage("hello_confirm", 0, {{"nonce", kNonce}});
        QTest::newRow("version 2") << QList<QByteArray>{} << framedMessage("hello", 0, helloMeta(2));
        QTest::newRow("no framed-upload-1")
            << QList<QByteArray>{} << framedMessage("hello", 0, helloMeta(1, QJsonArray{"other"}));
        QTest::newRow("empty nonce")
            << QList<QByteArray>{} << framedMessage("hello", 0, helloMeta(1, {"framed-upload-1"}, QString()));
        QTest::newRow("stream 3") << QList<QByteArray>{} << framedMessage("hello", 3, helloMeta());
        QTest::newRow("nonce of 129") << QList<QByteArray>{}
                                      << framedMessage("hello", 0, helloMeta(1, {"framed-upload-1"}, QString(129, 'n')));
        QTest::newRow("second hello") << QList<QByteArray>{hello} << hello;
        QTest::newRow("confirm with another nonce")
            << QList<QByteArray>{hello} << framedMessage("hello_confirm", 0, {{"nonce", "other"}});
        // An ack is something the proxy sends. Even with the right nonce and a complete handshake,
        // receiving one from the phone ends the connection.
        QTest::newRow("ack from the phone") << QList<QByteArray>{hello, confirm}
                                            << framedMessage("ack", 4, streamMeta("request", {{"phase", "cancel"}}));
        // Written out by hand because streamMeta would put the right nonce back in.
        QTest::newRow("stream message with another nonce")
            << QList<QByteArray>{hello, confirm}
            << framedMessage("begin", 4, {{"direction", "request"}, {"nonce", "x"}, {"totalLength", "1"}});
        QTest::newRow("hello after the handshake") << QList<QByteArray>{hello, confirm} << hello;
    }
    void handshakeViolationsClose()
    {
        QFETCH(QList<QByteArray>, before);
        QFETCH(QByteArray, violation);
        ProxyServer proxy;
        QVERIFY(proxy.start(0));
        LegacyPhone phone;
        QVERIFY(phone.connectTo(proxy.port()));
        QVERIFY(phone.waitForHeartbeat());
        // Each preparing message must be answered before the next one goes out. This proves that
        // the connection survived the preparation, so the later disconnect belongs to the
        // violation.
        for (const QByteArray& message : before) {
            phone.send(message);
            QVERIFY(!phone.next().type().isEmpty());
        }
        phone.send(violation);
        QVERIFY(phone.waitForDisconnect());
    }

    // The 1,000,000-byte exchange into the real local server.
    void uploadReachesTheLocalServer()
    {
        QuorServerProcess quor;
        QVERIFY2(quor.start(), qPrintable(quor.errorString()));
        HttpHandler handler;
        handler.setServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(quor.port()));
        ProxyServer proxy;
        proxy.setHttpHandler(&handler);
        QVERIFY(proxy.start(0));
        LegacyPhone phone;
        QVERIFY(phone.connectTo(proxy.port()));
        QVERIFY(phone.waitForHeartbeat());
        QVERIFY(establish(phone));

        // Legacy frames still work on an established connection.
        phone.send(requestFrame(1, "POST", "api/v1/auth/login", {{"Content-Type", "application/json"}},
                                QJsonDocument(QJsonObject{{"account", quor.adminAccount()},
                                                          {"password", quor.adminPassword()},
                                                          {"deviceType", "phone"}})
                                    .toJson(QJsonDocument::Compact)));
        const QList<PhoneFrame> login = phone.answer(1);
        QVERIFY(!login.isEmpty());
        // The server wraps its answers in an object named "data"; the stored file's details are
        // read from the same place further down.
        const QString token =
            QJsonDocument::fromJson(LegacyPhone::bodyOf(login)).object()["data"].toObject()["accessToken"].toString();
        QVERIFY(!token.isEmpty());

        const QByteArray boundary = "framedBoundary42";
        const QByteArray head = "--" + boundary
                                + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"clip.mp4\"\r\n"
                                  "Content-Type: video/mp4\r\n\r\n";
        const QByteArray tail = "\r\n--" + boundary + "--\r\n";
        // The file is sized so that the multipart head, the file and the tail add up to exactly
        // 1,000,000 bytes. The stream's totalLength covers that whole body, not the file alone.
        const QByteArray file = patterned(1000000 - head.size() - tail.size(), 5);
        const QByteArray body = head + file + tail;
        QCOMPARE(body.size(), 1000000);

        // The begin carries the method, URL and headers of the later HTTP request. The body may
        // not ride along with it; it follows in data messages once credit has arrived.
        phone.send(framedMessage(
            "begin", 7,
            streamMeta("request", {{"totalLength", "1000000"},
                                   {"method", "POST"},
                                   {"url", "/api/v1/files/upload"},
                                   {"headers", QJsonObject{{"Authorization", "Bearer " + token},
                                                           {"Content-Type", "multipart/form-data; boundary="
                                                                                + QString::fromLatin1(boundary)}}}})));
        QList<qint64> credits;
        qint64 sent = 0;
        qint64 limit = 0;
        // The limit starts at 0, so the phone has to wait for a first credit before sending a
        // byte. After that it reads a frame just when it has used up its credit, and further
        // credits may stay unread in the connection.
        while (sent < body.size()) {
            while (sent >= limit) {
                const PhoneFrame grant = phone.next();
                QCOMPARE(grant.type(), QStringLiteral("credit"));
                QCOMPARE(grant.streamId, 7u);
                QCOMPARE(grant.text("direction"), QStringLiteral("request"));
                QVERIFY(grant.meta.value("limitOffset").isString());
                limit = grant.text("limitOffset").toLongLong();
                credits << limit;
            }
            // A chunk is bounded by the message size, the credit left and the body left. The first
            // credit allows eight chunks of 32,768; in all there are 30 full chunks, up to
            // 983,040, and a last one of 16,960 bytes.
            const qint64 n = std::min<qint64>({32768, limit - sent, body.size() - sent});
            phone.send(data(7, sent, body.mid(sent, n)));
            sent += n;
        }
        // The digest is sent in upper-case hex on purpose: the upload has to succeed, so the
        // comparison must ignore case.
        phone.send(framedMessage("end", 7,
                                 streamMeta("request", {{"totalLength", "1000000"}, {"sha256", sha256(body).toUpper()}})));

        // The limit runs one window ahead of the bytes received and is capped at the total. It
        // starts at 262,144, grows by 32,768 per chunk to 983,040, and chunk 23 brings the cap of
        // 1,000,000 where 1,015,808 would be due. That makes 24 credits; later chunks bring none,
        // as the limit cannot grow.
        QList<qint64> expected{262144};
        for (qint64 next = 262144 + 32768; next < 1000000; next += 32768)
            expected << next;
        expected << 1000000;
        // The credits the phone waited for are a prefix; the rest arrive
        // before the response.
        StreamRead read;
        // Collects the credits the send loop did not need to read. The first frame of another kind
        // must be the response's begin, and it is kept because readResponse would expect to read
        // it itself.
        for (;;) {
            const PhoneFrame frame = phone.next(30000);
            if (frame.type() == QLatin1String("credit")) {
                credits << frame.text("limitOffset").toLongLong();
                continue;
            }
            QCOMPARE(frame.type(), QStringLiteral("begin"));
            read.begin = frame;
            break;
        }
        QCOMPARE(credits, expected);
        QCOMPARE(read.begin.streamId, 7u);
        QCOMPARE(read.begin.text("direction"), QStringLiteral("response"));
        QCOMPARE(read.begin.text("sha256Algorithm"), QStringLiteral("SHA-256"));
        QCOMPARE(read.begin.status(), 201);
        // One credit is enough for this short JSON answer, so the loop below does not renew it.
        phone.send(credit(7, 262144));
        QByteArray answer;
        PhoneFrame end;
        for (;;) {
            const PhoneFrame frame = phone.next(30000);
            if (frame.type() != QLatin1String("data")) {
                end = frame;
                break;
            }
            answer += frame.body;
        }
        QCOMPARE(end.type(), QStringLiteral("end"));
        QCOMPARE(end.text("totalLength"), QString::number(answer.size()));
        QCOMPARE(end.text("sha256"), sha256(answer));
        const QJsonObject stored = QJsonDocument::fromJson(answer).object()["data"].toObject();
        // The server reports the size of the file part, without the multipart head and tail, so
        // the comparison is with `file` and not with `body`.
        QCOMPARE(stored["size"].toInteger(), qint64(file.size()));
        QCOMPARE(stored["sha256"].toString().toLower(), sha256(file));
        // Polled because the spool file may be removed a moment after the response has been
        // delivered.
        QTRY_VERIFY(framedFiles().isEmpty());
    }

    // At most one upload is open per connection. A begin under another id is refused with an error
    // on that id, and the stream already open must finish untouched.
    void secondBeginIsRefusedAndTheOpenUploadGoesOn()
    {
        Rig rig;
        QVERIFY(rig.up());
        LegacyPhone& phone = rig.phone;
        phone.send(framedMessage("begin", 5,
                                 streamMeta("request", {{"totalLength", "4"}, {"method", "POST"}, {"url", "/first"}})));
        // The first credit is the smaller of the window and the total, here 4 bytes. Reading it
        // first also makes sure the begin was handled before the folder is examined.
        QCOMPARE(phone.next().text("limitOffset"), QStringLiteral("4"));
        // Spooled into this user's own temporary folder, owner-only.
        QCOMPARE(framedFiles().size(), 1);
        const QFileInfo spool(QDir(AppSettings::instance().tempPath()).filePath(framedFiles().first()));
        QVERIFY(spool.fileName().startsWith(QStringLiteral("tessara_framed_upload_5_")));
        // Qt reports the current user's rights as separate bits beside the owner's, so those are
        // masked out. Any right for the group or for others, or an execute bit, makes the
        // comparison fail.
        QCOMPARE(spool.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        phone.send(framedMessage("begin", 6,
                                 streamMeta("request", {{"totalLength", "4"}, {"method", "POST"}, {"url", "/other"}})));
        const PhoneFrame refused = phone.next();
        QCOMPARE(refused.type(), QStringLiteral("error"));
        QCOMPARE(refused.streamId, 6u);
        QCOMPARE(refused.text("code"), QStringLiteral("invalid_begin"));
        QCOMPARE(refused.text("nonce"), kNonce);
        phone.send(data(5, 0, "abcd"));
        phone.send(framedMessage("end", 5, streamMeta("request", {{"totalLength", "4"}, {"sha256", sha256("abcd")}})));
        // No further credit can come in between, since the limit already equals the total, so the
        // next frame is the response's begin.
        const StreamRead read = readResponse(phone, 5);
        QCOMPARE(read.begin.status(), 200);
        QCOMPARE(read.last.type(), QStringLiteral("end"));
        QCOMPARE(rig.server.requests().size(), 1);
        QCOMPARE(rig.server.requests().first().path(), QStringLiteral("/first"));
        QCOMPARE(rig.server.requests().first().body, QByteArray("abcd"));
        QTRY_VERIFY(framedFiles().isEmpty());
    }

    // All rows run on stream 9 with a total of 1,000 bytes, so the credit is 1,000 as well. Each
    // row ends in a message that must be answered by the given code.
    void uploadErrors_data()
    {
        QTest::addColumn<QList<QByteArray>>("messages");
        QTest::addColumn<QString>("code");
        const QByteArray first = data(9, 0, QByteArray(1000, 'a'));
        // After `first` the next expected offset is 1,000, so going back to 0 is refused even
        // though the bytes are the same as those already received.
        QTest::newRow("repeated offset") << QList<QByteArray>{first, data(9, 0, QByteArray(10, 'a'))}
                                         << QStringLiteral("invalid_offset");
        QTest::newRow("empty body") << QList<QByteArray>{data(9, 0, QByteArray())} << QStringLiteral("invalid_offset");
        // Offset 0 plus 1,001 bytes ends one past the limit of 1,000. dataUpToTheLimitIsAccepted
        // covers the other side of this border.
        QTest::newRow("one byte over the limit")
            << QList<QByteArray>{data(9, 0, QByteArray(1001, 'a'))} << QStringLiteral("credit_exceeded");
        QTest::newRow("missing offset") << QList<QByteArray>{framedMessage("data", 9, streamMeta("request"), "x")}
                                        << QStringLiteral("unknown_stream");
        QTest::newRow("offset as a number")
            << QList<QByteArray>{framedMessage("data", 9, streamMeta("request", {{"offset", 0}}), "x")}
            << QStringLiteral("unknown_stream");
        // Length and digest format are right and just the value differs, so the refusal can come
        // only from comparing the digest with the received bytes.
        QTest::newRow("wrong digest")
            << QList<QByteArray>{first, framedMessage("end", 9,
                                                      streamMeta("request", {{"totalLength", "1000"},
                                                                             {"sha256", QString(64, 'a')}}))}
            << QStringLiteral("integrity_error");
    }
    void uploadErrors()
    {
        QFETCH(QList<QByteArray>, messages);
        QFETCH(QString, code);
        Rig rig;
        QVERIFY(rig.up());
        LegacyPhone& phone = rig.phone;
        phone.send(framedMessage("begin", 9,
                                 streamMeta("request", {{"totalLength", "1000"}, {"method", "POST"}, {"url", "/u"}})));
        QCOMPARE(phone.next().text("limitOffset"), QStringLiteral("1000"));
        for (const QByteArray& message : messages)
            phone.send(message);
        PhoneFrame frame;
        QList<qint64> credits;
        // Steps over credits but records them. None may appear, because the first credit already
        // covered the whole upload and the limit has nowhere to grow.
        for (;;) {
            frame = phone.next();
            if (frame.type() != QLatin1String("credit"))
                break;
            credits << frame.text("limitOffset").toLongLong();
        }
        QCOMPARE(frame.type(), QStringLiteral("error"));
        QCOMPARE(frame.streamId, 9u);
        QCOMPARE(frame.text("code"), code);
        QCOMPARE(frame.text("direction"), QStringLiteral("request"));
        QVERIFY(credits.isEmpty());
        // The upload and its file are gone; the connection stays.
        QVERIFY(framedFiles().isEmpty());
        // Further data on the failed stream meets an id the proxy no longer knows. Unlike a
        // handshake violation, a stream error leaves the connection open.
        phone.send(data(9, 0, "more"));
        QCOMPARE(phone.next().text("code"), QStringLiteral("unknown_stream"));
        QCOMPARE(phone.socket().state(), QAbstractSocket::ConnectedState);
        // No request reached the server: the body is spooled first and forwarded after the end
        // message has been checked, so a broken upload has no effect upstream.
        QVERIFY(rig.server.requests().isEmpty());
    }

    void dataUpToTheLimitIsAccepted()
    {
        Rig rig;
        QVERIFY(rig.up());
        LegacyPhone& phone = rig.phone;
        const QByteArray body = patterned(1000, 1);
        phone.send(framedMessage("begin", 12,
                                 streamMeta("request", {{"totalLength", "1000"}, {"method", "POST"}, {"url", "/e"}})));
        QCOMPARE(phone.next().text("limitOffset"), QStringLiteral("1000"));
        // Exactly up to the granted offset; no further credit follows.
        phone.send(data(12, 0, body));
        phone.send(framedMessage("end", 12, streamMeta("request", {{"totalLength", "1000"}, {"sha256", sha256(body)}})));
        const StreamRead read = readResponse(phone, 12);
        QCOMPARE(read.begin.type(), QStringLiteral("begin"));
        QCOMPARE(read.last.type(), QStringLiteral("end"));
        QCOMPARE(rig.server.requests().size(), 1);
        QVERIFY(rig.server.requests().first().body == body);
    }

    // A total of 0 still gets a credit, with limit 0. No data message may follow, as an empty one
    // is refused, so the end comes straight after the begin with the digest of zero bytes.
    void emptyUploadCompletes()
    {
        Rig rig;
        QVERIFY(rig.up());
        LegacyPhone& phone = rig.phone;
        phone.send(framedMessage("begin", 11,
                                 streamMeta("request", {{"totalLength", "0"}, {"method", "PUT"}, {"url", "/empty"}})));
        QCOMPARE(phone.next().text("limitOffset"), QStringLiteral("0"));
        phone.send(framedMessage("end", 11, streamMeta("request", {{"totalLength", "0"}, {"sha256", sha256({})}})));
        const StreamRead read = readResponse(phone, 11);
        QCOMPARE(read.last.type(), QStringLiteral("end"));
        QCOMPARE(rig.server.requests().size(), 1);
        QCOMPARE(rig.server.requests().first().method, QByteArray("PUT"));
        QVERIFY(rig.server.requests().first().body.isEmpty());
    }

    void beginRefusals_data()
    {
        QTest::addColumn<QJsonObject>("meta");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        // Valid except for the missing totalLength, which each row adds in its own way. That
        // leaves exactly one thing wrong per row.
        const QJsonObject good{{"direction", "request"}, {"nonce", kNonce}, {"method", "POST"}, {"url", "/x"}};
        QJsonObject numeric = good;
        numeric.insert("totalLength", 1024);
        QTest::newRow("length as a number") << numeric << QByteArray() << QStringLiteral("invalid_length");
        QJsonObject negative = good;
        negative.insert("totalLength", "-1");
        QTest::newRow("negative length") << negative << QByteArray() << QStringLiteral("invalid_length");
        QJsonObject noUrl = good;
        noUrl.insert("totalLength", "1");
        noUrl.remove("url");
        QTest::newRow("no url") << noUrl << QByteArray() << QStringLiteral("invalid_request");
        QJsonObject withBody = good;
        withBody.insert("totalLength", "1");
        QTest::newRow("body on the begin") << withBody << QByteArray("x") << QStringLiteral("invalid_begin");
    }
    // A refused begin must leave no spool file behind, whichever check turned it down.
    void beginRefusals()
    {
        QFETCH(QJsonObject, meta);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        Rig rig;
        QVERIFY(rig.up());
        rig.phone.send(framedMessage("begin", 13, meta, body));
        const PhoneFrame error = rig.phone.next();
        QCOMPARE(error.type(), QStringLiteral("error"));
        QCOMPARE(error.text("code"), code);
        QVERIFY(framedFiles().isEmpty());
    }

    // The id belongs to a plain legacy request, not to a framed upload. The cancel has to reach it
    // all the same, and the phone gets two answers in a fixed order: the legacy response marked as
    // canceled, then the framed ack.
    void cancelOfAnUnknownIdCancelsThatRequest()
    {
        Rig rig;
        rig.server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        QVERIFY(rig.up());
        rig.phone.send(requestFrame(44, "GET", "/slow"));
        // The cancel may go out only once the request is pending in the handler; the stalled
        // server then keeps it there, so it cannot finish by itself first.
        QTRY_COMPARE_WITH_TIMEOUT(rig.handler.pendingCount(), 1, 10000);
        rig.phone.send(framedMessage("cancel", 44, streamMeta("request")));
        const QList<PhoneFrame> canceled = rig.phone.answer(44);
        QCOMPARE(canceled.size(), 1);
        QCOMPARE(canceled.first().header("X-Canceled"), QStringLiteral("true"));
        const PhoneFrame ack = rig.phone.next();
        QCOMPARE(ack.type(), QStringLiteral("ack"));
        QCOMPARE(ack.streamId, 44u);
        QCOMPARE(ack.text("phase"), QStringLiteral("cancel"));
        QCOMPARE(ack.text("direction"), QStringLiteral("request"));
        QCOMPARE(rig.handler.pendingCount(), 0);
    }

    // Walks through the credit rules from the receiving side: silence before the first credit,
    // exactly the granted bytes after it, and the bounds on a new limit.
    void responseCredit()
    {
        Rig rig;
        const QByteArray payload = patterned(1000000, 9);
        rig.server.setHandler([payload](const RecordedRequest&) {
            ScriptedReply reply;
            reply.body = payload;
            return reply;
        });
        QVERIFY(rig.up());
        QJsonObject framed{{"framedResponse", true}};
        rig.phone.send(requestFrame(21, "GET", "/big", {}, {}, framed));
        const PhoneFrame begin = rig.phone.next();
        QCOMPARE(begin.type(), QStringLiteral("begin"));
        QCOMPARE(begin.text("totalLength"), QStringLiteral("1000000"));
        QCOMPARE(begin.status(), 200);
        // Nothing before the first credit.
        QTest::qWait(200);
        rig.phone.poll();
        QVERIFY(rig.phone.frames().isEmpty());

        rig.phone.send(credit(21, 262144));
        QList<PhoneFrame> chunks;
        // The comma expression polls the socket on each retry and compares the frame count
        // afterwards. 262,144 bytes of credit at 32,768 per message give 8 frames.
        QTRY_COMPARE_WITH_TIMEOUT((rig.phone.poll(), rig.phone.frames().size()), 8, 10000);
        // The second pause would expose a ninth chunk sent beyond the credit.
        QTest::qWait(200);
        rig.phone.poll();
        QCOMPARE(rig.phone.frames().size(), 8);
        for (int i = 0; i < 8; ++i) {
            const PhoneFrame chunk = rig.phone.frames().takeFirst();
            QCOMPARE(chunk.type(), QStringLiteral("data"));
            QCOMPARE(chunk.body.size(), 32768);
            QCOMPARE(chunk.text("offset"), QString::number(i * 32768));
        }
        // A credit equal to the limit is ignored; one 262,145 above the
        // bytes sent is refused.
        rig.phone.send(credit(21, 262144));
        // With 262,144 bytes sent, the highest limit allowed is 524,288. This asks for 524,289.
        rig.phone.send(credit(21, 262144 + 262145));
        const PhoneFrame refused = rig.phone.next();
        QCOMPARE(refused.type(), QStringLiteral("error"));
        QCOMPARE(refused.text("code"), QStringLiteral("credit_exceeded"));
        QCOMPARE(refused.text("direction"), QStringLiteral("response"));
        // The refusal ends more than the stream: the request behind it is dropped from the handler
        // too.
        QTRY_COMPARE(rig.handler.pendingCount(), 0);
    }

    void wholeResponseWithDigest()
    {
        Rig rig;
        const QByteArray payload = patterned(700000, 2);
        rig.server.setHandler([payload](const RecordedRequest&) {
            ScriptedReply reply;
            // With no length from the server the begin cannot announce a total. The phone learns
            // it from the end message, after the last byte.
            reply.omitContentLength = true;
            reply.body = payload;
            return reply;
        });
        QVERIFY(rig.up());
        rig.phone.send(requestFrame(22, "GET", "/unsized", {}, {}, QJsonObject{{"framedResponse", true}}));
        // 700,000 bytes exceed the first credit of 262,144, so this also depends on the renewals
        // in readResponse.
        const StreamRead read = readResponse(rig.phone, 22);
        QVERIFY(!read.begin.meta.contains("totalLength"));
        QCOMPARE(read.last.type(), QStringLiteral("end"));
        QVERIFY(read.body == payload);
        QCOMPARE(read.last.text("totalLength"), QStringLiteral("700000"));
        QCOMPARE(read.last.text("sha256"), sha256(payload));
    }

    void announcedLengthMismatch()
    {
        Rig rig;
        rig.server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.body = "0123456789";
            // This header, not the real length, feeds the announced total: 20 is promised and 10
            // bytes arrive. The begin and the data are already out when the shortfall shows, so
            // the stream closes with an error in place of an end.
            reply.headers.append(qMakePair(QByteArray("x-content-length"), QByteArray("20")));
            return reply;
        });
        QVERIFY(rig.up());
        rig.phone.send(requestFrame(23, "GET", "/short", {}, {}, QJsonObject{{"framedResponse", true}}));
        const StreamRead read = readResponse(rig.phone, 23);
        QCOMPARE(read.begin.text("totalLength"), QStringLiteral("20"));
        QCOMPARE(read.body, QByteArray("0123456789"));
        QCOMPARE(read.last.type(), QStringLiteral("error"));
        QCOMPARE(read.last.text("code"), QStringLiteral("upstream_length_mismatch"));
    }

    void creditRefusals()
    {
        Rig rig;
        QVERIFY(rig.up());
        // No response stream under the id.
        rig.phone.send(credit(30, 100));
        QCOMPARE(rig.phone.next().text("code"), QStringLiteral("invalid_credit"));
        // Direction "request" drops the response stream too.
        rig.server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.body = QByteArray(5000, 'z');
            return reply;
        });
        rig.phone.send(requestFrame(31, "GET", "/z", {}, {}, QJsonObject{{"framedResponse", true}}));
        QCOMPARE(rig.phone.next().type(), QStringLiteral("begin"));
        // The stream has been opened but has sent no data yet. The wrong direction is echoed in
        // the error, and the stream is dropped along with it.
        rig.phone.send(credit(31, 100, QStringLiteral("request")));
        const PhoneFrame refused = rig.phone.next();
        QCOMPARE(refused.text("code"), QStringLiteral("invalid_credit"));
        QCOMPARE(refused.text("direction"), QStringLiteral("request"));
        // This credit would have been valid a moment earlier. Its refusal proves that stream 31 is
        // gone.
        rig.phone.send(credit(31, 100));
        QCOMPARE(rig.phone.next().text("code"), QStringLiteral("invalid_credit"));
    }

    // Reusing the id of a running framed request cancels both: the second is not started and the
    // first is dropped, which the pending count of 0 and the refused credit confirm.
    void duplicateDispatch()
    {
        Rig rig;
        rig.server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        QVERIFY(rig.up());
        const QJsonObject framed{{"framedResponse", true}};
        rig.phone.send(requestFrame(40, "GET", "/one", {}, {}, framed));
        // The first request has to be pending before the second is sent, or there would be no
        // duplicate to detect.
        QTRY_COMPARE_WITH_TIMEOUT(rig.handler.pendingCount(), 1, 10000);
        rig.phone.send(requestFrame(40, "GET", "/two", {}, {}, framed));
        const PhoneFrame error = rig.phone.next();
        QCOMPARE(error.type(), QStringLiteral("error"));
        QCOMPARE(error.text("code"), QStringLiteral("duplicate_response"));
        QCOMPARE(error.text("direction"), QStringLiteral("response"));
        QCOMPARE(rig.handler.pendingCount(), 0);
        rig.phone.send(credit(40, 100));
        QCOMPARE(rig.phone.next().text("code"), QStringLiteral("invalid_credit"));
    }

    // Without a handler the proxy makes up the 503 itself, yet it sends it as a normal stream with
    // begin, data after credit, and end, so the phone needs no special case.
    void withoutHandlerAfterFirstCredit()
    {
        Rig rig;
        QVERIFY(rig.up(false));
        rig.phone.send(requestFrame(50, "GET", "/x", {}, {}, QJsonObject{{"framedResponse", true}}));
        const StreamRead read = readResponse(rig.phone, 50);
        QCOMPARE(read.begin.status(), 503);
        QCOMPARE(read.begin.meta.value("headers").toObject().value("Content-Type").toString(),
                 QStringLiteral("text/plain"));
        QCOMPARE(read.body, QByteArray("No handler configured"));
        QCOMPARE(read.last.type(), QStringLiteral("end"));
    }
};

TESSARA_TEST_MAIN(TestProxyFramed)
#include "test_proxy_framed.moc"
