/*
 * Loads a picture in the background, shows it on a canvas with a time line and a grade overlay,
 * and writes annotated results to files. A load runs from startLoad over the thread pool to
 * finishLoad and applyCurrentImage, and ends in onCanvasImageReady, the point at which the picture
 * counts as shown. m_loadSerial ties the steps together: a result with an older serial is dropped.
 * In mirror mode applyPresentationState feeds the viewer with a state of the kind
 * presentationState produces, picture included, so no file has to be read.
 */
#include "exam_views/ExamImageViewer.h"

#include "app/DateTimeText.h"
#include "app/utils/LastingThreadPool.h"
#include "app/utils/PerfTraceScope.h"
#include "exam_views/ExamViewerServices.h"
#include "imaging/GraphicsImageCanvas.h"
#include "imaging/GraphicsImageScene.h"
#include "imaging/MeiboAnalysisService.h"
#include "imaging/MeiboOverlayHtml.h"
#include "services/CaptureFileNames.h"
#include "services/MediaPaths.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QTextDocument>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent>

namespace {

const QString& overlayStyleSheet()
{
    static const QString sheet =
        QStringLiteral("font-size: %1px; color: %2; background-color: rgba(0, 0, 0, 70%); padding: %3px %4px %3px 0px;")
            .arg(14)
            .arg(QStringLiteral("#FFF100"))
            .arg(8)
            .arg(12);
    return sheet;
}

// Reaches only the text documents that exist at the time of the call, which is why refreshOverlay
// calls it again after setting a text.
void flattenLabelMargins(QLabel* label)
{
    label->setIndent(0);
    label->setMargin(0);
    for (QTextDocument* document : label->findChildren<QTextDocument*>())
        document->setDocumentMargin(0);
}

// Lifts limits that an earlier picture may have left on the widget; with them in force,
// setGeometry would be held to the old size.
void resetSizeLimits(QWidget* widget)
{
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The -1 that clear leaves in m_grade falls outside, so a viewer without a grade produces no
// result image.
bool gradeInRange(int grade)
{
    return grade >= 0 && grade <= 4;
}

// Each call makes a new UUID, so one result does not overwrite another. A folder that could not be
// created shows up later, when the write fails.
QString meiboResultPath(const QString& folder)
{
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("meibo-%1-result.jpg")
                                     .arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
}

// Writes a picture, removing what a failed write left behind.
bool writeResultImage(const QImage& picture, const QString& path)
{
    if (picture.save(path, "JPG", 95))
        return true;
    QFile::remove(path);
    return false;
}

// Runs `work` on the viewers' pool and hands its result to `done` on the GUI
// thread, unless `context` is gone by then.
template <typename T>
void runOnPool(QObject* context, std::function<T()> work, std::function<void(const T&)> done)
{
    // The watcher is a child of the context, and the context is also the receiver of the
    // connection. If it is destroyed first, the work still runs to its end on the pool, but the
    // callback is never called.
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, done] {
        const T result = watcher->result();
        watcher->deleteLater();
        if (done)
            done(result);
    });
    // Set only after the connection is made, so that work which ends at once cannot finish
    // unnoticed.
    watcher->setFuture(QtConcurrent::run(ExamImageViewer::threadPool(), std::move(work)));
}

}  // namespace

// Gives an empty text for an unreadable time as well as for an empty one; setExamineTime then
// hides the line.
QString ExamImageViewer::formatExamineTime(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const QDateTime time = parseDateTimeText(text);
    if (!time.isValid())
        return QString();
    return tr("Examine on: %1").arg(time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// The pool is made on the first call and shared by all viewers.
QThreadPool* ExamImageViewer::threadPool()
{
    static QThreadPool* pool = utils::makeLastingThreadPool(QStringLiteral("ExamImagePool"), 2);
    return pool;
}

ExamImageViewer::ExamImageViewer(QWidget* parent)
    : QWidget(parent)
{
    // Siblings created later lie higher, so the canvas comes first and the labels end up above it.
    // Each label lets the mouse through, otherwise it would block drawing and dragging on the part
    // of the canvas under it.
    m_canvas = new GraphicsImageCanvas(this);
    m_infoLabel = new QLabel(this);
    m_overlayLabel = new QLabel(this);
    setStyleSheet(QStringLiteral("background-color: #000000;"));

    m_placeholder = new QLabel(this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setStyleSheet(QStringLiteral("color: #AAAAAA; background: black;"));
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->hide();

    m_canvas->setPenColor(Qt::red);
    m_canvas->setPenWidth(2);
    m_canvas->setFontSize(18);
    m_canvas->setDrawingTool(DrawingTool::Move);
    m_canvas->hide();

    m_infoLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_infoLabel->setAutoFillBackground(false);
    m_infoLabel->setStyleSheet(QStringLiteral("font-size: 14px; color: #FFFFFF; background: transparent;"));
    m_infoLabel->hide();

    m_overlayLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlayLabel->setAttribute(Qt::WA_StyledBackground);
    m_overlayLabel->setAutoFillBackground(false);
    m_overlayLabel->setTextFormat(Qt::RichText);
    m_overlayLabel->setStyleSheet(overlayStyleSheet());
    flattenLabelMargins(m_overlayLabel);
    m_overlayLabel->hide();

    connect(m_canvas, &GraphicsImageCanvas::undoAvailable, this, &ExamImageViewer::undoAvailabilityChanged);
    connect(m_canvas, &GraphicsImageCanvas::zoomScaleChanged, this, &ExamImageViewer::zoomScaleChanged);
    connect(m_canvas, &GraphicsImageCanvas::zoomTransformChanged, this, &ExamImageViewer::zoomTransformChanged);
    connect(m_canvas, &GraphicsImageCanvas::viewPositionChanged, this, &ExamImageViewer::viewPositionChanged);
    connect(m_canvas, &GraphicsImageCanvas::imageReady, this, &ExamImageViewer::onCanvasImageReady);
    connect(m_canvas->imageScene(), &QGraphicsScene::changed, this, &ExamImageViewer::onSceneChanged);
}

ExamImageViewer::~ExamImageViewer() = default;

bool ExamImageViewer::isMeiboKind() const
{
    return isMeiboCaptureKind(m_captureKind);
}

void ExamImageViewer::showMediaItem(const CommonExamListMediaItem& item)
{
    PerfTraceScope trace(QStringLiteral("ExamImageViewer::showMediaItem"));
    m_item = item;
    // An item and a plain file exclude each other as the source: each show method empties the
    // other's field, and the save target and the presentation key are chosen by which one is
    // filled.
    m_filePath.clear();
    m_captureKind = item.captureKind;
    startLoad(resolveCaptureMediaPath(item.localPath), item.createdAt, item.captureOrientation);
}

void ExamImageViewer::showImageFile(const QString& path, const QString& examineTime)
{
    PerfTraceScope trace(QStringLiteral("ExamImageViewer::showImageFile"));
    m_item = CommonExamListMediaItem();
    m_filePath = path;
    m_captureKind.clear();
    startLoad(path, examineTime, QString());
}

void ExamImageViewer::resetCanvas()
{
    m_canvas->clearCanvas();
    resetSizeLimits(m_canvas);
    m_canvas->hide();
}

void ExamImageViewer::startLoad(const QString& path, const QString& examineTime, const QString& orientation)
{
    // The load state is 1 from here on, 2 once the canvas has the picture ready, 3 after a failure
    // and 0 after clear.
    m_loadState = 1;
    m_imageShown = false;
    m_examineTime = examineTime;
    // Raising the serial disowns loads still running: if load 5 ends after load 6 was started,
    // finishLoad sees 5 against 6 and ignores it.
    const int serial = ++m_loadSerial;
    m_image = QImage();
    m_appliedSize = QSize();
    m_mirrorScale = 1.0;
    m_mirrorSceneAnchor = QPointF(0.5, 0.5);
    m_mirrorViewportAnchor = QPointF(0.5, 0.5);
    m_pendingApply = false;
    m_overlayBaked = false;
    resetCanvas();
    m_infoLabel->hide();
    // An empty path fails at once, so the signal is emitted before the show method has returned to
    // its caller.
    if (path.isEmpty()) {
        m_loadState = 3;
        emit imageLoadFinished(false);
        return;
    }
    // The path and the orientation are copied into the work, which runs on another thread and must
    // not read the viewer's fields.
    runOnPool<QImage>(
        this, [path, orientation] { return ExamViewerServices::loadImage(path, orientation); },
        [this, examineTime, serial](const QImage& picture) { finishLoad(picture, examineTime, serial); });
}

void ExamImageViewer::finishLoad(const QImage& picture, const QString& examineTime, int serial)
{
    if (serial != m_loadSerial)
        return;
    if (picture.isNull()) {
        // clear sets the load state back to 0, so the 3 has to follow it.
        clear();
        m_loadState = 3;
        emit imageLoadFinished(false);
        return;
    }
    m_image = picture;
    // Remembers that the picture itself already carries the overlay; refreshOverlay uses this to
    // avoid showing it a second time as a label.
    m_overlayBaked = m_item.isMeiboResult && isMeiboOverlayImage(picture);
    setExamineTime(examineTime);
    if (isMeiboKind()) {
        // An item brings its stored analysis along. Without an item id, the grade and the
        // percentage already held by the viewer stay in place.
        if (!m_item.itemId.isEmpty()) {
            m_grade = m_item.dropoutGrade;
            m_dropoutPercent = m_item.estimatedDropoutPercent;
            m_lowConfidence = m_item.analysisConfidence == 1;
            emit presentationChanged();
            if (m_overlayEnabled)
                refreshOverlay();
        }
        setOverlayEnabled(true);
    } else {
        m_overlayEnabled = false;
        emit presentationChanged();
        hideOverlay();
    }
    applyCurrentImage();
    emit imageLoadFinished(true);
}

void ExamImageViewer::applyCurrentImage()
{
    PerfTraceScope trace(QStringLiteral("ExamImageViewer::applyCurrentImage"));
    if (m_image.isNull())
        return;
    // A hidden viewer or one without a size has no area to fit the picture to. The flag makes
    // showEvent or resizeEvent call this method again once there is one.
    if (!isVisible() || width() == 0 || height() == 0) {
        m_pendingApply = true;
        return;
    }
    m_pendingApply = false;
    m_appliedSize = size();
    // Stays false until the canvas reports the picture ready, also when the same picture is
    // applied again after a resize.
    m_imageShown = false;
    if (m_mirrorMode)
        resetSizeLimits(m_canvas);
    // The canvas gets the whole area before the picture is set; centreCanvas then places it by
    // whatever size it has.
    m_canvas->setGeometry(rect());
    m_canvas->show();
    m_canvas->setImage(m_image);
    centreCanvas();
    layoutOverlays();
    m_infoLabel->raise();
    m_overlayLabel->raise();
}

void ExamImageViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A picture put off earlier is applied now. A mirror also applies its picture again whenever
    // its size differs from the one last used, while a normal viewer only has its canvas centred.
    if (isVisible() && !size().isEmpty() && (m_pendingApply || (m_mirrorMode && size() != m_appliedSize)))
        applyCurrentImage();
    centreCanvas();
    layoutOverlays();
}

void ExamImageViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isVisible() && !size().isEmpty() && (m_pendingApply || (m_mirrorMode && size() != m_appliedSize)))
        applyCurrentImage();
}

void ExamImageViewer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A mirror is left out because its texts arrive finished with the presentation state.
    if (event->type() == QEvent::LanguageChange && !m_mirrorMode) {
        setExamineTime(m_examineTime);
        refreshOverlay();
    }
}

void ExamImageViewer::centreCanvas()
{
    if (!m_canvas->isVisible())
        return;
    // A canvas 600 wide in a viewer 800 wide starts at 100. One that is 1000 wide would start at
    // -100 and is held at 0, which keeps its left edge in view; the height works the same way.
    m_canvas->move(qMax(0, (width() - m_canvas->width()) / 2), qMax(0, (height() - m_canvas->height()) / 2));
}

// Watches one cover at a time: the filter comes off the previous one first, and null ends the
// watching.
void ExamImageViewer::keepOverlaysAbove(QWidget* cover)
{
    if (m_bottomCover)
        m_bottomCover->removeEventFilter(this);
    m_bottomCover = cover;
    if (cover)
        cover->installEventFilter(this);
}

bool ExamImageViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bottomCover) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize: {
            // The cover and the viewer share a parent.
            const int top = m_bottomCover->geometry().top() - geometry().top();
            // The part of the viewer hidden by the cover, counted from the bottom. With a height
            // of 600 and the cover starting at 480 it is 120; a cover starting below the viewer,
            // or a hidden one, gives 0.
            const int inset = m_bottomCover->isHidden() ? 0 : qMax(0, height() - top);
            if (inset != m_bottomInset) {
                m_bottomInset = inset;
                layoutOverlays();
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExamImageViewer::layoutOverlays()
{
    m_placeholder->setGeometry(rect());
    // isHidden asks about the label's own state, so the label is placed correctly even while the
    // viewer itself is not on screen yet.
    if (!m_infoLabel->isHidden()) {
        m_infoLabel->adjustSize();
        // Above whatever covers the bottom of the picture (the grade panel).
        const int bottomMargin = m_bottomInset > 0 ? m_bottomInset + 8 : 30;
        // With an inset of 120 the margin is 128, so a label 20 high in a viewer 600 high sits at
        // 452; without a cover it sits at 550. The lower bound of 0 keeps it inside a very low
        // viewer.
        m_infoLabel->move(30, qMax(0, height() - m_infoLabel->height() - bottomMargin));
    }
    if (!m_overlayLabel->isHidden()) {
        m_overlayLabel->adjustSize();
        m_overlayLabel->move(20, 56);
    }
}

void ExamImageViewer::onCanvasImageReady()
{
    // A report that comes in when no picture is held, as after clear, must not mark anything as
    // shown.
    if (m_image.isNull())
        return;
    // The mirrored zoom and, further down, the annotations are put on again here, because
    // applyPresentationState may have set them before the canvas had the picture ready.
    if (m_mirrorMode)
        m_canvas->setZoomScaleAt(m_mirrorScale, m_mirrorSceneAnchor, m_mirrorViewportAnchor);
    centreCanvas();
    layoutOverlays();
    m_imageShown = true;
    m_loadState = 2;
    if (m_mirrorMode && m_mirrorState)
        m_canvas->setAnnotations(m_mirrorState->annotations);
    emit imageReady();
    emit presentationChanged();
}

// Counts changes of the scene so that presentationState knows when its cached annotations are out
// of date. A mirror does not count, since its scene changes come from the state it was given.
void ExamImageViewer::onSceneChanged()
{
    if (m_mirrorMode)
        return;
    ++m_annotationRevision;
    emit presentationChanged();
}

void ExamImageViewer::clear()
{
    m_mirrorState.reset();
    m_placeholder->hide();
    // A load still running finds its serial outdated and cannot bring its picture back into the
    // cleared viewer.
    ++m_loadSerial;
    m_loadState = 0;
    m_imageShown = false;
    m_item = CommonExamListMediaItem();
    m_filePath.clear();
    m_captureKind.clear();
    m_examineTime.clear();
    m_image = QImage();
    m_appliedSize = QSize();
    m_mirrorScale = 1.0;
    m_mirrorSceneAnchor = QPointF(0.5, 0.5);
    m_mirrorViewportAnchor = QPointF(0.5, 0.5);
    m_pendingApply = false;
    m_canvas->clearCanvas();
    resetSizeLimits(m_canvas);
    m_canvas->setDrawingTool(DrawingTool::Move);
    m_canvas->hide();
    m_infoLabel->hide();
    m_dropoutPercent = -1;
    m_grade = -1;
    m_lowConfidence = false;
    m_overlayBaked = false;
    m_analyzing = false;
    m_overlayEnabled = false;
    emit presentationChanged();
    m_overlayLabel->hide();
    layoutOverlays();
}

// Leaving mirror mode selects the Move tool, not the tool that was in use before.
void ExamImageViewer::setMirrorMode(bool on)
{
    m_mirrorMode = on;
    m_canvas->setViewOnly(on);
    m_canvas->setDrawingTool(on ? DrawingTool::ViewOnly : DrawingTool::Move);
}

void ExamImageViewer::setDrawingTool(DrawingTool tool)
{
    m_canvas->setDrawingTool(tool);
}

void ExamImageViewer::undo()
{
    m_canvas->undo();
}

void ExamImageViewer::redo()
{
    m_canvas->redo();
}

void ExamImageViewer::setPenColor(const QColor& color)
{
    if (color.isValid())
        m_canvas->setPenColor(color);
}

void ExamImageViewer::setZoomScale(double scaleFactor)
{
    // A mirror takes the route through setZoomScaleAt so that the scale is remembered and survives
    // the next time the picture is applied; 0.5, 0.5 anchors it at the centre.
    if (!m_mirrorMode)
        m_canvas->setZoomScale(scaleFactor);
    else
        setZoomScaleAt(scaleFactor, QPointF(0.5, 0.5), QPointF(0.5, 0.5));
}

// Scales below 1.0 are raised to 1.0, so 0.5 shows the picture unzoomed and 2.5 passes unchanged.
// The anchors are fractions of the scene and of the viewport.
void ExamImageViewer::setZoomScaleAt(double scaleFactor, QPointF sceneAnchor, QPointF viewportAnchor)
{
    if (m_mirrorMode) {
        m_mirrorScale = scaleFactor > 1.0 ? scaleFactor : 1.0;
        m_mirrorSceneAnchor = sceneAnchor;
        m_mirrorViewportAnchor = viewportAnchor;
    }
    m_canvas->setZoomScaleAt(qMax(1.0, scaleFactor), sceneAnchor, viewportAnchor);
}

double ExamImageViewer::zoomScale() const
{
    return m_canvas->zoomScale();
}

QPointF ExamImageViewer::viewCentre() const
{
    return m_canvas->normalizedViewCenter();
}

GraphicsImageScene* ExamImageViewer::scene() const
{
    return m_canvas->imageScene();
}

AnnotationDataList ExamImageViewer::annotations() const
{
    return m_canvas->annotations();
}

void ExamImageViewer::setAnnotations(const AnnotationDataList& annotations)
{
    m_canvas->setAnnotations(annotations);
}

void ExamImageViewer::hideOverlay()
{
    m_overlayLabel->hide();
    layoutOverlays();
}

// Only a change away from the Meibo kinds acts on the overlay. A Meibo kind is just remembered and
// takes effect at the next refresh.
void ExamImageViewer::setCaptureKind(const QString& kind)
{
    m_captureKind = kind;
    if (isMeiboKind())
        return;
    m_overlayEnabled = false;
    emit presentationChanged();
    hideOverlay();
}

void ExamImageViewer::setGrade(int grade)
{
    m_grade = grade;
    emit presentationChanged();
    if (m_overlayEnabled && isMeiboKind())
        refreshOverlay();
}

void ExamImageViewer::setAnalysisResult(int dropoutPercent, int grade, bool lowConfidence)
{
    m_dropoutPercent = dropoutPercent;
    m_grade = grade;
    m_lowConfidence = lowConfidence;
    emit presentationChanged();
    if (m_overlayEnabled && isMeiboKind())
        refreshOverlay();
}

// The start of an analysis turns the overlay on even if it was off, so that the running state can
// be seen. Its end leaves the overlay on with the result, unless it was switched off in the
// meantime.
void ExamImageViewer::setAnalyzing(bool analyzing)
{
    if (analyzing == m_analyzing)
        return;
    m_analyzing = analyzing;
    emit presentationChanged();
    if (!isMeiboKind())
        return;
    if (analyzing) {
        m_overlayEnabled = true;
        emit presentationChanged();
    } else if (!m_overlayEnabled) {
        return;
    }
    refreshOverlay();
}

void ExamImageViewer::setOverlayEnabled(bool on)
{
    if (on && !isMeiboKind()) {
        m_overlayEnabled = false;
        emit presentationChanged();
        hideOverlay();
        return;
    }
    m_overlayEnabled = on;
    emit presentationChanged();
    if (on)
        refreshOverlay();
    else
        hideOverlay();
}

void ExamImageViewer::refreshOverlay()
{
    const bool result = m_item.isMeiboResult;
    // A result with render version 1 never gets the label, and one with version 2 gets it even
    // over a picture that carries an overlay. For any other version the label shows only if the
    // picture has none of its own.
    if (!isMeiboKind() || (result && m_item.resultRenderVersion == 1)
        || (m_overlayBaked && !(result && m_item.resultRenderVersion == 2))) {
        hideOverlay();
        return;
    }
    m_overlayLabel->setText(buildMeiboOverlayHtml(m_analyzing, m_dropoutPercent, m_grade, m_lowConfidence, 16));
    flattenLabelMargins(m_overlayLabel);
    m_overlayLabel->show();
    layoutOverlays();
}

void ExamImageViewer::setExamineTime(const QString& text)
{
    // The text is kept as it came, so that changeEvent can build the line again in a new language.
    m_examineTime = text;
    const QString line = formatExamineTime(text);
    if (line.isEmpty()) {
        m_infoLabel->hide();
    } else {
        m_infoLabel->setText(line);
        m_infoLabel->show();
    }
    layoutOverlays();
    emit presentationChanged();
}

MediaPresentationState ExamImageViewer::presentationState() const
{
    MediaPresentationState state;
    if (!m_item.itemId.isEmpty())
        state.key = m_item.itemId;
    else if (!m_filePath.isEmpty())
        state.key = m_filePath;
    else
        state.key = m_item.localPath;
    // A viewer that has not loaded anything yet has serial 0 and reports generation 1.
    state.generation = qMax(1, m_loadSerial);
    state.image = m_image;
    state.loadState = m_loadState;
    const CommonExamListMediaCapabilities caps = mediaItemCapabilities(m_item);
    state.oculusText = caps.eyeSideApplies ? m_item.oculus : QString();
    state.eyelidText = caps.eyelidApplies ? m_item.eyelid : QString();
    state.infoVisible = !m_infoLabel->isHidden();
    state.infoText = state.infoVisible ? m_infoLabel->text() : QString();
    state.scale = zoomScale();
    state.centre = viewCentre();
    // The annotations are read from the canvas only after the scene has changed; repeated calls in
    // between, for instance during zooming, reuse the cached list.
    if (m_annotationRevision != m_cachedRevision) {
        m_cachedAnnotations = m_canvas->annotations();
        m_cachedRevision = m_annotationRevision;
    }
    state.annotations = m_cachedAnnotations;
    state.annotationRevision = m_annotationRevision;
    state.overlayVisible = !m_overlayLabel->isHidden();
    state.overlayHtml = m_overlayLabel->text();
    return state;
}

void ExamImageViewer::applyPresentationState(const MediaPresentationState& s)
{
    if (!m_mirrorMode)
        return;
    // The cache key tells whether both images share the same data without comparing pixels. If
    // only the scale differs, nothing is reloaded and just the zoom is set; with no earlier state,
    // as after clear, everything counts as changed.
    const bool sameSource = m_mirrorState && m_mirrorState->key == s.key && m_mirrorState->generation == s.generation
        && m_mirrorState->image.cacheKey() == s.image.cacheKey() && m_mirrorState->loadState == s.loadState;
    const bool reload = !sameSource;
    const bool annotationsChanged = !sameSource || m_mirrorState->annotationRevision != s.annotationRevision;
    const bool transformChanged =
        !sameSource || m_mirrorState->scale != s.scale || m_mirrorState->centre != s.centre;
    // Stored after the comparisons, which need the previous state, and before the picture is
    // applied, because onCanvasImageReady reads the annotations from it.
    m_mirrorState = s;
    m_mirrorScale = s.scale;
    m_mirrorSceneAnchor = s.centre;
    m_mirrorViewportAnchor = QPointF(0.5, 0.5);
    if (reload) {
        // Disowns a file load this viewer may still have running, which would otherwise replace
        // the mirrored picture.
        ++m_loadSerial;
        m_image = s.image;
        m_loadState = s.loadState;
        if (s.loadState == 2 && !m_image.isNull()) {
            applyCurrentImage();
        } else {
            m_canvas->clearCanvas();
            m_canvas->hide();
            m_imageShown = false;
        }
    }
    if (s.loadState == 2) {
        if (annotationsChanged)
            m_canvas->setAnnotations(s.annotations);
        if (transformChanged)
            setZoomScaleAt(s.scale, s.centre, QPointF(0.5, 0.5));
    }
    m_infoLabel->setText(s.infoText);
    m_infoLabel->setVisible(s.loadState == 2 && s.infoVisible && !s.infoText.isEmpty());
    m_placeholder->setGeometry(rect());
    m_placeholder->setText(s.loadState == 3 ? tr("Preview unavailable") : QString());
    // Covers the viewer in every state but 2. While loading it is an empty black area; only a
    // failure puts a text on it.
    m_placeholder->setVisible(s.loadState != 2);
    if (s.loadState != 2)
        m_placeholder->raise();
    m_overlayLabel->setText(s.overlayHtml);
    m_overlayLabel->setVisible(s.loadState == 2 && s.overlayVisible);
    layoutOverlays();
}

std::optional<ExamImageViewer::SaveTarget> ExamImageViewer::resolveEditedImageTarget(bool saveAsCopy,
                                                                                      const QString& copyDir) const
{
    const QString source = !m_item.itemId.isEmpty() ? resolveCaptureMediaPath(m_item.localPath) : m_filePath;
    if (source.isEmpty())
        return std::nullopt;
    // Only a plain file can be written back to its own path. An item gets a new file even when no
    // copy was asked for, so its capture stays as it is.
    if (!saveAsCopy && m_item.itemId.isEmpty())
        return SaveTarget{source, QStringLiteral("PNG")};
    const QFileInfo info(source);
    // Only the last suffix is cut off: scan.01.png becomes scan.01E.jpg.
    const QString name = info.completeBaseName() + QStringLiteral("E.jpg");
    if (!copyDir.isEmpty()) {
        QDir().mkpath(copyDir);
        return SaveTarget{QDir(copyDir).filePath(name), QStringLiteral("JPG")};
    }
    return SaveTarget{info.absolutePath() + QLatin1Char('/') + name, QStringLiteral("JPG")};
}

QString ExamImageViewer::saveEditedImage(bool saveAsCopy, const QString& copyDir)
{
    const auto target = resolveEditedImageTarget(saveAsCopy, copyDir);
    if (!target)
        return QString();
    return m_canvas->saveAnnotatedImage(target->path, target->format) ? target->path : QString();
}

QString ExamImageViewer::saveEditedImage(bool saveAsCopy)
{
    return saveEditedImage(saveAsCopy, QString());
}

QString ExamImageViewer::saveEditedImage()
{
    return saveEditedImage(false, QString());
}

// Returns without saving if there is no callback. When there is nothing to save, the callback runs
// before this method returns; otherwise it runs later on the GUI thread, with an empty path if the
// write failed.
void ExamImageViewer::saveEditedImageAsync(bool saveAsCopy, const QString& copyDir,
                                           std::function<void(const QString&)> done)
{
    if (!done)
        return;
    const auto target = resolveEditedImageTarget(saveAsCopy, copyDir);
    if (!target) {
        done(QString());
        return;
    }
    // The canvas is a widget and has to be rendered on the GUI thread. Only the encoding and
    // writing of the finished image move to the pool.
    const QImage render = m_canvas->renderAnnotatedImage();
    if (render.isNull()) {
        done(QString());
        return;
    }
    const SaveTarget t = *target;
    runOnPool<QString>(
        this, [render, t] { return render.save(t.path, qPrintable(t.format)) ? t.path : QString(); },
        std::move(done));
}

QString ExamImageViewer::saveMeiboResultImage(const QString& folder)
{
    if (!gradeInRange(m_grade))
        return QString();
    const QImage render = m_canvas->renderAnnotatedImage();
    if (render.isNull())
        return QString();
    const QString path = meiboResultPath(folder);
    return writeResultImage(render, path) ? path : QString();
}

void ExamImageViewer::saveMeiboResultImageAsync(const QString& folder,
                                                std::function<void(const MeiboResultImageFiles&)> done)
{
    if (!done)
        return;
    // The save target serves only as a test that there is a source at all; the file name comes
    // from meiboResultPath.
    const QImage render = gradeInRange(m_grade) && resolveEditedImageTarget(true, folder)
        ? m_canvas->renderAnnotatedImage()
        : QImage();
    if (render.isNull()) {
        done(MeiboResultImageFiles());
        return;
    }
    runOnPool<MeiboResultImageFiles>(
        this,
        [render, folder] {
            const QString path = meiboResultPath(folder);
            return MeiboResultImageFiles{writeResultImage(render, path) ? path : QString()};
        },
        std::move(done));
}

void ExamImageViewer::renderMeiboResultFromFile(const QString& sourcePath, const QString& folder,
                                                std::function<void(const QString&)> done)
{
    if (!done)
        return;
    if (sourcePath.isEmpty() || !gradeInRange(m_grade)) {
        done(QString());
        return;
    }
    // Copied before the work starts, so that a grade changed or cleared meanwhile does not affect
    // the image being rendered.
    const int dropout = m_dropoutPercent;
    const int grade = m_grade;
    runOnPool<QString>(
        this,
        [sourcePath, folder, dropout, grade] {
            const QImage source = ExamViewerServices::loadImage(sourcePath, QString());
            // Works from the file and not from the canvas, so annotations drawn in the viewer are
            // not part of the result. A negative percentage, such as the -1 left by clear, turns
            // the last argument to true.
            const QImage result = renderMeiboOverlay(source, dropout, grade, dropout < 0);
            if (result.isNull())
                return QString();
            const QString path = meiboResultPath(folder);
            return writeResultImage(result, path) ? path : QString();
        },
        std::move(done));
}
