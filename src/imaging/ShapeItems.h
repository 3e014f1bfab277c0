#pragma once

#include "imaging/DrawingItem.h"

#include <QPolygonF>
#include <QString>

// The shapes spanned by two points: constructed at one point (start and end),
// the end follows the mouse.
class TwoPointItem : public DrawingItem
{
public:
    explicit TwoPointItem(const QPointF& point, QGraphicsItem* parent = nullptr);

    void setEndPoint(const QPointF& point) override;
    QRectF boundingRect() const override;

protected:
    // The rectangle spanned by start and end whatever their order.
    QRectF normalizedRect() const;
    QPainterPath segmentPath() const;
};

class ArrowItem : public TwoPointItem
{
public:
    using TwoPointItem::TwoPointItem;
    int kind() const override;
    bool intersects(const QPainterPath& path) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The filled head at the end; empty while the arrow has no length.
    QPolygonF headPolygon() const;
};

class RectItem : public TwoPointItem
{
public:
    using TwoPointItem::TwoPointItem;
    int kind() const override;
    bool intersects(const QPainterPath& path) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

class EllipseItem : public TwoPointItem
{
public:
    using TwoPointItem::TwoPointItem;
    int kind() const override;
    bool intersects(const QPainterPath& path) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

class LineItem : public TwoPointItem
{
public:
    using TwoPointItem::TwoPointItem;
    int kind() const override;
    bool intersects(const QPainterPath& path) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

// A length measurement: the segment with its length in pixels beside it.
class MesureItem : public TwoPointItem
{
public:
    using TwoPointItem::TwoPointItem;
    int kind() const override;
    bool intersects(const QPainterPath& path) const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // "12.3 px"
    QString lengthText() const;
    // Centre of the label: 20 px to the left of the direction of drawing.
    QPoint labelCenter() const;
};

// Draws a label in bold on a white box centred on the point, in the pen's
// colour (the length and angle labels).
void paintBoxedLabel(QPainter* painter, const QPen& pen, const QPoint& center, const QString& text);
