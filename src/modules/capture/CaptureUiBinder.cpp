/*
 * Joins the capture page, the shared tool bar, the store and the device coordinators into one
 * workspace. Requests from the page and the tool bar go to the coordinator, while store changes
 * only mark a dirty flag, and one timer then flushes the marked syncs together. The syncs read the
 * store afresh and push the result into the page and tool bar, with m_activeCapture,
 * m_lastWorkspaceMode and the compare flags recording what was shown last. Two switches must both
 * be on for a sync to act on the page: bind() for the connections and setCaptureActive() for the
 * page being in use. Message boxes run nested event loops, so several notices are deferred and
 * several callbacks hold weak pointers.
 */
#include "modules/capture/CaptureUiBinder.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/utils/UserLogManager.h"
#include "app/ModuleRoot.h"
#include "app/ports/ToolsHostPort.h"
#include "devices/DeviceBindingLink.h"
#include "imaging/MeiboAnalysisBridges.h"
#include "imaging/MeiboResultImageFiles.h"
#include "imaging/UnsavedAnalysisCheck.h"
#include "app/DateTimeText.h"
#include "modules/binding/BindingAutoPromptService.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "modules/clinic/CaptureLightCoordinator.h"
#include "modules/clinic/CaptureOculusCoordinator.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ExamStore.h"
#include "services/CaptureFileNames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// Gives the header a device name even when the exam has none; examListTitle() would drop the
// device line for an empty one.
QString deviceOrNimbrel(const QString& device)
{
    return device.isEmpty() ? QStringLiteral("Nimbrel") : device;
}

}  // namespace

// Judges by the last suffix alone, ignoring case, without touching the file: "a.MOV" is a video,
// "a.mp4.jpg" and an empty path are not.
bool hasVideoSuffix(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mp4") || suffix == QLatin1String("mov");
}

// Works from its arguments only, so updateTbutAvailability() and syncTbutUi() judge a capture by
// the same rules.
TbutButtonState tbutButtonState(const QString& id, const QString& filePath, const QString& oculus, qint64 tbut,
                                const QString& tbutCreatedAt, bool playing, bool compareSync)
{
    TbutButtonState state;
    state.isVideo = hasVideoSuffix(filePath);
    // Either sign of a measurement is enough: a duration of 0 with a creation time still counts as
    // a stored result.
    state.hasTbut = tbut > 0 || !tbutCreatedAt.isEmpty();
    state.createdAtMs = state.hasTbut ? parseDateTimeText(tbutCreatedAt).toMSecsSinceEpoch() : 0;
    state.tbut = tbut;
    // A measurement needs a known capture, a video that is running, and an eye to file it under.
    // An oculus other than "OS" or "OD", the empty one included, keeps the button off, and so does
    // synchronised comparison.
    state.enabled = !id.isEmpty() && state.isVideo && playing && !compareSync
                    && (oculus == QLatin1String("OS") || oculus == QLatin1String("OD"));
    return state;
}

// Only stores the collaborators and prepares the timer; no signal is connected until bind() is
// called.
CaptureUiBinder::CaptureUiBinder(CapturePageWidget* page, ClinicMediaToolHost* toolHost, CaptureStore* store,
                                 ExamStore* examStore, CaptureCoordinator* coordinator,
                                 CaptureLightCoordinator* lightCoordinator,
                                 CaptureOculusCoordinator* oculusCoordinator,
                                 CaptureMeiboAnalysisBridge* meiboBridge, QObject* parent)
    : UiBinderBase(parent)
    , m_page(page)
    , m_toolHost(toolHost)
    , m_store(store)
    , m_examStore(examStore)
    , m_coordinator(coordinator)
    , m_lightCoordinator(lightCoordinator)
    , m_oculusCoordinator(oculusCoordinator)
    , m_meiboBridge(meiboBridge)
    , m_syncTimer(new QTimer(this))
{
    // One start gives one flush, so store changes that arrive within the interval are handled
    // together.
    m_syncTimer->setSingleShot(true);
    m_syncTimer->setInterval(syncIntervalMs);
    connect(m_syncTimer, &QTimer::timeout, this, &CaptureUiBinder::flushPendingSyncs);
}

// Several lambdas in bind() capture this but have the page, the tool host or the coordinator as
// their context. Qt would not drop those connections when the binder dies, so they have to be cut
// here.
CaptureUiBinder::~CaptureUiBinder()
{
    unbind();
}

// Does nothing when already bound or when the page, tool host, store or coordinator is missing.
// The exam store, light coordinator, oculus coordinator and analysis bridge are optional, and
// their connections are left out when they are null.
void CaptureUiBinder::bind()
{
    if (m_bound || !m_page || !m_toolHost || !m_store || !m_coordinator)
        return;
    CapturePageWidget* page = m_page;
    ClinicMediaToolHost* tools = m_toolHost;
    CaptureStore* store = m_store;
    CaptureCoordinator* coordinator = m_coordinator;
    // A connection made in this method has to go through add(), since unbind() cuts only what is
    // in m_connections; one made without it would be doubled by the next bind().
    auto add = [this](QMetaObject::Connection connection) { m_connections.append(connection); };

    // The image is filed under the mode noted when the still was requested, not the one the light
    // has now. The mode is cleared afterwards so that the next image does not inherit it.
    add(connect(page, &CapturePageWidget::imageCaptured, this,
                [this](const QString& path, const QString& oculus, const QString& eyelid) {
                    if (m_coordinator)
                        m_coordinator->addCapturedImage(path, oculus, eyelid, m_pendingStillImageMode);
                    m_pendingStillImageMode.clear();
                }));
    add(connect(page, &CapturePageWidget::annotatedImageSaved, coordinator, &CaptureCoordinator::addAnnotatedImage));
    // The recorder has stopped (the file is handed over next, or there is
    // none): the store no longer counts a running recording.
    auto recordingEnded = [this] {
        if (m_store)
            m_store->setRecordingActive(false);
    };
    // Has to stay above the connection to addRecordedVideo: Qt calls directly connected slots in
    // the order they were connected, so the store has stopped counting the recording by the time
    // the coordinator gets the file.
    add(connect(page, &CapturePageWidget::videoRecorded, this, recordingEnded));
    add(connect(page, &CapturePageWidget::recordingFailed, this, recordingEnded));
    add(connect(page, &CapturePageWidget::videoRecorded, coordinator, &CaptureCoordinator::addRecordedVideo));
    add(connect(tools, &ClinicMediaToolHost::captureImageRequested, this, &CaptureUiBinder::onStillRequested));
    // Ends what onStillRequested() began: the store's in-flight mark, the noted image mode and the
    // pending state of the tool bar.
    add(connect(page, &CapturePageWidget::captureImageFinished, tools, [this] {
        if (m_store)
            m_store->setStillCaptureInFlight(false);
        m_pendingStillImageMode.clear();
        if (m_toolHost)
            m_toolHost->setCapturePending(false);
    }));
    add(connect(page, &CapturePageWidget::captureImageFailed, this, &CaptureUiBinder::tellStillFailed));
    add(connect(tools, &ClinicMediaToolHost::recordVideoRequested, this, &CaptureUiBinder::onRecordRequested));
    add(connect(page, &CapturePageWidget::videoRecorded, tools, [tools] { tools->setRecording(false); }));
    // Runs after recordingEnded, which is connected to the same signal further up and has already
    // cleared the store's recording mark.
    add(connect(page, &CapturePageWidget::recordingFailed, this, [this](bool notStored) {
        if (m_toolHost)
            m_toolHost->setRecording(false);
        tellRecordingFailed(notStored);
    }));
    add(connect(page, &CapturePageWidget::recordingCutOff, this, [this] { tellRecordingCutOff(); }));
    add(connect(tools, &ClinicMediaToolHost::playVideoRequested, page, [this, page](bool play) {
        if (!m_captureActive)
            return;
        if (play)
            page->playVideo();
        else
            page->pauseVideo();
    }));
    // The tool bar is shared with the exam page: its actions reach the
    // capture page only while it is shown.
    add(connect(tools, &ClinicMediaToolHost::videoSeekRequested, page, [this, page](int percent) {
        if (m_captureActive)
            page->seekVideo(percent);
    }));
    // Volume, drawing tool and pen colour are settings rather than actions and are passed on
    // without the m_captureActive check.
    add(connect(tools, &ClinicMediaToolHost::volumeChanged, page, &CapturePageWidget::setVideoVolume));
    add(connect(tools, &ClinicMediaToolHost::drawingToolSelected, page,
                [page](DrawingTool tool) { page->setDrawingTool(int(tool)); }));
    add(connect(tools, &ClinicMediaToolHost::undoRequested, page, [this, page] {
        if (m_captureActive)
            page->undo();
    }));
    add(connect(tools, &ClinicMediaToolHost::redoRequested, page, [this, page] {
        if (m_captureActive)
            page->redo();
    }));
    // One button serves two kinds of save: an analysis that can be saved goes first, and only
    // without one is the annotated image stored.
    add(connect(tools, &ClinicMediaToolHost::saveRequested, this, [this] {
        if (!m_captureActive)
            return;
        if (m_page && m_page->canSaveAnalysis())
            saveMeiboAnalysis();
        else if (m_page)
            m_page->saveAnnotatedImage();
    }));
    add(connect(page, &CapturePageWidget::imageEditAvailabilityChanged, tools,
                &ClinicMediaToolHost::setImageEditAvailable));
    add(connect(tools, &ClinicMediaToolHost::penColorChanged, page, &CapturePageWidget::setPenColor));
    add(connect(tools, &ClinicMediaToolHost::tbutRecorded, coordinator,
                [this](qlonglong startMs, qlonglong durationMs) {
                    if (m_captureActive)
                        onTbutRecorded(startMs, durationMs);
                }));
    add(connect(page, &CapturePageWidget::captureActivated, this, &CaptureUiBinder::onOpenCapture));
    add(connect(page, &CapturePageWidget::capturesDeleteRequested, this, &CaptureUiBinder::onDeleteRequested));
    add(connect(page, &CapturePageWidget::videoPositionChanged, tools, &ClinicMediaToolHost::setVideoPosition));
    add(connect(page, &CapturePageWidget::videoDurationChanged, tools, &ClinicMediaToolHost::setVideoDuration));
    add(connect(page, &CapturePageWidget::videoPlayingChanged, tools, &ClinicMediaToolHost::setPlaying));
    // The state is kept in m_videoPlaying because later syncs, such as the one after a compare
    // change, need it when no playing signal comes.
    add(connect(page, &CapturePageWidget::videoPlayingChanged, this, [this](bool playing) {
        m_videoPlaying = playing;
        updateTbutAvailability(playing);
    }));
    add(connect(page, &CapturePageWidget::compareActiveMediaChanged, this,
                &CaptureUiBinder::onCompareActiveMediaChanged));
    add(connect(page, &CapturePageWidget::compareModeExited, this, &CaptureUiBinder::onCompareModeExited));
    // Turning synchronised comparison on disables the measurement even while a video plays, so the
    // button is worked out again at once.
    add(connect(tools, &ClinicMediaToolHost::compareSyncToggled, this, [this](bool on) {
        m_compareSync = on;
        syncTbutUi(m_videoPlaying);
    }));
    add(connect(tools, &ClinicMediaToolHost::gradePanelToggled, this, [this](bool open) {
        if (m_captureActive)
            onGradePanelToggled(open);
    }));
    add(connect(tools, &ClinicMediaToolHost::meiboRescaleRequested, this, [this] {
        if (m_captureActive)
            rescaleMeiboAnalysis();
    }));
    add(connect(page, &CapturePageWidget::saveAnalysisRequested, this, [this] { saveMeiboAnalysis(); }));
    // The grade goes into the binder's own copy of the capture, which saveMeiboAnalysis() reads
    // later; the store is not told here. A result capture is turned away because its grade is
    // already fixed.
    add(connect(page, &CapturePageWidget::gradeSelected, this, [this](int grade) {
        if (m_activeCapture.id().isEmpty() || !m_page || m_activeCapture.isMeiboResult())
            return;
        m_activeCapture.setDropoutGrade(grade);
        m_page->setCurrentDropoutGrade(grade);
        syncAnalysisUi(m_activeCapture);
    }));
    if (m_meiboBridge)
        add(connect(m_meiboBridge, &CaptureMeiboAnalysisBridge::analysisCompleted, this,
                    &CaptureUiBinder::onMeiboAnalysisCompleted));
    add(connect(tools, &ClinicMediaToolHost::oculusIndexChanged, this, [this](int) { relabelActiveCapture(); }));
    add(connect(tools, &ClinicMediaToolHost::eyelidIndexChanged, this, [this](int) { relabelActiveCapture(); }));
    add(connect(tools, &ClinicMediaToolHost::liveEyelidVisibleChanged, this, [this](bool) { refreshLiveLabels(); }));
    add(connect(page, &CapturePageWidget::bindRequired, this, &CaptureUiBinder::promptDeviceBinding));
    // Without a light coordinator the light and stream connections are skipped, and
    // promptDeviceBinding() asks about the camera only.
    if (m_lightCoordinator) {
        add(connect(m_lightCoordinator, &CaptureLightCoordinator::discoveredPlxDevicesChanged, this,
                    &CaptureUiBinder::promptDeviceBinding));
        add(connect(page->livePanel(), &CaptureLivePanel::streamLiveChanged, m_lightCoordinator,
                    &CaptureLightCoordinator::setCameraStreamLive));
        add(connect(m_lightCoordinator, &CaptureLightCoordinator::illuminationModeSettled, this,
                    &CaptureUiBinder::onIlluminationModeSettled));
    }
    add(connect(DeviceBindingLink::notifier(), &DeviceBindingLink::activeNmbConnectionChanged, this,
                &CaptureUiBinder::refreshLiveConnection));
    add(connect(DeviceBindingLink::notifier(), &DeviceBindingLink::bindingsChanged, this, [this] {
        refreshLiveConnection();
        promptDeviceBinding();
    }));
    if (m_oculusCoordinator)
        add(connect(m_oculusCoordinator, &CaptureOculusCoordinator::oculusChanged, this,
                    [this](const QString&) { refreshLiveLabels(); }));
    // Store signals only mark work to do. One user action can raise several of them, and the page
    // is then brought up to date once.
    add(connect(store, &CaptureStore::launchContextChanged, this, [this] { schedule(&m_launchContextDirty); }));
    add(connect(store, &CaptureStore::pendingCapturesChanged, this, [this] { schedule(&m_mediaListDirty); }));
    add(connect(store, &CaptureStore::currentCaptureChanged, this, [this] { schedule(&m_currentCaptureDirty); }));
    // Shares the flag of the current capture, because syncCurrentCapture() reads the mode and the
    // capture together.
    add(connect(store, &CaptureStore::workspaceModeChanged, this, [this] { schedule(&m_currentCaptureDirty); }));
    // Captures already stored in the exam are listed from its record, so a change there has to
    // refresh the strip as well.
    if (m_examStore)
        add(connect(m_examStore, &ExamStore::examRecordsChanged, this, [this] { schedule(&m_mediaListDirty); }));

    m_bound = true;
    // The page may have become active before binding; setCaptureActive() skipped the syncs then,
    // so they are made up for here.
    if (m_captureActive) {
        syncLaunchContext();
        syncSessionMediaList();
        syncCurrentCapture();
    }
}

// Leaves m_captureActive as it is, so a later bind() on an active page fills the page again by
// itself.
void CaptureUiBinder::unbind()
{
    if (!m_bound)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_syncTimer->stop();
    // A mark left over from this binding would otherwise cause a needless sync in the first flush
    // after the next bind().
    m_launchContextDirty = false;
    m_mediaListDirty = false;
    m_currentCaptureDirty = false;
    m_bindingPrompted = false;
    m_bound = false;
}

// Entering runs the three syncs directly instead of through the timer, so the page is filled
// before this returns. Leaving stops the devices, drops a waiting still, ends the page's session
// and resets what the binder remembers. A repeated call with the same value does nothing.
void CaptureUiBinder::setCaptureActive(bool active)
{
    if (active == m_captureActive)
        return;
    m_captureActive = active;
    if (active) {
        if (m_bound) {
            syncLaunchContext();
            syncSessionMediaList();
            syncCurrentCapture();
        }
        return;
    }
    // Lets the binding question be asked again on the next visit, and gives the general binding
    // prompts back their voice while this page is away.
    m_bindingPrompted = false;
    BindingAutoPromptService::instance().setSuppressed(false);
    if (m_lightCoordinator)
        m_lightCoordinator->deactivate();
    if (m_oculusCoordinator)
        m_oculusCoordinator->stop();
    // The store's in-flight mark has to go along with the wait; the tool bar's pending state is
    // reset a few lines further down.
    dropStillAwaitingLight();
    if (m_page)
        m_page->stopSession();
    if (m_toolHost) {
        m_toolHost->setCapturePending(false);
        m_toolHost->setRecording(false);
        m_toolHost->setMeiboScaleVisible(false);
        m_toolHost->finishTbut();
    }
    m_activeCapture = CaptureEntity();
    // Back to the starting values, so the next visit shows its capture afresh. Leaving on a video
    // and returning to it finds Live remembered against Video in the store, which makes
    // syncCurrentCapture() treat the video as changed and play it.
    m_lastWorkspaceMode = CaptureWorkspaceMode::Live;
    m_videoPlaying = false;
    m_compareMode = false;
    m_compareSync = false;
}

// The flag is set even while the page is inactive, when no timer is started; entering the page
// runs the syncs in any case.
void CaptureUiBinder::schedule(bool* flag)
{
    *flag = true;
    // A running timer is not restarted, so a steady stream of changes cannot push the flush
    // further and further back.
    if (m_captureActive && m_bound && !m_syncTimer->isActive())
        m_syncTimer->start();
}

// Runs only the marked syncs, in the order bind() and setCaptureActive() use: session first, then
// the strip, then the capture shown. When the page went inactive in the meantime, the marks are
// just dropped.
void CaptureUiBinder::flushPendingSyncs()
{
    if (m_captureActive && m_bound) {
        ++m_flushCount;
        if (m_launchContextDirty)
            syncLaunchContext();
        if (m_mediaListDirty)
            syncSessionMediaList();
        if (m_currentCaptureDirty)
            syncCurrentCapture();
    }
    m_launchContextDirty = false;
    m_mediaListDirty = false;
    m_currentCaptureDirty = false;
}

// Does not check m_page or m_store; the callers have to do so first.
void CaptureUiBinder::setSessionHeader()
{
    const ExamEntity exam = m_store->targetExam();
    m_page->setSessionHeader(exam.createdAt(), deviceOrNimbrel(exam.device()));
}

// An empty session id means that no session runs. With an id the page, light and oculus detection
// are started; without one the same parts are stopped and the tool bar's pending and recording
// states are cleared.
void CaptureUiBinder::syncLaunchContext()
{
    if (!m_captureActive || !m_page || !m_store)
        return;
    if (!m_store->sessionId().isEmpty()) {
        // During a session the binder asks about binding itself, in promptDeviceBinding(); the
        // general prompt is held back so that it does not ask as well.
        BindingAutoPromptService::instance().setSuppressed(true);
        setSessionHeader();
        m_page->startSession(m_store->sessionId());
        if (m_lightCoordinator)
            m_lightCoordinator->activate();
        if (m_oculusCoordinator)
            m_oculusCoordinator->start();
        refreshLiveLabels();
        promptDeviceBinding();
        return;
    }
    BindingAutoPromptService::instance().setSuppressed(false);
    if (m_lightCoordinator)
        m_lightCoordinator->deactivate();
    if (m_oculusCoordinator)
        m_oculusCoordinator->stop();
    // A still that waits for the light belongs to the session that is ending and must not be taken
    // in the next one.
    dropStillAwaitingLight();
    m_page->stopSession();
    m_bindingPrompted = false;
    if (m_toolHost) {
        m_toolHost->setCapturePending(false);
        m_toolHost->setRecording(false);
    }
}

// Gives the one list that the strip, the current capture and the lookups by id work from. A quick
// capture, a session without a target exam and a binder without an exam store use the pending
// captures alone; otherwise unsaved captures come first, followed by the exam's own items.
QList<CaptureEntity> CaptureUiBinder::sessionCaptures() const
{
    if (!m_store)
        return {};
    const ExamEntity exam = m_store->targetExam();
    // Quick applies only while a session runs; the launch kind alone does not count.
    const bool quick = !m_store->sessionId().isEmpty() && m_store->launchKind() == CaptureLaunchKind::QuickCapture;
    if (quick || exam.id().isEmpty() || !m_examStore)
        return m_store->pendingCaptures();
    QList<CaptureEntity> result;
    // Pending captures that already have an exam are left out, because they are expected from the
    // exam's record below. With A pending without an exam, B pending in the exam, and B and C in
    // the record, the list is A, B, C and not A, B, B, C.
    for (const CaptureEntity& capture : m_store->pendingCaptures()) {
        if (capture.examId().isEmpty())
            result.append(capture);
    }
    const QString device = deviceOrNimbrel(exam.device());
    for (const CommonExamListExamRecord& record : m_examStore->examRecords()) {
        if (record.examId != exam.id())
            continue;
        for (const CommonExamListMediaItem& item : record.mediaItems)
            result.append(storedSessionCapture(item, exam.id(), m_store->sessionId(), device));
        break;
    }
    return result;
}

// Sends the strip the captures together with the exam's items by id, so that stored captures can
// be shown with the item's own address and name. For a quick capture the map stays empty.
void CaptureUiBinder::syncSessionMediaList()
{
    if (!m_captureActive || !m_page || !m_store)
        return;
    setSessionHeader();
    const QList<CaptureEntity> captures = sessionCaptures();
    QMap<QString, CommonExamListMediaItem> stored;
    const bool quick = !m_store->sessionId().isEmpty() && m_store->launchKind() == CaptureLaunchKind::QuickCapture;
    if (m_examStore && !quick) {
        const QString examId = m_store->targetExam().id();
        for (const CommonExamListExamRecord& record : m_examStore->examRecords()) {
            if (record.examId != examId)
                continue;
            // Keyed by item id: should an id occur twice, the later item replaces the earlier one.
            for (const CommonExamListMediaItem& item : record.mediaItems)
                stored.insert(item.itemId, item);
            break;
        }
    }
    m_page->setSessionCaptures(captures, stored);
}

// Brings the page and tool bar in line with the store's current capture and mode. It may run again
// without a real change, for instance after a mode signal that follows a capture signal, so the
// steps that would disturb the user depend on `changed`.
void CaptureUiBinder::syncCurrentCapture()
{
    if (!m_captureActive || !m_page || !m_store || !m_toolHost)
        return;
    const QList<CaptureEntity> captures = sessionCaptures();
    CaptureEntity capture = m_store->currentCapture();
    const int mode = m_store->workspaceMode();
    // The listed entry of the same id is preferred to the store's copy: for a stored capture it is
    // built from the exam's item, with that item's grade, dropout and parent. The store's copy is
    // kept when the list does not have it.
    if (!capture.id().isEmpty()) {
        for (const CaptureEntity& listed : captures) {
            if (listed.id() == capture.id()) {
                capture = listed;
                break;
            }
        }
    }
    const bool inCompare = m_page->isCompareMode();
    // Stays true after a comparison or a mode switch, since the page then showed something else
    // even if the id is the same. Only within the same mode outside comparison does the id decide.
    bool changed = true;
    if (!m_compareMode && mode == m_lastWorkspaceMode)
        changed = capture.id() != m_activeCapture.id();
    // The remembered state is updated only after `changed` was worked out from the old values, and
    // before the early return for comparison, so that the next call compares against this one.
    m_activeCapture = capture;
    m_lastWorkspaceMode = mode;
    m_compareMode = inCompare;
    if (inCompare) {
        m_toolHost->closeGradePanel();
        m_toolHost->setMeiboScaleVisible(false);
        m_page->setGradePanelVisible(false);
        syncTbutUi(m_videoPlaying);
        return;
    }
    if (changed) {
        m_videoPlaying = false;
        m_toolHost->closeGradePanel();
    }
    m_compareSync = false;
    // A video that is already open is not handed to the page a second time, so a repeated sync
    // leaves its playback alone.
    if (!(mode == CaptureWorkspaceMode::Video && !changed))
        m_page->showCapture(capture);
    if (mode == CaptureWorkspaceMode::Live) {
        m_toolHost->setMeiboScaleVisible(false);
        m_page->setGradeReadOnly(false);
        m_page->setGradePanelVisible(false);
        m_page->showLive();
        refreshLiveLabels();
    } else if (mode == CaptureWorkspaceMode::Image) {
        syncImageCaptureUi(capture, changed);
    } else if (mode == CaptureWorkspaceMode::Video) {
        m_toolHost->setMeiboScaleVisible(false);
        m_page->setGradeReadOnly(false);
        m_page->setGradePanelVisible(false);
        // An empty capture takes the branch for media without analysis, which switches off
        // rescaling, the save block and the grade status text.
        syncAnalysisUi(CaptureEntity());
        m_toolHost->setCaptureSelectorsVisible(true, isMeiboCaptureKind(capture.imageMode()));
        applyCaptureSidesToToolHost(capture);
        syncMediaLabels(QString(), QString());
        syncTbutUi(m_videoPlaying);
        // Starts by itself only when newly opened; a video the user has paused stays paused
        // through later syncs.
        if (changed && !capture.id().isEmpty())
            m_page->playVideo();
    }
}

// Serves both an image opened from the store and one left over when comparison ends. A result
// capture shows its grade for reading only; another image gets an editable grade, with the scale
// tool only if it is of the meibo kind.
void CaptureUiBinder::syncImageCaptureUi(const CaptureEntity& capture, bool changed)
{
    const bool meibo = isMeiboCaptureKind(capture.imageMode());
    m_toolHost->setMeiboScaleVisible(meibo && !capture.isMeiboResult());
    m_page->setCurrentDropoutGrade(capture.dropoutGrade());
    if (capture.isMeiboResult()) {
        if (changed)
            m_page->setGradeCardsExpanded(false);
        m_page->setGradeReadOnly(true);
        m_page->setGradePanelVisible(true);
    } else {
        // The panel is closed only for a newly shown image; on a repeated sync it stays as the
        // user left it.
        m_page->setGradeReadOnly(false);
        if (changed)
            m_page->setGradePanelVisible(false);
    }
    syncAnalysisUi(capture);
    m_toolHost->setCaptureSelectorsVisible(true, meibo);
    applyCaptureSidesToToolHost(capture);
    syncMediaLabels(QString(), QString());
    // The tool bar keeps the chosen tool across captures, so the page is told it again for the
    // image shown now.
    m_page->setDrawingTool(m_toolHost->currentDrawingTool());
}

// In comparison the active side takes the role of the open capture, so measurements and eye labels
// go to it. Grading is closed for as long as the comparison lasts.
void CaptureUiBinder::onCompareActiveMediaChanged(const CommonExamListMediaItem& item)
{
    m_compareMode = true;
    // When no session capture matches the item, this stays empty and effectiveCapture() falls back
    // to the store's current capture.
    m_activeCapture = CaptureEntity();
    for (const CaptureEntity& capture : sessionCaptures()) {
        if (capture.id() == item.itemId) {
            m_activeCapture = capture;
            break;
        }
    }
    m_toolHost->closeGradePanel();
    m_toolHost->setMeiboScaleVisible(false);
    m_page->setGradePanelVisible(false);
    // Taken from the item rather than the capture, so a grade is shown even when the item matches
    // no session capture.
    m_page->setCurrentDropoutGrade(item.dropoutGrade);
    applyCaptureSidesToToolHost(m_activeCapture);
    syncTbutUi(m_videoPlaying);
}

// Makes the item that remains on screen the open capture and sets up the tools for its kind. An
// item without an id, or one not in the session list, leaves the active capture as it was.
void CaptureUiBinder::onCompareModeExited(const CommonExamListMediaItem& item)
{
    m_compareMode = false;
    CaptureEntity capture = m_activeCapture;
    if (!item.itemId.isEmpty()) {
        for (const CaptureEntity& listed : sessionCaptures()) {
            if (listed.id() == item.itemId) {
                capture = listed;
                break;
            }
        }
    }
    m_activeCapture = capture;
    // The capture the page shows now is the open one for everybody: the
    // tool bar, Print and the patient screen read it from the store.
    if (m_store && !capture.id().isEmpty() && m_store->currentCapture().id() != capture.id())
        m_store->setCurrentCapture(capture);
    if (item.isVideo) {
        // Telling the store above schedules another syncCurrentCapture(). With the mode and
        // capture already remembered here, that sync finds nothing changed if the store reports
        // the same mode, and does not start the video over.
        m_lastWorkspaceMode = CaptureWorkspaceMode::Video;
        m_toolHost->setMeiboScaleVisible(false);
        m_page->setGradeReadOnly(false);
        m_page->setGradePanelVisible(false);
        syncAnalysisUi(CaptureEntity());
        applyCaptureSidesToToolHost(capture);
        syncMediaLabels(QString(), QString());
        syncTbutUi(m_videoPlaying);
    } else {
        m_lastWorkspaceMode = CaptureWorkspaceMode::Image;
        // Passed as changed, so that the grade panel and cards start out as for a newly opened
        // image.
        syncImageCaptureUi(capture, true);
    }
}

// The light's mode decides first; failing that, the exam's device name does, compared without
// regard to case or surrounding blanks. An empty result means a still of no special kind.
QString CaptureUiBinder::stillImageMode() const
{
    if (m_lightCoordinator && m_lightCoordinator->isMeiboMode())
        return meiboCaptureKind();
    if (m_store
        && m_store->targetExam().device().trimmed().compare(QLatin1String("Orvanta"), Qt::CaseInsensitive) == 0)
        return meiboCaptureKind();
    return QString();
}

// Ends in one of three ways: the still waits for the light, the page accepts it, or it is refused.
// Waiting and accepted stills leave the tool bar pending until a later signal ends it; a refused
// one releases the tool bar before returning.
void CaptureUiBinder::onStillRequested(const QString& oculus, const QString& eyelid)
{
    // A new request takes the place of one that is still waiting, so the light settling later does
    // not take a second still.
    m_stillAwaitsLight = false;
    if (m_captureActive && m_store && !m_store->leaveSaveInProgress) {
        if (m_lightCoordinator && m_lightCoordinator->isModeOwed()) {
            // The camera came back in a light of its own: the still waits
            // until it holds the chosen mode again, or is dropped.
            m_stillAwaitsLight = true;
            m_awaitingOculus = oculus;
            m_awaitingEyelid = eyelid;
            // A waiting still already counts as in flight for the store, although the camera has
            // not been asked yet.
            m_store->setStillCaptureInFlight(true);
            m_lightCoordinator->resendIlluminationMode();
            return;
        }
        // Both marks are set before the page is asked, because the image may be delivered before
        // captureImage() returns and needs the mode by then. They are taken back below when the
        // page refuses.
        m_pendingStillImageMode = stillImageMode();
        m_store->setStillCaptureInFlight(true);
        if (m_page && m_page->captureImage(oculus, eyelid))
            return;
        m_store->setStillCaptureInFlight(false);
        m_pendingStillImageMode.clear();
    }
    // Reached when the page is inactive, a save on leaving is under way, or the page refused the
    // still.
    if (m_toolHost)
        m_toolHost->setCapturePending(false);
}

// Gives no notice, since the session or the page is going away. The tool bar's pending state is
// left to the callers, which both reset it.
void CaptureUiBinder::dropStillAwaitingLight()
{
    if (!m_stillAwaitsLight)
        return;
    m_stillAwaitsLight = false;
    if (m_store)
        m_store->setStillCaptureInFlight(false);
}

// The light also settles when no still is waiting; such signals are ignored. The wait is cleared
// before anything else, so one settling answers one request.
void CaptureUiBinder::onIlluminationModeSettled(bool held)
{
    if (!m_stillAwaitsLight)
        return;
    m_stillAwaitsLight = false;
    if (held) {
        // Goes through the full request again, with the eye and eyelid of the original click: the
        // page may have become inactive or the mode may be owed once more, in which case the still
        // waits again.
        onStillRequested(m_awaitingOculus, m_awaitingEyelid);
        return;
    }
    if (m_store)
        m_store->setStillCaptureInFlight(false);
    if (m_toolHost)
        m_toolHost->setCapturePending(false);
    // The camera did not take the light: it is gone or does not answer.
    tellStillFailed(false);
}

// The tool bar shows recording as soon as it is clicked, so each refusal has to switch it back. A
// stop request is passed on even while a save on leaving runs; only a start is refused then.
void CaptureUiBinder::onRecordRequested(bool start, const QString& oculus, const QString& eyelid)
{
    if (!m_captureActive) {
        if (start && m_toolHost)
            m_toolHost->setRecording(false);
        return;
    }
    if (!start) {
        m_page->stopRecording();
        refreshLiveLabels();
        return;
    }
    if (m_store && m_store->leaveSaveInProgress) {
        m_toolHost->setRecording(false);
        return;
    }
    if (!m_page->startRecording(oculus, eyelid)) {
        m_toolHost->setRecording(false);
        tellRecordingFailed(false);
    } else {
        // Kept for tellRecordingCutOff(), which names the start time if the picture is lost.
        m_recordingStartedAt = QDateTime::currentDateTime();
        if (m_store)
            m_store->setRecordingActive(true);
        if (m_coordinator)
            m_coordinator->noteRecordingStarted();
    }
    refreshLiveLabels();
}

// Ends a running recording without a click on the tool bar and whether or not the page counts as
// active. Does nothing when no recording runs.
void CaptureUiBinder::finishRecording()
{
    if (!m_page || !m_page->isRecording())
        return;
    // The file is finished and handed to the coordinator before this
    // returns, while the session it was recorded in still runs.
    m_page->stopRecording();
    if (m_toolHost)
        m_toolHost->setRecording(false);
    refreshLiveLabels();
}

void CaptureUiBinder::tellStillFailed(bool notStored)
{
    // A full disk is no camera fault: the examiner is sent to the disk, not
    // to the camera's cable.
    const QString text = notStored ? tr("The still could not be stored on this PC's disk. Free some disk space "
                                        "and take it again.")
                                   : tr("The still could not be taken: the camera is not connected or does not "
                                        "answer. Check the camera's connection and try again.");
    tellLater(tr("Capture Image"), text);
}

void CaptureUiBinder::tellRecordingFailed(bool notStored)
{
    const QString text = notStored ? tr("The video could not be stored on this PC's disk. Free some disk space "
                                        "and record it again.")
                                   : tr("The video could not be recorded. Check the live picture of the camera "
                                        "and record again.");
    tellLater(tr("Record Video"), text);
}

// The binder is the timer's context, so the notice is dropped if the binder is destroyed before it
// is due.
void CaptureUiBinder::tellLater(const QString& title, const QString& text)
{
    // The notice runs an event loop of its own, under which the workspace
    // may close; it comes once the capture step that failed has returned.
    QTimer::singleShot(0, this, [this, title, text] {
        CommonMessageBox::information(m_page, title, text, QString(), CommonMessageBox::AcceptButton);
    });
}

void CaptureUiBinder::tellRecordingCutOff()
{
    if (m_toolHost)
        m_toolHost->setRecording(false);
    // Named while the session is still the one the video was recorded in.
    // A quick capture has no patient to name: it gets a sentence of its own,
    // so that every language can build it whole.
    const QString started = m_recordingStartedAt.time().toString(QStringLiteral("HH:mm:ss"));
    QString text;
    if (!m_store || m_store->launchKind() == CaptureLaunchKind::QuickCapture) {
        text = tr("The camera picture was lost during the quick capture's recording started at %1. The recording "
                  "was ended; the video up to then is stored.")
                   .arg(started);
    } else {
        // Builds the name from whatever is known: first name "A", last name "B" and id "42" give
        // "A B (42)", an empty id gives "A B", and empty names give just "42". Trimming removes
        // the blank that a missing first or last name leaves behind.
        const PatientEntity patient = m_store->launchPatient();
        QString whose = QStringLiteral("%1 %2").arg(patient.firstName(), patient.lastName()).trimmed();
        if (!patient.externalId().isEmpty())
            whose = whose.isEmpty() ? patient.externalId() : QStringLiteral("%1 (%2)").arg(whose, patient.externalId());
        text = tr("The camera picture was lost during the recording for %1 started at %2. The recording "
                  "was ended; the video up to then is stored.")
                   .arg(whose, started);
    }
    tellLater(tr("Record Video"), text);
}

// Opens a capture from the strip only after unsaved analysis has been dealt with. The helper gets
// three steps: discarding resets the page's analysis, saving goes through saveMeiboAnalysis(), and
// opening comes last.
void CaptureUiBinder::onOpenCapture(const QString& captureId)
{
    // The question runs a nested event loop: the binder may be gone after it.
    QPointer<CaptureUiBinder> self(this);
    QPointer<CapturePageWidget> page = m_page;
    auto discard = [page] {
        if (page)
            page->resetCurrentCaptureAnalysis();
    };
    // `done` is answered even when the binder is gone, as the check would otherwise wait for a
    // result that never comes.
    auto save = [self](std::function<void(bool)> done) {
        if (self)
            self->saveMeiboAnalysis(std::move(done));
        else if (done)
            done(false);
    };
    // A click on the strip leads here: the question waits until the click
    // has returned, so that the strip is not inside its own click when the
    // workspace closes under the question.
    auto unsaved = [self] { return self && self->hasUnsavedMeiboAnalysis(); };
    runAfterUnsavedAnalysisCheckLater(this, m_page, unsaved,
                                      {discard, save, [self, captureId] {
                                           if (self)
                                               self->openSessionCapture(captureId);
                                       }, {}});
}

// Looks the id up again at the moment of opening, because the session's captures may have changed
// while the question was on screen. An id that is no longer listed opens nothing.
void CaptureUiBinder::openSessionCapture(const QString& captureId)
{
    if (!m_coordinator || captureId.isEmpty())
        return;
    for (const CaptureEntity& capture : sessionCaptures()) {
        if (capture.id() == captureId) {
            m_coordinator->openCapture(capture);
            return;
        }
    }
}

// Acts only on a clear yes; the coordinator is checked a second time because the question may have
// outlived it.
void CaptureUiBinder::onDeleteRequested(const QStringList& ids)
{
    if (!m_coordinator || ids.isEmpty())
        return;
    // The question runs an event loop of its own, under which the workspace
    // and this binder may go away.
    const QPointer<CaptureUiBinder> self(this);
    const int answer = CommonMessageBox::question(m_page, tr("Delete"),
                                                  tr("Are you sure you want to delete the selected media?"),
                                                  tr("Delete"), tr("Cancel"),
                                                  CommonMessageBox::AcceptButton | CommonMessageBox::RejectButton);
    if (self && answer == CommonMessageBox::AcceptButton && m_coordinator)
        m_coordinator->deleteCaptures(ids);
}

// An empty code stands for the tool bar's current choice, so callers pass empty strings when the
// labels should simply follow the selectors.
void CaptureUiBinder::syncMediaLabels(const QString& oculus, const QString& eyelid)
{
    if (!m_page || !m_toolHost)
        return;
    m_page->setMediaLabels(oculus.isEmpty() ? m_toolHost->currentOculusCode() : oculus,
                           eyelid.isEmpty() ? m_toolHost->currentEyelidCode() : eyelid);
}

// Limited to the live view: oculus detection keeps reporting while a stored capture is open and
// must not relabel that one.
void CaptureUiBinder::refreshLiveLabels()
{
    if (m_captureActive && m_store && m_store->workspaceMode() == CaptureWorkspaceMode::Live)
        syncMediaLabels(QString(), QString());
}

void CaptureUiBinder::applyCaptureSidesToToolHost(const CaptureEntity& capture)
{
    if (!m_toolHost)
        return;
    // The selectors follow the capture shown; their change signals relabel
    // the view only, never the capture.
    const bool outer = m_applyingSides;
    // The earlier value is put back afterwards instead of false, so that a nested call does not
    // lift the guard of the outer one. relabelActiveCapture() reads it.
    m_applyingSides = true;
    // Index 1 stands for "OD" and, below, for "U"; any other value, the empty one included,
    // selects index 0.
    m_toolHost->setOculusIndex(capture.oculus() == QLatin1String("OD") ? 1 : 0);
    m_toolHost->setEyelidIndex(capture.eyelid() == QLatin1String("U") ? 1 : 0);
    m_applyingSides = outer;
}

// Answers a change of the eye or eyelid selector. In the live view only the labels follow; with a
// capture open, a choice made by the user is also written to that capture.
void CaptureUiBinder::relabelActiveCapture()
{
    if (!m_captureActive || !m_store || !m_toolHost)
        return;
    if (m_store->workspaceMode() == CaptureWorkspaceMode::Live) {
        refreshLiveLabels();
        return;
    }
    if (m_activeCapture.id().isEmpty())
        return;
    syncMediaLabels(QString(), QString());
    // Without this stop, merely showing a capture would write to it: one stored without an eye is
    // displayed as index 0 and would be saved with that eye.
    if (m_applyingSides)
        return;
    m_activeCapture.setOculus(m_toolHost->currentOculusCode());
    m_activeCapture.setEyelid(m_toolHost->currentEyelidCode());
    if (m_coordinator)
        m_coordinator->updateCaptureMetadata(m_activeCapture.id(), m_activeCapture.oculus(), m_activeCapture.eyelid());
}

// The binder's own copy goes first, because it holds grades and measurements not yet seen in the
// store's current capture and, in comparison, the active side.
CaptureEntity CaptureUiBinder::effectiveCapture() const
{
    if (!m_activeCapture.id().isEmpty())
        return m_activeCapture;
    return m_store ? m_store->currentCapture() : CaptureEntity();
}

// The light refresh for play and pause: it touches only whether the button can be used and leaves
// a displayed result alone.
void CaptureUiBinder::updateTbutAvailability(bool playing)
{
    if (!m_captureActive || !m_toolHost)
        return;
    const CaptureEntity capture = effectiveCapture();
    const TbutButtonState state = tbutButtonState(capture.id(), capture.filePath(), capture.oculus(), capture.tbut(),
                                                  capture.tbutCreatedAt(), playing, m_compareSync);
    // A measurement under way is ended before the button goes off, so pausing the video also
    // finishes it.
    if (!state.enabled)
        m_toolHost->finishTbut();
    m_toolHost->setTbutEnabled(state.enabled);
}

// The full refresh for another capture or a new result: ends a running measurement, shows the
// stored result or clears the old one, then sets the button. For an image the displayed result is
// left untouched.
void CaptureUiBinder::syncTbutUi(bool playing)
{
    if (!m_captureActive || !m_toolHost)
        return;
    m_toolHost->finishTbut();
    const CaptureEntity capture = effectiveCapture();
    const TbutButtonState state = tbutButtonState(capture.id(), capture.filePath(), capture.oculus(), capture.tbut(),
                                                  capture.tbutCreatedAt(), m_videoPlaying, m_compareSync);
    if (!capture.id().isEmpty() && state.isVideo) {
        if (state.hasTbut)
            m_toolHost->showTbutResult(state.createdAtMs, state.tbut);
        else
            m_toolHost->resetTbut();
    }
    updateTbutAvailability(playing);
}

// The active capture is replaced before syncTbutUi() runs, because that reads it back to show the
// new result; the coordinator is told last.
void CaptureUiBinder::onTbutRecorded(qint64 startMs, qint64 durationMs)
{
    CaptureEntity capture = effectiveCapture();
    capture.setTbut(durationMs);
    // Stored as UTC text with milliseconds, so the time does not depend on the PC's time zone: a
    // startMs of 1500 becomes "1970-01-01T00:00:01.500Z".
    capture.setTbutCreatedAt(QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC).toString(Qt::ISODateWithMs));
    m_activeCapture = capture;
    syncTbutUi(m_videoPlaying);
    if (m_coordinator)
        m_coordinator->recordTbutForCapture(capture.id(), durationMs, capture.tbutCreatedAt());
}

// Sets the rescale tool, the save block, the grade save and its hint from the capture's kind and
// the page's analysis state. Comparison, result captures and media not of the meibo kind get the
// neutral setting, which matters because the tool bar still holds the values of the capture
// before.
void CaptureUiBinder::syncAnalysisUi(const CaptureEntity& capture)
{
    if (!m_toolHost || !m_page)
        return;
    // Asks the page too, as it may have entered comparison before m_compareMode has caught up.
    if (m_compareMode || m_page->isCompareMode()) {
        m_toolHost->setMeiboRescaleMode(false);
        m_toolHost->setSaveBlocked(false);
        m_page->setGradeReadOnly(false);
        m_page->setGradeSaveAllowed(false);
        m_page->setGradeStatusText(QString());
        return;
    }
    const bool meibo = !capture.id().isEmpty() && isMeiboCaptureKind(capture.imageMode());
    const bool result = capture.isMeiboResult();
    m_page->setGradeReadOnly(result);
    const int state = meibo ? m_page->analysisStateFor(capture.id()) : 0;
    // Done before the early return below, so the busy mark is also brought up to date for a
    // capture without analysis controls.
    if (!capture.id().isEmpty())
        m_page->setAnalysisBusy(capture.id(), m_meiboBridge && m_meiboBridge->isPending(capture.id()));
    if (result || !meibo) {
        m_toolHost->setMeiboRescaleMode(false);
        m_toolHost->setSaveBlocked(false);
        m_page->setGradeSaveAllowed(false);
        m_page->setGradeStatusText(QString());
        return;
    }
    // In state 0 a missing grade must not block the general save, which then stores the annotated
    // image. With dropout grade -1, state 0 gives grade 0 and no block, whereas state 1 gives -1,
    // blocks the save and shows the hint.
    const int grade = state == 0 ? 0 : capture.dropoutGrade();
    m_toolHost->setMeiboRescaleMode(state == 2);
    m_toolHost->setSaveBlocked(grade < 0);
    // Stricter than the block above: in state 0 the general save is open, but a grade cannot be
    // saved.
    m_page->setGradeSaveAllowed((state == 1 || state == 2) && capture.dropoutGrade() >= 0);
    m_page->setGradeStatusText(grade < 0 ? tr("Select a grade to save.") : QString());
}

// Opening the panel is what asks for the analysis of a meibo image; closing it only hides the
// panel and does not cancel a run.
void CaptureUiBinder::onGradePanelToggled(bool checked)
{
    if (!m_page)
        return;
    m_page->setGradePanelVisible(checked);
    if (!checked || !m_meiboBridge)
        return;
    const CaptureEntity capture = effectiveCapture();
    if (isMeiboCaptureKind(capture.imageMode()))
        m_meiboBridge->analyzeCapture(capture, false);
}

// Starts the analysis over for the open meibo image and reopens the panel. The grade is set to -1,
// meaning none chosen, both on the page and in the active capture, so the grade of the earlier
// analysis is not saved with the new one.
void CaptureUiBinder::rescaleMeiboAnalysis()
{
    if (!m_meiboBridge || !m_page)
        return;
    CaptureEntity capture = effectiveCapture();
    if (capture.id().isEmpty() || !isMeiboCaptureKind(capture.imageMode()))
        return;
    m_page->setGradePanelVisible(true);
    m_page->setCurrentDropoutGrade(-1);
    m_page->clearCaptureAnalysis(capture.id());
    // The earlier run has to be cancelled before the new one is asked for below, since both go by
    // the same capture id.
    m_meiboBridge->cancel(capture.id());
    capture.setDropoutGrade(-1);
    m_activeCapture = capture;
    syncAnalysisUi(capture);
    m_meiboBridge->analyzeCapture(capture, true);
}

// Completions for other captures are ignored here; when such a capture is opened, syncAnalysisUi()
// reads its state from the page.
void CaptureUiBinder::onMeiboAnalysisCompleted(const QString& captureId, int percent)
{
    Q_UNUSED(percent)
    if (captureId.isEmpty() || captureId != m_activeCapture.id())
        return;
    syncAnalysisUi(m_activeCapture);
    if (!m_page || m_page->analysisStateFor(captureId) != MeiboAnalysisLowConfidence)
        return;
    // After the event loop: the result is on screen first, and a capture
    // opened in between gets no notice meant for the one before.
    QTimer::singleShot(0, this, [this, captureId] { showLowQualityNotice(captureId); });
}

void CaptureUiBinder::showLowQualityNotice(const QString& captureId)
{
    if (!m_page || m_activeCapture.id() != captureId
        || m_page->analysisStateFor(captureId) != MeiboAnalysisLowConfidence)
        return;
    // The texts are looked up in the "MeiboAnalysisText" context instead of this class's own, so
    // changing the context or the wording here separates them from their translations.
    CommonMessageBox::information(
        m_page, QCoreApplication::translate("MeiboAnalysisText", "Notice"),
        QCoreApplication::translate("MeiboAnalysisText",
                                    "Image quality is too low to calculate the meibomian gland dropout rate. "
                                    "Please capture the image again."),
        QCoreApplication::translate("MeiboAnalysisText", "OK"), CommonMessageBox::AcceptButton);
}

// Work counts as unsaved exactly when the page could save it; an analysis that still lacks what
// saving needs raises no question.
bool CaptureUiBinder::hasUnsavedMeiboAnalysis() const
{
    return m_page && m_page->canSaveAnalysis();
}

// A folder under the application's temp path; the exported image stays there only until
// saveMeiboAnalysis() has handed it over.
QString CaptureUiBinder::analysisExportFolder()
{
    return QDir(AppSettings::instance().tempPath()).filePath(QStringLiteral("meibo-analysis-export"));
}

// Exports the analysed image to a temporary file and has the coordinator store it as a new result
// capture linked to the original by id. `done` may be empty; otherwise it is told the outcome on
// each path, including when there is nothing to save.
void CaptureUiBinder::saveMeiboAnalysis(std::function<void(bool)> done)
{
    if (!m_page || !m_coordinator || !m_page->canSaveAnalysis()) {
        if (done)
            done(false);
        return;
    }
    const CaptureEntity capture = effectiveCapture();
    const int grade = capture.dropoutGrade();
    const QString folder = analysisExportFolder();
    QDir().mkpath(folder);
    // An empty path is the sign that the export failed; nothing has been handed to the coordinator
    // yet, so only the notice and `done` remain.
    const QString path = m_page->exportAnalysisImage(folder);
    if (path.isEmpty()) {
        CommonMessageBox::information(nullptr, tr("Save"), tr("Failed to save the analysis. Please try again."),
                                      QString(), CommonMessageBox::AcceptButton);
        if (done)
            done(false);
        return;
    }
    MeiboResultImageFiles files;
    files.resultImagePath = path;
    // The answer may come after the binder is gone. The callback therefore holds its own copies of
    // the capture, the path and `done`, and removes the temporary file before it looks at the
    // binder.
    QPointer<CaptureUiBinder> self(this);
    m_coordinator->addCapturedMeiboResultImage(
        files, capture.oculus(), capture.eyelid(), capture.imageMode(), capture.id(),
        m_page->estimatedPercentFor(capture.id()), grade, [self, capture, done, path](bool success) {
            // The result capture holds a copy of its own by now, or none.
            QFile::remove(path);
            if (self)
                self->onMeiboAnalysisSaved(success, capture, done);
            else if (done)
                done(false);
        });
}

// On failure the analysis stays on the page, so the user can try again. On success the original's
// analysis is cleared first, and then the new result is opened in its place.
void CaptureUiBinder::onMeiboAnalysisSaved(bool success, const CaptureEntity& capture,
                                           const std::function<void(bool)>& done)
{
    if (!success) {
        CommonMessageBox::information(nullptr, tr("Save"), tr("Failed to save the analysis. Please try again."),
                                      QString(), CommonMessageBox::AcceptButton);
        if (done)
            done(false);
        return;
    }
    if (m_page)
        m_page->clearCaptureAnalysis(capture.id());
    if (m_meiboBridge)
        m_meiboBridge->cancel(capture.id());
    if (m_toolHost) {
        m_toolHost->closeGradePanel();
        m_toolHost->setMeiboRescaleMode(false);
    }
    // The result is found through the id of the original. When none is found the original stays
    // open and only the grade panel is closed.
    const QString resultId = m_store ? m_store->findPendingMeiboResultId(capture.id()) : QString();
    if (!resultId.isEmpty() && m_coordinator)
        m_coordinator->openCapture(resultId);
    else if (m_page)
        m_page->setGradePanelVisible(false);
    utils::UserLogManager& log = utils::UserLogManager::instance();
    // The log entry is left out when the user log has not been set up; the save counts as done all
    // the same.
    if (log.isInitialized())
        log.writeLog(QStringLiteral("Saved meibomian gland grade"), false);
    CommonMessageBox::information(nullptr, tr("Save"), tr("Analysis saved successfully."), QString(),
                                  CommonMessageBox::AcceptButton);
    // Comes after the notice has been closed. The notice runs an event loop in which the workspace
    // may go away, so nothing but `done` is used from here on.
    if (done)
        done(true);
}

// Asks about an unbound camera and an unbound light module in one question, at most once per
// session. Several signals lead here, and m_bindingPrompted keeps them from asking twice; it is
// cleared when the session ends, the page is left or the binder is unbound.
void CaptureUiBinder::promptDeviceBinding()
{
    if (!m_captureActive || !m_page || !m_store || m_store->sessionId().isEmpty() || m_bindingPrompted)
        return;
    BindingAutoPromptService& prompts = BindingAutoPromptService::instance();
    // The camera is asked about only if no prompt has dealt with it yet, in this session or
    // elsewhere.
    const bool cameraMissing = DeviceBindingLink::current()->needsNmbBinding() && !prompts.isNmbPromptHandled();
    QList<LightDevice> devices;
    bool newLight = false;
    if (m_lightCoordinator && m_lightCoordinator->hasUnboundLightDevice()) {
        devices = m_lightCoordinator->discoveredDevices();
        // One new address is enough to ask. If the list holds A, already prompted, and B, new, the
        // question is asked and both are remembered; with A alone the list is emptied and the
        // light is not mentioned. Devices without an address do not count.
        for (const LightDevice& device : std::as_const(devices)) {
            const QString address = device.address.trimmed();
            if (!address.isEmpty() && !prompts.wasPrompted(address)) {
                newLight = true;
                break;
            }
        }
        if (!newLight)
            devices.clear();
    }
    if (!cameraMissing && !newLight)
        return;
    // The marks are set before the question is even scheduled, so signals that arrive until it is
    // answered do not raise another. Answering "Later" therefore also counts as asked.
    m_bindingPrompted = true;
    if (cameraMissing)
        prompts.markNmbPromptHandled();
    for (const LightDevice& device : std::as_const(devices))
        prompts.rememberPrompted(device.address);
    QString text;
    if (!cameraMissing)
        text = tr("A Pellix lighting module is connected but not bound to this PC.\n\nOpen Device Binding to bind it?");
    else if (newLight)
        text = tr("A Nimbrel camera and a Pellix lighting module are connected but not bound to this PC.\n\n"
                  "Open Device Binding to bind them?");
    else
        text = tr("A Nimbrel camera is connected but not bound to this PC.\n\nOpen Device Binding to bind it?");
    // The question runs an event loop of its own, under which the workspace
    // may close; it is asked once the session opening or the live panel
    // that led here has returned.
    QTimer::singleShot(0, this, [this, text] {
        const int answer = CommonMessageBox::question(m_page, tr("Device Binding"), text, tr("Bind"), tr("Later"),
                                                      CommonMessageBox::AcceptButton | CommonMessageBox::RejectButton);
        if (answer != CommonMessageBox::AcceptButton)
            return;
        // The binding tool belongs to another part of the application and is reached through the
        // tools port; without a root or port the answer has no effect.
        ModuleRoot* root = ModuleRoot::instance();
        if (root && root->toolsHostPort())
            root->toolsHostPort()->openTool(ToolTipsActionType::DeviceBinding);
    });
}

// Reconnects only during a session on the active page and only when a camera address is in use;
// when the connection has gone away there is nothing to connect to and the stream is left as it
// is.
void CaptureUiBinder::refreshLiveConnection()
{
    if (m_captureActive && m_page && m_store && !m_store->sessionId().isEmpty()
        && !DeviceBindingLink::current()->activeNmbAddress().isEmpty())
        m_page->reconnectLiveStream();
}
