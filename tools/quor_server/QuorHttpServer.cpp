#include "quor_server/QuorHttpServer.h"

#include "quor_server/RequestPipeline.h"

#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>

namespace quorserver {

namespace {
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("UNKNOWN");
    }
}
}  // namespace

QuorHttpServer::QuorHttpServer(RequestPipeline& pipeline, QObject* parent)
    : QAbstractHttpServer(parent), m_pipeline(pipeline)
{
}

bool QuorHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QElapsedTimer handling;
    handling.start();
    RawRequest raw;
    raw.method = methodName(request.method());
    raw.path = request.url().path(QUrl::FullyDecoded);
    raw.query = request.query();
    raw.headers = request.headers();
    raw.body = request.body();

    const ApiResponse response = m_pipeline.handle(raw);
    // The server's own share of the request (routing, database, the body),
    // in milliseconds, so that a client can tell its time from ours.
    const QByteArray timing =
        QByteArrayLiteral("app;dur=") + QByteArray::number(double(handling.nsecsElapsed()) / 1e6, 'f', 3);

    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.httpStatus));
    responder.writeHeader(QByteArrayLiteral("Content-Type"), response.contentType);
    for (const auto& header : response.headers)
        responder.writeHeader(header.first, header.second);
    responder.writeHeader(QByteArrayLiteral("Server-Timing"), timing);
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(response.body.size()));
    responder.writeBody(response.body);
    return true;
}

void QuorHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Never reached: handleRequest answers every request.
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace quorserver
