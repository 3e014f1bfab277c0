// A recording still running when its capture session ends, in the whole
// program: the real composition root, main window and workspace (capture
// page, binder, coordinator, store), a real per-server cache on the stand-in
// server and the camera simulator at the camera's own ports. About 1.5 s are
// recorded, then the examiner leaves by each way there is; the video must
// be in the patient's exam (or in the capture without patient, for its save
// choice or the patient it is saved to) as a whole file that plays.
#include "app/AppDialog.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "app/ports/PatientHostPort.h"
#include "database/ExamDao.h"
#include "database/PatientDao.h"
#include "devices/DeviceBindingLink.h"
#include "media/MediaPlayer.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureSaveChoiceDialog.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ClinicView.h"
#include "modules/main/MainView.h"
#include "modules/main/MainTitleWidget.h"
#include "modules/patient/BirthDateEdit.h"
#include "modules/patient/LayeredPatientListDialog.h"
#include "modules/patient/LayeredPatientProfileDialog.h"
#include "modules/patient/PatientModuleHost.h"
#include "services/ExamService.h"
#include "services/MediaPaths.h"
#include "services/PatientService.h"
#include "services/RecordedVideoCheck.h"
#include "sync/QuorDBSyncManager.h"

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
#include <QPushButton>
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

// The recorded video among the items of an exam, resolved; empty when none.
QString examVideo(const QString& examId)
{
    QList<ExamItemEntity> items;
    if (examId.isEmpty() || !ExamService::instance().listExamItems(examId, items))
        return QString();
    for (const ExamItemEntity& item : items) {
        if (item.itemLocalPath().endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive))
            return resolveCaptureMediaPath(item.itemLocalPath());
    }
    return QString();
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

class TestRecordingAtSessionEnd : public QObject
{
    Q_OBJECT

    QuorServerProcess m_server;
    std::unique_ptr<CameraSimProcess> m_camera;
    std::unique_ptr<ModuleRoot> m_root;
    SimulatorLink m_link;

    MainHostPort* main() const { return m_root->mainHostPort(); }
    PatientModuleHost* patientHost() const { return dynamic_cast<PatientModuleHost*>(m_root->patientHostPort()); }

    PatientEntity storedPatient(const QString& externalId, const QString& first)
    {
        PatientEntity patient;
        patient.setExternalId(externalId);
        patient.setFirstName(first);
        patient.setLastName(QStringLiteral("Recorder"));
        patient.setGender(QStringLiteral("female"));
        patient.setBirthDate(QStringLiteral("1985-07-14"));
        bool created = false;
        PatientService::instance().createPatient(patient, [&created](bool ok, const QString&, const PatientEntity&) {
            created = ok;
        });
        if (!QTest::qWaitFor([&created] { return created; }, 10000))
            qWarning("patient not created");
        return PatientDao::instance().findById(patient.id());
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
        if (!parts.capturePage->livePanel()->isRecording() || !parts.mediaToolHost->isRecording())
            return false;
        QTest::qWait(1500);
        return parts.capturePage->livePanel()->isRecording();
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
        QVERIFY(!tessara::test::signInAsAdmin(m_server).isEmpty());
        GlobalConfig::instance().setCurrentUserAccount(
            tessara::test::signedInAccount(m_server.adminAccount(), QStringLiteral("admin"), 1));
        const tessara::test::ServerVersion version = tessara::test::serverVersion();
        QVERIFY(!version.serverId.isEmpty());
        QVERIFY(tessara::test::openServerCache(m_server.baseUrl(), version));
        QuorDBSyncManager::instance().setOnline(true);

        CameraSimProcess::Options options;
        options.fixedPorts = true;  // the camera's own ports: RTSP 554, snapshot 6010
        m_camera = std::make_unique<CameraSimProcess>(options);
        QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));

        m_root = std::make_unique<ModuleRoot>();
        m_root->initialize();
        QVERIFY(!tessara::test::signInAsAdmin(m_server).isEmpty());
        DeviceBindingLink::registerLink(&m_link);
        EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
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
        QTest::newRow("sign-out button") << Way::SignOut;
        QTest::newRow("exit button, Yes") << Way::ExitButton;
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
        case Way::SignOut: {
            // The workspace makes its content safe before the question; the
            // examiner then stays signed in, so that the rows after this one
            // run on the same sign-in.
            boxes.answer(CommonMessageBox::RejectButton);
            auto* view = qobject_cast<MainView*>(clinic->window());
            QVERIFY(view);
            QPushButton* button = child<QPushButton>(view->titleBar(), "btnQuitLogin");
            QVERIFY(button);
            button->click();
            QTRY_COMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Logout"));
            break;
        }
        case Way::ExitButton: {
            tessara::test::EventRecorder quit(QStringLiteral("EVENT_QUIT_APP"));
            boxes.answer(CommonMessageBox::AcceptButton);
            auto* view = qobject_cast<MainView*>(clinic->window());
            QVERIFY(view);
            QPushButton* button = child<QPushButton>(view->titleBar(), "btnClose");
            QVERIFY(button);
            button->click();
            QTRY_COMPARE(quit.count(), 1);
            QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Exit"));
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
        for (const MessageBoxScript::Box& box : boxes.boxes())
            QVERIFY2(box.title == QLatin1String("Logout") || box.title == QLatin1String("Exit"),
                     qPrintable(box.title + QLatin1Char(' ') + box.lines.join(QLatin1Char(' '))));
        QCOMPARE(boxes.unexpected(), 0);
    }
};

TESSARA_TEST_MAIN(TestRecordingAtSessionEnd)
#include "test_recording_at_session_end.moc"
