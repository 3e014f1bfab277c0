// The two pulls the sync engine uses, through the real engine over a real
// per-server cache and the real local server, signed in as an ordinary user:
// one patient by its server id and one page of patients, each stored with
// the caller's batch id and marked visible for the user.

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
#include <QSqlQuery>
#include <QUuid>

#include <memory>

using quordb::QuorDBSyncManager;
using quordb::RemoteScanDetailResult;
using quordb::RemoteScanPage;
using tessara::test::QuorServerProcess;
using tessara::test::call;
using tessara::test::createUserAndSignIn;
using tessara::test::dataOf;
using tessara::test::openServerCache;
using tessara::test::ServerVersion;
using tessara::test::serverVersion;
using tessara::test::signInAsAdmin;
using tessara::test::signedInAccount;

Q_DECLARE_METATYPE(RemoteScanDetailResult)

namespace {

// Gives the first column of the first row. With no row it gives an invalid QVariant, which
// converts to 0, so a missing row fails the comparisons with 41, 77 and 1 below instead of
// slipping through.
QVariant scalar(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery query = quordb::QuorDBManager::instance().executeQuery(sql, params);
    return query.next() ? query.value(0) : QVariant();
}

// The sync registry ties a server id to a local one. The tests read an empty result as "nothing
// was stored for this patient".
QString localIdOf(qint64 remoteId)
{
    return SyncRegistryStore::instance().localIdForRemote(QStringLiteral("patients"), remoteId);
}

}  // namespace

class TestPatientReadsPulls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pullPatientRefusedAtOnce_data();
    void pullPatientRefusedAtOnce();
    void pullPatientStoresWithBatchAndVisibility();
    void pullPatientOfDeletedPatientIsNotFound();
    void pullPageRefusedAtOnce_data();
    void pullPageRefusedAtOnce();
    void pullPageStoresThePage();

private:
    // Returns the server id, or 0 when the reply holds none. It leaves the doctor's token set, so
    // whatever follows runs as the doctor again.
    qint64 createAsAdmin(bool shared);
    // Turns the asynchronous pull into a blocking call. The optional counter receives only the
    // answers given before pullPatient() returned.
    RemoteScanDetailResult pull(qint64 remoteId, qint64 batchId, int* calls = nullptr);

    QuorServerProcess m_server;
    QString m_adminToken;
    QString m_doctorToken;
    UserAccount m_doctor;
};

void TestPatientReadsPulls::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    m_adminToken = signInAsAdmin(m_server);
    QVERIFY(!m_adminToken.isEmpty());
    m_doctorToken = createUserAndSignIn(m_server, QStringLiteral("doc"), QStringLiteral("Doctor-Pass-2024"));
    QVERIFY(!m_doctorToken.isEmpty());
    m_doctor = signedInAccount(QStringLiteral("doc"), QStringLiteral("doctor"));
    QVERIFY(m_doctor.uid > 0);
    GlobalConfig::instance().setCurrentUserAccount(m_doctor);

    // Signed in as the login does it: data version and server id, then the
    // per-server cache.
    const ServerVersion version = serverVersion();
    QVERIFY(version.isValid());
    QVERIFY2(openServerCache(m_server.baseUrl(), version), qPrintable(quordb::QuorDBManager::instance().lastError()));
    QuorDBSyncManager& engine = QuorDBSyncManager::instance();
    engine.checkDataVersion(version.dataVersion);
    // Checked here so that a pull refused in a later test is down to that test's arguments or
    // state, not to an engine that never allowed reads.
    QVERIFY(engine.remoteReadsAllowed());
}

void TestPatientReadsPulls::cleanupTestCase()
{
    QuorDBSyncManager::instance().stop();
    RestBuilder::instance().setToken(QString());
    m_server.stop();
}

// Runs before each data row too, and undoes what a row may have changed: the refusal rows clear
// the account or take the engine offline. Reads may be allowed again only some time after
// setOnline(), hence the wait of up to five seconds.
void TestPatientReadsPulls::init()
{
    GlobalConfig::instance().setCurrentUserAccount(m_doctor);
    RestBuilder::instance().setToken(m_doctorToken);
    QuorDBSyncManager::instance().setOnline(true);
    QVERIFY(QTest::qWaitFor([] { return QuorDBSyncManager::instance().remoteReadsAllowed(); }, 5000));
}

qint64 TestPatientReadsPulls::createAsAdmin(bool shared)
{
    // The token is shared by all requests of the process. The admin has to create the patient, so
    // that the doctor does not own it and sees it only when it is shared.
    RestBuilder::instance().setToken(m_adminToken);
    // "PL-" and ten hex digits of a fresh UUID make 13 characters, so patients created by
    // different tests do not meet on the external id.
    const QString externalId = QStringLiteral("PL-") + QUuid::createUuid().toString(QUuid::Id128).left(10);
    const qint64 id = dataOf(call(RestApi::createPatient(externalId, QStringLiteral("Pia"), QStringLiteral("Pull"),
                                                         QStringLiteral("female"), QStringLiteral("1990-01-02"),
                                                         QString(), QUuid::createUuid().toString())))
                          .value(QStringLiteral("id"))
                          .toInteger();
    // createPatient() is given no sharing flag, so sharing takes a second request, in which the
    // last argument carries it. It is skipped when the create gave no id.
    if (id > 0 && shared)
        call(RestApi::updatePatient(qint32(id), externalId, QStringLiteral("Pia"), QStringLiteral("Pull"),
                                    QStringLiteral("female"), QStringLiteral("1990-01-02"), QString(), true));
    RestBuilder::instance().setToken(m_doctorToken);
    return id;
}

RemoteScanDetailResult TestPatientReadsPulls::pull(qint64 remoteId, qint64 batchId, int* calls)
{
    int answered = 0;
    RemoteScanDetailResult result = RemoteScanDetailResult::Failed;
    PatientService::instance().pullPatient(remoteId, batchId, [&](RemoteScanDetailResult r) {
        ++answered;
        result = r;
    });
    // Counted before the event loop runs in the wait below: a refusal on the spot gives 1, a pull
    // that is answered later gives 0.
    if (calls)
        *calls = answered;  // answered before the call returned
    if (!QTest::qWaitFor([&] { return answered > 0; }, 10000))
        qWarning() << "pull not answered";
    return result;
}

void TestPatientReadsPulls::pullPatientRefusedAtOnce_data()
{
    QTest::addColumn<qint64>("remoteId");
    QTest::addColumn<qint64>("batchId");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("online");
    // Each row breaks one condition and keeps the other three, so a refusal can be pinned to it.
    // "negative batch", for instance, has a server id above 0, a user and a connection, and only
    // the batch of -1 is wrong.
    QTest::newRow("server id 0") << qint64(0) << qint64(1) << true << true;
    QTest::newRow("negative batch") << qint64(5) << qint64(-1) << true << true;
    QTest::newRow("nobody signed in") << qint64(5) << qint64(1) << false << true;
    QTest::newRow("offline") << qint64(5) << qint64(1) << true << false;
}

void TestPatientReadsPulls::pullPatientRefusedAtOnce()
{
    QFETCH(qint64, remoteId);
    QFETCH(qint64, batchId);
    QFETCH(bool, signedIn);
    QFETCH(bool, online);
    if (!signedIn)
        GlobalConfig::instance().setCurrentUserAccount(UserAccount());
    QuorDBSyncManager::instance().setOnline(online);
    int calls = 0;
    QCOMPARE(pull(remoteId, batchId, &calls), RemoteScanDetailResult::Failed);
    // pull() also returns Failed when no answer came at all, so the result alone proves little.
    // The count of 1 shows that the refusal was really delivered, once, and before the call
    // returned.
    QCOMPARE(calls, 1);
}

void TestPatientReadsPulls::pullPatientStoresWithBatchAndVisibility()
{
    const qint64 remoteId = createAsAdmin(true);
    QVERIFY(remoteId > 0);
    // Every pull in this class that expects an answer from the server uses its own batch id (41,
    // 42, 43, 77), so a stored value tells which pull wrote it.
    QCOMPARE(pull(remoteId, 41), RemoteScanDetailResult::Applied);
    const QString localId = localIdOf(remoteId);
    QVERIFY(!localId.isEmpty());
    QCOMPARE(PatientDao::instance().findById(localId).firstName(), QStringLiteral("Pia"));
    QCOMPARE(scalar(QStringLiteral("SELECT sync_batch_id FROM patients WHERE id = :id"), {{"id", localId}}).toLongLong(),
             41);
    QCOMPARE(scalar(QStringLiteral("SELECT visible FROM patient_visibility WHERE patient_id = :id AND owner_uid = :o"),
                    {{"id", localId}, {"o", m_doctor.uid}})
                 .toInt(),
             1);
    // Not shared and not the doctor's: the server does not show it to him.
    const qint64 privateId = createAsAdmin(false);
    QCOMPARE(pull(privateId, 42), RemoteScanDetailResult::NotFound);
    // A patient the server withholds must leave no registry row behind either.
    QCOMPARE(localIdOf(privateId), QString());
}

void TestPatientReadsPulls::pullPatientOfDeletedPatientIsNotFound()
{
    // Shared first, so that the doctor could have seen the patient and NotFound comes from the
    // deletion, not from missing access.
    const qint64 remoteId = createAsAdmin(true);
    RestBuilder::instance().setToken(m_adminToken);
    call(RestApi::deletePatient(qint32(remoteId)));
    RestBuilder::instance().setToken(m_doctorToken);
    QCOMPARE(pull(remoteId, 43), RemoteScanDetailResult::NotFound);
}

void TestPatientReadsPulls::pullPageRefusedAtOnce_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("limit");
    QTest::addColumn<qint64>("batchId");
    // Again one wrong value per row. 101 is one above the limit of 100 that
    // pullPageStoresThePage() uses successfully.
    QTest::newRow("limit 101") << 1 << 101 << qint64(1);
    QTest::newRow("page 0") << 0 << 100 << qint64(1);
    QTest::newRow("batch 0") << 1 << 100 << qint64(0);
}

void TestPatientReadsPulls::pullPageRefusedAtOnce()
{
    QFETCH(int, page);
    QFETCH(int, limit);
    QFETCH(qint64, batchId);
    int calls = 0;
    RemoteScanPage result;
    // Preset to the opposite of what is expected, so the check below passes only if the callback
    // replaced the whole result.
    result.valid = true;
    PatientService::instance().pullPatientsPage(page, limit, batchId, [&](const RemoteScanPage& p) {
        ++calls;
        result = p;
    });
    QCOMPARE(calls, 1);
    QVERIFY(!result.valid);
    QVERIFY(result.ids.isEmpty());
    // The total of a refused page is -1 and not 0, which keeps it apart from a list that is really
    // empty.
    QCOMPARE(result.total, qint64(-1));
}

void TestPatientReadsPulls::pullPageStoresThePage()
{
    const qint64 first = createAsAdmin(true);
    const qint64 second = createAsAdmin(true);
    QVERIFY(first > 0 && second > 0);
    bool answered = false;
    RemoteScanPage result;
    PatientService::instance().pullPatientsPage(1, 100, 77, [&](const RemoteScanPage& p) {
        answered = true;
        result = p;
    });
    QVERIFY(QTest::qWaitFor([&] { return answered; }, 10000));
    QVERIFY(result.valid);
    // Only membership is checked: the server runs for the whole class, so patients shared by
    // earlier tests can be on the page as well.
    QVERIFY(result.ids.contains(first));
    QVERIFY(result.ids.contains(second));
    QCOMPARE(result.ids.size(), result.items.size());
    // Every id on the page has to be stored under this batch, including patients the cache already
    // had. When the whole class runs, the patient pulled earlier with batch 41 is shared too, and
    // if it is on the page its row must now say 77.
    for (const qint64 id : result.ids) {
        const QString localId = localIdOf(id);
        QVERIFY(!localId.isEmpty());
        QCOMPARE(
            scalar(QStringLiteral("SELECT sync_batch_id FROM patients WHERE id = :id"), {{"id", localId}}).toLongLong(),
            77);
    }
}

TESSARA_TEST_MAIN(TestPatientReadsPulls)
#include "test_patient_reads_pulls.moc"
