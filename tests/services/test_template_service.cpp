// The template service on a real cache and the real sync engine: local
// writes and pages, the full read of the user's templates (scripted server
// and the real local server) with the clean-up it ends with, and the
// background scan's single pages.

#include "ServiceTestBed.h"
#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "database/TemplateDao.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "services/TemplateService.h"
#include "database/BackgroundScanStore.h"
#include "sync/QuorDBSyncManager.h"

#include "network/ScriptedHttpServer.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QJsonArray>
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

// Serves both as the SQL table name in the row checks and as the key under which the sync registry
// files template rows.
const QString kTemplates = QStringLiteral("templates");

// Builds a template with the server's JSON field names. Both timestamps are fixed, so two
// templates differ only in id, owner, code and deletion mark; the text follows the code, as "OK"
// gives "text OK".
QJsonObject serverTemplate(qint64 id, qint64 owner, const QString& code, bool deleted = false)
{
    return {{"id", id},
            {"createdBy", owner},
            {"diagnosticType", "MGD"},
            {"diagCode", code},
            {"diagnosistemp", "text " + code},
            {"isDeleted", deleted},
            {"createdAt", "2024-05-01T10:00:00.000+00:00"},
            {"updatedAt", "2024-05-01T10:00:00.000+00:00"}};
}

// Method and path must both match exactly, so a write to the same path is not answered as a list.
bool isTemplateList(const RecordedRequest& request)
{
    return request.method == "GET" && request.path() == QLatin1String("/api/v1/templates");
}

// Goes straight to the DAO, so the owner has to be set here; the service's createTemplate fills it
// in itself. Returns the new local id, or an empty string when the write failed. The row counts as
// unsent until a test calls markSynced with a remote id.
QString localTemplate(const QString& code, qint64 owner = kOwner)
{
    TemplateEntity t;
    t.setType(QStringLiteral("MGD"));
    t.setCode(code);
    t.setCreatedBy(owner);
    return TemplateDao::instance().createWithSync(t) ? t.id() : QString();
}

}  // namespace

// QObject has to stay the first base class, as moc requires. The private base brings the scripted
// server, the local server and the helpers that the tests call without qualification.
class TestTemplateService : public QObject, private ServiceTestBed
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void writesAndLocalReads();
    void badReadsAnswerAtOnce_data();
    void badReadsAnswerAtOnce();
    void loadWhileOfflineAnswersWithTheLocalPage();
    void emptyServerRemovesStaleSyncedTemplates();
    void deletedTemplateFailsTheRead();
    void secondRefreshJoinsTheRunningRead();
    void fullReadAgainstTheLocalServer();
    void refusedCodeReachesTheServerRenamedThroughTheEngine();
    void longTypeReachesTheServerThroughTheEngine();
    void scanPageSkipsOtherUsers();
    void rowsOfAReadAfterTheClockWentBackOutliveTheScan();

private:
    void startCache(const QString& baseUrl, qint64 uid);
};

void TestTemplateService::initTestCase()
{
    // The servers live for the whole run; what each test gets anew is the cache, through
    // startCache.
    startServers();
}

void TestTemplateService::cleanupTestCase()
{
    stopServers();
}

void TestTemplateService::startCache(const QString& baseUrl, qint64 uid)
{
    // The engine is stopped first, so that nothing from the previous test still runs while the
    // user, the server address and the cache change beneath it. The cache comes last because it is
    // opened for the address set just before.
    QuorDBSyncManager::instance().stop();
    setCurrentUser(m_server.adminAccount(), uid);
    useServer(baseUrl);
    QVERIFY(openFreshCache(baseUrl, m_dataVersion));
}

// Puts each test on the scripted server with a fresh cache owned by kOwner. Tests that need the
// real local server call startCache again with that server's address and their own user id.
void TestTemplateService::init()
{
    // Requests and handler are reset before the cache starts, so a request made during the start
    // already gets the healthy answer and not the previous test's.
    m_scripted.clearRequests();
    m_scripted.setHandler([](const RecordedRequest&) { return healthy(); });
    startCache(m_scripted.baseUrl(), kOwner);
}

void TestTemplateService::cleanup()
{
    endTest();
}

void TestTemplateService::writesAndLocalReads()
{
    TemplateService& service = TemplateService::instance();
    TemplateEntity t;
    t.setType(QStringLiteral("MGD"));
    t.setCode(QStringLiteral("A1"));
    // The entity is passed without id or owner; the service writes both back into it, and the
    // checks below depend on that.
    QVERIFY(service.createTemplate(t));
    QCOMPARE(t.createdBy(), kOwner);
    // Blanks around the code are ignored: " A1 " finds "A1". The first argument names a row to
    // leave out, so the same search with the template's own id finds nothing, and saving a
    // template under its unchanged code is no clash.
    QVERIFY(service.codeExists(QString(), QString(), QStringLiteral(" A1 ")));
    QVERIFY(!service.codeExists(t.id(), QString(), QStringLiteral("A1")));
    QCOMPARE(service.findById(t.id()).code(), QStringLiteral("A1"));
    // A blank id yields an entity with an empty id, which is how a caller recognises "not found".
    QVERIFY(service.findById(QStringLiteral("  ")).id().isEmpty());
    t.setDescription(QStringLiteral("changed"));
    QVERIFY(service.updateTemplate(t));
    QList<TemplateEntity> rows;
    int total = 0;
    // Pages count from 0 here, while startTemplatesRead counts from 1. The results are checked
    // straight after the call with no wait, so the callback has to run before searchPage returns.
    service.searchPage(0, 100, QStringLiteral("id"), QStringLiteral("ASC"), QString(),
                       [&](const QList<TemplateEntity>& list, int count) {
                           rows = list;
                           total = count;
                       });
    QCOMPARE(total, 1);
    QCOMPARE(rows.at(0).description(), QStringLiteral("changed"));
    QVERIFY(service.deleteTemplate(t.id()));
    QVERIFY(!rowExists(kTemplates, t.id()));
}

void TestTemplateService::badReadsAnswerAtOnce_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("size");
    // Each row breaks one limit and keeps the other argument acceptable: a full read must begin at
    // page 1, and page sizes of 0 and 101 are refused.
    QTest::newRow("first page 2") << 2 << 50;
    QTest::newRow("page size 0") << 1 << 0;
    QTest::newRow("page size 101") << 1 << 101;
}

void TestTemplateService::badReadsAnswerAtOnce()
{
    QFETCH(int, first);
    QFETCH(int, size);
    Done done;
    TemplateService::instance().startTemplatesRead(first, size, done.callback());
    // There is no wait on purpose: the refusal must arrive inside the call itself, exactly once. A
    // caller that shows a busy state until the callback would otherwise hang on bad arguments.
    QCOMPARE(done.calls, 1);
    QVERIFY(!done.ok);
}

void TestTemplateService::loadWhileOfflineAnswersWithTheLocalPage()
{
    QVERIFY(!localTemplate(QStringLiteral("OFF")).isEmpty());
    // With the engine offline, the local page is the only answer: one callback with the one local
    // row, and no second callback from a refresh.
    QuorDBSyncManager::instance().setOnline(false);
    int calls = 0;
    int total = 0;
    TemplateService::instance().loadTemplates(0, 10, QStringLiteral("code"), QStringLiteral("asc"), QString(),
                                              [&](const QList<TemplateEntity>&, int count) {
                                                  ++calls;
                                                  total = count;
                                              });
    QCOMPARE(calls, 1);
    QCOMPARE(total, 1);
    // The engine is a singleton, so the switch is undone here for the tests that follow.
    QuorDBSyncManager::instance().setOnline(true);
}

// Three local rows meet a server that lists nothing. STALE was synced as 70 and is no longer
// listed, so it goes. OFFLINE never had a remote id, so its absence from the list proves nothing.
// FLYING was synced as 71 but holds a request payload, so local work on it is still under way. The
// last two must stay, or the user loses unsent changes.
void TestTemplateService::emptyServerRemovesStaleSyncedTemplates()
{
    const QString stale = localTemplate(QStringLiteral("STALE"));
    QVERIFY(markSynced(kTemplates, stale, 70));
    const QString offline = localTemplate(QStringLiteral("OFFLINE"));
    const QString flying = localTemplate(QStringLiteral("FLYING"));
    QVERIFY(markSynced(kTemplates, flying, 71));
    QVERIFY(setRegistry(kTemplates, flying, QStringLiteral("request_payload = '{}'")));
    // An empty list is a valid, complete answer, unlike a failed request, and so it does lead to
    // the clean-up.
    m_scripted.setHandler([](const RecordedRequest& request) {
        return isTemplateList(request) ? requestedPage(request, QJsonArray{}) : healthy();
    });
    Done done;
    TemplateService::instance().refreshTemplates(done.callback());
    QVERIFY(done.wait());
    QVERIFY(done.ok);
    QVERIFY(!rowExists(kTemplates, stale));
    QVERIFY(rowExists(kTemplates, offline));
    QVERIFY(rowExists(kTemplates, flying));
}

// Template 1 is in order and template 2 is marked deleted. One such entry fails the whole read,
// and the row count of 0 shows that the good template of the same page is not kept either.
void TestTemplateService::deletedTemplateFailsTheRead()
{
    m_scripted.setHandler(answerOnly(isTemplateList, [](const RecordedRequest& request) {
        return requestedPage(request, QJsonArray{serverTemplate(1, kOwner, "OK"), serverTemplate(2, kOwner, "DEL", true)});
    }));
    Done done;
    TemplateService::instance().refreshTemplates(done.callback());
    QVERIFY(done.wait());
    QVERIFY(!done.ok);
    QCOMPARE(cachefixture::rowCount(kTemplates), 0);
}

void TestTemplateService::secondRefreshJoinsTheRunningRead()
{
    int asked = 0;
    // The single template fits on one page, so one read costs one list request. Had the second
    // refresh begun a read of its own, the count would be 2.
    m_scripted.setHandler(answerOnly(isTemplateList, [&asked](const RecordedRequest& request) {
        ++asked;
        return requestedPage(request, QJsonArray{serverTemplate(5, kOwner, "J")});
    }));
    Done first;
    Done second;
    TemplateService::instance().refreshTemplates(first.callback());
    TemplateService::instance().refreshTemplates(second.callback());
    // Joining must not swallow a caller: both callbacks are answered, though only one read ran.
    QVERIFY(first.wait() && second.wait());
    QVERIFY(first.ok && second.ok);
    QCOMPARE(asked, 1);
    QCOMPARE(cachefixture::rowCount(kTemplates), 1);
}

void TestTemplateService::fullReadAgainstTheLocalServer()
{
    useStandIn();
    // The server assigns the account's id, so it is asked for. The cache must be opened for this
    // same id, or the templates created below would count as another user's.
    const qint64 uid = dataOf(call(RestApi::getUserProfile())).value(QStringLiteral("id")).toInteger();
    QVERIFY(uid > 0);
    for (const char* code : {"SRV-1", "SRV-2", "SRV-3"})
        QVERIFY(!dataOf(call(RestApi::createTemplate(QStringLiteral("MGD"), QString::fromLatin1(code),
                                                     QStringLiteral("text"))))
                     .isEmpty());
    // The cache is opened empty after the server got its templates, so the three rows counted at
    // the end can only have come through the read.
    startCache(m_server.baseUrl(), uid);
    const QString stale = localTemplate(QStringLiteral("GONE"), uid);
    // The server does not list 999, which makes this row the one that the clean-up has to remove.
    QVERIFY(markSynced(kTemplates, stale, 999));

    Done done;
    // Three templates at a page size of 2 need two pages, with 2 and 1 entries. The total of 3
    // below therefore shows that the read went on past its first page.
    TemplateService::instance().startTemplatesRead(1, 2, done.callback());
    QVERIFY(done.wait());
    QVERIFY(done.ok);
    QList<TemplateEntity> rows;
    int total = 0;
    QVERIFY(TemplateService::instance().searchPage(0, 10, QStringLiteral("code"), QStringLiteral("asc"), QString(),
                                                   rows, total));
    QCOMPARE(total, 3);
    QCOMPARE(rows.at(0).code(), QStringLiteral("SRV-1"));
    QVERIFY(!rowExists(kTemplates, stale));
}

// The server already holds DUP, but the fresh cache does not know it, so the local write succeeds
// and the clash appears only when the engine pushes. The engine then sends the template as DUP_2,
// and the local row must take the same code, or the two sides would differ.
void TestTemplateService::refusedCodeReachesTheServerRenamedThroughTheEngine()
{
    useStandIn();
    const qint64 uid = dataOf(call(RestApi::getUserProfile())).value(QStringLiteral("id")).toInteger();
    QVERIFY(!dataOf(call(RestApi::createTemplate(QStringLiteral("MGD"), QStringLiteral("DUP"), QStringLiteral("s"))))
                 .isEmpty());
    startCache(m_server.baseUrl(), uid);
    TemplateEntity t;
    t.setType(QStringLiteral("MGD"));
    t.setCode(QStringLiteral("DUP"));
    t.setDescription(QStringLiteral("mine"));
    QVERIFY(TemplateService::instance().createTemplate(t));
    QuorDBSyncManager::instance().triggerProcess();
    // The push runs in the background and includes a refusal and a second attempt, hence the
    // generous time limit.
    QVERIFY(QTest::qWaitFor(
        [&] { return SyncRegistryStore::instance().syncStatus(kTemplates, t.id()) == QLatin1String("synced"); },
        30000));
    QCOMPARE(TemplateService::instance().findById(t.id()).code(), QStringLiteral("DUP_2"));
    // The filter "DUP" also returns DUP_2, so this one request shows both that the older template
    // is untouched and that the new one arrived.
    const QJsonArray onServer =
        dataOf(call(RestApi::listTemplates(1, 10, QString(), QString(), QStringLiteral("DUP"))))
            .value("items")
            .toArray();
    QStringList codes;
    for (const QJsonValue& item : onServer)
        codes << item.toObject().value("diagCode").toString();
    // Sorted so that the check does not depend on the server's order.
    codes.sort();
    QCOMPARE(codes, (QStringList{"DUP", "DUP_2"}));
}

void TestTemplateService::longTypeReachesTheServerThroughTheEngine()
{
    // The template editor sets no limit on its inputs, so the server takes
    // any length: a long type and text are not refused at push time.
    useStandIn();
    const qint64 uid = dataOf(call(RestApi::getUserProfile())).value(QStringLiteral("id")).toInteger();
    startCache(m_server.baseUrl(), uid);
    TemplateEntity t;
    t.setType(QString(5000, QLatin1Char('T')));
    t.setCode(QStringLiteral("LONGTYPE"));
    t.setDescription(QString(30000, QLatin1Char('d')));
    QVERIFY(TemplateService::instance().createTemplate(t));
    QuorDBSyncManager::instance().triggerProcess();
    // Waits for either outcome. A refused push then ends the wait at once, and the comparison
    // below reports "error" instead of a bare timeout.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QString state = SyncRegistryStore::instance().syncStatus(kTemplates, t.id());
            return state == QLatin1String("synced") || state == QLatin1String("error");
        },
        30000));
    QCOMPARE(SyncRegistryStore::instance().syncStatus(kTemplates, t.id()), QStringLiteral("synced"));
    const QJsonArray onServer =
        dataOf(call(RestApi::listTemplates(1, 10, QString(), QString(), QStringLiteral("LONGTYPE"))))
            .value("items")
            .toArray();
    QCOMPARE(onServer.size(), 1);
    QCOMPARE(onServer.first().toObject().value("diagnosticType").toString(), t.type());
    QCOMPARE(onServer.first().toObject().value("diagnosistemp").toString().size(), 30000);
}

// The page's ids and the saved rows differ on purpose: ids reports 8 and 9, everything the server
// listed, while only 9, the user's own, is stored. The stored row carries the 77 passed to
// pullTemplates as its sync_batch_id.
void TestTemplateService::scanPageSkipsOtherUsers()
{
    m_scripted.setHandler(answerOnly(isTemplateList, [](const RecordedRequest& request) {
        return requestedPage(request,
                             QJsonArray{serverTemplate(8, kOwner + 1, "THEIRS"), serverTemplate(9, kOwner, "MINE")});
    }));
    RemoteScanPage answer;
    int calls = 0;
    TemplateService::instance().pullTemplates(1, 100, 77, [&](const RemoteScanPage& page) {
        ++calls;
        answer = page;
    });
    // The callback arrives through the event loop, so the test waits for it before it reads the
    // answer.
    QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 15000));
    QVERIFY(answer.valid);
    QCOMPARE(answer.ids, (QList<qint64>{8, 9}));
    QCOMPARE(cachefixture::rowCount(kTemplates), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM templates WHERE code = 'MINE' AND sync_batch_id = 77")), 1);
}

void TestTemplateService::rowsOfAReadAfterTheClockWentBackOutliveTheScan()
{
    // The background scan began a cycle while the clock ran an hour ahead;
    // then the clock was set right. A template read now is newer than that
    // cycle: the scan's clean-up must not purge what it delivered.
    const qint64 anHourAhead = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
    BackgroundScanState cycle;
    // The cache is fresh, so this begins a new cycle, with a start no earlier than the time passed
    // in.
    QVERIFY(BackgroundScanStore::instance().beginOrResume(QStringLiteral("scope"), anHourAhead, 60000, cycle));
    QVERIFY(cycle.startedAt >= anHourAhead);

    m_scripted.setHandler(answerOnly(isTemplateList, [](const RecordedRequest& request) {
        return requestedPage(request, QJsonArray{serverTemplate(61, kOwner, "NEWER")});
    }));
    Done done;
    TemplateService::instance().refreshTemplates(done.callback());
    QVERIFY(done.wait());
    QVERIFY(done.ok);
    // The row was created by the read under a local id of its own; the registry leads from remote
    // id 61 to it.
    const QString local = SyncRegistryStore::instance().localIdForRemote(kTemplates, 61);
    QVERIFY(!local.isEmpty());
    // The stamp cannot be the plain clock time: that would lie about 3,600,000 ms below the
    // cycle's start, and the purge would take the row for one the scan had missed. It has to come
    // out above startedAt whatever the clock says.
    QVERIFY(cachefixture::scalar(QStringLiteral("SELECT sync_batch_id FROM templates WHERE id = :id"),
                                 {{QStringLiteral("id"), local}})
                .toLongLong()
            > cycle.startedAt);

    // Runs the clean-up directly with the cycle's start as its limit, as a scan of that cycle
    // would end.
    QVERIFY(TemplateDao::instance().purgeMissingFromPull(cycle.startedAt, kOwner));
    QVERIFY(rowExists(kTemplates, local));
}

TESSARA_TEST_MAIN(TestTemplateService)
#include "test_template_service.moc"
