#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QTimer>

class GraphicsImageCanvas;

// The annotation canvas's scene: turns mouse input into annotation items by
// the current DrawingTool. Mouse moves are coalesced: item geometry follows
// the newest position at most every 33 ms, and a release applies what is
// pending first.
class GraphicsImageScene : public QGraphicsScene
{
    Q_OBJECT
public:
    static constexpr int kUpdateIntervalMs = 33;

    explicit GraphicsImageScene(QObject* parent = nullptr);

    int tool() const { return m_tool; }
    void setTool(int tool) { m_tool = tool; }
    QPen pen() const { return m_pen; }
    void setPenColor(const QColor& color) { m_pen.setColor(color); }
    QBrush brush() const { return m_brush; }
    QFont textFont() const { return m_textFont; }
    void setTextFont(const QFont& font) { m_textFont = font; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    int eraserSize() const { return m_eraserSize; }
    void setEraserSize(int size) { m_eraserSize = size; }
    QGraphicsItem* backgroundItem() const { return m_backgroundItem; }
    void setBackgroundItem(QGraphicsItem* item) { m_backgroundItem = item; }
    // Pixels of the stored picture per scene unit: the picture is shown
    // fitted to the viewer, so lengths measured on it are scaled back.
    double imagePixelScale() const { return m_imagePixelScale; }
    void setImagePixelScale(double scale) { m_imagePixelScale = scale > 0 ? scale : 1.0; }

    // The drawing state.
    QGraphicsItem* currentItem() const { return m_currentItem; }
    void setCurrentItem(QGraphicsItem* item) { m_currentItem = item; }
    bool isAngleStarted() const { return m_angleStarted; }
    bool isSecondArm() const { return m_secondArm; }
    void clearAngleFlags();
    QList<QPointF> pendingStrokePoints() const { return m_pendingPoints; }
    void clearPendingStrokePoints() { m_pendingPoints.clear(); }
    bool isUpdatePending() const { return m_updatePending; }
    // No current item, no angle under way, nothing pending.
    void resetDrawingState();

    // Pen width max(1, width); the eraser size becomes five times that.
    void setPenWidth(int width);

public slots:
    void performDeferredUpdate();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    GraphicsImageCanvas* canvas() const;
    void pushUndoStep(QGraphicsItem* item);
    void addShape(QGraphicsItem* item);
    void updateEraser();

    int m_tool = 10;
    QPen m_pen;
    QBrush m_brush;
    QGraphicsItem* m_currentItem = nullptr;
    QGraphicsItem* m_backgroundItem = nullptr;
    double m_imagePixelScale = 1.0;
    QPointF m_angleVertex;
    bool m_angleStarted = false;
    bool m_secondArm = false;
    QFont m_textFont;
    QColor m_textColor = Qt::black;
    int m_eraserSize = 20;
    QTimer m_updateTimer;
    bool m_updatePending = false;
    QPointF m_lastMousePos;
    QList<QPointF> m_pendingPoints;
};
