// The scene under synthetic mouse input: what each tool makes of a press,
// moves and a release, the 33 ms coalescing of moves, and the eraser.
#include "CanvasFixture.h"

#include "imaging/DegreeItem.h"
#include "imaging/EraserItem.h"
#include "imaging/PointItem.h"
#include "imaging/ShapeItems.h"
#include "imaging/TextItem.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

using imaging_test::CanvasHost;

// Every test drives the real canvas through m_host: it selects a tool, sends presses, moves and
// releases in scene coordinates, then checks the items left in the scene and the undo stack. Qt
// Test calls init() and cleanup() around each test function and each data row, so no tool, pen or
// undo state carries over.
class TestAnnotationScene : public QObject
{
    Q_OBJECT

    std::unique_ptr<CanvasHost> m_host;

private slots:
    void init()
    {
        // With a 400x300 picture the scene rectangle is (0, 0, 400, 300), so one scene unit is one
        // picture pixel. The later tests rely on this when they turn fractions into positions:
        // 0.25 across is x = 100, 0.5 down is y = 150. If a check here fails, Qt Test skips the
        // test body.
        m_host = std::make_unique<CanvasHost>(QSize(400, 300));
        QVERIFY(m_host->load(imaging_test::patternImage(400, 300)));
        QCOMPARE(m_host->canvas->sceneRect(), QRectF(0, 0, 400, 300));
    }
    // Item pointers taken from the host must not be kept beyond the test that fetched them.
    void cleanup() { m_host.reset(); }

    // Uses a bare scene without the host, so the values are the scene's own and not something the
    // canvas has set. The eraser starts at 20, which is not five times the starting pen width of
    // 3; the factor of five shows only once setPenWidth() is called.
    void sceneStartsViewOnly()
    {
        GraphicsImageScene scene;
        QCOMPARE(scene.tool(), int(DrawingTool::ViewOnly));
        QCOMPARE(scene.eraserSize(), 20);
        QCOMPARE(scene.pen().width(), 3);
        QCOMPARE(scene.textFont().family(), QString("Arial"));
        QCOMPARE(scene.textFont().pointSize(), 14);
    }

    // The tool travels as an int because kind() is compared as one; the test casts it back to
    // DrawingTool for drawing.
    void shapePerTool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::newRow("arrow") << int(DrawingTool::Arrow);
        QTest::newRow("rectangle") << int(DrawingTool::Rectangle);
        QTest::newRow("ellipse") << int(DrawingTool::Ellipse);
        QTest::newRow("measure") << int(DrawingTool::Measure);
        QTest::newRow("line") << int(DrawingTool::Line);
    }
    void shapePerTool()
    {
        QFETCH(int, tool);
        // The spy is connected before the colour change and the drawing, so the count of 1 below
        // covers both: only the finished shape may announce an undo step.
        QSignalSpy undo(m_host->canvas, &GraphicsImageCanvas::undoAvailable);
        m_host->canvas->setPenColor(Qt::green);
        m_host->drawShape(DrawingTool(tool), QPointF(50, 60), QPointF(150, 120));
        const auto shapes = m_host->itemsOf<DrawingItem>();
        QCOMPARE(shapes.size(), 1);
        QCOMPARE(shapes.first()->kind(), tool);
        QCOMPARE(shapes.first()->startPoint(), QPointF(50, 60));
        QCOMPARE(shapes.first()->endPoint(), QPointF(150, 120));
        QCOMPARE(shapes.first()->pen().color(), QColor(Qt::green));
        QCOMPARE(m_host->canvas->undoStack(), QList<QGraphicsItem*>{shapes.first()});
        QCOMPARE(undo.count(), 1);
        QCOMPARE(undo.last().first().toBool(), true);
        // Release must let go of the shape, or later moves would go on reshaping it.
        QVERIFY(!m_host->scene()->currentItem());
    }

    // A click without a drag is still kept as an item and as an undo step. Start and end coincide,
    // so there is no direction to lay an arrow head along, and its polygon has to be empty.
    void clickWithArrowLeavesZeroLengthArrow()
    {
        m_host->canvas->setDrawingTool(DrawingTool::Arrow);
        m_host->press(QPointF(100, 100));
        m_host->release(QPointF(100, 100));
        const auto arrows = m_host->itemsOf<ArrowItem>();
        QCOMPARE(arrows.size(), 1);
        QCOMPARE(arrows.first()->startPoint(), arrows.first()->endPoint());
        QVERIFY(arrows.first()->headPolygon().isEmpty());
        QCOMPARE(m_host->canvas->undoStack().size(), 1);
    }

    // An angle takes two gestures: the drag sets the vertex and the first arm, then a move and a
    // click set the second arm. Release therefore must not finish the item as it does for the
    // other shapes, and the undo stack stays empty until the click.
    void angleByDragAndClick()
    {
        m_host->canvas->setDrawingTool(DrawingTool::Angle);
        m_host->press(QPointF(100, 100));
        m_host->move(QPointF(200, 100));
        m_host->release(QPointF(200, 100));
        const auto angles = m_host->itemsOf<DegreeItem>();
        QCOMPARE(angles.size(), 1);
        DegreeItem* degree = angles.first();
        QCOMPARE(degree->vertex(), QPointF(100, 100));
        QCOMPARE(degree->firstArmEnd(), QPointF(200, 100));
        QVERIFY(degree->hasSecondArm());
        QVERIFY(m_host->canvas->undoStack().isEmpty());

        // The second arm follows the mouse (after the coalescing interval).
        m_host->move(QPointF(100, 0));
        QTRY_COMPARE(degree->secondArmEnd(), QPointF(100, 0));
        // From the vertex (100, 100) the arms run to (200, 100) and (100, 0), one horizontal and
        // one vertical, hence 90 degrees.
        QCOMPARE(degree->angleValue(), 90.0);

        // The click fixes it and makes the angle one undo step.
        m_host->press(QPointF(100, 20));
        // Checked without waiting: the press applies its own position at once instead of going
        // through the timer.
        QCOMPARE(degree->secondArmEnd(), QPointF(100, 20));
        QCOMPARE(m_host->canvas->undoStack(), QList<QGraphicsItem*>{degree});
        QVERIFY(!m_host->scene()->currentItem());
        QVERIFY(!m_host->scene()->isAngleStarted());
        // The release belonging to the finishing click must neither start another angle nor add a
        // second undo step.
        m_host->release(QPointF(100, 20));
        QCOMPARE(m_host->itemsOf<DegreeItem>().size(), 1);
        QCOMPARE(m_host->canvas->undoStack().size(), 1);
    }

    // A stroke needs each distinct position, unlike a line, which needs just the newest. Eight
    // events are sent, two of them repeats of the position before, so six points remain.
    void strokeKeepsEveryPositionInOrder()
    {
        m_host->canvas->setDrawingTool(DrawingTool::Pencil);
        m_host->press(QPointF(10, 10));
        m_host->move(QPointF(20, 10));
        m_host->move(QPointF(20, 10));
        m_host->move(QPointF(30, 12));
        // Lets the timer flush the first batch. The second batch is followed directly by the
        // release, so the test covers both ways out of the queue; the release has to append the
        // waiting points before its own (60, 22), or the order would break.
        QTest::qWait(2 * GraphicsImageScene::kUpdateIntervalMs);
        m_host->move(QPointF(40, 15));
        m_host->move(QPointF(40, 15));
        m_host->move(QPointF(55, 20));
        m_host->release(QPointF(60, 22));
        const auto strokes = m_host->itemsOf<PointItem>();
        QCOMPARE(strokes.size(), 1);
        const QList<QPointF> expected{QPointF(10, 10), QPointF(20, 10), QPointF(30, 12),
                                      QPointF(40, 15), QPointF(55, 20), QPointF(60, 22)};
        QCOMPARE(strokes.first()->points(), expected);
        QCOMPARE(strokes.first()->points().last(), QPointF(60, 22));
        QCOMPARE(m_host->canvas->undoStack().size(), 1);

        // Released where the last move was: the point is not repeated.
        m_host->press(QPointF(100, 100));
        m_host->move(QPointF(110, 100));
        m_host->release(QPointF(110, 100));
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        QCOMPARE(m_host->itemsOf<PointItem>().last()->points(),
                 (QList<QPointF>{QPointF(100, 100), QPointF(110, 100)}));
    }

    // Press and release at one position must collapse into a single point, and the dot takes its
    // diameter from the pen width set beforehand.
    void pencilClickIsOneDotOfThePenWidth()
    {
        m_host->scene()->setPenWidth(7);
        m_host->canvas->setDrawingTool(DrawingTool::Pencil);
        m_host->press(QPointF(30, 30));
        m_host->release(QPointF(30, 30));
        const auto strokes = m_host->itemsOf<PointItem>();
        QCOMPARE(strokes.size(), 1);
        QCOMPARE(strokes.first()->points().size(), 1);
        QCOMPARE(strokes.first()->diameter(), 7);
    }

    void movesAreCoalesced()
    {
        m_host->canvas->setDrawingTool(DrawingTool::Line);
        m_host->press(QPointF(10, 10));
        // The press already creates the item, with both ends at the press position; that is why
        // the end point below still reads (10, 10).
        auto* line = dynamic_cast<LineItem*>(m_host->scene()->currentItem());
        QVERIFY(line);
        m_host->move(QPointF(50, 50));
        m_host->move(QPointF(80, 40));
        // Nothing recomputed yet: the geometry waits for the timer.
        QVERIFY(m_host->scene()->isUpdatePending());
        QCOMPARE(line->endPoint(), QPointF(10, 10));
        // Then once, from the newest position.
        QTRY_VERIFY(!m_host->scene()->isUpdatePending());
        QCOMPARE(line->endPoint(), QPointF(80, 40));
        m_host->release(QPointF(90, 45));
        // Release sets the final end point directly, so no wait is needed here.
        QCOMPARE(line->endPoint(), QPointF(90, 45));
    }

    // With no press there is no item to update, so a hovering mouse must not start the timer.
    void movesWithoutCurrentItemAreNotCoalesced()
    {
        m_host->canvas->setDrawingTool(DrawingTool::Line);
        m_host->move(QPointF(50, 50));
        QVERIFY(!m_host->scene()->isUpdatePending());
    }

    void releaseAppliesThePendingEraseFirst()
    {
        AnnotationData rect;
        rect.tool = DrawingTool::Rectangle;
        // The points are fractions of the picture: (0.25, 0.25) to (0.5, 0.5) gives a rectangle
        // from (100, 75) to (200, 150). The pen width is likewise a fraction, 3 pixels of the 400
        // across.
        rect.points = {QPointF(0.25, 0.25), QPointF(0.5, 0.5)};
        rect.color = Qt::red;
        rect.penWidth = 3.0 / 400;
        m_host->canvas->setAnnotations({rect});
        QCOMPARE(m_host->itemsOf<RectItem>().size(), 1);

        m_host->canvas->setDrawingTool(DrawingTool::Eraser);
        m_host->press(QPointF(50, 110));
        // The trail from x = 50 to x = 140 at y = 110 crosses the left edge at x = 100. The
        // release adds no further movement, so dropping the waiting move would leave the rectangle
        // in place.
        m_host->move(QPointF(140, 110));
        // Released at once, inside the rectangle where the trail would not
        // cross its outline again: the move must still count.
        m_host->release(QPointF(140, 110));
        QVERIFY(m_host->itemsOf<RectItem>().isEmpty());
        QCOMPARE(m_host->canvas->undoStack().size(), 1);
        QVERIFY(m_host->itemsOf<EraserItem>().isEmpty());
    }

    // One eraser drag produces one undo step per item removed, in the order the trail met them,
    // not one step for the whole drag.
    void eraserTakesTwoShapesAndATextAsThreeSteps()
    {
        AnnotationData rect;
        rect.tool = DrawingTool::Rectangle;
        rect.points = {QPointF(50.0 / 400, 50.0 / 300), QPointF(100.0 / 400, 100.0 / 300)};
        rect.color = Qt::red;
        rect.penWidth = 3.0 / 400;
        // The copy keeps the colour and pen width; only the tool and the points are replaced.
        AnnotationData ellipse = rect;
        ellipse.tool = DrawingTool::Ellipse;
        ellipse.points = {QPointF(150.0 / 400, 50.0 / 300), QPointF(200.0 / 400, 100.0 / 300)};
        AnnotationData text;
        text.tool = DrawingTool::Text;
        text.text = "note";
        text.points = {QPointF(250.0 / 400, 60.0 / 300)};
        text.color = Qt::yellow;
        text.fontSize = 14.0 / 300;
        m_host->canvas->setAnnotations({rect, ellipse, text});
        // value(0) yields a null pointer on an empty list, so a missing item is reported by the
        // check below instead of failing inside the list access.
        QGraphicsItem* rectItem = m_host->itemsOf<RectItem>().value(0);
        QGraphicsItem* ellipseItem = m_host->itemsOf<EllipseItem>().value(0);
        QGraphicsItem* textItem = m_host->itemsOf<TextItem>().value(0);
        QVERIFY(rectItem && ellipseItem && textItem);
        QVERIFY(m_host->canvas->undoStack().isEmpty());

        m_host->canvas->setDrawingTool(DrawingTool::Eraser);
        m_host->press(QPointF(30, 75));
        QCOMPARE(m_host->itemsOf<EraserItem>().size(), 1);
        m_host->move(QPointF(75, 75));
        // Erasing takes the item out of the scene but does not delete it: the undo stack still
        // refers to it, so asking for its scene() stays valid and gives null. The trail from x =
        // 30 to x = 75 crosses the rectangle's left edge at x = 50, well short of the ellipse,
        // which starts at x = 150.
        QTRY_VERIFY(!rectItem->scene());
        QVERIFY(ellipseItem->scene());
        m_host->move(QPointF(175, 75));
        QTRY_VERIFY(!ellipseItem->scene());
        QVERIFY(textItem->scene());
        m_host->move(QPointF(260, 70));
        // Released without waiting, so the text is taken by the move that release applies.
        m_host->release(QPointF(260, 70));

        QVERIFY(!textItem->scene());
        QCOMPARE(m_host->canvas->undoStack(), (QList<QGraphicsItem*>{rectItem, ellipseItem, textItem}));
        QVERIFY(m_host->itemsOf<EraserItem>().isEmpty());
        QVERIFY(!m_host->scene()->currentItem());

        // Undoing brings them back, the newest erased first.
        m_host->canvas->undo();
        QVERIFY(textItem->scene());
        QVERIFY(!ellipseItem->scene());
        m_host->canvas->undo();
        QVERIFY(ellipseItem->scene());
        QVERIFY(!rectItem->scene());
        m_host->canvas->undo();
        QVERIFY(rectItem->scene());
        // Redo takes the last one undone out again.
        m_host->canvas->redo();
        QVERIFY(!rectItem->scene());
    }

    void eraserMissesWhatItsTrailDoesNotMeet()
    {
        AnnotationData line;
        line.tool = DrawingTool::Line;
        // On the 400x300 picture this is a horizontal segment at y = 150 from x = 100 to x = 300.
        line.points = {QPointF(0.25, 0.5), QPointF(0.75, 0.5)};
        line.color = Qt::red;
        line.penWidth = 3.0 / 400;
        m_host->canvas->setAnnotations({line});
        m_host->canvas->setDrawingTool(DrawingTool::Eraser);
        // Alongside the line, 8 px away: inside the widened search, but the
        // trail itself never meets the segment.
        m_host->drag(QPointF(110, 142), {QPointF(290, 142)});
        QCOMPARE(m_host->itemsOf<LineItem>().size(), 1);
        // An eraser drag that removes nothing must leave no undo step and no eraser item behind.
        QVERIFY(m_host->canvas->undoStack().isEmpty());
        QVERIFY(m_host->itemsOf<EraserItem>().isEmpty());
    }

    // A text box stays the current item after the release, because editing goes on until something
    // ends it. Here the next press does: it closes the first box, puts it on the undo stack and
    // opens a second one.
    void eachTextPressStartsANewBox()
    {
        m_host->canvas->setDrawingTool(DrawingTool::Text);
        m_host->press(QPointF(20, 20));
        m_host->release(QPointF(20, 20));
        auto* first = dynamic_cast<TextItem*>(m_host->scene()->currentItem());
        QVERIFY(first);
        QVERIFY(first->isEditing());
        QCOMPARE(first->pos(), QPointF(20, 20));
        QVERIFY(m_host->canvas->isTextEditing());
        QCOMPARE(m_host->canvas->editedText(), first);
        // A box still being edited is not an undo step yet.
        QVERIFY(m_host->canvas->undoStack().isEmpty());

        m_host->press(QPointF(20, 100));
        auto* second = dynamic_cast<TextItem*>(m_host->scene()->currentItem());
        QVERIFY(second && second != first);
        QVERIFY(!first->isEditing());
        QCOMPARE(first->textInteractionFlags(), Qt::NoTextInteraction);
        QCOMPARE(m_host->canvas->undoStack(), QList<QGraphicsItem*>{first});
        QCOMPARE(m_host->canvas->editedText(), second);
    }

    void penWidthReachesTheShapeBeingDrawn()
    {
        // Has to exist before setPenWidth() runs, since the messages are checked afterwards.
        tessara::test::LogCapture log;
        m_host->canvas->setDrawingTool(DrawingTool::Line);
        m_host->press(QPointF(10, 10));
        m_host->move(QPointF(50, 50));
        m_host->scene()->setPenWidth(7);
        auto* line = dynamic_cast<LineItem*>(m_host->scene()->currentItem());
        QVERIFY(line);
        QCOMPARE(line->pen().width(), 7);
        // Setting the pen width also sets the eraser to five times that value: 7 gives 35, and the
        // clamped width of 1 below gives 5.
        QCOMPARE(m_host->scene()->eraserSize(), 35);
        QCOMPARE(log.containing(QtDebugMsg, QString::fromUtf8("设置画笔粗细:")).size(), 1);
        QCOMPARE(log.containing(QtDebugMsg, QString::fromUtf8("更新当前绘图项的画笔粗细")).size(), 1);
        m_host->release(QPointF(50, 50));

        // Never below 1.
        m_host->scene()->setPenWidth(0);
        QCOMPARE(m_host->scene()->pen().width(), 1);
        QCOMPARE(m_host->scene()->eraserSize(), 5);
    }

    // The first two rows pair a drawing tool with the wrong button, the last two pair the left
    // button with a tool that does not draw, so each condition is tested on its own.
    void otherButtonsAndViewToolsDoNotDraw_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("button");
        QTest::newRow("arrow, right button") << int(DrawingTool::Arrow) << int(Qt::RightButton);
        QTest::newRow("pencil, middle button") << int(DrawingTool::Pencil) << int(Qt::MiddleButton);
        QTest::newRow("move tool") << int(DrawingTool::Move) << int(Qt::LeftButton);
        QTest::newRow("view only") << int(DrawingTool::ViewOnly) << int(Qt::LeftButton);
    }
    void otherButtonsAndViewToolsDoNotDraw()
    {
        QFETCH(int, tool);
        QFETCH(int, button);
        m_host->canvas->setDrawingTool(DrawingTool(tool));
        m_host->press(QPointF(40, 40), Qt::MouseButton(button));
        m_host->move(QPointF(90, 90));
        m_host->release(QPointF(90, 90), Qt::MouseButton(button));
        QCOMPARE(m_host->scene()->items().size(), 1);  // the picture only
        QVERIFY(m_host->canvas->undoStack().isEmpty());
    }
};

TESSARA_TEST_MAIN(TestAnnotationScene)
#include "test_annotation_scene.moc"
