/*
 * Starts, switches and ends the comparison of ticked media on the page the route guard names as
 * current. Tool bar and media signals arrive through the slots joined in attach(); entering and
 * leaving set the flags first, then the tool bar, then the page or session, and end with the sync
 * callback. m_active says that the compare tools are in use, m_entered that the grid of cells is
 * shown; collapsing to one medium clears the second and keeps the first.
 */
#include "modules/clinic/ClinicCompareController.h"

#include "exam_views/CommonExamList.h"
#include "exam_views/ExamMediaSession.h"
#include "exam_views/ExamPageWidget.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicNavSyncInput.h"
#include "modules/clinic/ClinicRouteGuard.h"

ClinicCompareController::ClinicCompareController(ClinicRouteGuard* routeGuard, CapturePageWidget* capturePage,
                                                 ExamPageWidget* examPage, ExamMediaSession* mediaSession,
                                                 ClinicMediaToolHost* toolHost, QObject* parent)
    : QObject(parent)
    , m_routeGuard(routeGuard)
    , m_capturePage(capturePage)
    , m_examPage(examPage)
    , m_mediaSession(mediaSession)
    , m_toolHost(toolHost)
{
}

void ClinicCompareController::setSyncCallback(std::function<void()> callback)
{
    m_syncCallback = std::move(callback);
}

// Call once, after construction: a second call would connect the same signals again and run each
// slot twice.
void ClinicCompareController::attach()
{
    if (m_toolHost) {
        connect(m_toolHost, &ClinicMediaToolHost::compareToolsToggled, this,
                &ClinicCompareController::onCompareToolsToggled);
        connect(m_toolHost, &ClinicMediaToolHost::compareLayoutRequested, this,
                &ClinicCompareController::onCompareLayoutRequested);
        connect(m_toolHost, &ClinicMediaToolHost::compareSyncToggled, this,
                &ClinicCompareController::onCompareSyncToggled);
    }
    if (m_mediaSession)
        connect(m_mediaSession, &ExamMediaSession::compareActiveMediaChanged, this,
                &ClinicCompareController::onActiveMediaChanged);
    if (m_capturePage)
        connect(m_capturePage, &CapturePageWidget::compareActiveMediaChanged, this,
                &ClinicCompareController::onActiveMediaChanged);
}

void ClinicCompareController::exitOnMediaActivated()
{
    if (m_active)
        exitCompareMode();
}

// Fills the compare fields alone. A collapsed comparison still reports compareActive, because
// m_active stays set then.
void ClinicCompareController::fillNavSyncInput(ClinicNavSyncInput& input) const
{
    input.compareActive = m_active;
    input.compareItemIsImage = m_activeItemIsImage;
    input.compareItemIsVideo = m_activeItemIsVideo;
    input.compareLayout = m_layout;
}

// Without a route guard or capture page this is false, and the callers fall back to the exam page
// and its session.
bool ClinicCompareController::onCapturePage() const
{
    return m_routeGuard && m_routeGuard->currentPage() == ClinicCapturePage && m_capturePage;
}

QList<CommonExamListMediaItem> ClinicCompareController::compareCandidates(ExamCompareLayoutMode layout) const
{
    QList<CommonExamListMediaItem> candidates;
    // The exam page's media come in the order the examiner ticked them, so
    // that the cells can be chosen in the order they are to be compared; the
    // capture page's in the order of its side list.
    if (onCapturePage())
        candidates = m_capturePage->checkedMediaItems();
    else if (m_examPage && m_examPage->examList())
        candidates = m_examPage->examList()->checkedMediaItems();
    // With five media ticked, TwoByTwo keeps the first four and OneByOne the first two; a shorter
    // list is returned whole, so callers must check its size.
    const qsizetype cells = layout == TwoByTwo ? 4 : 2;
    if (candidates.size() > cells)
        candidates = candidates.mid(0, cells);
    return candidates;
}

void ClinicCompareController::clearFlags()
{
    m_active = false;
    m_entered = false;
    m_activeItemIsImage = false;
    m_activeItemIsVideo = false;
}

void ClinicCompareController::runSync()
{
    if (m_syncCallback)
        m_syncCallback();
}

void ClinicCompareController::enterCompareMode(ExamCompareLayoutMode layout)
{
    const QList<CommonExamListMediaItem> candidates = compareCandidates(layout);
    // A 2x2 grid may have one cell empty but needs a third medium; two media are a case for 1x1.
    const qsizetype needed = layout == TwoByTwo ? 3 : 2;
    if (candidates.size() < needed) {
        clearFlags();
        runSync();
        return;
    }
    // Set before the page is called, so that a focus notice sent while entering finds the grid
    // state and leaves the list without a current medium.
    m_active = true;
    m_entered = true;
    m_layout = layout;
    if (m_toolHost) {
        m_toolHost->setCompareToolsOpen(true);
        m_toolHost->setCompareLayoutMode(layout);
    }
    if (onCapturePage())
        m_capturePage->enterCompareMode(candidates, layout);
    else if (m_mediaSession) {
        // The session announces its first focus while entering; the one
        // sync below covers it.
        m_enteringSession = true;
        m_mediaSession->enterCompareMode(candidates, layout);
        m_enteringSession = false;
    }
    // An empty id clears the list's current medium, since no single one stands for the grid.
    showMediaInList(QString());
    emit compareModeEntered(candidates, layout);
    runSync();
}

void ClinicCompareController::exitCompareMode()
{
    // Kept before clearFlags() wipes them: after a collapse m_entered is already false, and the
    // page must not be told to leave a second time.
    const bool wasActive = m_active;
    const bool wasEntered = m_entered;
    clearFlags();
    if (m_toolHost) {
        m_toolHost->setCompareToolsOpen(false);
        m_toolHost->clearCompareLayoutChecks();
    }
    if (wasEntered) {
        if (onCapturePage())
            m_capturePage->exitCompareMode();
        else if (m_mediaSession)
            m_mediaSession->exitCompareMode();
    }
    if (wasActive)
        emit compareModeExited();
    runSync();
}

void ClinicCompareController::onCompareToolsToggled(bool on)
{
    if (!on) {
        exitCompareMode();
        return;
    }
    // Prefers the larger grid: three or four ticked media open 2x2, exactly two open 1x1, fewer
    // open nothing.
    if (compareCandidates(TwoByTwo).size() >= 3) {
        enterCompareMode(TwoByTwo);
    } else if (compareCandidates(OneByOne).size() >= 2) {
        enterCompareMode(OneByOne);
    } else {
        clearFlags();
        runSync();
    }
}

void ClinicCompareController::onCompareLayoutRequested(ExamCompareLayoutMode layout)
{
    // The layout buttons report a click even when already checked, so a second click on the layout
    // in use arrives here and leaves the grid.
    if (m_active && m_entered && layout == m_layout) {
        collapseToActiveItem();
        return;
    }
    m_layout = layout;
    if (!m_active && m_toolHost)
        m_toolHost->setCompareToolsOpen(true);
    enterCompareMode(layout);
}

void ClinicCompareController::collapseToActiveItem()
{
    if (!m_active || !m_entered)
        return;
    // Cleared before the page leaves the grid, so that a focus notice sent on the way out is
    // treated as one of a single medium. m_active stays true and the tools stay open, ready for
    // another layout click.
    m_entered = false;
    const bool capturePage = onCapturePage();
    // The focused item is read before exitCompareMode(), which ends the state it is read from.
    CommonExamListMediaItem item;
    if (capturePage)
        item = m_capturePage->currentCompareItem();
    else if (m_mediaSession)
        item = m_mediaSession->currentItem();
    if (m_toolHost) {
        m_toolHost->setCompareToolsOpen(true);
        m_toolHost->clearCompareLayoutChecks();
    }
    if (capturePage)
        m_capturePage->exitCompareMode();
    else if (m_mediaSession)
        m_mediaSession->exitCompareMode();
    emit compareModeExited();
    if (!item.itemId.isEmpty()) {
        m_activeItemIsImage = !item.isVideo;
        m_activeItemIsVideo = item.isVideo;
        showMediaInList(item.itemId);
        if (m_activeItemIsImage)
            applyDrawingToolOnCapturePage();
    } else {
        m_activeItemIsImage = false;
        m_activeItemIsVideo = false;
    }
    runSync();
}

void ClinicCompareController::onCompareSyncToggled(bool on)
{
    if (onCapturePage())
        m_capturePage->setCompareSyncViews(on);
    else if (m_mediaSession)
        m_mediaSession->setCompareSyncEnabled(on);
    emit compareSyncChanged(on);
}

void ClinicCompareController::onActiveMediaChanged(const CommonExamListMediaItem& item)
{
    // An item without an id means no medium, so both flags become false whatever its isVideo says.
    const bool hasId = !item.itemId.isEmpty();
    m_activeItemIsImage = hasId && !item.isVideo;
    m_activeItemIsVideo = hasId && item.isVideo;
    showMediaInList(m_active && m_entered ? QString() : item.itemId);
    if (m_activeItemIsImage)
        applyDrawingToolOnCapturePage();
    // Entering the session reports a focus from inside enterCompareMode(); syncing here as well
    // would run the callback before that method has finished.
    if (!m_enteringSession)
        runSync();
}

void ClinicCompareController::showMediaInList(const QString& mediaId)
{
    // The capture page is only ever cleared here; a real id is ignored on it, while the exam list
    // takes either.
    if (onCapturePage()) {
        if (mediaId.isEmpty())
            m_capturePage->clearCaptureSelection();
        return;
    }
    if (m_examPage && m_examPage->examList())
        m_examPage->examList()->setCurrentMediaId(mediaId);
}

// Image flags change with the focused cell, so the tool chosen in the bar is handed to the capture
// page again for the image now in front.
void ClinicCompareController::applyDrawingToolOnCapturePage()
{
    if (m_toolHost && onCapturePage())
        m_capturePage->setDrawingTool(m_toolHost->currentDrawingTool());
}
