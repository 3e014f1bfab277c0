/*
 * Shows the live camera stream, one captured still, one captured video, a compare grid or a plain
 * message as pages of a stacked widget, and runs the snapshots and recordings of a capture session
 * behind them. Page changes run inside changePage, which hides the decoration and holds back the
 * presentation signal until the new page is complete. startSession creates the session folder that
 * captures need and opens the stream, and endSession clears both. A stream lost during review is
 * remembered in m_reconnectPending and opened again when the live page returns. Playback and edit
 * commands go to the active compare cell while the grid is shown, otherwise to the panel's own
 * player or viewer.
 */
#include "modules/capture/CaptureLivePanel.h"

#include "app/AppSettings.h"
#include "app/utils/UserLogManager.h"
#include "devices/DeviceBindingLink.h"
#include "devices/SnapClient.h"
#include "exam_views/ExamCompareViewer.h"
#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamVideoViewer.h"
#include "imaging/DrawingTool.h"
#include "imaging/EyelidGradePanel.h"
#include "media/LivePlayer.h"
#include "media/MediaPlayer.h"
#include "modules/capture/CaptureMediaDecoration.h"
#include "services/CaptureFileNames.h"
#include "services/MediaPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Gap in pixels between the grade panel and the page edges. It is taken off twice per axis, so a
// page 540 wide leaves 516 for the panel.
constexpr int kGradeMargin = 12;

}  // namespace

CaptureLivePanel::CaptureLivePanel(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CaptureLivePanel"));
    resize(540, 420);
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_layout->addWidget(m_stack);
    m_imagePage = new QWidget;
    m_imagePage->setObjectName(QStringLiteral("imagePreviewPage"));
    m_imagePage->setMinimumSize(240, 180);
    m_imagePage->setStyleSheet(QStringLiteral("background-color: #101418;"));
    m_stack->addWidget(m_imagePage);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("imageMessage"));
    m_message->setMinimumSize(240, 180);
    m_message->setStyleSheet(QStringLiteral("background: #101418; color: #FFFFFF;"));
    m_message->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_message);

    // Inserting the live player at 0 and the video player at 1 moves the image page to 2 and the
    // message to 3, and the compare page is appended later as 4. The rest of the code finds pages
    // by pointer, so these numbers matter only to the insert calls.
    m_livePlayer = new media::LivePlayer(m_stack);
    m_stack->insertWidget(0, m_livePlayer);
    createVideoPlayer();

    auto* imageLayout = new QVBoxLayout(m_imagePage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->setSpacing(0);
    m_imageViewer = new ExamImageViewer(m_imagePage);
    imageLayout->addWidget(m_imageViewer, 1);
    // The grade panel is a child of the image page but stays out of its layout: it floats over the
    // viewer, and placeGradeCard sets its geometry by hand.
    m_gradePanel = new EyelidGradePanel(m_imagePage);
    m_gradePanel->hide();
    m_imageViewer->keepOverlaysAbove(m_gradePanel);

    // The viewer takes the grade before listeners hear of it. m_currentMediaItem keeps its old
    // grade until setDropoutGrade is called.
    connect(m_gradePanel, &EyelidGradePanel::gradeSelected, this, [this](int grade) {
        m_imageViewer->setGrade(grade);
        emit gradeSelected(grade);
    });
    connect(m_gradePanel, &EyelidGradePanel::saveAnalysisRequested, this, &CaptureLivePanel::saveAnalysisRequested);
    connect(m_gradePanel, &EyelidGradePanel::cardsExpandedChanged, this, [this](bool) { placeGradeCard(); });
    // This connection lasts as long as the viewer. Compare cells are connected one at a time
    // through bindImageEditSource instead.
    connect(m_imageViewer, &ExamImageViewer::undoAvailabilityChanged, this,
            &CaptureLivePanel::imageEditAvailabilityChanged);

    m_comparePage = new QWidget(m_stack);
    auto* compareLayout = new QVBoxLayout(m_comparePage);
    compareLayout->setContentsMargins(0, 0, 0, 0);
    compareLayout->setSpacing(0);
    m_compareViewer = new ExamCompareViewer(m_comparePage);
    compareLayout->addWidget(m_compareViewer);
    m_stack->addWidget(m_comparePage);
    connect(m_compareViewer, &ExamCompareViewer::currentCellChanged, this, &CaptureLivePanel::onCompareCellChanged);

    m_decoration = new CaptureMediaDecoration(m_stack);
    // Connected after the pages are in place, so the insertions above do not run updateDecoration.
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int) { updateDecoration(); });

    m_livePlayer->setStretchMode(false);
    m_stack->setCurrentWidget(m_livePlayer);
    updateDecoration();

    m_snapClient = new SnapClient(this);
    connect(m_snapClient, &SnapClient::snapSuccess, this, &CaptureLivePanel::onSnapSuccess);
    connect(m_snapClient, &SnapClient::snapFailed, this, [this](const QString& message, SnapClient::Failure failure) {
        onSnapFailed(message, failure == SnapClient::Failure::Storage);
    });

    connect(m_livePlayer, &media::LivePlayer::onOpenFailed, this, &CaptureLivePanel::onOpenFailed);
    connect(m_livePlayer, &media::LivePlayer::onOpenSuccess, this, &CaptureLivePanel::onOpenSuccess);
    connect(m_livePlayer, &media::LivePlayer::onDisconnected, this, &CaptureLivePanel::onDisconnected);
    // A recording whose file cannot be begun or written is over now, not at
    // the examiner's stop: it ends here and is told as failed once.
    connect(m_livePlayer, &media::LivePlayer::onRecordFailed, this, [this] { finishRecording(); });

    // The timer repeats, so one start keeps retrying until a stream opens, the session ends or
    // onReconnectTick stops it.
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setInterval(reconnectIntervalMs);
    connect(m_reconnectTimer, &QTimer::timeout, this, &CaptureLivePanel::onReconnectTick);

    // Has to come last: layoutPages uses the stack, the grade panel and the decoration without
    // testing them for null.
    layoutPages();
}

CaptureLivePanel::~CaptureLivePanel()
{
    // A recording still running is finished, but nobody listens any more.
    const bool blocked = blockSignals(true);
    endSession();
    blockSignals(blocked);
}

// Runs a page change with the decoration hidden and announces it once at the end. Calls may nest:
// doShowLive can reach openLiveStream, which calls showLive or showMessage again. The inner call
// then finds the flag already true, puts it back to true and stays silent, so just the outermost
// call emits previewPresentationChanged.
template <typename F> void CaptureLivePanel::changePage(F&& change)
{
    const bool outer = m_suppressPresentationSignal;
    m_suppressPresentationSignal = true;
    // With the flag set this hides the decoration of the old page before anything on it changes.
    updateDecoration();
    change();
    m_suppressPresentationSignal = outer;
    updateDecoration();
    if (!m_suppressPresentationSignal)
        emit previewPresentationChanged();
}

// Derives the view from the stack's current page, so there is no second state to keep in step. The
// message page has no value of its own and comes back as CaptureLiveViewOther. The page is tested
// first because a null page would otherwise equal a null m_mediaPlayer.
CaptureLiveView CaptureLivePanel::currentView() const
{
    if (!m_stack)
        return CaptureLiveViewOther;
    QWidget* page = m_stack->currentWidget();
    if (page && page == m_livePlayer)
        return CaptureLiveViewLive;
    if (page && page == m_imagePage)
        return CaptureLiveViewImage;
    if (page && page == m_mediaPlayer)
        return CaptureLiveViewVideo;
    if (page && page == m_comparePage)
        return CaptureLiveViewCompare;
    return CaptureLiveViewOther;
}

bool CaptureLivePanel::isCompareView() const
{
    return currentView() == CaptureLiveViewCompare;
}

// Points the decoration at the page on screen and decides whether it shows. The two players
// receive it as an image through setPreviewOverlay, while the other pages have no target. The
// target is attached even when the decoration is hidden, so showing it later needs no extra step.
void CaptureLivePanel::updateDecoration()
{
    if (!m_decoration)
        return;
    const bool visible = !m_suppressPresentationSignal && !m_coveredByPresentation;
    const CaptureLiveView view = currentView();
    if (m_compareViewer)
        m_compareViewer->setDecorationsVisible(visible && view == CaptureLiveViewCompare);
    if (view == CaptureLiveViewLive) {
        QPointer<media::LivePlayer> player = m_livePlayer;
        m_decoration->attachTarget(m_livePlayer, [player](const QImage& image) {
            return player && player->setPreviewOverlay(image);
        });
    } else if (view == CaptureLiveViewVideo) {
        // createVideoPlayer deletes the player while the decoration may still hold this callback.
        // The QPointer turns null then, and the callback returns false instead of reaching a dead
        // object.
        QPointer<media::MediaPlayer> player = m_mediaPlayer;
        m_decoration->attachTarget(m_mediaPlayer, [player](const QImage& image) {
            return player && player->setPreviewOverlay(image);
        });
    } else {
        m_decoration->attachTarget(nullptr, {});
    }
    // The compare grid is left out here because its cells draw their own decorations, switched a
    // few lines above.
    m_decoration->setShown(visible
                           && (view == CaptureLiveViewLive || view == CaptureLiveViewImage
                               || view == CaptureLiveViewVideo));
}

// ---- Live side ----

void CaptureLivePanel::showLive()
{
    changePage([this] { doShowLive(); });
}

// Leaves any review: the edit and video bindings go, the grid is emptied, playback stops and the
// current item is forgotten. Only after that does the live page come up, followed by a reopening
// of the stream if one is owed.
void CaptureLivePanel::doShowLive()
{
    m_gradePanel->hide();
    dropImageEditBinding();
    dropVideoBinding();
    m_compareViewer->clear();
    if (m_mediaPlayer)
        m_mediaPlayer->stop();
    m_currentMediaPath.clear();
    m_currentMediaCreatedAt.clear();
    m_currentMediaItem = CommonExamListMediaItem();
    emit imageEditAvailabilityChanged(false);
    m_stack->setCurrentWidget(m_livePlayer);
    m_livePlayer->setGeometry(m_stack->rect());
    // The flag must be cleared before openLiveStream. That method calls showLive again while
    // nothing is under review, and with the flag still set the two would call each other without
    // end.
    if (m_reconnectPending && !m_sessionId.isEmpty()) {
        m_reconnectPending = false;
        m_autoReconnect = true;
        openLiveStream();
    }
}

void CaptureLivePanel::showMessage(const QString& text)
{
    changePage([this, text] { doShowMessage(text); });
}

// Used directly by methods that already run inside changePage. It leaves m_reconnectPending and
// the timer alone, and since the message page counts as CaptureLiveViewOther, onReconnectTick goes
// on retrying while the text is shown.
void CaptureLivePanel::doShowMessage(const QString& text)
{
    dropImageEditBinding();
    dropVideoBinding();
    m_currentMediaPath.clear();
    m_currentMediaCreatedAt.clear();
    m_currentMediaItem = CommonExamListMediaItem();
    m_imageViewer->clear();
    m_compareViewer->clear();
    emit imageEditAvailabilityChanged(false);
    m_message->setText(text);
    m_stack->setCurrentWidget(m_message);
}

// Also handles a repeated start with the same id: a running recording is kept, the existing
// folders are accepted by mkpath, and the stream is checked again by openLiveStream. An empty id
// changes nothing.
void CaptureLivePanel::startSession(const QString& sessionId)
{
    if (sessionId.isEmpty())
        return;
    // A recording belongs to the session it was started in.
    if (m_sessionId != sessionId)
        finishRecording();
    const QString folder = QDir(AppSettings::instance().tempPath())
                               .filePath(QStringLiteral("clinic/capture/%1").arg(sessionId));
    QDir dir;
    dir.mkpath(folder);
    for (const char* sub : {"images", "videos", "audios"})
        dir.mkpath(QDir(folder).filePath(QLatin1String(sub)));
    // A start by the user counts as a first attempt. With m_autoReconnect false, a failure is
    // reported through openFailed or bindRequired instead of being retried quietly.
    m_reconnectTimer->stop();
    m_autoReconnect = false;
    m_reconnectPending = false;
    m_opening = false;
    m_sessionFolder = folder;
    // Sent only when the session really changes, before m_sessionId takes the new id and before
    // the stream is opened.
    if (m_sessionId != sessionId)
        emit presentationContextChanged();
    m_sessionId = sessionId;
    openLiveStream();
}

// The live page and the message page do not count as review, so stream events may replace either
// of them.
bool CaptureLivePanel::isReviewingCapture() const
{
    const CaptureLiveView view = currentView();
    return view == CaptureLiveViewImage || view == CaptureLiveViewVideo || view == CaptureLiveViewCompare;
}

void CaptureLivePanel::showLiveUnlessReviewing()
{
    if (!isReviewingCapture())
        showLive();
}

void CaptureLivePanel::showStreamMessage(const QString& text)
{
    // A capture under review stays on screen; the stream is opened again
    // once the live page is shown.
    if (isReviewingCapture()) {
        m_reconnectPending = true;
        return;
    }
    showMessage(text);
}

// Works out the stream and snapshot URLs from the bound device and ends in one of four ways: the
// running stream is kept for a recording, a new stream is opened, the user is told to bind a
// device, or the device is reported as unavailable. An empty host leaves both URLs empty.
void CaptureLivePanel::openLiveStream()
{
    // Opened again from outside (a bindings change, the camera button) while
    // a still, a video or a compare grid is reviewed: that stays on screen
    // and the stream opens behind it.
    showLiveUnlessReviewing();
    DeviceBindingLink* link = DeviceBindingLink::current();
    const QString host = link->activeNmbAddress();
    const QString suffix = AppSettings::instance().nimbrelRtspSuffix();
    const QString streamUrl = host.isEmpty() ? QString() : QStringLiteral("rtsp://%1:554/%2").arg(host, suffix);
    const QString snapUrl = host.isEmpty() ? QString() : QStringLiteral("http://%1:6010/snap").arg(host);
    // Set ahead of the early return for a running recording, so snapshots follow the current host
    // in that case too.
    m_snapClient->setSnapUrl(snapUrl);
    if (!m_recordingPath.isEmpty()) {
        // The recording goes on over the same camera's running stream; any
        // other change ends its file here, and it is handed over as recorded.
        if (!streamUrl.isEmpty() && streamUrl == m_streamUrl && m_streamLive)
            return;
        // Copied because finishRecording clears m_recordingPath. recordingCutOff follows only when
        // a usable file was left, and so comes after videoRecorded for the same path.
        const QString path = m_recordingPath;
        if (finishRecording())
            emit recordingCutOff(path);
    }
    // A non-empty text is not enough: the URL must parse and name a host. Otherwise it is handled
    // below like an unavailable device.
    const QUrl url(streamUrl, QUrl::TolerantMode);
    if (!streamUrl.isEmpty() && url.isValid() && !url.host().isEmpty()) {
        // Raised before the old stream is closed. onDisconnected returns early while it is set, so
        // a disconnect caused by close() is not taken for a lost camera.
        m_opening = true;
        setStreamLive(false);
        m_streamUrl = streamUrl;
        m_livePlayer->close();
        m_livePlayer->open(streamUrl);
        return;
    }
    setStreamLive(false);
    m_streamUrl.clear();
    // Retrying cannot help while no device is bound, so the timer stops. bindRequired is sent only
    // for an attempt that was not automatic, which keeps reconnects from prompting the user again.
    if (link->needsNmbBinding()) {
        m_reconnectTimer->stop();
        showStreamMessage(tr("Please bind the Nimbrel device before capture."));
        if (!m_autoReconnect)
            emit bindRequired();
        return;
    }
    showStreamMessage(tr("The bound Nimbrel device is unavailable"));
    // An automatic attempt keeps the timer going without restarting it, since a restart would push
    // the next tick back. Any other attempt reports the failure once through openFailed.
    if (m_autoReconnect) {
        if (!m_reconnectTimer->isActive())
            m_reconnectTimer->start();
    } else {
        emit openFailed();
    }
}

// Marks the attempt as automatic, so a failure starts the retry timer and sends neither openFailed
// nor bindRequired.
void CaptureLivePanel::reconnectLiveStream()
{
    if (m_sessionId.isEmpty())
        return;
    m_autoReconnect = true;
    openLiveStream();
}

// Emits on a real change only, so callers may set false before each new opening without repeated
// signals.
void CaptureLivePanel::setStreamLive(bool live)
{
    if (m_streamLive == live)
        return;
    m_streamLive = live;
    emit streamLiveChanged(live);
}

// Clearing m_reconnectPending keeps a later showLive from reopening a stream that already runs.
// Only the message page gives way to the live page; a capture under review stays.
void CaptureLivePanel::onOpenSuccess()
{
    m_opening = false;
    setStreamLive(true);
    m_reconnectPending = false;
    m_reconnectTimer->stop();
    if (m_stack->currentWidget() == m_message)
        showLive();
}

// The retry is noted before the message is shown. During review an automatic failure may still
// start the timer, but its first tick stops it and the noted retry waits for the live page.
void CaptureLivePanel::onOpenFailed()
{
    m_opening = false;
    setStreamLive(false);
    m_reconnectPending = true;
    showStreamMessage(tr("Nimbrel preview unavailable"));
    if (!m_autoReconnect)
        emit openFailed();
    else if (!m_reconnectTimer->isActive())
        m_reconnectTimer->start();
}

// A disconnect during opening or without a session only clears the live state. Otherwise the retry
// is noted, and if the live page is not on screen it is left at that. On the live page the message
// appears and the timer starts.
void CaptureLivePanel::onDisconnected()
{
    setStreamLive(false);
    if (m_opening || m_sessionId.isEmpty())
        return;
    m_reconnectPending = true;
    if (currentView() != CaptureLiveViewLive)
        return;
    showMessage(tr("The bound Nimbrel device is unavailable"));
    m_autoReconnect = true;
    if (!m_reconnectTimer->isActive())
        m_reconnectTimer->start();
}

// Retries while the live or the message page is shown. With no session, or with a capture under
// review, the timer stops itself.
void CaptureLivePanel::onReconnectTick()
{
    const CaptureLiveView view = currentView();
    if (m_sessionId.isEmpty() || (view != CaptureLiveViewLive && view != CaptureLiveViewOther)) {
        m_reconnectTimer->stop();
        return;
    }
    m_autoReconnect = true;
    openLiveStream();
}

// Builds the path from the time, the fixed letters NMB, a side letter and the eyelid code. OS with
// eyelid " ul " and jpg ends in NMBLUL.jpg under images, while OD with an empty eyelid and mp4
// ends in NMBR.mp4 under videos. Any side other than OS gives R. The milliseconds in the time keep
// quick successive captures apart.
QString CaptureLivePanel::captureFilePath(const QString& extension, const QString& oculus,
                                          const QString& eyelid) const
{
    const QString eyelidCode = eyelid.trimmed().toUpper();
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyHHmmsszzz"));
    const QString sideCode = oculus.toUpper() == QLatin1String("OS") ? QStringLiteral("L") : QStringLiteral("R");
    // The values go in through a single arg() call, so a percent sign inside one of them is not
    // taken for a place marker.
    const QString name = eyelidCode.isEmpty()
                             ? QStringLiteral("%1NMB%2.%3").arg(time, sideCode, extension)
                             : QStringLiteral("%1NMB%2%3.%4").arg(time, sideCode, eyelidCode, extension);
    const QString sub = extension.compare(QLatin1String("mp4"), Qt::CaseInsensitive) == 0 ? QStringLiteral("videos")
                                                                                          : QStringLiteral("images");
    return QDir(m_sessionFolder).filePath(QStringLiteral("%1/%2").arg(sub, name));
}

// Starts one snapshot at a time. True means the request was sent; the result arrives later through
// onSnapSuccess or onSnapFailed. The labels and the session id are stored now because both may
// have changed by then.
bool CaptureLivePanel::captureImage(const QString& oculus, const QString& eyelid)
{
    if (!m_snapClient || m_sessionFolder.isEmpty() || m_captureInProgress)
        return false;
    m_captureOculus = oculus;
    m_captureEyelid = eyelid;
    m_captureSessionId = m_sessionId;
    showLive();
    // Set before the request, so an answer delivered during the call itself can still clear it.
    m_captureInProgress = true;
    m_snapClient->requestSnapshot(captureFilePath(QStringLiteral("jpg"), oculus, eyelid));
    return true;
}

// The busy flag is cleared first, so a slot connected to imageCaptured can already ask for the
// next still. captureImageFinished is sent for a discarded still as well, which lets callers end
// their waiting state.
void CaptureLivePanel::onSnapSuccess(const QString& path)
{
    m_captureInProgress = false;
    // The camera answered after the session that asked had ended: the still
    // belongs to no session and its file goes with it.
    if (m_captureSessionId.isEmpty() || m_captureSessionId != m_sessionId) {
        QFile::remove(path);
        emit captureImageFinished();
        return;
    }
    emit imageCaptured(path, m_captureOculus, m_captureEyelid);
    emit captureImageFinished();
}

// notStored is true when the failure was of the storage kind. Listeners get the failure first and
// captureImageFinished after it.
void CaptureLivePanel::onSnapFailed(const QString& message, bool notStored)
{
    m_captureInProgress = false;
    qWarning().noquote() << "Capture image failed:" << message;
    showLive();
    emit captureImageFailed(notStored);
    emit captureImageFinished();
}

// A non-empty m_recordingPath is the mark of a running recording, so it is set only once the
// player has accepted the file. The labels are fixed here too, and a side chosen later does not
// change this recording.
bool CaptureLivePanel::startRecording(const QString& oculus, const QString& eyelid)
{
    if (!m_livePlayer || m_sessionFolder.isEmpty() || !m_recordingPath.isEmpty())
        return false;
    // Only a running stream gives pictures to record.
    if (!m_streamLive)
        return false;
    const QString path = captureFilePath(QStringLiteral("mp4"), oculus, eyelid);
    if (!m_livePlayer->startRecord(path))
        return false;
    m_recordOculus = oculus;
    m_recordEyelid = eyelid;
    m_recordingPath = path;
    return true;
}

void CaptureLivePanel::stopRecording()
{
    if (!m_livePlayer || m_recordingPath.isEmpty())
        return;
    finishRecording();
}

// Ends the recording and reports it through videoRecorded or recordingFailed, returning true only
// for a file with content. A file of 0 bytes counts as failed even if stopRecord reported success.
// Without a recording it returns false and emits nothing.
bool CaptureLivePanel::finishRecording()
{
    const QString path = m_recordingPath;
    // Cleared before stopRecord: if stopping raises onRecordFailed, its handler calls this method
    // again, finds no path and returns, so the result is told once.
    m_recordingPath.clear();
    if (path.isEmpty())
        return false;
    const bool written = m_livePlayer->stopRecord();
    const QFileInfo file(path);
    if (!written || !file.isFile() || file.size() <= 0) {
        // Nothing playable: no capture may point at this file.
        QFile::remove(path);
        emit recordingFailed(m_livePlayer->lastRecordNotStored());
        return false;
    }
    emit videoRecorded(path, m_recordOculus, m_recordEyelid);
    return true;
}

// In the grid just the active cell is relabelled. For a single still or video the stored item
// changes too, because presentationSnapshot reads the side and eyelid from it.
void CaptureLivePanel::setMediaLabels(const QString& oculus, const QString& eyelid)
{
    if (isCompareView()) {
        m_compareViewer->setActiveCellLabels(oculus, eyelid);
        return;
    }
    m_decoration->setOculus(oculus);
    m_decoration->setEyelid(eyelid);
    m_gradePanel->setEyelid(eyelid);
    const CaptureLiveView view = currentView();
    if (view == CaptureLiveViewImage || view == CaptureLiveViewVideo) {
        m_currentMediaItem.oculus = oculus;
        m_currentMediaItem.eyelid = eyelid;
        if (!m_suppressPresentationSignal)
            emit previewPresentationChanged();
    }
}

// Hides the whole stack but keeps its current page, so currentView and presentationSnapshot still
// answer for the page underneath.
void CaptureLivePanel::setCoveredByPresentation(bool covered)
{
    m_coveredByPresentation = covered;
    updateDecoration();
    m_stack->setVisible(!covered);
    m_decoration->setSuppressed(covered);
}

void CaptureLivePanel::stopSession()
{
    changePage([this] { endSession(); });
}

// Closes everything the session opened but leaves the current page in place. A snapshot still on
// its way is not cancelled; onSnapSuccess finds no matching session and removes its file.
void CaptureLivePanel::endSession()
{
    m_reconnectTimer->stop();
    m_autoReconnect = false;
    m_reconnectPending = false;
    m_opening = false;
    // Cleared before the player closes, so onDisconnected sees no session and plans no reconnect.
    m_sessionId.clear();
    m_gradePanel->hide();
    dropImageEditBinding();
    dropVideoBinding();
    // Runs while the stream is still open and the labels are still known, so the recording can be
    // completed and handed over before the player closes.
    finishRecording();
    m_livePlayer->close();
    setStreamLive(false);
    m_streamUrl.clear();
    if (m_mediaPlayer)
        m_mediaPlayer->stop();
    m_imageViewer->clear();
    m_compareViewer->clear();
    emit imageEditAvailabilityChanged(false);
    m_currentMediaPath.clear();
    m_currentMediaCreatedAt.clear();
    m_sessionFolder.clear();
    m_recordingPath.clear();
    m_currentMediaItem = CommonExamListMediaItem();
}

// ---- Captured media ----

void CaptureLivePanel::showImage(const CommonExamListMediaItem& item)
{
    changePage([this, item] { doShowImage(item); });
}

// Shows one still on the image page. It already runs inside changePage, so an empty path goes
// straight to doShowMessage.
void CaptureLivePanel::doShowImage(const CommonExamListMediaItem& item)
{
    dropImageEditBinding();
    dropVideoBinding();
    m_compareViewer->clear();
    if (m_mediaPlayer)
        m_mediaPlayer->stop();
    m_currentMediaPath = item.localPath;
    m_currentMediaCreatedAt = item.createdAt;
    m_currentMediaItem = item;
    m_currentMediaItem.isVideo = false;
    m_gradePanel->setEyelid(item.eyelid);
    if (!m_imageViewer || item.localPath.isEmpty()) {
        doShowMessage(tr("Preview unavailable"));
        return;
    }
    layoutPages();
    m_stack->setCurrentWidget(m_imagePage);
    m_imageViewer->showMediaItem(item);
    setDropoutGrade(item.dropoutGrade);
    // This method runs for each still, so the flag keeps the connection single; otherwise one
    // failed load would call showMessage several times.
    if (!m_imageFailureWatched) {
        m_imageFailureWatched = true;
        connect(m_imageViewer, &ExamImageViewer::imageLoadFinished, this, [this](bool success) {
            // A failure that arrives after the image page was left must not push its message over
            // the new page.
            if (!success && m_stack->currentWidget() == m_imagePage)
                showMessage(tr("Preview unavailable"));
        });
    }
    emit imageEditAvailabilityChanged(false);
}

// Replaces the video player with a new one, so no position, duration or state is carried over from
// the video before. The volume is the exception and is set again from m_volume.
void CaptureLivePanel::createVideoPlayer()
{
    // Marks timers started for an earlier player as stale. presentationSnapshot also sends it as
    // the revision of the video.
    ++m_playerGeneration;
    if (m_mediaPlayer) {
        // The old player is disconnected before it is stopped, so its last state change does not
        // reach listeners as if it came from the new video. removeWidget does not delete the page,
        // hence the explicit delete.
        disconnect(m_mediaPlayer, nullptr, this, nullptr);
        m_mediaPlayer->stop();
        m_stack->removeWidget(m_mediaPlayer);
        delete m_mediaPlayer;
        m_mediaPlayer = nullptr;
    }
    auto* player = new media::MediaPlayer(m_stack);
    m_mediaPlayer = player;
    m_stack->insertWidget(1, player);
    player->setVolume(m_volume);
    // Ordinary progress passes false to presentationVideoChanged, while changes of duration, play
    // state or position by seek pass true.
    connect(player, &media::MediaPlayer::positionChanged, this, [this, player](int percent) {
        if (player != m_mediaPlayer)
            return;
        emit videoPositionChanged(percent, player->currentTime());
        emit presentationVideoChanged(false);
    });
    connect(player, &media::MediaPlayer::durationChanged, this, [this, player](int duration) {
        // A video that has already failed stays failed, even if its duration turns up late.
        if (player != m_mediaPlayer || m_videoState == VideoPreviewFailed)
            return;
        if (duration > 0)
            m_videoState = VideoPreviewReady;
        emit videoDurationChanged(duration);
        emit presentationVideoChanged(true);
    });
    connect(player, &media::MediaPlayer::stateChanged, this, [this, player](media::MediaPlayer::PlayerState state) {
        if (player != m_mediaPlayer)
            return;
        emit videoPlayingChanged(state == media::MediaPlayer::PlayingState);
        emit presentationVideoChanged(true);
    });
}

void CaptureLivePanel::showVideo(const CommonExamListMediaItem& item)
{
    changePage([this, item] { doShowVideo(item); });
}

void CaptureLivePanel::doShowVideo(const CommonExamListMediaItem& item)
{
    m_gradePanel->hide();
    dropImageEditBinding();
    dropVideoBinding();
    m_compareViewer->clear();
    emit imageEditAvailabilityChanged(false);
    const QString path = item.localPath;
    // Detached first because createVideoPlayer deletes the player the decoration may be drawing
    // on.
    m_decoration->attachTarget(nullptr, {});
    createVideoPlayer();
    m_videoState = VideoPreviewLoading;
    if (!path.isEmpty() && m_mediaPlayer->openFile(path)) {
        m_currentMediaPath = path;
        m_currentMediaCreatedAt = item.createdAt;
        m_currentMediaItem = item;
        m_currentMediaItem.isVideo = true;
        m_stack->setCurrentWidget(m_mediaPlayer);
        // The duration may be known right after opening. If not, the video stays in the loading
        // state until durationChanged arrives or the timer below runs out.
        if (m_mediaPlayer->duration() > 0)
            m_videoState = VideoPreviewReady;
        const qint64 generation = m_playerGeneration;
        // Gives up on a video whose duration does not arrive in time. The generation ties the
        // timer to its own video: if one opened as 4 is replaced by 5, the older timer compares 4
        // with 5 and does nothing. On failure the video page stays and only its state changes.
        QTimer::singleShot(m_videoLoadTimeoutMs, this, [this, generation] {
            if (generation != m_playerGeneration || m_videoState != VideoPreviewLoading)
                return;
            m_videoState = VideoPreviewFailed;
            m_mediaPlayer->stop();
            if (!m_suppressPresentationSignal)
                emit previewPresentationChanged();
        });
        return;
    }
    m_videoState = VideoPreviewFailed;
    doShowMessage(tr("Video preview unavailable"));
}

void CaptureLivePanel::enterCompare(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode mode)
{
    changePage([this, items, mode] { doEnterCompare(items, mode); });
}

// Opens the grid and keeps the capture that was on screen selected. An empty list leaves the
// current page as it is, apart from hiding the grade panel.
void CaptureLivePanel::doEnterCompare(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode mode)
{
    m_gradePanel->hide();
    if (!m_compareViewer || items.isEmpty())
        return;
    CommonExamListMediaItem current;
    const CaptureLiveView view = currentView();
    if (view == CaptureLiveViewCompare)
        current = currentCompareItem();
    else if (view == CaptureLiveViewImage || view == CaptureLiveViewVideo)
        current = m_currentMediaItem;
    // Read before the fields below are cleared, since it may come from m_currentMediaItem. It
    // stays empty when coming from the live or message page, and the grid then keeps its own
    // choice of cell.
    const QString key = current.itemId;
    if (m_mediaPlayer)
        m_mediaPlayer->stop();
    m_imageViewer->clear();
    dropVideoBinding();
    emit imageEditAvailabilityChanged(false);
    m_currentMediaPath.clear();
    m_currentMediaCreatedAt.clear();
    m_currentMediaItem = CommonExamListMediaItem();
    m_compareViewer->setLayoutMode(mode);
    m_compareViewer->setMediaItems(items);
    if (!key.isEmpty())
        m_compareViewer->selectCellByItemId(key, false);
    m_stack->setCurrentWidget(m_comparePage);
    // activeVideoViewer and activeImageViewer look at the current view, so they find the cell only
    // after the page switch above.
    const CommonExamListMediaItem active = m_compareViewer->activeMediaItem();
    if (active.isVideo)
        bindVideoSource(activeVideoViewer());
    else
        bindImageEditSource(activeImageViewer());
    emit compareActiveMediaChanged(active);
}

// Moves the bindings to the newly chosen cell. Only one kind stays bound, so a video cell left
// behind no longer reports its position to the panel's listeners.
void CaptureLivePanel::onCompareCellChanged(const CommonExamListMediaItem& item)
{
    if (item.isVideo) {
        dropImageEditBinding();
        bindVideoSource(activeVideoViewer());
        emit imageEditAvailabilityChanged(false);
    } else {
        dropVideoBinding();
        bindImageEditSource(activeImageViewer());
    }
    emit compareActiveMediaChanged(item);
}

// The path and creation time are stored on any page. In the grid only the active cell is redrawn,
// while a single still goes through showImage again and so also announces the change.
void CaptureLivePanel::refreshMediaItem(const CommonExamListMediaItem& item)
{
    m_currentMediaPath = item.localPath;
    m_currentMediaCreatedAt = item.createdAt;
    ExamImageViewer* viewer = activeImageViewer();
    if (!viewer || item.localPath.isEmpty())
        return;
    if (isCompareView()) {
        viewer->showMediaItem(item);
        setDropoutGrade(item.dropoutGrade);
    } else {
        showImage(item);
    }
}

CommonExamListMediaItem CaptureLivePanel::currentCompareItem() const
{
    return m_compareViewer ? m_compareViewer->activeMediaItem() : CommonExamListMediaItem();
}

// Null on the live, video and message pages and for a cell without an image. The edit commands
// rely on this and do nothing then.
ExamImageViewer* CaptureLivePanel::activeImageViewer() const
{
    const CaptureLiveView view = currentView();
    if (view == CaptureLiveViewCompare) {
        ExamCompareCell* cell = m_compareViewer->activeCell();
        return cell && cell->hasImage() ? cell->imageViewer() : nullptr;
    }
    if (view == CaptureLiveViewImage)
        return m_imageViewer;
    return nullptr;
}

// Null for a single video as well; the playback methods take that as the sign to use
// m_mediaPlayer.
ExamVideoViewer* CaptureLivePanel::activeVideoViewer() const
{
    if (!isCompareView())
        return nullptr;
    ExamCompareCell* cell = m_compareViewer->activeCell();
    return cell && cell->hasVideo() ? cell->videoViewer() : nullptr;
}

// Drops just the connections kept in the list, so the constructor's lasting connection to
// m_imageViewer survives. Disconnecting a handle whose viewer is already gone does nothing.
void CaptureLivePanel::dropImageEditBinding()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_imageEditConnections))
        disconnect(connection);
    m_imageEditConnections.clear();
}

void CaptureLivePanel::dropVideoBinding()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_videoConnections))
        disconnect(connection);
    m_videoConnections.clear();
    m_boundVideoSource = nullptr;
}

// Availability is first reported as false, so the state of the cell left behind does not linger
// until the new viewer reports a change.
void CaptureLivePanel::bindImageEditSource(ExamImageViewer* viewer)
{
    dropImageEditBinding();
    emit imageEditAvailabilityChanged(false);
    if (viewer)
        m_imageEditConnections.append(connect(viewer, &ExamImageViewer::undoAvailabilityChanged, this,
                                              &CaptureLivePanel::imageEditAvailabilityChanged));
}

void CaptureLivePanel::bindVideoSource(ExamVideoViewer* viewer)
{
    if (!viewer) {
        dropVideoBinding();
        return;
    }
    // Binding the same viewer again returns here, which avoids double connections and a repeat of
    // the three signals below.
    if (m_boundVideoSource == viewer)
        return;
    dropVideoBinding();
    m_boundVideoSource = viewer;
    m_videoConnections.append(
        connect(viewer, &ExamVideoViewer::positionChanged, this, &CaptureLivePanel::videoPositionChanged));
    m_videoConnections.append(
        connect(viewer, &ExamVideoViewer::durationChanged, this, &CaptureLivePanel::videoDurationChanged));
    m_videoConnections.append(
        connect(viewer, &ExamVideoViewer::playingChanged, this, &CaptureLivePanel::videoPlayingChanged));
    // A connection passes on later changes only, so the current state is sent once by hand to
    // bring the controls up to date with the new cell.
    emit videoPlayingChanged(viewer->isPlaying());
    emit videoDurationChanged(viewer->duration());
    emit videoPositionChanged(viewer->progressPercent(), viewer->position());
}

void CaptureLivePanel::pauseVideo()
{
    if (ExamVideoViewer* viewer = activeVideoViewer())
        viewer->pause();
    else if (m_mediaPlayer)
        m_mediaPlayer->pause();
}

void CaptureLivePanel::playVideo()
{
    if (ExamVideoViewer* viewer = activeVideoViewer()) {
        viewer->play();
        return;
    }
    if (!m_mediaPlayer || m_stack->currentWidget() != m_mediaPlayer)
        return;
    // At position 0 this counts as a new playback: the revision goes up and listeners are told.
    // From any other position play() simply resumes and the revision stays.
    if (m_mediaPlayer->currentTime() == 0) {
        ++m_playbackRevision;
        m_mediaPlayer->replay();
        emit presentationVideoChanged(true);
    } else {
        m_mediaPlayer->play();
    }
}

void CaptureLivePanel::seekVideo(int percent)
{
    if (ExamVideoViewer* viewer = activeVideoViewer()) {
        viewer->seek(percent);
        return;
    }
    if (!m_mediaPlayer)
        return;
    // The snapshot carries this counter as seekSerial, which lets a receiver tell a jump from
    // normal progress.
    ++m_playbackRevision;
    m_mediaPlayer->seek(percent);
    emit presentationVideoChanged(true);
}

void CaptureLivePanel::setVideoVolume(int volume)
{
    if (ExamVideoViewer* viewer = activeVideoViewer()) {
        viewer->setVolume(volume);
        return;
    }
    if (m_mediaPlayer) {
        // Remembered for the next player made by createVideoPlayer. A volume set on a compare cell
        // above is not stored here.
        m_volume = volume;
        m_mediaPlayer->setVolume(volume);
    }
}

void CaptureLivePanel::undo()
{
    if (ExamImageViewer* viewer = activeImageViewer())
        viewer->undo();
}

void CaptureLivePanel::redo()
{
    if (ExamImageViewer* viewer = activeImageViewer())
        viewer->redo();
}

void CaptureLivePanel::setDrawingTool(int tool)
{
    if (ExamImageViewer* viewer = activeImageViewer())
        viewer->setDrawingTool(DrawingTool(tool));
}

void CaptureLivePanel::setPenColor(const QColor& color)
{
    if (ExamImageViewer* viewer = activeImageViewer())
        viewer->setPenColor(color);
}

// Saves the edited still into the session's images folder, or passes an empty folder when no
// session is open. An empty result means failure, which goes to the log only, while a success is
// also announced with its path.
void CaptureLivePanel::saveAnnotatedImage()
{
    ExamImageViewer* viewer = activeImageViewer();
    if (!viewer)
        return;
    const QString folder = m_sessionFolder.isEmpty() ? QString() : QDir(m_sessionFolder).filePath(QStringLiteral("images"));
    const QString path = viewer->saveEditedImage(true, folder);
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (!path.isEmpty()) {
        if (log.isInitialized())
            log.writeLog(QStringLiteral("Saved annotated image"), false);
        emit imageEditSaved(path);
    } else if (log.isInitialized()) {
        log.writeLog(QStringLiteral("Failed to save annotated image"), true);
    }
}

QString CaptureLivePanel::exportAnalysisImage(const QString& folder)
{
    ExamImageViewer* viewer = activeImageViewer();
    return viewer ? viewer->saveMeiboResultImage(folder) : QString();
}

// In the grid the grade belongs to the active cell's item, so m_currentMediaItem is left alone
// there.
void CaptureLivePanel::setDropoutGrade(int grade)
{
    if (!isCompareView())
        m_currentMediaItem.dropoutGrade = grade;
    m_gradePanel->setSelectedGrade(grade);
    m_imageViewer->setGrade(grade);
}

// The panel can appear on the image page only; asked for on another page, it is hidden instead. It
// is placed before it is shown so that it does not appear in an old position.
void CaptureLivePanel::setGradePanelVisible(bool show)
{
    if (m_stack->currentWidget() != m_imagePage || !show) {
        m_gradePanel->hide();
        return;
    }
    placeGradeCard();
    m_gradePanel->show();
    m_gradePanel->raise();
}

void CaptureLivePanel::setAnalysisBusy(bool busy)
{
    ExamImageViewer* viewer = activeImageViewer();
    // An analysis begun on the image page may end after the user went back to live. The panel's
    // own viewer then still gets the call that ends its busy state.
    if (!viewer)
        viewer = m_imageViewer;
    viewer->setAnalyzing(busy);
    m_gradePanel->setGradeSelectionEnabled(!busy);
}

void CaptureLivePanel::setGradeCardsExpanded(bool expanded)
{
    m_gradePanel->setCardsExpanded(expanded);
    if (m_gradePanel->isVisible())
        placeGradeCard();
}

// Read-only and collapsible go together: an editable panel cannot be collapsed. The change can
// alter its size, so a visible panel is placed again.
void CaptureLivePanel::setGradeReadOnly(bool readOnly)
{
    m_gradePanel->setReadOnly(readOnly);
    m_gradePanel->setCollapsible(readOnly);
    if (m_gradePanel->isVisible())
        placeGradeCard();
}

void CaptureLivePanel::setGradeSaveAllowed(bool allowed)
{
    m_gradePanel->setSaveAllowed(allowed);
}

void CaptureLivePanel::setGradeStatusText(const QString& text)
{
    m_gradePanel->setStatusText(text);
}

void CaptureLivePanel::setCompareSyncViews(bool on)
{
    if (m_compareViewer)
        m_compareViewer->setSyncViews(on);
}

// Works on the panel's own image viewer, not on compare cells. For a capture kind that is not a
// meibo one the overlay is turned off and percent, grade and confidence are ignored.
void CaptureLivePanel::setAnalysisOverlay(const QString& captureKind, int percent, int grade, bool lowConfidence)
{
    m_imageViewer->setCaptureKind(captureKind);
    if (isMeiboCaptureKind(captureKind)) {
        m_imageViewer->setAnalysisResult(percent, grade, lowConfidence);
        m_imageViewer->setOverlayEnabled(true);
    } else {
        m_imageViewer->setOverlayEnabled(false);
    }
}

// Places the grade panel at the lower left of the image page. A page of 540 by 420 leaves 516 by
// 396 inside the margins. When there is no room the geometry stays as it was.
void CaptureLivePanel::placeGradeCard()
{
    if (!m_gradePanel || !m_imagePage)
        return;
    const int pageWidth = m_imagePage->width();
    const int pageHeight = m_imagePage->height();
    const int availableWidth = pageWidth > 2 * kGradeMargin ? pageWidth - 2 * kGradeMargin : 0;
    const int availableHeight = pageHeight >= 2 * kGradeMargin + 1 ? pageHeight - 2 * kGradeMargin : 0;
    const QSize hint = m_gradePanel->sizeHint();
    // Collapsed, the panel keeps its own width where it fits and takes its top from
    // collapsedPanelTop. Expanded, it spans the full available width.
    if (m_gradePanel->isCollapsed()) {
        const int width = qMin(hint.width(), availableWidth);
        const int height = qMin(hint.height(), availableHeight);
        if (width > 0 && height > 0)
            m_gradePanel->setGeometry(kGradeMargin, EyelidGradePanel::collapsedPanelTop(pageHeight, kGradeMargin),
                                      width, height);
        return;
    }
    if (availableWidth <= 0)
        return;
    // The available height caps even the panel's minimum. With a wanted height of 150 on a page
    // 420 high, the top is 420 - (150 + 12) = 258.
    const int height = qMin(qMax(hint.height(), m_gradePanel->minimumHeight()), availableHeight);
    if (height > 0)
        m_gradePanel->setGeometry(kGradeMargin, pageHeight - (height + kGradeMargin), availableWidth, height);
}

// Sizes every page, not just the current one: a stacked widget lays out only the page on screen,
// and placeGradeCard needs the image page's size before that page is shown.
void CaptureLivePanel::layoutPages()
{
    const QRect rect = m_stack->rect();
    // The casts give the list a single element type. The null test covers pages that do not exist
    // yet.
    for (QWidget* page : {static_cast<QWidget*>(m_livePlayer), static_cast<QWidget*>(m_mediaPlayer), m_imagePage,
                          m_comparePage, static_cast<QWidget*>(m_message)}) {
        if (page)
            page->setGeometry(rect);
    }
    placeGradeCard();
    m_decoration->refresh();
    if (m_gradePanel->isVisible())
        m_gradePanel->raise();
}

void CaptureLivePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

// Loads the current still again each time the panel is shown on the image page.
void CaptureLivePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stack->currentWidget() == m_imagePage && !m_currentMediaPath.isEmpty())
        m_imageViewer->showImageFile(resolveCaptureMediaPath(m_currentMediaPath), m_currentMediaCreatedAt);
}

// Describes the page on screen for the presentation: the grid, one still, one video, or an idle
// reason when there is no capture to show.
PresentationSnapshot CaptureLivePanel::presentationSnapshot() const
{
    PresentationSnapshot snapshot;
    snapshot.source = 2;
    const CaptureLiveView view = currentView();
    if (view == CaptureLiveViewCompare) {
        fillComparePresentation(snapshot, m_compareViewer->presentation());
        // Set again because the fill call above received the whole snapshot and may have written
        // its own source.
        snapshot.source = 2;
        return snapshot;
    }
    if (view == CaptureLiveViewImage || view == CaptureLiveViewVideo) {
        PresentationItem item = toPresentationItem(m_imageViewer->presentationState());
        if (view == CaptureLiveViewVideo) {
            // Drops what was read from the image viewer, so no state of an earlier still reaches
            // the video item.
            item = PresentationItem();
            item.isVideo = true;
            item.mediaPath = m_currentMediaPath;
            item.state = quint32(m_videoState);
            item.revision = quint64(qMax<qint64>(m_playerGeneration, 1));
            // An unknown duration becomes 0, which also holds the position at 0. Otherwise the
            // position is kept in range: with a duration of 20, a reading of 23 is sent as 20.
            const qint64 duration = m_mediaPlayer && m_mediaPlayer->duration() > 0 ? m_mediaPlayer->duration() : 0;
            const qint64 position = m_mediaPlayer ? qBound<qint64>(0, m_mediaPlayer->currentTime(), duration) : 0;
            item.duration = duration;
            item.position = position;
            item.playbackClock = presentationMonotonicMs();
            item.seekSerial = m_playbackRevision;
            // The order decides: a playing video reports 2 even at its end, and one paused exactly
            // at the end reports 3 and not 1.
            if (m_mediaPlayer && m_mediaPlayer->isPlaying())
                item.playbackState = 2;
            else if (duration > 0 && position >= duration)
                item.playbackState = 3;
            else if (m_mediaPlayer && m_mediaPlayer->state() == media::MediaPlayer::PausedState)
                item.playbackState = 1;
            else
                item.playbackState = 0;
        }
        const CommonExamListMediaItem media = m_currentMediaItem;
        // An item without an id is known by its path. If both are empty, no item is added and the
        // kind keeps its default.
        const QString key = media.itemId.isEmpty() ? media.localPath : media.itemId;
        const bool imported = media.sourceType.trimmed().compare(QLatin1String("imported"), Qt::CaseInsensitive) == 0;
        // An imported picture carries no side or eyelid. The eyelid is also left empty for videos,
        // for kinds that are not meibo and for the Corbelle device.
        item.eye = imported ? QString() : media.oculus;
        const bool corbelle = media.device.trimmed().compare(QLatin1String("Corbelle"), Qt::CaseInsensitive) == 0;
        item.eyelid = (!imported && !media.isVideo && isMeiboCaptureKind(media.captureKind) && !corbelle)
                          ? media.eyelid
                          : QString();
        item.gradePanelVisible = view == CaptureLiveViewImage && media.isMeiboResult && m_gradePanel->isVisible()
                                 && m_gradePanel->cardsExpanded();
        item.grade = media.dropoutGrade;
        if (!key.isEmpty()) {
            item.key = key;
            snapshot.kind = view == CaptureLiveViewVideo ? 2 : 1;
            snapshot.items = {item};
            snapshot.focusKey = key;
        }
        return snapshot;
    }
    snapshot.idleReason = view == CaptureLiveViewLive ? 3 : 0;
    return snapshot;
}
