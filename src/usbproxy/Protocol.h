#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QMetaType>
#include <QString>

// The byte layout spoken on the phone's connection. Every frame is
//   length (u32 BE) | streamId (u32 BE) | metaLength (u32 BE) | meta JSON | body
// where length counts everything after its own four bytes. Two families share
// the layout: the framed protocol proper (small messages with flow control)
// and legacy request/response frames that carry whole HTTP requests.
namespace Protocol {

constexpr int kFrameHeaderBytes = 12;
constexpr quint32 kMinLength = 8;
constexpr int kMaxFramedMetaBytes = 16384;
constexpr int kMaxFramedBodyBytes = 32768;
constexpr quint32 kMaxFramedLength = 8 + kMaxFramedMetaBytes + kMaxFramedBodyBytes;  // 49,160
constexpr quint32 kMaxRequestLength = 524288000;
inline const char* const kFeatureToken = "framed-upload-1";

// One proxied HTTP request.
struct HttpRequest
{
    quint32 requestId = 0;
    QString method;
    QString url;  // a path, or an absolute address with its scheme
    QMap<QString, QString> headers;
    QByteArray body;  // empty when the body lies in bodyFilePath
    QString targetHost;
    // A temporary file holding the body; from dispatch on it belongs to the
    // request, and the forwarding deletes it when the request ends.
    QString bodyFilePath;
    bool framedResponse = false;
};

// One response, or one part of a response.
struct HttpResponse
{
    quint32 requestId = 0;  // 0 for heartbeats and cancel acknowledgements
    qint32 statusCode = 0;  // 0: this part carries no status of its own
    QMap<QString, QString> headers;
    QByteArray body;
    bool hasMore = false;
};

struct FramedMessage
{
    bool valid = false;
    bool incomplete = false;
    qint32 frameSize = 0;
    quint32 streamId = 0;
    QString type;
    QString direction;
    QString nonce;
    QJsonObject meta;
    QByteArray body;
};

// The front of a request frame. A frame that cannot be carried out (no
// method or url, no request at all, unreadable meta) is not valid, yet
// carries its frameSize whenever its length is known, so that it can be
// passed over whole; frameSize 0 means the length itself is unusable.
struct RequestHeader
{
    bool valid = false;
    bool incomplete = false;
    qint32 headerSize = 0;
    qint32 frameSize = 0;
    qint32 bodyLength = 0;
    quint32 requestId = 0;
    QString method;
    QString url;
    QString targetHost;
    QMap<QString, QString> headers;
    bool framedResponse = false;
};

bool isKnownMessageType(const QString& type);

// None of the parsers consumes: the caller removes frameSize/consumed bytes.
FramedMessage parseFramedMessage(const QByteArray& buffer);
RequestHeader parseRequestHeader(const QByteArray& buffer);
HttpRequest parseRequest(const QByteArray& buffer, int& consumed, bool& needMore);

// Empty bytes when the message breaks a limit of the framed family.
QByteArray encodeFramedMessage(quint32 streamId, const QJsonObject& meta, const QByteArray& body);
QByteArray encodeResponse(const HttpResponse& response);

}  // namespace Protocol

Q_DECLARE_METATYPE(Protocol::HttpRequest)
Q_DECLARE_METATYPE(Protocol::HttpResponse)
