#pragma once

#include "imaging/DrawingItem.h"

#include <QList>

// A pencil dot that grows into a freehand stroke. The stroke never holds more
// than 2001 points: past 2000, every second point is dropped before the next
// is appended. The painted path is extended segment by segment and rebuilt
// only after thinning.
class PointItem : public DrawingItem
{
public:
    static constexpr int kMaxPoints = 2000;

    PointItem(const QPointF& first, int diameter, QGraphicsItem* parent = nullptr);

    void setEndPoint(const QPointF& point) override;
    int kind() const override;
    bool intersects(const QPainterPath& path) const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void addPoint(const QPointF& point);

    int diameter() const { return m_diameter; }
    QList<QPointF> points() const { return m_points; }
    // The painted stroke, brought up to date first.
    QPainterPath strokePath() const;

private:
    QPainterPath polylinePath() const;
    void recomputeBounds();

    int m_diameter;
    QList<QPointF> m_points;
    mutable QPainterPath m_path;
    mutable bool m_pathDirty = true;
    QRectF m_pointBounds;  // of the polyline through all points
};
