#pragma once

#include "database/QuorDBManager.h"

#include <QList>
#include <QString>

namespace quordb {

// The migration that adds the patients' keyword index.
constexpr int kPatientKeywordIndexMigration = 20;

// The schema version this program writes and expects: the last migration's.
constexpr int kClinicalSchemaVersion = kPatientKeywordIndexMigration;

// The numbered migrations of a per-server cache, in order. The first ten
// create the tables through the stores that own them; 11 to 13 repair and
// restructure existing data; 14 and 15 call stores again; 16 to 18 add
// indexes and mirrored columns; 19 converts old retry times; 20 adds the
// trigram index of the patients' searched columns.
QList<SchemaMigration> buildMigrationList();

// Why initializeClinicalSchema answered false.
enum class ClinicalSchemaFailure {
    None,
    // Any other failure; a later opening of the file may get past it.
    Failed,
    // The file's rows cannot be carried into the current layout: the
    // foreign-key rebuild (migration 12) could not copy them back, because
    // the rebuilt tables refuse them (duplicate external ids or live
    // favourites, NULLs in NOT NULL columns). Every later opening of the
    // file fails the same way; the migration left the file as it was.
    RowsDoNotFit,
};

// Registers the migrations with the manager (or checks that exactly these
// are registered), applies those the open file has not seen, each in its own
// transaction, validates the result and then turns the change clocks on.
// False, with the change clocks left off, when any step fails; `failure`
// (when given) tells why.
bool initializeClinicalSchema(ClinicalSchemaFailure* failure = nullptr);

// Records with work the server had not received that a schema update moved
// aside as orphans (into "orphaned_<table>" of the cache, their registry
// rows into "orphaned_sync_registry"), counted since the last call.
int takeOrphanedUnsentRecords();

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
// Migration 16: the patients' activity sort key (julianday of
// last_activity_at in UTC) with its index over (is_deleted, key, external_id),
// and an index of the reserved online creates in the sync registry.
bool addPatientActivityOrder();
// Migration 17: the patient's live state and creator on its visibility rows.
bool addVisibilityPatientMirror();
// Migration 18: the index of the columns a patient keyword count reads.
bool addPatientSearchIndex();
// Migration 19: retry times of the sync registry written by older programs
// as local time without offset become the UTC texts the registry now
// compares ("...Z").
bool convertRetryTimesToUtc();
// Rows written in an older layout and copied as they are into the current
// one (records brought back from a set-aside cache) lack what migrations 16
// on computed from other columns: the patients' activity sort key, and
// retry times in UTC. Computes them, as those migrations do, for the rows
// of `table` matching `condition` (an SQL expression over its columns,
// with `params`). Tables without such columns need nothing.
bool deriveLaterColumns(const QString& table, const QString& condition, const QVariantMap& params);
// The trigram index of the patients' searched columns (first and last name,
// gender, external id), kept exact by triggers on patients; made only where
// SQLite has FTS5 with the trigram tokenizer (3.34 or later).
bool addPatientKeywordIndex();
// Whether the open cache has that index.
bool hasPatientKeywordIndex();
// The name of its table.
QString patientKeywordIndexTable();

}  // namespace quordb
