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
// gone. `failed` is set on a database error (the answer is then false). The
// record `exceptType`/`exceptId`, when given, is left out of the question.
bool hasUnsyncedWorkBelow(const QString& entityType, const QString& localId, bool& failed,
                          const QString& exceptType = QString(), const QString& exceptId = QString());

// What the manual refresh, the background scan and the push pass ask before
// they purge a record the server no longer has: does the record (its
// registry row as it is now) or anything below it hold local work the
// server has not confirmed? Such a record stays.
// `failed` is set on a database error; the answer is then true, since a
// record whose state cannot be read must not be thrown away. The record
// `exceptType`/`exceptId` below it, when given, does not count.
bool hasUnsyncedWork(const QString& entityType, const QString& localId, bool& failed,
                     const QString& exceptType = QString(), const QString& exceptId = QString());

}  // namespace quordb
