// The favourite service on a real cache and the real sync engine: local
// writes and reads, the full read of the user's favourites page by page
// (against a scripted server where pages must be shaped, and against the
// real local server), and the background scan's single pages.

#include "ServiceTestBed.h"
#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "services/FavoriteService.h"
#include "sync/QuorDBSyncManager.h"

#include "network/ScriptedHttpServer.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QUuid>

#include <memory>

using namespace clinicalfixture;
using namespace servicefixture;
using quordb::QuorDBSyncManager;
using quordb::RemoteScanPage;
using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;
using tessara::test::call;
using tessara::test::dataOf;
using tessara::test::setCurrentUser;
using tessara::test::openFreshCache;

namespace {

// Serves both as the table name for the row counts and as the record kind under which the sync
// registry is asked for local ids, remote ids and status.
const QString kFavorites = QStringLiteral("favorites");

// Chooses the requests that a scripted handler passed to answerOnly deals with. Only the method
// and the path count, so a list request matches whatever its page and limit; the handlers read
// those from the query themselves.
bool isFavouriteList(const RecordedRequest& request)
{
    return request.method == "GET" && request.path() == QLatin1String("/api/v1/favorites");
}

// Builds one list item as the server sends it. Every id here is a server id: examId and patientId
// must be the numbers given to syncedExam, or the service can't tie the item to a local exam. The
// title is the only text that can be varied, so tests use it to recognise an item.
QJsonObject serverFavourite(qint64 id, qint64 examId, qint64 patientId, qint64 userId,
                            const QString& title = QStringLiteral("T"))
{
    return {{"id", id},           {"resourceType", "exam"}, {"resourceId", examId},
            {"patientId", patientId}, {"userId", userId},   {"isDeleted", false},
            {"title", title},     {"description", "d"},     {"createdAt", "2024-05-01T10:00:00.000+00:00"},
            {"updatedAt", "2024-05-01T10:00:00.000+00:00"}};
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init and cleanup around each
// test and around each data row. The favourite service and the sync engine are singletons that
// live through the whole run, so a test's isolation comes from the user, server, handler and fresh
// cache that init sets.
class TestFavoriteService : public QObject, private ServiceTestBed
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void addRefusesAnExamOfAnotherPatient();
    void addSameExamTwiceFails();
    void removeAndUpdateKeepToTheOwner();
    void loadWhileOfflineAnswersWithTheLocalList();
    void fullReadAppliesEveryPage();
    void pageChecks_data();
    void pageChecks();
    void totalChangingBetweenPagesFailsAndKeepsTheFirstPage();
    void repeatedFavouriteAcrossPagesFails();
    void secondLoadJoinsTheRunningRead();
    void fullReadAgainstTheLocalServer();
    void favouriteReachesTheServerThroughTheEngine();
    void scanPageAppliesWithItsBatch();
    void scanPageWithUnknownExamIsEmpty();

private:
    // A local exam (with its patient) that the server knows under these ids.
    QString syncedExam(qint64 examServerId, qint64 patientServerId);

    // Grows over the whole run and isn't reset by init, so each patient that syncedExam creates
    // gets a code of its own, also when one test creates a hundred of them.
    int m_patients = 0;
};

void TestFavoriteService::initTestCase()
{
    startServers();
}

void TestFavoriteService::cleanupTestCase()
{
    stopServers();
}

// The user, the scripted server and its default handler are set before the cache is opened, so
// whatever is sent to the scripted address from then on already finds an answer. Clearing the
// requests drops what the previous test left recorded.
void TestFavoriteService::init()
{
    setCurrentUser(m_server.adminAccount(), kOwner);
    useScripted();
    m_scripted.clearRequests();
    m_scripted.setHandler([](const RecordedRequest&) { return healthy(); });
    QVERIFY(openFreshCache(m_scripted.baseUrl(), m_dataVersion));
}

void TestFavoriteService::cleanup()
{
    endTest();
}

// Creates the patient and the exam locally, then marks both as synced under the given server ids,
// without a request to create them there. After syncedExam(103, 203) a server item with resourceId
// 103 can be resolved to the returned local exam id. An empty string means that some step failed,
// so callers check for it first.
QString TestFavoriteService::syncedExam(qint64 examServerId, qint64 patientServerId)
{
    const QString patientId = createPatient(QStringLiteral("FS-%1").arg(++m_patients));
    const QString examId = patientId.isEmpty() ? QString() : createExam(patientId);
    // Both records need their server id: the exam alone would leave the patientId of a server item
    // without a local match.
    if (examId.isEmpty() || !markSynced(QStringLiteral("patients"), patientId, patientServerId)
        || !markSynced(QStringLiteral("exams"), examId, examServerId))
        return QString();
    return examId;
}

void TestFavoriteService::addRefusesAnExamOfAnotherPatient()
{
    const QString patient = createPatient(QStringLiteral("A-1"));
    const QString other = createPatient(QStringLiteral("A-2"));
    const QString exam = createExam(patient);
    FavoriteService& service = FavoriteService::instance();
    // The spy is attached before the refused call, so the single signal counted below also shows
    // that the refusal sent none.
    QSignalSpy changed(&service, &FavoriteService::favoriteChanged);
    QVERIFY(!service.addFavorite(exam, other, QStringLiteral("T"), QString()));
    QCOMPARE(cachefixture::rowCount(kFavorites), 0);
    QVERIFY(service.addFavorite(exam, patient, QStringLiteral("T"), QStringLiteral("D")));
    QCOMPARE(changed.size(), 1);
    // The signal carries the local id of the exam, not the id of the new favourite.
    QCOMPARE(changed.at(0).at(0).toString(), exam);
    QList<FavoriteEntity> mine;
    QVERIFY(service.listFavorites(QString(), mine));
    QCOMPARE(mine.size(), 1);
    // The owner isn't an argument of addFavorite; it comes from the signed-in user, whom init sets
    // to kOwner.
    QCOMPARE(mine.at(0).createById(), kOwner);
}

void TestFavoriteService::addSameExamTwiceFails()
{
    const QString patient = createPatient(QStringLiteral("B-1"));
    const QString exam = createExam(patient);
    QVERIFY(FavoriteService::instance().addFavorite(exam, patient, QStringLiteral("T"), QString()));
    // The other title makes no difference: a user can hold one favourite for an exam, and a second
    // add fails instead of replacing the text of the first.
    QVERIFY(!FavoriteService::instance().addFavorite(exam, patient, QStringLiteral("T2"), QString()));
    QCOMPARE(cachefixture::rowCount(kFavorites), 1);
}

void TestFavoriteService::removeAndUpdateKeepToTheOwner()
{
    FavoriteService& service = FavoriteService::instance();
    const QString patient = createPatient(QStringLiteral("C-1"));
    const QString exam = createExam(patient);
    QSignalSpy changed(&service, &FavoriteService::favoriteChanged);
    // Removing a favourite that doesn't exist counts as success, since the wanted state is already
    // there, but it sends no signal because nothing changed.
    QVERIFY(service.removeFavorite(exam));
    QCOMPARE(changed.size(), 0);

    // Written through the DAO because the service would store the signed-in user as the owner.
    // Owner 8 plays the other user who has marked the same exam.
    FavoriteEntity theirs;
    theirs.setExamId(exam);
    theirs.setCreateById(8);
    QVERIFY(FavoriteDao::instance().createWithSync(theirs));
    QVERIFY(!service.updateFavorite(theirs.id(), QStringLiteral("mine now")));
    // Succeeds for the same reason as the first removal: the signed-in user has no favourite on
    // this exam. The other user's row must survive it.
    QVERIFY(service.removeFavorite(exam));
    QVERIFY(rowExists(kFavorites, theirs.id()));

    QVERIFY(service.addFavorite(exam, patient, QStringLiteral("T"), QString()));
    // Two rows now refer to this exam. The lookup takes only the exam and must return the
    // signed-in user's row, otherwise the update below would be refused.
    const FavoriteEntity mine = FavoriteDao::instance().findByExamAndOwner(exam);
    QVERIFY(service.updateFavorite(mine.id(), QStringLiteral("new text")));
    QCOMPARE(FavoriteDao::instance().findById(mine.id()).description(), QStringLiteral("new text"));
    QVERIFY(service.removeFavorite(exam));
    // Never pushed: gone at once.
    QVERIFY(!rowExists(kFavorites, mine.id()));
    // One signal each for the add, the update and the removal of the user's own favourite. The
    // removals that found nothing of theirs and the refused update added none.
    QCOMPARE(changed.size(), 3);
}

void TestFavoriteService::loadWhileOfflineAnswersWithTheLocalList()
{
    const QString patient = createPatient(QStringLiteral("D-1"));
    QVERIFY(FavoriteService::instance().addFavorite(createExam(patient), patient, QStringLiteral("kept"), QString()));
    // With the engine offline, loadFavorites skips the server and calls back before it returns,
    // which is why the call count is checked without waiting.
    QuorDBSyncManager::instance().setOnline(false);
    int calls = 0;
    QList<FavoriteEntity> list;
    FavoriteService::instance().loadFavorites(QString(), [&](const QList<FavoriteEntity>& favourites) {
        ++calls;
        list = favourites;
    });
    QCOMPARE(calls, 1);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).title(), QStringLiteral("kept"));
    // The engine is shared by the tests that follow, so its online state is put back.
    QuorDBSyncManager::instance().setOnline(true);
}

void TestFavoriteService::fullReadAppliesEveryPage()
{
    QJsonArray all;
    for (int i = 1; i <= 5; ++i) {
        // The exams have to be in the cache before the read starts, since a favourite whose exam
        // is unknown can't be stored. For i = 3 the favourite is 13, its exam 103 and its patient
        // 203.
        QVERIFY(!syncedExam(100 + i, 200 + i).isEmpty());
        all.append(serverFavourite(10 + i, 100 + i, 200 + i, kOwner, QStringLiteral("F%1").arg(i)));
    }
    // The handler keeps its own copy of the list, because it stays installed on the scripted
    // server and is called later from the event loop.
    m_scripted.setHandler(answerOnly(isFavouriteList, [all](const RecordedRequest& request) {
        return requestedPage(request, all);
    }));
    Done done;
    // Starts at page 1 with 2 items a page, so five favourites take three pages of 2, 2 and 1. The
    // last argument is the batch number, which every row written by this read must carry,
    // whichever page it came from.
    FavoriteService::instance().startFavoritesRead(1, 2, done.callback(), 5000);
    QVERIFY(done.wait());
    QVERIFY(done.ok);
    QCOMPARE(cachefixture::rowCount(kFavorites), 5);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM favorites WHERE sync_batch_id = 5000")), 5);
    // Server id 13 belongs to the third item, which arrives on the second page, so this also shows
    // that later pages are matched to the right rows.
    const QString local = SyncRegistryStore::instance().localIdForRemote(kFavorites, 13);
    QCOMPARE(FavoriteDao::instance().findById(local).title(), QStringLiteral("F3"));
    QCOMPARE(registryRow(kFavorites, local).syncStatus, QStringLiteral("synced"));
}

// Each row describes what page 1 claims and holds, read with a limit of 100. The items column is
// the real number of items on the page, and accepted says whether the service may store them.
void TestFavoriteService::pageChecks_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("totalPages");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("accepted");
    // 250 items at 100 a page give 3 pages, the last with 50, so page 1 has to be full with
    // exactly 100. The two rows after this one each break one of these numbers.
    QTest::newRow("250 in 3 pages") << qint64(250) << qint64(3) << 100 << true;
    QTest::newRow("250 said to be 2 pages") << qint64(250) << qint64(2) << 100 << false;
    QTest::newRow("a page short of one item") << qint64(250) << qint64(3) << 99 << false;
    // An empty list is a complete answer: zero pages and zero items agree with a total of 0, and
    // the read ends well.
    QTest::newRow("nothing on the server") << qint64(0) << qint64(0) << 0 << true;
    // A negative total makes the handler leave the field out of the reply, so this row tests a
    // missing total and not a negative one.
    QTest::newRow("no total") << qint64(-1) << qint64(0) << 0 << false;
}

void TestFavoriteService::pageChecks()
{
    QFETCH(qint64, total);
    QFETCH(qint64, totalPages);
    QFETCH(int, items);
    QFETCH(bool, accepted);
    QJsonArray first;
    for (int i = 1; i <= items; ++i) {
        // Every item gets a known exam, so a refused page can only be due to its numbers and not
        // to an exam missing from the cache.
        QVERIFY(!syncedExam(1000 + i, 2000 + i).isEmpty());
        first.append(serverFavourite(i, 1000 + i, 2000 + i, kOwner));
    }
    int pagesAsked = 0;
    m_scripted.setHandler(answerOnly(isFavouriteList, [&, first](const RecordedRequest& request) {
        ++pagesAsked;
        // Only page 1 is ever served. A read that accepts it goes on to page 2 and fails there, so
        // the final result is false for good and bad pages alike, and the stored rows have to tell
        // them apart.
        if (request.query().queryItemValue("page") != QLatin1String("1"))
            return ScriptedReply::json(503, R"({"code":503})");
        QJsonObject pagination{{"page", 1}, {"limit", 100}, {"totalPages", totalPages}};
        if (total >= 0)
            pagination.insert("total", total);
        const QJsonObject body{{"code", 200}, {"data", QJsonObject{{"items", first}, {"pagination", pagination}}}};
        return ScriptedReply::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }));
    Done done;
    FavoriteService::instance().startFavoritesRead(1, 100, done.callback());
    QVERIFY(done.wait());
    if (total == 0) {
        // With nothing to fetch the read must finish after page 1; a request for page 2 would get
        // the 503 and turn the result into a failure.
        QVERIFY(done.ok);
        QCOMPARE(pagesAsked, 1);
        return;
    }
    // Page 1 is applied when accepted; the scripted page 2 then fails.
    QVERIFY(!done.ok);
    // A page is stored whole or not at all: 100 rows for the accepted case, none for the page with
    // 99 items or a wrong page count.
    QCOMPARE(cachefixture::rowCount(kFavorites), accepted ? items : 0);
}

void TestFavoriteService::totalChangingBetweenPagesFailsAndKeepsTheFirstPage()
{
    for (int i = 1; i <= 4; ++i)
        QVERIFY(!syncedExam(300 + i, 400 + i).isEmpty());
    // Each page is correct by itself: 3 items at 2 a page make 2 pages, and so do 4 items, with a
    // full second page. Only comparing the total of page 2 with that of page 1 reveals that the
    // list has moved during the read.
    m_scripted.setHandler(answerOnly(isFavouriteList, [](const RecordedRequest& request) {
        if (request.query().queryItemValue("page") == QLatin1String("1"))
            return pageReply(1, 2, 3, 2,
                        {serverFavourite(31, 301, 401, kOwner), serverFavourite(32, 302, 402, kOwner)});
        // Somebody added a favourite meanwhile.
        return pageReply(2, 2, 4, 2, {serverFavourite(33, 303, 403, kOwner), serverFavourite(34, 304, 404, kOwner)});
    }));
    Done done;
    FavoriteService::instance().startFavoritesRead(1, 2, done.callback());
    QVERIFY(done.wait());
    QVERIFY(!done.ok);
    QCOMPARE(done.calls, 1);
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    // Page 1 was stored before page 2 was asked for, and the later failure doesn't take it back.
    // Page 2 is refused before any of its items is written.
    QVERIFY(!registry.localIdForRemote(kFavorites, 31).isEmpty());
    QVERIFY(!registry.localIdForRemote(kFavorites, 32).isEmpty());
    QVERIFY(registry.localIdForRemote(kFavorites, 33).isEmpty());
    QCOMPARE(cachefixture::rowCount(kFavorites), 2);
    // The failed read must also be closed, because a load that comes while a read is running joins
    // it instead of starting its own.
    QVERIFY(!FavoriteService::instance().isReadRunning());
}

void TestFavoriteService::repeatedFavouriteAcrossPagesFails()
{
    for (int i = 1; i <= 3; ++i)
        QVERIFY(!syncedExam(500 + i, 600 + i).isEmpty());
    // The page numbers agree, one item on each of two pages with a total of 2, and the favourite
    // ids 51 and 52 differ. What repeats is exam 501, so the check across pages has to look at the
    // exam and not just at the favourite id.
    m_scripted.setHandler(answerOnly(isFavouriteList, [](const RecordedRequest& request) {
        if (request.query().queryItemValue("page") == QLatin1String("1"))
            return pageReply(1, 1, 2, 2, {serverFavourite(51, 501, 601, kOwner)});
        // The same exam again under another favourite id.
        return pageReply(2, 1, 2, 2, {serverFavourite(52, 501, 601, kOwner)});
    }));
    Done done;
    FavoriteService::instance().startFavoritesRead(1, 1, done.callback());
    QVERIFY(done.wait());
    QVERIFY(!done.ok);
    QCOMPARE(cachefixture::rowCount(kFavorites), 1);

    // Another user's favourite in a page fails the read too.
    m_scripted.setHandler(answerOnly(isFavouriteList, [](const RecordedRequest&) {
        // Exam 502 is in the cache and the page numbers are right, so the foreign userId is the
        // only reason left for the read to fail.
        return pageReply(1, 10, 1, 1, {serverFavourite(53, 502, 602, kOwner + 1)});
    }));
    Done other;
    FavoriteService::instance().startFavoritesRead(1, 10, other.callback());
    QVERIFY(other.wait());
    QVERIFY(!other.ok);
    QVERIFY(SyncRegistryStore::instance().localIdForRemote(kFavorites, 53).isEmpty());
}

void TestFavoriteService::secondLoadJoinsTheRunningRead()
{
    QVERIFY(!syncedExam(701, 801).isEmpty());
    int asked = 0;
    m_scripted.setHandler(answerOnly(isFavouriteList, [&asked](const RecordedRequest& request) {
        ++asked;
        // The limit is sent back as it was asked for, so the test doesn't depend on the page size
        // that the service picks for its own reads.
        return pageReply(1, request.query().queryItemValue("limit").toInt(), 1, 1,
                    {serverFavourite(71, 701, 801, kOwner, QStringLiteral("joined"))});
    }));
    QList<FavoriteEntity> loaded;
    int loads = 0;
    Done refreshed;
    FavoriteService::instance().loadFavorites(QString(), [&](const QList<FavoriteEntity>& list) {
        ++loads;
        loaded = list;
    });
    // The read must still be open here, or the refresh below would start a second one and the test
    // would show nothing about joining.
    QVERIFY(FavoriteService::instance().isReadRunning());
    FavoriteService::instance().refreshFavorites(refreshed.callback());
    QVERIFY(refreshed.wait());
    QVERIFY(refreshed.ok);
    // Both callers are answered by the same read: the load's callback has run once by the time the
    // refresh is reported, and the server saw a single list request.
    QCOMPARE(loads, 1);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.at(0).title(), QStringLiteral("joined"));
    QCOMPARE(asked, 1);
}

void TestFavoriteService::fullReadAgainstTheLocalServer()
{
    useStandIn();
    // The read fails on favourites of another user, so the local account has to take the id that
    // this server gives its own user.
    const qint64 uid = dataOf(call(RestApi::getUserProfile())).value(QStringLiteral("id")).toInteger();
    QVERIFY(uid > 0);
    // The stand-in's user owns the favourites; the cache follows that user.
    QuorDBSyncManager::instance().stop();
    UserAccount account = GlobalConfig::instance().currentUserAccount();
    account.uid = qint32(uid);
    GlobalConfig::instance().setCurrentUserAccount(account);
    // The engine is stopped and the account switched before this call, so the new cache is opened
    // for the new user and the real server's address instead of those set by init.
    QVERIFY(openFreshCache(m_server.baseUrl(), m_dataVersion));

    const QJsonObject patient = dataOf(call(RestApi::createPatient(
        QStringLiteral("FR-1"), QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("F"),
        QStringLiteral("1980-01-01"), QString(), QUuid::createUuid().toString(QUuid::WithoutBraces))));
    const qint64 patientServerId = patient.value(QStringLiteral("id")).toInteger();
    const qint64 examServerId =
        dataOf(call(RestApi::createPatientExam(patientServerId, QStringLiteral("TS-1"), QString(),
                                               QUuid::createUuid().toString(QUuid::WithoutBraces),
                                               QStringLiteral("2024-05-01 10:00:00"))))
            .value(QStringLiteral("id"))
            .toInteger();
    QVERIFY(examServerId > 0);
    // The favourite is created on the server alone. No local write precedes the refresh, so the
    // row found below can only have come from the read.
    QVERIFY(!dataOf(call(RestApi::addFavorite(examServerId, QStringLiteral("On server"), QStringLiteral("text"),
                                              QString())))
                 .isEmpty());
    // Gives the local exam and patient the ids just created on the server, as if they had been
    // synced earlier.
    const QString examId = syncedExam(examServerId, patientServerId);
    QVERIFY(!examId.isEmpty());

    Done done;
    FavoriteService::instance().refreshFavorites(done.callback());
    QVERIFY(done.wait());
    QVERIFY(done.ok);
    QList<FavoriteEntity> mine;
    QVERIFY(FavoriteService::instance().listFavorites(QString(), mine));
    QCOMPARE(mine.size(), 1);
    // The stored row refers to the exam by its local id, translated from the server id in the
    // page.
    QCOMPARE(mine.at(0).examId(), examId);
    QCOMPARE(mine.at(0).title(), QStringLiteral("On server"));
}

void TestFavoriteService::favouriteReachesTheServerThroughTheEngine()
{
    // Repeats the account switch of the previous test, because init has put the user and the
    // scripted server back in between.
    useStandIn();
    const qint64 uid = dataOf(call(RestApi::getUserProfile())).value(QStringLiteral("id")).toInteger();
    QuorDBSyncManager::instance().stop();
    UserAccount account = GlobalConfig::instance().currentUserAccount();
    account.uid = qint32(uid);
    GlobalConfig::instance().setCurrentUserAccount(account);
    QVERIFY(openFreshCache(m_server.baseUrl(), m_dataVersion));
    QuorDBSyncManager& engine = QuorDBSyncManager::instance();

    const qint64 patientServerId =
        dataOf(call(RestApi::createPatient(QStringLiteral("FE-1"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                                           QStringLiteral("F"), QStringLiteral("1980-01-01"), QString(),
                                           QUuid::createUuid().toString(QUuid::WithoutBraces))))
            .value(QStringLiteral("id"))
            .toInteger();
    const qint64 examServerId =
        dataOf(call(RestApi::createPatientExam(patientServerId, QStringLiteral("TS-1"), QString(),
                                               QUuid::createUuid().toString(QUuid::WithoutBraces),
                                               QStringLiteral("2024-05-01 10:00:00"))))
            .value(QStringLiteral("id"))
            .toInteger();
    // The parents really exist on the server under these ids, so the engine can confirm them there
    // before it sends the favourite.
    const QString examId = syncedExam(examServerId, patientServerId);
    QVERIFY(!examId.isEmpty());
    // addFavorite refuses a patient who doesn't own the exam, so the id is taken from the exam row
    // itself.
    const QString patientId = ExamDao::instance().findById(examId).patientId();

    // Written locally; the engine's own passes (parent checks included)
    // take it to the server.
    QVERIFY(FavoriteService::instance().addFavorite(examId, patientId, QStringLiteral("Engine"), QString()));
    const QString localId = FavoriteDao::instance().findByExamAndOwner(examId).id();
    QVERIFY(!localId.isEmpty());
    engine.triggerProcess();
    QVERIFY(QTest::qWaitFor([&] { return registryRow(kFavorites, localId).syncStatus == QLatin1String("synced"); },
                            30000));
    // Asks the server directly instead of trusting the local status. The item must match on the
    // exam and also on the remote id that the registry stored, which shows that the create answer
    // was recorded for the right row.
    const QJsonArray onServer = dataOf(call(RestApi::listFavorites(1, 10))).value("items").toArray();
    bool found = false;
    for (const QJsonValue& item : onServer)
        found = found || (item.toObject().value("resourceId").toInteger() == examServerId
                          && item.toObject().value("id").toInteger() == registryRow(kFavorites, localId).remoteId);
    QVERIFY(found);

    // Removed here: the engine sends the delete and then purges the row.
    QVERIFY(FavoriteService::instance().removeFavorite(examId));
    engine.triggerProcess();
    // This favourite has a server id, so unlike one that was never pushed it stays in the table
    // until the server has handled the delete. That is why the test waits here.
    QVERIFY(QTest::qWaitFor([&] { return !rowExists(kFavorites, localId); }, 30000));
    QVERIFY(!registryExists(kFavorites, localId));
}

void TestFavoriteService::scanPageAppliesWithItsBatch()
{
    QVERIFY(!syncedExam(901, 951).isEmpty());
    QVERIFY(!syncedExam(902, 952).isEmpty());
    m_scripted.setHandler(answerOnly(isFavouriteList, [](const RecordedRequest&) {
        return pageReply(1, 100, 2, 1, {serverFavourite(91, 901, 951, kOwner), serverFavourite(92, 902, 952, kOwner)});
    }));
    RemoteScanPage answer;
    int calls = 0;
    // Page 1, limit 100 and batch 42. Unlike the full read this fetches one page and reports the
    // server ids it held, in page order, together with a valid flag.
    FavoriteService::instance().pullFavorites(1, 100, 42, [&](const RemoteScanPage& result) {
        ++calls;
        answer = result;
    });
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 15000));
    QVERIFY(answer.valid);
    QCOMPARE(answer.ids, (QList<qint64>{91, 92}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM favorites WHERE sync_batch_id = 42")), 2);
}

void TestFavoriteService::scanPageWithUnknownExamIsEmpty()
{
    QVERIFY(!syncedExam(911, 961).isEmpty());
    // One unknown exam spoils the whole page: favourite 93 could be stored, since exam 911 is
    // known, but it must not be, and no ids are reported.
    m_scripted.setHandler(answerOnly(isFavouriteList, [](const RecordedRequest&) {
        // The second exam is not in the cache yet.
        return pageReply(1, 100, 2, 1, {serverFavourite(93, 911, 961, kOwner), serverFavourite(94, 912, 962, kOwner)});
    }));
    RemoteScanPage answer;
    // Starts as true so that the false expected below has to come from the callback.
    answer.valid = true;
    int calls = 0;
    FavoriteService::instance().pullFavorites(1, 100, 43, [&](const RemoteScanPage& result) {
        ++calls;
        answer = result;
    });
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 15000));
    QVERIFY(!answer.valid);
    QVERIFY(answer.ids.isEmpty());
    QCOMPARE(cachefixture::rowCount(kFavorites), 0);

    // Refused at once: no batch, bad limit.
    calls = 0;
    // A batch of 0 is refused, and so is the limit of 101 below, one above the 100 used for the
    // accepted page. Both calls answer before they return, so the count is read without waiting.
    FavoriteService::instance().pullFavorites(1, 100, 0, [&](const RemoteScanPage& result) {
        ++calls;
        answer = result;
    });
    FavoriteService::instance().pullFavorites(1, 101, 5, [&](const RemoteScanPage& result) {
        ++calls;
        answer = result;
    });
    QCOMPARE(calls, 2);
    QVERIFY(!answer.valid);
}

TESSARA_TEST_MAIN(TestFavoriteService)
#include "test_favorite_service.moc"
