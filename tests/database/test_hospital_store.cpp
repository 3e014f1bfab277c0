// The hospital settings store on a real cache (the current row, local edits
// and server data, the protection of unsent edits) and its push against the
// real local server and a scripted one: the logo upload before the settings,
// the storage path kept for retries, and what each failure leaves.

#include "CacheServerTestBed.h"
#include "RecordsServerFixture.h"

#include "app/AppSettings.h"
#include "database/HospitalInfoDao.h"
#include "database/RemotePushReply.h"
#include "network/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace clinicalfixture;
using namespace recordsfixture;
using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

// This one name serves as the table name in the row counts and as the entity type in the registry
// lookups and pushes. The raw SQL in the tests spells the table out again, so changing it here
// alone is not enough.
const QString kHospital = QStringLiteral("hospital_info");

// address2, website and email stay unset, so a test that compares the whole request body fills
// them itself. The last two arguments steer the push: an empty logo with a logoPath makes it
// upload that file first, while a filled logo is taken as already stored and sent as it is.
HospitalInfoEntity settings(const QString& name, const QString& logo = QString(), const QString& logoPath = QString())
{
    HospitalInfoEntity info;
    info.setHospitalName(name);
    info.setHeadline(QStringLiteral("Eye report"));
    info.setAddress1(QStringLiteral("1 Main St"));
    info.setTel(QStringLiteral("555"));
    info.setLogo(logo);
    info.setLogoPath(logoPath);
    return info;
}

// Reads the row afresh on each call, so a check sees what is stored and not what was passed to a
// save. The result of findCurrent is dropped on purpose: with no visible row the entity comes back
// with an empty id, and softDeletedRowIsInvisible checks exactly that.
HospitalInfoEntity current()
{
    HospitalInfoEntity info;
    HospitalInfoDao::instance().findCurrent(info);
    return info;
}

// Makes a real, decodable PNG, because the push refuses a file that is not an image, as
// missingLogoHoldsTheSettingsBack shows. Returns an empty string when saving fails. The folder
// must outlive the push, so callers keep their QTemporaryDir as a local for the whole test.
QString writeLogo(const QString& folder, const QString& name)
{
    QImage image(8, 8, QImage::Format_RGB32);
    // A QImage made from a size alone has uninitialized pixels, so it is filled before it is
    // saved.
    image.fill(Qt::blue);
    const QString path = QDir(folder).filePath(name);
    return image.save(path, "PNG") ? path : QString();
}

// For the JSON requests only. A body that does not parse gives an empty object, so the comparison
// that follows fails instead of crashing.
QJsonObject bodyOf(const RecordedRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

}  // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data. The servers live for the whole run, while the cache is opened and closed around every
// test and every data row. Most push tests follow one path: save a local edit, point the client at
// a server, push, then check the outcome, the recorded requests, the row and its registry entry.
// QObject has to stay the first base class, because moc requires it.
class TestHospitalStore : public QObject, private CacheServerTestBed
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void migrationLeavesOneUnregisteredRow();
    void localEditOfEmptyTableIsPending();
    void serverDataOfEmptyTableIsSynced();
    void serverDataNeverOverwritesUnsentEdits_data();
    void serverDataNeverOverwritesUnsentEdits();
    void sameServerDataEmitsNothing();
    void softDeletedRowIsInvisible();
    void olderTableGainsRemoteVersion();
    void isUnsyncedStatus_data();
    void isUnsyncedStatus();

    void deleteIsNeverSent();
    void settingsGoOutAsOnePut_data();
    void settingsGoOutAsOnePut();
    void logoIsUploadedBeforeTheSettings();
    void missingLogoHoldsTheSettingsBack();
    void uploadWithoutStoragePathIsRetried();
    void editDuringUploadKeepsTheRow();
    void failedPutAfterUploadRetriesOnlyThePut();
    void retryableCodes_data();
    void retryableCodes();

private:
    // The row as a pending local edit.
    QString edited(const HospitalInfoEntity& values);
};

// The pushes need a signed-in user, so a uid of zero or less stops the run here: Qt Test runs no
// test function after initTestCase has failed.
void TestHospitalStore::initTestCase()
{
    startServers();
    QVERIFY(signedInUid() > 0);
}

void TestHospitalStore::cleanupTestCase()
{
    stopServers();
}

void TestHospitalStore::init()
{
    openCache();
    setSignedInUser(kOwner);
    // A push that uploads a logo copies the file into this folder. A copy left by an earlier run
    // would let the file check in logoIsUploadedBeforeTheSettings pass without any copying.
    QDir(AppSettings::instance().reportLogoFolder()).removeRecursively();
}

// Qt Test calls this after a failed check too, so the next init does not meet a cache that is
// still open.
void TestHospitalStore::cleanup()
{
    closeCache();
}

// The id is read back through current() because the store ignores the id in the entity it is
// given. An empty result means the save failed. When a row is already visible the edit changes
// that row, so repeated calls return the same id.
QString TestHospitalStore::edited(const HospitalInfoEntity& values)
{
    return HospitalInfoDao::instance().saveLocal(values, true) ? current().id() : QString();
}

// Opening the cache already leaves one settings row, the starting point for the tests that do not
// delete it. It has an id but no registry entry, so it carries no sync status until something is
// saved.
void TestHospitalStore::migrationLeavesOneUnregisteredRow()
{
    QCOMPARE(cachefixture::rowCount(kHospital), 1);
    const HospitalInfoEntity row = current();
    QVERIFY(!row.id().isEmpty());
    QVERIFY(!registryExists(kHospital, row.id()));
    // With a row in place the call succeeds and adds nothing, so the count stays at 1.
    QVERIFY(HospitalInfoDao::instance().ensureCurrentRow());
    QCOMPARE(cachefixture::rowCount(kHospital), 1);
}

void TestHospitalStore::localEditOfEmptyTableIsPending()
{
    // The row left by the migration has to go first, otherwise the save would update it and
    // entitySaved would not stand for an insert.
    QVERIFY(db().executeInTransaction(QStringLiteral("DELETE FROM hospital_info")));
    QSignalSpy saved(&HospitalInfoDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    QSignalSpy invalidated(&QuorDBSyncManager::instance(), &QuorDBSyncManager::remoteReadsInvalidated);
    HospitalInfoEntity values = settings(QStringLiteral("Clinic"));
    // The id and the version are planted to show that a local save drops both: the row gets an id
    // of its own and its version stays empty.
    values.setId(QStringLiteral("not-used"));
    values.setRemoteVersion(QStringLiteral("server-only"));
    const QString id = edited(values);
    QVERIFY(!id.isEmpty());
    QVERIFY(id != QLatin1String("not-used"));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(invalidated.size(), 1);
    QCOMPARE(current().hospitalName(), QStringLiteral("Clinic"));
    // A local edit never takes a version.
    QCOMPARE(current().remoteVersion(), QString());
    const SyncRegistryRecord row = registryRow(kHospital, id);
    // The row is new to the server, as the remote id of 0 shows, so the edit waits as a create and
    // not as an update.
    QCOMPARE(row.syncStatus, QStringLiteral("pending_create"));
    QCOMPARE(row.remoteId, 0);
    QVERIFY(row.parentEntityType.isEmpty());
}

// The same insert with the second argument of saveLocal false, which marks the values as server
// data. Here the version is kept and the registry says synced at once, but the id that came with
// the values is still replaced by a local one.
void TestHospitalStore::serverDataOfEmptyTableIsSynced()
{
    QVERIFY(db().executeInTransaction(QStringLiteral("DELETE FROM hospital_info")));
    QSignalSpy saved(&HospitalInfoDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    HospitalInfoEntity values = settings(QStringLiteral("From server"));
    values.setId(QStringLiteral("server-id"));
    values.setRemoteVersion(QStringLiteral("3"));
    QVERIFY(HospitalInfoDao::instance().saveLocal(values, false));
    const HospitalInfoEntity row = current();
    QVERIFY(row.id() != QLatin1String("server-id"));
    QCOMPARE(row.remoteVersion(), QStringLiteral("3"));
    QCOMPARE(saved.size(), 1);
    const SyncRegistryRecord registry = registryRow(kHospital, row.id());
    QCOMPARE(registry.syncStatus, QStringLiteral("synced"));
    // The remote id stays 0 even for a synced row. That is why a later local edit of such a row
    // becomes pending_create, as sameServerDataEmitsNothing checks.
    QCOMPARE(registry.remoteId, 0);
    QVERIFY(!registry.syncedAt.isEmpty());
}

void TestHospitalStore::serverDataNeverOverwritesUnsentEdits_data()
{
    QTest::addColumn<QString>("status");
    for (const char* status : {"pending_create", "pending_update", "syncing", "online_reserved", "error"})
        QTest::newRow(status) << QString::fromLatin1(status);
}

void TestHospitalStore::serverDataNeverOverwritesUnsentEdits()
{
    QFETCH(QString, status);
    const QString id = edited(settings(QStringLiteral("Mine")));
    // An edit alone only produces a pending status, so the status under test is written straight
    // into the registry.
    QVERIFY(setRegistry(kHospital, id, QStringLiteral("sync_status = :s"), {{"s", status}}));
    // The snapshot is a map of columns and not a few chosen fields, so a change to a column such
    // as updated_at would show up as well.
    const QVariantMap before = cachefixture::rowsByKey(kHospital, QStringLiteral("id")).value(id);
    QSignalSpy updated(&HospitalInfoDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    HospitalInfoEntity server = settings(QStringLiteral("Theirs"));
    server.setRemoteVersion(QStringLiteral("9"));
    // Skipped server data still returns true: keeping the local edit is a normal result and not an
    // error for the caller.
    QVERIFY(HospitalInfoDao::instance().saveLocal(server, false));
    QCOMPARE(cachefixture::rowsByKey(kHospital, QStringLiteral("id")).value(id), before);
    QCOMPARE(updated.size(), 0);
    QCOMPARE(registryRow(kHospital, id).syncStatus, status);
}

void TestHospitalStore::sameServerDataEmitsNothing()
{
    HospitalInfoEntity server = settings(QStringLiteral("Same"));
    server.setRemoteVersion(QStringLiteral("4"));
    QVERIFY(HospitalInfoDao::instance().saveLocal(server, false));
    // The spy starts after the first save, so its counts belong to the later ones: 0 after the
    // identical data, 1 after the new tel, 2 after the local edit.
    QSignalSpy updated(&HospitalInfoDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    QVERIFY(HospitalInfoDao::instance().saveLocal(server, false));
    QCOMPARE(updated.size(), 0);
    server.setTel(QStringLiteral("777"));
    QVERIFY(HospitalInfoDao::instance().saveLocal(server, false));
    QCOMPARE(updated.size(), 1);
    QCOMPARE(current().tel(), QStringLiteral("777"));
    QCOMPARE(registryRow(kHospital, current().id()).syncStatus, QStringLiteral("synced"));
    // A local edit always rewrites updated_at, so it always reports; the
    // server never gave the row an id, so it goes out as a create.
    QVERIFY(HospitalInfoDao::instance().saveLocal(current(), true));
    QCOMPARE(updated.size(), 2);
    QCOMPARE(registryRow(kHospital, current().id()).syncStatus, QStringLiteral("pending_create"));
}

// A soft-deleted row stays in the table but no longer counts as the current one, so the next edit
// inserts a new row instead of reviving it. The table then holds 2 rows, the deleted one and the
// new one.
void TestHospitalStore::softDeletedRowIsInvisible()
{
    const QString first = current().id();
    QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE hospital_info SET is_deleted = 1")));
    QVERIFY(current().id().isEmpty());
    QVERIFY(!edited(settings(QStringLiteral("New"))).isEmpty());
    QVERIFY(current().id() != first);
    QCOMPARE(cachefixture::rowCount(kHospital), 2);
}

// Rebuilds the table without remote_version and puts a row in it, then runs createTable on it. The
// call has to add the column to an existing table and keep the data, so the old row must still be
// readable as the current one.
void TestHospitalStore::olderTableGainsRemoteVersion()
{
    QVERIFY(cachefixture::runAll(
        {QStringLiteral("DROP TABLE hospital_info"),
         QStringLiteral("CREATE TABLE hospital_info (id TEXT PRIMARY KEY, logo TEXT, logo_path TEXT, address1 TEXT, "
                        "address2 TEXT, tel TEXT, website TEXT, email TEXT, hospital_name TEXT, headline TEXT, "
                        "created_at TEXT NOT NULL,updated_at TEXT NOT NULL,is_deleted INTEGER DEFAULT 0)"),
         QStringLiteral("INSERT INTO hospital_info (id, hospital_name, created_at, updated_at) VALUES ('old', "
                        "'Old', '2024-01-01T00:00:00.000+00:00', '2024-01-01T00:00:00.000+00:00')")}));
    QVERIFY(HospitalInfoDao::instance().createTable());
    QCOMPARE(cachefixture::scalar(QStringLiteral("SELECT remote_version FROM hospital_info")).toString(), QString());
    // The check above cannot tell NULL from an empty string, since a null QVariant also converts
    // to an empty QString. The NOT NULL flag of the column settles it. The name is quoted because
    // NOTNULL is a keyword in SQLite.
    QCOMPARE(cachefixture::scalar(QStringLiteral("SELECT \"notnull\" FROM pragma_table_info('hospital_info') WHERE "
                                                 "name = 'remote_version'"))
                 .toInt(),
             1);
    QCOMPARE(current().hospitalName(), QStringLiteral("Old"));
}

void TestHospitalStore::isUnsyncedStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("unsynced");
    for (const char* status : {"pending_create", "pending_update", "pending_delete", "syncing", "online_reserved",
                               "error"})
        QTest::newRow(status) << QString::fromLatin1(status) << true;
    QTest::newRow("synced") << "synced" << false;
    QTest::newRow("none") << "" << false;
}

void TestHospitalStore::isUnsyncedStatus()
{
    QFETCH(QString, status);
    QFETCH(bool, unsynced);
    // The leading :: is needed because this slot has the same name as the free function and hides
    // it inside the class.
    QCOMPARE(::isUnsyncedStatus(status), unsynced);
}

// A delete of the settings is reported as a success without any request. The scripted server is
// used so that the absence of requests can be checked.
void TestHospitalStore::deleteIsNeverSent()
{
    const QString id = edited(settings(QStringLiteral("X")));
    useServer(m_scripted.baseUrl());
    const PushOutcome outcome = push(kHospital, id, QuorDBSyncOperation::Delete);
    QVERIFY(outcome.success);
    QVERIFY(m_scripted.requests().isEmpty());
}

void TestHospitalStore::settingsGoOutAsOnePut_data()
{
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("logoPath");
    // The path points to a file that does not exist, yet the push must succeed: once logo is
    // filled, the local file is not needed.
    QTest::newRow("logo stored on the server") << "storage/files/logo.png" << "/nowhere/missing.png";
    // With neither a logo nor a file there is nothing to upload, and the settings go out with an
    // empty hospital_logo.
    QTest::newRow("no logo at all") << "" << "";
}

void TestHospitalStore::settingsGoOutAsOnePut()
{
    QFETCH(QString, logo);
    QFETCH(QString, logoPath);
    HospitalInfoEntity values = settings(QStringLiteral("Clinic"), logo, logoPath);
    values.setAddress2(QStringLiteral("Floor 2"));
    values.setEmail(QStringLiteral("a@b.c"));
    values.setWebsite(QStringLiteral("w.example"));
    const QString id = edited(values);
    useServer(m_scripted.baseUrl());
    m_scripted.setHandler([](const RecordedRequest&) {
        return ScriptedReply::json(200, R"({"code":200,"data":{"version":"12"}})");
    });
    const PushOutcome outcome = push(kHospital, id, QuorDBSyncOperation::Update);
    QVERIFY2(outcome.success, qPrintable(outcome.message));
    QCOMPARE(m_scripted.requests().size(), 1);
    const RecordedRequest request = m_scripted.requests().at(0);
    QCOMPARE(request.method, QByteArray("PUT"));
    QCOMPARE(request.path(), QStringLiteral("/api/v1/system/hospital-info"));
    QVERIFY(!request.hasHeader("X-Tessara-Operation-Id"));
    // The objects are compared whole, so an extra or missing key fails as well. The server's names
    // differ from the entity's: headline goes out as report_title, tel as hospital_phone and
    // address1 as hospital_addr1.
    QCOMPARE(bodyOf(request), (QJsonObject{{"report_title", "Eye report"},
                                           {"hospital_addr1", "1 Main St"},
                                           {"hospital_addr2", "Floor 2"},
                                           {"hospital_email", "a@b.c"},
                                           {"hospital_phone", "555"},
                                           {"hospital_website", "w.example"},
                                           {"hospital_name", "Clinic"},
                                           {"hospital_logo", logo}}));
    // The version is written when the engine acknowledges.
    QVERIFY(outcome.acknowledgement.apply);
    QVERIFY(acknowledge(kHospital, id, outcome));
    QCOMPARE(current().remoteVersion(), QStringLiteral("12"));
    QCOMPARE(registryRow(kHospital, id).syncStatus, QStringLiteral("synced"));
}

// Runs against the real server, so the storage path is whatever that server hands out. The test
// compares the row with what the server returns and not with a fixed string.
void TestHospitalStore::logoIsUploadedBeforeTheSettings()
{
    QTemporaryDir pictures;
    const QString file = writeLogo(pictures.path(), QStringLiteral("clinic-logo.png"));
    QVERIFY(!file.isEmpty());
    const QString id = edited(settings(QStringLiteral("With logo"), QString(), file));
    // Created after the edit, so the single update counted below is the push writing the storage
    // path into the row.
    QSignalSpy updated(&HospitalInfoDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);

    const PushOutcome outcome = push(kHospital, id, QuorDBSyncOperation::Update);
    QVERIFY2(outcome.success, qPrintable(outcome.message));
    // The upload is not counted. failedPutAfterUploadRetriesOnlyThePut sees two requests on the
    // wire and also one call.
    QCOMPARE(outcome.calls, 1);
    // Read before the acknowledgement: the push itself stores the path, while the version arrives
    // only with acknowledge.
    const QString storagePath = current().logo();
    QVERIFY(!storagePath.isEmpty());
    QCOMPARE(current().logoPath(), file);
    QCOMPARE(updated.size(), 1);
    const Reply onServer = call(RestApi::getHospitalInfo());
    QCOMPARE(onServer.data().value("hospital_logo").toString(), storagePath);
    QCOMPARE(onServer.data().value("hospital_name").toString(), QStringLiteral("With logo"));
    QVERIFY(acknowledge(kHospital, id, outcome));
    QCOMPARE(current().remoteVersion(), onServer.data().value("version").toString());
    // The configured file was copied into the report logo folder.
    QVERIFY(QFileInfo::exists(QDir(AppSettings::instance().reportLogoFolder()).filePath("clinic-logo.png")));
}

// Two ways for a logo to be unusable, a path with no file and a file that is not an image. In both
// the settings are held back entirely, with no request at all, and the failure is final, since a
// retry would meet the same file.
void TestHospitalStore::missingLogoHoldsTheSettingsBack()
{
    QTemporaryDir pictures;
    QFile fake(QDir(pictures.path()).filePath(QStringLiteral("fake.png")));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("not an image");
    // Closing flushes the bytes to disk, so the push finds a file with content that does not
    // decode.
    fake.close();
    for (const QString& path : {QStringLiteral("/nowhere/gone.png"), fake.fileName()}) {
        const QString id = edited(settings(QStringLiteral("No logo"), QString(), path));
        useServer(m_scripted.baseUrl());
        m_scripted.clearRequests();
        const PushOutcome outcome = push(kHospital, id, QuorDBSyncOperation::Update);
        QVERIFY(!outcome.success);
        QCOMPARE(outcome.message, QStringLiteral("Local hospital logo is unavailable"));
        QVERIFY(!outcome.retryable);
        QVERIFY(m_scripted.requests().isEmpty());
        // The next pass edits the same row with another path, so the request state of this failed
        // push is reset first.
        QVERIFY(SyncRegistryStore::instance().resetRequestState(registryRow(kHospital, id)));
    }
}

// The server accepts the upload but names no storage path. The push stops after that one request,
// because settings sent now would carry no logo. Neither the row nor the frozen payload gains a
// path, and the failure may be retried.
void TestHospitalStore::uploadWithoutStoragePathIsRetried()
{
    QTemporaryDir pictures;
    const QString file = writeLogo(pictures.path(), QStringLiteral("l.png"));
    const QString id = edited(settings(QStringLiteral("Clinic"), QString(), file));
    useServer(m_scripted.baseUrl());
    m_scripted.setHandler([](const RecordedRequest&) {
        return ScriptedReply::json(200, R"({"code":201,"data":{"id":5,"storagePath":""}})");
    });
    const PushOutcome outcome = push(kHospital, id, QuorDBSyncOperation::Update);
    QVERIFY(!outcome.success);
    QCOMPARE(outcome.message, QStringLiteral("Failed to persist uploaded hospital logo"));
    QVERIFY(outcome.retryable);
    QCOMPARE(m_scripted.requests().size(), 1);
    QCOMPARE(current().logo(), QString());
    QVERIFY(!registryRow(kHospital, id).requestPayload.contains(QStringLiteral("storage")));
}

void TestHospitalStore::editDuringUploadKeepsTheRow()
{
    QTemporaryDir pictures;
    const QString file = writeLogo(pictures.path(), QStringLiteral("l.png"));
    const QString id = edited(settings(QStringLiteral("Before"), QString(), file));
    useServer(m_scripted.baseUrl());
    m_scripted.setHandler([file](const RecordedRequest& request) {
        // The upload and the settings reach the same handler, and the path tells them apart.
        // Saving inside the upload branch places the edit between the freezing of the payload and
        // the PUT.
        if (request.path().endsWith(QLatin1String("files/upload"))) {
            // The user edits the settings while the logo is on its way.
            HospitalInfoEntity values = current();
            values.setHospitalName(QStringLiteral("Edited meanwhile"));
            HospitalInfoDao::instance().saveLocal(values, true);
            return ScriptedReply::json(200, R"({"code":201,"data":{"id":5,"storagePath":"storage/files/l.png"}})");
        }
        return ScriptedReply::json(200, R"({"code":200,"data":{"version":"2"}})");
    });
    QSignalSpy updated(&HospitalInfoDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    const PushOutcome outcome = push(kHospital, id, QuorDBSyncOperation::Update);
    QVERIFY2(outcome.success, qPrintable(outcome.message));
    // Only the edit itself reported; the row keeps its values.
    QCOMPARE(updated.size(), 1);
    QCOMPARE(current().hospitalName(), QStringLiteral("Edited meanwhile"));
    // The row changed after the payload was frozen, so the uploaded path is not written into it.
    // It is kept in the registry's request payload instead, as checked below.
    QCOMPARE(current().logo(), QString());
    // The request carried the frozen values with the uploaded path.
    QCOMPARE(m_scripted.requests().size(), 2);
    const QJsonObject body = bodyOf(m_scripted.requests().at(1));
    QCOMPARE(body.value("hospital_logo").toString(), QStringLiteral("storage/files/l.png"));
    QCOMPARE(body.value("hospital_name").toString(), QStringLiteral("Before"));
    QVERIFY(registryRow(kHospital, id).requestPayload.contains(QStringLiteral("storage/files/l.png")));
    // The engine leaves the row pending for the next push.
    QVERIFY(acknowledge(kHospital, id, outcome));
    // A plain acknowledgement would give synced. Here the name "Edited meanwhile" has not been
    // sent yet, so the row has to stay unsent.
    QCOMPARE(registryRow(kHospital, id).syncStatus, QStringLiteral("pending_update"));
}

// The upload succeeds and the first PUT gets a 503. The storage path must survive that failure, so
// that the retry sends the settings alone and does not upload the same picture twice.
void TestHospitalStore::failedPutAfterUploadRetriesOnlyThePut()
{
    QTemporaryDir pictures;
    const QString file = writeLogo(pictures.path(), QStringLiteral("l.png"));
    const QString id = edited(settings(QStringLiteral("Clinic"), QString(), file));
    useServer(m_scripted.baseUrl());
    int puts = 0;
    m_scripted.setHandler([&puts](const RecordedRequest& request) {
        if (request.method == "POST")
            return ScriptedReply::json(200, R"({"code":201,"data":{"id":5,"storagePath":"storage/files/up.png"}})");
        // The count goes up before the comparison: the first PUT makes it 1 and gets the 503, the
        // second makes it 2 and gets version 7.
        return ++puts == 1 ? ScriptedReply::json(503, R"({"code":503,"message":"Service Unavailable"})")
                           : ScriptedReply::json(200, R"({"code":200,"data":{"version":"7"}})");
    });
    const PushOutcome first = push(kHospital, id, QuorDBSyncOperation::Update);
    QVERIFY(!first.success);
    QVERIFY(first.retryable);
    QCOMPARE(first.calls, 1);
    // Stored although the push as a whole failed, since the upload itself was complete.
    QCOMPARE(current().logo(), QStringLiteral("storage/files/up.png"));
    // The logo went first, without an operation id, then the settings.
    QCOMPARE(m_scripted.requests().size(), 2);
    QCOMPARE(m_scripted.requests().at(0).method, QByteArray("POST"));
    QCOMPARE(m_scripted.requests().at(0).path(), QStringLiteral("/api/v1/files/upload"));
    QVERIFY(!m_scripted.requests().at(0).hasHeader("X-Tessara-Operation-Id"));
    QVERIFY(m_scripted.requests().at(0).body.contains("name=\"file\""));
    QCOMPARE(m_scripted.requests().at(1).method, QByteArray("PUT"));

    // The engine's retry: the same operation, the same frozen payload.
    QVERIFY(setRegistry(kHospital, id, QStringLiteral("sync_status = 'pending_update'")));
    // Forgets the POST and PUT of the first attempt, so the single request counted below belongs
    // to the retry.
    m_scripted.clearRequests();
    const PushOutcome retry = push(kHospital, id, QuorDBSyncOperation::Update);
    QVERIFY2(retry.success, qPrintable(retry.message));
    QCOMPARE(m_scripted.requests().size(), 1);
    QCOMPARE(m_scripted.requests().at(0).method, QByteArray("PUT"));
    QCOMPARE(bodyOf(m_scripted.requests().at(0)).value("hospital_logo").toString(),
             QStringLiteral("storage/files/up.png"));
}

// The rows sit on both sides of each boundary: 7 is retried and 8 is not, 499 is not and 500 is.
// Among the 4xx codes listed only 401, 408 and 429 are retried, and the negative code is final.
void TestHospitalStore::retryableCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("retryable");
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("0") << 0 << true;
    QTest::newRow("7") << 7 << true;
    QTest::newRow("8") << 8 << false;
    QTest::newRow("400") << 400 << false;
    QTest::newRow("401 session lapsed") << 401 << true;
    QTest::newRow("403") << 403 << false;
    QTest::newRow("404") << 404 << false;
    QTest::newRow("408 request timeout") << 408 << true;
    QTest::newRow("409") << 409 << false;
    QTest::newRow("429 too many requests") << 429 << true;
    QTest::newRow("499") << 499 << false;
    QTest::newRow("500") << 500 << true;
    QTest::newRow("503") << 503 << true;
}

void TestHospitalStore::retryableCodes()
{
    QFETCH(int, code);
    QFETCH(bool, retryable);
    QCOMPARE(quordb::isRetryablePushCode(code), retryable);
}

// The moc file is included after this line because the Q_OBJECT class is defined in a .cpp file.
// Without it the class's meta-object code would be missing at link time.
TESSARA_TEST_MAIN(TestHospitalStore)
#include "test_hospital_store.moc"
