#pragma once

#include "imaging/DrawingItem.h"

#include <QString>

// An angle: a vertex and two arms, with the inner angle's value in degrees
// and its arc once the second arm is being placed.
class DegreeItem : public DrawingItem
{
public:
    explicit DegreeItem(const QPointF& vertex, QGraphicsItem* parent = nullptr);

    void setEndPoint(const QPointF& point) override;
    int kind() const override;
    bool intersects(const QPainterPath& path) const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QPointF vertex() const { return m_vertex; }
    QPointF firstArmEnd() const { return m_first; }
    QPointF secondArmEnd() const { return m_second; }
    bool hasSecondArm() const { return m_secondArm; }
    void setFirstArmEnd(const QPointF& point);
    void setSecondArmEnd(const QPointF& point);
    void setSecondArm(bool on);

    // The inner angle, 0 to 180.
    double angleValue() const;
    // "45.0°"
    QString valueText() const;
    // 80 px from the vertex between the arms (along the first arm when they
    // point apart, to the right when an arm has no length).
    QPoint labelCenter() const;
    // Start and span of the inner arc in sixteenths of a degree.
    QPair<int, int> arcStartAndSpan() const;

private:
    QPointF m_vertex;
    QPointF m_first;
    QPointF m_second;
    bool m_secondArm = false;
};
