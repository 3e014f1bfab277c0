#pragma once

#include "database/QuorDBManager.h"

#include <QList>
#include <QString>

namespace quordb {

// The schema version this program writes and expects.
constexpr int kClinicalSchemaVersion = 15;

// The fifteen numbered migrations of a per-server cache, in order. The
// first ten create the tables through the stores that own them; 11 to 13
// repair and restructure existing data; 14 and 15 call stores again.
QList<SchemaMigration> buildMigrationList();

// Registers the migrations with the manager (or checks that exactly these
// are registered), applies those the open file has not seen, each in its own
// transaction, validates the result and then turns the change clocks on.
// False, with the change clocks left off, when any step fails.
bool initializeClinicalSchema();

// The four clinical foreign keys are in place (exams -> patients RESTRICT,
// exam_items and favorites -> exams CASCADE, patient_visibility ->
// patients CASCADE).
bool hasClinicalForeignKeys();

// Creates the insert, update and delete change-clock triggers of `table`,
// counting on the clock row `clockType`. Inside the open transaction.
bool installChangeClockTriggers(const QString& table, const QString& clockType);

// The bodies of migrations 11 to 13, inside the migration's transaction.
bool repairActivityAndIdentities();
bool rebuildClinicalForeignKeys();
bool createChangeClocks();

}  // namespace quordb
