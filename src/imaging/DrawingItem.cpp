/*
 * Holds the pen, brush and selection flags shared by the annotation shapes, together with the
 * rounding helper.
 */
#include "imaging/DrawingItem.h"

#include <cmath>

DrawingItem::DrawingItem(QGraphicsItem* parent)
    : QGraphicsItem(parent),
      m_pen(defaultPen()),
      m_brush(QColor(Qt::transparent), Qt::SolidPattern)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsMovable, false);
}

QPen DrawingItem::defaultPen()
{
    return QPen(QBrush(Qt::black), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawingItem::setPen(const QPen& pen)
{
    // The pen's width can count towards a shape's bounds, so the scene is told before it changes.
    prepareGeometryChange();
    m_pen = pen;
    update();
}

void DrawingItem::setBrush(const QBrush& brush)
{
    m_brush = brush;
    update();
}

int roundHalfAway(double value)
{
    return static_cast<int>(std::round(value));
}
