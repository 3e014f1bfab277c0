// The popup orchestrator over the real stores, popup controller, popup host,
// navigation presenter, popups and exam coordinator; the exam use cases
// only record what reached them, and the message boxes are answered by
// script.
#include "modules/clinic/ClinicPopupOrchestrator.h"

#include "app/GlobalConfig.h"
#include "exam_views/ExamAudioDescription.h"
#include "exam_views/ExamAudioWidget.h"
#include "exam_views/ExamDescription.h"
#include "exam_views/ExamDeviceSelector.h"
#include "exam_views/ExamFavoriteDescription.h"
#include "exam_views/ExamnationList.h"
#include "exam_views/ExamnationListModel.h"
#include "imaging/ExamTbutReport.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicAnchoredPopupHost.h"
#include "modules/clinic/ClinicNavPresenter.h"
#include "modules/clinic/ClinicPopupController.h"
#include "modules/clinic/ClinicPresentationCoordinator.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/report/PatientReportPreviewDialog.h"
#include "services/CaptureFileNames.h"
#include "app/ports/PatientScreenHostPort.h"
#include "support/MessageBoxScript.h"
#include "support/ModalWatch.h"
#include "support/TestMain.h"

#include "RecordingUseCases.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using clinictest::ExamCalls;
using tessara::test::MessageBoxScript;
using tessara::test::dropModalWatches;
using tessara::test::whenModal;

namespace {

// The uid setUser() gives the signed-in user. A patient created by 7 is the user's own; the tests
// use 8 for someone else's.
constexpr qint64 kUser = 7;

// Owned by the signed-in user unless told otherwise. The id matches the patient of exam() and the
// one init() sets in the exam store.
PatientEntity patient(qint64 owner = kUser)
{
    PatientEntity p;
    p.setId(QStringLiteral("p-1"));
    p.setCreatedById(owner);
    return p;
}

ExamEntity exam(const QString& id, const QString& createdAt = QStringLiteral("2026-03-04 10:11:12"))
{
    ExamEntity e;
    e.setId(id);
    e.setPatientId(QStringLiteral("p-1"));
    e.setCreatedAt(createdAt);
    return e;
}

// An exam list record with one media item, named after the exam: "e-1" gets "e-1-still". The path
// is a placeholder, so tests that print a picture make a real file with writeStill().
CommonExamListExamRecord recordWithStill(const QString& examId, const QString& createdAt)
{
    CommonExamListExamRecord record = toCommonExamListExamRecord(exam(examId, createdAt), {});
    CommonExamListMediaItem still;
    still.itemId = examId + QStringLiteral("-still");
    still.localPath = QStringLiteral("x.jpg");
    record.mediaItems << still;
    return record;
}

// A small grey still in the folder, or empty when it could not be written.
QString writeStill(const QTemporaryDir& dir)
{
    // The folder belongs to the caller and removes the file when it goes, so it has to outlive the
    // preview that shows the picture.
    const QString file = dir.filePath(QStringLiteral("still.jpg"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image.save(file) ? file : QString();
}

// Sets no kind of media: the tests tell stills, videos and sound recordings apart by the path, as
// in "a.jpg", "v.mp4" and "n.wav".
CaptureEntity capture(const QString& id, const QString& path)
{
    CaptureEntity c;
    c.setId(id);
    c.setFilePath(path);
    c.setCreatedAt(QStringLiteral("2026-03-04 10:11:12"));
    return c;
}

// Item type 1, unlike the audio notes, which have type 2. The id follows the eye, so "OS" gives
// "t-OS" and the two eyes stay distinct.
ExamItemEntity tbutItem(const QString& oculus)
{
    ExamItemEntity item;
    item.setId(QStringLiteral("t-") + oculus);
    item.setOculus(oculus);
    item.setItemType(1);
    item.setTbut(7000);
    item.setTbutCreatedAt(QStringLiteral("2026-03-04 10:11:12"));
    return item;
}

// A patient screen that accepts everything and shows nothing. It lets a presentation coordinator
// be built, so a test can watch its sync switch.
class RecordingScreen : public PatientScreenHostPort
{
public:
    bool canPresent() const override { return true; }
    quint64 presentationGeneration() const override { return 3; }
    int present(const PresentationSnapshot&) override { return 0; }
};

}  // namespace

// Each case gets a fresh view with its own stores, controller, popups and orchestrator. Most cases
// click an anchor button and then look at the controller's current popup, the widget's visibility
// and the calls and guard requests recorded on the way. State in GlobalConfig outlives a case,
// which is why init() writes it again.
class TestClinicPopupOrchestrator : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // User and patient sit in a process-wide object, and some cases change them, so both are
        // set anew before anything is built.
        setUser(false);
        GlobalConfig::instance().setCurrentPatientInfo(patient());
        m_patient = patient();
        // Parent of nearly everything below, so deleting it takes the whole workspace down in one
        // step.
        m_view = std::make_unique<QWidget>();
        m_view->resize(1200, 800);
        auto* layout = new QVBoxLayout(m_view.get());
        m_container = new QWidget(m_view.get());
        layout->addWidget(m_container);
        auto* column = new QVBoxLayout(m_container);
        // The list holds the addresses of the member pointers, so the loop fills the fields
        // themselves.
        for (QPushButton** button : {&m_listButton, &m_descriptionButton, &m_audioButton, &m_favoriteButton,
                                     &m_deviceButton, &m_tbutButton, &m_printButton}) {
            *button = new QPushButton(m_container);
            column->addWidget(*button);
        }
        m_captureStore = new CaptureStore(m_view.get());
        m_examStore = new ExamStore(m_view.get());
        m_examCalls = new ExamCalls;
        // Created without a parent, so it is attached to the view here to be deleted with the
        // rest.
        m_examCalls->setParent(m_view.get());
        // The coordinator is the real one; it works on recording use cases, so requests end up in
        // m_examCalls instead of a server or a database.
        m_examCoordinator = new ExamCoordinator(m_examStore, m_examCalls, m_view.get());
        m_controller = new ClinicPopupController(m_view.get());
        m_host = new ClinicAnchoredPopupHost(m_view.get(), nullptr, m_view.get());
        m_routeGuard = new ClinicRouteGuard(m_captureStore, m_view.get());
        m_routeGuard->setCurrentPage(ClinicExamPage);
        ClinicNavSources sources;
        sources.routeGuard = m_routeGuard;
        sources.captureStore = m_captureStore;
        sources.examStore = m_examStore;
        sources.popupController = m_controller;
        // An empty set of buttons: the presenter takes part without having any navigation button
        // to update.
        m_nav = new ClinicNavPresenter(ClinicNavButtons(), sources, m_view.get());
        m_list = new ExamnationList(m_view.get());
        m_description = new ExamDescription(m_view.get());
        m_audio = new ExamAudioDescription(m_view.get());
        m_favorite = new ExamFavoriteDescription(m_view.get());
        m_tbut = new ExamTbutReport(m_view.get());

        ClinicPopupDependencies deps;
        deps.view = m_view.get();
        deps.anchoredPopupHost = m_host;
        deps.popupController = m_controller;
        deps.navPresenter = m_nav;
        deps.examListPopup = m_list;
        deps.descriptionPopup = m_description;
        deps.audioPopup = m_audio;
        deps.favoritePopup = m_favorite;
        deps.tbutReportPopup = m_tbut;
        deps.captureStore = m_captureStore;
        deps.examStore = m_examStore;
        deps.examCoordinator = m_examCoordinator;
        // Pairs the container with the button that opens the popup. The tests click these same
        // buttons, so anchor and trigger are one widget.
        deps.examListAnchor = {m_container, m_listButton};
        deps.descriptionAnchor = {m_container, m_descriptionButton};
        deps.audioAnchor = {m_container, m_audioButton};
        deps.favoriteAnchor = {m_container, m_favoriteButton};
        deps.deviceSelectorAnchor = {m_container, m_deviceButton};
        deps.tbutReportAnchor = {m_container, m_tbutButton};
        deps.printReportAnchor = {m_container, m_printButton};
        m_orchestrator = new ClinicPopupOrchestrator(deps, m_view.get());

        // One test object serves all cases, so what the callbacks record has to be cleared each
        // time.
        m_refreshes = 0;
        m_guardAllows = true;
        m_guardRequests.clear();
        m_retry = nullptr;
        m_beforePreview = 0;
        ClinicPopupCallbacks callbacks;
        // Records each request and answers with m_guardAllows. When it refuses, it keeps the
        // retry, so a test can play the part of the user who settles the unsaved captures and lets
        // the action go on.
        callbacks.navigationGuard = [this](ClinicNavigationRequest request, std::function<void()> retry) {
            m_guardRequests << int(request);
            if (!m_guardAllows)
                m_retry = retry;
            return m_guardAllows;
        };
        callbacks.navigationContext = [this] {
            ClinicNavSyncInput input;
            input.patientId = m_patient.id();
            return input;
        };
        callbacks.refreshNavigation = [this] { ++m_refreshes; };
        // These callbacks read m_patient at the moment of the call, so a test may replace the
        // patient after init() and the next click sees the new one.
        callbacks.currentPatientId = [this] { return m_patient.id(); };
        callbacks.currentPatient = [this] { return m_patient; };
        callbacks.beforeReportPreview = [this] {
            // Counts the call and switches the sync off where a test has made a presentation
            // coordinator; in the other cases the pointer is null.
            ++m_beforePreview;
            if (m_presentation)
                m_presentation->setSyncEnabled(false);
        };
        // The callbacks are set before the signals are connected, so no click can reach the
        // orchestrator without them.
        m_orchestrator->setCallbacks(callbacks);
        m_orchestrator->preparePopupFrames();
        m_orchestrator->connectSignals();
        m_view->show();
        // Set last, when the signals are connected. It is the id from patient() and exam(), so
        // records given to the store belong to the current patient.
        m_examStore->setCurrentPatientId(QStringLiteral("p-1"));
    }

    void cleanup()
    {
        // Some cases register a watch for a dialog that must not appear; dropped here so it can't
        // answer a dialog of the next case.
        dropModalWatches();
        m_presentation.reset();
        // Deletes the orchestrator, controller, stores and popups as children of the view. The raw
        // member pointers are stale from here until init() fills them again.
        m_view.reset();
    }

    void theListButtonOpensThenCloses()
    {
        m_examStore->setExamRecords({recordWithStill(QStringLiteral("e-1"), QStringLiteral("2026-03-04 10:11:12"))});
        m_listButton->click();
        QCOMPARE(m_controller->currentPopup(), ExamListPopup);
        QVERIFY(m_list->isVisible());
        QCOMPARE(m_list->model()->rowCount(), 1);
        // Checked between the two clicks: opening the list has asked the guard once.
        QCOMPARE(m_guardRequests, QList<int>{int(OpenExamList)});
        m_listButton->click();
        QCOMPARE(m_controller->currentPopup(), NoPopup);
        QVERIFY(!m_list->isVisible());
    }

    void theListReplacesAnOpenDescription()
    {
        m_examStore->setExamRecords({recordWithStill(QStringLiteral("e-1"), QStringLiteral("2026-03-04 10:11:12"))});
        // The description needs a target; without a current exam or a session the click would only
        // refresh the navigation.
        m_examStore->setCurrentExamId(QStringLiteral("e-1"));
        m_descriptionButton->click();
        QCOMPARE(m_controller->currentPopup(), ExamDescriptionPopup);
        QVERIFY(m_description->isVisible());
        // Both popups share one controller, so opening the list has to hide the description
        // without a click to close it.
        m_listButton->click();
        QCOMPARE(m_controller->currentPopup(), ExamListPopup);
        QVERIFY(!m_description->isVisible());
        QVERIFY(m_list->isVisible());
    }

    void aClosedListIsNotRefreshedAndOpeningRefreshesIt()
    {
        m_examStore->setExamRecords({recordWithStill(QStringLiteral("e-1"), QStringLiteral("2026-03-04 10:11:12"))});
        // The store already has a record, but the closed list still shows none.
        QCOMPARE(m_list->model()->rowCount(), 0);
        m_listButton->click();
        QCOMPARE(m_list->model()->rowCount(), 1);
        m_examStore->setExamRecords({recordWithStill(QStringLiteral("e-1"), QStringLiteral("2026-03-04 10:11:12")),
                                     recordWithStill(QStringLiteral("e-2"), QStringLiteral("2026-03-05 10:11:12"))});
        // Now the list is open, so the change in the store reaches its rows without another click.
        QCOMPARE(m_list->model()->rowCount(), 2);
    }

    void connectingTwiceConnectsOnce()
    {
        // init() has connected already. If the second call connected again, one click would run
        // the toggle twice, opening the list and closing it at once, and the current popup would
        // end as NoPopup.
        m_orchestrator->connectSignals();
        m_listButton->click();
        QCOMPARE(m_controller->currentPopup(), ExamListPopup);
    }

    void withoutATargetDescriptionAndAudioOnlyRefresh_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::newRow("description") << false;
        QTest::newRow("audio notes") << true;
    }

    // Neither a capture session nor a current exam is set, so there is nothing to describe or
    // record for.
    void withoutATargetDescriptionAndAudioOnlyRefresh()
    {
        QFETCH(bool, audio);
        (audio ? m_audioButton : m_descriptionButton)->click();
        // The click still refreshes the navigation once, and it stops before the guard is asked.
        QCOMPARE(m_refreshes, 1);
        QCOMPARE(m_controller->currentPopup(), NoPopup);
        QVERIFY(m_guardRequests.isEmpty());
    }

    // A quick capture has no exam yet, so its text and sounds come from what is pending in the
    // capture store.
    void aQuickCaptureShowsItsPendingDescriptionAndAudio()
    {
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::QuickCapture;
        m_captureStore->startSession(context, QStringLiteral("s-quick"));
        m_captureStore->setPendingDescription(QStringLiteral("dry eye"));
        // A picture and a sound recording are pending together; the audio popup must pick out the
        // second, hence one row below.
        m_captureStore->addPendingCapture(capture(QStringLiteral("c-img"), QStringLiteral("clinic/capture/s-quick/images/a.jpg")));
        m_captureStore->addPendingCapture(capture(QStringLiteral("c-wav"), QStringLiteral("clinic/capture/s-quick/audios/n.wav")));
        // An exam of another patient context is open; the session wins.
        m_examStore->setCurrentExamId(QStringLiteral("e-1"));
        // Both sources have a text, so "dry eye" in the editor can only come from the session.
        m_examStore->setExamDescription(QStringLiteral("e-1"), QStringLiteral("exam text"));

        m_descriptionButton->click();
        QCOMPARE(m_controller->currentPopup(), ExamDescriptionPopup);
        QCOMPARE(m_description->editor()->toPlainText(), QStringLiteral("dry eye"));

        m_audioButton->click();
        QCOMPARE(m_controller->currentPopup(), ExamAudioPopup);
        QCOMPARE(m_audio->rows().size(), 1);
        const ExamItemEntity shown = m_audio->rows().at(0)->item();
        QCOMPARE(shown.id(), QStringLiteral("c-wav"));
        // The name is the last part of the capture's path.
        QCOMPARE(shown.name(), QStringLiteral("n.wav"));
        QCOMPARE(shown.itemType(), 2);
        // The folder is derived from the session id, so new recordings can go next to the pending
        // ones.
        QCOMPARE(m_audio->audioFolder(), QDir(captureSessionDir(QStringLiteral("s-quick"))).filePath("audios"));
        // Spells out the end of the path, since the comparison above would follow any change in
        // captureSessionDir().
        QVERIFY(m_audio->audioFolder().endsWith(QStringLiteral("clinic/capture/s-quick/audios")));
    }

    // The counterpart of the quick capture: with an existing exam as the session's target, the
    // notes come from the exam.
    void aSessionOfAnExistingExamShowsTheExamsNotes()
    {
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::ExistingExam;
        context.patient = patient();
        context.exam = exam(QStringLiteral("e-1"));
        m_captureStore->startSession(context, QStringLiteral("s-2"));
        // A decoy: this pending recording must not appear among the exam's notes.
        m_captureStore->addPendingCapture(capture(QStringLiteral("c-wav"), QStringLiteral("n.wav")));
        m_examStore->setCurrentExamId(QStringLiteral("e-1"));
        ExamItemEntity note;
        note.setId(QStringLiteral("a-exam"));
        note.setItemType(2);
        note.setItemLocalPath(QStringLiteral("note.wav"));
        m_examStore->setCurrentExamAudios({note});
        m_audioButton->click();
        QCOMPARE(m_audio->rows().size(), 1);
        QCOMPARE(m_audio->rows().at(0)->item().id(), QStringLiteral("a-exam"));
        // No capture folder is set here, as the notes belong to the exam and not to the session.
        QCOMPARE(m_audio->audioFolder(), QString());
    }

    void theFavouriteTitleIsTheExamsCreationTime_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("title");
        // The title is the time without separators: 2026-03-04 10:11:12 becomes 20260304_101112.
        // Text that can't be read as a time gives an empty title.
        QTest::newRow("readable") << "2026-03-04 10:11:12" << "20260304_101112";
        QTest::newRow("unreadable") << "sometime" << "";
    }

    void theFavouriteTitleIsTheExamsCreationTime()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, title);
        m_examStore->setExamRecords({recordWithStill(QStringLiteral("e-1"), createdAt)});
        m_examStore->setCurrentExamId(QStringLiteral("e-1"));
        QSignalSpy titles(m_orchestrator, &ClinicPopupOrchestrator::pendingFavoriteTitleChanged);
        QCOMPARE(m_orchestrator->favoriteTitleForCurrentExam(), title);
        m_favoriteButton->click();
        // Without a title there is nothing to name the favourite after: the popup stays closed, no
        // title is announced, and the navigation is refreshed once.
        if (title.isEmpty()) {
            QCOMPARE(m_controller->currentPopup(), NoPopup);
            QVERIFY(!m_favorite->isVisible());
            QCOMPARE(titles.count(), 0);
            QCOMPARE(m_refreshes, 1);
        } else {
            QCOMPARE(m_controller->currentPopup(), ExamFavoritePopup);
            QVERIFY(m_favorite->isVisible());
            QCOMPARE(titles.count(), 1);
            QCOMPARE(titles.at(0).at(0).toString(), title);
            // Compares just the end, so a caption in front of the title is allowed.
            QVERIFY(m_favorite->titleLabel()->text().endsWith(title));
        }
    }

    void declinedFavouriteRemovalChangesNothing()
    {
        m_examStore->setExamRecords({recordWithStill(QStringLiteral("e-1"), QStringLiteral("2026-03-04 10:11:12"))});
        m_examStore->setCurrentExamId(QStringLiteral("e-1"));
        FavoriteEntity favourite;
        favourite.setId(QStringLiteral("f-1"));
        favourite.setExamId(QStringLiteral("e-1"));
        // With a favourite already stored for the exam, the button offers to remove it instead of
        // opening the popup.
        m_examStore->setCurrentExamFavorite(favourite);
        MessageBoxScript boxes;
        // One answer for each click: 8 declines and 4 accepts, the same numbers as in
        // deletingAnExam_data().
        boxes.answer(8).answer(4);
        m_favoriteButton->click();
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Remove"));
        // The question was asked, but declining it must stop before the use case.
        QVERIFY(!m_examCalls->calls.contains("removeExamFavorite"));
        m_favoriteButton->click();
        QVERIFY(m_examCalls->calls.contains("removeExamFavorite"));
        QCOMPARE(m_controller->currentPopup(), NoPopup);
    }

    void deletingAnExam_data()
    {
        QTest::addColumn<qint64>("owner");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("deleted");
        // The scripted answer would accept, so the exam survives because no question is asked and
        // not because of the reply.
        QTest::newRow("someone else's patient asks nothing") << qint64(8) << 4 << 0 << false;
        QTest::newRow("own patient, declined") << kUser << 8 << 1 << false;
        QTest::newRow("own patient, accepted") << kUser << 4 << 1 << true;
    }

    void deletingAnExam()
    {
        QFETCH(qint64, owner);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(bool, deleted);
        m_patient = patient(owner);
        // The owner is changed in both places a patient can be read from, the callback and
        // GlobalConfig, so the two can't disagree.
        GlobalConfig::instance().setCurrentPatientInfo(m_patient);
        MessageBoxScript boxes;
        boxes.answer(answer);
        // Emitted directly, in place of the list's own delete control; the orchestrator can't tell
        // the difference.
        emit m_list->examDeleteRequested(QStringLiteral("e-1"));
        QCOMPARE(boxes.boxes().size(), questions);
        if (questions)
            QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Delete"));
        // The recorded call includes the exam's id, so deleting another exam would fail as well.
        QCOMPARE(m_examCalls->calls.contains("deleteExam e-1"), deleted);
        // Deleting doesn't leave the current work, so the guard is not involved.
        QVERIFY(m_guardRequests.isEmpty());
    }

    void anExamOpenedUnderUnsavedCapturesWaitsForTheGuard()
    {
        // Opened while the guard still allows it. This is the first of the three requests counted
        // at the end, and it lets the test see that activating an exam closes the list.
        m_listButton->click();
        QSignalSpy activated(m_orchestrator, &ClinicPopupOrchestrator::examActivatedFromList);
        m_guardAllows = false;
        emit m_list->examActivated(QStringLiteral("e-7"));
        // Refused: the exam is not announced, and the whole action is held in the retry.
        QCOMPARE(activated.count(), 0);
        QVERIFY(m_retry);
        m_guardAllows = true;
        // The retry runs the action from its start, so the guard is asked again. Had it still
        // refused, the exam would stay unopened.
        m_retry();
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("e-7"));
        QCOMPARE(m_controller->currentPopup(), NoPopup);
        // One request for opening the list, one for the refused activation and one for the retry.
        QCOMPARE(m_guardRequests, (QList<int>{int(OpenExamList), int(OpenExamList), int(OpenExamList)}));
    }

    // --- Reports and the device selector ---

    void printingTheOpenCaptureImage_data()
    {
        QTest::addColumn<QString>("imageMode");
        QTest::addColumn<QString>("captureDevice");
        QTest::addColumn<QString>("device");
        // Without a device of its own, the still's image mode decides: "meibo" and "IR" give
        // Orvanta, an empty mode gives Nimbrel.
        QTest::newRow("meibo still") << "meibo" << "" << "Orvanta";
        QTest::newRow("infrared still") << "IR" << "" << "Orvanta";
        QTest::newRow("colour still") << "" << "" << "Nimbrel";
        // A device on the capture wins over the image mode, which alone would give Nimbrel, and
        // the spaces around it are trimmed.
        QTest::newRow("its own device") << "" << " Orvanta " << "Orvanta";
    }

    // Prints a still from a live session that has a patient but no exam, then builds the record
    // once more directly to look at fields the preview isn't asked for.
    void printingTheOpenCaptureImage()
    {
        QFETCH(QString, imageMode);
        QFETCH(QString, captureDevice);
        QFETCH(QString, device);
        QTemporaryDir dir;
        const QString file = writeStill(dir);
        QVERIFY(!file.isEmpty());
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::PatientLiveStream;
        context.patient = patient();
        m_captureStore->startSession(context, QStringLiteral("s-3"));
        m_captureStore->setPendingDescription(QStringLiteral("dry eye"));
        CaptureEntity still = capture(QStringLiteral("c-1"), file);
        still.setImageMode(imageMode);
        still.setDevice(captureDevice);
        still.setOculus(QStringLiteral("OD"));
        still.setEyelid(QStringLiteral("U"));
        still.setDropoutGrade(2);
        m_captureStore->setCurrentCapture(still);
        // Without a patient in the header, and with nothing on the exam page.
        m_patient = PatientEntity();

        RecordingScreen screen;
        ClinicPresentationDependencies presentationDeps;
        presentationDeps.patientScreen = &screen;
        m_presentation = std::make_unique<ClinicPresentationCoordinator>(presentationDeps);
        // Starts switched on, so that the switch by beforeReportPreview can be seen.
        m_presentation->setSyncEnabled(true);

        PatientReportData shown;
        int popupWhileOpen = -1;
        bool syncWhileOpen = true;
        // Registered before the click, because the click doesn't return until the preview is
        // closed. What is needed later is copied out while the dialog still exists.
        whenModal<PatientReportPreviewDialog>([&](PatientReportPreviewDialog* dialog) {
            shown = dialog->reportData();
            popupWhileOpen = m_controller->currentPopup();
            syncWhileOpen = m_presentation->isSyncEnabled();
            dialog->reject();
        });
        MessageBoxScript boxes;
        m_printButton->click();
        // No answers are scripted: a message box here would mean that the still was not accepted
        // for printing.
        QCOMPARE(boxes.boxes().size(), 0);
        QCOMPARE(m_beforePreview, 1);
        // The modal preview counts as the current popup while it is open, and the mark is cleared
        // once it closes.
        QCOMPARE(popupWhileOpen, int(PrintReportPopup));
        QVERIFY(!syncWhileOpen);
        QCOMPARE(m_controller->currentPopup(), NoPopup);
        // Still off after the preview: printing doesn't switch the sync back on by itself.
        QVERIFY(!m_presentation->isSyncEnabled());
        QCOMPARE(shown.exams.size(), 1);

        QList<CommonExamListExamRecord> records;
        QVERIFY(ClinicPopupOrchestrator::buildCaptureReportRecord(m_captureStore, records));
        QCOMPARE(records.size(), 1);
        const CommonExamListExamRecord record = records.at(0);
        QCOMPARE(record.device, device);
        QCOMPARE(record.diagnosis, QStringLiteral("dry eye"));
        // No exam yet: the still's own time, never the time of printing.
        QCOMPARE(record.createdAt, QStringLiteral("2026-03-04 10:11:12"));
        QCOMPARE(record.mediaItems.size(), 1);
        const CommonExamListMediaItem item = record.mediaItems.at(0);
        QCOMPARE(item.itemId, QStringLiteral("c-1"));
        QCOMPARE(item.localPath, file);
        QCOMPARE(item.oculus, QStringLiteral("OD"));
        QCOMPARE(item.eyelid, QStringLiteral("U"));
        QCOMPARE(item.dropoutGrade, 2);
        // The kind is the normalized image mode and not the raw text from the capture.
        QCOMPARE(item.captureKind, normalizeCaptureKind(imageMode));
        QVERIFY(!item.isVideo);
    }

    // The report of a still on the capture page carries its exam's date and
    // conclusion, not the still's time. A session opened from the exam page
    // knows its exam by id and device only, and a conclusion stored during
    // the session reaches the exam list, not the session's copy: there the
    // list's record is what is printed.
    void printingACaptureOfAnExamShowsItsDateAndConclusion_data()
    {
        QTest::addColumn<bool>("fromTheList");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("description");
        // Each of the three situations is run with the exam's data in the session and again with
        // the data in the exam list, which makes six rows.
        for (const bool fromTheList : {false, true}) {
            const char* where = fromTheList ? "listed exam: " : "session's exam: ";
            QTest::addRow("%sstored conclusion", where) << fromTheList << "MGD, grade 2" << "" << "MGD, grade 2";
            // Text typed during the session wins over the stored conclusion: grade 3 is printed
            // although grade 2 is stored.
            QTest::addRow("%styped, not yet stored", where)
                << fromTheList << "MGD, grade 2" << "MGD, grade 3" << "MGD, grade 3";
            QTest::addRow("%snone", where) << fromTheList << "" << "" << "";
        }
    }

    void printingACaptureOfAnExamShowsItsDateAndConclusion()
    {
        QFETCH(bool, fromTheList);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, description);
        QTemporaryDir dir;
        const QString file = writeStill(dir);
        QVERIFY(!file.isEmpty());
        const QString examId = QStringLiteral("e-7");
        // For a listed exam the session gets this bare copy. Date and conclusion are missing from
        // it, so the report can only find them in the exam store.
        ExamEntity target;
        target.setId(examId);
        target.setDevice(QStringLiteral("Nimbrel"));
        if (fromTheList) {
            CommonExamListExamRecord record = recordWithStill(examId, QStringLiteral("2026-03-04 20:03:56"));
            record.device = QStringLiteral("Nimbrel");
            m_examStore->setExamRecords({record});
        } else {
            // Its creation time is printed, as the exam page prints it, not
            // the exam date it was sent with (which the server keeps while
            // the creation time becomes the server's).
            target = exam(examId, QStringLiteral("2026-03-04 20:03:56"));
            target.setExamDate(QStringLiteral("2026-03-01 08:00:00"));
            target.setDiagnosis(stored);
        }
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::ExistingExam;
        context.patient = patient();
        context.exam = target;
        m_captureStore->startSession(context, QStringLiteral("s-7"));
        // Stored after the session has started, so the session's copy of the exam doesn't contain
        // it.
        if (fromTheList)
            m_examStore->setExamDescription(examId, stored);
        // An empty text counts as nothing typed, and the stored conclusion is used.
        m_captureStore->setPendingDescription(typed);
        CaptureEntity still = capture(QStringLiteral("c-7"), file);
        still.setExamId(examId);
        // A day later than the exam, so a report dated by the still would fail the time check
        // below.
        still.setCreatedAt(QStringLiteral("2026-03-05 11:00:00"));
        m_captureStore->setCurrentCapture(still);

        PatientReportData shown;
        whenModal<PatientReportPreviewDialog>([&](PatientReportPreviewDialog* dialog) {
            shown = dialog->reportData();
            dialog->reject();
        });
        m_printButton->click();
        QCOMPARE(shown.exams.size(), 1);
        // The creation time of the exam. The other two dates in play, 1 March for the exam date
        // and 5 March for the still, would both give a different value.
        QCOMPARE(shown.exams.at(0).examTime, QDateTime(QDate(2026, 3, 4), QTime(20, 3, 56)));
        QCOMPARE(shown.exams.at(0).description, description);
    }

    void withoutAPrintableCaptureThePrintUsesTheExamPage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withPatient");
        QTest::addColumn<QString>("message");
        QTest::newRow("video, no patient") << int(CaptureLaunchKind::PatientLiveStream) << "v.mp4" << false
                                           << "Please select a patient first.";
        QTest::newRow("avi video, no patient") << int(CaptureLaunchKind::PatientLiveStream) << "v.avi" << false
                                               << "Please select a patient first.";
        // A still could be printed as such, but a quick capture belongs to no patient, so this
        // falls back to the exam page too.
        QTest::newRow("quick capture still, no patient") << int(CaptureLaunchKind::QuickCapture) << "a.jpg" << false
                                                         << "Please select a patient first.";
        // With a patient the print gets one step further and stops because no image is checked.
        QTest::newRow("video, patient without checked images") << int(CaptureLaunchKind::PatientLiveStream)
                                                               << "v.mp4" << true
                                                               << "There is no exam image to print.";
    }

    // When the open capture can't be printed, the button falls back to the images checked on the
    // exam page. The message box shows how far that got.
    void withoutAPrintableCaptureThePrintUsesTheExamPage()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(bool, withPatient);
        QFETCH(QString, message);
        CaptureLaunchContext context;
        context.kind = kind;
        context.patient = patient();
        m_captureStore->startSession(context, QStringLiteral("s-4"));
        m_captureStore->setCurrentCapture(capture(QStringLiteral("c-1"), path));
        if (!withPatient)
            m_patient = PatientEntity();
        // The exam has an image, but nothing has checked it, so its mere presence must not be
        // enough to print.
        m_examStore->setExamRecords({recordWithStill(QStringLiteral("e-1"), QStringLiteral("2026-03-04 10:11:12"))});
        MessageBoxScript boxes;
        boxes.answer(4);
        m_printButton->click();
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Info"));
        QCOMPARE(boxes.boxes().at(0).lines, QStringList{message});
        // The callback belongs to a preview that is about to open, so a refused print must not
        // trigger it.
        QCOMPARE(m_beforePreview, 0);
        QList<CommonExamListExamRecord> records;
        // A refusal is reported by the return value and leaves the caller's list empty.
        QVERIFY(!ClinicPopupOrchestrator::buildCaptureReportRecord(m_captureStore, records));
        QVERIFY(records.isEmpty());
    }

    void theDoctorIsTheAccountNameWithoutAName()
    {
        // Starts from the user init() has set, so uid and rights stay the same and just the names
        // change. The next init() undoes this.
        UserAccount user = GlobalConfig::instance().currentUserAccount();
        user.account = QStringLiteral("dr.lee");
        user.firstName.clear();
        user.lastName.clear();
        GlobalConfig::instance().setCurrentUserAccount(user);
        QTemporaryDir dir;
        const QString file = writeStill(dir);
        QVERIFY(!file.isEmpty());
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::ExistingExam;
        context.patient = patient();
        context.exam = exam(QStringLiteral("e-1"));
        m_captureStore->startSession(context, QStringLiteral("s-5"));
        m_captureStore->setCurrentCapture(capture(QStringLiteral("c-1"), file));
        // Tells a preview that never opened, which leaves "unset", from one that opened with an
        // empty doctor's name.
        QString doctor = QStringLiteral("unset");
        whenModal<PatientReportPreviewDialog>([&](PatientReportPreviewDialog* dialog) {
            doctor = dialog->reportData().doctorName;
            dialog->reject();
        });
        m_printButton->click();
        QCOMPARE(doctor, QStringLiteral("dr.lee"));
    }

    void theTbutReport_data()
    {
        QTest::addColumn<bool>("withPatient");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("eyes");
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shown");
        // Without a patient the message appears before any data is requested.
        QTest::newRow("no patient") << false << "" << QStringList() << "Info" << "Please select a patient first."
                                    << false;
        QTest::newRow("no values") << true << "" << QStringList() << "Info" << "There is no progression data."
                                   << false;
        // The text of the failure is shown as it came, under the title "Error" instead of "Info".
        QTest::newRow("failure") << true << "disk gone" << QStringList() << "Error" << "disk gone" << false;
        // Values for one eye are enough to show the report.
        QTest::newRow("left eye only") << true << "" << QStringList{"OS"} << "" << "" << true;
        QTest::newRow("both eyes") << true << "" << QStringList{"OS", "OD"} << "" << "" << true;
    }

    // Runs the report with an answer that arrives during the click, so the outcome can be checked
    // straight afterwards.
    void theTbutReport()
    {
        QFETCH(bool, withPatient);
        QFETCH(QString, error);
        QFETCH(QStringList, eyes);
        QFETCH(QString, boxTitle);
        QFETCH(QString, message);
        QFETCH(bool, shown);
        if (!withPatient)
            m_patient = PatientEntity();
        // Makes the recording use case answer at once. Left unset, it holds the answer back, which
        // aLateTbutAnswerDoesNotReopenAClosedReport() relies on.
        m_examCalls->answerTbut = true;
        m_examCalls->tbutError = error;
        for (const QString& eye : eyes)
            m_examCalls->tbutItems << tbutItem(eye);
        MessageBoxScript boxes;
        boxes.answer(4);
        m_tbutButton->click();
        // The request is recorded exactly when there is a patient to ask for.
        QCOMPARE(m_examCalls->calls.contains("loadPatientTbutItems p-1"), withPatient);
        QCOMPARE(m_tbut->isVisible(), shown);
        // After no data or a failure, the popup must not stay marked as current, or the next click
        // would close it instead of trying again.
        QCOMPARE(m_controller->currentPopup(), shown ? TbutReportPopup : NoPopup);
        if (shown) {
            QCOMPARE(boxes.boxes().size(), 0);
            // Two clicks close it again.
            m_tbutButton->click();
            QCOMPARE(m_controller->currentPopup(), NoPopup);
            QVERIFY(!m_tbut->isVisible());
        } else {
            // Each refusal gives one box, whichever of the three reasons applied.
            QCOMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().at(0).title, boxTitle);
            QCOMPARE(boxes.boxes().at(0).lines, QStringList{message});
        }
    }

    // The user may close the report while its data is still being loaded. The answer then arrives
    // for something no longer wanted.
    void aLateTbutAnswerDoesNotReopenAClosedReport()
    {
        m_tbutButton->click();
        QCOMPARE(m_controller->currentPopup(), TbutReportPopup);
        // The popup is current as soon as the request is out, but the widget waits for its data.
        QVERIFY(!m_tbut->isVisible());
        // Since the popup already counts as open, the second click closes it and doesn't start
        // another request.
        m_tbutButton->click();
        QCOMPARE(m_controller->currentPopup(), NoPopup);
        QVERIFY(m_examCalls->heldTbut);
        // Delivers usable data, so a report that stays hidden is due to the closing and not to an
        // empty answer.
        m_examCalls->heldTbut(UseCaseResult<QList<ExamItemEntity>>::ok({tbutItem(QStringLiteral("OD"))}));
        QVERIFY(!m_tbut->isVisible());
        QCOMPARE(m_controller->currentPopup(), NoPopup);
    }

    void theDeviceSelector_data()
    {
        QTest::addColumn<bool>("withPatient");
        QTest::addColumn<qint64>("owner");
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no patient") << false << kUser << 1 << false;
        // Someone else's patient is refused silently: neither a message nor the selector.
        QTest::newRow("someone else's patient") << true << qint64(8) << 0 << false;
        QTest::newRow("own patient") << true << kUser << 0 << true;
    }

    // Opens the selector as a modal dialog and answers it from inside its own event loop.
    void theDeviceSelector()
    {
        QFETCH(bool, withPatient);
        QFETCH(qint64, owner);
        QFETCH(int, messages);
        QFETCH(bool, opens);
        m_patient = withPatient ? patient(owner) : PatientEntity();
        QSignalSpy chosen(m_orchestrator, &ClinicPopupOrchestrator::examDeviceSelected);
        bool opened = false;
        int popupWhileOpen = -1;
        whenModal<ExamDeviceSelector>([&](ExamDeviceSelector* selector) {
            opened = true;
            popupWhileOpen = m_controller->currentPopup();
            // The choice is passed on when the selector announces it, so rejecting the dialog
            // right after doesn't take it back.
            emit selector->deviceSelected(QStringLiteral("Orvanta"));
            selector->reject();
        });
        MessageBoxScript boxes;
        boxes.answer(4);
        m_deviceButton->click();
        if (!opens) {
            // Let a selector that should not exist show itself.
            QTest::qWait(30);
        }
        QCOMPARE(boxes.boxes().size(), messages);
        QCOMPARE(opened, opens);
        // One signal for one choice, and none when the selector stayed away.
        QCOMPARE(chosen.count(), opens ? 1 : 0);
        if (opens) {
            QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("Orvanta"));
            QCOMPARE(popupWhileOpen, int(ExamDevicePopup));
        }
        QCOMPARE(m_controller->currentPopup(), NoPopup);
        // The selector is made for each use and must not pile up under the view after closing.
        QVERIFY(!m_view->findChild<ExamDeviceSelector*>());
    }

    void theWorkspaceClosedUnderTheDeviceSelector()
    {
        // The view, and the orchestrator with it, go away while the
        // selector's own event loop runs; nothing of theirs is touched after.
        m_patient = patient(kUser);
        int refreshesWhileOpen = -1;
        bool opened = false;
        whenModal<ExamDeviceSelector>([&](ExamDeviceSelector*) {
            opened = true;
            // Taken just before the view is deleted, so any refresh after that would show as a
            // difference.
            refreshesWhileOpen = m_refreshes;
            m_view.reset();
        });
        // Becomes null when the orchestrator is deleted, so the test can check that without
        // touching the old object.
        QPointer<ClinicPopupOrchestrator> orchestrator(m_orchestrator);
        // Called directly and not through the button: the button is deleted with the view, and a
        // click would then return into a widget that no longer exists.
        m_orchestrator->showExamDeviceSelector();
        QVERIFY(opened);
        QVERIFY(orchestrator.isNull());
        // After the nested loop ends, the call has to return without using its callbacks again.
        QCOMPARE(m_refreshes, refreshesWhileOpen);
    }

private:
    // The uid is the owner id patient() uses by default. init() passes false, so being the
    // patient's owner is what decides in the ownership cases.
    void setUser(bool admin)
    {
        UserAccount user;
        user.account = QStringLiteral("doc");
        user.firstName = QStringLiteral("Ann");
        user.lastName = QStringLiteral("Lee");
        user.uid = kUser;
        user.isAdmin = admin;
        GlobalConfig::instance().setCurrentUserAccount(user);
    }

    // The single owner of the workspace. The pointers below it are borrowed, either from the view
    // or from children of it.
    std::unique_ptr<QWidget> m_view;
    // Not a child of the view, so cleanup() releases it on its own. It is set by the one case that
    // watches the sync.
    std::unique_ptr<ClinicPresentationCoordinator> m_presentation;
    QWidget* m_container = nullptr;
    QPushButton* m_listButton = nullptr;
    QPushButton* m_descriptionButton = nullptr;
    QPushButton* m_audioButton = nullptr;
    QPushButton* m_favoriteButton = nullptr;
    QPushButton* m_deviceButton = nullptr;
    QPushButton* m_tbutButton = nullptr;
    QPushButton* m_printButton = nullptr;
    CaptureStore* m_captureStore = nullptr;
    ExamStore* m_examStore = nullptr;
    ExamCalls* m_examCalls = nullptr;
    ExamCoordinator* m_examCoordinator = nullptr;
    ClinicPopupController* m_controller = nullptr;
    ClinicAnchoredPopupHost* m_host = nullptr;
    ClinicRouteGuard* m_routeGuard = nullptr;
    ClinicNavPresenter* m_nav = nullptr;
    ExamnationList* m_list = nullptr;
    ExamDescription* m_description = nullptr;
    ExamAudioDescription* m_audio = nullptr;
    ExamFavoriteDescription* m_favorite = nullptr;
    ExamTbutReport* m_tbut = nullptr;
    ClinicPopupOrchestrator* m_orchestrator = nullptr;
    // The patient the callbacks report as the one in the header. An empty entity means that no
    // patient is selected.
    PatientEntity m_patient;
    int m_refreshes = 0;
    bool m_guardAllows = true;
    // The requests as numbers, in the order in which they were made.
    QList<int> m_guardRequests;
    // Filled only when the guard refuses; a test calls it to resume the action.
    std::function<void()> m_retry;
    int m_beforePreview = 0;
};

// As the test class is declared in a source file, the moc output has to be included below it.
TESSARA_TEST_MAIN(TestClinicPopupOrchestrator)
#include "test_clinic_popup_orchestrator.moc"
