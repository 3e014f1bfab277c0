// The capture page's binder over the real page, tool bar, stores and
// coordinator on a migrated cache: coalesced refreshes, the session's capture
// list, stills, TBUT, the eye and eyelid selectors of a shown capture, and
// the gland analysis through the real bridge over a stand-in analysis
// library.
#include "database/ClinicalFixture.h"
#include "imaging/FakeKalvoret.h"

#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "modules/binding/DeviceBindingWidget.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "exam_views/CommonExamList.h"
#include "modules/capture/CaptureServiceDataSource.h"
#include "modules/capture/CaptureUiBinder.h"
#include "app/CommonMessageBox.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicSessionBridge.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ExamStore.h"

#include "app/utils/UserLogManager.h"
#include "devices/DeviceBindingLink.h"
#include "modules/binding/BindingAutoPromptService.h"
#include "exam_views/ExamImageViewer.h"
#include "imaging/EyelidGradePanel.h"
#include "imaging/MeiboAnalysisBridges.h"
#include "imaging/MeiboAnalysisService.h"
#include "services/MediaPaths.h"

#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace clinicalfixture;

namespace {
// The stand-in library's knobs: quality score, dropout percent, result code,
// delay of an analysis in ms, result code of its start-up.
using fakekalvoret::Configure;

// A camera that is connected but not bound, not yet asked about, for the
// life of the object.
struct UnboundCameraLink : DeviceBindingLink
{
    // The flag is cleared before the link is registered, so the camera counts as not yet asked
    // about from the first moment it can be seen.
    UnboundCameraLink()
    {
        BindingAutoPromptService::instance().clearNmbPromptHandled();
        DeviceBindingLink::registerLink(this);
    }
    // The registry was given a pointer to this object, so it is taken back before the object goes.
    // The flag sits in a singleton and would otherwise carry over into the next test.
    ~UnboundCameraLink() override
    {
        DeviceBindingLink::registerLink(nullptr);
        BindingAutoPromptService::instance().clearNmbPromptHandled();
    }
    bool needsNmbBinding() const override { return true; }
};
}  // namespace

class TestCaptureUiBinder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The stand-in analysis library beside the program, so the bridge
        // really runs analyses (on the service's pool threads).
        QVERIFY(fakekalvoret::installLibrary());
        QVERIFY(fakekalvoret::writeModels());
        // Library and models must be in place before this call, which gets the service ready to
        // use them.
        QVERIFY(MeiboAnalysisService::instance().ensureReady());
        // The function returned belongs to the library held in m_fake. Tests call it without a
        // null check, which the next line makes possible.
        m_configure = fakekalvoret::load(m_fake);
        QVERIFY(m_configure);
    }

    // Objects are built in order of dependence: each later one is handed raw pointers to earlier
    // ones, and the cache is opened before the stores and services that work on it. The binder is
    // created but not bound, so a test can prepare state before it calls bind.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(openOwnedCache(m_dir->path()));
        m_store = std::make_unique<CaptureStore>();
        m_examStore = std::make_unique<ExamStore>();
        m_source = std::make_unique<CaptureServiceDataSource>();
        m_useCases = std::make_unique<ServiceCaptureUseCases>(m_source.get());
        m_coordinator = std::make_unique<CaptureCoordinator>(m_store.get(), m_useCases.get());
        m_page = std::make_unique<CapturePageWidget>();
        m_tools = std::make_unique<ClinicMediaToolHost>();
        m_bridge = std::make_unique<CaptureMeiboAnalysisBridge>(m_coordinator.get(), m_page.get());
        m_binder = std::make_unique<CaptureUiBinder>(m_page.get(), m_tools.get(), m_store.get(), m_examStore.get(),
                                                     m_coordinator.get(), nullptr, nullptr, m_bridge.get());
    }

    // Exactly the reverse of init, so that no object outlives one it points to. The cache is
    // closed before its temporary folder is removed. A test may already have reset the binder;
    // resetting an empty unique_ptr does nothing.
    void cleanup()
    {
        m_binder.reset();
        m_bridge.reset();
        m_tools.reset();
        m_page.reset();
        m_coordinator.reset();
        m_useCases.reset();
        m_source.reset();
        m_examStore.reset();
        m_store.reset();
        closeOwnedCache();
        m_dir.reset();
    }

    void threeStoreSignalsGiveOneFlush()
    {
        m_binder->bind();
        QVERIFY(m_binder->isBound());
        // Taken after bind, so flushes made by binding itself do not count. Only the difference
        // matters below.
        const int before = m_binder->flushCount();
        CaptureLaunchContext context;
        m_store->startSession(context, QStringLiteral("flush-session"));
        CaptureEntity capture = pending(QStringLiteral("c1"), QStringLiteral("a.jpg"));
        m_store->addPendingCapture(capture);
        m_store->setCurrentCapture(capture);
        // No event loop has run since the three changes, so an unchanged count shows that the
        // store signals only schedule the work.
        QCOMPARE(m_binder->flushCount(), before);
        QTRY_COMPARE(m_binder->flushCount(), before + 1);
        // Three intervals leave room for a surplus second flush to show up, which would make the
        // count before + 2.
        QTest::qWait(3 * CaptureUiBinder::syncIntervalMs);
        QCOMPARE(m_binder->flushCount(), before + 1);
        QCOMPARE(m_page->livePanel()->sessionId(), QStringLiteral("flush-session"));
        QCOMPARE(m_page->sessionCaptures().size(), 1);
        QCOMPARE(m_page->currentCaptureId(), QStringLiteral("c1"));
    }

    void inactiveOnlySetsFlags()
    {
        m_binder->bind();
        // From here on store changes are only remembered. The page must still be empty after three
        // sync intervals, well past the time of a normal flush.
        m_binder->setCaptureActive(false);
        const int before = m_binder->flushCount();
        CaptureLaunchContext context;
        m_store->startSession(context, QStringLiteral("inactive-session"));
        m_store->addPendingCapture(pending(QStringLiteral("c1"), QStringLiteral("a.jpg")));
        QTest::qWait(3 * CaptureUiBinder::syncIntervalMs);
        QCOMPARE(m_binder->flushCount(), before);
        QVERIFY(m_page->livePanel()->sessionId().isEmpty());
        QVERIFY(m_page->sessionCaptures().isEmpty());
        m_binder->setCaptureActive(true);
        // Checked without waiting: becoming active brings the page up to date within the call
        // itself, not at the next timer.
        QCOMPARE(m_page->livePanel()->sessionId(), QStringLiteral("inactive-session"));
        QCOMPARE(m_page->sessionCaptures().size(), 1);
    }

    void sessionCapturesListPendingThenTheExam()
    {
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::ExistingExam;
        m_store->startSession(context, QStringLiteral("exam-session"));
        ExamEntity exam;
        exam.setId(QStringLiteral("exam-1"));
        // Left empty on purpose: the captures made from this exam's items must then carry the
        // default device name, as checked below.
        exam.setDevice(QString());
        m_store->setTargetExam(exam);
        CaptureEntity stored = pending(QStringLiteral("in-exam"), QStringLiteral("b.jpg"));
        // The exam id takes this capture out of the pending part of the list. The exam record does
        // not hold it either, so it must not appear at all.
        stored.setExamId(QStringLiteral("exam-1"));
        m_store->addPendingCapture(stored);
        m_store->addPendingCapture(pending(QStringLiteral("p1"), QStringLiteral("p1.jpg")));
        m_store->addPendingCapture(pending(QStringLiteral("p2"), QStringLiteral("p2.jpg")));
        CommonExamListExamRecord record;
        record.examId = QStringLiteral("exam-1");
        CommonExamListMediaItem still;
        still.itemId = QStringLiteral("i1");
        still.localPath = QStringLiteral("exams/i1.jpg");
        still.captureKind = QStringLiteral("ir");
        CommonExamListMediaItem video;
        video.itemId = QStringLiteral("i2");
        video.isVideo = true;
        video.captureKind = QStringLiteral("meibo");
        video.tbut = 4200;
        record.mediaItems = {still, video};
        m_examStore->setExamRecords({record});
        const QList<CaptureEntity> captures = m_binder->sessionCaptures();
        QStringList ids;
        for (const CaptureEntity& capture : captures)
            ids << capture.id();
        QStringList expected;
        // The expected ids follow the store's own order rather than assuming p1 before p2. The
        // binder has to keep that order and only drop what already belongs to the exam.
        for (const CaptureEntity& capture : m_store->pendingCaptures()) {
            if (capture.examId().isEmpty())
                expected << capture.id();
        }
        expected << QStringLiteral("i1") << QStringLiteral("i2");
        QCOMPARE(ids, expected);
        // Index 2 is the first exam item, after two pending captures. Its kind "ir" comes back as
        // "meibo", while the video at index 3 loses its kind altogether.
        QCOMPARE(captures.at(2).imageMode(), QStringLiteral("meibo"));
        QCOMPARE(captures.at(2).device(), QStringLiteral("Nimbrel"));
        QCOMPARE(captures.at(2).examId(), QStringLiteral("exam-1"));
        QCOMPARE(captures.at(3).imageMode(), QString());
        QCOMPARE(captures.at(3).tbut(), qint64(4200));
        // Exam items carry the id of the running session as their capture id, although they were
        // stored with the exam.
        QCOMPARE(captures.at(3).captureId(), QStringLiteral("exam-session"));
    }

    // Items already in the session's exam keep their own creation time, name
    // and estimated dropout in the strip, the viewer and compare, however
    // late (and how often) the strip is rebuilt.
    void storedCapturesKeepTheirOwnTimeNameAndPercent()
    {
        startShownSession();
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::ExistingExam;
        // Starting again under the same id turns the running quick capture into an exam session
        // and keeps the session folder the page already has, where the picture below is written.
        m_store->startSession(context, m_store->sessionId());
        ExamEntity exam;
        exam.setId(QStringLiteral("exam-7"));
        m_store->setTargetExam(exam);
        const QString picture = QDir(m_page->livePanel()->sessionFolder()).filePath(QStringLiteral("images/s.jpg"));
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QVERIFY(image.save(picture));
        CommonExamListExamRecord record;
        record.examId = exam.id();
        CommonExamListMediaItem still;
        still.itemId = QStringLiteral("still-1");
        still.displayName = QStringLiteral("Right upper lid");
        still.localPath = picture;
        still.captureKind = QStringLiteral("meibo");
        still.createdAt = QStringLiteral("2025-03-15 20:07:09");
        // The result starts as a copy of the still, so both share one picture and kind. Only id,
        // name, times and analysis values differ, and parentItemId ties it to the still.
        CommonExamListMediaItem result = still;
        result.itemId = QStringLiteral("result-1");
        result.displayName = QStringLiteral("Right upper lid, analysed");
        result.isMeiboResult = true;
        result.parentItemId = still.itemId;
        result.estimatedDropoutPercent = 29;
        result.dropoutGrade = 2;
        result.createdAt = QStringLiteral("2025-03-15 20:08:40");
        // The result stands before the still here, and the checks below rely on that order: index
        // 0 is the result and index 1 the still.
        record.mediaItems = {result, still};
        m_examStore->setExamRecords({record});
        // Brings the binder up to date now, so the loop below starts from the new records and not
        // from a pending timer.
        m_binder->flushPendingSyncs();

        // The second pass catches values that hold for the first build only. A time taken from the
        // clock would differ from the fixed times of the record in either pass.
        for (int pass = 0; pass < 2; ++pass) {
            QTest::qWait(20);  // a rebuild later than the last
            m_binder->syncSessionMediaList();
            const QList<CaptureEntity> captures = m_binder->sessionCaptures();
            QCOMPARE(captures.size(), 2);
            QCOMPARE(captures.at(0).createdAt(), result.createdAt);
            QCOMPARE(captures.at(0).estimatedDropoutPercent(), 29);
            QVERIFY(captures.at(0).isMeiboResult());
            QCOMPARE(captures.at(0).parentCaptureId(), still.itemId);
            QCOMPARE(captures.at(1).createdAt(), still.createdAt);
            const QList<CommonExamListExamRecord> strip = m_page->mediaList()->list()->examRecords();
            QCOMPARE(strip.size(), 1);
            QCOMPARE(strip.at(0).mediaItems.size(), 2);
            QCOMPARE(strip.at(0).mediaItems.at(0).displayName, result.displayName);
            QCOMPARE(strip.at(0).mediaItems.at(0).estimatedDropoutPercent, 29);
            QCOMPARE(strip.at(0).mediaItems.at(0).createdAt, result.createdAt);
            QCOMPARE(strip.at(0).mediaItems.at(1).displayName, still.displayName);
        }

        // The still is opened before the result, so the viewer is checked with an ordinary item
        // and then has to switch to the read-only one.
        m_store->setCurrentCapture(m_binder->sessionCaptures().at(1));
        QTRY_COMPARE(m_page->livePanel()->currentMediaItem().itemId, still.itemId);
        QCOMPARE(m_page->livePanel()->currentMediaItem().createdAt, still.createdAt);
        // A saved result opens read-only.
        m_store->setCurrentCapture(m_binder->sessionCaptures().at(0));
        QTRY_COMPARE(m_page->livePanel()->currentMediaItem().itemId, result.itemId);
        QCOMPARE(m_page->livePanel()->currentMediaItem().estimatedDropoutPercent, 29);
        auto* grade = m_page->livePanel()->gradePanel()->findChild<QComboBox*>();
        QVERIFY(grade);
        QVERIFY(!grade->isEnabled());

        QList<CommonExamListMediaItem> cells;
        for (const CommonExamListMediaItem& item : m_page->mediaList()->list()->examRecords().at(0).mediaItems)
            cells << item;
        m_page->enterCompareMode(cells, TwoByTwo);
        // Which cell is active after entering compare is left open, so the expected time is chosen
        // by the id of the item found there.
        QCOMPARE(m_page->currentCompareItem().createdAt, m_page->currentCompareItem().itemId == result.itemId
                                                                ? result.createdAt
                                                                : still.createdAt);
    }

    void stillImageMode_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("mode");
        // The name has spaces around it and is in lower case, yet must be recognised: the
        // comparison ignores both. The other device yields an empty mode.
        QTest::newRow("Orvanta") << " orvanta " << "meibo";
        QTest::newRow("Nimbrel") << "Nimbrel" << "";
    }

    void stillImageMode()
    {
        QFETCH(QString, device);
        QFETCH(QString, mode);
        ExamEntity exam;
        exam.setId(QStringLiteral("e"));
        exam.setDevice(device);
        m_store->setTargetExam(exam);
        QCOMPARE(m_binder->stillImageMode(), mode);
    }

    void stillDuringLeaveSaveOnlyUnchecks()
    {
        m_binder->bind();
        m_coordinator->startQuickCapture();
        QTRY_VERIFY(!m_page->livePanel()->sessionId().isEmpty());
        // Set straight on the store, to stand for a save that is still running while the user
        // leaves the page.
        m_store->leaveSaveInProgress = true;
        QSignalSpy finished(m_page.get(), &CapturePageWidget::captureImageFinished);
        m_tools->requestCaptureImage();
        // Checked right after the request, with no wait: the tool bar's pending mark must be gone
        // again and no still may be counted as under way.
        QVERIFY(!m_tools->isCapturePending());
        QVERIFY(!m_store->stillCaptureInFlight());
        QCOMPARE(finished.count(), 0);
    }

    void tbutMeasurementIsStoredAsUtcTextOnlyWhileThePageIsShown()
    {
        m_binder->bind();
        m_coordinator->startQuickCapture();
        CaptureEntity video = pending(QStringLiteral("v1"), QStringLiteral("clinic/capture/x/videos/v.MOV"));
        video.setOculus(QStringLiteral("OD"));
        m_store->addPendingCapture(video);
        // The video is both pending and current, because the measurement is checked in two places:
        // the binder's active capture and the list in the store.
        m_store->setCurrentCapture(video);
        QTRY_COMPARE(m_binder->activeCapture().id(), QStringLiteral("v1"));
        // A fixed UTC time with 45 milliseconds, so that the stored text can be compared
        // literally: it must end in 07.045Z, whatever the local time zone.
        const qint64 start = QDateTime(QDate(2025, 3, 5), QTime(14, 3, 7, 45), Qt::UTC).toMSecsSinceEpoch();
        // The tool bar is shared with the exam page: a TBUT taken there is
        // not written to the video left open here.
        m_binder->setCaptureActive(false);
        emit m_tools->tbutRecorded(start, 3250);
        // The emit has already run the binder's handler, so a wrongly stored value would show at
        // once. Zero means that no measurement is stored.
        QCOMPARE(m_binder->activeCapture().tbut(), qint64(0));
        QCOMPARE(m_store->pendingCaptures().first().tbut(), qint64(0));
        m_binder->setCaptureActive(true);
        emit m_tools->tbutRecorded(start, 3250);
        QCOMPARE(m_binder->activeCapture().tbut(), qint64(3250));
        QCOMPARE(m_binder->activeCapture().tbutCreatedAt(), QStringLiteral("2025-03-05T14:03:07.045Z"));
    }

    void tbutButton_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("oculus");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<bool>("enabled");
        // The button needs all of these together: a MOV or mp4 path, the eye code OD or OS in
        // capitals, a playing video and no synchronised compare. Each row below the first two
        // breaks one of them.
        QTest::newRow("MOV playing OD") << "v.MOV" << "OD" << true << false << true;
        QTest::newRow("mp4 playing OS") << "v.mp4" << "OS" << true << false << true;
        QTest::newRow("lower-case oculus") << "v.mp4" << "od" << true << false << false;
        QTest::newRow("empty oculus") << "v.mp4" << "" << true << false << false;
        QTest::newRow("avi") << "v.avi" << "OD" << true << false << false;
        QTest::newRow("paused") << "v.mp4" << "OD" << false << false << false;
        QTest::newRow("compare sync") << "v.mp4" << "OD" << true << true << false;
    }

    void tbutButton()
    {
        QFETCH(QString, path);
        QFETCH(QString, oculus);
        QFETCH(bool, playing);
        QFETCH(bool, sync);
        QFETCH(bool, enabled);
        // A plain function of its arguments, so no page or binder takes part. Zero with an empty
        // time means that there is no measurement.
        const TbutButtonState state = tbutButtonState(QStringLiteral("id"), path, oculus, 0, QString(), playing, sync);
        QCOMPARE(state.enabled, enabled);
        QVERIFY(!state.hasTbut);
        const TbutButtonState stored =
            tbutButtonState(QStringLiteral("id"), path, oculus, 1200, QStringLiteral("2025-03-05T14:03:07.045Z"),
                            playing, sync);
        // Holds in every row, also for the paused and avi ones: having a measurement does not
        // depend on the button being enabled.
        QVERIFY(stored.hasTbut);
        // The text is parsed back to the same millisecond it was written from, including the .045
        // part.
        QCOMPARE(stored.createdAtMs,
                 QDateTime(QDate(2025, 3, 5), QTime(14, 3, 7, 45), Qt::UTC).toMSecsSinceEpoch());
    }

    // Showing a capture moves the selectors to it; that must not relabel
    // the capture. Only the examiner's change of a selector does.
    void viewingNeverRelabels()
    {
        ClinicMediaToolState state;
        state.mode = ClinicMediaToolImage;
        // Puts the shared tool bar into image mode, the one whose eye selector is used at the end
        // of the test.
        m_tools->applyToolState(state);
        m_binder->bind();
        m_coordinator->startQuickCapture();
        QTRY_VERIFY(!m_page->livePanel()->sessionId().isEmpty());
        const QString image = QDir(m_page->livePanel()->sessionFolder()).filePath("images/side.jpg");
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(image));
        // Eye, lid and mode are left empty, so a selector value written back into the capture
        // would be noticed.
        m_coordinator->addCapturedImage(image, QString(), QString(), QString());
        QTRY_COMPARE(m_store->pendingCaptures().size(), 1);
        const CaptureEntity capture = m_store->pendingCaptures().at(0);
        QCOMPARE(capture.oculus(), QString());
        m_tools->setOculusIndex(1);  // the selector stands on OD
        // Created after the capture was added and the selector moved, so it counts only changes
        // caused by showing the capture.
        QSignalSpy pendingChanges(m_store.get(), &CaptureStore::pendingCapturesChanged);
        m_store->setCurrentCapture(capture);
        QTRY_COMPARE(m_binder->activeCapture().id(), capture.id());
        // The checks below expect nothing to happen, so there is nothing to wait for. The pause
        // gives a delayed write the time to appear.
        QTest::qWait(100);
        QCOMPARE(m_store->pendingCaptures().at(0).oculus(), QString());
        QCOMPARE(pendingChanges.count(), 0);

        // The examiner picks OD in the image tools.
        auto* combo = m_tools->findChild<QComboBox*>(QStringLiteral("imageOculusCombobox"));
        QVERIFY(combo);
        // Changed on the combo box itself, as the examiner would do, and not through
        // setOculusIndex, which only sets up the starting position above.
        combo->setCurrentIndex(1);
        QTRY_COMPARE(m_store->pendingCaptures().at(0).oculus(), QStringLiteral("OD"));
    }

    // The same for an item already in the session's exam: showing it writes
    // no change request for the exam item; the examiner's choice does.
    void viewingAnExamItemNeverRelabelsIt()
    {
        ClinicMediaToolState state;
        state.mode = ClinicMediaToolImage;
        m_tools->applyToolState(state);
        m_binder->bind();
        PatientEntity person;
        person.setId(QStringLiteral("p-1"));
        ExamEntity exam;
        exam.setId(QStringLiteral("exam-1"));
        // Ids are all the entities carry, as the test needs no rows in the cache. The exam id must
        // match the record that is put into the exam store below.
        m_coordinator->startExistingExamCapture(person, exam);
        QTRY_VERIFY(!m_page->livePanel()->sessionId().isEmpty());
        CommonExamListExamRecord record;
        record.examId = exam.id();
        CommonExamListMediaItem still;
        still.itemId = QStringLiteral("item-1");
        still.localPath = QStringLiteral("exams/item-1.jpg");
        // A value the selector cannot show: it falls back to OS, as checked below. Writing the
        // selector back would therefore turn OU into OS, which makes a false relabel visible.
        still.oculus = QStringLiteral("OU");
        record.mediaItems = {still};
        m_examStore->setExamRecords({record});
        m_tools->setOculusIndex(1);  // the selector stands on OD
        // Changes to an item of the exam leave the coordinator as this request, so no request
        // means that the item was left alone.
        QSignalSpy requests(m_coordinator.get(), &CaptureCoordinator::examItemMetadataUpdateRequested);
        CaptureEntity shown;
        shown.setId(still.itemId);
        // The exam id marks the capture as an item of the exam rather than a pending one.
        shown.setExamId(exam.id());
        shown.setFilePath(still.localPath);
        shown.setOculus(still.oculus);
        m_store->setCurrentCapture(shown);
        QTRY_COMPARE(m_binder->activeCapture().id(), still.itemId);
        QCOMPARE(m_tools->currentOculusCode(), QStringLiteral("OS"));
        QTest::qWait(100);
        QCOMPARE(requests.count(), 0);

        auto* combo = m_tools->findChild<QComboBox*>(QStringLiteral("imageOculusCombobox"));
        QVERIFY(combo);
        // QComboBox reports only a changed index. The selector stands on OS after the item was
        // shown, so moving it to OD counts as a choice.
        combo->setCurrentIndex(1);
        QTRY_COMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toString(), still.itemId);
        QCOMPARE(requests.at(0).at(1).toString(), QStringLiteral("OD"));
    }

    void analysisNeedsAGradeThenSaves_data()
    {
        QTest::addColumn<bool>("examSession");
        QTest::addColumn<bool>("sessionEnds");
        QTest::newRow("quick capture, saved") << false << false;
        QTest::newRow("quick capture, coordinator fails") << false << true;
        // The still and its result are stored into the exam as they come;
        // the workspace mirrors them back into the store.
        QTest::newRow("existing exam, saved") << true << false;
    }

    void analysisNeedsAGradeThenSaves()
    {
        QFETCH(bool, examSession);
        QFETCH(bool, sessionEnds);
        // Saving in an exam session goes through the exam and is mirrored back, which needs both
        // objects. As locals they are gone before cleanup deletes the stores they point to, the
        // mirror before the coordinator it uses.
        ExamCoordinator examSide(m_examStore.get(), nullptr);
        ClinicSessionBridge mirror(sessionLinks(&examSide));
        mirror.bind();
        if (examSession)
            QVERIFY(!startShownExamSession(QStringLiteral("AN-1")).id().isEmpty());
        else
            startShownSession();
        const QString image = QDir(m_page->livePanel()->sessionFolder()).filePath("images/meibo.jpg");
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        QVERIFY(picture.save(image));
        m_coordinator->addCapturedImage(image, QStringLiteral("OD"), QStringLiteral("U"), QStringLiteral("meibo"));
        QTRY_COMPARE(m_store->pendingCaptures().size(), 1);
        const CaptureEntity capture = m_store->pendingCaptures().at(0);
        // Puts a finished analysis on the page without running one. No grade has been chosen yet,
        // which is why the panel must still ask for one.
        m_page->applyAnalysisResult(capture, 35, 2, QString());
        QSignalSpy loaded(m_page->livePanel()->imageViewer(), &ExamImageViewer::imageLoadFinished);
        m_store->setCurrentCapture(capture);
        QTRY_COMPARE(m_binder->activeCapture().id(), capture.id());
        // The picture loads in its own time, after the binder has taken up the capture, so both
        // are awaited.
        QTRY_VERIFY(m_page->livePanel()->imageViewer()->imageShown());
        bool statusShown = false;
        for (QLabel* label : m_page->livePanel()->gradePanel()->findChildren<QLabel*>())
            statusShown = statusShown || label->text() == QStringLiteral("Select a grade to save.");
        QVERIFY(statusShown);
        QVERIFY(m_binder->hasUnsavedMeiboAnalysis());
        // The tool bar offers re-scale, and its Save stays blocked without a
        // grade even where an edit could be saved.
        QCOMPARE(gradeButton()->text(), QStringLiteral("Re-Scale!"));
        // Without this Save could be disabled merely for want of an edit, and the check below
        // would prove nothing about the grade.
        m_tools->setImageEditAvailable(true);
        auto* toolSave = m_tools->findChild<QToolButton*>(QStringLiteral("btnSave"));
        QVERIFY(toolSave);
        QVERIFY(!toolSave->isEnabled());
        // The examiner picks a grade on the card.
        emit m_page->gradeSelected(2);
        QCOMPARE(m_page->currentCapture().dropoutGrade(), 2);
        // The same button is enabled as soon as a grade is chosen, with no flush in between.
        QVERIFY(toolSave->isEnabled());
        for (QLabel* label : m_page->livePanel()->gradePanel()->findChildren<QLabel*>())
            QVERIFY(label->text() != QStringLiteral("Select a grade to save."));

        // Ending the session under the open analysis is what makes the save fail in the second
        // row. The grade was chosen before, so the missing session is the only obstacle.
        if (sessionEnds)
            m_store->clearLaunchContext();
        tessara::test::MessageBoxScript boxes;
        // Queued before the save starts, since the message box appears while the save is under
        // way.
        boxes.answer(4);
        // Starts as the opposite of the expected outcome, so the comparison cannot pass unless the
        // callback has set it.
        bool outcome = !sessionEnds;
        // A count rather than a flag, so that a callback called twice would be noticed.
        int answers = 0;
        m_binder->saveMeiboAnalysis([&](bool ok) {
            ++answers;
            outcome = ok;
        });
        QTRY_COMPARE(answers, 1);
        QCOMPARE(outcome, !sessionEnds);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).lines,
                 QStringList{sessionEnds ? QStringLiteral("Failed to save the analysis. Please try again.")
                                         : QStringLiteral("Analysis saved successfully.")});
        // The export is gone either way; a result capture keeps its own copy.
        QVERIFY(QDir(CaptureUiBinder::analysisExportFolder()).entryList(QDir::Files).isEmpty());
        if (!sessionEnds) {
            // The saved result is opened, read-only.
            QTRY_VERIFY(m_store->currentCapture().isMeiboResult());
            // The link back to the still shows that the opened capture is the result of this
            // analysis and not some other one.
            QCOMPARE(m_store->currentCapture().parentCaptureId(), capture.id());
            QVERIFY(QFileInfo::exists(resolveCaptureMediaPath(m_store->currentCapture().filePath())));
            // The store already has the result as its current capture; the flush hands it to the
            // binder now, before the read-only state is checked.
            m_binder->flushPendingSyncs();
            QVERIFY(m_binder->activeCapture().isMeiboResult());
            auto* grade = m_page->livePanel()->gradePanel()->findChild<QComboBox*>();
            QVERIFY(grade);
            QVERIFY(!grade->isEnabled());
            // In an exam session the result must have come back as an item of the exam, not as a
            // capture still waiting to be stored.
            if (examSession)
                QVERIFY(!m_store->currentCapture().examId().isEmpty());
        }
    }

    // A meibography still on screen is stored into the exam once its
    // analysis has ended: it stays on screen, now as its stored item.
    void shownStillStaysShownWhenStored()
    {
        ExamCoordinator examSide(m_examStore.get(), nullptr);
        ClinicSessionBridge mirror(sessionLinks(&examSide));
        // Without the mirror the stored item would not get back into the capture store, and the
        // wait for an exam id below would run out.
        mirror.bind();
        const ExamEntity exam = startShownExamSession(QStringLiteral("ST-1"));
        QVERIFY(!exam.id().isEmpty());
        CaptureEntity shown;
        CaptureEntity later;
        QVERIFY(addStill(QStringLiteral("shown.jpg"), QStringLiteral("meibo"), &shown));
        // The second still comes in front of the shown one in the store, so the shown one has to
        // be found by its id and not by being the newest.
        QVERIFY(addStill(QStringLiteral("later.jpg"), QStringLiteral("meibo"), &later));
        // Guards the starting point: a meibography still is held back from the exam until its
        // analysis has ended. If it were stored already, the wait below would prove nothing.
        QVERIFY(shown.examId().isEmpty());
        showCapture(shown);
        // What the analysis bridge does once the still's analysis has ended.
        m_coordinator->continueCapturePersist(shown);
        // Allows ten seconds instead of the usual five, since the still has to be stored and
        // mirrored back first.
        QTRY_VERIFY_WITH_TIMEOUT(!m_store->currentCapture().examId().isEmpty(), 10000);
        // The id stays the same across storing. Only the exam id is new, and that is how the
        // capture on screen can be recognised as the same one.
        QCOMPARE(m_store->currentCapture().id(), shown.id());
        QCOMPARE(m_store->currentCapture().examId(), exam.id());
        m_binder->flushPendingSyncs();
        QCOMPARE(m_binder->activeCapture().id(), shown.id());
        QCOMPARE(m_page->livePanel()->currentMediaItem().itemId, shown.id());
    }

    void bindingQuestionComesOncePerVisibleSession()
    {
        // Declared first, so that the camera stays registered until everything else in the test is
        // gone.
        UnboundCameraLink link;
        tessara::test::MessageBoxScript boxes;
        boxes.answer(8);
        m_binder->bind();
        m_coordinator->startQuickCapture();
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Device Binding"));
        QVERIFY(boxes.boxes().at(0).lines.join(QLatin1Char(' ')).contains(
            QStringLiteral("A Nimbrel camera is connected but not bound to this PC.")));
        // "Later" still remembers the camera.
        QVERIFY(BindingAutoPromptService::instance().isNmbPromptHandled());
        QVERIFY(BindingAutoPromptService::instance().isSuppressed());
        // Three ways of raising the question again within the same session: directly, through a
        // change of the bindings and through a reconnect of the live picture. The count of boxes
        // must stay at one.
        m_binder->promptDeviceBinding();
        emit link.bindingsChanged();
        m_page->livePanel()->reconnectLiveStream();
        QTest::qWait(3 * CaptureUiBinder::syncIntervalMs);
        QCOMPARE(boxes.boxes().size(), 1);
        // Once the page was inactive, a camera not yet asked about is asked
        // about again.
        m_binder->setCaptureActive(false);
        QVERIFY(!BindingAutoPromptService::instance().isSuppressed());
        // Going inactive lifts only the suppression. The camera is still remembered as handled, so
        // that flag is cleared by hand to stand for a camera not yet asked about.
        BindingAutoPromptService::instance().clearNmbPromptHandled();
        boxes.answer(8);
        m_binder->setCaptureActive(true);
        QTRY_COMPARE(boxes.boxes().size(), 2);
        // So is it in the next session once this one ended.
        m_store->clearLaunchContext();
        // The page must have seen the end of the session before the next one starts. Otherwise
        // both changes could fall into one flush and the end would go unnoticed.
        QTRY_VERIFY(m_page->livePanel()->sessionId().isEmpty());
        BindingAutoPromptService::instance().clearNmbPromptHandled();
        boxes.answer(8);
        m_coordinator->startQuickCapture();
        QTRY_COMPARE(boxes.boxes().size(), 3);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // The grade panel starts the analysis of a meibography still only; the
    // tool bar then offers re-scale. On another still it only shows the
    // panel, and re-scale does nothing.
    void gradePanelAnalysesMeiboStillsOnly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("meibo");
        QTest::newRow("meibo still") << "meibo" << true;
        // "IR" in capitals counts as a meibography still too. Only the empty kind must not start
        // an analysis.
        QTest::newRow("infrared still") << "IR" << true;
        QTest::newRow("plain still") << "" << false;
    }

    void gradePanelAnalysesMeiboStillsOnly()
    {
        QFETCH(QString, kind);
        QFETCH(bool, meibo);
        // A good score of 80 and no error, with 150 ms of delay so that the analysis is still
        // pending when the test looks right after the toggle.
        m_configure(80, 36.5f, 0, 150, 0);
        startShownSession();
        CaptureEntity still;
        QVERIFY(addStill(QStringLiteral("graded.jpg"), kind, &still));
        showCapture(still);
        QSignalSpy completed(m_bridge.get(), &CaptureMeiboAnalysisBridge::analysisCompleted);
        emit m_tools->gradePanelToggled(true);
        QVERIFY(!m_page->livePanel()->gradePanel()->isHidden());
        // Read directly after the signal: for a meibography still the analysis must have been
        // started within the call.
        QCOMPARE(m_bridge->isPending(still.id()), meibo);
        if (meibo) {
            QTRY_COMPARE(completed.count(), 1);
            QCOMPARE(m_page->analysisStateFor(still.id()), 2);
            QCOMPARE(gradeButton()->text(), QStringLiteral("Re-Scale!"));
            QVERIFY(m_binder->hasUnsavedMeiboAnalysis());
            // The rest of the test is about the plain still, for which the panel is shown but no
            // analysis may run.
            return;
        }
        emit m_tools->meiboRescaleRequested();
        QVERIFY(!m_bridge->isPending(still.id()));
        // Twice the delay set above, so an analysis started by mistake would have completed by
        // now.
        QTest::qWait(300);
        QCOMPARE(completed.count(), 0);
        QCOMPARE(m_page->analysisStateFor(still.id()), 0);
        QVERIFY(!m_binder->hasUnsavedMeiboAnalysis());
    }

    // Re-scale clears the chosen grade and runs the analysis again, though
    // the still was analysed before.
    void rescaleClearsTheGradeAndAnalysesAgain()
    {
        // The delay of 150 ms also keeps the second run pending while the cleared values are
        // checked.
        m_configure(80, 20, 0, 150, 0);
        startShownSession();
        CaptureEntity still;
        QVERIFY(addStill(QStringLiteral("rescaled.jpg"), QStringLiteral("meibo"), &still));
        showCapture(still);
        QSignalSpy completed(m_bridge.get(), &CaptureMeiboAnalysisBridge::analysisCompleted);
        // The same button serves both steps: with no analysis yet, this first click starts one,
        // and a later click re-scales.
        gradeButton()->click();
        QTRY_COMPARE(completed.count(), 1);
        emit m_page->gradeSelected(1);
        QCOMPARE(m_page->currentCapture().dropoutGrade(), 1);
        QVERIFY(!statusShown(QStringLiteral("Select a grade to save.")));

        // The button reads "Re-Scale!" now; clicking it re-scales.
        QCOMPARE(gradeButton()->text(), QStringLiteral("Re-Scale!"));
        gradeButton()->click();
        // -1 means that no grade is chosen. The binder's capture and the page's copy are both
        // checked, since the old grade must vanish from each.
        QCOMPARE(m_binder->activeCapture().dropoutGrade(), -1);
        QCOMPARE(m_page->currentCapture().dropoutGrade(), -1);
        // The old result is dropped as soon as the new run starts, so the state is 0 while the
        // analysis is pending and 2 again afterwards.
        QCOMPARE(m_page->analysisStateFor(still.id()), 0);
        QVERIFY(m_bridge->isPending(still.id()));
        QVERIFY(!m_binder->hasUnsavedMeiboAnalysis());
        // A second completion proves a real second run; an earlier result simply shown again would
        // leave the count at 1.
        QTRY_COMPARE(completed.count(), 2);
        QCOMPARE(m_page->analysisStateFor(still.id()), 2);
        QVERIFY(statusShown(QStringLiteral("Select a grade to save.")));
    }

    // A result of low confidence for the shown still gives the notice once,
    // after the event loop ran; a still opened in between gets none.
    void lowQualityNoticeComesOnceAfterTheLoop_data()
    {
        QTest::addColumn<bool>("moveOn");
        QTest::newRow("still shown") << false;
        QTest::newRow("another still opened") << true;
    }

    void lowQualityNoticeComesOnceAfterTheLoop()
    {
        QFETCH(bool, moveOn);
        // A score of 30 is low enough to be refused although the library reports success, and the
        // short delay only serves to let the analysis run apart from the click.
        m_configure(30, 50, 0, 50, 0);
        startShownSession();
        CaptureEntity poor;
        CaptureEntity other;
        QVERIFY(addStill(QStringLiteral("poor.jpg"), QStringLiteral("meibo"), &poor));
        QVERIFY(addStill(QStringLiteral("other.jpg"), QString(), &other));
        showCapture(poor);
        tessara::test::MessageBoxScript boxes;
        if (!moveOn)
            boxes.answer(4);
        // -1 means that the analysis has not completed. The lambda replaces it with the number of
        // boxes open at that moment, which must be 0.
        int boxesAtCompletion = -1;
        // Connected after startShownSession has bound the binder. Qt calls slots in the order they
        // were connected, so a box opened straight from a binder slot would already be counted
        // here.
        const QMetaObject::Connection watch = connect(
            m_bridge.get(), &CaptureMeiboAnalysisBridge::analysisCompleted, this, [&](const QString&, int) {
                boxesAtCompletion = int(boxes.boxes().size());
                if (moveOn) {
                    m_store->setCurrentCapture(other);
                    // Makes the binder take up the other still before the completion signal
                    // returns, and so before the postponed notice gets its turn.
                    m_binder->syncCurrentCapture();
                }
            });
        gradeButton()->click();
        QTRY_VERIFY(boxesAtCompletion >= 0);
        // The lambda refers to locals of this function, while its context object lives on, so the
        // connection must not outlast the test.
        disconnect(watch);
        QCOMPARE(boxesAtCompletion, 0);
        // The state belongs to the poor still and is kept in both rows, also when the user has
        // moved on. It is 1 here, unlike the 2 of a usable result.
        QCOMPARE(m_page->analysisStateFor(poor.id()), 1);
        QTest::qWait(100);
        QCOMPARE(boxes.boxes().size(), moveOn ? 0 : 1);
        QCOMPARE(boxes.unexpected(), 0);
        if (moveOn)
            return;
        const tessara::test::MessageBoxScript::Box& notice = boxes.boxes().at(0);
        QCOMPARE(notice.title, QStringLiteral("Notice"));
        QCOMPARE(notice.lines.join(QLatin1Char(' ')),
                 QStringLiteral("Image quality is too low to calculate the meibomian gland dropout rate. "
                                "Please capture the image again."));
        QCOMPARE(notice.buttons, QStringList{QStringLiteral("OK")});
    }

    // Opening another still while the shown analysis is unsaved asks first:
    // Cancel keeps the still, Don't Save drops the analysis, Save stores the
    // result capture; both go on to the other still.
    void openingAnotherCaptureAsksAboutTheAnalysis_data()
    {
        QTest::addColumn<bool>("analysed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<int>("stateAfter");
        QTest::addColumn<bool>("resultSaved");
        // An answer of -1 means that no question may come. In the other rows the analysis is gone
        // from the still afterwards, except after Cancel, where the state stays 2.
        QTest::newRow("nothing unsaved") << false << -1 << true << 0 << false;
        QTest::newRow("cancel") << true << 0 << false << 2 << false;
        QTest::newRow("don't save") << true << 16 << true << 0 << false;
        QTest::newRow("save") << true << 4 << true << 0 << true;
    }

    void openingAnotherCaptureAsksAboutTheAnalysis()
    {
        QFETCH(bool, analysed);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QFETCH(int, stateAfter);
        QFETCH(bool, resultSaved);
        startShownSession();
        CaptureEntity graded;
        CaptureEntity other;
        QVERIFY(addStill(QStringLiteral("graded.jpg"), QStringLiteral("meibo"), &graded));
        QVERIFY(addStill(QStringLiteral("other.jpg"), QString(), &other));
        // Done before the still is opened, so that it shows up with its analysis already in place.
        if (analysed)
            m_page->applyAnalysisResult(graded, 35, 2, QString());
        showCapture(graded);
        // An analysis without a grade cannot be saved, so the row that answers Save needs one.
        if (analysed)
            emit m_page->gradeSelected(2);
        QCOMPARE(m_binder->hasUnsavedMeiboAnalysis(), analysed);

        tessara::test::MessageBoxScript boxes;
        if (answer >= 0)
            boxes.answer(answer);
        // Saving brings up a second box after the question, and it needs an answer of its own.
        if (resultSaved)
            boxes.answer(4);  // "Analysis saved successfully."
        emit m_page->captureActivated(other.id());
        if (opened)
            QTRY_COMPARE(m_store->currentCapture().id(), other.id());
        else
            QTest::qWait(100);
        QCOMPARE(m_store->currentCapture().id(), opened ? other.id() : graded.id());
        QCOMPARE(m_page->analysisStateFor(graded.id()), stateAfter);
        QCOMPARE(boxes.unexpected(), 0);
        // No answer may be left over: in the save row this shows that both the question and the
        // success message were really shown.
        QCOMPARE(boxes.pendingAnswers(), 0);
        if (answer >= 0)
            QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Unsaved Meibomian Gland Analysis"));
        else
            QVERIFY(boxes.boxes().isEmpty());
        // The saved result is a pending capture of its own that points to the graded still, so it
        // is looked up by parent and not by position.
        bool resultFound = false;
        for (const CaptureEntity& capture : m_store->pendingCaptures())
            resultFound = resultFound || (capture.isMeiboResult() && capture.parentCaptureId() == graded.id());
        QCOMPARE(resultFound, resultSaved);
    }

    // Leaving compare shows the active cell's still: it is then the store's
    // open capture too, whatever was open before the compare.
    void leavingCompareOpensTheShownStill()
    {
        startShownSession();
        CaptureEntity first;
        CaptureEntity second;
        QVERIFY(addStill(QStringLiteral("first.jpg"), QString(), &first));
        QVERIFY(addStill(QStringLiteral("second.jpg"), QString(), &second));
        CaptureEntity video;
        video.setId(QStringLiteral("video-1"));
        video.setCaptureId(m_store->sessionId());
        video.setFilePath(QDir(m_page->livePanel()->sessionFolder()).filePath(QStringLiteral("videos/clip.mp4")));
        m_store->addPendingCapture(video);
        // The open capture must be neither of the two stills, so that leaving compare has to
        // change both the capture and the workspace mode.
        m_store->setCurrentCapture(video);
        QTRY_COMPARE(m_binder->activeCapture().id(), video.id());
        QCOMPARE(m_store->workspaceMode(), int(CaptureWorkspaceMode::Video));

        QList<CommonExamListMediaItem> items;
        for (const CaptureEntity& still : {first, second}) {
            CommonExamListMediaItem item;
            // The item takes the id of the capture, which is how the still shown in compare is
            // found again among the session's captures.
            item.itemId = still.id();
            item.localPath = resolveCaptureMediaPath(still.filePath());
            items << item;
        }
        m_page->enterCompareMode(items, OneByOne);
        QVERIFY(m_page->isCompareMode());
        // Either still may be the active one, so its id is read now, before compare mode ends.
        const QString shown = m_page->currentCompareItem().itemId;
        QVERIFY(shown == first.id() || shown == second.id());
        m_page->exitCompareMode();
        // The store follows within exitCompareMode itself. The binder and the panel come after it
        // and are checked once the flush has run.
        QCOMPARE(m_store->currentCapture().id(), shown);
        QCOMPARE(m_store->workspaceMode(), int(CaptureWorkspaceMode::Image));
        m_binder->flushPendingSyncs();
        QCOMPARE(m_binder->activeCapture().id(), shown);
        QCOMPARE(m_page->livePanel()->currentView(), CaptureLiveViewImage);
        QCOMPARE(m_page->livePanel()->currentMediaItem().itemId, shown);
    }

    void bindingQuestionWaitsForTheSyncThatAsksIt()
    {
        // The question runs its own event loop, and the binder may go under
        // it: the sync pass that decided to ask must have returned by then.
        const UnboundCameraLink link;
        tessara::test::MessageBoxScript boxes;
        bool binderGoneUnderTheQuestion = false;
        // The box is left open for the callback to deal with, so that the binder can be destroyed
        // while the question's own event loop is running.
        boxes.leaveOpen([&](CommonMessageBox* box) {
            // The box is captured by value, because the parameter is gone when the timer fires. As
            // the timer's context object, it also cancels the timer if it is destroyed first.
            QTimer::singleShot(0, box, [&, box] {
                m_binder.reset();
                binderGoneUnderTheQuestion = true;
                box->reject();
            });
        });
        m_binder->bind();
        m_coordinator->startQuickCapture();
        // Runs the sync pass directly. With no box shown when it returns, the question must have
        // been left for the event loop.
        m_binder->flushPendingSyncs();
        QCOMPARE(boxes.boxes().size(), 0);
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Device Binding"));
        QTRY_VERIFY(binderGoneUnderTheQuestion);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // "Bind" opens the device binding window of the tools module.
    void bindOpensTheDeviceBindingWindow()
    {
        // Binding is handled by another module, so the application's modules have to be set up for
        // the button to have a window to open.
        ModuleRoot root;
        root.initialize();
        const UnboundCameraLink link;
        int windowsSeen = 0;
        // Polls for the window, because the test does not get control back while a window runs its
        // own event loop. The timer keeps firing inside that loop.
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<DeviceBindingWidget*>(widget);
                // A window that was rejected may still exist as a top-level widget. Testing for
                // visibility keeps it from being counted twice.
                if (window && window->isVisible()) {
                    ++windowsSeen;
                    window->reject();
                }
            }
        });
        closer.start();
        tessara::test::MessageBoxScript boxes;
        boxes.answer(4);
        m_binder->bind();
        m_coordinator->startQuickCapture();
        QTRY_COMPARE(windowsSeen, 1);
        QCOMPARE(boxes.boxes().size(), 1);
        QStringList buttons = boxes.boxes().at(0).buttons;
        // Sorted because the test is about which buttons there are, not about their order.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Bind"), QStringLiteral("Later")}));
        QCOMPARE(boxes.unexpected(), 0);
    }

private:
    // What the workspace joins to the capture side so that captures stored
    // into the exam are mirrored back into the capture store.
    ClinicSessionBridge::Dependencies sessionLinks(ExamCoordinator* examSide) const
    {
        ClinicSessionBridge::Dependencies links;
        links.examCoordinator = examSide;
        links.captureCoordinator = m_coordinator.get();
        links.captureStore = m_store.get();
        links.examStore = m_examStore.get();
        return links;
    }

    // A quick capture running on the shown page.
    void startShownSession()
    {
        m_page->resize(800, 600);
        m_page->show();
        m_binder->bind();
        m_coordinator->startQuickCapture();
        QTRY_VERIFY(!m_page->livePanel()->sessionId().isEmpty());
    }

    // A session on an existing exam of a new patient, on the shown page; the
    // exam, or an empty one when the session did not start.
    ExamEntity startShownExamSession(const QString& externalId)
    {
        m_page->resize(800, 600);
        m_page->show();
        m_binder->bind();
        // Patient and exam are written to the cache and read back, so the entities match real rows
        // that captures can be stored under.
        const PatientEntity person = PatientDao::instance().findById(createPatient(externalId));
        const ExamEntity exam = ExamDao::instance().findById(createExam(person.id()));
        m_coordinator->startExistingExamCapture(person, exam);
        // qWaitFor instead of a QTRY macro, whose bare return does not fit a function with a
        // result. The caller has to check the returned exam for an empty id.
        if (!QTest::qWaitFor([this] { return !m_page->livePanel()->sessionId().isEmpty(); }))
            return ExamEntity();
        return exam;
    }

    // A still of the running session, as the page hands it to the
    // coordinator.
    bool addStill(const QString& name, const QString& kind, CaptureEntity* added)
    {
        // QImage::save creates no folders, so the images folder of the session must exist by now.
        // That makes a running session a precondition of this helper.
        const QString image = QDir(m_page->livePanel()->sessionFolder()).filePath(QStringLiteral("images/") + name);
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        if (!picture.save(image))
            return false;
        const qsizetype before = m_store->pendingCaptures().size();
        m_coordinator->addCapturedImage(image, QStringLiteral("OD"), QStringLiteral("U"), kind);
        // Adding finishes later than the call, so growth by exactly one is awaited. The new
        // capture is then read from the front of the list, and the comparison of names guards
        // against having picked up another one.
        if (!QTest::qWaitFor([&] { return m_store->pendingCaptures().size() == before + 1; }))
            return false;
        *added = m_store->pendingCaptures().at(0);
        return added->filePath().endsWith(name);
    }

    // Returns once the binder has taken up the capture and its picture is on screen, so callers
    // can act on the panel at once. It suits stills only, since a video would not fill the image
    // viewer.
    void showCapture(const CaptureEntity& capture)
    {
        m_store->setCurrentCapture(capture);
        QTRY_COMPARE(m_binder->activeCapture().id(), capture.id());
        QTRY_VERIFY(m_page->livePanel()->imageViewer()->imageShown());
    }

    // Looked up afresh on each call. It gives null if the tool bar has no such button, and callers
    // use the result without a check.
    QPushButton* gradeButton() const { return m_tools->findChild<QPushButton*>(QStringLiteral("btnGrade")); }

    bool statusShown(const QString& text) const
    {
        for (QLabel* label : m_page->livePanel()->gradePanel()->findChildren<QLabel*>()) {
            // isHidden is true only for a label that was itself hidden, so a label in a panel that
            // is not on screen still counts as shown.
            if (label->text() == text && !label->isHidden())
                return true;
        }
        return false;
    }

    // Sets no exam id, which is what makes sessionCaptures list the capture as pending.
    static CaptureEntity pending(const QString& id, const QString& path)
    {
        CaptureEntity capture;
        capture.setId(id);
        capture.setFilePath(path);
        return capture;
    }

    // Members are destroyed in reverse order of declaration, which matches cleanup. Moving one of
    // them could let an object outlive what it points to.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CaptureStore> m_store;
    std::unique_ptr<ExamStore> m_examStore;
    std::unique_ptr<CaptureServiceDataSource> m_source;
    std::unique_ptr<ServiceCaptureUseCases> m_useCases;
    std::unique_ptr<CaptureCoordinator> m_coordinator;
    std::unique_ptr<CapturePageWidget> m_page;
    std::unique_ptr<ClinicMediaToolHost> m_tools;
    std::unique_ptr<CaptureMeiboAnalysisBridge> m_bridge;
    std::unique_ptr<CaptureUiBinder> m_binder;
    QLibrary m_fake;
    Configure m_configure = nullptr;
};

TESSARA_TEST_MAIN(TestCaptureUiBinder)
#include "test_capture_ui_binder.moc"
