// The patient service's reads on a real cache: the local page with the
// per-user visibility, the remote search and the fetch by server id against
// the real local server, and the full read, against the real server for
// visibility end to end and against a scripted loopback server where its
// paging faults must be scripted.

#include "ServiceTestBed.h"
#include "database/ClinicalFixture.h"

#include "app/GlobalConfig.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "services/PatientService.h"
#include "sync/QuorDBSyncManager.h"

#include "network/ScriptedHttpServer.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

using namespace clinicalfixture;
using servicefixture::pageBody;
using quordb::QuorDBSyncManager;
using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;
using tessara::test::call;
using tessara::test::createUserAndSignIn;
using tessara::test::dataOf;
using tessara::test::signInAsAdmin;
using tessara::test::signedInAccount;

namespace {

// Serves both as the table name and as the entity type in the sync registry.
const QString kPatients = QStringLiteral("patients");

// Adds ten hex digits of a new UUID to the prefix. The real server keeps its patients for the
// whole run while the cache is new for each test, so fixed ids would collide and a search could
// find more than one patient.
QString unique(const QString& prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(10);
}

// Keeps an account with its token, so that signIn() can switch both together.
struct User
{
    UserAccount account;
    QString token;
};

// A server patient in its JSON form.
QJsonObject serverPatient(qint64 id, const QString& firstName = QStringLiteral("Srv"), qint64 creator = 9)
{
    // The external id is derived from the id, 31 giving "S-31", so patients with different ids
    // never share one. All time stamps are fixed: two versions of a patient cannot be told apart
    // by age.
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("externalId"), QStringLiteral("S-%1").arg(id)},
                       {QStringLiteral("firstName"), firstName},
                       {QStringLiteral("lastName"), QStringLiteral("Side")},
                       {QStringLiteral("gender"), QStringLiteral("female")},
                       {QStringLiteral("birthDate"), QStringLiteral("1970-01-01")},
                       {QStringLiteral("createdBy"), QStringLiteral("other")},
                       {QStringLiteral("createdById"), creator},
                       {QStringLiteral("notes"), QString()},
                       {QStringLiteral("isShared"), true},
                       {QStringLiteral("isDeleted"), false},
                       {QStringLiteral("createdAt"), QStringLiteral("2024-01-01T10:00:00.000Z")},
                       {QStringLiteral("updatedAt"), QStringLiteral("2024-01-01T10:00:00.000Z")},
                       {QStringLiteral("lastActivityAt"), QStringLiteral("2024-01-01T10:00:00.000Z")}};
}

// Consecutive ids from the first on: (1000, 3) gives 1000, 1001 and 1002. A count of 0 gives an
// empty page.
QJsonArray serverRange(qint64 first, int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(serverPatient(first + i));
    return items;
}

// Has three results: 1 for visible, 0 for turned off and -1 for no row at all. The last two must
// stay distinct, because a patient never seen has no row.
qint64 visibility(const QString& patientId, qint64 owner)
{
    const QVariant value = scalar(
        QStringLiteral("SELECT visible FROM patient_visibility WHERE patient_id = :p AND owner_uid = :o"),
        {{QStringLiteral("p"), patientId}, {QStringLiteral("o"), owner}});
    return value.isValid() ? value.toLongLong() : -1;
}

// Empty until a full read has settled. The cache is new for each test, so a value can only come
// from a read made in that test.
QString lastFullSyncTime()
{
    return scalar(QStringLiteral("SELECT last_full_sync_time FROM sync_metadata WHERE entity_type = 'patients'"))
        .toString();
}

// Empty when the server id is not known in the cache.
QString localIdOf(qint64 remoteId)
{
    return SyncRegistryStore::instance().localIdForRemote(kPatients, remoteId);
}

// True says only that the read has ended. The callback carries no result, so a read broken off by
// a bad page returns true as well; tests look at the visibility and the sync time to see whether
// it was complete.
bool runFullRead()
{
    bool finished = false;
    PatientService::instance().startFullRead([&finished] { finished = true; });
    return QTest::qWaitFor([&finished] { return finished; }, 20000);
}

}  // namespace

// Both servers and the two signed-in users last for the whole run, while init() and cleanup() give
// each test its own cache directory. The request builder, the registry and the patient service are
// process-wide instances, so what a test changes in them has to be set again in init().
class TestPatientReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void localPageObeysVisibility_data();
    void localPageObeysVisibility();
    void localPageFiltersAndPages();
    void localReadFailureLeavesOutputs();
    void loadAndRefreshAnswersBeforeAnyRequest();
    void rebuiltCacheStartsFullRead();

    void remoteSearchOfflineSendsNothing();
    void remoteSearchMergesAndMarksVisible();
    void remoteSearchRejectsOverfullReply();
    void remoteSearchAfterUserSwitchWritesNothing();

    void findByRemoteIdKnownAnswersFromCache();
    void findByRemoteIdFetchesAndStores();
    void findByRemoteIdOfDeletedOrOtherPatient_data();
    void findByRemoteIdOfDeletedOrOtherPatient();

    void fullReadKeepsVisibilityOfOrdinaryUser();
    void fullReadAsAdministratorWritesNoVisibility();
    void fullReadSettlesOnlyWhenComplete_data();
    void fullReadSettlesOnlyWhenComplete();
    void fullReadSkipsPatientsMergedMeanwhile();
    void fullReadIsJoinedNotRepeated();

private:
    void signIn(const User& user);
    void useScripted();
    qint64 createOnServer(const User& user, const QString& externalId, bool shared);
    QString localPatient(const QString& externalId, qint64 createdById, const QString& activity);

    QuorServerProcess m_server;
    ScriptedHttpServer m_scripted;
    User m_admin;
    User m_doctor;
    // Replaced for each test. Resetting it deletes the cache directory, so the database must be
    // closed first.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPatientReads::initTestCase()
{
    // The server's own output is added to the message, since a failed start gives little else to
    // go by.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    QVERIFY(m_scripted.listen());
    m_admin.token = signInAsAdmin(m_server);
    QVERIFY(!m_admin.token.isEmpty());
    m_admin.account = signedInAccount(m_server.adminAccount(), QStringLiteral("admin"));
    QVERIFY(m_admin.account.uid > 0);

    m_doctor.token = createUserAndSignIn(m_server, QStringLiteral("doc"), QStringLiteral("Doctor-Pass-2024"));
    QVERIFY(!m_doctor.token.isEmpty());
    m_doctor.account = signedInAccount(QStringLiteral("doc"), QStringLiteral("doctor"));
    // The visibility tests need two different users: a patient of one must be foreign to the
    // other.
    QVERIFY(m_doctor.account.uid > 0 && m_doctor.account.uid != m_admin.account.uid);
}

void TestPatientReads::cleanupTestCase()
{
    // The builder outlives this class's tests, so the token is taken out before the server stops.
    RestBuilder::instance().setToken(QString());
    m_server.stop();
}

void TestPatientReads::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    signIn(m_admin);
    m_scripted.clearRequests();
    // A test that expects scripted answers sets its own handler. Until then each request gets a
    // 500, so a forgotten handler shows up as a failed read.
    m_scripted.setHandler([](const RecordedRequest&) { return ScriptedReply::json(500, "{}"); });
    // Some tests go offline and do not switch back, so the state is restored here.
    QuorDBSyncManager::instance().setOnline(true);
}

void TestPatientReads::cleanup()
{
    // Reads still running end before the cache goes.
    QVERIFY(QTest::qWaitFor([] { return !PatientService::instance().isFullReadRunning(); }, 5000));
    // Gives replies and callbacks already queued a moment to be delivered while the database is
    // still open.
    QTest::qWait(50);
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

// Switches everything that depends on the user: the account, the token and the registry context.
// It also points the requests back at the real server, so useScripted() must come after it, not
// before.
void TestPatientReads::signIn(const User& user)
{
    GlobalConfig::instance().setCurrentUserAccount(user.account);
    QVERIFY(RestBuilder::instance().initialize(m_server.baseUrl()));
    RestBuilder::instance().setToken(user.token);
    SyncRegistryStore::instance().setContext(user.account.uid, dataVersion());
}

// Changes only the server address. The account and the registry context stay those of the last
// signIn().
void TestPatientReads::useScripted()
{
    QVERIFY(RestBuilder::instance().initialize(m_scripted.baseUrl()));
}

// Acts as the given user by swapping the token and putting the earlier one back, so the caller's
// sign-in is not disturbed. A failed creation gives 0, because a missing id reads as 0; callers
// check for a positive id.
qint64 TestPatientReads::createOnServer(const User& user, const QString& externalId, bool shared)
{
    const QString before = RestBuilder::instance().token();
    RestBuilder::instance().setToken(user.token);
    const qint64 id = dataOf(call(RestApi::createPatient(externalId, QStringLiteral("Remo"), QStringLiteral("Te"),
                                                         QStringLiteral("male"), QStringLiteral("1975-03-04"),
                                                         QString(), QUuid::createUuid().toString())))
                          .value(QStringLiteral("id"))
                          .toInteger();
    // The create call takes no shared flag, so sharing needs an update, which sends all the fields
    // again.
    if (id > 0 && shared)
        call(RestApi::updatePatient(qint32(id), externalId, QStringLiteral("Remo"), QStringLiteral("Te"),
                                    QStringLiteral("male"), QStringLiteral("1975-03-04"), QString(), true));
    RestBuilder::instance().setToken(before);
    return id;
}

// Creates the patient through the DAO and returns its local id, or an empty string when the write
// failed.
QString TestPatientReads::localPatient(const QString& externalId, qint64 createdById, const QString& activity)
{
    PatientEntity p = patient(externalId, QStringLiteral("Lina"), QStringLiteral("Ek"));
    p.setCreatedById(createdById);
    p.setLastActivityAt(activity);
    return PatientDao::instance().createWithSync(p) ? p.id() : QString();
}

// ---------------------------------------------------------------------------
// Local page

void TestPatientReads::localPageObeysVisibility_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QStringList>("expected");
    // own: created by the user; shown: another's, marked visible; hidden:
    // another's, visibility turned off; foreign: another's, never seen.
    QTest::newRow("administrator sees every live patient") << true << QStringList{"own", "shown", "hidden", "foreign"};
    QTest::newRow("ordinary user sees own and visible") << false << QStringList{"own", "shown"};
}

void TestPatientReads::localPageObeysVisibility()
{
    QFETCH(bool, admin);
    QFETCH(QStringList, expected);
    // The two user ids are made up; this test needs no server.
    const qint64 user = 5;
    const qint64 other = 9;
    QMap<QString, QString> ids;
    // The activity times fall in the order of the expected list, so the comparison also tests the
    // sorting.
    ids["own"] = localPatient("own", user, "2024-05-04T10:00:00.000Z");
    ids["shown"] = localPatient("shown", other, "2024-05-03T10:00:00.000Z");
    ids["hidden"] = localPatient("hidden", other, "2024-05-02T10:00:00.000Z");
    ids["foreign"] = localPatient("foreign", other, "2024-05-01T10:00:00.000Z");
    // The deleted patient is the user's own and has the newest activity. If deletion were ignored,
    // it would head the list for both roles.
    const QString gone = localPatient("gone", user, "2024-05-05T10:00:00.000Z");
    for (const QString& id : ids)
        QVERIFY(!id.isEmpty());
    PatientDao& dao = PatientDao::instance();
    // Seen in an older read, then not listed by a complete newer one.
    QVERIFY(dao.upsertVisibility(ids["hidden"], user, 1));
    QVERIFY(dao.upsertVisibility(ids["shown"], user, 2));
    // Settles read number 2. "hidden" was last seen in read 1 and is turned off, "shown" was seen
    // in read 2 and stays on, and "foreign" has no row to change.
    QVERIFY(dao.applyVisibilityBatch(user, 2));
    QVERIFY(dao.deleteWithSync(gone));

    UserAccount account;
    account.uid = qint32(user);
    account.setRole(admin ? QStringLiteral("admin") : QStringLiteral("doctor"));
    GlobalConfig::instance().setCurrentUserAccount(account);

    QList<PatientEntity> rows;
    int total = -1;
    QVERIFY(PatientService::instance().searchLocal(0, 20, QString(), rows, total));
    QStringList names;
    for (const PatientEntity& row : rows)
        names << row.externalId();
    // Joined to one string so that a failure prints both lists in full.
    QCOMPARE(names.join(","), expected.join(","));  // newest activity first
    QCOMPARE(total, int(expected.size()));
}

void TestPatientReads::localPageFiltersAndPages()
{
    // 25 patients match "li", 3 do not; the list is newest activity first.
    QStringList matching;
    for (int i = 0; i < 25; ++i) {
        PatientEntity p = patient(QStringLiteral("M-%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Olivia"));
        p.setLastActivityAt(QStringLiteral("2024-03-01T10:%1:00.000Z").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(PatientDao::instance().createWithSync(p));
        // Each patient is one minute newer than the one before, so prepending keeps the expected
        // list newest first, with number 24 at the front.
        matching.prepend(p.id());
    }
    for (int i = 0; i < 3; ++i) {
        PatientEntity p = patient(QStringLiteral("N-%1").arg(i), QStringLiteral("Sam"), QStringLiteral("Ek"));
        // Newer than all the matching patients. If the filter failed, these three would take the
        // top of the first page.
        p.setLastActivityAt(QStringLiteral("2024-04-01T10:00:00.000Z"));
        QVERIFY(PatientDao::instance().createWithSync(p));
    }
    QList<PatientEntity> rows;
    int total = 0;
    QVERIFY(PatientService::instance().searchLocal(0, 20, QStringLiteral("li"), rows, total));
    QCOMPARE(total, 25);
    QCOMPARE(idsOf(rows), matching.mid(0, 20));
    // Local pages count from 0. Page 0 holds the first 20 matches and page 1 the remaining 5,
    // while the total stays 25 on both.
    QVERIFY(PatientService::instance().searchLocal(1, 20, QStringLiteral("li"), rows, total));
    QCOMPARE(idsOf(rows), matching.mid(20));
    QCOMPARE(total, 25);

    QList<PatientEntity> loaded;
    int loadedTotal = -1;
    PatientService::instance().loadLocalPage(0, 10, QStringLiteral("Sam"),
                                             [&](const QList<PatientEntity>& list, int count) {
                                                 loaded = list;
                                                 loadedTotal = count;
                                             });
    // Checked without waiting, as loadLocalPage() calls back before it returns.
    QCOMPARE(loaded.size(), 3);
    QCOMPARE(loadedTotal, 3);
}

void TestPatientReads::localReadFailureLeavesOutputs()
{
    QVERIFY(!localPatient("x", 1, "2024-01-01T00:00:00.000Z").isEmpty());
    // A transaction already open: the page cannot be read in one of its own.
    QVERIFY(db().beginTransaction());
    // Filled beforehand, so that a failed read which cleared or overwrote the outputs would be
    // noticed.
    QList<PatientEntity> rows{patient(QStringLiteral("keep"))};
    int total = 42;
    QVERIFY(!PatientService::instance().searchLocal(0, 10, QString(), rows, total));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().externalId(), QStringLiteral("keep"));
    QCOMPARE(total, 42);
    int calls = 0;
    // This variant has no way to report failure: the callback still comes exactly once, with an
    // empty page. A failing QVERIFY in here leaves only the lambda, but it is still recorded
    // against the test.
    PatientService::instance().loadLocalPage(0, 10, QString(), [&](const QList<PatientEntity>& list, int count) {
        ++calls;
        QVERIFY(list.isEmpty());
        QCOMPARE(count, 0);
    });
    QCOMPARE(calls, 1);
    // Ends the transaction opened above, so that cleanup() closes a database with nothing pending.
    QVERIFY(db().rollbackTransaction());
}

void TestPatientReads::loadAndRefreshAnswersBeforeAnyRequest()
{
    useScripted();
    // An empty page 1 with a total of 0, which is already a complete full read.
    m_scripted.setHandler([](const RecordedRequest&) { return ScriptedReply::json(200, pageBody({}, 1, 100, 0)); });
    int calls = 0;
    PatientService::instance().loadLocalPageAndRefresh(0, 10, QString(),
                                                       [&](const QList<PatientEntity>&, int) { ++calls; });
    QCOMPARE(calls, 1);
    // The page has been delivered but the read has not even begun. It starts only once control is
    // back in the event loop, so a caller gets its rows before any network work.
    QVERIFY(!PatientService::instance().isFullReadRunning());
    QCOMPARE(m_scripted.requests().size(), 0);
    QVERIFY(QTest::qWaitFor([&] { return m_scripted.requests().size() == 1; }, 5000));
    const RecordedRequest request = m_scripted.requests().first();
    QCOMPARE(request.path(), QStringLiteral("/api/v1/patients"));
    QCOMPARE(request.query().queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    // The full read asks for 100 patients at a time, whatever page size the caller used for the
    // local page.
    QCOMPARE(request.query().queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));
}

void TestPatientReads::rebuiltCacheStartsFullRead()
{
    useScripted();
    m_scripted.setHandler([](const RecordedRequest&) { return ScriptedReply::json(200, pageBody({}, 1, 100, 0)); });
    emit QuorDBSyncManager::instance().databaseReset();
    // The reset signal alone starts the read; it is already running when emit returns.
    QVERIFY(PatientService::instance().isFullReadRunning());
    QVERIFY(QTest::qWaitFor([] { return !PatientService::instance().isFullReadRunning(); }, 5000));
    QCOMPARE(m_scripted.requests().size(), 1);
    // A server without patients still counts as fully read.
    QVERIFY(!lastFullSyncTime().isEmpty());
}

// ---------------------------------------------------------------------------
// Remote search

void TestPatientReads::remoteSearchOfflineSendsNothing()
{
    useScripted();
    QuorDBSyncManager::instance().setOnline(false);
    int calls = 0;
    // Starts as true, so the false expected below can only have come from the callback.
    bool ok = true;
    PatientService::instance().searchRemote(0, 20, QStringLiteral("x"), [&](bool done) {
        ++calls;
        ok = done;
    });
    QCOMPARE(calls, 1);
    QVERIFY(!ok);
    // Leaves time for a stray request to arrive before they are counted.
    QTest::qWait(50);
    QCOMPARE(m_scripted.requests().size(), 0);
}

void TestPatientReads::remoteSearchMergesAndMarksVisible()
{
    const QString externalId = unique(QStringLiteral("RS-"));
    // Shared by the administrator, because the doctor could not find another user's private
    // patient.
    const qint64 remoteId = createOnServer(m_admin, externalId, true);
    QVERIFY(remoteId > 0);
    signIn(m_doctor);
    int calls = 0;
    bool ok = false;
    PatientService::instance().searchRemote(0, 20, externalId, [&](bool done) {
        ++calls;
        ok = done;
    });
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 10000));
    QVERIFY(ok);
    const QString localId = localIdOf(remoteId);
    QVERIFY(!localId.isEmpty());
    QCOMPARE(PatientDao::instance().findById(localId).externalId(), externalId);
    QCOMPARE(registryRow(kPatients, localId).syncStatus, QStringLiteral("synced"));
    // The doctor did not create this patient. Without the visibility row the local page below
    // would leave it out.
    QCOMPARE(visibility(localId, m_doctor.account.uid), 1);

    QList<PatientEntity> rows;
    int total = 0;
    QVERIFY(PatientService::instance().searchLocal(0, 20, QString(), rows, total));
    // The real server may hold patients from other tests, but the cache holds only what this
    // search merged.
    QCOMPARE(idsOf(rows), QStringList{localId});
}

void TestPatientReads::remoteSearchRejectsOverfullReply()
{
    useScripted();
    // Returns 21 patients for a limit of 20. The reply is refused as a whole; the first 20 are not
    // stored either.
    m_scripted.setHandler(
        [](const RecordedRequest&) { return ScriptedReply::json(200, pageBody(serverRange(1, 21), 1, 20, 21)); });
    bool ok = true;
    int calls = 0;
    PatientService::instance().searchRemote(0, 20, QString(), [&](bool done) {
        ++calls;
        ok = done;
    });
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    QVERIFY(!ok);
    QCOMPARE(cachefixture::rowCount(kPatients), 0);
    const RecordedRequest request = m_scripted.requests().first();
    // The service counts pages from 0 and the server from 1, so page 0 is requested as page 1.
    QCOMPARE(request.query().queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    QCOMPARE(request.query().queryItemValue(QStringLiteral("sortBy")), QStringLiteral("lastActivityAt"));
}

void TestPatientReads::remoteSearchAfterUserSwitchWritesNothing()
{
    useScripted();
    // A well-formed answer, so the change of user is the only ground for refusing it.
    m_scripted.setHandler(
        [](const RecordedRequest&) { return ScriptedReply::json(200, pageBody(serverRange(1, 2), 1, 20, 2)); });
    bool ok = true;
    int calls = 0;
    PatientService::instance().searchRemote(0, 20, QString(), [&](bool done) {
        ++calls;
        ok = done;
    });
    // Another user signs in before the answer arrives.
    GlobalConfig::instance().setCurrentUserAccount(m_doctor.account);
    // The event loop has not run since the request was made, so the answer is handled only now,
    // under the other account.
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    QVERIFY(!ok);
    QCOMPARE(cachefixture::rowCount(kPatients), 0);
}

// ---------------------------------------------------------------------------
// Fetch by server id

void TestPatientReads::findByRemoteIdKnownAnswersFromCache()
{
    const QString id = localPatient("known", 1, "2024-01-01T00:00:00.000Z");
    // Ties the local row to server id 77, which is what the lookup goes by.
    QVERIFY(markSynced(kPatients, id, 77));
    useScripted();
    // Offline on purpose: a patient already in the cache must be found without the network, and
    // within the call.
    QuorDBSyncManager::instance().setOnline(false);
    PatientEntity found;
    PatientService::instance().findByRemoteId(77, [&](const PatientEntity& p) { found = p; });
    QCOMPARE(found.id(), id);
    QTest::qWait(50);
    QCOMPARE(m_scripted.requests().size(), 0);
}

void TestPatientReads::findByRemoteIdFetchesAndStores()
{
    const QString externalId = unique(QStringLiteral("FR-"));
    const qint64 remoteId = createOnServer(m_doctor, externalId, false);
    QVERIFY(remoteId > 0);
    // An ordinary user: the fetch still writes no visibility row.
    signIn(m_doctor);
    PatientEntity found;
    int calls = 0;
    PatientService::instance().findByRemoteId(remoteId, [&](const PatientEntity& p) {
        ++calls;
        found = p;
    });
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 10000));
    QVERIFY(!found.id().isEmpty());
    // The callback is handed the stored patient: its local id is the one the registry now holds
    // for the server id.
    QCOMPARE(found.externalId(), externalId);
    QCOMPARE(localIdOf(remoteId), found.id());
    QCOMPARE(PatientDao::instance().findById(found.id()).externalId(), externalId);
    // Unlike a remote search, a fetch by id marks nothing as visible.
    QCOMPARE(cachefixture::rowCount(QStringLiteral("patient_visibility")), 0);
}

void TestPatientReads::findByRemoteIdOfDeletedOrOtherPatient_data()
{
    QTest::addColumn<QByteArray>("body");
    // Patient 31 is the one the test asks for. In this row the id matches but the patient is
    // marked deleted; in the next row the patient is live but has id 32.
    QJsonObject deleted = serverPatient(31);
    deleted.insert(QStringLiteral("isDeleted"), true);
    QTest::newRow("deleted on the server")
        << QJsonDocument(QJsonObject{{QStringLiteral("code"), 200}, {QStringLiteral("data"), deleted}}).toJson();
    QTest::newRow("answer about another patient")
        << QJsonDocument(QJsonObject{{QStringLiteral("code"), 200}, {QStringLiteral("data"), serverPatient(32)}})
               .toJson();
    // The transport status is 200 for this row too; only the code in the body says that the
    // patient was not found.
    QTest::newRow("not found") << QByteArray(R"({"code":404,"message":"Patient not found"})");
}

void TestPatientReads::findByRemoteIdOfDeletedOrOtherPatient()
{
    QFETCH(QByteArray, body);
    useScripted();
    m_scripted.setHandler([body](const RecordedRequest&) { return ScriptedReply::json(200, body); });
    PatientEntity found = patient(QStringLiteral("placeholder"));
    // A value set beforehand, so an empty id afterwards proves that the callback passed an empty
    // patient and was not merely skipped.
    found.setId(QStringLiteral("placeholder"));
    int calls = 0;
    PatientService::instance().findByRemoteId(31, [&](const PatientEntity& p) {
        ++calls;
        found = p;
    });
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    QCOMPARE(found.id(), QString());
    QCOMPARE(cachefixture::rowCount(kPatients), 0);
}

// ---------------------------------------------------------------------------
// Full read

void TestPatientReads::fullReadKeepsVisibilityOfOrdinaryUser()
{
    // Three cases for the doctor: another user's private patient, another user's shared one and
    // the doctor's own. Only the last two may arrive in the cache.
    const qint64 privateId = createOnServer(m_admin, unique(QStringLiteral("FA-")), false);
    const qint64 sharedId = createOnServer(m_admin, unique(QStringLiteral("FS-")), true);
    const qint64 ownId = createOnServer(m_doctor, unique(QStringLiteral("FD-")), false);
    QVERIFY(privateId > 0 && sharedId > 0 && ownId > 0);
    signIn(m_doctor);
    const qint64 doctor = m_doctor.account.uid;
    // A patient the user saw in an earlier read, which the server no longer
    // lists for the user.
    const QString stale = localPatient("stale", m_admin.account.uid, "2024-01-01T00:00:00.000Z");
    QVERIFY(PatientDao::instance().upsertVisibility(stale, doctor, 1));

    QVERIFY(runFullRead());
    const QString shared = localIdOf(sharedId);
    const QString own = localIdOf(ownId);
    QVERIFY(!shared.isEmpty());
    QVERIFY(!own.isEmpty());
    QCOMPARE(localIdOf(privateId), QString());
    QCOMPARE(visibility(shared, doctor), 1);
    // The patient was recorded as seen in read 1 and is missing from this complete read, so its
    // visibility is turned off.
    QCOMPARE(visibility(stale, doctor), 0);
    QVERIFY(!lastFullSyncTime().isEmpty());
    QList<PatientEntity> rows;
    int total = 0;
    QVERIFY(PatientService::instance().searchLocal(0, 100, QString(), rows, total));
    // Looks for single ids and does not compare the whole list, because the real server also lists
    // patients made by other tests.
    QVERIFY(idsOf(rows).contains(shared));
    QVERIFY(idsOf(rows).contains(own));
    QVERIFY(!idsOf(rows).contains(stale));

    // No longer shared: the next complete read hides it; the row stays.
    RestBuilder::instance().setToken(m_admin.token);
    // The update sends all the fields, so the external id is read back first to keep it unchanged.
    // Both calls run with the administrator's token, as the patient belongs to that user.
    const QJsonObject current = dataOf(call(RestApi::getPatient(qint32(sharedId))));
    call(RestApi::updatePatient(qint32(sharedId), current.value(QStringLiteral("externalId")).toString(),
                                QStringLiteral("Remo"), QStringLiteral("Te"), QStringLiteral("male"),
                                QStringLiteral("1975-03-04"), QString(), false));
    // Back to the doctor before the next read. With the administrator's token the server would
    // list the patient again, shared or not.
    RestBuilder::instance().setToken(m_doctor.token);
    QVERIFY(runFullRead());
    QCOMPARE(visibility(shared, doctor), 0);
    // Losing access only hides a patient. The local row must survive, so that it can be shown
    // again if it is shared once more.
    QVERIFY(rowExists(kPatients, shared));
    QVERIFY(PatientService::instance().searchLocal(0, 100, QString(), rows, total));
    QVERIFY(!idsOf(rows).contains(shared));
    QVERIFY(idsOf(rows).contains(own));
}

void TestPatientReads::fullReadAsAdministratorWritesNoVisibility()
{
    // Private to the doctor, so its arrival shows that the administrator's read covers patients
    // which are not shared.
    const qint64 remoteId = createOnServer(m_doctor, unique(QStringLiteral("AD-")), false);
    QVERIFY(remoteId > 0);
    signIn(m_admin);
    QVERIFY(runFullRead());
    const QString localId = localIdOf(remoteId);
    QVERIFY(!localId.isEmpty());
    // An administrator sees every live patient without any visibility rows, so none are written.
    QCOMPARE(cachefixture::rowCount(QStringLiteral("patient_visibility")), 0);
    QList<PatientEntity> rows;
    int total = 0;
    QVERIFY(PatientService::instance().searchLocal(0, 100, QString(), rows, total));
    // The total counts all matching rows, not just those on the page, so it can be compared with
    // the whole table.
    QCOMPARE(qint64(total), cachefixture::rowCount(kPatients));
    QVERIFY(!lastFullSyncTime().isEmpty());
}

void TestPatientReads::fullReadSettlesOnlyWhenComplete_data()
{
    QTest::addColumn<QList<int>>("pageSizes");  // items served on pages 1, 2, ...
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("repeatId");          // page 2 repeats an id of page 1
    QTest::addColumn<qint64>("laterTotal");      // total announced from page 2 on (-1: same)
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("merged");

    QTest::newRow("empty server") << QList<int>{0} << qint64(0) << false << qint64(-1) << true << 0;
    // Two full pages and the rest: 100 + 100 + 50 = 250, which equals the announced total.
    QTest::newRow("250 in three pages") << QList<int>{100, 100, 50} << qint64(250) << false << qint64(-1) << true
                                        << 250;
    // Pages 1 and 2 are merged as they arrive, 200 patients. The last page has 49 where 50 are
    // due, so it is refused entirely and the read does not settle.
    QTest::newRow("third page one short") << QList<int>{100, 100, 49} << qint64(250) << false << qint64(-1) << false
                                          << 200;
    // Page 2 has the right size, but one of its ids was already delivered on page 1. None of its
    // 50 patients are merged, which leaves 100.
    QTest::newRow("id repeated on page 2") << QList<int>{100, 50} << qint64(150) << true << qint64(-1) << false
                                           << 100;
    // The total moves from 150 to 151 between the pages, a sign that the list changed during the
    // read, so page 2 is dropped.
    QTest::newRow("total changes midway") << QList<int>{100, 50} << qint64(150) << false << qint64(151) << false
                                          << 100;
}

void TestPatientReads::fullReadSettlesOnlyWhenComplete()
{
    QFETCH(QList<int>, pageSizes);
    QFETCH(qint64, total);
    QFETCH(bool, repeatId);
    QFETCH(qint64, laterTotal);
    QFETCH(bool, settled);
    QFETCH(int, merged);

    signIn(m_doctor);
    const qint64 doctor = m_doctor.account.uid;
    const QString stale = localPatient("stale", 1, "2024-01-01T00:00:00.000Z");
    // Serves as the probe: only a read that settles may turn this row off.
    QVERIFY(PatientDao::instance().upsertVisibility(stale, doctor, 1));
    useScripted();
    m_scripted.setHandler([=](const RecordedRequest& request) {
        const int page = request.query().queryItemValue(QStringLiteral("page")).toInt();
        if (page < 1 || page > pageSizes.size())
            return ScriptedReply::json(500, "{}");
        // Each page starts 100 ids after the one before, so page 3 begins at 1200 and ids never
        // overlap unless the row asks for it.
        QJsonArray items = serverRange(1000 + qint64(page - 1) * 100, pageSizes.at(page - 1));
        if (repeatId && page == 2)
            items.replace(0, serverPatient(1000));
        // The changed total applies from page 2 on; -1 keeps the first total throughout.
        return ScriptedReply::json(200, pageBody(items, page, 100, page > 1 && laterTotal >= 0 ? laterTotal : total));
    });

    QVERIFY(runFullRead());
    // A faulty page is requested once and ends the read. Nothing is asked for again, and no page
    // beyond the last.
    QCOMPARE(m_scripted.requests().size(), pageSizes.size());
    // One row is the stale patient created above, so it is taken off the count.
    QCOMPARE(cachefixture::rowCount(kPatients) - 1, qint64(merged));
    // An incomplete read proves nothing about the patients it did not list, so visibility is
    // turned off only when the read settles.
    QCOMPARE(visibility(stale, doctor), settled ? 0 : 1);
    QCOMPARE(lastFullSyncTime().isEmpty(), !settled);
    // Patients from accepted pages become visible at once, even if the read later breaks off. Id
    // 1000 is the first one on page 1.
    if (merged > 0)
        QCOMPARE(visibility(localIdOf(1000), doctor), 1);
}

void TestPatientReads::fullReadSkipsPatientsMergedMeanwhile()
{
    signIn(m_doctor);
    useScripted();
    bool searched = false;
    m_scripted.setHandler([&](const RecordedRequest& request) {
        const QUrlQuery query = request.query();
        // The same handler serves the search and the full read; the search parameter tells them
        // apart.
        if (query.hasQueryItem(QStringLiteral("search")))
            return ScriptedReply::json(200, pageBody(QJsonArray{serverPatient(7, QStringLiteral("Newer"))}, 1, 20, 1));
        const int page = query.queryItemValue(QStringLiteral("page")).toInt();
        if (page == 1) {
            // While the read runs, a search merges patient 7.
            PatientService::instance().searchRemote(0, 20, QStringLiteral("x"), [&](bool ok) { searched = ok; });
            // Page 1 holds ids 100 to 199 and announces 101 patients, so page 2 must follow with
            // exactly one: patient 7.
            return ScriptedReply::json(200, pageBody(serverRange(100, 100), 1, 100, 101));
        }
        // The second page answers only after the search has landed.
        (void)QTest::qWaitFor([&] { return searched; }, 5000);
        // A different first name shows which answer was kept. The time stamps of both versions are
        // equal, so they cannot decide it.
        return ScriptedReply::json(200, pageBody(QJsonArray{serverPatient(7, QStringLiteral("Older"))}, 2, 100, 101));
    });
    QVERIFY(runFullRead());
    QVERIFY(searched);
    const QString localId = localIdOf(7);
    QVERIFY(!localId.isEmpty());
    // The read leaves alone a patient that was merged after it began, because its own copy may be
    // older than the stored one.
    QCOMPARE(PatientDao::instance().findById(localId).firstName(), QStringLiteral("Newer"));
    // The read still completed: it settled visibility.
    QVERIFY(!lastFullSyncTime().isEmpty());
    // Skipping the data does not skip the patient: it was listed, so it stays visible when the
    // read settles.
    QCOMPARE(visibility(localId, m_doctor.account.uid), 1);
}

void TestPatientReads::fullReadIsJoinedNotRepeated()
{
    useScripted();
    m_scripted.setHandler([](const RecordedRequest&) { return ScriptedReply::json(200, pageBody({}, 1, 100, 0)); });
    int first = 0;
    int second = 0;
    PatientService::instance().startFullRead([&] { ++first; });
    // Made while the first read is still running, so it only adds a waiter. Both callbacks come
    // from a single read with a single request.
    PatientService::instance().startFullRead([&] { ++second; });
    QVERIFY(QTest::qWaitFor([&] { return first == 1 && second == 1; }, 5000));
    // Time for a second read to show itself, had the second call queued one.
    QTest::qWait(50);
    QCOMPARE(m_scripted.requests().size(), 1);
    QCOMPARE(first, 1);
    QCOMPARE(second, 1);

    // Offline, a start calls its waiter at once and sends nothing.
    QuorDBSyncManager::instance().setOnline(false);
    int offline = 0;
    PatientService::instance().startFullRead([&] { ++offline; });
    // A waiter is called even when no read can start, so a caller is never left hanging.
    QCOMPARE(offline, 1);
    QCOMPARE(m_scripted.requests().size(), 1);
}

// The .moc file must be included after the class, because Q_OBJECT is used in a .cpp file here.
TESSARA_TEST_MAIN(TestPatientReads)
#include "test_patient_reads.moc"
