/*
 * Checks when ClinicRouteGuard wants a confirmation before a navigation leaves unsaved capture
 * content behind. prepare() turns a Session value into the state of a CaptureStore; the tests then
 * put a guard over that store, set the page and compare the answer of shouldConfirmLeave(). The
 * main table combines page, session content and request. Two smaller tests cover a leave that
 * doesn't count the running recording and a store that is destroyed before its guard. Every test
 * run builds its own store and guard, so nothing carries over between rows.
 */
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "support/TestMain.h"

#include <memory>

namespace {

// The first word of a value tells the launch kind, the rest the content put into the store. None
// stands for a store in which no session was started.
enum class Session { None, QuickEmpty, QuickBlankText, QuickText, QuickOneCapture, PatientStored, PatientPending,
                     PatientPersistFailed, PatientStillInFlight, QuickRecording, PatientRecording };

// Expects a freshly built store, since it only adds state and clears nothing.
void prepare(CaptureStore& store, Session session)
{
    if (session == Session::None)
        return;
    // Each quick value has to be listed here. One left out would start as a patient live stream,
    // and its row would test the wrong kind of session.
    const bool quick = session == Session::QuickEmpty || session == Session::QuickBlankText
        || session == Session::QuickText || session == Session::QuickOneCapture || session == Session::QuickRecording;
    CaptureLaunchContext context;
    context.kind = quick ? CaptureLaunchKind::QuickCapture : CaptureLaunchKind::PatientLiveStream;
    store.startSession(context, QStringLiteral("0d3c6f5e-8a7b-4c1d-9e2f-3a4b5c6d7e8f"));
    // Without an exam id this capture counts as not yet stored. PatientStored adds the id below,
    // and that alone turns the expected answer for a leave from true to false.
    CaptureEntity capture;
    capture.setId(QStringLiteral("c1"));
    capture.setFilePath(QStringLiteral("clinic/capture/s/images/c1.jpg"));
    switch (session) {
    case Session::QuickBlankText:
        // Nothing but white space, which must count as no description.
        store.setPendingDescription(QStringLiteral("  \n\t "));
        break;
    case Session::QuickText:
        // The blanks around the word show that surrounding space doesn't make a real text count as
        // empty.
        store.setPendingDescription(QStringLiteral(" dry "));
        break;
    case Session::QuickOneCapture:
    case Session::PatientPending:
        store.addPendingCapture(capture);
        break;
    case Session::PatientStored:
        capture.setExamId(QStringLiteral("e1"));
        store.addPendingCapture(capture);
        break;
    case Session::PatientPersistFailed:
        store.setPersistFailed(true);
        break;
    case Session::PatientStillInFlight:
        store.setStillCaptureInFlight(true);
        break;
    case Session::QuickRecording:
    case Session::PatientRecording:
        store.setRecordingActive(true);
        break;
    // Reached by QuickEmpty, whose session stays without content; None has already returned above.
    default:
        break;
    }
}

}  // namespace

// Lets the test table carry Session values in a column. The macro specializes a Qt template, so it
// must stand outside the unnamed namespace and after the enum.
Q_DECLARE_METATYPE(Session)

class ClinicRouteGuardTest : public QObject {
    Q_OBJECT

private slots:
    void requests_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<Session>("session");
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("confirm");

        // The exam pages and the page before the first switch never hold.
        for (int page : {0, 3, 4}) {
            // Gives nine rows, three pages by three requests, all with a pending capture. The same
            // content holds a leave on page 5, so here the page alone makes the difference.
            for (int request : {int(SwitchPatient), int(LeaveWorkspace), int(OpenPrintReport)}) {
                QTest::addRow("page %d, request %d, pending capture", page, request)
                    << page << Session::PatientPending << request << false;
            }
        }
        // The next four rows change only the content: nothing and blanks pass, while a text or a
        // capture holds the switch.
        QTest::newRow("quick, nothing taken, switch") << 5 << Session::QuickEmpty << int(SwitchPatient) << false;
        QTest::newRow("quick, blanks only, switch") << 5 << Session::QuickBlankText << int(SwitchPatient) << false;
        QTest::newRow("quick, a description, switch") << 5 << Session::QuickText << int(SwitchPatient) << true;
        QTest::newRow("quick, one capture, switch") << 5 << Session::QuickOneCapture << int(SwitchPatient) << true;
        // From here the content stays the same and the request changes. Opening the description or
        // audio notes, a new quick capture and no request at all pass despite the unsaved capture.
        QTest::newRow("quick, one capture, description")
            << 5 << Session::QuickOneCapture << int(OpenExamDescription) << false;
        QTest::newRow("quick, one capture, audio notes") << 5 << Session::QuickOneCapture << int(OpenExamAudio) << false;
        QTest::newRow("quick, one capture, new quick capture")
            << 5 << Session::QuickOneCapture << int(StartQuickCapture) << false;
        QTest::newRow("quick, one capture, no request") << 5 << Session::QuickOneCapture << int(NoNavigation) << false;
        QTest::newRow("patient, all stored, leave") << 5 << Session::PatientStored << int(LeaveWorkspace) << false;
        QTest::newRow("patient, one pending, leave") << 5 << Session::PatientPending << int(LeaveWorkspace) << true;
        QTest::newRow("patient, one pending, new quick capture")
            << 5 << Session::PatientPending << int(StartQuickCapture) << false;
        // A failed store holds the navigation although the session lists no pending capture; a
        // still in flight does the same in the next row.
        QTest::newRow("patient, store failed, favourite")
            << 5 << Session::PatientPersistFailed << int(EditFavorite) << true;
        QTest::newRow("patient, still in flight, exam list")
            << 5 << Session::PatientStillInFlight << int(OpenExamList) << true;
        // A running recording is content not yet in the session.
        QTest::newRow("quick, recording only, switch") << 5 << Session::QuickRecording << int(SwitchPatient) << true;
        QTest::newRow("quick, recording only, leave") << 5 << Session::QuickRecording << int(LeaveWorkspace) << true;
        QTest::newRow("quick, recording only, description")
            << 5 << Session::QuickRecording << int(OpenExamDescription) << false;
        QTest::newRow("patient, recording only, leave") << 5 << Session::PatientRecording << int(LeaveWorkspace) << true;
        QTest::newRow("patient, recording only, another patient")
            << 5 << Session::PatientRecording << int(SwitchPatient) << true;
        // A popup over the capture page keeps the recording running: it is
        // no content to settle before the popup opens.
        for (int request : {int(OpenExamList), int(EditFavorite), int(OpenTbutReport), int(OpenPrintReport),
                            int(OpenDeviceSelector)}) {
            // Ten rows, five requests by two session kinds. EditFavorite and OpenExamList pass
            // here but hold in the rows above, because those sessions have a failed store or a
            // still in flight instead of a recording.
            QTest::addRow("patient, recording only, popup %d", request)
                << 5 << Session::PatientRecording << request << false;
            QTest::addRow("quick, recording only, popup %d", request)
                << 5 << Session::QuickRecording << request << false;
        }
        QTest::newRow("no session, nothing pending, leave") << 5 << Session::None << int(LeaveWorkspace) << false;
        // An unknown request is treated like a leave: it holds unsaved content and passes once all
        // is stored.
        QTest::newRow("value outside the table, unsaved") << 5 << Session::PatientPending << 42 << true;
        QTest::newRow("value outside the table, saved") << 5 << Session::PatientStored << 42 << false;
    }

    void requests()
    {
        QFETCH(int, page);
        QFETCH(Session, session);
        QFETCH(int, request);
        QFETCH(bool, confirm);
        CaptureStore store;
        prepare(store, session);
        ClinicRouteGuard guard(&store);
        // A new guard stands on no page until it is told one, so setCurrentPage() has to come
        // before the question.
        QCOMPARE(guard.currentPage(), ClinicNoPage);
        // Page and request travel as int, so a row can also hold a number that has no enum name,
        // such as 42.
        guard.setCurrentPage(static_cast<ClinicPage>(page));
        QCOMPARE(guard.shouldConfirmLeave(static_cast<ClinicNavigationRequest>(request)), confirm);
    }

    // A leave the examiner still confirms in a question leaves a recording
    // running out of the count; other unsaved content still holds it.
    void leaveWithoutTheRunningRecording_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<bool>("withPendingStill");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("patient, recording only") << Session::PatientRecording << false << false;
        QTest::newRow("quick, recording only") << Session::QuickRecording << false << false;
        QTest::newRow("patient, recording and a still not stored") << Session::PatientRecording << true << true;
        QTest::newRow("quick, recording and a still") << Session::QuickRecording << true << true;
    }

    void leaveWithoutTheRunningRecording()
    {
        QFETCH(Session, session);
        QFETCH(bool, withPendingStill);
        QFETCH(bool, confirm);
        CaptureStore store;
        prepare(store, session);
        if (withPendingStill) {
            CaptureEntity still;
            still.setId(QStringLiteral("c2"));
            still.setFilePath(QStringLiteral("clinic/capture/s/images/c2.jpg"));
            // This still has no exam id, so it is unsaved content of its own beside the recording.
            store.addPendingCapture(still);
        }
        ClinicRouteGuard guard(&store);
        guard.setCurrentPage(ClinicCapturePage);
        // With true the running recording counts, so every row must hold. This proves that the
        // content is there before the next line leaves the recording out; with false only a row
        // with a pending still goes on holding.
        QVERIFY(guard.shouldConfirmLeave(LeaveWorkspace, true));
        QCOMPARE(guard.shouldConfirmLeave(LeaveWorkspace, false), confirm);
    }

    void destroyedStoreHoldsNothing()
    {
        auto store = std::make_unique<CaptureStore>();
        prepare(*store, Session::PatientPending);
        ClinicRouteGuard guard(store.get());
        guard.setCurrentPage(ClinicCapturePage);
        // Shows first that this store does hold the leave, so the opposite answer below can only
        // come from its destruction.
        QVERIFY(guard.shouldConfirmLeave(LeaveWorkspace));
        store.reset();
        // The guard was given a plain pointer and must notice that the store is gone instead of
        // reading it; no store means nothing to confirm.
        QVERIFY(!guard.shouldConfirmLeave(LeaveWorkspace));
    }
};

TESSARA_TEST_MAIN(ClinicRouteGuardTest)
#include "test_clinic_route_guard.moc"
