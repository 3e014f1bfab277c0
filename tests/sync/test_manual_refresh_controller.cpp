// Manual refresh: the batching of requests (joining, superseding, spacing of
// runs, the watchdog) with scripted work, and the exam and patient-list
// refreshes on a real cache with scripted record-service reads and a
// scripted loopback server for the media lists.
#include "SyncFixture.h"

#include "sync/ManualRefreshController.h"

#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QJsonArray>

using namespace synctest;
using quordb::RemoteScanDetailResult;
using quordb::RemoteScanPage;

namespace {

ManualRefreshController& controller()
{
    return ManualRefreshController::instance();
}

// Work whose runs the test ends by hand.
struct ScriptedWork
{
    // The three lists run in parallel: index n in each belongs to the n-th run, whichever key it
    // was started under. dones.size() is therefore the number of runs begun so far, and the tests
    // wait on it.
    QList<qint64> startedAt;  // elapsed ms at each run's start
    QList<ManualRefreshController::Done> dones;
    QList<ManualRefreshController::IsCurrent> currents;
    QElapsedTimer clock;

    ScriptedWork() { clock.start(); }
    // The returned work captures this, so the ScriptedWork must outlive every batch that can still
    // run it. It only records the run and returns, which leaves the batch running until the test
    // calls dones.at(n) or the watchdog steps in.
    ManualRefreshController::Work work()
    {
        return [this](ManualRefreshController::IsCurrent isCurrent, ManualRefreshController::Done done) {
            startedAt.append(clock.elapsed());
            currents.append(isCurrent);
            dones.append(done);
        };
    }
};

// One entry is added per answer: an empty list means that nobody has been told yet, and a
// comparison with the whole list also catches an answer given twice. Several startBatch calls may
// share one Answers.
struct Answers
{
    QList<bool> results;
    ManualRefreshController::Callback callback()
    {
        return [this](bool ok) { results.append(ok); };
    }
};

// Builds a media list that fits on one page. For {501} it gives limit 1, total 1 and totalPages 1;
// for no ids, qMax keeps the limit at 1 while total and totalPages are 0.
QByteArray mediaReply(const QList<qint64>& ids)
{
    QJsonArray items;
    for (const qint64 id : ids)
        items.append(QJsonObject{{QStringLiteral("id"), id}});
    const QJsonObject pagination{{QStringLiteral("page"), 1},
                                 {QStringLiteral("limit"), qMax<qsizetype>(1, ids.size())},
                                 {QStringLiteral("total"), ids.size()},
                                 {QStringLiteral("totalPages"), ids.isEmpty() ? 0 : 1}};
    return QJsonDocument(QJsonObject{{QStringLiteral("code"), 200},
                                     {QStringLiteral("data"), QJsonObject{{QStringLiteral("items"), items},
                                                                          {QStringLiteral("pagination"), pagination}}}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace

class TestManualRefreshController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sameKeyJoinsAndRunsOnceMore();
    void joinAfterRerunWasScheduledAddsNoRun();
    void anotherKeySupersedesTheRunningBatch();
    void threeKeysInARow();
    void watchdogAnswersARunThatNeverEnds();
    void examRefreshPurgesOnlyRecordsWithoutLocalWork();
    void examRefreshOfPatientWithoutServerIdSendsNothing();
    void examRefreshFailures_data();
    void examRefreshFailures();
    void patientListRefreshRereadsEachPatient();

private:
    void installSources();
    static qint64 rows(const QString& table, const QString& id)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = :id").arg(table), {{QStringLiteral("id"), id}});
    }
    // The caller's insert is evaluated before this function is entered; && then leaves markSynced
    // out when it failed. The type and id must repeat those of the insert, since nothing ties the
    // two together.
    static bool addSynced(const QString& type, bool added, const QString& id, qint64 remoteId)
    {
        return added && markSynced(type, id, remoteId);
    }

    BackgroundServer m_server;
    QSet<qint64> m_goneExams;
    QSet<qint64> m_gonePatients;
    QMap<qint64, QList<qint64>> m_serverExams;  // patient -> exams
    QMap<qint64, QList<qint64>> m_media;
    QStringList m_calls;
    bool m_failExamPage = false;
    // Runs inside the exam page read, after the call is logged and before the page is delivered,
    // which lets a test change the session in the middle of a refresh.
    std::function<void()> m_duringPull;
};

// Qt Test calls this before every test and every data row. The controller and the engine are
// shared by all of them, so token, user, timing and scripted answers are set afresh here.
void TestManualRefreshController::init()
{
    m_server = BackgroundServer();
    m_server.other = [this](const RecordedRequest& request) {
        if (request.path() == QLatin1String("/api/v1/media")) {
            const qint64 exam = request.query().queryItemValue(QStringLiteral("examId")).toLongLong();
            return ScriptedReply::json(200, mediaReply(m_media.value(exam)));
        }
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    };
    QVERIFY(m_server.start());
    RestBuilder::instance().initialize(m_server.baseUrl());
    RestBuilder::instance().setToken(QStringLiteral("tok"));
    signIn(kUid);
    engine().setOnline(true);
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), newServerId()));
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(engine().remoteReadsAllowed());
    ManualRefreshController::setTiming(ManualRefreshController::Timing());
    m_goneExams.clear();
    m_gonePatients.clear();
    m_serverExams.clear();
    m_media.clear();
    m_calls.clear();
    m_failExamPage = false;
    m_duringPull = nullptr;
    installSources();
}

// The wait is longer than the default watchdog of 30 s, so even a batch whose work never reports
// its end is over before it expires. The sources are taken away only after it, as a running batch
// may still call them.
void TestManualRefreshController::cleanup()
{
    // Let every batch end before the next test.
    QTRY_VERIFY_WITH_TIMEOUT(controller().isIdle(), 40000);
    engine().stop();
    ManualRefreshController::setSources({});
}

// Each remote source answers inside the call itself, so the controller gets the result before the
// call returns. They write nothing to the cache; Applied merely claims that a record was stored.
// The two local sources read the real cache.
void TestManualRefreshController::installSources()
{
    ManualRefreshSources sources;
    sources.pullPatient = [this](qint64 remoteId, qint64, ManualRefreshSources::DetailCallback done,
                                 ManualRefreshSources::IsCurrent) {
        m_calls.append(QStringLiteral("patient:%1").arg(remoteId));
        done(m_gonePatients.contains(remoteId) ? RemoteScanDetailResult::NotFound : RemoteScanDetailResult::Applied);
    };
    sources.pullPatientExams = [this](qint64 patient, int page, int limit, qint64,
                                      ManualRefreshSources::PageCallback done, ManualRefreshSources::IsCurrent) {
        m_calls.append(QStringLiteral("exams:%1:%2").arg(patient).arg(page));
        if (m_duringPull)
            m_duringPull();
        RemoteScanPage result;
        result.valid = !m_failExamPage;
        const QList<qint64> all = m_serverExams.value(patient);
        // Pages count from 1. With 150 exams and a limit of 100, page 1 holds the first 100 and
        // page 2 the remaining 50, and totalPages is (150 + 99) / 100 = 2. A page past the end is
        // empty.
        result.ids = all.mid((page - 1) * limit, limit);
        result.total = all.size();
        result.totalPages = int((all.size() + limit - 1) / limit);
        done(result);
    };
    sources.pullExam = [this](qint64 remoteId, qint64, qint64, ManualRefreshSources::DetailCallback done,
                              ManualRefreshSources::IsCurrent) {
        m_calls.append(QStringLiteral("exam:%1").arg(remoteId));
        done(m_goneExams.contains(remoteId) ? RemoteScanDetailResult::NotFound : RemoteScanDetailResult::Applied);
    };
    sources.listPatientExams = [](const QString& patientId, QStringList& examIds) {
        QSqlQuery query = db().executeQuery(QStringLiteral("SELECT id FROM exams WHERE patient_id = :p ORDER BY id"),
                                            {{QStringLiteral("p"), patientId}});
        while (query.next())
            examIds.append(query.value(0).toString());
        // isActive() is false when the statement failed, so a failed read is not mistaken for a
        // patient without exams.
        return query.isActive();
    };
    // Here pages count from 0, unlike in pullPatientExams: page 0 with a size of 10 starts at
    // offset 0. An empty keyword becomes '%%', which matches every patient that has a first name.
    sources.searchLocal = [](int page, int pageSize, const QString& keyword, QStringList& ids) {
        QSqlQuery query = db().executeQuery(
            QStringLiteral("SELECT id FROM patients WHERE first_name LIKE :k ORDER BY id LIMIT :n OFFSET :o"),
            {{QStringLiteral("k"), QLatin1Char('%') + keyword + QLatin1Char('%')},
             {QStringLiteral("n"), pageSize},
             {QStringLiteral("o"), page * pageSize}});
        while (query.next())
            ids.append(query.value(0).toString());
        return query.isActive();
    };
    sources.searchRemote = [this](int page, int, const QString&, std::function<void(bool)> done,
                                  ManualRefreshSources::IsCurrent isCurrent) {
        m_calls.append(QStringLiteral("search:%1").arg(page));
        done(isCurrent());
    };
    ManualRefreshController::setSources(sources);
}

void TestManualRefreshController::sameKeyJoinsAndRunsOnceMore()
{
    ScriptedWork work;
    Answers first;
    Answers second;
    controller().startBatch(QStringLiteral("k"), work.work(), first.callback());
    QTRY_COMPARE(work.dones.size(), 1);
    // Joins while the first run is still going. That run may have read data from before this
    // request, so its end answers nobody and a second run follows.
    controller().startBatch(QStringLiteral("k"), work.work(), second.callback());
    QVERIFY(first.results.isEmpty() && second.results.isEmpty());
    work.dones.at(0)(true);
    // The second run waits for the spacing, and both callers hear its result.
    QTRY_COMPARE_WITH_TIMEOUT(work.dones.size(), 2, 3000);
    // The spacing counts from start to start. The limit of 990 leaves a little room below a full
    // second for timer rounding.
    QVERIFY2(work.startedAt.at(1) - work.startedAt.at(0) >= 990,
             qPrintable(QString::number(work.startedAt.at(1) - work.startedAt.at(0))));
    QVERIFY(first.results.isEmpty());
    work.dones.at(1)(false);
    // Both callers get false although the first run ended with true: the last run decides.
    QCOMPARE(first.results, QList<bool>{false});
    QCOMPARE(second.results, QList<bool>{false});
    QTest::qWait(1200);
    QCOMPARE(work.dones.size(), 2);
}

void TestManualRefreshController::joinAfterRerunWasScheduledAddsNoRun()
{
    // The first value is the spacing between runs and the second the watchdog, both in
    // milliseconds. init() puts the defaults back.
    ManualRefreshController::setTiming({300, 30000});
    ScriptedWork work;
    Answers answers;
    controller().startBatch(QStringLiteral("k"), work.work(), answers.callback());
    QTRY_COMPARE(work.dones.size(), 1);
    controller().startBatch(QStringLiteral("k"), work.work(), answers.callback());
    work.dones.at(0)(true);  // the rerun is now scheduled
    // This request comes before the rerun has started, so the rerun will see everything it asks
    // for and no third run is needed. The request before it came during the first run and is the
    // reason for the rerun.
    controller().startBatch(QStringLiteral("k"), work.work(), answers.callback());
    QTRY_COMPARE(work.dones.size(), 2);
    work.dones.at(1)(true);
    QCOMPARE(answers.results, (QList<bool>{true, true, true}));
    QTest::qWait(500);
    QCOMPARE(work.dones.size(), 2);
}

void TestManualRefreshController::anotherKeySupersedesTheRunningBatch()
{
    ManualRefreshController::setTiming({200, 30000});
    ScriptedWork work;
    Answers a;
    Answers b;
    controller().startBatch(QStringLiteral("a"), work.work(), a.callback());
    QTRY_COMPARE(work.dones.size(), 1);
    QVERIFY(work.currents.at(0)());
    // Asking for b makes a's IsCurrent false at once, but b's run does not begin until a's run has
    // reported its end.
    controller().startBatch(QStringLiteral("b"), work.work(), b.callback());
    // The running batch notices at its next check.
    QVERIFY(!work.currents.at(0)());
    QVERIFY(a.results.isEmpty());
    // The work reports success, yet a is answered with false, since its batch was superseded
    // before it ended.
    work.dones.at(0)(true);
    QCOMPARE(a.results, QList<bool>{false});
    QTRY_COMPARE(work.dones.size(), 2);
    QVERIFY(work.startedAt.at(1) - work.startedAt.at(0) >= 190);
    work.dones.at(1)(true);
    QCOMPARE(b.results, QList<bool>{true});
}

void TestManualRefreshController::threeKeysInARow()
{
    ManualRefreshController::setTiming({100, 30000});
    ScriptedWork work;
    Answers a;
    Answers b;
    Answers c;
    controller().startBatch(QStringLiteral("a"), work.work(), a.callback());
    QTRY_COMPARE(work.dones.size(), 1);
    // Only one batch waits behind the running one. b takes that place, and c pushes it out before
    // it ever ran, so a and c are the only runs.
    controller().startBatch(QStringLiteral("b"), work.work(), b.callback());
    controller().startBatch(QStringLiteral("c"), work.work(), c.callback());
    QCOMPARE(b.results, QList<bool>{false});  // cancelled at once
    QVERIFY(c.results.isEmpty());
    // Three times the spacing: what holds c back is that a has not ended.
    QTest::qWait(300);
    QCOMPARE(work.dones.size(), 1);  // c waits for a
    work.dones.at(0)(true);
    QCOMPARE(a.results, QList<bool>{false});
    QTRY_COMPARE(work.dones.size(), 2);
    work.dones.at(1)(true);
    QCOMPARE(c.results, QList<bool>{true});
}

// The work is not ended in time by the test, so the watchdog has to give the answer. The clock
// starts before startBatch, so the measured time covers the whole 400 ms.
void TestManualRefreshController::watchdogAnswersARunThatNeverEnds()
{
    QCOMPARE(ManualRefreshController::Timing().watchdogMs, 30000);
    ManualRefreshController::setTiming({100, 400});
    ScriptedWork work;
    Answers answers;
    QElapsedTimer clock;
    clock.start();
    controller().startBatch(QStringLiteral("k"), work.work(), answers.callback());
    QTRY_COMPARE(work.dones.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(answers.results, QList<bool>{false}, 3000);
    QVERIFY(clock.elapsed() >= 400);
    work.dones.at(0)(true);  // too late: changes nothing
    QCOMPARE(answers.results, QList<bool>{false});
    QVERIFY(controller().isIdle());
}

// e1 is still on the server and stays, losing i2; e2 is gone but has an unsent item below it; e3
// is gone with nothing below; e4 was never sent. Purging an exam therefore needs both the server's
// "not found" and no unsent work underneath.
void TestManualRefreshController::examRefreshPurgesOnlyRecordsWithoutLocalWork()
{
    QVERIFY(addSynced(QStringLiteral("patients"), addPatient(QStringLiteral("p1")), QStringLiteral("p1"), 1));
    QVERIFY(addSynced(QStringLiteral("exams"), addExam(QStringLiteral("e1"), QStringLiteral("p1")), QStringLiteral("e1"), 11));
    QVERIFY(addSynced(QStringLiteral("exams"), addExam(QStringLiteral("e2"), QStringLiteral("p1")), QStringLiteral("e2"), 12));
    QVERIFY(addSynced(QStringLiteral("exams"), addExam(QStringLiteral("e3"), QStringLiteral("p1")), QStringLiteral("e3"), 13));
    QVERIFY(addExam(QStringLiteral("e4"), QStringLiteral("p1")));  // not on the server yet
    QVERIFY(addSynced(QStringLiteral("exam_items"), addExamItem(QStringLiteral("i1"), QStringLiteral("e1")), QStringLiteral("i1"), 501));
    QVERIFY(addSynced(QStringLiteral("exam_items"), addExamItem(QStringLiteral("i2"), QStringLiteral("e1")), QStringLiteral("i2"), 502));
    QVERIFY(addExamItem(QStringLiteral("i3"), QStringLiteral("e2")));  // unsent item below a gone exam
    // The list and the detail reads disagree: 13 is listed but not found, and 12 is not listed but
    // is read all the same, as m_calls shows. Exam 13 goes on the word of its detail read, against
    // the list.
    m_serverExams = {{1, {11, 13}}};
    m_goneExams = {12, 13};
    // 502 is missing here, and that alone removes i2, since items have no detail read of their
    // own.
    m_media = {{11, {501}}};

    Answers answers;
    controller().refreshExam(QStringLiteral("p1"), answers.callback());
    QVERIFY(answers.results.isEmpty());  // never before the call returned
    QTRY_COMPARE_WITH_TIMEOUT(answers.results, QList<bool>{true}, 5000);
    QCOMPARE(rows(QStringLiteral("exams"), QStringLiteral("e1")), 1);
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("i1")), 1);
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("i2")), 0);  // gone from the media list
    QCOMPARE(rows(QStringLiteral("exams"), QStringLiteral("e2")), 1);       // kept: unsent item below
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("i3")), 1);
    QCOMPARE(rows(QStringLiteral("exams"), QStringLiteral("e3")), 0);       // gone, nothing local below
    QCOMPARE(rows(QStringLiteral("exams"), QStringLiteral("e4")), 1);
    QCOMPARE(m_calls, (QStringList{"patient:1", "exams:1:1", "exam:11", "exam:12", "exam:13"}));
    // Exams without known items got no media request.
    QCOMPARE(m_server.countOf(QStringLiteral("/api/v1/media")), 1);
}

void TestManualRefreshController::examRefreshOfPatientWithoutServerIdSendsNothing()
{
    QVERIFY(addPatient(QStringLiteral("p2")));
    Answers answers;
    // Without a server id there is nothing to read again, and that counts as success.
    controller().refreshExam(QStringLiteral("p2"), answers.callback());
    QTRY_COMPARE(answers.results, QList<bool>{true});
    QVERIFY(m_calls.isEmpty());
}

void TestManualRefreshController::examRefreshFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("failed page") << "page";
    QTest::newRow("sign-out during the refresh") << "signout";
    QTest::newRow("token change during the refresh") << "token";
    QTest::newRow("exam on two pages") << "duplicate";
}

// Each fault must end in false without exam 1 being read: the whole list has to be collected and
// accepted before the first detail read. Exam 1 is on the first page, so a refresh that read
// details page by page would show up as exam:1.
void TestManualRefreshController::examRefreshFailures()
{
    QFETCH(QString, fault);
    QVERIFY(addSynced(QStringLiteral("patients"), addPatient(QStringLiteral("p1")), QStringLiteral("p1"), 1));
    QList<qint64> exams;
    for (qint64 i = 1; i <= 150; ++i)
        exams.append(i);
    // Index 120 held exam 121. With 5 there instead, the list still has 150 entries, so the total
    // gives nothing away; only the repeated id does.
    if (fault == QLatin1String("duplicate"))
        exams[120] = 5;  // the list shifted: exam 5 shows up again on page 2
    m_serverExams = {{1, exams}};
    m_failExamPage = fault == QLatin1String("page");
    if (fault == QLatin1String("signout"))
        m_duringPull = [] { signIn(0); };
    if (fault == QLatin1String("token"))
        m_duringPull = [] { RestBuilder::instance().setToken(QStringLiteral("other")); };
    Answers answers;
    controller().refreshExam(QStringLiteral("p1"), answers.callback());
    QTRY_COMPARE_WITH_TIMEOUT(answers.results, QList<bool>{false}, 5000);
    QVERIFY(!m_calls.contains(QStringLiteral("exam:1")));
    signIn(kUid);
    RestBuilder::instance().setToken(QStringLiteral("tok"));
}

// The remote search runs first, then the patients of the local search are read in id order. a3 has
// no server id and is passed over. Patients 2 and 4 are both not found; a2 goes, while a4 stays
// because of x4.
void TestManualRefreshController::patientListRefreshRereadsEachPatient()
{
    QVERIFY(addSynced(QStringLiteral("patients"), addPatient(QStringLiteral("a1")), QStringLiteral("a1"), 1));
    QVERIFY(addSynced(QStringLiteral("patients"), addPatient(QStringLiteral("a2")), QStringLiteral("a2"), 2));
    QVERIFY(addPatient(QStringLiteral("a3")));  // not on the server yet
    QVERIFY(addSynced(QStringLiteral("patients"), addPatient(QStringLiteral("a4")), QStringLiteral("a4"), 4));
    QVERIFY(addExam(QStringLiteral("x4"), QStringLiteral("a4")));  // unsent exam below a gone patient
    m_gonePatients = {2, 4};
    Answers answers;
    ManualRefreshController::instance().refreshPatients(0, 10, QString(), answers.callback());
    // An exam refresh does not supersede a patient-list refresh.
    Answers exam;
    controller().refreshExam(QStringLiteral("a3"), exam.callback());
    QTRY_COMPARE_WITH_TIMEOUT(answers.results, QList<bool>{true}, 5000);
    QTRY_COMPARE(exam.results, QList<bool>{true});
    QCOMPARE(m_calls, (QStringList{"search:0", "patient:1", "patient:2", "patient:4"}));
    QCOMPARE(rows(QStringLiteral("patients"), QStringLiteral("a2")), 0);
    QCOMPARE(rows(QStringLiteral("patients"), QStringLiteral("a4")), 1);
    QCOMPARE(rows(QStringLiteral("exams"), QStringLiteral("x4")), 1);
}

TESSARA_TEST_MAIN(TestManualRefreshController)
#include "test_manual_refresh_controller.moc"
