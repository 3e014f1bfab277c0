// The exam service's remote reads and pulls: against the real local server
// for the ordinary paths, and against a scripted loopback server where a
// test must control the pages or change the session between request and
// answer. Real per-server cache opened by the sync engine.

#include "ServiceTestBed.h"
#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "services/ExamService.h"
#include "sync/QuorDBSyncManager.h"

#include "network/ScriptedHttpServer.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QUuid>

#include <functional>
#include <memory>

using namespace clinicalfixture;
using namespace servicefixture;
using quordb::QuorDBSyncManager;
using quordb::RemoteScanDetailResult;
using quordb::RemoteScanPage;
using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;
using tessara::test::call;
using tessara::test::dataOf;
using tessara::test::openFreshCache;
using tessara::test::serverVersion;
using tessara::test::signedInAccount;

namespace {

// Server-side id that the scripted tests register their local patient under. It appears both in
// the request path and in each exam's patientId, so an exam carrying another number belongs to
// someone else.
constexpr qint64 kScriptedPatient = 900;
const QString kTime = QStringLiteral("2024-06-01T08:00:00.000Z");

// Builds an exam in the server's JSON form. The diagnosis 'scripted' is a marker: tests that also
// create exams locally count rows by it to see what came from a reply.
QJsonObject examObject(qint64 id, qint64 patientId)
{
    return QJsonObject{{"id", id},           {"patientId", patientId}, {"device", "Nimbrel"},
                       {"diagnosis", "scripted"}, {"createdAt", kTime},   {"updatedAt", kTime},
                       {"examDate", kTime},  {"isDeleted", false}};
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One page of `total` exams of the patient, ids from `firstId` up, as the
// server pages them.
ScriptedReply examPage(const RecordedRequest& request, qint64 patientId, int total, qint64 firstId = 1)
{
    // The index i runs from 0 over the whole list, not within the page. With pages of 100 and
    // firstId 1, page 1 yields ids 1 to 100 and page 2 starts at i = 100, which is id 101.
    return requestedPage(request, total, [=](int i) { return examObject(firstId + i, patientId); });
}

bool isExamList(const RecordedRequest& request, qint64 patientId)
{
    // The path is compared whole, so reads of a single exam under /api/v1/exams/ do not count as
    // list reads. Page and limit travel in the query and play no part here.
    return request.method == "GET" && request.path() == QStringLiteral("/api/v1/patients/%1/exams").arg(patientId);
}

using Outcome = Done;

}  // namespace

// Checks how remote reads answer their caller and what they leave in the cache. Servers and
// account are set up once, while each test starts with a new cache and a harmless scripted
// handler. Tests that need control over replies install their own handler and then switch the
// service to the scripted server; the others keep the target that init() chose.
class TestExamServiceRemote : public QObject, private ServiceTestBed
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void examListOf250IsReadInPagesOf100();
    void examListFromTheLocalServer();
    void listReplyAfterLocalWriteIsDropped();
    void listReplyAfterTokenChangeIsDropped();
    void examRepeatedAcrossPagesFailsTheRead();
    void listWithoutPageCountFailsButPullDerivesIt();
    void readPreconditionsAnswerAtOnce();
    void twoItemReadsOfOneExamShareOneRequest();
    void pullExamOutcomes();
    void pullPatientExamsOfUnknownPatient();
    void stalePullIsDropped();
    void resolveLocalExamIdOffline();
    void resolveLocalExamIdKeepsOwnerAndDeletedFlag_data();
    void resolveLocalExamIdKeepsOwnerAndDeletedFlag();

private:
    // The scripted server answers the scripted patient's exam list with
    // `list` and every other request as healthy; the service talks to it.
    void serveExamList(ScriptedHttpServer::Handler list);
    // The service's read of the patient's exam list, answered.
    bool readExamList(const QString& patientId, Outcome& outcome);
    // A local patient known to the server under `remoteId`.
    QString syncedPatient(qint64 remoteId, const QString& externalId);
    // Gives the recorded list requests for one patient as "page/limit" strings in recorded order,
    // for example "2/100", so one comparison checks paging, order and the absence of extra
    // requests.
    QStringList requestedPages(qint64 patientId) const;

    QString m_serverId;
    qint32 m_uid = 0;
};

void TestExamServiceRemote::initTestCase()
{
    // The servers must be running first, because the admin account comes from the local server and
    // the version is asked of it.
    startServers();
    const UserAccount account = signedInAccount(m_server.adminAccount(), QStringLiteral("admin"), 1);
    m_uid = account.uid;
    GlobalConfig::instance().setCurrentUserAccount(account);
    m_serverId = serverVersion().serverId;
}

void TestExamServiceRemote::cleanupTestCase()
{
    stopServers();
}

void TestExamServiceRemote::init()
{
    useStandIn();
    // The scripted server outlives the single test, so its log is emptied here; otherwise
    // requestedPages() would also report requests of earlier tests.
    m_scripted.clearRequests();
    // Also drops the previous test's handler, which may hold references to locals that no longer
    // exist, as the one in the 250 exam test does with its list of counts.
    m_scripted.setHandler([](const RecordedRequest&) { return healthy(); });
    // Every test gets a cache of its own.
    QVERIFY(openFreshCache(m_server.baseUrl(), m_dataVersion));
}

void TestExamServiceRemote::cleanup()
{
    endTest(50);
}

void TestExamServiceRemote::serveExamList(ScriptedHttpServer::Handler list)
{
    m_scripted.setHandler(
        answerOnly([](const RecordedRequest& request) { return isExamList(request, kScriptedPatient); }, list));
    // Switching comes after the handler is in place, so the service's first request to the
    // scripted server already meets the test's own list.
    useScripted();
}

// The return value only says that an answer came in time; whether the read succeeded is in
// outcome.ok. Tests check both, so that a timeout is not mistaken for the failure they expect.
bool TestExamServiceRemote::readExamList(const QString& patientId, Outcome& outcome)
{
    ExamService::instance().fetchExamList(PatientDao::instance().findById(patientId), outcome.callback());
    return outcome.wait();
}

QString TestExamServiceRemote::syncedPatient(qint64 remoteId, const QString& externalId)
{
    const QString id = createPatient(externalId);
    // An empty id means that creating the patient or registering it failed. The && stops before
    // markSynced() when there is no patient to mark.
    return !id.isEmpty() && markSynced(QStringLiteral("patients"), id, remoteId) ? id : QString();
}

QStringList TestExamServiceRemote::requestedPages(qint64 patientId) const
{
    QStringList pages;
    for (const RecordedRequest& request : m_scripted.requests()) {
        if (isExamList(request, patientId))
            pages << request.query().queryItemValue(QStringLiteral("page")) + QLatin1Char('/')
                         + request.query().queryItemValue(QStringLiteral("limit"));
    }
    return pages;
}

void TestExamServiceRemote::examListOf250IsReadInPagesOf100()
{
    const QString patientId = syncedPatient(kScriptedPatient, QStringLiteral("L-250"));
    QList<int> replied;
    // The handler parses its own reply to note how many items went out, which lets the test check
    // the page sizes apart from what the service stored.
    serveExamList([&replied](const RecordedRequest& request) {
        const ScriptedReply reply = examPage(request, kScriptedPatient, 250);
        replied << int(QJsonDocument::fromJson(reply.body).object().value("data").toObject().value("items").toArray().size());
        return reply;
    });
    Outcome outcome;
    QVERIFY(readExamList(patientId, outcome));
    QVERIFY(outcome.ok);
    // 250 exams at 100 a page need three requests, and the last page carries the remaining 50. A
    // fourth request would show that the read ignores the page count.
    QCOMPARE(requestedPages(kScriptedPatient), (QStringList{"1/100", "2/100", "3/100"}));
    QCOMPARE(replied, (QList<int>{100, 100, 50}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE patient_id = :p AND is_deleted = 0"),
                   {{"p", patientId}}),
             250);
    // All of one read carry its batch number.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT sync_batch_id) FROM exams")), 1);
    // Storing the exam row is not enough: each exam also needs its registry entry, since that is
    // where a server id is later turned into a local one.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE entity_type = 'exams' AND sync_status = "
                                  "'synced'")),
             250);
    // Once the caller has been answered, the service must no longer report a list read as running.
    QVERIFY(!ExamService::instance().hasExamListRead());
}

void TestExamServiceRemote::examListFromTheLocalServer()
{
    // The server assigns the patient's id, and the local patient must later be registered under
    // exactly that number. A failed reply has no id, so toInteger() gives 0 and the check below
    // stops the test.
    const qint64 remotePatient =
        dataOf(call(RestApi::createPatient(QStringLiteral("L-srv"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                                           QStringLiteral("F"), QStringLiteral("1980-01-01"), QString(),
                                           QUuid::createUuid().toString(QUuid::WithoutBraces))))
            .value(QStringLiteral("id"))
            .toInteger();
    QVERIFY(remotePatient > 0);
    // With 250 exams the list does not fit one page of 100, so the real server's paging is
    // exercised too. The numbered diagnoses run from 'exam 0' to 'exam 249'.
    for (int i = 0; i < 250; ++i) {
        const QJsonObject created = call(RestApi::createPatientExam(
            remotePatient, QStringLiteral("Nimbrel"), QStringLiteral("exam %1").arg(i),
            QUuid::createUuid().toString(QUuid::WithoutBraces), QString()));
        QVERIFY2(dataOf(created).value(QStringLiteral("id")).toInteger() > 0, qPrintable(json(created)));
    }
    const QString patientId = syncedPatient(remotePatient, QStringLiteral("L-srv"));
    Outcome outcome;
    QVERIFY(readExamList(patientId, outcome));
    QVERIFY(outcome.ok);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE patient_id = :p"), {{"p", patientId}}), 250);
    // The total alone could hide a wrong mix of rows; this looks for the last exam created and
    // expects it exactly once.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE diagnosis = 'exam 249'")), 1);
}

void TestExamServiceRemote::listReplyAfterLocalWriteIsDropped()
{
    const QString patientId = syncedPatient(kScriptedPatient, QStringLiteral("L-write"));
    const QString otherExam = createExam(patientId);
    // Server id 5000 lies outside the scripted list, whose ids run from 10 to 259, so the list
    // itself cannot overwrite this exam and its edit is purely a local write.
    QVERIFY(markSynced(QStringLiteral("exams"), otherExam, 5000));
    serveExamList([otherExam](const RecordedRequest& request) {
        // The user edits an exam while page 2 is on its way.
        if (request.query().queryItemValue(QStringLiteral("page")) == QLatin1String("2"))
            ExamService::instance().updateExam(otherExam, QStringLiteral("edited meanwhile"));
        return examPage(request, kScriptedPatient, 250, 10);
    });
    Outcome outcome;
    QVERIFY(readExamList(patientId, outcome));
    QVERIFY(!outcome.ok);
    // Page 3 is never asked for: the read ends at the page it had to drop instead of carrying on
    // with a gap.
    QCOMPARE(requestedPages(kScriptedPatient), (QStringList{"1/100", "2/100"}));
    // Page 1 had been stored before the write; page 2 was dropped.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE diagnosis = 'scripted'")), 100);
    // The user's edit must survive the abandoned read.
    QCOMPARE(ExamDao::instance().findById(otherExam).diagnosis(), QStringLiteral("edited meanwhile"));
}

void TestExamServiceRemote::listReplyAfterTokenChangeIsDropped()
{
    const QString patientId = syncedPatient(kScriptedPatient, QStringLiteral("L-token"));
    serveExamList([](const RecordedRequest& request) {
        // Another session takes over before the answer lands.
        RestBuilder::instance().setToken(QStringLiteral("another-session"));
        // 30 exams fit on one page, so the token has changed before the first answer arrives.
        // Unlike in the local write test, no earlier page can have been stored, and the cache must
        // stay empty.
        return examPage(request, kScriptedPatient, 30);
    });
    Outcome outcome;
    QVERIFY(readExamList(patientId, outcome));
    QVERIFY(!outcome.ok);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 0);
}

void TestExamServiceRemote::examRepeatedAcrossPagesFailsTheRead()
{
    const QString patientId = syncedPatient(kScriptedPatient, QStringLiteral("L-repeat"));
    serveExamList([](const RecordedRequest& request) {
        // The first id moves down by one for page 2: there i starts at 100, so ids 100 to 149 are
        // sent and 100 appears on both pages.
        const bool second = request.query().queryItemValue(QStringLiteral("page")) == QLatin1String("2");
        // Page 2 starts with the last exam of page 1.
        return examPage(request, kScriptedPatient, 150, second ? 0 : 1);
    });
    Outcome outcome;
    QVERIFY(readExamList(patientId, outcome));
    QVERIFY(!outcome.ok);
    // Page 1 stays stored, but nothing of page 2 is kept, not even its new ids 101 to 149. A page
    // is refused as a whole, not exam by exam.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 100);
}

void TestExamServiceRemote::listWithoutPageCountFailsButPullDerivesIt()
{
    const QString patientId = syncedPatient(kScriptedPatient, QStringLiteral("L-pages"));
    // The pagination object gives page, limit and total but no number of pages. The same reply
    // serves both halves of the test, so the different results come from the two callers' rules.
    serveExamList([](const RecordedRequest&) {
        QJsonArray items;
        for (int i = 1; i <= 3; ++i)
            items.append(examObject(i, kScriptedPatient));
        const QJsonObject pagination{{"page", 1}, {"limit", 100}, {"total", 3}};
        return ScriptedReply::json(
            200, json({{"code", 200}, {"data", QJsonObject{{"items", items}, {"pagination", pagination}}}}));
    });
    Outcome outcome;
    QVERIFY(readExamList(patientId, outcome));
    QVERIFY(!outcome.ok);
    // The very first page is refused, so no row may remain. This also makes sure that the three
    // rows counted after the pull come from the pull.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 0);

    RemoteScanPage page;
    bool answered = false;
    // The pull takes the server's patient id and one page at a time, and hands the page's ids back
    // to the caller. The number 77 is the caller's batch number, looked up in the stored rows
    // below.
    ExamService::instance().pullPatientExams(kScriptedPatient, 1, 100, 77, [&](const RemoteScanPage& result) {
        page = result;
        answered = true;
    });
    QVERIFY(QTest::qWaitFor([&] { return answered; }, 15000));
    QVERIFY(page.valid);
    // Derived from the total: 3 exams at 100 a page make one page.
    QCOMPARE(page.totalPages, 1);
    QCOMPARE(page.ids, (QList<qint64>{1, 2, 3}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE sync_batch_id = 77")), 3);
}

void TestExamServiceRemote::readPreconditionsAnswerAtOnce()
{
    const QString patientId = syncedPatient(kScriptedPatient, QStringLiteral("L-pre"));
    const PatientEntity patient = PatientDao::instance().findById(patientId);
    useScripted();
    // The call count is read straight after the call, without running the event loop, so this is
    // true only if the failure is reported before fetchExamList() returns.
    const auto listAtOnce = [&](int page, int limit) {
        Outcome outcome;
        ExamService::instance().fetchExamList(patient, page, limit, outcome.callback(), 0);
        return outcome.calls == 1 && !outcome.ok;
    };
    // No page 1 has been read before this, so a read that starts at page 2 is turned down.
    QVERIFY(listAtOnce(2, 100));
    // The limits 0 and 101 are both refused; 100 is the page size the full list read uses, so 101
    // is the first value above it.
    QVERIFY(listAtOnce(1, 0));
    QVERIFY(listAtOnce(1, 101));

    // An exam the server has never seen has nothing to read.
    const QString unpushed = createExam(patientId);
    Outcome items;
    ExamService::instance().fetchExamItems(unpushed, items.callback());
    QCOMPARE(items.calls, 1);
    QVERIFY(!items.ok);
    // Gives a request sent by mistake time to reach the scripted server. Without the wait the
    // checks below could pass simply because they ran too early.
    QTest::qWait(100);
    QCOMPARE(requestedPages(kScriptedPatient), QStringList());
    // Only GET requests for exams are forbidden here; other traffic may reach the server without
    // failing the test.
    for (const RecordedRequest& request : m_scripted.requests())
        QVERIFY2(request.method != "GET" || !request.path().contains(QLatin1String("/exams")), request.target.constData());
}

void TestExamServiceRemote::twoItemReadsOfOneExamShareOneRequest()
{
    const QString patientId = syncedPatient(kScriptedPatient, QStringLiteral("L-items"));
    const QString examA = createExam(patientId);
    const QString examB = createExam(patientId);
    QVERIFY(markSynced(QStringLiteral("exams"), examA, 71));
    QVERIFY(markSynced(QStringLiteral("exams"), examB, 72));
    m_scripted.setHandler([](const RecordedRequest& request) {
        if (request.path() == QLatin1String("/api/v1/exams/71") || request.path() == QLatin1String("/api/v1/exams/72")) {
            // The exam id is the last part of the path, so one handler serves both exams. Exam 71
            // gets image 710 and exam 72 gets image 720, which keeps their items apart.
            const qint64 id = request.path().section(QLatin1Char('/'), -1).toLongLong();
            QJsonObject detail = examObject(id, kScriptedPatient);
            detail.insert("images", QJsonArray{QJsonObject{{"id", id * 10}, {"fileId", 1}, {"name", "a.jpg"}, {"createdAt", kTime}}});
            // One kind of item comes as an empty array and the next as null. Both have to be read
            // as having no items without failing the exam.
            detail.insert("videos", QJsonArray());
            detail.insert("audios", QJsonValue());
            return ScriptedReply::json(200, json({{"code", 200}, {"data", detail}}));
        }
        return healthy();
    });
    useScripted();
    Outcome first;
    Outcome second;
    // Both calls are made before the event loop is run by a wait, so the first read is still open
    // when the second one joins it. Each caller still gets its own answer.
    ExamService::instance().fetchExamItems(examA, first.callback());
    ExamService::instance().fetchExamItems(examA, second.callback());
    QVERIFY(first.wait() && second.wait());
    QVERIFY(first.ok && second.ok);
    int requestsForA = 0;
    for (const RecordedRequest& request : m_scripted.requests())
        requestsForA += request.path() == QLatin1String("/api/v1/exams/71") ? 1 : 0;
    QCOMPARE(requestsForA, 1);
    // The one row is the image; two waiting callers must not store it twice.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items WHERE exam_id = :e"), {{"e", examA}}), 1);

    // A read of another exam replaces a running one, which ends false.
    Outcome replaced;
    Outcome replacing;
    ExamService::instance().fetchExamItems(examA, replaced.callback());
    ExamService::instance().fetchExamItems(examB, replacing.callback());
    // Checked before any waiting: the first caller is told of its failure while the second call is
    // being made, and only once.
    QCOMPARE(replaced.calls, 1);
    QVERIFY(!replaced.ok);
    QVERIFY(replacing.wait());
    QVERIFY(replacing.ok);
}

void TestExamServiceRemote::pullExamOutcomes()
{
    const qint64 remotePatient =
        dataOf(call(RestApi::createPatient(QStringLiteral("P-pull"), QStringLiteral("Bo"), QStringLiteral("Ek"),
                                           QStringLiteral("M"), QStringLiteral("1970-01-01"), QString(),
                                           QUuid::createUuid().toString(QUuid::WithoutBraces))))
            .value(QStringLiteral("id"))
            .toInteger();
    const qint64 remoteExam = dataOf(call(RestApi::createPatientExam(remotePatient, QStringLiteral("Nimbrel"),
                                                                     QStringLiteral("pulled"),
                                                                     QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                                     QString())))
                                  .value(QStringLiteral("id"))
                                  .toInteger();
    QVERIFY(remoteExam > 0);
    const QString patientId = syncedPatient(remotePatient, QStringLiteral("P-pull"));

    // Turns the asynchronous pull into a plain call. The result starts as Failed, which none of
    // the checks below expects, so a missing answer cannot pass for a real outcome.
    const auto pull = [](qint64 exam, qint64 patient) {
        RemoteScanDetailResult result = RemoteScanDetailResult::Failed;
        bool answered = false;
        ExamService::instance().pullExam(exam, patient, 0, [&](RemoteScanDetailResult r) {
            result = r;
            answered = true;
        });
        if (!QTest::qWaitFor([&] { return answered; }, 15000))
            qWarning() << "no answer";
        return result;
    };
    // No patient is named here (0), yet the exam must end up under the local patient registered
    // for its owner on the server, as the patientId check shows.
    QCOMPARE(pull(remoteExam, 0), RemoteScanDetailResult::Applied);
    const QString examId = SyncRegistryStore::instance().localIdForRemote(QStringLiteral("exams"), remoteExam);
    QCOMPARE(ExamDao::instance().findById(examId).diagnosis(), QStringLiteral("pulled"));
    QCOMPARE(ExamDao::instance().findById(examId).patientId(), patientId);

    // An id well above that of the exam just created, so the local server has no such exam.
    QCOMPARE(pull(remoteExam + 1000, remotePatient), RemoteScanDetailResult::NotFound);

    // The patient was removed here (the server still has it).
    QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE patients SET is_deleted = 1 WHERE id = :id"),
                                      {{"id", patientId}}));
    // The same exam was applied above, and only the local deleted flag has changed since. A
    // patient marked deleted therefore counts as missing even though its row still exists.
    QCOMPARE(pull(remoteExam, remotePatient), RemoteScanDetailResult::LocalParentMissing);
}

void TestExamServiceRemote::pullPatientExamsOfUnknownPatient()
{
    // Known locally under a server id the server does not have.
    const QString patientId = syncedPatient(987654, QStringLiteral("P-gone"));
    QVERIFY(!patientId.isEmpty());
    const auto pull = [](qint64 remotePatient) {
        RemoteScanPage page;
        // Starts as valid so that a missing answer fails the checks for an invalid page instead of
        // slipping through.
        page.valid = true;
        bool answered = false;
        ExamService::instance().pullPatientExams(remotePatient, 1, 100, 0, [&](const RemoteScanPage& result) {
            page = result;
            answered = true;
        });
        if (!QTest::qWaitFor([&] { return answered; }, 15000))
            qWarning() << "no answer";
        return page;
    };
    // A failed request carrying the server's 404.
    RemoteScanPage page = pull(987654);
    QVERIFY(!page.valid);
    QVERIFY(page.parentMissing);

    // The same answer inside a successful transfer.
    QVERIFY(!syncedPatient(kScriptedPatient, QStringLiteral("P-gone-2")).isEmpty());
    // The transfer succeeds with HTTP 200 and only the code in the body says 404. The service has
    // to read that code, or it would take this for a reply with no exams.
    m_scripted.setHandler([](const RecordedRequest& request) {
        if (isExamList(request, kScriptedPatient))
            return ScriptedReply::json(200, R"({"code":404,"message":"Patient not found"})");
        return healthy();
    });
    useScripted();
    page = pull(kScriptedPatient);
    QVERIFY(!page.valid);
    QVERIFY(page.parentMissing);
    // A local patient the registry does not know: finished at once.
    page = pull(123);
    QVERIFY(page.parentMissing);
}

void TestExamServiceRemote::stalePullIsDropped()
{
    const QString patientId = syncedPatient(kScriptedPatient, QStringLiteral("P-stale"));
    const QString otherExam = createExam(patientId);
    // Server id 6000 is outside the pulled ids 1 to 5, so the pull and the local edit concern
    // different exams. A write to one exam is enough to make the whole page stale.
    QVERIFY(markSynced(QStringLiteral("exams"), otherExam, 6000));
    // The pull asks for a single page, so the edit always falls between its request and its
    // answer.
    serveExamList([otherExam](const RecordedRequest& request) {
        ExamService::instance().updateExam(otherExam, QStringLiteral("edited meanwhile"));
        return examPage(request, kScriptedPatient, 5);
    });
    RemoteScanPage page;
    page.valid = true;
    bool answered = false;
    ExamService::instance().pullPatientExams(kScriptedPatient, 1, 100, 3, [&](const RemoteScanPage& result) {
        page = result;
        answered = true;
    });
    QVERIFY(QTest::qWaitFor([&] { return answered; }, 15000));
    QVERIFY(!page.valid);
    // A stale page must not look like a missing patient: the caller has to be able to tell an
    // answer that was dropped from a patient that is gone.
    QVERIFY(!page.parentMissing);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE diagnosis = 'scripted'")), 0);
}

void TestExamServiceRemote::resolveLocalExamIdOffline()
{
    useScripted();
    QuorDBSyncManager::instance().setOnline(false);
    // An unresolved exam is answered with an empty id, so the starting text must differ from it to
    // show that the callback ran at all.
    QString answer = QStringLiteral("not called");
    ExamService::instance().resolveLocalExamId(4242, kScriptedPatient, [&answer](const QString& id) { answer = id; });
    // Compared without waiting, so offline the answer has to arrive before the call returns.
    QCOMPARE(answer, QString());
    QTest::qWait(100);
    for (const RecordedRequest& request : m_scripted.requests())
        QVERIFY2(request.method != "GET" || !request.path().contains(QLatin1String("/exams")), request.target.constData());
    // The sync manager is shared by the whole program, so the offline state would otherwise carry
    // over into the tests that follow.
    QuorDBSyncManager::instance().setOnline(true);
}

void TestExamServiceRemote::resolveLocalExamIdKeepsOwnerAndDeletedFlag_data()
{
    // The first two columns shape the server's reply: whom the exam belongs to and whether it is
    // deleted. The third says whether a local id may come back.
    QTest::addColumn<qint64>("replyPatient");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("resolved");
    QTest::newRow("own exam") << kScriptedPatient << false << true;
    // Patient 901 in a reply to a question about 900. The sum stays a qint64, which matters
    // because Qt Test requires each value to have its column's exact type.
    QTest::newRow("exam of another patient") << kScriptedPatient + 1 << false << false;
    QTest::newRow("deleted on the server") << kScriptedPatient << true << false;
}

void TestExamServiceRemote::resolveLocalExamIdKeepsOwnerAndDeletedFlag()
{
    QFETCH(qint64, replyPatient);
    QFETCH(bool, deleted);
    QFETCH(bool, resolved);
    const QString patientId = syncedPatient(kScriptedPatient, QStringLiteral("R-owner"));
    // The cache is new and holds no exam 4243, so the service has to ask the server, and this
    // reply decides the outcome.
    m_scripted.setHandler([replyPatient, deleted](const RecordedRequest& request) {
        if (request.path() == QLatin1String("/api/v1/exams/4243")) {
            QJsonObject exam = examObject(4243, replyPatient);
            exam.insert("isDeleted", deleted);
            return ScriptedReply::json(200, json({{"code", 200}, {"data", exam}}));
        }
        return healthy();
    });
    useScripted();
    QString answer = QStringLiteral("not called");
    ExamService::instance().resolveLocalExamId(4243, kScriptedPatient, [&answer](const QString& id) { answer = id; });
    QVERIFY(QTest::qWaitFor([&] { return answer != QLatin1String("not called"); }, 15000));
    QCOMPARE(!answer.isEmpty(), resolved);
    // Refusing means more than an empty answer: an exam with the wrong owner or the deleted flag
    // must not be left in the cache either.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), resolved ? 1 : 0);
    if (resolved)
        QCOMPARE(ExamDao::instance().findById(answer).patientId(), patientId);
}

// The test class is declared in a .cpp with Q_OBJECT, so the moc output has to be included after
// it; without that include its meta-object code would be missing at link time.
TESSARA_TEST_MAIN(TestExamServiceRemote)
#include "test_exam_service_remote.moc"
