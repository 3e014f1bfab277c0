// The navigation presenter over the real stores, exam strip, capture page,
// popup controller and tool bar, with patients read back from a real
// migrated cache.

#include "database/ClinicalFixture.h"

#include "app/GlobalConfig.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/CommonExamListModel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicNavPresenter.h"
#include "modules/clinic/ClinicNavSyncInput.h"
#include "modules/clinic/ClinicPopupController.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ExamStore.h"
#include "sync/QuorDBSyncManager.h"

#include "support/TestMain.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace clinicalfixture;


namespace {

// Builds one exam whose first checked items are ticked. With "exam-1", 4 and 3 the items are
// exam-1-m0 to exam-1-m3, and m0, m1 and m2 are ticked. A count of 0 gives an exam without media,
// and a checked value above count just ticks every item.
CommonExamListExamRecord examWithImages(const QString& examId, int count, int checked)
{
    CommonExamListExamRecord record;
    record.examId = examId;
    record.device = QStringLiteral("TS-1");
    for (int i = 0; i < count; ++i) {
        CommonExamListMediaItem item;
        item.itemId = QStringLiteral("%1-m%2").arg(examId).arg(i);
        item.checked = i < checked;
        record.mediaItems.append(item);
    }
    return record;
}

// The reloads the presenter starts, answered when the test says so.
struct Reloads
{
    // One reload request: the patient the presenter passed in, and the completion that ends the
    // refresh. Holding on to the completion lets a test run it late, after a patient switch, after
    // a cancel or after the presenter is destroyed.
    struct Reload
    {
        PatientEntity patient;
        std::function<void()> completion;
    };
    // In the order the reloads were requested, so at(0) belongs to the first refresh and at(1) to
    // the one after it.
    QList<Reload> started;
};

}  // namespace

// Every test gets a fresh window, stores and presenter from init(), while the database and the
// singletons last for the whole run. State that a test changes in a singleton therefore has to be
// put back in init() or cleanup().
class TestClinicNavPresenter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void compareFollowsTheCheckedMedia_data();
    void compareFollowsTheCheckedMedia();
    void examListEditingFollowsReadOnly();
    void applyingStatesEmitsNoButtonSignal();
    void buildNavStateReadsTheSources();
    void sourcesAskForASync();
    void refreshOfflineOrWithoutPatientOnlySyncs();
    void twoClicksStartOneReload();
    void completedReloadRereadsThePatient();
    void completionAfterAPatientSwitchKeepsTheHeader();
    void lateCompletionAfterCancelChangesNothing();
    void withoutReloadTheRefreshEndsAtOnce();

private:
    void showCaptures(int count);
    void tickCaptures();
    ClinicNavSyncInput input() const;
    // Goes through the real button and the connection made in init(). The button is checkable, so
    // a click also toggles its checked state, and tests call apply() before they judge what the
    // presenter shows.
    void click() { m_buttons.btnNavRefresh->click(); }

    // Holds the cache database for all tests; it is created once in initTestCase().
    std::unique_ptr<QTemporaryDir> m_dir;
    // Parent of every widget and object below. Resetting it deletes them all, so the raw pointers
    // are valid only between init() and that reset.
    std::unique_ptr<QWidget> m_window;
    ClinicNavButtons m_buttons;
    CaptureStore* m_captureStore = nullptr;
    ExamStore* m_examStore = nullptr;
    ClinicRouteGuard* m_guard = nullptr;
    ClinicPopupController* m_popups = nullptr;
    CommonExamList* m_examList = nullptr;
    CapturePageWidget* m_capturePage = nullptr;
    ClinicMediaToolHost* m_toolHost = nullptr;
    ClinicNavPresenter* m_presenter = nullptr;
    // Plays the patient shown in the page header. The presenter reads and replaces it only through
    // the callbacks set in init(), so a test switches patients by assigning it.
    PatientEntity m_header;
    int m_headerRefreshes = 0;
    Reloads m_reloads;
};

// The capture strip shows count captures of the session, none ticked.
void TestClinicNavPresenter::showCaptures(int count)
{
    QList<CaptureEntity> captures;
    for (int i = 0; i < count; ++i) {
        CaptureEntity capture;
        capture.setId(QStringLiteral("strip-%1").arg(i));
        capture.setFilePath(QStringLiteral("strip-%1.jpg").arg(i));
        captures.append(capture);
    }
    m_capturePage->setSessionCaptures(captures, {});
}

// Ticks every capture row of the strip.
void TestClinicNavPresenter::tickCaptures()
{
    CommonExamListModel* strip = m_capturePage->mediaList()->list()->model();
    for (int row = 0; row < strip->rowCount(); ++row) {
        if (strip->index(row).data(RowTypeRole).toInt() == int(CommonExamListRowType::Media))
            strip->toggleChecked(row);
    }
}

void TestClinicNavPresenter::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariant, so the enum must be known to the meta-type
    // system before a spy on compareModeEnterRequested can hand it back through value().
    qRegisterMetaType<ExamCompareLayoutMode>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(cachefixture::openMigratedCache(m_dir->path()), qPrintable(db().lastError()));
    setContext();
    UserAccount account;
    account.uid = qint32(kOwner);
    GlobalConfig::instance().setCurrentUserAccount(account);
}

void TestClinicNavPresenter::cleanupTestCase()
{
    // The connection is closed before the directory is removed, because some platforms refuse to
    // delete a database file that is still open.
    db().close();
    m_dir.reset();
}

void TestClinicNavPresenter::init()
{
    // The sync manager is a singleton and one test switches it offline. Setting it here gives
    // every test an online start, even when an earlier one stopped halfway.
    quordb::QuorDBSyncManager::instance().setOnline(true);
    m_window = std::make_unique<QWidget>();
    // Pointers to the struct's fields let one loop create a button for each and store it in its
    // named place.
    QAbstractButton** fields[] = {&m_buttons.btnNavRefresh,     &m_buttons.btnNavNimbrel,
                                 &m_buttons.btnNavAddExam,     &m_buttons.btnNavExamList,
                                 &m_buttons.btnNavTextDiagnosis, &m_buttons.btnNavVoiceDiagnosis,
                                 &m_buttons.btnNavTbut,        &m_buttons.btnNavPrint,
                                 &m_buttons.btnNavFavorite};
    for (QAbstractButton** slot : fields) {
        auto* button = new QPushButton(m_window.get());
        // A button that isn't checkable ignores setChecked(true), and the tests read isChecked()
        // to see the state the presenter applied.
        button->setCheckable(true);
        *slot = button;
    }
    m_captureStore = new CaptureStore(m_window.get());
    m_examStore = new ExamStore(m_window.get());
    m_guard = new ClinicRouteGuard(m_captureStore, m_window.get());
    m_guard->setCurrentPage(ClinicExamPage);
    m_popups = new ClinicPopupController(m_window.get());
    m_examList = new CommonExamList(m_window.get());
    m_capturePage = new CapturePageWidget(m_window.get());
    m_toolHost = new ClinicMediaToolHost(m_window.get());

    ClinicNavSources sources;
    sources.routeGuard = m_guard;
    sources.captureStore = m_captureStore;
    sources.examStore = m_examStore;
    sources.examList = m_examList;
    sources.capturePage = m_capturePage;
    sources.popupController = m_popups;
    sources.toolHost = m_toolHost;
    // Comes after the buttons and all sources exist, since both are handed over here.
    m_presenter = new ClinicNavPresenter(m_buttons, sources, m_window.get());
    // The test object is reused for every test, so the header, the counter and the recorded
    // reloads must be emptied by hand.
    m_header = PatientEntity();
    m_headerRefreshes = 0;
    m_reloads = Reloads();
    // The callbacks are, in order: read the shown patient, replace it, start a reload, and refresh
    // the header.
    m_presenter->setCallbacks([this] { return m_header; }, [this](const PatientEntity& p) { m_header = p; },
                              [this](const PatientEntity& p, std::function<void()> done) {
                                  // Only stores the request. The refresh keeps running until a
                                  // test calls the stored completion or cancels.
                                  m_reloads.started.append({p, std::move(done)});
                              },
                              [this] { ++m_headerRefreshes; });
    connect(m_buttons.btnNavRefresh, &QAbstractButton::clicked, m_presenter, &ClinicNavPresenter::refreshPatient);
}

void TestClinicNavPresenter::cleanup()
{
    // Also fine when a test has already reset the window itself, as resetting an empty unique_ptr
    // does nothing.
    m_window.reset();
    // A completed refresh writes its patient into this singleton, so it is cleared before the next
    // test.
    GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
}

// Takes the patient and the running refresh from the live objects and leaves all other fields at
// their defaults, for the test to set. It is a snapshot: call it again after either of them
// changes.
ClinicNavSyncInput TestClinicNavPresenter::input() const
{
    ClinicNavSyncInput in;
    in.patientId = m_header.id();
    in.refreshing = m_presenter->isRefreshing();
    return in;
}

// A layout is applied while enough media is checked. 2x2 takes three, drops to a request for 1x1
// at two, and asks to leave at one; 1x1 takes two and asks to leave at one.
void TestClinicNavPresenter::compareFollowsTheCheckedMedia_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("checked");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("enterLayout");  // -1 none
    QTest::addColumn<bool>("exit");
    QTest::newRow("2x2 with three") << int(TwoByTwo) << 3 << true << -1 << false;
    QTest::newRow("2x2 with two asks for 1x1") << int(TwoByTwo) << 2 << false << int(OneByOne) << false;
    QTest::newRow("2x2 with one asks to leave") << int(TwoByTwo) << 1 << false << -1 << true;
    QTest::newRow("1x1 with two") << int(OneByOne) << 2 << true << -1 << false;
    QTest::newRow("1x1 with one asks to leave") << int(OneByOne) << 1 << false << -1 << true;
}

void TestClinicNavPresenter::compareFollowsTheCheckedMedia()
{
    QFETCH(int, layout);
    QFETCH(int, checked);
    QFETCH(bool, applied);
    QFETCH(int, enterLayout);
    QFETCH(bool, exit);
    // The exam has four images in every row of the table, so only the number of ticked ones
    // varies.
    m_examList->setExamRecords({examWithImages(QStringLiteral("exam-1"), 4, checked)});
    QCOMPARE(m_examList->checkedMediaItemsInListOrder().size(), checked);
    QSignalSpy enter(m_presenter, &ClinicNavPresenter::compareModeEnterRequested);
    QSignalSpy leave(m_presenter, &ClinicNavPresenter::compareModeExitRequested);
    // The host must start out empty, otherwise the mode check after apply() would prove nothing.
    QCOMPARE(m_toolHost->mode(), int(ClinicMediaToolEmpty));

    ClinicNavSyncInput in = input();
    in.compareActive = true;
    in.compareItemIsImage = true;
    in.compareLayout = layout;
    m_presenter->apply(in);
    // When the checked media doesn't fit the layout, the tools stay empty and the presenter only
    // emits a request; it doesn't switch the layout on its own.
    QCOMPARE(m_toolHost->mode(), applied ? int(ClinicMediaToolImage) : int(ClinicMediaToolEmpty));
    QCOMPARE(enter.count(), enterLayout >= 0 ? 1 : 0);
    // Rows that expect no enter request have an empty spy, so at(0) may be read only under this
    // condition.
    if (enterLayout >= 0)
        QCOMPARE(int(enter.at(0).at(0).value<ExamCompareLayoutMode>()), enterLayout);
    QCOMPARE(leave.count(), exit ? 1 : 0);
}

void TestClinicNavPresenter::examListEditingFollowsReadOnly()
{
    m_examList->setExamRecords({examWithImages(QStringLiteral("exam-1"), 2, 1)});
    ClinicNavSyncInput in = input();
    in.readOnly = true;
    m_presenter->apply(in);
    QVERIFY(!m_examList->selectAllButton()->isEnabled());
    QVERIFY(!m_examList->deleteButton()->isEnabled());
    // Applied in both directions, so that buttons disabled by read-only are shown to come back.
    in.readOnly = false;
    m_presenter->apply(in);
    QVERIFY(m_examList->selectAllButton()->isEnabled());
    QVERIFY(m_examList->deleteButton()->isEnabled());
}

void TestClinicNavPresenter::applyingStatesEmitsNoButtonSignal()
{
    // Direct children only: this picks up the nine navigation buttons and leaves out those nested
    // inside the exam list and the capture page.
    QList<QAbstractButton*> buttons = m_window->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QAbstractButton* button : buttons) {
        // QSignalSpy can't be copied, so the list holds shared pointers to the spies.
        spies.append(std::make_shared<QSignalSpy>(button, &QAbstractButton::clicked));
        spies.append(std::make_shared<QSignalSpy>(button, &QAbstractButton::toggled));
    }
    // Everything checked that can be: a refresh running, the exam list open.
    m_header.setId(QStringLiteral("p-1"));
    ClinicNavSyncInput in = input();
    // Set by hand, with no refresh started. The checked state of the button follows the input
    // passed to apply().
    in.refreshing = true;
    m_popups->setPopupActive(ExamListPopup, true);
    m_presenter->apply(in);
    QVERIFY(m_buttons.btnNavRefresh->isChecked());
    QVERIFY(m_buttons.btnNavExamList->isChecked());
    QVERIFY(!m_buttons.btnNavTbut->isEnabled());
    // The second apply() clears the same buttons, so unchecking is covered by the spies as well as
    // checking.
    in.refreshing = false;
    m_popups->setPopupActive(ExamListPopup, false);
    m_presenter->apply(in);
    QVERIFY(!m_buttons.btnNavRefresh->isChecked());
    QVERIFY(!m_buttons.btnNavExamList->isChecked());
    for (const auto& spy : spies)
        QCOMPARE(spy->count(), 0);
    // The blocking is undone afterwards.
    QVERIFY(!m_buttons.btnNavRefresh->signalsBlocked());
}

void TestClinicNavPresenter::buildNavStateReadsTheSources()
{
    // The session targets exam-2 while the store's current exam is exam-1. Different ids, devices
    // and media counts make a mix-up of target and current show up in the checks below.
    CaptureLaunchContext context;
    context.kind = CaptureLaunchKind::ExistingExam;
    context.exam.setId(QStringLiteral("exam-2"));
    // The surrounding spaces must survive: the state carries the device text untrimmed.
    context.exam.setDevice(QStringLiteral(" Nimbrel "));
    m_captureStore->startSession(context, QStringLiteral("capture-1"));
    CaptureEntity audio;
    audio.setId(QStringLiteral("cap-a"));
    // Only an id and a path are set, so audio has to be recognised from the path, here with an
    // upper-case extension.
    audio.setFilePath(QStringLiteral("clinic/capture/capture-1/note.WAV"));
    m_captureStore->addPendingCapture(audio);
    // A description of blanks alone doesn't count as pending.
    m_captureStore->setPendingDescription(QStringLiteral("  "));
    // exam-1 has one item and exam-2 none, which gives currentExamHasMedia true and
    // targetExamHasMedia false.
    m_examStore->setExamRecords({examWithImages(QStringLiteral("exam-1"), 1, 0),
                                 examWithImages(QStringLiteral("exam-2"), 0, 0)});
    m_examStore->setCurrentExamId(QStringLiteral("exam-1"));
    // Two strip captures against one pending capture in the store, so a stripCheckedCount of 2 can
    // only come from the strip.
    showCaptures(2);
    tickCaptures();

    ClinicNavSyncInput in = input();
    in.patientId = QStringLiteral("p-1");
    in.hasTbutProgression = true;
    const ClinicNavState state = m_presenter->buildNavState(in);
    QCOMPARE(state.page, int(ClinicExamPage));
    QVERIFY(state.sessionActive);
    QCOMPARE(state.launchKind, int(CaptureLaunchKind::ExistingExam));
    QCOMPARE(state.targetExamId, QStringLiteral("exam-2"));
    QCOMPARE(state.targetExamDevice, QStringLiteral(" Nimbrel "));
    QVERIFY(state.hasPendingCaptures);
    QVERIFY(state.hasPendingAudio);
    QVERIFY(!state.hasPendingDescription);
    QCOMPARE(state.stripCheckedCount, 2);
    QCOMPARE(state.currentExamId, QStringLiteral("exam-1"));
    QCOMPARE(state.currentExamDevice, QStringLiteral("TS-1"));
    QVERIFY(state.currentExamHasMedia);
    QVERIFY(!state.targetExamHasMedia);
    QCOMPARE(state.patientId, QStringLiteral("p-1"));
    QVERIFY(state.tbutReportAvailable);
    QVERIFY(!state.busy);
    // The input stays the same and only the exam store changes, so busy must be read from the
    // store on each call.
    m_examStore->setExamsState({true, QString()});
    QVERIFY(m_presenter->buildNavState(in).busy);
}

void TestClinicNavPresenter::sourcesAskForASync()
{
    // A single capture, so tickCaptures() later makes exactly one toggle.
    showCaptures(1);
    QSignalSpy syncs(m_presenter, &ClinicNavPresenter::syncRequested);
    m_examStore->setCurrentExamId(QStringLiteral("exam-1"));
    QCOMPARE(syncs.count(), 0);  // not started yet
    m_presenter->start();
    // If the second call connected again, each change below would be counted twice.
    m_presenter->start();  // connects once
    // One sync per announced change (a store may announce several).
    QSignalSpy idChanges(m_examStore, &ExamStore::currentExamIdChanged);
    QSignalSpy descriptionChanges(m_examStore, &ExamStore::currentExamDescriptionChanged);
    m_examStore->setCurrentExamId(QStringLiteral("exam-2"));
    QCOMPARE(idChanges.count(), 1);
    QVERIFY(syncs.count() >= 1);
    // Changing the exam id may also announce a new description, so the expected number is the sum
    // of both spies and not a fixed 1.
    QCOMPARE(syncs.count(), int(idChanges.count() + descriptionChanges.count()));
    // From here the count is a running total: each source below adds exactly one, from 1 for the
    // description to 5 for the popup.
    syncs.clear();
    m_captureStore->setPendingDescription(QStringLiteral("dry eye"));
    QCOMPARE(syncs.count(), 1);
    tickCaptures();
    QCOMPARE(syncs.count(), 2);
    emit m_examList->selectionChanged();
    QCOMPARE(syncs.count(), 3);
    emit quordb::QuorDBSyncManager::instance().entitySynced(QStringLiteral("patients"), QStringLiteral("x"), true);
    QCOMPARE(syncs.count(), 4);
    m_popups->setPopupActive(ExamAudioPopup, true);
    QCOMPARE(syncs.count(), 5);
}

void TestClinicNavPresenter::refreshOfflineOrWithoutPatientOnlySyncs()
{
    QSignalSpy syncs(m_presenter, &ClinicNavPresenter::syncRequested);
    // init() left m_header empty, so the click finds no patient id. It still asks for one sync,
    // but starts nothing.
    click();  // no patient
    QCOMPARE(syncs.count(), 1);
    m_header = PatientDao::instance().findById(createPatient(QStringLiteral("NAV-1")));
    // Switched offline once a patient is present, so the missing connection is the only thing left
    // to stop the reload.
    quordb::QuorDBSyncManager::instance().setOnline(false);
    click();
    QCOMPARE(syncs.count(), 2);
    QVERIFY(!m_presenter->isRefreshing());
    QVERIFY(m_reloads.started.isEmpty());
    QCOMPARE(m_headerRefreshes, 0);
}

void TestClinicNavPresenter::twoClicksStartOneReload()
{
    m_header = PatientDao::instance().findById(createPatient(QStringLiteral("NAV-2")));
    QSignalSpy syncs(m_presenter, &ClinicNavPresenter::syncRequested);
    click();
    QVERIFY(m_presenter->isRefreshing());
    QCOMPARE(syncs.count(), 1);
    // The refresh button shows checked while it runs.
    m_presenter->apply(input());
    QVERIFY(m_buttons.btnNavRefresh->isChecked());
    // While a refresh runs, a further click is ignored completely: no second reload and no extra
    // sync.
    click();
    QCOMPARE(m_reloads.started.size(), 1);
    QCOMPARE(syncs.count(), 1);
    QCOMPARE(m_reloads.started.at(0).patient.id(), m_header.id());
}

void TestClinicNavPresenter::completedReloadRereadsThePatient()
{
    const QString id = createPatient(QStringLiteral("NAV-3"), QStringLiteral("Old"));
    m_header = PatientDao::instance().findById(id);
    click();
    QCOMPARE(m_reloads.started.size(), 1);

    // What the reload pulled: a newer name in the cache.
    PatientEntity pulled = PatientDao::instance().findById(id);
    // Changes the cache only. m_header still says "Old", so the new name can reach it only if the
    // completion reads the patient again.
    pulled.setFirstName(QStringLiteral("New"));
    QVERIFY(PatientDao::instance().update(pulled));
    // Both spies are created after the click, so they count what the completion causes and not the
    // sync from the start of the refresh.
    QSignalSpy announced(&GlobalConfig::instance(), &GlobalConfig::currentPatientInfoChanged);
    QSignalSpy syncs(m_presenter, &ClinicNavPresenter::syncRequested);
    // Everything happens within this call: the header and the global patient are replaced, the
    // change is announced once, the refresh ends and one sync is requested.
    m_reloads.started.at(0).completion();
    QCOMPARE(m_header.firstName(), QStringLiteral("New"));
    QCOMPARE(GlobalConfig::instance().currentPatientInfo().firstName(), QStringLiteral("New"));
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0).at(0).value<PatientEntity>().id(), id);
    QVERIFY(!m_presenter->isRefreshing());
    QCOMPARE(m_headerRefreshes, 1);
    QCOMPARE(syncs.count(), 1);
    m_presenter->apply(input());
    QVERIFY(!m_buttons.btnNavRefresh->isChecked());
}

void TestClinicNavPresenter::completionAfterAPatientSwitchKeepsTheHeader()
{
    const QString first = createPatient(QStringLiteral("NAV-4"), QStringLiteral("First"));
    m_header = PatientDao::instance().findById(first);
    click();
    const PatientEntity second = PatientDao::instance().findById(createPatient(QStringLiteral("NAV-5"),
                                                                               QStringLiteral("Second")));
    // The user moves to another patient while the reload for the first is still open, without
    // cancelling it.
    m_header = second;
    QSignalSpy announced(&GlobalConfig::instance(), &GlobalConfig::currentPatientInfoChanged);
    m_reloads.started.at(0).completion();
    QCOMPARE(m_header.id(), second.id());
    QCOMPARE(m_header.firstName(), QStringLiteral("Second"));
    // The reload belonged to a patient no longer shown, so neither the header nor the global
    // patient is touched. The refresh still ends and the header is refreshed once.
    QCOMPARE(announced.count(), 0);
    QVERIFY(!m_presenter->isRefreshing());
    QCOMPARE(m_headerRefreshes, 1);
}

void TestClinicNavPresenter::lateCompletionAfterCancelChangesNothing()
{
    m_header = PatientDao::instance().findById(createPatient(QStringLiteral("NAV-6")));
    click();
    QSignalSpy syncs(m_presenter, &ClinicNavPresenter::syncRequested);
    // Ends the refresh at once with one sync, but the completion already handed out still exists
    // and may be called later.
    m_presenter->cancelRefresh();
    QVERIFY(!m_presenter->isRefreshing());
    QCOMPARE(syncs.count(), 1);
    m_presenter->cancelRefresh();  // nothing running: no sync
    QCOMPARE(syncs.count(), 1);

    // A new refresh runs; the old completion must not end it.
    click();
    // A cancelled refresh doesn't block the next one, so a second reload is recorded beside the
    // first.
    QCOMPARE(m_reloads.started.size(), 2);
    QSignalSpy announced(&GlobalConfig::instance(), &GlobalConfig::currentPatientInfoChanged);
    syncs.clear();
    // This completion is from the cancelled refresh. It must be told apart from the running one
    // even though both are for the same patient.
    m_reloads.started.at(0).completion();
    QVERIFY(m_presenter->isRefreshing());
    QCOMPARE(announced.count(), 0);
    QCOMPARE(syncs.count(), 0);
    QCOMPARE(m_headerRefreshes, 0);

    // A completion that runs after the presenter is gone does nothing.
    const std::function<void()> late = m_reloads.started.at(1).completion;
    // Destroys the presenter together with the window, while its second refresh is still waiting.
    m_window.reset();
    late();
    // The spy watches the GlobalConfig singleton, so it remains usable after the presenter is
    // gone.
    QCOMPARE(announced.count(), 0);
}

void TestClinicNavPresenter::withoutReloadTheRefreshEndsAtOnce()
{
    // Replaces the callbacks from init(), with none for replacing the patient or starting a
    // reload. The presenter must cope with both being empty.
    m_presenter->setCallbacks([this] { return m_header; }, nullptr, nullptr, [this] { ++m_headerRefreshes; });
    m_header = PatientDao::instance().findById(createPatient(QStringLiteral("NAV-7")));
    QSignalSpy syncs(m_presenter, &ClinicNavPresenter::syncRequested);
    click();
    QVERIFY(!m_presenter->isRefreshing());
    // One sync for the start and one for the end, both within the click, because there is no
    // completion to wait for.
    QCOMPARE(syncs.count(), 2);
    QCOMPARE(m_headerRefreshes, 1);
}

TESSARA_TEST_MAIN(TestClinicNavPresenter)

#include "test_clinic_nav_presenter.moc"
