/*
 * Drives a ClinicView over a fake workspace and checks when the examiner may leave the capture
 * page, how patients and exams are opened, and how the header and navigation are laid out. A test
 * usually puts capture data into the CaptureStore, asks the view to move on, then reads the
 * current page, the save dialog, the scripted message boxes and the counters of the fakes. Saves
 * are simulated by changing the store, for example by giving a pending capture an exam id. Much of
 * the view's reaction comes on a later turn of the event loop, so results are often awaited with
 * QTRY macros instead of being read at once. The view, the message box script and the installed
 * workspace factory are set up and torn down around each test.
 */
#include "app/GlobalConfig.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/ClinicMediaWorkspaceWidget.h"
#include "exam_views/ExamMediaViewer.h"
#include "exam_views/ExamPageWidget.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "modules/clinic/CaptureSaveProgressDialog.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/exam/ServiceExamUseCases.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ClinicView.h"
#include "modules/education/EducationCoordinator.h"
#include "modules/education/EducationViewerWidget.h"
#include "modules/clinic/ExamStore.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "support/FakeClinicWorkspace.h"
#include "support/MessageBoxScript.h"

#include <QCloseEvent>
#include <QLabel>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <iterator>

#include <memory>

using tessara::test::FakeClinicWorkspace;
using tessara::test::FakePresentation;
using tessara::test::MessageBoxScript;

namespace {

// Compared word for word with the box text in the failed save test, so a change of wording in the
// view has to be made here too.
const QString kSaveFailed = QStringLiteral("Failed to save capture content. Please retry before leaving.");

// An empty exam id makes the capture count as unsaved, while a filled one makes it count as
// stored. Tests therefore simulate a finished save by passing the same id with an exam id to
// updatePendingCapture. The path is just text built from the id, such as /tmp/c-1.jpg for "c-1",
// and no file is created here.
CaptureEntity capture(const QString& id, const QString& examId = QString())
{
    CaptureEntity c;
    c.setId(id);
    c.setFilePath(QStringLiteral("/tmp/%1.jpg").arg(id));
    c.setExamId(examId);
    return c;
}

// Fills in just the id and first name. A test that looks at age, gender or the shown number must
// set those fields itself, as the language change test does.
PatientEntity patient(const QString& id)
{
    PatientEntity p;
    p.setId(id);
    p.setFirstName(QStringLiteral("Ann"));
    return p;
}

CommonExamListExamRecord record(const QString& examId)
{
    CommonExamListExamRecord r;
    r.examId = examId;
    r.device = QStringLiteral("Nimbrel");
    return r;
}

// Runs an action when the watched widget hides.
class OnHide : public QObject
{
public:
    // Installing the filter does not transfer ownership. The instance has to live as long as the
    // action is wanted, and QObject's destructor takes the filter off again when the test ends.
    OnHide(QWidget* watched, std::function<void()> run)
        : action(std::move(run))
    {
        watched->installEventFilter(this);
    }
    // Returning false lets the watched widget handle the event as usual, so the action runs in
    // addition to the hide and before the widget sees it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && action)
            action();
        return false;
    }
    // Public so that a test can disarm the hook with nullptr while the filter stays installed. The
    // null check in eventFilter relies on this.
    std::function<void()> action;
};

// Exam use cases that only record the favourites asked for.
class FavoriteRecorder : public ServiceExamUseCases
{
public:
    // The base class gets null for both of its arguments, so the overrides below must not forward
    // to it.
    FavoriteRecorder()
        : ServiceExamUseCases(nullptr, nullptr)
    {
    }
    void subscribeExamChanges(QObject*, Refresh) override {}
    // The callback is dropped, so the caller gets no answer. Each call appends one row in the
    // order exam id, patient id, title, description, which the favourite test compares as a whole.
    void addExamFavorite(const QString& examId, const QString& patientId, const QString& title,
                         const QString& description, FavoriteCallback) override
    {
        added << QStringList{examId, patientId, title, description};
    }
    QList<QStringList> added;
};

// Capture use cases whose save answers only when the test says so.
class HeldCaptureSave : public ServiceCaptureUseCases
{
public:
    HeldCaptureSave()
        : ServiceCaptureUseCases(nullptr)
    {
    }
    // Keeps the callback instead of answering, which freezes the coordinator between asking for
    // the save and hearing its result. A second save would replace the held callback, so a test
    // should answer the first one before it starts another.
    void saveCapture(const CaptureEntity&, CaptureCallback callback) override { held = std::move(callback); }
    CaptureCallback held;
};

// The search stops at direct children, because a stacked widget nested deeper in the owner could
// otherwise be returned in its place. The result is null when there is none, so callers check it
// before use.
QStackedWidget* pictureStack(QWidget* owner)
{
    return owner->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// Centre of a widget in another widget's coordinates.
int centreIn(QWidget* widget, QWidget* in)
{
    // Only x is used, so the y of the mapped point is left at 0. A widget 40 wide that starts at x
    // 100 of the other widget gives 120. mapTo needs the other widget to be an ancestor of this
    // one.
    return widget->mapTo(in, QPoint(widget->width() / 2, 0)).x();
}

} // namespace

// Qt Test runs the private slots as tests, calls init and cleanup around each of them, and takes
// the rows for a test from the slot of the same name ending in _data. Helpers therefore stay in
// the plain private section, where they are not run as tests.
class TestClinicView : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that cleanup and rebuildWithPages can destroy the view at a chosen
    // moment, before the things it uses go away.
    std::unique_ptr<ClinicView> view;
    std::unique_ptr<MessageBoxScript> boxes;

    CaptureStore* store() const { return view->workspaceParts().captureStore; }
    ClinicPage page() const { return view->workspaceParts().routeGuard->currentPage(); }
    // Built anew from the present view on each call. A copy kept from before rebuildWithPages
    // would refer to the parts of the destroyed view.
    FakeClinicWorkspace fakes() const { return FakeClinicWorkspace(view.get()); }

    // A capture session for a patient whose one still is not in an exam yet.
    // The header of a patient with the longest gender text, at this size.
    void showPatientHeader(const QSize& size)
    {
        const ClinicViewUi& f = view->form();
        f.patientInfoStack->setCurrentWidget(f.assignedPatientPage);
        f.labelName->setText(QStringLiteral("Ada Lind"));
        f.labelAge->setText(QStringLiteral("46"));
        f.labelGender->setText(QStringLiteral("Not Specified"));
        f.labelId->setText(QStringLiteral("P-1001"));
        view->resize(size);
        view->show();
    }

    // Starts session "s-1" with target exam "e-1" and one capture, "c-1". With persisted true the
    // capture already carries "e-1" and nothing is unsaved. With false its exam id is empty, and
    // leaving has to wait until a test updates "c-1". The session is started before the exam and
    // the capture are added to it.
    void startPatientSession(bool persisted)
    {
        CaptureLaunchContext context;
        context.kind = 2;
        context.patient = patient(QStringLiteral("p-1"));
        ExamEntity exam;
        exam.setId(QStringLiteral("e-1"));
        exam.setDevice(QStringLiteral("Nimbrel"));
        context.exam = exam;
        store()->startSession(context, QStringLiteral("s-1"));
        store()->setTargetExam(exam);
        store()->addPendingCapture(capture(QStringLiteral("c-1"), persisted ? QStringLiteral("e-1") : QString()));
    }

    // Starts a session without a patient or an exam. A still added here has no exam id, so leaving
    // leads to the save choice of the quick capture flow and not to the waiting dialog.
    void startQuickSession(bool withStill)
    {
        CaptureLaunchContext context;
        context.kind = 0;
        store()->startSession(context, QStringLiteral("q-1"));
        if (withStill)
            store()->addPendingCapture(capture(QStringLiteral("c-9")));
    }

    // Rebuilds the view over the fake workspace plus the real capture and
    // exam pages in the page stack, with their media strips as the hosts of
    // the header actions.
    void rebuildWithPages(std::function<void(ClinicWorkspaceParts&, QWidget*)> more = {})
    {
        // The old view has to go before the factory is replaced, since the new factory takes
        // effect for the view built at the end. Any pointer a test took from the old view is
        // dangling after this line.
        view.reset();
        // The present factory is fetched before the new one is set. Asking for it inside the
        // lambda would return the lambda itself and recurse without end.
        const ClinicWorkspaceFactory fake = clinicWorkspaceFactory();
        // Both functions are captured by value because the lambda is stored as the factory and
        // outlives this call.
        setClinicWorkspaceFactory([fake, more](ClinicViewUi& ui, QWidget* owner, const ClinicWorkspaceHooks& hooks) {
            ClinicWorkspaceParts parts = fake(ui, owner, hooks);
            parts.capturePage = new CapturePageWidget(owner);
            parts.examPage = new ExamPageWidget(owner);
            ui.contentStackedWidget->addWidget(parts.capturePage);
            ui.contentStackedWidget->addWidget(parts.examPage);
            ui.horizontalLayout_3->addWidget(parts.mediaToolHost, 1);
            parts.captureStripHost = parts.capturePage->mediaList();
            parts.examStripHost = parts.examPage->workspace()->sidePanelWidget();
            // Runs last, so a test can still replace any part, such as the exam coordinator,
            // before the view receives the parts.
            if (more)
                more(parts, owner);
            return parts;
        });
        view = std::make_unique<ClinicView>();
    }

private slots:
    // The fake workspace has to be installed before the view is constructed, because the view gets
    // its parts from the factory at that point. The message box script is also in place by then,
    // so a box raised during construction would already be caught.
    void init()
    {
        FakeClinicWorkspace::install();
        boxes = std::make_unique<MessageBoxScript>();
        view = std::make_unique<ClinicView>();
    }

    // Runs in the reverse order of init. The view is destroyed while the message box script and
    // the fake factory still exist, so nothing it does in its destructor meets a missing helper.
    void cleanup()
    {
        view.reset();
        boxes.reset();
        FakeClinicWorkspace::uninstall();
    }

    // Two requests about 5 ms apart must end in one sync, and not at once. A view that synced
    // directly on the first request would record a time near 0 and fail the lower limit of 15 ms.
    // The longer wait of 80 ms gives a wrongly repeated sync time to show up in the count.
    void twoSyncsWithinTheDebounceGiveOneApply()
    {
        QSignalSpy synced(view.get(), &ClinicView::workspaceSynced);
        QTRY_COMPARE(synced.count(), 1);  // the first sync after construction
        synced.clear();

        QElapsedTimer clock;
        clock.start();
        qint64 firedAt = -1;
        connect(view.get(), &ClinicView::workspaceSynced, this, [&]() { firedAt = clock.elapsed(); });
        view->scheduleWorkspaceSync();
        QTest::qWait(5);
        view->scheduleWorkspaceSync();
        QTest::qWait(80);
        QCOMPARE(synced.count(), 1);
        QVERIFY2(firedAt >= 15, qPrintable(QString::number(firedAt)));

        // A deactivated view must not sync even when asked to, so the count stays at 0 after a
        // wait longer than the debounce.
        view->deactivateWorkspace();
        synced.clear();
        view->scheduleWorkspaceSync();
        QTest::qWait(40);
        QCOMPARE(synced.count(), 0);
    }

    // Deactivation sends false to both binders. Activation then sends true to the binder of the
    // current page and false to the other one. On the capture page this gives {false, true} for
    // capture and {false, false} for exam, so the exam side is told its state again but is not
    // woken.
    void activateAfterDeactivateResumesTheCurrentPageBinderOnly()
    {
        FakeClinicWorkspace f = fakes();
        f.captureBinder->activeCalls.clear();
        f.examBinder->activeCalls.clear();
        view->activateWorkspace();  // already active: nothing
        QVERIFY(f.captureBinder->activeCalls.isEmpty());
        view->deactivateWorkspace();
        view->activateWorkspace();
        QCOMPARE(f.captureBinder->activeCalls, (QList<bool>{false, true}));
        QCOMPARE(f.examBinder->activeCalls, (QList<bool>{false, false}));
    }

    void leavingCaptureWithoutSessionSwitchesAtOnce()
    {
        view->switchToPage(ClinicExamPage);
        QCOMPARE(page(), ClinicExamPage);
        QVERIFY(!view->saveDialog());
        QVERIFY(boxes->boxes().isEmpty());
    }

    // With nothing left to store the page changes within the call, and the session is closed on
    // the way, which is why the session id is empty and the launch kind is back to 0. The dialog
    // may not exist at all here, hence the null test before its visibility is read.
    void leavingWithEverythingStoredEndsTheSession()
    {
        startPatientSession(true);
        view->switchToPage(ClinicExamPage);
        QCOMPARE(page(), ClinicExamPage);
        QVERIFY(store()->sessionId().isEmpty());
        QCOMPARE(store()->launchKind(), 0);
        QCOMPARE(fakes().popups->listSyncs, 1);
        QVERIFY(!view->isLeaveBlocked());
        QVERIFY(!view->saveDialog() || !view->saveDialog()->isVisible());
    }

    // Traces the whole wait. The switch is held back, the store is marked as saving for a leave,
    // and turning the event loop alone does not release it. Giving "c-1" its exam id is what ends
    // the wait, after which the block, the dialog and the store's flag must all be cleared
    // together.
    void leavingWithUnsavedContentWaitsForTheLastStore()
    {
        startPatientSession(false);
        view->switchToPage(ClinicExamPage);
        QCOMPARE(page(), ClinicCapturePage);
        QVERIFY(view->isLeaveBlocked());
        QVERIFY(view->saveDialog());
        QVERIFY(view->saveDialog()->isWaiting());
        QVERIFY(view->saveDialog()->isVisible());
        QVERIFY(store()->leaveSaveInProgress);
        QCoreApplication::processEvents();
        QCOMPARE(page(), ClinicCapturePage);

        store()->updatePendingCapture(capture(QStringLiteral("c-1"), QStringLiteral("e-1")));
        QTRY_COMPARE(page(), ClinicExamPage);
        QVERIFY(!view->isLeaveBlocked());
        QVERIFY(!view->saveDialog()->isVisible());
        QVERIFY(!store()->leaveSaveInProgress);
        QVERIFY(boxes->boxes().isEmpty());
    }

    void failedSaveOffersRetryAndCancel_data()
    {
        QTest::addColumn<bool>("byTimeout");
        QTest::newRow("timeout") << true;
        QTest::newRow("store failure") << false;
    }

    // Goes twice through the same failure, first answered with Retry and then with Cancel. Both
    // rows share the steps: the timeout row lets the 30 ms limit expire, the other row sets the
    // store's failure flag. Either way the examiner sees the same box and stays on the capture
    // page.
    void failedSaveOffersRetryAndCancel()
    {
        QFETCH(bool, byTimeout);
        startPatientSession(false);
        view->switchToPage(ClinicExamPage);
        QVERIFY(view->saveDialog());
        view->saveDialog()->setTimeoutInterval(30);
        // The answer is scripted before the failure is caused, since the box is answered as soon
        // as it appears.
        boxes->answer(4);  // Retry
        // The store failure is over by the time the examiner retries, and
        // the retried wait must not run out before the test has seen it.
        OnHide clearFailure(view->saveDialog(), [this]() {
            store()->setPersistFailed(false);
            view->saveDialog()->setTimeoutInterval(60000);
        });
        if (!byTimeout)
            store()->setPersistFailed(true);
        QTRY_COMPARE(boxes->boxes().size(), 1);
        QCOMPARE(boxes->boxes().at(0).title, QStringLiteral("Error"));
        QCOMPARE(boxes->boxes().at(0).lines, QStringList{kSaveFailed});
        QStringList buttons = boxes->boxes().at(0).buttons;
        // Sorted because the order of the buttons in the box may differ between platforms and
        // styles.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Retry")}));
        // Retry waits again on the next turn.
        QTRY_VERIFY(view->saveDialog()->isWaiting());
        QCOMPARE(page(), ClinicCapturePage);
        // Disarmed before the second failure. Otherwise the next hide would clear the failure flag
        // and raise the limit to 60000 ms again.
        clearFailure.action = nullptr;
        boxes->answer(8);  // Cancel
        if (!byTimeout)
            store()->setPersistFailed(true);
        view->saveDialog()->setTimeoutInterval(30);  // restarts the running wait
        QTRY_COMPARE(boxes->boxes().size(), 2);  // the 30 ms limit ends the timeout case
        QCOMPARE(boxes->boxes().at(1).lines, QStringList{kSaveFailed});
        // Gives a wrongly scheduled retry one turn of the event loop to start, so that the
        // following checks would catch it.
        QCoreApplication::processEvents();
        QVERIFY(!view->saveDialog()->isWaiting());
        QCOMPARE(page(), ClinicCapturePage);
        QVERIFY(!view->hasPendingNavigation());
        // Cancel leaves nothing blocked: once the session ends by other
        // means, the capture page can be left.
        QVERIFY(!view->isLeaveBlocked());
        store()->clearLaunchContext();
        view->switchToPage(ClinicExamPage);
        QCOMPARE(page(), ClinicExamPage);
    }

    // One continuation is kept at a time. The second request returns false and its step is thrown
    // away, so after the save the first counter is 1 and the second is still 0. Replacing the
    // stored step would silently send the examiner somewhere other than first asked.
    void requestDuringTheWaitIsRefusedAndKeepsTheStoredContinuation()
    {
        startPatientSession(false);
        int first = 0;
        int second = 0;
        QVERIFY(!view->requestNavigation(SwitchPatient, [&first]() { ++first; }));
        QVERIFY(view->saveDialog()->isWaiting());
        QVERIFY(!view->requestNavigation(SwitchPatient, [&second]() { ++second; }));
        QVERIFY(view->hasPendingNavigation());
        store()->updatePendingCapture(capture(QStringLiteral("c-1"), QStringLiteral("e-1")));
        QTRY_COMPARE(first, 1);
        QCOMPARE(second, 0);
        QVERIFY(!view->hasPendingNavigation());
    }

    // A quick capture has no exam to be stored in, so waiting would not help. The request is
    // refused, the quick capture flow is asked for its save choice once, and the save dialog is
    // not even created. The refused step is kept until runPendingNavigation is called.
    void quickCaptureGetsTheSaveChoice()
    {
        startQuickSession(true);
        int ran = 0;
        QVERIFY(!view->requestNavigation(SwitchPatient, [&ran]() { ++ran; }));
        QCOMPARE(fakes().quickCapture->saveChoices, 1);
        QVERIFY(!view->saveDialog());
        // After the capture was saved to a patient the flow resumes the step.
        store()->clearLaunchContext();
        view->workspaceHooks().runPendingNavigation();
        QCOMPARE(ran, 1);
    }

    // Uses a dialog of its own on the view's store. The first start answers inside the call
    // because nothing is unsaved. The second has to wait, so the count stays at 1 until the
    // session is cleared, and then reaches 2 with a result of false.
    void saveDialogAnswersAtOnceWhenNothingIsUnsaved()
    {
        CaptureSaveProgressDialog dialog(store(), view->workspaceParts().captureCoordinator, nullptr);
        int calls = 0;
        bool result = false;
        dialog.start([&](bool ok) {
            ++calls;
            result = ok;
        });
        QCOMPARE(calls, 1);
        QVERIFY(result);
        QVERIFY(!dialog.isVisible());

        startPatientSession(false);
        dialog.start([&](bool ok) {
            ++calls;
            result = ok;
        });
        QVERIFY(dialog.isVisible());
        int ignored = 0;
        dialog.start([&ignored](bool) { ++ignored; });  // a second start is ignored
        // Neither closing the window nor pressing Escape may end the wait, because the caller
        // would then be left without an answer. An event that is not accepted tells Qt to keep the
        // window open.
        QCloseEvent close;
        QCoreApplication::sendEvent(&dialog, &close);
        QVERIFY(!close.isAccepted());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        store()->clearLaunchContext();  // the session went: failure
        QTRY_COMPARE(calls, 2);
        QVERIFY(!result);
        QCOMPARE(ignored, 0);
    }

    // Each row gives the scripted answer, the state of the two binders and the expected counts. In
    // these rows 4 stands for save, 16 for don't save and 0 for cancel, as the row names say. The
    // discards column is the sum over both binders, so 2 means one discard on each side.
    void analysisQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("examUnsaved");
        QTest::addColumn<bool>("saveOk");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<int>("examSaves");
        QTest::addColumn<int>("captureSaves");
        QTest::addColumn<int>("discards");
        QTest::newRow("don't save discards both") << 16 << true << true << true << 0 << 0 << 2;
        QTest::newRow("save, capture side only") << 4 << false << true << true << 0 << 1 << 0;
        QTest::newRow("save fails, stays") << 4 << false << false << false << 0 << 1 << 0;
        QTest::newRow("save both") << 4 << true << true << true << 1 << 1 << 0;
        QTest::newRow("cancel stays") << 0 << true << true << false << 0 << 0 << 0;
    }

    // confirmLeave answers within the call, so the counters are read straight after it. For the
    // row "save both" each binder saves once, nothing is discarded and the step runs once. When
    // the capture save fails the step must not run, since the analysis would be lost.
    void analysisQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, examUnsaved);
        QFETCH(bool, saveOk);
        QFETCH(bool, goesOn);
        QFETCH(int, examSaves);
        QFETCH(int, captureSaves);
        QFETCH(int, discards);
        FakeClinicWorkspace f = fakes();
        f.captureBinder->unsaved = true;
        f.captureBinder->saveOk = saveOk;
        f.examBinder->unsaved = examUnsaved;
        QVERIFY(view->hasUnsavedWork());
        boxes->answer(answer);
        int ran = 0;
        view->confirmLeave([&ran]() { ++ran; });
        QCOMPARE(boxes->boxes().size(), 1);
        QCOMPARE(boxes->boxes().at(0).title, QStringLiteral("Unsaved Meibomian Gland Analysis"));
        QCOMPARE(ran, goesOn ? 1 : 0);
        QCOMPARE(f.examBinder->saves, examSaves);
        QCOMPARE(f.captureBinder->saves, captureSaves);
        QCOMPARE(f.examBinder->discards + f.captureBinder->discards, discards);
    }

    void nothingUnsavedLeavesWithoutAQuestion()
    {
        int ran = 0;
        view->requestLeave([&ran]() { ++ran; });
        QCOMPARE(ran, 1);
        QVERIFY(boxes->boxes().isEmpty());
    }

    // The second request adds 10 instead of 1, so the final value shows which steps ran: 1 for the
    // first alone, 10 for the second alone and 11 for both.
    void leaveRequestWaitsForTheCaptureSaveThenRuns()
    {
        startPatientSession(false);
        int ran = 0;
        view->requestLeave([&ran]() { ++ran; });
        QCOMPARE(ran, 0);
        QVERIFY(view->saveDialog()->isWaiting());
        view->requestLeave([&ran]() { ran += 10; });  // during the wait: dropped
        store()->updatePendingCapture(capture(QStringLiteral("c-1"), QStringLiteral("e-1")));
        QTRY_COMPARE(ran, 1);
    }

    // The first failure closes the session and shows a box, and the second one is silent. The mark
    // that the examiner has been told is cleared by the resetAfterLaunchContextChange hook and not
    // by the store, so the test calls the hook after it starts the new session.
    void previewFailureIsToldOncePerSession()
    {
        startPatientSession(true);
        view->handlePreviewOpenFailed();
        view->handlePreviewOpenFailed();
        QCOMPARE(boxes->boxes().size(), 1);
        QCOMPARE(boxes->boxes().at(0).title, QStringLiteral("Device connection failed"));
        QVERIFY(store()->sessionId().isEmpty());
        // A new session may tell it again.
        startPatientSession(true);
        view->workspaceHooks().resetAfterLaunchContextChange();
        view->handlePreviewOpenFailed();
        QCOMPARE(boxes->boxes().size(), 2);
    }

    // A description of blanks alone counts as no content, so that row expects the same outcome as
    // the empty one. A still or a real description is enough by itself to keep the session.
    void previewFailureKeepsAQuickCaptureWithContent_data()
    {
        QTest::addColumn<bool>("withStill");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("kept");
        QTest::newRow("empty") << false << QString() << false;
        QTest::newRow("blank description") << false << QStringLiteral("  ") << false;
        QTest::newRow("still") << true << QString() << true;
        QTest::newRow("description") << false << QStringLiteral("red eye") << true;
    }

    // The box about the device appears once in every row. What differs is whether the save choice
    // follows, and for kept sessions the number of captures must be unchanged.
    void previewFailureKeepsAQuickCaptureWithContent()
    {
        QFETCH(bool, withStill);
        QFETCH(QString, description);
        QFETCH(bool, kept);
        startQuickSession(withStill);
        store()->setPendingDescription(description);
        view->handlePreviewOpenFailed();
        // An empty capture goes to the coordinator's discard (which needs its
        // use cases to act); one with content gets the save choice and stays.
        QCOMPARE(fakes().quickCapture->saveChoices, kept ? 1 : 0);
        QCOMPARE(boxes->boxes().size(), 1);
        if (kept)
            QCOMPARE(store()->pendingCaptures().size(), withStill ? 1 : 0);
    }

    // The exam named in openPatient is selected only when records arrive that contain it and the
    // store holds that same patient. An empty load for "p-1" selects nothing. After "p-2" is
    // opened, a late list with "e-1" must not select it either, and "e-2" is taken once its own
    // records arrive. Later loads must leave the examiner's selection alone.
    void openingAnExamWaitsForTheCurrentPatientsRecords()
    {
        ExamStore* exams = view->workspaceParts().examStore;
        view->openPatient(patient(QStringLiteral("p-1")), QStringLiteral("e-1"), 0);
        QCOMPARE(page(), ClinicExamPage);
        QCOMPARE(view->workspaceParts().patientHeader->currentPatient().id(), QStringLiteral("p-1"));
        exams->setCurrentPatientId(QStringLiteral("p-1"));
        exams->setExamRecords({});
        QVERIFY(exams->currentExamId().isEmpty());
        // A newer open cancels the older wait.
        view->openPatient(patient(QStringLiteral("p-2")), QStringLiteral("e-2"), 0);
        exams->setExamRecords({record(QStringLiteral("e-1"))});  // a late load of the first patient
        QVERIFY(exams->currentExamId().isEmpty());
        exams->setCurrentPatientId(QStringLiteral("p-2"));
        exams->setExamRecords({record(QStringLiteral("e-2"))});
        QCOMPARE(exams->currentExamId(), QStringLiteral("e-2"));
        exams->setCurrentExamId(QString());
        exams->setExamRecords({record(QStringLiteral("e-2")), record(QStringLiteral("e-3"))});
        QVERIFY(exams->currentExamId().isEmpty());  // once only
    }

    void anExamOfOtherRecordsIsNotOpened()
    {
        ExamStore* exams = view->workspaceParts().examStore;
        view->openPatient(patient(QStringLiteral("p-1")), QStringLiteral("e-1"), 0);
        exams->setCurrentPatientId(QStringLiteral("p-1"));
        exams->setExamRecords({record(QStringLiteral("e-7"))});  // the named exam is not among them
        QVERIFY(exams->currentExamId().isEmpty());
    }

    // The open is held back completely: the session and its still survive, the save choice is
    // asked for once, and the header does not yet show the new patient.
    void openingAPatientKeepsAQuickCaptureWithStills()
    {
        startQuickSession(true);
        view->openPatient(patient(QStringLiteral("p-1")), QStringLiteral("e-1"), 0);
        QCOMPARE(store()->sessionId(), QStringLiteral("q-1"));
        QCOMPARE(store()->pendingCaptures().size(), 1);
        QCOMPARE(fakes().quickCapture->saveChoices, 1);
        QVERIFY(view->workspaceParts().patientHeader->currentPatient().id().isEmpty());
    }

    // The capture already has the exam id "e-1", the same exam that is being opened, so nothing is
    // at risk. The quick session is closed without a question and the patient is shown.
    void openingAPatientClosesAQuickCaptureAlreadyInThatExam()
    {
        startQuickSession(false);
        store()->addPendingCapture(capture(QStringLiteral("c-9"), QStringLiteral("e-1")));
        view->openPatient(patient(QStringLiteral("p-1")), QStringLiteral("e-1"), 0);
        QVERIFY(store()->sessionId().isEmpty());
        QCOMPARE(fakes().quickCapture->saveChoices, 0);
        QCOMPARE(view->workspaceParts().patientHeader->currentPatient().id(), QStringLiteral("p-1"));
    }

    // Without the module a click gives a message and no change of state. The second half turns
    // sync on through the presentation, not through the button, to show that the button follows
    // the presentation's state.
    void patientScreenButtonWithoutTheModule()
    {
        QCOMPARE(view->patientScreenButtonState(), 0);
        boxes->answer(4);
        view->form().btnPatientScreen->click();
        QCOMPARE(boxes->boxes().size(), 1);
        QCOMPARE(boxes->boxes().at(0).title, QStringLiteral("Patient Screen"));
        QCOMPARE(boxes->boxes().at(0).lines, QStringList{QStringLiteral("Patient Screen is not available.")});
        // Sync switched on by other means shows state 2.
        fakes().presentation->setSyncEnabled(true);
        QCOMPARE(view->patientScreenButtonState(), 2);
        QVERIFY(view->form().btnPatientScreen->styleSheet().contains(
            QStringLiteral("icon_patient_screen_active.png")));
        QCOMPARE(view->form().btnPatientScreen->toolTip(), QStringLiteral("Patient screen: syncing"));
    }

    // The signal is raised by name through the meta-object, so no real presentation has to run.
    // The view must be exposed first because isVisible is true only when all ancestors are shown
    // too.
    void educationPresentationHidesTheToolBar()
    {
        QWidget* toolBar = view->workspaceParts().mediaToolHost;
        QVERIFY(toolBar);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        toolBar->show();
        QVERIFY(QMetaObject::invokeMethod(view->education(), "presentationActiveChanged", Q_ARG(bool, true)));
        QVERIFY(!toolBar->isVisible());
        QVERIFY(QMetaObject::invokeMethod(view->education(), "presentationActiveChanged", Q_ARG(bool, false)));
        QVERIFY(toolBar->isVisible());
        // Not shown again while the view itself is hidden.
        QVERIFY(QMetaObject::invokeMethod(view->education(), "presentationActiveChanged", Q_ARG(bool, true)));
        view->hide();
        QVERIFY(QMetaObject::invokeMethod(view->education(), "presentationActiveChanged", Q_ARG(bool, false)));
        // isHidden is used because isVisible would be false anyway under a hidden view. It looks
        // at the bar's own state and so shows whether the end of the presentation called show on
        // it.
        QVERIFY(toolBar->isHidden());
    }

    // The view is not shown in this test, so isVisible would be false throughout. isHidden tells
    // whether each picture stack was hidden explicitly, and that has to be undone on both pages
    // when the presentation ends.
    void educationPresentationCoversBothMediaAreas()
    {
        rebuildWithPages();
        const ClinicWorkspaceParts& p = view->workspaceParts();
        QStackedWidget* examPictures = pictureStack(p.examPage->mediaViewer());
        QStackedWidget* livePictures = pictureStack(p.capturePage->livePanel());
        QVERIFY(examPictures && livePictures);
        QVERIFY(!examPictures->isHidden());
        QVERIFY(!livePictures->isHidden());
        QVERIFY(QMetaObject::invokeMethod(view->education(), "presentationActiveChanged", Q_ARG(bool, true)));
        QVERIFY(examPictures->isHidden());
        QVERIFY(livePictures->isHidden());
        QVERIFY(QMetaObject::invokeMethod(view->education(), "presentationActiveChanged", Q_ARG(bool, false)));
        QVERIFY(!examPictures->isHidden());
        QVERIFY(!livePictures->isHidden());
    }

    // The slots are spaced by half the distance between the list's two buttons, with the first
    // centre at 26. With button centres at 100 and 300 in a host 400 wide, half is 100, the
    // actions widget is 100 + 400 - 100 + 26 = 426 wide and the slot centres are 26, 126, 226 and
    // 326. If the right edges line up, the second and fourth slots stand over the two buttons.
    void headerActionsStandOverTheMediaStrip()
    {
        rebuildWithPages();
        view->resize(1203, 910);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->switchToPage(ClinicExamPage);
        QCoreApplication::processEvents();
        const ClinicWorkspaceParts& p = view->workspaceParts();
        QWidget* host = p.examStripHost;
        CommonExamList* list = p.examPage->examList();
        QVERIFY(list->width() > 0);
        view->alignHeaderActions();
        const int left = centreIn(list->findChild<QWidget*>(QStringLiteral("btnSelectAll")), host);
        const int right = centreIn(list->findChild<QWidget*>(QStringLiteral("btnDelete")), host);
        const int half = (right - left) / 2;
        QVERIFY2(half > 0, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        const ClinicViewUi& ui = view->form();
        QCOMPARE(ui.patientActionsWidget->width(), std::max(half + host->width() - left + 26, 0));
        const QList<QWidget*> slotsInOrder{ui.educationActionSlot, ui.patientScreenActionSlot, ui.editActionSlot,
                                           ui.shareActionSlot};
        for (int i = 0; i < slotsInOrder.size(); ++i) {
            QWidget* slot = slotsInOrder.at(i);
            QCOMPARE(slot->x() + slot->width() / 2, 26 + i * half);
            QCOMPARE(slot->y(), 0);
        }
        // A list not laid out yet (no width) leaves the slots where they are.
        const QPoint before = ui.shareActionSlot->pos();
        list->setFixedWidth(0);
        // The slot is pushed 7 pixels aside on purpose. An alignment that went ahead despite the
        // zero width would move it, so finding it still displaced proves that the call did
        // nothing.
        ui.shareActionSlot->move(before + QPoint(7, 0));
        view->alignHeaderActions();
        QCOMPARE(ui.shareActionSlot->pos(), before + QPoint(7, 0));
    }

    // A favourite needs a title set beforehand, and committing uses it up. The first commit has no
    // title and adds nothing, the second adds one row, and the third finds the title gone, so
    // pressing twice cannot add the exam twice.
    void pendingFavoriteIsAddedOnceWithItsTitle()
    {
        auto recorder = std::make_shared<FavoriteRecorder>();
        rebuildWithPages([recorder](ClinicWorkspaceParts& parts, QWidget* owner) {
            // The coordinator gets a raw pointer, so the recorder has to outlive the view. The
            // shared pointer held by the test and the copy in the lambda keep it alive until after
            // the view is reset.
            parts.examCoordinator = new ExamCoordinator(parts.examStore, recorder.get(), owner);
        });
        UserAccount admin;
        admin.uid = 1;
        admin.isAdmin = true;
        GlobalConfig::instance().setCurrentUserAccount(admin);
        GlobalConfig::instance().setCurrentPatientInfo(patient(QStringLiteral("p-1")));
        ExamStore* exams = view->workspaceParts().examStore;
        exams->setCurrentPatientId(QStringLiteral("p-1"));
        exams->setCurrentExamId(QStringLiteral("e-1"));
        const ClinicWorkspaceHooks& hooks = view->workspaceHooks();
        hooks.commitPendingFavorite(QStringLiteral("no title yet"));
        QVERIFY(recorder->added.isEmpty());
        hooks.setPendingFavoriteTitle(QStringLiteral("Dry eye"));
        hooks.commitPendingFavorite(QStringLiteral("left lid"));
        QCOMPARE(recorder->added.size(), 1);
        QCOMPARE(recorder->added.at(0), (QStringList{QStringLiteral("e-1"), QStringLiteral("p-1"),
                                                     QStringLiteral("Dry eye"), QStringLiteral("left lid")}));
        hooks.commitPendingFavorite(QStringLiteral("again"));  // the title was used up
        QCOMPARE(recorder->added.size(), 1);
        // The view is destroyed first, so it does not react to the patient and account being
        // emptied. GlobalConfig is shared by the whole process, and without this clean-up later
        // tests would start with an admin signed in.
        view.reset();
        GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
        GlobalConfig::instance().setCurrentUserAccount(UserAccount());
    }

    // The only capture is already stored, so the flag for the recording hand-over is the one thing
    // that holds the leave back. Clearing it lets the page change without any box.
    void recordingHandOverKeepsTheLeaveWaiting()
    {
        startPatientSession(true);
        store()->setRecordingSaveInProgress(true);
        view->switchToPage(ClinicExamPage);
        QVERIFY(view->saveDialog() && view->saveDialog()->isWaiting());
        QTest::qWait(20);
        QCOMPARE(page(), ClinicCapturePage);
        store()->setRecordingSaveInProgress(false);
        QTRY_COMPARE(page(), ClinicExamPage);
        QVERIFY(boxes->boxes().isEmpty());
    }

    // Works on a store and coordinator of its own, without the view. While the save is held the
    // video is not among the pending captures, so the recording flag alone makes the store report
    // unsaved content. When the save fails that flag drops and the failure flag takes over,
    // leaving no gap in which the page could be left and the video forgotten.
    void recordedVideoIsUnsavedUntilItsRecordAnswers()
    {
        CaptureStore captures;
        HeldCaptureSave useCases;
        CaptureCoordinator coordinator(&captures, &useCases);
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::ExistingExam;
        captures.startSession(context, QStringLiteral("s-1"));
        // A video the recorder left whole on disk.
        QTemporaryDir folder;
        const QString clip = folder.filePath(QStringLiteral("clip.mp4"));
        QFile file(clip);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(1024, 'v')) == 1024);
        // Closing flushes the 1024 bytes to disk before the coordinator is given the path.
        file.close();
        coordinator.addRecordedVideo(clip, QStringLiteral("OD"), QStringLiteral("upper"));
        QVERIFY(captures.pendingCaptures().isEmpty());
        QVERIFY(captures.recordingSaveInProgress());
        QVERIFY(captures.hasUnsavedContent());
        QVERIFY(useCases.held);
        useCases.held(UseCaseResult<CaptureEntity>::fail(QStringLiteral("disk full")));
        QVERIFY(!captures.recordingSaveInProgress());
        QVERIFY(captures.persistFailed());  // still unsaved, now by the failure
    }

    // Comparing the whole list checks the order as well as the calls, and also that neither step
    // notifies the presentation twice.
    void pageSwitchTellsThePresentation()
    {
        FakePresentation* presentation = fakes().presentation;
        presentation->calls.clear();
        view->switchToPage(ClinicExamPage);
        view->deactivateWorkspace();
        QCOMPARE(presentation->calls,
                 (QStringList{QStringLiteral("handlePageChanged"), QStringLiteral("handleWorkspaceDeactivated")}));
    }

    // A missing picture draws nothing and raises no error, and QIcon keeps
    // a file name even when the file is absent, so each state's pixmap is
    // checked against what Qt falls back to: a missing checked picture
    // shows the normal one, a missing disabled one the style's greyed copy
    // of the normal one.
    void navButtonsHaveAPictureInEachState()
    {
        const QList<QPushButton*> buttons = view->form().navButtons();
        QCOMPARE(buttons.size(), 9);
        for (QPushButton* button : buttons) {
            const QIcon icon = button->icon();
            const QSize size = button->iconSize();
            const QPixmap normal = icon.pixmap(size, QIcon::Normal, QIcon::Off);
            const QPixmap checked = icon.pixmap(size, QIcon::Normal, QIcon::On);
            const QPixmap disabled = icon.pixmap(size, QIcon::Disabled, QIcon::Off);
            const QByteArray name = button->objectName().toLatin1();
            QVERIFY2(!normal.isNull(), name.constData());
            QVERIFY2(!checked.isNull(), name.constData());
            QVERIFY2(!disabled.isNull(), name.constData());
            // Images are compared because QPixmap has no comparison of its content. Equality here
            // would mean that Qt fell back to the normal picture for the checked state.
            QVERIFY2(checked.toImage() != normal.toImage(), name.constData());
            QStyleOption option;
            option.initFrom(button);
            // Produces the same greyed copy the style would make for a button without a disabled
            // picture, to serve as the value that must not be matched.
            const QPixmap greyed = button->style()->generatedIconPixmap(QIcon::Disabled, normal, &option);
            QVERIFY2(disabled.toImage() != greyed.toImage(), name.constData());
        }
    }

    // The patient header row has a fixed height; its labels must get the
    // height their font needs, else the text is cut at the bottom.
    void headerLabelsAreNotClipped_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920x1080") << QSize(1920, 1030);
        QTest::newRow("1600x900") << QSize(1600, 850);
        QTest::newRow("1366x768") << QSize(1366, 718);
        QTest::newRow("1280x720") << QSize(1280, 670);
    }

    // A change of language sets the header's texts again: the open
    // patient's data stays, it never falls back to the layout's samples.
    void languageChangeKeepsThePatientsHeader()
    {
        PatientEntity p = patient(QStringLiteral("p-1"));
        p.setGender(QStringLiteral("Female"));
        p.setExternalId(QStringLiteral("ZX-77"));
        p.setBirthDate(QDate::currentDate().addYears(-40).toString(QStringLiteral("yyyy-MM-dd")));
        view->openPatient(p, QString(), 0);
        const ClinicViewUi& f = view->form();
        const QStringList before{f.labelAge->text(), f.labelGender->text(), f.labelId->text()};
        QCOMPARE(before, (QStringList{QStringLiteral("40"), QStringLiteral("Female"), QStringLiteral("ZX-77")}));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(view.get(), &change);
        QCOMPARE((QStringList{f.labelAge->text(), f.labelGender->text(), f.labelId->text()}), before);
    }

    // Checks three things for each label of the row: it is visible, it is at least as tall as its
    // size hint, and its rectangle lies wholly inside the header. The last one catches labels that
    // have their full height but are pushed over the edge.
    void headerLabelsAreNotClipped()
    {
        QFETCH(QSize, size);
        const ClinicViewUi& f = view->form();
        showPatientHeader(size);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QWidget* const labels[] = {f.labelName, f.ageTitle, f.labelAge, f.genderTitle, f.labelGender, f.idTitle, f.labelId};
        for (QWidget* label : labels) {
            const QByteArray what = label->objectName().toLatin1() + " " + QByteArray::number(label->height())
                + " < " + QByteArray::number(label->sizeHint().height());
            QVERIFY2(label->isVisible(), what.constData());
            QVERIFY2(label->height() >= label->sizeHint().height(), what.constData());
            const QRect inHeader(label->mapTo(f.patientInfoWidget, QPoint(0, 0)), label->size());
            QVERIFY2(f.patientInfoWidget->rect().contains(inHeader), what.constData());
        }
    }

    // A value and the title of the next field must not run together
    // ("Not SpecifiedID"): there is a gap after each text of the row.
    void headerFieldsKeepAGap_data() { headerLabelsAreNotClipped_data(); }

    void headerFieldsKeepAGap()
    {
        QFETCH(QSize, size);
        const ClinicViewUi& f = view->form();
        showPatientHeader(size);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        const QLabel* const row[] = {f.ageTitle, f.labelAge, f.genderTitle, f.labelGender, f.idTitle, f.labelId};
        for (int i = 0; i + 1 < int(std::size(row)); ++i) {
            // Measured from the drawn text and not from the label's right edge, since a label can
            // be wider than its text or too narrow for it. A text that starts at 100 and is 80
            // wide ends at 180, so the next field must start at 188 or later.
            const int textEnd = row[i]->mapTo(f.patientInfoWidget, QPoint(0, 0)).x()
                + row[i]->fontMetrics().horizontalAdvance(row[i]->text());
            const int nextStart = row[i + 1]->mapTo(f.patientInfoWidget, QPoint(0, 0)).x();
            const QByteArray what = row[i]->objectName().toLatin1() + " ends at " + QByteArray::number(textEnd)
                + ", " + row[i + 1]->objectName().toLatin1() + " starts at " + QByteArray::number(nextStart);
            QVERIFY2(nextStart - textEnd >= 8, what.constData());
        }
    }

    // The remaining height is divided among the gaps in whole pixels. For a content height of 600
    // the spacing is (600 - 335 - 24) / 8 = 30, the fraction being dropped. At 200 the same sum is
    // negative, and the spacing must stop at 0 so that the buttons do not overlap.
    void navSpacingSpreadsTheButtons()
    {
        view->resize(1203, 600 + 100);
        view->form().nav->setFixedHeight(600);
        view->updateNavSpacing();
        const int h = view->form().nav->contentsRect().height();
        QCOMPARE(view->form().verticalLayout_2->spacing(), (h - 335 - 24) / 8);
        view->form().nav->setFixedHeight(200);
        view->updateNavSpacing();
        QCOMPARE(view->form().verticalLayout_2->spacing(), 0);
    }
};

// The class is declared in a source file, so the output of moc has to be included at the end,
// after the class definition. Without it the signals and slots code of the class would be missing
// at link time.
QTEST_MAIN(TestClinicView)
#include "test_clinic_view.moc"
