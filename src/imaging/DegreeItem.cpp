/*
 * Draws an angle from a vertex and two arm ends, with its size in degrees in a boxed label and an
 * arc of radius 50. End points go to the first arm until setSecondArm(true), then to the second.
 * Value, label position and arc are worked out from the three points on each call, so there is no
 * cached result to refresh.
 */
#include "imaging/DegreeItem.h"

#include "app/ShownNumbers.h"
#include "imaging/DrawingTool.h"
#include "imaging/ShapeItems.h"

#include <QLineF>
#include <QPainter>

#include <cmath>

DegreeItem::DegreeItem(const QPointF& vertex, QGraphicsItem* parent)
    : DrawingItem(parent), m_vertex(vertex), m_first(vertex), m_second(vertex)
{
    m_start = vertex;
    m_end = vertex;
}

int DegreeItem::kind() const { return DrawingTool::Angle; }

void DegreeItem::setEndPoint(const QPointF& point)
{
    if (m_secondArm)
        setSecondArmEnd(point);
    else
        setFirstArmEnd(point);
}

void DegreeItem::setFirstArmEnd(const QPointF& point)
{
    // Must precede the change: the scene needs the old bounding rectangle to update its index and
    // clear the old drawing.
    prepareGeometryChange();
    m_first = point;
    update();
}

void DegreeItem::setSecondArmEnd(const QPointF& point)
{
    prepareGeometryChange();
    m_second = point;
    update();
}

void DegreeItem::setSecondArm(bool on)
{
    prepareGeometryChange();
    m_secondArm = on;
    update();
}

bool DegreeItem::intersects(const QPainterPath& path) const
{
    QPainterPath outline(m_vertex);
    outline.lineTo(m_first);
    if (m_secondArm) {
        // Starts a separate line at the vertex; continuing from the first arm's end would add a
        // side between the two arm ends to the hit shape.
        outline.moveTo(m_vertex);
        outline.lineTo(m_second);
    }
    return outline.intersects(path);
}

QRectF DegreeItem::boundingRect() const
{
    const qreal half = m_pen.widthF() / 2.0;
    // An arm running left or up gives a rectangle of negative size; normalising first makes the
    // half pen width grow it outwards.
    const QRectF a = QRectF(m_vertex, m_first).normalized().adjusted(-half, -half, half, half);
    const QRectF b = QRectF(m_vertex, m_second).normalized().adjusted(-half, -half, half, half);
    return a.united(b);
}

double DegreeItem::angleValue() const
{
    const double a1 = QLineF(m_vertex, m_first).angle();
    const double a2 = QLineF(m_vertex, m_second).angle();
    // The smaller of the two angles, 0 to 180: arms at 350 and 20 degrees differ by 330, which
    // becomes 30.
    double v = std::abs(a1 - a2);
    if (v > 180.0)
        v = 360.0 - v;
    return v;
}

QString DegreeItem::valueText() const
{
    return ShownNumbers::decimal(angleValue(), 1) + QChar(0x00B0);
}

QPoint DegreeItem::labelCenter() const
{
    const QLineF arm1(m_vertex, m_first);
    const QLineF arm2(m_vertex, m_second);
    // Used when an arm has no length yet and so no direction: the label then sits to the right of
    // the vertex.
    QPointF direction(1.0, 0.0);
    if (arm1.length() > 0.0 && arm2.length() > 0.0) {
        const QPointF u1 = (m_first - m_vertex) / arm1.length();
        const QPointF u2 = (m_second - m_vertex) / arm2.length();
        const QPointF sum = u1 + u2;
        const double length = std::hypot(sum.x(), sum.y());
        // Arms pointing apart add up to (almost) nothing: the label then
        // goes on the first arm's side.
        direction = length > 1e-9 ? sum / length : u1;
    }
    // Lies on the bisector, 80 from the vertex and so beyond the arc. With the vertex at (100,
    // 100) and arms pointing right and down, the centre is (157, 157).
    const QPointF c = m_vertex + 80.0 * direction;
    return QPoint(roundHalfAway(c.x()), roundHalfAway(c.y()));
}

QPair<int, int> DegreeItem::arcStartAndSpan() const
{
    const double a1 = QLineF(m_vertex, m_first).angle();
    const double a2 = QLineF(m_vertex, m_second).angle();
    // QPainter counts arcs in sixteenths of a degree, 5760 to a turn. Arms at 350 and 20 degrees
    // give -5280, wrapped to 480: start 5600, span 30 degrees. With the arms swapped the span is
    // 5280, over half a turn, so the arc starts at the second arm and gives the same result.
    int e = static_cast<int>((a2 - a1) * 16.0);
    if (e < 0)
        e += 5760;
    if (e <= 2880)
        return {static_cast<int>(a1 * 16.0), e};
    return {static_cast<int>(a2 * 16.0), 5760 - e};
}

void DegreeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawLine(m_vertex, m_first);
    if (!m_secondArm)
        return;
    painter->drawLine(m_vertex, m_second);
    paintBoxedLabel(painter, m_pen, labelCenter(), valueText());
    // Set again so that the arc does not depend on the pen and brush left by the label drawing.
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    const auto [start, span] = arcStartAndSpan();
    painter->drawArc(QRectF(m_vertex.x() - 50.0, m_vertex.y() - 50.0, 100.0, 100.0), start, span);
}
