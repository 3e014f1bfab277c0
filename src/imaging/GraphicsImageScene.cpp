/*
 * Turns left-button input into annotation items for the current tool and keeps the item being
 * drawn in m_currentItem. A press creates the item or ends a pending one, moves only store
 * positions, and a single-shot timer applies them to the item. A release first applies what is
 * still pending, then finishes the item and hands it to the canvas as an undo step. Angles and
 * texts outlive one press and release, so m_currentItem and the angle flags carry their state
 * between clicks. The eraser is a temporary item whose trail takes out the texts and shapes it
 * touches.
 */
#include "imaging/GraphicsImageScene.h"

#include "imaging/DegreeItem.h"
#include "imaging/DrawingItem.h"
#include "imaging/DrawingTool.h"
#include "imaging/EraserItem.h"
#include "imaging/GraphicsImageCanvas.h"
#include "imaging/PointItem.h"
#include "imaging/ShapeItems.h"
#include "imaging/TextItem.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QSet>

#include <algorithm>
#include <exception>
#include <utility>

GraphicsImageScene::GraphicsImageScene(QObject* parent)
    : QGraphicsScene(parent),
      m_pen(DrawingItem::defaultPen()),
      m_brush(QColor(Qt::transparent)),
      m_textFont(QStringLiteral("Arial"), 14)
{
    // The timer runs once per batch of moves; the next move after it fires starts it again, so an
    // idle mouse causes no updates.
    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(kUpdateIntervalMs);
    connect(&m_updateTimer, &QTimer::timeout, this, &GraphicsImageScene::performDeferredUpdate);
}

void GraphicsImageScene::clearAngleFlags()
{
    m_angleStarted = false;
    m_secondArm = false;
}

// Only lets go of the current item: it is neither deleted nor removed, so a half-drawn shape stays
// in the scene unless the caller removes it.
void GraphicsImageScene::resetDrawingState()
{
    m_currentItem = nullptr;
    clearAngleFlags();
    m_pendingPoints.clear();
    m_updatePending = false;
    m_updateTimer.stop();
}

// Looks at the first view only and returns null when there is none or it is of another class; undo
// steps and editing notices are then dropped silently.
GraphicsImageCanvas* GraphicsImageScene::canvas() const
{
    const QList<QGraphicsView*> all = views();
    return all.isEmpty() ? nullptr : qobject_cast<GraphicsImageCanvas*>(all.first());
}

void GraphicsImageScene::pushUndoStep(QGraphicsItem* item)
{
    if (GraphicsImageCanvas* c = canvas())
        c->addToUndoStack(item);
}

void GraphicsImageScene::setPenWidth(int width)
{
    // A width of 4 gives an eraser size of 20; 0 or a negative width counts as 1 and gives 5. An
    // item being drawn takes the new size at once.
    const int w = std::max(1, width);
    m_pen.setWidth(w);
    m_eraserSize = w * 5;
    qDebug() << "设置画笔粗细:" << w << "像素";
    if (auto* shape = dynamic_cast<DrawingItem*>(m_currentItem)) {
        shape->setPen(m_pen);
        qDebug() << "更新当前绘图项的画笔粗细";
    } else if (auto* eraser = dynamic_cast<EraserItem*>(m_currentItem)) {
        eraser->setSize(m_eraserSize);
    }
}

// The scene owns the item from addItem on; m_currentItem is just a plain pointer to it.
void GraphicsImageScene::addShape(QGraphicsItem* item)
{
    if (auto* shape = dynamic_cast<DrawingItem*>(item)) {
        shape->setPen(m_pen);
        shape->setBrush(m_brush);
    }
    addItem(item);
    m_currentItem = item;
}

void GraphicsImageScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_tool == DrawingTool::Move || m_tool == DrawingTool::ViewOnly) {
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    const QPointF pos = event->scenePos();
    switch (m_tool) {
    case DrawingTool::Arrow:
        addShape(new ArrowItem(pos));
        break;
    case DrawingTool::Rectangle:
        addShape(new RectItem(pos));
        break;
    case DrawingTool::Ellipse:
        addShape(new EllipseItem(pos));
        break;
    case DrawingTool::Measure:
        addShape(new MesureItem(pos));
        break;
    case DrawingTool::Line:
        addShape(new LineItem(pos));
        break;
    case DrawingTool::Pencil:
        addShape(new PointItem(pos, m_pen.width()));
        break;
    // An angle takes two clicks. Press at (0,0) sets the vertex, release at (10,0) fixes the first
    // arm, and later moves swing the second arm. The next press, say at (0,10), fixes that arm and
    // records one undo step. It also clears m_currentItem, so the release that follows goes to the
    // base class.
    case DrawingTool::Angle: {
        auto* degree = dynamic_cast<DegreeItem*>(m_currentItem);
        if (!m_angleStarted || !degree) {
            m_angleVertex = pos;
            m_angleStarted = true;
            m_secondArm = false;
            addShape(new DegreeItem(pos));
        } else if (m_secondArm) {
            degree->setSecondArmEnd(pos);
            degree->update();
            pushUndoStep(degree);
            clearAngleFlags();
            m_currentItem = nullptr;
        } else {
            degree->setFirstArmEnd(pos);
            degree->setSecondArm(true);
            m_secondArm = true;
        }
        break;
    }
    // A text becomes an undo step when the next text press ends its editing, not when it is
    // created. The old text is closed before the new one is announced, so the canvas ends up in
    // the editing state.
    case DrawingTool::Text: {
        if (auto* previous = dynamic_cast<TextItem*>(m_currentItem)) {
            previous->finishEditing();
            pushUndoStep(previous);
            if (GraphicsImageCanvas* c = canvas())
                c->setTextEditingState(false);
        }
        auto* text = new TextItem(pos);
        text->setFont(m_textFont);
        text->setTextColor(m_textColor);
        addItem(text);
        text->setEditing(true);
        // Must come before setFocus: the editor flags are what make a text item focusable.
        text->setTextInteractionFlags(Qt::TextEditorInteraction);
        text->setFocus(Qt::MouseFocusReason);
        m_currentItem = text;
        if (GraphicsImageCanvas* c = canvas())
            c->setTextEditingState(true, text);
        break;
    }
    case DrawingTool::Eraser:
    {
        auto* eraser = new EraserItem(pos, m_eraserSize);
        addItem(eraser);
        m_currentItem = eraser;
        break;
    }
    default:
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    event->accept();
}

void GraphicsImageScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_currentItem) {
        QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    // A stroke needs each position, other items just the newest. With moves at 0, 10 and 20 ms,
    // the timer fires at about 33 ms and gives a stroke three points but a rectangle only the
    // last. The timer isn't restarted while an update is pending, so steady movement can't
    // postpone it.
    m_lastMousePos = event->scenePos();
    if (dynamic_cast<PointItem*>(m_currentItem))
        m_pendingPoints.append(m_lastMousePos);
    if (!m_updatePending) {
        m_updatePending = true;
        m_updateTimer.start();
    }
    event->accept();
}

void GraphicsImageScene::performDeferredUpdate()
{
    if (!m_updatePending || !m_currentItem) {
        m_updatePending = false;
        return;
    }
    // Exceptions stop here so that m_updatePending is reset below; if it stayed true, no later
    // move would start the timer.
    try {
        if (dynamic_cast<EraserItem*>(m_currentItem)) {
            updateEraser();
        } else if (auto* degree = dynamic_cast<DegreeItem*>(m_currentItem)) {
            if (m_secondArm)
                degree->setSecondArmEnd(m_lastMousePos);
            else
                degree->setFirstArmEnd(m_lastMousePos);
            degree->update();
        } else if (auto* stroke = dynamic_cast<PointItem*>(m_currentItem)) {
            if (stroke->scene() == this) {
                for (const QPointF& p : std::as_const(m_pendingPoints))
                    stroke->addPoint(p);
                m_pendingPoints.clear();
            }
        } else if (auto* shape = dynamic_cast<DrawingItem*>(m_currentItem)) {
            if (shape->scene() == this)
                shape->setEndPoint(m_lastMousePos);
        } else if (auto* text = dynamic_cast<TextItem*>(m_currentItem)) {
            text->setEndPoint(m_lastMousePos);
        }
    } catch (const std::exception& e) {
        qWarning() << "Exception in deferred update:" << e.what();
    } catch (...) {
        qWarning() << "Unknown exception in deferred update";
    }
    m_updatePending = false;
}

// The caller must have checked that the current item is an EraserItem, since the cast here is
// unchecked.
void GraphicsImageScene::updateEraser()
{
    auto* eraser = static_cast<EraserItem*>(m_currentItem);
    if (m_lastMousePos != eraser->currentPoint())
        eraser->setCurrentPoint(m_lastMousePos);
    const QPainterPath trail = eraser->trail();

    // The eraser's size only widens the search; the exact test is the trail.
    const qreal margin = m_eraserSize;
    const QRectF search = trail.boundingRect().adjusted(-margin, -margin, margin, margin);
    const QList<QGraphicsItem*> candidates = items(search, Qt::IntersectsItemShape);
    if (candidates.isEmpty())
        return;

    QList<QGraphicsItem*> hits;
    QSet<QGraphicsItem*> seen;
    for (QGraphicsItem* item : candidates) {
        if (item == eraser || item == m_currentItem || item == m_backgroundItem || item->scene() != this)
            continue;
        if (seen.contains(item))
            continue;
        bool hit = false;
        if (auto* text = dynamic_cast<TextItem*>(item))
            hit = trail.intersects(text->boundingRect().translated(text->pos()));
        else if (auto* shape = dynamic_cast<DrawingItem*>(item))
            hit = shape->intersects(trail);
        if (hit) {
            seen.insert(item);
            hits.append(item);
        }
    }
    // removeItem takes the item out of the scene without deleting it; the canvas's undo stack then
    // holds it, so the erasure can be undone.
    for (QGraphicsItem* item : std::as_const(hits)) {
        pushUndoStep(item);
        removeItem(item);
    }
}

void GraphicsImageScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_currentItem) {
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    const QPointF pos = event->scenePos();
    // The pending position is older than the release position, so it has to be applied first or it
    // would later overwrite the final one.
    if (m_updatePending) {
        m_updateTimer.stop();
        performDeferredUpdate();
    }
    if (!m_currentItem) {
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    // Adds points a flush may have left queued, then the release point, so the stroke keeps its
    // drawing order.
    if (auto* stroke = dynamic_cast<PointItem*>(m_currentItem)) {
        for (const QPointF& p : std::as_const(m_pendingPoints))
            stroke->addPoint(p);
        m_pendingPoints.clear();
        stroke->addPoint(pos);
    }

    switch (m_tool) {
    case DrawingTool::Text:
        // The text stays in editing until the next text press or tool change.
        break;
    case DrawingTool::Eraser:
        // The eraser is deleted without an undo step; only the items it hit are on the stack.
        if (auto* eraser = dynamic_cast<EraserItem*>(m_currentItem)) {
            removeItem(eraser);
            delete eraser;
        }
        m_currentItem = nullptr;
        break;
    case DrawingTool::Angle:
        if (auto* degree = dynamic_cast<DegreeItem*>(m_currentItem)) {
            if (!m_secondArm) {
                degree->setFirstArmEnd(pos);
                degree->setSecondArm(true);
                m_secondArm = true;
            } else {
                degree->setSecondArmEnd(pos);
                clearAngleFlags();
                m_currentItem = nullptr;
            }
        }
        break;
    // The whole drag becomes a single undo step, recorded once the end point is final.
    default:
        if (auto* shape = dynamic_cast<DrawingItem*>(m_currentItem)) {
            shape->setEndPoint(pos);
            pushUndoStep(shape);
        } else if (auto* text = dynamic_cast<TextItem*>(m_currentItem)) {
            text->setEndPoint(pos);
            pushUndoStep(text);
        }
        m_currentItem = nullptr;
        break;
    }
    event->accept();
}
