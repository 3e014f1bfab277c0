#pragma once

#include <QString>

namespace quordb {

// The time text of every stored created_at, updated_at and applied_at: the
// local date and time at the local UTC offset, ISO 8601 with milliseconds,
// for example "2024-05-06T14:03:27.123+08:00" ("Z" when the offset is zero).
QString currentTimestamp();

// A new random UUID as text without braces: the local id of a new record.
QString generateEntityId();

} // namespace quordb
