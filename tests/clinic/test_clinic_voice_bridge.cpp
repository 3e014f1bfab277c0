// Spoken commands in the workspace: delivered queued from other threads,
// one connection however often the bridge attaches, the capture commands
// through the tool bar's own state, the quick-capture routes, and the way
// back to the live picture through the workspace's exit check.
#include "audio/VoiceControlManager.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/clinic/CaptureLightCoordinator.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicVoiceBridge.h"
#include "modules/clinic/ExamStore.h"
#include "devices/LightManager.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QMetaType>
#include <QSignalSpy>
#include <QThread>

#include <thread>

namespace {

// Sends keyword events to a ClinicVoiceBridge and checks what reaches the capture store, the tool
// bar and the light policy. An event either comes from another thread through the
// VoiceControlManager singleton, which needs attach() and a turn of the event loop, or goes
// straight into handleVoiceKeyword(), which has acted when it returns. Tests of the bridge build
// their own Session, so only the singleton is shared between them. The last tests leave the bridge
// out and check how a quick-capture request is turned into a call of one workspace hook.
VoiceKeywordEvent voiceEvent(int command)
{
    VoiceKeywordEvent event;
    // The cast takes a plain int, so the data rows can carry commands as numbers, including 13 for
    // the out-of-range row.
    event.command = static_cast<VoiceCommand>(command);
    return event;
}

// Emits the command from a thread of its own, as voice control does.
void speakFromWorker(int command)
{
    std::thread worker([command] { emit VoiceControlManager::instance().keywordDetected(voiceEvent(command)); });
    // After the join the emit is over, so a command the caller has not seen yet can only be
    // waiting in an event queue.
    worker.join();
}

CaptureEntity imageCapture(const QString& id)
{
    CaptureEntity capture;
    capture.setId(id);
    // The path is only text here; no image is written to it.
    capture.setFilePath(QStringLiteral("/tmp/%1.jpg").arg(id));
    return capture;
}

// The members are built in this order and the later ones take the addresses of earlier ones, so a
// new order could hand out pointers to members not built yet. Destruction runs the other way and
// takes the bridge first.
struct Session
{
    CaptureStore store;
    CaptureCoordinator coordinator{&store, nullptr};
    ClinicMediaToolHost toolHost;
    CaptureLightCoordinator light{&toolHost};
    ClinicVoiceBridge bridge{&store, &coordinator, &toolHost, &light};

    // Puts the parts into a running live session. Tests that want OpenNimbrel to end in a
    // quick-capture request leave this call out, because during a session the same command goes
    // back to the live picture instead.
    void start()
    {
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::PatientLiveStream;
        store.startSession(context, QStringLiteral("session-1"));
        ClinicMediaToolState live;
        live.mode = ClinicMediaToolLive;
        toolHost.applyToolState(live);
        // The capture page activates its light policy, which starts in
        // diffusion.
        light.activate();
    }
};

}  // namespace

class TestClinicVoiceBridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A radio without modules: the light policy finds nothing.
        LightManager::setBackendFactory([] { return new SimulatedBluetoothBackend; });
    }

    void clinicPageIsRegistered()
    {
        const int id = registerClinicPageMetaType();
        // A second registration must return the first id, so callers need not keep track of
        // whether it has been done.
        QCOMPARE(registerClinicPageMetaType(), id);
        QCOMPARE(QMetaType::fromName("ClinicPage").id(), id);
    }

    void queuedFromOtherThreadsWithOneConnection()
    {
        Session s;
        QSignalSpy quick(&s.bridge, &ClinicVoiceBridge::quickCaptureRequested);
        s.bridge.attach();
        // One spoken command after two attaches must count once; a second connection would bring
        // the count to 2.
        s.bridge.attach();
        speakFromWorker(OpenNimbrel);
        QCOMPARE(quick.count(), 0);  // queued, not yet delivered
        QTRY_COMPARE(quick.count(), 1);
        // QTRY_COMPARE stops at the first match, so one more round of events is run to let a
        // duplicate delivery show itself.
        QCoreApplication::processEvents();
        QCOMPARE(quick.count(), 1);

        s.bridge.detach();
        speakFromWorker(OpenNimbrel);
        // The worker has finished its emit by now, and this round would deliver anything it had
        // queued; the count staying at 1 shows that detach() cut the connection.
        QCoreApplication::processEvents();
        QCOMPARE(quick.count(), 1);
    }

    // The state words are matched by hand in commandsThatDoNothing(). "idle" matches no branch
    // there and means a started session with nothing else set, so a misspelled word would run as
    // idle too.
    void commandsThatDoNothing_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("state");
        QTest::newRow("STOP not recording") << int(StopRecording) << QStringLiteral("idle");
        QTest::newRow("VIDEO recording") << int(StartVideo) << QStringLiteral("recording");
        QTest::newRow("CAPTURE pending") << int(Capture) << QStringLiteral("pending");
        QTest::newRow("PICTURE pending") << int(TakePicture) << QStringLiteral("pending");
        QTest::newRow("UPPER eyelid hidden") << int(Upper) << QStringLiteral("idle");
        QTest::newRow("LOWER eyelid hidden") << int(Lower) << QStringLiteral("upper hidden");
        QTest::newRow("VIDEO busy") << int(StartVideo) << QStringLiteral("busy");
        QTest::newRow("CAPTURE busy") << int(Capture) << QStringLiteral("busy");
        QTest::newRow("RIGHT busy") << int(Right) << QStringLiteral("busy");
        QTest::newRow("MEIBO busy") << int(MeibographyMode) << QStringLiteral("busy");
        QTest::newRow("unknown") << int(NoCommand) << QStringLiteral("idle");
        QTest::newRow("out of range") << 13 << QStringLiteral("idle");
    }

    void commandsThatDoNothing()
    {
        QFETCH(int, command);
        QFETCH(QString, state);
        Session s;
        s.start();
        if (state == QLatin1String("recording"))
            s.toolHost.setRecording(true);
        if (state == QLatin1String("pending"))
            s.toolHost.setCapturePending(true);
        // Busy is a state of the store, while recording and pending are set on the tool bar, so
        // the bridge has to respect both sources.
        if (state == QLatin1String("busy"))
            s.store.setCaptureState(CaptureState{1, QString()});
        if (state == QLatin1String("upper hidden")) {
            // The index is set to 1 while the eyelid choice is shown and the choice is hidden
            // afterwards. LOWER then has an index to move away from, and the test would see it if
            // the hiding were ignored.
            s.toolHost.setLiveEyelidVisible(true);
            s.toolHost.setEyelidIndex(1);
            s.toolHost.setLiveEyelidVisible(false);
        }
        // Remembered before the command, because the recording row starts from true and the others
        // from false; either way the value must not change.
        const bool recording = s.toolHost.isRecording();
        // The spies are made after the state has been set up, so signals raised by the set-up do
        // not count.
        QSignalSpy captures(&s.toolHost, &ClinicMediaToolHost::captureImageRequested);
        QSignalSpy records(&s.toolHost, &ClinicMediaToolHost::recordVideoRequested);
        QSignalSpy oculus(&s.toolHost, &ClinicMediaToolHost::oculusIndexChanged);
        QSignalSpy eyelid(&s.toolHost, &ClinicMediaToolHost::eyelidIndexChanged);
        QSignalSpy quick(&s.bridge, &ClinicVoiceBridge::quickCaptureRequested);
        s.bridge.handleVoiceKeyword(voiceEvent(command));
        QCOMPARE(captures.count(), 0);
        QCOMPARE(records.count(), 0);
        QCOMPARE(oculus.count(), 0);
        QCOMPARE(eyelid.count(), 0);
        QCOMPARE(quick.count(), 0);
        QCOMPARE(s.toolHost.isRecording(), recording);
        // Diffusion is the mode the session started in, so this catches the MEIBO row switching
        // the light while the store is busy.
        QCOMPARE(s.light.mode(), QStringLiteral("diffusion"));
    }

    void captureCommandsGoThroughTheToolBar()
    {
        Session s;
        s.start();
        bool blocked = true;
        // The blocker reads the local variable by reference; setting it to false further down
        // lifts the block without installing another blocker.
        s.toolHost.setCaptureBlocker([&blocked] { return blocked; });
        QSignalSpy refused(&s.toolHost, &ClinicMediaToolHost::captureBlocked);
        QSignalSpy captures(&s.toolHost, &ClinicMediaToolHost::captureImageRequested);
        s.bridge.handleVoiceKeyword(voiceEvent(Capture));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(captures.count(), 0);
        blocked = false;
        // RIGHT has to come before the picture: the request carries the chosen eye as its first
        // argument, "OD" here.
        s.bridge.handleVoiceKeyword(voiceEvent(Right));
        s.bridge.handleVoiceKeyword(voiceEvent(TakePicture));
        QCOMPARE(captures.count(), 1);
        QCOMPARE(captures.at(0).at(0).toString(), QStringLiteral("OD"));

        s.bridge.handleVoiceKeyword(voiceEvent(StartVideo));
        QVERIFY(s.toolHost.isRecording());
        s.bridge.handleVoiceKeyword(voiceEvent(StopRecording));
        QVERIFY(!s.toolHost.isRecording());

        // Meibography without the light module warns once.
        tessara::test::MessageBoxScript boxes;
        // The answer is prepared before the command, since the box opens and closes inside
        // handleVoiceKeyword().
        boxes.answer(4);
        s.bridge.handleVoiceKeyword(voiceEvent(MeibographyMode));
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("PLX-100 Unavailable"));
        // The warning does not stop the change: the mode becomes meibo and the combo box moves to
        // index 2 even though the module is unavailable.
        QCOMPARE(s.light.mode(), QStringLiteral("meibo"));
        QCOMPARE(s.toolHost.findChild<QComboBox*>(QStringLiteral("diffusionModeCombo"))->currentIndex(), 2);
        // The eyelid choice must be shown first, as UPPER is ignored while it is hidden; that is
        // one of the rows in commandsThatDoNothing().
        s.toolHost.setLiveEyelidVisible(true);
        s.bridge.handleVoiceKeyword(voiceEvent(Upper));
        QCOMPARE(s.toolHost.currentEyelidCode(), QStringLiteral("U"));
    }

    void nimbrelDuringASessionAsksTheWorkspaceFirst_data()
    {
        QTest::addColumn<int>("interceptor");  // 0 none, 1 answers false, 2 answers true
        QTest::addColumn<bool>("backToLive");
        QTest::newRow("no interceptor") << 0 << true;
        QTest::newRow("interceptor declines") << 1 << true;
        QTest::newRow("interceptor takes over") << 2 << false;
    }

    void nimbrelDuringASessionAsksTheWorkspaceFirst()
    {
        QFETCH(int, interceptor);
        QFETCH(bool, backToLive);
        Session s;
        s.start();
        s.store.addPendingCapture(imageCapture(QStringLiteral("c1")));
        s.store.setCurrentCapture(imageCapture(QStringLiteral("c1")));
        // Makes sure a capture is open to begin with; otherwise the empty id expected at the end
        // would prove nothing.
        QCOMPARE(s.store.currentCapture().id(), QStringLiteral("c1"));
        int activated = 0;
        int asked = 0;
        s.bridge.setWorkspaceActivator([&activated] { ++activated; });
        // Case 0 installs no interceptor at all, which is different from one that answers false,
        // though both lead back to the live picture.
        if (interceptor > 0)
            s.bridge.setCaptureExitInterceptor([&asked, interceptor] {
                ++asked;
                return interceptor == 2;
            });
        QSignalSpy quick(&s.bridge, &ClinicVoiceBridge::quickCaptureRequested);
        s.bridge.handleVoiceKeyword(voiceEvent(OpenNimbrel));
        QCOMPARE(activated, 1);
        QCOMPARE(asked, interceptor > 0 ? 1 : 0);
        // An empty current capture stands for the live picture. With interceptor 1 the answer is
        // false and "c1" is closed; with interceptor 2 the answer is true, the workspace has taken
        // over and "c1" stays open.
        QCOMPARE(s.store.currentCapture().id().isEmpty(), backToLive);
        QCOMPARE(quick.count(), 0);
    }

    // Sends the same spoken command twice through a bridge wired by connectClinicVoiceBridge().
    // Without a session it ends in startQuickCapture; once start() has run it ends in
    // interceptCaptureExit instead.
    void wiredBridgeUsesTheWorkspaceHooks()
    {
        Session s;
        QWidget view;
        ExamStore exams;
        int asked = 0;
        QStringList calls;
        ClinicWorkspaceHooks hooks;
        hooks.interceptCaptureExit = [&asked] {
            ++asked;
            return true;
        };
        hooks.startQuickCapture = [&calls] { calls << QStringLiteral("quick"); };
        connectClinicVoiceBridge(&s.bridge, hooks, &view, &exams);
        QVERIFY(s.bridge.isAttached());

        speakFromWorker(OpenNimbrel);
        // The view is never shown, so the request takes the quick route, as in the "hidden view"
        // row of quickCaptureRoutes().
        QTRY_COMPARE(calls, QStringList{QStringLiteral("quick")});

        s.start();
        s.store.addPendingCapture(imageCapture(QStringLiteral("c1")));
        s.store.setCurrentCapture(imageCapture(QStringLiteral("c1")));
        speakFromWorker(OpenNimbrel);
        QTRY_COMPARE(asked, 1);
        // The hook answered true, so the capture stays open, and the list of calls still holds the
        // one entry from before the session.
        QCOMPARE(s.store.currentCapture().id(), QStringLiteral("c1"));
        QCOMPARE(calls.size(), 1);
        // The session is declared first and so outlives the counters the hooks refer to; detaching
        // here stops spoken commands from reaching the bridge before those counters go.
        s.bridge.detach();
    }

    void quickCaptureRoutes_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("patientId");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("expected");
        // The blanks and small letters are deliberate: the device name has to match after trimming
        // and without regard to case.
        QTest::newRow("visible nimbrel exam") << true << QStringLiteral("p1") << QStringLiteral(" nimbrel ")
                                              << QStringLiteral("open");
        QTest::newRow("visible patient, other exam")
            << true << QStringLiteral("p1") << QStringLiteral("Pellix") << QStringLiteral("create:Nimbrel");
        QTest::newRow("visible patient, no exam") << true << QStringLiteral("p1") << QString()
                                                  << QStringLiteral("create:Nimbrel");
        QTest::newRow("hidden view") << false << QStringLiteral("p1") << QStringLiteral("Nimbrel")
                                     << QStringLiteral("quick");
        // With no patient there is nobody to create an exam for, so even a visible view falls back
        // to quick capture.
        QTest::newRow("no patient") << true << QString() << QStringLiteral("Pellix") << QStringLiteral("quick");
    }

    void quickCaptureRoutes()
    {
        QFETCH(bool, visible);
        QFETCH(QString, patientId);
        QFETCH(QString, device);
        QFETCH(QString, expected);
        QWidget view;
        if (visible) {
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        }
        ExamStore exams;
        if (!device.isEmpty()) {
            // This Nimbrel exam is in the list but is not the current one. The "other exam" row
            // still expects a new exam to be created, so only the current exam may decide between
            // opening and creating.
            CommonExamListExamRecord other;
            other.examId = QStringLiteral("e0");
            other.device = QStringLiteral("Nimbrel");
            CommonExamListExamRecord current;
            current.examId = QStringLiteral("e1");
            current.device = device;
            exams.setExamRecords({other, current});
            exams.setCurrentExamId(QStringLiteral("e1"));
        }
        QStringList calls;
        ClinicWorkspaceHooks hooks;
        hooks.currentPatientId = [patientId] { return patientId; };
        hooks.openNimbrelCapture = [&calls] { calls << QStringLiteral("open"); };
        hooks.createExamForDevice = [&calls](const QString& kind) { calls << QStringLiteral("create:") + kind; };
        hooks.startQuickCapture = [&calls] { calls << QStringLiteral("quick"); };
        routeVoiceQuickCapture(hooks, &view, &exams);
        // Comparing the whole list checks two things at once: the right hook ran, and no second
        // one ran after it.
        QCOMPARE(calls, QStringList{expected});
    }

    void routeChoice_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("patient");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("route");
        // Route 0 is opening, 1 creating and 2 quick capture, matching the hooks above. This row
        // has no patient and still gives 0, so a visible Nimbrel exam wins before the patient is
        // considered.
        QTest::newRow("nimbrel without patient") << true << false << QStringLiteral("NIMBREL") << 0;
        QTest::newRow("patient") << true << true << QStringLiteral("Pellix") << 1;
        QTest::newRow("hidden") << false << true << QStringLiteral("Nimbrel") << 2;
    }

    void routeChoice()
    {
        QFETCH(bool, visible);
        QFETCH(bool, patient);
        QFETCH(QString, device);
        QFETCH(int, route);
        QCOMPARE(chooseQuickCaptureRoute(visible, patient, device), route);
    }
};

TESSARA_TEST_MAIN(TestClinicVoiceBridge)
#include "test_clinic_voice_bridge.moc"
