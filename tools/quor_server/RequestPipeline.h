#pragma once

#include "quor_server/ApiResponse.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace quorserver {

class ApiRouter;
struct AuthSession;
struct RouteOptions;
struct ServerContext;

// A request as it came off the wire.
struct RawRequest
{
    QString method;
    QString path;  // decoded, with or without the leading "/"
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// Everything around a handler: routing, the bearer token, the session of the
// device type, administrator rights, the data version of the caller
// ("X-Data-Version"), the body limits and parsing, the operation id
// ("X-Tessara-Operation-Id", whose first successful answer is replayed for
// every repeat of the same call), and one database transaction per write
// request that is committed only with a successful answer.
class RequestPipeline
{
public:
    RequestPipeline(ServerContext& context, const ApiRouter& router);

    ApiResponse handle(const RawRequest& request);

    // Whether a request may send the body its headers announce, before any
    // of it is read: a declared length above the route's limit is refused
    // (413), and so is a body for a signed-in route without a valid token.
    // Answers the refusal, or nothing with the largest body the request may
    // send (for a body without a declared length).
    struct Admission
    {
        std::optional<ApiResponse> refusal;
        qint64 bodyLimit = 0;
    };
    Admission admit(const QString& method, const QString& path, const QList<QPair<QByteArray, QByteArray>>& headers,
                    qint64 declaredLength);

    // Forgets operation ids older than the given age.
    void purgeOperations(qint64 maxAgeMs);

private:
    ApiResponse dispatch(const RawRequest& raw);
    // The signed-in session of a bearer token, or the refusal.
    std::optional<ApiResponse> authenticate(const QByteArray& authorization, const RouteOptions& options,
                                            AuthSession* session);
    qint64 bodyLimit(const RouteOptions* options) const;

    ServerContext& m_context;
    const ApiRouter& m_router;
};

}  // namespace quorserver
