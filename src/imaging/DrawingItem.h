#pragma once

#include <QBrush>
#include <QGraphicsItem>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

// Base of the annotation shapes. Points are scene coordinates (the items sit
// at position 0, 0). Shapes are selectable, never movable.
class DrawingItem : public QGraphicsItem
{
public:
    explicit DrawingItem(QGraphicsItem* parent = nullptr);
    ~DrawingItem() override = default;

    // Moves the point that follows the mouse.
    virtual void setEndPoint(const QPointF& point) = 0;
    virtual void setPen(const QPen& pen);
    virtual void setBrush(const QBrush& brush);
    // The item's DrawingTool value.
    virtual int kind() const = 0;
    // True when the item's outline meets the path (the eraser's test).
    virtual bool intersects(const QPainterPath& path) const = 0;

    QPointF startPoint() const { return m_start; }
    QPointF endPoint() const { return m_end; }
    QPen pen() const { return m_pen; }
    QBrush brush() const { return m_brush; }

    // The pen every new shape starts with.
    static QPen defaultPen();

protected:
    QPointF m_start;
    QPointF m_end;
    QPen m_pen;
    QBrush m_brush;
};

// Rounds half away from zero, as every label position and pen width does.
int roundHalfAway(double value);
