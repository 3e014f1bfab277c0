/*
 * Draws a freehand stroke through the points it is fed, or a dot of the given diameter while there
 * is just one. Adding a point widens the stored bounds and marks the cached path stale; painting
 * then brings that path up to date, so a long stroke need not be rebuilt for each new point. The
 * constructor supplies the first point, which the drawing and hit-test methods read without a
 * check.
 */
#include "imaging/PointItem.h"

#include "imaging/DrawingTool.h"

#include <QPainter>

#include <algorithm>

PointItem::PointItem(const QPointF& first, int diameter, QGraphicsItem* parent)
    : DrawingItem(parent), m_diameter(diameter)
{
    m_start = first;
    m_end = first;
    m_points.append(first);
    m_pointBounds = QRectF(first, QSizeF(0, 0));
}

int PointItem::kind() const { return DrawingTool::Pencil; }

void PointItem::setEndPoint(const QPointF& point)
{
    m_end = point;
    addPoint(point);
}

void PointItem::addPoint(const QPointF& point)
{
    if (!m_points.isEmpty() && m_points.last() == point)
        return;
    prepareGeometryChange();
    // Past the limit every second point is dropped: of points 0 to 5, 0, 2 and 4 stay, and the new
    // point is then appended as the end. The bounds are recomputed because an outermost point may
    // have gone.
    if (m_points.size() > kMaxPoints) {
        QList<QPointF> kept;
        kept.reserve(m_points.size() / 2 + 2);
        for (qsizetype i = 0; i < m_points.size(); i += 2)
            kept.append(m_points.at(i));
        m_points = kept;
        m_pathDirty = true;
        recomputeBounds();
    }
    m_points.append(point);
    // QRectF::united skips empty rectangles, so widen by hand.
    m_pointBounds.setCoords(std::min(m_pointBounds.left(), point.x()), std::min(m_pointBounds.top(), point.y()),
                            std::max(m_pointBounds.right(), point.x()), std::max(m_pointBounds.bottom(), point.y()));
    m_pathDirty = true;
    update();
}

void PointItem::recomputeBounds()
{
    if (m_points.isEmpty())
        return;
    qreal left = m_points.first().x(), right = left;
    qreal top = m_points.first().y(), bottom = top;
    for (const QPointF& p : m_points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    m_pointBounds = QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF PointItem::boundingRect() const
{
    // Half the pen's width is added on each side, as the outline is drawn centred on its path.
    const qreal half = m_pen.widthF() / 2.0;
    QRectF rect;
    if (m_points.size() == 1) {
        rect = QRectF(0, 0, m_diameter, m_diameter);
        rect.moveCenter(m_points.first());
    } else {
        rect = m_pointBounds;
    }
    return rect.adjusted(-half, -half, half, half);
}

QPainterPath PointItem::polylinePath() const
{
    QPainterPath path(m_points.first());
    for (qsizetype i = 1; i < m_points.size(); ++i)
        path.lineTo(m_points.at(i));
    return path;
}

QPainterPath PointItem::strokePath() const
{
    if (m_pathDirty) {
        if (m_path.elementCount() == 0)
            m_path.moveTo(m_points.first());
        // With 3 elements and 5 points, just points 3 and 4 are added. After thinning, the path
        // can hold more elements than there are points and is built afresh.
        const qsizetype n = m_path.elementCount();
        if (n < m_points.size()) {
            for (qsizetype i = std::max<qsizetype>(n, 1); i < m_points.size(); ++i)
                m_path.lineTo(m_points.at(i));
        } else {
            m_path = polylinePath();
        }
        m_pathDirty = false;
    }
    return m_path;
}

bool PointItem::intersects(const QPainterPath& path) const
{
    if (m_points.size() == 1) {
        QPainterPath dot;
        dot.addEllipse(m_points.first(), m_diameter / 2.0, m_diameter / 2.0);
        return dot.intersects(path);
    }
    // A stale cache is not refreshed here; a temporary path is tested instead.
    return (m_pathDirty ? polylinePath() : m_path).intersects(path);
}

void PointItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    if (m_points.size() == 1) {
        painter->drawEllipse(m_points.first(), m_diameter / 2.0, m_diameter / 2.0);
        return;
    }
    painter->drawPath(strokePath());
}
