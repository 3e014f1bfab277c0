/*
 * Shows media side by side in a grid of cells and either reports what happens in them or follows a
 * presentation record. Normally items become cells in rebuildCells, each cell loads its medium
 * after a short delay, and signals from the viewers feed the sync methods and a single-shot timer
 * that bundles change reports. In mirror mode those reports and the mouse are off, and
 * applyPresentation drives the cells from the states that presentation() collects on the sending
 * side. Cells are referred to by raw pointer in the cell list, the pending sets and the active
 * pointer, so these have to be emptied together.
 */
#include "exam_views/ExamCompareViewer.h"

#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamVideoViewer.h"
#include "exam_views/ExamViewerServices.h"
#include "imaging/GraphicsImageScene.h"

#include <QChildEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Compares two lists position by position with both label fields ignored, by copying b's labels
// onto a's copy before the full comparison. Two lists that differ only in an eyelid text are equal
// here; the same items in another order are not.
bool sameItemsExceptLabels(const QList<CommonExamListMediaItem>& a, const QList<CommonExamListMediaItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        CommonExamListMediaItem left = a.at(i);
        CommonExamListMediaItem right = b.at(i);
        left.oculus = right.oculus;
        left.eyelid = right.eyelid;
        if (!(left == right))
            return false;
    }
    return true;
}

}  // namespace

// ---- cell ----

ExamCompareCell::ExamCompareCell(QWidget* parent)
    : QWidget(parent)
{
    // The style sheet below selects on this dynamic property, so it exists before the sheet is
    // first applied.
    setProperty("checked", false);
    // A QWidget subclass paints no style sheet background or border without this attribute;
    // WA_Hover makes it repaint when the pointer enters or leaves, for the :hover rule.
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_Hover);
    setStyleSheet(QStringLiteral("ExamCompareCell {  background: #101217;  border: 2px solid #313642;}"
                                 "ExamCompareCell:hover,ExamCompareCell[checked=\"true\"] {  border: 2px solid "
                                 "#F27100;}"));
    auto* layout = new QVBoxLayout(this);
    // The margins equal the 2px border; with less, the stack would cover the border that marks the
    // active cell.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    m_imageViewer = new ExamImageViewer(m_stack);
    m_videoViewer = new ExamVideoViewer(m_stack);
    m_stack->addWidget(m_imageViewer);
    m_stack->addWidget(m_videoViewer);
    m_decoration = ExamViewerServices::createDecoration(m_stack);
    // Runs once both viewers and the decoration exist, so that their widgets are found; widgets
    // added later are picked up in eventFilter.
    watchChildren(m_stack);
    clear();
}

// Defined here and not in the header, because deleting the unique_ptr's ExamMediaDecoration needs
// its complete type and the header only declares it.
ExamCompareCell::~ExamCompareCell() = default;

// Puts this cell's filter on the widget and all its descendants, so that a press anywhere inside
// can activate the cell even when a viewer consumes it. Watching a widget twice is harmless: Qt
// moves an installed filter to the front and does not add it again.
void ExamCompareCell::watchChildren(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool ExamCompareCell::eventFilter(QObject* watched, QEvent* event)
{
    // The decoration lies over the stack outside any layout of this cell, so it is told about each
    // new size here.
    if (watched == m_stack && event->type() == QEvent::Resize && m_decoration)
        m_decoration->refreshGeometry();
    if (!m_mirrorMode) {
        if (event->type() == QEvent::ChildAdded) {
            auto* child = static_cast<QChildEvent*>(event)->child();
            // A widget announced by ChildAdded is still under construction and has no children of
            // its own yet; the filter installed on it now catches those as they arrive.
            if (child->isWidgetType())
                watchChildren(static_cast<QWidget*>(child));
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A press that a child ignores travels up through its parents, and the filter sees it
            // again at each watched one. The first sighting sets m_pressed, so one click activates
            // the cell once. The event itself is never swallowed; the viewer still gets it.
            if (mouse->button() == Qt::LeftButton && !m_checked && !m_pressed) {
                if (!m_item.itemId.isEmpty())
                    emit activated(this);
                m_pressed = true;
                // When a child accepts the press, mousePressEvent of the cell never runs to lower
                // the flag, so a queued call does it after the current dispatch. Without it the
                // cell would take no further click.
                QMetaObject::invokeMethod(this, [this] { m_pressed = false; }, Qt::QueuedConnection);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExamCompareCell::mousePressEvent(QMouseEvent* event)
{
    if (!m_mirrorMode && event->button() == Qt::LeftButton && !m_item.itemId.isEmpty()) {
        // Reached by presses on the border or those no child accepted. In the second case the
        // filter has already activated the cell, and m_pressed or m_checked holds back a second
        // signal.
        if (!m_checked && !m_pressed)
            emit activated(this);
        m_pressed = false;
    }
    QWidget::mousePressEvent(event);
}

void ExamCompareCell::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    setProperty("checked", checked);
    // Qt does not re-evaluate property selectors when a dynamic property changes; unpolish and
    // polish make the style apply the [checked="true"] rule again.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

// Takes the item without loading it: both viewers are emptied and the labels stay hidden until
// ensureLoaded runs. An item with an empty id empties the cell instead. The cell also ends up
// unchecked, so activation has to follow the assignment.
void ExamCompareCell::assignMediaItem(const CommonExamListMediaItem& item)
{
    m_mirrorState.reset();
    if (item.itemId.isEmpty()) {
        clear();
        return;
    }
    m_item = item;
    m_loaded = false;
    refreshDecoration();
    m_imageViewer->clear();
    m_videoViewer->clear();
    setChecked(false);
}

// Loads the assigned item at most once; a cell already filled through loadMediaItem, or empty, is
// left alone.
void ExamCompareCell::ensureLoaded()
{
    if (m_loaded || m_item.itemId.isEmpty())
        return;
    loadAssigned();
}

// Hands the item to the viewer for its kind and empties the other one, so only one of them holds a
// medium. The labels are hidden at the start and return when m_loaded is set. The mediaLoaded
// signal means the viewer was given the item; the image viewer reports the end of its own loading
// separately.
void ExamCompareCell::loadAssigned()
{
    m_loaded = false;
    refreshDecoration();
    if (m_item.isVideo) {
        m_imageViewer->clear();
        m_stack->setCurrentWidget(m_videoViewer);
        m_videoViewer->showMediaItem(m_item);
    } else {
        m_videoViewer->clear();
        m_stack->setCurrentWidget(m_imageViewer);
        m_imageViewer->showMediaItem(m_item);
    }
    m_loaded = true;
    refreshDecoration();
    emit mediaLoaded();
}

// Loads at once, in contrast to assignMediaItem, and reloads even when the id is unchanged. The
// checked state is kept, and so is a mirrored state as long as the id stays the same.
void ExamCompareCell::loadMediaItem(const CommonExamListMediaItem& item)
{
    if (item.itemId.isEmpty()) {
        clear();
        return;
    }
    if (item.itemId != m_item.itemId)
        m_mirrorState.reset();
    m_item = item;
    loadAssigned();
}

void ExamCompareCell::clear()
{
    m_mirrorState.reset();
    m_item = CommonExamListMediaItem();
    m_loaded = false;
    refreshDecoration();
    m_imageViewer->clear();
    m_videoViewer->clear();
    setChecked(false);
}

// Brings the decoration in line with the cell: its target, its texts and whether it shows. It has
// to run after any change to the item, the current stack page, m_loaded or the visibility flag,
// since it reads all of them.
void ExamCompareCell::refreshDecoration()
{
    if (!m_decoration)
        return;
    if (m_stack->currentWidget() == m_videoViewer) {
        ExamVideoViewer* video = m_videoViewer;
        // While a video is on top the labels go through the video viewer's preview overlay; for a
        // still the target is taken away again.
        m_decoration->setVideoTarget(video, [video](const QImage& picture) { return video->setPreviewOverlay(picture); });
    } else {
        m_decoration->setVideoTarget(nullptr, {});
    }
    const CommonExamListMediaCapabilities caps = mediaItemCapabilities(m_item);
    // A label that does not apply to this kind of item is shown empty, though the item keeps its
    // stored value.
    QString oculus = caps.eyeSideApplies ? m_item.oculus : QString();
    QString eyelid = caps.eyelidApplies ? m_item.eyelid : QString();
    // Mirrored texts replace the computed ones: the sender has already applied the capability
    // check in presentationState.
    if (m_mirrorState) {
        oculus = m_mirrorState->oculusText;
        eyelid = m_mirrorState->eyelidText;
    }
    m_decoration->setOculus(oculus);
    m_decoration->setEyelid(eyelid);
    // Three conditions must hold together. After assignMediaItem, for example, the cell has an id
    // and may be set visible, but m_loaded is false, so the labels stay hidden until the load.
    m_decoration->setActive(m_decorationVisible && m_loaded && !m_item.itemId.isEmpty());
}

void ExamCompareCell::setDecorationTexts(const QString& oculus, const QString& eyelid)
{
    m_item.oculus = oculus;
    m_item.eyelid = eyelid;
    refreshDecoration();
}

void ExamCompareCell::setDecorationVisible(bool visible)
{
    m_decorationVisible = visible;
    refreshDecoration();
}

// Lets mouse events pass through the cell, its stack and the video viewer; the image viewer has a
// mirror mode of its own. The flag also opens applyPresentationState, which does nothing while it
// is off.
void ExamCompareCell::setMirrorMode(bool on)
{
    m_mirrorMode = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, on);
    m_videoViewer->setAttribute(Qt::WA_TransparentForMouseEvents, on);
    m_stack->setAttribute(Qt::WA_TransparentForMouseEvents, on);
    m_imageViewer->setMirrorMode(on);
}

// Describes the cell for a mirror: the viewer for the item's kind supplies the base, then the cell
// sets the key and labels. The key falls back to the local path when there is no id.
MediaPresentationState ExamCompareCell::presentationState() const
{
    MediaPresentationState state =
        m_item.isVideo ? m_videoViewer->presentationState() : m_imageViewer->presentationState();
    state.key = !m_item.itemId.isEmpty() ? m_item.itemId : m_item.localPath;
    const CommonExamListMediaCapabilities caps = mediaItemCapabilities(m_item);
    state.oculusText = caps.eyeSideApplies ? m_item.oculus : QString();
    state.eyelidText = caps.eyelidApplies ? m_item.eyelid : QString();
    // An item still waiting for its staggered load reports 1 whatever the viewer says. The mirror
    // counts only 2 as loaded, so its labels stay hidden as well.
    if (!m_loaded)
        state.loadState = 1;
    return state;
}

// Makes a mirror cell show the given state. The key becomes the item id, which is how
// applyPresentation finds this cell again for the next record. Works only in mirror mode.
void ExamCompareCell::applyPresentationState(const MediaPresentationState& s)
{
    if (!m_mirrorMode)
        return;
    // Has to be worked out before m_mirrorState is overwritten. The first state counts as a change
    // of kind, so the viewer not in use is emptied then too.
    const bool kindChanged = !m_mirrorState || m_mirrorState->isVideo != s.isVideo;
    // The decoration lets go of the video before another key or generation is applied;
    // refreshDecoration at the end attaches it again.
    if (s.isVideo && m_decoration
        && (!m_mirrorState || m_mirrorState->key != s.key || m_mirrorState->generation != s.generation))
        m_decoration->setVideoTarget(nullptr, {});
    m_mirrorState = s;
    m_item.itemId = s.key;
    m_item.isVideo = s.isVideo;
    m_item.oculus = s.oculusText;
    m_item.eyelid = s.eyelidText;
    m_loaded = s.loadState == 2;
    if (s.isVideo) {
        if (kindChanged)
            m_imageViewer->clear();
        m_stack->setCurrentWidget(m_videoViewer);
        m_videoViewer->applyPresentationState(s);
    } else {
        if (kindChanged)
            m_videoViewer->clear();
        m_stack->setCurrentWidget(m_imageViewer);
        m_imageViewer->applyPresentationState(s);
    }
    refreshDecoration();
}

// ---- viewer ----

ExamCompareViewer::ExamCompareViewer(QWidget* parent)
    : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(10, 10, 10, 10);
    m_grid->setSpacing(20);
    m_notifyTimer = new QTimer(this);
    m_notifyTimer->setSingleShot(true);
    m_notifyTimer->setInterval(flushIntervalMs);
    connect(m_notifyTimer, &QTimer::timeout, this, &ExamCompareViewer::flushPendingChanges);
}

// Deletes the cells while the members still exist. Left to QWidget's destructor, they would go
// after the cell list and the pending sets were already destroyed.
ExamCompareViewer::~ExamCompareViewer()
{
    removeAllCells();
}

CommonExamListMediaItem ExamCompareViewer::activeMediaItem() const
{
    return m_activeCell ? m_activeCell->mediaItem() : CommonExamListMediaItem();
}

void ExamCompareViewer::setLayoutMode(ExamCompareLayoutMode mode)
{
    // Any value other than TwoByTwo counts as OneByOne, so m_layoutMode only ever holds one of the
    // two.
    const ExamCompareLayoutMode normalized = mode == TwoByTwo ? TwoByTwo : OneByOne;
    if (normalized == m_layoutMode)
        return;
    m_layoutMode = normalized;
    rebuildCells();
}

// When only labels differ they are updated in place, which spares the loaded media and the active
// cell; anything else rebuilds the grid. The whole list is kept even if it is longer than the
// grid, so a later switch to TwoByTwo can show the items left out.
void ExamCompareViewer::setMediaItems(const QList<CommonExamListMediaItem>& items)
{
    if (sameItemsExceptLabels(items, m_items)) {
        for (const CommonExamListMediaItem& item : items)
            updateItemLabels(item.itemId, item.oculus, item.eyelid);
        return;
    }
    m_items = items;
    rebuildCells();
}

// Writes the labels to every item and every cell with this id and tells whether an item matched.
// It emits nothing; callers announce the change if needed.
bool ExamCompareViewer::updateItemLabels(const QString& itemId, const QString& oculus, const QString& eyelid)
{
    if (itemId.isEmpty())
        return false;
    bool matched = false;
    for (CommonExamListMediaItem& item : m_items) {
        if (item.itemId == itemId) {
            item.oculus = oculus;
            item.eyelid = eyelid;
            matched = true;
        }
    }
    for (ExamCompareCell* cell : std::as_const(m_cells)) {
        if (cell->mediaItem().itemId == itemId)
            cell->setDecorationTexts(oculus, eyelid);
    }
    return matched;
}

void ExamCompareViewer::clear()
{
    m_items.clear();
    removeAllCells();
    emit cellsRebuilt();
}

void ExamCompareViewer::placeCell(ExamCompareCell* cell, int index)
{
    // Two columns filled row by row: index 2 goes to row 1, column 0 and index 3 to row 1, column
    // 1.
    if (m_layoutMode == TwoByTwo)
        m_grid->addWidget(cell, index / 2, index % 2);
    else
        m_grid->addWidget(cell, 0, index);
}

// Replaces all cells with new ones for the first items that fit; three items in TwoByTwo give
// three cells. Signals are connected after the item is assigned, so emptying the viewers there is
// not reported as a change.
void ExamCompareViewer::rebuildCells()
{
    removeAllCells();
    const int wanted = m_layoutMode == TwoByTwo ? 4 : 2;
    const int count = int(qMin<qsizetype>(wanted, m_items.size()));
    for (int i = 0; i < count; ++i) {
        auto* cell = new ExamCompareCell(this);
        cell->setDecorationVisible(m_decorationsVisible);
        cell->setMirrorMode(m_mirrorMode);
        cell->assignMediaItem(m_items.at(i));
        connect(cell, &ExamCompareCell::activated, this, [this](ExamCompareCell* c) { setActiveCell(c, true); });
        const CommonExamListMediaItem item = cell->mediaItem();
        if (!item.itemId.isEmpty() && !item.isVideo) {
            ExamImageViewer* image = cell->imageViewer();
            connect(image, &ExamImageViewer::presentationChanged, this, [this] {
                if (!m_mirrorMode)
                    emit presentationChanged(false);
            });
            connect(image, &ExamImageViewer::imageLoadFinished, this, [this] { emit presentationChanged(true); });
            connect(image, &ExamImageViewer::zoomTransformChanged, this,
                    [this, cell](double scale, QPointF scene, QPointF viewport) {
                        onCellZoom(cell, scale, scene, viewport);
                    });
            connect(image, &ExamImageViewer::viewPositionChanged, this,
                    [this, cell] { markCell(m_pendingTransformCells, cell); });
            connect(image, &ExamImageViewer::imageReady, this, [this, cell] {
                markCell(m_pendingAnnotationCells, cell);
                markCell(m_pendingTransformCells, cell);
            });
            // Any repaint-worthy change of the scene counts as a possible annotation change; the
            // timer keeps this from flooding listeners.
            connect(image->scene(), &QGraphicsScene::changed, this,
                    [this, cell] { markCell(m_pendingAnnotationCells, cell); });
        } else if (!item.itemId.isEmpty()) {
            ExamVideoViewer* video = cell->videoViewer();
            connect(video, &ExamVideoViewer::presentationChanged, this, [this](bool immediate) {
                if (!m_mirrorMode)
                    emit presentationVideoChanged(immediate);
            });
            connect(video, &ExamVideoViewer::playingChanged, this,
                    [this, cell](bool playing) { syncPlaybackFrom(cell, playing); });
            connect(cell, &ExamCompareCell::mediaLoaded, this, [this] { emit presentationVideoChanged(true); });
        }
        placeCell(cell, i);
        m_cells.append(cell);
        // Loads start 80 ms apart, for four cells at 0, 80, 160 and 240 ms. With the cell as
        // context, a pending load is dropped if the cell is deleted first.
        QTimer::singleShot(i * loadStaggerMs, cell, &ExamCompareCell::ensureLoaded);
    }
    if (!m_cells.isEmpty())
        setActiveCell(m_cells.first(), false);
    emit cellsRebuilt();
}

// The timer, the pending sets and the active pointer are cleared before the cells are deleted, so
// nothing refers to a dead cell while destructors run.
void ExamCompareViewer::removeAllCells()
{
    m_notifyTimer->stop();
    m_pendingAnnotationCells.clear();
    m_pendingTransformCells.clear();
    m_activeCell = nullptr;
    for (ExamCompareCell* cell : std::as_const(m_cells)) {
        m_grid->removeWidget(cell);
        delete cell;
    }
    m_cells.clear();
}

void ExamCompareViewer::markCell(QSet<ExamCompareCell*>& set, ExamCompareCell* cell)
{
    if (m_mirrorMode || !m_cells.contains(cell))
        return;
    set.insert(cell);
    // A running timer is not restarted, so steady changes cannot postpone the report: marks at 0,
    // 10 and 30 ms give one flush at about 33 ms.
    if (!m_notifyTimer->isActive())
        m_notifyTimer->start();
}

void ExamCompareViewer::flushPendingChanges()
{
    // Both sets are taken over before any signal goes out. Slots may mark cells again or rebuild
    // the grid meanwhile; new marks land in the emptied members, and the contains check skips
    // deleted cells without dereferencing them.
    const QSet<ExamCompareCell*> annotations = std::exchange(m_pendingAnnotationCells, {});
    const QSet<ExamCompareCell*> transforms = std::exchange(m_pendingTransformCells, {});
    if (m_mirrorMode)
        return;
    for (ExamCompareCell* cell : annotations) {
        if (m_cells.contains(cell) && cell->hasImage() && cell->imageViewer()->imageShown())
            emit imageAnnotationsChanged(cell->mediaItem().itemId, cell->imageViewer()->annotations());
    }
    for (ExamCompareCell* cell : transforms) {
        if (m_cells.contains(cell) && cell->hasImage() && cell->imageViewer()->imageShown())
            emit imageTransformChanged(cell->mediaItem().itemId, cell->imageViewer()->zoomScale(),
                                       cell->imageViewer()->viewCentre());
    }
}

// Passes a zoom of the active still on to the others around the same anchors. The flag stops their
// own zoom signals from syncing back, yet those still reach markCell, so every zoomed still gets
// its transform reported.
void ExamCompareViewer::onCellZoom(ExamCompareCell* cell, double scale, QPointF sceneAnchor, QPointF viewportAnchor)
{
    if (m_mirrorMode)
        return;
    if (m_syncViews && !m_syncingImages && cell == m_activeCell && cell->hasImage()) {
        m_syncingImages = true;
        for (ExamCompareCell* other : std::as_const(m_cells)) {
            if (other != cell && other->hasImage())
                other->imageViewer()->setZoomScaleAt(scale, sceneAnchor, viewportAnchor);
        }
        m_syncingImages = false;
    }
    markCell(m_pendingTransformCells, cell);
}

void ExamCompareViewer::setActiveCell(ExamCompareCell* cell, bool notify)
{
    if (!cell || !m_cells.contains(cell))
        return;
    for (ExamCompareCell* c : std::as_const(m_cells))
        c->setChecked(c == cell);
    // Set before the sync below, because syncZoomFrom and syncPlaybackFrom ignore a cell that is
    // not the active one.
    m_activeCell = cell;
    if (notify)
        emit currentCellChanged(cell->mediaItem());
    if (m_syncViews) {
        if (cell->hasImage())
            syncZoomFrom(cell, cell->imageViewer()->zoomScale());
        else if (cell->hasVideo())
            syncPlaybackFrom(cell, cell->videoViewer()->isPlaying());
    }
}

// Hands on the scale alone, without the anchors onCellZoom has; used when a cell becomes active or
// sync is switched on.
void ExamCompareViewer::syncZoomFrom(ExamCompareCell* cell, double scale)
{
    if (m_mirrorMode || !m_syncViews || m_syncingImages || cell != m_activeCell || !cell->hasImage())
        return;
    m_syncingImages = true;
    for (ExamCompareCell* other : std::as_const(m_cells)) {
        if (other != cell && other->hasImage())
            other->imageViewer()->setZoomScale(scale);
    }
    m_syncingImages = false;
}

void ExamCompareViewer::syncPlaybackFrom(ExamCompareCell* cell, bool playing)
{
    if (m_mirrorMode || !m_syncViews || m_syncingVideos || cell != m_activeCell || !cell->hasVideo())
        return;
    // Starting or pausing the others makes them emit playingChanged, which leads back here; the
    // flag ends that loop.
    m_syncingVideos = true;
    for (ExamCompareCell* other : std::as_const(m_cells)) {
        if (other == cell || !other->hasVideo())
            continue;
        if (playing)
            other->videoViewer()->play();
        else
            other->videoViewer()->pause();
    }
    m_syncingVideos = false;
}

bool ExamCompareViewer::selectCellByItemId(const QString& itemId, bool notify)
{
    if (itemId.isEmpty())
        return false;
    for (ExamCompareCell* cell : std::as_const(m_cells)) {
        if (cell->mediaItem().itemId == itemId) {
            setActiveCell(cell, notify);
            return true;
        }
    }
    return false;
}

void ExamCompareViewer::setActiveCellLabels(const QString& oculus, const QString& eyelid)
{
    if (!m_activeCell)
        return;
    const CommonExamListMediaItem item = m_activeCell->mediaItem();
    const CommonExamListMediaCapabilities caps = mediaItemCapabilities(item);
    // A label that does not apply to this item keeps its old value, so it cannot count as a change
    // below.
    const QString newOculus = caps.eyeSideApplies ? oculus : item.oculus;
    const QString newEyelid = caps.eyelidApplies ? eyelid : item.eyelid;
    if (newOculus == item.oculus && newEyelid == item.eyelid)
        return;
    updateItemLabels(item.itemId, newOculus, newEyelid);
    // Read from the cell again, since item is a copy taken before the update.
    emit previewMetadataChanged(m_activeCell->mediaItem());
}

void ExamCompareViewer::setDecorationsVisible(bool visible)
{
    m_decorationsVisible = visible;
    for (ExamCompareCell* cell : std::as_const(m_cells))
        cell->setDecorationVisible(visible);
}

void ExamCompareViewer::setSyncViews(bool on)
{
    if (on == m_syncViews)
        return;
    m_syncViews = on;
    if (on && m_activeCell) {
        if (m_activeCell->hasImage())
            syncZoomFrom(m_activeCell, m_activeCell->imageViewer()->zoomScale());
        else if (m_activeCell->hasVideo())
            syncPlaybackFrom(m_activeCell, m_activeCell->videoViewer()->isPlaying());
    }
}

void ExamCompareViewer::setMirrorMode(bool on)
{
    m_mirrorMode = on;
    for (ExamCompareCell* cell : std::as_const(m_cells))
        cell->setMirrorMode(on);
}

// Fills only the compare part of the record and leaves it untouched when there are no cells. The
// active key comes from presentationState, so it has the same local path fallback as the keys in
// the list and can be matched against them.
void ExamCompareViewer::presentation(PatientScreenPresentation& record) const
{
    if (m_cells.isEmpty())
        return;
    record.mode = 3;
    record.compareLayout = m_layoutMode == TwoByTwo ? 2 : 1;
    record.compareSync = m_syncViews;
    record.compareStates.clear();
    for (ExamCompareCell* cell : m_cells)
        record.compareStates.append(cell->presentationState());
    record.compareActiveKey = m_activeCell ? m_activeCell->presentationState().key : QString();
}

PatientScreenPresentation ExamCompareViewer::presentation() const
{
    PatientScreenPresentation record;
    presentation(record);
    return record;
}

void ExamCompareViewer::applyPresentation(const PatientScreenPresentation& record)
{
    if (!m_mirrorMode)
        return;
    // Reports still waiting are not sent for a mirror, and sync is off so that each cell shows
    // exactly its own state.
    m_notifyTimer->stop();
    m_syncViews = false;
    const ExamCompareLayoutMode mode = record.compareLayout == 2 ? TwoByTwo : OneByOne;
    const QList<MediaPresentationState>& states = record.compareStates;
    bool sameCells = mode == m_layoutMode && states.size() == m_cells.size();
    // Differing sizes or layouts make sameCells false beforehand, so the index stays within
    // m_cells. Order matters too: the same keys swapped go through the rearrangement below.
    for (qsizetype i = 0; sameCells && i < states.size(); ++i)
        sameCells = m_cells.at(i)->mediaItem().itemId == states.at(i).key;
    m_layoutMode = mode;
    if (sameCells) {
        m_items.clear();
        m_activeCell = nullptr;
        for (qsizetype i = 0; i < states.size(); ++i) {
            ExamCompareCell* cell = m_cells.at(i);
            cell->applyPresentationState(states.at(i));
            const bool active = states.at(i).key == record.compareActiveKey;
            cell->setChecked(active);
            if (active)
                m_activeCell = cell;
            m_items.append(cell->mediaItem());
        }
        return;
    }
    // Cells are reused by key to keep their media. Going from A, B to B, C moves B to the first
    // place, creates C and deletes A at the end.
    QList<ExamCompareCell*> old = m_cells;
    for (ExamCompareCell* cell : std::as_const(old))
        m_grid->removeWidget(cell);
    m_cells.clear();
    m_items.clear();
    m_activeCell = nullptr;
    for (qsizetype i = 0; i < states.size(); ++i) {
        const MediaPresentationState& state = states.at(i);
        ExamCompareCell* cell = nullptr;
        for (qsizetype j = 0; j < old.size(); ++j) {
            if (old.at(j)->mediaItem().itemId == state.key) {
                // Taken out of the old list, so a key that occurs twice cannot claim the same cell
                // twice, and what remains there is what gets deleted.
                cell = old.takeAt(j);
                break;
            }
        }
        if (!cell) {
            // Gets none of the connections rebuildCells makes; it only follows the record. Mirror
            // mode must be on before the state is applied, or the state is ignored.
            cell = new ExamCompareCell(this);
            cell->setMirrorMode(true);
        }
        cell->setDecorationVisible(m_decorationsVisible);
        m_cells.append(cell);
        placeCell(cell, int(i));
        cell->applyPresentationState(state);
        const bool active = state.key == record.compareActiveKey;
        cell->setChecked(active);
        if (active)
            m_activeCell = cell;
        m_items.append(cell->mediaItem());
        cell->show();
    }
    qDeleteAll(old);
}
