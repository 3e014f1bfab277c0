// The annotation canvas offscreen: records to and from items, undo and redo
// with item ownership, wheel zoom, loading off the GUI thread, text editing,
// and the annotated render at the source resolution.
#include "CanvasFixture.h"

#include "imaging/DegreeItem.h"
#include "imaging/EraserItem.h"
#include "imaging/PointItem.h"
#include "imaging/ShapeItems.h"
#include "imaging/TextItem.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QFile>
#include <QGraphicsPixmapItem>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cmath>
#include <limits>

using imaging_test::CanvasHost;

namespace {

// Compares each axis on its own and includes the limit itself, so with a tolerance of 0.01 a point
// may be off by nearly that much in x and in y together. The tight default suits coordinates that
// only went through double arithmetic; where scroll bars round to whole pixels the callers pass a
// wider one.
bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// One wheel step at a viewport point; returns whether it was accepted.
bool wheel(GraphicsImageCanvas* canvas, const QPoint& at, int delta, bool acceptedBefore = false)
{
    // The step is given as an angle delta with an empty pixel delta, 120 being one notch.
    // sendEvent delivers it before returning, so the callers can read the zoom on the next line.
    QWheelEvent event(QPointF(at), QPointF(canvas->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The caller chooses the flag the event starts with. The view-only test starts from accepted
    // and expects a refusal, and the reverse case starts from refused, so neither result can be
    // just the starting value.
    event.setAccepted(acceptedBefore);
    QCoreApplication::sendEvent(canvas->viewport(), &event);
    return event.isAccepted();
}

void typeText(GraphicsImageCanvas* canvas, const QString& text)
{
    QTest::keyClicks(canvas, text);
}

// Builds a record as the canvas stores it: points as fractions of the scene, pen width as a
// fraction of the scene's width. The default stands for 3 units on a canvas 400 wide. Text, font
// size and point size keep their defaults and must be set by the test that needs them.
AnnotationData record(int tool, QList<QPointF> points, double penWidth = 3.0 / 400)
{
    AnnotationData r;
    r.tool = tool;
    r.points = std::move(points);
    r.color = Qt::red;
    r.penWidth = penWidth;
    return r;
}

}  // namespace

// Each test row gets its own canvas of 400 by 300 with a picture of the same size, so one scene
// unit is one source pixel and expected fractions can be written as x / 400 and y / 300. Tests
// about other sizes build a further CanvasHost or load another picture.
class TestAnnotationCanvas : public QObject
{
    Q_OBJECT

    std::unique_ptr<CanvasHost> m_host;

    // Usable only between init() and cleanup(). Qt Test calls the _data slots before init(), so
    // they must not touch the host.
    CanvasHost& host() { return *m_host; }

    // Draws one of every kind on the host by mouse and keyboard.
    void drawEveryKind(CanvasHost& h)
    {
        // The order of drawing matters to the callers: recordsRedrawInPlaceOnAWiderCanvas()
        // expects the tool numbers in this order and picks the stroke, the angle and the text by
        // their index 5, 6 and 7.
        h.canvas->setPenColor(Qt::red);
        h.drawShape(DrawingTool::Arrow, QPointF(10, 20), QPointF(110, 70));
        h.drawShape(DrawingTool::Rectangle, QPointF(120, 30), QPointF(180, 90));
        h.drawShape(DrawingTool::Ellipse, QPointF(200, 40), QPointF(260, 100));
        h.drawShape(DrawingTool::Line, QPointF(20, 200), QPointF(300, 210));
        h.drawShape(DrawingTool::Measure, QPointF(30, 250), QPointF(130, 250));
        h.canvas->setDrawingTool(DrawingTool::Pencil);
        // The press point counts as part of the stroke, so two moves give the three points that
        // the tests expect.
        h.drag(QPointF(300, 20), {QPointF(310, 30), QPointF(320, 45)});
        h.canvas->setDrawingTool(DrawingTool::Angle);
        // An angle takes two gestures. The drag sets the corner at (200, 150) and the end of the
        // first arm at (260, 150); the move and click that follow set the end of the second arm at
        // (200, 110).
        h.drag(QPointF(200, 150), {QPointF(260, 150)});
        h.move(QPointF(200, 110));
        h.press(QPointF(200, 110));
        h.release(QPointF(200, 110));
        // Blue is used for the text alone, so a text record that picked up the colour of the
        // shapes would show.
        h.canvas->setPenColor(Qt::blue);
        h.canvas->setDrawingTool(DrawingTool::Text);
        h.press(QPointF(40, 120));
        h.release(QPointF(40, 120));
        typeText(h.canvas, "hi");
        // The text box is still being edited here. Changing the tool finishes it without a key
        // press that might end up in the text.
        h.canvas->setDrawingTool(DrawingTool::Move);
    }

private slots:
    // The order counts: keyboard focus takes effect only in an active window, and the text tests
    // send their keys to the canvas. The picture is loaded before any test body runs, so a test
    // starts with a background and a known scene size.
    void init()
    {
        m_host = std::make_unique<CanvasHost>(QSize(400, 300));
        m_host->parent->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host->parent.get()));
        QVERIFY(m_host->load(imaging_test::patternImage(400, 300)));
        m_host->canvas->setFocus();
    }
    // Destroying the parent widget deletes the canvas as its child, which is why CanvasHost keeps
    // only a plain pointer to it.
    void cleanup() { m_host.reset(); }

    void metaTypeIsRegisteredByName()
    {
        // A lookup by name finds a type only if it was registered under exactly this spelling.
        // Comparing it with fromType() then shows that the name leads to the same type, and the
        // QVariant round trip that the data survives being carried.
        const QMetaType byName = QMetaType::fromName("AnnotationDataList");
        QVERIFY(byName.isValid());
        QCOMPARE(byName, QMetaType::fromType<AnnotationDataList>());
        AnnotationDataList list{record(DrawingTool::Line, {QPointF(0.1, 0.2), QPointF(0.3, 0.4)})};
        const QVariant carried = QVariant::fromValue(list);
        QCOMPARE(carried.value<AnnotationDataList>().first().points, list.first().points);
    }

    void measureReadsPixelsOfTheStoredPicture_data()
    {
        // All three viewers have the 4:3 shape of the 640 by 480 picture, so the fitted picture
        // fills the viewer's whole width, which the test checks before it measures.
        QTest::addColumn<QSize>("viewer");
        QTest::newRow("smaller than the picture") << QSize(400, 300);
        QTest::newRow("larger than the picture") << QSize(1000, 750);
        QTest::newRow("as large as the picture") << QSize(640, 480);
    }

    // A quarter of a 640-pixel still is 160 pixels at any viewer size.
    void measureReadsPixelsOfTheStoredPicture()
    {
        QFETCH(QSize, viewer);
        CanvasHost h(viewer);
        QVERIFY(h.load(imaging_test::patternImage(640, 480)));
        const double width = h.canvas->sceneRect().width();
        QCOMPARE(width, double(viewer.width()));
        const double y = h.canvas->sceneRect().height() / 2;
        // The measure runs over a quarter of the scene's width. In the 400 wide viewer that is 100
        // to 200, and 100 * 640 / 400 = 160; in the 1000 wide one it is 250 to 500, and 250 * 640
        // / 1000 = 160.
        h.drawShape(DrawingTool::Measure, QPointF(width / 4, y), QPointF(width / 2, y));
        const QList<MesureItem*> lines = h.itemsOf<MesureItem>();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first()->lengthText(), QStringLiteral("160.0 px"));
    }

    void recordsRedrawInPlaceOnAWiderCanvas()
    {
        drawEveryKind(host());
        const AnnotationDataList list = host().canvas->annotations();
        QCOMPARE(list.size(), 8);
        QList<int> tools;
        for (const AnnotationData& r : list)
            tools << r.tool;
        // The tools are written as numbers because records carry the number: renumbering
        // DrawingTool would fail here, while a comparison by name would go on passing.
        QCOMPARE(tools, (QList<int>{1, 2, 3, 9, 8, 6, 7, 4}));
        const AnnotationData& arrow = list.at(0);
        // x is divided by the scene's width and y by its height, so (10, 20) becomes 0.025 and
        // about 0.067.
        QVERIFY(near(arrow.points.at(0), QPointF(10.0 / 400, 20.0 / 300)));
        QVERIFY(near(arrow.points.at(1), QPointF(110.0 / 400, 70.0 / 300)));
        QCOMPARE(arrow.color, QColor(Qt::red));
        QCOMPARE(arrow.penWidth, 3.0 / 400);
        QCOMPARE(list.at(5).pointSize, 3.0 / 400);
        QCOMPARE(list.at(5).points.size(), 3);
        QCOMPARE(list.at(6).points.size(), 3);
        const AnnotationData& text = list.at(7);
        QCOMPARE(text.text, QString("hi"));
        QCOMPARE(text.color, QColor(Qt::blue));
        // QCOMPARE allows doubles a relative slack, which is nothing at zero, so a text record has
        // to hold exactly 0 here.
        QCOMPARE(text.penWidth, 0.0);
        // The font size is relative to the scene's height, unlike the pen width and the point
        // size, which are relative to its width. Mixing up the two would give 14 / 400.
        QCOMPARE(text.fontSize, 14.0 / 300);

        CanvasHost wide(QSize(800, 600));
        // The same small picture is enlarged to fill the 800 by 600 host, so both axes grow by
        // exactly two and every expected value below is twice the drawn one.
        QVERIFY(wide.load(imaging_test::patternImage(400, 300)));
        QCOMPARE(wide.canvas->sceneRect(), QRectF(0, 0, 800, 600));
        wide.canvas->setAnnotations(list);

        // Every item at twice the coordinates with twice the pen width.
        const auto narrowShapes = host().itemsOf<DrawingItem>();
        // itemsOf() lists items in ascending stacking order. Comparing index by index therefore
        // also requires that the restored items are stacked in the order in which they were drawn.
        const auto wideShapes = wide.itemsOf<DrawingItem>();
        QCOMPARE(wideShapes.size(), narrowShapes.size());
        for (qsizetype i = 0; i < wideShapes.size(); ++i) {
            QCOMPARE(wideShapes.at(i)->kind(), narrowShapes.at(i)->kind());
            QVERIFY(near(wideShapes.at(i)->startPoint(), 2 * narrowShapes.at(i)->startPoint()));
            // End points are compared only for items made of two points; the stroke and the angle
            // are checked further down through their own points.
            if (dynamic_cast<TwoPointItem*>(wideShapes.at(i)))
                QVERIFY(near(wideShapes.at(i)->endPoint(), 2 * narrowShapes.at(i)->endPoint()));
            QCOMPARE(wideShapes.at(i)->pen().widthF(), 2 * narrowShapes.at(i)->pen().widthF());
            QCOMPARE(wideShapes.at(i)->pen().color(), narrowShapes.at(i)->pen().color());
            QCOMPARE(wideShapes.at(i)->zValue(), 1.0);
            QVERIFY(!(wideShapes.at(i)->flags() & QGraphicsItem::ItemIsSelectable));
        }
        // value(0) gives a null pointer for an empty list where first() must not be called, so a
        // missing item ends in a failed check and not in a crash.
        auto* stroke = wide.itemsOf<PointItem>().value(0);
        QVERIFY(stroke);
        // 3 / 400 of a width of 800 is 6, and the stroke's last point (320, 45) becomes (640, 90).
        QCOMPARE(stroke->diameter(), 6);
        QCOMPARE(stroke->points().size(), 3);
        QVERIFY(near(stroke->points().last(), QPointF(640, 90)));
        auto* angle = wide.itemsOf<DegreeItem>().value(0);
        QVERIFY(angle);
        QVERIFY(angle->hasSecondArm());
        // The arm ends drawn at (260, 150) and (200, 110), each doubled.
        QVERIFY(near(angle->firstArmEnd(), QPointF(520, 300)));
        QVERIFY(near(angle->secondArmEnd(), QPointF(400, 220)));
        auto* wideText = wide.itemsOf<TextItem>().value(0);
        QVERIFY(wideText);
        QCOMPARE(wideText->toPlainText(), QString("hi"));
        QVERIFY(near(wideText->pos(), QPointF(80, 240)));
        // 14 / 300 of a height of 600 gives 28. The comparison uses the floating point size, since
        // a size scaled from a fraction need not be whole.
        QCOMPARE(wideText->font().pointSizeF(), 28.0);
        QCOMPARE(wideText->textColor(), QColor(Qt::blue));
        // A restored text comes back finished: it can't be typed into until something starts an
        // edit.
        QCOMPARE(wideText->textInteractionFlags(), Qt::NoTextInteraction);
        // Restored items are not undo steps.
        QVERIFY(wide.canvas->undoStack().isEmpty());

        // Taken back, the records are the same relative records.
        const AnnotationDataList again = wide.canvas->annotations();
        // The wide canvas divides by its own 800 by 600, so the fractions match the first list
        // only if restoring multiplied by the same sides. The small tolerance of near() covers the
        // rounding of that round trip.
        QCOMPARE(again.size(), list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            QCOMPARE(again.at(i).points.size(), list.at(i).points.size());
            for (qsizetype p = 0; p < list.at(i).points.size(); ++p)
                QVERIFY(near(again.at(i).points.at(p), list.at(i).points.at(p)));
        }
    }

    void restoredPenWidthAndDotAreAtLeastOne()
    {
        // 0.0001 of a width of 400 is 0.04 units, which would be a barely visible line and, as a
        // whole number, a dot of diameter 0. Restoring has to raise both to 1.
        AnnotationData thin = record(DrawingTool::Line, {QPointF(0.1, 0.1), QPointF(0.9, 0.9)}, 0.0001);
        AnnotationData dot = record(DrawingTool::Pencil, {QPointF(0.5, 0.5)}, 0.0001);
        dot.pointSize = 0.0001;
        host().canvas->setAnnotations({thin, dot});
        QCOMPARE(host().itemsOf<LineItem>().value(0)->pen().widthF(), 1.0);
        auto* restoredDot = host().itemsOf<PointItem>().value(0);
        QVERIFY(restoredDot);
        QCOMPARE(restoredDot->diameter(), 1);
        QCOMPARE(restoredDot->pen().widthF(), 1.0);
    }

    void emptyTextsErasersAndPointlessRecordsAreDropped()
    {
        // An empty text box gives no record.
        host().canvas->setDrawingTool(DrawingTool::Text);
        // A click with the text tool opens a box that nothing is typed into. Drawing the line then
        // changes the tool while that box is still empty.
        host().press(QPointF(50, 50));
        host().release(QPointF(50, 50));
        host().drawShape(DrawingTool::Line, QPointF(10, 10), QPointF(90, 90));
        const AnnotationDataList taken = host().canvas->annotations();
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().tool, int(DrawingTool::Line));

        // Each of these is unusable for its own reason: an eraser with valid points, an arrow
        // without points, a text with neither words nor place, and a tool number that isn't known.
        // The good arrow comes last in the list, so a bad record must be skipped without ending
        // the reading.
        AnnotationData eraser = record(DrawingTool::Eraser, {QPointF(0.1, 0.1), QPointF(0.2, 0.2)});
        AnnotationData noPoints = record(DrawingTool::Arrow, {});
        AnnotationData emptyText = record(DrawingTool::Text, {});
        AnnotationData unknown = record(42, {QPointF(0.1, 0.1)});
        AnnotationData arrow = record(DrawingTool::Arrow, {QPointF(0.1, 0.1), QPointF(0.4, 0.4)});
        host().canvas->setAnnotations({eraser, noPoints, emptyText, unknown, arrow});
        QCOMPARE(host().scene()->items().size(), 2);  // the picture and the arrow
        QCOMPARE(host().itemsOf<ArrowItem>().size(), 1);
        QVERIFY(host().itemsOf<EraserItem>().isEmpty());
    }

    void twentyFirstStepDropsTheOldest()
    {
        QSignalSpy undoSpy(host().canvas, &GraphicsImageCanvas::undoAvailable);
        // The arrows lie ten units apart from y = 10 to y = 210, inside the scene's height of 300,
        // so each one is a separate visible shape.
        for (int i = 0; i < 21; ++i)
            host().drawShape(DrawingTool::Arrow, QPointF(10, 10 + i * 10), QPointF(100, 10 + i * 10));
        const auto arrows = host().itemsOf<ArrowItem>();
        QCOMPARE(arrows.size(), 21);
        // The stack holds 20 steps. The first arrow loses its place in it but not on the scene,
        // where 21 are still drawn.
        QCOMPARE(host().canvas->undoStack().size(), 20);
        QVERIFY(!host().canvas->undoStack().contains(arrows.first()));

        undoSpy.clear();
        for (int i = 0; i < 20; ++i)
            host().canvas->undo();
        // One signal for each undo: true while steps remain, which is 19 times, then false when
        // the twentieth empties the stack. A further undo on the empty stack must send nothing,
        // hence the same count at the end.
        QCOMPARE(undoSpy.count(), 20);
        QCOMPARE(undoSpy.last().first().toBool(), false);
        for (int i = 0; i < 19; ++i)
            QCOMPARE(undoSpy.at(i).first().toBool(), true);
        // The oldest stays drawn: it is no step any more.
        QCOMPARE(host().itemsOf<ArrowItem>(), QList<ArrowItem*>{arrows.first()});
        QCOMPARE(host().canvas->redoStack().size(), 20);
        host().canvas->undo();  // nothing left
        QCOMPARE(undoSpy.count(), 20);
    }

    void drawingAfterUndoEmptiesRedo()
    {
        host().drawShape(DrawingTool::Line, QPointF(10, 10), QPointF(50, 50));
        host().drawShape(DrawingTool::Line, QPointF(10, 60), QPointF(50, 90));
        // The spies are created after the two lines are drawn, so the counts of one below belong
        // to the undo alone.
        QSignalSpy redoSpy(host().canvas, &GraphicsImageCanvas::redoAvailable);
        QSignalSpy changed(host().canvas, &GraphicsImageCanvas::imageChanged);
        host().canvas->undo();
        QCOMPARE(redoSpy.count(), 1);
        QCOMPARE(redoSpy.last().first().toBool(), true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(host().itemsOf<LineItem>().size(), 1);

        host().drawShape(DrawingTool::Rectangle, QPointF(100, 100), QPointF(150, 150));
        QCOMPARE(redoSpy.last().first().toBool(), false);
        QVERIFY(host().canvas->redoStack().isEmpty());
        host().canvas->redo();  // nothing to redo: the undone line stays away
        QCOMPARE(host().itemsOf<LineItem>().size(), 1);
        // The steps left are the first line and the rectangle. An undone line that came back would
        // make three.
        QCOMPARE(host().canvas->undoStack().size(), 2);
    }

    void erasedTextLivesWhileAStackHoldsIt_data()
    {
        // Erasing is itself a step. With 19 later ones the stack is at its limit of 20 and still
        // holds the erased text; the twentieth later one pushes the erasing out, and with it the
        // last owner of the text.
        QTest::addColumn<int>("laterSteps");
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("19 later steps") << 19 << false;
        QTest::newRow("20 later steps") << 20 << true;
    }
    void erasedTextLivesWhileAStackHoldsIt()
    {
        QFETCH(int, laterSteps);
        QFETCH(bool, destroyed);
        AnnotationData text = record(DrawingTool::Text, {QPointF(0.5, 0.5)});
        text.text = "gone";
        text.fontSize = 14.0 / 300;
        host().canvas->setAnnotations({text});
        TextItem* item = host().itemsOf<TextItem>().value(0);
        QVERIFY(item);
        // The destroyed() signal tells of the deletion without touching the item. After the later
        // steps the pointer may dangle, so the test reads only the spy from there on.
        QSignalSpy gone(item, &QObject::destroyed);
        host().canvas->setDrawingTool(DrawingTool::Eraser);
        // The centre of the bounding rectangle is in the item's own coordinates and needs pos()
        // added to become a scene point. The eraser then passes 60 units to each side of it,
        // straight through the text.
        const QPointF middle = item->pos() + item->boundingRect().center();
        host().drag(middle - QPointF(60, 0), {middle + QPointF(60, 0)});
        QCOMPARE(host().canvas->undoStack().size(), 1);
        // Erased means taken off the scene, not deleted: the item is still alive here because the
        // undo step holds it for a possible undo.
        QVERIFY(!item->scene());

        for (int i = 0; i < laterSteps; ++i)
            host().drawShape(DrawingTool::Line, QPointF(10, 5 + i * 5), QPointF(60, 5 + i * 5));
        QCOMPARE(gone.count(), destroyed ? 1 : 0);
        // With 19 later steps 1 + 19 is just 20; with 20 it would be 21 and stays at 20.
        QCOMPARE(host().canvas->undoStack().size(), std::min(20, laterSteps + 1));
    }

    void undoneItemIsDestroyedWhenRedoIsEmptied()
    {
        AnnotationData text = record(DrawingTool::Text, {QPointF(0.2, 0.2)});
        text.text = "t";
        text.fontSize = 14.0 / 300;
        host().canvas->setAnnotations({text});
        host().canvas->setDrawingTool(DrawingTool::Text);
        host().press(QPointF(100, 200));
        host().release(QPointF(100, 200));
        typeText(host().canvas, "x");
        host().canvas->setDrawingTool(DrawingTool::Line);  // the new text becomes a step
        // The restored "t" is no undo step, so the first entry must be the text typed just now.
        auto* typed = dynamic_cast<TextItem*>(host().canvas->undoStack().value(0));
        QVERIFY(typed);
        QSignalSpy gone(typed, &QObject::destroyed);
        host().canvas->undo();
        QVERIFY(!typed->scene());
        // The undone text has left the scene but the redo stack still owns it. Drawing the next
        // line empties that stack, which has to delete the text, as nothing else refers to it.
        QCOMPARE(gone.count(), 0);
        host().drawShape(DrawingTool::Line, QPointF(10, 10), QPointF(50, 50));
        QCOMPARE(gone.count(), 1);
    }

    void wheelZoom()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        canvas->setDrawingTool(DrawingTool::Move);
        QSignalSpy scaleSpy(canvas, &GraphicsImageCanvas::zoomScaleChanged);
        QSignalSpy transformSpy(canvas, &GraphicsImageCanvas::zoomTransformChanged);
        const QPoint at(100, 80);
        // Zooming out at scale 1 changes nothing, yet the event is accepted, so it isn't passed on
        // to a parent that might scroll.
        QVERIFY(wheel(canvas, at, -120));
        QCOMPARE(canvas->zoomScale(), 1.0);

        for (int i = 0; i < 10; ++i) {
            // The scene point under the mouse stays there, up to the
            // rounding of the scroll bars to whole pixels.
            const QPointF anchor = canvas->mapToScene(at);
            QVERIFY(wheel(canvas, at, 120));
            // One viewport pixel covers 1 / zoom scene units, so the tolerance shrinks as the view
            // zooms in: after five steps the scale is about 2.49 and the point may be off by about
            // 0.4 units.
            QVERIFY(near(canvas->mapToScene(at), anchor, 1.0 / canvas->zoomScale()));
        }
        QVERIFY(qFuzzyCompare(canvas->zoomScale(), std::pow(1.2, 10)));
        QVERIFY(qFuzzyCompare(scaleSpy.last().first().toDouble(), std::pow(1.2, 10)));
        const QList<QVariant> last = transformSpy.last();
        // The signal carries the scale, then the point of the picture and the point of the
        // viewport that belong together, both as fractions. The picture's point has the wider
        // tolerance because scroll bar rounding can shift it over ten steps, while the mouse stays
        // at exactly (100, 80).
        QVERIFY(near(last.at(1).toPointF(), QPointF(100.0 / 400, 80.0 / 300), 0.01));
        QVERIFY(near(last.at(2).toPointF(), QPointF(100.0 / 400, 80.0 / 300)));

        // Down again, never below 1.
        for (int i = 0; i < 15; ++i)
            wheel(canvas, at, -120);
        // More steps go down than went up, so the last of them press against the lower limit.
        QCOMPARE(canvas->zoomScale(), 1.0);
    }

    void wheelDoesNothingWithADrawingToolAndIsRefusedViewOnly()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        QSignalSpy scaleSpy(canvas, &GraphicsImageCanvas::zoomScaleChanged);
        canvas->setDrawingTool(DrawingTool::Pencil);
        // The answer is ignored here: with a drawing tool only the unchanged zoom matters, not
        // whether the event was accepted.
        wheel(canvas, QPoint(50, 50), 120);
        QCOMPARE(canvas->zoomScale(), 1.0);
        QCOMPARE(scaleSpy.count(), 0);

        canvas->setDrawingTool(DrawingTool::Move);
        canvas->setViewOnly(true);
        QVERIFY(!canvas->isInteractive());
        QVERIFY(!wheel(canvas, QPoint(50, 50), 120, true));
        QCOMPARE(canvas->zoomScale(), 1.0);
        QCOMPARE(scaleSpy.count(), 0);

        canvas->setViewOnly(false);
        QVERIFY(wheel(canvas, QPoint(50, 50), 120, false));
        QCOMPARE(scaleSpy.count(), 1);
    }

    // A trackpad sends many small wheel events, each a x1.2 step: the zoom
    // must stop where the scroll bars' int range ends, and keep the point
    // under the mouse in place up to there.
    void endlessWheelStaysInTheScrollRange()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        canvas->setDrawingTool(DrawingTool::Move);
        const QPoint at(300, 200);
        // Without a limit 300 steps would reach 1.2 to the power of 300, about 5.7e23. The scroll
        // bars count in int, so with a scene 400 wide the scale can't pass about 5.37e6, which
        // takes some 85 steps. The rest run at the limit and must still be accepted and keep the
        // point in place.
        for (int i = 0; i < 300; ++i) {
            const QPointF anchor = canvas->mapToScene(at);
            QVERIFY(wheel(canvas, at, 120));
            const QPointF now = canvas->mapToScene(at);
            QVERIFY2(near(now, anchor, 1.0 / canvas->zoomScale()),
                     qPrintable(QString("step %1: %2,%3 moved to %4,%5")
                                    .arg(i).arg(anchor.x()).arg(anchor.y()).arg(now.x()).arg(now.y())));
        }
        const double z = canvas->zoomScale();
        // Checked first, because an infinite or undefined scale would make the range checks below
        // meaningless.
        QVERIFY(std::isfinite(z));
        QVERIFY2(z * canvas->sceneRect().right() <= double(std::numeric_limits<int>::max()),
                 qPrintable(QString::number(z)));
        QVERIFY(z > 1e6);  // it did zoom a long way in
        for (QScrollBar* bar : {canvas->horizontalScrollBar(), canvas->verticalScrollBar()}) {
            QVERIFY(bar->minimum() <= bar->value() && bar->value() <= bar->maximum());
            // The maximum must stay strictly below the largest int. A bar standing exactly on it
            // would be a sign of a value cut off at the end of the range.
            QVERIFY(bar->maximum() < std::numeric_limits<int>::max());
        }

        // The programmatic zooms stop there too.
        canvas->setZoomScale(1e300);
        QVERIFY(canvas->zoomScale() <= canvas->maxZoomScale());
        // The point at 0.9 of the picture is to land in the middle of the viewport, so the view
        // centre read below must be close to 0.9 even though the requested scale was cut down.
        canvas->setZoomScaleAt(1e300, QPointF(0.9, 0.9), QPointF(0.5, 0.5));
        QVERIFY(canvas->zoomScale() <= canvas->maxZoomScale());
        QScrollBar* h = canvas->horizontalScrollBar();
        QVERIFY(h->minimum() <= h->value() && h->value() <= h->maximum());
        QVERIFY(near(canvas->normalizedViewCenter(), QPointF(0.9, 0.9), 0.01));

        // And it comes back down.
        for (int i = 0; i < 400; ++i)
            wheel(canvas, at, -120);
        // The way back has 400 steps against 300 up, and far fewer took effect. A canvas that kept
        // adding up the refused zoom would still have to get down from it.
        QCOMPARE(canvas->zoomScale(), 1.0);
    }

    void scrollingReportsTheViewPositionUnlessViewOnly()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        // At scale 1 the whole scene fits the viewport and the scroll bar has nowhere to go, so
        // moving it would report nothing. The spy is created after the zoom, which may scroll by
        // itself.
        canvas->setZoomScale(3.0);
        QSignalSpy moved(canvas, &GraphicsImageCanvas::viewPositionChanged);
        canvas->horizontalScrollBar()->setValue(canvas->horizontalScrollBar()->value() + 40);
        QCOMPARE(moved.count(), 1);
        canvas->setViewOnly(true);
        // View only stops the report and not the scrolling: the bar is still moved from code.
        canvas->horizontalScrollBar()->setValue(canvas->horizontalScrollBar()->value() + 40);
        QCOMPARE(moved.count(), 1);
    }

    void refusedUndoStepsAreLogged()
    {
        host().drawShape(DrawingTool::Line, QPointF(10, 10), QPointF(50, 50));
        QGraphicsItem* line = host().canvas->undoStack().value(0);
        QVERIFY(line);
        // The capture and the spy start after the line is drawn, so they see only the two refused
        // calls.
        tessara::test::LogCapture log;
        QSignalSpy undoSpy(host().canvas, &GraphicsImageCanvas::undoAvailable);
        host().canvas->addToUndoStack(nullptr);
        // The same item under two entries would need two undos to go away once. The refusal leaves
        // the stack as it was and sends no signal.
        host().canvas->addToUndoStack(line);
        QCOMPARE(log.containing(QtDebugMsg, "Warning: Attempted to add null item to undo stack").size(), 1);
        QCOMPARE(log.containing(QtDebugMsg, "Warning: Item already exists in undo stack, skipping").size(), 1);
        QCOMPARE(host().canvas->undoStack().size(), 1);
        QCOMPARE(undoSpy.count(), 0);
    }

    void penColourAndFontSizeReachTheEditedText()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        canvas->setDrawingTool(DrawingTool::Line);
        // Pressed but not released, the line is still the scene's current item, so the colour
        // change arrives in the middle of drawing.
        host().press(QPointF(10, 10));
        auto* line = dynamic_cast<LineItem*>(host().scene()->currentItem());
        QVERIFY(line);
        canvas->setPenColor(Qt::magenta);  // a shape being drawn keeps its pen
        QCOMPARE(line->pen().color(), QColor(Qt::black));
        host().release(QPointF(60, 60));

        canvas->setDrawingTool(DrawingTool::Text);
        host().press(QPointF(100, 100));
        host().release(QPointF(100, 100));
        auto* text = dynamic_cast<TextItem*>(host().scene()->currentItem());
        QVERIFY(text);
        // The magenta that the unfinished line ignored was still stored, and the next item takes
        // it. An open text differs from a shape: it follows the pen colour at once.
        QCOMPARE(text->textColor(), QColor(Qt::magenta));
        canvas->setPenColor(Qt::cyan);
        QCOMPARE(text->textColor(), QColor(Qt::cyan));
        canvas->setFontSize(30);
        QCOMPARE(text->font().pointSize(), 30);
        // Only the size may change. The scene's font is checked as well, since it is what later
        // texts start from.
        QCOMPARE(text->font().family(), QApplication::font().family());
        QCOMPARE(host().scene()->textFont().pointSize(), 30);
    }

    void setZoomScaleAtKeepsTheAnchors()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        QSignalSpy transformSpy(canvas, &GraphicsImageCanvas::zoomTransformChanged);
        canvas->setZoomScaleAt(3.0, QPointF(0.25, 0.75), QPointF(0.5, 0.5));
        QCOMPARE(canvas->zoomScale(), 3.0);
        // (0.25, 0.75) of 400 by 300 is (100, 225). At scale 3 the viewport shows 133 by 100
        // units, so this point can be centred: it is more than 67 from the left edge and more than
        // 50 from the bottom. A point nearer to an edge would be held back by the scroll range.
        QVERIFY(near(canvas->mapToScene(canvas->viewport()->rect().center()), QPointF(100, 225), 1.0));
        QCOMPARE(transformSpy.last().at(1).toPointF(), QPointF(0.25, 0.75));
        QCOMPARE(transformSpy.last().at(2).toPointF(), QPointF(0.5, 0.5));

        QSignalSpy scaleSpy(canvas, &GraphicsImageCanvas::zoomScaleChanged);
        canvas->setZoomScale(3.0);  // unchanged: nothing
        QCOMPARE(scaleSpy.count(), 0);
        canvas->setZoomScale(0.5);  // raised to 1
        QCOMPARE(canvas->zoomScale(), 1.0);
        QCOMPARE(scaleSpy.count(), 1);
        // Back at scale 1 the reported point is the picture's middle and no longer the (0.25,
        // 0.75) of the earlier call.
        QCOMPARE(transformSpy.last().at(1).toPointF(), QPointF(0.5, 0.5));
    }

    void penWidthKeepsItsScreenWidth_data()
    {
        // The pen on the scene is the chosen width divided by the scale, rounded, and at least 1:
        // 10 / 4 = 2.5 gives 3, and 1 / 4 gives 1. The eraser is five times that rounded pen, so 3
        // gives 15.
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("scenePen");
        QTest::addColumn<int>("eraser");
        QTest::newRow("2 at 4") << 4.0 << 2 << 1 << 5;
        QTest::newRow("1 at 4") << 4.0 << 1 << 1 << 5;
        QTest::newRow("10 at 4") << 4.0 << 10 << 3 << 15;
        QTest::newRow("6 at 1") << 1.0 << 6 << 6 << 30;
    }
    void penWidthKeepsItsScreenWidth()
    {
        QFETCH(double, scale);
        QFETCH(int, width);
        QFETCH(int, scenePen);
        QFETCH(int, eraser);
        // The scale is set first because the width is converted with the scale in force.
        host().canvas->setZoomScale(scale);
        host().canvas->setPenWidth(width);
        QCOMPARE(host().scene()->pen().width(), scenePen);
        QCOMPARE(host().scene()->eraserSize(), eraser);
    }

    void eraserSizeIsClamped()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        QSignalSpy sizes(canvas, &GraphicsImageCanvas::eraserSizeChanged);
        canvas->setEraserSize(3);
        QCOMPARE(canvas->eraserSize(), 5);
        QCOMPARE(host().scene()->eraserSize(), 5);
        canvas->decreaseEraserSize();
        canvas->setEraserSize(250);
        QCOMPARE(canvas->eraserSize(), 100);
        canvas->increaseEraserSize();
        canvas->setEraserSize(100);
        // Of the six calls only two change the size, to 5 and to 100. The decrease at the lower
        // limit, the increase at the upper one and the repeated 100 must stay silent.
        QCOMPARE(sizes.count(), 2);
        QCOMPARE(sizes.at(0).first().toInt(), 5);
        QCOMPARE(sizes.at(1).first().toInt(), 100);
        canvas->decreaseEraserSize();
        // One step is 5, from 100 down to 95.
        QCOMPARE(sizes.last().first().toInt(), 95);

        // An eraser being dragged takes the new size.
        canvas->setDrawingTool(DrawingTool::Eraser);
        host().press(QPointF(50, 50));
        canvas->setEraserSize(40);
        auto* eraser = dynamic_cast<EraserItem*>(host().scene()->currentItem());
        QVERIFY(eraser);
        QCOMPARE(eraser->size(), 40);
        QCOMPARE(eraser->pen().width(), 40);
        host().release(QPointF(50, 50));
    }

    void quickLoadsShowOnlyTheLast()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        QSignalSpy ready(canvas, &GraphicsImageCanvas::imageReady);
        // The larger picture is asked for first, so its work may well end after that of the
        // smaller one. What is shown must depend on the order of the calls and not on which load
        // finishes first.
        canvas->setImage(imaging_test::solidImage(2000, 1500, Qt::red));
        canvas->setImage(imaging_test::solidImage(800, 600, Qt::blue));
        QVERIFY(ready.wait(5000));
        // imageReady alone proves too little: the red picture could still arrive later. Waiting
        // for all loads and then running the event loop gives a late result the chance to be
        // delivered before the count is read.
        QVERIFY(GraphicsImageCanvas::waitForImageLoads(5000));
        QCoreApplication::processEvents();
        QTest::qWait(20);
        QCOMPARE(ready.count(), 1);
        QVERIFY(canvas->backgroundItem());
        const QImage shown = canvas->backgroundItem()->pixmap().toImage();
        // The background is the picture scaled to the canvas, while sourceImage() keeps the full
        // size that rendering needs.
        QCOMPARE(shown.size(), QSize(400, 300));
        QCOMPARE(QColor(shown.pixel(10, 10)), QColor(Qt::blue));
        QCOMPARE(canvas->sourceImage().size(), QSize(800, 600));
    }

    void loadForADestroyedCanvasIsDropped()
    {
        QWidget parent;
        parent.resize(400, 300);
        auto* canvas = new GraphicsImageCanvas(&parent);
        QSignalSpy destroyed(canvas, &QObject::destroyed);
        canvas->setImage(imaging_test::solidImage(3000, 2000, Qt::red));
        // The canvas is deleted with its load possibly still running. The wait is a static call
        // and needs no canvas, and the event loop after it would deliver a result left over for
        // the deleted one.
        delete canvas;
        QCOMPARE(destroyed.count(), 1);
        QVERIFY(GraphicsImageCanvas::waitForImageLoads(5000));
        QCoreApplication::processEvents();
        // The other canvas never sees it either.
        QCOMPARE(QColor(host().canvas->backgroundItem()->pixmap().toImage().pixel(5, 5)),
                 QColor(imaging_test::patternImage(400, 300).pixel(5, 5)));
    }

    void nullImageIsIgnored()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        QSignalSpy changed(canvas, &GraphicsImageCanvas::imageChanged);
        canvas->setImage(QImage());
        QVERIFY(canvas->backgroundItem());
        // A null image leaves the picture loaded by init() in place and doesn't report a change.
        QCOMPARE(canvas->sourceImage().size(), QSize(400, 300));
        QCOMPARE(changed.count(), 0);
    }

    void loadFitsAndCentresThePicture()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        QVERIFY(host().load(imaging_test::patternImage(1000, 250)));
        // The picture keeps its shape: of 400 / 1000 = 0.4 and 300 / 250 = 1.2 the smaller factor
        // applies, giving 400 by 100. The 200 units left over in height are shared, so the canvas
        // starts at y = 100.
        QCOMPARE(canvas->sceneRect(), QRectF(0, 0, 400, 100));
        QCOMPARE(canvas->size(), QSize(400, 100));
        QCOMPARE(canvas->pos(), QPoint(0, 100));
        QCOMPARE(canvas->zoomScale(), 1.0);
    }

    void cancelledLoadIsDropped()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        QSignalSpy ready(canvas, &GraphicsImageCanvas::imageReady);
        canvas->setImage(imaging_test::solidImage(800, 600, Qt::green));
        canvas->cancelImageLoad();
        QVERIFY(GraphicsImageCanvas::waitForImageLoads(5000));
        QTest::qWait(20);
        QCOMPARE(ready.count(), 0);
        // The picture from init() is gone too: asking for a new one and cancelling it leaves the
        // canvas empty, so there is nothing to render.
        QVERIFY(!canvas->backgroundItem());
        QVERIFY(canvas->renderAnnotatedImage().isNull());
        // This is Qt's value for no upper limit. A size fixed for the earlier picture must not go
        // on holding the empty canvas.
        QCOMPARE(canvas->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    void annotationsSurviveAReloadUntilCleared()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        const AnnotationDataList list{record(DrawingTool::Rectangle, {QPointF(0.1, 0.2), QPointF(0.5, 0.6)}),
                                      record(DrawingTool::Line, {QPointF(0.3, 0.3), QPointF(0.9, 0.1)})};
        canvas->setAnnotations(list);

        // Each applied picture is followed by imageReady, with the stored
        // annotations already back on it.
        int readyCount = 0;
        // -1 can't be a list size, so a handler that never ran differs from one that found no
        // annotations.
        qsizetype restoredAtReady = -1;
        connect(canvas, &GraphicsImageCanvas::imageReady, this, [&] {
            ++readyCount;
            restoredAtReady = canvas->annotations().size();
        });
        QVERIFY(host().load(imaging_test::patternImage(800, 400)));
        QCOMPARE(readyCount, 1);
        QCOMPARE(restoredAtReady, 2);
        QCOMPARE(canvas->sceneRect(), QRectF(0, 0, 400, 200));
        const AnnotationDataList back = canvas->annotations();
        QCOMPARE(back.size(), 2);
        QVERIFY(near(back.at(0).points.at(1), QPointF(0.5, 0.6)));
        // The new picture fits as 400 by 200, so the relative corner (0.5, 0.6) lands at (200,
        // 120) and no longer at (200, 180).
        QVERIFY(near(host().itemsOf<RectItem>().value(0)->endPoint(), QPointF(200, 120)));

        QVERIFY(host().load(imaging_test::patternImage(400, 300)));
        QCOMPARE(readyCount, 2);
        QCOMPARE(canvas->annotations().size(), 2);

        canvas->clearCanvas();
        QVERIFY(canvas->annotations().isEmpty());
        QVERIFY(host().load(imaging_test::patternImage(600, 300)));
        QCOMPARE(readyCount, 3);
        // Clearing has to drop the stored records as well as the drawn items, or this load would
        // bring the two back.
        QCOMPARE(restoredAtReady, 0);
        QVERIFY(canvas->annotations().isEmpty());
    }

    void renderIsAtTheSourceResolution()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        const QImage source = imaging_test::solidImage(1200, 900, Qt::white);
        QVERIFY(host().load(source));
        canvas->setPenColor(Qt::red);
        canvas->setPenWidth(9);
        host().drawShape(DrawingTool::Line, QPointF(50, 150), QPointF(350, 150));
        // The source is three times the scene in each direction, so the line at y = 150 belongs at
        // y = 450 and its pen of 9 becomes 27 pixels high.
        const QImage render = canvas->renderAnnotatedImage();
        QCOMPARE(render.size(), QSize(1200, 900));
        // The line lies at three times its scene place, and nothing else moved.
        const QColor onLine = render.pixelColor(600, 450);
        QVERIFY2(onLine.red() > 200 && onLine.green() < 60 && onLine.blue() < 60, qPrintable(onLine.name()));
        // These two pixels lie off the line: the first 150 pixels above it, the second at x = 100,
        // left of its start at 50 * 3 = 150.
        QCOMPARE(render.pixelColor(600, 300), QColor(Qt::white));
        QCOMPARE(render.pixelColor(100, 450), QColor(Qt::white));
        // The background is shown again afterwards.
        QVERIFY(canvas->backgroundItem()->isVisible());
    }

    void renderAfterClearIsTheSource()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        const QImage source = imaging_test::patternImage(1200, 900);
        QVERIFY(host().load(source));
        drawEveryKind(host());
        // Shows that the drawings do change the render, without which the equality at the end
        // would prove nothing.
        QVERIFY(canvas->renderAnnotatedImage() != source);
        QSignalSpy undoSpy(canvas, &GraphicsImageCanvas::undoAvailable);
        canvas->clearCanvas();
        QCOMPARE(undoSpy.count(), 1);
        QCOMPARE(undoSpy.last().first().toBool(), false);
        // The one item left is the picture itself.
        QCOMPARE(host().scene()->items().size(), 1);
        const QImage render = canvas->renderAnnotatedImage();
        QCOMPARE(render.size(), source.size());
        QCOMPARE(render.format(), source.format());
        // Equal in every pixel: a render enlarged from the 400 by 300 background would have lost
        // detail of the 1200 by 900 pattern. Size and format are compared first because images
        // that differ in either are unequal anyway, and a failure then says why.
        QVERIFY(render == source);
    }

    void saveWritesTheRender()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        QVERIFY(host().load(imaging_test::patternImage(800, 600)));
        QTemporaryDir dir;
        const QString path = dir.filePath("annotated.png");
        QVERIFY(canvas->saveAnnotatedImage(path, "png"));
        QImage written(path);
        QCOMPARE(written.size(), QSize(800, 600));

        tessara::test::LogCapture log;
        // Missing folders are not created; the save returns false and logs the full path.
        QVERIFY(!canvas->saveAnnotatedImage(dir.filePath("missing/folder/a.png"), "png"));
        QCOMPARE(log.containing(QtDebugMsg, "Failed to save image to: " + dir.filePath("missing/folder/a.png")).size(),
                 1);
    }

    void beforeTheFirstLoadThereIsNothingToRender()
    {
        QWidget parent;
        parent.resize(300, 200);
        GraphicsImageCanvas fresh(&parent);
        // The blank square of the larger side, black.
        QCOMPARE(fresh.size(), QSize(300, 300));
        QVERIFY(fresh.renderAnnotatedImage().isNull());
        QTemporaryDir dir;
        tessara::test::LogCapture log;
        QVERIFY(!fresh.saveAnnotatedImage(dir.filePath("a.png"), "png"));
        QCOMPARE(log.containing(QtDebugMsg, "Failed to save image: Image is null").size(), 1);
        // The null render is noticed before anything is written, so no empty file is left behind.
        QVERIFY(!QFile::exists(dir.filePath("a.png")));
    }

    void returnEndsTextWithoutALineBreak()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        QSignalSpy undoSpy(canvas, &GraphicsImageCanvas::undoAvailable);
        canvas->setDrawingTool(DrawingTool::Text);
        host().press(QPointF(30, 30));
        host().release(QPointF(30, 30));
        auto* text = dynamic_cast<TextItem*>(host().scene()->currentItem());
        QVERIFY(text);
        QVERIFY(text->hasFocus());
        typeText(canvas, "ab");
        // Return ends the edit, so Shift+Enter right after it reaches a text that no longer takes
        // keys. Neither may leave a line break behind.
        QTest::keyClick(canvas, Qt::Key_Return);
        QTest::keyClick(canvas, Qt::Key_Enter, Qt::ShiftModifier);
        QCOMPARE(text->toPlainText(), QString("ab"));
        QVERIFY(!text->isEditing());
        QCOMPARE(text->textInteractionFlags(), Qt::NoTextInteraction);
        typeText(canvas, "cd");  // no longer editable
        QCOMPARE(text->toPlainText(), QString("ab"));
        // Ending the edit isn't a step yet. The text goes on the undo stack when the next text is
        // started or the tool changes.
        QCOMPARE(undoSpy.count(), 0);
        QVERIFY(canvas->undoStack().isEmpty());

        // The next text press makes it a step.
        host().press(QPointF(30, 120));
        host().release(QPointF(30, 120));
        QCOMPARE(canvas->undoStack(), QList<QGraphicsItem*>{text});
        auto* second = dynamic_cast<TextItem*>(host().scene()->currentItem());
        QVERIFY(second && second != text);
        typeText(canvas, "x");
        QCOMPARE(canvas->undoStack().size(), 1);
        // And a tool change makes the second one a step.
        canvas->setDrawingTool(DrawingTool::Arrow);
        // The stack runs from the oldest step to the newest, so the first text stays in front.
        QCOMPARE(canvas->undoStack(), (QList<QGraphicsItem*>{text, second}));
        QVERIFY(!canvas->isTextEditing());
        QCOMPARE(second->toPlainText(), QString("x"));
    }

    void controlReturnAppliesTheText()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        QSignalSpy changed(canvas, &GraphicsImageCanvas::imageChanged);
        canvas->setDrawingTool(DrawingTool::Text);
        host().press(QPointF(30, 30));
        host().release(QPointF(30, 30));
        typeText(canvas, "ok");
        QTest::keyClick(canvas, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!canvas->isTextEditing());
        // Exactly one report for the applied text, although it was typed as two letters. The text
        // stays the current item and is not an undo step yet.
        QCOMPARE(changed.count(), 1);
        auto* text = dynamic_cast<TextItem*>(host().scene()->currentItem());
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), QString("ok"));
        QVERIFY(canvas->undoStack().isEmpty());
    }

    void longTextWidensItsBox()
    {
        GraphicsImageCanvas* canvas = host().canvas;
        canvas->setDrawingTool(DrawingTool::Text);
        host().press(QPointF(10, 10));
        host().release(QPointF(10, 10));
        auto* text = dynamic_cast<TextItem*>(host().scene()->currentItem());
        QVERIFY(text);
        typeText(canvas, QString(60, QChar('W')));
        // Sixty wide letters without a space have no place to wrap, so the box has to grow. The
        // missing line breaks show that none were put into the text to make it fit.
        QVERIFY(text->textWidth() > 200);
        QCOMPARE(text->toPlainText().count('\n'), 0);
    }
};

TESSARA_TEST_MAIN(TestAnnotationCanvas)
#include "test_annotation_canvas.moc"
