/*
 * Implements shapes held as just a start and an end point, from which hit testing, painting and
 * bounds are derived on demand. Dragging goes through setEndPoint, which announces the geometry
 * change before moving the end. The rectangle and ellipse work on the normalised rectangle, the
 * others on the segment, so only the latter can tell the direction of drawing. The measurement
 * also asks its scene for a scale, so its text depends on the scene it sits in.
 */
#include "imaging/ShapeItems.h"

#include "app/ShownNumbers.h"
#include "imaging/DrawingTool.h"
#include "imaging/GraphicsImageScene.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

TwoPointItem::TwoPointItem(const QPointF& point, QGraphicsItem* parent) : DrawingItem(parent)
{
    m_start = point;
    m_end = point;
}

void TwoPointItem::setEndPoint(const QPointF& point)
{
    if (point == m_end)
        return;
    // Must come before m_end changes: the scene has to learn of the change while boundingRect()
    // still gives the old area.
    prepareGeometryChange();
    m_end = point;
    update();
}

QRectF TwoPointItem::normalizedRect() const
{
    return QRectF(m_start, m_end).normalized();
}

QRectF TwoPointItem::boundingRect() const
{
    // A stroke is centred on its geometry, so half the pen width goes on each side: a pen 4 wide
    // adds 2.
    const qreal half = m_pen.widthF() / 2.0;
    return normalizedRect().adjusted(-half, -half, half, half);
}

QPainterPath TwoPointItem::segmentPath() const
{
    QPainterPath path(m_start);
    path.lineTo(m_end);
    return path;
}

// --- Arrow ---

int ArrowItem::kind() const { return DrawingTool::Arrow; }

bool ArrowItem::intersects(const QPainterPath& path) const
{
    return segmentPath().intersects(path);
}

QPolygonF ArrowItem::headPolygon() const
{
    const QLineF line(m_start, m_end);
    // Without length there is no direction to point in. The negated comparison also catches NaN.
    if (!(line.length() > 0.0))
        return {};
    const double size = std::max(3.0 * m_pen.widthF(), 10.0);
    // dy is negated because y grows downwards. For an arrow to the right with size 10, a is 0 and
    // the corners land at (-8.7, 5) and (-8.7, -5) from the end, both behind the tip.
    const double a = std::atan2(-line.dy(), line.dx());
    const QPointF corner1 = m_end + QPointF(std::sin(a - M_PI / 3.0) * size, std::cos(a - M_PI / 3.0) * size);
    const QPointF corner2 =
        m_end + QPointF(std::sin(a - 2.0 * M_PI / 3.0) * size, std::cos(a - 2.0 * M_PI / 3.0) * size);
    return QPolygonF({m_end, corner1, corner2});
}

void ArrowItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawLine(m_start, m_end);
    const QPolygonF head = headPolygon();
    if (head.isEmpty())
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_pen.color(), Qt::SolidPattern));
    painter->drawPolygon(head);
}

// --- Rect ---

int RectItem::kind() const { return DrawingTool::Rectangle; }

bool RectItem::intersects(const QPainterPath& path) const
{
    QPainterPath outline;
    // Path intersection works on areas, so a path lying wholly inside the rectangle hits too,
    // whatever the brush.
    outline.addRect(normalizedRect());
    return outline.intersects(path);
}

void RectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawRect(normalizedRect());
}

// --- Ellipse ---

int EllipseItem::kind() const { return DrawingTool::Ellipse; }

bool EllipseItem::intersects(const QPainterPath& path) const
{
    QPainterPath outline;
    outline.addEllipse(normalizedRect());
    return outline.intersects(path);
}

void EllipseItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawEllipse(normalizedRect());
}

// --- Line ---

int LineItem::kind() const { return DrawingTool::Line; }

bool LineItem::intersects(const QPainterPath& path) const
{
    return segmentPath().intersects(path);
}

void LineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawLine(m_start, m_end);
}

// --- Mesure ---

int MesureItem::kind() const { return DrawingTool::Measure; }

bool MesureItem::intersects(const QPainterPath& path) const
{
    return segmentPath().intersects(path);
}

QRectF MesureItem::boundingRect() const
{
    const qreal margin = m_pen.widthF() / 2.0 + 20.0;
    return normalizedRect().adjusted(-margin, -margin, margin, margin);
}

QString MesureItem::lengthText() const
{
    // In pixels of the stored picture, whatever size the viewer shows it at.
    const auto* imageScene = dynamic_cast<const GraphicsImageScene*>(scene());
    // In no scene, or in one of another type, the cast gives null and the length stays unscaled.
    // With scale 2, (0,0) to (3,4) measures 5 * 2 = 10.
    const double scale = imageScene ? imageScene->imagePixelScale() : 1.0;
    return ShownNumbers::decimal(QLineF(m_start, m_end).length() * scale, 1) + QStringLiteral(" px");
}

QPoint MesureItem::labelCenter() const
{
    // Drawn to the right, theta is 90 degrees and the label sits 20 above the middle; drawn to the
    // left, 20 below.
    const double theta = std::atan2(m_end.y() - m_start.y(), m_end.x() - m_start.x()) + M_PI / 2.0;
    const QPointF mid = (m_start + m_end) / 2.0;
    return QPoint(roundHalfAway(mid.x() - 20.0 * std::cos(theta)), roundHalfAway(mid.y() - 20.0 * std::sin(theta)));
}

void MesureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawLine(m_start, m_end);
    paintBoxedLabel(painter, m_pen, labelCenter(), lengthText());
}

// Leaves its bold font and plain pen set on the painter, so callers draw everything else first.
void paintBoxedLabel(QPainter* painter, const QPen& pen, const QPoint& center, const QString& text)
{
    QFont font = painter->font();
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    QRect textRect = QFontMetrics(font).boundingRect(text);
    textRect.moveCenter(center);
    painter->fillRect(textRect.adjusted(-5, -3, 5, 3), Qt::white);
    painter->setPen(QPen(pen.color()));
    painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, text);
}
