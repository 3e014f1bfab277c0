#pragma once

#include "exam_views/CommonExamListRecords.h"
#include "exam_views/MediaPresentationState.h"
#include "imaging/AnnotationData.h"
#include "imaging/DrawingTool.h"
#include "imaging/MeiboResultImageFiles.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class GraphicsImageCanvas;
class GraphicsImageScene;
class QLabel;
class QThreadPool;

// Shows one still (an exam media item or a plain file) on the annotation
// canvas, with the capture time and the gland-analysis overlay over it.
// Files are read and written on a process-wide pool of two threads; a read
// that finishes after a newer request is dropped. It publishes what it shows
// (presentationState); in mirror mode it shows such a snapshot of another
// viewer instead of loading by itself. GUI thread only.
class ExamImageViewer : public QWidget
{
    Q_OBJECT
public:
    explicit ExamImageViewer(QWidget* parent = nullptr);
    ~ExamImageViewer() override;

    void showMediaItem(const CommonExamListMediaItem& item);
    void showImageFile(const QString& path, const QString& examineTime);
    void clear();
    void setMirrorMode(bool on);
    bool isMirrorMode() const { return m_mirrorMode; }

    MediaPresentationState presentationState() const;
    void applyPresentationState(const MediaPresentationState& state);

    void setCaptureKind(const QString& kind);
    void setGrade(int grade);
    // A widget beside the viewer that covers the bottom of the picture while
    // shown (the grade panel): the examination time line stays above it.
    void keepOverlaysAbove(QWidget* cover);
    void setAnalyzing(bool analyzing);
    void setAnalysisResult(int dropoutPercent, int grade, bool lowConfidence);
    void setOverlayEnabled(bool on);

    void saveEditedImageAsync(bool saveAsCopy, const QString& copyDir, std::function<void(const QString&)> done);
    QString saveMeiboResultImage(const QString& folder);
    void saveMeiboResultImageAsync(const QString& folder, std::function<void(const MeiboResultImageFiles&)> done);
    void renderMeiboResultFromFile(const QString& sourcePath, const QString& folder,
                                   std::function<void(const QString&)> done);

    AnnotationDataList annotations() const;
    void setAnnotations(const AnnotationDataList& annotations);
    double zoomScale() const;
    QPointF viewCentre() const;
    GraphicsImageScene* scene() const;

    GraphicsImageCanvas* canvas() const { return m_canvas; }
    QLabel* infoLabel() const { return m_infoLabel; }
    QLabel* overlayLabel() const { return m_overlayLabel; }
    QLabel* placeholder() const { return m_placeholder; }
    CommonExamListMediaItem mediaItem() const { return m_item; }
    QImage image() const { return m_image; }
    int loadState() const { return m_loadState; }
    bool imageShown() const { return m_imageShown; }
    int grade() const { return m_grade; }
    double mirrorScale() const { return m_mirrorScale; }

    // The pool of the viewers' file reads and writes (at most two threads).
    static QThreadPool* threadPool();

signals:
    void presentationChanged();
    void undoAvailabilityChanged(bool available);
    void imageLoadFinished(bool success);
    void imageReady();
    void viewPositionChanged();
    void zoomScaleChanged(double scaleFactor);
    void zoomTransformChanged(double scaleFactor, QPointF normalizedSceneAnchor, QPointF normalizedViewportAnchor);

public slots:
    void setDrawingTool(DrawingTool tool);
    void undo();
    void redo();
    QString saveEditedImage(bool saveAsCopy, const QString& copyDir);
    QString saveEditedImage(bool saveAsCopy);
    QString saveEditedImage();
    void setPenColor(const QColor& color);
    void setZoomScale(double scaleFactor);
    void setZoomScaleAt(double scaleFactor, QPointF normalizedSceneAnchor, QPointF normalizedViewportAnchor);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SaveTarget
    {
        QString path;
        QString format;
    };

    void startLoad(const QString& path, const QString& examineTime, const QString& orientation);
    void finishLoad(const QImage& picture, const QString& examineTime, int serial);
    void applyCurrentImage();
    void centreCanvas();
    void layoutOverlays();
    void onCanvasImageReady();
    void onSceneChanged();
    void refreshOverlay();
    void hideOverlay();
    void setExamineTime(const QString& text);
    void resetCanvas();
    bool isMeiboKind() const;
    static QString formatExamineTime(const QString& text);
    std::optional<SaveTarget> resolveEditedImageTarget(bool saveAsCopy, const QString& copyDir) const;

    GraphicsImageCanvas* m_canvas = nullptr;
    QLabel* m_infoLabel = nullptr;
    int m_bottomInset = 0;
    QPointer<QWidget> m_bottomCover;
    QLabel* m_overlayLabel = nullptr;
    QLabel* m_placeholder = nullptr;
    CommonExamListMediaItem m_item;
    QString m_filePath;
    QString m_captureKind;
    QImage m_image;
    bool m_mirrorMode = false;
    QSize m_appliedSize;
    double m_mirrorScale = 1.0;
    QPointF m_mirrorSceneAnchor = QPointF(0.5, 0.5);
    QPointF m_mirrorViewportAnchor = QPointF(0.5, 0.5);
    bool m_pendingApply = false;
    bool m_imageShown = false;
    int m_loadSerial = 0;
    bool m_overlayEnabled = false;
    bool m_analyzing = false;
    int m_dropoutPercent = -1;
    int m_grade = -1;
    bool m_lowConfidence = false;
    bool m_overlayBaked = false;
    QString m_examineTime;
    int m_loadState = 0;
    quint64 m_annotationRevision = 1;
    mutable quint64 m_cachedRevision = 0;
    mutable AnnotationDataList m_cachedAnnotations;
    std::optional<MediaPresentationState> m_mirrorState;
};
