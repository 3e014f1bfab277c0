// The capture binder with the devices: on the camera simulator at the
// camera's own ports, a still asked for on the tool bar goes through the real
// page and the snapshot service to the coordinator, with the image mode of
// the session's exam device, and ends up as an item of the session's exam;
// with a simulated light module that is not bound, the binding question
// comes once and its light is remembered.
#include "database/ClinicalFixture.h"

#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "devices/DeviceBindingLink.h"
#include "devices/LightManager.h"
#include "devices/PellixDeviceService.h"
#include "devices/bluetooth/BluetoothHostStatus.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"
#include "modules/binding/BindingAutoPromptService.h"
#include "modules/clinic/CaptureLightCoordinator.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureServiceDataSource.h"
#include "modules/capture/CaptureUiBinder.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ExamStore.h"
#include "media/MediaPlayer.h"
#include "services/MediaPaths.h"

#include "support/CameraSimProcess.h"
#include "support/MessageBoxScript.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace clinicalfixture;
using tessara::test::CameraSimProcess;

namespace {

const QString kLight = QStringLiteral("0A:00:00:00:00:0B");

// The bound camera at the simulator's loopback address.
class SimulatorLink : public DeviceBindingLink
{
public:
    QString activeNmbAddress() const override { return CameraSimProcess::ownHost(); }
    bool needsNmbBinding() const override { return false; }
};

}  // namespace

class TestCaptureUiBinderDevices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        CameraSimProcess::Options options;
        options.fixedPorts = true;
        m_camera = std::make_unique<CameraSimProcess>(options);
        QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
        QCOMPARE(m_camera->snapPort(), quint16(6010));
        LightManager::setBackendFactory([] {
            auto* backend = new SimulatedBluetoothBackend;
            backend->setDiscoveryWindow(100);
            backend->addModule(QStringLiteral("PLX-100"), kLight)->present = true;
            return backend;
        });
    }

    void init()
    {
        if (!m_camera->isRunning())
            QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
        resetCachedBluetoothHostStatusForTest();
        PellixDeviceService::instance().shutdown();
        DeviceBindingLink::registerLink(&m_link);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(openOwnedCache(m_dir->path()));
        m_store = std::make_unique<CaptureStore>();
        m_examStore = std::make_unique<ExamStore>();
        m_source = std::make_unique<CaptureServiceDataSource>();
        m_useCases = std::make_unique<ServiceCaptureUseCases>(m_source.get());
        m_coordinator = std::make_unique<CaptureCoordinator>(m_store.get(), m_useCases.get());
        m_page = std::make_unique<CapturePageWidget>();
        m_tools = std::make_unique<ClinicMediaToolHost>();
        m_binder = std::make_unique<CaptureUiBinder>(m_page.get(), m_tools.get(), m_store.get(), m_examStore.get(),
                                                     m_coordinator.get(), nullptr, nullptr, nullptr);
    }

    void cleanup()
    {
        m_binder.reset();
        m_tools.reset();
        m_page.reset();
        m_coordinator.reset();
        m_useCases.reset();
        m_source.reset();
        m_examStore.reset();
        m_store.reset();
        closeOwnedCache();
        m_dir.reset();
        PellixDeviceService::instance().shutdown();
        DeviceBindingLink::registerLink(nullptr);
    }

    void stillTakesTheExamDevicesMode_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("mode");
        QTest::newRow("Orvanta") << "Orvanta" << "meibo";
        QTest::newRow("Orvanta in other letters") << " ORVANTA " << "meibo";
        QTest::newRow("another device") << "TS-1" << "";
    }

    void stillTakesTheExamDevicesMode()
    {
        QFETCH(QString, device);
        QFETCH(QString, mode);
        PatientEntity person = patient(QStringLiteral("STILL-1"));
        QVERIFY(PatientDao::instance().createWithSync(person));
        ExamEntity exam;
        exam.setPatientId(person.id());
        exam.setDevice(device);
        exam.setExamDate(QStringLiteral("2025-05-01 10:00:00"));
        QVERIFY(ExamDao::instance().createWithSync(exam));

        m_binder->bind();
        m_coordinator->startExistingExamCapture(person, exam);
        QTRY_VERIFY(!m_page->livePanel()->sessionId().isEmpty());
        QCOMPARE(m_binder->stillImageMode(), mode);

        // In a session for a patient the still goes on into the exam at once.
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        m_tools->requestCaptureImage();
        QVERIFY(m_store->stillCaptureInFlight());
        QTRY_COMPARE_WITH_TIMEOUT(persisted.count(), 1, 10000);
        const ExamItemEntity item = persisted.at(0).at(0).value<ExamItemEntity>();
        QCOMPARE(item.examId(), exam.id());
        QCOMPARE(item.imageMode(), mode);
        QVERIFY(QFileInfo(resolveCaptureMediaPath(item.itemLocalPath())).size() > 0);
        // The request is over: nothing in flight, the button released.
        QVERIFY(!m_store->stillCaptureInFlight());
        QVERIFY(!m_tools->isCapturePending());
    }

    // A recording runs on over every re-open of the same camera's stream
    // from outside the page: the tool bar keeps showing it, and the stored
    // video covers the whole time.
    void recordingRunsOnOverReopens_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("bindings changed") << 0;
        QTest::newRow("camera connection changed") << 1;
        QTest::newRow("session's exam made") << 2;
    }

    void recordingRunsOnOverReopens()
    {
        QFETCH(int, change);
        PatientEntity person = patient(QStringLiteral("REC-1"));
        QVERIFY(PatientDao::instance().createWithSync(person));
        // Copied before the binder hands the file on (a session for a patient
        // moves it into the exam at once).
        QString copy;
        connect(m_page.get(), &CapturePageWidget::videoRecorded, this, [&](const QString& path) {
            copy = m_dir->filePath(QStringLiteral("recorded.mp4"));
            QFile source(path);
            QVERIFY2(source.copy(copy), qPrintable(path + QLatin1Char(' ') + source.errorString()));
        });
        startLiveSession(person);
        m_tools->requestRecordVideo(true);
        QVERIFY(m_page->livePanel()->isRecording());
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(1000);
        if (change == 0) {
            emit DeviceBindingLink::notifier()->bindingsChanged();
        } else if (change == 1) {
            emit DeviceBindingLink::notifier()->activeNmbConnectionChanged();
        } else {
            ExamEntity exam;
            exam.setPatientId(person.id());
            exam.setDevice(QStringLiteral("Nimbrel"));
            exam.setExamDate(QStringLiteral("2025-05-01 10:00:00"));
            QVERIFY(ExamDao::instance().createWithSync(exam));
            m_store->setTargetExam(exam);
        }
        QTest::qWait(1500);
        QVERIFY(m_tools->isRecording());
        QVERIFY(m_page->livePanel()->isRecording());
        const qint64 span = clock.elapsed();
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        m_tools->requestRecordVideo(false);
        QTRY_VERIFY(!copy.isEmpty());
        QVERIFY(!m_tools->isRecording());
        // The recording begins at a key frame (one a second) at most half a
        // second away from its start.
        const qint64 duration = playableDuration(copy);
        QVERIFY2(duration >= span - 700, qPrintable(QStringLiteral("%1 ms of %2 ms").arg(duration).arg(span)));
        // One video, stored into the patient's exam.
        QTRY_COMPARE_WITH_TIMEOUT(persisted.count(), 1, 10000);
        QVERIFY(persisted.at(0).at(0).value<ExamItemEntity>().itemLocalPath().endsWith(QLatin1String(".mp4")));
        QVERIFY(!m_store->recordingSaveInProgress());
    }

    // The camera goes away during a recording: the recording ends, its
    // video is stored into the patient's exam, and the examiner is told
    // once, with the patient and the time the recording started.
    void cameraLostDuringARecordingIsTold()
    {
        tessara::test::MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        PatientEntity person = patient(QStringLiteral("CUT-1"));
        QVERIFY(PatientDao::instance().createWithSync(person));
        startLiveSession(person);
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        const QString before = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        m_tools->requestRecordVideo(true);
        const QString after = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        QVERIFY(m_page->livePanel()->isRecording());
        QTest::qWait(1500);
        m_camera->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->livePanel()->isRecording(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(persisted.count(), 1, 10000);
        const QString stored = resolveCaptureMediaPath(persisted.at(0).at(0).value<ExamItemEntity>().itemLocalPath());
        QVERIFY(stored.endsWith(QLatin1String(".mp4")));
        QVERIFY(playableDuration(stored) > 800);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 5000);
        const tessara::test::MessageBoxScript::Box box = boxes.boxes().at(0);
        QCOMPARE(box.title, QStringLiteral("Record Video"));
        const QString text = box.lines.join(QLatin1Char(' '));
        QVERIFY2(text.contains(QStringLiteral("Ann Lee (CUT-1)")), qPrintable(text));
        QVERIFY2(text.contains(before) || text.contains(after), qPrintable(text));
        QVERIFY(!m_tools->isRecording());
        QVERIFY(!m_store->recordingActive());
        // Once: the stream coming and going again tells nothing more.
        QTest::qWait(3000);
        QCOMPARE(boxes.boxes().size(), 1);
    }

    // The still button with the camera gone: the examiner is told, and no
    // capture is made. Both with the light mode held (the snapshot fails)
    // and owed since the stream went (the mode request fails first).
    void stillWithTheCameraGoneIsTold_data()
    {
        QTest::addColumn<bool>("waitForTheStreamToGo");
        QTest::newRow("at once") << false;
        QTest::newRow("after the stream went") << true;
    }

    void stillWithTheCameraGoneIsTold()
    {
        QFETCH(bool, waitForTheStreamToGo);
        tessara::test::MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        PatientEntity person = patient(QStringLiteral("GONE-1"));
        QVERIFY(PatientDao::instance().createWithSync(person));
        startLiveSession(person);
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        m_camera->stop();
        if (waitForTheStreamToGo)
            QTRY_VERIFY_WITH_TIMEOUT(!m_page->livePanel()->isStreamLive(), 15000);
        m_tools->requestCaptureImage();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 15000);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Capture Image"));
        const QString text = boxes.boxes().at(0).lines.join(QLatin1Char(' '));
        QVERIFY2(text.contains(QStringLiteral("camera is not connected")), qPrintable(text));
        QVERIFY(!m_store->stillCaptureInFlight());
        QCOMPARE(persisted.count(), 0);
    }

    // A bindings change while a still is reviewed: the still stays on
    // screen and the stream is opened again behind it.
    void bindingsChangeLeavesTheReviewedStill()
    {
        PatientEntity person = patient(QStringLiteral("REV-1"));
        QVERIFY(PatientDao::instance().createWithSync(person));
        startLiveSession(person);
        CaptureLivePanel* panel = m_page->livePanel();
        const QString image = QDir(panel->sessionFolder()).filePath(QStringLiteral("images/review.jpg"));
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(image));
        CaptureEntity still;
        still.setId(QStringLiteral("review-1"));
        still.setCaptureId(m_store->sessionId());
        still.setFilePath(image);
        m_store->addPendingCapture(still);
        m_store->setCurrentCapture(still);
        QTRY_COMPARE(panel->currentView(), CaptureLiveViewImage);
        emit DeviceBindingLink::notifier()->bindingsChanged();
        QCOMPARE(panel->currentView(), CaptureLiveViewImage);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isOpening(), 10000);
        QCOMPARE(panel->currentView(), CaptureLiveViewImage);
        QCOMPARE(panel->currentMediaItem().itemId, still.id());
        QCOMPARE(m_store->currentCapture().id(), still.id());
    }

    // No playable file, no video capture: the examiner is told, the tool bar
    // shows no recording, and the session saves to a patient afterwards.
    void recordingWithoutAFileIsToldAndStoresNothing_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("told");  // what the notice says
        QTest::newRow("no stream") << "no stream" << "Check the live picture of the camera";
        QTest::newRow("stopped before the first key frame") << "no key frame"
                                                            << "Check the live picture of the camera";
        // The camera gave pictures; the file could not be made.
        QTest::newRow("videos folder not writable") << "unwritable" << "could not be stored on this PC's disk";
    }

    void recordingWithoutAFileIsToldAndStoresNothing()
    {
        QFETCH(QString, cause);
        QFETCH(QString, told);
        tessara::test::MessageBoxScript boxes;
        boxes.answer(4);
        if (cause == QLatin1String("no stream"))
            m_camera->stop();
        startQuickCaptureSession();
        CaptureLivePanel* panel = m_page->livePanel();
        if (cause == QLatin1String("no stream")) {
            m_tools->requestRecordVideo(true);
        } else {
            QCOMPARE(panel->currentView(), CaptureLiveViewLive);
            if (cause == QLatin1String("unwritable")) {
                const QString videos = QDir(panel->sessionFolder()).filePath("videos");
                QVERIFY(QDir(videos).removeRecursively());
                QFile blocker(videos);
                QVERIFY(blocker.open(QIODevice::WriteOnly));
                blocker.close();
                // The file cannot be begun at the first key frame: the
                // recording ends there, without a stop.
                m_tools->requestRecordVideo(true);
                QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 5000);
                QVERIFY(!m_tools->isRecording());
                m_tools->requestRecordVideo(false);
            } else {
                QVERIFY(m_camera->command(QJsonObject{{"cmd", "pauseStream"}}).value("ok").toBool());
                QTest::qWait(100);
                m_tools->requestRecordVideo(true);
                QTest::qWait(200);
                QVERIFY(m_tools->isRecording());
                m_tools->requestRecordVideo(false);
                QVERIFY(m_camera->command(QJsonObject{{"cmd", "resumeStream"}}).value("ok").toBool());
            }
        }
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Record Video"));
        const QString text = boxes.boxes().at(0).lines.join(QLatin1Char(' '));
        QVERIFY2(text.contains(told), qPrintable(text));
        QVERIFY(!m_tools->isRecording());
        QVERIFY(!panel->isRecording());
        QTest::qWait(100);
        QVERIFY(!m_store->recordingSaveInProgress());
        QVERIFY(!hasPendingVideo());

        // A still afterwards, and the session goes to a patient whole.
        const QString image = QDir(panel->sessionFolder()).filePath(QStringLiteral("images/after.jpg"));
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        QVERIFY(picture.save(image));
        m_coordinator->addCapturedImage(image, QStringLiteral("OD"), QStringLiteral("U"));
        QTRY_COMPARE(m_store->pendingCaptures().size(), 1);
        PatientEntity person = patient(QStringLiteral("REC-2"));
        QVERIFY(PatientDao::instance().createWithSync(person));
        QSignalSpy saved(m_coordinator.get(), &CaptureCoordinator::captureSavedToExam);
        m_coordinator->saveQuickCaptureToExistingPatient(person);
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // The session's folder on a full disk: a still (the camera's own, under
    // the 16 kB that a file buffers before its first write) or a recording
    // is told as a full disk, not as a camera fault, and nothing is listed
    // or left behind; once there is room again, the next still is stored.
    // A recording the disk refuses, at its start or once the room left is
    // used up, ends there: the tool bar's clock stops and the examiner is
    // told before pressing stop, and once only.
    void fullDiskIsToldAndStoresNothing_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::addColumn<qint64>("room");  // bytes left free on the disk
        QTest::addColumn<QString>("title");
        QTest::newRow("still") << false << qint64(0) << "Capture Image";
        QTest::newRow("recording") << true << qint64(0) << "Record Video";
        QTest::newRow("recording, the disk fills while it runs") << true << qint64(256 * 1024) << "Record Video";
    }

    void fullDiskIsToldAndStoresNothing()
    {
        QFETCH(bool, recording);
        QFETCH(qint64, room);
        QFETCH(QString, title);
        tessara::test::MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        startQuickCaptureSession();
        CaptureLivePanel* panel = m_page->livePanel();
        QCOMPARE(panel->currentView(), CaptureLiveViewLive);
        tessara::test::SmallDisk disk(4 * 1024 * 1024, panel->sessionFolder());
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        QVERIFY(disk.fill(room));
        QVERIFY(disk.freeBytes() <= room);

        QSignalSpy recorded(m_page.get(), &CapturePageWidget::videoRecorded);
        if (recording) {
            auto* clock = m_tools->findChild<QTimer*>(QStringLiteral("recordClock"));
            QVERIFY(clock);
            m_tools->requestRecordVideo(true);
            QVERIFY(panel->isRecording());
            QVERIFY(clock->isActive());
            // Told with no stop pressed, the clock stopped and the recording
            // over everywhere.
            QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 10000);
            QVERIFY(!clock->isActive());
            QVERIFY(!m_tools->isRecording());
            QVERIFY(!panel->isRecording());
            QVERIFY(!m_store->recordingActive());
            // A stop afterwards, from the tool bar or the page, tells nothing
            // more and hands over no video.
            m_tools->requestRecordVideo(false);
            m_page->stopRecording();
        } else {
            m_tools->requestCaptureImage();
        }
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 10000);
        QCOMPARE(boxes.boxes().at(0).title, title);
        const QString text = boxes.boxes().at(0).lines.join(QLatin1Char(' '));
        QVERIFY2(text.contains(QStringLiteral("could not be stored on this PC's disk")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("camera")), qPrintable(text));
        QVERIFY(!m_store->stillCaptureInFlight());
        QVERIFY(!m_tools->isCapturePending());
        QVERIFY(!m_tools->isRecording());
        QTest::qWait(200);
        QCOMPARE(m_store->pendingCaptures().size(), 0);
        QVERIFY(!m_store->recordingSaveInProgress());
        // Nothing under a capture's name: no empty still, no half video.
        QDirIterator it(disk.path(), QDir::Files, QDirIterator::Subdirectories);
        QStringList left;
        while (it.hasNext())
            left << it.next();
        QCOMPARE(left, QStringList());

        QVERIFY(disk.release());
        m_tools->requestCaptureImage();
        QTRY_COMPARE_WITH_TIMEOUT(m_store->pendingCaptures().size(), 1, 10000);
        QVERIFY(QFileInfo(resolveCaptureMediaPath(m_store->pendingCaptures().at(0).filePath())).size() > 0);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(recorded.count(), 0);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // A light module that is not bound is asked about once; answering Later
    // remembers it, so the next visit of the page asks no more.
    void unboundLightIsAskedAboutOnce()
    {
        CaptureLightCoordinator light(m_tools.get());
        CaptureUiBinder binder(m_page.get(), m_tools.get(), m_store.get(), m_examStore.get(), m_coordinator.get(),
                               &light, nullptr, nullptr);
        QVERIFY(!BindingAutoPromptService::instance().wasPrompted(kLight));
        tessara::test::MessageBoxScript boxes;
        boxes.answer(8);
        binder.bind();
        m_coordinator->startQuickCapture();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 5000);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Device Binding"));
        QVERIFY(boxes.boxes().at(0).lines.join(QLatin1Char(' ')).contains(
            QStringLiteral("A Pellix lighting module is connected but not bound to this PC.")));
        QVERIFY(BindingAutoPromptService::instance().wasPrompted(kLight));

        // The page is left and shown again, and the light is found again.
        binder.setCaptureActive(false);
        binder.setCaptureActive(true);
        QSignalSpy found(&light, &CaptureLightCoordinator::discoveredPlxDevicesChanged);
        PellixDeviceService::instance().startDiscoveryIfIdle();
        QVERIFY(found.wait(3000));
        QTest::qWait(100);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // A camera unplugged and plugged in again comes back in slit light. The
    // mode chosen on the tool bar is sent to it again once its stream plays
    // again, and a still asked for before that waits until the camera holds
    // the mode: a still stored as meibography is taken in infrared light.
    void stillAfterTheCameraReturnsTakesTheChosenLight_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("imageMode");
        QTest::addColumn<bool>("stillAtOnce");
        QTest::newRow("Meibo, still once the stream is back") << 2 << "ir" << "meibo" << false;
        QTest::newRow("Meibo, still at once") << 2 << "ir" << "meibo" << true;
        QTest::newRow("Diffusion, still once the stream is back") << 1 << "diffusion" << "" << false;
        QTest::newRow("Diffusion, still at once") << 1 << "diffusion" << "" << true;
    }

    void stillAfterTheCameraReturnsTakesTheChosenLight()
    {
        QFETCH(int, index);
        QFETCH(QString, light);
        QFETCH(QString, imageMode);
        QFETCH(bool, stillAtOnce);
        // Meibo without a bound light module warns; the answers do not matter.
        tessara::test::MessageBoxScript boxes;
        PatientEntity person = patient(QStringLiteral("LIGHT-1"));
        QVERIFY(PatientDao::instance().createWithSync(person));
        ExamEntity exam;
        exam.setPatientId(person.id());
        exam.setDevice(QStringLiteral("TS-1"));
        exam.setExamDate(QStringLiteral("2025-05-01 10:00:00"));
        QVERIFY(ExamDao::instance().createWithSync(exam));

        CaptureLightCoordinator lightCoordinator(m_tools.get());
        CaptureUiBinder binder(m_page.get(), m_tools.get(), m_store.get(), m_examStore.get(), m_coordinator.get(),
                               &lightCoordinator, nullptr, nullptr);
        m_page->resize(800, 600);
        m_page->show();
        binder.bind();
        m_coordinator->startExistingExamCapture(person, exam);
        CaptureLivePanel* panel = m_page->livePanel();
        QTRY_VERIFY(!panel->sessionId().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(panel->isStreamLive(), 10000);

        auto* modes = m_tools->findChild<QComboBox*>(QStringLiteral("diffusionModeCombo"));
        QVERIFY(modes);
        // The page asked for a mode of its own when it opened; the camera
        // holds the chosen one once its request is answered, not before.
        QSignalSpy settled(&lightCoordinator, &CaptureLightCoordinator::illuminationModeSettled);
        if (modes->currentIndex() == index)
            modes->setCurrentIndex(0);
        modes->setCurrentIndex(index);
        QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty(), 10000);
        QVERIFY(settled.last().at(0).toBool());
        QCOMPARE(m_camera->state().value("illumination").toString(), light);

        // Unplugged: the program sees the stream go; plugged in again, the
        // camera starts in slit light.
        m_camera->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isStreamLive(), 10000);
        QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
        QCOMPARE(m_camera->state().value("illumination").toString(), QStringLiteral("slit"));
        QCOMPARE(modes->currentIndex(), index);

        if (!stillAtOnce) {
            QTRY_VERIFY_WITH_TIMEOUT(panel->isStreamLive(), 15000);
            QTRY_COMPARE(m_camera->state().value("illumination").toString(), light);
        }
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        m_tools->requestCaptureImage();
        QTRY_COMPARE_WITH_TIMEOUT(persisted.count(), 1, 10000);
        QCOMPARE(persisted.at(0).at(0).value<ExamItemEntity>().imageMode(), imageMode);
        QVERIFY(!m_tools->isCapturePending());

        // The camera held the chosen light when the picture was taken: since
        // it came back, the mode went to it before the snapshot was asked for.
        int modeAt = -1;
        int snapAt = -1;
        const QJsonArray requests = m_camera->requests();
        for (int i = 0; i < requests.size(); ++i) {
            const QString target = requests.at(i).toObject().value("target").toString();
            if (modeAt < 0 && target.endsWith(QStringLiteral("setusrstatus.cgi?-act=set&-value=") + light))
                modeAt = i;
            if (snapAt < 0 && target.startsWith(QStringLiteral("/snap")))
                snapAt = i;
        }
        QVERIFY2(modeAt >= 0, "the chosen mode was never sent to the camera that came back");
        QVERIFY(snapAt > modeAt);
        QCOMPARE(m_camera->state().value("illumination").toString(), light);
        binder.unbind();
    }

private:
    // A quick capture on the shown page, once its stream has opened (or
    // failed to).
    void startQuickCaptureSession()
    {
        m_page->resize(800, 600);
        m_page->show();
        m_binder->bind();
        m_coordinator->startQuickCapture();
        CaptureLivePanel* panel = m_page->livePanel();
        QTRY_VERIFY(!panel->sessionId().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isOpening(), 10000);
    }

    // A session for the patient on the shown page, its stream playing.
    void startLiveSession(const PatientEntity& person)
    {
        m_page->resize(800, 600);
        m_page->show();
        m_binder->bind();
        m_coordinator->startPatientLiveStream(person);
        CaptureLivePanel* panel = m_page->livePanel();
        QTRY_VERIFY(!panel->sessionId().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isOpening() && panel->currentView() == CaptureLiveViewLive, 10000);
        QTest::qWait(300);
    }

    bool hasPendingVideo() const
    {
        for (const CaptureEntity& capture : m_store->pendingCaptures()) {
            if (capture.filePath().endsWith(QLatin1String(".mp4")))
                return true;
        }
        return false;
    }

    // The length of a recorded file in ms; 0 when it does not play.
    static qint64 playableDuration(const QString& path)
    {
        media::MediaPlayer player;
        if (!player.openFile(path))
            return 0;
        return QTest::qWaitFor([&] { return player.duration() > 0; }, 5000) ? player.duration() : 0;
    }

    std::unique_ptr<CameraSimProcess> m_camera;
    SimulatorLink m_link;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CaptureStore> m_store;
    std::unique_ptr<ExamStore> m_examStore;
    std::unique_ptr<CaptureServiceDataSource> m_source;
    std::unique_ptr<ServiceCaptureUseCases> m_useCases;
    std::unique_ptr<CaptureCoordinator> m_coordinator;
    std::unique_ptr<CapturePageWidget> m_page;
    std::unique_ptr<ClinicMediaToolHost> m_tools;
    std::unique_ptr<CaptureUiBinder> m_binder;
};

TESSARA_TEST_MAIN(TestCaptureUiBinderDevices)
#include "test_capture_ui_binder_devices.moc"
