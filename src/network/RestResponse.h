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

// A failure code of RestClient that says no answer came from the server: the
// QNetworkReply::NetworkError value of a transport failure (connection
// refused, host not found, time-out, remote host closed, ...), 1 to 99. An
// HTTP answer carries its status (100 and up) instead.
bool isTransportFailure(int code);

// For an operation that only the server can do (accounts, backups, restores,
// archives, storage moves), nothing of which is kept to be sent later: the
// program's own sentence that the server is not reachable and nothing was
// saved when the failure is a transport failure; the message otherwise.
QString serverOnlyFailureText(int code, const QString& message);
