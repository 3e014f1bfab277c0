// The patient service's writes against the real local server (and a
// scripted loopback server where a fault must be scripted): offline
// local-first writes, online creates and updates that reserve the registry
// row and wait for the server's answer, and what each kind of answer leaves
// behind.

#include "database/CacheServerTestBed.h"
#include "database/ClinicalFixture.h"
#include "database/EnginePushFixture.h"

#include "app/GlobalConfig.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "services/PatientService.h"
#include "sync/QuorDBSyncManager.h"

#include "network/ScriptedHttpServer.h"
#include "support/ManualClock.h"
#include "support/QuorServerProcess.h"
#include "support/ServerIdSeed.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

using namespace clinicalfixture;
using enginepush::PushOutcome;
using quordb::QuorDBSyncManager;
using quordb::QuorDBSyncOperation;
using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;
using tessara::test::call;
using tessara::test::setCurrentUser;

namespace {

// Serves both as the table name and as the entity type in the sync registry.
const QString kPatients = QStringLiteral("patients");

// Collects what a write callback delivers. The count tells two kinds of answer apart: 1 right
// after the service call means it was decided locally, 0 means the service is waiting for the
// server.
struct Answer
{
    int calls = 0;
    bool ok = false;
    QString message;
    PatientEntity patient;

    // The callback holds a pointer to this object, so the Answer has to stay where it is until the
    // service has answered. Every call overwrites the values and raises the count.
    PatientService::WriteCallback callback()
    {
        return [this](bool success, const QString& text, const PatientEntity& p) {
            ++calls;
            ok = success;
            message = text;
            patient = p;
        };
    }
    // Runs the event loop, without which no network reply would be handled. It returns at once if
    // the answer is already there and gives up after 15 seconds.
    bool wait() { return QTest::qWaitFor([this] { return calls > 0; }, 15000); }
};

// Goes straight to the server, past the service and the cache, as a write from another workstation
// would. A refused create has no id in its reply and gives 0, which the callers check for.
qint64 serverCreate(const QString& externalId)
{
    const QJsonObject reply = call(RestApi::createPatient(externalId, QStringLiteral("Srv"), QStringLiteral("Side"),
                                                          QStringLiteral("M"), QStringLiteral("1970-01-01"),
                                                          QStringLiteral("server notes"),
                                                          QUuid::createUuid().toString(QUuid::WithoutBraces)));
    return reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger();
}

// Asks whichever server is set at the moment, so a test that used the scripted one has to switch
// back first. A failed request gives an empty object, whose fields read as empty strings.
QJsonObject serverPatient(qint64 remoteId)
{
    return call(RestApi::getPatient(remoteId)).value(QStringLiteral("data")).toObject();
}

// Patients on the server with this external id.
int serverCount(const QString& externalId)
{
    const QJsonArray items = call(RestApi::searchPatients(1, 100, externalId))
                                 .value(QStringLiteral("data"))
                                 .toObject()
                                 .value(QStringLiteral("items"))
                                 .toArray();
    // The search may return more than exact matches: for "B-500" it could also list "B-500_2", the
    // name the push repair gives. Only equal external ids are counted, among the first 100 hits.
    int matching = 0;
    for (const QJsonValue& item : items)
        matching += item.toObject().value(QStringLiteral("externalId")).toString() == externalId ? 1 : 0;
    return matching;
}

PatientEntity newPatient(const QString& externalId)
{
    PatientEntity p = patient(externalId, QStringLiteral("Ada"));
    p.setNotes(QStringLiteral("first visit"));
    return p;
}

// An empty payload, one that is not JSON and one without the mark all give false. A test that
// expects the request to be still there therefore has to check separately that the payload is not
// empty.
bool payloadIsOnlineCreate(const SyncRegistryRecord& row)
{
    return QJsonDocument::fromJson(row.requestPayload.toUtf8())
        .object()
        .value(QStringLiteral("__online_create"))
        .toBool();
}

}  // namespace

// The test bed supplies the real server, the scripted one and the cache. The cache is opened and
// closed around each test, which the checks for exactly one visible patient rely on. The real
// server keeps its patients for the whole class, so the external ids sent to it have to differ
// from test to test.
class TestPatientService : public QObject, private CacheServerTestBed
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void offlineCreateIsLocalFirst();
    void onlineCreateReservesThenSyncs();
    void onlineCreateWithoutCallbackStillSyncs();
    void longNotesReachTheServer();
    void onlineCreateAnsweredWithoutId();
    void onlineCreateKeptPending_data();
    void onlineCreateKeptPending();
    void onlineCreateRefused_data();
    void onlineCreateRefused();
    void onlineCreateServerFailure_data();
    void onlineCreateServerFailure();
    void onlineCreateOfTakenIdIsRefusedLocally();
    void answerAfterServerSwitchIsSuperseded();
    void updateOfMissingOrDeletedPatient();
    void updateWhileRequestIsFrozen();
    void updateOfPatientServerDoesNotKnowIsLocal();
    void onlineUpdateSucceeds();
    void onlineUpdateAnsweredAfterNewerLocalEdit();
    void onlineUpdateRefusedRequeuesOlderChange();
    void onlineUpdateKeptPending_data();
    void onlineUpdateKeptPending();
    void onlineUpdateServerFailureRetriesLater_data();
    void onlineUpdateServerFailureRetriesLater();
    void failureClasses_data();
    void failureClasses();
    void serverIdsBeyond32Bits_data();
    void serverIdsBeyond32Bits();

private:
    // Sends requests to the real server process again after a test has used the scripted server or
    // a closed port.
    void useStandIn() { useServer(m_server.baseUrl()); }
    void script(int status, const QByteArray& body);
    QString syncedOnServer(const QString& externalId, qint64* remoteId);
    // A pending create handed to the push pass, sent to the real server
    // after another workstation took its external id there: refused,
    // renamed and sent again, as any pending create.
    void pushPassSendsWithExternalIdRepair(const QString& id, const QString& externalId);
};

void TestPatientService::initTestCase()
{
    startServers();
    // offlineCreateIsLocalFirst() expects this account name and uid as the creator that the
    // service fills in.
    setCurrentUser(m_server.adminAccount(), kOwner, QStringLiteral("admin"));
}

void TestPatientService::cleanupTestCase()
{
    stopServers();
}

void TestPatientService::init()
{
    openCache();
    // The handler outlives a test, so the last script would otherwise still answer in the next
    // one. A request nobody planned for gets a 500.
    m_scripted.setHandler([](const RecordedRequest&) { return ScriptedReply::json(500, "{}"); });
    // The offline test leaves the engine offline, and the online paths of the tests after it need
    // it back.
    QuorDBSyncManager::instance().setOnline(true);
}

void TestPatientService::cleanup()
{
    // Answers still in flight land before the cache goes.
    QTest::qWait(50);
    closeCache();
}

// Gives every request the same answer until the next script and moves the client to the scripted
// server. Call it only after any set-up that needs the real server, such as syncedOnServer().
void TestPatientService::script(int status, const QByteArray& body)
{
    // Status and body are captured by value because the handler runs long after this function has
    // returned.
    m_scripted.setHandler([status, body](const RecordedRequest&) { return ScriptedReply::json(status, body); });
    useServer(m_scripted.baseUrl(), m_token);
}

// Builds the state of a patient that was synced earlier: one on the server, one in the cache, tied
// together in the registry. The server comes first because markSynced() needs its id. An empty
// result means one of the steps failed.
QString TestPatientService::syncedOnServer(const QString& externalId, qint64* remoteId)
{
    *remoteId = serverCreate(externalId);
    if (*remoteId <= 0)
        return QString();
    PatientEntity p = newPatient(externalId);
    // The same notes as serverCreate() sends, so both sides start out equal and a later difference
    // shows which side an edit has reached.
    p.setNotes(QStringLiteral("server notes"));
    if (!PatientDao::instance().createWithSync(p) || !markSynced(kPatients, p.id(), *remoteId))
        return QString();
    return p.id();
}

void TestPatientService::pushPassSendsWithExternalIdRepair(const QString& id, const QString& externalId)
{
    useStandIn();
    // The other workstation takes the id only now. Taken before the online create, it could have
    // caused a refusal there instead of leaving a pending row.
    QVERIFY(serverCreate(externalId) > 0);
    const PushOutcome refused = enginepush::push(kPatients, id, QuorDBSyncOperation::Create);
    QCOMPARE(refused.calls, 1);
    QVERIFY(!refused.success);
    QCOMPARE(refused.message, QStringLiteral("External ID already exists"));
    QVERIFY(refused.retryable);
    // The rename happens during the refused push, not in this test: "K-403", for example, becomes
    // "K-403_2" in the cache. The row stays a pending create, so the next push sends it under the
    // new name.
    QCOMPARE(PatientDao::instance().findById(id).externalId(), externalId + QStringLiteral("_2"));
    QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("pending_create"));

    const PushOutcome sent = enginepush::push(kPatients, id, QuorDBSyncOperation::Create);
    QVERIFY2(sent.success, qPrintable(sent.message));
    QVERIFY(enginepush::acknowledge(kPatients, id, sent));
    const SyncRegistryRecord row = registryRow(kPatients, id);
    QCOMPARE(row.syncStatus, QStringLiteral("synced"));
    QCOMPARE(serverPatient(row.remoteId).value(QStringLiteral("externalId")).toString(),
             externalId + QStringLiteral("_2"));
    // Only the other workstation's patient has the original id; the refused attempt has not added
    // a second one.
    QCOMPARE(serverCount(externalId), 1);
}

void TestPatientService::offlineCreateIsLocalFirst()
{
    QuorDBSyncManager::instance().setOnline(false);
    // The scripted server is set although no request is expected: it records what it receives, so
    // the check at the end can show that nothing was sent.
    script(500, "{}");
    PatientEntity p = newPatient(QStringLiteral("O-1"));
    // Cleared so that the values checked below can only come from the service, which has to fill
    // in the activity time and the creator itself.
    p.setLastActivityAt(QString());
    p.setCreatedBy(QString());
    p.setCreatedById(0);
    Answer answer;
    PatientService::instance().createPatient(p, answer.callback());

    // Answered before the call returned, from the local write alone.
    QCOMPARE(answer.calls, 1);
    QVERIFY(answer.ok);
    QCOMPARE(answer.message, QString());
    QCOMPARE(answer.patient.id(), p.id());
    const PatientEntity stored = PatientDao::instance().findById(p.id());
    QCOMPARE(stored.createdBy(), m_server.adminAccount());
    QCOMPARE(stored.createdById(), kOwner);
    QVERIFY(!stored.lastActivityAt().isEmpty());
    const SyncRegistryRecord row = registryRow(kPatients, p.id());
    QCOMPARE(row.syncStatus, QStringLiteral("pending_create"));
    // No request has been frozen. A create that was first tried online differs here: it keeps its
    // payload when it falls back to pending.
    QCOMPARE(row.requestPayload, QString());
    // Lets the event loop run once more, so that a request queued during the call would have gone
    // out and been counted.
    QTest::qWait(50);
    QCOMPARE(m_scripted.requests().size(), 0);
}

void TestPatientService::onlineCreateReservesThenSyncs()
{
    PatientDao& dao = PatientDao::instance();
    QSignalSpy saved(&dao, &quordb::QuorDBDaoBase::entitySaved);
    // Read before the create, because the check at the end is only that the number has grown.
    const quint64 generation = QuorDBSyncManager::instance().localChangeGeneration();
    PatientEntity p = newPatient(QStringLiteral("N-1"));
    Answer answer;
    PatientService::instance().createPatient(p, answer.callback());

    // Stored and reserved, but not listed until the server has answered.
    QCOMPARE(answer.calls, 0);
    QVERIFY(rowExists(kPatients, p.id()));
    SyncRegistryRecord row = registryRow(kPatients, p.id());
    // Two states are kept side by side: "online_reserved" marks a row whose online request is
    // still open, while the request status records the kind of write, here a create. If the server
    // cannot take it, the row ends up as "pending_create".
    QCOMPARE(row.syncStatus, QStringLiteral("online_reserved"));
    QCOMPARE(row.requestStatus, QStringLiteral("pending_create"));
    QVERIFY(payloadIsOnlineCreate(row));
    QVERIFY(dao.searchPage(0, 10, QString(), 0).isEmpty());
    // The count has to leave the reserved row out just as the page does, or a list would announce
    // one patient and show none.
    QCOMPARE(dao.countVisible(QString(), 0), 0);

    QVERIFY(answer.wait());
    QVERIFY2(answer.ok, qPrintable(answer.message));
    QCOMPARE(answer.message, QString());
    QCOMPARE(answer.patient.id(), p.id());
    QCOMPARE(answer.patient.externalId(), QStringLiteral("N-1"));
    row = registryRow(kPatients, p.id());
    QCOMPARE(row.syncStatus, QStringLiteral("synced"));
    QVERIFY(row.remoteId > 0);
    // Once the server has confirmed, the frozen request is dropped, so nothing is left to be sent
    // again.
    QCOMPARE(row.requestPayload, QString());
    QCOMPARE(serverPatient(row.remoteId).value(QStringLiteral("externalId")).toString(), QStringLiteral("N-1"));
    // One signal for the whole create, although the row is touched twice, at the reservation and
    // at the confirmation.
    QCOMPARE(saved.size(), 1);
    QVERIFY(QuorDBSyncManager::instance().localChangeGeneration() > generation);
    QCOMPARE(dao.countVisible(QString(), 0), 1);
    QCOMPARE(serverCount(QStringLiteral("N-1")), 1);
}

// The service has to finish the registry row by itself, whether or not a caller listens. With no
// callback to wait for, the test polls the row instead.
void TestPatientService::onlineCreateWithoutCallbackStillSyncs()
{
    PatientEntity p = newPatient(QStringLiteral("N-2"));
    PatientService::instance().createPatient(p, {});
    QVERIFY(QTest::qWaitFor([&] { return registryRow(kPatients, p.id()).syncStatus == QLatin1String("synced"); },
                            15000));
    QVERIFY(registryRow(kPatients, p.id()).remoteId > 0);
}

void TestPatientService::longNotesReachTheServer()
{
    // The patient editor sets no limit on the notes; neither does the
    // server, so a long note is saved and sent like any other.
    PatientEntity p = newPatient(QStringLiteral("L-1"));
    const QString notes = QString(6000, QLatin1Char('n'));
    p.setNotes(notes);
    Answer answer;
    PatientService::instance().createPatient(p, answer.callback());
    QVERIFY(answer.wait());
    QVERIFY2(answer.ok, qPrintable(answer.message));
    const SyncRegistryRecord row = registryRow(kPatients, p.id());
    QCOMPARE(row.syncStatus, QStringLiteral("synced"));
    QCOMPARE(serverPatient(row.remoteId).value(QStringLiteral("notes")).toString(), notes);

    PatientEntity edited = PatientDao::instance().findById(p.id());
    // 12000 characters, twice the length of the create, because the update is a request of its own
    // and must not cut the notes either.
    edited.setNotes(notes + notes);
    Answer updated;
    PatientService::instance().updatePatient(edited, updated.callback());
    QVERIFY(updated.wait());
    QVERIFY2(updated.ok, qPrintable(updated.message));
    QCOMPARE(registryRow(kPatients, p.id()).syncStatus, QStringLiteral("synced"));
    QCOMPARE(serverPatient(row.remoteId).value(QStringLiteral("notes")).toString(), notes + notes);
}

void TestPatientService::onlineCreateAnsweredWithoutId()
{
    // A success status is not enough: without an id above 0 there is nothing to tie the local
    // patient to. The row therefore becomes "pending_create" with one attempt counted and a remote
    // id of 0.
    script(201, R"({"code":201,"message":"Created","data":{"id":0}})");
    PatientEntity p = newPatient(QStringLiteral("Z-1"));
    Answer answer;
    PatientService::instance().createPatient(p, answer.callback());
    QVERIFY(answer.wait());
    // Left to the push pass, like any server failure: the patient is kept.
    QVERIFY(answer.ok);
    QCOMPARE(answer.patient.id(), p.id());
    const SyncRegistryRecord row = registryRow(kPatients, p.id());
    QCOMPARE(row.syncStatus, QStringLiteral("pending_create"));
    QCOMPARE(row.retryCount, 1);
    QVERIFY(!payloadIsOnlineCreate(row));
    QCOMPARE(row.remoteId, 0);
}

void TestPatientService::onlineCreateKeptPending_data()
{
    // How the server is reached: "closed" a port nobody listens on,
    // "token" the real server with a wrong token, "route" the real server
    // under a path it does not serve, otherwise the scripted server with
    // that HTTP status.
    QTest::addColumn<QString>("server");
    // None of these answers says anything against the patient itself, which is why the create is
    // kept. failureClasses_data() lists the same codes under KeepPending, including the 404 of a
    // create that "route" brings about.
    QTest::newRow("connection refused") << "closed";
    QTest::newRow("401 not signed in") << "token";
    QTest::newRow("no such route") << "route";
    QTest::newRow("403 forbidden") << "403";
    QTest::newRow("408 request timeout") << "408";
    QTest::newRow("429 too many requests") << "429";
}

void TestPatientService::onlineCreateKeptPending()
{
    QFETCH(QString, server);
    if (server == QLatin1String("closed"))
        useServer(QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort()), m_token);
    else if (server == QLatin1String("token"))
        useServer(m_server.baseUrl(), QStringLiteral("not-a-token"));
    else if (server == QLatin1String("route"))
        useServer(m_server.baseUrl() + QStringLiteral("elsewhere/"), m_token);
    else
        script(server.toInt(), QStringLiteral(R"({"code":%1,"message":"Not now"})").arg(server).toUtf8());

    PatientDao& dao = PatientDao::instance();
    QSignalSpy saved(&dao, &quordb::QuorDBDaoBase::entitySaved);
    const QString externalId = QStringLiteral("K-") + server;
    PatientEntity p = newPatient(externalId);
    Answer answer;
    PatientService::instance().createPatient(p, answer.callback());
    // Read while the request is still open. The id has to be the same after the failure, so that
    // the later push counts as the same operation and not as a new one.
    const QString operationId = registryRow(kPatients, p.id()).operationId;
    QVERIFY(answer.wait());

    // Saved locally; the push pass sends the same request later, as an
    // ordinary pending create: the online write has given its answer.
    QVERIFY(answer.ok);
    QCOMPARE(answer.message, QString());
    QCOMPARE(answer.patient.id(), p.id());
    const SyncRegistryRecord row = registryRow(kPatients, p.id());
    QCOMPARE(row.syncStatus, QStringLiteral("pending_create"));
    QCOMPARE(row.operationId, operationId);
    // Needed beside the next check, which an empty payload would pass as well. Together they say
    // that the request is kept and that only its online mark is gone.
    QVERIFY(!row.requestPayload.isEmpty());
    QVERIFY(!payloadIsOnlineCreate(row));
    // The fallback reports the patient as saved once, and from then on it is listed.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(idsOf(dao.searchPage(0, 10, QString(), 0)), QStringList{p.id()});

    pushPassSendsWithExternalIdRepair(p.id(), externalId);
}

void TestPatientService::onlineCreateRefused_data()
{
    // An empty message means that any text will do as long as there is one. The row with the empty
    // external id is the one the real server turns down as invalid.
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("externalId");
    QTest::addColumn<QString>("message");
    QTest::newRow("409 external id taken") << "real" << "TAKEN" << "External ID already exists";
    QTest::newRow("400 invalid value") << "real" << "" << "";
    QTest::newRow("422 unprocessable") << "422" << "U-1" << "Unprocessable patient";
}

void TestPatientService::onlineCreateRefused()
{
    QFETCH(QString, server);
    QFETCH(QString, externalId);
    QFETCH(QString, message);
    // Evaluated from left to right: an empty id needs no preparation, an id already on the server
    // is left alone, and only otherwise is it created there.
    if (server == QLatin1String("real"))
        QVERIFY(externalId.isEmpty() || serverCount(externalId) > 0 || serverCreate(externalId) > 0);
    else
        script(422, R"({"code":422,"message":"Unprocessable patient"})");

    PatientDao& dao = PatientDao::instance();
    QSignalSpy deleted(&dao, &quordb::QuorDBDaoBase::entityDeleted);
    PatientEntity p = newPatient(externalId);
    Answer answer;
    PatientService::instance().createPatient(p, answer.callback());
    QVERIFY(answer.wait());
    QVERIFY(!answer.ok);
    if (!message.isEmpty())
        QCOMPARE(answer.message, message);
    else
        QVERIFY(!answer.message.isEmpty());
    // A refusal takes the reservation back completely. The caller gets an empty patient, the row
    // and its registry entry are gone, and one deletion signal lets listeners drop it. Anything
    // left behind could be pushed later, although the server has said no.
    QVERIFY(answer.patient.id().isEmpty());
    QVERIFY(!rowExists(kPatients, p.id()));
    QVERIFY(!registryExists(kPatients, p.id()));
    QCOMPARE(deleted.size(), 1);
}

void TestPatientService::onlineCreateServerFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("500") << 500;
    QTest::newRow("503") << 503;
}

void TestPatientService::onlineCreateServerFailure()
{
    QFETCH(int, status);
    // Fixes the time at 09:00:00 before the create, so the retry time can be compared exactly and
    // not within a margin.
    tessara::test::ManualClock clock(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    script(status, QStringLiteral(R"({"code":%1,"message":"Service busy"})").arg(status).toUtf8());
    QSignalSpy saved(&PatientDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    const QString externalId = QStringLiteral("B-%1").arg(status);
    PatientEntity p = newPatient(externalId);
    Answer answer;
    PatientService::instance().createPatient(p, answer.callback());
    QVERIFY(answer.wait());
    // The server failed, not the patient: as when the server is not
    // reached, the caller hears that the patient is kept.
    QVERIFY(answer.ok);
    QCOMPARE(answer.message, QString());
    QCOMPARE(answer.patient.id(), p.id());
    QCOMPARE(answer.patient.externalId(), externalId);
    // It is listed at once and the push pass tries the same request again
    // after the retry time.
    const SyncRegistryRecord row = registryRow(kPatients, p.id());
    QCOMPARE(row.syncStatus, QStringLiteral("pending_create"));
    QCOMPARE(row.retryCount, 1);
    // The first failure puts the next attempt 10 seconds ahead, here at 09:00:10.
    QCOMPARE(QDateTime::fromString(row.nextRetryAt, Qt::ISODate), clock.now().addSecs(10));
    QVERIFY(!payloadIsOnlineCreate(row));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(PatientDao::instance().countVisible(QString(), 0), 1);
    QCOMPARE(idsOf(PatientDao::instance().searchPage(0, 10, QString(), 0)), QStringList{p.id()});
    // Its external id is the listed patient's, not a hidden one's.
    QCOMPARE(PatientService::instance().findByExternalId(externalId).id(), p.id());

    // The clock still stands at 09:00:00, ahead of the retry time. The helper pushes this one row
    // directly, so the test does not have to move the clock on.
    pushPassSendsWithExternalIdRepair(p.id(), externalId);
}

void TestPatientService::onlineCreateOfTakenIdIsRefusedLocally()
{
    qint64 remoteId = 0;
    const QString id = syncedOnServer(QStringLiteral("T-1"), &remoteId);
    PatientEntity p = newPatient(QStringLiteral("T-2"));
    // Only the local id collides, as the external id "T-2" is new. That separates this case from a
    // refusal by the server over a taken external id.
    p.setId(id);
    Answer answer;
    PatientService::instance().createPatient(p, answer.callback());
    // Answered within the call: the local write fails first, so there is no reservation and no
    // server answer to wait for.
    QCOMPARE(answer.calls, 1);
    QVERIFY(!answer.ok);
    QCOMPARE(answer.message, QStringLiteral("Failed to save patient locally"));
    // The existing patient is untouched.
    QCOMPARE(PatientDao::instance().findById(id).externalId(), QStringLiteral("T-1"));
    QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("synced"));
    QCOMPARE(registryRow(kPatients, id).remoteId, remoteId);
}

void TestPatientService::answerAfterServerSwitchIsSuperseded()
{
    PatientEntity p = newPatient(QStringLiteral("W-1"));
    Answer answer;
    PatientService::instance().createPatient(p, answer.callback());
    // The user switches to another server before the answer arrives.
    useServer(m_scripted.baseUrl(), m_token);
    QVERIFY(answer.wait());
    QVERIFY(!answer.ok);
    QCOMPARE(answer.message, QStringLiteral("Request superseded"));
    QVERIFY(answer.patient.id().isEmpty());
    const SyncRegistryRecord row = registryRow(kPatients, p.id());
    // The late answer changes nothing: the row is still reserved and has no remote id. Ids belong
    // to one server, and the reply came from the one the user has left.
    QCOMPARE(row.syncStatus, QStringLiteral("online_reserved"));
    QCOMPARE(row.remoteId, 0);
}

void TestPatientService::updateOfMissingOrDeletedPatient()
{
    Answer missing;
    PatientEntity ghost = newPatient(QStringLiteral("G-1"));
    // An id that was never stored, so there is neither a row nor a registry entry to start from.
    ghost.setId(QStringLiteral("no-such-patient"));
    PatientService::instance().updatePatient(ghost, missing.callback());
    QCOMPARE(missing.calls, 1);
    QCOMPARE(missing.message, QStringLiteral("Patient not found"));

    qint64 remoteId = 0;
    const QString id = syncedOnServer(QStringLiteral("G-2"), &remoteId);
    QVERIFY(PatientService::instance().deletePatient(id));
    Answer deleted;
    // The update has to be refused whatever findById() hands back for a deleted patient, or an
    // edit could bring the patient back.
    PatientService::instance().updatePatient(PatientDao::instance().findById(id), deleted.callback());
    QCOMPARE(deleted.calls, 1);
    QVERIFY(!deleted.ok);
    QCOMPARE(deleted.message, QStringLiteral("Patient not found"));
    QVERIFY(deleted.patient.id().isEmpty());
}

void TestPatientService::updateWhileRequestIsFrozen()
{
    qint64 remoteId = 0;
    const QString id = syncedOnServer(QStringLiteral("F-1"), &remoteId);
    // Sets by hand the state a row has while a push is under way, with its request frozen. An edit
    // accepted now would not be part of what is being sent.
    QVERIFY(setRegistry(kPatients, id, QStringLiteral("sync_status = 'syncing', request_payload = '{}'")));
    // The whole row is compared afterwards, so a refused edit may not touch any column, a time
    // stamp included.
    const QVariantMap before = cachefixture::rowsByKey(kPatients, QStringLiteral("id")).value(id);
    PatientEntity p = PatientDao::instance().findById(id);
    p.setNotes(QStringLiteral("edited"));
    Answer answer;
    PatientService::instance().updatePatient(p, answer.callback());
    QCOMPARE(answer.calls, 1);
    QVERIFY(!answer.ok);
    QCOMPARE(answer.message, QStringLiteral("Patient synchronization is in progress. Please retry shortly."));
    // The answer carries the stored patient, not the rejected edit, so a caller can show what is
    // really saved.
    QCOMPARE(answer.patient.notes(), QStringLiteral("server notes"));
    QCOMPARE(cachefixture::rowsByKey(kPatients, QStringLiteral("id")).value(id), before);
    QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("syncing"));
}

void TestPatientService::updateOfPatientServerDoesNotKnowIsLocal()
{
    // The server would accept the update if asked. That it receives no request is then the
    // service's own decision, not the result of a failure.
    script(200, R"({"code":200})");
    const QString id = createPatient(QStringLiteral("L-1"));
    PatientEntity p = PatientDao::instance().findById(id);
    p.setNotes(QStringLiteral("edited"));
    Answer answer;
    PatientService::instance().updatePatient(p, answer.callback());
    QCOMPARE(answer.calls, 1);
    QVERIFY(answer.ok);
    QCOMPARE(PatientDao::instance().findById(id).notes(), QStringLiteral("edited"));
    // Still a create, not an update: the server has no patient to change yet, and the pending
    // create will carry the edited notes.
    QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("pending_create"));
    QTest::qWait(50);
    QCOMPARE(m_scripted.requests().size(), 0);
}

void TestPatientService::onlineUpdateSucceeds()
{
    qint64 remoteId = 0;
    const QString id = syncedOnServer(QStringLiteral("S-1"), &remoteId);
    PatientEntity p = PatientDao::instance().findById(id);
    p.setNotes(QStringLiteral("online edit"));
    QSignalSpy updated(&PatientDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    Answer answer;
    PatientService::instance().updatePatient(p, answer.callback());

    // Reserved with the new values frozen; the row waits for the server.
    QCOMPARE(answer.calls, 0);
    QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("online_reserved"));
    // Differs from a create, whose row is stored at once. Here the cache shows the old notes until
    // the server has agreed, so a refusal has nothing to roll back in the row.
    QCOMPARE(PatientDao::instance().findById(id).notes(), QStringLiteral("server notes"));

    QVERIFY(answer.wait());
    QVERIFY2(answer.ok, qPrintable(answer.message));
    QCOMPARE(answer.patient.notes(), QStringLiteral("online edit"));
    const QJsonObject server = serverPatient(remoteId);
    QCOMPARE(server.value(QStringLiteral("notes")).toString(), QStringLiteral("online edit"));
    const PatientEntity stored = PatientDao::instance().findById(id);
    QCOMPARE(stored.notes(), QStringLiteral("online edit"));
    // The time comes from the server's answer and not from the local clock, so both sides hold the
    // same value.
    QCOMPARE(stored.updatedAt(), server.value(QStringLiteral("updatedAt")).toString());
    QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("synced"));
    QCOMPARE(updated.size(), 1);
}

void TestPatientService::onlineUpdateAnsweredAfterNewerLocalEdit()
{
    qint64 remoteId = 0;
    const QString id = syncedOnServer(QStringLiteral("S-2"), &remoteId);
    PatientEntity p = PatientDao::instance().findById(id);
    p.setNotes(QStringLiteral("online edit"));
    Answer answer;
    PatientService::instance().updatePatient(p, answer.callback());
    // Read while the online edit is open, so it still has the old notes. The local edit is
    // accepted on a reserved row, unlike on one that is syncing.
    PatientEntity newer = PatientDao::instance().findById(id);
    newer.setNotes(QStringLiteral("newer"));
    QVERIFY(PatientService::instance().updateLocal(newer));

    QVERIFY(answer.wait());
    // The online edit itself did succeed, so its caller hears that, even though the row has moved
    // on.
    QVERIFY(answer.ok);
    QCOMPARE(PatientDao::instance().findById(id).notes(), QStringLiteral("newer"));
    const SyncRegistryRecord row = registryRow(kPatients, id);
    // The answer must neither write "online edit" over the newer notes nor mark the row as synced,
    // as the server does not have them yet.
    QCOMPARE(row.syncStatus, QStringLiteral("pending_update"));
    // The frozen request held the online edit and is used up. With it gone, the next push is built
    // from the row as it is now.
    QCOMPARE(row.requestPayload, QString());
    // What the push pass sends next is the newer change.
    QVERIFY(QuorDBSyncManager::instance().payloadBuilder(kPatients)(id).contains(QStringLiteral("newer")));
}

void TestPatientService::onlineUpdateRefusedRequeuesOlderChange()
{
    qint64 remoteId = 0;
    const QString id = syncedOnServer(QStringLiteral("R-1"), &remoteId);
    // An older change the server has not received yet.
    PatientEntity older = PatientDao::instance().findById(id);
    older.setNotes(QStringLiteral("older"));
    // updateLocal() writes the cache and leaves the change to the push pass, which gives the
    // unsent change that the refused edit then meets.
    QVERIFY(PatientService::instance().updateLocal(older));
    QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("pending_update"));

    // An empty external id: the server refuses with 400.
    PatientEntity refused = PatientDao::instance().findById(id);
    refused.setExternalId(QString());
    refused.setNotes(QStringLiteral("refused"));
    Answer answer;
    PatientService::instance().updatePatient(refused, answer.callback());
    QVERIFY(answer.wait());
    QVERIFY(!answer.ok);
    QVERIFY(!answer.message.isEmpty());
    QVERIFY(answer.patient.id().isEmpty());
    const SyncRegistryRecord row = registryRow(kPatients, id);
    // Falling back to "synced" would lose the older change, which the server still lacks. The
    // payload is empty so that the refused values are not sent again; the next push takes "older"
    // from the row.
    QCOMPARE(row.syncStatus, QStringLiteral("pending_update"));
    QCOMPARE(row.requestPayload, QString());
    QCOMPARE(PatientDao::instance().findById(id).notes(), QStringLiteral("older"));
    // Neither change has reached the server: one was refused, the other is still waiting.
    QCOMPARE(serverPatient(remoteId).value(QStringLiteral("notes")).toString(), QStringLiteral("server notes"));
}

void TestPatientService::onlineUpdateKeptPending_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("connection refused") << "closed";
    QTest::newRow("403 forbidden") << "403";
    QTest::newRow("429 too many requests") << "429";
}

void TestPatientService::onlineUpdateKeptPending()
{
    QFETCH(QString, server);
    qint64 remoteId = 0;
    // Has to come before the switch below, since it creates the patient on the real server.
    const QString id = syncedOnServer(QStringLiteral("P-") + server, &remoteId);
    QVERIFY(!id.isEmpty());
    if (server == QLatin1String("closed"))
        useServer(QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort()), m_token);
    else
        script(server.toInt(), QStringLiteral(R"({"code":%1,"message":"Not now"})").arg(server).toUtf8());
    PatientEntity p = PatientDao::instance().findById(id);
    p.setNotes(QStringLiteral("kept"));
    Answer answer;
    PatientService::instance().updatePatient(p, answer.callback());
    QVERIFY(answer.wait());

    // The change stays: the row has it now and the push pass sends it.
    QVERIFY(answer.ok);
    QCOMPARE(answer.patient.notes(), QStringLiteral("kept"));
    // While the request was open the new notes were only in the frozen request. Keeping the change
    // means writing them to the row now, or the user's edit would vanish from view.
    QCOMPARE(PatientDao::instance().findById(id).notes(), QStringLiteral("kept"));
    const SyncRegistryRecord row = registryRow(kPatients, id);
    QCOMPARE(row.syncStatus, QStringLiteral("pending_update"));
    // Unlike after a refusal, the frozen request stays in the registry with the new notes, ready
    // for the push pass.
    QVERIFY(row.requestPayload.contains(QStringLiteral("kept")));
}

void TestPatientService::onlineUpdateServerFailureRetriesLater_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("500") << 500;
    QTest::newRow("503") << 503;
}

void TestPatientService::onlineUpdateServerFailureRetriesLater()
{
    QFETCH(int, status);
    qint64 remoteId = 0;
    const QString id = syncedOnServer(QStringLiteral("E-%1").arg(status), &remoteId);
    tessara::test::ManualClock clock(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    script(status, QStringLiteral(R"({"code":%1,"message":"Service busy"})").arg(status).toUtf8());
    PatientEntity p = PatientDao::instance().findById(id);
    p.setNotes(QStringLiteral("retry me"));
    Answer answer;
    PatientService::instance().updatePatient(p, answer.callback());
    QVERIFY(answer.wait());
    // The change is kept, as when the server is not reached: the row has
    // the new values now and the push pass sends them after the retry time.
    QVERIFY(answer.ok);
    QCOMPARE(answer.message, QString());
    QCOMPARE(answer.patient.notes(), QStringLiteral("retry me"));
    QCOMPARE(PatientDao::instance().findById(id).notes(), QStringLiteral("retry me"));
    const SyncRegistryRecord row = registryRow(kPatients, id);
    QCOMPARE(row.syncStatus, QStringLiteral("pending_update"));
    QCOMPARE(row.retryCount, 1);
    // The same delay of 10 seconds as for a failed create: with the clock at 09:00:00 the next
    // attempt is due at 09:00:10.
    QCOMPARE(QDateTime::fromString(row.nextRetryAt, Qt::ISODate), clock.now().addSecs(10));
    QVERIFY(row.requestPayload.contains(QStringLiteral("retry me")));

    // The push pass brings the change to the server.
    useStandIn();
    // Pushed directly, without moving the clock to the retry time. The real server now gets the
    // notes that the scripted one failed to take.
    const PushOutcome pushed = enginepush::push(kPatients, id, QuorDBSyncOperation::Update);
    QCOMPARE(pushed.calls, 1);
    QVERIFY2(pushed.success, qPrintable(pushed.message));
    QCOMPARE(serverPatient(remoteId).value(QStringLiteral("notes")).toString(), QStringLiteral("retry me"));
}

void TestPatientService::failureClasses_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("update");
    QTest::addColumn<int>("expected");
    // The classes travel through the data columns as int, and failureClasses() converts the result
    // the same way before comparing.
    const int keep = int(PatientService::FailureClass::KeepPending);
    const int refusal = int(PatientService::FailureClass::Refusal);
    const int server = int(PatientService::FailureClass::ServerFailure);
    // The codes 1, 0 and -3 are not HTTP statuses: no server has judged the request, so the write
    // is kept.
    QTest::newRow("network error") << 1 << "" << false << keep;
    QTest::newRow("no HTTP answer") << 0 << "" << false << keep;
    QTest::newRow("local error before sending") << -3 << "" << false << keep;
    QTest::newRow("400") << 400 << "" << false << refusal;
    QTest::newRow("409") << 409 << "" << false << refusal;
    QTest::newRow("422") << 422 << "" << true << refusal;
    QTest::newRow("401") << 401 << "" << false << keep;
    QTest::newRow("403") << 403 << "" << true << keep;
    QTest::newRow("408") << 408 << "" << false << keep;
    QTest::newRow("429") << 429 << "" << false << keep;
    // In this table 404 is the status whose class depends on the operation and on the message
    // text. An update answered "Patient not found" is refused, as the patient is gone. The same
    // text for a create, or "Route not found" for an update, means the address was wrong, so the
    // write is kept. A change to these server texts would change the result.
    QTest::newRow("404 of a create: no such route") << 404 << "Patient not found" << false << keep;
    QTest::newRow("404 of an update: the patient is gone") << 404 << "Patient not found" << true << refusal;
    QTest::newRow("404 of an update: no such route") << 404 << "Route not found" << true << keep;
    QTest::newRow("500") << 500 << "" << false << server;
    QTest::newRow("503") << 503 << "" << true << server;
}

void TestPatientService::failureClasses()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(bool, update);
    QFETCH(int, expected);
    QCOMPARE(int(PatientService::classifyFailure(code, message, update)), expected);
}

void TestPatientService::serverIdsBeyond32Bits_data()
{
    QTest::addColumn<qint64>("serverId");
    // The two values go wrong differently if cut to a signed 32-bit number: 2^31 + 5 = 2147483653
    // turns into -2147483643, while 2^32 + 5 = 4294967301 turns into 5, which could be another
    // patient's id. The 1 is widened before the shift because shifting a 32-bit int that far is
    // not defined.
    QTest::newRow("above 2^31") << (qint64(1) << 31) + 5;
    QTest::newRow("above 2^32") << (qint64(1) << 32) + 5;
}

void TestPatientService::serverIdsBeyond32Bits()
{
    QFETCH(qint64, serverId);
    const QString tag = QString::number(serverId);
    // Makes the next patient created on the server get exactly this id, so nothing else may create
    // one between here and the create below.
    QVERIFY(tessara::test::seedNextServerId(m_server, QStringLiteral("patients"), serverId));

    // Created online: the server's id is kept whole.
    PatientEntity p = newPatient(QStringLiteral("W-") + tag);
    Answer created;
    PatientService::instance().createPatient(p, created.callback());
    QVERIFY(created.wait());
    QVERIFY2(created.ok, qPrintable(created.message));
    QCOMPARE(registryRow(kPatients, p.id()).remoteId, serverId);

    // Changed online: the request reaches that patient.
    PatientEntity edit = PatientDao::instance().findById(p.id());
    edit.setNotes(QStringLiteral("online edit"));
    Answer updated;
    PatientService::instance().updatePatient(edit, updated.callback());
    QVERIFY(updated.wait());
    QVERIFY2(updated.ok, qPrintable(updated.message));
    QCOMPARE(serverPatient(serverId).value(QStringLiteral("notes")).toString(), QStringLiteral("online edit"));

    // Changed locally and pushed by the store.
    edit = PatientDao::instance().findById(p.id());
    edit.setNotes(QStringLiteral("pushed edit"));
    // Takes the other route to the server: a local change sent by a push, whose request is built
    // separately from the online update and has to keep the id whole as well.
    QVERIFY(PatientService::instance().updateLocal(edit));
    const PushOutcome pushed = enginepush::push(kPatients, p.id(), QuorDBSyncOperation::Update);
    QVERIFY2(pushed.success, qPrintable(pushed.message));
    QVERIFY(enginepush::acknowledge(kPatients, p.id(), pushed));
    QCOMPARE(serverPatient(serverId).value(QStringLiteral("notes")).toString(), QStringLiteral("pushed edit"));

    // Fetched by its server id: another patient that only the server has,
    // with the next id.
    const qint64 otherId = serverCreate(QStringLiteral("X-") + tag);
    // Holds only while the server has created no other patient since the seeded one. It also shows
    // that the server goes on counting above the seeded id.
    QCOMPARE(otherId, serverId + 1);
    PatientEntity fetched;
    bool fetchedDone = false;
    // The cache does not know this patient, so it has to come from the server and the answer
    // arrives later, through the event loop.
    PatientService::instance().findByRemoteId(otherId, [&](const PatientEntity& found) {
        fetched = found;
        fetchedDone = true;
    });
    QVERIFY(QTest::qWaitFor([&] { return fetchedDone; }, 15000));
    QCOMPARE(fetched.externalId(), QStringLiteral("X-") + tag);
    // Fetching also stores: the patient now has a local id, and its registry row holds the full
    // server id.
    QCOMPARE(registryRow(kPatients, fetched.id()).remoteId, otherId);

    // Deleted locally and pushed: the server's patient is gone.
    QVERIFY(PatientService::instance().deletePatient(p.id()));
    const PushOutcome deleted = enginepush::push(kPatients, p.id(), QuorDBSyncOperation::Delete);
    QVERIFY2(deleted.success, qPrintable(deleted.message));
    // The status is read directly because serverPatient() gives an empty object for any failure
    // and could not tell a deleted patient from a failed request.
    int code = 0;
    call(RestApi::getPatient(serverId), &code);
    QCOMPARE(code, 404);
    // The neighbour with the next id is still there, so the delete reached the one patient it was
    // meant for.
    QCOMPARE(serverPatient(otherId).value(QStringLiteral("externalId")).toString(), QStringLiteral("X-") + tag);
}

TESSARA_TEST_MAIN(TestPatientService)
#include "test_patient_service.moc"
