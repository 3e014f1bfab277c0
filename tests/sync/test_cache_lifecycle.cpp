// Opening, recovering, moving and closing a server's cache through the
// engine, on the real file system and real SQLite files.

#include "SyncFixture.h"

#include "database/ClinicalSchema.h"
#include "database/PatientDao.h"
#include "database/SchemaValidation.h"
#include "sync/ServerCacheDir.h"

#include "support/ScopedTimeZone.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>

#include <time.h>

using namespace synctest;

namespace {

// Asks the settings on each call. The legacy folder and the servers/<id> folder are both built on
// this path, so a test's expected paths follow the folder the settings name at that moment.
QString cacheRoot()
{
    return AppSettings::instance().clientDatabaseFolder();
}

// Creates the parent folders first, since QFile does not, then writes 4096 bytes of 'x'. That is
// no SQLite header, so the file exists but cannot be read as a database. Returns false when the
// open fails or the write comes up short.
bool writeGarbage(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096;
}

// The old cache has to be written under the very name the engine opens. Under another name a
// sign-in would find no file and start an empty cache, and no rebuild would be tried.
const QString kCacheFile = QStringLiteral("tessara_v113.db");

// A cache written by an older program, at schema version 11: the clinical
// tables without any of the constraints the rebuild of migration 12 brings
// (no keys, no NOT NULL, no unique external id or live favourite), holding
// one patient with an exam, a favourite and a registry row.
bool writeVersion11Cache(const QString& folder)
{
    // On success the manager's connection stays open on the old cache, so that a test can add its
    // own rows with run(). closeOldCacheForSignIn() then closes it. On any failure the function
    // returns false at that step and leaves the cache as far as it got.
    if (!db().initialize(kCacheFile, folder))
        return false;
    // The whole migration list is registered, the versions above 11 as well; the argument of
    // runMigrations() is what stops the schema at 11.
    for (const quordb::SchemaMigration& migration : quordb::buildMigrationList()) {
        if (!db().addMigration(migration.version, migration.apply, migration.description))
            return false;
    }
    if (!db().runMigrations(11))
        return false;
    const QStringList tables{QStringLiteral("patient_visibility"), QStringLiteral("favorites"),
                             QStringLiteral("exam_items"), QStringLiteral("exams"), QStringLiteral("patients")};
    // CREATE TABLE ... AS SELECT takes over the columns and rows but no key, NOT NULL, unique
    // index or trigger. This is how the constraints get lost while the column names stay those of
    // version 11.
    for (const QString& table : tables) {
        if (!db().execute(QStringLiteral("CREATE TABLE old_%1 AS SELECT * FROM %1").arg(table)))
            return false;
    }
    // The list names children before parents (favorites before exams, exams before patients), so
    // no table is dropped while a later one in the list still refers to it. Dropping a table also
    // removes its indexes and triggers, and the renamed copy comes without them.
    for (const QString& table : tables) {
        if (!db().execute(QStringLiteral("DROP TABLE %1").arg(table))
            || !db().execute(QStringLiteral("ALTER TABLE old_%1 RENAME TO %1").arg(table)))
            return false;
    }
    const QString now = quordb::currentTimestamp();
    // Of these rows p1 alone gets a registry entry, as pending_create. The exam e1 and the
    // favourite f1 have none and so count as already known to the server, unless a test adds an
    // entry. The chain stops at the first insert that fails.
    return run(QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, "
                              "created_by, created_by_id, created_at, updated_at, last_activity_at, is_deleted, "
                              "is_shared, sync_batch_id) VALUES ('p1', 'X-1', 'Ada', 'Lee', 'F', '1990-01-02', "
                              "'doctor', 7, :t, :t, :t, 0, 0, 0)"),
               {{QStringLiteral("t"), now}})
           && run(QStringLiteral("INSERT INTO exams (id, patient_id, device, exam_date, created_at, updated_at, "
                                 "is_deleted, sync_batch_id) VALUES ('e1', 'p1', 'M1', :t, :t, :t, 0, 0)"),
                  {{QStringLiteral("t"), now}})
           && run(QStringLiteral("INSERT INTO favorites (id, exam_id, title, create_by_id, created_at, updated_at, "
                                 "is_deleted, sync_batch_id) VALUES ('f1', 'e1', 'T', 7, :t, :t, 0, 0)"),
                  {{QStringLiteral("t"), now}})
           && run(QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, sync_status, owner_uid) VALUES "
                                 "('p1', 'patients', 'pending_create', 7)"));
}

// Counts in a database file outside the manager's connection.
qint64 countInFile(const QString& path, const QString& sql)
{
    // A fresh connection name for each call: addDatabase() with a name already in use would
    // replace that connection. The result starts at -1, so a file that cannot be opened or queried
    // is told apart from a true count of 0.
    const QString name = QStringLiteral("inspect_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    qint64 result = -1;
    {
        // The handle and the query live in an inner block because removeDatabase() must run after
        // both are destroyed; otherwise Qt warns that the connection is still in use.
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        file.setDatabaseName(path);
        // Read-only, so that looking at a quarantined copy cannot change it, and a wrong path
        // fails instead of creating an empty database there.
        file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (file.open()) {
            QSqlQuery query(file);
            if (query.exec(sql) && query.next())
                result = query.value(0).toLongLong();
        }
        file.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

}  // namespace

// The tests share the engine, the registry, the database manager and RestBuilder, which outlive a
// single test. init() therefore sets them up anew and cleanup() stops the engine, so that no test
// depends on the one before it. Slots ending in _data supply the rows for the slot of the same
// name.
class TestCacheLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initializeOpensValidatesAndStartsTheFirstPass();
    void initializeRecoversRegistryAndPurgesOldLogs();
    void legacyFolderMovesToTheServerFolder();
    void failedOpenRollsTheMoveBack();
    void failedServerFolderOpenFallsBackToLegacy();
    void damagedSchemaLeavesSyncStopped();
    void stopClosesEverything();
    void resetThatCannotDeleteKeepsTheSnapshot();
    void rowsTheRebuildRefusesAreQuarantined_data();
    void rowsTheRebuildRefusesAreQuarantined();
    void orphansWithUnsentWorkLeaveThePush();
    void returnedRecordsTakeTheCurrentForm();
    void dataVersionSwitchTellsOfUnsentWork_data();
    void dataVersionSwitchTellsOfUnsentWork();

private:
    // The old cache was filled under the server's data version; it is
    // closed, and the push passes that follow the sign-in come quickly.
    bool closeOldCacheForSignIn()
    {
        // Call this after the test's last registry insert and while the old cache is still open.
        // The UPDATE has no WHERE and stamps the rows present now; a row added later would lack
        // the version. Settings and rows then name the same version as the server, so the sign-in
        // does not meet a version change on top of the rebuild.
        AppSettings::instance().setDataVersion(m_server.dataVersion, m_serverId);
        if (!run(QStringLiteral("UPDATE sync_registry SET data_version = :v"),
                 {{QStringLiteral("v"), m_server.dataVersion}}))
            return false;
        // The manager has to let go of the file before the engine opens, moves or quarantines it.
        db().close();
        // This timing stays set on the shared engine until init() of the next test puts the
        // defaults back.
        QuorDBSyncManager::Timing quick;
        quick.maxPassDelayMs = 200;
        engine().setTiming(quick);
        return true;
    }
    // Depends on the server's address, so it has a meaning only once init() has started the
    // server.
    QString legacyFolder() const { return quordb::legacyCacheDirForServer(cacheRoot(), m_server.baseUrl()); }
    QString serverFolder() const { return cacheRoot() + QStringLiteral("/servers/") + m_serverId; }

    BackgroundServer m_server;
    // Names the folder under servers/ and is new for each test, so the quarantine folder counted
    // by some tests holds nothing from another test.
    QString m_serverId;
};

void TestCacheLifecycle::init()
{
    // A new server object for each test keeps the request counts apart: several tests expect
    // exactly zero or one call to an endpoint. It must be started before baseUrl() is handed to
    // RestBuilder.
    m_server = BackgroundServer();
    QVERIFY(m_server.start());
    RestBuilder::instance().initialize(m_server.baseUrl());
    RestBuilder::instance().setToken(QStringLiteral("tok"));
    signIn(kUid);
    // Undoes the shorter pass delay that closeOldCacheForSignIn() may have set in the previous
    // test; the first-pass timing measured below relies on the defaults.
    engine().setTiming(QuorDBSyncManager::Timing());
    engine().setOnline(true);
    m_serverId = newServerId();
}

// Qt Test runs this after a failed test too. The hooks go first: a test's opener may hold a
// reference to one of its local variables, which no longer exists by now, so the engine must not
// be able to call it again.
void TestCacheLifecycle::cleanup()
{
    engine().setCacheOpener({});
    engine().setVolumeSpaceProbe({});
    engine().stop();
}

void TestCacheLifecycle::initializeOpensValidatesAndStartsTheFirstPass()
{
    // The spies are connected before the call because the signals can be emitted while
    // initializeServerCache() is still running.
    QSignalSpy readiness(&engine(), &QuorDBSyncManager::remoteReadinessChanged);
    QSignalSpy invalidated(&engine(), &QuorDBSyncManager::remoteReadsInvalidated);
    const quint64 epoch = engine().cacheEpoch();
    QElapsedTimer clock;
    clock.start();
    // The id goes in as upper case, while serverId() and the folder below must match m_serverId as
    // it was generated. Two spellings of one id must not lead to two cache folders.
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId.toUpper()));

    QVERIFY(engine().isCacheReady());
    QVERIFY(engine().usesCanonicalDirectory());
    QCOMPARE(engine().serverId(), m_serverId);
    QCOMPARE(engine().serverUrl(), m_server.baseUrl());
    QVERIFY(engine().cacheEpoch() > epoch);
    QCOMPARE(db().databasePath(), serverFolder() + QStringLiteral("/tessara_v113.db"));
    QCOMPARE(db().schemaVersion(), quordb::kClinicalSchemaVersion);
    QVERIFY(quordb::validateSchema());
    QCOMPARE(readiness.count(), 1);
    QVERIFY(invalidated.count() >= 1);
    QCOMPARE(registry().ownerUid(), qint64(kUid));
    // Nothing is confirmed yet: the first pass asks for the data version.
    QVERIFY(!engine().isDataVersionVerified());
    // The clock is read as soon as the health request is seen. The first pass must wait at least
    // 150 ms after the sign-in began, yet start within 1.5 s; the measured time is printed if it
    // falls outside.
    QTRY_VERIFY(m_server.countOf(QStringLiteral("/api/v1/system/health")) == 1);
    const qint64 firstPassAfter = clock.elapsed();
    QVERIFY2(firstPassAfter >= 150 && firstPassAfter < 1500, qPrintable(QString::number(firstPassAfter)));
    // The version counts as verified once the server's answer has been handled, later than the
    // request is counted, hence a second wait.
    QTRY_COMPARE(m_server.countOf(QStringLiteral("/api/v1/system/data-version")), 1);
    QTRY_VERIFY(engine().isDataVersionVerified());
}

void TestCacheLifecycle::initializeRecoversRegistryAndPurgesOldLogs()
{
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    // Eight days and one day lie on either side of the age at which log rows are purged. The next
    // sign-in must remove 'old' and keep 'new'.
    const QString old = QDateTime::currentDateTime().addDays(-8).toString(Qt::ISODateWithMs);
    const QString recent = QDateTime::currentDateTime().addDays(-1).toString(Qt::ISODateWithMs);
    QVERIFY(run(QStringLiteral("INSERT INTO system_operation (id, operation_type, operation_log, created_at, "
                               "updated_at) VALUES ('old', 1, 'x', :old, :old), ('new', 1, 'y', :new, :new)"),
                {{QStringLiteral("old"), old}, {QStringLiteral("new"), recent}}));
    // One row for each way out of an interrupted state. 'a' was caught while syncing and 'b' while
    // reserved with a request status: both return to pending_update. 'c' is reserved with nothing
    // recorded and becomes pending_create. 'd' leaves the error state for its previous
    // pending_create, while 'e', whose identity is unverified, must stay in error. 'f' is synced
    // and must not change.
    QVERIFY(run(QStringLiteral(
        "INSERT INTO sync_registry (local_id, entity_type, sync_status, previous_status, request_status, owner_uid) "
        "VALUES ('a', 'templates', 'syncing', 'pending_update', 'pending_update', 7), "
        "('b', 'templates', 'online_reserved', '', 'pending_update', 7), "
        "('c', 'templates', 'online_reserved', '', '', 7), "
        "('d', 'templates', 'error', 'pending_create', '', 7), "
        "('e', 'templates', 'error', 'unverified_identity', '', 7), "
        "('f', 'templates', 'synced', '', '', 7)")));
    // The recovery and the purge belong to opening a cache, so the rows have to be in the file
    // before a second sign-in to the same server.
    engine().stop();

    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    const QMap<QString, QString> expected{{"a", "pending_update"}, {"b", "pending_update"}, {"c", "pending_create"},
                                          {"d", "pending_create"}, {"e", "error"},          {"f", "synced"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(registry().syncStatus(QStringLiteral("templates"), it.key()), it.value());
    // group_concat joins the remaining ids into one string, so this checks in one query that 'new'
    // is there and nothing else is; with the old row kept it would hold both ids.
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(id) FROM system_operation")).toString(),
             QStringLiteral("new"));
}

void TestCacheLifecycle::legacyFolderMovesToTheServerFolder()
{
    // An older sign-in without a server id left its cache under the address.
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), QString()));
    QVERIFY(!engine().usesCanonicalDirectory());
    QCOMPARE(db().databasePath(), legacyFolder() + QStringLiteral("/tessara_v113.db"));
    registry().setContext(kUid, QString());
    QVERIFY(addPatient(QStringLiteral("kept")));
    // The cache is closed with the patient in it, so the second sign-in finds a complete folder to
    // move rather than an open database.
    engine().stop();

    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QVERIFY(engine().usesCanonicalDirectory());
    QCOMPARE(db().databasePath(), serverFolder() + QStringLiteral("/tessara_v113.db"));
    // The folder is moved, not copied: the old name must be gone, or a later sign-in would find
    // two caches for one server.
    QVERIFY(!QFileInfo::exists(legacyFolder()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'kept'")), 1);
}

void TestCacheLifecycle::failedOpenRollsTheMoveBack()
{
    const QString legacyFile = legacyFolder() + QStringLiteral("/tessara_v113.db");
    // The unreadable file lies in the address folder and no server folder exists yet. The sign-in
    // therefore first moves the folder, then fails to open the database in it and has to undo the
    // move.
    QVERIFY(writeGarbage(legacyFile));

    QVERIFY(!engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QVERIFY(!engine().isCacheReady());
    QVERIFY(!engine().usesCanonicalDirectory());
    QVERIFY(!db().isOpen());
    // The folder is back under its old name, the file untouched.
    QVERIFY(!QFileInfo::exists(serverFolder()));
    QFile file(legacyFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Comparing all 4096 bytes shows that the failed open neither wrote to the file nor put a new
    // database in its place.
    QCOMPARE(file.readAll(), QByteArray(4096, 'x'));
}

void TestCacheLifecycle::failedServerFolderOpenFallsBackToLegacy()
{
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), QString()));
    registry().setContext(kUid, QString());
    QVERIFY(addPatient(QStringLiteral("kept")));
    engine().stop();
    // The moved folder cannot be opened under its new name.
    QStringList opened;
    // Stands in for the engine's own open call. It notes the folder before deciding, so refused
    // attempts are listed too. A path with /servers/ is turned down before the manager is touched;
    // any other path is opened for real.
    engine().setCacheOpener([&opened](const QString& fileName, const QString& folder) {
        opened.append(folder);
        return !folder.contains(QStringLiteral("/servers/")) && db().initialize(fileName, folder);
    });

    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    // The order shows the path taken: the folder is moved and tried under the new name, is
    // refused, goes back to its old name and is opened there. The sign-in still succeeds, with the
    // patient at hand.
    QCOMPARE(opened, (QStringList{serverFolder(), legacyFolder()}));
    QVERIFY(!engine().usesCanonicalDirectory());
    QVERIFY(engine().isCacheReady());
    QCOMPARE(db().databasePath(), legacyFolder() + QStringLiteral("/tessara_v113.db"));
    QVERIFY(!QFileInfo::exists(serverFolder()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'kept'")), 1);
}

void TestCacheLifecycle::damagedSchemaLeavesSyncStopped()
{
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    // The recorded schema version stays current, so no migration will recreate the trigger. What
    // is left to notice its absence is the schema check at the next sign-in.
    QVERIFY(db().execute(QStringLiteral("DROP TRIGGER trg_change_patients_insert")));
    engine().stop();

    // ignoreMessage() also acts as a check: the test fails if the warning does not come. It has to
    // be registered before the call that logs it.
    QTest::ignoreMessage(QtWarningMsg, "Clinical schema initialization failed; synchronization remains stopped");
    QVERIFY(!engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QVERIFY(!engine().isCacheReady());
    QVERIFY(!db().isOpen());
    engine().triggerProcess();
    QTest::qWait(400);
    // Zero also covers the first, successful sign-in: it was stopped before the delay of its first
    // pass had run out. The 400 ms leave time for a pass that triggerProcess() might have started.
    QCOMPARE(m_server.countOf(QStringLiteral("/api/v1/system/health")), 0);
}

void TestCacheLifecycle::stopClosesEverything()
{
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    // Puts the X-Data-Version header in place, so that its absence after stop() proves it was
    // removed.
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(RestBuilder::instance().headers().contains(QStringLiteral("X-Data-Version")));
    // The spies and both epochs are taken after the sign-in, so they measure what stop() does and
    // not the signals and steps of opening.
    QSignalSpy invalidated(&engine(), &QuorDBSyncManager::remoteReadsInvalidated);
    QSignalSpy readiness(&engine(), &QuorDBSyncManager::remoteReadinessChanged);
    const quint64 epoch = engine().cacheEpoch();
    const quint64 onlineEpoch = engine().onlineEpoch();

    engine().stop();
    QVERIFY(!db().isOpen());
    QVERIFY(!engine().isCacheReady());
    QVERIFY(!engine().remoteReadsAllowed());
    QVERIFY(engine().cacheEpoch() > epoch);
    QVERIFY(engine().onlineEpoch() > onlineEpoch);
    QVERIFY(engine().serverUrl().isEmpty());
    QVERIFY(engine().serverId().isEmpty());
    QVERIFY(!RestBuilder::instance().headers().contains(QStringLiteral("X-Data-Version")));
    QCOMPARE(registry().ownerUid(), qint64(0));
    QVERIFY(registry().dataVersion().isEmpty());
    QVERIFY(invalidated.count() >= 1);
    QCOMPARE(readiness.count(), 1);
    // Nothing runs any more.
    engine().triggerProcess();
    engine().processTasks();
    QTest::qWait(400);
    QCOMPARE(m_server.countOf(QStringLiteral("/api/v1/system/health")), 0);
}

void TestCacheLifecycle::resetThatCannotDeleteKeepsTheSnapshot()
{
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(addPatient(QStringLiteral("unsynced")));
    const QString databasePath = db().databasePath();
    // Once the snapshot is taken, a companion path appears that cannot be
    // deleted (a folder with content).
    engine().setVolumeSpaceProbe([databasePath](const QString&) {
        // The engine asks for free space during the reset, which gives the test a moment to step
        // in. mkpath() makes the -shm path a folder with a subfolder, and deleting a file cannot
        // remove that. The path is captured by value, so the probe does not depend on a local
        // variable.
        QDir().mkpath(databasePath + QStringLiteral("-shm/inner"));
        // 2 to the power of 40 bytes, 1 TiB: plenty of space, so the reset goes on to the delete
        // step instead of stopping at the space check.
        return qint64(1) << 40;
    });
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("resetDatabase: failed to remove %1-shm").arg(databasePath)));
    QVERIFY(!engine().resetDatabase());
    QVERIFY(!engine().isCacheReady());

    // The old database is back in place and a complete copy waits in the
    // quarantine folder.
    QDir quarantine(QFileInfo(databasePath).absolutePath() + QStringLiteral("/quarantine"));
    const QStringList folders = quarantine.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    QVERIFY(QFileInfo::exists(quarantine.filePath(folders.first() + QStringLiteral("/tessara_v113.db"))));
    QVERIFY(QFileInfo::exists(quarantine.filePath(folders.first() + QStringLiteral("/quarantine_manifest.json"))));
    // SQLite uses the -shm name for its shared index in WAL mode, so the folder must go before the
    // database is opened again. The probe is removed as well, since each further call would
    // recreate the folder.
    QVERIFY(QDir(databasePath + QStringLiteral("-shm")).removeRecursively());
    engine().setVolumeSpaceProbe({});
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    // The refused reset has cost nothing: the unsent patient is read from the original database,
    // not from the quarantined copy.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'unsynced'")), 1);
}

void TestCacheLifecycle::rowsTheRebuildRefusesAreQuarantined_data()
{
    QTest::addColumn<QString>("refused");  // a row the rebuilt tables refuse
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("refusedId");
    QTest::addColumn<bool>("refusedUnsent");  // the refused row holds work the server lacks
    QTest::addColumn<qint64>("rows");         // rows of that table in the old cache
    QTest::addColumn<int>("notSent");         // records the user is told of
    // The placeholders carry their own SQL quotes, so a row can pass either a quoted text or a
    // bare NULL. %1 is the external id, %2 the first name.
    const QString patient = QStringLiteral(
        "INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, created_by_id, "
        "created_at, updated_at, last_activity_at, is_deleted, is_shared, sync_batch_id) VALUES ('p2', %1, %2, 'Kim', "
        "'M', '1980-03-04', 'doctor', 7, 'x', 'x', 'x', 0, 0, 0)");
    // p1 of the old cache already has X-1, so this row breaks the unique external id. The next one
    // takes the free X-2 and fails on its missing first name alone.
    const QString duplicate = patient.arg(QStringLiteral("'X-1'"), QStringLiteral("'Bo'"));
    const QString nullName = patient.arg(QStringLiteral("'X-2'"), QStringLiteral("NULL"));
    const QString favourite = QStringLiteral(
        "INSERT INTO favorites (id, exam_id, title, create_by_id, created_at, updated_at, is_deleted, sync_batch_id) "
        "VALUES ('f2', 'e1', 'again', 7, 'x', 'x', 0, 0)");
    // Two patients are in the old cache, p1 and p2. Without a registry row p2 is known to the
    // server and nobody needs to be told; with one, as in the next row, it is a single record that
    // stays behind.
    QTest::newRow("duplicate external id, sent") << duplicate << "patients" << "p2" << false << qint64(2) << 0;
    QTest::newRow("duplicate external id, unsent") << duplicate << "patients" << "p2" << true << qint64(2) << 1;
    QTest::newRow("NULL in a NOT NULL column, sent") << nullName << "patients" << "p2" << false << qint64(2) << 0;
    QTest::newRow("NULL in a NOT NULL column, unsent") << nullName << "patients" << "p2" << true << qint64(2) << 1;
    // Alone in the fresh cache the second favourite fits: it comes back.
    QTest::newRow("second live favourite of an exam, unsent")
        << favourite << "favorites" << "f2" << true << qint64(2) << 0;
}

void TestCacheLifecycle::rowsTheRebuildRefusesAreQuarantined()
{
    QFETCH(QString, refused);
    QFETCH(QString, table);
    QFETCH(QString, refusedId);
    QFETCH(bool, refusedUnsent);
    QFETCH(qint64, rows);
    QFETCH(int, notSent);
    // Written straight into the server folder, so no move is involved: the sign-in finds a version
    // 11 file in its final place and has to migrate it.
    QVERIFY(writeVersion11Cache(serverFolder()));
    // The insert succeeds because the old tables lack the constraints; the clash shows when the
    // rows are copied into the rebuilt tables.
    QVERIFY(run(refused));
    // The exam was made offline too; the refused row maybe.
    QVERIFY(run(QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, sync_status, parent_entity_type, "
                               "parent_local_id, owner_uid) VALUES ('e1', 'exams', 'pending_create', 'patients', 'p1', "
                               "7)")));
    if (refusedUnsent)
        QVERIFY(run(QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, sync_status, owner_uid) VALUES "
                                   "(:id, :type, 'pending_create', 7)"),
                    {{QStringLiteral("id"), refusedId}, {QStringLiteral("type"), table}}));

    QVERIFY(closeOldCacheForSignIn());
    FakeHandlers handlers;
    handlers.install();
    qint64 nextRemoteId = 500;
    handlers.respond = [&nextRemoteId](const FakeHandlers::Push& push) {
        // Each push is acknowledged with an id of its own, 501 for the first, 502 for the second,
        // so no two records end up sharing a remote id.
        push.completion(true, QString(), true, remoteIdAck(push.type, push.localId, push.operationId, ++nextRemoteId));
    };
    QSignalSpy setAside(&engine(), &QuorDBSyncManager::unsentWorkSetAside);

    // The foreign-key rebuild cannot copy these rows back: the cache would
    // fail every sign-in the same way. It is set aside whole and a fresh
    // cache opens in its place.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^initialize server cache: the rows of the cache do not fit the current "
                                           "layout; quarantining it and starting a fresh cache: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^initialize server cache: preserved the rows of the old cache at ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^initialize server cache: records with unsent work brought back: ")));
    // Registered just for the rows that expect it: an expected message that does not come fails
    // the test.
    if (notSent > 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^set-aside cache: a record with unsent work cannot return: ")));
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QVERIFY(engine().isCacheReady());
    QCOMPARE(db().databasePath(), serverFolder() + QStringLiteral("/") + kCacheFile);
    QCOMPARE(db().schemaVersion(), quordb::kClinicalSchemaVersion);
    QVERIFY(quordb::validateSchema());

    // The quarantined copy keeps every row, the refused one included, as
    // the older program left them.
    const QDir quarantine(serverFolder() + QStringLiteral("/quarantine"));
    const QStringList folders = quarantine.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    const QString copy = quarantine.filePath(folders.first() + QStringLiteral("/") + kCacheFile);
    QVERIFY(QFileInfo::exists(quarantine.filePath(folders.first() + QStringLiteral("/quarantine_manifest.json"))));
    // Read from the copy on disk, outside the manager, which now has the fresh cache open. For the
    // patient rows this is 2, p1 and p2; for the favourite row f1 and f2.
    QCOMPARE(countInFile(copy, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), rows);
    QCOMPARE(countInFile(copy, QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'p1'")), 1);
    QCOMPARE(countInFile(copy, QStringLiteral("SELECT COUNT(*) FROM favorites WHERE id = 'f1'")), 1);
    QCOMPARE(countInFile(copy, QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE local_id = 'p1'")), 1);
    // Still 11: the migration that failed has left no version entry in the copy.
    QCOMPARE(countInFile(copy, QStringLiteral("SELECT MAX(version) FROM schema_version")), 11);

    // The patient and exam made offline are back, still to be sent; the
    // favourite the server already had is not (the server brings it).
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'p1' AND external_id = 'X-1'")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE id = 'e1' AND patient_id = 'p1'")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM favorites WHERE id = 'f1'")), 0);
    QCOMPARE(registry().syncStatus(QStringLiteral("patients"), QStringLiteral("p1")), QStringLiteral("pending_create"));
    QCOMPARE(registry().syncStatus(QStringLiteral("exams"), QStringLiteral("e1")), QStringLiteral("pending_create"));
    // True for the second favourite alone, with unsent work and notSent 0. It can return because
    // f1, which it clashed with, stays out of the fresh cache. An unsent p2 has notSent 1, and a
    // sent p2 is not brought back at all.
    const bool refusedBack = refusedUnsent && notSent == 0;
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = :id").arg(table),
                   {{QStringLiteral("id"), refusedId}}),
             qint64(refusedBack ? 1 : 0));

    // The user hears once of what stays behind, and where it is kept.
    QCOMPARE(setAside.count(), notSent > 0 ? 1 : 0);
    // Taking the notice also clears it, so the second call below must report 0 records. Otherwise
    // the user would be told twice.
    const QuorDBSyncManager::SetAsideNotice notice = engine().takeSetAsideNotice();
    QCOMPARE(notice.records, notSent);
    if (notSent > 0)
        QCOMPARE(notice.folder, quarantine.filePath(folders.first()));
    QCOMPARE(engine().takeSetAsideNotice().records, 0);

    // The push pass sends what came back, parents first; nothing is left
    // in error.
    QTRY_COMPARE_WITH_TIMEOUT(handlers.countFor(QStringLiteral("exams"), QStringLiteral("e1")), 1, 10000);
    // No wait is needed here: the exam's push needs its patient at the server first, so once e1
    // has gone out, p1 must have been pushed already, and just once.
    QCOMPARE(handlers.countFor(QStringLiteral("patients"), QStringLiteral("p1")), 1);
    QTRY_COMPARE_WITH_TIMEOUT(handlers.countFor(table, refusedId), refusedBack ? 1 : 0, 20000);
    QTRY_COMPARE(registry().syncStatus(QStringLiteral("exams"), QStringLiteral("e1")), QStringLiteral("synced"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE sync_status = 'error'")), 0);

    // The next sign-in opens the fresh cache as usual and tells nothing again.
    QVERIFY(addPatient(QStringLiteral("new")));
    engine().stop();
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'new'")), 1);
    QCOMPARE(quarantine.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    QCOMPARE(setAside.count(), notSent > 0 ? 1 : 0);
}

void TestCacheLifecycle::orphansWithUnsentWorkLeaveThePush()
{
    QVERIFY(writeVersion11Cache(serverFolder()));
    // An exam made offline whose patient is gone, and a synced one as well.
    const QString now = quordb::currentTimestamp();
    // The old exams table has no foreign key, so both rows are accepted although no patient 'gone'
    // exists.
    QVERIFY(run(QStringLiteral("INSERT INTO exams (id, patient_id, device, exam_date, created_at, updated_at, "
                               "is_deleted, sync_batch_id) VALUES ('e8', 'gone', 'M1', :t, :t, :t, 0, 0), ('e9', "
                               "'gone', 'M1', :t, :t, :t, 0, 0)"),
                {{QStringLiteral("t"), now}}));
    // e8 has a change the server lacks, e9 has none. Both are orphans, but e8 alone is work the
    // user could lose, which the counts below tell apart.
    QVERIFY(run(QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, sync_status, remote_id, owner_uid) "
                               "VALUES ('e8', 'exams', 'pending_update', 80, 7), ('e9', 'exams', 'synced', 90, 7)")));

    QVERIFY(closeOldCacheForSignIn());
    FakeHandlers handlers;
    handlers.install();
    // One fixed remote id is enough: with e8 and e9 out of the registry and no entry for e1, p1 is
    // the one record left to push.
    handlers.respond = [](const FakeHandlers::Push& push) {
        push.completion(true, QString(), true, remoteIdAck(push.type, push.localId, push.operationId, 501));
    };
    QSignalSpy setAside(&engine(), &QuorDBSyncManager::unsentWorkSetAside);
    // Each call accounts for one message, so three warnings with this beginning have to appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Clinical rebuild: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Clinical rebuild: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Clinical rebuild: ")));
    // Unlike a refused row, an orphan does not stop the rebuild. The migration goes through and
    // moves such rows to tables of their own, so the cache is not quarantined.
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));

    // The orphans are kept in the cache, out of the push; the patient made
    // offline is sent as usual.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM orphaned_exams")), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE entity_type = 'exams'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM orphaned_sync_registry")), 2);
    QCOMPARE(setAside.count(), 1);
    const QuorDBSyncManager::SetAsideNotice notice = engine().takeSetAsideNotice();
    // One record, e8, although two exams were set aside: e9 is synced. The folder named is the
    // live cache folder, as the orphans are kept in that database and not in a quarantine copy.
    QCOMPARE(notice.records, 1);
    QCOMPARE(notice.folder, serverFolder());
    QTRY_COMPARE(registry().syncStatus(QStringLiteral("patients"), QStringLiteral("p1")), QStringLiteral("synced"));
    // Checked after p1 has been sent, so a push pass has run by then and has left the orphan
    // alone.
    QCOMPARE(handlers.countFor(QStringLiteral("exams"), QStringLiteral("e8")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE sync_status = 'error'")), 0);

    engine().stop();
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QCOMPARE(setAside.count(), 1);
    QCOMPARE(engine().takeSetAsideNotice().records, 0);
}

void TestCacheLifecycle::returnedRecordsTakeTheCurrentForm()
{
    // A clinic eight hours east of UTC: the older program wrote its retry
    // times in that local time, without an offset.
    const tessara::test::ScopedTimeZone zone("TST-8");
    // In a POSIX zone string the offset counts westwards, so TST-8 lies eight hours east of UTC,
    // 28800 seconds. The check makes sure Qt uses the zone before any time is written with it.
    QCOMPARE(QDateTime::currentDateTimeUtc().toLocalTime().offsetFromUtc(), 8 * 3600);

    // The old cache holds Ada, active now, whose create failed once
    // and is due again since a minute, and Bea, made offline in 2020;
    // a duplicate of X-1 the server has makes the rebuild refuse the cache.
    QVERIFY(writeVersion11Cache(serverFolder()));
    // Qt writes a local time in ISO form without an offset. At 10:00 in this zone the text reads
    // 09:59, and the true instant is 01:59 UTC. Taken for UTC, the same text would put the retry
    // almost eight hours ahead.
    const QString dueLocal = QDateTime::currentDateTime().addSecs(-60).toString(Qt::ISODate);
    QVERIFY(!dueLocal.endsWith(QLatin1Char('Z')));
    QVERIFY(run(QStringLiteral("UPDATE sync_registry SET retry_count = 1, next_retry_at = :due WHERE local_id = "
                               "'p1'"),
                {{QStringLiteral("due"), dueLocal}}));
    // By external id A-0 would come before X-1. The order expected below, X-1 first, can therefore
    // not come from sorting by that id.
    QVERIFY(run(QStringLiteral(
        "INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, created_by_id, "
        "created_at, updated_at, last_activity_at, is_deleted, is_shared, sync_batch_id) VALUES ('p3', 'A-0', 'Bea', "
        "'Ng', 'F', '1970-01-01', 'doctor', 7, :t, :t, :t, 0, 0, 0)"),
                {{QStringLiteral("t"), QStringLiteral("2020-06-01T09:00:00Z")}}));
    QVERIFY(run(QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, sync_status, owner_uid) VALUES "
                               "('p3', 'patients', 'pending_create', 7)")));
    // p2 gets no registry row, so it counts as sent: it triggers the quarantine but is neither
    // brought back nor reported.
    QVERIFY(run(QStringLiteral(
        "INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, created_by_id, "
        "created_at, updated_at, last_activity_at, is_deleted, is_shared, sync_batch_id) VALUES ('p2', 'X-1', 'Bo', "
        "'Kim', 'M', '1980-03-04', 'doctor', 7, 'x', 'x', 'x', 0, 0, 0)")));

    QVERIFY(closeOldCacheForSignIn());
    FakeHandlers handlers;
    handlers.install();
    qint64 nextRemoteId = 700;
    handlers.respond = [&nextRemoteId](const FakeHandlers::Push& push) {
        push.completion(true, QString(), true, remoteIdAck(push.type, push.localId, push.operationId, ++nextRemoteId));
    };
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^initialize server cache: the rows of the cache do not fit the current "
                                           "layout; quarantining it and starting a fresh cache: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^initialize server cache: preserved the rows of the old cache at ")));
    // The two are p1 and p3, the records with a pending registry row. The exam e1 has none and
    // stays in the old copy.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^initialize server cache: records with unsent work brought back: 2")));
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QCOMPARE(engine().takeSetAsideNotice().records, 0);

    // The patient list shows the patient active now first, before the one
    // last active in 2020.
    bool ok = false;
    // The flag tells a failed query from a page without patients; both would give an empty list.
    const QList<PatientEntity> page = PatientDao::instance().searchPage(0, 20, QString(), 0, &ok);
    QVERIFY(ok);
    QStringList order;
    for (const PatientEntity& patient : page)
        order.append(patient.externalId());
    QCOMPARE(order, (QStringList{QStringLiteral("X-1"), QStringLiteral("A-0")}));

    // The retry time is the same instant, now in UTC, and the create that
    // was due a minute ago is sent at once, not eight hours on.
    QSqlQuery stored = db().executeQuery(
        QStringLiteral("SELECT next_retry_at FROM sync_registry WHERE entity_type = 'patients' AND local_id = 'p1'"));
    QVERIFY(stored.next());
    // The expected text comes from the old value itself: read as local time, turned into UTC and
    // written with a Z. Keeping the old text, or adding a Z without converting it, would both
    // fail.
    QCOMPARE(stored.value(0).toString(),
             QDateTime::fromString(dueLocal, Qt::ISODate).toUTC().toString(Qt::ISODate));
    // A retry time misread by eight hours would keep the create waiting far beyond these 10
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(handlers.countFor(QStringLiteral("patients"), QStringLiteral("p1")), 1, 10000);
    QTRY_COMPARE(registry().syncStatus(QStringLiteral("patients"), QStringLiteral("p1")), QStringLiteral("synced"));
    QTRY_COMPARE(registry().syncStatus(QStringLiteral("patients"), QStringLiteral("p3")), QStringLiteral("synced"));
}

void TestCacheLifecycle::dataVersionSwitchTellsOfUnsentWork_data()
{
    QTest::addColumn<bool>("unsent");
    QTest::newRow("unsent patient") << true;
    QTest::newRow("everything sent") << false;
}

void TestCacheLifecycle::dataVersionSwitchTellsOfUnsentWork()
{
    QFETCH(bool, unsent);
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QVERIFY(addPatient(QStringLiteral("offline")));
    // Marked as synced with remote id 44, the patient is no longer work the server lacks, which is
    // the one difference between the two data rows.
    if (!unsent)
        QVERIFY(markSynced(QStringLiteral("patients"), QStringLiteral("offline"), 44));
    QSignalSpy setAside(&engine(), &QuorDBSyncManager::unsentWorkSetAside);
    // Expected for both rows: the reset keeps a copy even when everything was sent. Whether the
    // user is told depends on the unsent records and not on the copy.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^resetDatabase: preserved stale local work at ")));
    QVERIFY(engine().resetDatabase());
    QCOMPARE(setAside.count(), unsent ? 1 : 0);
    const QuorDBSyncManager::SetAsideNotice notice = engine().takeSetAsideNotice();
    QCOMPARE(notice.records, unsent ? 1 : 0);
    if (unsent) {
        QVERIFY(notice.folder.startsWith(serverFolder() + QStringLiteral("/quarantine/")));
        // The notice must lead to the data: the folder it names holds a readable database with the
        // unsent patient in it.
        QCOMPARE(countInFile(notice.folder + QStringLiteral("/") + kCacheFile,
                             QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'offline'")),
                 1);
    }
}

TESSARA_TEST_MAIN(TestCacheLifecycle)
#include "test_cache_lifecycle.moc"
