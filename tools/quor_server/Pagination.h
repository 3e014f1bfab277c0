#pragma once

#include "quor_server/ApiResponse.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <optional>

namespace quorserver {

// One page of a list: "page" counts from 1, "limit" is 1 to 100. The answer
// echoes both, so a client can check that it got the page it asked for.
struct PageRequest
{
    int page = 1;
    int limit = 20;

    qint64 offset() const { return qint64(page - 1) * limit; }

    // Reads "page" and "limit" of the query (defaults 1 and defaultLimit);
    // a value that is not a number in range gives a 400 in *error.
    static std::optional<PageRequest> fromQuery(const QUrlQuery& query, ApiResponse* error, int defaultLimit = 20);
    static constexpr int kMaxLimit = 100;
};

// {"items": [...], "pagination": {"page", "limit", "total", "totalPages"}},
// totalPages being the ceiling of total / limit (0 for no rows).
QJsonObject pageData(const QJsonArray& items, const PageRequest& page, qint64 total);

}  // namespace quorserver
