#pragma once

#include "app/FeatureCoordinatorBase.h"
#include "database/entities/CaptureEntity.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"
#include "imaging/MeiboAnalysisBridges.h"
#include "imaging/MeiboResultImageFiles.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>

class CaptureStore;
class CaptureUseCases;

// The capture session controller of one clinic workspace: starts sessions,
// adds what the capture page produced, stores captures into the session's
// exam (gland-analysis stills once their analysis ran, while the analysis
// library is present), opens, closes and deletes captures, and ends a quick
// capture by saving it to a patient or discarding it. All session state is
// in the store; every record change goes through the use cases. Changes to
// items already in the exam go to the exam module by signals. GUI thread
// only. A gland-analysis still that waited for its grade goes on through
// CaptureAnalysisPersistence.
class CaptureCoordinator : public FeatureCoordinatorBase, public CaptureAnalysisPersistence
{
    Q_OBJECT
public:
    using Completion = std::function<void(bool success)>;
    using RecordingSink = std::function<void(const QString& filePath)>;

    CaptureCoordinator(CaptureStore* store, CaptureUseCases* useCases, QObject* parent = nullptr);
    ~CaptureCoordinator() override;

    // Where the gland-analysis library is looked for (the program's folder
    // unless set).
    void setAnalysisLibraryFolder(const QString& folder);
    bool isAnalysisLibraryPresent() const;
    bool isQuickCaptureSession() const;
    // A capture without patient whose session was saved to a patient (or
    // discarded) outside this coordinator: nothing shown is left to save.
    bool isQuickCaptureClosedInStore() const;

signals:
    void captureSavedToExam(const PatientEntity& patient, const ExamEntity& exam);
    void captureDiscarded();
    void quickCaptureSaveChoiceRequested();
    void captureItemPersisted(const ExamItemEntity& item);
    void targetExamReady(const ExamEntity& exam);
    void sessionDescriptionPersistRequested(const QString& examId, const QString& text);
    void sessionAudioPersistRequested(const QString& filePath);
    void examItemTbutUpdateRequested(const QString& captureId, qint64 tbut, const QString& tbutCreatedAt);
    void examItemMetadataUpdateRequested(const QString& captureId, const QString& oculus, const QString& eyelid);
    void examMediaDeleteRequested(const QString& captureId);

public slots:
    void startQuickCapture();
    // A quick capture the program left unsaved when it ended, open again
    // with its captures (oldest first), to be saved or discarded.
    void resumeQuickCapture(const QList<CaptureEntity>& captures);
    void startPatientLiveStream(const PatientEntity& patient);
    void startPatientNewExam(const PatientEntity& patient);
    void startExistingExamCapture(const PatientEntity& patient, const ExamEntity& exam);
    void addCapturedImage(const QString& path);
    void addCapturedImage(const QString& path, const QString& oculus, const QString& eyelid);
    void addCapturedImage(const QString& path, const QString& oculus, const QString& eyelid, const QString& kind);
    void addCapturedMeiboResultImage(const MeiboResultImageFiles& files, const QString& oculus,
                                     const QString& eyelid, const QString& kind, const QString& parentCaptureId,
                                     int estimatedDropoutPercent, int dropoutGrade, Completion completion);
    void addCapturedMeiboResultImage(const MeiboResultImageFiles& files, const QString& oculus,
                                     const QString& eyelid, const QString& kind, const QString& parentCaptureId,
                                     int estimatedDropoutPercent, int dropoutGrade);
    void addRecordedVideo(const QString& path, const QString& oculus, const QString& eyelid);
    // A recording started in the session: its patient is noted beside the
    // session's files.
    void noteRecordingStarted();
    void addCapturedAudio(const QString& path);
    // An annotated copy of a still: stored like a still, but not taken by
    // a device (the user log does not call it a capture).
    // A copy the examiner drew on: stored with the given eye side and eyelid
    // and dated with its source's capture time, never as a meibography still
    // (which would offer it to the gland analysis).
    void addAnnotatedImage(const QString& path, const QString& oculus, const QString& eyelid,
                           const QString& sourceCreatedAt);
    RecordingSink createAudioRecordingSink();
    void persistSessionDescription(const QString& text);
    void persistSessionAudio(const QString& filePath);
    void recordTbutForCurrentCapture(qint64 tbut, const QString& tbutCreatedAt);
    void recordTbutForCapture(const QString& captureId, qint64 tbut, const QString& tbutCreatedAt);
    void updateCaptureMetadata(const QString& captureId, const QString& oculus, const QString& eyelid);
    void continueCapturePersist(const CaptureEntity& capture) override;
    void openCapture(const QString& captureId);
    void openCapture(const CaptureEntity& capture);
    void returnToLivePreview();
    bool flushDeferredMeiboPersists();
    void deleteCaptures(const QStringList& captureIds);
    void setSessionDescription(const QString& text);
    void removeCapturedAudio(const QString& captureId);
    void saveQuickCaptureToExistingPatient(const PatientEntity& patient);
    void saveQuickCaptureToNewPatient(const PatientEntity& patient);
    void discardQuickCapture();
    void discardCurrentCaptureSession();

private:
    struct NewCapture
    {
        QString path;
        QString oculus;
        QString eyelid;
        QString kind;
        bool isMeiboResult = false;
        QString parentCaptureId;
        int dropoutGrade = -1;
        int estimatedDropoutPercent = -1;
        int resultRenderVersion = 0;
        bool annotatedCopy = false;
        // Empty: the time of saving.
        QString createdAt;
    };
    using ExamDone = std::function<void(bool ok, const ExamEntity& exam)>;
    static NewCapture stillRequest(const QString& path, const QString& oculus, const QString& eyelid,
                                   const QString& kind);

    bool sessionActive() const;
    bool sessionHasContent() const;
    void beginSession(int kind, const PatientEntity& patient, const ExamEntity& exam);
    void addSessionCapture(const NewCapture& request, Completion completion);
    void afterCaptureSaved(const CaptureEntity& capture, Completion completion);
    void resolveTargetExam(ExamDone done);
    void persistCaptureToExam(const CaptureEntity& capture, const QString& examId, Completion done);
    void persistDeferredMeiboCapture(const CaptureEntity& capture);
    bool isUnsavedPendingCapture(const QString& id) const;
    bool findCapture(const QString& id, CaptureEntity* found) const;
    // The pending results made from the capture, and theirs, in turn.
    QStringList derivedPendingCaptureIds(const QString& captureId) const;
    void updateTbut(const CaptureEntity& capture, qint64 tbut, const QString& tbutCreatedAt);
    void saveQuickCaptureSession(const PatientEntity& patient, const QString& sessionId);
    void showError(const QString& message);
    QString copyResultImage(const QString& source, const QString& oculus, const QString& eyelid) const;

    QPointer<CaptureStore> m_store;
    QPointer<CaptureUseCases> m_useCases;
    QString m_analysisLibraryFolder;
    // Annotated copies stored in this session and not yet in the exam.
    QSet<QString> m_annotatedCopyIds;
};

// The device a capture was made with: its own, else the store's target
// exam's, else "Nimbrel".
QString captureDeviceLabel(const CaptureEntity& capture, const CaptureStore* store);
// User operation log lines of a capture stored into the exam or failed. A
// stored analysis result or spoken note is no capture and gets no line.
void logCapturePersisted(const CaptureEntity& capture, const CaptureStore* store);
void logCapturePersistFailure(const CaptureEntity& capture);
