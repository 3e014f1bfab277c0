// The exam media session over the real media viewer, the real workspace tool
// bar (through its adapter), real stills and clips.
#include "exam_views/ExamMediaSession.h"

#include "app/AppSettings.h"
#include "exam_views/ExamCompareViewer.h"
#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamMediaViewer.h"
#include "exam_views/ExamVideoViewer.h"
#include "imaging/EyelidGradePanel.h"
#include "imaging/GraphicsImageCanvas.h"
#include "modules/capture/ExamViewerDecoration.h"
#include "modules/clinic/ClinicExamToolBarAdapter.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "support/TestMain.h"
#include "TestClips.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

// Has no url, so there is nothing to download unless a test adds one. The dropout grade is not set
// either, which the grade tests rely on. Tests that need another eye side or eyelid change the
// returned copy.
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
    item.createdAt = QStringLiteral("2026-03-01 10:00:00");
    return item;
}

// The TBUT is left unset and reads as 0, so any other value on the session's item later was pushed
// or recorded during the test. An empty eye side may be passed on purpose.
CommonExamListMediaItem video(const QString& id, const QString& path, const QString& oculus = QStringLiteral("OD"))
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.localPath = path;
    item.isVideo = true;
    item.oculus = oculus;
    item.sourceType = QStringLiteral("camera");
    item.device = QStringLiteral("Nimbrel");
    return item;
}

// A null image gives 0, whose three colour channels are all 0. That is near none of the picture
// colours used here, so a picture that is not loaded yet cannot pass a colour check.
QRgb centrePixel(const QImage& image)
{
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

// Allows a difference of up to 23 in each channel. The three test colours are much further apart:
// dark cyan (0,128,128) and dark yellow (128,128,0) differ by 128 in red and blue, so a match
// names one picture.
bool near(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 24 && qAbs(qGreen(a) - b.green()) < 24 && qAbs(qBlue(a) - b.blue()) < 24;
}

}  // namespace

// Pictures and clips are written once for the whole run, while the window with viewer, tool bar,
// session and adapter is built again for each test. Most tests drive the session directly or emit
// the tool host's signals, and the adapter carries those signals to the session.
class TestExamMediaSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sameItemRefreshesInPlace();
    void newVideoStartsPlaying();
    void missingStillShowsAfterItsOwnDownload();
    void resultForAnotherItemShowsOnReturn();
    void normalResultWithoutGradeAsksForOne();
    void tbutAvailability_data();
    void tbutAvailability();
    void downloadTakesFocusedThenCheckedThenCurrent();
    void resultImagesGoToTheClientTempFolder();
    void toolBarActsOnTheSessionOnlyWhileItsPageIsShown_data();
    void toolBarActsOnTheSessionOnlyWhileItsPageIsShown();
    void annotatedCopyNamesTheItemShownWhenTheSaveStarted();
    void examineLineStaysAboveTheGradePanel();

private:
    // This and the next two look-ups go by object name, so renaming the widget makes them return
    // null, not a compile error.
    QLabel* tbutLabel() const { return m_toolHost->findChild<QLabel*>(QStringLiteral("labelTbutTime")); }
    QPushButton* tbutButton() const { return m_toolHost->findChild<QPushButton*>(QStringLiteral("tbutButton")); }
    QLabel* gradeStatus() const
    {
        return m_viewer->gradePanel()->findChild<QLabel*>(QStringLiteral("labelSaveHint"));
    }
    // Found by its visible caption, so a change of that text gives a null pointer. A caller has to
    // check the result before using it.
    QPushButton* saveAnalysisButton() const
    {
        const QList<QPushButton*> buttons = m_viewer->gradePanel()->findChildren<QPushButton*>();
        for (QPushButton* b : buttons)
            if (b->text() == QStringLiteral("Save Analysis"))
                return b;
        return nullptr;
    }

    // Holds the generated pictures and clips, and deletes them when the test object goes. Every
    // item built from the paths below depends on it until the last test is over.
    QTemporaryDir m_dir;
    QString m_still;
    QString m_otherStill;
    QString m_overlay;
    QString m_clip;
    QString m_otherClip;
    // Parent of the four objects below. Deleting it deletes them too, so none of them may be
    // deleted separately.
    QWidget* m_window = nullptr;
    ExamMediaViewer* m_viewer = nullptr;
    ClinicMediaToolHost* m_toolHost = nullptr;
    ExamMediaSession* m_session = nullptr;
    ClinicExamToolBarAdapter* m_adapter = nullptr;
};

// The services are registered before any viewer is built. The pictures are single-coloured and
// each has its own colour, so the centre pixel alone tells which one is on screen.
void TestExamMediaSession::initTestCase()
{
    QVERIFY(m_dir.isValid());
    registerExamViewerServices();
    // Returns an empty path when saving fails. The three paths are then checked together, so a
    // write error stops the run here and does not appear later as a picture that never loads.
    auto write = [this](const QString& name, QColor colour) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_dir.filePath(name);
        return image.save(path) ? path : QString();
    };
    m_still = write(QStringLiteral("still.png"), Qt::darkCyan);
    m_otherStill = write(QStringLiteral("other.png"), Qt::darkYellow);
    m_overlay = write(QStringLiteral("overlay.png"), Qt::red);
    QVERIFY(!m_still.isEmpty() && !m_otherStill.isEmpty() && !m_overlay.isEmpty());
    QString error;
    m_clip = m_dir.filePath(QStringLiteral("clip.mp4"));
    QVERIFY2(mediatest::writeClip(m_clip, mediatest::ClipFormat(), &error), qPrintable(error));
    m_otherClip = m_dir.filePath(QStringLiteral("other.mp4"));
    QVERIFY2(mediatest::writeClip(m_otherClip, mediatest::ClipFormat(), &error), qPrintable(error));
}

// The adapter is made last because it joins the tool host to the session. The window is really
// shown and exposed, since a child widget does not count as visible while its window is hidden.
void TestExamMediaSession::init()
{
    m_window = new QWidget;
    m_viewer = new ExamMediaViewer(m_window);
    m_viewer->setGeometry(0, 0, 900, 600);
    m_toolHost = new ClinicMediaToolHost(m_window);
    m_toolHost->setGeometry(0, 600, 900, 60);
    m_window->resize(900, 660);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_session = new ExamMediaSession(m_viewer, nullptr, m_window);
    m_adapter = new ClinicExamToolBarAdapter(m_toolHost, m_session, m_window);
}

// The window goes first, with all its children, and then the image loads still running on worker
// threads are waited for, so that no load of this test runs on into the next.
void TestExamMediaSession::cleanup()
{
    delete m_window;
    m_window = nullptr;
    ExamImageViewer::threadPool()->waitForDone();
    GraphicsImageCanvas::waitForImageLoads(5000);
}

void TestExamMediaSession::sameItemRefreshesInPlace()
{
    // A video: the pushed TBUT shows without a reload or a restart.
    CommonExamListMediaItem clip = video(QStringLiteral("v1"), m_clip);
    m_session->syncMediaItem(clip);
    ExamVideoViewer* videoViewer = m_viewer->videoViewer();
    QVERIFY(videoViewer->isPlaying());
    // The serial is taken before the second sync. If it is unchanged afterwards, the clip was not
    // loaded again, which isPlaying() alone would not prove because a reloaded clip starts by
    // itself too.
    const qint64 serial = videoViewer->loadSerial();
    // The value is in milliseconds and the label shows seconds with one decimal: 12000 becomes
    // "12.0S".
    clip.tbut = 12000;
    clip.tbutCreatedAt = QStringLiteral("2026-03-01T10:00:00.000Z");
    m_session->syncMediaItem(clip);
    QCOMPARE(videoViewer->loadSerial(), serial);
    QVERIFY(videoViewer->isPlaying());
    QCOMPARE(tbutLabel()->text(), QStringLiteral("12.0S"));
    QCOMPARE(m_session->currentItem().tbut, qint64(12000));

    // A still: grade and labels change, the picture is not loaded again.
    CommonExamListMediaItem picture = still(QStringLiteral("s1"), m_still);
    m_session->syncMediaItem(picture);
    ExamImageViewer* image = m_viewer->imageViewer();
    QTRY_COMPARE(image->loadState(), 2);
    // Attached only after the first load has ended, so anything it counts comes from the second
    // sync of the same item.
    QSignalSpy loads(image, &ExamImageViewer::imageLoadFinished);
    picture.dropoutGrade = 3;
    picture.oculus = QStringLiteral("OS");
    m_session->syncMediaItem(picture);
    QCOMPARE(image->loadState(), 2);
    QCOMPARE(m_viewer->gradePanel()->selectedGrade(), 3);
    QCOMPARE(m_toolHost->currentOculusCode(), QStringLiteral("OS"));
    // Loads end on another thread and report later. Without this wait an unwanted reload would not
    // have had time to be counted.
    QTest::qWait(50);
    QCOMPARE(loads.count(), 0);
}

void TestExamMediaSession::newVideoStartsPlaying()
{
    m_session->syncMediaItem(still(QStringLiteral("s1"), m_still));
    m_session->syncMediaItem(video(QStringLiteral("v1"), m_clip));
    QVERIFY(m_viewer->videoViewer()->isPlaying());
    QVERIFY(m_session->isVideoPlaying());
    // Paused first, so that the playing state checked next cannot be left over from the first
    // clip.
    m_viewer->videoViewer()->pause();
    // Another video again starts on its own.
    m_session->syncMediaItem(video(QStringLiteral("v2"), m_otherClip));
    QVERIFY(m_viewer->videoViewer()->isPlaying());
}

void TestExamMediaSession::missingStillShowsAfterItsOwnDownload()
{
    // A relative path resolves below the cache root, which is why the target is built from that
    // folder. A file from an earlier run is removed because it would make the download
    // unnecessary, and because QFile::copy() does not overwrite.
    const QString relative = QStringLiteral("exam-1/Image/u1/missing.png");
    const QString target = QDir(AppSettings::instance().cacheRootPath()).filePath(relative);
    QFile::remove(target);
    CommonExamListMediaItem item = still(QStringLiteral("s9"), relative);
    // With a url and no local file the item needs a download, which is what makes the session
    // report one as pending.
    item.url = QStringLiteral("/files/missing.png");
    m_session->syncMediaItem(item);
    QVERIFY(m_session->isDownloadPending());
    ExamImageViewer* image = m_viewer->imageViewer();
    // First lets the attempt to load the missing file come to an end. Only then does the check
    // that no picture is shown say something about the result and not about a load still under
    // way.
    QTRY_VERIFY(image->loadState() != 1);
    QVERIFY(!image->imageShown());

    // The file arrives; a report for another id changes nothing.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QVERIFY(QFile::copy(m_otherStill, target));
    // The test plays the downloader's part. The file is already in place, so only the item id can
    // keep the session from showing it: a report for "another" must leave the pending state as it
    // is.
    m_session->onCacheDownloadFinished(QStringLiteral("another"), target);
    QVERIFY(m_session->isDownloadPending());
    QTest::qWait(50);
    QVERIFY(!image->imageShown());
    m_session->onCacheDownloadFinished(QStringLiteral("s9"), target);
    QVERIFY(!m_session->isDownloadPending());
    QTRY_VERIFY(image->imageShown());
    QTRY_VERIFY(near(centrePixel(image->image()), Qt::darkYellow));
}

void TestExamMediaSession::resultForAnotherItemShowsOnReturn()
{
    // Kept without any result. When the same object is opened again below, the 35 percent, the
    // confidence and the overlay can only come from what the session remembered for id "a".
    const CommonExamListMediaItem analysed = still(QStringLiteral("a"), m_still);
    m_session->syncMediaItem(analysed);
    m_session->syncMediaItem(still(QStringLiteral("b"), m_otherStill));
    QTRY_COMPARE(m_viewer->imageViewer()->loadState(), 2);

    CommonExamListMediaItem result = analysed;
    result.analysisConfidence = 2;
    int callbacks = 0;
    m_session->applyAnalysisResult(result, 35, m_overlay, [&callbacks] { ++callbacks; });
    QCOMPARE(callbacks, 1);  // not on screen: at once
    // The result belongs to "a" while "b" is on screen, so the overlay's red must not replace the
    // dark yellow of "b".
    QVERIFY(near(centrePixel(m_viewer->imageViewer()->image()), Qt::darkYellow));

    m_session->syncMediaItem(analysed);
    QCOMPARE(m_session->currentItem().estimatedDropoutPercent, 35);
    QCOMPARE(m_session->currentItem().analysisConfidence, 2);
    QVERIFY(m_session->hasUnsavedAnalysis());
    QTRY_VERIFY(near(centrePixel(m_viewer->imageViewer()->image()), Qt::red));
    // The overlay is displayed only now, but its callback already ran when the result came in and
    // must not run a second time.
    QCOMPARE(callbacks, 1);
}

void TestExamMediaSession::normalResultWithoutGradeAsksForOne()
{
    const CommonExamListMediaItem item = still(QStringLiteral("a"), m_still);
    m_session->syncMediaItem(item);
    QTRY_COMPARE(m_viewer->imageViewer()->loadState(), 2);
    // Copied from an item with no dropout grade, so the result arrives with a confidence and a
    // percentage but leaves the grade open. Saving stays blocked until one is chosen.
    CommonExamListMediaItem result = item;
    result.analysisConfidence = 2;
    bool done = false;
    m_session->applyAnalysisResult(result, 40, m_overlay, [&done] { done = true; });
    // On screen: the callback waits for the overlay picture.
    QTRY_VERIFY(done);
    QCOMPARE(gradeStatus()->text(), QStringLiteral("Select a grade to save."));
    QVERIFY(saveAnalysisButton());
    QVERIFY(!saveAnalysisButton()->isEnabled());

    QSignalSpy grades(m_session, &ExamMediaSession::gradeSelected);
    // Emitting the viewer's signal stands in for a click on a grade. The session has to store the
    // grade, pass the signal on once, clear the hint and enable the save button.
    emit m_viewer->gradeSelected(2);
    QCOMPARE(grades.count(), 1);
    QCOMPARE(m_session->currentItem().dropoutGrade, 2);
    QCOMPARE(gradeStatus()->text(), QString());
    QVERIFY(saveAnalysisButton()->isEnabled());

    // The tool bar's save then asks for the analysis save, not an image save.
    QSignalSpy saves(m_session, &ExamMediaSession::saveMeiboAnalysisRequested);
    QSignalSpy edited(m_session, &ExamMediaSession::editedImageSaved);
    m_session->onSaveRequested();
    QCOMPARE(saves.count(), 1);
    QCOMPARE(edited.count(), 0);
}

// TBUT can be taken only while the video plays, compare sync is off and the eye side is OD or OS.
// The four disabled rows each break one of these conditions, and "OU" is refused just like an
// empty side.
void TestExamMediaSession::tbutAvailability_data()
{
    QTest::addColumn<QString>("oculus");
    QTest::addColumn<bool>("pause");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("OD playing") << QStringLiteral("OD") << false << false << true;
    QTest::newRow("OS playing") << QStringLiteral("OS") << false << false << true;
    QTest::newRow("paused") << QStringLiteral("OD") << true << false << false;
    QTest::newRow("compare sync on") << QStringLiteral("OD") << false << true << false;
    QTest::newRow("no eye side") << QString() << false << false << false;
    QTest::newRow("OU") << QStringLiteral("OU") << false << false << false;
}

void TestExamMediaSession::tbutAvailability()
{
    QFETCH(QString, oculus);
    QFETCH(bool, pause);
    QFETCH(bool, sync);
    QFETCH(bool, enabled);
    m_session->syncMediaItem(video(QStringLiteral("v1"), m_clip, oculus));
    QVERIFY(m_viewer->videoViewer()->isPlaying());
    if (pause) {
        // The pause goes in through the tool host and not the player, so the path from the tool
        // bar to the session is covered too. The state may change a little later, hence the wait.
        m_toolHost->pauseRequested();
        QTRY_VERIFY(!m_session->isVideoPlaying());
    }
    if (sync)
        m_session->setCompareSyncEnabled(true);
    QCOMPARE(tbutButton()->isEnabled(), enabled);
}

void TestExamMediaSession::downloadTakesFocusedThenCheckedThenCurrent()
{
    QSignalSpy spy(m_session, &ExamMediaSession::downloadRequested);
    // Reads the ids from the latest request only, so it must not be called before one has been
    // recorded.
    auto lastIds = [&spy] {
        QStringList ids;
        for (const CommonExamListMediaItem& item : spy.last().at(0).value<QList<CommonExamListMediaItem>>())
            ids << item.itemId;
        return ids;
    };
    // Nothing at all: nothing asked.
    emit m_toolHost->downloadRequested();
    QCOMPARE(spy.count(), 0);

    m_session->syncMediaItem(still(QStringLiteral("cur"), m_still));
    emit m_toolHost->downloadRequested();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(lastIds(), QStringList{QStringLiteral("cur")});

    // The item "cur" is still open, yet the request now names "c1" and "c2": the checked list goes
    // before the current item.
    m_session->setMediaItems({still(QStringLiteral("c1"), m_still), still(QStringLiteral("c2"), m_otherStill)});
    emit m_toolHost->downloadRequested();
    QCOMPARE(lastIds(), (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));

    m_session->enterCompareMode({still(QStringLiteral("x"), m_still), still(QStringLiteral("y"), m_otherStill)},
                                OneByOne);
    QVERIFY(m_session->isCompareMode());
    // Focusing a cell also makes its item the current one. The checked list still holds two items,
    // so a request for "y" alone shows that the focused cell goes before both other sources.
    QVERIFY(m_viewer->compareViewer()->selectCellByItemId(QStringLiteral("y"), true));
    QCOMPARE(m_session->currentItem().itemId, QStringLiteral("y"));
    emit m_toolHost->downloadRequested();
    QCOMPARE(lastIds(), QStringList{QStringLiteral("y")});
}

void TestExamMediaSession::resultImagesGoToTheClientTempFolder()
{
    m_session->syncMediaItem(still(QStringLiteral("a"), m_still));
    QTRY_COMPARE(m_viewer->imageViewer()->loadState(), 2);
    emit m_viewer->gradeSelected(1);
    QString written;
    bool called = false;
    // The callback may come later and writes to locals by reference, which holds because the wait
    // below keeps this function from returning first. The separate flag tells a callback with an
    // empty path from no callback at all.
    m_session->renderAnalysisResultImage(m_still, [&](const QString& path) {
        written = path;
        called = true;
    });
    QTRY_VERIFY(called);
    QVERIFY(!written.isEmpty());
    // The closing slash makes the prefix test stop at a folder border: without it a folder such as
    // "temp2" beside "temp" would pass as being inside.
    const QString temp = QDir(AppSettings::instance().tempPath()).absolutePath() + QLatin1Char('/');
    QVERIFY2(QFileInfo(written).absoluteFilePath().startsWith(temp), qPrintable(written));
    QVERIFY(QFile::exists(written));
}

// The tests are found through the class's meta-object and not by their place in the file, so the
// ones defined below this line run as well.
TESSARA_TEST_MAIN(TestExamMediaSession)
#include "test_exam_media_session.moc"

void TestExamMediaSession::toolBarActsOnTheSessionOnlyWhileItsPageIsShown_data()
{
    QTest::addColumn<bool>("isVideo");
    QTest::newRow("Save on a still") << false;
    QTest::newRow("TBUT on a video") << true;
}

// The capture page shares the tool bar: a Save or a TBUT taken there must
// not save a copy of the still or write a TBUT to the video open here.
void TestExamMediaSession::toolBarActsOnTheSessionOnlyWhileItsPageIsShown()
{
    QFETCH(bool, isVideo);
    if (isVideo) {
        m_session->syncMediaItem(video(QStringLiteral("v1"), m_clip));
        QVERIFY(m_viewer->videoViewer()->isPlaying());
    } else {
        m_session->syncMediaItem(still(QStringLiteral("a"), m_still));
        QTRY_COMPARE(m_viewer->imageViewer()->loadState(), 2);
    }
    QSignalSpy edited(m_session, &ExamMediaSession::editedImageSaved);
    QSignalSpy tbut(m_session, &ExamMediaSession::tbutRecorded);
    // The same action is used with the page hidden and with it shown. The second run proves that
    // the signals do have an effect, so the silence of the first is down to the hidden page.
    auto act = [this, isVideo] {
        if (isVideo)
            emit m_toolHost->tbutRecorded(1700000000000LL, 4200);
        else
            emit m_toolHost->saveRequested();
    };

    m_session->setPageShown(false);
    act();
    // Saving a still finishes on a worker thread, so a copy wrongly started while the page is
    // hidden would be reported only after a delay.
    QTest::qWait(300);
    QCOMPARE(edited.count(), 0);
    QCOMPARE(tbut.count(), 0);
    QCOMPARE(m_session->currentItem().tbut, qint64(0));

    m_session->setPageShown(true);
    act();
    // The TBUT is recorded before the emit returns and can be compared at once, with 4200 on the
    // current item. The still's copy is reported later and needs a wait.
    if (isVideo) {
        QCOMPARE(tbut.count(), 1);
        QCOMPARE(m_session->currentItem().tbut, qint64(4200));
    } else {
        QTRY_COMPARE(edited.count(), 1);
    }
}

// The copy is written on a worker thread; an item opened meanwhile must not
// lend the copy its eye side, eyelid or name.
void TestExamMediaSession::annotatedCopyNamesTheItemShownWhenTheSaveStarted()
{
    CommonExamListMediaItem shown = still(QStringLiteral("a"), m_still);
    shown.displayName = QStringLiteral("04032026101112000NMBRU.jpg");
    m_session->syncMediaItem(shown);
    QTRY_COMPARE(m_viewer->imageViewer()->loadState(), 2);
    QSignalSpy edited(m_session, &ExamMediaSession::editedImageSaved);
    CommonExamListMediaItem source;
    // The source is read inside the signal's handler, the moment at which a receiver would ask for
    // it, and not after the test has moved on.
    connect(m_session, &ExamMediaSession::editedImageSaved, this,
            [this, &source] { source = m_session->editedImageSource(); });
    // No event loop runs between the save and the sync of "b", so the session already shows "b"
    // when the finished copy is reported. The eye side, eyelid, source type and name of "b" all
    // differ from those of "a", so a mix-up in any of them is seen.
    emit m_toolHost->saveRequested();
    CommonExamListMediaItem other = still(QStringLiteral("b"), m_otherStill);
    other.oculus = QStringLiteral("OS");
    other.eyelid = QStringLiteral("L");
    other.sourceType = QStringLiteral("imported");
    other.displayName = QStringLiteral("other.png");
    m_session->syncMediaItem(other);
    QTRY_COMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(1).toString(), QStringLiteral("camera"));
    QCOMPARE(source.itemId, QStringLiteral("a"));
    QCOMPARE(source.oculus, QStringLiteral("OD"));
    QCOMPARE(source.eyelid, QStringLiteral("U"));
    QCOMPARE(source.displayName, QStringLiteral("04032026101112000NMBRU.jpg"));
}

void TestExamMediaSession::examineLineStaysAboveTheGradePanel()
{
    m_session->syncMediaItem(still(QStringLiteral("a"), m_still));
    QTRY_COMPARE(m_viewer->imageViewer()->loadState(), 2);
    QLabel* line = nullptr;
    // The label is found by the start of its text, because the rest may vary. If nothing matches,
    // the pointer stays null and the check after the loop stops the test.
    for (QLabel* label : m_viewer->imageViewer()->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Examine on")))
            line = label;
    }
    QVERIFY(line);
    QVERIFY(line->isVisible());
    // Measured in the label's own parent and used only for the comparison at the end, where the
    // same label has to be back at the same height.
    const int freeBottom = line->geometry().bottom();
    m_viewer->setGradePanelVisible(true);
    QWidget* panel = m_viewer->gradePanel();
    QTRY_VERIFY(panel->isVisible());
    // Both rectangles are mapped to the viewer because the two widgets may have different parents.
    // QRect::bottom() is the last row inside the rectangle, so a bottom smaller than the panel's
    // top means that they share no row.
    const QRect panelRect(panel->mapTo(m_viewer, QPoint(0, 0)), panel->size());
    const QRect lineRect(line->mapTo(m_viewer, QPoint(0, 0)), line->size());
    QVERIFY2(line->isVisible() && lineRect.bottom() < panelRect.top(),
             qPrintable(QStringLiteral("line %1..%2, panel from %3")
                            .arg(lineRect.top()).arg(lineRect.bottom()).arg(panelRect.top())));
    // The panel closed, the line goes back down.
    m_viewer->setGradePanelVisible(false);
    QCOMPARE(line->geometry().bottom(), freeBottom);
}
