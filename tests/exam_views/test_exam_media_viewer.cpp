// The exam media area with real stills and a real clip: the empty page, the
// page switches with the viewers they clear, the grade panel's visibility
// and placement, and covering.

#include "exam_views/ExamMediaViewer.h"

#include "exam_views/ExamCompareViewer.h"
#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamVideoViewer.h"
#include "exam_views/ExamViewerServices.h"
#include "imaging/EyelidGradePanel.h"
#include "imaging/GraphicsImageCanvas.h"
#include "modules/capture/ExamViewerDecoration.h"
#include "support/TestMain.h"

#include "TestClips.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

// The eye and the source are the same in each item; the tests vary the id, the path and the video
// flag. An empty id with a valid path is a legal input here and is what asks for the empty page.
CommonExamListMediaItem mediaItem(const QString& id, const QString& path, bool video = false)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.localPath = path;
    item.isVideo = video;
    item.oculus = QStringLiteral("OS");
    item.sourceType = QStringLiteral("camera");
    return item;
}

}  // namespace

// Qt Test runs initTestCase() once and wraps each test in init() and cleanup(), so the two media
// files are shared while each test gets a viewer of its own.
class TestExamMediaViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyIdShowsTheEmptyPageAndClearsEveryViewer();
    void videoHidesTheGradePanelStillKeepsIt();
    void gradePanelOnlyOnTheImagePage();
    void gradePanelPlacementOnA100pxPage();
    void gradeSelectionReachesTheImageViewer();
    void coveringHidesTheStack();

private:
    QTemporaryDir m_dir;
    QString m_still;
    QString m_clip;
    ExamMediaViewer* m_viewer = nullptr;
};

void TestExamMediaViewer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    registerExamViewerServices();
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    m_still = m_dir.filePath(QStringLiteral("still.jpg"));
    QVERIFY(image.save(m_still, "JPG"));
    m_clip = m_dir.filePath(QStringLiteral("clip.mp4"));
    QString error;
    QVERIFY2(mediatest::writeClip(m_clip, mediatest::ClipFormat(), &error), qPrintable(error));
}

void TestExamMediaViewer::init()
{
    // The viewer has to be shown and exposed before a test starts: isVisible() is true only when
    // every ancestor is visible too, so the checks on panel, label and stack would fail in a
    // hidden window.
    m_viewer = new ExamMediaViewer;
    m_viewer->resize(900, 600);
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer));
}

void TestExamMediaViewer::cleanup()
{
    // The viewer goes first, then the image work it may have started is waited for, so that no
    // background load of one test runs on into the next. This also runs after a failed test.
    delete m_viewer;
    m_viewer = nullptr;
    ExamImageViewer::threadPool()->waitForDone();
    GraphicsImageCanvas::waitForImageLoads(5000);
}

void TestExamMediaViewer::emptyIdShowsTheEmptyPageAndClearsEveryViewer()
{
    QCOMPARE(m_viewer->currentPage(), int(ExamMediaViewer::EmptyPage));
    QCOMPARE(m_viewer->emptyLabel()->text(), QStringLiteral("No images available"));
    m_viewer->showMediaItem(mediaItem(QStringLiteral("v"), m_clip, true));
    QCOMPARE(m_viewer->currentPage(), int(ExamMediaViewer::VideoPage));
    // The clip is ready, state 2, as soon as showMediaItem() returns. The still further down has
    // to be polled for the same state.
    QCOMPARE(m_viewer->videoViewer()->loadState(), 2);
    m_viewer->videoViewer()->play();
    QVERIFY(m_viewer->videoViewer()->isPlaying());
    // The path is valid and only the id is empty, so this shows that the id decides. The playing
    // clip must be stopped and unloaded, not merely hidden behind the empty page.
    m_viewer->showMediaItem(mediaItem(QString(), m_still));
    QCOMPARE(m_viewer->currentPage(), int(ExamMediaViewer::EmptyPage));
    QVERIFY(m_viewer->emptyLabel()->isVisible());
    QCOMPARE(m_viewer->videoViewer()->loadState(), 0);
    QVERIFY(!m_viewer->videoViewer()->isPlaying());

    m_viewer->showCompare({mediaItem(QStringLiteral("a"), m_still), mediaItem(QStringLiteral("b"), m_still)}, OneByOne);
    QCOMPARE(m_viewer->currentPage(), int(ExamMediaViewer::ComparePage));
    QCOMPARE(m_viewer->compareViewer()->cells().size(), 2);
    m_viewer->showMediaItem(mediaItem(QStringLiteral("s"), m_still));
    // Leaving the compare page drops its two cells at once, without waiting for the still to load.
    QCOMPARE(m_viewer->compareViewer()->cells().size(), 0);
    // The load must be complete before showEmpty(), otherwise the 0 below would not prove that a
    // loaded image was released.
    QTRY_COMPARE(m_viewer->imageViewer()->loadState(), 2);
    m_viewer->showEmpty();
    QCOMPARE(m_viewer->imageViewer()->loadState(), 0);
    QVERIFY(m_viewer->imageViewer()->mediaItem().itemId.isEmpty());
}

void TestExamMediaViewer::videoHidesTheGradePanelStillKeepsIt()
{
    m_viewer->showMediaItem(mediaItem(QStringLiteral("s1"), m_still));
    m_viewer->setGradePanelVisible(true);
    QVERIFY(m_viewer->gradePanel()->isVisible());
    m_viewer->showMediaItem(mediaItem(QStringLiteral("s2"), m_still));
    QVERIFY(m_viewer->gradePanel()->isVisible());
    m_viewer->showMediaItem(mediaItem(QStringLiteral("v"), m_clip, true));
    // Switching to the video hides the panel without a call to setGradePanelVisible(), and also
    // unloads the still.
    QVERIFY(!m_viewer->gradePanel()->isVisible());
    QCOMPARE(m_viewer->imageViewer()->loadState(), 0);
    // From the video back to a still: the video is stopped and cleared.
    m_viewer->videoViewer()->play();
    m_viewer->showMediaItem(mediaItem(QStringLiteral("s3"), m_still));
    QVERIFY(!m_viewer->videoViewer()->isPlaying());
    QCOMPARE(m_viewer->videoViewer()->loadState(), 0);
    // The panel does not come back by itself: the request made for s1 ended with the video, so a
    // caller has to ask again after returning to a still.
    QVERIFY(!m_viewer->gradePanel()->isVisible());
}

void TestExamMediaViewer::gradePanelOnlyOnTheImagePage()
{
    m_viewer->showMediaItem(mediaItem(QStringLiteral("v"), m_clip, true));
    // The request is made while the page is already showing a video, and it has no effect. The
    // compare page below turns it down in the same way.
    m_viewer->setGradePanelVisible(true);
    QVERIFY(!m_viewer->gradePanel()->isVisible());
    m_viewer->showCompare({mediaItem(QStringLiteral("a"), m_still), mediaItem(QStringLiteral("b"), m_still)}, TwoByTwo);
    m_viewer->setGradePanelVisible(true);
    QVERIFY(!m_viewer->gradePanel()->isVisible());
}

void TestExamMediaViewer::gradePanelPlacementOnA100pxPage()
{
    m_viewer->resize(600, 100);
    m_viewer->showMediaItem(mediaItem(QStringLiteral("s"), m_still));
    // The panel is placed from the page's height, so the layout must have settled before the exact
    // rectangles are compared.
    QTRY_COMPARE(m_viewer->imagePage()->height(), 100);
    EyelidGradePanel* panel = m_viewer->gradePanel();
    m_viewer->setGradePanelVisible(true);
    QCOMPARE(panel->sizeHint().height(), 132);
    // The margin is 12 on each side. The panel would like 132, but the page leaves 100 - 24 = 76,
    // so the height is cut to that and the top stays at 12.
    QCOMPARE(panel->geometry(), QRect(12, 12, 600 - 24, 76));
    m_viewer->setGradePanelReadOnly(true);
    m_viewer->setGradeCardsExpanded(false);
    QVERIFY(panel->isCollapsed());
    // Collapsed, the panel is 40 high and sits in the middle of this low page: (100 - 40) / 2 =
    // 30. Keeping the bottom margin would have given 48.
    QCOMPARE(panel->geometry().topLeft(), QPoint(12, 30));
    QCOMPARE(panel->geometry().height(), 40);
    // The page's own resizes place it again.
    m_viewer->setGradeCardsExpanded(true);
    m_viewer->resize(600, 300);
    QTRY_COMPARE(m_viewer->imagePage()->height(), 300);
    // With 300 - 24 = 276 available the full 132 fits, and the panel sits on the bottom margin:
    // its top is at 300 - 12 - 132 = 156.
    QCOMPARE(panel->geometry(), QRect(12, 300 - 12 - 132, 600 - 24, 132));
}

void TestExamMediaViewer::gradeSelectionReachesTheImageViewer()
{
    m_viewer->showMediaItem(mediaItem(QStringLiteral("s"), m_still));
    QSignalSpy selected(m_viewer, &ExamMediaViewer::gradeSelected);
    // Emitting the panel's own signal stands in for a click. The viewer must pass it on exactly
    // once and also store the grade in the image viewer.
    emit m_viewer->gradePanel()->gradeSelected(3);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(m_viewer->imageViewer()->grade(), 3);
    // The other direction: a grade set from outside reaches both the image viewer and the panel,
    // and -1 leaves no grade selected.
    m_viewer->setGrade(-1);
    QCOMPARE(m_viewer->imageViewer()->grade(), -1);
    QCOMPARE(m_viewer->gradePanel()->selectedGrade(), -1);
}

void TestExamMediaViewer::coveringHidesTheStack()
{
    m_viewer->showMediaItem(mediaItem(QStringLiteral("s"), m_still));
    QWidget* labels = m_viewer->decoration()->widget();
    QVERIFY(labels);
    m_viewer->setCovered(true);
    QVERIFY(!m_viewer->stack()->isVisible());
    m_viewer->setCovered(false);
    QVERIFY(m_viewer->stack()->isVisible());
    // Covering hides the stack but leaves its page alone, so uncovering returns to the still.
    QCOMPARE(m_viewer->currentPage(), int(ExamMediaViewer::ImagePage));
}

TESSARA_TEST_MAIN(TestExamMediaViewer)
#include "test_exam_media_viewer.moc"
