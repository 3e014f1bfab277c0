#include "quor_server/ApiRouter.h"

#include <QRegularExpression>

namespace quorserver {

void ApiRouter::add(const QString& method, const QString& pattern, RouteOptions options, RouteHandler handler)
{
    Route route;
    route.method = method;
    route.pattern = pattern;
    route.segments = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    route.options = options;
    route.handler = std::move(handler);
    m_routes.append(std::move(route));
}

ApiRouter::Match ApiRouter::match(const QString& method, const QString& path) const
{
    Match result;
    const QStringList segments = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    // A path with an empty segment ("a//b", a trailing "/") names nothing.
    for (const QString& segment : segments) {
        if (segment.isEmpty())
            return result;
    }
    for (const Route& route : m_routes) {
        QStringList params;
        if (!matchSegments(route.segments, segments, &params))
            continue;
        result.pathKnown = true;
        if (route.method == method) {
            result.route = &route;
            result.params = params;
            return result;
        }
    }
    return result;
}

bool ApiRouter::matchSegments(const QStringList& pattern, const QStringList& path, QStringList* params)
{
    // Ids of any sign reach the handler, which answers a resource-specific
    // "not found" for those that name no record.
    static const QRegularExpression idSegment(QStringLiteral("^-?[0-9]{1,18}$"));
    for (int i = 0; i < pattern.size(); ++i) {
        const QString& expected = pattern.at(i);
        if (expected == QLatin1String("{*}")) {
            if (i >= path.size())
                return false;
            params->append(path.mid(i).join(QLatin1Char('/')));
            return true;
        }
        if (i >= path.size())
            return false;
        if (expected == QLatin1String("{id}")) {
            if (!idSegment.match(path.at(i)).hasMatch())
                return false;
            params->append(path.at(i));
        } else if (expected != path.at(i)) {
            return false;
        }
    }
    return pattern.size() == path.size();
}

}  // namespace quorserver
