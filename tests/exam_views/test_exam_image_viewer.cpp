// The exam image viewer on real JPEG files read through the capture
// module's reader: late loads, the empty path, a hidden viewer, the edited
// and gland-analysis result files, the overlay texts and a mirror.

#include "exam_views/ExamImageViewer.h"

#include "exam_views/ExamViewerServices.h"
#include "imaging/GraphicsImageCanvas.h"
#include "modules/capture/ExamViewerDecoration.h"
#include "support/TestMain.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

// Writes a picture of one colour, creating its folder if needed, and returns the path, or an empty
// string if saving failed.
QString writeJpeg(const QString& path, const QColor& colour, const QSize& size = QSize(400, 300))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG", 95) ? path : QString();
}

// Leaves captureKind empty, so the item does not count as meibography until a test sets it. The
// fixed date is what the info label is compared with.
CommonExamListMediaItem still(const QString& id, const QString& path)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.localPath = path;
    item.createdAt = QStringLiteral("2026-03-01 10:20:30");
    return item;
}

// JPEG does not keep colours exactly, so each channel may be off by up to 11: a red of 244 still
// matches 255, 243 does not. Alpha is ignored.
bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
}

}  // namespace

// The viewer is made anew for each test, while the folder and the red and blue files are shared.
// Tests that write files use subfolders of their own so that they do not disturb each other.
class TestExamImageViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void twoQuickShowsDrawOnlyTheSecond();
    void emptyPathFailsBeforeReturning();
    void unreadableFileFails();
    void hiddenViewerDrawsWhenShown();
    void editedImageTargets();
    void editedImageAsyncAndPlainFileInPlace();
    void resultFilesNeedAGradeFrom0To4_data();
    void resultFilesNeedAGradeFrom0To4();
    void overlayTexts_data();
    void overlayTexts();
    void overlayOnlyForMeibography();
    void mirrorFollowsSnapshots();

private:
    bool waitShown(ExamImageViewer& viewer);
    QTemporaryDir m_dir;
    QString m_red;
    QString m_blue;
    ExamImageViewer* m_viewer = nullptr;
};

void TestExamImageViewer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Has to run before the first viewer loads a picture, since the loader is looked up through
    // these services; the next line checks that it was registered.
    registerExamViewerServices();
    QVERIFY(ExamViewerServices::hasImageLoader());
    m_red = writeJpeg(m_dir.filePath(QStringLiteral("red.jpg")), Qt::red);
    m_blue = writeJpeg(m_dir.filePath(QStringLiteral("blue.jpg")), Qt::blue);
    QVERIFY(!m_red.isEmpty() && !m_blue.isEmpty());
}

void TestExamImageViewer::init()
{
    m_viewer = new ExamImageViewer;
    m_viewer->resize(800, 600);
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer));
}

void TestExamImageViewer::cleanup()
{
    // The viewer is deleted before the waits, so loads still under way end without it and cannot
    // run on into the next test. The canvas has loads of its own, waited for separately for up to
    // 5 seconds.
    delete m_viewer;
    m_viewer = nullptr;
    ExamImageViewer::threadPool()->waitForDone();
    GraphicsImageCanvas::waitForImageLoads(5000);
}

// Runs the event loop until the picture is shown, which is later than loaded, and returns false
// after 10 seconds.
bool TestExamImageViewer::waitShown(ExamImageViewer& viewer)
{
    return QTest::qWaitFor([&viewer] { return viewer.imageShown(); }, 10000);
}

void TestExamImageViewer::twoQuickShowsDrawOnlyTheSecond()
{
    QSignalSpy finished(m_viewer, &ExamImageViewer::imageLoadFinished);
    QSignalSpy ready(m_viewer, &ExamImageViewer::imageReady);
    m_viewer->showMediaItem(still(QStringLiteral("r"), m_red));
    // No events run between the two calls, so the red result cannot have been delivered yet when
    // blue replaces it.
    m_viewer->showMediaItem(still(QStringLiteral("b"), m_blue));
    QVERIFY(waitShown(*m_viewer));
    // Blue may be shown while red is still being read. Waiting for the pool and then running
    // events gives a late red result its chance to arrive, which the counts of 1 would expose.
    ExamImageViewer::threadPool()->waitForDone();
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(ready.count(), 1);
    // Load state 2 goes with a shown picture; the failing tests below expect 3.
    QCOMPARE(m_viewer->loadState(), 2);
    QVERIFY(near(m_viewer->image().pixelColor(200, 150), Qt::blue));
    QVERIFY(near(m_viewer->canvas()->sourceImage().pixelColor(200, 150), Qt::blue));
    QCOMPARE(m_viewer->infoLabel()->isVisible(), true);
    QVERIFY(m_viewer->infoLabel()->text().startsWith(QStringLiteral("Examine on: 2026-03-01")));
}

void TestExamImageViewer::emptyPathFailsBeforeReturning()
{
    QSignalSpy finished(m_viewer, &ExamImageViewer::imageLoadFinished);
    m_viewer->showImageFile(QString(), QString());
    // Checked without running events: the failure has to be signalled inside the call, and no
    // worker may have been started for it.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(m_viewer->loadState(), 3);
    QCOMPARE(ExamImageViewer::threadPool()->activeThreadCount(), 0);
}

void TestExamImageViewer::unreadableFileFails()
{
    QSignalSpy finished(m_viewer, &ExamImageViewer::imageLoadFinished);
    m_viewer->showMediaItem(still(QStringLiteral("x"), m_dir.filePath(QStringLiteral("missing.jpg"))));
    // Unlike the empty path, a missing file is noticed by the reader, so this failure is waited
    // for.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(m_viewer->loadState(), 3);
    QVERIFY(m_viewer->canvas()->isHidden());
}

void TestExamImageViewer::hiddenViewerDrawsWhenShown()
{
    ExamImageViewer viewer;
    viewer.resize(640, 480);
    QSignalSpy finished(&viewer, &ExamImageViewer::imageLoadFinished);
    QSignalSpy ready(&viewer, &ExamImageViewer::imageReady);
    viewer.showMediaItem(still(QStringLiteral("r"), m_red));
    // Loading finishes although the viewer was never shown, but drawing is put off: imageReady
    // stays silent and the canvas has no source picture.
    QTRY_COMPARE(finished.count(), 1);
    QTest::qWait(100);
    QCOMPARE(ready.count(), 0);
    QVERIFY(viewer.canvas()->sourceImage().isNull());
    viewer.show();
    // Showing the viewer is enough to draw the picture already loaded; no second showMediaItem()
    // is needed.
    QTRY_COMPARE(ready.count(), 1);
    QVERIFY(viewer.canvas()->isVisible());
    QVERIFY(near(viewer.canvas()->sourceImage().pixelColor(10, 10), Qt::red));
}

void TestExamImageViewer::editedImageTargets()
{
    const QString source = writeJpeg(m_dir.filePath(QStringLiteral("cap/0412.jpg")), Qt::green);
    m_viewer->showMediaItem(still(QStringLiteral("g"), source));
    QVERIFY(waitShown(*m_viewer));
    const QString beside = m_viewer->saveEditedImage();
    // The edited copy gets an E before the suffix, 0412.jpg becoming 0412E.jpg, so the captured
    // file keeps its content.
    QCOMPARE(beside, m_dir.filePath(QStringLiteral("cap/0412E.jpg")));
    // The format comes from the file's data, not just its suffix.
    QCOMPARE(QImageReader(beside).format(), QByteArray("jpeg"));
    const QString copyDir = m_dir.filePath(QStringLiteral("out"));
    // Makes sure that the save below has to create the folder itself.
    QVERIFY(!QDir(copyDir).exists());
    const QString copy = m_viewer->saveEditedImage(true, copyDir);
    QCOMPARE(copy, m_dir.filePath(QStringLiteral("out/0412E.jpg")));
    QVERIFY(QFileInfo::exists(copy));
    QVERIFY(near(QImage(copy).pixelColor(5, 5), Qt::green));
}

void TestExamImageViewer::editedImageAsyncAndPlainFileInPlace()
{
    const QString plain = writeJpeg(m_dir.filePath(QStringLiteral("plain/photo.jpg")), Qt::yellow);
    m_viewer->showImageFile(plain, QString());
    QVERIFY(waitShown(*m_viewer));
    // This start value differs from a path and from the empty string that reports failure, so a
    // callback that never ran is noticed.
    QString written = QStringLiteral("unset");
    m_viewer->saveEditedImageAsync(false, QString(), [&written](const QString& path) { written = path; });
    QTRY_COMPARE(written, plain);
    // Saved in place as PNG data, whatever the name says.
    QCOMPARE(QImageReader(plain).format(), QByteArray("png"));

    m_viewer->clear();
    written = QStringLiteral("unset");
    m_viewer->saveEditedImageAsync(true, QString(), [&written](const QString& path) { written = path; });
    // With the picture cleared there is nothing to save, and the callback must report that before
    // the call returns, hence no waiting.
    QCOMPARE(written, QString());
}

// The rows sit on both sides of each limit: -1 and 5 are refused, 0 and 4 are accepted.
void TestExamImageViewer::resultFilesNeedAGradeFrom0To4_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<bool>("writes");
    QTest::newRow("none") << -1 << false;
    QTest::newRow("0") << 0 << true;
    QTest::newRow("4") << 4 << true;
    QTest::newRow("5") << 5 << false;
}

void TestExamImageViewer::resultFilesNeedAGradeFrom0To4()
{
    QFETCH(int, grade);
    QFETCH(bool, writes);
    CommonExamListMediaItem item = still(QStringLiteral("m"), m_red);
    item.captureKind = QStringLiteral("meibo");
    m_viewer->showMediaItem(item);
    QVERIFY(waitShown(*m_viewer));
    m_viewer->setGrade(grade);
    // Each row has its own folder, so the file count below is not mixed up with other rows. Adding
    // 1 keeps the minus sign out of the name: grade -1 gives results-0, grade 4 gives results-5.
    const QString folder = m_dir.filePath(QStringLiteral("results-%1").arg(grade + 1));

    // Three routes write into the same folder: saving at once, saving in the background and
    // rendering from a file without the shown picture. The grade limits must hold for all of them.
    const QString direct = m_viewer->saveMeiboResultImage(folder);
    QString async = QStringLiteral("unset");
    bool asyncDone = false;
    m_viewer->saveMeiboResultImageAsync(folder, [&](const MeiboResultImageFiles& files) {
        async = files.resultImagePath;
        asyncDone = true;
    });
    QString rendered = QStringLiteral("unset");
    bool renderDone = false;
    m_viewer->renderMeiboResultFromFile(m_red, folder, [&](const QString& path) {
        rendered = path;
        renderDone = true;
    });
    // Flags are awaited rather than paths, because a refused grade must still run both callbacks,
    // with an empty path. Both lambdas write to locals of this function.
    QTRY_VERIFY(asyncDone && renderDone);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    if (!writes) {
        QVERIFY(direct.isEmpty() && async.isEmpty() && rendered.isEmpty());
        QVERIFY(files.isEmpty());
        return;
    }
    // One file per route: a count below 3 would mean that one save overwrote another.
    QCOMPARE(files.size(), 3);
    for (const QString& path : {direct, async, rendered}) {
        QVERIFY(QFileInfo::exists(path));
        QVERIFY2(QFileInfo(path).fileName().startsWith(QStringLiteral("meibo-")), qPrintable(path));
        QVERIFY(path.endsWith(QStringLiteral("-result.jpg")));
    }
}

void TestExamImageViewer::overlayTexts_data()
{
    QTest::addColumn<bool>("analyzing");
    QTest::addColumn<int>("dropout");
    QTest::addColumn<int>("grade");
    QTest::addColumn<bool>("low");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QString>("lacks");
    // Each row names a text that must appear and one that must not. Analysing hides the grade
    // although 35 and 2 are set; low confidence hides the 35%; a dropout of -1 gives N/A even with
    // a grade; a grade of -1 gives Not selected.
    QTest::newRow("analysing") << true << 35 << 2 << false << "Analyzing..." << "Grade";
    QTest::newRow("low confidence") << false << 35 << 2 << true << "N/A" << "35%";
    QTest::newRow("no dropout") << false << -1 << 2 << false << "N/A" << "Not selected";
    QTest::newRow("no grade") << false << 35 << -1 << false << "Not selected" << "N/A";
    QTest::newRow("a result") << false << 35 << 2 << false << "35%" << "Not selected";
}

void TestExamImageViewer::overlayTexts()
{
    QFETCH(bool, analyzing);
    QFETCH(int, dropout);
    QFETCH(int, grade);
    QFETCH(bool, low);
    QFETCH(QString, shows);
    QFETCH(QString, lacks);
    CommonExamListMediaItem item = still(QStringLiteral("m"), m_red);
    item.captureKind = QStringLiteral("meibo");
    m_viewer->showMediaItem(item);
    QVERIFY(waitShown(*m_viewer));
    // The result is set before the analysing flag, so the first row tests a label that has a
    // complete result to hold back.
    m_viewer->setAnalysisResult(dropout, grade, low);
    m_viewer->setAnalyzing(analyzing);
    QVERIFY(m_viewer->overlayLabel()->isVisible());
    const QString html = m_viewer->overlayLabel()->text();
    QVERIFY2(html.contains(shows), qPrintable(html));
    QVERIFY2(!html.contains(lacks), qPrintable(html));
    QCOMPARE(m_viewer->overlayLabel()->pos(), QPoint(20, 56));
    const MediaPresentationState state = m_viewer->presentationState();
    QVERIFY(state.overlayVisible);
    // The snapshot has to carry the very text of the label, because a mirror gets its content from
    // there.
    QCOMPARE(state.overlayHtml, html);
}

void TestExamImageViewer::overlayOnlyForMeibography()
{
    m_viewer->showMediaItem(still(QStringLiteral("r"), m_red));
    QVERIFY(waitShown(*m_viewer));
    m_viewer->setOverlayEnabled(true);
    m_viewer->setAnalysisResult(35, 2, false);
    // The overlay is enabled and has a valid result, yet stays hidden because this item has no
    // captureKind.
    QVERIFY(m_viewer->overlayLabel()->isHidden());
    CommonExamListMediaItem result = still(QStringLiteral("res"), m_red);
    result.captureKind = QStringLiteral("meibo");
    // The kind is right this time, but the picture is itself a rendered result, and the overlay is
    // not laid over it.
    result.isMeiboResult = true;
    result.resultRenderVersion = 1;
    m_viewer->showMediaItem(result);
    QVERIFY(waitShown(*m_viewer));
    QVERIFY(m_viewer->overlayLabel()->isHidden());
}

void TestExamImageViewer::mirrorFollowsSnapshots()
{
    m_viewer->showMediaItem(still(QStringLiteral("b"), m_blue));
    QVERIFY(waitShown(*m_viewer));
    MediaPresentationState state = m_viewer->presentationState();
    // The key of a snapshot is the itemId of the shown item.
    QCOMPARE(state.key, QStringLiteral("b"));
    QCOMPARE(state.loadState, 2);
    QVERIFY(state.infoVisible);

    ExamImageViewer mirror;
    mirror.resize(400, 300);
    // Must come before applyPresentationState(), which does nothing outside mirror mode, as the
    // end of this test shows.
    mirror.setMirrorMode(true);
    mirror.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mirror));
    QSignalSpy ready(&mirror, &ExamImageViewer::imageReady);
    mirror.applyPresentationState(state);
    QTRY_COMPARE(ready.count(), 1);
    // Equal cache keys mean that both images share the same pixel data, so the mirror took the
    // picture from the snapshot instead of reading the file again.
    QCOMPARE(mirror.image().cacheKey(), state.image.cacheKey());
    QCOMPARE(mirror.infoLabel()->text(), state.infoText);
    QVERIFY(mirror.placeholder()->isHidden());

    // New annotations alone: no reload of the picture.
    AnnotationData mark;
    mark.tool = DrawingTool::Rectangle;
    mark.points = {QPointF(0.1, 0.1), QPointF(0.4, 0.4)};
    mark.color = Qt::red;
    mark.penWidth = 0.005;
    state.annotations = {mark};
    // The revision is raised together with the list, while the picture and its key stay as they
    // were.
    ++state.annotationRevision;
    mirror.applyPresentationState(state);
    QCOMPARE(mirror.canvas()->annotations().size(), 1);
    // Leaves time for an unwanted reload to show up as a second imageReady.
    QTest::qWait(100);
    QCOMPARE(ready.count(), 1);

    // A zoom below 1 is kept as 1.
    mirror.setZoomScaleAt(0.5, QPointF(0.5, 0.5), QPointF(0.5, 0.5));
    QCOMPARE(mirror.mirrorScale(), 1.0);

    // The snapshot still holds the valid blue picture, so it is the load state alone that brings
    // up the placeholder.
    state.loadState = 3;
    mirror.applyPresentationState(state);
    QVERIFY(mirror.placeholder()->isVisible());
    QCOMPARE(mirror.placeholder()->text(), QStringLiteral("Preview unavailable"));

    // Outside mirror mode a snapshot is ignored.
    m_viewer->applyPresentationState(state);
    // The snapshot given to the normal viewer says 3, so a state of 2 proves that it was not
    // applied.
    QCOMPARE(m_viewer->loadState(), 2);
}

TESSARA_TEST_MAIN(TestExamImageViewer)
#include "test_exam_image_viewer.moc"
