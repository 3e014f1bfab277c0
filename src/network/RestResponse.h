#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Readers of the server's reply envelope: a JSON object whose integer "code"
// says how the call went (200 or 201 on success), with an optional symbolic
// "errorCode" and a human-readable message under one of several keys. Every
// handler of a server answer goes through these, so the envelope is read the
// same way everywhere.

// The object has "code" and its integer value is 200 or 201. A code given as
// a string ("200") is not a success.
bool isApiSuccess(const QJsonObject& object);

// The answer of a clinic server's health check ("api/v1/system/health"):
// "code" 200 and, when requireHealthy, "data"."status" "healthy". Anything
// else that listens on a port answers something else, or nothing readable.
bool isHealthAnswer(const QJsonObject& object, bool requireHealthy = true);

// The body's "code" when the body is a JSON object and the code is an integer
// above 0; the fallback in every other case.
int readResponseCode(const QByteArray& body, int fallback);

// "errorCode" as trimmed text; empty when absent or not a string.
QString readResponseErrorCode(const QJsonObject& object);
QString readResponseErrorCodeFromBody(const QByteArray& body);

// The first non-empty (trimmed) text of "detail", "messageEn", "messageCn",
// "message", "error"; the fallback unchanged when none has one. Values that
// are not strings count as empty.
QString readResponseMessage(const QJsonObject& object, const QString& fallback);
// As readResponseMessage on the parsed body; the fallback when the body is not
// a JSON object.
QString readResponseMessageFromBody(const QByteArray& body, const QString& fallback);

// What a failure code of RestClient says of the request when no answer came
// from the server: the QNetworkReply::NetworkError values 1 to 7 of a
// transport failure. An HTTP answer carries its status (100 and up) and a
// failure found before sending a negative code instead; both are None.
enum class TransportFailure {
    None,
    // The request cannot have reached the server: connection refused, host
    // not found, secure handshake failed (no request byte goes out before
    // the handshake is done).
    NotSent,
    // The request may have reached the server and been acted on: the
    // connection closed, the time-out, a transfer cancelled by the client's
    // own limits, a temporary network failure.
    AnswerLost,
};
TransportFailure transportFailureOf(int code);

// transportFailureOf(code) is not None: the server gave no answer. The one
// definition of a transport failure; every caller asks here.
bool isTransportFailure(int code);

// What a failure code says of a request to an operation that only the server
// can do: transportFailureOf for the transport failures, and AnswerLost for
// any other failure of the network layer (8 to 99, such as the unknown
// network error of a PC without a network), as the client cannot know
// whether the request left. Only for the texts and codes of such operations:
// what counts as a transport failure elsewhere stays isTransportFailure.
TransportFailure serverOnlyFailureOf(int code);

// Whether the failed request only read from the server or asked it to change
// something.
enum class ServerCall { Read, Change };

// For an operation that only the server can do (accounts, backups, restores,
// archives, storage moves), nothing of which is kept to be sent later, the
// program's own sentence for a failure without an answer
// (serverOnlyFailureOf); the message otherwise:
// - for a read, that the server cannot be reached (nothing of saving: the
//   server may be at work on what the read follows);
// - for a change, that the server is not reachable and nothing was saved,
//   when the request cannot have reached the server;
// - for a change, that the answer was lost and the change may have been
//   made, when it may have reached the server.
QString serverOnlyFailureText(int code, const QString& message, ServerCall call = ServerCall::Change);
