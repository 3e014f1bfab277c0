// The two favourite data sources over the real favourites service on a
// real cache and the real sync engine, against a scripted loopback server.

#include "services/ServiceTestBed.h"
#include "database/ClinicalFixture.h"

#include "app/GlobalConfig.h"
#include "modules/favorite/FavoriteListServiceDataSource.h"
#include "modules/favorite/FavoriteServiceDataSource.h"
#include "services/FavoriteService.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/ClinicalFocusedPulls.h"
#include "sync/QuorDBSyncManager.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QTcpServer>

#include <memory>

using namespace clinicalfixture;
using namespace servicefixture;
using quordb::QuorDBSyncManager;
using tessara::test::openFreshCache;
using tessara::test::setCurrentUser;

namespace {

// The text reported for a refused write. Tests compare it exactly, so it has to change together
// with the message in the service code.
const QString kUnavailable = QStringLiteral("Favorite operation is unavailable");

// Used both to pick the requests the scripted server answers and to count them afterwards, so the
// two cannot drift apart.
bool isFavouriteList(const RecordedRequest& request)
{
    return request.method == "GET" && request.path() == QLatin1String("/api/v1/favorites");
}

// Writes through the DAO with an explicit owner, which lets a test plant a favourite of another
// user. Returns the new id, or an empty string if the write failed.
QString favouriteOf(const QString& examId, qint64 owner, const QString& title = QStringLiteral("T"))
{
    FavoriteEntity favorite;
    favorite.setExamId(examId);
    favorite.setTitle(title);
    favorite.setCreateById(owner);
    return FavoriteDao::instance().createWithSync(favorite) ? favorite.id() : QString();
}

QStringList titles(const QList<FavoriteEntity>& favorites)
{
    QStringList list;
    for (const FavoriteEntity& favorite : favorites)
        list << favorite.title();
    // Sorted so that comparisons do not depend on the order in which the favourites were
    // delivered.
    list.sort();
    return list;
}

// A loopback address where nothing listens.
QString deadBaseUrl()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return QString();
    // Listening without a port lets the system pick a free one. Closing the probe then leaves an
    // address on which connections are refused at once instead of timing out.
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

int favouriteListRequests(const tessara::test::ScriptedHttpServer& server)
{
    int n = 0;
    for (const RecordedRequest& request : server.requests())
        n += isFavouriteList(request) ? 1 : 0;
    return n;
}

}  // namespace

// The test bed supplies the servers and the cache. For each test init() signs in kOwner, opens a
// fresh cache and lets the scripted server answer the favourites list with an empty page, so the
// favourites a test finds are those it wrote itself.
class TestFavoriteDataSources : public QObject, private ServiceTestBed
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startServers();
        // A short poll interval lets changesReachTheSubscriber() see a local write well within its
        // five seconds.
        quordb::ClinicalChangeObserver::setPollInterval(100);
    }
    void cleanupTestCase() { stopServers(); }
    void init()
    {
        // Offscreen, the application never reports itself active.
        quordb::ClinicalFocusedPulls::instance().setApplicationActive(true);
        setCurrentUser(m_server.adminAccount(), kOwner);
        useScripted();
        // Drops what the previous test recorded, so request counts start from zero. The handler is
        // installed before the cache is opened, so it is ready for requests that follow the
        // opening.
        m_scripted.clearRequests();
        m_scripted.setHandler(answerOnly(isFavouriteList, [](const RecordedRequest& request) {
            return requestedPage(request, QJsonArray());
        }));
        QVERIFY(openFreshCache(m_scripted.baseUrl(), m_dataVersion));
    }
    void cleanup() { endTest(); }

    void castsToTheExamInterface();
    void emptyExamIdGivesAnEmptyEntityWithoutAQuery();
    void anotherUsersFavouriteIsNotMine();
    void addForAnExamOfAnotherPatient();
    void writesMapToResults();
    void nobodySignedInFailsTheLocalRead();
    void unreachableServerStillAnswersWithTheLocalList();
    void requestPull();
    void changesReachTheSubscriber();
};

void TestFavoriteDataSources::castsToTheExamInterface()
{
    QObject parent;
    auto* source = new FavoriteServiceDataSource(&parent);
    QObject* object = source;
    // The cast starts from a plain QObject pointer, so it succeeds through the meta-object
    // information and not through the static type.
    QCOMPARE(qobject_cast<FavoriteDataSource*>(object), static_cast<FavoriteDataSource*>(source));
    QVERIFY(object->inherits("FavoriteDataSource") || qobject_cast<FavoriteDataSource*>(object));
}

void TestFavoriteDataSources::emptyExamIdGivesAnEmptyEntityWithoutAQuery()
{
    // With the cache closed every query complains in the log; the empty id
    // must not get that far.
    FavoriteServiceDataSource source;
    cachefixture::db().close();
    {
        // The control run: a lookup with a real id on the closed cache has to log something.
        // Otherwise the silent log for the empty id would not show that the query was skipped.
        tessara::test::LogCapture control;
        QVERIFY(source.findFavoriteByExam(QStringLiteral("some-exam")).id().isEmpty());
        QVERIFY2(!control.at(QtWarningMsg).isEmpty() || !control.at(QtCriticalMsg).isEmpty(),
                 "a query on the closed cache is expected to complain");
    }
    tessara::test::LogCapture log;
    QVERIFY(source.findFavoriteByExam(QString()).id().isEmpty());
    QVERIFY2(log.messages().isEmpty(), qPrintable(log.lines().join('\n')));
}

void TestFavoriteDataSources::anotherUsersFavouriteIsNotMine()
{
    const QString patient = createPatient(QStringLiteral("F-1"));
    const QString theirs = createExam(patient);
    const QString mine = createExam(patient);
    // kOwner + 1 stands for a different user. The exam belongs to the same patient as the other
    // one, so the owner is the sole reason for the lookup to miss it.
    QVERIFY(!favouriteOf(theirs, kOwner + 1).isEmpty());
    const QString own = favouriteOf(mine, kOwner);
    FavoriteServiceDataSource source;
    QVERIFY(source.findFavoriteByExam(theirs).id().isEmpty());
    QCOMPARE(source.findFavoriteByExam(mine).id(), own);
}

void TestFavoriteDataSources::addForAnExamOfAnotherPatient()
{
    const QString owner = createPatient(QStringLiteral("F-2"));
    const QString other = createPatient(QStringLiteral("F-3"));
    const QString exam = createExam(owner);
    FavoriteServiceDataSource source;
    // The exam belongs to one patient and the call names another. The pair is checked before
    // anything is stored, and this data source reports the refusal as plain false.
    QVERIFY(!source.addFavorite(exam, other, QStringLiteral("T"), QStringLiteral("d")));
    FavoriteListServiceDataSource list;
    int calls = 0;
    UseCaseResult<UseCaseVoid> answer;
    list.addFavorite(exam, other, QStringLiteral("T"), QStringLiteral("d"), [&](UseCaseResult<UseCaseVoid> result) {
        ++calls;
        answer = result;
    });
    // The callback has already run, exactly once, when addFavorite() returns; writes are answered
    // without an event loop.
    QCOMPARE(calls, 1);
    QVERIFY(!answer.success);
    QCOMPARE(answer.errorMessage, kUnavailable);
    // Covers both refused attempts above. The same exam with its own patient is accepted below, so
    // the mismatch was what stopped them.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM favorites")), 0);

    QVERIFY(source.addFavorite(exam, owner, QStringLiteral("T"), QStringLiteral("d")));
    QVERIFY(!source.findFavoriteByExam(exam).id().isEmpty());
}

void TestFavoriteDataSources::writesMapToResults()
{
    const QString patient = createPatient(QStringLiteral("F-4"));
    const QString exam = createExam(patient);
    const QString theirsExam = createExam(patient);
    const QString theirs = favouriteOf(theirsExam, kOwner + 1);
    FavoriteListServiceDataSource list;
    QStringList outcomes;
    // Collects answers in call order. Since the callbacks run within the calls, the list is
    // complete without waiting.
    auto note = [&](UseCaseResult<UseCaseVoid> result) { outcomes << (result.success ? "ok" : result.errorMessage); };
    list.addFavorite(exam, patient, QStringLiteral("Mine"), QStringLiteral("d"), note);
    // Relies on the add having finished already; the update needs the favourite's id, while
    // removal goes by exam id.
    const QString mine = FavoriteDao::instance().findByExamAndOwner(exam).id();
    list.updateFavorite(mine, QStringLiteral("changed"), note);
    list.updateFavorite(theirs, QStringLiteral("not yours"), note);
    list.removeFavorite(exam, note);
    list.addFavorite(exam, patient, QStringLiteral("Again"), QString(), {});  // an empty callback is not called
    // Five calls but four entries, as the last add had no callback. The third entry is the refused
    // update of the other user's favourite.
    QCOMPARE(outcomes, (QStringList{"ok", "ok", kUnavailable, "ok"}));
    QCOMPARE(FavoriteDao::instance().findByExamAndOwner(exam).title(), QStringLiteral("Again"));
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM favorites WHERE description = 'not yours'")) == 0);

    FavoriteServiceDataSource source;
    QVERIFY(source.removeFavorite(exam));
    QVERIFY(source.findFavoriteByExam(exam).id().isEmpty());
}

void TestFavoriteDataSources::nobodySignedInFailsTheLocalRead()
{
    const QString patient = createPatient(QStringLiteral("F-5"));
    // The favourite exists, so the failure below comes from the missing user and not from an empty
    // table.
    QVERIFY(!favouriteOf(createExam(patient), kOwner).isEmpty());
    GlobalConfig::instance().setCurrentUserAccount(UserAccount());
    FavoriteListServiceDataSource list;
    int calls = 0;
    UseCaseResult<QList<FavoriteEntity>> answer;
    list.loadLocalFavorites(QString(), [&](UseCaseResult<QList<FavoriteEntity>> result) {
        ++calls;
        answer = result;
    });
    QCOMPARE(calls, 1);
    QVERIFY(!answer.success);
    QCOMPARE(answer.errorMessage, QStringLiteral("Failed to read favorites"));
    QVERIFY(answer.value.isEmpty());

    // Signing in again makes the favourite readable without writing it anew: the failed read left
    // the cache as it was.
    setCurrentUser(m_server.adminAccount(), kOwner);
    list.loadLocalFavorites(QString(), [&](UseCaseResult<QList<FavoriteEntity>> result) { answer = result; });
    QVERIFY(answer.success);
    QCOMPARE(answer.value.size(), 1);
}

void TestFavoriteDataSources::unreachableServerStillAnswersWithTheLocalList()
{
    const QString patient = createPatient(QStringLiteral("F-6"));
    QVERIFY(!favouriteOf(createExam(patient), kOwner, QStringLiteral("Local")).isEmpty());
    const QString dead = deadBaseUrl();
    QVERIFY(!dead.isEmpty());
    useServer(dead);
    // Remote reads must be allowed here. Otherwise the data source could skip the server, and the
    // test would not exercise the fallback after a failed connection.
    QVERIFY(QuorDBSyncManager::instance().remoteReadsAllowed());

    FavoriteListServiceDataSource list;
    int calls = 0;
    UseCaseResult<QList<FavoriteEntity>> answer;
    list.fetchRemoteFavorites(QString(), [&](UseCaseResult<QList<FavoriteEntity>> result) {
        ++calls;
        answer = result;
    });
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 15000);
    // A failed connection is not passed on as an error: the caller gets success together with the
    // cached favourites.
    QVERIFY(answer.success);
    QCOMPARE(titles(answer.value), QStringList{"Local"});

    FavoriteServiceDataSource source;
    QList<FavoriteEntity> delivered;
    // This callback carries no success value, so a separate flag tells an answer that has arrived
    // from one still pending.
    bool arrived = false;
    source.fetchFavorites([&](const QList<FavoriteEntity>& favorites) {
        delivered = favorites;
        arrived = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(arrived, 15000);
    QCOMPARE(titles(delivered), QStringList{"Local"});
}

void TestFavoriteDataSources::requestPull()
{
    FavoriteListServiceDataSource list;
    // A pull needs an owner; null is refused. The short wait afterwards gives a request sent by
    // mistake time to show up in the count.
    QVERIFY(!list.requestPull(nullptr, true));
    QTest::qWait(200);
    QCOMPARE(favouriteListRequests(m_scripted), 0);

    QObject owner;
    QVERIFY(list.requestPull(&owner, true));
    QCOMPARE(favouriteListRequests(m_scripted), 0);  // true at once, before anything is pulled
    QTRY_VERIFY_WITH_TIMEOUT(favouriteListRequests(m_scripted) > 0, 15000);
    // Several list requests may have been recorded, so it is enough that one of them asked for
    // pages of 100.
    bool limit100 = false;
    for (const RecordedRequest& request : m_scripted.requests())
        if (isFavouriteList(request))
            limit100 = limit100 || request.query().queryItemValue(QStringLiteral("limit")) == QLatin1String("100");
    QVERIFY(limit100);
}

void TestFavoriteDataSources::changesReachTheSubscriber()
{
    FavoriteListServiceDataSource list;
    QObject owner;
    int calls = 0;
    // The handler receives a completion function and has to call it; true reports the change as
    // dealt with.
    list.subscribeChanges(&owner, [&](std::function<void(bool)> done) {
        ++calls;
        done(true);
    });
    QTRY_VERIFY(calls > 0);  // the first delivery after subscribing
    // Taken after the first delivery, which comes without any write, so a higher count below
    // stands for a further delivery.
    const int before = calls;
    const QString patient = createPatient(QStringLiteral("F-7"));
    QVERIFY(!favouriteOf(createExam(patient), kOwner).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(calls > before, 5000);
}

TESSARA_TEST_MAIN(TestFavoriteDataSources)
#include "test_favorite_data_sources.moc"
