#pragma once

#include <QJsonArray>
#include <QList>
#include <QtGlobal>

namespace quordb {

// One page of a server list as a pull answers it, after the pull has stored
// the page's records in the cache. The default value is the empty page used
// for every failure.
struct RemoteScanPage
{
    // The page passed every check and its records are stored.
    bool valid = false;
    QJsonArray items;
    // Server ids of the items, in page order.
    QList<qint64> ids;
    // Server's pagination; -1 when unknown.
    qint64 total = -1;
    qint32 totalPages = -1;
    // The parent whose children were asked for is not (or no longer) a live
    // local record; the list counts as finished rather than failed.
    bool parentMissing = false;
};

// Outcome of a pull of one record by its server id.
enum class RemoteScanDetailResult {
    Failed = 0,
    // The record was read and stored.
    Applied = 1,
    // The server reports the record gone.
    NotFound = 2,
    // The record's parent has no live local row, so it could not be stored.
    LocalParentMissing = 3,
};

}  // namespace quordb
