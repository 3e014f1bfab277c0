#pragma once

#include <QColor>
#include <QGraphicsTextItem>
#include <QPointF>

// A one-line text annotation. Return or Enter ends editing instead of
// breaking the line; the box widens as the text grows.
class TextItem : public QGraphicsTextItem
{
    Q_OBJECT
public:
    explicit TextItem(const QPointF& position, QGraphicsItem* parent = nullptr);

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { m_editing = editing; }
    QPointF startPoint() const { return m_start; }
    QPointF endPoint() const { return m_end; }
    void setEndPoint(const QPointF& point) { m_end = point; }
    QColor textColor() const { return m_textColor; }

    void finishEditing();
    void setTextColor(const QColor& color);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Key presses reach an item through its scene event, not QObject::event.
    bool sceneEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool handleReturn(QEvent* event);

    bool m_editing = false;
    QPointF m_start;
    QPointF m_end;
    QColor m_textColor = Qt::black;
};
