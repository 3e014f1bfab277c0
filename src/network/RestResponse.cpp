/*
 * Turns the server's JSON envelope and the client's failure codes into values that callers can act
 * on. The body readers parse first and then share the object readers, so a malformed body ends in
 * the fallback or an empty text instead of an error. The failure functions build on
 * transportFailureOf: one widens its range for server-only operations, and the text function picks
 * its sentence from that result.
 */
#include "network/RestResponse.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

// Arrays and empty or broken bodies give false, and the caller's object is then left untouched.
bool parseObject(const QByteArray& body, QJsonObject* object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

QString readText(const QJsonValue& value)
{
    return value.toString().trimmed();
}

}  // namespace

bool isApiSuccess(const QJsonObject& object)
{
    if (!object.contains(QLatin1String("code")))
        return false;
    // toInt gives its default for anything but a whole number in range, so 200.5 becomes 0 and
    // fails.
    const int code = object.value(QLatin1String("code")).toInt(0);
    return code == 200 || code == 201;
}

// Stricter than isApiSuccess, as 201 fails here. A missing "data" or "status" reads as empty text,
// so it needs no check of its own.
bool isHealthAnswer(const QJsonObject& object, bool requireHealthy)
{
    if (object.value(QLatin1String("code")).toInt(-1) != 200)
        return false;
    if (!requireHealthy)
        return true;
    return object.value(QLatin1String("data")).toObject().value(QLatin1String("status")).toString() ==
           QLatin1String("healthy");
}

int readResponseCode(const QByteArray& body, int fallback)
{
    QJsonObject object;
    if (!parseObject(body, &object))
        return fallback;
    // With a fallback of 500, a body code of 404 gives 404, while "404" as a string, 0 or -3 gives
    // 500.
    const int code = object.value(QLatin1String("code")).toInt(0);
    return code > 0 ? code : fallback;
}

QString readResponseErrorCode(const QJsonObject& object)
{
    return readText(object.value(QLatin1String("errorCode")));
}

QString readResponseErrorCodeFromBody(const QByteArray& body)
{
    QJsonObject object;
    if (!parseObject(body, &object))
        return QString();
    return readResponseErrorCode(object);
}

QString readResponseMessage(const QJsonObject& object, const QString& fallback)
{
    // The order is the priority: with a blank "detail" and a "message" of "Not found", the loop
    // skips the first and returns the second.
    static const char* const keys[] = {"detail", "messageEn", "messageCn", "message", "error"};
    for (const char* key : keys) {
        const QString text = readText(object.value(QLatin1String(key)));
        if (!text.isEmpty())
            return text;
    }
    return fallback;
}

QString readResponseMessageFromBody(const QByteArray& body, const QString& fallback)
{
    QJsonObject object;
    if (!parseObject(body, &object))
        return fallback;
    return readResponseMessage(object, fallback);
}

TransportFailure transportFailureOf(int code)
{
    // The QNetworkReply::NetworkError values, by number: this file is built
    // with Qt Core alone (the reply fuzzer links nothing else).
    switch (code) {
    case 1:  // ConnectionRefusedError
    case 3:  // HostNotFoundError
    case 6:  // SslHandshakeFailedError
        return TransportFailure::NotSent;
    case 2:  // RemoteHostClosedError
    case 4:  // TimeoutError
    case 5:  // OperationCanceledError
    case 7:  // TemporaryNetworkFailureError
        return TransportFailure::AnswerLost;
    default:
        return TransportFailure::None;
    }
}

bool isTransportFailure(int code)
{
    return transportFailureOf(code) != TransportFailure::None;
}

// Codes 1 to 7 keep their finer meaning because they are tested first: 3 stays NotSent, 99 becomes
// AnswerLost, and 0, -1 or 404 give None.
TransportFailure serverOnlyFailureOf(int code)
{
    const TransportFailure failure = transportFailureOf(code);
    if (failure != TransportFailure::None)
        return failure;
    // The rest of the network layer's numbers (UnknownNetworkError is 99).
    return code >= 8 && code <= 99 ? TransportFailure::AnswerLost : TransportFailure::None;
}

QString serverOnlyFailureText(int code, const QString& message, ServerCall call)
{
    const TransportFailure failure = serverOnlyFailureOf(code);
    if (failure == TransportFailure::None)
        return message;
    // Tested before the kind of failure, since a read saves nothing and needs neither sentence
    // about a change.
    if (call == ServerCall::Read)
        return QCoreApplication::translate("ServerOnlyOperation",
                                           "The server cannot be reached. Try again once the server connection is "
                                           "restored.");
    if (failure == TransportFailure::AnswerLost)
        return QCoreApplication::translate("ServerOnlyOperation",
                                           "The connection to the server broke off before its answer came, so the "
                                           "change may have been saved all the same. Check before trying again.");
    // Only a change that was NotSent gets here, such as code 1. The English sentence is also the
    // translation key, so rewording it detaches existing translations.
    return QCoreApplication::translate("ServerOnlyOperation",
                                       "The server is not reachable. Nothing was saved; try again once the server "
                                       "connection is restored.");
}
