#pragma once

#include "database/entities/CaptureEntity.h"
#include "modules/clinic/ClinicWorkspaceHooks.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>

class CaptureCoordinator;
class CapturePageWidget;
class CaptureStore;
class ClinicCompareController;
class ClinicFloatingPreviewHost;
class ClinicMediaToolHost;
class ClinicNavPresenter;
class ClinicPatientHeaderController;
class ClinicRouteGuard;
class ClinicVoiceBridge;
class ExamCoordinator;
class ExamMediaSession;
class ExamPageWidget;
class ExamStore;
class PatientScreenModuleHost;
class QWidget;
struct ClinicViewUi;

// What the patient screen is told by the workspace. The producer of the
// snapshots implements it; the view only reports its own state changes.
class ClinicPresentationControl : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setWorkspaceActive(bool active) = 0;
    virtual void handleWorkspaceDeactivated() = 0;
    virtual void setViewShown(bool shown) = 0;
    virtual void handleViewHidden() = 0;
    virtual void handlePageChanged() = 0;
    virtual void requestSync() = 0;
    virtual void handleEducationPresentationChanged(quint64 requestId, bool active, const QImage& image) = 0;
    virtual void setSyncEnabled(bool enabled) = 0;
    virtual bool isSyncEnabled() const = 0;

signals:
    void syncEnabledChanged(bool enabled);
};

// The workspace popups as far as the view drives them.
class ClinicPopupControl : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void closeAllPopups() = 0;
    virtual void syncExamnationList() = 0;
    // The text conclusion closes as the examiner closes it; `then` runs with
    // true once its typing is committed or its question answered, with false
    // where nothing was decided (see ExamDescription::closeAsExaminer).
    virtual void closeDescriptionAsExaminer(std::function<void(bool settled)> then)
    {
        if (then)
            then(true);
    }
};

// The capture made without a patient: its save choice (new patient,
// existing patient or discard) and its start.
class ClinicQuickCaptureControl : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void showSaveChoice() = 0;
    virtual void startQuickCapture() = 0;
    virtual void resumeQuickCapture(const QList<CaptureEntity>& captures) = 0;
};

// One side (capture page or exam page) of the workspace's bindings, with
// the gland-analysis result it may hold unsaved.
class ClinicPageBinder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setActive(bool active) = 0;
    virtual bool hasUnsavedAnalysis() const = 0;
    // Drops the shown, unsaved analysis result.
    virtual void discardAnalysis() = 0;
    // Saves the shown analysis result; done receives the outcome.
    virtual void saveAnalysis(std::function<void(bool ok)> done) = 0;
    // The capture page went back to its live picture.
    virtual void onReturnedToLive() {}
    // Ends a recording still running and hands its video to its session.
    virtual void finishRecording() {}
};

// The objects the workspace assembly hands to the clinic view. Every one may
// be null: the view then works without it. All are Qt children of the view
// (or of its widgets).
struct ClinicWorkspaceParts
{
    QPointer<ClinicRouteGuard> routeGuard;
    QPointer<CapturePageWidget> capturePage;
    QPointer<CaptureStore> captureStore;
    QPointer<ClinicMediaToolHost> mediaToolHost;
    QPointer<CaptureCoordinator> captureCoordinator;
    QPointer<ClinicVoiceBridge> voiceBridge;
    QPointer<ClinicPageBinder> captureUiBinder;
    QPointer<ExamPageWidget> examPage;
    QPointer<ExamStore> examStore;
    QPointer<ExamCoordinator> examCoordinator;
    QPointer<ExamMediaSession> mediaSession;
    QPointer<ClinicPageBinder> examUiBinder;
    QPointer<ClinicNavPresenter> navPresenter;
    QPointer<ClinicFloatingPreviewHost> floatingPreviewHost;
    QPointer<QObject> sessionBridge;
    QPointer<ClinicPopupControl> popupOrchestrator;
    QPointer<ClinicPatientHeaderController> patientHeader;
    QPointer<ClinicQuickCaptureControl> quickCaptureFlow;
    QPointer<ClinicCompareController> compareController;
    QPointer<ClinicPresentationControl> presentationCoordinator;
    // The widgets holding each page's media strip (its CommonExamList), over
    // which the header actions are aligned.
    QPointer<QWidget> captureStripHost;
    QPointer<QWidget> examStripHost;
    // The server id of a local exam (0 when unknown), for opening an exam
    // named by its server id.
    std::function<qint64(const QString& localExamId)> remoteExamIdFor;
    // Run by the view's destructor before its widgets go.
    std::function<void()> teardown;
};

// Builds the workspace for a view in place of ClinicView::assembleWorkspace:
// a seam for tests that drive the view over stand-ins of its parts.
using ClinicWorkspaceFactory =
    std::function<ClinicWorkspaceParts(ClinicViewUi& ui, QWidget* view, const ClinicWorkspaceHooks& hooks)>;

// The server id of a local exam from the sync registry, 0 when unknown.
qint64 remoteExamIdOf(const QString& localExamId);

// Sets the factory used by every ClinicView built afterwards; an empty one
// restores the full assembly.
void setClinicWorkspaceFactory(ClinicWorkspaceFactory factory);
// The factory set for tests, or an empty one.
ClinicWorkspaceFactory clinicWorkspaceFactory();
