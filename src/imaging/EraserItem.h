#pragma once

#include <QGraphicsPathItem>
#include <QPointF>

// The eraser's trail while it is dragged, with its outline at the current
// point. The scene removes the items the trail meets.
class EraserItem : public QGraphicsPathItem
{
public:
    EraserItem(const QPointF& point, int size, QGraphicsItem* parent = nullptr);

    void setSize(int size);
    int size() const { return m_size; }

    QPointF currentPoint() const { return m_current; }
    QPointF startPoint() const { return m_start; }
    QPointF lastPoint() const { return m_last; }
    // Moves the eraser; the trail reaches the point at the next trail() or paint.
    void setCurrentPoint(const QPointF& point);
    // The trail, extended to the current point first when it is behind.
    QPainterPath trail();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    int m_size;
    QPointF m_current;
    QPointF m_start;
    QPointF m_last;
    bool m_pathDirty = false;
};
