#pragma once

#include "quor_server/ApiRequest.h"
#include "quor_server/ApiResponse.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorserver {

enum class BodyKind { None, Json, Multipart };

struct RouteOptions
{
    bool requiresAuth = true;
    bool adminOnly = false;
    bool checksDataVersion = true;
    bool acceptsOperationId = false;
    BodyKind body = BodyKind::None;
    // The largest body the route takes, when not the one of its kind (the
    // JSON limit, or the upload limit for multipart bodies).
    qint64 maxBodyBytes = 0;
};

using RouteHandler = std::function<ApiResponse(const ApiRequest&)>;

// The table of server calls. A pattern is a path of segments separated by
// "/": a literal segment, "{id}" (a decimal integer) or, as the last
// segment, "{*}" (one or more further segments, captured as one text).
class ApiRouter
{
public:
    struct Route
    {
        QString method;
        QString pattern;
        QStringList segments;
        RouteOptions options;
        RouteHandler handler;
    };

    struct Match
    {
        const Route* route = nullptr;
        QStringList params;
        bool pathKnown = false;  // some route has this path, perhaps with another method
    };

    void add(const QString& method, const QString& pattern, RouteOptions options, RouteHandler handler);
    Match match(const QString& method, const QString& path) const;
    const QList<Route>& routes() const { return m_routes; }

private:
    static bool matchSegments(const QStringList& pattern, const QStringList& path, QStringList* params);

    QList<Route> m_routes;
};

}  // namespace quorserver
