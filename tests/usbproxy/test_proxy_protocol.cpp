// The frame codec of the phone connection: sizes at the limits of both
// families, which family a frame belongs to, what the parsers log, and what
// the encoders refuse to build.

#include "usbproxy/Protocol.h"

#include "LegacyPhone.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QJsonArray>

using tessara::test::appendU32;
using tessara::test::frameBytes;
using tessara::test::LogCapture;

namespace {

// A compact JSON object of exactly `size` bytes with the given type.
QByteArray metaOfSize(const QString& type, int size, const QJsonObject& extra = {})
{
    // `extra` goes in first, so the type and the padding set here win over entries of the same
    // name.
    QJsonObject meta = extra;
    meta.insert(QStringLiteral("type"), type);
    meta.insert(QStringLiteral("pad"), QString());
    // Measures the object with an empty pad, then fills the gap with one-byte characters. For type
    // "data" and no extras the base is 24 bytes, so 16,384 takes 16,360 letters. The padding can
    // only add bytes, so the size asked for must not be below the base.
    const int base = int(QJsonDocument(meta).toJson(QJsonDocument::Compact).size());
    meta.insert(QStringLiteral("pad"), QString(size - base, QLatin1Char('x')));
    const QByteArray bytes = QJsonDocument(meta).toJson(QJsonDocument::Compact);
    Q_ASSERT(bytes.size() == size);
    return bytes;
}

// Only the 12 header bytes and a meta: enough for the header parse.
QByteArray headerOnly(quint32 length, quint32 streamId, const QByteArray& meta)
{
    // The length is written as given and not compared with the bytes that follow. That lets a test
    // claim a frame of 500 MiB without building it.
    QByteArray out;
    appendU32(out, length);
    appendU32(out, streamId);
    appendU32(out, quint32(meta.size()));
    return out + meta;
}

// The smallest meta the legacy header parser accepts needs this type and a method; the default
// values give 45 bytes of compact JSON.
QByteArray requestMeta(const QString& method = QStringLiteral("POST"), const QString& url = QStringLiteral("/x"))
{
    QJsonObject meta{{QStringLiteral("type"), QStringLiteral("request")},
                     {QStringLiteral("method"), method},
                     {QStringLiteral("url"), url}};
    return QJsonDocument(meta).toJson(QJsonDocument::Compact);
}

}  // namespace

// Works on byte arrays alone, with no socket or server. Output arguments such as `consumed` and
// `needMore` mostly start with values other than the expected ones, so a parser that leaves them
// unset is caught.
class TestProxyProtocol : public QObject
{
    Q_OBJECT

private slots:
    void framedLimits_data()
    {
        QTest::addColumn<int>("metaBytes");
        QTest::addColumn<int>("bodyBytes");
        QTest::addColumn<bool>("framedValid");

        // The length field counts all that follows its own four bytes: 8 + 16,384 + 32,768 =
        // 49,160.
        QTest::newRow("largest framed message: 16,384 meta + 32,768 body") << 16384 << 32768 << true;
        QTest::newRow("one body byte more: length 49,161") << 16384 << 32769 << false;
        // The total is far below the limit here, which shows that the meta has a limit of its own.
        QTest::newRow("meta above 16,384") << 16385 << 10 << false;
        QTest::newRow("small message") << 40 << 0 << true;
    }
    void framedLimits()
    {
        QFETCH(int, metaBytes);
        QFETCH(int, bodyBytes);
        QFETCH(bool, framedValid);
        const QByteArray meta = metaOfSize(QStringLiteral("data"), metaBytes,
                                           {{QStringLiteral("method"), QStringLiteral("POST")},
                                            {QStringLiteral("url"), QStringLiteral("/x")}});
        const QByteArray frame = frameBytes(5, meta, QByteArray(bodyBytes, 'b'));
        const Protocol::FramedMessage message = Protocol::parseFramedMessage(frame);
        QCOMPARE(message.valid, framedValid);
        // The whole frame is present, so a refused one must count as invalid. Reporting it as
        // incomplete would make a reader wait for bytes that cannot help.
        QVERIFY(!message.incomplete);
        if (framedValid) {
            QCOMPARE(message.type, QStringLiteral("data"));
            QCOMPARE(message.streamId, 5u);
            QCOMPARE(message.body.size(), bodyBytes);
            QCOMPARE(message.frameSize, frame.size());
        }
    }

    void tooLongForFramedIsStillALegacyRequest()
    {
        // length 49,161: no framed message, but a legacy request frame.
        const QByteArray meta = metaOfSize(QStringLiteral("request"), 16384,
                                           {{QStringLiteral("method"), QStringLiteral("POST")},
                                            {QStringLiteral("url"), QStringLiteral("/upload")}});
        const QByteArray frame = frameBytes(9, meta, QByteArray(32769, 'b'));
        // The length field leaves out its own four bytes, hence the subtraction.
        QCOMPARE(frame.size() - 4, 49161);
        QVERIFY(!Protocol::parseFramedMessage(frame).valid);
        const Protocol::RequestHeader header = Protocol::parseRequestHeader(frame);
        QVERIFY(header.valid);
        QCOMPARE(header.bodyLength, 32769);
        int consumed = 0;
        bool needMore = true;
        const Protocol::HttpRequest request = Protocol::parseRequest(frame, consumed, needMore);
        QVERIFY(!needMore);
        // The full frame size, length field included, is what a reader drops from its buffer
        // before it looks for the next frame.
        QCOMPARE(consumed, frame.size());
        QCOMPARE(request.requestId, 9u);
        QCOMPARE(request.url, QStringLiteral("/upload"));
        QCOMPARE(request.body, QByteArray(32769, 'b'));
    }

    // The type inside the meta decides the family, not the size: this frame is small enough to be
    // framed. Being neither valid nor incomplete as a framed message, it can go on to the legacy
    // parser.
    void requestTypeIsNotFramed()
    {
        const QByteArray frame = frameBytes(3, requestMeta(QStringLiteral("GET"), QStringLiteral("/a")), "xy");
        const Protocol::FramedMessage framed = Protocol::parseFramedMessage(frame);
        QVERIFY(!framed.valid);
        QVERIFY(!framed.incomplete);
        QVERIFY(!Protocol::isKnownMessageType(QStringLiteral("request")));
        const Protocol::RequestHeader header = Protocol::parseRequestHeader(frame);
        QVERIFY(header.valid);
        QCOMPARE(header.method, QStringLiteral("GET"));
        // The header size covers the three four-byte fields and the meta, so the body starts at
        // this offset.
        QCOMPARE(header.headerSize, 12 + int(requestMeta(QStringLiteral("GET"), QStringLiteral("/a")).size()));
        QCOMPARE(header.frameSize, frame.size());
        QCOMPARE(header.bodyLength, 2);
    }

    void knownTypes()
    {
        const QStringList types{"hello", "hello_ack", "hello_confirm", "begin", "data",
                                "end",   "credit",    "cancel",        "ack",   "error"};
        for (const QString& type : types)
            QVERIFY2(Protocol::isKnownMessageType(type), qPrintable(type));
        // "response" belongs to the legacy family, and the comparison is case-sensitive.
        QVERIFY(!Protocol::isKnownMessageType(QStringLiteral("response")));
        QVERIFY(!Protocol::isKnownMessageType(QStringLiteral("Hello")));
        QVERIFY(!Protocol::isKnownMessageType(QString()));
    }

    void legacyLengthLimits_data()
    {
        QTest::addColumn<quint32>("length");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("logged");

        // Eight is the minimum because the stream id and the meta length, four bytes each, are
        // part of the counted length.
        QTest::newRow("7 is too small") << 7u << false << QStringLiteral("Request too small: 7 bytes, min required: 8");
        QTest::newRow("524,288,000 is accepted") << 524288000u << true << QString();
        QTest::newRow("524,288,001 is too large")
            << 524288001u << false << QStringLiteral("Request too large: 524288001 bytes, max allowed: 524288000");
        // Read as a signed 32-bit number this would be -1 and look too small. The expected message
        // shows that it is treated as a large unsigned value.
        QTest::newRow("0xFFFFFFFF is too large") << 0xFFFFFFFFu << false << QStringLiteral("Request too large:");
    }
    void legacyLengthLimits()
    {
        QFETCH(quint32, length);
        QFETCH(bool, valid);
        QFETCH(QString, logged);
        const QByteArray meta = length < 8 ? QByteArray() : requestMeta();
        const QByteArray buffer = headerOnly(length, 1, meta);
        LogCapture log;
        QVERIFY(!Protocol::parseFramedMessage(buffer).valid);
        const Protocol::RequestHeader header = Protocol::parseRequestHeader(buffer);
        QCOMPARE(header.valid, valid);
        QVERIFY(!header.incomplete);
        if (valid) {
            // With 45 bytes of meta, 524,288,000 leaves a body of 524,287,947, and the frame is
            // 524,288,004 bytes long. Both fit a signed 32-bit integer.
            QCOMPARE(header.bodyLength, qint32(length - 8 - meta.size()));
            QCOMPARE(header.frameSize, qint32(length + 4));
            // The whole frame is not there yet.
            int consumed = -1;
            bool needMore = false;
            Protocol::parseRequest(buffer, consumed, needMore);
            QVERIFY(needMore);
            // While bytes are missing nothing is consumed, so the reader keeps its buffer and
            // tries again later.
            QCOMPARE(consumed, 0);
        } else {
            // Zero stands for an unknown frame size: a length out of range gives no frame end to
            // skip to.
            QCOMPARE(header.frameSize, 0);
            QVERIFY2(!log.containing(QtWarningMsg, logged).isEmpty(), qPrintable(log.lines().join('\n')));
            int consumed = 0;
            bool needMore = true;
            Protocol::parseRequest(buffer, consumed, needMore);
            QVERIFY(!needMore);
            // Just the length field is taken, in contrast to the frames of refusedLegacyFrames,
            // which are passed over whole.
            QCOMPARE(consumed, 4);
        }
    }

    void refusedLegacyFrames_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("consumed");

        QByteArray badMetaLength;
        appendU32(badMetaLength, 20);
        appendU32(badMetaLength, 1);
        // A length of 20 leaves 12 bytes after the two header fields, one too few for a meta of
        // 13. The buffer ends after the header, yet 24 bytes count as consumed, so `consumed` can
        // exceed what has been received.
        appendU32(badMetaLength, 13);
        QTest::newRow("meta longer than the frame")
            << badMetaLength << QStringLiteral("Invalid meta length: 13 , totalLength: 20") << 24;
        // Sizes are the 12 header bytes plus the meta: 5 bytes here make 17, the 3 bytes of the
        // array make 15, and the 15 bytes of the framed type make 27.
        QTest::newRow("meta not JSON") << frameBytes(1, "{nope", "") << QStringLiteral("Invalid meta JSON") << 17;
        QTest::newRow("meta an array") << frameBytes(1, "[1]", "") << QStringLiteral("Invalid meta JSON") << 15;
        QTest::newRow("framed type") << frameBytes(1, R"({"type":"data"})", "")
                                     << QStringLiteral("Not a request message: data") << 27;
    }
    void refusedLegacyFrames()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(QString, logged);
        QFETCH(int, consumed);
        // Not valid, yet of known length: it can be passed over whole.
        const Protocol::RequestHeader header = Protocol::parseRequestHeader(buffer);
        QVERIFY(!header.valid);
        QCOMPARE(header.frameSize, consumed);
        // Created after the header parse, so the warning looked for below has to come from
        // parseRequest.
        LogCapture log;
        int used = 0;
        bool needMore = true;
        const Protocol::HttpRequest request = Protocol::parseRequest(buffer, used, needMore);
        QVERIFY(request.method.isEmpty());
        QVERIFY(!needMore);
        QCOMPARE(used, consumed);
        QVERIFY2(!log.containing(QtWarningMsg, logged).isEmpty(), qPrintable(log.lines().join('\n')));
    }

    void incompleteBuffers()
    {
        const QByteArray frame = frameBytes(2, requestMeta(), "body");
        // The cuts fall before any byte, one byte short of the header, right after it, inside the
        // meta, and one byte short of the full frame.
        for (int size : {0, 11, 12, 20, int(frame.size()) - 1}) {
            const QByteArray part = frame.left(size);
            const Protocol::FramedMessage framed = Protocol::parseFramedMessage(part);
            QVERIFY(framed.incomplete);
            QVERIFY(!framed.valid);
            int consumed = -1;
            bool needMore = false;
            Protocol::parseRequest(part, consumed, needMore);
            QVERIFY2(needMore, qPrintable(QString::number(size)));
            QCOMPARE(consumed, 0);
        }
        // The header parse needs only the header and the meta.
        QVERIFY(Protocol::parseRequestHeader(frame.left(12 + requestMeta().size())).valid);
        // One meta byte less turns the same header from valid to incomplete, not to invalid.
        QVERIFY(Protocol::parseRequestHeader(frame.left(12 + requestMeta().size() - 1)).incomplete);
    }

    void requestFields()
    {
        // The lower-case method and the URL without a leading slash must come out unchanged, as
        // the parser does not normalize them. Header "B" has a number as its value, which is kept
        // as a header with an empty value.
        QJsonObject meta{{"type", "request"},
                         {"method", "put"},
                         {"url", "api/v1/x"},
                         {"targetHost", "http://127.0.0.1:9"},
                         {"framedResponse", true},
                         {"headers", QJsonObject{{"A", "1"}, {"B", 2}}}};
        // The largest 32-bit id checks that request ids are carried as unsigned over the full
        // range.
        const QByteArray frame = frameBytes(0xFFFFFFFFu, QJsonDocument(meta).toJson(QJsonDocument::Compact), "");
        int consumed = 0;
        bool needMore = false;
        const Protocol::HttpRequest request = Protocol::parseRequest(frame, consumed, needMore);
        QCOMPARE(request.requestId, 0xFFFFFFFFu);
        QCOMPARE(request.method, QStringLiteral("put"));
        QCOMPARE(request.url, QStringLiteral("api/v1/x"));
        QCOMPARE(request.targetHost, QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(request.framedResponse);
        QCOMPARE(request.headers.value("A"), QStringLiteral("1"));
        // Looking up a missing key would also give an empty string, so the presence of "B" has to
        // be checked separately.
        QVERIFY(request.headers.contains("B"));
        QCOMPARE(request.headers.value("B"), QString());
        QVERIFY(request.body.isEmpty());
        QVERIFY(request.bodyFilePath.isEmpty());

        // Without a method the header is not valid, but its size is known.
        const QByteArray noMethod = frameBytes(1, R"({"type":"request","url":"/x"})", "zz");
        const Protocol::RequestHeader header = Protocol::parseRequestHeader(noMethod);
        QVERIFY(!header.valid);
        // A known size lets the reader skip this frame with its two body bytes and carry on with
        // the next one.
        QCOMPARE(header.frameSize, noMethod.size());
    }

    void heartbeatEncodesWithoutHasMore()
    {
        Protocol::HttpResponse heartbeat;
        heartbeat.statusCode = 200;
        heartbeat.headers.insert(QStringLiteral("X-Heartbeat"), QStringLiteral("ping"));
        const QByteArray frame = Protocol::encodeResponse(heartbeat);
        // The meta length is the third big-endian field, at byte 8; the total length is at 0 and
        // the stream id at 4.
        const quint32 metaLength = qFromBigEndian<quint32>(frame.constData() + 8);
        QCOMPARE(qFromBigEndian<quint32>(frame.constData()), quint32(frame.size() - 4));
        QCOMPARE(qFromBigEndian<quint32>(frame.constData() + 4), 0u);
        const QByteArray metaBytes = frame.mid(12, metaLength);
        // Qt writes object keys in sorted order, which makes a byte-for-byte comparison possible.
        // A new field in the meta, or hasMore written out as false, would break it.
        QCOMPARE(metaBytes, QByteArray(R"({"headers":{"X-Heartbeat":"ping"},"statusCode":200,"type":"response"})"));
        QCOMPARE(frame.size(), 12 + metaBytes.size());

        Protocol::HttpResponse part;
        part.requestId = 77;
        part.statusCode = 0;
        part.body = QByteArray(100000, 'r');  // response frames have no size limit
        part.hasMore = true;
        const QByteArray partFrame = Protocol::encodeResponse(part);
        const quint32 partMeta = qFromBigEndian<quint32>(partFrame.constData() + 8);
        const QJsonObject meta = QJsonDocument::fromJson(partFrame.mid(12, partMeta)).object();
        QCOMPARE(meta.value("hasMore"), QJsonValue(true));
        QCOMPARE(qFromBigEndian<quint32>(partFrame.constData() + 4), 77u);
        QCOMPARE(partFrame.mid(12 + partMeta), part.body);
    }

    void framedEncoderLimits()
    {
        const QJsonObject meta{{"type", "data"}, {"direction", "response"}, {"nonce", "n"}, {"offset", "0"}};
        // The encoder signals a refusal by returning an empty array, so callers have to check for
        // that before sending.
        QVERIFY(Protocol::encodeFramedMessage(1, meta, QByteArray(32769, 'a')).isEmpty());
        const QByteArray largest = Protocol::encodeFramedMessage(1, meta, QByteArray(32768, 'a'));
        QVERIFY(!largest.isEmpty());
        const Protocol::FramedMessage back = Protocol::parseFramedMessage(largest);
        QVERIFY(back.valid);
        QCOMPARE(back.direction, QStringLiteral("response"));
        QCOMPARE(back.nonce, QStringLiteral("n"));
        QCOMPARE(back.body, QByteArray(32768, 'a'));
        // The body is all 'a', so a space would have to come from the header or the meta. Its
        // absence shows that the JSON is written in compact form.
        QVERIFY(!largest.contains(' '));

        QJsonObject bigMeta = meta;
        // The padding alone fills the 16,384 bytes allowed, so keys and quotes push the meta over
        // the limit even with an empty body.
        bigMeta.insert("pad", QString(16384, 'p'));
        QVERIFY(Protocol::encodeFramedMessage(1, bigMeta, QByteArray()).isEmpty());
    }

    void framedFieldsAndRefusals()
    {
        // Non-string values read as empty strings.
        const Protocol::FramedMessage numeric =
            Protocol::parseFramedMessage(frameBytes(4, R"({"type":"hello","nonce":5,"direction":[]})", ""));
        QVERIFY(numeric.valid);
        QVERIFY(numeric.nonce.isEmpty());
        QVERIFY(numeric.direction.isEmpty());
        // Length below 8, meta above the frame, and broken meta.
        QByteArray tiny;
        // The three fields are complete, so the length of 7 is judged at once: the result is
        // invalid, not incomplete.
        appendU32(tiny, 7);
        appendU32(tiny, 0);
        appendU32(tiny, 0);
        QVERIFY(!Protocol::parseFramedMessage(tiny).valid);
        QVERIFY(!Protocol::parseFramedMessage(tiny).incomplete);
        QVERIFY(!Protocol::parseFramedMessage(frameBytes(1, "{\"type\":\"data\"", "")).valid);
        // A meta of zero bytes is no JSON object, so the frame is refused although its lengths
        // agree.
        QVERIFY(!Protocol::parseFramedMessage(frameBytes(1, "", "")).valid);
    }
};

TESSARA_TEST_MAIN(TestProxyProtocol)
#include "test_proxy_protocol.moc"
