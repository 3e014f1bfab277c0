// The main module with the real composition root: the event-bus events of
// sign-in, sign-out, idle return and favourites, the leave guard of the
// clinic workspace, the exit question and the spoken command.
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/WindowActivation.h"
#include "database/entities/PatientEntity.h"
#include "modules/clinic/CaptureSaveProgressDialog.h"
#include "modules/clinic/ClinicView.h"
#include "modules/main/MainCoordinator.h"
#include "modules/main/MainGateways.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainStore.h"
#include "modules/main/MainTitleWidget.h"
#include "modules/main/MainView.h"
#include "database/CacheFixture.h"
#include "support/EventRecorder.h"
#include "support/FakeClinicWorkspace.h"
#include "support/MessageBoxScript.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"

#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QSignalSpy>

using tessara::test::FakeClinicWorkspace;
using tessara::test::MessageBoxScript;

using tessara::test::EventRecorder;

namespace {
// Runs a fixed three passes, so that an event whose handler posts another one still gets its
// follow-up delivered. It waits for nothing: work that finishes later needs a QTRY check, and
// objects marked with deleteLater may survive it.
void deliverEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Pending events go first because their handlers may be the ones that call deleteLater. The
// DeferredDelete events are then sent explicitly, so a QPointer to such an object is null
// afterwards.
void flushDeletes()
{
    deliverEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

PatientEntity patientWithId(const QString& id)
{
    PatientEntity patient;
    patient.setId(id);
    return patient;
}

// Records, for each clinic call, the shell page at the time of the call.
class RecordingClinicGateway : public MainClinicGateway
{
public:
    // The store is borrowed and must outlive the gateway, as every recorded call reads the page
    // from it.
    explicit RecordingClinicGateway(MainStore* store)
        : m_store(store)
    {
    }
    QStringList calls;
    void openPatient(const PatientEntity& patient, const QString& examId) override
    {
        // The page is read at the moment of the call. Opening patient p with exam e from page 2
        // logs "patient p e page 2"; a page switched only afterwards would leave the old number in
        // the log.
        calls << QStringLiteral("patient %1 %2 page %3").arg(patient.id(), examId).arg(m_store->shellPage());
    }
    void openExam(const MainExamOpenRequest& request) override
    {
        calls << QStringLiteral("exam %1 page %2").arg(request.localExamId).arg(m_store->shellPage());
    }
    void startQuickCapture() override { calls << QStringLiteral("quick page %1").arg(m_store->shellPage()); }
    void resumeQuickCapture(const QList<CaptureEntity>& captures) override
    {
        // Only the number of captures is logged, not which ones they are.
        calls << QStringLiteral("resume %1 page %2").arg(captures.size()).arg(m_store->shellPage());
    }

private:
    MainStore* m_store;
};

// Keeps the changes of the current patient in call order, so that a test can also prove that none
// happened: an empty list means neither set nor clear was called.
class RecordingPatientContext : public MainPatientContextGateway
{
public:
    QStringList calls;
    void setCurrentPatient(const PatientEntity& patient) override { calls << "set " + patient.id(); }
    void clearCurrentPatient() override { calls << "clear"; }
};
}  // namespace

// Each test gets its own ModuleRoot, while GlobalConfig, EventManager and the sync manager are
// singletons shared by them all. A test usually signs in, queues the answers for the message boxes
// it expects, posts an event or calls the host, and then compares the view, the store and the
// current patient. Shell page 0 means no window has been shown, 1 is the home page and 2 the
// clinic workspace. Answers have to be queued before the action that raises the question.
class TestMainModule : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleRoot> m_root;
    // The template module reads the signed-in user's templates from the
    // cache when the main window shows.
    QTemporaryDir m_cacheDir;
    // Created before the root and dropped after it, so boxes raised during start-up or teardown
    // meet the script too.
    std::unique_ptr<MessageBoxScript> m_boxes;

    // The port is cast to the concrete host because the tests need its store and view. The cast
    // gives null for any other implementation, which cleanup checks for.
    MainModuleHost* host() const { return dynamic_cast<MainModuleHost*>(m_root->mainHostPort()); }

    // Signs in by the event (with the server reachable, so that no offline
    // notice comes up) and leaves the window on its home page.
    MainView* signIn()
    {
        // The main window shows after a sign-in, so a user is known; the
        // modules that read the user's own lists (favourites) rely on it.
        UserAccount account;
        account.account = QStringLiteral("doc");
        account.uid = 7;
        GlobalConfig::instance().setCurrentUserAccount(account);
        quordb::QuorDBSyncManager::instance().setOnline(true);
        EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
        deliverEvents();
        // The window is built while the event is being delivered, so the view can be read only
        // after deliverEvents. It is null if the window did not open, which is why tests check it.
        return host()->mainView();
    }

private slots:
    void init()
    {
        // The cache and the fake workspace have to be in place before the root is initialized,
        // since the modules created there may read the one and build their views with the other.
        QVERIFY(cachefixture::openMigratedCache(m_cacheDir.path()));
        m_boxes = std::make_unique<MessageBoxScript>();
        FakeClinicWorkspace::install();
        m_root = std::make_unique<ModuleRoot>();
        m_root->initialize();
    }

    void cleanup()
    {
        // The order matters: the window is hidden while its host still exists, then the root goes,
        // and pending deletions are flushed before the fake workspace and the message box script
        // are taken away.
        if (host())
            host()->hideMainWindow();
        m_root.reset();
        flushDeletes();
        FakeClinicWorkspace::uninstall();
        m_boxes.reset();
        // These values outlive the root. A patient left here would leak into the next test, where
        // several checks depend on whether the current patient's id is empty.
        GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
        GlobalConfig::instance().setCurrentUserAccount(UserAccount());
    }

    void showMainEventOpensTheHomePageOfAMainWindow()
    {
        MainView* view = signIn();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QCOMPARE(view->property(kApplicationWindowRoleProperty).toInt(), 2);
        QVERIFY(view->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(view->currentPage(), 1);
        QCOMPARE(host()->store()->shellPage(), 1);
        QVERIFY(host()->store()->mainWindowVisible());
        QVERIFY(view->findChild<QWidget*>(QStringLiteral("MainTitleWidget")));

        // A second show keeps the window and its page.
        host()->showClinicWorkspace();
        // The page was moved to 2 beforehand because on page 1 a show that resets the page could
        // not be told from one that keeps it.
        EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
        deliverEvents();
        QCOMPARE(host()->mainView(), view);
        QCOMPARE(view->currentPage(), 2);
    }

    void hideMainEventDropsTheWindow()
    {
        // A QPointer turns null when its object is destroyed. Right after the event the view may
        // be either hidden or gone; after flushDeletes it must be gone.
        QPointer<MainView> view = signIn();
        QVERIFY(view);
        EventManager::instance().postEvent(QStringLiteral("EVENT_HIDE_MAIN"));
        deliverEvents();
        QVERIFY(!view || !view->isVisible());
        flushDeletes();
        QVERIFY(!view);
        QCOMPARE(host()->store()->shellPage(), 0);
        QVERIFY(!host()->store()->mainWindowVisible());

        // The next sign-in builds a fresh window, again on the home page.
        MainView* again = signIn();
        QVERIFY(again);
        QCOMPARE(again->currentPage(), 1);
    }

    void backToMainGoesHomeThroughTheLeaveGuard()
    {
        MainView* view = signIn();
        host()->openPatientInClinic(patientWithId(QStringLiteral("p-1")), QStringLiteral("e-1"));
        QPointer<ClinicView> clinic = view->clinicView();
        QVERIFY(clinic);
        QCOMPARE(view->currentPage(), 2);
        QCOMPARE(clinic->workspaceParts().patientHeader->currentPatient().id(), QStringLiteral("p-1"));
        QCOMPARE(GlobalConfig::instance().currentPatientInfo().id(), QStringLiteral("p-1"));

        // Wrapping the existing view in FakeClinicWorkspace gives access to its fake parts.
        // Setting the flag is what makes the leave guard ask; without it the way home would be
        // free.
        FakeClinicWorkspace(clinic).captureBinder->unsaved = true;
        m_boxes->answer(0);  // stay in the workspace
        EventManager::instance().postEvent(QStringLiteral("EVENT_BACKTO_MAIN"));
        deliverEvents();
        QCOMPARE(m_boxes->boxes().last().title, QStringLiteral("Unsaved Meibomian Gland Analysis"));
        QCOMPARE(view->currentPage(), 2);
        // After a refusal the view, the store and the current patient must all still agree. A
        // store already on page 1 with the workspace still visible would mislead whatever reads
        // the page from it.
        QCOMPARE(host()->store()->shellPage(), 2);
        QVERIFY(clinic);
        QCOMPARE(GlobalConfig::instance().currentPatientInfo().id(), QStringLiteral("p-1"));

        m_boxes->answer(4);
        EventManager::instance().postEvent(QStringLiteral("EVENT_BACKTO_MAIN"));
        // A single pass has to be enough for the page change. The old view may still be waiting
        // for its deletion at this point, so the check below accepts a destroyed view as well as
        // an inactive one.
        QCoreApplication::processEvents();
        QCOMPARE(view->currentPage(), 1);
        // The dropped view was deactivated before it went.
        QVERIFY(!clinic || !clinic->isWorkspaceActive());
        QCOMPARE(host()->store()->shellPage(), 1);
        QVERIFY(GlobalConfig::instance().currentPatientInfo().id().isEmpty());
        // The main view lets go of the workspace at once, before the object itself is deleted, so
        // nobody can fetch a view that is about to disappear.
        QCOMPARE(view->clinicView(), nullptr);
        flushDeletes();
        QVERIFY(!clinic);

        // Each visit to the workspace gets a new view.
        host()->startQuickCapture();
        QVERIFY(view->clinicView());
        // The count belongs to the fake inside the new view, so 1 also shows that nothing was
        // carried over from the previous visit.
        QCOMPARE(FakeClinicWorkspace(view->clinicView()).quickCapture->starts, 1);
    }

    // The patient opened next becomes current only once the workspace shows
    // it: the unsaved-analysis question cancelled keeps the one shown now
    // current, so its edits are checked against it.
    void cancelledOpenKeepsTheShownPatientCurrent()
    {
        MainView* view = signIn();
        host()->openPatientInClinic(patientWithId(QStringLiteral("p-a")), QString());
        QPointer<ClinicView> clinic = view->clinicView();
        QVERIFY(clinic);
        QCOMPARE(GlobalConfig::instance().currentPatientInfo().id(), QStringLiteral("p-a"));

        // Here the exam binder holds the unsaved work, where the test above used the capture
        // binder. Either one must raise the same question.
        FakeClinicWorkspace(clinic).examBinder->unsaved = true;
        m_boxes->answer(0);  // Cancel
        host()->openPatientInClinic(patientWithId(QStringLiteral("p-b")), QString());
        QCOMPARE(m_boxes->boxes().last().title, QStringLiteral("Unsaved Meibomian Gland Analysis"));
        QVERIFY(clinic);
        QCOMPARE(clinic->workspaceParts().patientHeader->currentPatient().id(), QStringLiteral("p-a"));
        QCOMPARE(GlobalConfig::instance().currentPatientInfo().id(), QStringLiteral("p-a"));
        // Cancelling must not discard the edits either: the flag is still set, so the next attempt
        // asks again.
        QVERIFY(FakeClinicWorkspace(clinic).examBinder->unsaved);

        m_boxes->answer(4);  // leave without saving: B is shown, and current
        // The same view is reused for patient p-b: clinic is still valid afterwards and its header
        // shows the new id. Only going home replaces the view.
        host()->openPatientInClinic(patientWithId(QStringLiteral("p-b")), QString());
        QCOMPARE(clinic->workspaceParts().patientHeader->currentPatient().id(), QStringLiteral("p-b"));
        QCOMPARE(GlobalConfig::instance().currentPatientInfo().id(), QStringLiteral("p-b"));
    }

    void workspaceShowsWhichPatientItOpened()
    {
        MainView* view = signIn();
        // The record id, the exam id and the external ID all differ, so a label filled from the
        // wrong key cannot pass by chance.
        PatientEntity patient = patientWithId(QStringLiteral("5b0c64e2-6c1e-4d7b-9a43-2f1f0e6a9c11"));
        patient.setFirstName(QStringLiteral("Ada"));
        patient.setLastName(QStringLiteral("Lovelace"));
        patient.setExternalId(QStringLiteral("X-17"));
        host()->openPatientInClinic(patient, QStringLiteral("e-1"));
        QVERIFY(view->clinicView());
        const ClinicViewUi& form = view->clinicView()->form();
        // The name and the ID the user knows, not the record's keys.
        QCOMPARE(form.labelName->text(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(form.labelId->text(), QStringLiteral("X-17"));
    }

    void openFavoriteOfAnUnknownPatientOpensNothing_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::newRow("unknown local and remote ids")
            << QVariant(QVariantMap{{"remotePatientId", 11}, {"localPatientId", "lp"}, {"remoteExamId", qint64(22)},
                                    {"localExamId", "le"}});
        // This row and the next carry no patient keys at all, yet must end like the first one:
        // workspace open, failure told, no patient shown.
        QTest::newRow("missing keys") << QVariant(QVariantMap{{"remoteExamId", 5}});
        QTest::newRow("not a map") << QVariant(QStringLiteral("x"));
    }

    // The four keys reach the workspace; a patient neither cached nor
    // known to the server is told, and no empty patient is opened.
    void openFavoriteOfAnUnknownPatientOpensNothing()
    {
        QFETCH(QVariant, data);
        MainView* view = signIn();
        m_boxes->answer(4);
        EventManager::instance().postEvent(QStringLiteral("EXAM_OPEN_FAVORITE"), data);
        deliverEvents();
        QCOMPARE(view->currentPage(), 2);
        QVERIFY(view->clinicView());
        // One answer was queued before the event; another is added here because the failure notice
        // may come up only after the workspace is already open.
        m_boxes->answer(4);
        // Searches every recorded box instead of the last one, since another notice may come
        // before or after the one looked for. The lines must match as a whole, so a box with extra
        // text does not count.
        auto told = [this]() {
            for (const MessageBoxScript::Box& box : m_boxes->boxes()) {
                if (box.title == QLatin1String("Error")
                    && box.lines == QStringList{QStringLiteral("Failed to load patient detail")})
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(told());
        QVERIFY(view->clinicView()->workspaceParts().patientHeader->currentPatient().id().isEmpty());
    }

    void eventsWithoutAMainWindowStillReachTheModule()
    {
        // There is no sign-in here, so the store starts on page 0 and no view exists. The event
        // must still move the store to page 1 and clear the patient, without creating a window.
        GlobalConfig::instance().setCurrentPatientInfo(patientWithId(QStringLiteral("p-9")));
        EventManager::instance().postEvent(QStringLiteral("EVENT_BACKTO_MAIN"));
        deliverEvents();
        QCOMPARE(host()->store()->shellPage(), 1);
        QVERIFY(GlobalConfig::instance().currentPatientInfo().id().isEmpty());
        QCOMPARE(host()->mainView(), nullptr);
    }

    void closingAsksBeforeQuitting_data()
    {
        // The number is the result the box finishes with. 4 is Yes and the only one that may quit;
        // 77 matches neither button and must be treated like a refusal.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("quits");
        QTest::newRow("Yes") << 4 << true;
        QTest::newRow("Cancel") << 8 << false;
        QTest::newRow("Escape") << 0 << false;
        QTest::newRow("dismissed on the way home") << 77 << false;
    }

    void closingAsksBeforeQuitting()
    {
        QFETCH(int, answer);
        QFETCH(bool, quits);
        MainView* view = signIn();
        // The recorder has to exist before close, because it can only see events posted while it
        // is listening.
        EventRecorder quit(QStringLiteral("EVENT_QUIT_APP"));
        // The box is finished through done with the row's number, which also allows a result that
        // no button produces, such as 77.
        m_boxes->leaveOpen([answer](CommonMessageBox* box) { box->done(answer); });
        // The close is refused in every row, even for Yes. Agreeing only posts EVENT_QUIT_APP, and
        // the window stays visible until whoever handles that event closes it.
        QVERIFY(!view->close());
        deliverEvents();
        const MessageBoxScript::Box& box = m_boxes->boxes().last();
        QCOMPARE(box.title, QStringLiteral("Exit"));
        QVERIFY(box.lines.contains(QStringLiteral("Are you sure to exit Tessara?")));
        QCOMPARE(box.buttons.size(), 2);
        QVERIFY(box.buttons.contains(QStringLiteral("Yes")) && box.buttons.contains(QStringLiteral("Cancel")));
        QVERIFY(view->isVisible());
        QCOMPARE(quit.data().size(), quits ? 1 : 0);
        if (quits) {
            QCOMPARE(quit.data().first(), QVariant(false));
            // The quit handler's close then passes without a second question.
            const qsizetype asked = m_boxes->boxes().size();
            QVERIFY(view->close());
            QCOMPARE(m_boxes->boxes().size(), asked);
        }
    }

    void titleBarExitAndSignOutWaitForTheCaptureContent_data()
    {
        // The button is given by its object name in the title bar, the question by the title of
        // the box expected once the wait is over.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::newRow("exit") << QStringLiteral("btnClose") << QStringLiteral("Exit");
        QTest::newRow("sign out") << QStringLiteral("btnQuitLogin") << QStringLiteral("Logout");
    }

    // Capture content not yet stored into its exam is saved (the wait
    // shows) before the exit or sign-out question is asked at all.
    void titleBarExitAndSignOutWaitForTheCaptureContent()
    {
        QFETCH(QString, button);
        QFETCH(QString, question);
        MainView* view = signIn();
        host()->showClinicWorkspace();
        QPointer<ClinicView> clinic = view->clinicView();
        QVERIFY(clinic);
        CaptureStore* store = clinic->workspaceParts().captureStore;
        CaptureLaunchContext context;
        context.kind = 2;
        context.patient = patientWithId(QStringLiteral("p-1"));
        store->startSession(context, QStringLiteral("s-1"));
        CaptureEntity still;
        still.setId(QStringLiteral("c-1"));
        still.setFilePath(QStringLiteral("/tmp/c-1.jpg"));
        // The capture has no exam id yet, which is what makes it count as not stored. Giving it
        // one further down ends the wait.
        store->addPendingCapture(still);

        auto* target = view->titleBar()->findChild<QPushButton*>(button);
        QVERIFY(target);
        const qsizetype before = m_boxes->boxes().size();
        target->click();
        // Checked directly after the click with no events delivered in between, so the wait must
        // begin within the click itself.
        QVERIFY(clinic->saveDialog());
        QVERIFY(clinic->saveDialog()->isWaiting());
        QCOMPARE(m_boxes->boxes().size(), before);  // no question yet

        // Queued before the update, because storing the last pending capture ends the wait and
        // lets the question come up. 8 is Cancel, so the test neither exits nor signs out.
        m_boxes->answer(8);  // then decline the question
        still.setExamId(QStringLiteral("e-1"));
        store->updatePendingCapture(still);
        QTRY_COMPARE(m_boxes->boxes().size(), before + 1);
        QCOMPARE(m_boxes->boxes().last().title, question);
        QVERIFY(!clinic->saveDialog()->isWaiting());
    }

    void unsavedWorkIsAskedAboutBeforeTheExitQuestion()
    {
        MainView* view = signIn();
        host()->showClinicWorkspace();
        FakeClinicWorkspace(view->clinicView()).captureBinder->unsaved = true;
        EventRecorder quit(QStringLiteral("EVENT_QUIT_APP"));
        // 0 keeps the user in the workspace. The close then ends at this first question: the exit
        // question is not reached and no quit event is posted.
        m_boxes->answer(0);
        QVERIFY(!view->close());
        deliverEvents();
        QCOMPARE(m_boxes->boxes().last().title, QStringLiteral("Unsaved Meibomian Gland Analysis"));
        QVERIFY(quit.data().isEmpty());

        // The answers are used in order: the first leaves the unsaved work behind, the second says
        // Yes to the exit question. Swapping the two questions would fail the title check below.
        m_boxes->answer(4).answer(4);
        QVERIFY(!view->close());
        deliverEvents();
        QCOMPARE(m_boxes->boxes().last().title, QStringLiteral("Exit"));
        // The recorder has listened through both attempts, so a count of 1 shows that only the
        // second one posted the event.
        QCOMPARE(quit.data().size(), 1);
    }

    void prepareForQuitClosesWithoutAQuestion()
    {
        MainView* view = signIn();
        // The number of boxes is taken after the sign-in, so only a question caused by the close
        // itself would change it.
        const qsizetype asked = m_boxes->boxes().size();
        m_root->mainHostPort()->prepareForQuit();
        QVERIFY(view->close());
        QCOMPARE(m_boxes->boxes().size(), asked);
        QCOMPARE(m_boxes->unexpected(), 0);
    }

    void voiceCommandWithoutAMainWindowIsIgnored()
    {
        host()->onVoiceKeyword(MainCoordinator::kStreamingCameraCommand);
        // The command is dropped, not kept for later: the page stays 0, and the sign-in that
        // follows opens the home page without a workspace.
        QCOMPARE(host()->store()->shellPage(), 0);
        MainView* view = signIn();
        QCOMPARE(view->currentPage(), 1);
        QCOMPARE(view->clinicView(), nullptr);
    }

    void voiceCommandOpensTheCameraOnlyFromTheDashboard()
    {
        MainView* view = signIn();
        // Sent while the home page is showing, where the camera command would be obeyed, so the
        // unchanged page is due to the keyword alone.
        host()->onVoiceKeyword(7);  // another command: not this module's
        QCOMPARE(host()->store()->shellPage(), 1);
        host()->onVoiceKeyword(MainCoordinator::kStreamingCameraCommand);
        QCOMPARE(host()->store()->shellPage(), 2);
        QVERIFY(view->clinicView());
        QCOMPARE(FakeClinicWorkspace(view->clinicView()).quickCapture->starts, 1);
        // With the workspace open its own voice handling takes over.
        host()->onVoiceKeyword(MainCoordinator::kStreamingCameraCommand);
        // The count would be 2 if the command were also obeyed on page 2, restarting a capture the
        // user is already in.
        QCOMPARE(FakeClinicWorkspace(view->clinicView()).quickCapture->starts, 1);
    }

    void coordinatorSwitchesThePageBeforeTheWorkspaceActs()
    {
        // The coordinator is built by hand here, without root or window. The store comes first
        // because the gateway and the coordinator keep pointers to it, and locals are destroyed in
        // reverse order.
        MainStore store;
        RecordingClinicGateway clinic(&store);
        RecordingPatientContext context;
        MainCoordinator coordinator(&store, &clinic, &context);
        QSignalSpy toWorkspace(&coordinator, &MainCoordinator::navigateToClinicWorkspace);
        QSignalSpy toHome(&coordinator, &MainCoordinator::navigateToMainDashboard);

        coordinator.openPatientInClinic(patientWithId(QStringLiteral("p")), QStringLiteral("e"));
        coordinator.openExamInClinic({QStringLiteral("x"), 0, QString(), 3});
        coordinator.startQuickCapture();
        // A fresh store is on page 0, so "page 2" in the very first entry proves that the page was
        // switched before the gateway was called.
        QCOMPARE(clinic.calls, (QStringList{"patient p e page 2", "exam x page 2", "quick page 2"}));
        // The workspace makes the patient current when it shows it; opening
        // an exam leaves the patient alone too.
        QCOMPARE(context.calls, QStringList());
        // Each open signals the workspace, even when page 2 is already showing. The way home
        // differs: its signal is sent only when the page really changes.
        QCOMPARE(toWorkspace.count(), 3);

        coordinator.goHome();  // no guard: home at once
        coordinator.goHome();  // already home: no second signal
        QCOMPARE(store.shellPage(), 1);
        QCOMPARE(toHome.count(), 1);
        // The patient is cleared on both calls, although the second one changes no page and sends
        // no signal.
        QCOMPARE(context.calls, (QStringList{"clear", "clear"}));
    }

    void aLateContinuationAfterTheCoordinatorIsGoneDoesNothing()
    {
        MainStore store;
        RecordingPatientContext context;
        MainCoordinator::Continuation kept;
        auto* coordinator = new MainCoordinator(&store, nullptr, &context);
        // The guard stores the continuation instead of running it, as happens while a question is
        // still open. The page therefore stays at 2 until somebody calls it.
        coordinator->setLeaveGuard([&kept](MainCoordinator::Continuation next) { kept = std::move(next); });
        coordinator->showClinicWorkspace();
        coordinator->goHome();
        QVERIFY(kept);
        QCOMPARE(store.shellPage(), 2);
        delete coordinator;
        // The continuation outlives the coordinator that made it and must notice that it is gone.
        // The store and the context are still alive here, so a page change or a clear would show
        // up below.
        kept();
        QCOMPARE(store.shellPage(), 2);
        QVERIFY(context.calls.isEmpty());
    }

    // The start-up notice of recordings cut off by the program's end names
    // whose each was; a capture without patient has a sentence of its own,
    // in every language (no "quick capture" put where a name goes).
    void cutOffRecordingsAreToldByWhoseTheyWere_data()
    {
        // An empty patientId selects the quick capture sentence. Otherwise the text falls back
        // step by step: name with external ID, external ID alone, then "a patient". The internal
        // id p1 must never appear in it.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("patientId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("externalId");
        QTest::addColumn<QString>("told");
        const QString end = QStringLiteral(" was cut off when the program ended. It could not be played and was removed.");
        QTest::newRow("named patient") << "en_US" << "p1" << "Ann Lee" << "P-7"
                                       << "The recording for Ann Lee (P-7) started at 2026-03-04 10:11:12" + end;
        QTest::newRow("patient by id only") << "en_US" << "p1" << "" << "P-7"
                                            << "The recording for P-7 started at 2026-03-04 10:11:12" + end;
        QTest::newRow("patient unknown") << "en_US" << "p1" << "" << ""
                                         << "The recording for a patient started at 2026-03-04 10:11:12" + end;
        QTest::newRow("quick capture") << "en_US" << "" << "" << ""
                                       << "The quick capture's recording started at 2026-03-04 10:11:12" + end;
        QTest::newRow("quick capture, Russian")
            << "ru_RU" << "" << "" << ""
            << "Запись быстрой съёмки, начатая в 2026-03-04 10:11:12, была прервана при завершении программы. "
               "Её нельзя было воспроизвести, и она удалена.";
        // A date with its time: the languages that tell a clock time apart
        // from a day say "on" here.
        QTest::newRow("quick capture, German")
            << "de_DE" << "" << "" << ""
            << "Die Videoaufzeichnung der Schnellaufnahme, begonnen am 2026-03-04 10:11:12, wurde beim Beenden des "
               "Programms abgebrochen. Sie war nicht abspielbar und wurde entfernt.";
        QTest::newRow("named patient, German")
            << "de_DE" << "p1" << "Ann Lee" << "P-7"
            << "Die Aufnahme für Ann Lee (P-7), begonnen am 2026-03-04 10:11:12, wurde beim Beenden des Programms "
               "abgebrochen. Sie war nicht abspielbar und wurde entfernt.";
        QTest::newRow("named patient, Spanish")
            << "es_ES" << "p1" << "Ann Lee" << "P-7"
            << "La grabación de Ann Lee (P-7) iniciada el 2026-03-04 10:11:12 se interrumpió al cerrarse el programa. "
               "No se podía reproducir y se eliminó.";
        QTest::newRow("quick capture, Portuguese")
            << "pt_PT" << "" << "" << ""
            << "A gravação da captura rápida iniciada em 2026-03-04 10:11:12 foi interrompida quando o programa "
               "terminou. Não podia ser reproduzida e foi removida.";
        QTest::newRow("named patient, French")
            << "fr_FR" << "p1" << "Ann Lee" << "P-7"
            << "L’enregistrement pour Ann Lee (P-7) commencé le 2026-03-04 10:11:12 a été interrompu à l’arrêt du "
               "programme. Il ne pouvait pas être lu et a été supprimé.";
    }

    void cutOffRecordingsAreToldByWhoseTheyWere()
    {
        QFETCH(QString, locale);
        QFETCH(QString, patientId);
        QFETCH(QString, name);
        QFETCH(QString, externalId);
        QFETCH(QString, told);
        // The row's language has to be installed before the text is built, since the sentence is
        // translated at that moment.
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        CaptureService::CutOffRecording recording;
        recording.patientId = patientId;
        recording.patientName = name;
        recording.patientExternalId = externalId;
        // A fixed time makes the text predictable: it appears as 2026-03-04 10:11:12 in each of
        // the languages tested.
        recording.startedAt = QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12));
        QCOMPARE(MainModuleHost::cutOffRecordingsText({recording}), told);
        // Several recordings are joined by a single line break, with none at the end. Two equal
        // entries stay two lines; they are not merged.
        QCOMPARE(MainModuleHost::cutOffRecordingsText({recording, recording}), told + QLatin1Char('\n') + told);
    }
};

TESSARA_TEST_MAIN(TestMainModule)
#include "test_main_module.moc"
