// The push pass against a real cache opened by the engine, with scripted
// push handlers and a loopback server for the parent checks.

#include "StatementTrace.h"
#include "SyncFixture.h"

#include "app/utils/Clock.h"
#include "support/TestMain.h"

#include <QSignalSpy>

#include <stdexcept>

using namespace synctest;
using tessara::test::ManualClock;

namespace {

using Push = FakeHandlers::Push;

// parentCheckFailures() has a local variable of the same name that hides this function, so it
// reads the row's syncStatus instead.
QString status(const QString& type, const QString& id)
{
    return registry().syncStatus(type, id);
}

// How often entitySynced reported (type, id, success).
int syncedCount(const QSignalSpy& spy, const QString& type, const QString& id, bool success)
{
    // The spy only holds what was emitted after it was made, so the tests create it before they
    // wait for a pass. Unlike a plain spy.count(), this leaves out reports for other records and
    // for the opposite outcome.
    int n = 0;
    for (const QList<QVariant>& args : spy)
        n += args.at(0).toString() == type && args.at(1).toString() == id && args.at(2).toBool() == success ? 1 : 0;
    return n;
}

// Is `list` the order of `cycle`, started at any point of it?
bool isRotationOf(const QStringList& list, const QStringList& cycle)
{
    // An example: against the cycle a, b, c, the list b, c, a starts at index 1, and its last
    // entry is compared with cycle index (1 + 2) % 3 = 0. The entries of the cycle must differ, as
    // indexOf() takes the first match. Two empty lists give false, since value(0) is then an empty
    // string that the cycle lacks.
    if (list.size() != cycle.size())
        return false;
    const qsizetype start = cycle.indexOf(list.value(0));
    if (start < 0)
        return false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i) != cycle.at((start + i) % cycle.size()))
            return false;
    }
    return true;
}

}  // namespace

class TestPushPass : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typesAreVisitedInTheirOrder();
    void inFlightLimits();
    void failureTexts_data();
    void failureTexts();
    void failingRowIsParkedAfterFiveCountedRetries();
    void refusalForGoodIsToldOnce_data();
    void refusalForGoodIsToldOnce();
    void mediaCapabilityRetriesEvery30sUncounted();
    void watchdogTakesBackStuckTaskAndIgnoresLateCompletion();
    void watchdogParksExhaustedTask();
    void editWhilePushInFlightRependsTheRow();
    void onlyTheFirstCompletionCounts();
    void deletes();
    void parentGoneOnServerIsPurgedWithThePushedRecord_data();
    void parentGoneOnServerIsPurgedWithThePushedRecord();
    void parentGoneOnServerKeepsOtherLocalWork();
    void parentCheckFailures_data();
    void parentCheckFailures();
    void failingAcknowledgementStopsAtRetryLimit();
    void supersededRequestKeepsTheNewRequest();
    void passWithNothingDueReadsTheRegistryOnce();

private:
    // A synced patient (server id 100) with a synced exam (server id 200).
    void seedSyncedTree();
    // Retry times and the limit for stuck tasks are taken from the manual clock, so a test crosses
    // minutes at once. Real waits such as QTest::qWait() leave that clock where it is; they only
    // give the event loop time to work.
    void advanceAndRun(qint64 ms)
    {
        m_clock->advanceMs(ms);
        engine().triggerProcess();
    }

    std::unique_ptr<ManualClock> m_clock;
    BackgroundServer m_server;
    // With no respond set, a push is recorded and stays open until the test calls its completion.
    FakeHandlers m_fakes;
};

// The clock comes first so that the times the engine notes belong to it. The data version is
// checked here so that a failed set-up shows at this point and not as a timeout in a test.
void TestPushPass::init()
{
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    m_server = BackgroundServer();
    QVERIFY(m_server.start());
    RestBuilder::instance().initialize(m_server.baseUrl());
    RestBuilder::instance().setToken(QStringLiteral("tok"));
    signIn(kUid);
    engine().setTiming(QuorDBSyncManager::Timing());
    engine().setOnline(true);
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), newServerId()));
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(engine().isDataVersionVerified());
    // Installing for each test also replaces the templates handler that the "no handler" row of
    // failureTexts() leaves registered in the shared engine.
    m_fakes.install();
}

void TestPushPass::cleanup()
{
    // The engine stops first: respond often captures local variables of the test by reference, and
    // those are gone by now, so no push may reach it any more. The manual clock goes after the
    // engine too, so that a pass does not see the time jump.
    engine().stop();
    m_fakes.respond = nullptr;
    m_clock.reset();
}

// A QVERIFY that fails in here leaves only this helper; the calling test is marked as failed but
// goes on. The server ids matter: the parent checks ask for /api/v1/patients/100 and
// /api/v1/exams/200.
void TestPushPass::seedSyncedTree()
{
    QVERIFY(addPatient(QStringLiteral("P0")));
    QVERIFY(markSynced(QStringLiteral("patients"), QStringLiteral("P0"), 100));
    QVERIFY(addExam(QStringLiteral("E0"), QStringLiteral("P0")));
    QVERIFY(markSynced(QStringLiteral("exams"), QStringLiteral("E0"), 200));
}

void TestPushPass::typesAreVisitedInTheirOrder()
{
    seedSyncedTree();
    QVERIFY(addPatient(QStringLiteral("p1")));
    QVERIFY(addExam(QStringLiteral("e1"), QStringLiteral("P0")));
    QVERIFY(addExamItem(QStringLiteral("i1"), QStringLiteral("E0")));
    QVERIFY(addFavorite(QStringLiteral("f1"), QStringLiteral("E0")));
    QVERIFY(addTemplate(QStringLiteral("t1")));
    const QString hospital = addHospitalInfo();
    QVERIFY(!hospital.isEmpty());
    // Each record gets its own server id, starting at 1001, and the handler answers inside the
    // push call.
    int next = 1000;
    m_fakes.respond = [&next](const Push& push) {
        push.completion(true, QString(), false, remoteIdAck(push.type, push.localId, push.operationId, ++next));
    };

    QTRY_COMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE sync_status != 'synced'")), 0);
    // One row of each kind, taken in the fixed order of kinds (a pass goes
    // on where the previous one stopped).
    QVERIFY2(isRotationOf(m_fakes.frozen, {"patients:p1", "exams:e1", "exam_items:i1", "favorites:f1", "templates:t1",
                                           "hospital_info:" + hospital}),
             qPrintable(m_fakes.frozen.join(' ')));
    // The parents were confirmed on the server before their children went.
    QCOMPARE(m_server.countOf(QStringLiteral("/api/v1/patients/100")), 3);
    // The patient was asked for by e1, i1 and f1, the exam only by i1 and f1, which are below it.
    // Each push makes its own checks; an earlier answer is not reused.
    QCOMPARE(m_server.countOf(QStringLiteral("/api/v1/exams/200")), 2);
}

// Fifteen rows are due: three item updates, four item creates and eight patients. Only creates of
// exam_items count as media; the updates share the four ordinary places with the patients.
void TestPushPass::inFlightLimits()
{
    seedSyncedTree();
    for (int i = 0; i < 3; ++i) {
        const QString id = QStringLiteral("u%1").arg(i);
        QVERIFY(addExamItem(id, QStringLiteral("E0")));
        // Turns a new item into a changed one by giving the row a server id (300 to 302) and the
        // update state.
        QVERIFY(setRegistry(QStringLiteral("exam_items"), id,
                            QStringLiteral("sync_status = 'pending_update', remote_id = :r"),
                            {{QStringLiteral("r"), 300 + i}}));
    }
    for (int i = 0; i < 4; ++i)
        QVERIFY(addExamItem(QStringLiteral("c%1").arg(i), QStringLiteral("E0")));
    for (int i = 0; i < 8; ++i)
        QVERIFY(addPatient(QStringLiteral("p%1").arg(i)));
    const int total = 15;

    int maxMedia = 0;
    int maxOrdinary = 0;
    // Samples the counters at every push and answers nothing, so the requests pile up until the
    // limits stop them. A push is already counted as in flight when its handler runs.
    m_fakes.respond = [&](const Push&) {
        maxMedia = qMax(maxMedia, engine().mediaCreatesInFlight());
        maxOrdinary = qMax(maxOrdinary, engine().inFlightCount() - engine().mediaCreatesInFlight());
    };

    // Everything held: two media creates and four other requests, no more.
    QTRY_COMPARE(m_fakes.pushes.size(), 6);
    // With every place taken, another pass must not start anything.
    engine().processTasks();
    QTest::qWait(300);
    QCOMPARE(m_fakes.pushes.size(), 6);
    int mediaCreates = 0;
    for (const Push& push : std::as_const(m_fakes.pushes))
        mediaCreates += push.type == QLatin1String("exam_items") && push.operation == QuorDBSyncOperation::Create;
    QCOMPARE(mediaCreates, 2);
    QCOMPARE(engine().mediaCreatesInFlight(), 2);
    QCOMPARE(engine().inFlightCount(), 6);

    // Completing them one at a time, oldest first, never lets more start.
    for (int done = 0; done < total; ++done) {
        QTRY_VERIFY(m_fakes.pushes.size() > done);
        // A copy, since the completion may free a place and let a new push be added to the list
        // while this one is still in use.
        const Push push = m_fakes.pushes.at(done);
        push.completion(true, QString(), false, remoteIdAck(push.type, push.localId, push.operationId, 5000 + done));
    }
    QTRY_COMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE sync_status != 'synced'")), 0);
    QCOMPARE(m_fakes.pushes.size(), total);
    // Equal, not at most: both limits were reached as well as kept.
    QCOMPARE(maxMedia, 2);
    QCOMPARE(maxOrdinary, 4);
}

// retriesBefore is 5 where the failure would otherwise be tried again, and 0 where it must park
// the row at the first attempt. A 0 thus also checks that the failure is not treated as one worth
// repeating.
void TestPushPass::failureTexts_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("retriesBefore");
    QTest::newRow("parent without server id") << "noParentId" << "exam_items" << "Parent identity unavailable" << 5;
    QTest::newRow("no handler") << "noHandler" << "templates" << "No handler" << 0;
    QTest::newRow("standard exception") << "throwStd" << "patients" << "Exception: boom" << 5;
    QTest::newRow("other exception") << "throwOther" << "patients" << "Unknown exception" << 5;
    QTest::newRow("unusable parent reply") << "badParent" << "exams" << "Invalid parent response" << 5;
    QTest::newRow("parent check refused") << "parentRefused" << "exams" << "No access to this patient" << 0;
    QTest::newRow("handler refusal") << "refused" << "patients" << "External ID already exists" << 0;
}

void TestPushPass::failureTexts()
{
    QFETCH(QString, scenario);
    QFETCH(QString, type);
    QFETCH(QString, message);
    QFETCH(int, retriesBefore);
    seedSyncedTree();
    const QString id = QStringLiteral("r1");
    if (type == QLatin1String("patients"))
        QVERIFY(addPatient(id));
    else if (type == QLatin1String("exams"))
        QVERIFY(addExam(id, QStringLiteral("P0")));
    else if (type == QLatin1String("exam_items"))
        QVERIFY(addExamItem(id, QStringLiteral("E0")));
    else
        QVERIFY(addTemplate(id));
    // With five counted attempts behind it, a retryable failure parks the
    // row too, so every text ends up in the registry.
    QVERIFY(setRegistry(type, id, QStringLiteral("retry_count = :n"), {{QStringLiteral("n"), retriesBefore}}));

    // r1 hangs under E0, which keeps its id. The missing id of the patient above it is enough to
    // stop the push.
    if (scenario == QLatin1String("noParentId"))
        QVERIFY(setRegistry(QStringLiteral("patients"), QStringLiteral("P0"), QStringLiteral("remote_id = 0")));
    // Only the function returning the JSON text is given here and the other callables are empty,
    // which the engine reports as having no handler.
    if (scenario == QLatin1String("noHandler"))
        engine().registerSyncHandler(
            type, {}, [](const QString&) { return QStringLiteral("{}"); }, {});
    // The exceptions leave the handler and land in the engine, which must turn them into an
    // ordinary failure: the text of a std::exception is kept, while anything else, such as the int
    // 42, has no text to show.
    m_fakes.respond = [&scenario](const Push& push) {
        if (scenario == QLatin1String("throwStd"))
            throw std::runtime_error("boom");
        if (scenario == QLatin1String("throwOther"))
            throw 42;
        if (scenario == QLatin1String("refused"))
            push.completion(false, QStringLiteral("External ID already exists"), false, {});
    };
    // badParent has HTTP status 200 but a body with code 500 and no data, so the status alone does
    // not make the check pass.
    m_server.other = [&scenario](const RecordedRequest&) {
        if (scenario == QLatin1String("badParent"))
            return ScriptedReply::json(200, R"({"code":500})");
        if (scenario == QLatin1String("parentRefused"))
            return ScriptedReply::json(403, R"({"code":403,"message":"No access to this patient"})");
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    };
    QSignalSpy synced(&engine(), &QuorDBSyncManager::entitySynced);

    QTRY_COMPARE(status(type, id), QStringLiteral("error"));
    const SyncRegistryRecord row = registry().entry(type, id);
    QCOMPARE(row.errorMessage, message);
    QCOMPARE(row.previousStatus, QStringLiteral("pending_create"));
    QCOMPARE(syncedCount(synced, type, id, false), 1);
    QVERIFY(!engine().isTaskInFlight(type, id));
}

// told is how many notices the user should get. Both rows end in the same 'error' state; only a
// refusal for good is worth a notice.
void TestPushPass::refusalForGoodIsToldOnce_data()
{
    QTest::addColumn<bool>("retryable");
    QTest::addColumn<int>("told");
    QTest::newRow("refused for good") << false << 1;
    QTest::newRow("server failing") << true << 0;
}

void TestPushPass::refusalForGoodIsToldOnce()
{
    QFETCH(bool, retryable);
    QFETCH(int, told);
    const QString reason = QStringLiteral("Field 'diagnosticType' is longer than 100 characters");
    QVERIFY(addTemplate(QStringLiteral("t1")));
    // With the count at 5, the one failure below parks the row just as a final refusal does, so
    // the two data rows differ only in the notice.
    if (retryable)
        QVERIFY(setRegistry(QStringLiteral("templates"), QStringLiteral("t1"), QStringLiteral("retry_count = 5")));
    // What earlier tests left to tell is not this test's.
    engine().takeRefusedPushes();
    // The reply in the server's two languages goes with the notice; the
    // record's stored error stays the store's message.
    quordb::QuorDBSyncAcknowledgement reply;
    reply.replyEnglish = QStringLiteral("Field too long");
    reply.replyChinese = QStringLiteral("\u5B57\u6BB5\u8FC7\u957F");
    m_fakes.respond = [&](const Push& push) { push.completion(false, reason, retryable, reply); };
    QSignalSpy refused(&engine(), &QuorDBSyncManager::pushRefused);

    QTRY_COMPARE(status(QStringLiteral("templates"), QStringLiteral("t1")), QStringLiteral("error"));
    // The record stays, marked as not sent; the user hears which and why.
    QCOMPARE(registry().entry(QStringLiteral("templates"), QStringLiteral("t1")).errorMessage, reason);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM templates WHERE id = 't1'")), 1);
    QCOMPARE(refused.count(), told);
    // Taking the notices also removes them, so the later call shows only what the second refusal
    // added.
    const QList<QuorDBSyncManager::RefusedPush> notices = engine().takeRefusedPushes();
    QCOMPARE(notices.size(), told);
    if (told) {
        QCOMPARE(notices.first().entityType, QStringLiteral("templates"));
        QCOMPARE(notices.first().localId, QStringLiteral("t1"));
        QCOMPARE(notices.first().reason, reason);
        QCOMPARE(notices.first().replyEnglish, reply.replyEnglish);
        QCOMPARE(notices.first().replyChinese, reply.replyChinese);
    }

    // Sent again (the next sign-in recovers the row) and refused again for
    // the same reason: nothing new to tell.
    QVERIFY(registry().recoverErrors());
    // Set again so that a single failure parks the recovered row, whatever count the recovery
    // left.
    if (retryable)
        QVERIFY(setRegistry(QStringLiteral("templates"), QStringLiteral("t1"), QStringLiteral("retry_count = 5")));
    engine().triggerProcess();
    QTRY_COMPARE(m_fakes.pushes.size(), 2);
    QTRY_COMPARE(status(QStringLiteral("templates"), QStringLiteral("t1")), QStringLiteral("error"));
    QCOMPARE(refused.count(), told);
    QVERIFY(engine().takeRefusedPushes().isEmpty());
}

// The count after attempt n is n, for n from 1 to 5. The sixth failure finds the limit used up:
// the row goes to 'error' and the count stays at 5, which makes six pushes in all.
void TestPushPass::failingRowIsParkedAfterFiveCountedRetries()
{
    QVERIFY(addPatient(QStringLiteral("p1")));
    m_fakes.respond = [](const Push& push) { push.completion(false, QStringLiteral("Server busy"), true, {}); };

    for (int attempt = 1; attempt <= 5; ++attempt) {
        QTRY_COMPARE(m_fakes.pushes.size(), attempt);
        QTRY_COMPARE(registry().entry(QStringLiteral("patients"), QStringLiteral("p1")).retryCount, attempt);
        QCOMPARE(status(QStringLiteral("patients"), QStringLiteral("p1")), QStringLiteral("pending_create"));
        // Not before its retry time.
        advanceAndRun(9000);
        QTest::qWait(100);
        QCOMPARE(m_fakes.pushes.size(), attempt);
        // 9 s and 2 s make 11 s, just past the retry time of 10 s. In the fifth round this is what
        // sends the sixth attempt.
        advanceAndRun(2000);
    }
    // The sixth attempt in a row fails too: the row is parked.
    QTRY_COMPARE(status(QStringLiteral("patients"), QStringLiteral("p1")), QStringLiteral("error"));
    QCOMPARE(m_fakes.pushes.size(), 6);
    const SyncRegistryRecord row = registry().entry(QStringLiteral("patients"), QStringLiteral("p1"));
    QCOMPARE(row.errorMessage, QStringLiteral("Server busy"));
    QCOMPARE(row.retryCount, 5);
    // Every attempt was the same request.
    for (const Push& push : std::as_const(m_fakes.pushes))
        QCOMPARE(push.operationId, m_fakes.pushes.first().operationId);
    // Far beyond the 10 s retry time: a parked row is not picked up by later passes.
    advanceAndRun(120000);
    QTest::qWait(200);
    QCOMPARE(m_fakes.pushes.size(), 6);
}

// The text of the failure is what singles this case out: the retryable flag is true, as it is for
// "Server busy", yet the count stays at 0. Seven rounds go past the limit of five, so a counted
// retry would have parked the row.
void TestPushPass::mediaCapabilityRetriesEvery30sUncounted()
{
    seedSyncedTree();
    QVERIFY(addExamItem(QStringLiteral("i1"), QStringLiteral("E0")));
    m_fakes.respond = [](const Push& push) {
        push.completion(false, QStringLiteral("media source capability unavailable"), true, {});
    };
    for (int attempt = 1; attempt <= 7; ++attempt) {
        QTRY_COMPARE(m_fakes.pushes.size(), attempt);
        QTRY_COMPARE(status(QStringLiteral("exam_items"), QStringLiteral("i1")), QStringLiteral("pending_create"));
        QCOMPARE(registry().entry(QStringLiteral("exam_items"), QStringLiteral("i1")).retryCount, 0);
        // The ordinary 10 s retry does not apply.
        advanceAndRun(11000);
        QTest::qWait(100);
        QCOMPARE(m_fakes.pushes.size(), attempt);
        // 11 s and 20 s make 31 s, just past the 30 s wait.
        advanceAndRun(20000);
    }
    QTRY_COMPARE(m_fakes.pushes.size(), 8);
}

// No respond is set, so the push stays open. Once the limit is passed, the task counts as one
// failed attempt: the row is free again, its count is 1 and one failure is reported.
void TestPushPass::watchdogTakesBackStuckTaskAndIgnoresLateCompletion()
{
    QVERIFY(addPatient(QStringLiteral("p1")));
    QSignalSpy synced(&engine(), &QuorDBSyncManager::entitySynced);
    QTRY_COMPARE(m_fakes.pushes.size(), 1);
    // Kept as a copy, because its completion is called after the engine has given up on it, and
    // later pushes join the list.
    const Push stuck = m_fakes.pushes.first();

    advanceAndRun(300 * 1000);  // exactly 300 s is not yet too long
    QTest::qWait(100);
    QVERIFY(engine().isTaskInFlight(QStringLiteral("patients"), QStringLiteral("p1")));
    advanceAndRun(1000);
    QTRY_VERIFY(!engine().isTaskInFlight(QStringLiteral("patients"), QStringLiteral("p1")));
    QCOMPARE(syncedCount(synced, QStringLiteral("patients"), QStringLiteral("p1"), false), 1);
    SyncRegistryRecord row = registry().entry(QStringLiteral("patients"), QStringLiteral("p1"));
    QCOMPARE(row.syncStatus, QStringLiteral("pending_create"));
    QCOMPARE(row.retryCount, 1);

    // The answer that finally arrives belongs to an abandoned task.
    stuck.completion(true, QString(), false, remoteIdAck("patients", "p1", stuck.operationId, 777));
    // The late success leaves no mark: the row keeps its create state and does not take the server
    // id 777.
    row = registry().entry(QStringLiteral("patients"), QStringLiteral("p1"));
    QCOMPARE(row.syncStatus, QStringLiteral("pending_create"));
    QCOMPARE(row.remoteId, 0);
    QCOMPARE(syncedCount(synced, QStringLiteral("patients"), QStringLiteral("p1"), true), 0);

    // The retry sends the same request again.
    advanceAndRun(11000);
    QTRY_COMPARE(m_fakes.pushes.size(), 2);
    // The operation id stays the same, so the repeated create can be recognised as the one sent
    // before.
    QCOMPARE(m_fakes.pushes.at(1).operationId, stuck.operationId);
}

// The timeout counts like an ordinary retryable failure: with five counted retries behind it, the
// row is parked rather than tried again.
void TestPushPass::watchdogParksExhaustedTask()
{
    QVERIFY(addPatient(QStringLiteral("p1")));
    QVERIFY(setRegistry(QStringLiteral("patients"), QStringLiteral("p1"), QStringLiteral("retry_count = 5")));
    QTRY_COMPARE(m_fakes.pushes.size(), 1);
    advanceAndRun(301 * 1000);
    QTRY_COMPARE(status(QStringLiteral("patients"), QStringLiteral("p1")), QStringLiteral("error"));
    QCOMPARE(registry().entry(QStringLiteral("patients"), QStringLiteral("p1")).errorMessage,
             QStringLiteral("Task timeout"));
}

void TestPushPass::editWhilePushInFlightRependsTheRow()
{
    QVERIFY(addPatient(QStringLiteral("p1")));
    QSignalSpy synced(&engine(), &QuorDBSyncManager::entitySynced);
    QTRY_COMPARE(m_fakes.pushes.size(), 1);
    const Push create = m_fakes.pushes.first();
    QCOMPARE(create.operation, QuorDBSyncOperation::Create);

    // The user edits the patient while the create is under way.
    QVERIFY(registry().markLocalChange(QStringLiteral("patients"), QStringLiteral("p1"), false));
    // The answer is handled inside the completion call, so the row can be read right after it. The
    // server id is kept, since the record now exists there, but the row is not marked as synced,
    // which would lose the user's edit.
    create.completion(true, QString(), false, remoteIdAck("patients", "p1", create.operationId, 501));

    SyncRegistryRecord row = registry().entry(QStringLiteral("patients"), QStringLiteral("p1"));
    QCOMPARE(row.remoteId, 501);
    QCOMPARE(row.syncStatus, QStringLiteral("pending_update"));
    QCOMPARE(syncedCount(synced, QStringLiteral("patients"), QStringLiteral("p1"), true), 0);

    // The next pass sends the change as an update.
    QTRY_COMPARE(m_fakes.pushes.size(), 2);
    const Push update = m_fakes.pushes.at(1);
    QCOMPARE(update.operation, QuorDBSyncOperation::Update);
    // The changed content is a new request and so has its own operation id, unlike a retry.
    QVERIFY(update.operationId != create.operationId);
    // An update needs no id in its acknowledgement; the row has had 501 since the create.
    update.completion(true, QString(), false, {});
    QCOMPARE(status(QStringLiteral("patients"), QStringLiteral("p1")), QStringLiteral("synced"));
    QCOMPARE(syncedCount(synced, QStringLiteral("patients"), QStringLiteral("p1"), true), 1);
}

// The first call ends the task, and the later ones are dropped without a signal, even though they
// contradict it. If they counted, they would show up as the id 43, the state 'error' or a further
// report.
void TestPushPass::onlyTheFirstCompletionCounts()
{
    QVERIFY(addPatient(QStringLiteral("p1")));
    QSignalSpy synced(&engine(), &QuorDBSyncManager::entitySynced);
    QTRY_COMPARE(m_fakes.pushes.size(), 1);
    const Push push = m_fakes.pushes.first();
    push.completion(true, QString(), false, remoteIdAck("patients", "p1", push.operationId, 42));
    push.completion(true, QString(), false, remoteIdAck("patients", "p1", push.operationId, 43));
    push.completion(false, QStringLiteral("late failure"), false, {});
    QCOMPARE(synced.count(), 1);
    const SyncRegistryRecord row = registry().entry(QStringLiteral("patients"), QStringLiteral("p1"));
    QCOMPARE(row.syncStatus, QStringLiteral("synced"));
    QCOMPARE(row.remoteId, 42);
}

// The server id decides the way a delete takes: without one there is nobody to tell, and the
// record goes without a push. Both ways end alike: the row and its registry entry are removed, the
// purge is called and one success is reported.
void TestPushPass::deletes()
{
    // Never reached the server: no request, the delete is confirmed at once.
    QVERIFY(addPatient(QStringLiteral("local")));
    QVERIFY(registry().markPendingDelete(QStringLiteral("patients"), QStringLiteral("local"), false));
    // Known to the server: the handler sends the delete.
    QVERIFY(addPatient(QStringLiteral("known")));
    QVERIFY(markSynced(QStringLiteral("patients"), QStringLiteral("known"), 900));
    QVERIFY(registry().markPendingDelete(QStringLiteral("patients"), QStringLiteral("known"), false));
    m_fakes.respond = [](const Push& push) { push.completion(true, QString(), false, {}); };
    QSignalSpy synced(&engine(), &QuorDBSyncManager::entitySynced);

    QTRY_COMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id IN ('local', 'known')")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE local_id IN ('local', 'known')")), 0);
    QCOMPARE(m_fakes.purged, (QStringList{"patients:local", "patients:known"}));
    QCOMPARE(m_fakes.countFor(QStringLiteral("patients"), QStringLiteral("local")), 0);
    QCOMPARE(m_fakes.countFor(QStringLiteral("patients"), QStringLiteral("known")), 1);
    QCOMPARE(m_fakes.pushes.first().operation, QuorDBSyncOperation::Delete);
    QCOMPARE(syncedCount(synced, QStringLiteral("patients"), QStringLiteral("local"), true), 1);
    QCOMPARE(syncedCount(synced, QStringLiteral("patients"), QStringLiteral("known"), true), 1);
}

void TestPushPass::parentGoneOnServerIsPurgedWithThePushedRecord_data()
{
    // The record pushed (a new one under the synced tree) and the parent
    // the server answers "not found" for.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("goneParent");
    QTest::newRow("exam under a deleted patient") << "exams" << "patients";
    QTest::newRow("item under a deleted patient") << "exam_items" << "patients";
    QTest::newRow("item under a deleted exam") << "exam_items" << "exams";
    QTest::newRow("favourite under a deleted exam") << "favorites" << "exams";
}

// r1 is new and unsent, yet it does not keep its parent alive, unlike the second new exam in
// parentGoneOnServerKeepsOtherLocalWork(): the record being pushed does not count as other local
// work below the gone parent.
void TestPushPass::parentGoneOnServerIsPurgedWithThePushedRecord()
{
    QFETCH(QString, type);
    QFETCH(QString, goneParent);
    seedSyncedTree();
    const QString id = QStringLiteral("r1");
    if (type == QLatin1String("exams"))
        QVERIFY(addExam(id, QStringLiteral("P0")));
    else if (type == QLatin1String("exam_items"))
        QVERIFY(addExamItem(id, QStringLiteral("E0")));
    else
        QVERIFY(addFavorite(id, QStringLiteral("E0")));
    const QString gonePath = goneParent == QLatin1String("patients") ? QStringLiteral("/api/v1/patients/100")
                                                                     : QStringLiteral("/api/v1/exams/200");
    m_server.other = [gonePath](const RecordedRequest& request) {
        if (request.path() == gonePath)
            return gonePath.contains(QLatin1String("patients"))
                       ? ScriptedReply::json(404, R"({"code":404,"message":"Patient not found"})")
                       : ScriptedReply::json(404, R"({"code":404,"message":"Exam not found"})");
        // Other paths succeed, so in the rows with a deleted exam the patient is still there and
        // the 404 comes from the exam alone.
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    };
    QSignalSpy synced(&engine(), &QuorDBSyncManager::entitySynced);
    const QString goneId = goneParent == QLatin1String("patients") ? QStringLiteral("P0") : QStringLiteral("E0");

    // The parent goes with everything below it, the pushed record included:
    // it can never reach a parent the server no longer has.
    QTRY_COMPARE(syncedCount(synced, goneParent, goneId, true), 1);
    // One purge, for the gone parent; whatever is below it goes with it and gets no purge call of
    // its own.
    QCOMPARE(m_fakes.purged, QStringList{goneParent + QLatin1Char(':') + goneId});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = :id").arg(type), {{QStringLiteral("id"), id}}),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE id = 'E0'")), 0);
    // A gone exam leaves its patient in place; the removal works downwards only.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'P0'")),
             goneParent == QLatin1String("patients") ? 0 : 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE local_id IN ('r1', 'E0')")), 0);
    // Nothing is left to send again, and nothing was reported as failed.
    QCOMPARE(m_fakes.countFor(type, id), 0);
    QCOMPARE(syncedCount(synced, type, id, false), 0);
    QVERIFY(!engine().isTaskInFlight(type, id));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE sync_status = 'error'")), 0);
}

// When e1 is pushed, e2 is unsent work under P0, and the other way round, so neither check may
// purge the patient. Both exams are parked with the server's message instead.
void TestPushPass::parentGoneOnServerKeepsOtherLocalWork()
{
    seedSyncedTree();
    // Two new exams under the patient: neither one's push may throw the
    // other away with the patient.
    QVERIFY(addExam(QStringLiteral("e1"), QStringLiteral("P0")));
    QVERIFY(addExam(QStringLiteral("e2"), QStringLiteral("P0")));
    m_server.other = [](const RecordedRequest& request) {
        if (request.path() == QLatin1String("/api/v1/patients/100"))
            return ScriptedReply::json(404, R"({"code":404,"message":"Patient not found"})");
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    };
    // What stays in 'error' is named where support looks.
    QTest::ignoreMessage(QtWarningMsg, "Sync record stays in error: exams e1");
    // Qt Test also fails a test when an announced message never comes, so these lines check that
    // the warning is given for both exams.
    QTest::ignoreMessage(QtWarningMsg, "Sync record stays in error: exams e2");
    QSignalSpy synced(&engine(), &QuorDBSyncManager::entitySynced);

    QTRY_COMPARE(status(QStringLiteral("exams"), QStringLiteral("e1")), QStringLiteral("error"));
    QTRY_COMPARE(status(QStringLiteral("exams"), QStringLiteral("e2")), QStringLiteral("error"));
    QCOMPARE(registry().entry(QStringLiteral("exams"), QStringLiteral("e1")).errorMessage,
             QStringLiteral("Patient not found"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'P0'")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE id IN ('E0', 'e1', 'e2')")), 3);
    QVERIFY(m_fakes.purged.isEmpty());
    QCOMPARE(m_fakes.countFor(QStringLiteral("exams"), QStringLiteral("e1")), 0);
    QCOMPARE(syncedCount(synced, QStringLiteral("exams"), QStringLiteral("e1"), false), 1);
    QCOMPARE(syncedCount(synced, QStringLiteral("exams"), QStringLiteral("e2"), false), 1);
    QCOMPARE(syncedCount(synced, QStringLiteral("patients"), QStringLiteral("P0"), true), 0);
}

void TestPushPass::parentCheckFailures_data()
{
    // The parent check's answer and what becomes of the child after it.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("retried");
    // A lapsed session, a timeout, too many requests and a busy server can pass, so after these
    // the child stays pending.
    QTest::newRow("401 session lapsed") << 401 << QByteArray(R"({"code":401,"message":"Unauthorized"})") << true;
    QTest::newRow("408 timed out") << 408 << QByteArray(R"({"code":408,"message":"Request timeout"})") << true;
    QTest::newRow("429 too many") << 429 << QByteArray(R"({"code":429,"message":"Slow down"})") << true;
    QTest::newRow("503 busy") << 503 << QByteArray(R"({"code":503,"message":"Busy"})") << true;
    QTest::newRow("403 refused") << 403 << QByteArray(R"({"code":403,"message":"No access"})") << false;
    // A 404 by itself does not mean that the parent is gone. The tests above answer "Patient not
    // found" or "Exam not found"; with this text the child is parked and the patient stays.
    QTest::newRow("404 of no route") << 404 << QByteArray(R"({"code":404,"message":"No such route"})") << false;
}

void TestPushPass::parentCheckFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, retried);
    seedSyncedTree();
    QVERIFY(addExam(QStringLiteral("e1"), QStringLiteral("P0")));
    m_server.other = [status, body](const RecordedRequest& request) {
        if (request.path() == QLatin1String("/api/v1/patients/100"))
            return ScriptedReply::json(status, body);
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    };
    QSignalSpy synced(&engine(), &QuorDBSyncManager::entitySynced);

    // A failure is reported once in either case, so it serves as the sign that the check is done,
    // for retried and parked rows alike.
    QTRY_COMPARE(syncedCount(synced, QStringLiteral("exams"), QStringLiteral("e1"), false), 1);
    const SyncRegistryRecord row = registry().entry(QStringLiteral("exams"), QStringLiteral("e1"));
    QCOMPARE(row.syncStatus, retried ? QStringLiteral("pending_create") : QStringLiteral("error"));
    // A refusal parks the row at once, without using up a retry.
    QCOMPARE(row.retryCount, retried ? 1 : 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'P0'")), 1);
    QCOMPARE(m_fakes.countFor(QStringLiteral("exams"), QStringLiteral("e1")), 0);
}

// A success without a usable id counts as a failed attempt, because the row would otherwise be
// marked as synced with no link to the server's record. The limit is that of an ordinary failure:
// five counted retries, then 'error' at the sixth push.
void TestPushPass::failingAcknowledgementStopsAtRetryLimit()
{
    QVERIFY(addPatient(QStringLiteral("p1")));
    // The server accepts every create, but its reply carries no id.
    m_fakes.respond = [](const Push& push) {
        push.completion(true, QString(), false, remoteIdAck(push.type, push.localId, push.operationId, 0));
    };
    for (int attempt = 1; attempt <= 5; ++attempt) {
        QTRY_COMPARE(registry().entry(QStringLiteral("patients"), QStringLiteral("p1")).retryCount, attempt);
        advanceAndRun(11000);
    }
    QTRY_COMPARE(status(QStringLiteral("patients"), QStringLiteral("p1")), QStringLiteral("error"));
    QCOMPARE(registry().entry(QStringLiteral("patients"), QStringLiteral("p1")).errorMessage,
             QStringLiteral("Acknowledgement failed"));
    QCOMPARE(m_fakes.pushes.size(), 6);
    advanceAndRun(120000);
    QTest::qWait(200);
    QCOMPARE(m_fakes.pushes.size(), 6);
}

// The engine has to notice, when the parent check returns, that the row now stands for another
// request. It then drops the old attempt without calling the handler or reporting a failure, and
// the row is sent anew under its new operation id.
void TestPushPass::supersededRequestKeepsTheNewRequest()
{
    seedSyncedTree();
    QVERIFY(addExam(QStringLiteral("e1"), QStringLiteral("P0")));
    QString firstOperation;
    m_server.other = [&firstOperation](const RecordedRequest& request) {
        // The empty check limits the reset to the first parent check. Without it each later check
        // would reset the request again and the row would never be sent.
        if (request.path() == QLatin1String("/api/v1/patients/100") && firstOperation.isEmpty()) {
            // A reset of the request while its parent is being checked.
            const SyncRegistryRecord row = registry().entry(QStringLiteral("exams"), QStringLiteral("e1"));
            firstOperation = row.operationId;
            registry().resetRequestState(row);
        }
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    };
    m_fakes.respond = [](const Push& push) {
        push.completion(true, QString(), false, remoteIdAck(push.type, push.localId, push.operationId, 321));
    };
    QSignalSpy synced(&engine(), &QuorDBSyncManager::entitySynced);

    QTRY_COMPARE(status(QStringLiteral("exams"), QStringLiteral("e1")), QStringLiteral("synced"));
    // The superseded attempt never reached the handler and reported nothing.
    QCOMPARE(m_fakes.countFor(QStringLiteral("exams"), QStringLiteral("e1")), 1);
    QVERIFY(!firstOperation.isEmpty());
    QVERIFY(m_fakes.pushes.first().operationId != firstOperation);
    QCOMPARE(syncedCount(synced, QStringLiteral("exams"), QStringLiteral("e1"), false), 0);
    QCOMPARE(registry().remoteIdForLocal(QStringLiteral("exams"), QStringLiteral("e1")), 321);
}

void TestPushPass::passWithNothingDueReadsTheRegistryOnce()
{
    // A row that waits for its retry time: nothing is due.
    QVERIFY(addPatient(QStringLiteral("p1")));
    // The time is written in the store's own format, 60 s ahead of the manual clock.
    QVERIFY(setRegistry(QStringLiteral("patients"), QStringLiteral("p1"), QStringLiteral("next_retry_at = :t"),
                        {{QStringLiteral("t"),
                          SyncRegistryStore::storedRetryTime(utils::Clock::now().addSecs(60))}}));
    // The first pass also runs the engine's periodic checks.
    engine().processTasks();
    // The trace starts after the first pass, so it holds the statements of the second one only.
    StatementTrace trace(db().database());
    QVERIFY(trace.isInstalled());
    engine().processTasks();
    // One read answers that nothing is due and when the next retry is.
    QCOMPARE(trace.statementsNaming(QStringLiteral("sync_registry")).size(), 1);
    QCOMPARE(m_fakes.pushes.size(), 0);
    // At its retry time the row goes out.
    advanceAndRun(61000);
    QTRY_COMPARE(m_fakes.pushes.size(), 1);
    QCOMPARE(m_fakes.pushes.first().localId, QStringLiteral("p1"));
}

// The moc file included below is needed because the class with Q_OBJECT is defined in a source
// file and not in a header.
TESSARA_TEST_MAIN(TestPushPass)
#include "test_push_pass.moc"
