/*
 * Mirrors what the examiner sees to the patient screen, as snapshots handed to a host port.
 * Signals and window events from the exam page, capture page and compare mode do not present
 * anything themselves; they start one shared timer, whose timeout builds and sends the current
 * snapshot. Leaving a context goes the other way: the screen is blanked at once and the pending
 * timer is stopped. Hold flags keep a half-loaded item from being sent, and a fresh source id
 * separates what is sent after a change of context from what came before. Nothing is followed
 * until bindSources has run.
 */
#include "modules/clinic/ClinicPresentationCoordinator.h"

#include "app/ports/PatientScreenHostPort.h"
#include "app/utils/UserLogManager.h"
#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareViewer.h"
#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamMediaSession.h"
#include "exam_views/ExamMediaViewer.h"
#include "exam_views/ExamPageWidget.h"
#include "exam_views/ExamVideoViewer.h"
#include "imaging/EyelidGradePanel.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/clinic/ClinicCompareController.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ExamStore.h"
#include "modules/patient_screen/PresentationSnapshot.h"

#include <QCryptographicHash>
#include <QEvent>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <atomic>

namespace {

// One counter for the whole process supplies source ids, content generations and sequence numbers,
// so a later value is larger than an earlier one even across coordinators.
std::atomic<quint64> presentationCounter{0};

void writeUserLog(const QString& operation)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(operation, false);
}

// The epoch and scene of 1 are placeholders: both places that present a snapshot overwrite them
// first.
PresentationSnapshot emptySnapshot()
{
    PresentationSnapshot snapshot;
    snapshot.epoch = 1;
    snapshot.scene = 1;
    return snapshot;
}

QString newSalt()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

}  // namespace

quint64 ClinicPresentationCoordinator::nextPresentationValue()
{
    // fetch_add returns the old value, so the first call gives 1 and 0 is not handed out at the
    // start.
    return presentationCounter.fetch_add(1) + 1;
}

// The view is the parent, if that is a widget. With any other parent m_view is null, no window is
// watched and the minimised state is taken as false.
ClinicPresentationCoordinator::ClinicPresentationCoordinator(const ClinicPresentationDependencies& deps,
                                                             QObject* parent)
    : QObject(parent)
    , m_examStore(deps.examStore)
    , m_examMediaSession(deps.examMediaSession)
    , m_examPage(deps.examPage)
    , m_capturePage(deps.capturePage)
    , m_compareController(deps.compareController)
    , m_routeGuard(deps.routeGuard)
    , m_patientScreen(deps.patientScreen)
    , m_syncTimer(new QTimer(this))
    , m_view(qobject_cast<QWidget*>(parent))
    , m_sourceId(nextPresentationValue())
    , m_contentGeneration(nextPresentationValue())
    , m_requestSequence(nextPresentationValue())
    , m_keySalt(newSalt())
{
    m_syncTimer->setSingleShot(true);
    connect(m_syncTimer, &QTimer::timeout, this, &ClinicPresentationCoordinator::syncPresentation);
}

ClinicPresentationCoordinator::~ClinicPresentationCoordinator()
{
    unbindSources();
}

// Gives null when the capture page is gone or is not a CapturePageWidget, so callers have to test
// the result.
CaptureLivePanel* ClinicPresentationCoordinator::livePanel() const
{
    auto* page = qobject_cast<CapturePageWidget*>(m_capturePage.data());
    return page ? page->livePanel() : nullptr;
}

// Without a route guard the exam page counts as the current one.
int ClinicPresentationCoordinator::currentPage() const
{
    return m_routeGuard ? int(m_routeGuard->currentPage()) : int(ClinicExamPage);
}

// Connects the sources and records each connection and event filter, so that unbindSources can
// undo them. A second call while bound does nothing, which prevents doubled connections.
void ClinicPresentationCoordinator::bindSources()
{
    if (m_bound)
        return;
    m_bound = true;
    auto filter = [this](QObject* object) {
        if (!object)
            return;
        object->installEventFilter(this);
        m_filtered << object;
    };
    if (m_view) {
        filter(m_view);
        // Minimising changes the state of the top-level window, so that is watched too, unless the
        // view is itself the window.
        m_window = m_view->window();
        if (m_window != m_view)
            filter(m_window);
    }
    if (m_examStore) {
        m_connections << connect(m_examStore, &ExamStore::currentPatientIdChanged, this,
                                 &ClinicPresentationCoordinator::onPatientChanged);
        m_connections << connect(m_examStore, &ExamStore::currentMediaItemChanged, this, [this] {
            // A newly selected item is held until the media session reports its presentation.
            // Until then the patient screen keeps what it has, rather than showing the new item's
            // data with the old picture. Compare mode shows other content, so the selection is
            // ignored there.
            if (currentPage() == ClinicExamPage && !(m_compareController && m_compareController->isActive())) {
                m_examHold = true;
                scheduleNow();
            }
        });
    }
    if (m_examMediaSession)
        m_connections << connect(m_examMediaSession, &ExamMediaSession::presentationChanged, this, [this] {
            m_examHold = false;
            scheduleNow();
        });
    // The exam page's viewer and the capture page's live panel show media
    // the same way: their image viewers, grade panels and compare viewers
    // are followed alike.
    const auto followViewers = [this, &filter](ExamImageViewer* image, EyelidGradePanel* panel,
                                               ExamCompareViewer* compare) {
        // Pan, zoom and drawing arrive in bursts and are limited to one sync in 33 ms, about 30 a
        // second; a finished load goes out at once.
        if (image) {
            m_connections << connect(image, &ExamImageViewer::presentationChanged, this, [this] { scheduleWithin(33); });
            m_connections << connect(image, &ExamImageViewer::viewPositionChanged, this, [this] { scheduleWithin(33); });
            m_connections << connect(image, &ExamImageViewer::zoomTransformChanged, this, [this] { scheduleWithin(33); });
            m_connections << connect(image, &ExamImageViewer::imageLoadFinished, this, [this] { scheduleNow(); });
        }
        if (panel) {
            m_connections << connect(panel, &EyelidGradePanel::cardsExpandedChanged, this, [this] { scheduleNow(); });
            filter(panel);
        }
        if (compare) {
            m_connections << connect(compare, &ExamCompareViewer::presentationChanged, this,
                                     [this](bool immediate) { immediate ? scheduleNow() : scheduleWithin(33); });
            // Video changes that are not immediate may wait up to 100 ms, about ten syncs a
            // second.
            m_connections << connect(compare, &ExamCompareViewer::presentationVideoChanged, this,
                                     [this](bool immediate) { immediate ? scheduleNow() : scheduleWithin(100); });
            m_connections << connect(compare, &ExamCompareViewer::cellsRebuilt, this, [this] { scheduleNow(); });
            m_connections << connect(compare, &ExamCompareViewer::currentCellChanged, this, [this] { scheduleNow(); });
            m_connections << connect(compare, &ExamCompareViewer::previewMetadataChanged, this, [this] { scheduleNow(); });
            m_connections << connect(compare, &ExamCompareViewer::imageTransformChanged, this,
                                     [this] { scheduleWithin(33); });
            m_connections << connect(compare, &ExamCompareViewer::imageAnnotationsChanged, this,
                                     [this] { scheduleWithin(33); });
        }
    };
    ExamMediaViewer* viewer = m_examPage ? m_examPage->mediaViewer() : nullptr;
    if (viewer) {
        followViewers(viewer->imageViewer(), viewer->gradePanel(), viewer->compareViewer());
        if (ExamVideoViewer* video = viewer->videoViewer())
            m_connections << connect(video, &ExamVideoViewer::presentationChanged, this,
                                     [this](bool immediate) { immediate ? scheduleNow() : scheduleWithin(100); });
    }
    if (CaptureLivePanel* live = livePanel()) {
        followViewers(live->imageViewer(), live->gradePanel(), live->compareViewer());
        // The new preview has arrived, which ends the hold set by a context or patient change.
        m_connections << connect(live, &CaptureLivePanel::previewPresentationChanged, this, [this] {
            m_captureHold = false;
            scheduleNow();
        });
        m_connections << connect(live, &CaptureLivePanel::presentationVideoChanged, this,
                                 [this](bool immediate) { immediate ? scheduleNow() : scheduleWithin(100); });
        // A new capture context: blank the screen and keep it so until the
        // panel has its new preview.
        m_connections << connect(live, &CaptureLivePanel::presentationContextChanged, this, [this] {
            m_captureHold = true;
            m_sourceId = nextPresentationValue();
            clearPatientScreen(2);
        });
    }
    if (m_compareController) {
        // Compare mode does not wait for the media session, so a hold left by an earlier selection
        // would otherwise keep it off the screen.
        m_connections << connect(m_compareController, &ClinicCompareController::compareModeEntered, this, [this] {
            m_examHold = false;
            scheduleNow();
        });
        m_connections << connect(m_compareController, &ClinicCompareController::compareModeExited, this,
                                 [this] { scheduleNow(); });
        m_connections << connect(m_compareController, &ClinicCompareController::compareSyncChanged, this,
                                 [this] { scheduleNow(); });
    }
}

// Afterwards bindSources may be called again. Stopping the timer drops a sync that was already
// scheduled.
void ClinicPresentationCoordinator::unbindSources()
{
    if (!m_bound)
        return;
    m_sourceId = nextPresentationValue();
    m_syncTimer->stop();
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // Watched objects may have been destroyed since binding, hence the weak pointers and the test.
    for (const QPointer<QObject>& object : std::as_const(m_filtered))
        if (object)
            object->removeEventFilter(this);
    m_filtered.clear();
    m_bound = false;
}

// A timeout of 0 runs once control returns to the event loop, so several changes made in one
// handler end in a single sync. A longer wait is cut short, and a sync already due is left alone.
void ClinicPresentationCoordinator::scheduleNow()
{
    if (!m_syncTimer->isActive() || m_syncTimer->remainingTime() > 0)
        m_syncTimer->start(0);
}

// The earlier deadline wins, so a steady stream of signals cannot push the sync away. With 20 ms
// left a call for 33 changes nothing; with 80 ms left the timer restarts at 33.
void ClinicPresentationCoordinator::scheduleWithin(int ms)
{
    if (!m_syncTimer->isActive() || m_syncTimer->remainingTime() > ms)
        m_syncTimer->start(ms);
}

// The filter only observes: the event goes on to its receiver. A grade panel shown or hidden
// matters because buildSnapshot reads its visibility.
bool ClinicPresentationCoordinator::eventFilter(QObject* watched, QEvent* event)
{
    if (qobject_cast<EyelidGradePanel*>(watched)) {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            scheduleNow();
    } else if (event->type() == QEvent::WindowStateChange && (watched == m_view || watched == m_window)) {
        // Blanking does not wait for the timer; restoring the window schedules a normal sync.
        if (isMinimised())
            clearPatientScreen(1);
        else
            scheduleNow();
    }
    return QObject::eventFilter(watched, event);
}

// Nothing of the previous patient may stay on the screen: both pages are held, sync is switched
// off and the education image is dropped.
void ClinicPresentationCoordinator::onPatientChanged()
{
    m_examHold = true;
    m_captureHold = true;
    setSyncEnabled(false);
    // Education requests up to the last one seen are now refused. If that was 40, a late active
    // call for 40 is dropped and 41 is accepted.
    m_educationFloor = m_educationRequestId;
    m_educationActive = false;
    m_educationImage = QImage();
    m_sourceId = nextPresentationValue();
    // With a new salt, the same item gets a key unrelated to its earlier one.
    m_keySalt = newSalt();
    // setSyncEnabled does nothing when sync was already off, so the screen is cleared here in any
    // case, now under the new source id.
    clearPatientScreen(2);
}

// Setting the present value again writes no log, sends nothing and emits nothing. Switching on
// waits for the timer, switching off blanks at once, and the signal comes last.
void ClinicPresentationCoordinator::setSyncEnabled(bool enabled)
{
    if (enabled == m_syncEnabled)
        return;
    m_syncEnabled = enabled;
    writeUserLog(enabled ? QStringLiteral("Started patient screen sync") : QStringLiteral("Stopped patient screen sync"));
    if (enabled)
        scheduleNow();
    else
        clearPatientScreen(5);
    emit syncEnabledChanged(enabled);
}

// Leaving the workspace switches sync off, and coming back does not switch it on again; that takes
// a new setSyncEnabled(true).
void ClinicPresentationCoordinator::setWorkspaceActive(bool active)
{
    m_workspaceActive = active;
    if (active) {
        scheduleNow();
        return;
    }
    setSyncEnabled(false);
    m_sourceId = nextPresentationValue();
    // Sent after the clear with status 5 that switching off may have caused, so 1 is the status
    // that remains.
    clearPatientScreen(1);
}

void ClinicPresentationCoordinator::handleWorkspaceDeactivated()
{
    setWorkspaceActive(false);
}

// Works like setWorkspaceActive but with a flag of its own; isPresentable needs both to be true.
void ClinicPresentationCoordinator::setViewShown(bool shown)
{
    m_viewShown = shown;
    if (shown) {
        scheduleNow();
        return;
    }
    setSyncEnabled(false);
    m_sourceId = nextPresentationValue();
    clearPatientScreen(1);
}

void ClinicPresentationCoordinator::handleViewHidden()
{
    setViewShown(false);
}

// Sync stays on across pages. The clear has to come first, because it stops the timer that
// scheduleNow starts.
void ClinicPresentationCoordinator::handlePageChanged()
{
    m_sourceId = nextPresentationValue();
    clearPatientScreen(2);
    scheduleNow();
}

void ClinicPresentationCoordinator::requestSync()
{
    scheduleNow();
}

// Takes calls that may arrive late or out of order. Request ids rise, and a call with a lower id
// than the last accepted one is ignored.
void ClinicPresentationCoordinator::handleEducationPresentationChanged(quint64 requestId, bool active,
                                                                       const QImage& image)
{
    if (requestId < m_educationRequestId)
        return;
    // Ending a request raises the floor to its id, so it cannot be revived: after 7 is ended, a
    // late active call for 7 is refused, while 8 passes.
    if (!active)
        m_educationFloor = requestId;
    else if (m_educationFloor >= requestId)
        return;
    const quint64 previous = m_educationRequestId;
    m_educationRequestId = requestId;
    m_educationActive = active;
    m_educationImage = image;
    // Each accepted call gets a new value, so a changed image under the same request id still has
    // a new revision.
    m_educationGeneration = nextPresentationValue();
    if (active && image.isNull())
        clearPatientScreen(4);
    // A new request or the end of one switches sync off, so the examiner has to start it again. An
    // update of the running request, say 8 without an image and then 8 with one, leaves sync as it
    // is.
    if (requestId != previous || !active)
        setSyncEnabled(false);
    scheduleNow();
}

// Sends an empty snapshot immediately, without the canPresent test that syncPresentation makes. A
// pending sync is cancelled so that it cannot overwrite the blank screen; callers that want new
// content must schedule after this.
void ClinicPresentationCoordinator::clearPatientScreen(int status)
{
    m_syncTimer->stop();
    // With no signature left, the next sync gets a new scene value even if its content is the same
    // as before.
    m_lastSignature.clear();
    if (!m_patientScreen)
        return;
    PresentationSnapshot snapshot = emptySnapshot();
    snapshot.generation = m_patientScreen->presentationGeneration();
    snapshot.epoch = m_sourceId;
    m_contentGeneration = nextPresentationValue();
    snapshot.scene = m_contentGeneration;
    m_requestSequence = nextPresentationValue();
    snapshot.sequence = m_requestSequence;
    snapshot.idleReason = quint32(status);
    m_patientScreen->present(snapshot);
}

bool ClinicPresentationCoordinator::isMinimised() const
{
    const QWidget* window = m_view ? m_view->window() : nullptr;
    return window && window->isMinimized();
}

// Every condition must hold. With a route guard, only the exam and capture pages may be shown.
bool ClinicPresentationCoordinator::isPresentable() const
{
    if (!m_workspaceActive || !m_viewShown || !m_syncEnabled || isMinimised())
        return false;
    if (m_routeGuard) {
        const int page = currentPage();
        return page == ClinicExamPage || page == ClinicCapturePage;
    }
    return true;
}

void ClinicPresentationCoordinator::syncPresentation()
{
    if (!m_patientScreen || !m_patientScreen->canPresent())
        return;
    // A hold suppresses only exam or capture media. An idle snapshot or education content still
    // goes out while an item is held.
    if (isPresentable() && !m_educationActive) {
        const bool held = currentPage() == ClinicCapturePage ? m_captureHold : m_examHold;
        if (held)
            return;
    }
    PresentationSnapshot snapshot = buildSnapshot();
    // The signature covers source, kind, layout and each item's key and revision. While it stays
    // equal, the scene value is kept and only the sequence number rises, so a change outside these
    // parts counts as an update of the same scene.
    QString signature = QStringLiteral("%1:%2:%3").arg(snapshot.source).arg(snapshot.kind).arg(snapshot.compareLayout);
    for (PresentationItem& item : snapshot.items) {
        // The patient screen never sees a path or an id: a key stable only
        // for this patient, source and run.
        const QByteArray material = (m_keySalt + QString::number(m_sourceId) + item.key).toUtf8();
        const QString key = QString::fromLatin1(QCryptographicHash::hash(material, QCryptographicHash::Sha256).toHex());
        // The focus has to be compared with the raw key, so this comes before item.key is
        // replaced.
        if (item.key == snapshot.focusKey)
            snapshot.focusKey = key;
        item.key = key;
        signature += QStringLiteral(":%1:%2").arg(key).arg(item.revision);
    }
    if (signature != m_lastSignature) {
        m_lastSignature = signature;
        m_contentGeneration = nextPresentationValue();
    }
    snapshot.generation = m_patientScreen->presentationGeneration();
    snapshot.epoch = m_sourceId;
    snapshot.scene = m_contentGeneration;
    m_requestSequence = nextPresentationValue();
    snapshot.sequence = m_requestSequence;
    m_patientScreen->present(snapshot);
}

// The tests run from the strongest reason to show nothing down to the page's content. An empty
// snapshot without a reason of its own means that the page has nothing ready.
PresentationSnapshot ClinicPresentationCoordinator::buildSnapshot() const
{
    PresentationSnapshot snapshot = emptySnapshot();
    // isPresentable is also false when sync is off, so this test must come first for reason 5 to
    // be reported instead of 1.
    if (!m_syncEnabled) {
        snapshot.idleReason = 5;
        return snapshot;
    }
    if (!isPresentable()) {
        snapshot.idleReason = 1;
        return snapshot;
    }
    // Education content takes precedence over both pages, and over their holds.
    if (m_educationActive) {
        snapshot.source = 3;
        if (m_educationImage.isNull()) {
            snapshot.idleReason = 4;
        } else {
            snapshot.kind = 4;
            snapshot.educationId = m_educationRequestId;
            snapshot.educationRevision = m_educationGeneration;
            snapshot.educationImage = m_educationImage;
        }
        return snapshot;
    }
    if (currentPage() == ClinicCapturePage) {
        CaptureLivePanel* live = livePanel();
        if (m_captureHold || !live)
            return snapshot;
        // The panel fills the whole snapshot; syncPresentation then replaces its keys, epoch,
        // scene and sequence like those of any other.
        return live->presentationSnapshot();
    }
    if (m_examHold || !m_examMediaSession || !m_examPage)
        return snapshot;
    ExamMediaViewer* viewer = m_examPage->mediaViewer();
    // In compare mode the compare viewer supplies the items, and the session's current item is not
    // looked at.
    if (m_compareController && m_compareController->isActive()) {
        if (viewer && viewer->compareViewer()) {
            fillComparePresentation(snapshot, viewer->compareViewer()->presentation());
            snapshot.source = 1;
        }
        return snapshot;
    }
    const CommonExamListMediaItem item = m_examMediaSession->currentItem();
    if ((item.itemId.isEmpty() && item.localPath.isEmpty()) || !viewer)
        return snapshot;
    PresentationItem presented;
    if (item.isVideo && viewer->videoViewer())
        presented = toPresentationItem(viewer->videoViewer()->presentationState());
    else if (viewer->imageViewer())
        presented = toPresentationItem(viewer->imageViewer()->presentationState());
    // A path can serve as the key here, since syncPresentation hashes it before anything is sent.
    presented.key = item.itemId.isEmpty() ? item.localPath : item.itemId;
    // Imported media go out without eye and eyelid.
    const bool imported = item.sourceType == QLatin1String("imported");
    presented.eye = imported ? QString() : item.oculus;
    // The eyelid is given only for meibo still images, and not for the one device named here,
    // whose name is matched without regard to case or surrounding blanks.
    const bool eyelidShown = !imported && !item.isVideo && item.captureKind == QLatin1String("meibo")
        && item.device.trimmed().compare(QLatin1String("Corbelle"), Qt::CaseInsensitive) != 0;
    presented.eyelid = eyelidShown ? item.eyelid : QString();
    EyelidGradePanel* panel = viewer->gradePanel();
    // isVisible is also false when a parent of the panel is hidden, so the flag follows what the
    // examiner really sees. The grade itself is filled in regardless of the flag.
    presented.gradePanelVisible = !item.isVideo && item.isMeiboResult && panel && panel->isVisible()
        && panel->cardsExpanded();
    presented.grade = item.dropoutGrade;
    snapshot.source = 1;
    snapshot.kind = item.isVideo ? 2 : 1;
    snapshot.focusKey = presented.key;
    snapshot.items = {presented};
    return snapshot;
}
