/*
 * Keeps and draws the path of an eraser drag. setCurrentPoint only records the newest point, and
 * the stored path grows when trail() is called, so moves made between two trail() calls become one
 * straight segment to the latest point.
 */
#include "imaging/EraserItem.h"

#include <QPainter>
#include <QPen>

EraserItem::EraserItem(const QPointF& point, int size, QGraphicsItem* parent)
    : QGraphicsPathItem(parent), m_size(size), m_current(point), m_start(point), m_last(point)
{
    setPath(QPainterPath(point));
    setPen(QPen(QBrush(QColor(255, 255, 255, 80)), size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    setBrush(Qt::transparent);
}

void EraserItem::setSize(int size)
{
    prepareGeometryChange();
    m_size = size;
    QPen p = pen();
    p.setWidth(size);
    setPen(p);
}

void EraserItem::setCurrentPoint(const QPointF& point)
{
    prepareGeometryChange();
    m_last = point;
    m_current = point;
    m_pathDirty = true;
    update();
}

QPainterPath EraserItem::trail()
{
    if (m_pathDirty) {
        QPainterPath p = path();
        if (p.currentPosition() != m_current)
            p.lineTo(m_current);
        setPath(p);
        m_pathDirty = false;
    }
    return path();
}

QRectF EraserItem::boundingRect() const
{
    // Half the disc plus one unit for the dashed outline: size 20 gives r = 11, a 22 by 22 square.
    // United with the path's bounds, it also covers a segment not yet stored, as a rectangle
    // holding both ends holds the line between them.
    const qreal r = m_size / 2.0 + 1.0;
    return QGraphicsPathItem::boundingRect().united(QRectF(m_current.x() - r, m_current.y() - r, 2 * r, 2 * r));
}

void EraserItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Painting must not change the geometry, so a trail that is behind is
    // drawn extended without storing it (trail() stores it).
    QPainterPath p = path();
    if (m_pathDirty && p.currentPosition() != m_current)
        p.lineTo(m_current);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen());
    painter->setBrush(Qt::transparent);
    painter->drawPath(p);
    painter->setPen(QPen(QBrush(Qt::black), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawEllipse(m_current, m_size / 2.0, m_size / 2.0);
}
