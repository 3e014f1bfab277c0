/*
 * Reads the page numbers of a list request and wraps the rows found in the answer's paging object.
 */
#include "quor_server/Pagination.h"

namespace quorserver {

namespace {
// A missing key gives the fallback, which is not checked against max. A key that is present but
// empty, as in "page=", fails like any other text that is no number.
bool readPositive(const QUrlQuery& query, const QString& key, int fallback, int max, int* value)
{
    if (!query.hasQueryItem(key)) {
        *value = fallback;
        return true;
    }
    bool ok = false;
    const qint64 parsed = query.queryItemValue(key).trimmed().toLongLong(&ok);
    if (!ok || parsed < 1 || parsed > max)
        return false;
    *value = int(parsed);
    return true;
}
}  // namespace

std::optional<PageRequest> PageRequest::fromQuery(const QUrlQuery& query, ApiResponse* error, int defaultLimit)
{
    PageRequest request;
    // The upper bound keeps the page within an int, and offset() multiplies in 64 bits.
    if (!readPositive(query, QStringLiteral("page"), 1, 1000000000, &request.page)) {
        *error = errors::badRequest(QStringLiteral("Query 'page' must be a whole number of at least 1"));
        return std::nullopt;
    }
    if (!readPositive(query, QStringLiteral("limit"), defaultLimit, kMaxLimit, &request.limit)) {
        *error = errors::badRequest(QStringLiteral("Query 'limit' must be a whole number from 1 to %1").arg(kMaxLimit));
        return std::nullopt;
    }
    return request;
}

QJsonObject pageData(const QJsonArray& items, const PageRequest& page, qint64 total)
{
    QJsonObject pagination;
    pagination.insert(QStringLiteral("page"), page.page);
    pagination.insert(QStringLiteral("limit"), page.limit);
    pagination.insert(QStringLiteral("total"), total);
    // Rounds up in whole numbers: 41 rows at limit 20 give (41 + 19) / 20 = 3 pages. The limit
    // must not be 0 here.
    pagination.insert(QStringLiteral("totalPages"), total <= 0 ? 0 : (total + page.limit - 1) / page.limit);
    QJsonObject data;
    data.insert(QStringLiteral("items"), items);
    data.insert(QStringLiteral("pagination"), pagination);
    return data;
}

}  // namespace quorserver
