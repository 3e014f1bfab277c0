/*
 * Joins the live panel and the session's media list into one page, forwarding their signals
 * outward and passing commands down to them. The page itself keeps copies of the session's
 * captures, the capture shown last, and analysis results keyed by capture id. showCapture() turns
 * a capture into a media item and sends it to the video or image viewer; applyAnalysisResult()
 * stores a result first and touches the viewer only if that capture is the one on display. The
 * current eye side, eyelid and edit source follow the displayed picture, so that an annotated copy
 * is reported with the right data.
 */
#include "modules/capture/CapturePageWidget.h"

#include "exam_views/ExamImageViewer.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "exam_views/ClinicMediaWorkspaceWidget.h"
#include "services/MediaPaths.h"

#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

// The panel and the list take the workspace as parent, so m_workspace has to be declared before
// them: members are initialised in declaration order.
CapturePageWidget::CapturePageWidget(QWidget* parent)
    : QWidget(parent)
    , m_workspace(new ClinicMediaWorkspaceWidget(this))
    , m_livePanel(new CaptureLivePanel(m_workspace))
    , m_mediaList(new CaptureSessionMediaList(m_workspace))
{
    m_livePanel->setObjectName(QStringLiteral("livePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_workspace);
    m_workspace->contentLayout()->addWidget(m_livePanel);
    m_workspace->sidePanelLayout()->addWidget(m_mediaList);

    CaptureLivePanel* panel = m_livePanel;
    connect(panel, &CaptureLivePanel::imageCaptured, this, &CapturePageWidget::imageCaptured);
    connect(panel, &CaptureLivePanel::imageEditSaved, this,
            [this](const QString& path) {
                // The copy is the picture it was drawn on: its eye side, its
                // eyelid where one applies to it (a meibography still) and its
                // capture time.
                const bool lid = mediaItemCapabilities(m_editSource).eyelidApplies;
                emit annotatedImageSaved(path, m_currentOculus, lid ? m_currentEyelid : QString(),
                                         m_editSource.createdAt);
            });
    connect(panel, &CaptureLivePanel::captureImageFinished, this, &CapturePageWidget::captureImageFinished);
    connect(panel, &CaptureLivePanel::captureImageFailed, this, &CapturePageWidget::captureImageFailed);
    connect(panel, &CaptureLivePanel::videoRecorded, this, &CapturePageWidget::videoRecorded);
    connect(panel, &CaptureLivePanel::recordingFailed, this, &CapturePageWidget::recordingFailed);
    connect(panel, &CaptureLivePanel::recordingCutOff, this, &CapturePageWidget::recordingCutOff);
    connect(m_mediaList, &CaptureSessionMediaList::captureActivated, this, &CapturePageWidget::captureActivated);
    connect(m_mediaList, &CaptureSessionMediaList::capturesDeleteRequested, this,
            &CapturePageWidget::capturesDeleteRequested);
    connect(panel, &CaptureLivePanel::videoPositionChanged, this, &CapturePageWidget::videoPositionChanged);
    connect(panel, &CaptureLivePanel::videoDurationChanged, this, &CapturePageWidget::videoDurationChanged);
    connect(panel, &CaptureLivePanel::videoPlayingChanged, this, &CapturePageWidget::videoPlayingChanged);
    connect(panel, &CaptureLivePanel::imageEditAvailabilityChanged, this,
            &CapturePageWidget::imageEditAvailabilityChanged);
    connect(m_mediaList, &CaptureSessionMediaList::selectionChanged, this, &CapturePageWidget::selectionChanged);
    connect(panel, &CaptureLivePanel::compareActiveMediaChanged, this, [this](const CommonExamListMediaItem& item) {
        m_currentOculus = item.oculus;
        m_currentEyelid = item.eyelid;
        // An annotation saved from the compare grid now belongs to this cell. m_currentCapture is
        // left alone, so leaving compare can still fall back on it.
        m_editSource = item;
        emit compareActiveMediaChanged(item);
    });
    connect(panel, &CaptureLivePanel::gradeSelected, this, &CapturePageWidget::gradeSelected);
    connect(panel, &CaptureLivePanel::saveAnalysisRequested, this, &CapturePageWidget::saveAnalysisRequested);
    connect(panel, &CaptureLivePanel::openFailed, this, &CapturePageWidget::previewOpenFailed);
    connect(panel, &CaptureLivePanel::bindRequired, this, &CapturePageWidget::bindRequired);
}

CapturePageWidget::~CapturePageWidget()
{
    // The panel goes with the workspace after this body; none of its signals
    // (a recording finished on destruction) may reach a page half gone.
    disconnect(m_livePanel, nullptr, this, nullptr);
    disconnect(this, nullptr, m_livePanel, nullptr);
}

QWidget* CapturePageWidget::livePanelWidget() const
{
    return m_livePanel;
}

// A percent of 0 or more overrides the stored estimate, so 0 counts as a result while -1 keeps the
// capture's own value. The path is taken over as stored and isVideo is not set; callers adjust
// these where they need to.
CommonExamListMediaItem CapturePageWidget::buildCaptureMediaItem(const CaptureEntity& capture, int percent,
                                                                 int state) const
{
    CommonExamListMediaItem item;
    item.itemId = capture.id();
    item.localPath = capture.filePath();
    item.captureKind = capture.imageMode();
    item.dropoutGrade = capture.dropoutGrade();
    item.estimatedDropoutPercent = percent >= 0 ? percent : capture.estimatedDropoutPercent();
    item.analysisConfidence = state;
    item.createdAt = capture.createdAt();
    item.oculus = capture.oculus();
    item.eyelid = capture.eyelid();
    item.isMeiboResult = capture.isMeiboResult();
    item.parentItemId = capture.parentCaptureId();
    return item;
}

// Returns a pointer into m_sessionCaptures, so edits through it last, but it must not be kept
// across setSessionCaptures() or stopSession(), which replace or clear the list. An empty id finds
// nothing, which keeps a default-constructed current capture from matching an entry.
CaptureEntity* CapturePageWidget::sessionCapture(const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    for (CaptureEntity& capture : m_sessionCaptures) {
        if (capture.id() == id)
            return &capture;
    }
    return nullptr;
}

void CapturePageWidget::startSession(const QString& sessionId)
{
    m_livePanel->startSession(sessionId);
}

void CapturePageWidget::stopSession()
{
    // The panel stops first, so any signal it sends while stopping still finds the labels and
    // captures in place.
    m_livePanel->stopSession();
    m_mediaList->setCaptures({}, {});
    m_currentOculus.clear();
    m_currentEyelid.clear();
    m_editSource = CommonExamListMediaItem();
    m_sessionCaptures.clear();
    m_currentCapture = CaptureEntity();
    m_estimatedPercentByCapture.clear();
}

void CapturePageWidget::setSessionHeader(const QString& date, const QString& device)
{
    m_mediaList->setSessionHeader(date, device);
}

// Replaces the list but leaves the current capture and the analysis results alone; being keyed by
// id, the results still apply to captures that appear in the new list.
void CapturePageWidget::setSessionCaptures(const QList<CaptureEntity>& captures,
                                           const QMap<QString, CommonExamListMediaItem>& storedItems)
{
    m_sessionCaptures = captures;
    m_mediaList->setCaptures(captures, storedItems);
}

// Makes the capture current, then shows it. With an empty path it still becomes current and is
// marked in the list, but the viewer keeps what it had.
void CapturePageWidget::showCapture(const CaptureEntity& capture)
{
    m_currentCapture = capture;
    m_mediaList->setCurrentCapture(capture.id());
    m_currentOculus = capture.oculus();
    m_currentEyelid = capture.eyelid();
    const QString path = capture.filePath();
    if (path.isEmpty())
        return;
    const QString absolute = resolveCaptureMediaPath(path);
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Results held by the page go in first; without one, percent is -1 and the stored estimate is
    // used, with state 0.
    CommonExamListMediaItem item =
        buildCaptureMediaItem(capture, estimatedPercentFor(capture.id()), analysisStateFor(capture.id()));
    item.localPath = absolute;
    // Set before the panel is told to show the item, so a signal sent during the change already
    // finds the new source.
    m_editSource = item;
    // The suffix was lowered above, so "MP4" is played as well; every other suffix goes to the
    // image viewer.
    if (suffix == QLatin1String("mp4") || suffix == QLatin1String("mov")) {
        item.isVideo = true;
        // Clears the analysis overlay, which would otherwise stay from an earlier still.
        m_livePanel->setAnalysisOverlay(QString(), -1, -1, false);
        m_livePanel->showVideo(item);
    } else {
        item.isVideo = false;
        m_livePanel->showImage(item);
    }
}

// Clears only the mark in the list; the current capture and the viewer stay as they are.
void CapturePageWidget::clearCaptureSelection()
{
    m_mediaList->setCurrentCapture(QString());
}

QList<CommonExamListMediaItem> CapturePageWidget::checkedMediaItems() const
{
    return m_mediaList->checkedMediaItems();
}

bool CapturePageWidget::isCompareMode() const
{
    return m_livePanel->isCompareView();
}

CommonExamListMediaItem CapturePageWidget::currentCompareItem() const
{
    return m_livePanel->currentCompareItem();
}

void CapturePageWidget::enterCompareMode(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode layout)
{
    m_livePanel->enterCompare(items, layout);
}

// Goes from the grid to a single picture. The active cell's capture is shown if it is in the
// session, otherwise the capture that was current before, and the live picture if there is
// neither. The signal follows the page change and carries the item that was active.
void CapturePageWidget::exitCompareMode()
{
    // Read before the page changes, while the grid still has an active cell to ask for.
    const CommonExamListMediaItem item = m_livePanel->currentCompareItem();
    CaptureEntity target = m_currentCapture;
    if (const CaptureEntity* match = sessionCapture(item.itemId))
        target = *match;
    if (!target.id().isEmpty())
        showCapture(target);
    else
        m_livePanel->showLive();
    emit compareModeExited(item);
}

// The grade lives in two copies, the current capture and its entry in the session list; both are
// updated so that showing the capture again from the list brings the same grade. A grade of -1
// stands for none.
void CapturePageWidget::setCurrentDropoutGrade(int grade)
{
    m_currentCapture.setDropoutGrade(grade);
    if (CaptureEntity* capture = sessionCapture(m_currentCapture.id()))
        capture->setDropoutGrade(grade);
    m_livePanel->setDropoutGrade(grade);
}

// Stores the result for any capture, then updates the viewer only if that capture is on display.
// The callback runs at once when nothing on screen is affected or no image viewer is active;
// otherwise it waits for the viewer's next finished load.
void CapturePageWidget::applyAnalysisResult(const CaptureEntity& capture, int percent, int state,
                                            const QString& resultImagePath, std::function<void()> done)
{
    const QString id = capture.id();
    m_estimatedPercentByCapture[id] = percent;
    m_analysisStateByCapture[id] = state;
    if (!resultImagePath.isEmpty())
        m_resultImageByCapture[id] = resultImagePath;
    else
        m_resultImageByCapture.remove(id);
    const bool compare = m_livePanel->isCompareView();
    const bool shownAlone = !compare && m_currentCapture.id() == id;
    // In compare the active cell decides, since m_currentCapture may still be a picture shown
    // before the grid was opened.
    const bool shownInCompare = compare && m_livePanel->currentCompareItem().itemId == id;
    if (!shownAlone && !shownInCompare) {
        if (done)
            done();
        return;
    }
    int grade = capture.dropoutGrade();
    // The page's copy of the grade wins over the one passed in, which may be older than a grade
    // set while the analysis ran.
    if (shownAlone)
        grade = m_currentCapture.dropoutGrade();
    else if (const CaptureEntity* match = sessionCapture(id))
        grade = match->dropoutGrade();
    CommonExamListMediaItem item = buildCaptureMediaItem(capture, percent, state);
    item.dropoutGrade = grade;
    // Only state 2 puts the result image in place of the capture; in other states the capture's
    // own path stays.
    if (state == 2 && m_resultImageByCapture.contains(id))
        item.localPath = m_resultImageByCapture.value(id);
    m_livePanel->refreshMediaItem(item);
    if (!done)
        return;
    ExamImageViewer* viewer = m_livePanel->activeImageViewer();
    if (!viewer) {
        done();
        return;
    }
    // The handler has to disconnect itself, but its handle exists only once connect() has
    // returned; the shared object lets the lambda read it later.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(viewer, &ExamImageViewer::imageLoadFinished, this, [connection, done](bool) {
        // Disconnected before the callback, so that a load started from within it cannot run it
        // again. The load's success flag is ignored, so a failed load calls back too.
        QObject::disconnect(*connection);
        done();
    });
}

// Forgets the results and resets the grade in both copies without touching the panel, so it also
// suits captures that are not on screen.
void CapturePageWidget::clearCaptureAnalysis(const QString& captureId)
{
    if (captureId.isEmpty())
        return;
    m_estimatedPercentByCapture.remove(captureId);
    m_analysisStateByCapture.remove(captureId);
    m_resultImageByCapture.remove(captureId);
    if (CaptureEntity* capture = sessionCapture(captureId))
        capture->setDropoutGrade(-1);
    if (m_currentCapture.id() == captureId)
        m_currentCapture.setDropoutGrade(-1);
}

void CapturePageWidget::resetCurrentCaptureAnalysis()
{
    if (m_currentCapture.id().isEmpty())
        return;
    clearCaptureAnalysis(m_currentCapture.id());
    // The call above changed only stored data; this one also clears the grade shown in the panel.
    setCurrentDropoutGrade(-1);
    m_livePanel->setGradePanelVisible(false);
    m_livePanel->refreshMediaItem(buildCaptureMediaItem(m_currentCapture, -1, 0));
}

// Returns -1 when there is no result, which keeps that case apart from a real 0 percent.
int CapturePageWidget::estimatedPercentFor(const QString& captureId) const
{
    return m_estimatedPercentByCapture.value(captureId, -1);
}

int CapturePageWidget::analysisStateFor(const QString& captureId) const
{
    return m_analysisStateByCapture.value(captureId, 0);
}

// State 2 can be saved as it stands, state 1 only once a grade is set: with state 1, grade -1
// gives false and grade 0 gives true. A capture that is itself a result image is refused in any
// state.
bool CapturePageWidget::canSaveAnalysis() const
{
    if (m_currentCapture.id().isEmpty() || m_currentCapture.isMeiboResult())
        return false;
    const int state = analysisStateFor(m_currentCapture.id());
    return state == 2 || (state == 1 && m_currentCapture.dropoutGrade() >= 0);
}

// Ignored for a capture that is not on display, so work on one picture does not mark another as
// busy. The test matches the one in applyAnalysisResult().
void CapturePageWidget::setAnalysisBusy(const QString& captureId, bool busy)
{
    if (captureId.isEmpty())
        return;
    const bool compare = m_livePanel->isCompareView();
    const bool onScreen = compare ? m_livePanel->currentCompareItem().itemId == captureId
                                  : m_currentCapture.id() == captureId;
    if (onScreen)
        m_livePanel->setAnalysisBusy(busy);
}

bool CapturePageWidget::captureImage(const QString& oculus, const QString& eyelid)
{
    return m_livePanel->captureImage(oculus, eyelid);
}

bool CapturePageWidget::startRecording(const QString& oculus, const QString& eyelid)
{
    return m_livePanel->startRecording(oculus, eyelid);
}

void CapturePageWidget::stopRecording() { m_livePanel->stopRecording(); }

// Asked of the panel each time, so no second copy of the recording state can go stale here.
bool CapturePageWidget::isRecording() const { return m_livePanel->isRecording(); }
// Changes only the panel's page; the current capture and the list's selection are kept.
void CapturePageWidget::showLive() { m_livePanel->showLive(); }
void CapturePageWidget::reconnectLiveStream() { m_livePanel->reconnectLiveStream(); }
void CapturePageWidget::playVideo() { m_livePanel->playVideo(); }
void CapturePageWidget::pauseVideo() { m_livePanel->pauseVideo(); }
void CapturePageWidget::seekVideo(int percent) { m_livePanel->seekVideo(percent); }
void CapturePageWidget::setVideoVolume(int volume) { m_livePanel->setVideoVolume(volume); }
void CapturePageWidget::undo() { m_livePanel->undo(); }
void CapturePageWidget::redo() { m_livePanel->redo(); }
void CapturePageWidget::setDrawingTool(int tool) { m_livePanel->setDrawingTool(tool); }
void CapturePageWidget::setPenColor(const QColor& color) { m_livePanel->setPenColor(color); }
void CapturePageWidget::saveAnnotatedImage() { m_livePanel->saveAnnotatedImage(); }
QString CapturePageWidget::exportAnalysisImage(const QString& folder) { return m_livePanel->exportAnalysisImage(folder); }
// Sets only the marks on the panel. The eye side and eyelid sent with an annotated copy come from
// showCapture() or the active compare cell, not from here.
void CapturePageWidget::setMediaLabels(const QString& oculus, const QString& eyelid)
{
    m_livePanel->setMediaLabels(oculus, eyelid);
}
void CapturePageWidget::setGradePanelVisible(bool show) { m_livePanel->setGradePanelVisible(show); }
void CapturePageWidget::setGradeCardsExpanded(bool expanded) { m_livePanel->setGradeCardsExpanded(expanded); }
void CapturePageWidget::setGradeReadOnly(bool readOnly) { m_livePanel->setGradeReadOnly(readOnly); }
void CapturePageWidget::setGradeSaveAllowed(bool allowed) { m_livePanel->setGradeSaveAllowed(allowed); }
void CapturePageWidget::setGradeStatusText(const QString& text) { m_livePanel->setGradeStatusText(text); }
void CapturePageWidget::setCompareSyncViews(bool on) { m_livePanel->setCompareSyncViews(on); }
