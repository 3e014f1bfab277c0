// A patient written while the server is away reaches the server through the
// sync engine's own push pass: the real engine over a real per-server cache
// and the real local server, nothing played by the test.

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "services/PatientService.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"

#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <memory>

using quordb::QuorDBSyncManager;
using tessara::test::QuorServerProcess;
using tessara::test::call;
using tessara::test::dataOf;
using tessara::test::openServerCache;
using tessara::test::ServerVersion;
using tessara::test::serverVersion;
using tessara::test::signInAsAdmin;
using tessara::test::signedInAccount;

namespace {

}  // namespace

// Starts a real server process, signs in as admin, then follows one patient from a local write to
// the server's own record of it. initTestCase leaves a running server and a current account
// behind, and the test relies on both when it opens the cache for that server. The patient is
// created and edited with the engine offline, then the engine is switched online and the test
// waits for the registry entry to turn synced. The result is read back through REST calls, so the
// local cache is not taken as proof of arrival.
class TestPatientSyncEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void patientWrittenOfflineReachesServerOnceWithLastValues();

private:
    QuorServerProcess m_server;
};

void TestPatientSyncEndToEnd::initTestCase()
{
    // A failed check here returns early, and Qt Test then runs no test function; the server's
    // output goes into the message to show why the start failed.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    QVERIFY(!signInAsAdmin(m_server).isEmpty());
    GlobalConfig::instance().setCurrentUserAccount(signedInAccount(m_server.adminAccount(), QStringLiteral("admin"), 1));
}

void TestPatientSyncEndToEnd::cleanupTestCase()
{
    // The engine is a singleton that outlives this object, so it is stopped while the token and
    // the server are still there.
    QuorDBSyncManager::instance().stop();
    RestBuilder::instance().setToken(QString());
    m_server.stop();
}

void TestPatientSyncEndToEnd::patientWrittenOfflineReachesServerOnceWithLastValues()
{
    // Signed in as the login does it: the server's data version and id, then
    // the per-server cache.
    const ServerVersion version = serverVersion();
    QVERIFY(!version.dataVersion.isEmpty());
    QVERIFY(!version.serverId.isEmpty());
    QVERIFY(openServerCache(m_server.baseUrl(), version));
    QuorDBSyncManager& engine = QuorDBSyncManager::instance();
    QVERIFY(engine.isCacheReady());

    // Written while the server is away: a create and two edits, all local.
    engine.setOnline(false);
    PatientService& service = PatientService::instance();
    PatientEntity patient;
    patient.setExternalId(QStringLiteral("E2E-1"));
    patient.setFirstName(QStringLiteral("Ida"));
    patient.setLastName(QStringLiteral("Offline"));
    patient.setGender(QStringLiteral("F"));
    patient.setBirthDate(QStringLiteral("1985-02-03"));
    bool created = false;
    service.createPatient(patient, [&created](bool ok, const QString&, const PatientEntity&) { created = ok; });
    // The flag is read straight after the call, so this passes only if the callback has run before
    // createPatient returns.
    QVERIFY(created);
    PatientEntity edit = PatientDao::instance().findById(patient.id());
    edit.setNotes(QStringLiteral("first edit"));
    QVERIFY(service.updateLocal(edit));
    edit.setFirstName(QStringLiteral("Ida Maria"));
    edit.setNotes(QStringLiteral("second edit"));
    QVERIFY(service.updateLocal(edit));
    // Two edits later the entry is still pending_create, not an update: the server has no row yet,
    // so the edits must travel with the create.
    QCOMPARE(SyncRegistryStore::instance().entry(QStringLiteral("patients"), patient.id()).syncStatus,
             QStringLiteral("pending_create"));

    // Back online: the engine's passes take it from here.
    QSignalSpy synced(&engine, &QuorDBSyncManager::entitySynced);
    // The spy is attached before going online, since it records only signals emitted after its
    // construction.
    engine.setOnline(true);
    engine.triggerProcess();
    // qWaitFor keeps the event loop running between checks, and returns as soon as the status
    // matches or after 30 seconds.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return SyncRegistryStore::instance().entry(QStringLiteral("patients"), patient.id()).syncStatus
                   == QLatin1String("synced");
        },
        30000));

    const SyncRegistryRecord row = SyncRegistryStore::instance().entry(QStringLiteral("patients"), patient.id());
    QVERIFY(row.remoteId > 0);
    const QJsonObject onServer = dataOf(call(RestApi::getPatient(qint32(row.remoteId))));
    QCOMPARE(onServer.value(QStringLiteral("firstName")).toString(), QStringLiteral("Ida Maria"));
    QCOMPARE(onServer.value(QStringLiteral("notes")).toString(), QStringLiteral("second edit"));
    const QJsonArray items =
        dataOf(call(RestApi::searchPatients(1, 100, QStringLiteral("E2E-1")))).value(QStringLiteral("items")).toArray();
    // A create pushed twice would show up as a second item with the same external id.
    QCOMPARE(items.size(), 1);
    bool told = false;
    for (const QList<QVariant>& signal : std::as_const(synced))
        told = told || (signal.at(0).toString() == QLatin1String("patients") && signal.at(1).toString() == patient.id()
                        && signal.at(2).toBool());
    // One matching signal is enough: signals for other entities, or an unsuccessful one for this
    // patient, leave the flag as it was.
    QVERIFY(told);
}

TESSARA_TEST_MAIN(TestPatientSyncEndToEnd)
#include "test_patient_sync_end_to_end.moc"
