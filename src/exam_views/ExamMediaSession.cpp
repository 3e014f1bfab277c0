/*
 * Keeps one current exam item in step with the viewer, the tool bar and the gland analysis, in
 * single view and in compare view. An item comes in through syncMediaItem or onCompareFocus, has
 * the held analysis values laid over it and is then pushed out by the refresh methods. These read
 * m_currentItem, so it must be set before they run. Analysis results not saved yet live in three
 * maps keyed by item id and so survive a switch to another item. Viewer and tool bar may both be
 * absent, hence the null checks.
 */
#include "exam_views/ExamMediaSession.h"

#include "app/AppSettings.h"
#include "app/DateTimeText.h"
#include "app/utils/PerfTraceScope.h"
#include "app/utils/UserLogManager.h"
#include "exam_views/CommonExamListMediaDownloader.h"
#include "exam_views/ExamCompareViewer.h"
#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamMediaToolBar.h"
#include "exam_views/ExamMediaViewer.h"
#include "exam_views/ExamVideoViewer.h"
#include "imaging/MeiboResultImageFiles.h"

#include <QDateTime>
#include <QFileInfo>

#include <memory>

namespace {

// A stored result can be drawn again only from its source picture: render version 1, a positive
// source id and a local path or a URL. With version 1 and id 7 but neither path nor URL it stays
// read-only.
bool isReRenderable(const CommonExamListMediaItem& item)
{
    return item.isMeiboResult && item.resultRenderVersion == 1 && item.renderSourceFileId > 0
        && (!item.renderSourceLocalPath.isEmpty() || !item.renderSourceUrl.isEmpty());
}

// Before the log is initialized the entry is dropped, not queued.
void writeUserLog(const QString& action, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(action, failed);
}

QString resultFolder()
{
    AppSettings& settings = AppSettings::instance();
    return settings.ensureDirectory(settings.tempPath());
}

} // namespace

// With no viewer connectViewer returns at once, but the download connection is still made.
ExamMediaSession::ExamMediaSession(QObject* parent)
    : ExamMediaSession(nullptr, nullptr, parent)
{
}

ExamMediaSession::ExamMediaSession(ExamMediaViewer* viewer, ExamMediaToolBar* toolHost, QObject* parent)
    : QObject(parent)
    , m_viewer(viewer)
    , m_toolHost(toolHost)
{
    connectViewer();
    // The downloader is one shared instance, so this slot also hears of files that other users of
    // it asked for and has to filter by item id.
    connect(&CommonExamListMediaDownloader::instance(), &CommonExamListMediaDownloader::downloadFinished, this,
            &ExamMediaSession::onCacheDownloadFinished);
}

// The bound lambdas read members of this object. Qt would cut them only in ~QObject, after those
// members are gone, so they are disconnected here first.
ExamMediaSession::~ExamMediaSession()
{
    for (const QMetaObject::Connection& c : std::as_const(m_videoConnections))
        disconnect(c);
    for (const QMetaObject::Connection& c : std::as_const(m_imageConnections))
        disconnect(c);
}

void ExamMediaSession::connectViewer()
{
    if (!m_viewer)
        return;
    connect(m_viewer, &ExamMediaViewer::gradeSelected, this, &ExamMediaSession::onGradeChosen);
    connect(m_viewer, &ExamMediaViewer::saveAnalysisRequested, this, &ExamMediaSession::saveMeiboAnalysisRequested);
    if (m_viewer->compareViewer())
        connect(m_viewer->compareViewer(), &ExamCompareViewer::currentCellChanged, this,
                &ExamMediaSession::onCompareFocus);
    // Binding copies the tool bar's state into the viewer, so it waits for a tool bar; setToolBar
    // does it when one arrives later.
    if (m_toolHost)
        bindImageViewer(m_viewer->imageViewer());
}

// Binds whichever image viewer is active now, which in compare mode is the focused cell's if it
// holds an image. A null tool bar leaves the old connections in place; their lambdas test
// m_toolHost before use.
void ExamMediaSession::setToolBar(ExamMediaToolBar* toolHost)
{
    m_toolHost = toolHost;
    if (m_viewer && m_toolHost)
        bindImageViewer(activeImageViewer());
}

void ExamMediaSession::setAnalysisBridge(ExamMeiboAnalysisBridge* bridge)
{
    m_analysisBridge = bridge;
}

// The list is what onDownloadRequested offers when no compare cell is focused; setting it does not
// change what is shown.
void ExamMediaSession::setMediaItems(const QList<CommonExamListMediaItem>& items)
{
    m_mediaItems = items;
}

// Only decides whether onMetadataChoiceChanged accepts a choice; refreshMetadataEditors goes by
// the item's capabilities alone.
void ExamMediaSession::setMetadataEditingEnabled(bool enabled)
{
    m_metadataEditingEnabled = enabled;
}

void ExamMediaSession::setPageShown(bool shown)
{
    m_pageShown = shown;
}

void ExamMediaSession::setSaving(bool saving)
{
    if (m_toolHost)
        m_toolHost->setTransferBusy(saving);
}

// ---------------------------------------------------------------------------
// Item switch

void ExamMediaSession::syncMediaItem(const CommonExamListMediaItem& item)
{
    PerfTraceScope perf(QStringLiteral("ExamMediaSession::syncMediaItem"));
    // Outside compare mode each item goes through the normal switch. In compare mode only a newer
    // record of the focused item is taken, and any other item is ignored, so an update cannot move
    // the focus.
    if (!m_compareMode) {
        setCurrentMediaItem(item);
    } else if (!item.itemId.isEmpty() && item.itemId == m_currentItem.itemId) {
        // Refreshes in place without reloading the cell. The held analysis goes in before the
        // refreshes, since they work out grade and save state from it.
        m_currentItem = item;
        restorePendingAnalysis(m_currentItem);
        applyViewerGrade(m_currentItem.dropoutGrade);
        refreshMeiboControls();
        refreshMetadataEditors();
        refreshDecorationLabels();
        refreshTbutDisplay();
        if (m_currentItem.isVideo)
            refreshTbutAvailability();
        emit compareActiveMediaChanged(m_currentItem);
        emit presentationChanged();
    }
}

// Takes one of two ways: a newer record of the item already shown refreshes the controls and
// leaves the picture or the playback alone, while anything else is a full switch that ends compare
// mode.
void ExamMediaSession::setCurrentMediaItem(const CommonExamListMediaItem& item)
{
    const CommonExamListMediaItem previous = m_currentItem;
    // A changed grade or TBUT value still counts as the same item, but a new local path or capture
    // kind forces a reload. In compare mode this is never true, so exitCompareMode always gets the
    // full switch.
    const bool sameItem = !m_compareMode && !previous.itemId.isEmpty() && previous.itemId == item.itemId
        && previous.captureKind == item.captureKind && previous.isVideo == item.isVideo
        && previous.localPath == item.localPath;
    if (sameItem) {
        m_currentItem = item;
        restorePendingAnalysis(m_currentItem);
        applyViewerGrade(m_currentItem.dropoutGrade);
        refreshMeiboControls();
        refreshMetadataEditors();
        refreshDecorationLabels();
        if (m_currentItem.isVideo)
            refreshTbutDisplay();
        // Unlike refreshResultGradePanel(true) this neither folds the grade cards nor hides the
        // panel, so an update arriving in the background does not close what the user has open.
        if (m_viewer) {
            if (m_currentItem.isMeiboResult && !m_currentItem.isVideo && !m_compareMode) {
                const bool renderable = isReRenderable(m_currentItem);
                m_viewer->setGradePanelReadOnly(!renderable);
                m_viewer->setGradePanelEnabled(renderable);
                m_viewer->setGradePanelVisible(true);
            } else {
                m_viewer->setGradePanelReadOnly(false);
            }
        }
        // The item was waiting for its file and no longer needs a download, so it is shown now.
        // Returning here avoids a second presentationChanged, as showCurrentItem emits it.
        if (m_downloadPending && !mediaItemNeedsDownload(m_currentItem)) {
            m_downloadPending = false;
            showCurrentItem(m_currentItem.isVideo);
            return;
        }
        requestDownloadIfNeeded(m_currentItem);
        emit presentationChanged();
        return;
    }

    if (m_toolHost)
        m_toolHost->closeGradePanel();
    // A video starts by itself only when it was not the previous item. Leaving compare mode with
    // video A focused, or getting a new path for A, does not start it again; going from image B to
    // A does.
    const bool autoplay = item.isVideo && !(previous.itemId == item.itemId && previous.isVideo);
    m_currentItem = item;
    restorePendingAnalysis(m_currentItem);
    // Compare state is cleared before anything is shown, because activeImageViewer and the refresh
    // methods choose their target by m_compareMode.
    m_compareSyncEnabled = false;
    m_compareMode = false;
    m_compareItems.clear();
    // Without a viewer, a tool bar or an item id there is nothing to show, and reset also drops
    // the item just stored.
    if (m_viewer && m_toolHost && !m_currentItem.itemId.isEmpty()) {
        requestDownloadIfNeeded(m_currentItem);
        showCurrentItem(autoplay);
    } else {
        reset();
    }
}

// Shows m_currentItem in single view and brings the controls in line. Used for a full switch and
// again when an awaited file has arrived.
void ExamMediaSession::showCurrentItem(bool autoplay)
{
    if (!m_viewer || m_currentItem.itemId.isEmpty())
        return;
    // Unbinding first keeps signals of the previous video away from the new item's controls. It
    // also makes bindVideoViewer push position and duration again even if the viewer object is the
    // same.
    unbindVideoViewer();
    const QString overlay = m_pendingOverlay.value(m_currentItem.itemId);
    ExamImageViewer* image = m_viewer->imageViewer();
    // The overlay file replaces the picture only at confidence 2. A held result with confidence 1
    // shows the plain item even if an overlay path is stored for it.
    if (!overlay.isEmpty() && m_currentItem.analysisConfidence == 2 && !m_currentItem.isVideo && image) {
        // The viewer's page switch comes with showMediaItem; the overlay file
        // then replaces the plain picture.
        m_viewer->showMediaItem(m_currentItem);
        image->showImageFile(overlay, m_currentItem.createdAt);
        image->setCaptureKind(m_currentItem.captureKind);
        image->setAnalysisResult(m_currentItem.estimatedDropoutPercent, m_currentItem.dropoutGrade, false);
    } else {
        m_viewer->showMediaItem(m_currentItem);
    }
    applyViewerGrade(m_currentItem.dropoutGrade);
    refreshMeiboControls();
    refreshMetadataEditors();
    refreshDecorationLabels();
    if (m_currentItem.isVideo) {
        ExamVideoViewer* video = m_viewer->videoViewer();
        bindVideoViewer(video);
        refreshTbutDisplay();
        if (autoplay && video)
            video->play();
        // The state is read after play(); if playback begins later, the playingChanged connection
        // corrects it.
        m_videoPlaying = video && video->isPlaying();
        refreshTbutAvailability();
    } else {
        bindImageViewer(image);
        // The analysis may have been started before the user left this item, so the bridge is
        // asked again whether it is still running.
        const bool running = m_analysisBridge && m_analysisBridge->isPending(m_currentItem.itemId);
        if (image)
            image->setAnalyzing(running);
        m_viewer->setGradePanelEnabled(!running && (!m_currentItem.isMeiboResult || isReRenderable(m_currentItem)));
    }
    // After a switch the panel is shown with folded cards for a stored result still and hidden for
    // anything else.
    refreshResultGradePanel(true);
    emit presentationChanged();
}

// ---------------------------------------------------------------------------
// Download-before-show

void ExamMediaSession::requestDownloadIfNeeded(const CommonExamListMediaItem& item)
{
    // Compare mode calls this for each of its items. Only the focused one may touch
    // m_downloadPending; the others just start their download.
    const bool isCurrent = !item.itemId.isEmpty() && item.itemId == m_currentItem.itemId;
    const QString path = resolveMediaFilePath(item.localPath);
    // The resolved local path is where the download goes, so without one no download starts and
    // nothing is marked as pending.
    if (mediaItemNeedsDownload(item) && !path.isEmpty()) {
        CommonExamListMediaDownloader::instance().download(item.itemId, item.url, path);
        if (isCurrent)
            m_downloadPending = true;
    } else if (isCurrent) {
        m_downloadPending = false;
    }
}

// A report without a file on disk changes nothing: m_downloadPending stays set, and a later record
// of the same item can still bring the picture up.
void ExamMediaSession::onCacheDownloadFinished(const QString& itemId, const QString& path)
{
    if (itemId.isEmpty() || !QFileInfo::exists(path))
        return;
    if (m_compareMode) {
        if (m_viewer && m_viewer->compareViewer()) {
            const QList<ExamCompareCell*> cells = m_viewer->compareViewer()->cells();
            // The first cell with this id reloads its own item, which need not be the focused one.
            for (ExamCompareCell* cell : cells) {
                if (cell && cell->mediaItem().itemId == itemId) {
                    cell->loadMediaItem(cell->mediaItem());
                    break;
                }
            }
        }
        if (itemId == m_currentItem.itemId)
            m_downloadPending = false;
        return;
    }
    // The user may have moved on during the download; a late file must not replace what is shown
    // now.
    if (itemId != m_currentItem.itemId)
        return;
    m_downloadPending = false;
    // The video flag is passed as autoplay, so a video whose file had to be fetched starts as soon
    // as it is there.
    showCurrentItem(m_currentItem.isVideo);
}

// ---------------------------------------------------------------------------
// Compare mode

void ExamMediaSession::enterCompareMode(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode layout)
{
    if (!m_viewer || !m_toolHost || items.isEmpty())
        return;
    // Kept aside because the focus handling below overwrites m_currentItem.
    const QString rememberedId = m_currentItem.itemId;
    m_toolHost->closeGradePanel();
    m_toolHost->setMeiboScaleVisible(false);
    unbindVideoViewer();
    // Set before the compare page is built, so that a focus signal raised meanwhile already finds
    // the compare cells through activeImageViewer and activeVideoViewer.
    m_compareMode = true;
    m_compareItems = items;
    m_compareLayout = layout;
    m_viewer->showCompare(items, layout);
    CommonExamListMediaItem focus;
    // Tries to keep the former item focused. If no cell holds it, the viewer's own active cell
    // decides.
    if (ExamCompareViewer* compare = m_viewer->compareViewer()) {
        if (!rememberedId.isEmpty() && compare->selectCellByItemId(rememberedId, false))
            focus = compare->activeMediaItem();
        else
            focus = compare->activeMediaItem();
    }
    onCompareFocus(focus);
    // Runs after the focus is set, since requestDownloadIfNeeded compares each id with
    // m_currentItem. Of three items that all lack their file, three downloads start but only the
    // focused one sets m_downloadPending.
    for (const CommonExamListMediaItem& item : items)
        requestDownloadIfNeeded(item);
}

// Makes the item of the newly active cell the current one. Reached through the viewer's
// currentCellChanged, directly from enterCompareMode and from the fallback in focusCompareItem.
void ExamMediaSession::onCompareFocus(const CommonExamListMediaItem& item)
{
    m_currentItem = item;
    restorePendingAnalysis(m_currentItem);
    applyViewerGrade(m_currentItem.dropoutGrade);
    refreshMeiboControls();
    refreshMetadataEditors();
    refreshDecorationLabels();
    // An empty item has already cleared the labels and the grade above; there is no viewer to bind
    // for it and no change to announce.
    if (!m_toolHost || m_currentItem.itemId.isEmpty())
        return;
    if (m_currentItem.isVideo) {
        ExamVideoViewer* video = activeVideoViewer();
        bindVideoViewer(video);
        refreshTbutDisplay();
        m_videoPlaying = video && video->isPlaying();
        refreshTbutAvailability();
    } else {
        // Without this a video cell that keeps playing would go on moving the tool bar's position
        // while an image has the focus.
        unbindVideoViewer();
        bindImageViewer(activeImageViewer());
    }
    emit compareActiveMediaChanged(m_currentItem);
    emit presentationChanged();
}

void ExamMediaSession::focusCompareItem(const QString& itemId)
{
    if (!m_compareMode || itemId.isEmpty())
        return;
    if (m_viewer && m_viewer->compareViewer()) {
        // The viewer announces the new focus through currentCellChanged.
        m_viewer->compareViewer()->selectCellByItemId(itemId, true);
        return;
    }
    // Without a compare viewer no signal will come, so the item is looked up in the remembered
    // list and focused directly.
    for (const CommonExamListMediaItem& item : std::as_const(m_compareItems)) {
        if (item.itemId == itemId) {
            onCompareFocus(item);
            return;
        }
    }
}

void ExamMediaSession::exitCompareMode()
{
    if (m_viewer && !m_currentItem.itemId.isEmpty()) {
        // A copy is needed: setCurrentMediaItem takes a reference and may end in reset, which
        // empties m_currentItem, while the signal below still has to carry the item.
        const CommonExamListMediaItem item = m_currentItem;
        setCurrentMediaItem(item);
        emit compareActiveMediaChanged(item);
        emit presentationChanged();
    } else {
        reset();
    }
}

// Has no effect until a compare viewer exists. Synced views rule out a TBUT measurement, so its
// availability is worked out again for a video.
void ExamMediaSession::setCompareSyncEnabled(bool enabled)
{
    if (!m_viewer || !m_viewer->compareViewer())
        return;
    m_compareSyncEnabled = enabled;
    m_viewer->compareViewer()->setSyncViews(enabled);
    if (m_currentItem.isVideo)
        refreshTbutAvailability();
}

// ---------------------------------------------------------------------------
// Viewer binding

ExamImageViewer* ExamMediaSession::activeImageViewer() const
{
    if (!m_viewer)
        return nullptr;
    // In compare mode the focused cell answers if it holds an image; with a video or no cell in
    // focus the single view's image viewer is returned instead.
    if (m_compareMode && m_viewer->compareViewer()) {
        ExamCompareCell* cell = m_viewer->compareViewer()->activeCell();
        if (cell && cell->hasImage())
            return cell->imageViewer();
    }
    return m_viewer->imageViewer();
}

// Chooses like activeImageViewer, with the single view's video viewer as the fallback. The result
// can be null, so callers check it.
ExamVideoViewer* ExamMediaSession::activeVideoViewer() const
{
    if (!m_viewer)
        return nullptr;
    if (m_compareMode && m_viewer->compareViewer()) {
        ExamCompareCell* cell = m_viewer->compareViewer()->activeCell();
        if (cell && cell->hasVideo())
            return cell->videoViewer();
    }
    return m_viewer->videoViewer();
}

void ExamMediaSession::bindVideoViewer(ExamVideoViewer* viewer)
{
    if (!viewer || !m_toolHost) {
        unbindVideoViewer();
        return;
    }
    // Binding the same viewer twice would double its connections, and each signal would reach the
    // tool bar twice.
    if (m_boundVideoViewer == viewer)
        return;
    unbindVideoViewer();
    m_boundVideoViewer = viewer;
    // The lambdas look up m_toolHost on each signal, so they follow a tool bar replaced through
    // setToolBar.
    m_videoConnections << connect(viewer, &ExamVideoViewer::positionChanged, this, [this](int percent, qint64 ms) {
        if (m_toolHost)
            m_toolHost->setVideoPosition(percent, ms);
    });
    m_videoConnections << connect(viewer, &ExamVideoViewer::durationChanged, this, [this](qint64 ms) {
        if (m_toolHost)
            m_toolHost->setVideoDuration(ms);
    });
    m_videoConnections << connect(viewer, &ExamVideoViewer::playingChanged, this, [this](bool playing) {
        if (m_toolHost)
            m_toolHost->setPlaying(playing);
        // TBUT depends on playback, so each start or pause works out its availability anew, but
        // only while the current item is a video.
        if (m_toolHost && m_currentItem.isVideo) {
            m_videoPlaying = playing;
            refreshTbutAvailability();
        }
    });
    // The signals report only later changes, so the values of the moment are pushed once by hand.
    m_toolHost->setPlaying(viewer->isPlaying());
    m_toolHost->setVideoDuration(viewer->duration());
    m_toolHost->setVideoPosition(viewer->progressPercent(), viewer->position());
    m_videoPlaying = viewer->isPlaying();
    refreshTbutAvailability();
}

void ExamMediaSession::unbindVideoViewer()
{
    for (const QMetaObject::Connection& c : std::as_const(m_videoConnections))
        disconnect(c);
    m_videoConnections.clear();
    m_boundVideoViewer = nullptr;
    m_videoPlaying = false;
}

// Moves the tool bar to another image viewer, or to none if viewer is null. The old connections go
// first, so that just one viewer controls the save button.
void ExamMediaSession::bindImageViewer(ExamImageViewer* viewer)
{
    for (const QMetaObject::Connection& c : std::as_const(m_imageConnections))
        disconnect(c);
    m_imageConnections.clear();
    if (!m_toolHost)
        return;
    // Saving is off until the new viewer reports something to undo; otherwise the state of the
    // previous picture would remain.
    m_toolHost->setSaveAvailable(false);
    if (!viewer)
        return;
    // The drawing tool chosen in the tool bar carries over to the newly bound picture.
    viewer->setDrawingTool(static_cast<DrawingTool>(m_toolHost->currentDrawingTool()));
    m_imageConnections << connect(viewer, &ExamImageViewer::undoAvailabilityChanged, this, [this](bool available) {
        if (m_toolHost)
            m_toolHost->setSaveAvailable(available);
    });
}

// ---------------------------------------------------------------------------
// TBUT

void ExamMediaSession::refreshTbutAvailability()
{
    if (!m_toolHost || !m_currentItem.isVideo)
        return;
    // A measurement needs a playing video, views that are not synced and a known eye side. A
    // paused "OD" video fails, and so does a playing one with an empty side.
    const bool allowed = m_videoPlaying && !m_compareSyncEnabled
        && (m_currentItem.oculus == QLatin1String("OS") || m_currentItem.oculus == QLatin1String("OD"));
    // Runs on each failed check, so pausing the video or turning on sync also finishes a
    // measurement.
    if (!allowed)
        m_toolHost->finishTbut();
    m_toolHost->setTbutEnabled(allowed);
}

void ExamMediaSession::refreshTbutDisplay()
{
    if (!m_toolHost || !m_currentItem.isVideo)
        return;
    // Either value counts as a result, so a time of 0 with a creation date is shown as a
    // measurement and not reset.
    if (m_currentItem.tbut > 0 || !m_currentItem.tbutCreatedAt.isEmpty()) {
        const QDateTime at = parseDateTimeText(m_currentItem.tbutCreatedAt);
        // A creation date that cannot be parsed is passed on as 0, and the measured time is still
        // shown.
        m_toolHost->showTbutResult(at.isValid() ? at.toMSecsSinceEpoch() : 0, m_currentItem.tbut);
    } else {
        m_toolHost->resetTbut();
    }
    refreshTbutAvailability();
}

void ExamMediaSession::onTbutRecorded(qint64 startMs, qint64 tbutMs)
{
    CommonExamListMediaItem item = m_currentItem;
    if (!item.itemId.isEmpty()) {
        // The start is stored as UTC text with milliseconds: startMs 1500 becomes
        // 1970-01-01T00:00:01.500Z, which refreshTbutDisplay parses back.
        item.tbutCreatedAt = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC).toString(Qt::ISODateWithMs);
        item.tbut = tbutMs;
        m_currentItem = item;
        refreshTbutDisplay();
    }
    // Emitted even with no current item; the item then has an empty id and no TBUT values, and the
    // two numbers still carry the measurement.
    emit tbutRecorded(item, startMs, tbutMs);
}

// ---------------------------------------------------------------------------
// Gland analysis

void ExamMediaSession::applyViewerGrade(int grade)
{
    if (m_viewer)
        m_viewer->setGrade(grade);
}

void ExamMediaSession::refreshGradePanelEnabled()
{
    if (!m_viewer)
        return;
    // The panel is locked while an analysis of this item is pending. A stored result must also be
    // one that can be drawn again.
    const bool running = m_analysisBridge && m_analysisBridge->isPending(m_currentItem.itemId);
    m_viewer->setGradePanelEnabled(!running && (!m_currentItem.isMeiboResult || isReRenderable(m_currentItem)));
}

// Opening the panel also asks for an analysis where the item allows one, with false where
// onMeiboRescaleRequested passes true. Closing it leaves a running analysis alone.
void ExamMediaSession::onGradePanelToggled(bool open)
{
    if (m_viewer)
        m_viewer->setGradePanelVisible(open);
    if (open && m_analysisBridge && mediaItemCapabilities(m_currentItem).analysisApplies)
        m_analysisBridge->analyzeExamItem(m_currentItem, false);
}

void ExamMediaSession::onMeiboRescaleRequested()
{
    if (!m_analysisBridge || m_currentItem.itemId.isEmpty() || !mediaItemCapabilities(m_currentItem).analysisApplies)
        return;
    if (m_viewer)
        m_viewer->setGradePanelVisible(true);
    applyViewerGrade(-1);
    // Cancels a job still pending for this item, so it must come before the new request at the
    // end, which it would otherwise cancel.
    discardPendingAnalysis(m_currentItem.itemId);
    // Cleared here as well, because discardPendingAnalysis puts the stored grade back for a result
    // picture.
    m_currentItem.dropoutGrade = -1;
    m_currentItem.estimatedDropoutPercent = -1;
    m_currentItem.analysisConfidence = 0;
    // Loads the plain item again, since an overlay file may be standing in its place.
    if (ExamImageViewer* image = activeImageViewer()) {
        image->showMediaItem(m_currentItem);
        image->setOverlayEnabled(false);
    }
    refreshGradeSaveState();
    m_analysisBridge->analyzeExamItem(m_currentItem, true);
}

// Serves both the start and the end of a job, as told by running. Jobs of other items are ignored;
// showCurrentItem asks the bridge about those when they are opened.
void ExamMediaSession::handleAnalysisCompleted(const QString& itemId, bool running)
{
    if (itemId.isEmpty() || itemId != m_currentItem.itemId)
        return;
    if (ExamImageViewer* image = activeImageViewer())
        image->setAnalyzing(running);
    if (m_viewer)
        m_viewer->setGradePanelEnabled(!running
                                       && (!m_currentItem.isMeiboResult || isReRenderable(m_currentItem)));
}

// Keeps the result for its item even if another one is shown, then updates the screen if the item
// is there. With nothing to show, done runs at once; otherwise it waits for the viewer's load
// report.
void ExamMediaSession::applyAnalysisResult(const CommonExamListMediaItem& item, int missingRate,
                                           const QString& overlayPath, std::function<void()> done)
{
    const QString id = item.itemId;
    if (!id.isEmpty()) {
        m_pendingPercent.insert(id, missingRate);
        m_pendingConfidence.insert(id, item.analysisConfidence);
        // A run without an overlay removes the file of an earlier run, which would otherwise
        // appear with the new percentage.
        if (overlayPath.isEmpty())
            m_pendingOverlay.remove(id);
        else
            m_pendingOverlay.insert(id, overlayPath);
    }
    CommonExamListMediaItem copy = item;
    copy.estimatedDropoutPercent = missingRate;
    restorePendingAnalysis(copy);
    if (!id.isEmpty() && id == m_currentItem.itemId) {
        // The user may have picked a grade while the job ran; that choice wins over the grade in
        // the job's copy of the item.
        copy.dropoutGrade = m_currentItem.dropoutGrade;
        m_currentItem = copy;
        applyViewerGrade(copy.dropoutGrade);
        refreshGradeSaveState();
    }
    bool onScreen = false;
    if (!id.isEmpty()) {
        // In compare mode the viewer's active cell decides what is on screen, not the session's
        // own record.
        if (!m_compareMode)
            onScreen = id == m_currentItem.itemId;
        else if (m_viewer && m_viewer->compareViewer())
            onScreen = id == m_viewer->compareViewer()->activeMediaItem().itemId;
    }
    if (!onScreen) {
        if (done)
            done();
        return;
    }
    ExamImageViewer* image = activeImageViewer();
    if (!image) {
        if (done)
            done();
        return;
    }
    // Connected before the load is started below, so its report cannot be missed.
    if (done) {
        // Runs once, on the next load report of this viewer, whatever its
        // outcome.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(image, &ExamImageViewer::imageLoadFinished, this,
                              [connection, done = std::move(done)](bool) {
                                  QObject::disconnect(*connection);
                                  done();
                              });
    }
    const QString overlay = m_pendingOverlay.value(id);
    const int confidence = copy.analysisConfidence;
    if (!overlay.isEmpty() && confidence == 2) {
        image->showImageFile(overlay, copy.createdAt);
        image->setCaptureKind(copy.captureKind);
    } else {
        image->showMediaItem(copy);
    }
    // Confidence 1 is passed on as low confidence; it is also the value for which no overlay file
    // is shown.
    image->setAnalysisResult(missingRate, copy.dropoutGrade, confidence == 1);
}

// Lays held values over a fresh record, which does not know of an unsaved analysis. Percentage and
// confidence are looked up separately, and what is not held keeps the record's own value.
void ExamMediaSession::restorePendingAnalysis(CommonExamListMediaItem& item) const
{
    if (item.itemId.isEmpty())
        return;
    // Tested with contains because value() gives 0 for a missing key, which would look like a
    // measured 0 percent.
    if (m_pendingPercent.contains(item.itemId))
        item.estimatedDropoutPercent = m_pendingPercent.value(item.itemId);
    if (m_pendingConfidence.contains(item.itemId))
        item.analysisConfidence = m_pendingConfidence.value(item.itemId);
}

// Drops all that is held for the item and cancels its job, even if it is not the current item. The
// picture and the viewer's grade are not touched; the callers see to that.
void ExamMediaSession::discardPendingAnalysis(const QString& itemId)
{
    if (itemId.isEmpty())
        return;
    m_pendingPercent.remove(itemId);
    m_pendingConfidence.remove(itemId);
    m_pendingOverlay.remove(itemId);
    if (itemId == m_currentItem.itemId) {
        m_currentItem.estimatedDropoutPercent = -1;
        m_currentItem.analysisConfidence = 0;
        // A result returns to its saved grade, for example from a chosen 3 to a stored 1. Any
        // other item goes back to -1, no grade.
        m_currentItem.dropoutGrade = m_currentItem.isMeiboResult ? m_currentItem.storedDropoutGrade : -1;
    }
    if (m_analysisBridge)
        m_analysisBridge->cancel(itemId);
    refreshGradeSaveState();
}

// Confidence 2 counts as unsaved even without a grade, confidence 1 only once a grade is chosen. A
// stored result never counts, though its grade may have been changed.
bool ExamMediaSession::hasUnsavedAnalysis() const
{
    const CommonExamListMediaItem& item = m_currentItem;
    return !item.itemId.isEmpty() && !item.isMeiboResult
        && (item.analysisConfidence == 2 || (item.analysisConfidence == 1 && item.dropoutGrade >= 0));
}

void ExamMediaSession::discardUnsavedAnalysis()
{
    if (m_currentItem.itemId.isEmpty())
        return;
    // For a stored result only the grade choice is undone; its picture is already the saved one
    // and the panel stays open.
    if (m_currentItem.isMeiboResult) {
        m_currentItem.dropoutGrade = m_currentItem.storedDropoutGrade;
        applyViewerGrade(m_currentItem.dropoutGrade);
        refreshGradeSaveState();
        return;
    }
    discardPendingAnalysis(m_currentItem.itemId);
    applyViewerGrade(-1);
    if (m_viewer)
        m_viewer->setGradePanelVisible(false);
    if (m_toolHost) {
        m_toolHost->closeGradePanel();
        m_toolHost->setMeiboRescaleMode(false);
    }
    if (ExamImageViewer* image = activeImageViewer()) {
        image->showMediaItem(m_currentItem);
        image->setOverlayEnabled(false);
    }
}

void ExamMediaSession::acceptSavedAnalysis(const CommonExamListMediaItem& saved)
{
    // The held values lie under the id of the analysed item, while the saved result has its own. A
    // result R with parent A clears the entries of A; without a parent the current item's id is
    // used, so this must run before m_currentItem is replaced.
    const QString key = saved.parentItemId.isEmpty() ? m_currentItem.itemId : saved.parentItemId;
    if (!key.isEmpty()) {
        m_pendingPercent.remove(key);
        m_pendingConfidence.remove(key);
        m_pendingOverlay.remove(key);
        if (m_analysisBridge)
            m_analysisBridge->cancel(key);
    }
    m_currentItem = saved;
    // The saved grade becomes the new baseline, so refreshGradeSaveState finds no difference and
    // keeps saving off until another grade is picked.
    m_currentItem.storedDropoutGrade = saved.dropoutGrade;
    m_currentItem.analysisConfidence = 0;
    applyViewerGrade(m_currentItem.dropoutGrade);
    refreshResultGradePanel(true);
    refreshMeiboControls();
    refreshGradeSaveState();
}

// A choice for a stored result that cannot be drawn again is ignored. Otherwise the grade is set
// on the item first, because the save state is worked out from it, and listeners are told last.
void ExamMediaSession::onGradeChosen(int grade)
{
    if (m_currentItem.itemId.isEmpty() || (m_currentItem.isMeiboResult && !isReRenderable(m_currentItem)))
        return;
    m_currentItem.dropoutGrade = grade;
    if (ExamImageViewer* image = activeImageViewer())
        image->setGrade(grade);
    refreshGradeSaveState();
    emit gradeSelected(grade);
}

void ExamMediaSession::renderAnalysisResultImage(const QString& sourcePath, std::function<void(const QString&)> done)
{
    ExamImageViewer* image = activeImageViewer();
    // Without an image viewer the caller still gets its answer at once, as an empty path.
    if (!image) {
        if (done)
            done(QString());
        return;
    }
    image->renderMeiboResultFromFile(sourcePath, resultFolder(), std::move(done));
}

void ExamMediaSession::renderCurrentResultImage(std::function<void(const MeiboResultImageFiles&)> done)
{
    ExamImageViewer* image = activeImageViewer();
    // Answers with an empty set of files if there is no viewer to draw from, so the caller does
    // not wait for nothing.
    if (!image) {
        if (done)
            done(MeiboResultImageFiles{});
        return;
    }
    image->saveMeiboResultImageAsync(resultFolder(), std::move(done));
}

// ---------------------------------------------------------------------------
// Tool bar actions

void ExamMediaSession::onDrawingToolSelected(DrawingTool tool)
{
    // The viewer is looked up on each action, so tool, undo, redo and pen color go to the compare
    // cell in focus at that moment.
    if (ExamImageViewer* image = activeImageViewer())
        image->setDrawingTool(tool);
}

void ExamMediaSession::onUndoRequested()
{
    if (ExamImageViewer* image = activeImageViewer())
        image->undo();
}

void ExamMediaSession::onRedoRequested()
{
    if (ExamImageViewer* image = activeImageViewer())
        image->redo();
}

void ExamMediaSession::onPenColorChanged(const QColor& color)
{
    if (ExamImageViewer* image = activeImageViewer())
        image->setPenColor(color);
}

void ExamMediaSession::onUploadRequested()
{
    emit uploadRequested();
}

void ExamMediaSession::onPlayRequested()
{
    // Play, pause, seek and volume go to the active video viewer and do nothing if there is none.
    // The tool bar's play state follows from the viewer's playingChanged, not from here.
    if (ExamVideoViewer* video = activeVideoViewer())
        video->play();
}

void ExamMediaSession::onPauseRequested()
{
    if (ExamVideoViewer* video = activeVideoViewer())
        video->pause();
}

void ExamMediaSession::onSeekRequested(int percent)
{
    if (ExamVideoViewer* video = activeVideoViewer())
        video->seek(percent);
}

void ExamMediaSession::onVolumeChanged(int volume)
{
    if (ExamVideoViewer* video = activeVideoViewer())
        video->setVolume(volume);
}

void ExamMediaSession::onSaveRequested()
{
    // An unsaved analysis goes first: the request is handed on as a signal, and the annotated
    // picture is not written by this call.
    if (hasUnsavedAnalysis()) {
        emit saveMeiboAnalysisRequested();
        return;
    }
    ExamImageViewer* image = activeImageViewer();
    if (!image)
        return;
    if (m_toolHost)
        m_toolHost->setTransferBusy(true);
    // The file is written in the background and the user may switch items meanwhile, so the item
    // shown now is kept for the callback.
    const CommonExamListMediaItem shown = m_currentItem;
    const QString sourceType = shown.sourceType;
    // The callback can run after the session is gone; the QPointer is then null and the callback
    // returns.
    QPointer<ExamMediaSession> self(this);
    image->saveEditedImageAsync(false, QString(), [self, shown, sourceType](const QString& path) {
        if (!self)
            return;
        // The busy state is lifted before the outcome is checked, so a failed save does not leave
        // the tool bar locked.
        if (self->m_toolHost)
            self->m_toolHost->setTransferBusy(false);
        if (path.isEmpty()) {
            writeUserLog(QStringLiteral("Failed to save annotated image"), true);
            return;
        }
        writeUserLog(QStringLiteral("Saved annotated image"), false);
        // Set before the signal, so that a receiver can already find the item the saved picture
        // came from.
        self->m_editedImageSource = shown;
        emit self->editedImageSaved(path, sourceType);
    });
}

void ExamMediaSession::onDownloadRequested()
{
    // The first source with something to offer wins: the focused compare cell, then the whole item
    // list, then the current item. With five listed items in single view all five are offered;
    // with none anywhere no signal is sent.
    QList<CommonExamListMediaItem> items;
    if (m_compareMode && m_viewer && m_viewer->compareViewer()) {
        const CommonExamListMediaItem focused = m_viewer->compareViewer()->activeMediaItem();
        if (!focused.itemId.isEmpty())
            items << focused;
    }
    if (items.isEmpty() && !m_mediaItems.isEmpty())
        items = m_mediaItems;
    if (items.isEmpty() && !m_currentItem.itemId.isEmpty())
        items << m_currentItem;
    if (!items.isEmpty())
        emit downloadRequested(items);
}

void ExamMediaSession::onMetadataChoiceChanged()
{
    if (!m_metadataEditingEnabled || !m_toolHost || m_currentItem.itemId.isEmpty())
        return;
    const CommonExamListMediaCapabilities caps = mediaItemCapabilities(m_currentItem);
    if (!caps.eyeSideApplies && !caps.eyelidApplies)
        return;
    // A field that does not apply keeps the item's own value, so switching the eye side of an item
    // without an eyelid field reports the new side and the eyelid unchanged.
    const QString oculus = caps.eyeSideApplies ? m_toolHost->currentOculusCode() : m_currentItem.oculus;
    const QString eyelid = caps.eyelidApplies ? m_toolHost->currentEyelidCode() : m_currentItem.eyelid;
    // A choice equal to the item's values is no edit and is not reported.
    if (oculus == m_currentItem.oculus && eyelid == m_currentItem.eyelid)
        return;
    m_currentItem.oculus = oculus;
    m_currentItem.eyelid = eyelid;
    refreshDecorationLabels();
    emit metadataSelected(oculus, eyelid);
}

// ---------------------------------------------------------------------------
// Refreshes

void ExamMediaSession::refreshMeiboControls()
{
    if (!m_toolHost)
        return;
    // Hidden in compare mode and for a stored result, whose grade panel is opened by
    // refreshResultGradePanel instead.
    m_toolHost->setMeiboScaleVisible(!m_compareMode && mediaItemCapabilities(m_currentItem).gradingApplies
                                     && !m_currentItem.isMeiboResult);
    refreshGradeSaveState();
}

// Derives the rescale mode, the save lock and the status text from the current item alone, so it
// has to run after each change of grade or confidence.
void ExamMediaSession::refreshGradeSaveState()
{
    if (!m_toolHost)
        return;
    bool rescale = false;
    bool blocked = false;
    bool saveAllowed = false;
    QString status;
    const CommonExamListMediaItem& item = m_currentItem;
    if (m_compareMode || !mediaItemCapabilities(item).gradingApplies) {
        // Nothing to grade here.
    } else if (item.isMeiboResult) {
        const bool renderable = isReRenderable(item);
        // Only a changed grade is worth saving: with 2 stored, choosing 2 keeps saving off and
        // choosing 3 turns it on.
        saveAllowed = renderable && item.dropoutGrade != item.storedDropoutGrade;
        if (!renderable)
            status = tr("This historical result cannot be updated without its clean render source.");
    } else {
        rescale = item.analysisConfidence == 2;
        // Confidence 0 means there is no result, so nothing is blocked and nothing can be saved.
        // At 1 or 2 a grade of -1 blocks saving and asks for one, while a grade of 0 or more
        // allows it.
        const bool gradeMissing = item.analysisConfidence != 0 && item.dropoutGrade < 0;
        blocked = gradeMissing;
        saveAllowed = (item.analysisConfidence == 1 || item.analysisConfidence == 2) && item.dropoutGrade >= 0;
        if (gradeMissing)
            status = tr("Select a grade to save.");
    }
    // Also reached with the defaults when grading does not apply, which clears what the previous
    // item had set.
    m_toolHost->setMeiboRescaleMode(rescale);
    m_toolHost->setSaveBlocked(blocked);
    if (m_viewer) {
        m_viewer->setGradeSaveAllowed(saveAllowed);
        m_viewer->setGradeStatusText(status);
    }
}

// With collapse the cards are folded and the panel is hidden for anything but a stored result
// still. Without it an open panel stays open and only its access is updated.
void ExamMediaSession::refreshResultGradePanel(bool collapse)
{
    if (!m_viewer)
        return;
    if (m_currentItem.isMeiboResult && !m_currentItem.isVideo && !m_compareMode) {
        if (collapse)
            m_viewer->setGradeCardsExpanded(false);
        const bool renderable = isReRenderable(m_currentItem);
        // A result that cannot be drawn again still shows its panel, but locked, so the stored
        // grade stays visible.
        m_viewer->setGradePanelReadOnly(!renderable);
        m_viewer->setGradePanelEnabled(renderable);
        m_viewer->setGradePanelVisible(true);
    } else {
        m_viewer->setGradePanelReadOnly(false);
        if (collapse)
            m_viewer->setGradePanelVisible(false);
    }
}

void ExamMediaSession::refreshMetadataEditors()
{
    if (!m_toolHost || m_currentItem.itemId.isEmpty())
        return;
    const CommonExamListMediaCapabilities caps = mediaItemCapabilities(m_currentItem);
    m_toolHost->setMetadataEditable(caps.eyeSideApplies, caps.eyelidApplies);
    // Index 1 stands for "OD" and for "U"; any other value, an empty one included, selects index
    // 0.
    m_toolHost->setOculusAndEyelidIndex(m_currentItem.oculus == QLatin1String("OD") ? 1 : 0,
                                        m_currentItem.eyelid == QLatin1String("U") ? 1 : 0);
}

void ExamMediaSession::refreshDecorationLabels()
{
    if (!m_viewer)
        return;
    if (m_currentItem.itemId.isEmpty()) {
        m_viewer->setDecorationLabels(QString(), QString());
        return;
    }
    const CommonExamListMediaCapabilities caps = mediaItemCapabilities(m_currentItem);
    // A field that does not apply gives an empty label, even if the record holds a value for it.
    m_viewer->setDecorationLabels(caps.eyeSideApplies ? m_currentItem.oculus : QString(),
                                  caps.eyelidApplies ? m_currentItem.eyelid : QString());
}

// Returns to the empty page and leaves compare mode. The held analysis results are kept on purpose
// of lookup by id, so they return when their item is opened again.
void ExamMediaSession::reset()
{
    unbindVideoViewer();
    m_currentItem = CommonExamListMediaItem{};
    m_mediaItems.clear();
    m_compareItems.clear();
    m_videoPlaying = false;
    m_compareSyncEnabled = false;
    m_compareMode = false;
    m_downloadPending = false;
    if (m_toolHost)
        m_toolHost->setMeiboScaleVisible(false);
    if (m_viewer)
        m_viewer->showEmpty();
    emit presentationChanged();
}
