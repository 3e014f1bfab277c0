/*
 * Tests SyncRegistryStore, which keeps track of what each local row still owes the server, against
 * a real SQLite file and a clock moved by hand. Tests mostly write registry rows directly with
 * insertRow(), call the store and read the result back through its own reads or raw SQL. One
 * table-driven test covers the status changes; the others cover operation ids, frozen requests,
 * batch selection, retry times and lookups. The database, the store's context and the process time
 * zone are shared by the tests, so init() sets them up and cleanup() puts them back.
 */
#include "TestTables.h"

#include "database/QuorDBManager.h"
#include "database/SyncRegistryStore.h"

#include "support/ManualClock.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimeZone>

#include <ctime>
#include <memory>

using quordb::QuorDBManager;

namespace {

// The key that insertRow() uses unless a test overrides it. A test that needs several rows has to
// give each its own local_id or entity_type.
const QString kType = QStringLiteral("patients");
const QString kId = QStringLiteral("L1");

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

SyncRegistryStore& registry()
{
    return SyncRegistryStore::instance();
}

// Gives the first column of the first row, or an invalid QVariant when there is no row. Callers
// that convert the result then see 0 or an empty string.
QVariant scalar(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery query = db().executeQuery(sql, params);
    return query.next() ? query.value(0) : QVariant();
}

// One registry row; unspecified columns take the values of a synced row of
// the current context (owner 7, version "v1").
bool insertRow(const QVariantMap& overrides)
{
    // remote_id is not among the defaults, so unless a test sets it the row keeps the column's own
    // default and counts as unknown to the server.
    QVariantMap row{{QStringLiteral("local_id"), kId},          {QStringLiteral("entity_type"), kType},
                    {QStringLiteral("sync_status"), QStringLiteral("synced")},
                    {QStringLiteral("owner_uid"), 7},           {QStringLiteral("data_version"), QStringLiteral("v1")},
                    {QStringLiteral("operation_id"), QStringLiteral("op-1")}};
    // A key that is already present is replaced and a new one adds a column. Keys become part of
    // the SQL text and must be column names, while values are bound.
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        row.insert(it.key(), it.value());
    QStringList placeholders;
    // Columns and placeholders both come from row.keys(), which a QMap returns sorted, so the two
    // lists line up: "local_id,owner_uid" goes with ":local_id,:owner_uid".
    for (const QString& key : row.keys())
        placeholders << QLatin1Char(':') + key;
    return db().executeInTransaction(QStringLiteral("INSERT INTO sync_registry (%1) VALUES (%2)")
                                         .arg(row.keys().join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))),
                                     row);
}

// Reads the stored columns without going through the store, because entry() converts some of them,
// such as the retry time. The record is empty when there is no such row.
QSqlRecord rowOf(const QString& type, const QString& id)
{
    QSqlQuery query = db().executeQuery(
        QStringLiteral("SELECT * FROM sync_registry WHERE entity_type = :t AND local_id = :l"),
        {{QStringLiteral("t"), type}, {QStringLiteral("l"), id}});
    return query.next() ? query.record() : QSqlRecord();
}

// Keeps the order of the records, so comparing the result with a list checks sorting as well as
// selection.
QStringList ids(const QList<SyncRegistryRecord>& records)
{
    QStringList list;
    for (const SyncRegistryRecord& record : records)
        list << record.localId;
    return list;
}

// Patient p1 (live) with exam e1 and its item i1 and favourite f1; patient
// p2 (deleted) with exam e2 and its item i2.
void seedClinicalRows()
{
    // Parents are inserted before their children. Exam e2 is itself not deleted, only its patient
    // is; pendingBatchFilters() relies on that to show that the check looks further up than the
    // row's own flag.
    const QStringList statements{
        QStringLiteral("INSERT INTO patients (id, is_deleted) VALUES ('p1', 0), ('p2', 1)"),
        QStringLiteral("INSERT INTO exams (id, patient_id, is_deleted) VALUES ('e1', 'p1', 0), ('e2', 'p2', 0)"),
        QStringLiteral("INSERT INTO exam_items (id, exam_id) VALUES ('i1', 'e1'), ('i2', 'e2')"),
        QStringLiteral("INSERT INTO favorites (id, exam_id) VALUES ('f1', 'e1')"),
    };
    for (const QString& statement : statements)
        QVERIFY(db().execute(statement));
}

// Switches the process's local time zone (POSIX TZ rules, no zone files).
void setZone(const char* tz)
{
    // Changing the variable is not enough by itself; tzset() makes the C library read it again.
    qputenv("TZ", tz);
    tzset();
}

}  // namespace

// init() and cleanup() also run for each data row, so each status change starts from an empty
// registry.
class TestSyncRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schemaHasTwentyColumnsAndPartialIndexes();
    void upgradeAddsMissingColumns();
    void statusTransitions_data();
    void statusTransitions();
    void insideTransactionWritesNeedTransaction();
    void operationIdsAcrossEdits();
    void freezeKeepsFirstPayload();
    void staleAnswersAreIgnored();
    void pendingBatchLimitAndOrder();
    void pendingBatchFilters();
    void pendingBatchMediaFlags();
    void retrySchedule_data();
    void retrySchedule();
    void retryComparisonSurvivesOffsetChange();
    void earliestRetryTime();
    void errorMessageCutAt500();
    void removeChildrenDepthFirst();
    void upsertSyncedGuards();
    void remoteIdMappingIsUnique();
    void readsAndLookups();
    void duplicateImportCandidates();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The store takes the current time from this clock while it exists, so advancing it is what
    // makes a retry due, without any waiting.
    std::unique_ptr<tessara::test::ManualClock> m_clock;
    // Null when TZ was not set at all, which is not the same as set but empty; cleanup() needs the
    // difference.
    QByteArray m_savedTz;
};

void TestSyncRegistry::init()
{
    // Taken before the test body runs, since a test may switch the zone.
    m_savedTz = qgetenv("TZ");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(db().initialize(QStringLiteral("registry.db"), m_dir->path()));
    QVERIFY(testtables::createAll());
    QVERIFY(registry().createTables());
    QVERIFY(registry().createMetadataTable());
    // The blanks around the version are trimmed by the store: rows are inserted with "v1" and have
    // to match this context.
    registry().setContext(7, QStringLiteral(" v1 "));
    // A local time on a whole second, so a time that was stored to the second can be compared with
    // the clock without rounding.
    m_clock = std::make_unique<tessara::test::ManualClock>(
        QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
}

void TestSyncRegistry::cleanup()
{
    m_clock.reset();
    // A failing QVERIFY leaves the test function at once and can leave its transaction open, so it
    // is ended here before the database is closed.
    if (db().isInTransaction())
        db().rollbackTransaction();
    // Owner 0 stands for no owner, and the context-guarded writes refuse to work with it.
    registry().setContext(0, QString());
    db().close();
    m_dir.reset();
    // A variable that was missing before is removed again rather than set to an empty value, which
    // the C library could read as a zone of its own.
    if (m_savedTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_savedTz);
    tzset();
}

void TestSyncRegistry::schemaHasTwentyColumnsAndPartialIndexes()
{
    QStringList columns;
    QSqlQuery info = db().executeQuery(QStringLiteral("PRAGMA table_info(sync_registry)"));
    // Column 1 of table_info is the column name. The rows come in the order of declaration, so the
    // comparison below fixes the order too.
    while (info.next())
        columns << info.value(1).toString();
    QCOMPARE(columns,
             (QStringList{"local_id",        "entity_type",      "remote_id",        "sync_status",
                          "parent_entity_type", "parent_local_id", "error_message",   "retry_count",
                          "next_retry_at",   "pending_media_id", "synced_at",        "previous_status",
                          "owner_uid",       "data_version",     "operation_id",     "local_revision",
                          "request_revision", "request_status",  "request_payload",  "remote_delete_confirmed"}));

    // sqlite_master holds the text of the CREATE statement, so the condition of a partial index
    // can be checked at its end.
    const auto indexSql = [](const char* name) {
        return scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = :n"),
                      {{QStringLiteral("n"), QString::fromLatin1(name)}})
            .toString();
    };
    // Uniqueness applies to positive server ids only, so any number of rows may hold 0 until the
    // server knows them.
    QVERIFY(indexSql("idx_sync_registry_remote").startsWith(QStringLiteral("CREATE UNIQUE INDEX")));
    QVERIFY(indexSql("idx_sync_registry_remote").endsWith(QStringLiteral("WHERE remote_id > 0")));
    QVERIFY(indexSql("idx_sync_registry_unsynced").endsWith(QStringLiteral("WHERE remote_id = 0")));
    QVERIFY(indexSql("idx_sync_registry_pending").contains(QStringLiteral("WHERE sync_status IN")));
    QVERIFY(db().hasColumn(QStringLiteral("local_file_cleanup"), QStringLiteral("path")));
    QVERIFY(db().hasColumn(QStringLiteral("sync_metadata"), QStringLiteral("last_full_sync_time")));

    // Running it again changes nothing and succeeds.
    QVERIFY(registry().createTables());
}

void TestSyncRegistry::upgradeAddsMissingColumns()
{
    // Opening another file takes the place of the connection made by init(). The table created
    // next has just three columns, as an older cache would.
    QVERIFY(db().initialize(QStringLiteral("old.db"), m_dir->path()));
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE sync_registry (local_id TEXT NOT NULL, entity_type TEXT NOT "
                                        "NULL, remote_id INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (local_id, "
                                        "entity_type))")));
    QVERIFY(db().execute(QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, remote_id) VALUES ('a', "
                                        "'patients', 3)")));
    QVERIFY(registry().createTables());
    // The three existing columns and seventeen added ones.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('sync_registry')")).toInt(), 20);
    // The old row survives with its server id 3, and its new status column reads pending_create.
    const SyncRegistryRecord old = registry().entry(QStringLiteral("patients"), QStringLiteral("a"));
    QCOMPARE(old.remoteId, 3);
    QCOMPARE(old.syncStatus, QStringLiteral("pending_create"));
    QCOMPARE(old.requestPayload, QString());
    // The upgrade must have closed any transaction it opened, or the next caller could not begin
    // its own.
    QVERIFY(!db().isInTransaction());
}

// Each row describes one registry row, the action that statusTransitions() turns into a call of
// the store, the answer of that call and the columns to check afterwards. Columns that are not
// listed are not compared, so a new side effect needs a new entry.
void TestSyncRegistry::statusTransitions_data()
{
    QTest::addColumn<QVariantMap>("row");  // empty: no row
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QVariantMap>("expect");  // "@opChanged": the operation id changed

    // A braced list cannot be streamed into a data row directly. This names the type once and lets
    // text and numbers stand side by side as QVariant.
    const auto m = [](std::initializer_list<std::pair<const QString, QVariant>> list) { return QVariantMap(list); };
    // A non-empty payload marks a request as frozen. In the rows that use this constant its
    // presence matters, not its content.
    const QString frozen = QStringLiteral("{\"first_name\":\"A\"}");

    QTest::newRow("no row -> pending_create") << QVariantMap() << "registerPendingCreate" << true
                                              << m({{"sync_status", "pending_create"}, {"owner_uid", 7},
                                                    {"data_version", "v1"}, {"remote_id", 0}});
    // The call answers false and leaves the row as it was: pending work is not taken over from
    // another owner or, in the next row, from another data version.
    QTest::newRow("register leaves another owner's row")
        << m({{"sync_status", "pending_create"}, {"owner_uid", 9}}) << "registerPendingCreate" << false
        << m({{"owner_uid", 9}});
    QTest::newRow("register leaves another version's row")
        << m({{"sync_status", "pending_create"}, {"data_version", "v0"}}) << "registerPendingCreate" << false
        << m({{"data_version", "v0"}});
    // The 5 is the server id that statusTransitions() passes to upsertSynced().
    QTest::newRow("no row -> synced") << QVariantMap() << "upsertSynced" << true
                                      << m({{"sync_status", "synced"}, {"remote_id", 5}});

    // Server id 0 means that the server has no such record, so the edit leads to a create and not
    // to an update. The owner goes from 9 to 7, because synced rows belong to nobody and the one
    // who edits takes them over.
    QTest::newRow("synced unknown to server -> pending_create, same operation")
        << m({{"remote_id", 0}, {"owner_uid", 9}}) << "markLocalChange" << true
        << m({{"sync_status", "pending_create"}, {"owner_uid", 7}, {"local_revision", 1}, {"@opChanged", false}});
    // The server knows the record and no request is open, so the edit starts a new operation. The
    // revision goes from 0 to 1.
    QTest::newRow("synced -> pending_update, new operation")
        << m({{"remote_id", 5}}) << "markLocalChange" << true
        << m({{"sync_status", "pending_update"}, {"local_revision", 1}, {"@opChanged", true}});
    // The frozen payload still belongs to the old operation id, and its answer is matched by that
    // id, so an edit must not replace it.
    QTest::newRow("syncing with frozen request -> pending_update, same operation")
        << m({{"sync_status", "syncing"}, {"remote_id", 5}, {"request_payload", frozen}}) << "markLocalChange" << true
        << m({{"sync_status", "pending_update"}, {"@opChanged", false}});
    // A new edit gives the row a fresh start: without clearing these fields it would go on waiting
    // for an old retry time.
    QTest::newRow("error -> pending_create, retry state cleared")
        << m({{"sync_status", "error"}, {"retry_count", 3}, {"next_retry_at", "2024-03-05T06:00:00Z"},
              {"error_message", "boom"}})
        << "markLocalChange" << true
        << m({{"sync_status", "pending_create"}, {"retry_count", 0}, {"next_retry_at", ""}, {"error_message", ""}});
    QTest::newRow("online_reserved -> pending_update")
        << m({{"sync_status", "online_reserved"}, {"remote_id", 5}}) << "markLocalChange" << true
        << m({{"sync_status", "pending_update"}});
    // The call succeeds without changing anything. The deletion wins over a later edit, and the
    // revision stays 0.
    QTest::newRow("pending_delete stays marked") << m({{"sync_status", "pending_delete"}}) << "markLocalChange"
                                                 << true << m({{"sync_status", "pending_delete"},
                                                               {"local_revision", 0}});
    QTest::newRow("pending work of another owner is refused")
        << m({{"sync_status", "pending_update"}, {"owner_uid", 9}}) << "markLocalChange" << false
        << m({{"sync_status", "pending_update"}, {"owner_uid", 9}});

    QTest::newRow("synced -> pending_delete, new operation")
        << m({{"remote_id", 5}}) << "markPendingDelete" << true
        << m({{"sync_status", "pending_delete"}, {"local_revision", 1}, {"@opChanged", true}});
    // The same rule as for edits: while a request is frozen its operation id is kept, even if the
    // row is now to be deleted.
    QTest::newRow("frozen request -> pending_delete, same operation")
        << m({{"sync_status", "syncing"}, {"remote_id", 5}, {"request_payload", frozen}}) << "markPendingDelete"
        << true << m({{"sync_status", "pending_delete"}, {"@opChanged", false}});
    QTest::newRow("delete of another owner's pending row is refused")
        << m({{"sync_status", "pending_create"}, {"owner_uid", 9}}) << "markPendingDelete" << false
        << m({{"sync_status", "pending_create"}});

    // previous_status records where the row came from. The retry, error and recovery paths need it
    // to find the way back.
    QTest::newRow("pending_update -> syncing") << m({{"sync_status", "pending_update"}}) << "markSyncing" << true
                                               << m({{"sync_status", "syncing"},
                                                     {"previous_status", "pending_update"}});
    QTest::newRow("synced is not sent") << m({{"sync_status", "synced"}}) << "markSyncing" << false << m({{"sync_status", "synced"}});

    // Both revisions are 2, so nothing was edited after the freeze and the row is done. Request
    // and retry fields are emptied and the operation id is replaced, while server id 5 stays.
    QTest::newRow("acknowledged unchanged -> synced")
        << m({{"sync_status", "syncing"}, {"previous_status", "pending_update"}, {"remote_id", 5},
              {"request_payload", frozen}, {"request_status", "pending_update"}, {"local_revision", 2},
              {"request_revision", 2}, {"retry_count", 2}, {"pending_media_id", 4}})
        << "acknowledge" << true
        << m({{"sync_status", "synced"}, {"request_payload", ""}, {"request_status", ""}, {"request_revision", 0},
              {"previous_status", ""}, {"retry_count", 0}, {"pending_media_id", 0}, {"remote_id", 5},
              {"@opChanged", true}});
    // Local revision 3 against frozen revision 2 shows an edit made while the request was under
    // way. The server now has the older state, so the row goes on as an update although it was
    // sent as a create.
    QTest::newRow("acknowledged after an edit in flight -> pending_update")
        << m({{"sync_status", "syncing"}, {"previous_status", "pending_create"}, {"request_payload", frozen},
              {"local_revision", 3}, {"request_revision", 2}})
        << "acknowledge" << true
        << m({{"sync_status", "pending_update"}, {"request_payload", ""}, {"@opChanged", true}});
    // A deletion requested during the send must survive the answer to the earlier request; only
    // the frozen request is cleared.
    QTest::newRow("acknowledged after a delete in flight -> pending_delete")
        << m({{"sync_status", "pending_delete"}, {"remote_id", 5}, {"request_payload", frozen},
              {"local_revision", 3}, {"request_revision", 2}})
        << "acknowledge" << true << m({{"sync_status", "pending_delete"}, {"@opChanged", true}});
    // Without a payload there is no request that this answer could belong to, so nothing changes.
    QTest::newRow("acknowledge without frozen request is refused")
        << m({{"sync_status", "syncing"}, {"previous_status", "pending_update"}}) << "acknowledge" << false
        << m({{"sync_status", "syncing"}, {"@opChanged", false}});

    // The row is not removed by this call. It returns to pending_delete with the confirmation
    // recorded, so the deletion on the server can be told from one still to be sent.
    QTest::newRow("confirmed remote delete")
        << m({{"sync_status", "syncing"}, {"previous_status", "pending_delete"}, {"remote_id", 5},
              {"request_payload", frozen}})
        << "confirmRemoteDelete" << true << m({{"sync_status", "pending_delete"}, {"remote_delete_confirmed", 1}});

    // The new operation id keeps a late answer to the dropped request from matching, as
    // staleAnswersAreIgnored() shows. The local revision also moves on, from 1 to 2.
    QTest::newRow("abandoned request of a known record -> pending_update")
        << m({{"sync_status", "syncing"}, {"previous_status", "pending_update"}, {"remote_id", 5},
              {"request_payload", frozen}, {"local_revision", 1}, {"request_revision", 1}})
        << "resetRequestState" << true
        << m({{"sync_status", "pending_update"}, {"request_payload", ""}, {"request_revision", 0},
              {"local_revision", 2}, {"previous_status", ""}, {"@opChanged", true}});
    // No server id has been stored, so the work starts again as a create.
    QTest::newRow("abandoned create -> pending_create")
        << m({{"sync_status", "syncing"}, {"previous_status", "pending_create"}, {"request_payload", frozen}})
        << "resetRequestState" << true << m({{"sync_status", "pending_create"}});
    QTest::newRow("abandoned delete -> pending_delete")
        << m({{"sync_status", "syncing"}, {"previous_status", "pending_delete"}, {"remote_id", 5},
              {"request_payload", frozen}})
        << "resetRequestState" << true << m({{"sync_status", "pending_delete"}});

    // The payload and the operation id stay, so the next attempt repeats the same request. The
    // attempt is counted, from 0 to 1.
    QTest::newRow("retry returns syncing to its pending status, request kept")
        << m({{"sync_status", "syncing"}, {"previous_status", "pending_update"}, {"request_payload", frozen},
              {"error_message", "timeout"}})
        << "scheduleRetry" << true
        << m({{"sync_status", "pending_update"}, {"retry_count", 1}, {"request_payload", frozen},
              {"error_message", ""}, {"@opChanged", false}});
    // The row belongs to owner 9 while the context is owner 7, so recording an error is not tied
    // to the current owner.
    QTest::newRow("error keeps the previous status")
        << m({{"sync_status", "syncing"}, {"previous_status", "pending_create"}, {"owner_uid", 9}}) << "markError"
        << true << m({{"sync_status", "error"}, {"previous_status", "pending_create"}, {"error_message", "boom"}});

    // A row still in syncing is treated as a send that was cut short. With no previous status to
    // return to, it falls back to pending_create and keeps its request.
    QTest::newRow("interrupted send without previous status -> pending_create")
        << m({{"sync_status", "syncing"}, {"previous_status", ""}, {"request_payload", frozen}})
        << "recoverInterrupted" << true
        << m({{"sync_status", "pending_create"}, {"request_payload", frozen}, {"@opChanged", false}});
    // The retry count stays at 2: an interruption neither counts as an attempt nor wipes out
    // earlier ones.
    QTest::newRow("interrupted send -> previous status")
        << m({{"sync_status", "syncing"}, {"previous_status", "pending_update"}, {"retry_count", 2}})
        << "recoverInterrupted" << true
        << m({{"sync_status", "pending_update"}, {"previous_status", ""}, {"retry_count", 2}});
    // For a reserved row the status to return to comes from request_status, not from
    // previous_status. Recovery also covers rows of other owners, here 9.
    QTest::newRow("reserved update of another owner -> pending_update")
        << m({{"sync_status", "online_reserved"}, {"request_status", "pending_update"}, {"owner_uid", 9}})
        << "recoverInterrupted" << true << m({{"sync_status", "pending_update"}});
    // The __online_create key is taken out of the payload and the rest is kept, so the row can be
    // sent like any other create.
    QTest::newRow("interrupted online create -> ordinary pending create")
        << m({{"sync_status", "online_reserved"}, {"request_status", "pending_create"},
              {"request_payload", "{\"externalId\":\"P1\",\"__online_create\":true}"}})
        << "recoverInterrupted" << true
        << m({{"sync_status", "pending_create"}, {"request_payload", "{\"externalId\":\"P1\"}"}});
    // Here just the mark is removed. The status stays error, because bringing such rows back is
    // the work of recoverErrors().
    QTest::newRow("stale online-create mark on a row in error is dropped")
        << m({{"sync_status", "error"}, {"previous_status", "pending_create"},
              {"request_payload", "{\"__online_create\":true,\"externalId\":\"P1\"}"}})
        << "recoverInterrupted" << true
        << m({{"sync_status", "error"}, {"request_payload", "{\"externalId\":\"P1\"}"}});
    QTest::newRow("reserved without request status -> pending_create")
        << m({{"sync_status", "online_reserved"}, {"request_status", ""}}) << "recoverInterrupted" << true
        << m({{"sync_status", "pending_create"}});

    // In contrast to recoverInterrupted(), the count goes back to 0 and the retry time is emptied,
    // so the row can be sent at once.
    QTest::newRow("error -> previous status with fresh attempts")
        << m({{"sync_status", "error"}, {"previous_status", "pending_update"}, {"retry_count", 5},
              {"next_retry_at", "2024-03-05T06:00:00Z"}, {"error_message", "boom"}})
        << "recoverErrors" << true
        << m({{"sync_status", "pending_update"}, {"previous_status", ""}, {"retry_count", 0}, {"next_retry_at", ""},
              {"error_message", ""}});
    QTest::newRow("error without previous status -> pending_create")
        << m({{"sync_status", "error"}, {"previous_status", ""}}) << "recoverErrors" << true
        << m({{"sync_status", "pending_create"}});
    // This previous status is not one to return to, so the row has to be left out of the recovery
    // instead of being set to it.
    QTest::newRow("unverified identity stays in error")
        << m({{"sync_status", "error"}, {"previous_status", "unverified_identity"}}) << "recoverErrors" << true
        << m({{"sync_status", "error"}, {"previous_status", "unverified_identity"}});

    // The key added to the payload is what makes this happen once: a payload that already carries
    // it is refused, see duplicateImportCandidates(). The operation id and the rest of the payload
    // stay.
    QTest::newRow("duplicate media import -> pending_create once")
        << m({{"entity_type", "exam_items"}, {"local_id", "i1"}, {"sync_status", "error"},
              {"previous_status", "pending_create"}, {"pending_media_id", 9}, {"request_payload", "{\"a\":1}"},
              {"request_status", "pending_create"}, {"error_message", "Conflict"}})
        << "requeueDuplicateImport" << true
        << m({{"sync_status", "pending_create"}, {"previous_status", ""}, {"error_message", ""},
              {"request_payload", "{\"a\":1,\"duplicate_import_recovery_attempted\":true}"},
              {"request_status", "pending_create"}, {"@opChanged", false}});
}

void TestSyncRegistry::statusTransitions()
{
    QFETCH(QVariantMap, row);
    QFETCH(QString, action);
    QFETCH(bool, result);
    QFETCH(QVariantMap, expect);

    seedClinicalRows();
    // The fallbacks are the defaults of insertRow(), so the row is found again whether or not the
    // data names its key.
    const QString type = row.value(QStringLiteral("entity_type"), kType).toString();
    const QString id = row.value(QStringLiteral("local_id"), kId).toString();
    if (!row.isEmpty())
        QVERIFY(insertRow(row));
    // Empty when the data gives no row to start from.
    const QString operationBefore = rowOf(type, id).value(QStringLiteral("operation_id")).toString();

    // scheduleRetry() and markError() give no answer to test, so their data rows expect true and
    // rely on the column checks alone.
    bool answer = true;
    // Stands for the record that a sender holds while its request is under way. acknowledge() and
    // the other calls that take a record compare it with the stored row.
    const SyncRegistryRecord before = registry().entry(type, id);
    if (action == QLatin1String("registerPendingCreate")) {
        // This call refuses to run outside a transaction, and so do upsertSynced() and
        // requeueDuplicateImport() below. The calls with false as last argument write on their
        // own.
        QVERIFY(db().beginTransaction());
        answer = registry().registerPendingCreate(type, id, QString(), QString(), true);
        QVERIFY(db().commitTransaction());
    } else if (action == QLatin1String("upsertSynced")) {
        QVERIFY(db().beginTransaction());
        answer = registry().upsertSynced(type, id, 5, QString(), QString());
        QVERIFY(db().commitTransaction());
    } else if (action == QLatin1String("markLocalChange")) {
        answer = registry().markLocalChange(type, id, false);
    } else if (action == QLatin1String("markPendingDelete")) {
        answer = registry().markPendingDelete(type, id, false);
    } else if (action == QLatin1String("markSyncing")) {
        answer = registry().markSyncing(type, id);
    } else if (action == QLatin1String("acknowledge")) {
        answer = registry().acknowledge(before);
    } else if (action == QLatin1String("confirmRemoteDelete")) {
        answer = registry().confirmRemoteDelete(before);
    } else if (action == QLatin1String("resetRequestState")) {
        answer = registry().resetRequestState(before);
    } else if (action == QLatin1String("scheduleRetry")) {
        registry().scheduleRetry(type, id, before.previousStatus, true);
    } else if (action == QLatin1String("markError")) {
        registry().markError(type, id, QStringLiteral("boom"));
    } else if (action == QLatin1String("recoverInterrupted")) {
        answer = registry().recoverInterrupted();
    } else if (action == QLatin1String("recoverErrors")) {
        answer = registry().recoverErrors();
    } else if (action == QLatin1String("requeueDuplicateImport")) {
        QVERIFY(db().beginTransaction());
        answer = registry().requeueDuplicateImport(before);
        QVERIFY(db().commitTransaction());
    } else {
        // A misspelt action in the data fails here instead of passing with the answer still true.
        QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }
    QCOMPARE(answer, result);

    const QSqlRecord after = rowOf(type, id);
    QVERIFY(!after.isEmpty());
    for (auto it = expect.cbegin(); it != expect.cend(); ++it) {
        if (it.key() == QLatin1String("@opChanged")) {
            const QString operationAfter = after.value(QStringLiteral("operation_id")).toString();
            // Without this check an operation id that was wiped out would pass as a changed one.
            QVERIFY(!operationAfter.isEmpty());
            QCOMPARE(operationAfter != operationBefore, it.value().toBool());
            continue;
        }
        // Compared as text, because the database may return another integer type than the data
        // holds. A NULL column therefore equals an expected empty string.
        QCOMPARE(after.value(it.key()).toString(), it.value().toString());
    }
}

void TestSyncRegistry::insideTransactionWritesNeedTransaction()
{
    QVERIFY(insertRow({{QStringLiteral("remote_id"), 5}}));
    // The last argument promises an open transaction. When there is none the calls refuse, instead
    // of writing something that the caller could not roll back.
    QVERIFY(!registry().markLocalChange(kType, kId, true));
    QVERIFY(!registry().markPendingDelete(kType, kId, true));
    QVERIFY(!registry().registerPendingCreate(kType, QStringLiteral("L2"), QString(), QString(), true));
    QCOMPARE(registry().syncStatus(kType, kId), QStringLiteral("synced"));
    QVERIFY(registry().entry(kType, QStringLiteral("L2")).localId.isEmpty());

    // Joined writes go with the caller's rollback.
    QVERIFY(db().beginTransaction());
    QVERIFY(registry().markLocalChange(kType, kId, true));
    QVERIFY(registry().registerPendingCreate(kType, QStringLiteral("L2"), QString(), QString(), true));
    QVERIFY(db().rollbackTransaction());
    QCOMPARE(registry().syncStatus(kType, kId), QStringLiteral("synced"));
    QVERIFY(registry().entry(kType, QStringLiteral("L2")).localId.isEmpty());

    // No owner: context-guarded writes refuse.
    registry().setContext(0, QStringLiteral("v1"));
    QVERIFY(!registry().markLocalChange(kType, kId, false));
    // The row does hold an operation id, yet without an owner none is handed out.
    QVERIFY(registry().operationId(kType, kId).isEmpty());
}

void TestSyncRegistry::operationIdsAcrossEdits()
{
    QVERIFY(db().beginTransaction());
    QVERIFY(registry().registerPendingCreate(kType, kId, QString(), QString(), true));
    QVERIFY(db().commitTransaction());
    const QString createOperation = registry().entry(kType, kId).operationId;
    // 36 characters is the length of a UUID with hyphens and without braces.
    QCOMPARE(createOperation.size(), 36);
    QCOMPARE(createOperation, createOperation.toLower());
    // Nothing has been sent yet, so three edits stay part of the same create: the id is kept and
    // the revision counts up to 3.
    for (int i = 0; i < 3; ++i)
        QVERIFY(registry().markLocalChange(kType, kId, false));
    QCOMPARE(registry().entry(kType, kId).operationId, createOperation);
    QCOMPARE(registry().entry(kType, kId).localRevision, 3);

    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("S")}, {QStringLiteral("remote_id"), 8}}));
    // Starts with the inserted id. Each of the two rounds below adds a new one, which makes three.
    QSet<QString> seen{registry().entry(kType, QStringLiteral("S")).operationId};
    for (int i = 0; i < 2; ++i) {
        // The status is set by hand and not through acknowledge(), which would replace the id
        // itself. A new id can then come only from markLocalChange().
        QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE sync_registry SET sync_status = 'synced' WHERE "
                                                         "local_id = 'S'")));
        QVERIFY(registry().markLocalChange(kType, QStringLiteral("S"), false));
        seen.insert(registry().entry(kType, QStringLiteral("S")).operationId);
    }
    QCOMPARE(seen.size(), 3);

    // A missing id is created once and then kept.
    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("N")},
                       {QStringLiteral("sync_status"), QStringLiteral("pending_create")},
                       {QStringLiteral("operation_id"), QStringLiteral("")}}));
    // The row exists with an empty id, so this read also writes. The second call shows that the
    // value was stored, while a key without a row gets nothing.
    const QString created = registry().operationId(kType, QStringLiteral("N"));
    QCOMPARE(created.size(), 36);
    QCOMPARE(registry().operationId(kType, QStringLiteral("N")), created);
    QVERIFY(registry().operationId(kType, QStringLiteral("missing")).isEmpty());
}

void TestSyncRegistry::freezeKeepsFirstPayload()
{
    // The revision starts at 4 so that the frozen revision can be told from the later one.
    QVERIFY(insertRow({{QStringLiteral("sync_status"), QStringLiteral("pending_update")},
                       {QStringLiteral("local_revision"), 4}}));
    // An empty payload means that no request is frozen, so it cannot itself be frozen.
    QVERIFY(!registry().freezeRequestPayload(kType, kId, QString()));
    QVERIFY(registry().freezeRequestPayload(kType, kId, QStringLiteral("{\"v\":1}")));
    QVERIFY(registry().markLocalChange(kType, kId, false));
    // Answers true but keeps the first payload, since a request must not change once it is fixed.
    // The request revision stays 4 while the edit raised the local one to 5, and acknowledge()
    // uses that gap to see that more has to be sent.
    QVERIFY(registry().freezeRequestPayload(kType, kId, QStringLiteral("{\"v\":2}")));
    const SyncRegistryRecord row = registry().entry(kType, kId);
    QCOMPARE(row.requestPayload, QStringLiteral("{\"v\":1}"));
    QCOMPARE(row.requestRevision, 4);
    QCOMPARE(row.localRevision, 5);
    QCOMPARE(row.requestStatus, QStringLiteral("pending_update"));
}

void TestSyncRegistry::staleAnswersAreIgnored()
{
    QVERIFY(insertRow({{QStringLiteral("sync_status"), QStringLiteral("pending_create")}}));
    QVERIFY(registry().freezeRequestPayload(kType, kId, QStringLiteral("{}")));
    QVERIFY(registry().markSyncing(kType, kId));
    // The record as a sender would hold it while waiting for the answer. All later calls use this
    // copy, not the current row.
    const SyncRegistryRecord frozen = registry().entry(kType, kId);
    QVERIFY(registry().isOperationCurrent(kType, kId, frozen.operationId));

    // Another user signs in: the answer of the old request changes nothing.
    registry().setContext(8, QStringLiteral("v1"));
    // Operation id and payload still match the row here, so it is the changed owner alone that
    // stops the write.
    QVERIFY(!registry().acknowledge(frozen));
    QVERIFY(!registry().setRemoteId(kType, kId, frozen.operationId, 5));
    registry().setContext(7, QStringLiteral("v1"));

    // After the request was abandoned its answer no longer matches.
    QVERIFY(registry().resetRequestState(frozen));
    QVERIFY(!registry().acknowledge(frozen));
    QVERIFY(!registry().confirmRemoteDelete(frozen));
    QVERIFY(!registry().updateRequestPayload(kType, kId, frozen.operationId, QStringLiteral("{\"x\":1}")));
    const SyncRegistryRecord after = registry().entry(kType, kId);
    QCOMPARE(after.syncStatus, QStringLiteral("pending_create"));
    QCOMPARE(after.remoteId, 0);
    QCOMPARE(after.requestPayload, QString());
}

void TestSyncRegistry::pendingBatchLimitAndOrder()
{
    QVERIFY(db().beginTransaction());
    for (int i = 0; i < 120; ++i) {
        // Ids are padded with zeros, c000 to c119, so text order and insertion order agree.
        // Creates and updates alternate, which would show up below if one kind were preferred.
        QVERIFY(db().executeStatement(
            QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, sync_status, owner_uid, data_version) "
                           "VALUES (:id, 'patients', :status, 7, 'v1')"),
            {{QStringLiteral("id"), QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0'))},
             {QStringLiteral("status"), i % 2 ? QStringLiteral("pending_update") : QStringLiteral("pending_create")}}));
    }
    // Inserted last and last by name, so it can come first in the batch only because deletions go
    // ahead of other work.
    QVERIFY(db().executeStatement(QStringLiteral(
        "INSERT INTO sync_registry (local_id, entity_type, sync_status, owner_uid, data_version) VALUES ('zz-delete', "
        "'patients', 'pending_delete', 7, 'v1')")));
    QVERIFY(db().commitTransaction());

    const QList<SyncRegistryRecord> batch = registry().pendingBatch(kType, true, true);
    // 121 rows are pending and the batch stops at 100: the deletion followed by c000 to c098.
    QCOMPARE(batch.size(), 100);
    QCOMPARE(batch.first().localId, QStringLiteral("zz-delete"));
    for (int i = 1; i < batch.size(); ++i)
        QCOMPARE(batch.at(i).localId, QStringLiteral("c%1").arg(i - 1, 3, 10, QLatin1Char('0')));
    QCOMPARE(batch.at(1).ownerUid, 7);
    QCOMPARE(batch.at(1).dataVersion, QStringLiteral("v1"));
    // With both flags off nothing is selected, not even the deletion.
    QVERIFY(registry().pendingBatch(kType, false, false).isEmpty());
}

void TestSyncRegistry::pendingBatchFilters()
{
    seedClinicalRows();
    // The three times lie one second before, five seconds after and exactly at the current time of
    // the clock.
    const QString past = SyncRegistryStore::storedRetryTime(m_clock->now().addSecs(-1));
    const QString future = SyncRegistryStore::storedRetryTime(m_clock->now().addSecs(5));
    const QString nowText = SyncRegistryStore::storedRetryTime(m_clock->now());
    const auto pending = [](const char* id) {
        return QVariantMap{{QStringLiteral("local_id"), QString::fromLatin1(id)},
                           {QStringLiteral("sync_status"), QStringLiteral("pending_update")}};
    };
    // Extra values replace the pending defaults, so a status given here wins over pending_update.
    auto row = [&](const char* id, std::initializer_list<std::pair<const QString, QVariant>> extra) {
        QVariantMap map = pending(id);
        for (const auto& [key, value] : extra)
            map.insert(key, value);
        return insertRow(map);
    };
    QVERIFY(row("due-empty", {}));
    QVERIFY(row("due-past", {{"next_retry_at", past}}));
    QVERIFY(row("due-now", {{"next_retry_at", nowText}}));
    QVERIFY(row("future", {{"next_retry_at", future}}));
    QVERIFY(row("other-owner", {{"owner_uid", 9}}));
    QVERIFY(row("other-version", {{"data_version", "v2"}}));
    QVERIFY(row("in-flight", {{"sync_status", "syncing"}}));
    QVERIFY(row("reserved", {{"sync_status", "online_reserved"}}));
    QVERIFY(row("failed", {{"sync_status", "error"}}));
    QVERIFY(row("done", {{"sync_status", "synced"}}));
    // The next two rows differ only in their parent: h1 gets a server id further down and h2 is
    // still waiting to be created.
    QVERIFY(row("parent-synced", {{"parent_entity_type", "hospital_info"}, {"parent_local_id", "h1"}}));
    QVERIFY(row("parent-pending", {{"parent_entity_type", "hospital_info"}, {"parent_local_id", "h2"}}));
    QVERIFY(insertRow({{QStringLiteral("entity_type"), QStringLiteral("hospital_info")},
                       {QStringLiteral("local_id"), QStringLiteral("h1")}, {QStringLiteral("remote_id"), 3}}));
    QVERIFY(insertRow({{QStringLiteral("entity_type"), QStringLiteral("hospital_info")},
                       {QStringLiteral("local_id"), QStringLiteral("h2")},
                       {QStringLiteral("sync_status"), QStringLiteral("pending_create")}}));

    QStringList got = ids(registry().pendingBatch(kType, true, true));
    // Four of twelve patient rows pass. A time equal to now counts as due, and so does an empty
    // one. The order is that of insertion, not of the alphabet, in which due-now would come before
    // due-past.
    QCOMPARE(got, (QStringList{"due-empty", "due-past", "due-now", "parent-synced"}));

    // Brings the clock exactly to the retry time of the row named "future".
    m_clock->advanceMs(5000);
    got = ids(registry().pendingBatch(kType, true, true));
    QVERIFY(got.contains(QStringLiteral("future")));

    // Exams under a deleted patient, items under an exam whose patient is
    // deleted, and rows whose parent the server does not know yet wait.
    QVERIFY(insertRow({{QStringLiteral("entity_type"), QStringLiteral("patients")},
                       {QStringLiteral("local_id"), QStringLiteral("p1")}, {QStringLiteral("remote_id"), 11}}));
    // The rows are pending deletions, so the waiting rules below are shown to hold for deletions
    // too.
    const auto child = [](const char* type, const char* id, const char* parentType, const char* parentId) {
        return insertRow({{QStringLiteral("entity_type"), QString::fromLatin1(type)},
                          {QStringLiteral("local_id"), QString::fromLatin1(id)},
                          {QStringLiteral("sync_status"), QStringLiteral("pending_delete")},
                          {QStringLiteral("parent_entity_type"), QString::fromLatin1(parentType)},
                          {QStringLiteral("parent_local_id"), QString::fromLatin1(parentId)}});
    };
    QVERIFY(child("exams", "e1", "patients", "p1"));
    // The registry row names no parent, so it can be held back only by the deleted patient in the
    // clinical tables. The same goes for i2 two lines further down, one level deeper.
    QVERIFY(child("exams", "e2", "", ""));
    QVERIFY(child("exam_items", "i1", "exams", "e1"));
    QVERIFY(child("exam_items", "i2", "", ""));
    QVERIFY(child("favorites", "f1", "exams", "e1"));
    // e1 passes because p1 is synced with server id 11 and its patient is not deleted.
    QCOMPARE(ids(registry().pendingBatch(QStringLiteral("exams"), true, true)), QStringList{"e1"});
    QVERIFY(registry().isDispatchable(QStringLiteral("exams"), QStringLiteral("e1")));
    QVERIFY(!registry().isDispatchable(QStringLiteral("exams"), QStringLiteral("e2")));
    // e1 itself is pending, so its item and favourite wait for it.
    QVERIFY(registry().pendingBatch(QStringLiteral("exam_items"), true, true).isEmpty());
    QVERIFY(registry().pendingBatch(QStringLiteral("favorites"), true, true).isEmpty());
    // With e1 synced and known to the server as 21, its item and favourite are free to go. i2
    // still waits, since its patient p2 remains deleted.
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "UPDATE sync_registry SET sync_status = 'synced', remote_id = 21 WHERE local_id = 'e1'")));
    QCOMPARE(ids(registry().pendingBatch(QStringLiteral("favorites"), true, true)), QStringList{"f1"});
    QCOMPARE(ids(registry().pendingBatch(QStringLiteral("exam_items"), true, true)), QStringList{"i1"});
}

void TestSyncRegistry::pendingBatchMediaFlags()
{
    seedClinicalRows();
    QVERIFY(db().execute(QStringLiteral("INSERT INTO exam_items (id, exam_id) VALUES ('i3', 'e1'), ('i4', 'e1')")));
    // No parent is entered in the registry, so the flags alone decide; the exam e1 of these items
    // belongs to a live patient.
    const auto item = [](const char* id, const char* status, const char* requestStatus) {
        return insertRow({{QStringLiteral("entity_type"), QStringLiteral("exam_items")},
                          {QStringLiteral("local_id"), QString::fromLatin1(id)},
                          {QStringLiteral("sync_status"), QString::fromLatin1(status)},
                          {QStringLiteral("request_status"), QString::fromLatin1(requestStatus)}});
    };
    QVERIFY(item("i1", "pending_create", ""));
    QVERIFY(item("i3", "pending_update", ""));
    // Frozen as a create: still a media create while it waits for a retry.
    QVERIFY(item("i4", "pending_update", "pending_create"));
    const QString type = QStringLiteral("exam_items");
    QCOMPARE(ids(registry().pendingBatch(type, true, true)), (QStringList{"i1", "i3", "i4"}));
    // The second argument lets media creates through and the third lets the other work through. i4
    // is missing here although its status is pending_update, because its frozen request is a
    // create.
    QCOMPARE(ids(registry().pendingBatch(type, false, true)), QStringList{"i3"});
    QCOMPARE(ids(registry().pendingBatch(type, true, false)), (QStringList{"i1", "i4"}));
    QVERIFY(registry().pendingBatch(type, false, false).isEmpty());
}

// Both rows start from a retry count of 2. A counted retry waits 10 seconds and raises it to 3; an
// uncounted one waits 30 seconds and leaves it.
void TestSyncRegistry::retrySchedule_data()
{
    QTest::addColumn<bool>("counted");
    QTest::addColumn<int>("delaySeconds");
    QTest::addColumn<int>("retryCount");
    QTest::newRow("counted") << true << 10 << 3;
    QTest::newRow("uncounted") << false << 30 << 2;
}

void TestSyncRegistry::retrySchedule()
{
    QFETCH(bool, counted);
    QFETCH(int, delaySeconds);
    QFETCH(int, retryCount);
    QVERIFY(insertRow({{QStringLiteral("sync_status"), QStringLiteral("syncing")},
                       {QStringLiteral("previous_status"), QStringLiteral("pending_update")},
                       {QStringLiteral("retry_count"), 2}, {QStringLiteral("error_message"), QStringLiteral("x")}}));
    registry().scheduleRetry(kType, kId, QStringLiteral("pending_update"), counted);
    const SyncRegistryRecord row = registry().entry(kType, kId);
    QCOMPARE(row.retryCount, retryCount);
    QCOMPARE(row.errorMessage, QString());
    QCOMPARE(row.syncStatus, QStringLiteral("pending_update"));
    // Readers see local time to the second, without offset.
    QCOMPARE(row.nextRetryAt, m_clock->now().addSecs(delaySeconds).toString(Qt::ISODate));
    // The text above has no offset, so the scheduler gets a full point in time from this call
    // instead.
    QCOMPARE(registry().earliestRetryTime(), m_clock->now().addSecs(delaySeconds));

    // One second short of the delay nothing is due, and the second after that releases the row. In
    // the counted case these are 9 seconds and then 1 more.
    m_clock->advanceMs((delaySeconds - 1) * 1000);
    QVERIFY(registry().pendingBatch(kType, true, true).isEmpty());
    m_clock->advanceMs(1000);
    QCOMPARE(ids(registry().pendingBatch(kType, true, true)), QStringList{kId});
}

void TestSyncRegistry::retryComparisonSurvivesOffsetChange()
{
    // Written while the clinic PC is on UTC, then the zone moves to UTC+8
    // (the wall clock jumps eight hours ahead, the instant does not).
    setZone("UTC0");
    // Built in UTC and kept as seconds since the epoch, so the expected moments below do not
    // depend on the zone in force.
    const qint64 start = QDateTime(QDate(2024, 3, 5), QTime(6, 0, 0), Qt::UTC).toSecsSinceEpoch();
    m_clock->set(QDateTime::fromSecsSinceEpoch(start));
    QVERIFY(insertRow({{QStringLiteral("sync_status"), QStringLiteral("syncing")},
                       {QStringLiteral("previous_status"), QStringLiteral("pending_update")}}));
    registry().scheduleRetry(kType, kId, QStringLiteral("pending_update"), true);

    // POSIX gives the offset as what must be added to local time to reach UTC, so CST-8 is a zone
    // eight hours ahead of it.
    setZone("CST-8");
    // Makes sure that the switch took effect; if it did not, the rest would run in one zone and
    // prove nothing.
    QCOMPARE(QDateTime::fromSecsSinceEpoch(start).offsetFromUtc(), 8 * 3600);
    // Five seconds after the start, with the retry due at ten. Comparing wall-clock text would set
    // 14:00:05 against 06:00:10 and release the row too early.
    m_clock->set(QDateTime::fromSecsSinceEpoch(start + 5, QTimeZone::utc()));
    QVERIFY(registry().pendingBatch(kType, true, true).isEmpty());
    // The stored moment, 06:00:10 UTC, is shown in the zone that applies when it is read.
    QCOMPARE(registry().entry(kType, kId).nextRetryAt, QStringLiteral("2024-03-05T14:00:10"));
    QCOMPARE(registry().earliestRetryTime().toSecsSinceEpoch(), start + 10);
    m_clock->set(QDateTime::fromSecsSinceEpoch(start + 10, QTimeZone::utc()));
    QCOMPARE(ids(registry().pendingBatch(kType, true, true)), QStringList{kId});
}

void TestSyncRegistry::earliestRetryTime()
{
    // Uses the store's own stored form, so the rows look as if scheduleRetry() had written them.
    const auto at = [this](int seconds) { return SyncRegistryStore::storedRetryTime(m_clock->now().addSecs(seconds)); };
    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("a")},
                       {QStringLiteral("sync_status"), QStringLiteral("pending_update")},
                       {QStringLiteral("next_retry_at"), QStringLiteral("")}}));
    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("b")},
                       {QStringLiteral("sync_status"), QStringLiteral("pending_update")},
                       {QStringLiteral("next_retry_at"), at(-3)}}));
    // A row without a time and one whose time has passed are already due. There is nothing to wait
    // for, and the result is an invalid time.
    QVERIFY(!registry().earliestRetryTime().isValid());

    // The later time is inserted first, so the expected 20 seconds must come from comparing and
    // not from the order of the rows.
    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("c")},
                       {QStringLiteral("sync_status"), QStringLiteral("pending_create")},
                       {QStringLiteral("next_retry_at"), at(40)}}));
    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("d")},
                       {QStringLiteral("sync_status"), QStringLiteral("pending_create")},
                       {QStringLiteral("next_retry_at"), at(20)}}));
    // Not pending, or of another owner: not counted.
    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("e")},
                       {QStringLiteral("sync_status"), QStringLiteral("error")},
                       {QStringLiteral("next_retry_at"), at(5)}}));
    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("f")},
                       {QStringLiteral("sync_status"), QStringLiteral("pending_create")},
                       {QStringLiteral("owner_uid"), 9}, {QStringLiteral("next_retry_at"), at(5)}}));
    const QDateTime earliest = registry().earliestRetryTime();
    // The two rows at 5 seconds are skipped, one for its status and one for its owner.
    QCOMPARE(earliest, m_clock->now().addSecs(20));
    // Two QDateTime values compare equal in different zones, so the local form has to be checked
    // separately.
    QCOMPARE(earliest.timeSpec(), Qt::LocalTime);
}

void TestSyncRegistry::errorMessageCutAt500()
{
    QVERIFY(insertRow({{QStringLiteral("sync_status"), QStringLiteral("syncing")}}));
    // 600 characters, with the non-ASCII one in place 500, just before the cut. It takes three
    // bytes in UTF-8, so a limit counted in bytes would split it.
    const QString message = QString(499, QLatin1Char('a')) + QStringLiteral("错") + QString(100, QLatin1Char('b'));
    registry().markError(kType, kId, message);
    const SyncRegistryRecord row = registry().entry(kType, kId);
    QCOMPARE(row.syncStatus, QStringLiteral("error"));
    QCOMPARE(row.errorMessage.size(), 500);
    QCOMPARE(row.errorMessage, message.left(500));
    // Without an entity type no row can be meant, and the message stored before has to stay.
    registry().markError(QString(), kId, QStringLiteral("ignored"));
    QCOMPARE(registry().entry(kType, kId).errorMessage, message.left(500));
}

void TestSyncRegistry::removeChildrenDepthFirst()
{
    const auto node = [](const char* type, const char* id, const char* parentType, const char* parentId) {
        return insertRow({{QStringLiteral("entity_type"), QString::fromLatin1(type)},
                          {QStringLiteral("local_id"), QString::fromLatin1(id)},
                          {QStringLiteral("parent_entity_type"), QString::fromLatin1(parentType)},
                          {QStringLiteral("parent_local_id"), QString::fromLatin1(parentId)}});
    };
    QVERIFY(node("patients", "p1", "", ""));
    QVERIFY(node("exams", "e1", "patients", "p1"));
    QVERIFY(node("exam_items", "i1", "exams", "e1"));
    QVERIFY(node("favorites", "f1", "exams", "e1"));
    // Belongs to another patient and must survive the removal below.
    QVERIFY(node("exams", "e9", "patients", "p9"));
    // A damaged row that names itself as its parent does not loop forever.
    QVERIFY(node("exams", "loop", "exams", "loop"));

    QVERIFY(!registry().removeChildren(QStringLiteral("patients"), QStringLiteral("p1"), true));  // no transaction
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sync_registry")).toInt(), 6);
    // Removes what lies below p1 but not p1 itself: e1 with i1 and f1 under it. Six rows become
    // three.
    QVERIFY(registry().removeChildren(QStringLiteral("patients"), QStringLiteral("p1"), false));
    QStringList left;
    QSqlQuery query = db().executeQuery(QStringLiteral("SELECT local_id FROM sync_registry ORDER BY local_id"));
    while (query.next())
        left << query.value(0).toString();
    QCOMPARE(left, (QStringList{"e9", "loop", "p1"}));
    // The walk down from this row leads back to itself, so the call has to end by noticing that.
    QVERIFY(registry().removeChildren(QStringLiteral("exams"), QStringLiteral("loop"), false));
}

void TestSyncRegistry::upsertSyncedGuards()
{
    QVERIFY(insertRow({{QStringLiteral("sync_status"), QStringLiteral("pending_update")},
                       {QStringLiteral("remote_id"), 5}}));
    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("S")}, {QStringLiteral("remote_id"), 6}}));
    QVERIFY(!registry().upsertSynced(kType, QStringLiteral("x"), 1, QString(), QString()));  // no transaction
    QVERIFY(db().beginTransaction());
    QVERIFY(!registry().upsertSynced(kType, kId, 5, QString(), QString()));  // pending work of its own
    // A repeat with the same server id is accepted and may fill in the parent of an existing row.
    QVERIFY(registry().upsertSynced(kType, QStringLiteral("S"), 6, QStringLiteral("exams"), QStringLiteral("e1")));
    QVERIFY(!registry().upsertSynced(kType, QStringLiteral("S"), 7, QString(), QString()));  // other server id
    QVERIFY(!registry().upsertSynced(kType, QStringLiteral("T"), 6, QString(), QString()));  // id already mapped
    // Server ids start above 0, so 0 cannot make a row synced.
    QVERIFY(!registry().upsertSynced(kType, QStringLiteral("T"), 0, QString(), QString()));
    // The refusals above do not spoil the transaction: the change to S is still committed.
    QVERIFY(db().commitTransaction());
    QCOMPARE(registry().syncStatus(kType, kId), QStringLiteral("pending_update"));
    const SyncRegistryRecord s = registry().entry(kType, QStringLiteral("S"));
    QCOMPARE(s.remoteId, 6);
    QCOMPARE(s.parentLocalId, QStringLiteral("e1"));
    QVERIFY(registry().entry(kType, QStringLiteral("T")).localId.isEmpty());
}

void TestSyncRegistry::remoteIdMappingIsUnique()
{
    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("A")}, {QStringLiteral("remote_id"), 5}}));
    QVERIFY(insertRow({{QStringLiteral("sync_status"), QStringLiteral("pending_create")}}));
    QVERIFY(registry().freezeRequestPayload(kType, kId, QStringLiteral("{}")));
    const QString operation = registry().entry(kType, kId).operationId;
    // Server id 5 already belongs to row A of the same type, and two local rows must not stand for
    // one server record.
    QVERIFY(!registry().setRemoteId(kType, kId, operation, 5));
    // The id itself is free, but the answer carries another operation and therefore does not
    // belong to this row's request.
    QVERIFY(!registry().setRemoteId(kType, kId, QStringLiteral("other"), 6));
    QVERIFY(!registry().setRemoteId(kType, kId, operation, 0));
    // Differs from the refused calls in just one argument each, so those were refused for the
    // reason under test.
    QVERIFY(registry().setRemoteId(kType, kId, operation, 6));
    QCOMPARE(registry().localIdForRemote(kType, 5), QStringLiteral("A"));
    QCOMPARE(registry().remoteIdForLocal(kType, kId), 6);

    QVERIFY(registry().setPendingMediaId(kType, kId, 3));
    // A negative id and a missing row are both refused, and the 3 stored before stays.
    QVERIFY(!registry().setPendingMediaId(kType, kId, -1));
    QVERIFY(!registry().setPendingMediaId(kType, QStringLiteral("none"), 3));
    QCOMPARE(registry().entry(kType, kId).pendingMediaId, 3);
}

void TestSyncRegistry::readsAndLookups()
{
    QVERIFY(!registry().unsyncedCount());
    QVERIFY(insertRow({{QStringLiteral("remote_id"), 5}}));
    // A synced row does not count as open work, so the result is still zero.
    QVERIFY(!registry().unsyncedCount());
    QVERIFY(insertRow({{QStringLiteral("local_id"), QStringLiteral("E")},
                       {QStringLiteral("sync_status"), QStringLiteral("error")}, {QStringLiteral("owner_uid"), 9}}));
    // The row is in error and belongs to owner 9 while the context is owner 7, so the count covers
    // failed rows and other owners.
    QVERIFY(registry().unsyncedCount());
    QVERIFY(registry().hasUnsyncedWork());

    QCOMPARE(registry().localIdForRemote(kType, 5), kId);
    QVERIFY(registry().localIdForRemote(kType, 0).isEmpty());
    // Server ids are counted per entity type: the 5 of a patient says nothing about exams.
    QVERIFY(registry().localIdForRemote(QStringLiteral("exams"), 5).isEmpty());
    // Unknown and incomplete keys give 0, the same value as a row that the server does not know
    // yet.
    QCOMPARE(registry().remoteIdForLocal(kType, QStringLiteral("missing")), 0);
    QCOMPARE(registry().remoteIdForLocal(QString(), kId), 0);
    QCOMPARE(registry().syncStatus(kType, QStringLiteral("E")), QStringLiteral("error"));
    QVERIFY(registry().syncStatus(kType, QStringLiteral("missing")).isEmpty());
    QVERIFY(registry().entry(kType, QStringLiteral("missing")).localId.isEmpty());

    // Context: synced rows belong to everybody, other work only to its owner.
    QVERIFY(registry().isInCurrentContext(kType, kId));
    QVERIFY(!registry().isInCurrentContext(kType, QStringLiteral("E")));
    QVERIFY(!registry().isInCurrentContext(kType, QStringLiteral("missing")));
    QCOMPARE(registry().dataVersion(), QStringLiteral("v1"));

    QVERIFY(registry().setLastSyncTime(kType, QStringLiteral("t1")));
    QVERIFY(registry().setLastFullSyncTime(kType, QStringLiteral("t2")));
    // Each setter writes its own column of the one metadata row: t3 replaces t1 while t2 is left
    // alone.
    QVERIFY(registry().setLastSyncTime(kType, QStringLiteral("t3")));
    QCOMPARE(scalar(QStringLiteral("SELECT last_sync_time || '/' || last_full_sync_time FROM sync_metadata")).toString(),
             QStringLiteral("t3/t2"));
}

void TestSyncRegistry::duplicateImportCandidates()
{
    seedClinicalRows();
    QVERIFY(db().execute(QStringLiteral("INSERT INTO exam_items (id, exam_id, is_deleted) VALUES ('i3', 'e1', 0), "
                                        "('i4', 'e1', 1), ('i5', 'e1', 0), ('i6', 'e1', 0)")));
    // All candidates are failed creates that already have a media id. They differ in error text,
    // payload and the item behind them, which is what the selection has to judge.
    const auto candidate = [](const char* id, const char* error, const char* payload) {
        return insertRow({{QStringLiteral("entity_type"), QStringLiteral("exam_items")},
                          {QStringLiteral("local_id"), QString::fromLatin1(id)},
                          {QStringLiteral("sync_status"), QStringLiteral("error")},
                          {QStringLiteral("previous_status"), QStringLiteral("pending_create")},
                          {QStringLiteral("pending_media_id"), 9},
                          {QStringLiteral("request_payload"), QString::fromLatin1(payload)},
                          {QStringLiteral("error_message"), QString::fromLatin1(error)}});
    };
    QVERIFY(candidate("i1", "Conflict", "{\"a\":1}"));
    // A second accepted wording, found inside a longer message, while the plain "Conflict" is
    // matched with its exact letter case, see i6.
    QVERIFY(candidate("i3", "409: media file already linked to exam 4", "{\"a\":1}"));
    QVERIFY(candidate("i4", "Conflict", "{\"a\":1}"));                                                // item deleted
    QVERIFY(candidate("i5", "Conflict", "{\"duplicate_import_recovery_attempted\":true}"));          // tried once
    QVERIFY(candidate("i6", "conflict", "{\"a\":1}"));                                                // other text
    QStringList listed = ids(registry().duplicateImportCandidates());
    // Sorted here because the test makes no demand on the order of the candidates.
    listed.sort();
    QCOMPARE(listed, (QStringList{"i1", "i3"}));

    const SyncRegistryRecord first = registry().entry(QStringLiteral("exam_items"), QStringLiteral("i1"));
    QVERIFY(!registry().requeueDuplicateImport(first));  // outside a transaction
    QVERIFY(db().beginTransaction());
    // i5 carries the mark of an earlier attempt in its payload, so it is refused here as well and
    // not just left out of the list.
    QVERIFY(!registry().requeueDuplicateImport(registry().entry(QStringLiteral("exam_items"), QStringLiteral("i5"))));
    SyncRegistryRecord stale = first;
    // One revision away from the stored row, as if the row had changed since it was read. Such a
    // record must not requeue anything.
    stale.localRevision += 1;
    QVERIFY(!registry().requeueDuplicateImport(stale));
    QVERIFY(registry().requeueDuplicateImport(first));
    QVERIFY(db().commitTransaction());
    QCOMPARE(registry().syncStatus(QStringLiteral("exam_items"), QStringLiteral("i5")), QStringLiteral("error"));
    // i1 is pending again and so no longer a candidate, which leaves i3.
    QCOMPARE(ids(registry().duplicateImportCandidates()), QStringList{"i3"});
}

TESSARA_TEST_MAIN(TestSyncRegistry)
#include "test_sync_registry.moc"
