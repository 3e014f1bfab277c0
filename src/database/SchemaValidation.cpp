/*
 * Decides whether the open database file has the structure this program works with, and answers a
 * plain yes or no. validateSchema() compares the version first, then runs a chain of checks that
 * stops at the first failure. Expected columns and indexes are listed here, while the expected
 * trigger text is generated from the live tables by the schema reads. The checks change nothing in
 * the file. A change to a table, index or trigger has to be made both in the file's schema and in
 * what is expected here, or the file is refused.
 */
#include "database/SchemaValidation.h"

#include "database/ClinicalSchema.h"
#include "database/QuorDBManager.h"
#include "database/entities/CaptureEntity.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/FavoriteEntity.h"
#include "database/entities/HospitalInfoEntity.h"
#include "database/entities/PatientEntity.h"
#include "database/entities/SystemOperationEntity.h"
#include "database/entities/TemplateEntity.h"
#include "database/SchemaReads.h"

#include <QDebug>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace quordb {

namespace {

// Says only that the statement ran. A check that needs a row must still test next(), because an
// empty result passes here.
bool ran(const QSqlQuery& query)
{
    return query.isActive() && !query.lastError().isValid();
}

// Takes the names from a default-built entity, so a column is expected only if toVariantMap()
// lists its key even when no value was set. Column types are not compared.
template <typename T>
QStringList entityColumns()
{
    return T().toVariantMap().keys();
}

// Expected columns by table, in the order the tables are checked. The
// entity tables follow their entity classes, so a property added to an
// entity is a column the file must have.
QList<QPair<QString, QStringList>> expectedColumns()
{
    // Tables without an entity class spell out their columns by hand. A name added here makes
    // every file without that column fail validation, so the file needs the column first.
    return {
        {QStringLiteral("patients"), entityColumns<PatientEntity>() << QStringLiteral("activity_sort_key")},
        {QStringLiteral("exams"), entityColumns<ExamEntity>()},
        {QStringLiteral("exam_items"), entityColumns<ExamItemEntity>()},
        {QStringLiteral("favorites"), entityColumns<FavoriteEntity>()},
        {QStringLiteral("templates"), entityColumns<TemplateEntity>()},
        {QStringLiteral("hospital_info"), entityColumns<HospitalInfoEntity>()},
        {QStringLiteral("captures"), entityColumns<CaptureEntity>()},
        {QStringLiteral("system_operation"), entityColumns<SystemOperationEntity>()},
        {QStringLiteral("capture_sessions"),
         {QStringLiteral("capture_id"), QStringLiteral("diagnosis"), QStringLiteral("created_at"),
          QStringLiteral("updated_at"), QStringLiteral("is_deleted")}},
        {QStringLiteral("patient_visibility"),
         {QStringLiteral("owner_uid"), QStringLiteral("patient_id"), QStringLiteral("visible"),
          QStringLiteral("sync_batch_id"), QStringLiteral("updated_at"), QStringLiteral("patient_is_deleted"),
          QStringLiteral("patient_created_by_id")}},
        {QStringLiteral("sync_registry"),
         {QStringLiteral("local_id"), QStringLiteral("entity_type"), QStringLiteral("remote_id"),
          QStringLiteral("sync_status"), QStringLiteral("parent_entity_type"), QStringLiteral("parent_local_id"),
          QStringLiteral("owner_uid"), QStringLiteral("data_version"), QStringLiteral("local_revision"),
          QStringLiteral("operation_id"), QStringLiteral("request_revision"), QStringLiteral("request_status"),
          QStringLiteral("request_payload"), QStringLiteral("previous_status"),
          QStringLiteral("remote_delete_confirmed"), QStringLiteral("pending_media_id")}},
        {QStringLiteral("device_binding_local"),
         {QStringLiteral("owner_type"), QStringLiteral("owner_id"), QStringLiteral("binding_slot"),
          QStringLiteral("device_serial"), QStringLiteral("ssid"), QStringLiteral("conn_type"),
          QStringLiteral("last_connected_at")}},
        {QStringLiteral("sync_metadata"),
         {QStringLiteral("entity_type"), QStringLiteral("last_sync_time"), QStringLiteral("last_full_sync_time")}},
        {QStringLiteral("local_file_cleanup"), {QStringLiteral("path")}},
        {QStringLiteral("local_change_clock"),
         {QStringLiteral("entity_type"), QStringLiteral("revision"), QStringLiteral("last_transaction")}},
        {QStringLiteral("local_change_transaction"), {QStringLiteral("id"), QStringLiteral("token")}},
        {QStringLiteral("background_scan_state"),
         {QStringLiteral("id"), QStringLiteral("scope"), QStringLiteral("cycle_id"), QStringLiteral("phase"),
          QStringLiteral("page"), QStringLiteral("parent_remote_id"), QStringLiteral("cursor"),
          QStringLiteral("payload"), QStringLiteral("started_at"), QStringLiteral("updated_at"),
          QStringLiteral("completed_at")}},
        {QStringLiteral("background_scan_items"),
         {QStringLiteral("cycle_id"), QStringLiteral("kind"), QStringLiteral("remote_id"),
          QStringLiteral("parent_remote_id"), QStringLiteral("applied"), QStringLiteral("canonical")}},
    };
}

// One index as schema::hasIndex() must find it: same name, table, key columns, uniqueness and
// condition.
struct ExpectedIndex
{
    QString table;
    QString name;
    // In key order, since the comparison depends on it.
    QStringList columns;
    bool unique;
    // Lower case and without white space, because it is compared with normalized SQL as it stands.
    // Empty means the index must cover every row.
    QString condition;
};

// Only the indexes listed are checked; additional ones in the file go unnoticed. The partial
// unique ones limit just the rows they cover. Two registry rows of one entity type may both have
// remote_id 0, but not both 42. Likewise a creator can have one favourite per exam with
// is_deleted=0, next to deleted ones for the same exam.
QList<ExpectedIndex> expectedIndexes()
{
    return {
        {QStringLiteral("sync_registry"), QStringLiteral("idx_sync_registry_remote"),
         {QStringLiteral("entity_type"), QStringLiteral("remote_id")}, true, QStringLiteral("remote_id>0")},
        {QStringLiteral("background_scan_items"), QStringLiteral("idx_background_scan_pending"),
         {QStringLiteral("cycle_id"), QStringLiteral("kind"), QStringLiteral("canonical"), QStringLiteral("applied"),
          QStringLiteral("remote_id")},
         false, QString()},
        {QStringLiteral("exams"), QStringLiteral("idx_exams_patient_id"), {QStringLiteral("patient_id")}, false,
         QString()},
        {QStringLiteral("exam_items"), QStringLiteral("idx_exam_items_exam_id"), {QStringLiteral("exam_id")}, false,
         QString()},
        {QStringLiteral("favorites"), QStringLiteral("idx_favorites_owner_exam"),
         {QStringLiteral("create_by_id"), QStringLiteral("exam_id")}, true, QStringLiteral("is_deleted=0")},
        {QStringLiteral("patient_visibility"), QStringLiteral("idx_patient_visibility_owner"),
         {QStringLiteral("owner_uid"), QStringLiteral("visible")}, false, QString()},
        {QStringLiteral("patient_visibility"), QStringLiteral("idx_patient_visibility_count"),
         {QStringLiteral("owner_uid"), QStringLiteral("visible"), QStringLiteral("patient_is_deleted"),
          QStringLiteral("patient_created_by_id")},
         false, QString()},
        {QStringLiteral("patients"), QStringLiteral("idx_patients_search"),
         {QStringLiteral("is_deleted"), QStringLiteral("first_name"), QStringLiteral("last_name"),
          QStringLiteral("gender"), QStringLiteral("external_id"), QStringLiteral("created_by_id")},
         false, QString()},
        {QStringLiteral("patients"), QStringLiteral("idx_patients_activity_order"),
         {QStringLiteral("is_deleted"), QStringLiteral("activity_sort_key"), QStringLiteral("external_id")}, false,
         QString()},
        {QStringLiteral("sync_registry"), QStringLiteral("idx_sync_registry_online_reserved"),
         {QStringLiteral("entity_type"), QStringLiteral("local_id")}, false,
         QStringLiteral("sync_status='online_reserved'")},
    };
}

// Checks one direction only: each expected column must be present, while extra columns pass. A
// missing table reads as having no columns, so it fails on its first expected name, and the
// warning shows that name.
bool columnsMatch()
{
    for (const auto& [table, expected] : expectedColumns()) {
        const QStringList present = schema::tableColumns(table);
        for (const QString& column : expected) {
            if (!present.contains(column)) {
                qWarning().noquote() << "Schema version does not match column:" << table << column;
                return false;
            }
        }
    }
    return true;
}

bool indexesMatch()
{
    for (const ExpectedIndex& index : expectedIndexes()) {
        if (!schema::hasIndex(index.table, index.name, index.columns, index.unique, index.condition))
            return false;
    }
    return true;
}

// Outside a transaction the token row holds the empty token; a leftover
// token means a transaction never finished its commit properly.
bool tokenRowIsClean()
{
    QSqlQuery query = QuorDBManager::instance().executeQuery(QStringLiteral("SELECT id, token FROM local_change_transaction"));
    if (!ran(query) || !query.next())
        return false;
    // Null is tested apart from empty because toString() turns both into an empty string.
    const bool clean = query.value(0).toLongLong() == 1 && !query.value(1).isNull() && query.value(1).toString().isEmpty();
    // A second row also fails the check, as the triggers and the commit rely on the single row
    // with id 1. The error test tells the end of the rows from a failed read.
    return clean && !query.next() && !query.lastError().isValid();
}

// The triggers only UPDATE their clock row. If it were missing, they would match nothing and
// changes would go uncounted without an error; a null revision would stay null however often 1 is
// added.
bool clockRowsPresent()
{
    for (const QString& type : schema::syncedEntityTypes()) {
        QSqlQuery query = QuorDBManager::instance().executeQuery(
            QStringLiteral("SELECT revision FROM local_change_clock WHERE entity_type=:type"),
            {{QStringLiteral("type"), type}});
        if (!ran(query) || !query.next() || query.value(0).isNull() || query.value(0).toLongLong() < 0)
            return false;
    }
    return true;
}

// Compares the stored text of each change trigger with freshly generated text. Seven synced tables
// and the two added below, with three operations each, make 27 triggers, and one that is absent or
// different fails the check.
bool triggersMatch()
{
    QList<QPair<QString, QString>> tracked;
    for (const QString& type : schema::syncedEntityTypes())
        tracked.append({type, type});
    // These two tables have no clock of their own: a change to a visibility row counts as a change
    // of patients, and one to a capture session as a change of captures.
    tracked.append({QStringLiteral("patient_visibility"), QStringLiteral("patients")});
    tracked.append({QStringLiteral("capture_sessions"), QStringLiteral("captures")});

    for (const auto& [table, clockType] : tracked) {
        for (const char* word : {"insert", "update", "delete"}) {
            const QString operation = QString::fromLatin1(word);
            // Must follow the naming in changeClockTriggerSql(); for exams and update both give
            // trg_change_exams_update.
            const QString name = QStringLiteral("trg_change_%1_%2").arg(table, operation);
            QSqlQuery query = QuorDBManager::instance().executeQuery(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE type='trigger' AND name=:name"),
                {{QStringLiteral("name"), name}});
            if (!ran(query) || !query.next())
                return false;
            // Built from the columns the table has now, so an update trigger written before a
            // column was added no longer matches. Insert and delete triggers name no columns and
            // are unaffected.
            const QString expected = schema::changeClockTriggerSql(table, clockType, operation);
            if (expected.isEmpty() || normalizeSqlText(query.value(0).toString()) != normalizeSqlText(expected))
                return false;
        }
    }
    return true;
}

bool fileIsIntact()
{
    {
        QSqlQuery check = QuorDBManager::instance().executeQuery(QStringLiteral("PRAGMA foreign_key_check"));
        if (!ran(check) || check.next() || check.lastError().isValid())
            return false;
    }
    // Answers a single row "ok" when no damage is found, and otherwise rows describing the
    // problems. It reads through the file, so its cost grows with the file's size.
    QSqlQuery quick = QuorDBManager::instance().executeQuery(QStringLiteral("PRAGMA quick_check"));
    return ran(quick) && quick.next() && quick.value(0).toString() == QLatin1String("ok");
}

}  // namespace

// For comparison only, since the result is no longer valid SQL: "CREATE INDEX a" becomes
// "createindexa". White space and case inside quoted literals are lost too, so texts that differ
// only there compare as equal.
QString normalizeSqlText(const QString& text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    QString result = text;
    result.remove(whiteSpace);
    return result.toLower();
}

bool validateSchema()
{
    // The version comes first: an older file is refused before any of its
    // tables is read.
    if (QuorDBManager::instance().schemaVersion() != kClinicalSchemaVersion)
        return false;
    // Evaluation stops at the first false. Columns come first because the later checks query those
    // tables and build trigger text from them; the scan of the file's contents comes last, so a
    // file with the wrong structure never pays for it.
    return columnsMatch() && hasClinicalForeignKeys() && indexesMatch() && tokenRowIsClean() && clockRowsPresent()
           && triggersMatch() && fileIsIntact();
}

}  // namespace quordb
