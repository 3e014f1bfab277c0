/*
 * Declares the compare grid and its cells. The viewer owns the cells as child widgets and decides
 * which is active, while a cell knows only its own item and asks for activation by signal. An item
 * passes through two stages, assigned and then loaded, and only a loaded cell shows its labels.
 * State leaves through presentation() and enters another viewer through applyPresentation(), which
 * needs mirror mode switched on first.
 */
#pragma once

#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareLayoutMode.h"
#include "exam_views/MediaPresentationState.h"
#include "imaging/AnnotationData.h"

#include <QList>
#include <QPointF>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class ExamImageViewer;
class ExamMediaDecoration;
class ExamVideoViewer;
class QGridLayout;
class QStackedWidget;
class QTimer;

// One cell of the compare grid: an image viewer and a video viewer on a
// stack, the eye side and eyelid labels over them, and an orange border
// while it is the active cell.
class ExamCompareCell : public QWidget
{
    Q_OBJECT
public:
    explicit ExamCompareCell(QWidget* parent = nullptr);
    ~ExamCompareCell() override;

    // Goes by the assigned item, not by what is on screen: true even before the load. For an empty
    // cell both this and hasVideo are false.
    bool hasImage() const { return !m_item.itemId.isEmpty() && !m_item.isVideo; }
    bool hasVideo() const { return !m_item.itemId.isEmpty() && m_item.isVideo; }
    bool isChecked() const { return m_checked; }
    bool isLoaded() const { return m_loaded; }
    // Returns a copy, so changing it does not affect the cell; labels are changed through
    // setDecorationTexts.
    CommonExamListMediaItem mediaItem() const { return m_item; }
    ExamImageViewer* imageViewer() const { return m_imageViewer; }
    ExamVideoViewer* videoViewer() const { return m_videoViewer; }
    QStackedWidget* stack() const { return m_stack; }
    // Still owned by the cell, and null if none was created.
    ExamMediaDecoration* decoration() const { return m_decoration.get(); }

    // Defers the loading to ensureLoaded, whereas loadMediaItem loads immediately.
    void assignMediaItem(const CommonExamListMediaItem& item);
    void ensureLoaded();
    void loadMediaItem(const CommonExamListMediaItem& item);
    void clear();
    void setChecked(bool checked);
    void setDecorationVisible(bool visible);
    void setDecorationTexts(const QString& oculus, const QString& eyelid);
    void setMirrorMode(bool on);
    MediaPresentationState presentationState() const;
    void applyPresentationState(const MediaPresentationState& state);

signals:
    void mediaLoaded();
    // Sent on a left press while the cell has an item and is not yet checked. The cell does not
    // check itself; the viewer does that in setActiveCell.
    void activated(ExamCompareCell* cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void loadAssigned();
    void refreshDecoration();
    void watchChildren(QWidget* widget);

    QStackedWidget* m_stack = nullptr;
    ExamImageViewer* m_imageViewer = nullptr;
    ExamVideoViewer* m_videoViewer = nullptr;
    std::unique_ptr<ExamMediaDecoration> m_decoration;
    CommonExamListMediaItem m_item;
    bool m_loaded = false;
    bool m_decorationVisible = true;
    bool m_checked = false;
    bool m_mirrorMode = false;
    // True only during the handling of one mouse press, to keep it from activating the cell twice.
    bool m_pressed = false;
    // The last state applied in mirror mode; while set, its labels take precedence over the
    // item's. Assigning or clearing drops it.
    std::optional<MediaPresentationState> m_mirrorState;
};

Q_DECLARE_METATYPE(ExamCompareCell*)

// Two or four media side by side. One cell is active; with synchronised
// views, zooming the active still zooms the other stills alike and playing
// or pausing the active video does the same to the others. Annotation and
// view changes of the stills are reported coalesced over 33 ms. A viewer in
// mirror mode rebuilds its grid from a presentation record instead.
class ExamCompareViewer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int flushIntervalMs = 33;
    // Delay between the load starts of neighbouring cells, so they do not all load in one go.
    static constexpr int loadStaggerMs = 80;

    explicit ExamCompareViewer(QWidget* parent = nullptr);
    ~ExamCompareViewer() override;

    void setMediaItems(const QList<CommonExamListMediaItem>& items);
    void setLayoutMode(ExamCompareLayoutMode mode);
    ExamCompareLayoutMode layoutMode() const { return m_layoutMode; }
    void clear();
    // Null when the grid is empty, and in a mirror also when no state matches the active key. The
    // pointer does not survive a rebuild.
    ExamCompareCell* activeCell() const { return m_activeCell; }
    CommonExamListMediaItem activeMediaItem() const;
    QList<ExamCompareCell*> cells() const { return m_cells; }
    QList<CommonExamListMediaItem> mediaItems() const { return m_items; }
    QGridLayout* grid() const { return m_grid; }
    // Activates the first cell with this id and returns false if there is none; notify decides
    // whether currentCellChanged is sent.
    bool selectCellByItemId(const QString& itemId, bool notify);
    void setActiveCellLabels(const QString& oculus, const QString& eyelid);
    void setDecorationsVisible(bool visible);
    void setSyncViews(bool on);
    bool syncViews() const { return m_syncViews; }
    void setMirrorMode(bool on);

    void presentation(PatientScreenPresentation& record) const;
    PatientScreenPresentation presentation() const;
    // Keeps cells whose key is still present and does not emit cellsRebuilt.
    void applyPresentation(const PatientScreenPresentation& record);

signals:
    // Sent with true when an image has finished loading and with false for other changes of a
    // still.
    void presentationChanged(bool immediate);
    void presentationVideoChanged(bool immediate);
    void cellsRebuilt();
    void imageAnnotationsChanged(const QString& itemId, const AnnotationDataList& annotations);
    void imageTransformChanged(const QString& itemId, double scale, QPointF center);
    void previewMetadataChanged(const CommonExamListMediaItem& mediaItem);
    void currentCellChanged(const CommonExamListMediaItem& mediaItem);

private:
    void rebuildCells();
    void removeAllCells();
    void placeCell(ExamCompareCell* cell, int index);
    bool updateItemLabels(const QString& itemId, const QString& oculus, const QString& eyelid);
    void markCell(QSet<ExamCompareCell*>& set, ExamCompareCell* cell);
    void flushPendingChanges();
    void onCellZoom(ExamCompareCell* cell, double scale, QPointF sceneAnchor, QPointF viewportAnchor);
    void setActiveCell(ExamCompareCell* cell, bool notify);
    void syncZoomFrom(ExamCompareCell* cell, double scale);
    void syncPlaybackFrom(ExamCompareCell* cell, bool playing);

    QGridLayout* m_grid = nullptr;
    QTimer* m_notifyTimer = nullptr;
    // Cells waiting for the next flush. The pointers are not owned, so removeAllCells empties both
    // sets before it deletes cells.
    QSet<ExamCompareCell*> m_pendingAnnotationCells;
    QSet<ExamCompareCell*> m_pendingTransformCells;
    // May hold more items than there are cells; the cells show the first ones in order.
    QList<CommonExamListMediaItem> m_items;
    QList<ExamCompareCell*> m_cells;
    ExamCompareLayoutMode m_layoutMode = OneByOne;
    ExamCompareCell* m_activeCell = nullptr;
    bool m_syncViews = false;
    bool m_mirrorMode = false;
    bool m_decorationsVisible = true;
    // Raised while the other cells are being adjusted, so that their signals do not start another
    // round; videos have a separate flag.
    bool m_syncingImages = false;
    bool m_syncingVideos = false;
};
