#pragma once

#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class CaptureCoordinator;
class CaptureStore;
class ExamAudioDescription;
class ExamCoordinator;
class ExamDescription;
class ExamStore;
class MicphoneRecoder;

// Joins the capture session to the exam side of one clinic workspace. The
// description and audio panels serve both sides: what the examiner does
// there goes to the capture session while its exam does not exist yet (or
// for a quick capture, which has none), else to the open exam. Captures
// stored into an exam are mirrored into the exam list and back into the
// capture store, and the capture side's requests about stored items are
// carried to the exam coordinator. Holds nothing but its connections; every
// object may be missing, and what needs a missing one is left out. GUI
// thread only.
class ClinicSessionBridge : public QObject
{
    Q_OBJECT
public:
    struct Dependencies
    {
        CaptureCoordinator* captureCoordinator = nullptr;
        CaptureStore* captureStore = nullptr;
        ExamCoordinator* examCoordinator = nullptr;
        ExamStore* examStore = nullptr;
        ExamDescription* descriptionPanel = nullptr;
        ExamAudioDescription* audioPanel = nullptr;
    };

    explicit ClinicSessionBridge(const Dependencies& dependencies, QObject* parent = nullptr);
    ~ClinicSessionBridge() override;

    // What a text conclusion typed now belongs to, as the description panel
    // carries it from its fill to its commit: the capture session (a capture
    // without patient, or a patient's live session before its exam exists)
    // or the current exam; empty with neither.
    static QString descriptionTarget(const CaptureStore* captureStore, const ExamStore* examStore);

    // Connects once; again only after unbind.
    void bind();
    void unbind();
    bool isBound() const { return m_bound; }

signals:
    void examListSyncRequested();
    void examDescriptionSyncRequested();
    void examAudiosSyncRequested();
    void launchContextChangedForUi();
    void captureSavedToExam(const PatientEntity& patient, const ExamEntity& exam);
    void captureDiscarded();
    void quickCaptureSaveChoiceRequested();

private:
    bool isQuickCapture() const;
    bool isExamPending() const;
    void routeDescription(const QString& text, const QString& target);
    void routeRecording(MicphoneRecoder* recorder, const QString& filePath);
    void routeAudioDeletion(const QString& id);
    void onTargetExamReady(const ExamEntity& exam);
    void onCaptureItemPersisted(const ExamItemEntity& item);
    void onSessionDescriptionPersist(const QString& examId, const QString& text);
    void onSessionAudioPersist(const QString& filePath);
    void onTbutUpdate(const QString& id, qint64 tbut, const QString& tbutCreatedAt);
    void onMetadataUpdate(const QString& id, const QString& oculus, const QString& eyelid);
    void onExamMediaDelete(const QString& id);
    void onLaunchContextChanged();

    QPointer<CaptureCoordinator> m_captureCoordinator;
    QPointer<CaptureStore> m_captureStore;
    QPointer<ExamCoordinator> m_examCoordinator;
    QPointer<ExamStore> m_examStore;
    QPointer<ExamDescription> m_descriptionPanel;
    QPointer<ExamAudioDescription> m_audioPanel;
    QList<QMetaObject::Connection> m_connections;
    bool m_bound = false;
};
