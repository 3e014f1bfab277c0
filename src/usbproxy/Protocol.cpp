/*
 * Turns bytes into messages and messages into bytes for the phone's connection, without keeping
 * any state between calls. Two readers work on the front of a buffer: parseFramedMessage takes a
 * small frame only once it is complete, while the request parsers share readRequestHeader, which
 * is content with the header and the meta. Results tell "wait for more bytes" apart from "not
 * usable", and the caller chooses what to do from that. The two encoders write the same layout
 * back, with size limits enforced for framed messages only.
 */
#include "usbproxy/Protocol.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>
#include <QtEndian>

namespace Protocol {

namespace {

// Does no bounds check: callers first make sure that the 12 header bytes are there. The bytes 00
// 00 04 54 read as 1108 on any machine.
quint32 readU32(const QByteArray& buffer, qsizetype offset)
{
    return qFromBigEndian<quint32>(buffer.constData() + offset);
}

void appendU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    out.append(bytes, 4);
}

// A missing key and a value of another JSON type both give an empty string, so callers need to
// test for emptiness only.
QString stringOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// A missing or non-object "headers" gives an empty map. A header whose value is not a string keeps
// its name with an empty value. Names keep their case, so later lookups are case-sensitive.
QMap<QString, QString> headersOf(const QJsonObject& meta)
{
    QMap<QString, QString> headers;
    const QJsonObject object = meta.value(QStringLiteral("headers")).toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        headers.insert(it.key(), it.value().isString() ? it.value().toString() : QString());
    return headers;
}

// BadLength means that the frame's end is unknown. After BadMeta and NotRequest the length is
// usable, so the frame can be skipped whole.
enum class HeaderOutcome { Ok, Incomplete, BadLength, BadMeta, NotRequest };

// The shared front of both legacy parsers: checks the sizes and the meta
// and fills the header. Logs the refusals the two parsers share.
HeaderOutcome readRequestHeader(const QByteArray& buffer, RequestHeader& header, QJsonObject& meta, quint32& length)
{
    if (buffer.size() < kFrameHeaderBytes)
        return HeaderOutcome::Incomplete;
    length = readU32(buffer, 0);
    const quint32 metaLength = readU32(buffer, 8);
    if (length > kMaxRequestLength) {
        qWarning().noquote() << "Request too large:" << length << "bytes, max allowed:" << kMaxRequestLength;
        return HeaderOutcome::BadLength;
    }
    if (length < kMinLength) {
        qWarning().noquote() << "Request too small:" << length << "bytes, min required:" << kMinLength;
        return HeaderOutcome::BadLength;
    }
    // The check above guarantees length >= 8, so this unsigned subtraction cannot wrap around.
    if (metaLength > length - kMinLength) {
        qWarning().noquote() << "Invalid meta length:" << metaLength << ", totalLength:" << length;
        return HeaderOutcome::BadMeta;
    }
    // The body need not have arrived yet. That lets a caller learn the size of a large request
    // early and choose how to receive it.
    if (buffer.size() < qint64(kFrameHeaderBytes) + metaLength)
        return HeaderOutcome::Incomplete;
    QJsonParseError error;
    // fromRawData wraps the meta bytes without copying them, which holds because the buffer
    // outlives this call and the check above proved the bytes present.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(buffer.constData() + kFrameHeaderBytes, metaLength), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning().noquote() << "Invalid meta JSON";
        return HeaderOutcome::BadMeta;
    }
    meta = document.object();
    if (stringOf(meta, QStringLiteral("type")) != QLatin1String("request"))
        return HeaderOutcome::NotRequest;
    header.requestId = readU32(buffer, 4);
    header.method = stringOf(meta, QStringLiteral("method"));
    header.url = stringOf(meta, QStringLiteral("url"));
    header.targetHost = stringOf(meta, QStringLiteral("targetHost"));
    const QJsonValue framed = meta.value(QStringLiteral("framedResponse"));
    // Only a JSON true counts; a string "true" or a number leaves it off.
    header.framedResponse = framed.isBool() && framed.toBool();
    header.headers = headersOf(meta);
    // With a meta of 100 bytes and a body of 1000, length is 1108, headerSize 112, frameSize 1112
    // and bodyLength 1000. The casts fit because kMaxRequestLength is well below the largest
    // qint32.
    header.headerSize = qint32(kFrameHeaderBytes + metaLength);
    header.frameSize = qint32(length + 4);
    header.bodyLength = qint32(length - metaLength - kMinLength);
    return HeaderOutcome::Ok;
}

}  // namespace

bool isKnownMessageType(const QString& type)
{
    static const QSet<QString> types = {
        QStringLiteral("hello"), QStringLiteral("hello_ack"), QStringLiteral("hello_confirm"),
        QStringLiteral("begin"), QStringLiteral("data"),      QStringLiteral("end"),
        QStringLiteral("credit"), QStringLiteral("cancel"),   QStringLiteral("ack"),
        QStringLiteral("error")};
    return types.contains(type);
}

// A result that is neither valid nor incomplete means "not a framed message", and the caller may
// then try the bytes as a legacy request.
FramedMessage parseFramedMessage(const QByteArray& buffer)
{
    FramedMessage message;
    if (buffer.size() < kFrameHeaderBytes) {
        message.incomplete = true;
        return message;
    }
    const quint32 length = readU32(buffer, 0);
    // A longer frame is turned down at once instead of waited for, which lets large legacy
    // requests through to their own parser before their bodies arrive.
    if (length < kMinLength || length > kMaxFramedLength)
        return message;
    if (buffer.size() < qint64(length) + 4) {
        message.incomplete = true;
        return message;
    }
    const quint32 metaLength = readU32(buffer, 8);
    // Both limits matter: the first caps the JSON to be parsed, the second keeps the meta inside
    // the frame and the next subtraction from wrapping.
    if (metaLength > quint32(kMaxFramedMetaBytes) || metaLength > length - kMinLength)
        return message;
    const quint32 bodyLength = length - kMinLength - metaLength;
    if (bodyLength > quint32(kMaxFramedBodyBytes))
        return message;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(buffer.constData() + kFrameHeaderBytes, metaLength), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return message;
    message.streamId = readU32(buffer, 4);
    message.meta = document.object();
    message.type = stringOf(message.meta, QStringLiteral("type"));
    message.direction = stringOf(message.meta, QStringLiteral("direction"));
    message.nonce = stringOf(message.meta, QStringLiteral("nonce"));
    message.frameSize = qint32(length + 4);
    // A legacy frame of type "request" leaves here, with valid still false.
    if (!isKnownMessageType(message.type))
        return message;
    // mid copies the body, so the message stays usable after the caller changes or cuts its
    // buffer.
    message.body = buffer.mid(kFrameHeaderBytes + metaLength, bodyLength);
    message.valid = true;
    return message;
}

RequestHeader parseRequestHeader(const QByteArray& buffer)
{
    RequestHeader header;
    QJsonObject meta;
    quint32 length = 0;
    switch (readRequestHeader(buffer, header, meta, length)) {
    case HeaderOutcome::Incomplete:
        header.incomplete = true;
        return header;
    case HeaderOutcome::Ok:
        // A request without method or url stays invalid but keeps the frameSize already filled in.
        header.valid = !header.method.isEmpty() && !header.url.isEmpty();
        return header;
    case HeaderOutcome::BadMeta:
    case HeaderOutcome::NotRequest: {
        // Not a request, but its length is known: the whole frame can be
        // passed over.
        RequestHeader skipped;
        skipped.frameSize = qint32(length + 4);
        return skipped;
    }
    case HeaderOutcome::BadLength:
        break;
    }
    return RequestHeader();
}

// Unlike parseRequestHeader, this needs the whole body in the buffer. An empty method or url is
// not refused here; the caller has to test for it.
HttpRequest parseRequest(const QByteArray& buffer, int& consumed, bool& needMore)
{
    consumed = 0;
    needMore = false;
    RequestHeader header;
    QJsonObject meta;
    quint32 length = 0;
    switch (readRequestHeader(buffer, header, meta, length)) {
    case HeaderOutcome::Incomplete:
        needMore = true;
        return HttpRequest();
    case HeaderOutcome::BadLength:
        // Without a usable length only the length field itself is passed over, and reading resumes
        // at the next four bytes.
        consumed = 4;
        return HttpRequest();
    case HeaderOutcome::BadMeta:
        // This can exceed the bytes in the buffer, since only the meta must have arrived for the
        // frame to be judged.
        consumed = int(length + 4);
        return HttpRequest();
    case HeaderOutcome::NotRequest:
        qWarning().noquote() << "Not a request message:" << stringOf(meta, QStringLiteral("type"));
        consumed = int(length + 4);
        return HttpRequest();
    case HeaderOutcome::Ok:
        break;
    }
    if (buffer.size() < qint64(length) + 4) {
        needMore = true;
        return HttpRequest();
    }
    HttpRequest request;
    request.requestId = header.requestId;
    request.method = header.method;
    request.url = header.url;
    request.headers = header.headers;
    request.targetHost = header.targetHost;
    request.framedResponse = header.framedResponse;
    if (header.bodyLength > 0)
        request.body = buffer.mid(header.headerSize, header.bodyLength);
    consumed = header.frameSize;
    return request;
}

QByteArray encodeFramedMessage(quint32 streamId, const QJsonObject& meta, const QByteArray& body)
{
    // These limits match those in parseFramedMessage. A real frame has at least its 12 header
    // bytes, so an empty result can only mean refusal.
    if (body.size() > kMaxFramedBodyBytes)
        return QByteArray();
    const QByteArray metaBytes = QJsonDocument(meta).toJson(QJsonDocument::Compact);
    if (metaBytes.size() > kMaxFramedMetaBytes)
        return QByteArray();
    QByteArray out;
    out.reserve(kFrameHeaderBytes + metaBytes.size() + body.size());
    // The length leaves out its own four bytes: a meta of 60 and a body of 32768 give 32836, for a
    // frame of 32840 bytes.
    appendU32(out, quint32(kMinLength + metaBytes.size() + body.size()));
    appendU32(out, streamId);
    appendU32(out, quint32(metaBytes.size()));
    out.append(metaBytes);
    out.append(body);
    return out;
}

// Has no size limit, so a body of any length that the caller collected goes out as one frame. The
// status is written even when it is 0.
QByteArray encodeResponse(const HttpResponse& response)
{
    QJsonObject meta;
    meta.insert(QStringLiteral("type"), QStringLiteral("response"));
    meta.insert(QStringLiteral("statusCode"), response.statusCode);
    // The key is left out on the last part, so its absence marks the end of the response.
    if (response.hasMore)
        meta.insert(QStringLiteral("hasMore"), true);
    QJsonObject headers;
    for (auto it = response.headers.cbegin(); it != response.headers.cend(); ++it)
        headers.insert(it.key(), it.value());
    meta.insert(QStringLiteral("headers"), headers);
    const QByteArray metaBytes = QJsonDocument(meta).toJson(QJsonDocument::Compact);
    QByteArray out;
    out.reserve(kFrameHeaderBytes + metaBytes.size() + response.body.size());
    appendU32(out, quint32(kMinLength + metaBytes.size() + response.body.size()));
    appendU32(out, response.requestId);
    appendU32(out, quint32(metaBytes.size()));
    out.append(metaBytes);
    out.append(response.body);
    return out;
}

}  // namespace Protocol
