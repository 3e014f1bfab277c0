// The patient-screen mirroring of the exam page over the real page, media
// session, store, route guard and compare controller, with a recording
// patient screen.
#include "modules/clinic/ClinicPresentationCoordinator.h"

#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/clinic/ClinicPresentationAdapter.h"

#include "app/ports/PatientScreenHostPort.h"
#include "app/utils/UserLogManager.h"
#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamMediaSession.h"
#include "exam_views/ExamMediaViewer.h"
#include "exam_views/ExamPageWidget.h"
#include "modules/capture/ExamViewerDecoration.h"
#include "modules/clinic/ClinicExamToolBarAdapter.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ExamStore.h"
#include "modules/patient_screen/PresentationSnapshot.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

namespace {

// Stands in for the patient screen: it accepts whatever it is handed and keeps the snapshots in
// the order they were sent, so tests can read the last one or compare counts. The tests poll the
// list, because an image may arrive only after the event loop has run.
class RecordingScreen : public PatientScreenHostPort
{
public:
    bool canPresent() const override { return true; }
    // Fixed, so a test can expect exactly 11 in the generation field of a snapshot.
    quint64 presentationGeneration() const override { return 11; }
    int present(const PresentationSnapshot& snapshot) override
    {
        sent << snapshot;
        return 0;
    }
    QList<PresentationSnapshot> sent;
};

// Callers vary the id while the file stays the same. The OD and U values come back as eye and
// eyelid in the mirrored item, where unchangedImageKeepsItsGeneration compares them.
CommonExamListMediaItem still(const QString& id, const QString& path)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.localPath = path;
    item.oculus = QStringLiteral("OD");
    item.eyelid = QStringLiteral("U");
    item.captureKind = QStringLiteral("meibo");
    item.sourceType = QStringLiteral("camera");
    item.device = QStringLiteral("Orvanta");
    return item;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test slot, so every test gets a new workspace,
// coordinator and recording screen, with sync not yet switched on. Only the log directory and the
// saved picture are shared. Tests change a page, store or session and then look at what the screen
// recorded.
class TestClinicPresentationCoordinator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void switchingOnLogsOnce();
    void minimisingSendsStatusOne();
    void unchangedImageKeepsItsGeneration();
    void keysDependOnPatientAndSourceNeverOnIdOrPath();
    void pageFourIsNotPresentable();
    void lateEducationUpdatesAreIgnored();
    void patientChangeStopsMirroring();
    void theCapturePagesStillIsMirrored();
    void theLiveViewSendsStatusThree();
    void aNewCaptureContextBlanksUntilThePreviewIsReady();
    void theViewDrivesItThroughTheAdapter();

private:
    void showStill(const QString& id);
    PresentationSnapshot lastImage() const;

    // Held by the fixture so that the log directory stays on disk while the tests run.
    std::unique_ptr<QTemporaryDir> m_logs;
    QTemporaryDir m_dir;
    QString m_still;
    // Parent of the stores, session and coordinator, so deleting it tears them down. The guard and
    // the screen are not given to it and are deleted by hand.
    QWidget* m_workspace = nullptr;
    ExamPageWidget* m_page = nullptr;
    CapturePageWidget* m_capturePage = nullptr;
    ClinicMediaToolHost* m_toolHost = nullptr;
    ExamStore* m_store = nullptr;
    CaptureStore* m_captureStore = nullptr;
    ClinicRouteGuard* m_guard = nullptr;
    ExamMediaSession* m_session = nullptr;
    RecordingScreen* m_screen = nullptr;
    ClinicPresentationCoordinator* m_coordinator = nullptr;
};

void TestClinicPresentationCoordinator::initTestCase()
{
    m_logs = std::make_unique<QTemporaryDir>();
    QVERIFY(utils::UserLogManager::instance().initialize(m_logs->path(), 512000, 7));
    registerExamViewerServices();
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    m_still = m_dir.filePath(QStringLiteral("still.png"));
    // The suffix of the path selects PNG. This one file serves the exam page and the capture page
    // in all tests.
    QVERIFY(image.save(m_still));
}

void TestClinicPresentationCoordinator::init()
{
    m_workspace = new QWidget;
    m_workspace->resize(900, 700);
    m_page = new ExamPageWidget(m_workspace);
    m_page->setGeometry(0, 0, 900, 600);
    m_capturePage = new CapturePageWidget(m_workspace);
    m_capturePage->setGeometry(0, 0, 900, 600);
    // Both pages cover the same area. Tests of the capture page show it themselves and also move
    // the route guard.
    m_capturePage->hide();
    m_toolHost = new ClinicMediaToolHost(m_workspace);
    m_toolHost->setGeometry(0, 600, 900, 60);
    m_store = new ExamStore(m_workspace);
    m_captureStore = new CaptureStore(m_workspace);
    m_guard = new ClinicRouteGuard(m_captureStore);
    // The guard starts on the exam page, so tests that only use the exam viewer need no routing of
    // their own.
    m_guard->setCurrentPage(ClinicExamPage);
    m_session = new ExamMediaSession(m_page->mediaViewer(), nullptr, m_workspace);
    new ClinicExamToolBarAdapter(m_toolHost, m_session, m_workspace);
    m_screen = new RecordingScreen;
    ClinicPresentationDependencies deps;
    deps.examStore = m_store;
    deps.examMediaSession = m_session;
    deps.examPage = m_page;
    deps.capturePage = m_capturePage;
    deps.routeGuard = m_guard;
    deps.patientScreen = m_screen;
    m_coordinator = new ClinicPresentationCoordinator(deps, m_workspace);
    // Sources are bound once every dependency exists, and before the workspace is marked active
    // and the view shown.
    m_coordinator->bindSources();
    m_workspace->show();
    // The window has to be really on screen before the coordinator is told so; the minimising test
    // later changes the state of this same window.
    QVERIFY(QTest::qWaitForWindowExposed(m_workspace));
    m_coordinator->setWorkspaceActive(true);
    m_coordinator->setViewShown(true);
}

void TestClinicPresentationCoordinator::cleanup()
{
    // Goes first because it takes the coordinator with it, which was given plain pointers to the
    // guard and the screen. They are still alive while it is destroyed.
    delete m_workspace;
    delete m_guard;
    delete m_screen;
    // Lets image work still in the viewer's pool finish, so that none of it runs on into the next
    // test.
    ExamImageViewer::threadPool()->waitForDone();
}

void TestClinicPresentationCoordinator::showStill(const QString& id)
{
    m_session->syncMediaItem(still(id, m_still));
    // Loading is not immediate, so this polls until the viewer reports state 2. Callers can then
    // switch sync on with the picture already in place.
    QTRY_COMPARE(m_page->mediaViewer()->imageViewer()->loadState(), 2);
}

// Searches backwards for the newest snapshot of kind 1, skipping idle and education ones: after
// kinds 0, 1, 0 it returns the middle one. With none sent it returns a default snapshot, so tests
// wait for kind 1 before relying on its fields.
PresentationSnapshot TestClinicPresentationCoordinator::lastImage() const
{
    for (qsizetype i = m_screen->sent.size() - 1; i >= 0; --i)
        if (m_screen->sent.at(i).kind == 1)
            return m_screen->sent.at(i);
    return {};
}

void TestClinicPresentationCoordinator::switchingOnLogsOnce()
{
    QSignalSpy logs(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
    QSignalSpy changes(m_coordinator, &ClinicPresentationCoordinator::syncEnabledChanged);
    m_coordinator->setSyncEnabled(true);
    // Repeating the same value must cause neither a second signal nor a second log entry.
    m_coordinator->setSyncEnabled(true);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(logs.size(), 1);
    QVERIFY(logs.first().at(1).toString().contains(QStringLiteral("Started patient screen sync")));
}

void TestClinicPresentationCoordinator::minimisingSendsStatusOne()
{
    showStill(QStringLiteral("m1"));
    m_coordinator->setSyncEnabled(true);
    QTRY_VERIFY(lastImage().kind == 1);
    // Counted before the window is minimised, so the wait below ends only on a snapshot sent
    // afterwards.
    const qsizetype before = m_screen->sent.size();
    m_workspace->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(m_screen->sent.size() > before);
    QCOMPARE(m_screen->sent.last().idleReason, quint32(1));
    QVERIFY(m_screen->sent.last().items.isEmpty());
}

void TestClinicPresentationCoordinator::unchangedImageKeepsItsGeneration()
{
    showStill(QStringLiteral("m1"));
    m_coordinator->setSyncEnabled(true);
    QTRY_VERIFY(lastImage().kind == 1);
    const PresentationSnapshot first = lastImage();
    m_coordinator->requestSync();
    // A resend gets a higher sequence number while the scene stays equal, which is how a repeat of
    // the same picture differs from new content.
    QTRY_VERIFY(lastImage().sequence > first.sequence);
    const PresentationSnapshot second = lastImage();
    QCOMPARE(second.scene, first.scene);
    QCOMPARE(second.generation, quint64(11));
    QCOMPARE(second.items.size(), 1);
    QCOMPARE(second.items.first().eye, QStringLiteral("OD"));
    QCOMPARE(second.items.first().eyelid, QStringLiteral("U"));
}

void TestClinicPresentationCoordinator::keysDependOnPatientAndSourceNeverOnIdOrPath()
{
    m_store->setCurrentPatientId(QStringLiteral("p1"));
    showStill(QStringLiteral("m1"));
    m_coordinator->setSyncEnabled(true);
    QTRY_VERIFY(lastImage().kind == 1);
    const QString firstKey = lastImage().items.first().key;
    QCOMPARE(lastImage().focusKey, firstKey);
    // The key goes to the patient screen, so it must reveal neither the item id nor the file path.
    QVERIFY(!firstKey.contains(QStringLiteral("m1")));
    QVERIFY(!firstKey.contains(m_still));
    QCOMPARE(firstKey.size(), 64);

    // Another source of the same patient.
    m_coordinator->handlePageChanged();
    // Patient, id and file are the same as before; only the page change can account for the new
    // key.
    m_coordinator->requestSync();
    QTRY_VERIFY(lastImage().items.value(0).key != firstKey);
    const QString secondKey = lastImage().items.first().key;

    // Another patient: mirroring stops and must be switched on again.
    m_store->setCurrentPatientId(QStringLiteral("p2"));
    // Checked without waiting: sync is already off when the store's setter returns.
    QVERIFY(!m_coordinator->isSyncEnabled());
    // Same id and file as for the first patient, so neither of them can explain a different key.
    showStill(QStringLiteral("m1"));
    m_coordinator->setSyncEnabled(true);
    // Until a new image is sent, lastImage() still returns the one carrying secondKey, so the wait
    // has to exclude that key.
    QTRY_VERIFY(!lastImage().items.isEmpty() && lastImage().items.first().key != secondKey);
    QVERIFY(lastImage().items.first().key != firstKey);
}

void TestClinicPresentationCoordinator::pageFourIsNotPresentable()
{
    showStill(QStringLiteral("m1"));
    m_coordinator->setSyncEnabled(true);
    QTRY_VERIFY(lastImage().kind == 1);
    // The still remains loaded in the viewer. The route alone must turn the next sync from an
    // image into an idle snapshot.
    m_guard->setCurrentPage(ClinicExamPageAlternate);
    const qsizetype before = m_screen->sent.size();
    m_coordinator->requestSync();
    QTRY_VERIFY(m_screen->sent.size() > before);
    QCOMPARE(m_screen->sent.last().idleReason, quint32(1));
    QCOMPARE(m_screen->sent.last().kind, quint32(0));
}

void TestClinicPresentationCoordinator::lateEducationUpdatesAreIgnored()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Arrives while sync is off. It is remembered and sent as kind 4 once sync is switched on.
    m_coordinator->handleEducationPresentationChanged(5, true, picture);
    m_coordinator->setSyncEnabled(true);
    QTRY_VERIFY(!m_screen->sent.isEmpty() && m_screen->sent.last().kind == 4);
    QCOMPARE(m_screen->sent.last().educationId, quint64(5));

    // A lower id is ignored.
    m_coordinator->handleEducationPresentationChanged(4, true, picture);
    QVERIFY(m_coordinator->isSyncEnabled());

    // Id 7 ends; a late "active" 7 changes nothing.
    m_coordinator->handleEducationPresentationChanged(7, false, QImage());
    QVERIFY(!m_coordinator->isSyncEnabled());
    m_coordinator->setSyncEnabled(true);
    m_coordinator->handleEducationPresentationChanged(7, true, picture);
    QVERIFY(m_coordinator->isSyncEnabled());
    // Gives a delayed send time to arrive before checking that the picture did not come back.
    QTest::qWait(20);
    QVERIFY(m_screen->sent.last().kind != 4);
}

void TestClinicPresentationCoordinator::patientChangeStopsMirroring()
{
    m_store->setCurrentPatientId(QStringLiteral("p1"));
    m_coordinator->setSyncEnabled(true);
    // Created after sync was switched on, so it counts only the switch-off.
    QSignalSpy changes(m_coordinator, &ClinicPresentationCoordinator::syncEnabledChanged);
    m_store->setCurrentPatientId(QStringLiteral("p2"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().first().toBool(), false);
    QVERIFY(!m_coordinator->isSyncEnabled());
    // Read without waiting: the idle snapshot with reason 2 is sent before the patient setter
    // returns.
    QCOMPARE(m_screen->sent.last().idleReason, quint32(2));
}

// Uses OS and L where still() uses OD and U, so a mirrored item shows which page it came from.
CaptureEntity captureStill(const QString& id, const QString& path)
{
    CaptureEntity capture;
    capture.setId(id);
    capture.setFilePath(path);
    capture.setOculus(QStringLiteral("OS"));
    capture.setEyelid(QStringLiteral("L"));
    capture.setImageMode(QStringLiteral("meibo"));
    return capture;
}

void TestClinicPresentationCoordinator::theCapturePagesStillIsMirrored()
{
    m_guard->setCurrentPage(ClinicCapturePage);
    m_capturePage->show();
    m_coordinator->setSyncEnabled(true);
    // Sync is already on and no requestSync() follows, so showing the capture must itself lead to
    // a send.
    m_capturePage->showCapture(captureStill(QStringLiteral("c-1"), m_still));
    QTRY_VERIFY(lastImage().source == 2);
    const PresentationSnapshot first = lastImage();
    QCOMPARE(first.items.size(), 1);
    QCOMPARE(first.items.first().eye, QStringLiteral("OS"));
    const QString key = first.items.first().key;
    QCOMPARE(key.size(), 64);
    QCOMPARE(first.focusKey, key);
    QVERIFY(!key.contains(QStringLiteral("c-1")) && !key.contains(m_still));
    // Unchanged, it keeps its content generation.
    m_coordinator->requestSync();
    QTRY_VERIFY(lastImage().sequence > first.sequence);
    QCOMPARE(lastImage().scene, first.scene);
    QCOMPARE(lastImage().items.first().key, key);
}

void TestClinicPresentationCoordinator::theLiveViewSendsStatusThree()
{
    m_guard->setCurrentPage(ClinicCapturePage);
    m_capturePage->show();
    m_capturePage->livePanel()->showLive();
    m_coordinator->setSyncEnabled(true);
    // A live view is reported as an idle snapshot with reason 3 and no items, but it still names
    // the capture page as source 2.
    QTRY_VERIFY(!m_screen->sent.isEmpty() && m_screen->sent.last().idleReason == 3);
    QCOMPARE(m_screen->sent.last().source, quint32(2));
    QVERIFY(m_screen->sent.last().items.isEmpty());
}

void TestClinicPresentationCoordinator::aNewCaptureContextBlanksUntilThePreviewIsReady()
{
    m_guard->setCurrentPage(ClinicCapturePage);
    m_capturePage->show();
    m_coordinator->setSyncEnabled(true);
    m_capturePage->showCapture(captureStill(QStringLiteral("c-1"), m_still));
    QTRY_VERIFY(lastImage().source == 2);
    const PresentationSnapshot before = lastImage();
    emit m_capturePage->livePanel()->presentationContextChanged();
    // Read straight after the signal: the blank must go out at once, so the old picture does not
    // linger while the next one loads.
    const PresentationSnapshot blank = m_screen->sent.last();
    QCOMPARE(blank.idleReason, quint32(2));
    QVERIFY(blank.items.isEmpty());
    // The blank opens a new epoch, and the image that ends the hold must carry that same epoch, as
    // the last check shows.
    QVERIFY(blank.epoch > before.epoch);
    // Held: a sync request sends nothing until the panel has its preview.
    const qsizetype sent = m_screen->sent.size();
    m_coordinator->requestSync();
    QTest::qWait(20);
    QCOMPARE(m_screen->sent.size(), sent);
    // Showing the next capture ends the hold without another requestSync(). It uses the same file
    // under a new id.
    m_capturePage->showCapture(captureStill(QStringLiteral("c-2"), m_still));
    QTRY_VERIFY(m_screen->sent.size() > sent && m_screen->sent.last().kind == 1);
    QCOMPARE(m_screen->sent.last().epoch, blank.epoch);
}

void TestClinicPresentationCoordinator::theViewDrivesItThroughTheAdapter()
{
    ClinicPresentationAdapter adapter(m_coordinator);
    QSignalSpy changes(&adapter, &ClinicPresentationControl::syncEnabledChanged);
    adapter.setSyncEnabled(true);
    QVERIFY(m_coordinator->isSyncEnabled());
    QVERIFY(adapter.isSyncEnabled());
    m_store->setCurrentPatientId(QStringLiteral("p9"));
    // One change for switching on through the adapter and one for the patient change, which the
    // adapter passes on from the coordinator.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.last().first().toBool(), false);
    adapter.setSyncEnabled(true);
    adapter.handleViewHidden();
    QVERIFY(!m_coordinator->isSyncEnabled());
    QCOMPARE(m_screen->sent.last().idleReason, quint32(1));
    // The adapter outlives the coordinator here. Its calls must then do nothing and it must report
    // sync as off. Deleting a child also removes it from the workspace, so cleanup() does not
    // delete it twice.
    delete m_coordinator;
    m_coordinator = nullptr;
    adapter.setSyncEnabled(true);
    adapter.requestSync();
    QVERIFY(!adapter.isSyncEnabled());
}

// The test class is declared in this source file, so its moc output has to be included below.
TESSARA_TEST_MAIN(TestClinicPresentationCoordinator)
#include "test_clinic_presentation_coordinator.moc"
