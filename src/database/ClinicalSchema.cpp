#include "database/ClinicalSchema.h"

#include "database/CaptureDao.h"
#include "database/DeviceBindingLocalStore.h"
#include "database/ExamDao.h"
#include "database/ExamItemDao.h"
#include "database/FavoriteDao.h"
#include "database/HospitalInfoDao.h"
#include "database/PatientDao.h"
#include "database/SchemaValidation.h"
#include "database/SystemOperationDao.h"
#include "database/TemplateDao.h"
#include "database/BackgroundScanStore.h"
#include "database/SchemaReads.h"
#include "database/SyncRegistryStore.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <iterator>
#include <utility>

namespace quordb {

namespace {

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

// The tables migration 12 rebuilds, parents before children, with the
// column that points at the parent row.
struct ClinicalTable
{
    const char* table;
    const char* parentColumn;
    const char* parentTable;
};
const ClinicalTable kClinicalTables[] = {
    {"patients", nullptr, nullptr},
    {"exams", "patient_id", "patients"},
    {"exam_items", "exam_id", "exams"},
    {"favorites", "exam_id", "exams"},
    {"patient_visibility", "patient_id", "patients"},
};

// Set by the foreign-key rebuild when the rebuilt tables refused the copied
// rows (a constraint failed), read by initializeClinicalSchema.
bool g_rebuildRefusedRows = false;

// Orphans moved aside by the last successful schema update that held work
// the server had not received, read once by takeOrphanedUnsentRecords.
int g_orphanedUnsentRecords = 0;
int g_orphanedUnsentInRun = 0;

QString quotedColumnList(const QStringList& columns)
{
    QStringList quoted;
    quoted.reserve(columns.size());
    for (QString column : columns)
        quoted.append(QLatin1Char('"') + column.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
    return quoted.join(QLatin1Char(','));
}

QString copyOf(const QString& table)
{
    return QStringLiteral("sync_migrate_") + table;
}

// Rows of the copy of `child` whose parent row is not in the copy of the
// parent table (or whose parent id is NULL), which the rebuilt tables'
// foreign keys would refuse.
QString orphanCondition(const QString& child, const QString& column, const QString& parent)
{
    const QString copy = copyOf(child);
    return QStringLiteral("%1.%2 IS NULL OR NOT EXISTS (SELECT 1 FROM %3 p WHERE p.id = %1.%2)")
        .arg(copy, column, copyOf(parent));
}

// One orphan row (a record whose parent is gone) would otherwise make the
// copy back fail, and with it every later opening of the cache. Orphans are
// moved into "orphaned_<table>" (same columns) and logged, parents first, so
// the children of a moved exam follow it.
bool moveOrphansAside(const QHash<QString, QStringList>& kept)
{
    for (const ClinicalTable& entry : kClinicalTables) {
        if (!entry.parentColumn)
            continue;
        const QString table = QString::fromLatin1(entry.table);
        const QString column = QString::fromLatin1(entry.parentColumn);
        const QString parent = QString::fromLatin1(entry.parentTable);
        const QStringList columns = kept.value(table);
        if (!columns.contains(column))
            continue;
        const QString condition = orphanCondition(table, column, parent);
        const QString key = columns.contains(QStringLiteral("id")) ? QStringLiteral("id") : QStringLiteral("rowid");

        QStringList orphans;
        {
            QSqlQuery query = db().executeQuery(
                QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4").arg(key, column, copyOf(table), condition));
            if (!query.isActive() || query.lastError().isValid())
                return false;
            while (query.next()) {
                orphans.append(query.value(0).toString());
                qWarning().noquote() << "Clinical rebuild: moving orphan row aside:" << table << key
                                     << query.value(0).toString() << "has no" << parent << "row"
                                     << query.value(1).toString();
            }
            if (query.lastError().isValid())
                return false;
        }
        if (orphans.isEmpty())
            continue;

        const QString aside = QStringLiteral("orphaned_") + table;
        const QString list = quotedColumnList(columns);
        // Their registry rows go with them: a row that points at no record
        // would fail its push at every sign-in. Those with unsent work are
        // counted, so that the user hears of them.
        const QString orphanIds =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(key, copyOf(table), condition);
        const QString registryRows =
            QStringLiteral("entity_type = '%1' AND local_id IN (%2)").arg(table, orphanIds);
        {
            QSqlQuery unsent = db().executeQuery(
                QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE sync_status != 'synced' AND ") + registryRows);
            if (!unsent.isActive() || !unsent.next())
                return false;
            g_orphanedUnsentInRun += unsent.value(0).toInt();
        }
        if (!db().executeStatement(
                QStringLiteral("CREATE TABLE IF NOT EXISTS %1 AS SELECT * FROM %2 WHERE 0").arg(aside, copyOf(table)))
            || !db().executeStatement(QStringLiteral("INSERT INTO %1(%2) SELECT %2 FROM %3 WHERE %4")
                                          .arg(aside, list, copyOf(table), condition))
            || !db().executeStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS orphaned_sync_registry AS SELECT * "
                                                     "FROM sync_registry WHERE 0"))
            || !db().executeStatement(
                QStringLiteral("INSERT INTO orphaned_sync_registry SELECT * FROM sync_registry WHERE ") + registryRows)
            || !db().executeStatement(QStringLiteral("DELETE FROM sync_registry WHERE ") + registryRows)
            || !db().executeStatement(QStringLiteral("DELETE FROM %1 WHERE %2").arg(copyOf(table), condition)))
            return false;
        qWarning().noquote() << "Clinical rebuild:" << orphans.size() << "orphan row(s) of" << table << "kept in"
                             << aside;
    }
    return true;
}

}  // namespace

QList<SchemaMigration> buildMigrationList()
{
    return {
        {1,
         [] {
             SyncRegistryStore& registry = SyncRegistryStore::instance();
             return registry.createRegistryTable() && registry.createMetadataTable();
         },
         QStringLiteral("sync registry and metadata")},
        {2, [] { return PatientDao::instance().createTable(); }, QStringLiteral("patients and visibility")},
        {3, [] { return ExamDao::instance().createTable(); }, QStringLiteral("exams")},
        {4, [] { return ExamItemDao::instance().createTable(); }, QStringLiteral("exam media")},
        {5, [] { return FavoriteDao::instance().createTable(); }, QStringLiteral("favorites")},
        {6, [] { return TemplateDao::instance().createTable(); }, QStringLiteral("templates")},
        {7,
         [] {
             HospitalInfoDao& dao = HospitalInfoDao::instance();
             return dao.createTable() && dao.ensureDefaultRow();
         },
         QStringLiteral("hospital settings")},
        {8, [] { return CaptureDao::instance().createTable(); }, QStringLiteral("captures")},
        {9, [] { return SystemOperationDao::instance().createTable(); }, QStringLiteral("operation logs")},
        {10, [] { return DeviceBindingLocalStore::instance().ensureTable(); }, QStringLiteral("device bindings")},
        {11, [] { return repairActivityAndIdentities(); },
         QStringLiteral("repair historical activity and unverified identities")},
        {12, [] { return rebuildClinicalForeignKeys(); }, QStringLiteral("clinical foreign keys and owner indexes")},
        {13, [] { return createChangeClocks(); }, QStringLiteral("transactional business change clocks")},
        {14, [] { return BackgroundScanStore::instance().createTables(); },
         QStringLiteral("restart-safe background scan cursor")},
        {15, [] { return DeviceBindingLocalStore::instance().ensureTable(); },
         QStringLiteral("device binding ssid cache")},
        {16, [] { return addPatientActivityOrder(); }, QStringLiteral("patient activity order")},
        {17, [] { return addVisibilityPatientMirror(); }, QStringLiteral("patient state on visibility rows")},
        {18, [] { return addPatientSearchIndex(); }, QStringLiteral("patient keyword search index")},
        {19, [] { return convertRetryTimesToUtc(); }, QStringLiteral("retry times in UTC")},
        {kPatientKeywordIndexMigration, [] { return addPatientKeywordIndex(); },
         QStringLiteral("patient keyword trigram index")},
        // Versions are consecutive (a gap makes runMigrations refuse the
        // list): a new migration takes the next number after the last one
        // here, and kClinicalSchemaVersion follows it.
    };
}

bool initializeClinicalSchema(ClinicalSchemaFailure* failure)
{
    const auto fail = [failure](ClinicalSchemaFailure why) {
        if (failure)
            *failure = why;
        return false;
    };
    if (failure)
        *failure = ClinicalSchemaFailure::None;
    const QList<SchemaMigration> built = buildMigrationList();
    QuorDBManager& manager = db();
    const QList<QPair<int, QString>> registered = manager.registeredMigrations();
    if (registered.isEmpty()) {
        for (const SchemaMigration& migration : built) {
            if (!manager.addMigration(migration.version, migration.apply, migration.description))
                return fail(ClinicalSchemaFailure::Failed);
        }
    } else {
        if (registered.size() != built.size())
            return fail(ClinicalSchemaFailure::Failed);
        for (int i = 0; i < built.size(); ++i) {
            if (registered.at(i).first != built.at(i).version || registered.at(i).second != built.at(i).description)
                return fail(ClinicalSchemaFailure::Failed);
        }
    }
    g_rebuildRefusedRows = false;
    g_orphanedUnsentInRun = 0;
    if (!manager.runAllMigrations()) {
        g_orphanedUnsentInRun = 0;
        const bool refused = std::exchange(g_rebuildRefusedRows, false);
        return fail(refused ? ClinicalSchemaFailure::RowsDoNotFit : ClinicalSchemaFailure::Failed);
    }
    g_orphanedUnsentRecords += std::exchange(g_orphanedUnsentInRun, 0);
    if (!validateSchema())
        return fail(ClinicalSchemaFailure::Failed);
    manager.setChangeClocksEnabled(true);
    // Each pushing DAO registers its push handler with the sync engine when
    // it is first made: make them all now, so that changes left pending by an
    // earlier run are sent without waiting for a module to touch its DAO.
    PatientDao::instance();
    ExamDao::instance();
    ExamItemDao::instance();
    FavoriteDao::instance();
    TemplateDao::instance();
    HospitalInfoDao::instance();
    return true;
}

bool hasClinicalForeignKeys()
{
    return schema::hasForeignKey(QStringLiteral("exams"), QStringLiteral("patient_id"),
                                            QStringLiteral("patients"), QStringLiteral("RESTRICT"))
           && schema::hasForeignKey(QStringLiteral("exam_items"), QStringLiteral("exam_id"),
                                               QStringLiteral("exams"), QStringLiteral("CASCADE"))
           && schema::hasForeignKey(QStringLiteral("favorites"), QStringLiteral("exam_id"),
                                               QStringLiteral("exams"), QStringLiteral("CASCADE"))
           && schema::hasForeignKey(QStringLiteral("patient_visibility"), QStringLiteral("patient_id"),
                                               QStringLiteral("patients"), QStringLiteral("CASCADE"));
}

bool installChangeClockTriggers(const QString& table, const QString& clockType)
{
    for (const char* operation : {"insert", "update", "delete"}) {
        const QString sql =
            schema::changeClockTriggerSql(table, clockType, QString::fromLatin1(operation));
        if (sql.isEmpty() || !db().executeStatement(sql))
            return false;
    }
    return true;
}

bool repairActivityAndIdentities()
{
    // Each patient's last activity becomes the latest readable time among
    // its own times and those of its live exams and their live items.
    if (!db().executeStatement(QStringLiteral(
            "\n            UPDATE patients SET last_activity_at = COALESCE((\n                SELECT stamp FROM (\n"
            "                    SELECT patients.last_activity_at AS stamp\n"
            "                    UNION ALL SELECT patients.updated_at UNION ALL SELECT patients.created_at\n"
            "                    UNION ALL SELECT e.updated_at FROM exams e WHERE e.patient_id=patients.id AND "
            "e.is_deleted=0\n"
            "                    UNION ALL SELECT m.updated_at FROM exam_items m JOIN exams e ON e.id=m.exam_id\n"
            "                              WHERE e.patient_id=patients.id AND e.is_deleted=0 AND m.is_deleted=0\n"
            "                ) WHERE julianday(stamp) IS NOT NULL ORDER BY julianday(stamp) DESC LIMIT 1\n"
            "            ), last_activity_at)\n        ")))
        return false;

    struct Identity
    {
        const char* table;
        const char* parentExpression;
        const char* parentType;
    };
    static const Identity identities[] = {
        {"patients", "''", ""}, {"exams", "patient_id", "patients"}, {"exam_items", "exam_id", "exams"},
        {"favorites", "exam_id", "exams"}, {"templates", "''", ""},
    };
    for (const Identity& identity : identities) {
        const QString table = QString::fromLatin1(identity.table);
        const QString parent = QString::fromLatin1(identity.parentExpression);
        // An empty, not null, text: a null one would be stored as NULL.
        QString parentType = QString::fromLatin1(identity.parentType);
        if (parentType.isNull())
            parentType = QStringLiteral("");
        const QVariantMap params{{QStringLiteral("type"), table}, {QStringLiteral("parent"), parentType}};
        // Local records the registry never heard of get a row parked as an
        // unverified identity.
        if (!db().executeStatement(
                QStringLiteral("INSERT INTO sync_registry(local_id,entity_type,sync_status,previous_status,"
                               "parent_entity_type,parent_local_id) SELECT id,:type,'error','unverified_identity',"
                               ":parent,%1 FROM %2 WHERE NOT EXISTS(SELECT 1 FROM sync_registry r WHERE "
                               "r.entity_type=:type AND r.local_id=%2.id)")
                    .arg(parent, table),
                params))
            return false;
        if (!db().executeStatement(
                QStringLiteral("UPDATE sync_registry SET parent_entity_type=:parent, parent_local_id=(SELECT %1 FROM %2 "
                               "WHERE id=local_id) WHERE entity_type=:type AND EXISTS(SELECT 1 FROM %2 WHERE "
                               "id=local_id)")
                    .arg(parent, table),
                params))
            return false;
    }
    // Unsynced rows without a known owner cannot be pushed under anyone's
    // name: park them.
    return db().executeStatement(QStringLiteral(
        "UPDATE sync_registry SET request_status=CASE WHEN request_status='' THEN sync_status ELSE request_status END, "
        "sync_status='error', previous_status='unverified_identity' WHERE owner_uid<=0 AND sync_status!='synced'"));
}

int takeOrphanedUnsentRecords()
{
    return std::exchange(g_orphanedUnsentRecords, 0);
}

bool rebuildClinicalForeignKeys()
{
    // A file whose clinical tables were created by this version already has
    // them.
    if (hasClinicalForeignKeys())
        return true;

    QHash<QString, QStringList> kept;
    for (const ClinicalTable& entry : kClinicalTables) {
        const QString table = QString::fromLatin1(entry.table);
        const QStringList columns = schema::tableColumns(table);
        if (columns.isEmpty()) {
            qWarning().noquote() << "Clinical rebuild: table" << table << "is missing";
            return false;
        }
        kept.insert(table, columns);
        if (!db().executeStatement(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM %2").arg(copyOf(table), table)))
            return false;
    }
    if (!moveOrphansAside(kept))
        return false;

    for (auto it = std::rbegin(kClinicalTables); it != std::rend(kClinicalTables); ++it) {
        if (!db().executeStatement(QStringLiteral("DROP TABLE ") + QString::fromLatin1(it->table)))
            return false;
    }
    if (!PatientDao::instance().createTable() || !ExamDao::instance().createTable()
        || !ExamItemDao::instance().createTable() || !FavoriteDao::instance().createTable())
        return false;

    for (const ClinicalTable& entry : kClinicalTables) {
        const QString table = QString::fromLatin1(entry.table);
        // The columns both layouts have; one the new layout dropped has no
        // place to go.
        const QStringList current = schema::tableColumns(table);
        QStringList common;
        for (const QString& column : kept.value(table)) {
            if (current.contains(column))
                common.append(column);
        }
        const QString list = quotedColumnList(common);
        if (!db().executeStatement(
                QStringLiteral("INSERT INTO %1(%2) SELECT %2 FROM %3").arg(table, list, copyOf(table)))) {
            // A refused constraint is in the rows themselves and comes back
            // at every opening; anything else (a full disk) may pass.
            if (db().lastResultCode() == SQLITE_CONSTRAINT)
                g_rebuildRefusedRows = true;
            qWarning().noquote() << "Clinical rebuild: the rows of" << table
                                 << "could not be copied back:" << db().lastError();
            return false;
        }
        if (!db().executeStatement(QStringLiteral("DROP TABLE ") + copyOf(table)))
            return false;
    }
    return hasClinicalForeignKeys();
}

bool createChangeClocks()
{
    // NOT NULL with '' as default: the trigger compares last_transaction
    // with the token, and a NULL there would never compare unequal, which
    // would stop the clock.
    if (!db().executeStatement(QStringLiteral("CREATE TABLE local_change_clock(entity_type TEXT PRIMARY KEY, revision "
                                              "INTEGER NOT NULL DEFAULT 0, last_transaction TEXT NOT NULL DEFAULT '')"))
        || !db().executeStatement(QStringLiteral(
            "CREATE TABLE local_change_transaction(id INTEGER PRIMARY KEY CHECK(id=1), token TEXT NOT NULL DEFAULT '')"))
        || !db().executeStatement(QStringLiteral("INSERT INTO local_change_transaction(id) VALUES(1)")))
        return false;
    for (const QString& type : schema::syncedEntityTypes()) {
        if (!db().executeStatement(QStringLiteral("INSERT INTO local_change_clock(entity_type) VALUES(:type)"),
                                   {{QStringLiteral("type"), type}})
            || !installChangeClockTriggers(type, type))
            return false;
    }
    return installChangeClockTriggers(QStringLiteral("patient_visibility"), QStringLiteral("patients"))
           && installChangeClockTriggers(QStringLiteral("capture_sessions"), QStringLiteral("captures"));
}

namespace {

// The patients' sort key, from the row's own last activity.
const QString kActivitySortKey = QStringLiteral("julianday(last_activity_at, 'utc')");

// Retry times of the rows matching `condition` that are not UTC texts yet.
bool convertRetryTimes(const QString& condition, const QVariantMap& params, int* converted)
{
    QList<QPair<QString, QString>> keys;
    QStringList texts;
    {
        QSqlQuery query = db().executeQuery(
            QStringLiteral("SELECT entity_type, local_id, next_retry_at FROM sync_registry WHERE (%1) AND "
                           "COALESCE(next_retry_at, '') != '' AND next_retry_at NOT LIKE '%Z'")
                .arg(condition),
            params);
        if (!query.isActive() || query.lastError().isValid())
            return false;
        while (query.next()) {
            keys.append({query.value(0).toString(), query.value(1).toString()});
            texts.append(query.value(2).toString());
        }
        if (query.lastError().isValid())
            return false;
    }
    for (int i = 0; i < keys.size(); ++i) {
        // Without an offset the text is read as local time; one with an
        // offset keeps it.
        const QDateTime time = QDateTime::fromString(texts.at(i), Qt::ISODate);
        const QString stored = time.isValid() ? SyncRegistryStore::storedRetryTime(time) : QStringLiteral("");
        if (!db().executeStatement(QStringLiteral("UPDATE sync_registry SET next_retry_at = :stored WHERE "
                                                  "entity_type = :type AND local_id = :id"),
                                   {{QStringLiteral("stored"), stored},
                                    {QStringLiteral("type"), keys.at(i).first},
                                    {QStringLiteral("id"), keys.at(i).second}}))
            return false;
    }
    if (converted)
        *converted = int(keys.size());
    return true;
}

}  // namespace

bool addPatientActivityOrder()
{
    // The change clock of patients is rebuilt over the new column list (its
    // update trigger names every column), and is off while the key is
    // filled in: filling it is no change of any patient.
    for (const char* operation : {"insert", "update", "delete"}) {
        if (!db().executeStatement(
                QStringLiteral("DROP TRIGGER IF EXISTS trg_change_patients_") + QString::fromLatin1(operation)))
            return false;
    }
    return db().ensureColumn(QStringLiteral("patients"), QStringLiteral("activity_sort_key"), QStringLiteral("REAL"),
                             QString(), false, QString())
           && db().executeStatement(QStringLiteral("UPDATE patients SET activity_sort_key = ") + kActivitySortKey)
           && db().executeStatement(QStringLiteral(
               "CREATE INDEX IF NOT EXISTS idx_patients_activity_order ON patients(is_deleted, activity_sort_key "
               "DESC, external_id)"))
           && db().executeStatement(QStringLiteral(
               "CREATE INDEX IF NOT EXISTS idx_sync_registry_online_reserved ON sync_registry(entity_type, local_id) "
               "WHERE sync_status = 'online_reserved'"))
           && installChangeClockTriggers(QStringLiteral("patients"), QStringLiteral("patients"));
}

bool addVisibilityPatientMirror()
{
    // An ordinary user's patient count is the user's own live patients plus
    // the live patients of others that are visible to the user. Counting the
    // second part through the visibility index alone needs the patient's
    // state on the visibility row; triggers keep that copy exact, so no
    // writer has to know about it. The copy is no change of its own: the
    // visibility change clock leaves it out (see changeClockTriggerSql).
    for (const char* operation : {"insert", "update", "delete"}) {
        if (!db().executeStatement(QStringLiteral("DROP TRIGGER IF EXISTS trg_change_patient_visibility_")
                                   + QString::fromLatin1(operation)))
            return false;
    }
    return db().ensureColumn(QStringLiteral("patient_visibility"), QStringLiteral("patient_is_deleted"),
                             QStringLiteral("INTEGER"), QStringLiteral("0"), true, QString())
           && db().ensureColumn(QStringLiteral("patient_visibility"), QStringLiteral("patient_created_by_id"),
                                QStringLiteral("INTEGER"), QString(), false, QString())
           && db().executeStatement(QStringLiteral(
               "UPDATE patient_visibility SET patient_is_deleted = COALESCE((SELECT p.is_deleted FROM patients p WHERE "
               "p.id = patient_visibility.patient_id), 0), patient_created_by_id = (SELECT p.created_by_id FROM "
               "patients p WHERE p.id = patient_visibility.patient_id)"))
           && db().executeStatement(QStringLiteral(
               "CREATE TRIGGER IF NOT EXISTS trg_patient_visibility_mirror_insert AFTER INSERT ON patient_visibility "
               "FOR EACH ROW BEGIN UPDATE patient_visibility SET patient_is_deleted = COALESCE((SELECT p.is_deleted "
               "FROM patients p WHERE p.id = NEW.patient_id), 0), patient_created_by_id = (SELECT p.created_by_id "
               "FROM patients p WHERE p.id = NEW.patient_id) WHERE owner_uid = NEW.owner_uid AND patient_id = "
               "NEW.patient_id; END"))
           && db().executeStatement(QStringLiteral(
               "CREATE TRIGGER IF NOT EXISTS trg_patients_visibility_mirror AFTER UPDATE OF is_deleted, "
               "created_by_id ON patients FOR EACH ROW WHEN OLD.is_deleted IS NOT NEW.is_deleted OR "
               "OLD.created_by_id IS NOT NEW.created_by_id BEGIN UPDATE patient_visibility "
               "SET patient_is_deleted = NEW.is_deleted, patient_created_by_id = NEW.created_by_id WHERE patient_id "
               "= NEW.id; END"))
           && db().executeStatement(QStringLiteral(
               "CREATE INDEX IF NOT EXISTS idx_patient_visibility_count ON patient_visibility(owner_uid, visible, "
               "patient_is_deleted, patient_created_by_id)"))
           && db().executeStatement(QStringLiteral(
               "CREATE INDEX IF NOT EXISTS idx_patients_creator_live ON patients(created_by_id, is_deleted)"))
           && installChangeClockTriggers(QStringLiteral("patient_visibility"), QStringLiteral("patients"));
}

bool addPatientSearchIndex()
{
    // A keyword matches anywhere inside the four searched columns, which no
    // index can seek; an index holding those columns and the creator (for an
    // ordinary user's filter) lets the count read the index instead of
    // every whole patient row.
    return db().executeStatement(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_patients_search ON patients(is_deleted, first_name, last_name, gender, "
        "external_id, created_by_id)"));
}

bool convertRetryTimesToUtc()
{
    // The registry compares its retry times with the current UTC time as
    // texts. An older program wrote them as local time without an offset
    // ("2024-03-05T14:07:09"), which compares wrongly wherever the local
    // time is not UTC: such a row would be sent hours early or held back
    // hours too long. Each is read as the local time it was written in and
    // stored again as UTC; a text that is no time at all means "at once".
    int converted = 0;
    if (!convertRetryTimes(QStringLiteral("1"), {}, &converted))
        return false;
    if (converted > 0)
        qInfo().noquote() << "Schema migration: retry times converted to UTC:" << converted;
    return true;
}

bool deriveLaterColumns(const QString& table, const QString& condition, const QVariantMap& params)
{
    if (table == QLatin1String("patients"))
        return db().executeStatement(
            QStringLiteral("UPDATE patients SET activity_sort_key = %1 WHERE %2").arg(kActivitySortKey, condition),
            params);
    if (table == QLatin1String("sync_registry"))
        return convertRetryTimes(condition, params, nullptr);
    // The patient's state on its visibility rows and the keyword index are
    // kept by triggers of the current layout, on insert as well.
    return true;
}

namespace {

const QString kKeywordIndex = QStringLiteral("patient_keyword_index");

// FTS5 is compiled in and SQLite has its trigram tokenizer (3.34.0 on).
bool trigramIndexAvailable()
{
    QSqlQuery query = db().executeQuery(
        QStringLiteral("SELECT sqlite_version(), sqlite_compileoption_used('SQLITE_ENABLE_FTS5')"));
    if (!query.next())
        return false;
    const QStringList parts = query.value(0).toString().split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return query.value(1).toInt() == 1 && (major > 3 || (major == 3 && minor >= 34));
}

}  // namespace

QString patientKeywordIndexTable()
{
    return kKeywordIndex;
}

bool hasPatientKeywordIndex()
{
    return db().hasColumn(kKeywordIndex, QStringLiteral("external_id"));
}

bool addPatientKeywordIndex()
{
    // Without the tokenizer the keyword search keeps reading every row.
    if (!trigramIndexAvailable()) {
        qInfo().noquote() << "SQLite lacks FTS5 trigrams; the patient keyword search reads every row";
        return true;
    }
    // Rows are keyed by the patient's rowid, which never changes for a row:
    // the cache is never vacuumed and patients are never replaced, only
    // inserted, updated and deleted, which the triggers follow. The columns
    // are the four the keyword is matched against.
    const QString columns = QStringLiteral("first_name, last_name, gender, external_id");
    const QString newValues = QStringLiteral("NEW.rowid, NEW.first_name, NEW.last_name, NEW.gender, NEW.external_id");
    const QString insertNew =
        QStringLiteral("INSERT INTO %1(rowid, %2) VALUES (%3);").arg(kKeywordIndex, columns, newValues);
    const QString deleteOld = QStringLiteral("DELETE FROM %1 WHERE rowid = OLD.rowid;").arg(kKeywordIndex);
    // Made anew from the rows there are, even over an index a rebuild of
    // patients (migration 12, run again on an older file) left behind.
    for (const char* trigger : {"insert", "update", "delete"}) {
        if (!db().executeStatement(QStringLiteral("DROP TRIGGER IF EXISTS trg_patient_keyword_index_")
                                   + QString::fromLatin1(trigger)))
            return false;
    }
    return db().executeStatement(QStringLiteral("DROP TABLE IF EXISTS ") + kKeywordIndex)
           && db().executeStatement(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize = 'trigram "
                                                   "case_sensitive 0')")
                                        .arg(kKeywordIndex, columns))
           && db().executeStatement(QStringLiteral("INSERT INTO %1(rowid, %2) SELECT rowid, %2 FROM patients")
                                        .arg(kKeywordIndex, columns))
           && db().executeStatement(
               QStringLiteral("CREATE TRIGGER trg_patient_keyword_index_insert AFTER INSERT ON patients BEGIN %1 END")
                   .arg(insertNew))
           && db().executeStatement(QStringLiteral(
                                        "CREATE TRIGGER trg_patient_keyword_index_update AFTER UPDATE ON patients "
                                        "WHEN OLD.rowid IS NOT NEW.rowid OR OLD.first_name IS NOT NEW.first_name OR "
                                        "OLD.last_name IS NOT NEW.last_name OR OLD.gender IS NOT NEW.gender OR "
                                        "OLD.external_id IS NOT NEW.external_id BEGIN %1 %2 END")
                                        .arg(deleteOld, insertNew))
           && db().executeStatement(
               QStringLiteral("CREATE TRIGGER trg_patient_keyword_index_delete AFTER DELETE ON patients BEGIN %1 END")
                   .arg(deleteOld));
}

}  // namespace quordb
