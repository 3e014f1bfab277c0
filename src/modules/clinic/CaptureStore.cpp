/*
 * Holds the state of one capture session in memory and tells listeners about changes by signal.
 * Session changes replace the fields first and emit afterwards, so a listener does not see a
 * mixture of two sessions. The open capture is a copy kept beside the pending list, which is why
 * removing or updating a list entry also has to adjust it and the page mode. The flags for stills,
 * recordings and failed stores feed hasUnsavedContent(), which the save dialog polls on each
 * evaluation.
 */
#include "modules/clinic/CaptureStore.h"

#include <QFileInfo>

// Only the part after the last dot counts: "scan.MP4" is a video, "scan.mp4.png" an image, and a
// path without a suffix also an image.
int workspaceModeFor(const CaptureEntity& capture)
{
    const QString suffix = QFileInfo(capture.filePath()).suffix().toLower();
    const bool video = suffix == QLatin1String("mp4") || suffix == QLatin1String("mov");
    return video ? CaptureWorkspaceMode::Video : CaptureWorkspaceMode::Image;
}

CaptureStore::CaptureStore(QObject* parent)
    : QObject(parent)
{
}

CaptureStore::~CaptureStore() = default;

// The pending description is not looked at, and without countRunningRecording a running recording
// is left out, though its later handover still counts.
bool CaptureStore::hasUnsavedContent(bool countRunningRecording) const
{
    if (m_persistFailed || m_stillCaptureInFlight || (countRunningRecording && m_recordingActive)
        || m_recordingSaveInProgress)
        return true;
    // An exam id marks a capture as stored, so a list in which every entry has one holds nothing
    // unsaved.
    for (const CaptureEntity& capture : m_pendingCaptures) {
        if (capture.examId().isEmpty())
            return true;
    }
    return false;
}

QString CaptureStore::findPendingMeiboResultId(const QString& captureId) const
{
    if (captureId.isEmpty())
        return QString();
    // New captures are put at the front of the list, so the first match is the newest result.
    for (const CaptureEntity& capture : m_pendingCaptures) {
        if (capture.isMeiboResult() && capture.parentCaptureId() == captureId)
            return capture.id();
    }
    return QString();
}

int CaptureStore::modeForCurrent() const
{
    return m_currentCapture.id().isEmpty() ? CaptureWorkspaceMode::Live : workspaceModeFor(m_currentCapture);
}

// Emits nothing; callers follow it with emitAll() once every field is set. The launch fields and
// the session id are left to them.
void CaptureStore::resetSession()
{
    m_persistFailed = false;
    m_stillCaptureInFlight = false;
    m_recordingSaveInProgress = false;
    m_recordingActive = false;
    leaveSaveInProgress = false;
    m_pendingCaptures.clear();
    m_pendingDescription.clear();
    m_currentCapture = CaptureEntity();
    m_workspaceMode = CaptureWorkspaceMode::Live;
    m_captureState = CaptureState();
}

// Emits every signal regardless of what changed, so listeners must cope with values equal to the
// old ones.
void CaptureStore::emitAll()
{
    emit launchContextChanged();
    emit pendingCapturesChanged();
    emit pendingDescriptionChanged();
    emit currentCaptureChanged();
    emit workspaceModeChanged();
    emit captureStateChanged();
}

void CaptureStore::startSession(const CaptureLaunchContext& context, const QString& sessionId)
{
    m_launchKind = context.kind;
    m_launchPatient = context.patient;
    m_targetExam = context.exam;
    m_sessionId = sessionId;
    resetSession();
    emitAll();
}

void CaptureStore::clearLaunchContext()
{
    m_launchKind = CaptureLaunchKind::QuickCapture;
    m_sessionId.clear();
    m_launchPatient = PatientEntity();
    m_targetExam = ExamEntity();
    resetSession();
    emitAll();
}

// Compares ids only: an exam with the same id but other content neither replaces the held copy nor
// emits.
void CaptureStore::setTargetExam(const ExamEntity& exam)
{
    if (exam.id() == m_targetExam.id())
        return;
    m_targetExam = exam;
    emit launchContextChanged();
}

void CaptureStore::setTargetExamDiagnosis(const QString& text)
{
    if (!m_targetExam.id().isEmpty())
        m_targetExam.setDiagnosis(text);
}

void CaptureStore::addPendingCapture(const CaptureEntity& capture)
{
    m_pendingCaptures.prepend(capture);
    emit pendingCapturesChanged();
}

// With C, B, A pending and C open, removing C opens B; removing the last entry leads back to the
// live picture. The list is changed first, so that the fallback cannot pick the removed capture.
// The open capture is checked even if the list held no such id.
void CaptureStore::removePendingCapture(const QString& id)
{
    for (qsizetype i = 0; i < m_pendingCaptures.size(); ++i) {
        if (m_pendingCaptures.at(i).id() == id) {
            m_pendingCaptures.removeAt(i);
            break;
        }
    }
    // An empty id never names the open capture (an empty current id means
    // none is open).
    if (!id.isEmpty() && m_currentCapture.id() == id) {
        m_currentCapture = m_pendingCaptures.isEmpty() ? CaptureEntity() : m_pendingCaptures.first();
        m_workspaceMode = modeForCurrent();
        emit currentCaptureChanged();
        emit workspaceModeChanged();
    }
    emit pendingCapturesChanged();
}

// Replaces the entry in place, so its position in the newest-first order stays. An unknown id is
// ignored rather than added.
void CaptureStore::updatePendingCapture(const CaptureEntity& capture)
{
    if (capture.id().isEmpty())
        return;
    qsizetype found = -1;
    for (qsizetype i = 0; i < m_pendingCaptures.size(); ++i) {
        if (m_pendingCaptures.at(i).id() == capture.id()) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return;
    m_pendingCaptures[found] = capture;
    // The open capture is a separate copy and would otherwise keep the old data. Its mode is
    // derived again because the file path may have changed from an image to a video.
    if (m_currentCapture.id() == capture.id()) {
        m_currentCapture = capture;
        m_workspaceMode = modeForCurrent();
        emit currentCaptureChanged();
        emit workspaceModeChanged();
    }
    emit pendingCapturesChanged();
}

// Does not require the capture to be in the pending list. An empty id is refused;
// clearCurrentCapture() is the way back to the live picture.
void CaptureStore::setCurrentCapture(const CaptureEntity& capture)
{
    if (capture.id().isEmpty())
        return;
    const int mode = workspaceModeFor(capture);
    const bool sameCapture = m_currentCapture.id() == capture.id();
    const bool sameMode = m_workspaceMode == mode;
    m_currentCapture = capture;
    m_workspaceMode = mode;
    emit currentCaptureChanged();
    // Going from one image to another emits this too, although the mode stays Image; only setting
    // the same capture in the same mode again leaves it out.
    if (!(sameCapture && sameMode))
        emit workspaceModeChanged();
}

// Does nothing without a session or when the live picture already shows, so repeated calls emit no
// signals.
void CaptureStore::clearCurrentCapture()
{
    if (m_sessionId.isEmpty())
        return;
    if (m_currentCapture.id().isEmpty() && m_workspaceMode == CaptureWorkspaceMode::Live)
        return;
    m_currentCapture = CaptureEntity();
    m_workspaceMode = CaptureWorkspaceMode::Live;
    emit currentCaptureChanged();
    emit workspaceModeChanged();
}

void CaptureStore::setPendingDescription(const QString& text)
{
    if (text == m_pendingDescription)
        return;
    m_pendingDescription = text;
    emit pendingDescriptionChanged();
}

// Emits even when the state equals the old one, unlike the flag setters below.
void CaptureStore::setCaptureState(const CaptureState& state)
{
    m_captureState = state;
    emit captureStateChanged();
}

// Emits no signal. The save dialog can therefore clear and restore the flag during its evaluation
// without triggering its own onCaptureStateChanged().
void CaptureStore::setPersistFailed(bool failed)
{
    m_persistFailed = failed;
}

// Emits on a real change only. The save dialog listens to this signal, so the end of a still
// capture makes it evaluate again.
void CaptureStore::setStillCaptureInFlight(bool inFlight)
{
    if (inFlight == m_stillCaptureInFlight)
        return;
    m_stillCaptureInFlight = inFlight;
    emit captureStateChanged();
}

void CaptureStore::setRecordingSaveInProgress(bool inProgress)
{
    if (inProgress == m_recordingSaveInProgress)
        return;
    m_recordingSaveInProgress = inProgress;
    emit captureStateChanged();
}

void CaptureStore::setRecordingActive(bool active)
{
    if (active == m_recordingActive)
        return;
    m_recordingActive = active;
    emit captureStateChanged();
}
