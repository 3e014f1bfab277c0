// The assembled clinic workspace from sign-in to the server: a patient is
// opened, a Nimbrel exam is added from the device selector, a still is taken
// from the camera simulator and saved, the exam list shows it and the sync
// engine carries it to the real local server. Nothing is played by the test
// but the examiner's clicks.
#include "database/ClinicalFixture.h"

#include "app/GlobalConfig.h"
#include "app/DateTimeText.h"
#include "database/ExamDao.h"
#include "database/ExamItemDao.h"
#include "database/SyncRegistryStore.h"
#include "devices/DeviceBindingLink.h"
#include "exam_views/ExamDescription.h"
#include "exam_views/ExamDeviceSelector.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/report/PatientReportPreviewDialog.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ClinicView.h"
#include "modules/clinic/ExamStore.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "services/ExamService.h"
#include "support/CameraSimProcess.h"
#include "support/MessageBoxScript.h"
#include "support/ModalWatch.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"

#include <QApplication>
#include <QSignalSpy>
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include <QJsonArray>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <memory>

using tessara::test::CameraSimProcess;
using tessara::test::MessageBoxScript;
using tessara::test::dropModalWatches;
using tessara::test::whenModal;
using tessara::test::QuorServerProcess;
using quordb::QuorDBSyncManager;

namespace {

// The binding service's answer: the simulator's loopback address is the
// bound camera.
class SimulatorLink : public DeviceBindingLink
{
public:
    QString activeNmbAddress() const override { return CameraSimProcess::ownHost(); }
    bool needsNmbBinding() const override { return false; }
};

// Clicks the named tile of the device selector as soon as it runs modally.
void chooseDeviceWhenAsked(const QString& buttonName)
{
    whenModal<ExamDeviceSelector>([buttonName](ExamDeviceSelector* selector) {
        if (auto* button = selector->findChild<QPushButton*>(buttonName))
            button->click();
    });
}

// The live media records the server lists for an exam.
QJsonArray serverMedia(qint64 examRemoteId)
{
    RestRequest* request = RestBuilder::instance().createRequest();
    request->get(QStringLiteral("api/v1/media"), {{QStringLiteral("examId"), QString::number(examRemoteId)}});
    const QJsonValue data = tessara::test::call(request, nullptr, 20000).value(QStringLiteral("data"));
    const QJsonObject page = data.toObject();
    for (const char* key : {"items", "list", "records"}) {
        if (page.value(QLatin1String(key)).isArray())
            return page.value(QLatin1String(key)).toArray();
    }
    return data.toArray();
}

QString statusOf(const QString& table, const QString& id)
{
    return SyncRegistryStore::instance().entry(table, id).syncStatus;
}

} // namespace

class TestClinicWorkspaceEndToEnd : public QObject
{
    Q_OBJECT

private:
    QuorServerProcess server;
    std::unique_ptr<CameraSimProcess> camera;
    SimulatorLink link;

private slots:
    void initTestCase()
    {
        QVERIFY2(server.start(), qPrintable(server.errorString() + QLatin1Char('\n') + server.output()));
        QVERIFY(!tessara::test::signInAsAdmin(server).isEmpty());
        GlobalConfig::instance().setCurrentUserAccount(
            tessara::test::signedInAccount(server.adminAccount(), QStringLiteral("admin"), 1));
        CameraSimProcess::Options options;
        options.fixedPorts = true;  // the camera's own ports: RTSP 554, snapshot 6010
        camera = std::make_unique<CameraSimProcess>(options);
        QVERIFY2(camera->start(), qPrintable(camera->errorString()));
        DeviceBindingLink::registerLink(&link);
    }

    void cleanup() { dropModalWatches(); }

    void cleanupTestCase()
    {
        DeviceBindingLink::registerLink(nullptr);
        QuorDBSyncManager::instance().stop();
        RestBuilder::instance().setToken(QString());
        camera.reset();
        server.stop();
    }

    void stillFromTheCameraReachesTheServer()
    {
        const tessara::test::ServerVersion version = tessara::test::serverVersion();
        QVERIFY(version.isValid());
        QVERIFY(tessara::test::openServerCache(server.baseUrl(), version));
        QuorDBSyncManager& engine = QuorDBSyncManager::instance();
        QVERIFY(engine.isCacheReady());
        engine.setOnline(true);

        PatientEntity patient = clinicalfixture::patient(QStringLiteral("WS-E2E"));
        QVERIFY(PatientDao::instance().createWithSync(patient));

        MessageBoxScript boxes;
        auto view = std::make_unique<ClinicView>();
        view->resize(1203, 910);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        const ClinicWorkspaceParts& parts = view->workspaceParts();
        view->openPatient(patient, QString(), 0);
        QCOMPARE(parts.routeGuard->currentPage(), ClinicExamPage);

        // New examination, Nimbrel: the exam is made and capture starts on it.
        QTRY_VERIFY(view->form().btnNavAddExam->isEnabled());
        chooseDeviceWhenAsked(QStringLiteral("btnNimbrel"));
        view->form().btnNavAddExam->click();
        QTRY_VERIFY_WITH_TIMEOUT(!parts.captureStore->sessionId().isEmpty(), 10000);
        QCOMPARE(parts.routeGuard->currentPage(), ClinicCapturePage);
        const ExamEntity exam = parts.captureStore->targetExam();
        QVERIFY(!exam.id().isEmpty());
        QCOMPARE(exam.device(), QStringLiteral("Nimbrel"));

        // A still from the simulator's snapshot service.
        // The page takes the session on the binder's next sync and opens the
        // simulator's stream.
        CaptureLivePanel* live = parts.capturePage->livePanel();
        QTRY_COMPARE_WITH_TIMEOUT(live->sessionId(), parts.captureStore->sessionId(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!live->isOpening() && live->currentView() == CaptureLiveViewLive, 10000);
        QVERIFY(!live->sessionFolder().isEmpty());
        QSignalSpy shot(parts.capturePage, &CapturePageWidget::imageCaptured);
        parts.mediaToolHost->requestCaptureImage();
        QTRY_COMPARE_WITH_TIMEOUT(shot.count(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(parts.captureStore->pendingCaptures().size() == 1, 15000);

        // Save: leaving the capture page waits until the still is in the exam.
        view->switchToPage(ClinicExamPage);
        QTRY_COMPARE_WITH_TIMEOUT(parts.routeGuard->currentPage(), ClinicExamPage, 15000);
        QVERIFY(parts.captureStore->sessionId().isEmpty());
        QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().isEmpty() ? QString() : boxes.boxes().at(0).title));

        // The exam list shows the exam with its new still.
        auto stillsShown = [&]() {
            for (const CommonExamListExamRecord& record : parts.examStore->examRecords()) {
                if (record.examId == exam.id())
                    return int(record.mediaItems.size());
            }
            return -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(stillsShown(), 1, 15000);
        QList<ExamItemEntity> items;
        QVERIFY(ExamItemDao::instance().findByExam(exam.id(), items));
        QCOMPARE(items.size(), 1);
        const QString itemId = items.at(0).id();

        // After the sync the stand-in holds it.
        engine.triggerProcess();
        QVERIFY2(QTest::qWaitFor([&] { return statusOf(QStringLiteral("exam_items"), itemId) == QLatin1String("synced"); },
                                 60000),
                 qPrintable(statusOf(QStringLiteral("exam_items"), itemId) + QLatin1Char(' ')
                            + SyncRegistryStore::instance().entry(QStringLiteral("exam_items"), itemId).errorMessage));
        const SyncRegistryRecord examRow = SyncRegistryStore::instance().entry(QStringLiteral("exams"), exam.id());
        const SyncRegistryRecord itemRow = SyncRegistryStore::instance().entry(QStringLiteral("exam_items"), itemId);
        QVERIFY(examRow.remoteId > 0);
        const QJsonArray media = serverMedia(examRow.remoteId);
        QCOMPARE(media.size(), 1);
        QCOMPARE(media.at(0).toObject().value(QStringLiteral("id")).toInteger(), itemRow.remoteId);
        view.reset();
    }

    // A session opened with "Nimbrel" on an exam of an earlier day: the
    // conclusion is written during the session, and the report printed from
    // the still on screen carries the exam's creation time and that
    // conclusion, as the exam page's report does. The exam is on the server
    // already, so its creation time is the server's for good (the server
    // keeps the exam date it was sent, and its own time of receipt is the
    // creation time that the cache holds after the sync).
    void reportOfASessionOnAnExistingExamHasItsDateAndConclusion()
    {
        const tessara::test::ServerVersion version = tessara::test::serverVersion();
        QVERIFY(version.isValid());
        QVERIFY(tessara::test::openServerCache(server.baseUrl(), version));
        QuorDBSyncManager& engine = QuorDBSyncManager::instance();
        engine.setOnline(true);

        PatientEntity patient = clinicalfixture::patient(QStringLiteral("WS-REPORT"));
        QVERIFY(PatientDao::instance().createWithSync(patient));
        ExamEntity earlier;
        earlier.setPatientId(patient.id());
        earlier.setDevice(QStringLiteral("Nimbrel"));
        earlier.setCreatedAt(QStringLiteral("2026-03-04 20:03:56"));
        earlier.setExamDate(QStringLiteral("2026-03-04 20:03:56"));
        QVERIFY(ExamDao::instance().createWithSync(earlier));
        QVERIFY(!earlier.id().isEmpty());
        engine.triggerProcess();
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(QStringLiteral("exams"), earlier.id()), QStringLiteral("synced"), 60000);
        bool fetched = false;
        bool fetchedOk = false;
        ExamService::instance().fetchExamList(PatientDao::instance().findById(patient.id()), [&](bool ok) {
            fetched = true;
            fetchedOk = ok;
        });
        QTRY_VERIFY_WITH_TIMEOUT(fetched, 20000);
        QVERIFY(fetchedOk);
        const ExamEntity cached = ExamDao::instance().findById(earlier.id());
        const QDateTime created = parseDateTimeText(cached.createdAt());
        QVERIFY2(created.isValid(), qPrintable(cached.createdAt()));
        QCOMPARE(parseDateTimeText(cached.examDate()), QDateTime(QDate(2026, 3, 4), QTime(20, 3, 56)));

        MessageBoxScript boxes;
        auto view = std::make_unique<ClinicView>();
        view->resize(1203, 910);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        const ClinicWorkspaceParts& parts = view->workspaceParts();
        view->openPatient(patient, QString(), 0);
        QCOMPARE(parts.routeGuard->currentPage(), ClinicExamPage);
        auto listedExam = [&](CommonExamListExamRecord* found) {
            for (const CommonExamListExamRecord& record : parts.examStore->examRecords()) {
                if (record.examId == earlier.id()) {
                    *found = record;
                    return true;
                }
            }
            return false;
        };
        CommonExamListExamRecord listed;
        QTRY_VERIFY_WITH_TIMEOUT(listedExam(&listed), 15000);
        // The exam page lists the exam under its creation time.
        const QDateTime storedDate = parseDateTimeText(listed.createdAt);
        QCOMPARE(storedDate, created);
        QTRY_COMPARE_WITH_TIMEOUT(parts.examStore->currentExamId(), earlier.id(), 15000);

        // "Nimbrel" on the exam page opens a capture session on that exam.
        QTRY_VERIFY(view->form().btnNavNimbrel->isEnabled());
        view->form().btnNavNimbrel->click();
        QTRY_VERIFY_WITH_TIMEOUT(!parts.captureStore->sessionId().isEmpty(), 10000);
        QCOMPARE(parts.routeGuard->currentPage(), ClinicCapturePage);
        QCOMPARE(parts.captureStore->targetExam().id(), earlier.id());
        // The session knows its exam's creation time, not the moment it began.
        QCOMPARE(parseDateTimeText(parts.captureStore->targetExam().createdAt()), created);

        CaptureLivePanel* live = parts.capturePage->livePanel();
        QTRY_COMPARE_WITH_TIMEOUT(live->sessionId(), parts.captureStore->sessionId(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!live->isOpening() && live->currentView() == CaptureLiveViewLive, 10000);
        QSignalSpy shot(parts.capturePage, &CapturePageWidget::imageCaptured);
        parts.mediaToolHost->requestCaptureImage();
        QTRY_COMPARE_WITH_TIMEOUT(shot.count(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(parts.captureStore->pendingCaptures().size() == 1, 15000);
        // The examiner opens the still from the session's strip.
        const QString stillId = parts.captureStore->pendingCaptures().first().id();
        if (parts.captureStore->currentCapture().id() != stillId)
            parts.captureCoordinator->openCapture(stillId);
        QTRY_COMPARE_WITH_TIMEOUT(parts.captureStore->workspaceMode(), int(CaptureWorkspaceMode::Image), 10000);

        // The conclusion, typed in the session's text popup and stored when
        // the popup closes.
        const QString conclusion = QStringLiteral("Meibomian gland dropout, grade 2");
        view->form().btnNavTextDiagnosis->click();
        ExamDescription* description = nullptr;
        QTRY_VERIFY([&] {
            for (ExamDescription* panel : view->findChildren<ExamDescription*>()) {
                if (panel->isVisible())
                    description = panel;
            }
            return description != nullptr;
        }());
        auto* edit = description->findChild<QTextEdit*>(QStringLiteral("descriptionEdit"));
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, conclusion);
        view->form().btnNavTextDiagnosis->click();
        QTRY_VERIFY(!description->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(ExamDao::instance().findById(earlier.id()).diagnosis(), conclusion, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(listedExam(&listed) && listed.diagnosis == conclusion, 15000);
        QCOMPARE(parts.captureStore->pendingDescription(), QString());

        PatientReportData shown;
        bool previewed = false;
        whenModal<PatientReportPreviewDialog>([&](PatientReportPreviewDialog* dialog) {
            shown = dialog->reportData();
            previewed = true;
            dialog->reject();
        });
        QTRY_VERIFY_WITH_TIMEOUT(view->form().btnNavPrint->isEnabled(), 10000);
        view->form().btnNavPrint->click();
        QTRY_VERIFY_WITH_TIMEOUT(previewed, 10000);
        QCOMPARE(shown.exams.size(), 1);
        QCOMPARE(shown.exams.at(0).description, conclusion);
        QCOMPARE(shown.exams.at(0).examTime, storedDate);
        QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().isEmpty() ? QString() : boxes.boxes().at(0).title));
        view.reset();
    }
};

TESSARA_TEST_MAIN(TestClinicWorkspaceEndToEnd)
#include "test_clinic_workspace_end_to_end.moc"
