/*
 * Shows one picture scaled to fit its parent, lets the user draw over it, and carries the drawings
 * in and out as records relative to the picture size. A load passes from setImage through a worker
 * thread to applyLoadedImage, which then redraws the stored records through restoreAnnotations.
 * The scene owns the items it shows, while the undo and redo stacks own those taken out of it, so
 * code that empties either must settle the stacks before scene items are destroyed. A generation
 * counter decides which load may still deliver. Zooming never goes below 1.0, the size at which
 * the picture fits.
 */
#include "imaging/GraphicsImageCanvas.h"

#include "imaging/DegreeItem.h"
#include "imaging/DrawingItem.h"
#include "imaging/EraserItem.h"
#include "imaging/GraphicsImageScene.h"
#include "imaging/PointItem.h"
#include "imaging/ShapeItems.h"
#include "imaging/TextItem.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QThreadPool>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Newly loaded pictures are scaled here, two at a time at most, so that a
// burst of loads never occupies the whole global pool.
QThreadPool* loadPool()
{
    // One pool serves every canvas in the process; the lambda behind the second static runs its
    // setup once, on the first call.
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(2);
        return true;
    }();
    Q_UNUSED(configured);
    return &pool;
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Divides by the scene size, so a record fits the picture at whatever size it is shown later. In
// an 800 x 600 scene, (200, 150) becomes (0.25, 0.25), and toScene puts that at (100, 75) in a 400
// x 300 scene.
QPointF toRelative(const QPointF& p, double w, double h)
{
    return QPointF(p.x() / w, p.y() / h);
}

QPointF toScene(const QPointF& p, double w, double h)
{
    return QPointF(p.x() * w, p.y() * h);
}

}  // namespace

GraphicsImageCanvas::GraphicsImageCanvas(QWidget* parent)
    : QGraphicsView(parent), m_textFont(QApplication::font())
{
    registerAnnotationDataMetaType();
    m_scene = new GraphicsImageScene(this);
    setScene(m_scene);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Without painter state saving, a pen, brush or other setting left behind by one item's paint
    // code carries over to the next item.
    setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    // The bars are hidden but still hold the scroll position, which zoomTo sets through them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("background-color: black;border : none;"));
    setFrameShape(QFrame::NoFrame);
    setSceneRect(0, 0, 800, 600);
    m_scene->setBackgroundBrush(QColor(255, 255, 255, 0));
    // Key presses may arrive at the view or at its viewport, so eventFilter watches both.
    installEventFilter(this);
    viewport()->installEventFilter(this);
    showBlankPicture();
}

GraphicsImageCanvas::~GraphicsImageCanvas()
{
    // The stacks have to go while the scene still exists, because releaseStacks asks each item for
    // its scene and deletes only the ones without one.
    ++m_loadGeneration;
    m_scene->resetDrawingState();
    releaseStacks();
}

// Waits for the scaling work of all canvases, as they share the pool. A finished worker has only
// queued its result, so the event loop must still run before the picture appears.
bool GraphicsImageCanvas::waitForImageLoads(int msecs)
{
    return loadPool()->waitForDone(msecs);
}

TextItem* GraphicsImageCanvas::editedText() const
{
    return m_editedText.data();
}

// The parent's size counts because the canvas pins its own size to the last picture shown, and
// measuring itself would fit the next picture to the previous one. An empty size falls back to 800
// x 600.
QSize GraphicsImageCanvas::targetSize() const
{
    QSize size = parentWidget() ? parentWidget()->size() : this->size();
    if (size.isEmpty())
        size = QSize(800, 600);
    return size;
}

void GraphicsImageCanvas::showBlankPicture()
{
    m_scene->resetDrawingState();
    resetEditingState();
    // Must come before clear(), which destroys the items in the scene; afterwards the stacks would
    // hold dangling pointers and the scene() test in releaseStacks would read freed memory.
    releaseStacks();
    m_scene->setBackgroundItem(nullptr);
    m_scene->clear();
    m_backgroundItem = nullptr;

    const QSize size = targetSize();
    // The blank is a square on the longer side: an 800 x 600 parent gives an 800 x 800 black
    // picture.
    const int side = std::max(size.width(), size.height());
    QPixmap blank(side, side);
    blank.fill(Qt::black);
    m_backgroundItem = m_scene->addPixmap(blank);
    m_backgroundItem->setZValue(0);
    m_scene->setBackgroundItem(m_backgroundItem);
    m_scene->setImagePixelScale(1.0);
    setSceneRect(blank.rect());
    resetTransform();
    setFixedSize(side, side);
    resetEditingState();
    m_scene->setPenWidth(3);
    emitStacksEmpty();
    emit imageChanged();
}

// Returns before the picture is there; imageReady reports its arrival. A null image leaves the
// current picture and drawings alone. Until the load is applied there is no background item, so
// restoreAnnotations does nothing and the stored records wait for applyLoadedImage.
void GraphicsImageCanvas::setImage(const QImage& image)
{
    if (image.isNull())
        return;
    m_sourceImage = image;
    m_scene->resetDrawingState();
    resetEditingState();
    releaseStacks();
    m_scene->setBackgroundItem(nullptr);
    m_scene->clear();
    m_backgroundItem = nullptr;

    const QSize target = targetSize();
    // The smaller ratio keeps the whole picture visible: 4000 x 2000 in 800 x 600 gives min(0.2,
    // 0.3) = 0.2, hence 800 x 400. The floor of 1 below keeps a very thin picture from rounding to
    // an empty size, such as 5000 x 1, whose height would be 0.16.
    const double scale = std::min(double(target.width()) / image.width(), double(target.height()) / image.height());
    const QSize fitted(std::max(1, roundHalfAway(image.width() * scale)),
                       std::max(1, roundHalfAway(image.height() * scale)));
    // Each load takes a new number, so when several overlap only the latest is applied, whatever
    // order the workers finish in.
    const int generation = ++m_loadGeneration;

    // The worker gets its own reference to the pixels and a guarded pointer
    // it never dereferences; only the GUI thread looks at the canvas.
    QPointer<GraphicsImageCanvas> guard(this);
    const QImage source = image;
    // The lambda is mutable so that the guard can be moved out of it into the queued call.
    loadPool()->start([guard, generation, source, fitted]() mutable {
        // Scaling works on a QImage, which may be used off the GUI thread; the conversion to a
        // QPixmap waits for applyLoadedImage.
        QImage scaled = source.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The application object is the target, so the call is delivered on the GUI thread even
        // when the canvas has gone, and the guard is tested there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard = std::move(guard), generation, scaled = std::move(scaled)]() {
                if (guard)
                    guard->applyLoadedImage(generation, scaled);
            },
            Qt::QueuedConnection);
    });
}

void GraphicsImageCanvas::cancelImageLoad()
{
    // The worker is not stopped; its result simply no longer matches the generation and is
    // dropped. The size limits are lifted as well, because setFixedSize had pinned the canvas to a
    // picture.
    ++m_loadGeneration;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void GraphicsImageCanvas::applyLoadedImage(int generation, const QImage& scaled)
{
    if (generation != m_loadGeneration || scaled.isNull())
        return;
    const QPixmap pixmap = QPixmap::fromImage(scaled);
    if (m_backgroundItem) {
        // A picture shown while this load ran (not expected): replace it.
        m_scene->removeItem(m_backgroundItem);
        delete m_backgroundItem;
    }
    m_backgroundItem = m_scene->addPixmap(pixmap);
    m_backgroundItem->setTransformationMode(Qt::SmoothTransformation);
    m_backgroundItem->setZValue(0);
    m_scene->setBackgroundItem(m_backgroundItem);
    // Source pixels per scene unit: a 4000 pixel wide source shown 800 wide gives 5.
    m_scene->setImagePixelScale(double(m_sourceImage.width()) / pixmap.width());
    setSceneRect(pixmap.rect());
    setFixedSize(pixmap.size());
    resetTransform();
    if (QWidget* p = parentWidget())
        move(std::max(0, (p->width() - width()) / 2), std::max(0, (p->height() - height()) / 2));
    releaseStacks();
    emitStacksEmpty();
    emit imageChanged();
    // Needs the new scene rectangle and background item, since it turns fractions into scene
    // positions. Listeners therefore get imageChanged before the stored drawings are back and
    // imageReady after them.
    restoreAnnotations();
    emit imageReady();
}

// Empties both stacks and frees the items that only they kept alive. Items still in the scene
// belong to it and stay. The set makes sure that an item found in both stacks is deleted once.
void GraphicsImageCanvas::releaseStacks()
{
    QSet<QGraphicsItem*> held;
    for (QGraphicsItem* item : std::as_const(m_undoStack))
        held.insert(item);
    for (QGraphicsItem* item : std::as_const(m_redoStack))
        held.insert(item);
    m_undoStack.clear();
    m_redoStack.clear();
    for (QGraphicsItem* item : std::as_const(held)) {
        if (item && !item->scene())
            delete item;
    }
}

void GraphicsImageCanvas::emitStacksEmpty()
{
    emit undoAvailable(false);
    emit redoAvailable(false);
}

void GraphicsImageCanvas::resetEditingState()
{
    m_textEditing = false;
    m_editedText = nullptr;
}

// Deletes everything but the background. Only top-level items are collected, because deleting a
// parent deletes its children too. Each item is first taken off both stacks and, if it is the
// current one, let go by the scene, so nothing keeps a pointer to it.
void GraphicsImageCanvas::removeSceneItems()
{
    const QList<QGraphicsItem*> all = m_scene->items();
    QList<QGraphicsItem*> doomed;
    for (QGraphicsItem* item : all) {
        if (item != m_backgroundItem && !item->parentItem())
            doomed.append(item);
    }
    for (QGraphicsItem* item : std::as_const(doomed)) {
        if (item == m_scene->currentItem())
            m_scene->resetDrawingState();
        m_undoStack.removeAll(item);
        m_redoStack.removeAll(item);
        m_scene->removeItem(item);
        delete item;
    }
    if (!m_editedText)
        resetEditingState();
}

// Lengths are stored as fractions like the points: pen width and stroke size of the scene width,
// font size of its height. In an 800 x 600 scene a 4 wide pen is stored as 0.005 and a 12 point
// font as 0.02.
AnnotationDataList GraphicsImageCanvas::annotations() const
{
    AnnotationDataList list;
    const QRectF rect = sceneRect();
    const double w = rect.width();
    const double h = rect.height();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!m_scene || !(w > 0) || !(h > 0))
        return list;
    // Ascending order lists the lowest item first, so restoring the list in sequence keeps later
    // drawings on top.
    const QList<QGraphicsItem*> items = m_scene->items(Qt::AscendingOrder);
    for (QGraphicsItem* item : items) {
        if (item == m_backgroundItem)
            continue;
        AnnotationData record;
        if (auto* shape = dynamic_cast<DrawingItem*>(item)) {
            record.tool = shape->kind();
            record.color = shape->pen().color();
            record.penWidth = shape->pen().widthF() / w;
            // Strokes and angles are DrawingItems too, so they are tested before the general case,
            // which keeps just a start and an end point.
            if (auto* stroke = dynamic_cast<PointItem*>(shape)) {
                for (const QPointF& p : stroke->points())
                    record.points.append(toRelative(p, w, h));
                record.pointSize = stroke->diameter() / w;
            } else if (auto* degree = dynamic_cast<DegreeItem*>(shape)) {
                record.points = {toRelative(degree->vertex(), w, h), toRelative(degree->firstArmEnd(), w, h),
                                 toRelative(degree->secondArmEnd(), w, h)};
            } else {
                record.points = {toRelative(shape->startPoint(), w, h), toRelative(shape->endPoint(), w, h)};
            }
        } else if (auto* text = dynamic_cast<TextItem*>(item)) {
            record.tool = DrawingTool::Text;
            record.text = text->toPlainText();
            // An empty text gets no points, and records without points are left out below.
            if (!record.text.isEmpty()) {
                record.points = {toRelative(text->pos(), w, h)};
                record.color = text->textColor();
                record.fontSize = text->font().pointSizeF() / h;
            }
        } else {
            continue;
        }
        if (!record.points.isEmpty())
            list.append(record);
    }
    return list;
}

// Replaces the drawings on show and keeps the list for later loads. If a picture is still loading,
// the list is only stored here and drawn when that picture arrives.
void GraphicsImageCanvas::setAnnotations(const AnnotationDataList& list)
{
    m_storedAnnotations = list;
    m_scene->resetDrawingState();
    resetEditingState();
    releaseStacks();
    emitStacksEmpty();
    restoreAnnotations();
}

// Rebuilds the scene from the stored list, not from what is on screen, so drawings made since
// setAnnotations are removed. The rebuilt items are not put on the undo stack and undo cannot take
// them away.
void GraphicsImageCanvas::restoreAnnotations()
{
    const QRectF rect = sceneRect();
    const double w = rect.width();
    const double h = rect.height();
    if (!(w > 0) || !(h > 0) || !m_backgroundItem)
        return;
    removeSceneItems();

    for (const AnnotationData& record : std::as_const(m_storedAnnotations)) {
        if (record.points.isEmpty())
            continue;
        const QPointF p0 = toScene(record.points.at(0), w, h);
        // The floor of 1.0 keeps thin lines visible on a small canvas: 0.001 of a 400 wide scene
        // would be only 0.4.
        const QPen pen(QBrush(record.color), std::max(w * record.penWidth, 1.0), Qt::SolidLine, Qt::SquareCap,
                       Qt::BevelJoin);
        QGraphicsItem* item = nullptr;
        switch (record.tool) {
        case DrawingTool::Arrow:
        case DrawingTool::Rectangle:
        case DrawingTool::Ellipse:
        case DrawingTool::Measure:
        case DrawingTool::Line: {
            DrawingItem* shape = nullptr;
            if (record.tool == DrawingTool::Arrow)
                shape = new ArrowItem(p0);
            else if (record.tool == DrawingTool::Rectangle)
                shape = new RectItem(p0);
            else if (record.tool == DrawingTool::Ellipse)
                shape = new EllipseItem(p0);
            else if (record.tool == DrawingTool::Measure)
                shape = new MesureItem(p0);
            else
                shape = new LineItem(p0);
            shape->setPen(pen);
            // A record with one point is accepted and leaves the shape as its constructor made it.
            if (record.points.size() >= 2)
                shape->setEndPoint(toScene(record.points.at(1), w, h));
            item = shape;
            break;
        }
        case DrawingTool::Text: {
            auto* text = new TextItem(p0);
            text->setPlainText(record.text);
            QFont font = text->font();
            font.setPointSizeF(std::max(h * record.fontSize, 1.0));
            text->setFont(font);
            text->setTextColor(record.color);
            text->setEditing(false);
            text->setTextInteractionFlags(Qt::NoTextInteraction);
            item = text;
            break;
        }
        case DrawingTool::Pencil: {
            auto* stroke = new PointItem(p0, std::max(1, static_cast<int>(w * record.pointSize)));
            stroke->setPen(pen);
            for (qsizetype i = 1; i < record.points.size(); ++i)
                stroke->addPoint(toScene(record.points.at(i), w, h));
            item = stroke;
            break;
        }
        // Points come in the order annotations() writes them: vertex, end of the first arm, end of
        // the second. A shorter record restores just the parts it has.
        case DrawingTool::Angle: {
            auto* degree = new DegreeItem(p0);
            degree->setPen(pen);
            if (record.points.size() >= 2) {
                degree->setFirstArmEnd(toScene(record.points.at(1), w, h));
                degree->setSecondArm(true);
            }
            if (record.points.size() >= 3)
                degree->setSecondArmEnd(toScene(record.points.at(2), w, h));
            item = degree;
            break;
        }
        default:
            break;
        }
        if (!item)
            continue;
        // Above the background, which lies at 0.
        item->setZValue(1);
        item->setFlag(QGraphicsItem::ItemIsSelectable, false);
        item->setFlag(QGraphicsItem::ItemIsMovable, false);
        m_scene->addItem(item);
    }
}

// Draws the annotations over the picture at its full source size. They are rendered alone at
// screen size and then enlarged, so the source pixels themselves are never resampled. Returns a
// null image when there is no picture.
QImage GraphicsImageCanvas::renderAnnotatedImage()
{
    if (!m_backgroundItem || m_sourceImage.isNull())
        return QImage();
    // Hidden so that the layer holds only the drawings; otherwise the scaled-down picture would
    // cover the full-size one. It is shown again before returning.
    m_backgroundItem->hide();

    const QRectF rect = sceneRect();
    QImage layer(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_scene->render(&painter, QRectF(), rect, Qt::KeepAspectRatio);
    }

    QImage result = m_sourceImage.copy();
    // QPainter cannot draw on palette or one-bit pictures.
    switch (result.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        result = result.convertToFormat(result.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        break;
    default:
        break;
    }
    const QImage scaledLayer = layer.scaled(result.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    {
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Keeping the aspect ratio can leave the layer slightly smaller than the picture, because
        // the fitted size was rounded; the remainder is split evenly between the sides.
        painter.drawImage(QPoint((result.width() - scaledLayer.width()) / 2,
                                 (result.height() - scaledLayer.height()) / 2),
                          scaledLayer);
    }
    m_backgroundItem->show();
    return result;
}

bool GraphicsImageCanvas::saveAnnotatedImage(const QString& path, const QString& format)
{
    const QImage image = renderAnnotatedImage();
    if (image.isNull()) {
        qDebug() << "Failed to save image: Image is null";
        return false;
    }
    const QByteArray formatName = format.toUtf8();
    // With a null format Qt picks one from the file name's suffix; -1 asks for the default
    // quality.
    const bool ok = image.save(path, formatName.isEmpty() ? nullptr : formatName.constData(), -1);
    if (!ok)
        qDebug().noquote() << "Failed to save image to:" << path;
    return ok;
}

// Takes both newly drawn items, which are in the scene, and erased ones, which are not. Null items
// and items already on the stack are refused.
void GraphicsImageCanvas::addToUndoStack(QGraphicsItem* item)
{
    if (!item) {
        qDebug() << "Warning: Attempted to add null item to undo stack";
        return;
    }
    if (m_undoStack.contains(item)) {
        qDebug() << "Warning: Item already exists in undo stack, skipping";
        return;
    }
    if (m_undoStack.size() >= m_undoLimit) {
        QGraphicsItem* oldest = m_undoStack.takeFirst();
        // An erased item that drops off the end can no longer come back, so it is freed. A drawing
        // still in the scene stays there and merely stops being undoable.
        if (oldest && !oldest->scene() && !m_redoStack.contains(oldest))
            delete oldest;
    }
    m_undoStack.append(item);
    emit undoAvailable(true);
    // A new step ends the redo history. Undone drawings are out of the scene and owned by this
    // stack alone, so they are deleted here.
    while (!m_redoStack.isEmpty()) {
        QGraphicsItem* undone = m_redoStack.takeLast();
        if (undone && !undone->scene() && !m_undoStack.contains(undone))
            delete undone;
    }
    emit redoAvailable(false);
}

// An undo or redo step takes its item out of the scene when it is shown
// (a drawing) and puts it back when it is not (an erased item).
void GraphicsImageCanvas::flipItemInScene(QGraphicsItem* item)
{
    // The scene must let go of its current item before that item is taken out.
    if (item == m_scene->currentItem())
        m_scene->resetDrawingState();
    if (item->scene())
        m_scene->removeItem(item);
    else
        m_scene->addItem(item);
}

// Moves the newest item to the redo stack after flipping it: a drawn line disappears, an erased
// one returns. redo() runs the same flip in the other direction, so a pair of calls restores the
// scene.
void GraphicsImageCanvas::undo()
{
    if (m_undoStack.isEmpty())
        return;
    QGraphicsItem* item = m_undoStack.takeLast();
    if (!item) {
        qDebug() << "Warning: Retrieved null item from undo stack";
        emit undoAvailable(!m_undoStack.isEmpty());
        return;
    }
    flipItemInScene(item);
    if (!m_redoStack.contains(item))
        m_redoStack.append(item);
    emit undoAvailable(!m_undoStack.isEmpty());
    emit redoAvailable(true);
    emit imageChanged();
}

void GraphicsImageCanvas::redo()
{
    if (m_redoStack.isEmpty())
        return;
    QGraphicsItem* item = m_redoStack.takeLast();
    if (!item) {
        qDebug() << "Warning: Retrieved null item from redo stack";
        emit redoAvailable(!m_redoStack.isEmpty());
        return;
    }
    flipItemInScene(item);
    if (!m_undoStack.contains(item))
        m_undoStack.append(item);
    emit undoAvailable(true);
    emit redoAvailable(!m_redoStack.isEmpty());
    emit imageChanged();
}

void GraphicsImageCanvas::clearCanvas()
{
    // Dropped first, or the next load would bring the cleared drawings back. The picture itself
    // stays.
    m_storedAnnotations.clear();
    m_scene->resetDrawingState();
    resetEditingState();
    removeSceneItems();
    // Frees the erased and undone items, which removeSceneItems cannot find because they are
    // outside the scene.
    releaseStacks();
    emitStacksEmpty();
    emit imageChanged();
}

void GraphicsImageCanvas::applyText()
{
    if (!m_textEditing || !m_editedText)
        return;
    m_editedText->finishEditing();
    resetEditingState();
    emit imageChanged();
}

// Applies to the text being edited and to texts started later; finished ones keep their font.
void GraphicsImageCanvas::setFontSize(int size)
{
    m_textFont.setPointSize(size);
    m_scene->setTextFont(m_textFont);
    if (m_editedText)
        m_editedText->setFont(m_textFont);
}

void GraphicsImageCanvas::setTextEditingState(bool editing, TextItem* text)
{
    m_textEditing = editing;
    m_editedText = text;
}

void GraphicsImageCanvas::setTextEditingState(bool editing)
{
    setTextEditingState(editing, nullptr);
}

void GraphicsImageCanvas::setDrawingTool(DrawingTool tool)
{
    // Text in progress is finished before the tool changes. Choosing the text tool again returns
    // early below and leaves the current item and the editing state alone.
    if (m_textEditing && tool != DrawingTool::Text)
        applyText();
    if (tool == DrawingTool::Text) {
        m_scene->clearAngleFlags();
        m_scene->clearPendingStrokePoints();
        m_scene->setTool(tool);
        return;
    }
    if (auto* text = dynamic_cast<TextItem*>(m_scene->currentItem())) {
        text->finishEditing();
        // Must happen while the scene still names this text as current, since the pointer is
        // cleared just after.
        addToUndoStack(text);
        setTextEditingState(false);
    }
    m_scene->setCurrentItem(nullptr);
    m_scene->clearAngleFlags();
    m_scene->clearPendingStrokePoints();
    m_scene->setTool(tool);
    resetEditingState();
}

void GraphicsImageCanvas::setPenColor(const QColor& color)
{
    m_scene->setPenColor(color);
    m_scene->setTextColor(color);
    if (auto* text = dynamic_cast<TextItem*>(m_scene->currentItem()))
        text->setTextColor(color);
    if (m_editedText)
        m_editedText->setTextColor(color);
}

// The width is meant in screen pixels, so it is divided by the zoom: 6 at a zoom of 2 becomes 3
// scene units, which again look 6 wide. The result is at least 1.
void GraphicsImageCanvas::setPenWidth(int width)
{
    const double scale = zoomScale();
    const int sceneWidth = scale > 0 ? roundHalfAway(width / scale) : width;
    m_scene->setPenWidth(std::max(1, sceneWidth));
}

void GraphicsImageCanvas::setEraserSize(int size)
{
    const int value = std::clamp(size, kMinEraserSize, kMaxEraserSize);
    // An unchanged size ends here, so eraserSizeChanged is sent only for a real change.
    if (value == m_eraserSize)
        return;
    m_eraserSize = value;
    m_scene->setEraserSize(value);
    if (auto* eraser = dynamic_cast<EraserItem*>(m_scene->currentItem()))
        eraser->setSize(value);
    emit eraserSizeChanged(value);
}

// Steps by 5, with a shorter last step when the limit is nearer than that.
void GraphicsImageCanvas::increaseEraserSize()
{
    const int next = std::min(kMaxEraserSize, m_eraserSize + 5);
    if (next != m_eraserSize)
        setEraserSize(next);
}

void GraphicsImageCanvas::decreaseEraserSize()
{
    const int next = std::max(kMinEraserSize, m_eraserSize - 5);
    if (next != m_eraserSize)
        setEraserSize(next);
}

void GraphicsImageCanvas::setViewOnly(bool viewOnly)
{
    m_viewOnly = viewOnly;
    // Turns off mouse and key input to the scene; wheelEvent and scrollContentsBy check the flag
    // themselves.
    setInteractive(!viewOnly);
}

double GraphicsImageCanvas::zoomScale() const
{
    return transform().m11();
}

double GraphicsImageCanvas::maxZoomScale() const
{
    // The scroll bars span the zoomed scene rectangle in ints: past this
    // scale its far edge no longer fits.
    const QRectF rect = sceneRect();
    const double extent = std::max({std::abs(rect.left()), std::abs(rect.right()), std::abs(rect.top()),
                                    std::abs(rect.bottom())});
    if (!(extent > 0))
        return 1.0;
    // An 800 x 600 scene in a viewport of the same size leaves 2147482846, and dividing by 800
    // allows a zoom of about 2.68 million.
    const double room = double(std::numeric_limits<int>::max()) -
                        double(std::max(viewport()->width(), viewport()->height())) - 1.0;
    return std::max(1.0, room / extent);
}

void GraphicsImageCanvas::setScrollValue(QScrollBar* bar, double value)
{
    const double clamped = std::clamp(value, double(bar->minimum()), double(bar->maximum()));
    bar->setValue(roundHalfAway(clamped));
}

// Scales the view so that sceneAnchor lands under viewportAnchor, as far as the scroll ranges
// allow. With scene point (400, 300) at viewport point (400, 300) and a scale of 2, the bars go to
// 400 and 300. Callers send the zoom signals themselves.
void GraphicsImageCanvas::zoomTo(double scale, const QPointF& sceneAnchor, const QPointF& viewportAnchor)
{
    const double z = std::clamp(scale, 1.0, maxZoomScale());
    // The transform comes first because it sets the scroll ranges that setScrollValue clamps to.
    setTransform(QTransform::fromScale(z, z));
    setScrollValue(horizontalScrollBar(), z * sceneAnchor.x() - viewportAnchor.x());
    setScrollValue(verticalScrollBar(), z * sceneAnchor.y() - viewportAnchor.y());
    viewport()->update();
}

void GraphicsImageCanvas::setZoomScale(double scale)
{
    const double z = std::clamp(scale, 1.0, std::max(1.0, maxZoomScale()));
    const double current = zoomScale();
    // Compares relative to the smaller scale: at 2.0 a change of up to 2e-12 counts as none. This
    // also stops two canvases that follow each other's zoom signals from echoing the same value
    // forever.
    if (std::abs(z - current) * 1e12 <= std::min(std::abs(z), std::abs(current)))
        return;
    setTransform(QTransform::fromScale(z, z));
    viewport()->update();
    emit zoomScaleChanged(z);
    emit zoomTransformChanged(z, QPointF(0.5, 0.5), QPointF(0.5, 0.5));
}

// Both anchors are fractions from 0 to 1, of the scene rectangle and of the viewport, so views of
// different sizes can show the same spot. An empty viewport or scene falls back to the origin.
void GraphicsImageCanvas::setZoomScaleAt(double scale, const QPointF& sceneAnchor, const QPointF& viewportAnchor)
{
    const QSize vp = viewport()->size();
    QPointF viewPoint(0, 0);
    if (vp.width() > 0 && vp.height() > 0)
        viewPoint = QPointF(vp.width() * clamp01(viewportAnchor.x()), vp.height() * clamp01(viewportAnchor.y()));
    const QRectF rect = sceneRect();
    QPointF scenePoint(0, 0);
    if (!rect.isEmpty())
        scenePoint = QPointF(rect.left() + rect.width() * clamp01(sceneAnchor.x()),
                             rect.top() + rect.height() * clamp01(sceneAnchor.y()));
    zoomTo(scale, scenePoint, viewPoint);
    emit zoomScaleChanged(zoomScale());
    emit zoomTransformChanged(zoomScale(), sceneAnchor, viewportAnchor);
}

QPointF GraphicsImageCanvas::normalizedScenePoint(const QPointF& scenePoint) const
{
    // An empty scene reports its middle, which avoids dividing by zero.
    const QRectF rect = sceneRect();
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return QPointF(0.5, 0.5);
    return QPointF(clamp01((scenePoint.x() - rect.left()) / rect.width()),
                   clamp01((scenePoint.y() - rect.top()) / rect.height()));
}

QPointF GraphicsImageCanvas::normalizedViewCenter() const
{
    return normalizedScenePoint(mapToScene(viewport()->rect().center()));
}

void GraphicsImageCanvas::wheelEvent(QWheelEvent* event)
{
    if (m_viewOnly) {
        // An ignored event goes on to the parent, so a host can scroll with the wheel over a
        // view-only canvas.
        event->ignore();
        return;
    }
    if (m_scene->tool() != DrawingTool::Move)
        return;
    const double s = zoomScale();
    const QPoint mouse = event->position().toPoint();
    // Read before zooming, because the mapping depends on the current transform.
    const QPointF anchor = mapToScene(mouse);
    // Each notch up multiplies by 1.2, so two notches give 1.44, and zooming out stops at 1.0.
    const double z = event->angleDelta().y() > 0 ? s * 1.2 : std::max(1.0, s / 1.2);
    zoomTo(z, anchor, mouse);

    const double now = zoomScale();
    const QSize vp = viewport()->size();
    QPointF viewFraction(0.5, 0.5);
    if (vp.width() > 0 && vp.height() > 0)
        viewFraction = QPointF(clamp01(double(mouse.x()) / vp.width()), clamp01(double(mouse.y()) / vp.height()));
    emit zoomScaleChanged(now);
    emit zoomTransformChanged(now, normalizedScenePoint(anchor), viewFraction);
    event->accept();
}

void GraphicsImageCanvas::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    const QRectF rect = sceneRect();
    // Only an unzoomed picture is centred again; a zoomed view keeps the position the user chose.
    if (!m_backgroundItem || rect.isEmpty() || !transform().isIdentity())
        return;
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    if (!visible.contains(rect))
        centerOn(rect.center());
}

void GraphicsImageCanvas::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // Zooming reports here as well when it moves the scroll bars, not just panning. A view-only
    // canvas scrolls without sending the signal.
    if (!m_viewOnly)
        emit viewPositionChanged();
}

bool GraphicsImageCanvas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_textEditing) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return && (key->modifiers() & Qt::ControlModifier)) {
            applyText();
            // Swallowed so that the key does not also reach the text; a plain Return goes through
            // as usual.
            return true;
        }
    }
    return QGraphicsView::eventFilter(watched, event);
}
