#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <optional>

namespace quorserver {

// The signed-in user behind a request.
struct AuthUser
{
    qint64 id = 0;
    QString account;
    QString email;
    QString firstName;
    QString lastName;
    QString role;
    QString status;

    bool isAdmin() const { return role == QLatin1String("admin"); }
};

struct AuthSession
{
    qint64 sessionId = 0;
    QString deviceType;
    AuthUser user;
};

// One request as the handlers see it, after routing, authentication and body
// parsing have been done by the pipeline.
struct ApiRequest
{
    QString method;        // "GET", "POST", ...
    QString path;          // decoded path without the leading "/"
    QString routePattern;  // the pattern of the matched route
    QStringList params;    // the "{id}" and "{*}" parts of the path, in order
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    QJsonObject json;  // the body of JSON routes
    std::optional<AuthSession> session;
    QString operationId;  // trimmed "X-Tessara-Operation-Id", empty when absent

    QByteArray header(const QByteArray& lowerCaseName) const { return headers.value(lowerCaseName); }
    qint64 idParam(int index = 0) const;  // 0 when out of range
    QString queryValue(const QString& key) const;
    bool hasQuery(const QString& key) const { return query.hasQueryItem(key); }
    const AuthUser& user() const { return session->user; }
};

}  // namespace quorserver
