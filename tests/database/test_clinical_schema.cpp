/*
 * Runs the clinical schema migrations on real database files and checks both the resulting schema
 * and the rows carried through. To get an older file, a test registers buildMigrationList() itself
 * and stops runMigrations() at a chosen version, or undoes a late migration in a current file;
 * after rows are added, initializeClinicalSchema() performs the upgrade. Files with a version gap,
 * a clashing registration or a missing table must be refused without partial changes. The
 * remaining tests cover the change clocks, which count local changes per entity type. Since the
 * starting points differ, init() only creates the directory and each test opens the database
 * itself.
 */
#include "CacheFixture.h"

#include "database/ClinicalSchema.h"
#include "database/SchemaValidation.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"

#include "support/ManualClock.h"
#include "support/ScopedTimeZone.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include <time.h>

using namespace cachefixture;
using quordb::QuorDBSyncManager;

namespace {

// Carries an offset instead of Z, so the comparison of rows before and after an upgrade also shows
// that times are copied as text and not rewritten.
const QString kNow = QStringLiteral("2024-05-06T10:00:00.000+02:00");

// The clinical tables as an older program wrote them: the current columns
// but no foreign keys (and none of the owner indexes).
bool replaceClinicalTablesWithoutForeignKeys()
{
    // Tables that refer to others come before the ones they refer to, so no table is dropped while
    // another still points at it. The DDL list is filled with prepend() and therefore runs the
    // other way round, with patients first.
    const QStringList tables{QStringLiteral("patient_visibility"), QStringLiteral("favorites"),
                             QStringLiteral("exam_items"), QStringLiteral("exams"), QStringLiteral("patients")};
    // Matches a whole table constraint with its leading comma, so that the remaining CREATE TABLE
    // text stays valid. For example, ", FOREIGN KEY (exam_id) REFERENCES exams(id) ON DELETE
    // CASCADE" is cut out. The pattern expects a delete action of one word.
    static const QRegularExpression foreignKey(
        QStringLiteral(",\\s*FOREIGN KEY \\(\\w+\\) REFERENCES \\w+\\(id\\) ON DELETE \\w+"));
    QStringList ddl;
    for (const QString& table : tables) {
        QString sql = scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=:n"),
                             {{QStringLiteral("n"), table}})
                          .toString();
        // Stops if a table has no matching constraint, or no stored DDL at all. Otherwise the test
        // would go on with tables that do not differ from the current ones. patients is exempt
        // because it refers to no other table.
        if (table != QLatin1String("patients") && !sql.contains(foreignKey))
            return false;
        ddl.prepend(sql.remove(foreignKey));
    }
    // Dropping starts after all the DDL has been collected, because sqlite_master forgets a
    // table's text together with the table. Indexes and triggers on the table go with it and are
    // not created again here.
    for (const QString& table : tables) {
        if (!db().execute(QStringLiteral("DROP TABLE ") + table))
            return false;
    }
    return runAll(ddl);
}

}  // namespace

class TestClinicalSchema : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newFileReachesCurrentVersionStepByStep();
    void currentFileRunsNothing();
    void olderFileWithoutForeignKeysIsRebuiltKeepingRows();
    void olderFileGainsTheKeywordIndexOfItsPatients();
    void versionGapIsRefused();
    void foreignRegistrationsAreRefused();
    void failingMigrationLeavesEarlierVersions();
    void identityRepairParksUnknownRows();
    void changeClockCounting_data();
    void changeClockCounting();
    void clockColumnRefusesNull();
    void oldLocalRetryTimesBecomeUtc();

private:
    // Stays the same for the whole test, so closing the database and initializing it again with
    // this path opens the same file, as a program restart would.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestClinicalSchema::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Resets the database and registry singletons for every test, including those that fail halfway or
// set no context. The directory goes last, after the file in it has been closed.
void TestClinicalSchema::cleanup()
{
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

void TestClinicalSchema::newFileReachesCurrentVersionStepByStep()
{
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    // Opening a file already records version 0, before any clinical migration is registered or
    // run.
    QCOMPARE(storedVersions(), QList<int>{0});

    // Created after initialize(), so that nothing done while opening the file is counted.
    QSignalSpy completed(&db(), &quordb::QuorDBManager::migrationCompleted);
    QSignalSpy committed(&db(), &quordb::QuorDBManager::transactionCommitted);
    QVERIFY(quordb::initializeClinicalSchema());

    // Version 0 plus one record per migration, which makes kClinicalSchemaVersion + 1 entries
    // without a gap.
    QList<int> expected;
    for (int version = 0; version <= quordb::kClinicalSchemaVersion; ++version)
        expected.append(version);
    QCOMPARE(storedVersions(), expected);
    QCOMPARE(db().schemaVersion(), quordb::kClinicalSchemaVersion);

    // One migrationCompleted per migration, in order, each a success; and
    // exactly one committed transaction per migration.
    QCOMPARE(completed.size(), quordb::kClinicalSchemaVersion);
    for (int i = 0; i < completed.size(); ++i) {
        // The signal carries the version and whether it succeeded. Entry 0 belongs to migration 1,
        // hence i + 1.
        QCOMPARE(completed.at(i).at(0).toInt(), i + 1);
        QCOMPARE(completed.at(i).at(1).toBool(), true);
    }
    QCOMPARE(committed.size(), quordb::kClinicalSchemaVersion);

    QVERIFY(db().changeClocksEnabled());
    QVERIFY(quordb::hasClinicalForeignKeys());
    QVERIFY(quordb::validateSchema());
    // A migration that adds or removes a trigger with this prefix changes this number, which then
    // has to be updated here.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='trigger' AND name LIKE "
                                   "'trg_change_%'"))
                 .toInt(),
             27);
    // The hospital settings migration leaves one (never pushed) default row.
    QCOMPARE(rowCount(QStringLiteral("hospital_info")), 1);
    QCOMPARE(rowCount(QStringLiteral("sync_registry")), 0);
    // The clock rows are there from the start, before any local change has been counted.
    QCOMPARE(rowCount(QStringLiteral("local_change_clock")), 7);
}

void TestClinicalSchema::currentFileRunsNothing()
{
    QVERIFY(openMigratedCache(m_dir->path()));
    db().close();

    QVERIFY(db().initialize(fileName(), m_dir->path()));
    // Opening a file leaves the change clocks off, even if its schema is current.
    // initializeClinicalSchema() turns them on, also when it has no migration to run, so it must
    // be called on every opening.
    QVERIFY(!db().changeClocksEnabled());
    QSignalSpy completed(&db(), &quordb::QuorDBManager::migrationCompleted);
    QVERIFY(quordb::initializeClinicalSchema());
    QCOMPARE(completed.size(), 0);
    QCOMPARE(storedVersions().size(), quordb::kClinicalSchemaVersion + 1);
    // Still one default row: a second start must not insert it again.
    QCOMPARE(rowCount(QStringLiteral("hospital_info")), 1);
    QVERIFY(db().changeClocksEnabled());
}

void TestClinicalSchema::olderFileWithoutForeignKeysIsRebuiltKeepingRows()
{
    // A version-11 file written by an older program: clinical tables without
    // foreign keys, and one exam whose patient is gone (with an item).
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    // Registering the list by hand makes it possible to stop at version 11, while
    // initializeClinicalSchema() would go straight on to the current version.
    for (const quordb::SchemaMigration& migration : quordb::buildMigrationList())
        QVERIFY(db().addMigration(migration.version, migration.apply, migration.description));
    QVERIFY(db().runMigrations(11));
    QVERIFY(replaceClinicalTablesWithoutForeignKeys());
    QVERIFY(!quordb::hasClinicalForeignKeys());
    // The values are ones that a careless copy could lose: double quotes in a note, a NULL note, a
    // patient without an activity time, batch ids other than the default. Exam e9 names a patient
    // that does not exist and item i9 belongs to e9; these inserts succeed only because the
    // foreign keys have been removed.
    QVERIFY(runAll({
        QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, "
                       "created_by_id, created_at, updated_at, last_activity_at, notes, is_deleted, is_shared, "
                       "sync_batch_id) VALUES ('p1', 'P-1', 'Ann', 'Lee', 'F', '1970-01-02', 'doc', 7, '%1', '%1', "
                       "'%1', 'note with \"quotes\"', 0, 1, 3)")
            .arg(kNow),
        QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, "
                       "created_by_id, created_at, updated_at, notes) VALUES ('p2', 'P-2', 'Bo', 'Kim', 'M', "
                       "'1980-03-04', 'doc', 7, '%1', '%1', NULL)")
            .arg(kNow),
        QStringLiteral("INSERT INTO exams (id, patient_id, device, diagnosis, created_at, updated_at, is_deleted, "
                       "sync_batch_id, exam_date) VALUES ('e1', 'p1', 'M1', 'dry eye', '%1', '%1', 0, 4, '2024-05-06')")
            .arg(kNow),
        QStringLiteral("INSERT INTO exams (id, patient_id, device, created_at, updated_at, exam_date) VALUES ('e9', "
                       "'gone', 'M1', '%1', '%1', '%1')")
            .arg(kNow),
        QStringLiteral("INSERT INTO exam_items (id, exam_id, item_type, item_local_path, tbut, dropout_grade, "
                       "source_type, created_at, updated_at) VALUES ('i1', 'e1', 1, 'e1/Video/a.mp4', 12, 2, "
                       "'captured', '%1', '%1')")
            .arg(kNow),
        QStringLiteral("INSERT INTO exam_items (id, exam_id, item_local_path, created_at, updated_at) VALUES ('i9', "
                       "'e9', 'e9/Image/b.jpg', '%1', '%1')")
            .arg(kNow),
        QStringLiteral("INSERT INTO favorites (id, exam_id, title, description, create_by_id, created_at, updated_at) "
                       "VALUES ('f1', 'e1', 'T', 'D', 7, '%1', '%1')")
            .arg(kNow),
        QStringLiteral("INSERT INTO patient_visibility (owner_uid, patient_id, visible, sync_batch_id, updated_at) "
                       "VALUES (7, 'p1', 1, 3, '%1')")
            .arg(kNow),
    }));
    // Snapshots of all rows before the upgrade. e9 and i9 are taken out of them, because they are
    // expected in the tables for orphans afterwards and not in the rebuilt ones.
    const QMap<QString, QVariantMap> patients = rowsByKey(QStringLiteral("patients"), QStringLiteral("id"));
    QMap<QString, QVariantMap> exams = rowsByKey(QStringLiteral("exams"), QStringLiteral("id"));
    const QVariantMap orphanExam = exams.take(QStringLiteral("e9"));
    QMap<QString, QVariantMap> items = rowsByKey(QStringLiteral("exam_items"), QStringLiteral("id"));
    items.remove(QStringLiteral("i9"));
    const QMap<QString, QVariantMap> favorites = rowsByKey(QStringLiteral("favorites"), QStringLiteral("id"));
    const QMap<QString, QVariantMap> visibility =
        rowsByKey(QStringLiteral("patient_visibility"), QStringLiteral("patient_id"));
    db().close();

    // The next opening runs migrations 12 to the current one.
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    QSignalSpy completed(&db(), &quordb::QuorDBManager::migrationCompleted);
    // ignoreMessage() does more than silence a warning: the test fails if the message does not
    // arrive. i9 is an orphan by consequence, since its exam e9 exists in the old file but is
    // itself moved aside for lack of a patient.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("moving orphan row aside: exams id e9 has no patients row")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "moving orphan row aside: exam_items id i9 has no exams row e9")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("orphan row\\(s\\) of exams kept in")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("orphan row\\(s\\) of exam_items kept in")));
    QVERIFY(quordb::initializeClinicalSchema());

    // Versions 12 up to the current one, both included, are kClinicalSchemaVersion - 11
    // migrations.
    QCOMPARE(completed.size(), quordb::kClinicalSchemaVersion - 11);
    QCOMPARE(completed.first().at(0).toInt(), 12);
    QVERIFY(quordb::hasClinicalForeignKeys());
    // The old file was left without this index, so finding it shows that the upgrade creates it.
    QVERIFY(QuorDBSyncManager::hasIndex(QStringLiteral("exams"), QStringLiteral("idx_exams_patient_id"),
                                        {QStringLiteral("patient_id")}, false, QString()));
    // The rows come back as they were, with the activity sort key that a
    // later migration adds filled in from their activity time.
    QMap<QString, QVariantMap> rebuiltPatients = rowsByKey(QStringLiteral("patients"), QStringLiteral("id"));
    for (auto it = rebuiltPatients.begin(); it != rebuiltPatients.end(); ++it) {
        // take() removes the added column from the map, so that the rest can be compared with the
        // old snapshot in one step. The expected key comes from SQLite itself, which avoids
        // rounding differences. Without an activity time julianday() gives NULL, and the key must
        // then be NULL too.
        const QVariant key = it->take(QStringLiteral("activity_sort_key"));
        QCOMPARE(key, scalar(QStringLiteral("SELECT julianday(last_activity_at, 'utc') FROM patients WHERE id = :id"),
                             {{QStringLiteral("id"), it.key()}}));
    }
    QCOMPARE(rebuiltPatients, patients);
    QCOMPARE(rowsByKey(QStringLiteral("exams"), QStringLiteral("id")), exams);
    QCOMPARE(rowsByKey(QStringLiteral("exam_items"), QStringLiteral("id")), items);
    QCOMPARE(rowsByKey(QStringLiteral("favorites"), QStringLiteral("id")), favorites);
    // Visibility rows gain their patient's state.
    QMap<QString, QVariantMap> rebuiltVisibility =
        rowsByKey(QStringLiteral("patient_visibility"), QStringLiteral("patient_id"));
    for (auto it = rebuiltVisibility.begin(); it != rebuiltVisibility.end(); ++it) {
        // The new columns copy the patient's values: for p1 that is 0 for is_deleted and 7 for
        // created_by_id. They are taken out of the map like the sort key above, so the rest can be
        // compared with the snapshot.
        QCOMPARE(it->take(QStringLiteral("patient_is_deleted")),
                 patients.value(it.key()).value(QStringLiteral("is_deleted")));
        QCOMPARE(it->take(QStringLiteral("patient_created_by_id")),
                 patients.value(it.key()).value(QStringLiteral("created_by_id")));
    }
    QCOMPARE(rebuiltVisibility, visibility);

    // The orphans are kept aside with all their values, not lost.
    QCOMPARE(rowsByKey(QStringLiteral("orphaned_exams"), QStringLiteral("id")).value(QStringLiteral("e9")),
             orphanExam);
    // Only i9 may be here. Item i1 belongs to the valid exam e1 and has to stay in exam_items.
    QCOMPARE(rowsByKey(QStringLiteral("orphaned_exam_items"), QStringLiteral("id")).keys(),
             QStringList{QStringLiteral("i9")});
    QVERIFY(!tableExists(QStringLiteral("sync_migrate_exams")));

    // The rebuilt keys now hold: the patient of a stored exam cannot go.
    QVERIFY(!db().executeInTransaction(QStringLiteral("DELETE FROM patients WHERE id = 'p1'")));
}

void TestClinicalSchema::olderFileGainsTheKeywordIndexOfItsPatients()
{
    // A file from before the keyword index, with patients in it.
    QVERIFY(openMigratedCache(m_dir->path()));
    const QString index = quordb::patientKeywordIndexTable();
    // Makes an older file by undoing the keyword index migration. The version records have to go
    // as well, or the next start would take the file for current and run nothing. Deleting with >=
    // also removes the later versions, because a record left above the removed one would be a gap,
    // which is refused.
    QVERIFY(runAll({
        QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, "
                       "created_by_id) VALUES ('p1', 'P-1', 'Adalind', 'Berg', 'female', '1980-01-01', 'doc', 7)"),
        QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, "
                       "created_by_id) VALUES ('p2', 'P-2', '\u00d6lund', 'Weiss', 'male', '1981-01-01', 'doc', 7)"),
        QStringLiteral("DROP TRIGGER trg_patient_keyword_index_insert"),
        QStringLiteral("DROP TRIGGER trg_patient_keyword_index_update"),
        QStringLiteral("DROP TRIGGER trg_patient_keyword_index_delete"),
        QStringLiteral("DROP TABLE ") + index,
        QStringLiteral("DELETE FROM schema_version WHERE version >= %1").arg(quordb::kPatientKeywordIndexMigration),
    }));
    QVERIFY(!quordb::hasPatientKeywordIndex());
    db().close();

    QVERIFY(db().initialize(fileName(), m_dir->path()));
    QSignalSpy completed(&db(), &quordb::QuorDBManager::migrationCompleted);
    QVERIFY(quordb::initializeClinicalSchema());
    // The index migration itself runs again along with everything after it, hence the + 1: if it
    // were the latest migration, the result would be 1.
    QCOMPARE(completed.size(), quordb::kClinicalSchemaVersion - quordb::kPatientKeywordIndexMigration + 1);
    QCOMPARE(completed.first().at(0).toInt(), quordb::kPatientKeywordIndexMigration);
    QVERIFY(quordb::hasPatientKeywordIndex());
    // Reads the same columns from the index or from patients as one text per row, in rowid order.
    // As rowid is among them, equal lists also prove that each index row carries the rowid of its
    // patient, on which the join below relies.
    const auto searched = [](const QString& table) {
        QStringList rows;
        QSqlQuery query = db().executeQuery(
            QStringLiteral("SELECT rowid, first_name, last_name, gender, external_id FROM %1 ORDER BY rowid").arg(table));
        while (query.next()) {
            QStringList row;
            for (int column = 0; column < 5; ++column)
                row << query.value(column).toString();
            rows << row.join(QLatin1Char('|'));
        }
        return rows;
    };
    // Checked first, because two empty lists would compare equal as well.
    QCOMPARE(searched(index).size(), 2);
    QCOMPARE(searched(index), searched(QStringLiteral("patients")));
    // The search text is part of the last name's counterpart in p2, typed in the opposite case,
    // including the letter with the umlaut. A hit shows that the index finds parts of words and
    // ignores case beyond ASCII. The inner double quotes make it a single phrase for MATCH.
    QCOMPARE(scalar(QStringLiteral("SELECT p.id FROM %1 JOIN patients p ON p.rowid = %1.rowid WHERE %1 MATCH "
                                   "'\"\u00f6LUN\"'")
                        .arg(index))
                 .toString(),
             QStringLiteral("p2"));
}

void TestClinicalSchema::versionGapIsRefused()
{
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    // Together with the 0 written on opening, the file now claims versions 0, 1 and 3. Version 2
    // is missing, so the state of its tables cannot be known.
    QVERIFY(runAll({QStringLiteral("INSERT INTO schema_version (version, applied_at) VALUES (1, '%1')").arg(kNow),
                    QStringLiteral("INSERT INTO schema_version (version, applied_at) VALUES (3, '%1')").arg(kNow)}));
    db().close();

    QVERIFY(db().initialize(fileName(), m_dir->path()));
    // -1 marks a history that cannot be used, as distinct from 0 for a new file.
    QCOMPARE(db().schemaVersion(), -1);
    QSignalSpy completed(&db(), &quordb::QuorDBManager::migrationCompleted);
    QVERIFY(!quordb::initializeClinicalSchema());
    // No migration is even tried, neither the missing 2 nor those after 3, and the checks below
    // show that the file was left as found.
    QCOMPARE(completed.size(), 0);
    QVERIFY(!db().changeClocksEnabled());
    QVERIFY(!tableExists(QStringLiteral("sync_registry")));
    QVERIFY(!tableExists(QStringLiteral("patients")));
    QCOMPARE(storedVersions(), (QList<int>{0, 1, 3}));
}

void TestClinicalSchema::foreignRegistrationsAreRefused()
{
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    // Takes version 1 with another function and another description. Starting must fail here
    // instead of running this function as clinical migration 1. Entries registered beforehand from
    // buildMigrationList() are accepted, as failingMigrationLeavesEarlierVersions() shows.
    QVERIFY(db().addMigration(1, [] { return true; }, QStringLiteral("something else")));
    QVERIFY(!quordb::initializeClinicalSchema());
    QCOMPARE(db().schemaVersion(), 0);
    QVERIFY(!tableExists(QStringLiteral("sync_registry")));
}

void TestClinicalSchema::failingMigrationLeavesEarlierVersions()
{
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    for (const quordb::SchemaMigration& migration : quordb::buildMigrationList())
        QVERIFY(db().addMigration(migration.version, migration.apply, migration.description));
    // Versions 1 to 12 are committed before the damage is done. Migration 13 sets up the change
    // clocks and cannot finish without the templates table.
    QVERIFY(db().runMigrations(12));
    QVERIFY(db().execute(QStringLiteral("DROP TABLE templates")));

    QSignalSpy completed(&db(), &quordb::QuorDBManager::migrationCompleted);
    QVERIFY(!quordb::initializeClinicalSchema());
    // One report, for version 13 and with false. The run stops there, since later migrations build
    // on the ones before them, and the file stays at version 12.
    QCOMPARE(completed.size(), 1);
    QCOMPARE(completed.first().at(0).toInt(), 13);
    QCOMPARE(completed.first().at(1).toBool(), false);
    QCOMPARE(db().schemaVersion(), 12);
    // The change-clock migration went back as a whole.
    QVERIFY(!tableExists(QStringLiteral("local_change_clock")));
    QVERIFY(!tableExists(QStringLiteral("local_change_transaction")));
    // Creating a trigger is part of the transaction in SQLite, so triggers made before the failure
    // disappear with the rollback.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='trigger'")).toInt(), 0);
    QVERIFY(!db().changeClocksEnabled());
}

void TestClinicalSchema::identityRepairParksUnknownRows()
{
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    for (const quordb::SchemaMigration& migration : quordb::buildMigrationList())
        QVERIFY(db().addMigration(migration.version, migration.apply, migration.description));
    // Stops just before migration 11, so that the rows below meet it in the state of an older
    // file.
    QVERIFY(db().runMigrations(10));
    // The readable times rise from 1 January for the patient's creation to 6 January for the
    // item's update, while the patient's stored activity time is not a time at all. The migration
    // must skip the unreadable text and look down to the items, which gives 6 January. p1 and i1
    // have no registry row yet.
    QVERIFY(runAll({
        QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, "
                       "created_by_id, created_at, updated_at, last_activity_at) VALUES ('p1', 'P-1', 'A', 'B', 'F', "
                       "'1970-01-01', 'doc', 7, '2024-01-01T08:00:00.000Z', '2024-01-02T08:00:00.000Z', 'garbage')"),
        QStringLiteral("INSERT INTO exams (id, patient_id, device, created_at, updated_at) VALUES ('e1', 'p1', 'M1', "
                       "'2024-01-03T08:00:00.000Z', '2024-01-04T08:00:00.000Z')"),
        QStringLiteral("INSERT INTO exam_items (id, exam_id, created_at, updated_at) VALUES ('i1', 'e1', "
                       "'2024-01-05T08:00:00.000Z', '2024-01-06T08:00:00.000Z')"),
        // A registry row of a pending create without a known owner.
        QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, sync_status) VALUES ('e1', 'exams', "
                       "'pending_create')"),
    }));
    QVERIFY(db().runMigrations(11));

    // The latest readable time of the patient's own, exam and item times.
    QCOMPARE(scalar(QStringLiteral("SELECT last_activity_at FROM patients WHERE id='p1'")).toString(),
             QStringLiteral("2024-01-06T08:00:00.000Z"));
    const QMap<QString, QVariantMap> rows = rowsByKey(QStringLiteral("sync_registry"), QStringLiteral("local_id"));
    // One row each for p1, e1 and i1. The migration added those of p1 and i1, and kept a single
    // row for e1 instead of adding a second.
    QCOMPARE(rows.size(), 3);
    const QVariantMap item = rows.value(QStringLiteral("i1"));
    // Whether the server knows i1 cannot be told from the file, so its new row is parked as an
    // error with the reason in previous_status, and is not queued as a create.
    QCOMPARE(item.value(QStringLiteral("sync_status")).toString(), QStringLiteral("error"));
    QCOMPARE(item.value(QStringLiteral("previous_status")).toString(), QStringLiteral("unverified_identity"));
    QCOMPARE(item.value(QStringLiteral("parent_entity_type")).toString(), QStringLiteral("exams"));
    QCOMPARE(item.value(QStringLiteral("parent_local_id")).toString(), QStringLiteral("e1"));
    const QVariantMap patient = rows.value(QStringLiteral("p1"));
    // A patient has no parent, and this is stored as empty text. An empty and a null QString
    // compare equal, so the isNull() check is what rules out NULL.
    QCOMPARE(patient.value(QStringLiteral("parent_entity_type")).toString(), QString(""));
    QVERIFY(!patient.value(QStringLiteral("parent_entity_type")).isNull());
    // The ownerless pending create is parked, its request status kept.
    const QVariantMap exam = rows.value(QStringLiteral("e1"));
    QCOMPARE(exam.value(QStringLiteral("sync_status")).toString(), QStringLiteral("error"));
    QCOMPARE(exam.value(QStringLiteral("request_status")).toString(), QStringLiteral("pending_create"));
    // The old registry row had no parent. It is filled in from the patient_id of the exam.
    QCOMPARE(exam.value(QStringLiteral("parent_local_id")).toString(), QStringLiteral("p1"));
}

void TestClinicalSchema::changeClockCounting_data()
{
    // Each transaction is a list of statements run in one managed
    // transaction; a transaction of one statement starting with "raw:" runs
    // outside any transaction (the empty token).
    QTest::addColumn<QList<QStringList>>("transactions");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<qint64>("rise");

    const QString insertA = QStringLiteral(
        "INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, created_by_id, "
        "created_at, updated_at) VALUES ('pa', 'A', 'a', 'a', 'F', 'd', 'c', 1, 't', 't')");
    const QString insertB = QStringLiteral(
        "INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, created_by_id, "
        "created_at, updated_at) VALUES ('pb', 'B', 'b', 'b', 'F', 'd', 'c', 1, 't', 't')");
    // The clock counts transactions and not statements or rows: two inserts in one transaction
    // raise it by 1, the same two in separate transactions by 2.
    QTest::newRow("two statements, one transaction") << QList<QStringList>{{insertA, insertB}}
                                                       << QStringLiteral("patients") << qint64(1);
    QTest::newRow("two transactions") << QList<QStringList>{{insertA}, {insertB}} << QStringLiteral("patients")
                                      << qint64(2);
    // Without a transaction SQLite commits each statement by itself, so each one counts.
    QTest::newRow("two statements without transaction")
        << QList<QStringList>{{QStringLiteral("raw:") + insertA}, {QStringLiteral("raw:") + insertB}}
        << QStringLiteral("patients") << qint64(2);
    // sync_batch_id is bookkeeping of the synchronisation. A change to it alone is not a local
    // change, but together with notes, as in the next row, the update counts.
    QTest::newRow("only sync_batch_id changes")
        << QList<QStringList>{{QStringLiteral("UPDATE patients SET sync_batch_id = 9 WHERE id = 'p0'")}}
        << QStringLiteral("patients") << qint64(0);
    QTest::newRow("a real change")
        << QList<QStringList>{{QStringLiteral("UPDATE patients SET notes = 'n', sync_batch_id = 9 WHERE id = 'p0'")}}
        << QStringLiteral("patients") << qint64(1);
    // Re-stamping a visibility row does not count. A change of visible does, and it counts on the
    // clock of patients, as visibility has no clock of its own in these rows.
    QTest::newRow("visibility re-stamped only")
        << QList<QStringList>{{QStringLiteral(
               "UPDATE patient_visibility SET updated_at = 'later', sync_batch_id = 5 WHERE patient_id = 'p0'")}}
        << QStringLiteral("patients") << qint64(0);
    QTest::newRow("visibility changed")
        << QList<QStringList>{{QStringLiteral("UPDATE patient_visibility SET visible = 0 WHERE patient_id = 'p0'")}}
        << QStringLiteral("patients") << qint64(1);
    // Both tables share the captures clock, so writing to the two in one transaction raises it by
    // 1 and not by 2.
    QTest::newRow("capture session counts on captures")
        << QList<QStringList>{{QStringLiteral("INSERT INTO capture_sessions (capture_id, created_at, updated_at) "
                                              "VALUES ('s1', 't', 't')"),
                               QStringLiteral("INSERT INTO captures (id, capture_id, created_at, updated_at) VALUES "
                                              "('c1', 's1', 't', 't')")}}
        << QStringLiteral("captures") << qint64(1);
    // The insert goes to patients, so the exams clock must not move.
    QTest::newRow("other tables stay") << QList<QStringList>{{insertA}} << QStringLiteral("exams") << qint64(0);
    // Two transactions, one for each table, and both count on patients. The visibility rows go
    // first because they refer to the patients.
    QTest::newRow("delete counts")
        << QList<QStringList>{{QStringLiteral("DELETE FROM patient_visibility")}, {QStringLiteral("DELETE FROM patients")}}
        << QStringLiteral("patients") << qint64(2);
}

void TestClinicalSchema::changeClockCounting()
{
    QFETCH(QList<QStringList>, transactions);
    QFETCH(QString, clock);
    QFETCH(qint64, rise);

    QVERIFY(openMigratedCache(m_dir->path()));
    // p0 and its visibility row are what the update and delete rows work on. Both are stored
    // before the first reading, so their own effect on the clocks is not part of the rise.
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, created_by_id, "
        "created_at, updated_at) VALUES ('p0', 'P0', 'z', 'z', 'F', 'd', 'c', 1, 't', 't')")));
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "INSERT INTO patient_visibility (owner_uid, patient_id, visible) VALUES (7, 'p0', 1)")));
    QMap<QString, qint64> before;
    QVERIFY(db().changeClockRevisions(before));

    for (const QStringList& transaction : transactions) {
        if (transaction.size() == 1 && transaction.first().startsWith(QStringLiteral("raw:"))) {
            // mid(4) cuts off the "raw:" marker, which is not SQL. execute() runs here with no
            // transaction open.
            QVERIFY(db().execute(transaction.first().mid(4)));
            continue;
        }
        QVERIFY(db().beginTransaction());
        for (const QString& statement : transaction)
            QVERIFY2(db().executeStatement(statement), qPrintable(db().lastError()));
        QVERIFY(db().commitTransaction());
    }

    QMap<QString, qint64> after;
    QVERIFY(db().changeClockRevisions(after));
    // Compared as a difference, since the seed has already moved the patients clock.
    QCOMPARE(after.value(clock) - before.value(clock), rise);
    QVERIFY(quordb::validateSchema());
}

void TestClinicalSchema::clockColumnRefusesNull()
{
    QVERIFY(openMigratedCache(m_dir->path()));
    // The two statements are plain SQL, so the refusal has to come from the table itself. Both
    // ways of getting a NULL in are tried: changing an existing row and adding a new one.
    QVERIFY(!db().executeInTransaction(
        QStringLiteral("UPDATE local_change_clock SET last_transaction = NULL WHERE entity_type = 'templates'")));
    QVERIFY(!db().executeInTransaction(
        QStringLiteral("INSERT INTO local_change_clock (entity_type, last_transaction) VALUES ('x', NULL)")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM local_change_clock WHERE last_transaction IS NULL")).toInt(),
             0);
    // And the clock of that table still moves.
    QMap<QString, qint64> before;
    QVERIFY(db().changeClockRevisions(before));
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "INSERT INTO templates (id, code, created_at, updated_at) VALUES ('t1', 'c', 't', 't')")));
    QMap<QString, qint64> after;
    QVERIFY(db().changeClockRevisions(after));
    // Exactly 1 more for one insert in one transaction, so the refused writes above neither
    // stopped the clock nor moved it.
    QCOMPARE(after.value(QStringLiteral("templates")), before.value(QStringLiteral("templates")) + 1);
}

void TestClinicalSchema::oldLocalRetryTimesBecomeUtc()
{
    // A clinic eight hours east of UTC, so that local time and UTC differ.
    const tessara::test::ScopedTimeZone zone("TST-8");
    // Now is 08:00 local, 00:00 UTC.
    const tessara::test::ManualClock clock(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    // Confirms that the time zone took effect. Without the shift of eight hours, local and UTC
    // texts would be the same and the test would prove nothing. In the POSIX form "TST-8" the
    // minus sign means east of UTC.
    QCOMPARE(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC).toLocalTime().time(), QTime(8, 0));

    // An older program stored its retry times as local time without an
    // offset; this one compares UTC texts.
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    for (const quordb::SchemaMigration& migration : quordb::buildMigrationList())
        QVERIFY(db().addMigration(migration.version, migration.apply, migration.description));
    // Stops before the migration that converts the retry times, so that the rows can be stored in
    // the old form.
    QVERIFY(db().runMigrations(18));
    const QStringList rows{
        "('due', '2030-01-01T07:59:00')",       // a minute ago, local
        "('later', '2030-01-01T09:00:00')",     // in an hour, local
        "('utc', '2030-01-01T00:30:00Z')",      // already in the new form
        "('at-once', '')", "('unreadable', 'soon')",
    };
    for (const QString& row : rows) {
        // SQLite names the columns of a bare VALUES list column1 and column2. The SELECT takes the
        // pair from there and adds the values that are the same for all rows.
        QVERIFY(db().execute(QStringLiteral("INSERT INTO sync_registry (local_id, next_retry_at, entity_type, "
                                            "sync_status, owner_uid, data_version) SELECT column1, column2, "
                                            "'templates', 'pending_update', 7, 'v1' FROM (VALUES %1)")
                                 .arg(row)));
    }
    db().close();

    QVERIFY(db().initialize(fileName(), m_dir->path()));
    QVERIFY(quordb::initializeClinicalSchema());
    QCOMPARE(db().schemaVersion(), quordb::kClinicalSchemaVersion);
    const QMap<QString, QVariantMap> stored = rowsByKey(QStringLiteral("sync_registry"), QStringLiteral("local_id"));
    // Local times lose eight hours: 07:59 on 1 January becomes 23:59 on 31 December 2029, and
    // 09:00 becomes 01:00. The text that already ends in Z is kept, as shifting it again would
    // make it wrong. Empty and unreadable texts both end up empty, which means that the row may be
    // sent at once.
    const QMap<QString, QString> expected{{"due", "2029-12-31T23:59:00Z"},
                                          {"later", "2030-01-01T01:00:00Z"},
                                          {"utc", "2030-01-01T00:30:00Z"},
                                          {"at-once", ""},
                                          {"unreadable", ""}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(stored.value(it.key()).value(QStringLiteral("next_retry_at")).toString(), it.value());

    // What the push pass sees: the row that was due a minute ago is sent
    // now, not eight hours late; the next retry is the one half an hour on.
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    // Has to match the owner 7 and version v1 of the rows above, since the registry works for the
    // current user and data version.
    registry.setContext(7, QStringLiteral("v1"));
    QStringList sent;
    for (const SyncRegistryRecord& record : registry.pendingBatch(QStringLiteral("templates"), false, true))
        sent.append(record.localId);
    sent.sort();
    // Now is 00:00 UTC, so "due" at 23:59 the day before has passed and the two rows without a
    // time need not wait. "utc" at 00:30 and "later" at 01:00 are held back.
    QCOMPARE(sent, (QStringList{"at-once", "due", "unreadable"}));
    // Of the two rows still waiting, 00:30 comes before 01:00. "due" lies in the past and must not
    // be reported as the next retry. QDateTime compares moments, so the conversion to local time
    // does not affect the result.
    QCOMPARE(registry.earliestRetryTime(), QDateTime(QDate(2030, 1, 1), QTime(0, 30), Qt::UTC).toLocalTime());
}

TESSARA_TEST_MAIN(TestClinicalSchema)
#include "test_clinical_schema.moc"
