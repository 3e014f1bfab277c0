// The favourites module on a real cache and the real sync engine: the use
// cases over the list data source, the coordinator and store, the window
// with its rows and description editor, and the module host with its event
// bridge (offscreen, with the dialogs' own event loops), against a scripted
// loopback server and, for the open payload after a push, the stand-in.

#include "services/ServiceTestBed.h"
#include "database/ClinicalFixture.h"

#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "database/FavoriteDao.h"
#include "modules/favorite/FavoriteCoordinator.h"
#include "modules/favorite/FavoriteItemWidget.h"
#include "modules/favorite/FavoriteLegacyEventBridge.h"
#include "modules/favorite/FavoriteListServiceDataSource.h"
#include "modules/favorite/FavoriteModifyWidget.h"
#include "modules/favorite/FavoriteModuleHost.h"
#include "modules/favorite/FavoriteStore.h"
#include "modules/favorite/FavoriteWidget.h"
#include "modules/favorite/ServiceFavoriteUseCases.h"
#include "network/RestApi.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/ClinicalFocusedPulls.h"
#include "sync/QuorDBSyncManager.h"
#include "sync/SyncIdentityResolver.h"

#include "support/EventRecorder.h"
#include "support/LogCapture.h"
#include "support/MessageBoxScript.h"
#include "support/ModalWatch.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

using namespace clinicalfixture;
using namespace servicefixture;
using quordb::QuorDBSyncManager;
using tessara::test::EventRecorder;
using tessara::test::MessageBoxScript;
using tessara::test::dropModalWatches;
using tessara::test::whenModal;
using tessara::test::openFreshCache;
using tessara::test::setCurrentUser;

namespace {

// Looked for in failure signals, in message boxes and in the log, so it must match the module's
// text exactly.
const QString kUnavailable = QStringLiteral("Favorite operation is unavailable");

bool isFavouriteList(const RecordedRequest& request)
{
    return request.method == "GET" && request.path() == QLatin1String("/api/v1/favorites");
}

// Counts what was recorded since the last clearRequests(), so a test can clear the record and then
// count its own pulls.
int favouriteListRequests(const tessara::test::ScriptedHttpServer& server)
{
    int n = 0;
    for (const RecordedRequest& request : server.requests())
        n += isFavouriteList(request) ? 1 : 0;
    return n;
}

// A favourite of the signed-in user for a new exam; its entity as stored.
FavoriteEntity makeFavourite(const QString& title, const QString& description = QString(),
                             const QString& createdAt = QString())
{
    // The patient is derived from the title, so favourites with different titles belong to
    // different patients and exams.
    const QString patient = createPatient(QStringLiteral("P-") + title);
    const QString exam = createExam(patient);
    FavoriteEntity favorite;
    favorite.setExamId(exam);
    favorite.setTitle(title);
    favorite.setDescription(description);
    favorite.setCreateById(kOwner);
    if (!createdAt.isEmpty())
        favorite.setCreatedAt(createdAt);
    // A failed write gives a blank entity. Callers check for an empty id before relying on the
    // favourite.
    if (!FavoriteDao::instance().createWithSync(favorite))
        return FavoriteEntity();
    return favorite;
}

QStringList shownTitles(const FavoriteWidget* window)
{
    QStringList titles;
    for (int row = 0; row < window->listWidget()->count(); ++row) {
        auto* item = qobject_cast<FavoriteItemWidget*>(
            window->listWidget()->itemWidget(window->listWidget()->item(row)));
        titles << (item ? item->titleLabel()->text() : QStringLiteral("<none>"));
    }
    return titles;
}

// The loads a store saw start: the keyword each started with.
struct LoadLog
{
    explicit LoadLog(FavoriteStore* store)
    {
        // Notes the keyword at the moment the store turns to loading, which works because the
        // keyword is stored before the state changes. The context object ends the connection
        // together with the log, so the captured pointer is not used afterwards.
        QObject::connect(store, &FavoriteStore::listStateChanged, &context, [this, store]() {
            if (store->isLoading())
                keywords << store->searchKeyword();
        });
    }
    QObject context;
    QStringList keywords;
};

// Use cases over the real data source that count the calls, can hold the
// list answers back and can refuse the pull.
class CountingUseCases : public ServiceFavoriteUseCases
{
public:
    using ServiceFavoriteUseCases::ServiceFavoriteUseCases;

    void fetchRemoteFavorites(const QString& keyword, ListCallback callback) override
    {
        // Counted on entry, before the call may be held back, so a test can tell a read that was
        // requested from one that was answered.
        ++remoteReads;
        deliver([this, keyword, callback]() { ServiceFavoriteUseCases::fetchRemoteFavorites(keyword, callback); });
    }
    void listLocalFavorites(const QString& keyword, ListCallback callback) override
    {
        ++localReads;
        deliver([this, keyword, callback]() { ServiceFavoriteUseCases::listLocalFavorites(keyword, callback); });
    }
    bool requestFavoritePull(QObject* owner, bool force) override
    {
        ++pulls;
        // A refused pull is counted too but does not reach the real data source, so no request
        // goes out.
        return refusePull ? false : ServiceFavoriteUseCases::requestFavoritePull(owner, force);
    }
    void subscribeFavoriteChanges(QObject* owner, ChangeHandler handler) override
    {
        // Keeps a copy for the test before the handler is moved on to the real subscription; the
        // other way round the copy would be empty.
        changeHandler = handler;
        ServiceFavoriteUseCases::subscribeFavoriteChanges(owner, std::move(handler));
    }
    void releaseAll()
    {
        // Works on a copy of the queue, because an answer may start another read, which would
        // append to the list being walked. Such new steps wait for the next release.
        const QList<std::function<void()>> pending = held;
        held.clear();
        for (const auto& step : pending)
            step();
    }

    // While true, the list reads are queued and the coordinator stays busy. Pull requests are not
    // affected.
    bool hold = false;
    bool refusePull = false;
    int remoteReads = 0;
    int localReads = 0;
    int pulls = 0;
    QList<std::function<void()>> held;
    ChangeHandler changeHandler;

private:
    // The step carries its keyword and callback by value, so it can run long after the call that
    // made it. It also holds a pointer to this object, which must still exist at release.
    void deliver(std::function<void()> step)
    {
        if (hold)
            held.append(std::move(step));
        else
            step();
    }
};

// Runs `step` once the modal window of the host is up, then closes it if
// the step left it open.
void whileWindowOpen(FavoriteModuleHost& host, const std::function<void(FavoriteWidget*)>& step)
{
    // openFavoriteList() blocks in the window's own event loop, so the step is queued beforehand
    // and runs inside that loop. A failed check within the step returns from the step alone; the
    // close below still ends the loop, and the test does not hang.
    QTimer::singleShot(0, &host, [&host, step]() {
        FavoriteWidget* window = host.window();
        QVERIFY(window);
        step(window);
        // Asks the host again, since the step may have closed the window itself, as a double click
        // on a row does.
        if (host.window())
            host.window()->close();
    });
    host.openFavoriteList();
    // No event loop runs at this level, so objects waiting in deleteLater() would stay alive.
    // Delivering their events lets the caller check that the window is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs `step` on the description editor once it is up; `step` closes it.
void onEditor(std::function<void(FavoriteModifyWidget*)> step)
{
    // Must be called before the click that opens the editor, as that click does not return until
    // the editor is closed.
    whenModal<FavoriteModifyWidget>(std::move(step));
}

void selectRow(FavoriteWidget* window, int row)
{
    window->listWidget()->setCurrentRow(row);
}

}  // namespace

// The tests work at three levels: the coordinator and store over CountingUseCases, the widgets
// alone with entities that are never saved, and FavoriteModuleHost with everything joined up. Each
// test gets a signed-in kOwner, a fresh cache and a scripted server whose favourites list is
// empty. Anything modal has to be prepared first, through whileWindowOpen(), onEditor() or
// MessageBoxScript, because the call that opens it blocks.
class TestFavoriteModule : public QObject, private ServiceTestBed
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startServers();
        quordb::ClinicalChangeObserver::setPollInterval(50);
        QVERIFY(m_logDir.isValid());
        // The user log is set up once for the whole class, and
        // descriptionUpdateIsLoggedBeforeCompletion() reads its file back.
        QVERIFY(utils::UserLogManager::instance().initialize(m_logDir.path(), 1 << 20, 30));
    }
    void cleanupTestCase() { stopServers(); }
    void init()
    {
        // Offscreen the application does not report itself active, and the forced loads below
        // depend on focused pulls being carried out.
        quordb::ClinicalFocusedPulls::instance().setApplicationActive(true);
        setCurrentUser(m_server.adminAccount(), kOwner);
        useScripted();
        m_scripted.clearRequests();
        m_scripted.setHandler(answerOnly(isFavouriteList, [](const RecordedRequest& request) {
            return requestedPage(request, QJsonArray());
        }));
        QVERIFY(openFreshCache(m_scripted.baseUrl(), m_dataVersion));
    }
    void cleanup()
    {
        // A test that failed half way may leave a watch or a box hook behind. Both are dropped
        // before the common clean-up, so they cannot act on dialogs of the next test.
        dropModalWatches();
        CommonMessageBox::setShownHook(nullptr);
        endTest();
    }

    void loadWhileBusyIsIgnored();
    void forcedLoadReadsRemoteOnlyWhenThePullIsRefused_data();
    void forcedLoadReadsRemoteOnlyWhenThePullIsRefused();
    void reloadClearsTheKeyword();
    void changeNotificationFollowsTheLoadState();
    void withoutDataSourceEverythingFails();
    void mutationsReloadWithTheWindowsSearchText_data();
    void mutationsReloadWithTheWindowsSearchText();
    void mutationsWithTheWindowClosedLoadOnceWithTheStoredKeyword();
    void descriptionUpdateIsLoggedBeforeCompletion();
    void addDoesNotReload();
    void doubleClickClosesThenPostsTheOpenEvent();
    void openPayloadOfUnknownExam();
    void openPayloadCarriesTheServersIdsAfterThePush();
    void reloadEvents_data();
    void reloadEvents();
    void addAndRemoveEvents();
    void bridgeRemovesItsListeners();
    void windowSortsNewestFirst();
    void rowShowsOneLine_data();
    void rowShowsOneLine();
    void editAndDeleteFollowTheSelection();
    void rejectedRemovalEmitsNothing();
    void confirmedRemovalRemovesTheFavourite();
    void searchRunsOnReturnOnly();
    void openingWhileOpenRaisesAndLoadsNothing();
    void editorKeepsMarkupAsPlainText();
    void unchangedEditorCloseSendsNothing();
    void failuresAreShownOverTheWindowAndLogged();
    void failuresWithTheWindowClosedAreShownToo();
    void backgroundReloadFailureIsOnlyLogged();

private:
    QTemporaryDir m_logDir;
};

void TestFavoriteModule::loadWhileBusyIsIgnored()
{
    QVERIFY(!makeFavourite(QStringLiteral("One")).id().isEmpty());
    FavoriteListServiceDataSource source;
    FavoriteStore store;
    CountingUseCases useCases(&source);
    FavoriteCoordinator coordinator(&store, &useCases);
    // Set before the load, so the answer is held back and the coordinator stays busy for as long
    // as the test needs.
    useCases.hold = true;
    coordinator.loadFavorites(false, QStringLiteral("On"));
    QVERIFY(coordinator.isBusy());
    QVERIFY(store.isLoading());

    // Attached after the first load has started, so they record just what the second call causes.
    QSignalSpy keyword(&store, &FavoriteStore::searchKeywordChanged);
    QSignalSpy state(&store, &FavoriteStore::listStateChanged);
    QSignalSpy list(&store, &FavoriteStore::favoritesChanged);
    coordinator.loadFavorites(false, QStringLiteral("Other"));
    QCOMPARE(store.searchKeyword(), QStringLiteral("On"));
    // Adding the counts checks all three signals at once: a load refused as busy leaves the
    // keyword, the state and the list alone.
    QCOMPARE(keyword.count() + state.count() + list.count(), 0);
    QCOMPARE(useCases.localReads, 1);

    // The held read now completes within this call. Its keyword "On" matches "One", which shows
    // that the first load's keyword was used.
    useCases.releaseAll();
    QVERIFY(!coordinator.isBusy());
    QVERIFY(!store.isLoading());
    QCOMPARE(store.favorites().size(), 1);
    QCOMPARE(store.favorites().first().title(), QStringLiteral("One"));
}

void TestFavoriteModule::forcedLoadReadsRemoteOnlyWhenThePullIsRefused_data()
{
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("remote");
    QTest::addColumn<int>("local");
    // A forced load first asks for a pull. If that is refused, the list is read from the server;
    // if it is queued, the cache is shown and the pull runs in the background. An unforced load
    // asks for no pull and reads the cache.
    QTest::newRow("forced, pull refused") << true << true << 1 << 0;
    QTest::newRow("forced, pull queued") << true << false << 0 << 1;
    QTest::newRow("not forced") << false << false << 0 << 1;
}

void TestFavoriteModule::forcedLoadReadsRemoteOnlyWhenThePullIsRefused()
{
    QFETCH(bool, force);
    QFETCH(bool, refuse);
    QFETCH(int, remote);
    QFETCH(int, local);
    QVERIFY(!makeFavourite(QStringLiteral("Cached")).id().isEmpty());
    FavoriteListServiceDataSource source;
    FavoriteStore store;
    CountingUseCases useCases(&source);
    useCases.refusePull = refuse;
    FavoriteCoordinator coordinator(&store, &useCases);
    coordinator.loadFavorites(force, QString());
    // The pull is asked for once in both forced cases, whether or not it is then refused.
    QCOMPARE(useCases.pulls, force ? 1 : 0);
    QCOMPARE(useCases.remoteReads, remote);
    QCOMPARE(useCases.localReads, local);
    // Both ways end with the list (the remote read answers later).
    QTRY_VERIFY_WITH_TIMEOUT(!coordinator.isBusy(), 15000);
    // The server's page is empty, yet the favourite written locally is listed in all three cases.
    QCOMPARE(store.favorites().size(), 1);
}

void TestFavoriteModule::reloadClearsTheKeyword()
{
    FavoriteListServiceDataSource source;
    FavoriteStore store;
    CountingUseCases useCases(&source);
    FavoriteCoordinator coordinator(&store, &useCases);
    coordinator.loadFavorites(false, QStringLiteral("kept"));
    QCOMPARE(store.searchKeyword(), QStringLiteral("kept"));
    // A refresh repeats the load with the stored keyword; without force it asks for no pull. It is
    // not turned away as busy because the local read before it has already finished.
    coordinator.refreshFavorites(false);
    QCOMPARE(store.searchKeyword(), QStringLiteral("kept"));
    QCOMPARE(useCases.pulls, 0);
    // A reload differs from a refresh in two ways: it drops the keyword, so the whole list comes
    // back, and it forces a pull.
    coordinator.reloadFavorites();
    QCOMPARE(store.searchKeyword(), QString());
    QCOMPARE(useCases.pulls, 1);
}

void TestFavoriteModule::changeNotificationFollowsTheLoadState()
{
    QVERIFY(!makeFavourite(QStringLiteral("Row")).id().isEmpty());
    FavoriteListServiceDataSource source;
    FavoriteStore store;
    CountingUseCases useCases(&source);
    FavoriteCoordinator coordinator(&store, &useCases);
    // Creating the coordinator is enough to subscribe it to changes; the test then calls its
    // handler directly to control the timing.
    QVERIFY(useCases.changeHandler);

    QList<bool> answers;
    auto done = [&answers](bool ok) { answers << ok; };
    // Nothing has been loaded yet, so there is no list to bring up to date: the change is accepted
    // with true and no read is made.
    coordinator.onFavoritesChanged(done);
    QCOMPARE(answers, QList<bool>{true});
    QCOMPARE(useCases.localReads, 0);

    useCases.hold = true;
    coordinator.loadFavorites(false, QString());
    coordinator.onFavoritesChanged(done);
    // A change that arrives during a load is answered with false and starts no second read, so the
    // local count stays at 1.
    QCOMPARE(answers, (QList<bool>{true, false}));
    QCOMPARE(useCases.localReads, 1);
    useCases.releaseAll();

    // Idle after a load: the local list is read again, the store refilled
    // without a list-state change.
    useCases.hold = false;
    QVERIFY(!makeFavourite(QStringLiteral("Second")).id().isEmpty());
    QSignalSpy state(&store, &FavoriteStore::listStateChanged);
    coordinator.onFavoritesChanged(done);
    QCOMPARE(answers, (QList<bool>{true, false, true}));
    QCOMPARE(store.favorites().size(), 2);
    // A refill after a change does not pass through the loading state. A LoadLog therefore does
    // not see it, which matters when reading the load counts in other tests.
    QCOMPARE(state.count(), 0);
}

void TestFavoriteModule::withoutDataSourceEverythingFails()
{
    FavoriteStore store;
    ServiceFavoriteUseCases useCases(nullptr);
    FavoriteCoordinator coordinator(&store, &useCases);
    QSignalSpy failed(&coordinator, &FavoriteCoordinator::favoriteOperationFailed);
    // Both operations answer at once with the same error. The load leaves it in the store as well,
    // and the coordinator must not remain busy after failing.
    coordinator.loadFavorites(true, QString());
    coordinator.removeFavorite(QStringLiteral("e"));
    QCOMPARE(failed.count(), 2);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Favorite data source unavailable"));
    QCOMPARE(store.errorMessage(), QStringLiteral("Favorite data source unavailable"));
    QVERIFY(!coordinator.isBusy());

    // Use cases gone: a load does nothing, a mutation says so.
    auto* gone = new ServiceFavoriteUseCases(nullptr);
    FavoriteCoordinator orphan(&store, gone);
    // The coordinator does not own its use cases and has to notice that they are gone before it
    // calls them.
    delete gone;
    QSignalSpy orphanFailed(&orphan, &FavoriteCoordinator::favoriteOperationFailed);
    orphan.loadFavorites(false, QStringLiteral("x"));
    // The keyword "x" was not stored: a load without use cases stops before it touches the store,
    // and it emits no failure either, as the count of 1 below shows.
    QCOMPARE(store.searchKeyword(), QString());
    orphan.updateFavoriteDescription(QStringLiteral("f"), QStringLiteral("d"));
    QCOMPARE(orphanFailed.count(), 1);
    QCOMPARE(orphanFailed.at(0).at(0).toString(), kUnavailable);
}

void TestFavoriteModule::mutationsReloadWithTheWindowsSearchText_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("remove") << true;
    QTest::newRow("description update") << false;
}

void TestFavoriteModule::mutationsReloadWithTheWindowsSearchText()
{
    QFETCH(bool, remove);
    const FavoriteEntity favorite = makeFavourite(QStringLiteral("Dry"));
    QVERIFY(!favorite.id().isEmpty());
    FavoriteModuleHost host;
    QSignalSpy completed(host.coordinator(), &FavoriteCoordinator::favoriteMutationCompleted);
    std::unique_ptr<LoadLog> loads;
    whileWindowOpen(host, [&](FavoriteWidget* window) {
        // Opening the window starts a load of its own. Waiting for it keeps it out of the log
        // created below and leaves the coordinator free to reload.
        QTRY_VERIFY(!host.coordinator()->isBusy());
        // Setting the text does not start a search, so the box now differs from the stored keyword
        // and the test can tell which of the two a reload takes.
        window->searchLineEdit()->setText(QStringLiteral("Dr"));
        loads = std::make_unique<LoadLog>(host.store());
        if (remove)
            host.coordinator()->removeFavorite(favorite.examId());
        else
            host.coordinator()->updateFavoriteDescription(favorite.id(), QStringLiteral("new"));
    });
    QCOMPARE(completed.count(), 1);
    // With the window open, one mutation leads to two loads, and both use the text in the search
    // box.
    QCOMPARE(loads->keywords, (QStringList{"Dr", "Dr"}));
}

void TestFavoriteModule::mutationsWithTheWindowClosedLoadOnceWithTheStoredKeyword()
{
    const FavoriteEntity first = makeFavourite(QStringLiteral("First"));
    const FavoriteEntity second = makeFavourite(QStringLiteral("Second"));
    FavoriteModuleHost host;
    // Neither title matches "stored", so the list is empty; the mutations still work, as they go
    // by id and not by the rows loaded.
    host.coordinator()->loadFavorites(false, QStringLiteral("stored"));
    LoadLog loads(host.store());
    host.coordinator()->removeFavorite(first.examId());
    host.coordinator()->updateFavoriteDescription(second.id(), QStringLiteral("changed"));
    // One load for each of the two mutations. With no window there is no search box to ask, so the
    // stored keyword is used again.
    QCOMPARE(loads.keywords, (QStringList{"stored", "stored"}));
    QVERIFY(FavoriteDao::instance().findByExamAndOwner(first.examId()).id().isEmpty());
    QCOMPARE(FavoriteDao::instance().findByExamAndOwner(second.examId()).description(), QStringLiteral("changed"));
}

void TestFavoriteModule::descriptionUpdateIsLoggedBeforeCompletion()
{
    const FavoriteEntity favorite = makeFavourite(QStringLiteral("Logged"));
    FavoriteModuleHost host;
    const QString file = utils::UserLogManager::instance().currentFile();
    QString logAtCompletion;
    // Sender and receiver share a thread, so this runs inside the emission. Flushing and reading
    // the file here shows what had been logged before completion was announced; if the signal
    // never came, the text would stay empty and the check below would fail.
    connect(host.coordinator(), &FavoriteCoordinator::favoriteMutationCompleted, &host, [&]() {
        utils::UserLogManager::instance().flush();
        QFile log(file);
        QVERIFY(log.open(QIODevice::ReadOnly));
        logAtCompletion = QString::fromUtf8(log.readAll());
    });
    host.coordinator()->updateFavoriteDescription(favorite.id(), QStringLiteral("x"));
    QVERIFY2(logAtCompletion.contains(QStringLiteral("Updated favorite description")), qPrintable(logAtCompletion));
}

void TestFavoriteModule::addDoesNotReload()
{
    const QString patient = createPatient(QStringLiteral("ADD"));
    const QString exam = createExam(patient);
    FavoriteModuleHost host;
    host.coordinator()->loadFavorites(false, QString());
    LoadLog loads(host.store());
    QSignalSpy completed(host.coordinator(), &FavoriteCoordinator::favoriteMutationCompleted);
    // The coordinator takes title and description first, then exam and patient, while the data
    // source starts with exam and patient. All four are strings, so the compiler will not notice a
    // mix-up.
    host.coordinator()->addFavorite(QStringLiteral("Added"), QStringLiteral("d"), exam, patient);
    QCOMPARE(completed.count(), 1);
    // An add completes without reading the list again, unlike a removal or a description update.
    // The list loaded before does not contain the new favourite until something else loads it.
    QVERIFY(loads.keywords.isEmpty());
    QCOMPARE(FavoriteDao::instance().findByExamAndOwner(exam).title(), QStringLiteral("Added"));
}

void TestFavoriteModule::doubleClickClosesThenPostsTheOpenEvent()
{
    const FavoriteEntity favorite = makeFavourite(QStringLiteral("Open"));
    const QString patient = ExamDao::instance().findById(favorite.examId()).patientId();
    FavoriteModuleHost host;
    EventRecorder recorder(QStringLiteral("EXAM_OPEN_FAVORITE"));
    QList<bool> visibleWhenPosted;
    QObject context;
    // eventQueued fires when the event is posted, before listeners get it. It therefore catches
    // the window's state at that moment, which the recorder, served later, could not.
    connect(&EventManager::instance(), &EventManager::eventQueued, &context,
            [&](const QString& name, const QVariant&) {
                if (name == QLatin1String("EXAM_OPEN_FAVORITE"))
                    visibleWhenPosted << (host.window() && host.window()->isVisible());
            });
    QPointer<FavoriteWidget> shown;
    whileWindowOpen(host, [&](FavoriteWidget* window) {
        shown = window;
        QTRY_COMPARE(window->listWidget()->count(), 1);
        QListWidget* list = window->listWidget();
        const QPoint point = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    });
    // The window closed itself on the double click and has been deleted by the time the helper
    // returns.
    QVERIFY(shown.isNull());
    // One entry, and it is false: the window was already out of the way when the event was posted,
    // so the exam does not open beneath a modal dialog.
    QCOMPARE(visibleWhenPosted, QList<bool>{false});
    QTRY_COMPARE(recorder.count(), 1);
    const QVariantMap payload = recorder.data().first().toMap();
    // A QVariantMap returns its keys sorted, so the expected names are in alphabetical order.
    QCOMPARE(payload.keys(), (QStringList{"localExamId", "localPatientId", "remoteExamId", "remotePatientId"}));
    QCOMPARE(payload.value("localExamId").toString(), favorite.examId());
    QCOMPARE(payload.value("localPatientId").toString(), patient);
    // The exam and its patient have not been given ids by the server here, and the payload says so
    // with 0.
    QCOMPARE(payload.value("remoteExamId").toLongLong(), 0);
    QCOMPARE(payload.value("remotePatientId").toLongLong(), 0);
}

void TestFavoriteModule::openPayloadOfUnknownExam()
{
    FavoriteEntity favorite;
    favorite.setExamId(QStringLiteral("no-such-exam"));
    // An exam that is not in the cache still gives a usable payload: its local id is passed
    // through, the patient is empty and both server ids are 0.
    const QVariantMap payload = buildFavoriteOpenPayload(favorite);
    QCOMPARE(payload.value("localPatientId").toString(), QString());
    QCOMPARE(payload.value("remotePatientId").toLongLong(), 0);
    QCOMPARE(payload.value("remoteExamId").toLongLong(), 0);
    QCOMPARE(payload.value("localExamId").toString(), QStringLiteral("no-such-exam"));
}

void TestFavoriteModule::openPayloadCarriesTheServersIdsAfterThePush()
{
    QuorDBSyncManager::instance().stop();
    useStandIn();
    QVERIFY(openFreshCache(m_server.baseUrl(), m_dataVersion));
    const QString patient = createPatient(QStringLiteral("PUSH-1"));
    const QString exam = createExam(patient);
    QVERIFY(!exam.isEmpty());
    // Never saved: the payload is worked out from the exam id alone.
    FavoriteEntity favorite;
    favorite.setExamId(exam);
    // The server's ids are known once the push has gone through, so the payload is built after the
    // registry lists the exam as synced.
    QVERIFY(QTest::qWaitFor(
        [&] { return SyncRegistryStore::instance().syncStatus(QStringLiteral("exams"), exam) == QLatin1String("synced"); },
        30000));
    const QVariantMap payload = buildFavoriteOpenPayload(favorite);
    const qint64 remoteExam = payload.value("remoteExamId").toLongLong();
    const qint64 remotePatient = payload.value("remotePatientId").toLongLong();
    QVERIFY(remoteExam > 0);
    QVERIFY(remotePatient > 0);
    QCOMPARE(payload.value("localPatientId").toString(), patient);
    // The stand-in knows the exam under that id, belonging to that patient.
    const QJsonObject onServer = tessara::test::dataOf(tessara::test::call(RestApi::getExam(remoteExam)));
    // Asks the server itself, so the two ids are checked as a pair and not just for being greater
    // than zero.
    QCOMPARE(onServer.value("patientId").toVariant().toLongLong(), remotePatient);
    QCOMPARE(onServer.value("diagnosis").toString(), QStringLiteral("MGD"));
}

void TestFavoriteModule::reloadEvents_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("show main") << "EVENT_SHOW_MAIN";
    QTest::newRow("favourite reload") << "EVENT_FAVORITE_RELOAD";
}

void TestFavoriteModule::reloadEvents()
{
    QFETCH(QString, event);
    FavoriteModuleHost host;
    FavoriteLegacyEventBridge bridge(&host);
    // A keyword is stored first so that its removal by the event can be seen.
    host.coordinator()->loadFavorites(false, QStringLiteral("old"));
    LoadLog loads(host.store());
    // Forgets earlier requests, so the count at the end belongs to the pull that the event sets
    // off.
    m_scripted.clearRequests();
    EventManager::instance().postEvent(event, QVariant());
    // Expects one load with an empty keyword, which is a list holding one empty string and not an
    // empty list.
    QTRY_COMPARE(loads.keywords, QStringList{QString()});
    // Forced: a focused pull of the favourites reaches the server.
    QTRY_VERIFY_WITH_TIMEOUT(favouriteListRequests(m_scripted) > 0, 15000);
}

void TestFavoriteModule::addAndRemoveEvents()
{
    const QString patient = createPatient(QStringLiteral("EV"));
    const QString exam = createExam(patient);
    FavoriteModuleHost host;
    FavoriteLegacyEventBridge bridge(&host);
    QSignalSpy completed(host.coordinator(), &FavoriteCoordinator::favoriteMutationCompleted);
    // Events are delivered after postEvent() returns, hence the waiting check. The add event
    // carries a map, while the remove event below carries the bare exam id.
    EventManager::instance().postEvent(
        QStringLiteral("EXAM_INFO_ADD_FAVORITE"),
        QVariantMap{{"patientId", patient}, {"examId", exam}, {"description", "why"}, {"title", "Event"}});
    QTRY_COMPARE(completed.count(), 1);
    const FavoriteEntity added = FavoriteDao::instance().findByExamAndOwner(exam);
    QCOMPARE(added.title(), QStringLiteral("Event"));
    QCOMPARE(added.description(), QStringLiteral("why"));

    EventManager::instance().postEvent(QStringLiteral("EXAM_INFO_REMOVE_FAVORITE"), exam);
    // The spy keeps counting over both events, so 2 means one more completion for the removal.
    QTRY_COMPARE(completed.count(), 2);
    QVERIFY(FavoriteDao::instance().findByExamAndOwner(exam).id().isEmpty());
}

void TestFavoriteModule::bridgeRemovesItsListeners()
{
    const QString patient = createPatient(QStringLiteral("GONE"));
    const QString exam = createExam(patient);
    FavoriteModuleHost host;
    auto* bridge = new FavoriteLegacyEventBridge(&host);
    // The bridge must take its listeners off the global event manager when it is destroyed;
    // otherwise the events below would call into a deleted object.
    delete bridge;
    LoadLog loads(host.store());
    QSignalSpy completed(host.coordinator(), &FavoriteCoordinator::favoriteMutationCompleted);
    QSignalSpy failed(host.coordinator(), &FavoriteCoordinator::favoriteOperationFailed);
    EventRecorder settled(QStringLiteral("SETTLED"));
    EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"), QVariant());
    EventManager::instance().postEvent(QStringLiteral("EVENT_FAVORITE_RELOAD"), QVariant());
    EventManager::instance().postEvent(QStringLiteral("EXAM_INFO_ADD_FAVORITE"),
                                       QVariantMap{{"patientId", patient}, {"examId", exam}, {"title", "T"}});
    EventManager::instance().postEvent(QStringLiteral("EXAM_INFO_REMOVE_FAVORITE"), exam);
    // Serves as an end marker. It is posted last, so once it has arrived the four events before it
    // have been handed out, and the checks for silence need no fixed delay.
    EventManager::instance().postEvent(QStringLiteral("SETTLED"), QVariant());
    QTRY_COMPARE(settled.count(), 1);
    QVERIFY(loads.keywords.isEmpty());
    // Failures are counted as well, because a listener still in place might have tried the add or
    // the removal and been refused.
    QCOMPARE(completed.count() + failed.count(), 0);
    QVERIFY(FavoriteDao::instance().findByExamAndOwner(exam).id().isEmpty());
}

void TestFavoriteModule::windowSortsNewestFirst()
{
    FavoriteWidget window;
    auto favourite = [](const QString& title, const QString& createdAt) {
        FavoriteEntity f;
        f.setTitle(title);
        f.setCreatedAt(createdAt);
        return f;
    };
    // The dates come in three forms, with an offset, as local text and as a bare date, and January
    // is given first. The rows must still follow the time, newest at the top.
    window.setFavorites({favourite("January", "2024-01-02T09:00:00.000+01:00"),
                         favourite("March", "2024-03-01 08:00:00"),
                         favourite("December", "2023-12-31")});
    QCOMPARE(shownTitles(&window), (QStringList{"March", "January", "December"}));
    // The window's own list is sorted like the rows, so a row number can be used as an index into
    // it.
    QCOMPARE(window.favorites().first().title(), QStringLiteral("March"));
    QCOMPARE(window.listWidget()->item(0)->sizeHint().height(), 35);
}

void TestFavoriteModule::rowShowsOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The expected text fits a single pass that makes one blank out of two: the line break and tab
    // count as two blanks and leave one, three blanks leave two, and the blank at the end is cut.
    QTest::newRow("breaks and runs") << "a\n\tb   c " << "a b  c";
    // Two pairs of blanks become two single ones; they are not reduced any further.
    QTest::newRow("four spaces become two") << "x    y" << "x  y";
    QTest::newRow("carriage return") << "l1\r\nl2" << "l1 l2";
    QTest::newRow("markup stays text") << "<b>dry</b> eye" << "<b>dry</b> eye";
}

void TestFavoriteModule::rowShowsOneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QWidget parent;
    FavoriteItemWidget row(&parent);
    // The placeholder shown until setFavorite() is called.
    QCOMPARE(row.titleLabel()->text(), QStringLiteral("123"));
    FavoriteEntity favorite;
    favorite.setTitle(text);
    favorite.setDescription(text);
    row.setFavorite(favorite);
    QCOMPARE(row.titleLabel()->text(), shown);
    QCOMPARE(row.descriptionLabel()->text(), shown);
    // With the plain text format a label shows tags as typed instead of interpreting them,
    // whatever a title contains.
    QCOMPARE(row.titleLabel()->textFormat(), Qt::PlainText);
    // Shortening affects the labels alone. The row keeps the entity unchanged, so line breaks are
    // not lost.
    QCOMPARE(row.favorite().title(), text);
}

void TestFavoriteModule::editAndDeleteFollowTheSelection()
{
    FavoriteWidget window;
    FavoriteEntity a;
    a.setTitle(QStringLiteral("A"));
    // Filling the list selects no row, so both buttons start out disabled.
    window.setFavorites({a});
    QVERIFY(!window.editButton()->isEnabled());
    QVERIFY(!window.deleteButton()->isEnabled());
    selectRow(&window, 0);
    QVERIFY(window.editButton()->isEnabled());
    QVERIFY(window.deleteButton()->isEnabled());
    window.listWidget()->clearSelection();
    QVERIFY(!window.editButton()->isEnabled());
    QVERIFY(!window.deleteButton()->isEnabled());
}

void TestFavoriteModule::rejectedRemovalEmitsNothing()
{
    FavoriteWidget window;
    FavoriteEntity a;
    a.setExamId(QStringLiteral("e1"));
    window.setFavorites({a});
    selectRow(&window, 0);
    QSignalSpy deleted(&window, &FavoriteWidget::favoriteDeleted);
    MessageBoxScript boxes;
    // The answer is prepared before the click, since the question is modal and the click does not
    // return until it has been answered.
    boxes.answer(CommonMessageBox::RejectButton);
    window.deleteButton()->click();
    QCOMPARE(boxes.boxes().size(), qsizetype(1));
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Remove"));
    QCOMPARE(boxes.boxes().first().lines,
             QStringList{QStringLiteral("Do you want to remove this case from favorites list?")});
    // Without consent neither the signal nor the row changes; the window does not remove the row
    // ahead of the answer.
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(window.listWidget()->count(), 1);
}

void TestFavoriteModule::confirmedRemovalRemovesTheFavourite()
{
    const FavoriteEntity favorite = makeFavourite(QStringLiteral("Remove me"));
    FavoriteModuleHost host;
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::AcceptButton);
    QStringList afterRemoval;
    whileWindowOpen(host, [&](FavoriteWidget* window) {
        QTRY_COMPARE(window->listWidget()->count(), 1);
        selectRow(window, 0);
        window->deleteButton()->click();
        // Read directly after the click: the question, the removal and the update of the rows all
        // happen before click() returns.
        afterRemoval = shownTitles(window);
    });
    QCOMPARE(boxes.unexpected(), 0);
    QVERIFY(afterRemoval.isEmpty());
    QVERIFY(FavoriteDao::instance().findByExamAndOwner(favorite.examId()).id().isEmpty());
}

void TestFavoriteModule::searchRunsOnReturnOnly()
{
    QVERIFY(!makeFavourite(QStringLiteral("Alpha"), QStringLiteral("meibo")).id().isEmpty());
    QVERIFY(!makeFavourite(QStringLiteral("Beta"), QStringLiteral("tbut")).id().isEmpty());
    FavoriteModuleHost host;
    QStringList typed;
    QStringList afterReturn;
    QStringList afterEmptyReturn;
    whileWindowOpen(host, [&](FavoriteWidget* window) {
        QTRY_COMPARE(window->listWidget()->count(), 2);
        QTest::keyClicks(window->searchLineEdit(), QStringLiteral("tbut"));
        // Taken after typing but before Return; both rows must still be there.
        typed = shownTitles(window);
        QTest::keyClick(window->searchLineEdit(), Qt::Key_Return);
        // "tbut" appears in the description of "Beta" and not in its title, so this also shows
        // that the search covers descriptions.
        afterReturn = shownTitles(window);
        window->searchLineEdit()->clear();
        QTest::keyClick(window->searchLineEdit(), Qt::Key_Return);
        afterEmptyReturn = shownTitles(window);
        // The two favourites are created moments apart, so their order is not part of what is
        // tested and the titles are sorted.
        afterEmptyReturn.sort();
        QVERIFY(window->isVisible());  // Return does not close the window
    });
    QCOMPARE(typed.size(), 2);
    QCOMPARE(afterReturn, QStringList{"Beta"});
    QCOMPARE(afterEmptyReturn, (QStringList{"Alpha", "Beta"}));
}

void TestFavoriteModule::openingWhileOpenRaisesAndLoadsNothing()
{
    FavoriteModuleHost host;
    std::unique_ptr<LoadLog> loads;
    FavoriteWidget* second = nullptr;
    FavoriteWidget* first = nullptr;
    whileWindowOpen(host, [&](FavoriteWidget* window) {
        first = window;
        QTRY_VERIFY(!host.coordinator()->isBusy());
        loads = std::make_unique<LoadLog>(host.store());
        // Called from within the window's event loop. Starting another modal loop here would block
        // the step, so the host has to keep the present window and return.
        host.openFavoriteList();  // returns at once
        second = host.window();
    });
    QCOMPARE(second, first);
    QVERIFY(loads->keywords.isEmpty());
    // Once the window is closed the host lets go of both it and the binder, so the next opening
    // starts with new ones.
    QVERIFY(!host.window());
    QVERIFY(!host.binder());
}

void TestFavoriteModule::editorKeepsMarkupAsPlainText()
{
    FavoriteWidget window;
    FavoriteEntity a;
    a.setTitle(QStringLiteral("Title"));
    a.setDescription(QStringLiteral("<b>dry</b> eye"));
    window.setFavorites({a});
    selectRow(&window, 0);
    QSignalSpy edited(&window, &FavoriteWidget::favoriteEdited);
    QString shownInEditor;
    // Captures by reference are fine here, because the click on the edit button returns after the
    // editor has closed, while the locals still exist.
    onEditor([&](FavoriteModifyWidget* editor) {
        shownInEditor = editor->descriptionEdit()->toPlainText();
        // Without this the typed text would be inserted at the start of the description.
        editor->descriptionEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->descriptionEdit(), QStringLiteral(" <i>x</i>"));
        // Escape closes the editor and keeps what was typed; it does not discard the change.
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    window.editButton()->click();
    QCOMPARE(shownInEditor, QStringLiteral("<b>dry</b> eye"));
    QCOMPARE(edited.count(), 1);
    // The description comes back as plain text. Were it read as markup, the tags would turn into
    // formatting and be missing from the saved text.
    QCOMPARE(edited.first().first().value<FavoriteEntity>().description(), QStringLiteral("<b>dry</b> eye <i>x</i>"));
}

void TestFavoriteModule::unchangedEditorCloseSendsNothing()
{
    FavoriteWidget window;
    FavoriteEntity a;
    a.setTitle(QStringLiteral("Title"));
    a.setDescription(QStringLiteral("<b>dry</b> eye"));
    window.setFavorites({a});
    selectRow(&window, 0);
    QSignalSpy edited(&window, &FavoriteWidget::favoriteEdited);
    // Tries both ways of closing on the same window, first the button and then Escape. The flag is
    // captured by value because the editor is handled later, inside the click.
    for (bool byButton : {true, false}) {
        onEditor([byButton](FavoriteModifyWidget* editor) {
            if (byButton)
                editor->closeButton()->click();
            else
                QTest::keyClick(editor, Qt::Key_Escape);
        });
        window.editButton()->click();
    }
    // Neither way of closing reports an edit if the text is the same, so no needless update is
    // written.
    QCOMPARE(edited.count(), 0);
}

void TestFavoriteModule::failuresAreShownOverTheWindowAndLogged()
{
    const FavoriteEntity favorite = makeFavourite(QStringLiteral("Fails"));
    FavoriteModuleHost host;
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::AcceptButton);
    tessara::test::LogCapture log;
    bool windowUpWhileBoxShown = false;
    whileWindowOpen(host, [&](FavoriteWidget* window) {
        // The load started by opening the window has to finish first, so that the failure examined
        // is that of the update.
        QTRY_VERIFY(!host.coordinator()->isBusy());
        // An id that is nobody's: the update fails.
        host.coordinator()->updateFavoriteDescription(QStringLiteral("not-a-favourite"), QStringLiteral("typed"));
        // Waits inside the window's event loop, so a box that appears a little later is still seen
        // while the window is open.
        QTRY_COMPARE(boxes.boxes().size(), qsizetype(1));
        windowUpWhileBoxShown = window->isVisible();
    });
    QVERIFY(windowUpWhileBoxShown);
    QCOMPARE(boxes.boxes().first().kind, int(CommonMessageBox::Warning));
    QVERIFY(boxes.boxes().first().lines.contains(kUnavailable));
    // The failure is logged once although it is also shown in a box.
    QCOMPARE(log.containing(QtWarningMsg, kUnavailable).size(), 1);
    // The existing favourite was not touched by the update with the unknown id.
    QCOMPARE(FavoriteDao::instance().findByExamAndOwner(favorite.examId()).description(), QString());
}

void TestFavoriteModule::failuresWithTheWindowClosedAreShownToo()
{
    FavoriteModuleHost host;
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::AcceptButton);
    tessara::test::LogCapture log;
    // An event whose payload lacks the exam id.
    FavoriteLegacyEventBridge bridge(&host);
    // An empty payload gives an empty exam id, and the removal is refused. The failure has to
    // reach the user even though no favourites window is open to show it over.
    EventManager::instance().postEvent(QStringLiteral("EXAM_INFO_REMOVE_FAVORITE"), QVariant());
    QTRY_COMPARE(boxes.boxes().size(), qsizetype(1));
    QVERIFY(boxes.boxes().first().lines.contains(kUnavailable));
    QCOMPARE(log.containing(QtWarningMsg, kUnavailable).size(), 1);
    QCOMPARE(boxes.unexpected(), 0);
}

void TestFavoriteModule::backgroundReloadFailureIsOnlyLogged()
{
    FavoriteModuleHost host;
    FavoriteLegacyEventBridge bridge(&host);
    // No answer is prepared at this point, because the reload must not open a box.
    MessageBoxScript boxes;
    tessara::test::LogCapture log;
    QSignalSpy failed(host.coordinator(), &FavoriteCoordinator::favoriteOperationFailed);
    // Nobody signed in: the local read fails.
    GlobalConfig::instance().setCurrentUserAccount(UserAccount());
    EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"), QVariant());
    QTRY_COMPARE(failed.count(), 1);
    // The signal has arrived by now; the extra wait gives a box that is opened slightly later the
    // chance to appear and fail the test.
    QTest::qWait(50);
    QVERIFY(boxes.boxes().isEmpty());
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("Failed to read favorites")).size(), 1);

    // A mutation failing afterwards is still told.
    boxes.answer(CommonMessageBox::AcceptButton);
    // The silence applies to the background reload alone and must not carry over: an operation
    // that fails after it gets its box again.
    host.coordinator()->updateFavoriteDescription(QStringLiteral("nobody's"), QStringLiteral("x"));
    QTRY_COMPARE(boxes.boxes().size(), qsizetype(1));
    QVERIFY(boxes.boxes().first().lines.contains(kUnavailable));
}

TESSARA_TEST_MAIN(TestFavoriteModule)
#include "test_favorite_module.moc"
