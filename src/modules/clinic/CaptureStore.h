#pragma once

#include "database/entities/CaptureEntity.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/PatientEntity.h"

#include <QList>
#include <QObject>
#include <QString>

// How a capture session was started (held as an int).
struct CaptureLaunchKind
{
    enum Value : int {
    // Without patient: the captures wait until they are saved to a patient.
    QuickCapture = 0,
    // A new exam was made for the patient when the session started.
    PatientNewExam = 1,
    // The captures go into an exam the user chose.
    ExistingExam = 2,
    // The patient is known; the exam is made with the first stored capture.
    PatientLiveStream = 3,
    };
};

// What the capture page shows (held as an int): the live picture, an open
// image capture or an open video capture.
struct CaptureWorkspaceMode
{
    enum Value : int { Live = 0, Image = 1, Video = 2 };
};

// Busy (0 or 1) while a session start or a quick-capture save runs; the last
// failure text for the UI, empty otherwise.
struct CaptureState
{
    quint8 busy = 0;
    QString message;

    bool operator==(const CaptureState& other) const = default;
};

struct CaptureLaunchContext
{
    int kind = CaptureLaunchKind::QuickCapture;
    PatientEntity patient;
    ExamEntity exam;
};

// Video (mp4 or mov, any case) or Image for any other suffix.
int workspaceModeFor(const CaptureEntity& capture);

// The observable state of one workspace's capture session: how and for
// whom it was started, its pending captures (newest first; those with an
// exam id mirror items already stored), the pending description, the open
// capture, the page mode and a short state for the UI. Every change is
// announced; no persistence here. GUI thread only.
class CaptureStore : public QObject
{
    Q_OBJECT
public:
    explicit CaptureStore(QObject* parent = nullptr);
    ~CaptureStore() override;

    int launchKind() const { return m_launchKind; }
    QString sessionId() const { return m_sessionId; }
    PatientEntity launchPatient() const { return m_launchPatient; }
    ExamEntity targetExam() const { return m_targetExam; }
    QList<CaptureEntity> pendingCaptures() const { return m_pendingCaptures; }
    QString pendingDescription() const { return m_pendingDescription; }
    CaptureEntity currentCapture() const { return m_currentCapture; }
    int workspaceMode() const { return m_workspaceMode; }
    CaptureState captureState() const { return m_captureState; }
    bool persistFailed() const { return m_persistFailed; }
    bool stillCaptureInFlight() const { return m_stillCaptureInFlight; }
    // A recorded video is being handed to the session (between the end of
    // the recording and its capture record).
    bool recordingSaveInProgress() const { return m_recordingSaveInProgress; }
    // A recording runs on the capture page: its video is not yet a capture
    // of the session.
    bool recordingActive() const { return m_recordingActive; }

    // Unsaved: a failed store, a still under way, a recording running (when
    // counted) or being handed over, or a capture not yet in an exam.
    bool hasUnsavedContent(bool countRunningRecording = true) const;
    // The newest pending result capture of that parent, or empty.
    QString findPendingMeiboResultId(const QString& captureId) const;

    void startSession(const CaptureLaunchContext& context, const QString& sessionId);
    void clearLaunchContext();
    void setTargetExam(const ExamEntity& exam);
    // The session's description stored as the target exam's conclusion; no
    // signal (the exam itself stays the same).
    void setTargetExamDiagnosis(const QString& text);
    void addPendingCapture(const CaptureEntity& capture);
    void removePendingCapture(const QString& id);
    void updatePendingCapture(const CaptureEntity& capture);
    void setCurrentCapture(const CaptureEntity& capture);
    void clearCurrentCapture();
    void setPendingDescription(const QString& text);
    void setCaptureState(const CaptureState& state);
    void setPersistFailed(bool failed);
    void setStillCaptureInFlight(bool inFlight);
    // Emits captureStateChanged when the value changes.
    void setRecordingSaveInProgress(bool inProgress);
    // Set by the capture binder while its recorder runs; emits
    // captureStateChanged when the value changes.
    void setRecordingActive(bool active);

    // Set by the workspace's save-progress dialog while it saves before
    // leaving the capture page; no signal.
    bool leaveSaveInProgress = false;

signals:
    void launchContextChanged();
    void pendingCapturesChanged();
    void pendingDescriptionChanged();
    void currentCaptureChanged();
    void workspaceModeChanged();
    void captureStateChanged();

private:
    void resetSession();
    void emitAll();
    int modeForCurrent() const;

    int m_launchKind = CaptureLaunchKind::QuickCapture;
    QString m_sessionId;
    PatientEntity m_launchPatient;
    ExamEntity m_targetExam;
    bool m_persistFailed = false;
    bool m_stillCaptureInFlight = false;
    bool m_recordingSaveInProgress = false;
    bool m_recordingActive = false;
    QList<CaptureEntity> m_pendingCaptures;
    QString m_pendingDescription;
    CaptureEntity m_currentCapture;
    int m_workspaceMode = CaptureWorkspaceMode::Live;
    CaptureState m_captureState;
};
