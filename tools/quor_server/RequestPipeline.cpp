/*
 * Carries a request from its raw form to an answer in two stages. The first, admit, looks only at
 * the headers and decides whether the body may be sent; the second, handle, wraps dispatch, which
 * repeats the token and size checks on the full request, parses it and calls the route's handler.
 * Both stages share the same route matching, token check and body limit, so they judge by the same
 * rules. Write requests run in a transaction, and the files pending in the file store are
 * committed or discarded along with it.
 */
#include "quor_server/RequestPipeline.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/FileStore.h"
#include "quor_server/ServerConfig.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"
#include "quor_server/SessionStore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace quorserver {

Q_LOGGING_CATEGORY(lcRequests, "quorserver.requests")

namespace {

// Expects an upper-case method, which dispatch provides. Every method other than GET and HEAD
// counts as a write and so gets a transaction.
bool isWriteMethod(const QString& method)
{
    return method != QLatin1String("GET") && method != QLatin1String("HEAD");
}

ApiResponse conflictFromConstraint()
{
    return ApiResponse::error(409, QStringLiteral("CONFLICT"), QStringLiteral("Conflict"),
                              QStringLiteral("数据冲突"));
}

}  // namespace

RequestPipeline::RequestPipeline(ServerContext& context, const ApiRouter& router)
    : m_context(context), m_router(router)
{
}

// Last stop for standard exceptions, including those that dispatch rethrows after its rollback:
// they become an internal error, and the details go only to the log.
ApiResponse RequestPipeline::handle(const RawRequest& request)
{
    QElapsedTimer timer;
    timer.start();
    ApiResponse response;
    try {
        response = dispatch(request);
    } catch (const std::exception& e) {
        qCWarning(lcRequests) << "request failed:" << e.what();
        response = errors::internalError();
    }
    // The query is not logged: it may carry patient names.
    qCInfo(lcRequests).noquote() << request.method << request.path << response.httpStatus << timer.elapsed() << "ms";
    return response;
}

// The order of the checks is part of the behaviour: route, token, data version, body, operation
// id, then the handler. A caller without a valid token thus learns nothing about the later checks,
// and a replayed answer is given only after the token was accepted.
ApiResponse RequestPipeline::dispatch(const RawRequest& raw)
{
    ApiRequest request;
    request.method = raw.method.toUpper();
    request.path = raw.path;
    // All leading slashes go, so "//exams" and "exams" match the same route; admit does the same.
    while (request.path.startsWith(QLatin1Char('/')))
        request.path.remove(0, 1);
    request.query = raw.query;
    // Names are stored in lower case, so the lookups below must use lower-case names.
    for (const auto& header : raw.headers)
        request.headers.insert(header.first.trimmed().toLower(), header.second.trimmed());
    request.body = raw.body;

    const ApiRouter::Match match = m_router.match(request.method, request.path);
    // A path that exists under another method is told apart from an unknown one.
    if (!match.route)
        return match.pathKnown ? errors::methodNotAllowed() : errors::routeNotFound();
    const RouteOptions& options = match.route->options;
    request.routePattern = match.route->pattern;
    request.params = match.params;

    ServerDatabase& db = m_context.db;

    if (options.requiresAuth) {
        AuthSession session;
        if (auto refusal = authenticate(request.header("authorization"), options, &session))
            return *refusal;
        request.session = session;
    }

    if (options.checksDataVersion) {
        const QString clientVersion = QString::fromUtf8(request.header("x-data-version")).trimmed();
        // A caller that sends no version is let through; only a version that differs is a
        // conflict.
        if (!clientVersion.isEmpty() && clientVersion != db.dataVersion())
            return errors::dataVersionConflict();
    }

    // Needed even after admit, which sees only the declared length and not the bytes that arrived.
    if (request.body.size() > bodyLimit(&options))
        return errors::payloadTooLarge();
    if (options.body == BodyKind::Json) {
        // An empty or blank body is accepted and leaves request.json as it was, so handlers must
        // cope with missing fields. An array or a bare value is refused even though it is valid
        // JSON.
        if (!request.body.trimmed().isEmpty()) {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
            if (parseError.error != QJsonParseError::NoError)
                return errors::malformedJson();
            if (!document.isObject())
                return errors::badRequest(QStringLiteral("The request body must be a JSON object"));
            request.json = document.object();
        }
    }

    QString operationKey;
    if (options.acceptsOperationId) {
        request.operationId = QString::fromUtf8(request.header("x-tessara-operation-id")).trimmed();
        if (!request.operationId.isEmpty()) {
            static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._:{}-]{1,128}$"));
            if (!allowed.match(request.operationId).hasMatch())
                return errors::badRequest(QStringLiteral("Header 'X-Tessara-Operation-Id' is not a valid id"));
            // The key covers user, method, route pattern and id: user 7 sending POST to the
            // pattern "exams" with id "a1" gives "7|POST exams|a1". The same id from another user
            // or on another route is therefore a different operation. Routes without a session use
            // 0 as the user.
            operationKey = QStringLiteral("%1|%2 %3|%4")
                               .arg(request.session ? request.session->user.id : 0)
                               .arg(request.method, request.routePattern, request.operationId);
            QSqlQuery stored = db.run(QStringLiteral("SELECT http_status, content_type, body FROM operations"
                                                     " WHERE op_key = :k"),
                                      {{QStringLiteral(":k"), operationKey}});
            // The stored answer is returned as it was, and the handler does not run again.
            if (stored.next()) {
                ApiResponse replay;
                replay.httpStatus = stored.value(0).toInt();
                replay.contentType = stored.value(1).toByteArray();
                replay.body = stored.value(2).toByteArray();
                return replay;
            }
        }
    }

    // Reads run without a transaction, and their answers are not stored under the operation id.
    if (!isWriteMethod(request.method))
        return match.route->handler(request);

    if (!db.begin())
        return errors::internalError();
    ApiResponse response;
    try {
        response = match.route->handler(request);
        // Stored in the handler's own transaction, so the changes and the answer to replay are
        // kept or lost together. Failed answers are not stored, which lets a repeat with the same
        // id try again.
        if (response.isSuccess() && !operationKey.isEmpty()) {
            db.run(QStringLiteral("INSERT INTO operations (op_key, http_status, content_type, body, created_at)"
                                  " VALUES (:k, :s, :t, :b, :c)"),
                   {{QStringLiteral(":k"), operationKey},
                    {QStringLiteral(":s"), response.httpStatus},
                    {QStringLiteral(":t"), response.contentType},
                    {QStringLiteral(":b"), response.body},
                    {QStringLiteral(":c"), QDateTime::currentMSecsSinceEpoch()}});
        }
    } catch (const DatabaseError& e) {
        db.rollback();
        m_context.files.discardPending();
        if (e.isUniqueViolation())
            return conflictFromConstraint();
        qCWarning(lcRequests) << "database error:" << e.what();
        return errors::internalError();
    } catch (...) {
        // Anything else thrown must not leave the transaction open for the next request; it is
        // cleaned up here and passed on.
        db.rollback();
        m_context.files.discardPending();
        throw;
    }
    // A handler may have written rows before it answered with an error; rolling back makes an
    // error answer mean that nothing changed.
    if (!response.isSuccess()) {
        db.rollback();
        m_context.files.discardPending();
        return response;
    }
    if (!db.commit()) {
        m_context.files.discardPending();
        return errors::internalError();
    }
    // Only after the database commit, because until then a failure still has to be able to discard
    // the files.
    m_context.files.commitPending();
    return response;
}

std::optional<ApiResponse> RequestPipeline::authenticate(const QByteArray& authorization, const RouteOptions& options,
                                                         AuthSession* session)
{
    // The scheme is matched without regard to case. Its name and the space make 7 characters, so
    // "Bearer  abc" leaves " abc", which is trimmed to "abc".
    if (!authorization.toLower().startsWith("bearer "))
        return errors::authenticationRequired();
    const QString token = QString::fromLatin1(authorization.mid(7).trimmed());
    if (auto refused = SessionStore::refusal(m_context.sessions.authenticate(token, session), *session))
        return refused;
    // Comes after the session check, since the user is known only then.
    if (options.adminOnly && !session->user.isAdmin())
        return errors::adminRequired();
    return std::nullopt;
}

// A route's own limit wins, then the upload limit for multipart routes, then the JSON limit, which
// also applies when no route matched and options is null.
qint64 RequestPipeline::bodyLimit(const RouteOptions* options) const
{
    if (options && options->maxBodyBytes > 0)
        return options->maxBodyBytes;
    if (options && options->body == BodyKind::Multipart)
        return m_context.config.maxUploadBytes;
    return m_context.config.maxJsonBytes;
}

RequestPipeline::Admission RequestPipeline::admit(const QString& method, const QString& path,
                                                  const QList<QPair<QByteArray, QByteArray>>& headers,
                                                  qint64 declaredLength)
{
    QString routePath = path;
    while (routePath.startsWith(QLatin1Char('/')))
        routePath.remove(0, 1);
    // An unmatched route is not refused here; it only gets the JSON limit, and dispatch later
    // gives the proper answer.
    const ApiRouter::Match match = m_router.match(method.toUpper(), routePath);
    const RouteOptions* options = match.route ? &match.route->options : nullptr;
    Admission admission;
    admission.bodyLimit = bodyLimit(options);
    // Size goes first, so an oversized body is refused without looking up the token. A length
    // equal to the limit passes.
    if (declaredLength > admission.bodyLimit) {
        admission.refusal = errors::payloadTooLarge();
    } else if (options && options->requiresAuth) {
        QByteArray authorization;
        // If the header occurs more than once, the last one counts.
        for (const auto& header : headers)
            if (header.first.trimmed().compare("authorization", Qt::CaseInsensitive) == 0)
                authorization = header.second.trimmed();
        AuthSession session;
        // This runs outside handle, so exceptions from the token lookup have to be turned into an
        // answer here.
        try {
            admission.refusal = authenticate(authorization, *options, &session);
        } catch (const std::exception& e) {
            qCWarning(lcRequests) << "token check failed:" << e.what();
            admission.refusal = errors::internalError();
        }
    }
    if (admission.refusal)
        qCInfo(lcRequests).noquote() << method << routePath << admission.refusal->httpStatus << "before the body";
    return admission;
}

// Once its row is gone, a repeated operation id is carried out as a new call. Times are in
// milliseconds: at 100000 with an age of 60000, rows created before 40000 are deleted.
void RequestPipeline::purgeOperations(qint64 maxAgeMs)
{
    m_context.db.run(QStringLiteral("DELETE FROM operations WHERE created_at < :t"),
                     {{QStringLiteral(":t"), QDateTime::currentMSecsSinceEpoch() - maxAgeMs}});
}

}  // namespace quorserver
