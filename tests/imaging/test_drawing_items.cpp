// The annotation items on their own: angle values and labels, the arrow
// head, the length label and the freehand stroke's thinning.
#include "imaging/DegreeItem.h"
#include "imaging/DrawingTool.h"
#include "imaging/PointItem.h"
#include "imaging/ShapeItems.h"
#include "imaging/TextItem.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>
#include <memory>

namespace {

// Calls paint() directly with no scene or view, so the item's own coordinates are the pixel
// coordinates and its pos() is not applied. A new QImage holds uninitialised memory; only after
// the transparent fill does alpha 0 mean that nothing was painted there.
QImage paintItem(QGraphicsItem* item, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    return image;
}

// Follows the order of drawing: the first setEndPoint() places the first arm, setSecondArm(true)
// switches over, and the next setEndPoint() places the second. Without the switch both calls would
// go to the same arm. No scene or parent takes the item, so the caller owns it.
DegreeItem* angle(const QPointF& vertex, const QPointF& first, const QPointF& second)
{
    auto* item = new DegreeItem(vertex);
    item->setEndPoint(first);
    item->setSecondArm(true);
    item->setEndPoint(second);
    return item;
}

}  // namespace

class TestDrawingItems : public QObject
{
    Q_OBJECT

private slots:
    // Scene y grows downwards, so (100, 0) lies straight up from the vertex. Across the 0 degree
    // line the arms are atan(10/100) = 5.71 degrees above and below it, together 11.42; a plain
    // difference of the directions could give 348.6 instead. In the reflex row it is 90 +
    // atan(99/100) = 134.7.
    void angleNeverExceeds180_data()
    {
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<double>("value");
        // Vertex at (100, 100); arms given as end points.
        QTest::newRow("right and up") << QPointF(200, 100) << QPointF(100, 0) << 90.0;
        QTest::newRow("right and down-left") << QPointF(200, 100) << QPointF(0, 200) << 135.0;
        QTest::newRow("up-right and down-right") << QPointF(200, 0) << QPointF(200, 200) << 90.0;
        QTest::newRow("across the 0 degree line") << QPointF(200, 90) << QPointF(200, 110) << 11.4;
        QTest::newRow("reflex from the second arm") << QPointF(100, 0) << QPointF(200, 199) << 134.7;
        QTest::newRow("opposite") << QPointF(0, 100) << QPointF(200, 100) << 180.0;
    }
    void angleNeverExceeds180()
    {
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        QFETCH(double, value);
        const QPointF vertex(100, 100);
        // Whichever arm came first, the value is the inner angle.
        for (const auto& [a, b] : {std::pair{first, second}, std::pair{second, first}}) {
            std::unique_ptr<DegreeItem> item(angle(vertex, a, b));
            QVERIFY2(item->angleValue() <= 180.0, qPrintable(QString::number(item->angleValue())));
            // Compared as text with one decimal because the expected values are rounded: 11.4
            // stands for 11.42, which a comparison of doubles would reject.
            QCOMPARE(QString::number(item->angleValue(), 'f', 1), QString::number(value, 'f', 1));
            QCOMPARE(item->valueText(), QString::number(value, 'f', 1) + QChar(0x00B0));
            // The arc spans the same inner angle (sixteenths, truncated).
            const auto [start, span] = item->arcStartAndSpan();
            Q_UNUSED(start);
            // The span keeps its sign here, so it must be positive, which is counterclockwise in
            // Qt: -1440 for a 90 degree angle would miss by 180. Truncating to sixteenths costs
            // less than 0.0625 degrees per truncated angle, which the tolerance of 0.2 covers.
            QVERIFY2(std::abs(span / 16.0 - item->angleValue()) < 0.2,
                     qPrintable(QString("span %1 value %2").arg(span).arg(item->angleValue())));
        }
    }

    // At 180 degrees both sides are equally "between" the arms, so the label goes 80 px from the
    // vertex along the first arm. For (130, 140) the arm is (30, 40) with length 50, so the label
    // is at (100 + 80 * 0.6, 100 + 80 * 0.8) = (148, 164).
    void oppositeArmsPutTheLabelOnTheFirstArm_data()
    {
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPoint>("label");
        QTest::newRow("first to the left") << QPointF(0, 100) << QPoint(20, 100);
        QTest::newRow("first to the right") << QPointF(200, 100) << QPoint(180, 100);
        QTest::newRow("first up") << QPointF(100, 0) << QPoint(100, 20);
        QTest::newRow("first down-right") << QPointF(130, 140) << QPoint(148, 164);
    }
    void oppositeArmsPutTheLabelOnTheFirstArm()
    {
        QFETCH(QPointF, first);
        QFETCH(QPoint, label);
        const QPointF vertex(100, 100);
        // Mirrors the first end through the vertex: (130, 140) gives (70, 60).
        const QPointF second = vertex - (first - vertex);
        std::unique_ptr<DegreeItem> item(angle(vertex, first, second));
        QCOMPARE(item->valueText(), QString("180.0") + QChar(0x00B0));
        QCOMPARE(item->labelCenter(), label);
    }

    // The centre is rounded to whole pixels, not truncated: 156.57 becomes 157 and 43.43 becomes
    // 43.
    void labelSitsBetweenTheArms()
    {
        std::unique_ptr<DegreeItem> item(angle(QPointF(100, 100), QPointF(200, 100), QPointF(100, 0)));
        // Halfway between right and up, 80 px out: (100 + 56.57, 100 - 56.57).
        QCOMPARE(item->labelCenter(), QPoint(157, 43));
    }

    // An arm that ends on the vertex has no direction, so there is no bisector to follow. The
    // label then falls back to 80 px right of the vertex, (50 + 80, 60), even if the other arm
    // does have a direction.
    void zeroLengthArmPutsTheLabelToTheRight_data()
    {
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::newRow("first arm empty") << QPointF(50, 60) << QPointF(0, 0);
        QTest::newRow("second arm empty") << QPointF(10, 200) << QPointF(50, 60);
        QTest::newRow("both empty") << QPointF(50, 60) << QPointF(50, 60);
    }
    void zeroLengthArmPutsTheLabelToTheRight()
    {
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        std::unique_ptr<DegreeItem> item(angle(QPointF(50, 60), first, second));
        QCOMPARE(item->labelCenter(), QPoint(130, 60));
    }

    // With start and end equal, atan2(0, 0) would yield 0 and a head pointing right. The two
    // probes lie 7 px behind such a tip, one on the line and one 2 px below it.
    void zeroLengthArrowHasNoHead()
    {
        ArrowItem empty(QPointF(50, 50));
        QVERIFY(empty.headPolygon().isEmpty());
        const QImage emptyPicture = paintItem(&empty, QSize(100, 100));
        // Where a head pointing right would lie (behind the tip), nothing.
        QCOMPARE(qAlpha(emptyPicture.pixel(43, 50)), 0);
        QCOMPARE(qAlpha(emptyPicture.pixel(43, 52)), 0);

        // An arrow with length gets its head there, filled in the pen colour.
        ArrowItem arrow(QPointF(50, 50));
        arrow.setEndPoint(QPointF(80, 50));
        QCOMPARE(arrow.headPolygon().size(), 3);
        const QImage picture = paintItem(&arrow, QSize(100, 100));
        // This pixel is 8 px behind the tip at (80, 50) and 2 px below the line, inside the head.
        // The next probe, 3 px below the start, shows that the tail has none.
        QCOMPARE(qAlpha(picture.pixel(72, 52)), 255);
        QCOMPARE(qAlpha(picture.pixel(50, 53)), 0);
    }

    // The label lies 20 px from the middle of the line, along (dy, -dx) scaled to length 1. For
    // 6-8-10 the middle is (103, 104) and the offset 20 * (0.8, -0.6) = (16, -12), giving (119,
    // 92). Drawing to the left turns the offset round, so the label is below; an empty line is
    // treated as one drawn to the right.
    void lengthLabel_data()
    {
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("center");
        // Start at (100, 100); a line drawn to the right has its label 20 px above.
        QTest::newRow("6-8-10") << QPointF(106, 108) << "10.0 px" << QPoint(119, 92);
        QTest::newRow("diagonal") << QPointF(110, 110) << "14.1 px" << QPoint(119, 91);
        QTest::newRow("to the right") << QPointF(300, 100) << "200.0 px" << QPoint(200, 80);
        QTest::newRow("to the left") << QPointF(0, 100) << "100.0 px" << QPoint(50, 120);
        QTest::newRow("empty") << QPointF(100, 100) << "0.0 px" << QPoint(100, 80);
    }
    void lengthLabel()
    {
        QFETCH(QPointF, end);
        QFETCH(QString, text);
        QFETCH(QPoint, center);
        MesureItem item(QPointF(100, 100));
        item.setEndPoint(end);
        QCOMPARE(item.lengthText(), text);
        QCOMPARE(item.labelCenter(), center);
        QCOMPARE(item.kind(), int(DrawingTool::Measure));
    }

    // The angle and the length painted on the picture use the decimal
    // separator of the examiner's language.
    void measurementsInTheShownLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("angleText");
        QTest::addColumn<QString>("lengthText");
        QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("26,6\u00B0") << QStringLiteral("14,1 px");
        QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << QStringLiteral("26,6\u00B0") << QStringLiteral("14,1 px");
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << QStringLiteral("26.6\u00B0") << QStringLiteral("14.1 px");
    }
    void measurementsInTheShownLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, angleText);
        QFETCH(QString, lengthText);
        // Comes before the items are asked for their texts, so that valueText() and lengthText()
        // format with the row's language.
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        // atan(1/2): 26.565 degrees.
        std::unique_ptr<DegreeItem> degrees(angle(QPointF(0, 0), QPointF(100, 0), QPointF(100, 50)));
        QCOMPARE(degrees->valueText(), angleText);
        MesureItem ruler(QPointF(100, 100));
        ruler.setEndPoint(QPointF(110, 110));
        QCOMPARE(ruler.lengthText(), lengthText);
    }

    // The constructor supplies the first point and the loop 2000 more. At 2001 points the list is
    // still whole; thinning happens when the next point arrives, before that point is appended, so
    // the newest one is always kept.
    void strokeThinsPast2000Points()
    {
        PointItem stroke(QPointF(0, 0), 3);
        for (int i = 1; i < 2001; ++i)
            stroke.addPoint(QPointF(i, i % 7));
        QCOMPARE(stroke.points().size(), 2001);
        // One path element per point: a move to the first, then a line to each further one.
        QCOMPARE(stroke.strokePath().elementCount(), 2001);

        stroke.addPoint(QPointF(5000, 5));
        const QList<QPointF> points = stroke.points();
        // 1001 kept (indexes 0, 2, ..., 2000), then the new one.
        QCOMPARE(points.size(), 1002);
        QCOMPARE(points.first(), QPointF(0, 0));
        QCOMPARE(points.at(1), QPointF(2, 2));
        QCOMPARE(points.at(1000), QPointF(2000, 2000 % 7));
        QCOMPARE(points.last(), QPointF(5000, 5));
        // The painted path is rebuilt from the thinned list.
        const QPainterPath path = stroke.strokePath();
        QCOMPARE(path.elementCount(), 1002);
        QCOMPARE(QPointF(path.elementAt(1)), QPointF(2, 2));
        QCOMPARE(QPointF(path.elementAt(1001)), QPointF(5000, 5));
    }

    // The path is read after two points and again after four, so a path kept from the first
    // reading would fail here. Element 0 is the starting move, which makes element indexes equal
    // to point indexes.
    void strokePathGrowsWithTheStroke()
    {
        PointItem stroke(QPointF(1, 1), 3);
        stroke.addPoint(QPointF(2, 2));
        QCOMPARE(stroke.strokePath().elementCount(), 2);
        stroke.addPoint(QPointF(3, 5));
        stroke.addPoint(QPointF(4, 9));
        const QPainterPath path = stroke.strokePath();
        QCOMPARE(path.elementCount(), 4);
        QCOMPARE(QPointF(path.elementAt(3)), QPointF(4, 9));
        QVERIFY(stroke.boundingRect().contains(QPointF(4, 9)));
        QVERIFY(stroke.boundingRect().contains(QPointF(1, 1)));
    }

    // Only a repeat of the last point is dropped, and setEndPoint() on a stroke obeys the same
    // rule as addPoint().
    void repeatedPositionAddsNothing()
    {
        PointItem stroke(QPointF(10, 10), 4);
        stroke.addPoint(QPointF(10, 10));
        QCOMPARE(stroke.points().size(), 1);
        stroke.addPoint(QPointF(11, 10));
        stroke.addPoint(QPointF(11, 10));
        stroke.setEndPoint(QPointF(11, 10));
        QCOMPARE(stroke.points(), (QList<QPointF>{QPointF(10, 10), QPointF(11, 10)}));
        // Going back to an earlier (not the last) position is a new point.
        stroke.addPoint(QPointF(10, 10));
        QCOMPARE(stroke.points().size(), 3);
    }

    // A stroke of one point has no line to draw, so it is a dot with bounds of its own: the square
    // from 17 to 23, grown by 1.5 on each side, runs from 15.5 to 24.5.
    void singleDotIsThePenWide()
    {
        PointItem dot(QPointF(20, 20), 6);
        QCOMPARE(dot.diameter(), 6);
        // The square of the diameter around the point, grown by half the pen.
        QCOMPARE(dot.boundingRect(), QRectF(15.5, 15.5, 9, 9));
        // The probes are bare lines without area: one crosses the dot's centre, the other passes
        // 20 px below it.
        QPainterPath probe(QPointF(0, 20));
        probe.lineTo(QPointF(40, 20));
        QVERIFY(dot.intersects(probe));
        QPainterPath away(QPointF(0, 40));
        away.lineTo(QPointF(40, 40));
        QVERIFY(!dot.intersects(away));
    }

    // Until an end is set, it equals the start. From (50, 50) to (10, 80) the normalised rectangle
    // is (10, 50, 40, 30), and 1.5 px more on each side gives (8.5, 48.5, 43, 33).
    void twoPointShapesFollowTheEnd()
    {
        RectItem rect(QPointF(50, 50));
        QCOMPARE(rect.startPoint(), QPointF(50, 50));
        QCOMPARE(rect.endPoint(), QPointF(50, 50));
        rect.setEndPoint(QPointF(10, 80));
        QCOMPARE(rect.endPoint(), QPointF(10, 80));
        // Normalised whatever the order, grown by half the pen width (3).
        QCOMPARE(rect.boundingRect(), QRectF(8.5, 48.5, 43, 33));
        QVERIFY(rect.flags() & QGraphicsItem::ItemIsSelectable);
        QVERIFY(!(rect.flags() & QGraphicsItem::ItemIsMovable));
        QCOMPARE(rect.pen().width(), 3);
        QCOMPARE(rect.pen().capStyle(), Qt::RoundCap);
    }

    // A new item takes typing at once, without a call to start editing. finishEditing() withdraws
    // all text interaction, and isEditing() follows it.
    void textItemStartsEditable()
    {
        TextItem text(QPointF(12, 34));
        QCOMPARE(text.pos(), QPointF(12, 34));
        QCOMPARE(text.toPlainText(), QString());
        QCOMPARE(text.textWidth(), 200.0);
        QCOMPARE(text.textInteractionFlags(), Qt::TextEditorInteraction);
        QCOMPARE(text.textColor(), QColor(Qt::black));
        text.setTextColor(Qt::red);
        QCOMPARE(text.defaultTextColor(), QColor(Qt::red));
        text.finishEditing();
        QCOMPARE(text.textInteractionFlags(), Qt::NoTextInteraction);
        QVERIFY(!text.isEditing());
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this .cpp and not in a
// header.
TESSARA_TEST_MAIN(TestDrawingItems)
#include "test_drawing_items.moc"
