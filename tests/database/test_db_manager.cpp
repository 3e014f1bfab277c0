/*
 * Exercises the QuorDBManager singleton and its transaction guard against real SQLite files in a
 * temporary folder. Each test starts on a newly created cache.db and ends with any open
 * transaction rolled back, the change clocks off, the connection closed and the folder removed,
 * because the manager outlives the tests and would carry its state into the next one. The tests
 * build their own tables, act through the manager and read the result back with scalar and
 * rowCount. Those helpers use the manager's own connection, so they also see rows that are not yet
 * committed. Refused and failing calls are checked for what they leave behind as well as for their
 * return value: rows, open transactions, signals and the last error.
 */
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"

#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

using quordb::QuorDBManager;
using quordb::QuorDBTransactionGuard;

namespace {

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

// Takes the first column of the first row. A failed query and an empty result both give an invalid
// QVariant, which callers that convert it at once see as 0 or an empty string.
QVariant scalar(const QString& sql)
{
    QSqlQuery query = db().executeQuery(sql);
    return query.next() ? query.value(0) : QVariant();
}

// The table name is pasted into the text because an SQL parameter cannot stand for an identifier,
// so pass only plain literal names.
qint64 rowCount(const QString& table)
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

// Writes a record and its registry row the way the stores do: inside the
// caller's transaction when one is open, else in a transaction of its own.
bool writeRecordWithRegistryRow(const QString& id, int recordBytes, int registryBytes)
{
    // Decided before the begin, since afterwards a transaction is open in either case. It settles
    // who ends the transaction: when the caller opened it, a failure is only reported and the
    // rollback is left to the caller.
    const bool own = !db().isInTransaction();
    if (own && !db().beginTransaction())
        return false;
    // The && stops at the first refusal, so a refused record never gets a registry row. The
    // reverse case, record written and registry row refused, is undone only by the rollback of the
    // transaction around both. zeroblob(:n) makes a value of n zero bytes, so a test picks the
    // size of each row without building the data.
    const bool written =
        db().executeStatement(QStringLiteral("INSERT INTO records (id, body) VALUES (:id, zeroblob(:n))"),
                              {{QStringLiteral("id"), id}, {QStringLiteral("n"), recordBytes}})
        && db().executeStatement(QStringLiteral("INSERT INTO registry (local_id, payload) VALUES (:id, zeroblob(:n))"),
                                 {{QStringLiteral("id"), id}, {QStringLiteral("n"), registryBytes}});
    if (!own)
        return written;
    if (written && db().commitTransaction())
        return true;
    // Reached when an insert was refused and also when the commit itself failed. The rollback's
    // own result is not looked at, as the answer is false either way.
    db().rollbackTransaction();
    return false;
}

// Runs fn on a thread that is not the database's owner and waits for it.
template <typename Fn>
void runOnForeignThread(Fn fn)
{
    // The callables passed in capture the caller's locals by reference. The wait below keeps those
    // locals alive while the thread runs and makes its writes visible to the caller before they
    // are compared.
    std::unique_ptr<QThread> thread(QThread::create(fn));
    thread->start();
    QVERIFY(thread->wait(10000));
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs the tests in the order they are
// declared. The names init and cleanup are special: they run around each test, and around each
// data row of a data-driven one, so no test may rely on tables made by another.
class TestDbManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithForeignKeysAndWal();
    void initializeFailsWhenFolderCannotBeCreated();
    void versionTableGetsRowZero();
    void executeStatementRefusedOutsideTransaction();
    void executeInTransactionRollsBackItsOwnFailure();
    void writeStatementsRunAgainWithFreshValues();
    void keptReadsRunAgainWithFreshValues();
    void keptReadStartsAfreshAfterAFailure();
    void keptReadsDoNotOutliveTheConnection();
    void nestedBeginIsRefused();
    void guardRunsCallbacksOnlyAfterCommit();
    void guardDropsCallbacksWhenCommitFails();
    void guardOfOpenTransactionIsInactive();
    void transactionCommittedEmittedAfterUnlock();
    void errorEmittedAfterUnlock();
    void generationRisesAtInitializeAndClose();
    void foreignThreadIsRefused();
    // Not a test itself. Qt Test pairs it by the _data suffix with ensureColumnRejects and runs
    // that test once for each row added here.
    void ensureColumnRejects_data();
    void ensureColumnRejects();
    void ensureColumnAddsOnce();
    void changeClockTokens();
    void changeClockRevisions();
    void migrationsRunInOrderAndStopAtFailure();
    void schemaVersionWithGapIsInvalid();
    void fullDiskRollbackIsNoticed();

private:
    // Owns the folder holding the database files; resetting it deletes them. Set in init and null
    // again after cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A failed check here makes Qt Test skip the test function, so test bodies can count on an open
// database.
void TestDbManager::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY2(db().initialize(QStringLiteral("cache.db"), m_dir->path()), qPrintable(db().lastError()));
}

// Also runs after a test that left early at a failed check, which is why a transaction may still
// be open here. The close comes before the folder is removed, because some platforms do not delete
// a file that is still open.
void TestDbManager::cleanup()
{
    if (db().isInTransaction())
        db().rollbackTransaction();
    db().setChangeClocksEnabled(false);
    db().close();
    m_dir.reset();
}

void TestDbManager::opensWithForeignKeysAndWal()
{
    QVERIFY(db().isOpen());
    QCOMPARE(db().databasePath(), QDir(m_dir->path()).filePath(QStringLiteral("cache.db")));
    QVERIFY(QFile::exists(db().databasePath()));
    // SQLite keeps foreign_keys, busy_timeout and synchronous per connection, not in the file.
    // They have to be read through the manager's own connection; a second connection to the same
    // file would show its own settings.
    QCOMPARE(scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 5000);
    QCOMPARE(scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 1);  // NORMAL
}

void TestDbManager::initializeFailsWhenFolderCannotBeCreated()
{
    // A plain file where a folder is needed.
    const QString blocker = QDir(m_dir->path()).filePath(QStringLiteral("blocker"));
    // A file in the path makes creating the folder fail whatever rights the user has, so the test
    // does not depend on permissions.
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = blocker + QStringLiteral("/sub");

    // The database opened by init is still open at this point. The failure is not a no-op: the
    // manager ends up closed instead of staying on the former file, unlike the initialize refused
    // inside a transaction in generationRisesAtInitializeAndClose.
    QVERIFY(!db().initialize(QStringLiteral("cache.db"), folder));
    QCOMPARE(db().lastError(), QStringLiteral("无法创建数据目录: ") + folder);
    QVERIFY(!db().isOpen());

    // Missing parents are created.
    const QString nested = QDir(m_dir->path()).filePath(QStringLiteral("a/b/c"));
    QVERIFY(db().initialize(QStringLiteral("cache.db"), nested));
    QVERIFY(QFile::exists(QDir(nested).filePath(QStringLiteral("cache.db"))));
}

void TestDbManager::versionTableGetsRowZero()
{
    // A new file already holds the row for version 0, so version 0 means one row and not an empty
    // table.
    QCOMPARE(rowCount(QStringLiteral("schema_version")), 1);
    QCOMPARE(db().schemaVersion(), 0);
    // Opening the same file again keeps the one row.
    QVERIFY(db().initialize(QStringLiteral("cache.db"), m_dir->path()));
    QCOMPARE(rowCount(QStringLiteral("schema_version")), 1);
}

void TestDbManager::executeStatementRefusedOutsideTransaction()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    QSignalSpy errors(&db(), &QuorDBManager::error);

    // The refusal is silent: the call returns false and writes nothing, but emits no error signal,
    // unlike the failing SQL in errorEmittedAfterUnlock.
    QVERIFY(!db().executeStatement(QStringLiteral("INSERT INTO t (v) VALUES (:v)"), {{QStringLiteral("v"), 1}}));
    QCOMPARE(rowCount(QStringLiteral("t")), 0);
    QCOMPARE(errors.count(), 0);

    QVERIFY(db().beginTransaction());
    QVERIFY(db().executeStatement(QStringLiteral("INSERT INTO t (v) VALUES (:v)"), {{QStringLiteral("v"), 2}}));
    QVERIFY(db().commitTransaction());
    QCOMPARE(scalar(QStringLiteral("SELECT v FROM t")).toInt(), 2);
}

void TestDbManager::executeInTransactionRollsBackItsOwnFailure()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE t (v INTEGER NOT NULL UNIQUE)")));
    QSignalSpy committed(&db(), &QuorDBManager::transactionCommitted);

    QVERIFY(db().executeInTransaction(QStringLiteral("INSERT INTO t (v) VALUES (:v)"), {{QStringLiteral("v"), 1}}));
    QCOMPARE(committed.count(), 1);
    // The same value again breaks the UNIQUE constraint. The call has to roll back the transaction
    // it began, or the begin further down would be refused as nested.
    QVERIFY(!db().executeInTransaction(QStringLiteral("INSERT INTO t (v) VALUES (:v)"), {{QStringLiteral("v"), 1}}));
    QCOMPARE(committed.count(), 1);
    QVERIFY(!db().isInTransaction());
    QVERIFY(db().lastError().startsWith(QStringLiteral("查询执行失败: ")));
    // The message ends with the statement as it was passed in, with the placeholder :v and not the
    // bound value.
    QVERIFY(db().lastError().endsWith(QStringLiteral(" SQL: INSERT INTO t (v) VALUES (:v)")));

    // Inside an open transaction it joins it and commits nothing itself.
    QVERIFY(db().beginTransaction());
    QVERIFY(db().executeInTransaction(QStringLiteral("INSERT INTO t (v) VALUES (:v)"), {{QStringLiteral("v"), 2}}));
    QCOMPARE(committed.count(), 1);
    QVERIFY(db().rollbackTransaction());
    // Only the 1 from the first insert is left. The 2 was accepted but went with the caller's
    // rollback.
    QCOMPARE(rowCount(QStringLiteral("t")), 1);
}

void TestDbManager::writeStatementsRunAgainWithFreshValues()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE w (a INTEGER NOT NULL UNIQUE, b TEXT)")));
    const QString insert = QStringLiteral("INSERT INTO w (a, b) VALUES (:a, :b)");
    // COALESCE turns an SQL NULL into the text NULL, so a row without a value can be told from a
    // missing row, for which scalar gives an empty string.
    const auto row = [](int a) {
        return scalar(QStringLiteral("SELECT COALESCE(b, 'NULL') FROM w WHERE a = %1").arg(a)).toString();
    };
    // The same text again and again, as the pulls and the push pass run it.
    for (int i = 1; i <= 3; ++i)
        QVERIFY(db().executeInTransaction(insert, {{QStringLiteral("a"), i},
                                                   {QStringLiteral("b"), QStringLiteral("row %1").arg(i)}}));
    QCOMPARE(row(1), QStringLiteral("row 1"));
    QCOMPARE(row(3), QStringLiteral("row 3"));
    // A value left out is NULL, not the one of the run before.
    QVERIFY(db().executeInTransaction(insert, {{QStringLiteral("a"), 4}}));
    QCOMPARE(row(4), QStringLiteral("NULL"));
    // A run that fails leaves the next one unharmed.
    QVERIFY(!db().executeInTransaction(insert, {{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("x")}}));
    QVERIFY(db().executeInTransaction(insert, {{QStringLiteral("a"), 5}, {QStringLiteral("b"), QStringLiteral("row 5")}}));
    QCOMPARE(row(5), QStringLiteral("row 5"));
    // Inside a transaction of the caller's, and across a change of the
    // table.
    QVERIFY(db().beginTransaction());
    QVERIFY(db().executeStatement(insert, {{QStringLiteral("a"), 6}, {QStringLiteral("b"), QStringLiteral("row 6")}}));
    QVERIFY(db().commitTransaction());
    // Changes the schema under a statement that has already run several times. The insert names
    // only a and b, so row 7 must come out with the default of the new column.
    QVERIFY(db().execute(QStringLiteral("ALTER TABLE w ADD COLUMN c TEXT DEFAULT 'c'")));
    QVERIFY(db().executeInTransaction(insert, {{QStringLiteral("a"), 7}, {QStringLiteral("b"), QStringLiteral("row 7")}}));
    QCOMPARE(scalar(QStringLiteral("SELECT c FROM w WHERE a = 7")).toString(), QStringLiteral("c"));
    // Three rows from the loop, then 4, 5, 6 and 7 make seven; the refused second insert of 1
    // added none.
    QCOMPARE(rowCount(QStringLiteral("w")), 7);

    // On a connection opened again.
    db().close();
    // The same file is opened again, so table w and its rows are still there, but a statement
    // belongs to the connection it was prepared on and has to be prepared anew.
    QVERIFY(db().initialize(QStringLiteral("cache.db"), m_dir->path()));
    QVERIFY(db().executeInTransaction(insert, {{QStringLiteral("a"), 8}, {QStringLiteral("b"), QStringLiteral("row 8")}}));
    QCOMPARE(row(8), QStringLiteral("row 8"));
    // The table can still be dropped with the statement kept.
    QVERIFY(db().execute(QStringLiteral("DROP TABLE w")));
    QVERIFY(!db().executeInTransaction(insert, {{QStringLiteral("a"), 9}}));
}

void TestDbManager::keptReadsRunAgainWithFreshValues()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE k (a INTEGER PRIMARY KEY, b TEXT)")));
    QVERIFY(db().executeInTransaction(QStringLiteral("INSERT INTO k (a, b) VALUES (1, 'one'), (2, 'two')")));
    // The >= with ORDER BY lets one text serve as a lookup of a single value and as a read over
    // several rows, which the overlapping reads below need.
    const QString select = QStringLiteral("SELECT b FROM k WHERE a >= :a ORDER BY a");
    // The query is a local, so each call gives up its read on return, even with rows left unread.
    // That lets the next call run the same text from its start.
    const auto first = [&](int a) {
        quordb::KeptQuery query = db().executeKeptQuery(select, {{QStringLiteral("a"), a}});
        return query.isActive() && query.next() ? query.value(0).toString() : QStringLiteral("(none)");
    };
    QCOMPARE(first(1), QStringLiteral("one"));
    // New values bound, and rows written since, are seen.
    QCOMPARE(first(2), QStringLiteral("two"));
    QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE k SET b = 'ONE' WHERE a = 1")));
    QCOMPARE(first(1), QStringLiteral("ONE"));
    QVERIFY(db().beginTransaction());
    QVERIFY(db().executeStatement(QStringLiteral("INSERT INTO k (a, b) VALUES (3, 'three')")));
    // The row is not committed yet; it is visible because the read runs on the connection that
    // wrote it. After the rollback the same read finds nothing.
    QCOMPARE(first(3), QStringLiteral("three"));
    QVERIFY(db().rollbackTransaction());
    QCOMPARE(first(3), QStringLiteral("(none)"));

    // A read of the same text while the first is still being read gets a
    // statement of its own: neither disturbs the other.
    quordb::KeptQuery outer = db().executeKeptQuery(select, {{QStringLiteral("a"), 1}});
    QVERIFY(outer.next());
    QCOMPARE(outer.value(0).toString(), QStringLiteral("ONE"));
    // Runs in the middle of the outer read with another value. Had both shared one statement, this
    // would have rebound and restarted it, and the outer read would not go on to 'two' and then
    // end.
    QCOMPARE(first(2), QStringLiteral("two"));
    QVERIFY(outer.next());
    QCOMPARE(outer.value(0).toString(), QStringLiteral("two"));
    QVERIFY(!outer.next());
    // Moved, the read goes on where it was.
    quordb::KeptQuery moved = db().executeKeptQuery(select, {{QStringLiteral("a"), 1}});
    QVERIFY(moved.next());
    quordb::KeptQuery taken = std::move(moved);
    QVERIFY(taken.next());
    // The second row proves that the position moved along with the object; a read started over
    // would give 'ONE' here.
    QCOMPARE(taken.value(0).toString(), QStringLiteral("two"));
}

void TestDbManager::keptReadStartsAfreshAfterAFailure()
{
    const QString select = QStringLiteral("SELECT v FROM gone WHERE v = :v");
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE gone (v INTEGER)")));
    QVERIFY(db().executeInTransaction(QStringLiteral("INSERT INTO gone (v) VALUES (7)")));
    {
        // The inner scope matters: the query has to be gone before the table is dropped, because
        // SQLite does not drop a table that is being read.
        quordb::KeptQuery query = db().executeKeptQuery(select, {{QStringLiteral("v"), 7}});
        QVERIFY(query.next());
    }
    QVERIFY(db().execute(QStringLiteral("DROP TABLE gone")));
    {
        quordb::KeptQuery query = db().executeKeptQuery(select, {{QStringLiteral("v"), 7}});
        // Either form of failure is accepted, an inactive query or an active one carrying an
        // error. What is fixed is that no row comes back.
        QVERIFY(!query.isActive() || query.lastError().isValid());
        QVERIFY(!query.next());
    }
    // The table back with other rows: the read runs again and sees them.
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE gone (v INTEGER, w TEXT)")));
    QVERIFY(db().executeInTransaction(QStringLiteral("INSERT INTO gone (v, w) VALUES (7, 'x')")));
    quordb::KeptQuery query = db().executeKeptQuery(select, {{QStringLiteral("v"), 7}});
    // The same text failed just before, so this shows that neither the old error nor the old table
    // layout sticks to it. The new table has an extra column on purpose.
    QVERIFY2(query.isActive() && !query.lastError().isValid(), qPrintable(query.lastError().text()));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 7);
    // A text that does not compile fails each time, and keeps nothing.
    for (int i = 0; i < 2; ++i) {
        quordb::KeptQuery broken = db().executeKeptQuery(QStringLiteral("SELECT FROM WHERE"));
        QVERIFY(!broken.isActive());
        QVERIFY(!broken.next());
    }
}

void TestDbManager::keptReadsDoNotOutliveTheConnection()
{
    const QString select = QStringLiteral("SELECT name FROM which");
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE which (name TEXT)")));
    QVERIFY(db().executeInTransaction(QStringLiteral("INSERT INTO which (name) VALUES ('first')")));
    {
        quordb::KeptQuery query = db().executeKeptQuery(select);
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("first"));
    }
    // Another cache file opened: the read answers from it.
    db().close();
    // A different file name gives an empty database, so the table is created again under the same
    // name. Only the stored value, first or second, tells which file answered.
    QVERIFY(db().initialize(QStringLiteral("other.db"), m_dir->path()));
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE which (name TEXT)")));
    QVERIFY(db().executeInTransaction(QStringLiteral("INSERT INTO which (name) VALUES ('second')")));
    {
        quordb::KeptQuery query = db().executeKeptQuery(select);
        QVERIFY2(query.isActive(), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("second"));
    }
    // Closed, the read fails like every statement.
    db().close();
    // With no connection the caller still gets an object it can question, which is inactive and
    // yields no row.
    quordb::KeptQuery query = db().executeKeptQuery(select);
    QVERIFY(!query.isActive());
    QVERIFY(!query.next());
    QVERIFY(db().initialize(QStringLiteral("cache.db"), m_dir->path()));
}

void TestDbManager::nestedBeginIsRefused()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    // With nothing open, both ways of ending a transaction return false.
    QVERIFY(!db().rollbackTransaction());
    QVERIFY(!db().commitTransaction());

    QVERIFY(db().beginTransaction());
    QVERIFY(db().executeStatement(QStringLiteral("INSERT INTO t (v) VALUES (1)")));
    QVERIFY(!db().beginTransaction());
    // The open transaction is untouched by the refused begin.
    QVERIFY(db().isInTransaction());
    QVERIFY(db().executeStatement(QStringLiteral("INSERT INTO t (v) VALUES (2)")));
    QVERIFY(db().commitTransaction());
    QCOMPARE(rowCount(QStringLiteral("t")), 2);
}

void TestDbManager::guardRunsCallbacksOnlyAfterCommit()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    QStringList calls;
    {
        // The constructor begins the transaction, so the statements below run through the manager
        // without a begin of their own.
        QuorDBTransactionGuard guard;
        QVERIFY(guard.isActive());
        QVERIFY(db().executeStatement(QStringLiteral("INSERT INTO t (v) VALUES (1)")));
        // The text written by this callback carries two checks: "first" appears only if the
        // transaction had ended when it ran, and its place in the list shows that callbacks run in
        // the order they were added.
        QVERIFY(guard.addAfterCommit([&] {
            // Runs after the commit: the transaction is over and the row is visible.
            calls << (db().isInTransaction() ? QStringLiteral("inside") : QStringLiteral("first"));
        }));
        QVERIFY(guard.addAfterCommit([&] { calls << QStringLiteral("second"); }));
        // An empty function is refused when it is added, so it never reaches the commit.
        QVERIFY(!guard.addAfterCommit({}));
        QVERIFY(calls.isEmpty());
        QVERIFY(guard.commit());
        QCOMPARE(calls, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QVERIFY(!guard.isActive());
        // A guard commits once. The second call returns false and does not run the callbacks
        // again, which the count of two below confirms.
        QVERIFY(!guard.commit());
    }
    QCOMPARE(calls.size(), 2);
    {
        QuorDBTransactionGuard guard;
        QVERIFY(db().executeStatement(QStringLiteral("INSERT INTO t (v) VALUES (2)")));
        QVERIFY(guard.addAfterCommit([&] { calls << QStringLiteral("never"); }));
        // Left without commit: rolled back, callback dropped.
    }
    // The destructor has rolled back by now. Row 2 is gone, so the count stays at the one row from
    // the first guard.
    QVERIFY(!db().isInTransaction());
    QCOMPARE(calls.size(), 2);
    QCOMPARE(rowCount(QStringLiteral("t")), 1);
}

void TestDbManager::guardDropsCallbacksWhenCommitFails()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    // With the change clocks on, the manager writes a token into this table at begin and clears it
    // at commit. The CHECK limits the table to a single row with id 1.
    QVERIFY(db().execute(QStringLiteral(
        "CREATE TABLE local_change_transaction(id INTEGER PRIMARY KEY CHECK(id=1), token TEXT NOT NULL DEFAULT '')")));
    QVERIFY(db().execute(QStringLiteral("INSERT INTO local_change_transaction(id) VALUES(1)")));
    // Must come after the token row exists, since a begin with the clocks on is refused without
    // it, as changeClockTokens shows.
    db().setChangeClocksEnabled(true);

    bool called = false;
    QuorDBTransactionGuard guard;
    QVERIFY(guard.isActive());
    QVERIFY(db().executeStatement(QStringLiteral("INSERT INTO t (v) VALUES (1)")));
    // Without its token row the commit cannot reset the token.
    QVERIFY(db().executeStatement(QStringLiteral("DELETE FROM local_change_transaction")));
    QVERIFY(guard.addAfterCommit([&] { called = true; }));
    QVERIFY(!guard.commit());
    QVERIFY(!called);
    QVERIFY(!guard.isActive());
    QVERIFY(!db().isInTransaction());
    db().setChangeClocksEnabled(false);
    // The failed commit must end in a rollback and not leave the transaction open. Both changes
    // made under the guard are undone: the insert into t, and the delete, so the token row is
    // back.
    QCOMPARE(rowCount(QStringLiteral("t")), 0);
    QCOMPARE(rowCount(QStringLiteral("local_change_transaction")), 1);
}

void TestDbManager::guardOfOpenTransactionIsInactive()
{
    QVERIFY(db().beginTransaction());
    // The constructor's begin is refused because a transaction is already open, and the guard
    // stays inactive for its whole life.
    QuorDBTransactionGuard guard;
    QVERIFY(!guard.isActive());
    QVERIFY(!guard.addAfterCommit([] {}));
    QVERIFY(!guard.commit());
    guard.rollback();
    // The outer transaction is not the guard's to end.
    QVERIFY(db().isInTransaction());
    QVERIFY(db().commitTransaction());
}

void TestDbManager::transactionCommittedEmittedAfterUnlock()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    // Holds the number of rows seen at each signal, so {1, 2} checks how often it was emitted and
    // also that the new row could already be read each time.
    QList<qint64> seen;
    // A direct receiver that calls back into the manager would deadlock on
    // the non-recursive mutex if the signal came while it was held.
    const auto connection = connect(&db(), &QuorDBManager::transactionCommitted, this,
                                    [&] { seen << rowCount(QStringLiteral("t")); }, Qt::DirectConnection);

    QVERIFY(db().executeInTransaction(QStringLiteral("INSERT INTO t (v) VALUES (1)")));
    QVERIFY(db().beginTransaction());
    QVERIFY(db().executeStatement(QStringLiteral("INSERT INTO t (v) VALUES (2)")));
    // Still one entry: a statement inside an open transaction emits nothing, only the commit does.
    // The empty transaction rolled back further down must add no entry either.
    QVERIFY(seen.size() == 1);
    QVERIFY(db().commitTransaction());
    QVERIFY(db().beginTransaction());
    QVERIFY(db().rollbackTransaction());
    // The receiver writes to a local by reference, so it is detached before that local goes out of
    // scope.
    disconnect(connection);
    QCOMPARE(seen, (QList<qint64>{1, 2}));
}

void TestDbManager::errorEmittedAfterUnlock()
{
    QStringList received;
    bool managerUsable = false;
    const auto connection = connect(
        &db(), &QuorDBManager::error, this,
        [&](const QString& text) {
            received << text;
            // Checks two things from inside the handler: the manager accepts a statement, which
            // needs its mutex to be free, and a statement that succeeds does not wipe the last
            // error.
            managerUsable = db().execute(QStringLiteral("SELECT 1")) && db().lastError() == text;
        },
        Qt::DirectConnection);

    QSqlQuery query = db().executeQuery(QStringLiteral("SELECT * FROM no_such_table"));
    disconnect(connection);
    QVERIFY(!query.isActive());
    QCOMPARE(received.size(), 1);
    // SQLite looks up tables when it compiles a statement, so a missing one is reported as a
    // failed preparation. The constraint error in executeInTransactionRollsBackItsOwnFailure comes
    // later, during execution, and has another prefix.
    QVERIFY(received.first().startsWith(QStringLiteral("SQL语句准备失败: ")));
    QVERIFY(received.first().endsWith(QStringLiteral(" SQL: SELECT * FROM no_such_table")));
    QVERIFY(managerUsable);
}

void TestDbManager::generationRisesAtInitializeAndClose()
{
    // The counter belongs to the singleton and keeps rising across tests, so only differences from
    // this starting value can be compared.
    const quint64 start = db().databaseGeneration();
    db().close();
    QCOMPARE(db().databaseGeneration(), start + 1);
    QVERIFY(!db().isOpen());
    QVERIFY(db().initialize(QStringLiteral("cache.db"), m_dir->path()));
    QCOMPARE(db().databaseGeneration(), start + 2);
    QVERIFY(db().initialize(QStringLiteral("other.db"), m_dir->path()));
    // Switching files with one initialize on an open database counts once, not once for a close
    // and once for an open: close gives start + 1, reopening start + 2, the switch start + 3.
    QCOMPARE(db().databaseGeneration(), start + 3);

    // Refused initialisations change nothing.
    QVERIFY(db().beginTransaction());
    QVERIFY(!db().initialize(QStringLiteral("cache.db"), m_dir->path()));
    QCOMPARE(db().databaseGeneration(), start + 3);
    QVERIFY(db().rollbackTransaction());
}

void TestDbManager::foreignThreadIsRefused()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    const quint64 generation = db().databaseGeneration();
    // The flags start with the opposite of what is expected, so a call that never ran cannot pass
    // for one that was refused.
    bool queryActive = true;
    QString errorText;
    bool began = true;
    bool initialized = true;
    bool executed = true;
    runOnForeignThread([&] {
        QSqlQuery query = db().executeQuery(QStringLiteral("SELECT COUNT(*) FROM t"));
        queryActive = query.isActive();
        // Read on the foreign thread right after the refused query, before the calls below can
        // replace it. The message speaks of an invalid or unopened connection although the
        // database is open for its owner.
        errorText = db().lastError();
        executed = db().execute(QStringLiteral("INSERT INTO t (v) VALUES (1)"));
        began = db().beginTransaction();
        initialized = db().initialize(QStringLiteral("cache.db"), QString());
        db().close();
    });
    QVERIFY(!queryActive);
    QCOMPARE(errorText, QStringLiteral("数据库连接无效或未打开"));
    QVERIFY(!executed);
    QVERIFY(!began);
    QVERIFY(!initialized);
    // close from the foreign thread was ignored.
    QVERIFY(db().isOpen());
    QCOMPARE(db().databaseGeneration(), generation);
    QVERIFY(!db().isInTransaction());
    // The insert tried on the foreign thread left no row behind.
    QCOMPARE(rowCount(QStringLiteral("t")), 0);
}

void TestDbManager::ensureColumnRejects_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typeSql");
    QTest::addColumn<QString>("defaultSql");
    QTest::addColumn<bool>("notNull");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("signalled");

    // Shared by the rows with a bad name. Each of them has a usable type and default, so the name
    // alone can be the cause of the refusal.
    const QString unsafe = QStringLiteral("ensureColumn: unsafe table/column identifier");
    QTest::newRow("table with space") << "t; DROP TABLE t" << "c" << "TEXT" << "''" << true << unsafe << true;
    QTest::newRow("column with quote") << "t" << "c'" << "TEXT" << "''" << true << unsafe << true;
    QTest::newRow("column starting with digit") << "t" << "1c" << "TEXT" << "''" << true << unsafe << true;
    QTest::newRow("empty table") << "" << "c" << "TEXT" << "''" << true << unsafe << true;
    // Two spaces, and the single space used as default in the next row, check that text made only
    // of blanks counts as empty.
    QTest::newRow("blank type") << "t" << "c" << "  " << "''" << true
                                << QStringLiteral("ensureColumn: typeSql is empty") << true;
    QTest::newRow("not null without default")
        << "t" << "c" << "TEXT" << " " << true
        << QStringLiteral("ensureColumn: NOT NULL column requires a non-empty defaultSql (SQLite cannot ADD NOT NULL "
                          "with NULL default on existing rows)")
        << true;
}

void TestDbManager::ensureColumnRejects()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, typeSql);
    QFETCH(QString, defaultSql);
    QFETCH(bool, notNull);
    QFETCH(QString, message);
    QFETCH(bool, signalled);

    // Table t really exists, since for a missing table ensureColumn returns true, as
    // ensureColumnAddsOnce shows. Each data row gets a new database from init, so the create does
    // not clash with the row before.
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE t (id TEXT)")));
    QSignalSpy errors(&db(), &QuorDBManager::error);
    // Starts as true to show that the call writes false here even when it refuses.
    bool added = true;
    QVERIFY(!db().ensureColumn(table, column, typeSql, defaultSql, notNull, QString(), &added));
    QVERIFY(!added);
    QCOMPARE(db().lastError(), message);
    QCOMPARE(errors.count(), signalled ? 1 : 0);
    // Still only the id column, so the refusal came before the table was altered.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('t')")).toInt(), 1);
}

void TestDbManager::ensureColumnAddsOnce()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE Patients (id TEXT)")));
    QVERIFY(db().execute(QStringLiteral("INSERT INTO Patients (id) VALUES ('p1')")));

    bool added = true;
    // A missing table is not an error: the call succeeds and reports through added that nothing
    // was changed.
    QVERIFY(db().ensureColumn(QStringLiteral("no_such_table"), QStringLiteral("c"), QStringLiteral("TEXT"),
                              QStringLiteral("''"), true, QString(), &added));
    QVERIFY(!added);

    // The table is found without regard to case; the backfill runs once.
    QVERIFY(db().ensureColumn(QStringLiteral("patients"), QStringLiteral("last_activity_at"), QStringLiteral("TEXT"),
                              quordb::epochDefaultSql(), true,
                              QStringLiteral("UPDATE Patients SET last_activity_at = 'filled'"), &added));
    QVERIFY(added);
    // Row p1 existed before the column, so the backfill replaced the default it was given.
    QCOMPARE(scalar(QStringLiteral("SELECT last_activity_at FROM Patients")).toString(), QStringLiteral("filled"));
    QVERIFY(db().hasColumn(QStringLiteral("PATIENTS"), QStringLiteral("LAST_ACTIVITY_AT")));

    // A row inserted afterwards takes the column default, because the backfill touched only the
    // rows present when the column was added.
    QVERIFY(db().execute(QStringLiteral("INSERT INTO Patients (id) VALUES ('p2')")));
    QCOMPARE(scalar(QStringLiteral("SELECT last_activity_at FROM Patients WHERE id = 'p2'")).toString(),
             QStringLiteral("1970-01-01 00:00:00"));

    // The backfill passed here would rewrite every id. That no row has the id x proves it is
    // skipped when the column already exists, so repeating the call does not alter data.
    QVERIFY(db().ensureColumn(QStringLiteral("patients"), QStringLiteral("last_activity_at"), QStringLiteral("TEXT"),
                              quordb::epochDefaultSql(), true, QStringLiteral("UPDATE Patients SET id = 'x'"),
                              &added));
    QVERIFY(!added);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Patients WHERE id = 'x'")).toInt(), 0);

    // Inside the caller's transaction the column goes with a rollback.
    QVERIFY(db().beginTransaction());
    // A column that may be NULL needs no default, so the empty default that is refused with
    // notNull is accepted here.
    QVERIFY(db().ensureColumn(QStringLiteral("patients"), QStringLiteral("notes"), QStringLiteral("TEXT"), QString(),
                              false, QString(), &added));
    QVERIFY(added);
    QVERIFY(db().rollbackTransaction());
    QVERIFY(!db().hasColumn(QStringLiteral("patients"), QStringLiteral("notes")));
}

void TestDbManager::changeClockTokens()
{
    QVERIFY(db().execute(QStringLiteral(
        "CREATE TABLE local_change_transaction(id INTEGER PRIMARY KEY CHECK(id=1), token TEXT NOT NULL DEFAULT '')")));
    QVERIFY(db().execute(QStringLiteral("INSERT INTO local_change_transaction(id) VALUES(1)")));
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    const QString tokenSql = QStringLiteral("SELECT token FROM local_change_transaction WHERE id=1");

    // Off: transactions carry no token.
    QVERIFY(db().beginTransaction());
    QCOMPARE(scalar(tokenSql).toString(), QString());
    QVERIFY(db().commitTransaction());

    db().setChangeClocksEnabled(true);
    QVERIFY(db().beginTransaction());
    const QString first = scalar(tokenSql).toString();
    QCOMPARE(first.size(), 36);
    QVERIFY(db().commitTransaction());
    // The commit empties the token again, so it is set only while a transaction is open. A
    // rollback has the same effect, as the check further down shows.
    QCOMPARE(scalar(tokenSql).toString(), QString());

    QVERIFY(db().beginTransaction());
    QVERIFY(scalar(tokenSql).toString() != first);
    QVERIFY(db().rollbackTransaction());
    QCOMPARE(scalar(tokenSql).toString(), QString());

    // Without the token row the begin is rolled back and refused.
    QVERIFY(db().execute(QStringLiteral("DELETE FROM local_change_transaction")));
    QVERIFY(!db().beginTransaction());
    QVERIFY(!db().isInTransaction());
    // A plain write still works, so the refused begin left no half-open transaction behind.
    QVERIFY(db().execute(QStringLiteral("INSERT INTO t (v) VALUES (1)")));

    // Closing turns the clocks off.
    db().close();
    QVERIFY(!db().changeClocksEnabled());
}

void TestDbManager::changeClockRevisions()
{
    QVERIFY(db().execute(QStringLiteral(
        "CREATE TABLE local_change_clock(entity_type TEXT PRIMARY KEY, revision INTEGER NOT NULL DEFAULT 0, "
        "last_transaction TEXT NOT NULL DEFAULT '')")));
    QVERIFY(db().execute(QStringLiteral(
        "CREATE TABLE local_change_transaction(id INTEGER PRIMARY KEY CHECK(id=1), token TEXT NOT NULL DEFAULT '')")));
    QVERIFY(db().execute(QStringLiteral("INSERT INTO local_change_transaction(id) VALUES(1)")));

    // The entry serves as a marker: it must survive each refused call, and it must be gone after
    // the successful one, which replaces the map and does not merge into it.
    const QMap<QString, qint64> untouched{{QStringLiteral("keep"), 9}};
    QMap<QString, qint64> revisions = untouched;
    QVERIFY(!db().changeClockRevisions(revisions));  // clocks not enabled
    db().setChangeClocksEnabled(true);
    QVERIFY(!db().changeClockRevisions(revisions));  // empty table
    QCOMPARE(revisions, untouched);

    // Written with the clocks on, so the token row made above is needed for this transaction to
    // begin.
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "INSERT INTO local_change_clock(entity_type, revision) VALUES ('patients', 3), ('exams', 5)")));
    QVERIFY(db().beginTransaction());
    QVERIFY(!db().changeClockRevisions(revisions));  // inside a transaction
    QVERIFY(db().commitTransaction());
    QCOMPARE(revisions, untouched);

    QVERIFY(db().changeClockRevisions(revisions));
    QCOMPARE(revisions, (QMap<QString, qint64>{{QStringLiteral("patients"), 3}, {QStringLiteral("exams"), 5}}));
}

void TestDbManager::migrationsRunInOrderAndStopAtFailure()
{
    QSignalSpy completed(&db(), &QuorDBManager::migrationCompleted);
    // Refused are version 0, a migration without a function and, further down, a version that is
    // already registered.
    QVERIFY(!db().addMigration(0, [] { return true; }, QStringLiteral("zero")));
    QVERIFY(!db().addMigration(1, {}, QStringLiteral("empty")));
    // Version 2 is added before 1 on purpose; the list below comes back sorted by version. The
    // function can use executeStatement, which is refused outside a transaction, so the migration
    // runs inside one.
    QVERIFY(db().addMigration(2, [] { return db().executeStatement(QStringLiteral("CREATE TABLE two (v)")); },
                              QStringLiteral("two")));
    QVERIFY(db().addMigration(1, [] { return db().executeStatement(QStringLiteral("CREATE TABLE one (v)")); },
                              QStringLiteral("one")));
    QVERIFY(!db().addMigration(1, [] { return true; }, QStringLiteral("again")));
    bool refusedWhileMigrating = false;
    QVERIFY(db().addMigration(3,
                              [&] {
                                  refusedWhileMigrating = !db().addMigration(9, [] { return true; }, QString());
                                  // The table is created before the function reports failure, so
                                  // its absence at the end shows that the work of a failed
                                  // migration is rolled back.
                                  db().executeStatement(QStringLiteral("CREATE TABLE three (v)"));
                                  return false;
                              },
                              QStringLiteral("three")));
    QCOMPARE(db().registeredMigrations(),
             (QList<QPair<int, QString>>{{1, QStringLiteral("one")}, {2, QStringLiteral("two")},
                                         {3, QStringLiteral("three")}}));

    // A target with no migration is refused before anything runs, hence no completion signal.
    QVERIFY(!db().runMigrations(4));  // above the last registered
    QCOMPARE(completed.count(), 0);
    QVERIFY(!db().runAllMigrations());
    QVERIFY(refusedWhileMigrating);
    // One signal for each migration that was tried: 1 and 2 with true, 3 with false. The version
    // stays at 2, the last one that succeeded.
    QCOMPARE(completed.count(), 3);
    QCOMPARE(completed.at(1), (QVariantList{2, true}));
    QCOMPARE(completed.at(2), (QVariantList{3, false}));
    QCOMPARE(db().schemaVersion(), 2);
    QVERIFY(db().hasColumn(QStringLiteral("two"), QStringLiteral("v")));
    QVERIFY(!db().hasColumn(QStringLiteral("three"), QStringLiteral("v")));

    // initialize discards the registered list.
    QVERIFY(db().initialize(QStringLiteral("cache.db"), m_dir->path()));
    QVERIFY(db().registeredMigrations().isEmpty());
    // The version is stored in the file, so it outlives the registered list.
    QCOMPARE(db().schemaVersion(), 2);
}

void TestDbManager::schemaVersionWithGapIsInvalid()
{
    // Together with the row 0 written when the file was opened, the table holds 0, 1 and 3.
    // Version 2 is missing, so the version reads as -1 and not as 3.
    QVERIFY(db().execute(QStringLiteral("INSERT INTO schema_version (version, applied_at) VALUES (1, 'x'), (3, 'y')")));
    QCOMPARE(db().schemaVersion(), -1);
    bool ran = false;
    // Would set the flag and report success if it were called. A version of -1 has to stop the run
    // before the first migration.
    QVERIFY(db().addMigration(1, [&] { return ran = true; }, QStringLiteral("one")));
    QVERIFY(!db().runAllMigrations());
    QVERIFY(!ran);
}

void TestDbManager::fullDiskRollbackIsNoticed()
{
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE records (id TEXT, body BLOB)")));
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE registry (local_id TEXT, payload BLOB)")));
    // The disk is full: the file may not grow by a single page. Small rows
    // still fit into the pages the tables already have.
    const int pages = scalar(QStringLiteral("PRAGMA page_count")).toInt();
    QVERIFY(pages > 0);
    QCOMPARE(scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)).toInt(), pages);
    // 65536 bytes, too much for the room left in the pages of these small tables, so such a write
    // needs new pages.
    const int big = 64 * 1024;

    {
        // A transaction whose big write hits the full disk: SQLite rolls the
        // whole transaction back by itself.
        QuorDBTransactionGuard guard;
        QVERIFY(guard.isActive());
        QVERIFY(db().executeStatement(QStringLiteral("INSERT INTO registry (local_id) VALUES ('a')")));
        QVERIFY(!db().executeStatement(QStringLiteral("INSERT INTO records (id, body) VALUES ('a', zeroblob(:n))"),
                                       {{QStringLiteral("n"), big}}));
        QVERIFY(db().lastError().contains(QStringLiteral("full")));
        // Whatever the caller still runs belongs to that transaction: it must
        // not commit on its own, one statement at a time.
        QVERIFY(!db().executeStatement(QStringLiteral("INSERT INTO records (id) VALUES ('b')")));
        // A call that would normally begin its own transaction is refused as well while the
        // guard's transaction has not been ended through the manager. Otherwise row c would be
        // committed alone.
        QVERIFY(!db().executeInTransaction(QStringLiteral("INSERT INTO records (id) VALUES ('c')")));
        QVERIFY(!guard.commit());
    }
    QVERIFY(!db().isInTransaction());
    // Row a was accepted before the disk filled up and has gone with SQLite's own rollback; b and
    // c were never written.
    QCOMPARE(rowCount(QStringLiteral("records")), 0);
    QCOMPARE(rowCount(QStringLiteral("registry")), 0);

    // The next write begins a transaction of its own again, so its record
    // goes back together with the registry row the full disk refused.
    QVERIFY(!writeRecordWithRegistryRow(QStringLiteral("d"), 0, big));
    QVERIFY(!db().isInTransaction());
    QCOMPARE(rowCount(QStringLiteral("records")), 0);
    QCOMPARE(rowCount(QStringLiteral("registry")), 0);

    // With room again, transactions work as before.
    QVERIFY(db().execute(QStringLiteral("PRAGMA max_page_count = 1000000")));
    QVERIFY(writeRecordWithRegistryRow(QStringLiteral("e"), big, big));
    QVERIFY(db().beginTransaction());
    QVERIFY(db().executeStatement(QStringLiteral("INSERT INTO records (id) VALUES ('f')")));
    QVERIFY(db().rollbackTransaction());
    // group_concat joins the ids of all rows, so a lone e rules out leftovers from the failed
    // attempts and from the rollback of f, which would show as "e,f".
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(id) FROM records")).toString(), QStringLiteral("e"));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(local_id) FROM registry")).toString(), QStringLiteral("e"));
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it is included
// at the end, where the full class is known. Without it the meta-object is undefined at link time.
TESSARA_TEST_MAIN(TestDbManager)
#include "test_db_manager.moc"
