// A recording still running when its capture session ends, in the whole
// program: the real composition root, main window and workspace (capture
// page, binder, coordinator, store), a real per-server cache on the stand-in
// server and the camera simulator at the camera's own ports. About 1.5 s are
// recorded, then the examiner leaves by each way there is; the video must
// be in the patient's exam (or in the capture without patient, for its save
// choice or the patient it is saved to) as a whole file that plays. A popup
// opened over the capture page, or a sign-out or exit question answered
// with Cancel, leaves the recording running.
#include "app/AppDialog.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "app/ports/PatientHostPort.h"
#include "database/ExamDao.h"
#include "database/ExamItemDao.h"
#include "database/PatientDao.h"
#include "devices/DeviceBindingLink.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/CommonExamListModel.h"
#include "exam_views/ExamDeviceSelector.h"
#include "exam_views/ExamFavoriteDescription.h"
#include "exam_views/ExamPageWidget.h"
#include "exam_views/ExamnationList.h"
#include "exam_views/ExamnationListModel.h"
#include "imaging/ExamTbutReport.h"
#include "media/MediaPlayer.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureSaveChoiceDialog.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ClinicView.h"
#include "modules/clinic/ExamStore.h"
#include "modules/login/LoginCoordinator.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/login/LoginWidget.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainView.h"
#include "modules/main/MainTitleWidget.h"
#include "modules/patient/BirthDateEdit.h"
#include "modules/patient/LayeredPatientListDialog.h"
#include "modules/patient/LayeredPatientProfileDialog.h"
#include "modules/patient/PatientModuleHost.h"
#include "modules/report/PatientReportPreviewDialog.h"
#include "services/ExamService.h"
#include "services/MediaPaths.h"
#include "services/PatientService.h"
#include "services/RecordedVideoCheck.h"
#include "network/RestBuilder.h"
#include "sync/QuorDBSyncManager.h"

#include "ProgramSession.h"

#include "support/CameraSimProcess.h"
#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/ModalWatch.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QUuid>

#include <memory>

using quordb::QuorDBSyncManager;
using tessara::test::CameraSimProcess;
using tessara::test::MessageBoxScript;
using tessara::test::QuorServerProcess;

namespace {

// The camera simulator's loopback address is the bound camera.
class SimulatorLink : public DeviceBindingLink
{
public:
    QString activeNmbAddress() const override { return CameraSimProcess::ownHost(); }
    bool needsNmbBinding() const override { return false; }
};

enum class Way {
    ExamPage,
    AnotherPatient,
    Home,
    SignOut,
    ExitButton,
    WindowClose,
    TakeOver,
    QuitEvent,
    QuickHome,
    QuickSaveExisting,
    QuickSaveNew,
};

QString uniqueId(const char* prefix)
{
    return QString::fromLatin1(prefix) + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

template <typename T> T* child(QObject* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

// What the examiner does over the capture page while recording.
enum class Popup {
    ExamList,
    Favorite,
    TbutReport,
    PrintPreview,
    DeviceSelector,
    SignOutQuestion,
    ExitQuestion,
};

// The recorded videos among the items of an exam, resolved.
QStringList examVideos(const QString& examId)
{
    QList<ExamItemEntity> items;
    QStringList videos;
    if (examId.isEmpty() || !ExamService::instance().listExamItems(examId, items))
        return videos;
    for (const ExamItemEntity& item : items) {
        if (item.itemLocalPath().endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive))
            videos << resolveCaptureMediaPath(item.itemLocalPath());
    }
    return videos;
}

// The recorded video of an exam; empty when none.
QString examVideo(const QString& examId)
{
    const QStringList videos = examVideos(examId);
    return videos.isEmpty() ? QString() : videos.first();
}

// The stored still of an exam; an empty entity when none.
ExamItemEntity examStill(const QString& examId)
{
    QList<ExamItemEntity> items;
    if (examId.isEmpty() || !ExamService::instance().listExamItems(examId, items))
        return ExamItemEntity();
    for (const ExamItemEntity& item : items) {
        if (item.itemLocalPath().endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
            return item;
    }
    return ExamItemEntity();
}

// The shown popup of that class in the workspace, or null.
template <typename T> T* shownPopup(QWidget* workspace)
{
    for (T* popup : workspace->findChildren<T*>()) {
        if (popup->isVisible())
            return popup;
    }
    return nullptr;
}

// The length of a video file in ms; 0 when it does not play.
qint64 playableDuration(const QString& path)
{
    media::MediaPlayer player;
    if (!player.openFile(path))
        return 0;
    return QTest::qWaitFor([&] { return player.duration() > 0; }, 5000) ? player.duration() : 0;
}

}  // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Popup)

class TestRecordingAtSessionEnd : public QObject
{
    Q_OBJECT

    QuorServerProcess m_server;
    std::unique_ptr<CameraSimProcess> m_camera;
    std::unique_ptr<ModuleRoot> m_root;
    SimulatorLink m_link;

    MainHostPort* main() const { return m_root->mainHostPort(); }
    LoginModuleHost* login() const { return dynamic_cast<LoginModuleHost*>(m_root->loginHostPort()); }
    PatientModuleHost* patientHost() const { return dynamic_cast<PatientModuleHost*>(m_root->patientHostPort()); }

    PatientEntity storedPatient(const QString& externalId, const QString& first)
    {
        PatientEntity patient;
        patient.setExternalId(externalId);
        patient.setFirstName(first);
        patient.setLastName(QStringLiteral("Recorder"));
        patient.setGender(QStringLiteral("female"));
        patient.setBirthDate(QStringLiteral("1985-07-14"));
        return tessara::test::storedPatient(patient);
    }

    // The capture page shows the session's live stream.
    static bool waitForLive(const ClinicWorkspaceParts& parts)
    {
        CaptureLivePanel* live = parts.capturePage->livePanel();
        return QTest::qWaitFor(
            [&] {
                return !parts.captureStore->sessionId().isEmpty() && live->sessionId() == parts.captureStore->sessionId()
                       && !live->isOpening() && live->currentView() == CaptureLiveViewLive;
            },
            30000);
    }

    // Records for about 1.5 s on the tool bar, as the examiner does.
    static bool record(const ClinicWorkspaceParts& parts)
    {
        parts.mediaToolHost->requestRecordVideo(true);
        if (!recording(parts))
            return false;
        QTest::qWait(1500);
        return recording(parts);
    }

    // The recorder runs and the tool bar shows it.
    static bool recording(const ClinicWorkspaceParts& parts)
    {
        return parts.capturePage->livePanel()->isRecording() && parts.mediaToolHost->isRecording()
               && parts.captureStore->recordingActive();
    }

    bool signInAgain() { return tessara::test::signInAgain(m_server, *m_root); }

    // A patient with an exam on the streaming camera, open on its capture
    // page with the live picture shown.
    struct Capture
    {
        PatientEntity person;
        ExamEntity exam;
        QPointer<ClinicView> clinic;
    };

    // `earlier`, when given, is stored as the patient's earlier exam.
    bool openCapture(Capture& capture, ExamEntity* earlier = nullptr)
    {
        capture.person = storedPatient(uniqueId("REC"), QStringLiteral("Rita"));
        if (capture.person.id().isEmpty())
            return false;
        if (earlier) {
            earlier->setPatientId(capture.person.id());
            earlier->setDevice(QStringLiteral("Nimbrel"));
            earlier->setExamDate(QStringLiteral("2026-04-01 09:00:00"));
            if (!ExamDao::instance().createWithSync(*earlier))
                return false;
        }
        capture.exam.setPatientId(capture.person.id());
        capture.exam.setDevice(QStringLiteral("Nimbrel"));
        capture.exam.setExamDate(QStringLiteral("2026-05-01 10:00:00"));
        if (!ExamDao::instance().createWithSync(capture.exam))
            return false;
        main()->openPatientInClinic(capture.person, QString());
        capture.clinic = main()->clinicView();
        if (!capture.clinic)
            return false;
        const ClinicWorkspaceParts& parts = capture.clinic->workspaceParts();
        if (!QTest::qWaitFor([&] { return parts.routeGuard->currentPage() == ClinicExamPage; }, 10000))
            return false;
        capture.clinic->startCaptureForExam(capture.exam);
        return waitForLive(parts);
    }

    // A still of the live picture, stored into the session's exam; the exam
    // then has a picture to mark as favourite and to print, and its TBUT
    // gives the patient a TBUT progression.
    static bool takeStill(const Capture& capture)
    {
        const ClinicWorkspaceParts& parts = capture.clinic->workspaceParts();
        QSignalSpy shot(parts.capturePage, &CapturePageWidget::imageCaptured);
        parts.mediaToolHost->requestCaptureImage();
        if (!QTest::qWaitFor([&] { return !examStill(capture.exam.id()).id().isEmpty(); }, 15000))
            return false;
        ExamItemEntity still = examStill(capture.exam.id());
        still.setOculus(QStringLiteral("OD"));
        still.setTbut(9600);
        still.setTbutCreatedAt(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        if (!ExamItemDao::instance().updateWithSync(still))
            return false;
        parts.patientHeader->refreshTbutAvailability();
        return QTest::qWaitFor([&] { return parts.patientHeader->hasTbutProgression(); }, 10000);
    }

    static QString pendingVideo(const CaptureStore* store)
    {
        for (const CaptureEntity& capture : store->pendingCaptures()) {
            if (capture.filePath().endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive))
                return resolveCaptureMediaPath(capture.filePath());
        }
        return QString();
    }

    static QString playFault(const QString& path)
    {
        if (path.isEmpty())
            return QStringLiteral("no video");
        if (!QFileInfo(path).isFile())
            return QStringLiteral("%1 is gone").arg(path);
        if (!isFinishedRecording(path))
            return QStringLiteral("%1 is cut off").arg(path);
        const qint64 duration = playableDuration(path);
        if (duration < 800)
            return QStringLiteral("%1 plays %2 ms").arg(path).arg(duration);
        return QString();
    }

    static void openRow(LayeredPatientListDialog* list, int row)
    {
        auto* table = child<QTableView>(list, "tableView");
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    static int rowOf(LayeredPatientListDialog* list, const QString& externalId)
    {
        if (!list)
            return -1;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (list->model()->item(row, 0)->text() == externalId)
                return row;
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY(tessara::test::signInAndOpenCache(m_server));

        CameraSimProcess::Options options;
        options.fixedPorts = true;  // the camera's own ports: RTSP 554, snapshot 6010
        m_camera = std::make_unique<CameraSimProcess>(options);
        QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));

        m_root = std::make_unique<ModuleRoot>();
        m_root->initialize();
        QVERIFY(!tessara::test::signInAsAdmin(m_server).isEmpty());
        DeviceBindingLink::registerLink(&m_link);
        // Signed in as the login window does: the session is watched, so
        // that a take-over by another device reaches this client.
        QVERIFY(login());
        emit login()->coordinator()->sessionEstablished();
        QCoreApplication::processEvents();
        QVERIFY(main());
        QVERIFY(patientHost());
        patientHost()->setModalRunner([](AppDialog* dialog) {
            dialog->show();
            return 0;
        });
    }

    void cleanupTestCase()
    {
        m_root.reset();
        DeviceBindingLink::registerLink(nullptr);
        QuorDBSyncManager::instance().stop();
        m_camera.reset();
        m_server.stop();
    }

    void cleanup()
    {
        tessara::test::dropModalWatches();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<AppDialog*>(widget))
                widget->close();
        }
        if (main())
            main()->goHome();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void recordingEndsWithItsSession_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("exam page") << Way::ExamPage;
        QTest::newRow("another patient") << Way::AnotherPatient;
        QTest::newRow("home") << Way::Home;
        QTest::newRow("sign-out button: Cancel, then Yes") << Way::SignOut;
        QTest::newRow("exit button: Cancel, then Yes") << Way::ExitButton;
        QTest::newRow("window closed: Cancel, then Yes") << Way::WindowClose;
        QTest::newRow("take-over by another device") << Way::TakeOver;
        QTest::newRow("quit event") << Way::QuitEvent;
        QTest::newRow("capture without patient: home") << Way::QuickHome;
        QTest::newRow("capture without patient: save to existing patient") << Way::QuickSaveExisting;
        QTest::newRow("capture without patient: save to new patient") << Way::QuickSaveNew;
    }

    void recordingEndsWithItsSession()
    {
        QFETCH(Way, way);
        MessageBoxScript boxes;
        const bool quick = way == Way::QuickHome || way == Way::QuickSaveExisting || way == Way::QuickSaveNew;
        PatientEntity person;
        ExamEntity exam;
        if (quick) {
            main()->startQuickCapture();
        } else {
            person = storedPatient(uniqueId("REC"), QStringLiteral("Rita"));
            QVERIFY(!person.id().isEmpty());
            exam.setPatientId(person.id());
            exam.setDevice(QStringLiteral("Nimbrel"));
            exam.setExamDate(QStringLiteral("2026-05-01 10:00:00"));
            QVERIFY(ExamDao::instance().createWithSync(exam));
            main()->openPatientInClinic(person, QString());
        }
        QPointer<ClinicView> clinic = main()->clinicView();
        QVERIFY(clinic);
        const ClinicWorkspaceParts& parts = clinic->workspaceParts();
        if (!quick) {
            QTRY_COMPARE(parts.routeGuard->currentPage(), ClinicExamPage);
            clinic->startCaptureForExam(exam);
        }
        QVERIFY(waitForLive(parts));
        const QString session = parts.captureStore->sessionId();
        QVERIFY(record(parts));

        switch (way) {
        case Way::ExamPage:
            clinic->switchToPage(ClinicExamPage);
            break;
        case Way::AnotherPatient:
            main()->openPatientInClinic(storedPatient(uniqueId("OTH"), QStringLiteral("Otto")), QString());
            break;
        case Way::Home:
            main()->goHome();
            break;
        case Way::SignOut:
        case Way::ExitButton:
        case Way::WindowClose: {
            // The question comes while the recording runs; Cancel leaves
            // the examiner recording, Yes ends it into the exam first.
            auto* view = qobject_cast<MainView*>(clinic->window());
            QVERIFY(view);
            // An earlier row's Yes allowed the close of the quit that this
            // test does not carry out.
            view->setCloseAllowed(false);
            const QString title = way == Way::SignOut ? QStringLiteral("Logout") : QStringLiteral("Exit");
            QPushButton* button =
                child<QPushButton>(view->titleBar(), way == Way::SignOut ? "btnQuitLogin" : "btnClose");
            QVERIFY(button);
            const auto ask = [&] {
                if (way == Way::WindowClose)
                    view->close();
                else
                    button->click();
            };
            tessara::test::EventRecorder quit(QStringLiteral("EVENT_QUIT_APP"));
            boxes.answer(CommonMessageBox::RejectButton);
            ask();
            QTRY_COMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().at(0).title, title);
            QVERIFY(recording(parts));
            QTest::qWait(300);
            QVERIFY(recording(parts));
            QVERIFY(examVideos(exam.id()).isEmpty());
            QVERIFY(view->isVisible());
            QCOMPARE(quit.count(), 0);

            boxes.answer(CommonMessageBox::AcceptButton);
            ask();
            QTRY_COMPARE(boxes.boxes().size(), 2);
            QCOMPARE(boxes.boxes().at(1).title, title);
            if (way == Way::SignOut) {
                // Signed out: the login window is back; the examiner signs
                // in again to see the exam.
                QTRY_VERIFY(login()->loginWindow() && login()->loginWindow()->isVisible());
                QTRY_VERIFY(!clinic);
                QVERIFY(signInAgain());
            } else {
                QTRY_COMPARE(quit.count(), 1);
                // The quit found the video already in the exam.
                QCOMPARE(playFault(examVideo(exam.id())), QString());
            }
            break;
        }
        case Way::TakeOver: {
            // The same account signs in on another device of this type; the
            // server answers this client's next call with "session
            // replaced", which ends its session at once.
            const QString ownToken = RestBuilder::instance().token();
            QVERIFY(!tessara::test::signInAsAdmin(m_server).isEmpty());
            RestBuilder::instance().setToken(ownToken);
            boxes.answer(CommonMessageBox::AcceptButton);
            const int pollInterval = login()->sessionPollInterval();
            login()->setSessionPollInterval(100);
            QTRY_VERIFY_WITH_TIMEOUT(login()->loginWindow() && login()->loginWindow()->isVisible(), 15000);
            login()->setSessionPollInterval(pollInterval);
            QTRY_VERIFY(!clinic);
            QTRY_COMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Signed out"));
            QVERIFY(signInAgain());
            break;
        }
        case Way::QuitEvent:
            // What the program does on "EVENT_QUIT_APP" before it ends its
            // event loop: nothing later is run, so the video must be whole
            // and in the exam when this returns.
            main()->allowMainViewClose();
            QVERIFY(!parts.capturePage->livePanel()->isRecording());
            QCOMPARE(playFault(examVideo(exam.id())), QString());
            break;
        case Way::QuickHome: {
            // The capture without patient holds only the video: the save
            // choice comes, with the video among its captures.
            QString offered;
            tessara::test::whenModal<CaptureSaveChoiceDialog>([&](CaptureSaveChoiceDialog* dialog) {
                offered = pendingVideo(parts.captureStore);
                dialog->reject();
            });
            main()->goHome();
            QTRY_VERIFY_WITH_TIMEOUT(!offered.isEmpty(), 10000);
            QCOMPARE(playFault(offered), QString());
            QCOMPARE(parts.captureStore->sessionId(), session);
            QCOMPARE(boxes.unexpected(), 0);
            parts.captureCoordinator->discardQuickCapture();
            QTRY_VERIFY(parts.captureStore->sessionId().isEmpty());
            return;
        }
        case Way::QuickSaveExisting: {
            const PatientEntity picked = storedPatient(uniqueId("PICK"), QStringLiteral("Pia"));
            clinic->form().btnQuickSaveExisting->click();
            LayeredPatientListDialog* list = patientHost()->listDialog();
            QVERIFY(list);
            QTRY_VERIFY(!list->isLoading());
            list->setSearchText(picked.externalId());
            QTest::keyClick(child<QLineEdit>(list, "searchLineEdit"), Qt::Key_Return);
            QTRY_VERIFY(rowOf(patientHost()->listDialog(), picked.externalId()) >= 0);
            openRow(patientHost()->listDialog(), rowOf(patientHost()->listDialog(), picked.externalId()));
            break;
        }
        case Way::QuickSaveNew: {
            clinic->form().btnQuickSaveNew->click();
            LayeredPatientProfileDialog* form = patientHost()->profileDialog();
            QVERIFY(form);
            child<QLineEdit>(form, "idLineEdit")->setText(uniqueId("NEW"));
            child<QLineEdit>(form, "firstNameLineEdit")->setText(QStringLiteral("Nora"));
            child<QLineEdit>(form, "lastNameLineEdit")->setText(QStringLiteral("Recorder"));
            auto* birth = child<BirthDateEdit>(form, "birthDateLineEdit");
            birth->clearDate();
            QTest::keyClicks(birth, QStringLiteral("19800101"));
            child<QComboBox>(form, "genderComboBox")->setCurrentIndex(1);
            child<QPushButton>(form, "saveButton")->click();
            break;
        }
        }

        // The session it was recorded in took the video: the patient's exam,
        // or the exam the capture without patient was saved to.
        const QString examId = quick ? ExamService::captureExamId(session) : exam.id();
        QTRY_VERIFY_WITH_TIMEOUT(!examVideo(examId).isEmpty(), 15000);
        QCOMPARE(playFault(examVideo(examId)), QString());
        if (clinic)
            QVERIFY(!clinic->workspaceParts().mediaToolHost->isRecording());
        QCOMPARE(examVideos(examId).size(), 1);
        for (const MessageBoxScript::Box& box : boxes.boxes())
            QVERIFY2(box.title == QLatin1String("Logout") || box.title == QLatin1String("Exit")
                         || box.title == QLatin1String("Signed out"),
                     qPrintable(box.title + QLatin1Char(' ') + box.lines.join(QLatin1Char(' '))));
        QCOMPARE(boxes.unexpected(), 0);
    }

    void popupsKeepTheRecording_data()
    {
        QTest::addColumn<Popup>("popup");
        QTest::addColumn<bool>("stillOnItsWay");
        QTest::newRow("exam list") << Popup::ExamList << false;
        QTest::newRow("favourite") << Popup::Favorite << false;
        QTest::newRow("TBUT report") << Popup::TbutReport << false;
        QTest::newRow("print preview") << Popup::PrintPreview << false;
        QTest::newRow("device selector") << Popup::DeviceSelector << false;
        // The popup or question waits for a still taken just before, and
        // the recording goes on meanwhile.
        QTest::newRow("exam list, a still on its way") << Popup::ExamList << true;
        QTest::newRow("device selector, a still on its way") << Popup::DeviceSelector << true;
        QTest::newRow("sign-out question: Cancel, a still on its way") << Popup::SignOutQuestion << true;
        QTest::newRow("exit question: Cancel, a still on its way") << Popup::ExitQuestion << true;
    }

    // A popup opened over the capture page and closed again, or a sign-out
    // or exit question answered with Cancel, leaves the recording running;
    // the one video reaches the exam when the examiner then leaves.
    void popupsKeepTheRecording()
    {
        QFETCH(Popup, popup);
        QFETCH(bool, stillOnItsWay);
        MessageBoxScript boxes;
        Capture capture;
        QVERIFY(openCapture(capture));
        const ClinicWorkspaceParts& parts = capture.clinic->workspaceParts();
        const ClinicViewUi& form = capture.clinic->form();
        QVERIFY(takeStill(capture));
        QVERIFY(record(parts));
        if (popup == Popup::PrintPreview) {
            // The still to print is opened from the session's strip while
            // the recording goes on.
            QString stillId;
            for (const CaptureEntity& pending : parts.captureStore->pendingCaptures()) {
                if (pending.filePath().endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
                    stillId = pending.id();
            }
            QVERIFY(!stillId.isEmpty());
            parts.captureCoordinator->openCapture(stillId);
            QTRY_COMPARE(parts.captureStore->workspaceMode(), int(CaptureWorkspaceMode::Image));
            QVERIFY(recording(parts));
        }

        const int stillsBefore = int(parts.captureStore->pendingCaptures().size());
        if (stillOnItsWay) {
            parts.mediaToolHost->requestCaptureImage();
            QVERIFY(parts.captureStore->stillCaptureInFlight());
        }
        QString question;
        bool recordingWhileOpen = false;
        switch (popup) {
        case Popup::ExamList:
            QTRY_VERIFY(form.btnNavExamList->isEnabled());
            form.btnNavExamList->click();
            QTRY_VERIFY(shownPopup<ExamnationList>(capture.clinic));
            recordingWhileOpen = recording(parts);
            form.btnNavExamList->click();
            QTRY_VERIFY(!shownPopup<ExamnationList>(capture.clinic));
            break;
        case Popup::Favorite:
            QTRY_VERIFY(form.btnNavFavorite->isEnabled());
            form.btnNavFavorite->click();
            QTRY_VERIFY(shownPopup<ExamFavoriteDescription>(capture.clinic));
            recordingWhileOpen = recording(parts);
            form.btnNavFavorite->click();
            QTRY_VERIFY(!shownPopup<ExamFavoriteDescription>(capture.clinic));
            break;
        case Popup::TbutReport:
            QTRY_VERIFY(form.btnNavTbut->isEnabled());
            form.btnNavTbut->click();
            QTRY_VERIFY_WITH_TIMEOUT(shownPopup<ExamTbutReport>(capture.clinic), 10000);
            recordingWhileOpen = recording(parts);
            form.btnNavTbut->click();
            QTRY_VERIFY(!shownPopup<ExamTbutReport>(capture.clinic));
            break;
        case Popup::PrintPreview: {
            bool previewed = false;
            tessara::test::whenModal<PatientReportPreviewDialog>([&](PatientReportPreviewDialog* dialog) {
                previewed = true;
                recordingWhileOpen = recording(parts);
                dialog->reject();
            });
            QTRY_VERIFY(form.btnNavPrint->isEnabled());
            form.btnNavPrint->click();
            QTRY_VERIFY_WITH_TIMEOUT(previewed, 10000);
            break;
        }
        case Popup::DeviceSelector: {
            bool asked = false;
            tessara::test::whenModal<ExamDeviceSelector>([&](ExamDeviceSelector* selector) {
                asked = true;
                recordingWhileOpen = recording(parts);
                selector->reject();
            });
            QTRY_VERIFY(form.btnNavAddExam->isEnabled());
            form.btnNavAddExam->click();
            QTRY_VERIFY_WITH_TIMEOUT(asked, 10000);
            break;
        }
        case Popup::SignOutQuestion:
        case Popup::ExitQuestion: {
            auto* view = qobject_cast<MainView*>(capture.clinic->window());
            QVERIFY(view);
            view->setCloseAllowed(false);
            const bool signOut = popup == Popup::SignOutQuestion;
            question = signOut ? QStringLiteral("Logout") : QStringLiteral("Exit");
            QPushButton* button = child<QPushButton>(view->titleBar(), signOut ? "btnQuitLogin" : "btnClose");
            QVERIFY(button);
            boxes.answer(CommonMessageBox::RejectButton);
            button->click();
            QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes().isEmpty(), 15000);
            QCOMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().at(0).title, question);
            recordingWhileOpen = recording(parts);
            break;
        }
        }
        QVERIFY(recordingWhileOpen);
        if (stillOnItsWay) {
            // The popup came once the still was in the exam.
            QCOMPARE(int(parts.captureStore->pendingCaptures().size()), stillsBefore + 1);
            QVERIFY(!parts.captureStore->hasUnsavedContent(false));
        }
        QTest::qWait(300);
        QVERIFY(recording(parts));
        QCOMPARE(parts.routeGuard->currentPage(), ClinicCapturePage);
        QVERIFY(examVideos(capture.exam.id()).isEmpty());

        capture.clinic->switchToPage(ClinicExamPage);
        QTRY_COMPARE_WITH_TIMEOUT(examVideos(capture.exam.id()).size(), 1, 15000);
        QCOMPARE(playFault(examVideo(capture.exam.id())), QString());
        QStringList titles;
        for (const MessageBoxScript::Box& box : boxes.boxes())
            titles << box.title;
        QCOMPARE(titles, question.isEmpty() ? QStringList() : QStringList{question});
    }

    void choicesInAPopupEndTheRecordingFirst_data()
    {
        QTest::addColumn<Popup>("popup");
        QTest::newRow("another exam chosen in the exam list") << Popup::ExamList;
        QTest::newRow("a device chosen for a new exam") << Popup::DeviceSelector;
    }

    // Choosing an exam in the list or a device for a new exam leaves the
    // capture session: the video is in the session's exam before the chosen
    // exam is shown.
    void choicesInAPopupEndTheRecordingFirst()
    {
        QFETCH(Popup, popup);
        MessageBoxScript boxes;
        Capture capture;
        ExamEntity other;
        QVERIFY(openCapture(capture, popup == Popup::ExamList ? &other : nullptr));
        const ClinicWorkspaceParts& parts = capture.clinic->workspaceParts();
        const ClinicViewUi& form = capture.clinic->form();
        QVERIFY(record(parts));

        // The session's exam as the examiner's choice finds it.
        QStringList videosAtChoice;
        bool recordingAtChoice = true;
        QObject::connect(parts.examStore, &ExamStore::currentExamIdChanged, capture.clinic, [&] {
            if (recordingAtChoice) {
                recordingAtChoice = recording(parts);
                videosAtChoice = examVideos(capture.exam.id());
            }
        });
        if (popup == Popup::ExamList) {
            form.btnNavExamList->click();
            ExamnationList* list = nullptr;
            QTRY_VERIFY((list = shownPopup<ExamnationList>(capture.clinic)) != nullptr);
            QModelIndex row;
            QTRY_VERIFY([&] {
                for (int i = 0; i < list->model()->rowCount(); ++i) {
                    const QModelIndex index = list->model()->index(i);
                    if (index.data(ExamnationListModel::ExamIdRole).toString() == other.id())
                        row = index;
                }
                return row.isValid();
            }());
            QVERIFY(recording(parts));
            const QRect cell = list->listView()->visualRect(row);
            QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(cell.left() + 200, cell.center().y()));
            QTRY_COMPARE_WITH_TIMEOUT(parts.examStore->currentExamId(), other.id(), 10000);
        } else {
            tessara::test::whenModal<ExamDeviceSelector>([&](ExamDeviceSelector* selector) {
                if (auto* button = selector->findChild<QPushButton*>(QStringLiteral("btnNimbrel")))
                    button->click();
            });
            QTRY_VERIFY(form.btnNavAddExam->isEnabled());
            form.btnNavAddExam->click();
            QTRY_VERIFY_WITH_TIMEOUT(!parts.examStore->currentExamId().isEmpty()
                                         && parts.examStore->currentExamId() != capture.exam.id(),
                                     10000);
        }
        // The chosen exam is shown; a new exam on the streaming camera opens
        // its own capture page.
        if (popup == Popup::ExamList)
            QTRY_COMPARE(parts.routeGuard->currentPage(), ClinicExamPage);
        QVERIFY(!recording(parts));
        QVERIFY(!recordingAtChoice);
        QCOMPARE(videosAtChoice.size(), 1);
        QCOMPARE(examVideos(capture.exam.id()).size(), 1);
        QCOMPARE(playFault(examVideo(capture.exam.id())), QString());
        QCOMPARE(boxes.unexpected(), 0);
    }
};

TESSARA_TEST_MAIN(TestRecordingAtSessionEnd)
#include "test_recording_at_session_end.moc"
