#pragma once

#include "database/entities/CaptureEntity.h"
#include "database/entities/PatientEntity.h"
#include "modules/clinic/ClinicWorkspaceParts.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class CaptureSaveProgressDialog;
class ClinicEditableLabel;
class EducationCoordinator;
class EducationFloatingPreviewHost;
class PatientScreenModuleHost;
class QHBoxLayout;
class QJsonDocument;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class UiJankWatchdog;

// The widgets of the clinic view, built by ClinicView::setupUi.
struct ClinicViewUi
{
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* patientInfoWidget = nullptr;
    QStackedWidget* patientInfoStack = nullptr;
    QWidget* assignedPatientPage = nullptr;
    QWidget* nameWidget = nullptr;
    ClinicEditableLabel* labelName = nullptr;
    QLabel* ageTitle = nullptr;
    QLabel* labelAge = nullptr;
    QLabel* genderTitle = nullptr;
    QLabel* labelGender = nullptr;
    QLabel* idTitle = nullptr;
    QLabel* labelId = nullptr;
    QWidget* patientActionsWidget = nullptr;
    QWidget* educationActionSlot = nullptr;
    QWidget* patientScreenActionSlot = nullptr;
    QWidget* editActionSlot = nullptr;
    QWidget* shareActionSlot = nullptr;
    QPushButton* btnEducation = nullptr;
    QPushButton* btnPatientScreen = nullptr;
    QPushButton* btnEditPatient = nullptr;
    QPushButton* btnShared = nullptr;
    QWidget* unassignedPatientPage = nullptr;
    QPushButton* btnQuickSaveExisting = nullptr;
    QPushButton* btnQuickSaveNew = nullptr;
    QPushButton* btnQuickDiscard = nullptr;
    QWidget* clinicContentRow = nullptr;
    QWidget* nav = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QPushButton* btnNavRefresh = nullptr;
    QPushButton* btnNavNimbrel = nullptr;
    QPushButton* btnNavAddExam = nullptr;
    QPushButton* btnNavExamList = nullptr;
    QPushButton* btnNavTextDiagnosis = nullptr;
    QPushButton* btnNavVoiceDiagnosis = nullptr;
    QPushButton* btnNavTbut = nullptr;
    QPushButton* btnNavPrint = nullptr;
    QPushButton* btnNavFavorite = nullptr;
    QStackedWidget* contentStackedWidget = nullptr;
    QWidget* bottomWidget = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* educationHintLabel = nullptr;

    QList<QPushButton*> navButtons() const;
};

// The clinic workspace page of the main window: the page on which the
// examiner works on one patient. It decides which page shows, whether the
// workspace is active, when the navigation column is brought up to date, and
// guards every way out of the capture page so that capture content is stored
// (or deliberately discarded) first. The workspace objects come from the
// workspace factory and are children of the view. GUI thread only.
class ClinicView : public QWidget
{
    Q_OBJECT
public:
    using Continuation = std::function<void()>;

    explicit ClinicView(QWidget* parent = nullptr);
    ~ClinicView() override;

    // The composition root of the workspace: creates and wires the capture
    // and exam modules and the workspace controllers over the view's form,
    // all as children of the view, and returns what the view keeps.
    static ClinicWorkspaceParts assembleWorkspace(ClinicViewUi& ui, QWidget* view, const ClinicWorkspaceHooks& hooks);

    void switchToPage(ClinicPage page);
    void activateWorkspace();
    void deactivateWorkspace();
    void scheduleWorkspaceSync();
    void startQuickCapture();
    void resumeQuickCapture(const QList<CaptureEntity>& captures);
    bool isWorkspaceActive() const { return workspaceActive; }

    void openPatient(const PatientEntity& patient, const QString& localExamId, qint64 remoteExamId);
    void openExam(const QString& localExamId, qint64 remoteExamId, const QString& localPatientId,
                  qint64 remotePatientId);

    // Leaving the capture page (true: go on now; false: the step waits for
    // the save or the quick-capture choice, or was refused).
    bool requestNavigation(ClinicNavigationRequest kind, Continuation continuation);
    void confirmLeaveCapture(Continuation continuation);
    // Waits until the session's content is stored, then continues; with
    // endsRecording false a running recording goes on and is not waited for.
    void waitForCaptureSave(Continuation continuation, bool endsRecording = true);
    void resumePendingNavigation();
    void confirmLeave(Continuation continuation);
    // Before the main module goes home, signs out or exits: the action runs
    // only once analysis and capture content are safe; a running recording
    // is finished and handed to its session first.
    void requestLeave(Continuation action);
    // Before a question whether to sign out or exit: as requestLeave, but a
    // running recording keeps running, as the examiner may still say no,
    // and the text conclusion closes as the examiner closes it (its own
    // question answered first); the question's yes goes through
    // requestLeave.
    void requestLeaveBeforeQuestion(Continuation ask);
    bool hasUnsavedWork() const;
    // A recording still running on the capture page ends now and its video
    // goes to the session it was recorded in (its exam, or the pending
    // captures of a capture without patient). Every way out of a session
    // comes here first; the program's quit as well.
    void finishRecording();
    // The popups close as the workspace closes them: the text conclusion's
    // typing is committed without a question (both texts kept where another
    // workstation's came meanwhile), while the patient and the cache are
    // still there. Every leave comes here first; a take-over and the
    // program's quit as well.
    void closePopups();

    void createExamForDevice(const QString& device);
    void startCaptureForExam(const ExamEntity& exam);
    bool returnToLivePreview();
    void openNimbrelCapture();
    void handlePreviewOpenFailed();

    void updatePatientScreenButton();
    // 0 no display, 1 available and sync off, 2 syncing.
    int patientScreenButtonState() const { return patientScreenState; }

    void alignHeaderActions();
    void updateNavSpacing();

    const ClinicViewUi& form() const { return *ui; }
    const ClinicWorkspaceParts& workspaceParts() const { return parts; }
    const ClinicWorkspaceHooks& workspaceHooks() const { return hooks; }
    EducationCoordinator* education() const;
    CaptureSaveProgressDialog* saveDialog() const;
    bool isLeaveBlocked() const { return leaveBlocked; }
    bool hasPendingNavigation() const { return static_cast<bool>(pendingNavigation); }

signals:
    // The navigation column was brought up to date.
    void workspaceSynced();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void buildHooks();
    ClinicPage currentPage() const;
    ClinicNavSyncInput buildNavSyncInput() const;
    void workspaceSync();
    PatientEntity headerPatient() const;
    bool saveWaitRunning() const;
    // requestNavigation with a running recording ended first (endsRecording)
    // or left running and not counted as the session's content.
    bool guardNavigation(ClinicNavigationRequest kind, Continuation continuation, bool endsRecording);
    void leave(Continuation action, bool endsRecording);
    void saveAnalysisChain(bool examUnsaved, bool captureUnsaved, std::function<void(bool)> done);
    void openPatientNow(const PatientEntity& patient, const QString& localExamId, qint64 remoteExamId,
                        quint64 generation);
    void openRequestedExam(const QString& patientId, const QString& localExamId, qint64 remoteExamId,
                           quint64 generation);
    void openExamById(const QString& localExamId, qint64 remoteExamId);
    void onPatientDetailLoaded(const QJsonDocument& document, quint64 generation, quint64 databaseGeneration,
                               qint64 remotePatientId, qint64 remoteExamId);
    void onPatientDetailFailed(int code, const QString& message);
    // The server's data were replaced (a restore or an import elsewhere) and
    // the cache rebuilt: the open patient is asked for again by its server
    // id and opened on its new local row, or closed with a notice when the
    // server no longer holds it.
    void onServerDataReplaced();
    void closeRemovedPatient();
    void onPatientScreenButtonClicked();
    void showPatientScreenSettings();
    void onEducationClicked();
    // A text conclusion for an exam that is gone was not kept: told once
    // the commit is over, over the workspace only.
    void tellDescriptionDropped();
    void onEducationPresentationActiveChanged(bool active);

    std::unique_ptr<ClinicViewUi> ui;
    ClinicWorkspaceHooks hooks;
    ClinicWorkspaceParts parts;
    QPointer<PatientScreenModuleHost> patientScreenHost;
    QPointer<EducationCoordinator> educationCoordinator;
    std::unique_ptr<EducationFloatingPreviewHost> educationPreviewHost;
    QString pendingFavoriteTitle;
    Continuation pendingNavigation;
    bool nimbrelExamPending = false;
    bool syncScheduled = false;
    QTimer syncTimer;
    UiJankWatchdog* jankWatchdog = nullptr;
    bool previewFailureHandled = false;
    bool workspaceActive = true;
    bool leaveBlocked = false;
    // The workspace's popups close because the workspace ends (the return
    // home, a sign-out, exit, a take-over): what they report is not told
    // over what comes next.
    bool closingForEnd = false;
    QPointer<CaptureSaveProgressDialog> saveProgressDialog;
    int patientScreenState = 0;
    // Each open of a patient or an exam takes a new number; a waiting exam
    // open or a late server reply of an older one does nothing.
    quint64 openGeneration = 0;
    QMetaObject::Connection examRecordsWait;
    // The server id of the patient in the header, kept across a rebuild of
    // the cache (which forgets the local rows and their ids); 0 when the
    // patient never reached the server.
    qint64 headerRemotePatientId = 0;
};
