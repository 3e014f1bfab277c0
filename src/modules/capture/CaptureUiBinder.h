#pragma once

#include "app/UiBinderBase.h"
#include "database/entities/CaptureEntity.h"
#include "exam_views/CommonExamListRecords.h"

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

class CaptureCoordinator;
class CaptureLightCoordinator;
class CaptureMeiboAnalysisBridge;
class CaptureOculusCoordinator;
class CapturePageWidget;
class CaptureStore;
class ClinicMediaToolHost;
class ExamStore;
class QTimer;

// What the TBUT button of the tool bar shows for a capture.
struct TbutButtonState
{
    bool isVideo = false;
    bool hasTbut = false;
    qint64 createdAtMs = 0;
    qint64 tbut = 0;
    bool enabled = false;
};

// "mp4" or "mov" in any case.
bool hasVideoSuffix(const QString& path);
TbutButtonState tbutButtonState(const QString& id, const QString& filePath, const QString& oculus, qint64 tbut,
                                const QString& tbutCreatedAt, bool playing, bool compareSync);

// Connects the capture page and the media tool bar to the capture store and
// coordinator: starts and ends the page's session with the store's, hands the
// page the session's captures, shows the store's current capture with the
// tool bar in step, turns tool bar actions into page and coordinator calls,
// and records TBUT measurements; drives the grade panel from the gland
// analysis bridge and saves a graded analysis as a result capture.
// Store-driven refreshes are coalesced over 16 ms. Nothing is owned; the
// exam store, the device coordinators and the bridge may be null. GUI
// thread only.
class CaptureUiBinder : public UiBinderBase
{
    Q_OBJECT
public:
    static constexpr int syncIntervalMs = 16;

    CaptureUiBinder(CapturePageWidget* page, ClinicMediaToolHost* toolHost, CaptureStore* store, ExamStore* examStore,
                    CaptureCoordinator* coordinator, CaptureLightCoordinator* lightCoordinator,
                    CaptureOculusCoordinator* oculusCoordinator, CaptureMeiboAnalysisBridge* meiboBridge,
                    QObject* parent = nullptr);
    ~CaptureUiBinder() override;

    void bind() override;
    void unbind() override;
    void setCaptureActive(bool active);
    bool isCaptureActive() const { return m_captureActive; }
    // Ends a running recording now and hands its video to the session it
    // was recorded in (the capture coordinator stores it); nothing when no
    // recording runs.
    void finishRecording();

    QList<CaptureEntity> sessionCaptures() const;
    CaptureEntity effectiveCapture() const;
    CaptureEntity activeCapture() const { return m_activeCapture; }
    QString stillImageMode() const;

    // The shown capture has an analysis that can be saved.
    bool hasUnsavedMeiboAnalysis() const;
    // Saves the shown analysis as a result capture; done gets the outcome.
    void saveMeiboAnalysis(std::function<void(bool)> done = {});
    // Where analysis images are exported before the result capture copies
    // them into its session; a folder of the program's own.
    static QString analysisExportFolder();
    // Asks once per visible session to bind a connected camera or light
    // that this PC has not bound.
    void promptDeviceBinding();
    // Re-opens the live stream when a session runs and the camera has an
    // address.
    void refreshLiveConnection();
    // Clears the shown meibography capture's grade and analyses it again.
    void rescaleMeiboAnalysis();
    // Opens a capture of the session's list; nothing for an unknown id.
    void openSessionCapture(const QString& captureId);

    void syncLaunchContext();
    void syncSessionMediaList();
    void syncCurrentCapture();
    void flushPendingSyncs();

    // How many coalesced refresh passes have run.
    int flushCount() const { return m_flushCount; }

private:
    void schedule(bool* flag);
    void onStillRequested(const QString& oculus, const QString& eyelid);
    void onIlluminationModeSettled(bool held);
    void dropStillAwaitingLight();
    void onRecordRequested(bool start, const QString& oculus, const QString& eyelid);
    // notStored: the camera gave its picture, but this PC's disk did not
    // take the file; otherwise the camera gave none.
    void tellRecordingFailed(bool notStored);
    void tellStillFailed(bool notStored);
    void tellRecordingCutOff();
    // A notice box, once the step that calls for it has returned.
    void tellLater(const QString& title, const QString& text);
    void onDeleteRequested(const QStringList& ids);
    void onOpenCapture(const QString& captureId);
    void onGradePanelToggled(bool checked);
    void onMeiboAnalysisCompleted(const QString& captureId, int percent);
    void showLowQualityNotice(const QString& captureId);
    void onTbutRecorded(qint64 startMs, qint64 durationMs);
    void onCompareActiveMediaChanged(const CommonExamListMediaItem& item);
    void onCompareModeExited(const CommonExamListMediaItem& item);
    void syncImageCaptureUi(const CaptureEntity& capture, bool changed);
    void syncAnalysisUi(const CaptureEntity& capture);
    void onMeiboAnalysisSaved(bool success, const CaptureEntity& capture, const std::function<void(bool)>& done);
    void syncMediaLabels(const QString& oculus, const QString& eyelid);
    void refreshLiveLabels();
    void applyCaptureSidesToToolHost(const CaptureEntity& capture);
    void relabelActiveCapture();
    void updateTbutAvailability(bool playing);
    void syncTbutUi(bool playing);
    void setSessionHeader();

    QPointer<CapturePageWidget> m_page;
    QPointer<ClinicMediaToolHost> m_toolHost;
    QPointer<CaptureStore> m_store;
    QPointer<ExamStore> m_examStore;
    QPointer<CaptureCoordinator> m_coordinator;
    QPointer<CaptureLightCoordinator> m_lightCoordinator;
    QPointer<CaptureOculusCoordinator> m_oculusCoordinator;
    QPointer<CaptureMeiboAnalysisBridge> m_meiboBridge;
    CaptureEntity m_activeCapture;
    int m_lastWorkspaceMode = 0;
    bool m_videoPlaying = false;
    QDateTime m_recordingStartedAt;
    bool m_compareMode = false;
    bool m_compareSync = false;
    bool m_captureActive = true;
    QString m_pendingStillImageMode;
    // A still asked for while the camera did not yet hold the chosen light.
    bool m_stillAwaitsLight = false;
    QString m_awaitingOculus;
    QString m_awaitingEyelid;
    QTimer* m_syncTimer = nullptr;
    bool m_launchContextDirty = false;
    bool m_mediaListDirty = false;
    bool m_currentCaptureDirty = false;
    bool m_bindingPrompted = false;
    // Set while the binder itself moves the eye and eyelid selectors to the
    // capture shown: those moves are no relabelling by the examiner.
    bool m_applyingSides = false;
    int m_flushCount = 0;
    QList<QMetaObject::Connection> m_connections;
};
