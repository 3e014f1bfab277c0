// The compare grid with real stills (read through the capture module's
// reader) and a real clip: cell placement, the active cell, in-place label
// updates, presses, synchronised zoom, the coalesced change reports and the
// mirror's rebuild from a presentation record.

#include "exam_views/ExamCompareViewer.h"

#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamVideoViewer.h"
#include "imaging/GraphicsImageCanvas.h"
#include "imaging/GraphicsImageScene.h"
#include "modules/capture/ExamViewerDecoration.h"
#include "support/TestMain.h"

#include "TestClips.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

// A video differs from a still in three fields: isVideo is set, and captureKind and eyelid stay
// null strings. Tests that relabel rely on the starting values "OD" and "U", so a change to "OS"
// or "L" is a real one.
CommonExamListMediaItem mediaItem(const QString& id, const QString& path, bool video = false)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.localPath = path;
    item.isVideo = video;
    item.oculus = QStringLiteral("OD");
    item.captureKind = video ? QString() : QStringLiteral("meibo");
    item.eyelid = video ? QString() : QStringLiteral("U");
    item.sourceType = QStringLiteral("camera");
    return item;
}

// Returns the column as x and the row as y, so QPoint(0, 1) means first column, second row. A cell
// that is not in the grid has index -1. getItemPosition then leaves the outputs alone, and the
// result is (-1, -1), which matches no expected position.
QPoint cellPosition(ExamCompareViewer& viewer, ExamCompareCell* cell)
{
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    viewer.grid()->getItemPosition(viewer.grid()->indexOf(cell), &row, &column, &rowSpan, &columnSpan);
    return QPoint(column, row);
}

// A cell without an image is skipped and an empty list gives true, so tests that care how many
// cells there are check the size separately. Meant for polling with QTRY_VERIFY, because the
// stills load after setMediaItems has returned.
bool allShown(const QList<ExamCompareCell*>& cells)
{
    for (ExamCompareCell* cell : cells) {
        if (cell->hasImage() && !cell->imageViewer()->imageShown())
            return false;
    }
    return true;
}

}  // namespace

// Qt Test calls init and cleanup around every test function, so each one starts with a fresh
// viewer in its default layout. The stills and the clip are written once and shared, so a test
// must not alter them on disk.
class TestExamCompareViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void twoByTwoWithThreeItems();
    void oneByOneShowsTwo();
    void sameLayoutDoesNotRebuild();
    void eyelidOnlyChangeRelabels();
    void onePressGivesOneActivation();
    void synchronisedZoomFollowsTheActiveStill();
    void sceneChangesWithin33msGiveOneReport();
    void activeCellLabelsFollowCapabilities();
    void mirrorRebuildsFromThePresentation();
    void selectCellByItemId();

private:
    QList<CommonExamListMediaItem> stills(int n) const;
    QTemporaryDir m_dir;
    QStringList m_stills;
    QString m_clip;
    // Has no parent and is owned by the fixture: created in init, deleted in cleanup. Cells
    // fetched from it are dead once the test function has ended.
    ExamCompareViewer* m_viewer = nullptr;
};

void TestExamCompareViewer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Done before init creates the first viewer, because the stills are read through what is
    // registered here.
    registerExamViewerServices();
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < colours.size(); ++i) {
        // Four stills are written since that is the largest count asked of stills(). Raising a
        // test's count above 4 needs another colour here.
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(colours.at(i));
        const QString path = m_dir.filePath(QStringLiteral("still%1.jpg").arg(i));
        QVERIFY(image.save(path, "JPG"));
        m_stills.append(path);
    }
    m_clip = m_dir.filePath(QStringLiteral("clip.mp4"));
    QString error;
    QVERIFY2(mediatest::writeClip(m_clip, mediatest::ClipFormat(), &error), qPrintable(error));
}

void TestExamCompareViewer::init()
{
    m_viewer = new ExamCompareViewer;
    m_viewer->resize(1000, 700);
    m_viewer->show();
    // Waits for a real window with a laid-out size, since tests press at fixed points inside the
    // cells and compare view centres.
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer));
}

void TestExamCompareViewer::cleanup()
{
    delete m_viewer;
    m_viewer = nullptr;
    // Runs after the viewer is gone, so loads started by one test finish here and do not run on
    // into the next one.
    ExamImageViewer::threadPool()->waitForDone();
    GraphicsImageCanvas::waitForImageLoads(5000);
}

// Ids follow the index: stills(3) gives "s0", "s1" and "s2", the names the tests look up. n must
// not exceed the four files written in initTestCase, as at() asserts on an index out of range.
QList<CommonExamListMediaItem> TestExamCompareViewer::stills(int n) const
{
    QList<CommonExamListMediaItem> items;
    for (int i = 0; i < n; ++i)
        items.append(mediaItem(QStringLiteral("s%1").arg(i), m_stills.at(i)));
    return items;
}

void TestExamCompareViewer::twoByTwoWithThreeItems()
{
    QSignalSpy rebuilt(m_viewer, &ExamCompareViewer::cellsRebuilt);
    QSignalSpy current(m_viewer, &ExamCompareViewer::currentCellChanged);
    m_viewer->setLayoutMode(TwoByTwo);
    // Drops whatever the layout switch reported, so the count below belongs to setMediaItems
    // alone. The other spy is not cleared: neither the switch nor the filling may report a current
    // cell.
    rebuilt.clear();
    m_viewer->setMediaItems(stills(3));
    QCOMPARE(rebuilt.count(), 1);
    const QList<ExamCompareCell*> cells = m_viewer->cells();
    QCOMPARE(cells.size(), 3);
    // Cells fill row by row. With two columns, index 2 lands in column 2 % 2 = 0 and row 2 / 2 =
    // 1, which cellPosition gives as (0, 1).
    QCOMPARE(cellPosition(*m_viewer, cells.at(0)), QPoint(0, 0));
    QCOMPARE(cellPosition(*m_viewer, cells.at(1)), QPoint(1, 0));
    QCOMPARE(cellPosition(*m_viewer, cells.at(2)), QPoint(0, 1));
    QCOMPARE(m_viewer->activeCell(), cells.at(0));
    QVERIFY(cells.at(0)->isChecked());
    QVERIFY(!cells.at(1)->isChecked());
    // Making the first cell active is part of filling the grid and is not reported as a change of
    // the current cell.
    QCOMPARE(current.count(), 0);
    // The loads are staggered: the first goes on the next pass, the last
    // later.
    QVERIFY(!cells.at(2)->isLoaded());
    QTRY_VERIFY(cells.at(2)->isLoaded());
    QTRY_VERIFY(allShown(cells));
}

void TestExamCompareViewer::oneByOneShowsTwo()
{
    // No layout is set here, so this runs in the default one, which has room for two cells side by
    // side. The items beyond them get no cell but stay in mediaItems().
    m_viewer->setMediaItems(stills(4));
    QCOMPARE(m_viewer->cells().size(), 2);
    QCOMPARE(cellPosition(*m_viewer, m_viewer->cells().at(1)), QPoint(1, 0));
    QCOMPARE(m_viewer->mediaItems().size(), 4);
}

void TestExamCompareViewer::sameLayoutDoesNotRebuild()
{
    m_viewer->setMediaItems(stills(2));
    QSignalSpy rebuilt(m_viewer, &ExamCompareViewer::cellsRebuilt);
    // A fresh viewer is already in OneByOne, so this call changes nothing and must keep the cells.
    // The switch to TwoByTwo rebuilds even though both items fit either layout.
    m_viewer->setLayoutMode(OneByOne);
    QCOMPARE(rebuilt.count(), 0);
    m_viewer->setLayoutMode(TwoByTwo);
    QCOMPARE(rebuilt.count(), 1);
}

void TestExamCompareViewer::eyelidOnlyChangeRelabels()
{
    QList<CommonExamListMediaItem> items = stills(2);
    m_viewer->setMediaItems(items);
    // Kept to compare by pointer: equal lists mean the same cell objects survived the relabelling.
    // They are not used after the rebuild at the end, which may replace them.
    const QList<ExamCompareCell*> before = m_viewer->cells();
    QSignalSpy rebuilt(m_viewer, &ExamCompareViewer::cellsRebuilt);
    items[1].eyelid = QStringLiteral("L");
    m_viewer->setMediaItems(items);
    QCOMPARE(rebuilt.count(), 0);
    QCOMPARE(m_viewer->cells(), before);
    QCOMPARE(before.at(1)->mediaItem().eyelid, QStringLiteral("L"));
    QCOMPARE(before.at(1)->presentationState().eyelidText, QStringLiteral("L"));
    // Any other field rebuilds.
    items[1].displayName = QStringLiteral("renamed");
    m_viewer->setMediaItems(items);
    QCOMPARE(rebuilt.count(), 1);
}

void TestExamCompareViewer::onePressGivesOneActivation()
{
    m_viewer->setMediaItems(stills(2));
    QTRY_VERIFY(allShown(m_viewer->cells()));
    ExamCompareCell* second = m_viewer->cells().at(1);
    QSignalSpy activated(second, &ExamCompareCell::activated);
    QSignalSpy current(m_viewer, &ExamCompareViewer::currentCellChanged);
    // The press goes to the canvas viewport, the innermost widget, and not to the cell. It has to
    // reach the cell from there and count once, not once per widget on the way.
    QWidget* target = second->imageViewer()->canvas()->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.first().first().value<CommonExamListMediaItem>().itemId, QStringLiteral("s1"));
    QVERIFY(second->isChecked());
    QVERIFY(!m_viewer->cells().at(0)->isChecked());
    // On the cell's border, while it is already the active one: nothing.
    QTest::qWait(20);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(activated.count(), 1);
    // A right press activates nothing.
    QTest::mouseClick(m_viewer->cells().at(0)->imageViewer()->canvas()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    QCOMPARE(current.count(), 1);
}

void TestExamCompareViewer::synchronisedZoomFollowsTheActiveStill()
{
    m_viewer->setMediaItems(stills(2));
    QTRY_VERIFY(allShown(m_viewer->cells()));
    ExamImageViewer* active = m_viewer->cells().at(0)->imageViewer();
    ExamImageViewer* other = m_viewer->cells().at(1)->imageViewer();
    // Without sync only the zoomed still changes.
    active->setZoomScaleAt(2.0, QPointF(0.5, 0.5), QPointF(0.5, 0.5));
    QCOMPARE(other->zoomScale(), 1.0);
    // Turning sync on brings the others to the active zoom.
    m_viewer->setSyncViews(true);
    QVERIFY(qFuzzyCompare(other->zoomScale(), 2.0));
    // Anchoring on the bottom right corner moves the view off the middle as well as zooming, so
    // both scale and position have to follow.
    active->setZoomScaleAt(2.5, QPointF(1.0, 1.0), QPointF(1.0, 1.0));
    QVERIFY(qFuzzyCompare(active->zoomScale(), 2.5));
    QVERIFY(qFuzzyCompare(other->zoomScale(), 2.5));
    const QPointF a = active->viewCentre();
    const QPointF b = other->viewCentre();
    // Checked before the two centres are compared: if nothing had moved, both would sit in the
    // middle and agree without proving anything.
    QVERIFY2(a.x() > 0.6 && a.y() > 0.6, qPrintable(QStringLiteral("%1 %2").arg(a.x()).arg(a.y())));
    QVERIFY(qAbs(a.x() - b.x()) < 0.02 && qAbs(a.y() - b.y()) < 0.02);
    // A non-active still zooms alone.
    other->setZoomScaleAt(3.0, QPointF(0.0, 0.0), QPointF(0.0, 0.0));
    QVERIFY(qFuzzyCompare(active->zoomScale(), 2.5));
}

void TestExamCompareViewer::sceneChangesWithin33msGiveOneReport()
{
    m_viewer->setMediaItems(stills(2));
    QTRY_VERIFY(allShown(m_viewer->cells()));
    // Lets reports caused by loading the stills run out before the spy is attached, so they are
    // not counted as annotation changes.
    QTest::qWait(150);
    QSignalSpy annotations(m_viewer, &ExamCompareViewer::imageAnnotationsChanged);
    GraphicsImageScene* scene = m_viewer->cells().at(1)->imageViewer()->scene();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i) {
        scene->addRect(QRectF(10 * i, 10, 5, 5));
        // QGraphicsScene collects its changes and signals them from the event loop. Processing
        // events after each rectangle gives the viewer three separate changes to merge, where one
        // pass at the end could give it a single one.
        QCoreApplication::processEvents();
    }
    const qint64 spent = clock.elapsed();
    QTRY_COMPARE(annotations.count(), 1);
    QTest::qWait(150);
    // One report per 33 ms window: one, unless the machine was too slow to
    // make the three changes inside a single window.
    QVERIFY(annotations.count() <= 1 + int(spent / ExamCompareViewer::flushIntervalMs));
    QCOMPARE(annotations.first().first().toString(), QStringLiteral("s1"));
}

void TestExamCompareViewer::activeCellLabelsFollowCapabilities()
{
    QList<CommonExamListMediaItem> items = stills(1);
    items.append(mediaItem(QStringLiteral("v"), m_clip, true));
    m_viewer->setMediaItems(items);
    QSignalSpy metadata(m_viewer, &ExamCompareViewer::previewMetadataChanged);
    // Two labels change in one call and give one report. The first cell, a still, is active here
    // because nothing else has been selected.
    m_viewer->setActiveCellLabels(QStringLiteral("OS"), QStringLiteral("L"));
    QCOMPARE(metadata.count(), 1);
    QCOMPARE(m_viewer->activeMediaItem().oculus, QStringLiteral("OS"));
    QCOMPARE(m_viewer->activeMediaItem().eyelid, QStringLiteral("L"));
    m_viewer->setActiveCellLabels(QStringLiteral("OS"), QStringLiteral("L"));
    QCOMPARE(metadata.count(), 1);
    QVERIFY(m_viewer->selectCellByItemId(QStringLiteral("v"), false));
    // No eyelid for a video: only the eye side changes.
    m_viewer->setActiveCellLabels(QStringLiteral("OS"), QStringLiteral("U"));
    QCOMPARE(metadata.count(), 2);
    // The "U" passed for the video is dropped and its eyelid stays empty, while the eye side going
    // from "OD" to "OS" still gives the second report.
    QCOMPARE(m_viewer->activeMediaItem().eyelid, QString());
}

void TestExamCompareViewer::mirrorRebuildsFromThePresentation()
{
    m_viewer->setLayoutMode(TwoByTwo);
    m_viewer->setMediaItems(stills(3));
    QTRY_VERIFY(allShown(m_viewer->cells()));
    QVERIFY(m_viewer->selectCellByItemId(QStringLiteral("s1"), false));
    PatientScreenPresentation record = m_viewer->presentation();
    QCOMPARE(record.mode, 3);
    QCOMPARE(record.compareLayout, 2);
    QCOMPARE(record.compareStates.size(), 3);
    QCOMPARE(record.compareActiveKey, QStringLiteral("s1"));

    ExamCompareViewer mirror;
    // Has to come before applyPresentation, which ignores the record outside mirror mode. The
    // mirror is never given media items, so its cells come from the record alone.
    mirror.setMirrorMode(true);
    mirror.resize(800, 600);
    mirror.show();
    QSignalSpy rebuilt(&mirror, &ExamCompareViewer::cellsRebuilt);
    mirror.applyPresentation(record);
    QCOMPARE(mirror.cells().size(), 3);
    QCOMPARE(mirror.layoutMode(), TwoByTwo);
    QCOMPARE(mirror.activeCell(), mirror.cells().at(1));
    QCOMPARE(cellPosition(mirror, mirror.cells().at(2)), QPoint(0, 1));
    QTRY_VERIFY(allShown(mirror.cells()));
    // The same keys again reuse every cell.
    const QList<ExamCompareCell*> cells = mirror.cells();
    // Only the active key changes, so the same cell pointers must come back with the third one
    // active.
    record.compareActiveKey = QStringLiteral("s2");
    mirror.applyPresentation(record);
    QCOMPARE(mirror.cells(), cells);
    QCOMPARE(mirror.activeCell(), cells.at(2));
    // Checked without waiting: a reused cell still shows its image, whereas a new one would have
    // to load it first.
    QVERIFY(cells.at(1)->imageViewer()->imageShown());
    // The spy was attached before the first record, so building the mirror's cells does not emit
    // cellsRebuilt either.
    QCOMPARE(rebuilt.count(), 0);
    // Outside mirror mode the record is ignored.
    m_viewer->applyPresentation(PatientScreenPresentation());
    QCOMPARE(m_viewer->cells().size(), 3);
}

void TestExamCompareViewer::selectCellByItemId()
{
    m_viewer->setMediaItems(stills(2));
    QSignalSpy current(m_viewer, &ExamCompareViewer::currentCellChanged);
    QVERIFY(!m_viewer->selectCellByItemId(QString(), true));
    QVERIFY(!m_viewer->selectCellByItemId(QStringLiteral("nope"), true));
    // An empty or unknown id leaves the selection where it was. The count of one at the end also
    // shows that the two refused calls reported nothing.
    QCOMPARE(m_viewer->activeCell(), m_viewer->cells().at(0));
    QVERIFY(m_viewer->selectCellByItemId(QStringLiteral("s1"), true));
    QCOMPARE(current.count(), 1);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
TESSARA_TEST_MAIN(TestExamCompareViewer)
#include "test_exam_compare_viewer.moc"
