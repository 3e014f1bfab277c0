/*
 * Runs record stores of the local cache against real database files in a temporary directory and
 * checks what ends up in the tables. Three groups of tests cover the age limit of the operation
 * log, the replacement of one owner's device bindings as a unit, and the upgrade of tables created
 * with fewer columns. The tests share the database behind db() and the store singletons, so each
 * one opens its own file first and cleanup() closes it again. Tests that depend on the time hold a
 * ManualClock for their whole body. The upgrade test starts from an unmigrated file and builds the
 * old table itself.
 */
#include "CacheFixture.h"

#include "database/CaptureDao.h"
#include "database/DeviceBindingLocalStore.h"
#include "database/ExamDao.h"
#include "database/ExamItemDao.h"
#include "database/HospitalInfoDao.h"
#include "database/PatientDao.h"
#include "database/SystemOperationDao.h"
#include "sync/QuorDBSyncManager.h"

#include "support/ManualClock.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <memory>

using namespace cachefixture;

namespace {

// The stored time text of `time`: local, with its UTC offset.
QString storedTime(const QDateTime& time)
{
    // A local QDateTime prints as ISO text without any offset, so the value is first rebuilt with
    // a fixed offset from UTC. In a zone two hours ahead the text then ends in "+02:00", and it
    // still names one exact instant when a clock change lies between two stored times.
    const QDateTime local = time.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// Builds a row that differs from others only by slot, serial and network name. Owner type, owner
// id and organisation stay unset, because the replace call supplies them. Leaving out `ssid` gives
// a null string, not an empty one.
DeviceBindingLocalRow binding(const QString& slot, const QString& serial, const QString& ssid = QString())
{
    DeviceBindingLocalRow row;
    row.model = QStringLiteral("M-") + slot;
    row.bindingSlot = slot;
    row.deviceSerial = serial;
    row.ssid = ssid;
    row.connType = QStringLiteral("wifi");
    row.boundAt = QStringLiteral("2024-01-01T00:00:00");
    return row;
}

// Keeps the order of the rows, so comparing the result with a list checks the load order as well
// as the set of slots.
QStringList slotsOf(const QList<DeviceBindingLocalRow>& rows)
{
    QStringList slotNames;
    for (const DeviceBindingLocalRow& row : rows)
        slotNames << row.bindingSlot;
    return slotNames;
}

}  // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, if there is one. init() and cleanup() run around every data row, so no row sees the
// database of the one before.
class TestRecordStoreTables : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void operationLogPurge_data();
    void operationLogPurge();
    void operationLogPurgeOfEmptyTable();
    void bindingReplaceIsPerOwner();
    void bindingReplaceIsAtomic_data();
    void bindingReplaceIsAtomic();
    void bindingLoadReadsNullAsEmpty();
    void olderTablesGainColumns_data();
    void olderTablesGainColumns();

private:
    // Holds the directory of the current data row; it is replaced in init() and empty after
    // cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Prepares only the directory and opens no database, because the tests need different starting
// points: most want the migrated schema, while olderTablesGainColumns() must create its table
// before any set-up runs.
void TestRecordStoreTables::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRecordStoreTables::cleanup()
{
    // The file has to be closed before its directory goes: some platforms refuse to delete an open
    // file.
    db().close();
    m_dir.reset();
}

// Brackets the seven-day limit from both sides. An entry exactly 604,800,000 ms old stays, and one
// a single millisecond older goes, so the comparison must be strict.
void TestRecordStoreTables::operationLogPurge_data()
{
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<bool>("kept");
    // The 64-bit literal keeps the products in range: thirty days are 2,592,000,000 ms, more than
    // a 32-bit int can hold.
    const qint64 day = 24LL * 3600 * 1000;
    QTest::newRow("seven days and one millisecond") << 7 * day + 1 << false;
    QTest::newRow("thirty days") << 30 * day << false;
    QTest::newRow("exactly seven days") << 7 * day << true;
    QTest::newRow("six days") << 6 * day << true;
    // The cast is needed because the data row must match the column type exactly; a plain 0 would
    // be an int.
    QTest::newRow("just now") << qint64(0) << true;
}

void TestRecordStoreTables::operationLogPurge()
{
    QFETCH(qint64, ageMs);
    QFETCH(bool, kept);

    QVERIFY(openMigratedCache(m_dir->path()));
    // The purge takes no time argument, so this clock has to exist before the entry is dated and
    // until the purge has run. The half second matters: without a clock change in that week, the
    // two boundary rows are stored as 09:30:00.500 and 09:30:00.499 on 8 March, and a limit cut to
    // whole seconds could not separate them.
    tessara::test::ManualClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 30, 0, 500)));
    SystemOperationEntity entry;
    entry.setOperationType(3);
    entry.setOperationLog(QStringLiteral("exported"));
    entry.setCreatedAt(storedTime(clock.now().addMSecs(-ageMs)));
    QVERIFY(SystemOperationDao::instance().save(entry));

    SystemOperationDao::instance().purgeBefore();
    // The table held just this one entry, so the row count alone tells whether it was kept.
    QCOMPARE(rowCount(QStringLiteral("system_operation")), kept ? 1 : 0);
}

void TestRecordStoreTables::operationLogPurgeOfEmptyTable()
{
    QVERIFY(openMigratedCache(m_dir->path()));
    SystemOperationDao::instance().purgeBefore();
    QCOMPARE(rowCount(QStringLiteral("system_operation")), 0);
    // The count would be 0 even if the delete had failed, so the error state is checked
    // separately.
    QVERIFY(db().lastError().isEmpty());
    // The table of an existing file is left as it is.
    QVERIFY(SystemOperationDao::instance().createTable());
}

void TestRecordStoreTables::bindingReplaceIsPerOwner()
{
    QVERIFY(openMigratedCache(m_dir->path()));
    DeviceBindingLocalStore& store = DeviceBindingLocalStore::instance();
    tessara::test::ManualClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));

    // This owner uses slot A too, the same slot "me" gets below, so the test shows that slots are
    // only unique within an owner.
    QVERIFY(store.replaceOwnerBindings(QStringLiteral("pc"), QStringLiteral("other"), QStringLiteral("org"),
                                       {binding(QStringLiteral("A"), QStringLiteral("X1"))}));
    // Carries owner fields that contradict the call, and a network name with spaces at both ends
    // that must come back untrimmed.
    DeviceBindingLocalRow foreignOwner = binding(QStringLiteral("B"), QStringLiteral("S2"), QStringLiteral(" net "));
    foreignOwner.ownerType = QStringLiteral("phone");
    foreignOwner.ownerId = QStringLiteral("someone");
    foreignOwner.orgUid = QStringLiteral("elsewhere");
    QVERIFY(store.replaceOwnerBindings(QStringLiteral("pc"), QStringLiteral("me"), QStringLiteral("org-1"),
                                       {foreignOwner, binding(QStringLiteral("A"), QStringLiteral("S1"))}));

    QList<DeviceBindingLocalRow> rows = store.loadOwnerBindings(QStringLiteral("pc"), QStringLiteral("me"));
    // The rows went in as B, A and come back as A, B: loading sorts by slot, not by insertion. The
    // checks on index 1 below therefore look at the row with the contradicting owner fields.
    QCOMPARE(slotsOf(rows), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // The owner and organisation of the call are stored, not the rows' own.
    QCOMPARE(rows.at(1).ownerType, QStringLiteral("pc"));
    QCOMPARE(rows.at(1).ownerId, QStringLiteral("me"));
    QCOMPARE(rows.at(1).orgUid, QStringLiteral("org-1"));
    QCOMPARE(rows.at(1).ssid, QStringLiteral(" net "));
    QCOMPARE(rows.at(1).deviceSerial, QStringLiteral("S2"));
    // Both rows of one replace must carry the same cache time. With a single distinct value
    // proven, the next check can read whichever row comes first.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT cached_at) FROM device_binding_local WHERE owner_id = "
                                   "'me'"))
                 .toInt(),
             1);
    // The cache time is the clock's local time with milliseconds and no UTC offset, unlike the
    // text storedTime() builds.
    QCOMPARE(scalar(QStringLiteral("SELECT cached_at FROM device_binding_local WHERE owner_id = 'me'")).toString(),
             QStringLiteral("2024-03-15T09:30:00.000"));

    // A later replace with only the second slot leaves only that row; the
    // other owner is untouched; an empty list empties the owner's cache.
    QVERIFY(store.replaceOwnerBindings(QStringLiteral("pc"), QStringLiteral("me"), QStringLiteral("org-1"),
                                       {binding(QStringLiteral("B"), QStringLiteral("S2"))}));
    QCOMPARE(slotsOf(store.loadOwnerBindings(QStringLiteral("pc"), QStringLiteral("me"))),
             QStringList{QStringLiteral("B")});
    QCOMPARE(slotsOf(store.loadOwnerBindings(QStringLiteral("pc"), QStringLiteral("other"))),
             QStringList{QStringLiteral("A")});
    QVERIFY(store.replaceOwnerBindings(QStringLiteral("pc"), QStringLiteral("me"), QString(), {}));
    QVERIFY(store.loadOwnerBindings(QStringLiteral("pc"), QStringLiteral("me")).isEmpty());
    // The one row left is slot A of "other", so emptying one owner did not clear the table.
    QCOMPARE(rowCount(QStringLiteral("device_binding_local")), 1);
}

// Each case must fail as a whole. In the first two the leading row is valid and only the second is
// bad, so a replace that had already removed the old rows or written the first new one has to take
// that back.
void TestRecordStoreTables::bindingReplaceIsAtomic_data()
{
    QTest::addColumn<QList<DeviceBindingLocalRow>>("rows");
    QTest::addColumn<bool>("openTransaction");
    QTest::newRow("same slot twice") << QList<DeviceBindingLocalRow>{binding(QStringLiteral("B"), QStringLiteral("1")),
                                                                     binding(QStringLiteral("B"), QStringLiteral("2"))}
                                     << false;
    QTest::newRow("missing serial") << QList<DeviceBindingLocalRow>{binding(QStringLiteral("B"), QStringLiteral("1")),
                                                                    binding(QStringLiteral("C"), QString())}
                                    << false;
    // The row itself is valid here; the replace must fail only because a transaction is already
    // open.
    QTest::newRow("inside another transaction")
        << QList<DeviceBindingLocalRow>{binding(QStringLiteral("B"), QStringLiteral("1"))} << true;
}

void TestRecordStoreTables::bindingReplaceIsAtomic()
{
    QFETCH(QList<DeviceBindingLocalRow>, rows);
    QFETCH(bool, openTransaction);

    QVERIFY(openMigratedCache(m_dir->path()));
    DeviceBindingLocalStore& store = DeviceBindingLocalStore::instance();
    QVERIFY(store.replaceOwnerBindings(QStringLiteral("pc"), QStringLiteral("me"), QStringLiteral("org"),
                                       {binding(QStringLiteral("A"), QStringLiteral("S1"))}));
    // Opened only after the first replace, which would be refused as well if it ran inside a
    // transaction.
    if (openTransaction)
        QVERIFY(db().beginTransaction());
    QVERIFY(!store.replaceOwnerBindings(QStringLiteral("pc"), QStringLiteral("me"), QStringLiteral("org"), rows));
    if (openTransaction) {
        // The refused call must leave the caller's transaction alone, neither committed nor rolled
        // back, so that the caller can still end it.
        QVERIFY(db().isInTransaction());
        QVERIFY(db().rollbackTransaction());
    }
    const QList<DeviceBindingLocalRow> kept = store.loadOwnerBindings(QStringLiteral("pc"), QStringLiteral("me"));
    QCOMPARE(slotsOf(kept), QStringList{QStringLiteral("A")});
    // The slot name alone would not show that the row is the original one; the serial does.
    QCOMPARE(kept.first().deviceSerial, QStringLiteral("S1"));
}

void TestRecordStoreTables::bindingLoadReadsNullAsEmpty()
{
    QVERIFY(openMigratedCache(m_dir->path()));
    // Inserted by plain SQL so that the columns left out, among them ssid and org_uid, are NULL.
    // Slot Z goes in before A to show the sorting again.
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "INSERT INTO device_binding_local (owner_type, owner_id, model, binding_slot, device_serial, cached_at) VALUES "
        "('pc', 'me', 'M', 'Z', 'S', 'now'), ('pc', 'me', 'M', 'A', 'T', 'now')")));
    const QList<DeviceBindingLocalRow> rows =
        DeviceBindingLocalStore::instance().loadOwnerBindings(QStringLiteral("pc"), QStringLiteral("me"));
    QCOMPARE(slotsOf(rows), (QStringList{QStringLiteral("A"), QStringLiteral("Z")}));
    // A null QString also counts as empty, so isEmpty() alone would let a null through; both
    // checks are needed to prove an empty, non-null text.
    QVERIFY(!rows.first().ssid.isNull());
    QVERIFY(rows.first().ssid.isEmpty());
    QVERIFY(!rows.first().orgUid.isNull());
    QVERIFY(DeviceBindingLocalStore::instance().loadOwnerBindings(QStringLiteral("pc"), QStringLiteral("none")).isEmpty());
}

void TestRecordStoreTables::olderTablesGainColumns_data()
{
    // An older table with one row, the store whose table set-up upgrades
    // it, and the values the old row reads afterwards.
    QTest::addColumn<QStringList>("oldTable");
    // Key into the set-up map of olderTablesGainColumns(). It is kept apart from the table name
    // because the two can differ, as with "hospital" and "hospital_info".
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("expected");
    // The columns the set-up appends, in order.
    QTest::addColumn<QStringList>("added");

    // An invalid QVariant as expected value means the column must read NULL: these three columns
    // are added without a default.
    QTest::newRow("device bindings")
        << QStringList{QStringLiteral("CREATE TABLE device_binding_local (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                      "owner_type TEXT NOT NULL, owner_id TEXT NOT NULL, model TEXT NOT NULL, "
                                      "binding_slot TEXT NOT NULL, device_serial TEXT NOT NULL, bound_at TEXT, org_uid "
                                      "TEXT, cached_at TEXT NOT NULL, UNIQUE(owner_type, owner_id, binding_slot))"),
                       QStringLiteral("INSERT INTO device_binding_local (owner_type, owner_id, model, binding_slot, "
                                      "device_serial, cached_at) VALUES ('pc', 'me', 'M', 'A', 'S', 'now')")}
        << QStringLiteral("bindings") << QStringLiteral("device_binding_local")
        << QVariantMap{{QStringLiteral("ssid"), QVariant()},
                       {QStringLiteral("conn_type"), QVariant()},
                       {QStringLiteral("last_connected_at"), QVariant()}}
        << QStringList{QStringLiteral("conn_type"), QStringLiteral("last_connected_at"), QStringLiteral("ssid")};
    // The old row gets a fixed early time for its last activity, not its own created_at, which is
    // 't' here.
    QTest::newRow("patients")
        << QStringList{QStringLiteral("CREATE TABLE patients (id TEXT PRIMARY KEY, external_id TEXT NOT NULL UNIQUE, "
                                      "first_name TEXT NOT NULL, last_name TEXT NOT NULL, gender TEXT NOT NULL, "
                                      "birth_date TEXT NOT NULL, created_by TEXT NOT NULL, created_by_id INTEGER NOT "
                                      "NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, notes TEXT, is_deleted "
                                      "INTEGER NOT NULL DEFAULT 0, is_shared INTEGER NOT NULL DEFAULT 0, sync_batch_id "
                                      "INTEGER NOT NULL DEFAULT 0)"),
                       QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, "
                                      "birth_date, created_by, created_by_id, created_at, updated_at) VALUES ('p1', "
                                      "'P1', 'f', 'l', 'F', 'd', 'c', 1, 't', 't')")}
        << QStringLiteral("patients") << QStringLiteral("patients")
        << QVariantMap{{QStringLiteral("last_activity_at"), QStringLiteral("1970-01-01 00:00:00")}}
        << QStringList{QStringLiteral("last_activity_at")};
    // Here the new column is filled from the row itself: exam_date takes over created_at
    // unchanged. The two old time columns hold different texts, so a copy from updated_at would be
    // noticed.
    QTest::newRow("exams")
        << QStringList{QStringLiteral("CREATE TABLE exams (id TEXT PRIMARY KEY, patient_id TEXT NOT NULL, device TEXT "
                                      "NOT NULL, diagnosis TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, "
                                      "is_deleted INTEGER NOT NULL DEFAULT 0, sync_batch_id INTEGER NOT NULL DEFAULT 0)"),
                       QStringLiteral("INSERT INTO exams (id, patient_id, device, created_at, updated_at) VALUES "
                                      "('e1', 'p1', 'M', '2024-02-03T04:05:06.007Z', 't')")}
        << QStringLiteral("exams") << QStringLiteral("exams")
        << QVariantMap{{QStringLiteral("exam_date"), QStringLiteral("2024-02-03T04:05:06.007Z")}}
        << QStringList{QStringLiteral("exam_date")};
    // The old table already has image_mode, so its value must survive and the column must not be
    // added again. Of the eleven added columns five are also checked for their value, the other
    // six only for presence and order.
    QTest::newRow("exam items")
        << QStringList{QStringLiteral("CREATE TABLE exam_items (id TEXT PRIMARY KEY, exam_id TEXT NOT NULL, item_type "
                                      "INTEGER, item_url TEXT, item_local_path TEXT, name TEXT, eyelid TEXT, oculus "
                                      "TEXT, tbut_created_at TEXT DEFAULT '', tbut INTEGER DEFAULT 0, image_mode TEXT "
                                      "DEFAULT '', created_at TEXT NOT NULL, updated_at TEXT NOT NULL, is_deleted "
                                      "INTEGER DEFAULT 0, sync_batch_id INTEGER NOT NULL DEFAULT 0)"),
                       QStringLiteral("INSERT INTO exam_items (id, exam_id, image_mode, created_at, updated_at) VALUES "
                                      "('i1', 'e1', 'meibo', 't', 't')")}
        << QStringLiteral("exam_items") << QStringLiteral("exam_items")
        << QVariantMap{{QStringLiteral("image_mode"), QStringLiteral("meibo")},
                       {QStringLiteral("dropout_grade"), -1},
                       {QStringLiteral("source_type"), QStringLiteral("unknown")},
                       {QStringLiteral("capture_orientation"), QStringLiteral("unknown")},
                       {QStringLiteral("remote_file_id"), 0},
                       {QStringLiteral("result_render_version"), 0}}
        << QStringList{QStringLiteral("dropout_grade"), QStringLiteral("is_meibo_result"), QStringLiteral("parent_item_id"),
                       QStringLiteral("remote_file_id"), QStringLiteral("capture_orientation"), QStringLiteral("source_type"),
                       QStringLiteral("estimated_dropout_percent"), QStringLiteral("render_source_file_id"),
                       QStringLiteral("render_source_local_path"), QStringLiteral("render_source_url"),
                       QStringLiteral("result_render_version")};
    // QString("") is empty but not null, so the added column must hold an empty text and not NULL.
    // The hospital name shows that old data survives.
    QTest::newRow("hospital info")
        << QStringList{QStringLiteral("CREATE TABLE hospital_info (id TEXT PRIMARY KEY, logo TEXT, logo_path TEXT, "
                                      "address1 TEXT, address2 TEXT, tel TEXT, website TEXT, email TEXT, hospital_name "
                                      "TEXT, headline TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, "
                                      "is_deleted INTEGER DEFAULT 0)"),
                       QStringLiteral("INSERT INTO hospital_info (id, hospital_name, created_at, updated_at) VALUES "
                                      "('h1', 'Clinic', 't', 't')")}
        << QStringLiteral("hospital") << QStringLiteral("hospital_info")
        << QVariantMap{{QStringLiteral("remote_version"), QString("")},
                       {QStringLiteral("hospital_name"), QStringLiteral("Clinic")}}
        << QStringList{QStringLiteral("remote_version")};
    // Unlike the old exam_items table, this one lacks image_mode, so it is among the seven added
    // columns. All seven are checked for their value; both dropout columns start at -1, which
    // keeps them distinct from a real 0.
    QTest::newRow("captures")
        << QStringList{QStringLiteral("CREATE TABLE captures (id TEXT PRIMARY KEY, file_path TEXT, oculus TEXT, eyelid "
                                      "TEXT, exam_id TEXT DEFAULT '', device TEXT, capture_id TEXT, tbut_created_at "
                                      "TEXT DEFAULT '', tbut INTEGER DEFAULT 0, created_at TEXT NOT NULL, updated_at "
                                      "TEXT NOT NULL, is_deleted INTEGER DEFAULT 0)"),
                       QStringLiteral("INSERT INTO captures (id, file_path, capture_id, created_at, updated_at) VALUES "
                                      "('c1', 'a.jpg', 's', 't', 't')")}
        << QStringLiteral("captures") << QStringLiteral("captures")
        << QVariantMap{{QStringLiteral("image_mode"), QString("")},
                       {QStringLiteral("dropout_grade"), -1},
                       {QStringLiteral("is_meibo_result"), 0},
                       {QStringLiteral("parent_capture_id"), QString("")},
                       {QStringLiteral("estimated_dropout_percent"), -1},
                       {QStringLiteral("render_source_path"), QString("")},
                       {QStringLiteral("result_render_version"), 0}}
        << QStringList{QStringLiteral("image_mode"), QStringLiteral("dropout_grade"), QStringLiteral("is_meibo_result"),
                       QStringLiteral("parent_capture_id"), QStringLiteral("estimated_dropout_percent"),
                       QStringLiteral("render_source_path"), QStringLiteral("result_render_version")};
}

// Builds the old table, runs the matching set-up twice and compares columns and row after each
// run.
void TestRecordStoreTables::olderTablesGainColumns()
{
    QFETCH(QStringList, oldTable);
    QFETCH(QString, store);
    QFETCH(QString, table);
    QFETCH(QVariantMap, expected);
    QFETCH(QStringList, added);

    const QMap<QString, std::function<bool()>> setUps{
        {QStringLiteral("bindings"), [] { return DeviceBindingLocalStore::instance().ensureTable(); }},
        {QStringLiteral("patients"), [] { return PatientDao::instance().createTable(); }},
        {QStringLiteral("exams"), [] { return ExamDao::instance().createTable(); }},
        {QStringLiteral("exam_items"), [] { return ExamItemDao::instance().createTable(); }},
        {QStringLiteral("hospital"), [] { return HospitalInfoDao::instance().createTable(); }},
        {QStringLiteral("captures"), [] { return CaptureDao::instance().createTable(); }},
    };
    const std::function<bool()> setUp = setUps.value(store);
    // An unknown key yields an empty function, and calling that would throw; this turns a mistyped
    // key into a plain test failure.
    QVERIFY(setUp);

    // Opens the file without the migrations of openMigratedCache(), so that the CREATE TABLE below
    // defines the old layout.
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    QVERIFY(runAll(oldTable));
    // Taken once before the loop, so the second run is measured against the old table too and a
    // column added twice would show.
    const qsizetype columnCount = quordb::QuorDBSyncManager::tableColumns(table).size();
    for (int run = 0; run < 2; ++run) {
        // The second run finds nothing to add and still succeeds.
        QVERIFY(db().beginTransaction());
        // The set-up runs inside a transaction the test has opened, so it must neither need its
        // own nor end this one.
        QVERIFY(setUp());
        QVERIFY(db().commitTransaction());
        const QStringList columns = quordb::QuorDBSyncManager::tableColumns(table);
        // New columns must sit at the end in the listed order. For device bindings 9 columns
        // become 12, and mid(9) yields conn_type, last_connected_at and ssid.
        QCOMPARE(columns.mid(columns.size() - added.size()), added);
        QCOMPARE(columns.size(), columnCount + added.size());
        QSqlQuery query = db().executeQuery(QStringLiteral("SELECT * FROM %1").arg(table));
        QVERIFY(query.next());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // Reading an unknown column gives an invalid value, which counts as null and would
            // pass where NULL is expected, so the name is checked first.
            QVERIFY2(query.record().indexOf(it.key()) >= 0, qPrintable(it.key()));
            const QVariant value = query.value(it.key());
            // Null state is compared before the text, because NULL and an empty text both turn
            // into an empty string.
            QCOMPARE(value.isNull(), it.value().isNull());
            if (!it.value().isNull())
                QCOMPARE(value.toString(), it.value().toString());
        }
        // The upgrade must neither lose nor duplicate the old row.
        QVERIFY(!query.next());
    }
}

// The class with Q_OBJECT is defined in this source file, so the generated .moc has to be included
// after it; otherwise its meta-object code is missing when linking.
TESSARA_TEST_MAIN(TestRecordStoreTables)
#include "test_record_store_tables.moc"
