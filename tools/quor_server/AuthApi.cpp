#include "quor_server/AuthApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/BodyReader.h"
#include "quor_server/PasswordHasher.h"
#include "quor_server/ServerConfig.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"
#include "quor_server/SessionStore.h"

#include <QDateTime>
#include <QRegularExpression>

namespace quorserver {

namespace {

ApiResponse unknownAccount()
{
    return ApiResponse::error(40101, QStringLiteral("ACCOUNT_NOT_FOUND"), QStringLiteral("Account not found"),
                              QStringLiteral("账号不存在"));
}

ApiResponse wrongPassword()
{
    return ApiResponse::error(40102, QStringLiteral("INVALID_PASSWORD"), QStringLiteral("Incorrect password"),
                              QStringLiteral("密码错误"));
}

QJsonObject organisation(ServerDatabase& db, const ServerConfig& config)
{
    QJsonObject org;
    org.insert(QStringLiteral("orgUid"), db.meta(QStringLiteral("org_uid")));
    org.insert(QStringLiteral("orgName"), db.meta(QStringLiteral("org_name"), config.orgName));
    return org;
}

QJsonObject sessionPayload(const SessionStore::Issued& issued, const AuthSession& session, ServerDatabase& db,
                           const ServerConfig& config)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonObject data;
    data.insert(QStringLiteral("accessToken"), issued.accessToken);
    data.insert(QStringLiteral("refreshToken"), issued.refreshToken);
    data.insert(QStringLiteral("tokenType"), QStringLiteral("Bearer"));
    data.insert(QStringLiteral("expiresIn"), (issued.accessExpiresAtMs - now) / 1000);
    data.insert(QStringLiteral("refreshExpiresIn"), (issued.refreshExpiresAtMs - now) / 1000);
    data.insert(QStringLiteral("deviceType"), session.deviceType);
    data.insert(QStringLiteral("user"), userToJson(session.user));
    data.insert(QStringLiteral("org"), organisation(db, config));
    return data;
}

}  // namespace

QJsonObject userToJson(const AuthUser& user, const QString& createdAt, const QString& updatedAt)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), user.id);
    o.insert(QStringLiteral("account"), user.account);
    o.insert(QStringLiteral("email"), user.email);
    o.insert(QStringLiteral("firstName"), user.firstName);
    o.insert(QStringLiteral("lastName"), user.lastName);
    o.insert(QStringLiteral("role"), user.role);
    o.insert(QStringLiteral("status"), user.status);
    if (!createdAt.isEmpty())
        o.insert(QStringLiteral("createdAt"), createdAt);
    if (!updatedAt.isEmpty())
        o.insert(QStringLiteral("updatedAt"), updatedAt);
    return o;
}

void registerAuthRoutes(ApiRouter& router, ServerContext& context)
{
    RouteOptions open;
    open.requiresAuth = false;
    open.checksDataVersion = false;
    open.body = BodyKind::Json;

    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/auth/login"), open, [&context](const ApiRequest& request) {
        BodyReader body(request.json);
        const QString account = body.requiredNonEmpty(QStringLiteral("account"), 64);
        const QString password = body.requiredString(QStringLiteral("password"), 256);
        const QString deviceType =
            body.optionalString(QStringLiteral("deviceType"), QStringLiteral("pc"), 32, true).toLower();
        if (!body.ok())
            return body.error();
        static const QRegularExpression deviceName(QStringLiteral("^[a-z0-9_-]{1,32}$"));
        if (!deviceName.match(deviceType).hasMatch())
            return errors::badRequest(QStringLiteral("Field 'deviceType' must be a short name such as \"pc\""));

        QSqlQuery row = context.db.run(QStringLiteral("SELECT id, account, email, first_name, last_name, role, status,"
                                                      " password_hash FROM users WHERE account = :a"),
                                       {{QStringLiteral(":a"), account}});
        if (!row.next())
            return unknownAccount();
        AuthSession session;
        session.deviceType = deviceType;
        session.user.id = row.value(0).toLongLong();
        session.user.account = row.value(1).toString();
        session.user.email = row.value(2).toString();
        session.user.firstName = row.value(3).toString();
        session.user.lastName = row.value(4).toString();
        session.user.role = row.value(5).toString();
        session.user.status = row.value(6).toString();
        if (!PasswordHasher::verify(password, row.value(7).toString()))
            return wrongPassword();
        if (session.user.status != QLatin1String("active"))
            return errors::accountDisabled();
        const SessionStore::Issued issued = context.sessions.open(session.user.id, deviceType);
        session.sessionId = issued.sessionId;
        return ApiResponse::ok(sessionPayload(issued, session, context.db, context.config));
    });

    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/auth/refresh"), open,
               [&context](const ApiRequest& request) {
                   BodyReader body(request.json);
                   const QString token = body.requiredNonEmpty(QStringLiteral("refreshToken"), 512);
                   if (!body.ok())
                       return body.error();
                   SessionStore::Issued issued;
                   AuthSession session;
                   if (auto refused = SessionStore::refusal(context.sessions.refresh(token, &issued, &session), session))
                       return *refused;
                   return ApiResponse::ok(sessionPayload(issued, session, context.db, context.config));
               });

    RouteOptions signedIn;
    signedIn.checksDataVersion = false;
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/auth/session"), signedIn,
               [&context](const ApiRequest& request) {
                   QJsonObject data;
                   data.insert(QStringLiteral("sessionId"), request.session->sessionId);
                   data.insert(QStringLiteral("deviceType"), request.session->deviceType);
                   data.insert(QStringLiteral("user"), userToJson(request.user()));
                   data.insert(QStringLiteral("org"), organisation(context.db, context.config));
                   data.insert(QStringLiteral("active"), true);
                   return ApiResponse::ok(data);
               });
}

}  // namespace quorserver
