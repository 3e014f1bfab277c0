#pragma once

#include "imaging/AnnotationData.h"
#include "imaging/DrawingTool.h"

#include <QFont>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>

class GraphicsImageScene;
class QGraphicsPixmapItem;
class TextItem;

// One still image shown, zoomed and annotated. Loads scale the picture to the
// view off the GUI thread; the full-resolution source is kept for the
// annotated render. Annotations travel as AnnotationDataList and survive a
// reload of the picture.
class GraphicsImageCanvas : public QGraphicsView
{
    Q_OBJECT
public:
    static constexpr int kUndoLimit = 20;
    static constexpr int kMinEraserSize = 5;
    static constexpr int kMaxEraserSize = 100;

    explicit GraphicsImageCanvas(QWidget* parent = nullptr);
    ~GraphicsImageCanvas() override;

    void setImage(const QImage& image);
    void cancelImageLoad();
    QImage sourceImage() const { return m_sourceImage; }
    QGraphicsPixmapItem* backgroundItem() const { return m_backgroundItem; }

    AnnotationDataList annotations() const;
    void setAnnotations(const AnnotationDataList& list);
    void restoreAnnotations();

    QImage renderAnnotatedImage();
    bool saveAnnotatedImage(const QString& path, const QString& format);

    void setDrawingTool(DrawingTool tool);
    void setPenColor(const QColor& color);
    void setPenWidth(int width);
    void setEraserSize(int size);
    int eraserSize() const { return m_eraserSize; }
    void setViewOnly(bool viewOnly);
    bool isViewOnly() const { return m_viewOnly; }

    double zoomScale() const;
    void setZoomScale(double scale);
    void setZoomScaleAt(double scale, const QPointF& sceneAnchor, const QPointF& viewportAnchor);
    // The largest scale at which the zoomed scene still fits the scroll
    // bars' int range.
    double maxZoomScale() const;

    QPointF normalizedScenePoint(const QPointF& scenePoint) const;
    QPointF normalizedViewCenter() const;
    GraphicsImageScene* imageScene() const { return m_scene; }

    QList<QGraphicsItem*> undoStack() const { return m_undoStack; }
    QList<QGraphicsItem*> redoStack() const { return m_redoStack; }
    bool isTextEditing() const { return m_textEditing; }
    TextItem* editedText() const;

    // Blocks until the shared scaling pool has no job left (tests, exit);
    // results still arrive as queued calls.
    static bool waitForImageLoads(int msecs = -1);

signals:
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    void imageChanged();
    void imageReady();
    void zoomScaleChanged(double scale);
    void viewPositionChanged();
    void zoomTransformChanged(double scale, QPointF sceneAnchor, QPointF viewportAnchor);
    void eraserSizeChanged(int size);

public slots:
    void clearCanvas();
    void undo();
    void redo();
    void applyText();
    void setFontSize(int size);
    void increaseEraserSize();
    void decreaseEraserSize();
    void addToUndoStack(QGraphicsItem* item);
    void setTextEditingState(bool editing, TextItem* text);
    void setTextEditingState(bool editing);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void flipItemInScene(QGraphicsItem* item);
    void showBlankPicture();
    QSize targetSize() const;
    void applyLoadedImage(int generation, const QImage& scaled);
    // Empties both stacks, destroying the items only they hold (outside the
    // scene); items in the scene stay, owned by it.
    void releaseStacks();
    void emitStacksEmpty();
    void removeSceneItems();
    void resetEditingState();
    void zoomTo(double scale, const QPointF& sceneAnchor, const QPointF& viewportAnchor);
    void setScrollValue(class QScrollBar* bar, double value);

    GraphicsImageScene* m_scene = nullptr;
    QImage m_sourceImage;
    QGraphicsPixmapItem* m_backgroundItem = nullptr;
    QList<QGraphicsItem*> m_undoStack;
    QList<QGraphicsItem*> m_redoStack;
    bool m_textEditing = false;
    QPointer<TextItem> m_editedText;
    QFont m_textFont;
    int m_undoLimit = kUndoLimit;
    int m_eraserSize = 20;
    int m_loadGeneration = 0;
    bool m_viewOnly = false;
    AnnotationDataList m_storedAnnotations;
};
