// The patient push handler against the real local server (and a scripted
// loopback server where a fault must be scripted): what each operation
// sends, the acknowledgement steps it hands the engine, the replies that
// count as already converged, retryable or permanent, and the repair of a
// refused external id.
//
// The tests play the engine's part: they freeze the request payload, mark
// the row in flight, call the registered handler and run the
// acknowledgement in a transaction as the engine does.

#include "ClinicalFixture.h"
#include "EnginePushFixture.h"
#include "CacheServerTestBed.h"

#include "app/GlobalConfig.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "sync/QuorDBSyncManager.h"

#include "network/ScriptedHttpServer.h"
#include "support/LogCapture.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

using namespace clinicalfixture;
using enginepush::PushOutcome;
using quordb::QuorDBSyncAcknowledgement;
using quordb::QuorDBSyncManager;
using quordb::QuorDBSyncOperation;
using tessara::test::QuorServerProcess;
using tessara::test::call;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

const QString kPatients = QStringLiteral("patients");

// Creates a patient on the server behind the cache's back and returns its server id. A refused
// request has no data.id, which reads as 0, so a result above 0 means that the patient was
// created. Each call passes a fresh UUID, so two calls are never the same request.
qint64 serverCreate(const QString& externalId)
{
    const QJsonObject reply = call(RestApi::createPatient(externalId, QStringLiteral("Srv"), QStringLiteral("Side"),
                                                          QStringLiteral("M"), QStringLiteral("1970-01-01"),
                                                          QString(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    return reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger();
}

// Reads what the server holds now. If the patient is missing, the object is empty and a comparison
// with an expected text fails.
QJsonObject serverPatient(qint64 remoteId)
{
    return call(RestApi::getPatient(remoteId)).value(QStringLiteral("data")).toObject();
}

// The engine's part of one push of a patient row (EnginePushFixture.h).
bool freeze(const QString& id)
{
    return enginepush::freeze(kPatients, id);
}

// Returns the handler's answer without applying it; a test passes the outcome to acknowledge()
// when the engine would. Tests call freeze() themselves only where something has to happen between
// freezing the payload and sending it.
PushOutcome push(const QString& id, QuorDBSyncOperation operation)
{
    return enginepush::push(kPatients, id, operation, 15000);
}

bool acknowledge(const QString& id, const PushOutcome& outcome)
{
    return enginepush::acknowledge(kPatients, id, outcome);
}

// A local patient that the server already has under `remoteId`.
QString syncedPatient(const QString& externalId, qint64 remoteId)
{
    const QString id = createPatient(externalId);
    // An empty result means that the row could not be created or marked. The tests use the id
    // without a check of their own, and their next step then fails.
    return !id.isEmpty() && markSynced(kPatients, id, remoteId) ? id : QString();
}

}  // namespace

// The servers are started once for the whole class, while the local cache is opened and closed
// around each test function and data row. The base class is private because it only lends its
// servers and helpers to the tests.
class TestPatientPush : public QObject, private CacheServerTestBed
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void createSendsFrozenValuesAndRecordsServerId();
    void updateAcknowledgementMovesActivityForward();
    void updateAcknowledgedAfterLocalEditLeavesRowAlone();
    void deleteConverges_data();
    void deleteConverges();
    void refusedExternalIdOnUpdateIsRenamedAndSentAgain();
    void refusedExternalIdOnCreate_data();
    void refusedExternalIdOnCreate();
    void failures_data();
    void failures();
    void unreachableServerIsRetryable();
    void lapsedSessionIsRetryable();
    void rowWithoutServerIdFailsWithoutRequest_data();
    void rowWithoutServerIdFailsWithoutRequest();
    void replyToAnOldOperationIsSuperseded();
    void informationLogCarriesNoPatientData();
    void classifyPatientConflict_data();
    void classifyPatientConflict();
};

void TestPatientPush::initTestCase()
{
    startServers();
}

void TestPatientPush::cleanupTestCase()
{
    stopServers();
}

void TestPatientPush::init()
{
    openCache();
}

// The current patient lives in a process-wide singleton. It is set back to an empty entity so that
// a patient opened by one test is not still the open one in the next.
void TestPatientPush::cleanup()
{
    closeCache();
    GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
}

// Follows one patient through two operations: a create with the frozen values, then an update with
// the edit made meanwhile. The edit must neither leak into the create nor get lost when the create
// is acknowledged.
void TestPatientPush::createSendsFrozenValuesAndRecordsServerId()
{
    PatientEntity p = patient(QStringLiteral("C-1"), QStringLiteral("Ann"));
    QVERIFY(PatientDao::instance().createWithSync(p));
    GlobalConfig::instance().setCurrentPatientInfo(p);
    // Attached after the patient was made current, so that call is not counted. The single signal
    // expected further down has to cover the freeze, the edit, the push and the acknowledgement
    // together.
    QSignalSpy current(&GlobalConfig::instance(), &GlobalConfig::currentPatientInfoChanged);
    QVERIFY(freeze(p.id()));
    // Edited after the payload was frozen: this attempt still sends "Ann".
    p.setFirstName(QStringLiteral("Bea"));
    QVERIFY(PatientDao::instance().updateWithSync(p));

    const PushOutcome created = push(p.id(), QuorDBSyncOperation::Create);
    QVERIFY2(created.success, qPrintable(created.message));
    QCOMPARE(created.calls, 1);
    QVERIFY(created.acknowledgement.apply);
    QVERIFY(acknowledge(p.id(), created));
    // The acknowledgement has written the server id into the registry row. The second push depends
    // on it, since an update without a server id is refused before any request.
    const SyncRegistryRecord row = registryRow(kPatients, p.id());
    QVERIFY(row.remoteId > 0);
    // The edit is the next operation.
    QCOMPARE(row.syncStatus, QStringLiteral("pending_update"));
    QCOMPARE(serverPatient(row.remoteId).value(QStringLiteral("firstName")).toString(), QStringLiteral("Ann"));
    QCOMPARE(serverPatient(row.remoteId).value(QStringLiteral("externalId")).toString(), QStringLiteral("C-1"));
    // Views of the open patient hear of it.
    QCOMPARE(current.size(), 1);

    // The create's payload is used up, so this push sends the present values of the row, "Bea"
    // among them. With no further edit in between, its acknowledgement ends at synced.
    const PushOutcome updated = push(p.id(), QuorDBSyncOperation::Update);
    QVERIFY2(updated.success, qPrintable(updated.message));
    QVERIFY(acknowledge(p.id(), updated));
    QCOMPARE(serverPatient(row.remoteId).value(QStringLiteral("firstName")).toString(), QStringLiteral("Bea"));
    QCOMPARE(registryRow(kPatients, p.id()).syncStatus, QStringLiteral("synced"));
}

// After an update the server's own times replace the local ones, so the cached row and the server
// agree on when the patient was last active and last changed.
void TestPatientPush::updateAcknowledgementMovesActivityForward()
{
    const qint64 remoteId = serverCreate(QStringLiteral("U-1"));
    QVERIFY(remoteId > 0);
    const QString id = syncedPatient(QStringLiteral("U-1"), remoteId);
    PatientEntity p = PatientDao::instance().findById(id);
    p.setNotes(QStringLiteral("changed"));
    // An activity time well before the server's clock.
    QVERIFY(PatientDao::instance().updateWithSync(p, {}));
    // Written with plain SQL, past the DAO, so the activity time changes without creating another
    // sync operation. A date in 2020 is sure to be older than the time the server sets.
    QVERIFY(db().executeInTransaction(
        QStringLiteral("UPDATE patients SET last_activity_at = '2020-01-01T00:00:00.000Z' WHERE id = :id"),
        {{QStringLiteral("id"), id}}));

    // Attached after the local update, so the one signal counted below can only come from the push
    // and its acknowledgement.
    QSignalSpy updated(&PatientDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    const PushOutcome outcome = push(id, QuorDBSyncOperation::Update);
    QVERIFY2(outcome.success, qPrintable(outcome.message));
    QVERIFY(acknowledge(id, outcome));
    const QJsonObject server = serverPatient(remoteId);
    QCOMPARE(server.value(QStringLiteral("notes")).toString(), QStringLiteral("changed"));
    const PatientEntity stored = PatientDao::instance().findById(id);
    QCOMPARE(stored.lastActivityAt(), server.value(QStringLiteral("lastActivityAt")).toString());
    QCOMPARE(stored.updatedAt(), server.value(QStringLiteral("updatedAt")).toString());
    QCOMPARE(updated.size(), 1);
    QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("synced"));
}

// The counterpart of the test above: here the row was edited again while the request was under
// way. Taking over the server's values would then mix an old reply into a newer edit.
void TestPatientPush::updateAcknowledgedAfterLocalEditLeavesRowAlone()
{
    const qint64 remoteId = serverCreate(QStringLiteral("U-2"));
    const QString id = syncedPatient(QStringLiteral("U-2"), remoteId);
    PatientEntity p = PatientDao::instance().findById(id);
    p.setNotes(QStringLiteral("first"));
    QVERIFY(PatientDao::instance().updateWithSync(p));
    // Freezes "first". The next edit changes the row but not the payload, so the server receives
    // "first" and "second" waits for the next push.
    QVERIFY(freeze(id));
    p.setNotes(QStringLiteral("second"));
    QVERIFY(PatientDao::instance().updateWithSync(p));
    // A snapshot of the whole row, so the comparison after the acknowledgement covers every
    // column, the times included, and not just the notes.
    const QVariantMap before = cachefixture::rowsByKey(kPatients, QStringLiteral("id")).value(id);

    QSignalSpy updated(&PatientDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    const PushOutcome outcome = push(id, QuorDBSyncOperation::Update);
    QVERIFY(outcome.success);
    QVERIFY(acknowledge(id, outcome));
    QCOMPARE(serverPatient(remoteId).value(QStringLiteral("notes")).toString(), QStringLiteral("first"));
    QCOMPARE(cachefixture::rowsByKey(kPatients, QStringLiteral("id")).value(id), before);
    QCOMPARE(updated.size(), 0);
    // Still pending, because "second" has not been sent. A row marked synced here would keep that
    // edit from ever reaching the server.
    QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("pending_update"));
}

void TestPatientPush::deleteConverges_data()
{
    QTest::addColumn<bool>("goneOnServer");
    QTest::newRow("server deletes") << false;
    QTest::newRow("already gone: 404 Patient not found") << true;
}

// A delete aims at a state, not at a reply: once the patient is gone from the server, the
// operation has succeeded, whoever removed it. Each data row uses its own external id.
void TestPatientPush::deleteConverges()
{
    QFETCH(bool, goneOnServer);
    const qint64 remoteId = serverCreate(QStringLiteral("D-%1").arg(goneOnServer));
    const QString id = syncedPatient(QStringLiteral("D-%1").arg(goneOnServer), remoteId);
    QVERIFY(PatientDao::instance().deleteWithSync(id));
    // Removes the patient on the server after the local delete, so the request of the push meets a
    // 404.
    if (goneOnServer)
        call(RestApi::deletePatient(remoteId));

    const PushOutcome outcome = push(id, QuorDBSyncOperation::Delete);
    QVERIFY2(outcome.success, qPrintable(outcome.message));
    QCOMPARE(outcome.message, QString());
    // A delete hands over no acknowledgement step, so this test does not call acknowledge().
    QVERIFY(!outcome.acknowledgement.apply);
    int code = 0;
    call(RestApi::getPatient(remoteId), &code);
    QCOMPARE(code, 404);
}

// The new external id is the old one plus the first number that is free. P001 is taken on the
// server and P001_2 by a local row, so the patient becomes P001_3. Looking only at the server's
// refusal would pick P001_2 and collide locally.
void TestPatientPush::refusedExternalIdOnUpdateIsRenamedAndSentAgain()
{
    QVERIFY(serverCreate(QStringLiteral("P001")) > 0);
    const qint64 remoteId = serverCreate(QStringLiteral("P-B"));
    const QString id = syncedPatient(QStringLiteral("P-B"), remoteId);
    // A local row (not on the server yet) already holds the next number.
    QVERIFY(!createPatient(QStringLiteral("P001_2")).isEmpty());
    PatientEntity p = PatientDao::instance().findById(id);
    p.setExternalId(QStringLiteral("P001"));
    QVERIFY(PatientDao::instance().updateWithSync(p));
    // Kept to show that the repair starts a new operation and does not continue the refused one.
    const QString operationBefore = registryRow(kPatients, id).operationId;

    QSignalSpy updated(&PatientDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    const PushOutcome refused = push(id, QuorDBSyncOperation::Update);
    QVERIFY(!refused.success);
    QCOMPARE(refused.message, QStringLiteral("External ID already exists"));
    // The push itself failed, yet it is worth another try, because the handler has already renamed
    // the row by the time it answers. The engine only has to send it again.
    QVERIFY(refused.retryable);
    QCOMPARE(PatientDao::instance().findById(id).externalId(), QStringLiteral("P001_3"));
    QCOMPARE(updated.size(), 1);
    const SyncRegistryRecord row = registryRow(kPatients, id);
    QCOMPARE(row.syncStatus, QStringLiteral("pending_update"));
    // The frozen payload still held P001. It has to be cleared, or the next attempt would send the
    // refused id again. The retry count is 0, as the renamed patient is a new request and should
    // not use up the attempts of the old one.
    QCOMPARE(row.requestPayload, QString());
    QCOMPARE(row.retryCount, 0);
    QVERIFY(row.operationId != operationBefore);

    const PushOutcome sent = push(id, QuorDBSyncOperation::Update);
    QVERIFY2(sent.success, qPrintable(sent.message));
    QVERIFY(acknowledge(id, sent));
    QCOMPARE(serverPatient(remoteId).value(QStringLiteral("externalId")).toString(), QStringLiteral("P001_3"));
}

void TestPatientPush::refusedExternalIdOnCreate_data()
{
    QTest::addColumn<QString>("variant");
    QTest::newRow("push pass create: renamed and sent again") << "plain";
    QTest::newRow("online create: the user is told") << "online";
    QTest::newRow("deleted here before the server had it: purged") << "deleted";
}

// The same refusal has three endings, chosen by the state of the local row. A waiting create is
// renamed to K-plain_2 and retried, a create marked as online keeps its id and reports the
// conflict, and a patient deleted here in the meantime is dropped.
void TestPatientPush::refusedExternalIdOnCreate()
{
    QFETCH(QString, variant);
    const QString taken = QStringLiteral("K-") + variant;
    QVERIFY(serverCreate(taken) > 0);
    const QString id = createPatient(taken);
    QVERIFY(freeze(id));
    // The mark is part of the frozen payload, so it can be added only after freeze(), by reading
    // the stored JSON, inserting the flag and writing it back.
    if (variant == QLatin1String("online")) {
        QJsonObject payload = QJsonDocument::fromJson(registryRow(kPatients, id).requestPayload.toUtf8()).object();
        payload.insert(QStringLiteral("__online_create"), true);
        QVERIFY(setRegistry(kPatients, id, QStringLiteral("request_payload = :p"),
                            {{QStringLiteral("p"), QString::fromUtf8(QJsonDocument(payload).toJson())}}));
    } else if (variant == QLatin1String("deleted")) {
        // The request is frozen, so the delete waits as a soft delete.
        QVERIFY(PatientDao::instance().deleteWithSync(id));
        // The row is not removed at once, because a create may already be on its way to the
        // server. The push below still runs as a create and meets the refusal.
        QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("pending_delete"));
    }

    const PushOutcome outcome = push(id, QuorDBSyncOperation::Create);
    if (variant == QLatin1String("plain")) {
        QVERIFY(!outcome.success);
        QVERIFY(outcome.retryable);
        QCOMPARE(PatientDao::instance().findById(id).externalId(), taken + QStringLiteral("_2"));
        QCOMPARE(registryRow(kPatients, id).syncStatus, QStringLiteral("pending_create"));
        const PushOutcome again = push(id, QuorDBSyncOperation::Create);
        QVERIFY2(again.success, qPrintable(again.message));
        QVERIFY(acknowledge(id, again));
        QCOMPARE(serverPatient(registryRow(kPatients, id).remoteId).value(QStringLiteral("externalId")).toString(),
                 taken + QStringLiteral("_2"));
    } else if (variant == QLatin1String("online")) {
        // Not retryable and not renamed: somebody is waiting for the answer and has to choose
        // another id, so the local row keeps the one that was typed.
        QVERIFY(!outcome.success);
        QVERIFY(!outcome.retryable);
        QCOMPARE(outcome.message, QStringLiteral("External ID already exists"));
        QCOMPARE(PatientDao::instance().findById(id).externalId(), taken);
    } else {
        // The server never had this patient and the user no longer wants it, so nothing is left to
        // send. The refusal counts as success, and both the patient row and its registry row are
        // gone.
        QVERIFY(outcome.success);
        QCOMPARE(outcome.message, QString());
        QVERIFY(!rowExists(kPatients, id));
        QVERIFY(!registryExists(kPatients, id));
    }
}

void TestPatientPush::failures_data()
{
    // The scripted server's answer (HTTP status and JSON body), the
    // operation, and what the engine is told.
    QTest::addColumn<int>("status");
    // Where a body holds both messageEn and message, the first one is passed on: the last row
    // expects "Bad value" and not "x".
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("retryable");
    const int create = int(QuorDBSyncOperation::Create);
    const int update = int(QuorDBSyncOperation::Update);
    const int remove = int(QuorDBSyncOperation::Delete);
    QTest::newRow("503 is retried") << 503 << QByteArray(R"({"code":503,"message":"Service busy"})") << update
                                    << "Service busy" << true;
    QTest::newRow("500 is retried") << 500 << QByteArray(R"({"code":500,"message":"Internal error"})") << create
                                    << "Internal error" << true;
    // The same answer to a delete counts as success, see deleteConverges(). An update has nothing
    // left to change, and trying again would not bring the patient back.
    QTest::newRow("404 on an update is permanent")
        << 404 << QByteArray(R"({"code":404,"messageEn":"Patient not found"})") << update << "Patient not found"
        << false;
    QTest::newRow("name conflict is permanent")
        << 409 << QByteArray(R"({"code":409,"message":"Patient name already exists"})") << update
        << "Patient name already exists" << false;
    // The text is the one that triggers a rename on an update or create. A delete has no external
    // id to repair, so here it is an ordinary permanent failure.
    QTest::newRow("external id conflict on a delete is permanent")
        << 409 << QByteArray(R"({"code":409,"message":"external id already exists"})") << remove
        << "external id already exists" << false;
    // Turned away for a passing reason, not for the patient: tried again.
    QTest::newRow("401 is retried") << 401 << QByteArray(R"({"code":401,"message":"Authentication required"})")
                                    << update << "Authentication required" << true;
    QTest::newRow("408 is retried") << 408 << QByteArray(R"({"code":408,"message":"Request timeout"})") << create
                                    << "Request timeout" << true;
    QTest::newRow("429 is retried") << 429 << QByteArray(R"({"code":429,"message":"Too many requests"})") << remove
                                    << "Too many requests" << true;
    QTest::newRow("403 is permanent") << 403 << QByteArray(R"({"code":403,"message":"Forbidden"})") << update
                                      << "Forbidden" << false;
    // The transport reports success, but the code inside the body says 400. The handler has to
    // judge by the body, or a refused patient would be taken as stored.
    QTest::newRow("refusal inside a 200 answer")
        << 200 << QByteArray(R"({"code":400,"messageEn":"Bad value","message":"x"})") << create << "Bad value"
        << false;
}

void TestPatientPush::failures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, operation);
    QFETCH(QString, message);
    QFETCH(bool, retryable);

    const QString id = createPatient(QStringLiteral("F-1"));
    // Updates and deletes need a server id, or the handler gives up before sending anything. The
    // value 77 need not exist anywhere, since the scripted server gives the same answer to every
    // request. Saving or deleting the patient then queues the matching operation.
    if (operation != int(QuorDBSyncOperation::Create)) {
        QVERIFY(markSynced(kPatients, id, 77));
        PatientEntity p = PatientDao::instance().findById(id);
        if (operation == int(QuorDBSyncOperation::Delete))
            QVERIFY(PatientDao::instance().deleteWithSync(id));
        else
            QVERIFY(PatientDao::instance().updateWithSync(p));
    }
    // Status and body are captured by value, so the handler does not depend on the fetched
    // variables staying alive.
    m_scripted.setHandler([status, body](const tessara::test::RecordedRequest&) {
        return ScriptedReply::json(status, body);
    });
    useServer(m_scripted.baseUrl());
    // Read after the local edit or delete, so the comparison at the end sees only what the push
    // changed.
    const QString externalBefore = PatientDao::instance().findById(id).externalId();

    const PushOutcome outcome = push(id, QuorDBSyncOperation(operation));
    QCOMPARE(outcome.calls, 1);
    QVERIFY(!outcome.success);
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.retryable, retryable);
    // Exactly one request: the handler leaves a retry to the engine and does not repeat the call
    // on its own.
    QCOMPARE(m_scripted.requests().size(), 1);
    // Nothing was repaired or purged.
    QCOMPARE(PatientDao::instance().findById(id).externalId(), externalBefore);
    QVERIFY(registryExists(kPatients, id));
}

// Nothing listens on this port, so the connection fails and there is no HTTP status to judge by.
// That says nothing about the patient, so the create stays worth retrying and the row has no
// server id yet.
void TestPatientPush::unreachableServerIsRetryable()
{
    const QString id = createPatient(QStringLiteral("N-1"));
    useServer(QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort()));
    const PushOutcome outcome = push(id, QuorDBSyncOperation::Create);
    QVERIFY(!outcome.success);
    QVERIFY(outcome.retryable);
    QCOMPARE(registryRow(kPatients, id).remoteId, 0);
}

void TestPatientPush::lapsedSessionIsRetryable()
{
    // The real server with a token it does not know.
    const QString id = createPatient(QStringLiteral("N-2"));
    // Only the token differs from a normal run. The refusal concerns the session and not the
    // patient, and the same request can succeed after a new sign-in.
    useServer(m_server.baseUrl(), QStringLiteral("lapsed-token"));
    const PushOutcome outcome = push(id, QuorDBSyncOperation::Create);
    QCOMPARE(outcome.calls, 1);
    QVERIFY(!outcome.success);
    QVERIFY(outcome.retryable);
    QCOMPARE(registryRow(kPatients, id).remoteId, 0);
}

void TestPatientPush::rowWithoutServerIdFailsWithoutRequest_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("update") << int(QuorDBSyncOperation::Update);
    QTest::newRow("delete") << int(QuorDBSyncOperation::Delete);
}

// The patient was never marked as synced, so the registry holds no server id for it. Repeating the
// push would not supply one, which is why the failure is permanent.
void TestPatientPush::rowWithoutServerIdFailsWithoutRequest()
{
    QFETCH(int, operation);
    const QString id = createPatient(QStringLiteral("R-1"));
    // The scripted server is there to count. It would answer a stray request with a 200, so a
    // mistake shows in the count and not as a network error.
    useServer(m_scripted.baseUrl());
    m_scripted.setHandler([](const tessara::test::RecordedRequest&) { return ScriptedReply::json(200, "{}"); });
    const PushOutcome outcome = push(id, QuorDBSyncOperation(operation));
    QVERIFY(!outcome.success);
    QVERIFY(!outcome.retryable);
    QCOMPARE(outcome.message, QStringLiteral("Patient ID is not valid"));
    // Runs the event loop for a moment, so a request sent late still arrives before the count is
    // taken.
    QTest::qWait(100);
    QCOMPARE(m_scripted.requests().size(), 0);
}

// The external id is taken on the server, so the create is bound to be refused, and normally the
// patient would be renamed to S-1_2. Since the row belongs to another operation by the time the
// reply comes, the reply may not touch it.
void TestPatientPush::replyToAnOldOperationIsSuperseded()
{
    QVERIFY(serverCreate(QStringLiteral("S-1")) > 0);
    const QString id = createPatient(QStringLiteral("S-1"));
    QVERIFY(freeze(id));
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    const SyncRegistryRecord row = registry.entry(kPatients, id);
    // Shared with the callback, so the result stays valid even if the wait below times out and the
    // test function returns before the reply arrives.
    auto outcome = std::make_shared<PushOutcome>();
    // Calls the registered handler directly and not through push(), because the row has to change
    // between sending and replying. The operation id passed here is the one that the handler later
    // finds outdated.
    QuorDBSyncManager::instance().syncHandler(kPatients)(
        id, QuorDBSyncOperation::Create, 0, row.operationId,
        [outcome](bool success, const QString& message, bool retryable, const QuorDBSyncAcknowledgement&) {
            ++outcome->calls;
            outcome->done = true;
            outcome->success = success;
            outcome->message = message;
            outcome->retryable = retryable;
        });
    // The row moves on to another operation before the (refusing) reply.
    QVERIFY(registry.resetRequestState(row));
    // Qt delivers network replies through the event loop, which first runs here. The reset above
    // is therefore done before the handler can see the reply.
    QVERIFY(QTest::qWaitFor([outcome] { return outcome->done; }, 15000));
    QCOMPARE(outcome->message, QStringLiteral("Request superseded"));
    QVERIFY(!outcome->retryable);
    // The refused external id was not repaired by the stale reply.
    QCOMPARE(PatientDao::instance().findById(id).externalId(), QStringLiteral("S-1"));
}

// A name and a birth date may appear in the log at debug level only. Information, warning and
// critical messages may name the patient by its local id.
void TestPatientPush::informationLogCarriesNoPatientData()
{
    PatientEntity p = patient(QStringLiteral("L-1"), QStringLiteral("Zerlina"), QStringLiteral("Quast"));
    p.setBirthDate(QStringLiteral("1991-07-08"));
    QVERIFY(PatientDao::instance().createWithSync(p));
    // Starts after the patient was saved, so only the messages of the push are examined.
    tessara::test::LogCapture log;
    const PushOutcome outcome = push(p.id(), QuorDBSyncOperation::Create);
    QVERIFY(outcome.success);
    bool bodyAtDebug = false;
    bool outcomeAtInfo = false;
    for (const auto& [type, text] : log.messages()) {
        const bool personal = text.contains(QStringLiteral("Zerlina")) || text.contains(QStringLiteral("1991-07-08"));
        if (type == QtInfoMsg || type == QtWarningMsg || type == QtCriticalMsg)
            QVERIFY2(!personal, qPrintable(text));
        // Finding the data at debug level shows that the search texts do occur in the log. Without
        // this, the check above would also pass if nothing had been logged at all.
        if (type == QtDebugMsg && personal)
            bodyAtDebug = true;
        if (type == QtInfoMsg && text.startsWith(QStringLiteral("syncToRemote success")) && text.contains(p.id()))
            outcomeAtInfo = true;
    }
    QVERIFY(outcomeAtInfo);
    QVERIFY(bodyAtDebug);
}

// The kinds are 1 for a taken external id, 2 for a taken name and 0 for anything else. Only a 409
// can give 1 or 2, and the text is matched anywhere in the message without regard to letter case.
void TestPatientPush::classifyPatientConflict_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    QTest::newRow("external id") << 409 << "External ID already exists" << 1;
    QTest::newRow("external id, lower case, inside a text") << 409 << "error: external id already exists!" << 1;
    QTest::newRow("external id, Chinese") << 409 << "外部ID已存在" << 1;
    QTest::newRow("name") << 409 << "PATIENT NAME ALREADY EXISTS" << 2;
    // The name comes first in the text, yet the result is 1: the external id is looked for first,
    // wherever it stands. It is also the conflict that a rename can repair.
    QTest::newRow("both texts: the external id wins") << 409 << "Patient name already exists; External ID already exists" << 1;
    QTest::newRow("other conflict") << 409 << "Conflict" << 0;
    QTest::newRow("not a 409") << 400 << "External ID already exists" << 0;
}

void TestPatientPush::classifyPatientConflict()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(int, kind);
    // The leading colons are needed, because inside the class the plain name means this test
    // method, which takes no arguments.
    QCOMPARE(::classifyPatientConflict(code, message), kind);
}

TESSARA_TEST_MAIN(TestPatientPush)
#include "test_patient_push.moc"
