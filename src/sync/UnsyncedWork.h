#pragma once

#include <QString>

struct SyncRegistryRecord;

namespace quordb {

// The record's registry row holds work the server has not confirmed: not
// synced, or a frozen request.
bool hasLocalWork(const SyncRegistryRecord& row);

// A record below the patient or exam (its exams, exam items, favourites)
// that the server does not know yet or that carries unconfirmed work. Such a
// record must not be lost with its parent when the server reports the parent
// gone. `failed` is set on a database error (the answer is then false).
bool hasUnsyncedWorkBelow(const QString& entityType, const QString& localId, bool& failed);

}  // namespace quordb
