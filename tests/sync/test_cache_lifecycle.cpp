// Opening, recovering, moving and closing a server's cache through the
// engine, on the real file system and real SQLite files.

#include "SyncFixture.h"

#include "database/ClinicalSchema.h"
#include "database/SchemaValidation.h"
#include "sync/ServerCacheDir.h"

#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>

using namespace synctest;

namespace {

QString cacheRoot()
{
    return AppSettings::instance().clientDatabaseFolder();
}

bool writeGarbage(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096;
}

const QString kCacheFile = QStringLiteral("tessara_v113.db");

// A cache written by an older program, at schema version 11: the clinical
// tables without any of the constraints the rebuild of migration 12 brings
// (no keys, no NOT NULL, no unique external id or live favourite), holding
// one patient with an exam, a favourite and a registry row.
bool writeVersion11Cache(const QString& folder)
{
    if (!db().initialize(kCacheFile, folder))
        return false;
    for (const quordb::SchemaMigration& migration : quordb::buildMigrationList()) {
        if (!db().addMigration(migration.version, migration.apply, migration.description))
            return false;
    }
    if (!db().runMigrations(11))
        return false;
    const QStringList tables{QStringLiteral("patient_visibility"), QStringLiteral("favorites"),
                             QStringLiteral("exam_items"), QStringLiteral("exams"), QStringLiteral("patients")};
    for (const QString& table : tables) {
        if (!db().execute(QStringLiteral("CREATE TABLE old_%1 AS SELECT * FROM %1").arg(table)))
            return false;
    }
    for (const QString& table : tables) {
        if (!db().execute(QStringLiteral("DROP TABLE %1").arg(table))
            || !db().execute(QStringLiteral("ALTER TABLE old_%1 RENAME TO %1").arg(table)))
            return false;
    }
    const QString now = quordb::currentTimestamp();
    return run(QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, "
                              "created_by, created_by_id, created_at, updated_at, last_activity_at, is_deleted, "
                              "is_shared, sync_batch_id) VALUES ('p1', 'X-1', 'Ada', 'Lee', 'F', '1990-01-02', "
                              "'doctor', 7, :t, :t, :t, 0, 0, 0)"),
               {{QStringLiteral("t"), now}})
           && run(QStringLiteral("INSERT INTO exams (id, patient_id, device, created_at, updated_at, is_deleted, "
                                 "sync_batch_id) VALUES ('e1', 'p1', 'M1', :t, :t, 0, 0)"),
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
    const QString name = QStringLiteral("inspect_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    qint64 result = -1;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        file.setDatabaseName(path);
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

private:
    QString legacyFolder() const { return quordb::legacyCacheDirForServer(cacheRoot(), m_server.baseUrl()); }
    QString serverFolder() const { return cacheRoot() + QStringLiteral("/servers/") + m_serverId; }

    BackgroundServer m_server;
    QString m_serverId;
};

void TestCacheLifecycle::init()
{
    m_server = BackgroundServer();
    QVERIFY(m_server.start());
    RestBuilder::instance().initialize(m_server.baseUrl());
    RestBuilder::instance().setToken(QStringLiteral("tok"));
    signIn(kUid);
    engine().setTiming(QuorDBSyncManager::Timing());
    engine().setOnline(true);
    m_serverId = newServerId();
}

void TestCacheLifecycle::cleanup()
{
    engine().setCacheOpener({});
    engine().setVolumeSpaceProbe({});
    engine().stop();
}

void TestCacheLifecycle::initializeOpensValidatesAndStartsTheFirstPass()
{
    QSignalSpy readiness(&engine(), &QuorDBSyncManager::remoteReadinessChanged);
    QSignalSpy invalidated(&engine(), &QuorDBSyncManager::remoteReadsInvalidated);
    const quint64 epoch = engine().cacheEpoch();
    QElapsedTimer clock;
    clock.start();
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
    QTRY_VERIFY(m_server.countOf(QStringLiteral("/api/v1/system/health")) == 1);
    const qint64 firstPassAfter = clock.elapsed();
    QVERIFY2(firstPassAfter >= 150 && firstPassAfter < 1500, qPrintable(QString::number(firstPassAfter)));
    QTRY_COMPARE(m_server.countOf(QStringLiteral("/api/v1/system/data-version")), 1);
    QTRY_VERIFY(engine().isDataVersionVerified());
}

void TestCacheLifecycle::initializeRecoversRegistryAndPurgesOldLogs()
{
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    const QString old = QDateTime::currentDateTime().addDays(-8).toString(Qt::ISODateWithMs);
    const QString recent = QDateTime::currentDateTime().addDays(-1).toString(Qt::ISODateWithMs);
    QVERIFY(run(QStringLiteral("INSERT INTO system_operation (id, operation_type, operation_log, created_at, "
                               "updated_at) VALUES ('old', 1, 'x', :old, :old), ('new', 1, 'y', :new, :new)"),
                {{QStringLiteral("old"), old}, {QStringLiteral("new"), recent}}));
    QVERIFY(run(QStringLiteral(
        "INSERT INTO sync_registry (local_id, entity_type, sync_status, previous_status, request_status, owner_uid) "
        "VALUES ('a', 'templates', 'syncing', 'pending_update', 'pending_update', 7), "
        "('b', 'templates', 'online_reserved', '', 'pending_update', 7), "
        "('c', 'templates', 'online_reserved', '', '', 7), "
        "('d', 'templates', 'error', 'pending_create', '', 7), "
        "('e', 'templates', 'error', 'unverified_identity', '', 7), "
        "('f', 'templates', 'synced', '', '', 7)")));
    engine().stop();

    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    const QMap<QString, QString> expected{{"a", "pending_update"}, {"b", "pending_update"}, {"c", "pending_create"},
                                          {"d", "pending_create"}, {"e", "error"},          {"f", "synced"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(registry().syncStatus(QStringLiteral("templates"), it.key()), it.value());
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
    engine().stop();

    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QVERIFY(engine().usesCanonicalDirectory());
    QCOMPARE(db().databasePath(), serverFolder() + QStringLiteral("/tessara_v113.db"));
    QVERIFY(!QFileInfo::exists(legacyFolder()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'kept'")), 1);
}

void TestCacheLifecycle::failedOpenRollsTheMoveBack()
{
    const QString legacyFile = legacyFolder() + QStringLiteral("/tessara_v113.db");
    QVERIFY(writeGarbage(legacyFile));

    QVERIFY(!engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QVERIFY(!engine().isCacheReady());
    QVERIFY(!engine().usesCanonicalDirectory());
    QVERIFY(!db().isOpen());
    // The folder is back under its old name, the file untouched.
    QVERIFY(!QFileInfo::exists(serverFolder()));
    QFile file(legacyFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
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
    engine().setCacheOpener([&opened](const QString& fileName, const QString& folder) {
        opened.append(folder);
        return !folder.contains(QStringLiteral("/servers/")) && db().initialize(fileName, folder);
    });

    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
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
    QVERIFY(db().execute(QStringLiteral("DROP TRIGGER trg_change_patients_insert")));
    engine().stop();

    QTest::ignoreMessage(QtWarningMsg, "Clinical schema initialization failed; synchronization remains stopped");
    QVERIFY(!engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QVERIFY(!engine().isCacheReady());
    QVERIFY(!db().isOpen());
    engine().triggerProcess();
    QTest::qWait(400);
    QCOMPARE(m_server.countOf(QStringLiteral("/api/v1/system/health")), 0);
}

void TestCacheLifecycle::stopClosesEverything()
{
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(RestBuilder::instance().headers().contains(QStringLiteral("X-Data-Version")));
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
        QDir().mkpath(databasePath + QStringLiteral("-shm/inner"));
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
    QVERIFY(QDir(databasePath + QStringLiteral("-shm")).removeRecursively());
    engine().setVolumeSpaceProbe({});
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'unsynced'")), 1);
}

void TestCacheLifecycle::rowsTheRebuildRefusesAreQuarantined_data()
{
    QTest::addColumn<QString>("refused");  // a row the rebuilt tables refuse
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("rows");  // rows of that table in the old cache
    const QString patient = QStringLiteral(
        "INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, created_by_id, "
        "created_at, updated_at, last_activity_at, is_deleted, is_shared, sync_batch_id) VALUES ('p2', %1, %2, 'Kim', "
        "'M', '1980-03-04', 'doctor', 7, 'x', 'x', 'x', 0, 0, 0)");
    QTest::newRow("duplicate external id") << patient.arg(QStringLiteral("'X-1'"), QStringLiteral("'Bo'"))
                                           << QStringLiteral("patients") << qint64(2);
    QTest::newRow("NULL in a NOT NULL column") << patient.arg(QStringLiteral("'X-2'"), QStringLiteral("NULL"))
                                               << QStringLiteral("patients") << qint64(2);
    QTest::newRow("second live favourite of an exam")
        << QStringLiteral("INSERT INTO favorites (id, exam_id, title, create_by_id, created_at, updated_at, is_deleted, "
                          "sync_batch_id) VALUES ('f2', 'e1', 'again', 7, 'x', 'x', 0, 0)")
        << QStringLiteral("favorites") << qint64(2);
}

void TestCacheLifecycle::rowsTheRebuildRefusesAreQuarantined()
{
    QFETCH(QString, refused);
    QFETCH(QString, table);
    QFETCH(qint64, rows);
    QVERIFY(writeVersion11Cache(serverFolder()));
    QVERIFY(run(refused));
    db().close();

    // The foreign-key rebuild cannot copy these rows back: the cache would
    // fail every sign-in the same way. It is set aside whole and a fresh
    // cache opens in its place.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^initialize server cache: the rows of the cache do not fit the current "
                                           "layout; quarantining it and starting a fresh cache: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^initialize server cache: preserved the rows of the old cache at ")));
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QVERIFY(engine().isCacheReady());
    QCOMPARE(db().databasePath(), serverFolder() + QStringLiteral("/") + kCacheFile);
    QCOMPARE(db().schemaVersion(), quordb::kClinicalSchemaVersion);
    QVERIFY(quordb::validateSchema());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry")), 0);

    // The quarantined copy keeps every row, the refused one included, as
    // the older program left them.
    const QDir quarantine(serverFolder() + QStringLiteral("/quarantine"));
    const QStringList folders = quarantine.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    const QString copy = quarantine.filePath(folders.first() + QStringLiteral("/") + kCacheFile);
    QVERIFY(QFileInfo::exists(quarantine.filePath(folders.first() + QStringLiteral("/quarantine_manifest.json"))));
    QCOMPARE(countInFile(copy, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), rows);
    QCOMPARE(countInFile(copy, QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'p1'")), 1);
    QCOMPARE(countInFile(copy, QStringLiteral("SELECT COUNT(*) FROM favorites WHERE id = 'f1'")), 1);
    QCOMPARE(countInFile(copy, QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE local_id = 'p1'")), 1);
    QCOMPARE(countInFile(copy, QStringLiteral("SELECT MAX(version) FROM schema_version")), 11);

    // The next sign-in opens the fresh cache as usual.
    QVERIFY(addPatient(QStringLiteral("new")));
    engine().stop();
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'new'")), 1);
    QCOMPARE(quarantine.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TESSARA_TEST_MAIN(TestCacheLifecycle)
#include "test_cache_lifecycle.moc"
