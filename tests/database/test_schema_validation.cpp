/*
 * Checks schema validation, the schema inspection helpers of QuorDBSyncManager and the restore of
 * a quarantined copy, all against real SQLite files. Validation tests open a migrated cache,
 * damage it with plain SQL and compare the verdict, while the inspection tests use small hand-made
 * tables. Restore tests take a snapshot, let the live file move on and then look at which marker
 * tables are left. The database and the sync manager are singletons shared by the tests, so
 * cleanup() has to undo what a test left in them.
 */
#include "CacheFixture.h"

#include "database/SchemaValidation.h"
#include "sync/QuorDBSyncManager.h"

#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace cachefixture;
using quordb::QuorDBSyncManager;

class TestSchemaValidation : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row too, so no row sees the damage done
    // by the one before it.
    void init();
    void cleanup();

    void damagedSchemaFails_data();
    void damagedSchemaFails();
    void triggerComparison_data();
    void triggerComparison();
    void indexInspection_data();
    void indexInspection();
    void foreignKeyInspection();
    void tableInspectionOfMissingTable();
    void clinicalRowCount();
    void restoreNeedsSnapshotFolder();
    void restorePutsSnapshotBack();
    void restoreReportsUndeletableTarget();
    void restoreWithoutInitializerFails();

private:
    // The same folder and name that the tests pass to initialize(), so this is the path of the
    // live file. It dereferences m_dir and can be used only between init() and cleanup().
    QString databasePath() const { return QDir(m_dir->path()).filePath(fileName()); }
    // A snapshot folder holding a copy of a cache that has table `marker`.
    QString makeSnapshot(const QString& marker);

    // Destroying the object deletes the folder together with the database and snapshots in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSchemaValidation::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSchemaValidation::cleanup()
{
    // The restore tests install callbacks that capture their local variables by reference, so a
    // callback must not stay in the singleton after the test has returned.
    QuorDBSyncManager::instance().setCacheInitializer({});
    // Closed before the folder goes, because the database file lies inside it.
    db().close();
    m_dir.reset();
}

// Each row gives the statements to run on a migrated cache, the verdict expected afterwards and a
// warning that must be logged. An empty warning means that the text is not checked, not that the
// log stays silent.
void TestSchemaValidation::damagedSchemaFails_data()
{
    QTest::addColumn<QStringList>("damage");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("warning");

    QTest::newRow("intact") << QStringList{} << true << QString();
    // The table is dropped and built again without operation_log, so it still exists and just the
    // column is absent. The warning has to name both table and column.
    QTest::newRow("missing column")
        << QStringList{QStringLiteral("DROP TABLE system_operation"),
                       QStringLiteral("CREATE TABLE system_operation (id TEXT PRIMARY KEY, operation_type INTEGER NOT "
                                      "NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, is_deleted INTEGER)")}
        << false << QStringLiteral("Schema version does not match column: system_operation operation_log");
    QTest::newRow("missing fixed column")
        << QStringList{QStringLiteral("DROP TABLE local_file_cleanup"),
                       QStringLiteral("CREATE TABLE local_file_cleanup (other TEXT)")}
        << false << QStringLiteral("Schema version does not match column: local_file_cleanup path");
    QTest::newRow("extra column") << QStringList{QStringLiteral("ALTER TABLE system_operation ADD COLUMN extra TEXT")}
                                  << true << QString();
    // Name, columns and condition are as expected and only UNIQUE is gone, so a check by index
    // name would not notice.
    QTest::newRow("favourites index not unique")
        << QStringList{QStringLiteral("DROP INDEX idx_favorites_owner_exam"),
                       QStringLiteral("CREATE INDEX idx_favorites_owner_exam ON favorites(create_by_id, exam_id) WHERE "
                                      "is_deleted=0")}
        << false << QString();
    // Without the WHERE clause deleted favourites would count for uniqueness as well, so this is a
    // different rule although the index is still unique.
    QTest::newRow("favourites index without condition")
        << QStringList{QStringLiteral("DROP INDEX idx_favorites_owner_exam"),
                       QStringLiteral("CREATE UNIQUE INDEX idx_favorites_owner_exam ON favorites(create_by_id, exam_id)")}
        << false << QString();
    QTest::newRow("owner index missing") << QStringList{QStringLiteral("DROP INDEX idx_patient_visibility_owner")}
                                         << false << QString();
    // This row and the next leave the schema itself intact and change stored rows, so validation
    // has to look at data as well as at definitions.
    QTest::newRow("leftover token")
        << QStringList{QStringLiteral("UPDATE local_change_transaction SET token = 'stale'")} << false << QString();
    QTest::newRow("missing clock row")
        << QStringList{QStringLiteral("DELETE FROM local_change_clock WHERE entity_type = 'captures'")} << false
        << QString();
    QTest::newRow("missing trigger") << QStringList{QStringLiteral("DROP TRIGGER trg_change_capture_sessions_delete")}
                                     << false << QString();
    // Unlike the extra column on system_operation above, this one must fail: templates has change
    // triggers, and they were created before the column existed.
    QTest::newRow("tracked table gained a column")
        << QStringList{QStringLiteral("ALTER TABLE templates ADD COLUMN extra TEXT")} << false << QString();
    // Enforcement is off just long enough to insert an exam whose patient does not exist. SQLite
    // does not check existing rows when enforcement returns, so the orphan is still there for
    // validation to find.
    QTest::newRow("foreign key violation")
        << QStringList{QStringLiteral("PRAGMA foreign_keys = OFF"),
                       QStringLiteral("INSERT INTO exams (id, patient_id, device, created_at, updated_at) VALUES "
                                      "('e1', 'nobody', 'M1', 't', 't')"),
                       QStringLiteral("PRAGMA foreign_keys = ON")}
        << false << QString();
    // All tables stay complete; only the record of version 15 is removed, and that alone must make
    // the cache invalid.
    QTest::newRow("older version") << QStringList{QStringLiteral("DELETE FROM schema_version WHERE version = 15")}
                                   << false << QString();
}

void TestSchemaValidation::damagedSchemaFails()
{
    QFETCH(QStringList, damage);
    QFETCH(bool, valid);
    QFETCH(QString, warning);

    QVERIFY(openMigratedCache(m_dir->path()));
    QVERIFY(runAll(damage));
    // ignoreMessage() also works as a check, since the test fails if the message never arrives. It
    // has to be registered before the call that logs it.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QCOMPARE(quordb::validateSchema(), valid);
}

// Every occurrence of "from" in the generated trigger text is replaced by "to" before the trigger
// is stored. White space and letter case must not matter, while any change of meaning must.
void TestSchemaValidation::triggerComparison_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("valid");

    QTest::newRow("white space and case") << QStringLiteral(" BEGIN UPDATE ")
                                          << QStringLiteral("\n  begin\n\tupdate   ") << true;
    QTest::newRow("keyword case") << QStringLiteral("FOR EACH ROW") << QStringLiteral("for Each row") << true;
    QTest::newRow("other clock row") << QStringLiteral("entity_type='templates'")
                                     << QStringLiteral("entity_type='exams'") << false;
    // One digit differs deep in the trigger body, so comparing names or the opening of the
    // statement would not be enough.
    QTest::newRow("counts every statement") << QStringLiteral("THEN 1 ELSE 0") << QStringLiteral("THEN 1 ELSE 1")
                                            << false;
}

void TestSchemaValidation::triggerComparison()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, valid);

    QVERIFY(openMigratedCache(m_dir->path()));
    QString sql = QuorDBSyncManager::changeClockTriggerSql(QStringLiteral("templates"), QStringLiteral("templates"),
                                                           QStringLiteral("update"));
    // Keeps the test honest: if the generated text no longer held this fragment, replace() would
    // change nothing and the rows expecting true would pass without testing anything.
    QVERIFY(sql.contains(from));
    sql.replace(from, to);
    // The edited trigger takes the place of the original one, so it has to be dropped first to
    // free the name.
    QVERIFY(db().execute(QStringLiteral("DROP TRIGGER trg_change_templates_update")));
    QVERIFY(db().execute(sql));
    QCOMPARE(quordb::validateSchema(), valid);
}

void TestSchemaValidation::indexInspection_data()
{
    QTest::addColumn<QString>("ddl");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("matches");

    // The condition is written here with extra spaces and expected below as "b>0", so the first
    // row also shows that spacing is ignored.
    const QString partial = QStringLiteral("CREATE UNIQUE INDEX idx_t ON t(a, b) WHERE  b > 0");
    const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("as expected") << partial << ab << true << QStringLiteral("b>0") << true;
    QTest::newRow("wrong unique flag") << partial << ab << false << QStringLiteral("b>0") << false;
    // An empty expected condition asks for an index without WHERE; it does not mean that any
    // condition will do.
    QTest::newRow("partial where full expected") << partial << ab << true << QString() << false;
    QTest::newRow("other condition") << partial << ab << true << QStringLiteral("b>1") << false;
    // Column order is part of the definition: an index on (a, b) helps a search by a alone, one on
    // (b, a) does not.
    QTest::newRow("columns in other order") << partial << QStringList{QStringLiteral("b"), QStringLiteral("a")} << true
                                            << QStringLiteral("b>0") << false;
    QTest::newRow("full where partial expected")
        << QStringLiteral("CREATE INDEX idx_t ON t(a, b)") << ab << false << QStringLiteral("b>0") << false;
    QTest::newRow("full as expected") << QStringLiteral("CREATE INDEX idx_t ON t(a, b)") << ab << false << QString()
                                      << true;
    // An index on the same columns exists, but under another name, and the lookup goes by name.
    QTest::newRow("missing index") << QStringLiteral("CREATE INDEX idx_other ON t(a, b)") << ab << false << QString()
                                   << false;
}

void TestSchemaValidation::indexInspection()
{
    QFETCH(QString, ddl);
    QFETCH(QStringList, columns);
    QFETCH(bool, unique);
    QFETCH(QString, condition);
    QFETCH(bool, matches);

    QVERIFY(db().initialize(fileName(), m_dir->path()));
    QVERIFY(runAll({QStringLiteral("CREATE TABLE t (a TEXT, b INTEGER)"), ddl}));
    QCOMPARE(QuorDBSyncManager::hasIndex(QStringLiteral("t"), QStringLiteral("idx_t"), columns, unique, condition),
             matches);
}

void TestSchemaValidation::foreignKeyInspection()
{
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    QVERIFY(runAll({QStringLiteral("CREATE TABLE p (id TEXT PRIMARY KEY)"),
                    QStringLiteral("CREATE TABLE c (id TEXT, p_id TEXT REFERENCES p(id) ON DELETE CASCADE)")}));
    QVERIFY(QuorDBSyncManager::hasForeignKey(QStringLiteral("c"), QStringLiteral("p_id"), QStringLiteral("p"),
                                             QStringLiteral("CASCADE")));
    // Same column and parent table as above with another delete action, so the action has to be
    // compared too.
    QVERIFY(!QuorDBSyncManager::hasForeignKey(QStringLiteral("c"), QStringLiteral("p_id"), QStringLiteral("p"),
                                              QStringLiteral("RESTRICT")));
    QVERIFY(!QuorDBSyncManager::hasForeignKey(QStringLiteral("c"), QStringLiteral("id"), QStringLiteral("p"),
                                              QStringLiteral("CASCADE")));
    // The table argument names no table and carries a second statement. The answer must be false,
    // and the check below shows that p was not dropped.
    QVERIFY(!QuorDBSyncManager::hasForeignKey(QStringLiteral("c; DROP TABLE p"), QStringLiteral("p_id"),
                                              QStringLiteral("p"), QStringLiteral("CASCADE")));
    QVERIFY(tableExists(QStringLiteral("p")));
}

void TestSchemaValidation::tableInspectionOfMissingTable()
{
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    QVERIFY(QuorDBSyncManager::tableColumns(QStringLiteral("no_such_table")).isEmpty());
    QVERIFY(QuorDBSyncManager::changeClockTriggerSql(QStringLiteral("no_such_table"), QStringLiteral("no_such_table"),
                                                     QStringLiteral("insert"))
                .isEmpty());
    // A table with nothing but sync_batch_id gets no update trigger either, so that column alone
    // is not enough to build one.
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE only_batch (sync_batch_id INTEGER)")));
    QVERIFY(QuorDBSyncManager::changeClockTriggerSql(QStringLiteral("only_batch"), QStringLiteral("x"),
                                                     QStringLiteral("update"))
                .isEmpty());
}

void TestSchemaValidation::clinicalRowCount()
{
    QVERIFY(openMigratedCache(m_dir->path()));
    QVERIFY(!QuorDBSyncManager::clinicalRowCount());
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "INSERT INTO sync_registry (local_id, entity_type, sync_status) VALUES ('t1', 'templates', 'synced')")));
    // One registry row is enough for a non-zero answer, even one that is already synced.
    QVERIFY(QuorDBSyncManager::clinicalRowCount());
    db().close();
    // A closed database answers like an empty one, so a zero from this call does not prove that
    // the cache has no rows.
    QVERIFY(!QuorDBSyncManager::clinicalRowCount());
}

// Returns an empty string on failure, which the callers check. The live file stays in place,
// closed and with the marker table in it, so a caller must initialize again before using it.
// QFile::copy() does not overwrite, so one call per test is the limit.
QString TestSchemaValidation::makeSnapshot(const QString& marker)
{
    const QString snapshot = QDir(m_dir->path()).filePath(QStringLiteral("quarantine/1_2"));
    QDir().mkpath(snapshot);
    if (!db().initialize(fileName(), m_dir->path()) || !db().execute(QStringLiteral("CREATE TABLE %1 (v)").arg(marker)))
        return QString();
    // Closing the last connection folds the write-ahead log into the file.
    db().close();
    if (!QFile::copy(databasePath(), QDir(snapshot).filePath(fileName())))
        return QString();
    return snapshot;
}

void TestSchemaValidation::restoreNeedsSnapshotFolder()
{
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    QVERIFY(!QuorDBSyncManager::instance().restoreQuarantineSnapshot(databasePath(), QString()));
    // The refusal has to come before the live connection is touched, so the cache stays usable.
    QVERIFY(db().isOpen());
}

void TestSchemaValidation::restorePutsSnapshotBack()
{
    const QString snapshot = makeSnapshot(QStringLiteral("before_reset"));
    QVERIFY(!snapshot.isEmpty());
    // The live cache moved on after the snapshot was taken.
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    // The live file now has both marker tables and the snapshot only before_reset, so it is the
    // absence of after_reset that proves the file was exchanged.
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE after_reset (v)")));

    int initializations = 0;
    // The restore reopens the cache through this callback, and the counter shows that it does so
    // exactly once.
    QuorDBSyncManager::instance().setCacheInitializer([&] {
        ++initializations;
        return db().initialize(fileName(), m_dir->path());
    });
    QVERIFY(QuorDBSyncManager::instance().restoreQuarantineSnapshot(databasePath(), snapshot));
    QCOMPARE(initializations, 1);
    QVERIFY(db().isOpen());
    QVERIFY(tableExists(QStringLiteral("before_reset")));
    QVERIFY(!tableExists(QStringLiteral("after_reset")));
}

void TestSchemaValidation::restoreReportsUndeletableTarget()
{
    const QString snapshot = makeSnapshot(QStringLiteral("before_reset"));
    QVERIFY(!snapshot.isEmpty());
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    QVERIFY(db().execute(QStringLiteral("CREATE TABLE after_reset (v)")));
    // Closing the last connection also removes SQLite's own -shm file, which would be in the way
    // of the folder created next.
    db().close();
    // A companion path that cannot be deleted (a folder with content).
    QVERIFY(QDir().mkpath(databasePath() + QStringLiteral("-shm/inner")));

    int initializations = 0;
    // It would report success, so the false result below comes from the failed deletion and not
    // from a failed start.
    QuorDBSyncManager::instance().setCacheInitializer([&] {
        ++initializations;
        return true;
    });
    QVERIFY(!QuorDBSyncManager::instance().restoreQuarantineSnapshot(databasePath(), snapshot));
    QCOMPARE(initializations, 0);
    QVERIFY(!db().isOpen());
    // The other files were still handled: the database file is the snapshot.
    QVERIFY(QDir().rmpath(databasePath() + QStringLiteral("-shm/inner")));
    // This works only after the folder is gone, because SQLite needs the -shm path for its own
    // file.
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    QVERIFY(tableExists(QStringLiteral("before_reset")));
    QVERIFY(!tableExists(QStringLiteral("after_reset")));
}

void TestSchemaValidation::restoreWithoutInitializerFails()
{
    const QString snapshot = makeSnapshot(QStringLiteral("before_reset"));
    QVERIFY(!snapshot.isEmpty());
    QVERIFY(db().initialize(fileName(), m_dir->path()));
    // No callback is installed at this point, so the restore cannot reopen the cache: it has to
    // warn, return false and leave it closed.
    QTest::ignoreMessage(QtWarningMsg,
                         "restoreQuarantineSnapshot: no cache initializer installed; the cache stays closed");
    QVERIFY(!QuorDBSyncManager::instance().restoreQuarantineSnapshot(databasePath(), snapshot));
    QVERIFY(!db().isOpen());
}

TESSARA_TEST_MAIN(TestSchemaValidation)
#include "test_schema_validation.moc"
