#pragma once

#include "quor_server/ApiResponse.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

namespace quorserver {

class ApiRouter;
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

    // Forgets operation ids older than the given age.
    void purgeOperations(qint64 maxAgeMs);

private:
    ApiResponse dispatch(const RawRequest& raw);

    ServerContext& m_context;
    const ApiRouter& m_router;
};

}  // namespace quorserver
