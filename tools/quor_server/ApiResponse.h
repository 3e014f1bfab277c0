#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace quorserver {

// One answer of the server. JSON answers carry the envelope the client reads:
// "code" (200 or 201 on success, otherwise the error code), "errorCode",
// "message", "messageEn", "messageCn" and "data". The HTTP status follows the
// code: the code itself when it is an HTTP status, the first three digits of
// a five-digit code (40103 -> 401).
struct ApiResponse
{
    int httpStatus = 200;
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("application/json; charset=utf-8");
    QList<QPair<QByteArray, QByteArray>> headers;
    // When set, the body is this file, sent as it is read (the file may be
    // far larger than the server should hold); `body` is then empty.
    QString filePath;

    // Whether the call did what it was asked: the pipeline commits the
    // request's writes and remembers its operation id only then. A refusal
    // may still travel with an HTTP 2xx status (see softError).
    bool succeeded = true;

    bool isSuccess() const { return succeeded; }

    static ApiResponse ok(const QJsonValue& data = QJsonValue());
    static ApiResponse created(const QJsonValue& data);
    static ApiResponse error(int code, const QString& errorCode, const QString& messageEn,
                             const QString& messageCn);
    static ApiResponse bytes(const QByteArray& body, const QByteArray& contentType);
    // The file at the path as the body; nothing when it cannot be read.
    static std::optional<ApiResponse> file(const QString& path, const QByteArray& contentType);
    // A refusal whose code travels in the body of an HTTP 200 answer, for the
    // refusals that clients are to read from a successful reply.
    static ApiResponse softError(int code, const QString& errorCode, const QString& messageEn,
                                 const QString& messageCn);

    static int httpStatusForCode(int code);

    // Names the body as a file to save ("Content-Disposition: attachment");
    // quotes, back slashes and control characters of the name become "_",
    // so that the name can neither end the header nor add one.
    void setAttachmentName(const QString& fileName);
};

// The answers that several handlers give.
namespace errors {
ApiResponse badRequest(const QString& messageEn, const QString& messageCn = QString());
ApiResponse malformedJson();
ApiResponse payloadTooLarge();
ApiResponse authenticationRequired();
ApiResponse sessionReplaced();
ApiResponse accountDisabled();
ApiResponse adminRequired();
ApiResponse dataVersionConflict();
ApiResponse routeNotFound();
ApiResponse methodNotAllowed();
ApiResponse internalError();
ApiResponse patientNotFound();
ApiResponse examNotFound();
ApiResponse mediaNotFound();
ApiResponse fileNotFound();
ApiResponse templateNotFound();
ApiResponse favoriteNotFound();
ApiResponse userNotFound();
}  // namespace errors

}  // namespace quorserver
