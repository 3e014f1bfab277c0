#include "network/RestResponse.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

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
    const int code = object.value(QLatin1String("code")).toInt(0);
    return code == 200 || code == 201;
}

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

bool isTransportFailure(int code)
{
    return code >= 1 && code <= 99;
}

QString serverOnlyFailureText(int code, const QString& message)
{
    if (!isTransportFailure(code))
        return message;
    return QCoreApplication::translate("ServerOnlyOperation",
                                       "The server is not reachable. Nothing was saved; try again once the server "
                                       "connection is restored.");
}
