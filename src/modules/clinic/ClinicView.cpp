/*
 * Builds the clinic workspace widget from parts supplied by a factory and routes control between
 * them. The parts call back through a set of hooks, and the view answers by switching pages,
 * opening patients and exams, starting captures and refreshing the navigation on a short timer.
 * Leaving passes checks in a fixed order: popups, unsaved analysis, then the capture session,
 * whose save may be awaited while the wanted step is kept as a continuation. Opens are numbered,
 * so late replies and old waits can be recognised as stale. Parts may be null, and the code tests
 * them before use.
 */
#include "modules/clinic/ClinicView.h"

#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "app/utils/PerfTraceScope.h"
#include "app/utils/UiJankWatchdog.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "services/PatientService.h"
#include "sync/QuorDBSyncManager.h"
#include "sync/SyncIdentityResolver.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/ExamMediaViewer.h"
#include "exam_views/ExamPageWidget.h"
#include "imaging/MeiboAnalysisBridges.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureLivePanel.h"
#include "app/DateTimeText.h"
#include "app/utils/Clock.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "services/MediaPaths.h"
#include "modules/clinic/CaptureSaveProgressDialog.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicCompareController.h"
#include "modules/clinic/ClinicEditableLabel.h"
#include "modules/clinic/ClinicFloatingPreviewHost.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicNavPresenter.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ExamStore.h"
#include "modules/education/EducationCoordinator.h"
#include "modules/education/EducationFloatingPreviewHost.h"
#include "modules/education/EducationViewerWidget.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/patient_screen/PatientScreenModuleHost.h"
#include "modules/patient_screen/PatientScreenSettingsDialog.h"

#include <QDateTime>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// The slot lives inside a function, so it is constructed on first use and a factory can be
// registered before this file's other statics exist. Setter, getter and the view's constructor
// share this one object through the returned reference.
ClinicWorkspaceFactory& factorySlot()
{
    static ClinicWorkspaceFactory factory;
    return factory;
}

} // namespace

// The sync registry knows the server id of every exam it has seen.
qint64 remoteExamIdOf(const QString& localExamId)
{
    return quordb::SyncIdentityResolver::instance().remoteIdForLocalId(QStringLiteral("exams"), localExamId);
}

namespace {

// The numbers are those worked out in updatePatientScreenButton: 2 while syncing, 1 when a display
// is available but sync is off. Any other value, 0 included, gets the plain icon.
QString patientScreenIcon(int state)
{
    switch (state) {
    case 2:
        return QStringLiteral(":/images/patientscreen/icon_patient_screen_active.png");
    case 1:
        return QStringLiteral(":/images/patientscreen/icon_patient_screen_available.png");
    default:
        return QStringLiteral(":/images/patientscreen/icon_patient_screen.png");
    }
}

// Lets the education presentation lay its viewer over the media area of the
// shown page and keep the floating previews out of its way.
class EducationPreviewAdapter : public EducationFloatingPreviewHost
{
public:
    explicit EducationPreviewAdapter(ClinicFloatingPreviewHost* host)
        : host(host)
    {
    }
    QWidget* currentMediaArea() const override { return host ? host->presentationAnchorWidget() : nullptr; }
    void setSuppressed(bool suppressed) override
    {
        if (host)
            host->setPresentationActive(suppressed);
    }

private:
    // The host belongs to the workspace parts, not to this adapter. If it is destroyed first, the
    // pointer turns null, currentMediaArea() gives null and setSuppressed() does nothing.
    QPointer<ClinicFloatingPreviewHost> host;
};

} // namespace

// The factory is read while a ClinicView is being constructed, so it has to be set before that;
// views that already exist keep the parts they were built with. Setting an empty function brings
// back the default assembleWorkspace.
void setClinicWorkspaceFactory(ClinicWorkspaceFactory factory)
{
    factorySlot() = std::move(factory);
}

ClinicWorkspaceFactory clinicWorkspaceFactory()
{
    return factorySlot();
}

QList<QPushButton*> ClinicViewUi::navButtons() const
{
    return {btnNavRefresh, btnNavNimbrel, btnNavAddExam, btnNavExamList, btnNavTextDiagnosis,
            btnNavVoiceDiagnosis, btnNavTbut, btnNavPrint, btnNavFavorite};
}

// The order of construction matters: widgets first, then hooks, then the parts that receive both,
// then the signal connections between the parts, and the first page switch last. A connection made
// before the assembly would find no part to connect to.
ClinicView::ClinicView(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<ClinicViewUi>())
{
    setupUi();
    // The education coordinator places the hint itself; the header slots are
    // placed by hand over the media strip.
    ui->horizontalLayout_3->removeWidget(ui->educationHintLabel);
    // Deleting the layout leaves its widgets in place as children of patientActionsWidget; they
    // just stop being positioned by it. With the layout still there, positions set by hand would
    // be overwritten at its next pass.
    delete ui->patientActionsWidget->layout();

    // The watchdog exists only while performance tracing is on, hence the null tests around its
    // later uses.
    if (isPerfTraceEnabled())
        jankWatchdog = new UiJankWatchdog(this);

    // Sync requests are gathered: the first one starts this 16 ms timer and those arriving before
    // it fires are absorbed. Five calls to scheduleWorkspaceSync() within 10 ms lead to one
    // workspaceSync().
    syncTimer.setSingleShot(true);
    syncTimer.setInterval(16);
    connect(&syncTimer, &QTimer::timeout, this, &ClinicView::workspaceSync);

    // The hooks are handed to the parts during assembly, so they must be filled before it. They
    // read the parts member when called, not when built, which is why they can be made while no
    // part exists yet.
    buildHooks();
    parts = factorySlot() ? factorySlot()(*ui, this, hooks) : assembleWorkspace(*ui, this, hooks);

    // Gives the new coordinator the activity the view has at this point; later changes reach it
    // from activateWorkspace() and deactivateWorkspace().
    if (parts.presentationCoordinator)
        parts.presentationCoordinator->setWorkspaceActive(workspaceActive);

    // The root hands out a port interface, while the view needs the concrete host's signals and
    // state. If another class stands behind the port, the cast gives null, and clicking the button
    // then tells the user that the patient screen is not available.
    if (ModuleRoot* root = ModuleRoot::instance())
        patientScreenHost = dynamic_cast<PatientScreenModuleHost*>(root->patientScreenHostPort());

    alignHeaderActions();
    updateNavSpacing();

    // Queued, so the handler runs from the event loop after the code that emitted the reset has
    // returned. It queries the patient table and can open a modal box, neither of which belongs
    // inside the emitter's call.
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::databaseReset, this,
            &ClinicView::onServerDataReplaced, Qt::QueuedConnection);
    // Picks up the server id of the patient in the header when that patient is synced while open.
    // onServerDataReplaced() depends on the remembered number to ask the server for the patient
    // again.
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::entitySynced, this,
            [this](const QString& entityType, const QString& localId, bool success) {
                if (success && entityType == QLatin1String("patients") && localId == headerPatient().id())
                    headerRemotePatientId =
                        quordb::SyncIdentityResolver::instance().remoteIdForLocalId(entityType, localId);
            });
    connect(ui->btnPatientScreen, &QPushButton::clicked, this, &ClinicView::onPatientScreenButtonClicked);
    if (patientScreenHost) {
        connect(patientScreenHost, &PatientScreenModuleHost::hardwareAvailabilityChanged, this,
                &ClinicView::updatePatientScreenButton);
        // When the screen stops, sync is switched off as well; otherwise the button would stay in
        // state 2, because sync takes precedence over the hardware state when the icon is chosen.
        connect(patientScreenHost, &PatientScreenModuleHost::runningChanged, this, [this](bool running) {
            if (!running && parts.presentationCoordinator)
                parts.presentationCoordinator->setSyncEnabled(false);
            updatePatientScreenButton();
        });
        if (parts.presentationCoordinator)
            connect(patientScreenHost, &PatientScreenModuleHost::presentationRequested,
                    parts.presentationCoordinator, [this]() { parts.presentationCoordinator->requestSync(); });
    }
    if (parts.presentationCoordinator)
        connect(parts.presentationCoordinator, &ClinicPresentationControl::syncEnabledChanged, this,
                &ClinicView::updatePatientScreenButton);
    updatePatientScreenButton();

    CommonExamList* examList = parts.examPage ? parts.examPage->examList() : nullptr;
    educationCoordinator = new EducationCoordinator(ui->contentStackedWidget, examList, parts.examStore, this);
    if (parts.presentationCoordinator) {
        connect(educationCoordinator, &EducationCoordinator::presentationChanged, parts.presentationCoordinator,
                [this](quint64 id, bool active, const QImage& image) {
                    parts.presentationCoordinator->handleEducationPresentationChanged(id, active, image);
                });
        connect(educationCoordinator, &EducationCoordinator::requestPatientScreenResync,
                parts.presentationCoordinator, [this]() { parts.presentationCoordinator->requestSync(); });
    }
    if (parts.floatingPreviewHost) {
        // The view owns the adapter, and the coordinator is given the bare pointer. The adapter
        // therefore has to outlive the coordinator, which fixes the order in the destructor.
        educationPreviewHost = std::make_unique<EducationPreviewAdapter>(parts.floatingPreviewHost);
        educationCoordinator->setFloatingPreviewHost(educationPreviewHost.get());
        connect(parts.floatingPreviewHost, &ClinicFloatingPreviewHost::geometryChanged, this,
                &ClinicView::alignHeaderActions, Qt::QueuedConnection);
    }
    educationCoordinator->setHintLabel(ui->educationHintLabel);
    // In a capture session the stills ticked in its strip are the deck's
    // photos, following the ticks.
    educationCoordinator->setSessionPhotoSource([this](EducationCoordinator::SessionPhotos& photos) {
        CaptureStore* capture = parts.captureStore;
        // Returning false means there is no capture session to take photos from: another page is
        // shown, no session is open, or the page has no strip. The output structure is left
        // untouched in that case.
        if (currentPage() != ClinicCapturePage || !capture || capture->sessionId().isEmpty() || !parts.capturePage
            || !parts.capturePage->mediaList())
            return false;
        // The patient is the one the session was launched for, which need not be the one the
        // header shows.
        photos.patientId = capture->launchPatient().id();
        const QDateTime examTime = parseDateTimeText(capture->targetExam().examDate());
        // The day is taken in local time: an exam stored as 23:30 UTC belongs to the following day
        // at UTC+2. An exam date that is missing or cannot be parsed gives today's date.
        photos.examDate = examTime.isValid() ? examTime.toLocalTime().date() : utils::Clock::today();
        photos.ticked.clear();
        // Items are taken by value because their path is rewritten below; the strip's own entries
        // keep their relative names.
        for (CommonExamListMediaItem item : parts.capturePage->mediaList()->checkedMediaItems()) {
            // The strip names the session's files relative to its folder.
            const QString resolved = resolveCaptureMediaPath(item.localPath);
            // A path that cannot be resolved is passed on unchanged, so the ticked item still
            // counts among the photos.
            if (!resolved.isEmpty())
                item.localPath = resolved;
            photos.ticked << item;
        }
        return true;
    });
    if (parts.capturePage)
        connect(parts.capturePage, &CapturePageWidget::selectionChanged, educationCoordinator,
                &EducationCoordinator::sessionPhotosChanged);
    connect(ui->btnEducation, &QPushButton::clicked, this, &ClinicView::onEducationClicked);
    if (parts.examCoordinator)
        connect(parts.examCoordinator, &ExamCoordinator::descriptionDropped, this, &ClinicView::tellDescriptionDropped);
    connect(educationCoordinator, &EducationCoordinator::presentationActiveChanged, this,
            &ClinicView::onEducationPresentationActiveChanged);
    // The connections below have the view as context and can still fire after the coordinator has
    // been deleted, for instance when the stores change during teardown. The guarded pointer makes
    // the call do nothing by then.
    const QPointer<EducationCoordinator> education = educationCoordinator;
    auto closeEducation = [education]() {
        if (education)
            education->closePresentation();
    };
    // A presentation belongs to the picture and patient it was opened over. Choosing another media
    // item, another patient or the compare mode closes it.
    if (parts.examStore) {
        connect(parts.examStore, &ExamStore::currentMediaItemChanged, this, closeEducation);
        connect(parts.examStore, &ExamStore::currentPatientIdChanged, this, closeEducation);
    }
    if (parts.compareController)
        connect(parts.compareController, &ClinicCompareController::compareModeEntered, this, closeEducation);

    // Going to the capture page does not trigger the check for leaving it, so this first switch
    // runs straight through: it activates the capture binder, shows the page and records it in the
    // route guard.
    switchToPage(ClinicCapturePage);
    scheduleWorkspaceSync();
}

EducationCoordinator* ClinicView::education() const
{
    return educationCoordinator;
}

// Null until waitForCaptureSave() first needs the dialog. It is kept afterwards, so a non-null
// result does not mean that a wait is running.
CaptureSaveProgressDialog* ClinicView::saveDialog() const
{
    return saveProgressDialog;
}

ClinicView::~ClinicView()
{
    // The coordinator holds the preview adapter; it goes first.
    delete educationCoordinator.data();
    // Dropped before the teardown, so that a store emptying itself there cannot set off the
    // opening of an exam that was still awaited.
    disconnect(examRecordsWait);
    if (parts.teardown)
        parts.teardown();
}

// ---------------------------------------------------------------- hooks

void ClinicView::buildHooks()
{
    // Parts may keep hooks longer than the view lives, so the lambdas hold a guarded pointer and
    // test it first. Once the view is gone, actions do nothing and queries give a neutral answer:
    // false, an empty patient, an empty id or a default sync input.
    const QPointer<ClinicView> self(this);
    hooks.requestWorkspaceSync = [self]() {
        if (self)
            self->scheduleWorkspaceSync();
    };
    hooks.switchToPage = [self](ClinicPage page) {
        if (self)
            self->switchToPage(page);
    };
    hooks.activateWorkspace = [self]() {
        if (self)
            self->activateWorkspace();
    };
    // True tells the caller that its exit has been dealt with, either by going back to the live
    // preview or by asking about unsaved analysis. False means there was no capture session on the
    // shown page and the caller should carry on.
    hooks.interceptCaptureExit = [self]() { return self && self->returnToLivePreview(); };
    // With true the caller goes ahead itself and the continuation is not used. With false it must
    // stop: the step was either stored to be resumed after the save, or dropped because a save
    // wait was already running.
    hooks.requestNavigation = [self](ClinicNavigationRequest kind, Continuation continuation) {
        return self && self->requestNavigation(kind, std::move(continuation));
    };
    // Forgets the stored step without running it, along with whatever its lambda had captured.
    hooks.clearPendingNavigation = [self]() {
        if (self)
            self->pendingNavigation = nullptr;
    };
    hooks.closePopups = [self]() {
        if (self && self->parts.popupOrchestrator)
            self->parts.popupOrchestrator->closeAllPopups();
    };
    hooks.navSyncInput = [self]() { return self ? self->buildNavSyncInput() : ClinicNavSyncInput{}; };
    hooks.startQuickCapture = [self]() {
        if (self)
            self->startQuickCapture();
    };
    hooks.handlePreviewOpenFailed = [self]() {
        if (self)
            self->handlePreviewOpenFailed();
    };
    hooks.openNimbrelCapture = [self]() {
        if (self)
            self->openNimbrelCapture();
    };
    hooks.createExamForDevice = [self](const QString& device) {
        if (self)
            self->createExamForDevice(device);
    };
    // startCaptureForExam() ignores exams of other devices, so a creator can report any new exam
    // here without checking the device first.
    hooks.openCreatedExam = [self](const ExamEntity& exam) {
        if (self)
            self->startCaptureForExam(exam);
    };
    hooks.setHeaderPatient = [self](const PatientEntity& patient) {
        if (self && self->parts.patientHeader)
            self->parts.patientHeader->setPatient(patient);
    };
    hooks.reapplyHeaderPatient = [self]() {
        if (self && self->parts.patientHeader)
            self->parts.patientHeader->setPatient(self->parts.patientHeader->currentPatient());
    };
    hooks.currentPatient = [self]() { return self ? self->headerPatient() : PatientEntity(); };
    hooks.currentPatientId = [self]() { return self ? self->headerPatient().id() : QString(); };
    hooks.returnHomeAfterQuickCapture = [self]() {
        if (!self || !self->parts.quickCaptureFlow)
            return;
        if (ModuleRoot* root = ModuleRoot::instance()) {
            if (MainHostPort* port = root->mainHostPort())
                port->goHome();
        }
    };
    hooks.askQuickCaptureSaveChoice = [self]() {
        if (self && self->parts.quickCaptureFlow)
            self->parts.quickCaptureFlow->showSaveChoice();
    };
    hooks.runPendingNavigation = [self]() {
        if (self)
            self->resumePendingNavigation();
    };
    // A favorite is made in two steps: the title is parked here, and commitPendingFavorite later
    // adds the description. A second title set before the commit replaces the first.
    hooks.setPendingFavoriteTitle = [self](const QString& title) {
        if (self)
            self->pendingFavoriteTitle = title;
    };
    hooks.commitPendingFavorite = [self](const QString& description) {
        if (!self || !self->parts.examCoordinator || self->pendingFavoriteTitle.isEmpty())
            return;
        // The title is taken out before the favorite is added, so one title gives at most one
        // favorite: a second commit, even one arriving during the call, finds an empty title and
        // returns.
        const QString title = std::exchange(self->pendingFavoriteTitle, QString());
        self->parts.examCoordinator->addCurrentExamFavorite(title, description);
    };
    hooks.isNimbrelExamPending = [self]() { return self && self->nimbrelExamPending; };
    hooks.setNimbrelExamPending = [self](bool pending) {
        if (self)
            self->nimbrelExamPending = pending;
    };
    // Lets the next preview failure be reported again, but only when the new launch context has a
    // session. A context that was merely cleared leaves the flag as it was.
    hooks.resetAfterLaunchContextChange = [self]() {
        if (self && self->parts.captureStore && !self->parts.captureStore->sessionId().isEmpty())
            self->previewFailureHandled = false;
    };
}

// ---------------------------------------------------------------- pages and sync

ClinicPage ClinicView::currentPage() const
{
    // Without a route guard the view counts as being on the capture page, the same page the
    // constructor starts with.
    return parts.routeGuard ? parts.routeGuard->currentPage() : ClinicCapturePage;
}

PatientEntity ClinicView::headerPatient() const
{
    return parts.patientHeader ? parts.patientHeader->currentPatient() : PatientEntity();
}

// Leaves the old page and shows the new one, or does neither if the capture still has to be saved.
// There is no shortcut for the page already shown: calling with the current page still closes
// presentation, compare mode and popups and sets the binders again.
void ClinicView::switchToPage(ClinicPage page)
{
    PerfTraceScope scope(QStringLiteral("ClinicView::switchToPage"));
    const QString pageName = page == ClinicCapturePage ? QStringLiteral("Capture") : QStringLiteral("Exam");
    if (jankWatchdog) {
        jankWatchdog->setContext(pageName, QStringLiteral("switchToPage"));
        jankWatchdog->setLastEvent(QStringLiteral("switchToPage"));
    }
    if (parts.routeGuard && parts.routeGuard->currentPage() == ClinicCapturePage && page != ClinicCapturePage) {
        const QPointer<ClinicView> self(this);
        // Two outcomes are possible. With nothing unsaved the session ends inside the call,
        // leaveBlocked is false and the switch goes on below. Otherwise a save wait starts and
        // leaveBlocked makes this call return; after the save the continuation calls
        // switchToPage() again, which now takes the first path.
        confirmLeaveCapture([self, page]() {
            if (self)
                self->switchToPage(page);
        });
        if (leaveBlocked)
            return;
    }
    if (educationCoordinator)
        educationCoordinator->closePresentation();
    if (parts.compareController)
        parts.compareController->exitOnMediaActivated();
    if (parts.popupOrchestrator)
        parts.popupOrchestrator->closeAllPopups();
    // The two exam page values share one page widget and one binder. The difference between them
    // is passed on to the route guard and the floating preview host below.
    if (page == ClinicExamPage || page == ClinicExamPageAlternate) {
        if (parts.captureUiBinder)
            parts.captureUiBinder->setActive(false);
        if (parts.examUiBinder)
            parts.examUiBinder->setActive(true);
        if (parts.examPage)
            ui->contentStackedWidget->setCurrentWidget(parts.examPage);
    } else if (page == ClinicCapturePage) {
        if (parts.captureUiBinder)
            parts.captureUiBinder->setActive(true);
        if (parts.examUiBinder)
            parts.examUiBinder->setActive(false);
        if (parts.capturePage)
            ui->contentStackedWidget->setCurrentWidget(parts.capturePage);
    }
    // Set after the binders and the stacked widget, so code asking for currentPage() while they
    // change still gets the page being left. The leave check at the top relies on the old value
    // too.
    if (parts.routeGuard)
        parts.routeGuard->setCurrentPage(page);
    if (parts.floatingPreviewHost)
        parts.floatingPreviewHost->setCurrentPage(page);
    scheduleWorkspaceSync();
    // Comes after the guard and the preview host have the new page, so a coordinator that looks at
    // them finds the page now shown and not the previous one.
    if (parts.presentationCoordinator)
        parts.presentationCoordinator->handlePageChanged();
}

// Can be called repeatedly: openPatient() and openExam() call it without asking whether the
// workspace is active, and an active one is left alone.
void ClinicView::activateWorkspace()
{
    PerfTraceScope scope(QStringLiteral("ClinicView::activateWorkspace"));
    if (workspaceActive)
        return;
    // Must be set before the sync is requested at the end, because scheduleWorkspaceSync() turns
    // requests down while the workspace is inactive.
    workspaceActive = true;
    if (parts.presentationCoordinator)
        parts.presentationCoordinator->setWorkspaceActive(true);
    const ClinicPage page = currentPage();
    // Just the binder of the page on show is switched on. Deactivation had switched both off
    // without changing the page, so the page held by the guard decides here.
    if (parts.captureUiBinder)
        parts.captureUiBinder->setActive(page == ClinicCapturePage);
    if (parts.examUiBinder)
        parts.examUiBinder->setActive(page == ClinicExamPage || page == ClinicExamPageAlternate);
    scheduleWorkspaceSync();
}

// Puts the workspace to rest but does not end a capture session or forget the patient; callers
// that need unsaved work dealt with go through requestLeave() first. activateWorkspace() picks up
// again on the same page.
void ClinicView::deactivateWorkspace()
{
    PerfTraceScope scope(QStringLiteral("ClinicView::deactivateWorkspace"));
    // The view's own closePopups() is used, not the orchestrator directly, so that a text
    // conclusion dropped while closing does not raise a message box over whatever comes next.
    closePopups();
    if (parts.compareController)
        parts.compareController->exitOnMediaActivated();
    if (parts.captureUiBinder)
        parts.captureUiBinder->setActive(false);
    if (parts.examUiBinder)
        parts.examUiBinder->setActive(false);
    if (parts.navPresenter)
        parts.navPresenter->cancelRefresh();
    workspaceActive = false;
    syncTimer.stop();
    // Reset together with the stopped timer. If the flag stayed true, no timeout would come to
    // clear it, and later sync requests would be refused as already scheduled.
    syncScheduled = false;
    if (parts.presentationCoordinator)
        parts.presentationCoordinator->handleWorkspaceDeactivated();
    updateGeometry();
}

// The cheap way to ask for a navigation refresh; it can be called from anywhere and as often as
// needed. Requests made while the workspace is inactive are dropped, not remembered, which is why
// activateWorkspace() makes one of its own.
void ClinicView::scheduleWorkspaceSync()
{
    if (!workspaceActive || syncScheduled)
        return;
    syncScheduled = true;
    if (jankWatchdog)
        jankWatchdog->setLastEvent(QStringLiteral("scheduleWorkspaceSync"));
    syncTimer.start();
}

void ClinicView::workspaceSync()
{
    PerfTraceScope scope(QStringLiteral("ClinicView::workspaceSync"));
    // Cleared before the work starts, so a change made while the navigation is being applied can
    // schedule another pass instead of being swallowed.
    syncScheduled = false;
    if (jankWatchdog)
        jankWatchdog->setLastEvent(QStringLiteral("workspaceSync"));
    if (parts.navPresenter) {
        parts.navPresenter->apply(buildNavSyncInput());
        emit workspaceSynced();
    }
}

// Collects a fresh snapshot from the header, the compare controller and the presenter. It is built
// anew for each use and not cached, so it reflects the state at the time the sync runs and not at
// the time it was requested.
ClinicNavSyncInput ClinicView::buildNavSyncInput() const
{
    ClinicNavSyncInput input;
    if (parts.patientHeader) {
        const PatientEntity patient = parts.patientHeader->currentPatient();
        input.patientId = patient.id();
        input.hasTbutProgression = parts.patientHeader->hasTbutProgression();
        if (!input.patientId.isEmpty()) {
            const UserAccount& user = GlobalConfig::instance().currentUserAccount();
            // Read-only unless the user is an administrator or created the patient. For a patient
            // created by user 9, user 7 gets true, while user 9 and an administrator get false.
            // Without a patient the field keeps its default.
            input.readOnly = !user.isAdmin && patient.createdById() != user.uid;
        }
    }
    if (parts.compareController)
        parts.compareController->fillNavSyncInput(input);
    if (parts.navPresenter)
        input.refreshing = parts.navPresenter->isRefreshing();
    return input;
}

void ClinicView::startQuickCapture()
{
    if (parts.quickCaptureFlow)
        parts.quickCaptureFlow->startQuickCapture();
}

void ClinicView::resumeQuickCapture(const QList<CaptureEntity>& captures)
{
    if (parts.quickCaptureFlow)
        parts.quickCaptureFlow->resumeQuickCapture(captures);
}

// ---------------------------------------------------------------- capture actions

void ClinicView::createExamForDevice(const QString& device)
{
    if (device.isEmpty())
        return;
    switchToPage(ClinicExamPage);
    // Set before the exam is requested, so parts asking through the isNimbrelExamPending hook see
    // it during the creation. It is assigned on each call, so creating an exam for another device
    // also clears an earlier mark.
    nimbrelExamPending = device == QLatin1String("Nimbrel");
    if (parts.examCoordinator)
        parts.examCoordinator->addExamForPatient(headerPatient(), device);
}

// An exam without an id, or one made for another device, is ignored without a message; capture
// runs only for Nimbrel exams that already exist.
void ClinicView::startCaptureForExam(const ExamEntity& exam)
{
    if (exam.id().isEmpty() || exam.device() != QLatin1String("Nimbrel"))
        return;
    switchToPage(ClinicCapturePage);
    if (parts.captureCoordinator)
        parts.captureCoordinator->startExistingExamCapture(headerPatient(), exam);
}

// Returns whether the request has been dealt with, not whether the live preview is showing. False
// is returned only when the capture page has no open session, which tells openNimbrelCapture() to
// look for something new to start.
bool ClinicView::returnToLivePreview()
{
    if (currentPage() != ClinicCapturePage || !parts.captureStore || parts.captureStore->sessionId().isEmpty())
        return false;
    if (parts.captureUiBinder && parts.captureUiBinder->hasUnsavedAnalysis()) {
        const QPointer<ClinicView> self(this);
        confirmLeave([self]() {
            if (!self)
                return;
            if (self->parts.captureCoordinator)
                self->parts.captureCoordinator->returnToLivePreview();
            self->scheduleWorkspaceSync();
        });
        // True whatever the examiner answers: the question has taken over the request. A false
        // here would let the caller go on to start another capture after a cancelled question.
        return true;
    }
    // Read before the coordinator call below, which may change both values. The binder is told
    // about the return only if the store was already in mode 0 with no capture selected.
    const bool backToLive =
        parts.captureStore->workspaceMode() == 0 && parts.captureStore->currentCapture().id().isEmpty();
    if (parts.captureCoordinator)
        parts.captureCoordinator->returnToLivePreview();
    if (backToLive && parts.captureUiBinder)
        parts.captureUiBinder->onReturnedToLive();
    scheduleWorkspaceSync();
    return true;
}

// Decides what the capture button means, in this order: an open session goes back to live, unsaved
// work goes through the guard, no patient starts a quick capture, and a patient on the exam page
// starts a capture for the selected exam. With none of these nothing happens.
void ClinicView::openNimbrelCapture()
{
    scheduleWorkspaceSync();
    if (returnToLivePreview())
        return;
    const QPointer<ClinicView> self(this);
    // If the guard stops the request, the whole decision is taken again after the save, and not
    // just the last step, because page, session and patient may all be different by then.
    if (!requestNavigation(StartQuickCapture, [self]() {
            if (self)
                self->openNimbrelCapture();
        })) {
        scheduleWorkspaceSync();
        return;
    }
    if (headerPatient().id().isEmpty()) {
        if (parts.quickCaptureFlow)
            parts.quickCaptureFlow->startQuickCapture();
        return;
    }
    const ClinicPage page = currentPage();
    // With a patient in the header, a capture needs an exam to go into, and the selected exam is
    // known only on the exam pages.
    if (!parts.examStore || (page != ClinicExamPage && page != ClinicExamPageAlternate))
        return;
    const QString examId = parts.examStore->currentExamId();
    if (examId.isEmpty())
        return;
    for (const CommonExamListExamRecord& record : parts.examStore->examRecords()) {
        if (record.examId != examId)
            continue;
        if (record.device.compare(QLatin1String("Nimbrel"), Qt::CaseInsensitive) == 0) {
            // The session's exam as the list knows it: its creation time
            // dates the session (its strip, a deck's cover, a report) and
            // not the moment capture started.
            ExamEntity exam;
            exam.setId(examId);
            exam.setDevice(record.device);
            // Set only when the list has a creation time, so an empty text does not overwrite what
            // a new entity starts with.
            if (!record.createdAt.isEmpty())
                exam.setCreatedAt(record.createdAt);
            exam.setDiagnosis(record.diagnosis);
            startCaptureForExam(exam);
        }
        // Ends the search at the selected exam, whatever its device: an exam of another device
        // starts no capture, and no other exam is tried in its place.
        return;
    }
}

// Reports a failed preview once and then leads the examiner somewhere useful: to the patient's
// exams, to the save choice of a quick capture, or to the home page. Further failures are ignored
// until resetAfterLaunchContextChange clears the flag.
void ClinicView::handlePreviewOpenFailed()
{
    if (!parts.captureStore || previewFailureHandled)
        return;
    // Raised before the message box opens. The box runs its own event loop, in which a second
    // failure could arrive and stack another box on the first.
    previewFailureHandled = true;
    // Taken before the box as well, because the launch context can change while the box is open.
    // Kind 0 is the capture without a patient.
    const bool withPatient = parts.captureStore->launchKind() != 0;
    const QPointer<ClinicView> self(this);
    CommonMessageBox::information(this, tr("Device connection failed"),
                                  tr("Please try again after connecting Nimbrel."));
    // The view may have been destroyed while the box was open, so no member may be touched before
    // this test.
    if (!self)
        return;
    if (parts.popupOrchestrator)
        parts.popupOrchestrator->closeAllPopups();
    // A step parked to follow the capture makes no sense after the failure and would otherwise run
    // at the next resume.
    pendingNavigation = nullptr;
    if (withPatient) {
        // An empty continuation is enough: if the content still has to be saved, the wait runs for
        // its own sake, with nothing to resume afterwards.
        confirmLeaveCapture({});
        const PatientEntity patient = headerPatient();
        if (!patient.id().isEmpty() && parts.examCoordinator) {
            switchToPage(ClinicExamPage);
            parts.examCoordinator->openPatientExams(patient);
        }
        return;
    }
    if (parts.captureCoordinator && !parts.captureStore->sessionId().isEmpty()) {
        // Stills or a description already taken are the examiner's work: only
        // an empty capture is dropped, otherwise the save choice decides.
        const bool hasContent = !parts.captureStore->pendingCaptures().isEmpty()
                                || !parts.captureStore->pendingDescription().trimmed().isEmpty();
        if (hasContent && parts.quickCaptureFlow)
            parts.quickCaptureFlow->showSaveChoice();
        else
            parts.captureCoordinator->discardQuickCapture();
        return;
    }
    if (parts.quickCaptureFlow) {
        if (ModuleRoot* root = ModuleRoot::instance()) {
            if (MainHostPort* port = root->mainHostPort())
                port->goHome();
        }
    }
}

// ---------------------------------------------------------------- leaving the capture page

bool ClinicView::saveWaitRunning() const
{
    // The dialog is kept between waits, so its existence proves nothing; it has to be asked
    // whether it is waiting now.
    return saveProgressDialog && saveProgressDialog->isWaiting();
}

bool ClinicView::requestNavigation(ClinicNavigationRequest kind, Continuation continuation)
{
    // A popup over the capture page keeps a recording running; what is
    // chosen in it (an exam of the list, a device) leaves the page and ends
    // the recording there.
    return guardNavigation(kind, std::move(continuation), !ClinicRouteGuard::keepsRecording(kind));
}

// True means go ahead now, and the continuation is then not called. False means stop: the
// continuation is parked until the content is saved or the save choice is made, or it is discarded
// if an earlier wait is still running.
bool ClinicView::guardNavigation(ClinicNavigationRequest kind, Continuation continuation, bool endsRecording)
{
    if (saveWaitRunning())
        return false;
    if (!parts.routeGuard || !parts.routeGuard->shouldConfirmLeave(kind, endsRecording))
        return true;
    // The session's content is judged with the video of a running recording
    // in it: a video stored into the exam at once leaves nothing to wait for.
    if (endsRecording && parts.captureStore && parts.captureStore->recordingActive()) {
        finishRecording();
        // Asked a second time because finishing the recording may have settled the matter. If the
        // video went straight into the exam and nothing else is unsaved, the caller can leave
        // without any dialog.
        if (!parts.routeGuard->shouldConfirmLeave(kind, true))
            return true;
    }
    if (parts.popupOrchestrator)
        parts.popupOrchestrator->closeAllPopups();
    scheduleWorkspaceSync();
    // Parked before the wait or the choice begins, since either may resume it. There is one slot:
    // a newer request replaces the step stored by an older one.
    pendingNavigation = std::move(continuation);
    // A session with a patient has an exam to save into, so it simply waits for the save. A quick
    // capture has no patient yet, so the examiner must choose; its flow resumes the step later
    // through the runPendingNavigation hook.
    if (parts.captureStore && parts.captureStore->launchKind() != 0) {
        const QPointer<ClinicView> self(this);
        // The wait resumes whatever is in the slot at that time instead of carrying the step
        // itself, so the clearPendingNavigation hook can still call it off while the save runs.
        waitForCaptureSave(
            [self]() {
                if (self)
                    self->resumePendingNavigation();
            },
            endsRecording);
    } else if (parts.quickCaptureFlow) {
        parts.quickCaptureFlow->showSaveChoice();
    }
    return false;
}

void ClinicView::resumePendingNavigation()
{
    // Taken out before it is called: the step may meet the guard again and park a new
    // continuation, which clearing the slot afterwards would erase. The explicit null is needed
    // because a moved-from callable need not be empty.
    Continuation next = std::move(pendingNavigation);
    pendingNavigation = nullptr;
    if (next)
        next();
}

void ClinicView::finishRecording()
{
    if (parts.captureUiBinder)
        parts.captureUiBinder->finishRecording();
}

void ClinicView::closePopups()
{
    // While this is true, tellDescriptionDropped() stays silent. The rollback restores the former
    // value on leaving the function, so the flag covers just this closing; popups closed directly
    // through the orchestrator do not set it.
    const QScopedValueRollback<bool> ending(closingForEnd, true);
    if (parts.popupOrchestrator)
        parts.popupOrchestrator->closeAllPopups();
}

// Ends the session at once if nothing is unsaved, otherwise starts a wait. The continuation is
// used only by the wait: on the direct path the caller goes on itself after looking at
// leaveBlocked. Without a session it returns at once, leaving leaveBlocked unchanged.
void ClinicView::confirmLeaveCapture(Continuation continuation)
{
    if (!parts.captureStore || parts.captureStore->sessionId().isEmpty())
        return;
    // The session ends below: a recording still running is handed to it
    // first, and the leave waits for the video like for any capture.
    finishRecording();
    if (parts.captureStore->hasUnsavedContent()) {
        waitForCaptureSave(std::move(continuation));
        return;
    }
    leaveBlocked = false;
    // Read before the launch context is cleared, as the target exam is part of what the session
    // was launched with. The exam list is refreshed only when there was such an exam.
    const QString targetExamId = parts.captureStore->targetExam().id();
    parts.captureStore->clearLaunchContext();
    if (!targetExamId.isEmpty() && parts.popupOrchestrator)
        parts.popupOrchestrator->syncExamnationList();
    if (parts.patientHeader)
        parts.patientHeader->setPatient(parts.patientHeader->currentPatient());
    scheduleWorkspaceSync();
}

void ClinicView::waitForCaptureSave(Continuation continuation, bool endsRecording)
{
    // One wait at a time. A second request is dropped together with its continuation; the running
    // wait keeps its own.
    if (saveWaitRunning())
        return;
    // The wait ends only once nothing is unsaved. What ends the recording
    // ends it first, or the running recording would keep the wait until its
    // time-out; a popup or a question waits for the rest and leaves the
    // recording running, which the wait then does not count.
    if (endsRecording)
        finishRecording();
    leaveBlocked = true;
    if (!saveProgressDialog)
        saveProgressDialog = new CaptureSaveProgressDialog(parts.captureStore, parts.captureCoordinator, this);
    const QPointer<ClinicView> self(this);
    // The callback gets true when the save went through. The view may be destroyed before that, so
    // it is tested first, and again after the question below.
    saveProgressDialog->start([self, continuation, endsRecording](bool ok) {
        if (!self)
            return;
        if (ok) {
            // Cleared before the continuation runs, because that is often switchToPage(), which
            // gives up while the flag is set.
            self->leaveBlocked = false;
            if (continuation)
                continuation();
            return;
        }
        const int answer = CommonMessageBox::question(
            self, tr("Error"), tr("Failed to save capture content. Please retry before leaving."), tr("Retry"),
            tr("Cancel"), 12);
        if (!self)
            return;
        if (answer == CommonMessageBox::AcceptButton) {
            // The retry starts from the event loop, once this callback has returned, rather than
            // starting the dialog again from inside its own callback. leaveBlocked stays set in
            // between, so no page switch slips through.
            QTimer::singleShot(0, self, [self, continuation, endsRecording]() {
                if (self)
                    self->waitForCaptureSave(continuation, endsRecording);
            });
            return;
        }
        // The examiner stays; nothing waits any more, so a later leave (once
        // the session ended by other means) must not stay blocked.
        self->pendingNavigation = nullptr;
        self->leaveBlocked = false;
    }, endsRecording);
}

// Runs the continuation at once when no analysis is unsaved, after discarding on answer 2, and
// after a successful save on answer 1. With any other answer, or a failed save, it is dropped and
// the examiner stays where they are.
void ClinicView::confirmLeave(Continuation continuation)
{
    // Both sides are noted before the question and used after it, so the answer applies to the
    // analyses that were unsaved when it was asked.
    const bool examUnsaved = parts.examUiBinder && parts.examUiBinder->hasUnsavedAnalysis();
    const bool captureUnsaved = parts.captureUiBinder && parts.captureUiBinder->hasUnsavedAnalysis();
    if (!examUnsaved && !captureUnsaved) {
        if (continuation)
            continuation();
        return;
    }
    const QPointer<ClinicView> self(this);
    const int answer = confirmUnsavedMeiboAnalysis(this);
    if (!self)
        return;
    if (answer == 2) {
        if (parts.examUiBinder && examUnsaved)
            parts.examUiBinder->discardAnalysis();
        if (parts.captureUiBinder && captureUnsaved)
            parts.captureUiBinder->discardAnalysis();
        if (continuation)
            continuation();
        return;
    }
    if (answer == 1) {
        saveAnalysisChain(examUnsaved, captureUnsaved, [self, continuation](bool ok) {
            if (self && ok && continuation)
                continuation();
        });
    }
}

// Saves the exam side first and the capture side second, then reports one result. If the exam side
// fails, done(false) follows and the capture side is not tried. If only the capture side is
// unsaved, the first step is skipped.
void ClinicView::saveAnalysisChain(bool examUnsaved, bool captureUnsaved, std::function<void(bool)> done)
{
    const QPointer<ClinicView> self(this);
    auto captureSide = [self, captureUnsaved, done]() {
        if (self && captureUnsaved && self->parts.captureUiBinder)
            self->parts.captureUiBinder->saveAnalysis(done);
        else
            done(true);
    };
    if (examUnsaved && parts.examUiBinder) {
        parts.examUiBinder->saveAnalysis([captureSide, done](bool ok) {
            if (ok)
                captureSide();
            else
                done(false);
        });
        return;
    }
    captureSide();
}

// For a leave already decided: a running recording is ended and its video saved along with the
// rest. The action runs only when everything has been settled, possibly much later, and not at all
// if the examiner cancels.
void ClinicView::requestLeave(Continuation action)
{
    leave(std::move(action), true);
}

void ClinicView::requestLeaveBeforeQuestion(Continuation ask)
{
    // Nothing is decided for the examiner before the question's yes: the
    // text conclusion closes as the examiner's own close, and its question
    // about another workstation's text is answered before the leave goes on
    // (ends a capture session, closes the popups). One that ends deciding
    // nothing ends this leave too, as a cancelled question would.
    if (saveWaitRunning())
        return;
    if (!parts.popupOrchestrator) {
        leave(std::move(ask), false);
        return;
    }
    const QPointer<ClinicView> self(this);
    // The callback may come after the examiner has answered a question, so the view is tested
    // again. The leave then continues with endsRecording false: a recording keeps running while
    // the examiner is still being asked.
    parts.popupOrchestrator->closeDescriptionAsExaminer([self, ask](bool settled) {
        if (self && settled)
            self->leave(ask, false);
    });
}

void ClinicView::leave(Continuation action, bool endsRecording)
{
    // Before anything can clear the patient: a conclusion's question left
    // for later would find neither the patient nor the workspace.
    closePopups();
    if (saveWaitRunning())
        return;
    const QPointer<ClinicView> self(this);
    confirmLeave([self, action, endsRecording]() {
        if (!self)
            return;
        // When the guard stops the leave, the parked step calls leave() again from the top.
        // Popups, analyses and session are checked anew, and the action runs on the pass where
        // both checks let it through, so nothing created during the wait is missed.
        if (self->guardNavigation(
                LeaveWorkspace,
                [self, action, endsRecording]() {
                    if (self)
                        self->leave(action, endsRecording);
                },
                endsRecording)) {
            if (action)
                action();
        }
    });
}

// Covers unsaved analyses on the two pages only. Stills, a description or a running recording in a
// capture session are not counted here; the route guard and confirmLeaveCapture() deal with those.
bool ClinicView::hasUnsavedWork() const
{
    return (parts.examUiBinder && parts.examUiBinder->hasUnsavedAnalysis())
           || (parts.captureUiBinder && parts.captureUiBinder->hasUnsavedAnalysis());
}

// ---------------------------------------------------------------- opening a patient or an exam

void ClinicView::openPatient(const PatientEntity& patient, const QString& localExamId, qint64 remoteExamId)
{
    activateWorkspace();
    // A new number makes earlier opens stale: a server reply or a wait for exam records started
    // under number 4 does nothing once this has become 5.
    const quint64 generation = ++openGeneration;
    disconnect(examRecordsWait);
    const QPointer<ClinicView> self(this);
    confirmLeave([self, patient, localExamId, remoteExamId, generation]() {
        if (self)
            self->openPatientNow(patient, localExamId, remoteExamId, generation);
    });
}

void ClinicView::openPatientNow(const PatientEntity& patient, const QString& localExamId, qint64 remoteExamId,
                                quint64 generation)
{
    // The question about unsaved analysis can stay open for a while. If another open was requested
    // meanwhile, that one counts and this one ends here.
    if (generation != openGeneration)
        return;
    // A capture without patient that is already stored is over: its session
    // was saved to a patient (the patient module opens that patient on the
    // new exam next), or every still is in the exam asked for. Nothing of it
    // can be lost, so it closes without a choice. Any other open capture goes
    // through the guard and its save choice.
    if (parts.captureStore && parts.captureStore->launchKind() == 0 && !parts.captureStore->sessionId().isEmpty()) {
        // True only if there is at least one still and each lies in the exam asked for. Two stills
        // in exam A with A requested give true; one in A and one without an exam give false, and
        // so does an empty list.
        bool allInExam = !localExamId.isEmpty() && !parts.captureStore->pendingCaptures().isEmpty();
        for (const CaptureEntity& capture : parts.captureStore->pendingCaptures()) {
            if (capture.examId() != localExamId)
                allInExam = false;
        }
        const bool stored = parts.captureCoordinator && parts.captureCoordinator->isQuickCaptureClosedInStore();
        if (allInExam || stored) {
            // The parked step belonged to the session being closed, so it must not be resumed
            // after the new patient is shown.
            pendingNavigation = nullptr;
            parts.captureStore->clearLaunchContext();
            if (parts.patientHeader)
                parts.patientHeader->setPatient(parts.patientHeader->currentPatient());
        }
    }
    const QPointer<ClinicView> self(this);
    // If the guard stops this, the open is repeated from openPatient() after the save, with a new
    // generation number and a fresh look at unsaved analyses.
    if (!requestNavigation(SwitchPatient, [self, patient, localExamId, remoteExamId]() {
            if (self)
                self->openPatient(patient, localExamId, remoteExamId);
        }))
        return;
    GlobalConfig::instance().setCurrentPatientInfo(patient);
    switchToPage(ClinicExamPage);
    // Remembered now, while the local record is known; after a database reset the resolver may
    // have no entry for this local id. 0 stands for no server id.
    headerRemotePatientId = patient.id().isEmpty() ? 0
                                                   : quordb::SyncIdentityResolver::instance().remoteIdForLocalId(
                                                         QStringLiteral("patients"), patient.id());
    if (parts.patientHeader)
        parts.patientHeader->setPatient(patient);
    if (parts.examCoordinator)
        parts.examCoordinator->openPatientExams(patient);
    if (parts.patientHeader)
        parts.patientHeader->refreshTbutAvailability();
    // Comes after openPatientExams(), which starts loading the records the exam is looked up in.
    // If they are not there yet, the wait set up inside takes over.
    openRequestedExam(patient.id(), localExamId, remoteExamId, generation);
    scheduleWorkspaceSync();
}

// Opens the exam asked for as soon as the patient's records are loaded. With neither a local id
// nor a positive server id there is nothing to find, and the patient's exam list is simply shown.
void ClinicView::openRequestedExam(const QString& patientId, const QString& localExamId, qint64 remoteExamId,
                                   quint64 generation)
{
    if (!parts.examCoordinator || !parts.examStore || (localExamId.isEmpty() && remoteExamId <= 0))
        return;
    // Records count only when they are this patient's: a load still under
    // way for the patient shown before must not open anything.
    auto ready = [this, patientId]() {
        return !parts.examStore->examRecords().isEmpty() && parts.examStore->currentPatientId() == patientId;
    };
    if (ready()) {
        openExamById(localExamId, remoteExamId);
        return;
    }
    const QPointer<ClinicView> self(this);
    // Not every change ends the wait: it goes on until records of the right patient arrive. For a
    // patient without exams that does not happen, and the connection stays until the next
    // openPatient() or the destructor removes it.
    examRecordsWait = connect(parts.examStore, &ExamStore::examRecordsChanged, this,
                              [self, ready, localExamId, remoteExamId, generation]() {
                                  // Tested before ready() is called, because that lambda uses the
                                  // plain view pointer.
                                  if (!self || !self->parts.examStore)
                                      return;
                                  if (generation != self->openGeneration) {
                                      disconnect(self->examRecordsWait);
                                      return;
                                  }
                                  if (!ready())
                                      return;
                                  // Removed before the exam is opened, so that a change of the
                                  // records caused by the opening cannot open it a second time.
                                  disconnect(self->examRecordsWait);
                                  self->openExamById(localExamId, remoteExamId);
                              });
}

void ClinicView::openExamById(const QString& localExamId, qint64 remoteExamId)
{
    // Records of another patient (a load still under way from before) never
    // open: the exam must be among the current patient's records.
    const QList<CommonExamListExamRecord> records = parts.examStore->examRecords();
    // The local id takes precedence. If it is given but not among the records, nothing opens and
    // the server id is not tried as a second choice.
    if (!localExamId.isEmpty()) {
        for (const CommonExamListExamRecord& record : records) {
            if (record.examId == localExamId) {
                parts.examCoordinator->openExam(localExamId);
                return;
            }
        }
        return;
    }
    if (remoteExamId <= 0 || !parts.remoteExamIdFor)
        return;
    for (const CommonExamListExamRecord& record : records) {
        // The records carry local ids, so each is translated to its server id until one matches.
        // The translation is supplied with the parts; without it, an exam cannot be found by
        // server id.
        if (parts.remoteExamIdFor(record.examId) == remoteExamId) {
            parts.examCoordinator->openExam(record.examId);
            return;
        }
    }
}

// Prefers the patient row in the local database and asks the server only if there is none and a
// server id is given. The fetched path goes on with the server's exam id alone, since the local
// exam id is not handed to the reply.
void ClinicView::openExam(const QString& localExamId, qint64 remoteExamId, const QString& localPatientId,
                          qint64 remotePatientId)
{
    activateWorkspace();
    if (!localPatientId.isEmpty()) {
        const PatientEntity local = PatientDao::instance().findById(localPatientId);
        if (!local.id().isEmpty()) {
            openPatient(local, localExamId, remoteExamId);
            return;
        }
        // No such row: an empty patient would open an empty workspace.
        if (remotePatientId <= 0) {
            CommonMessageBox::information(this, tr("Error"), tr("Failed to load patient detail"));
            return;
        }
    }
    if (remotePatientId <= 0) {
        CommonMessageBox::information(this, tr("Error"), tr("Failed to load patient detail"));
        return;
    }
    RestRequest* request = RestApi::getPatient(remotePatientId);
    if (!request)
        return;
    const quint64 generation = ++openGeneration;
    // Noted along with the open number: if the local database is replaced while the request is
    // under way, the reply must not be written into the new one.
    const quint64 databaseGeneration = quordb::QuorDBManager::instance().databaseGeneration();
    auto owner = std::shared_ptr<RestRequest>(request, [](RestRequest* r) { r->deleteLater(); });
    const QPointer<ClinicView> self(this);
    connect(request, &RestRequest::success, this,
            [self, owner, generation, databaseGeneration, remotePatientId, remoteExamId](const QJsonDocument& doc) {
                if (self)
                    self->onPatientDetailLoaded(doc, generation, databaseGeneration, remotePatientId, remoteExamId);
            });
    connect(request, &RestRequest::failed, this, [self, owner](int code, const QString& message) {
        if (self)
            self->onPatientDetailFailed(code, message);
    });
}

void ClinicView::onPatientDetailLoaded(const QJsonDocument& document, quint64 generation, quint64 databaseGeneration,
                                       qint64 remotePatientId, qint64 remoteExamId)
{
    // A newer open, or a cache switched meanwhile: the reply is stale.
    if (generation != openGeneration || quordb::QuorDBManager::instance().databaseGeneration() != databaseGeneration)
        return;
    const QJsonObject root = document.object();
    // A reply without a code counts as -1 and is therefore refused, like any code other than 200
    // or 201.
    const int code = root.contains(QStringLiteral("code")) ? root.value(QStringLiteral("code")).toInt() : -1;
    const QJsonValue dataValue = root.value(QStringLiteral("data"));
    const QJsonObject data = dataValue.toObject();
    // Only the record that was asked for is stored under its id.
    const bool valid = (code == 200 || code == 201) && dataValue.isObject()
                       && data.value(QStringLiteral("id")).toInteger() == remotePatientId;
    if (!valid) {
        CommonMessageBox::information(this, tr("Error"), tr("Failed to load patient detail"));
        return;
    }
    PatientEntity entity;
    entity.setExternalId(data.value(QStringLiteral("externalId")).toString());
    entity.setFirstName(data.value(QStringLiteral("firstName")).toString());
    entity.setLastName(data.value(QStringLiteral("lastName")).toString());
    entity.setGender(data.value(QStringLiteral("gender")).toString());
    entity.setBirthDate(data.value(QStringLiteral("birthDate")).toString());
    entity.setCreatedBy(data.value(QStringLiteral("createdBy")).toString());
    entity.setCreatedById(data.value(QStringLiteral("createdById")).toInteger());
    entity.setCreatedAt(data.value(QStringLiteral("createdAt")).toString());
    entity.setUpdatedAt(data.value(QStringLiteral("updatedAt")).toString());
    entity.setNotes(data.value(QStringLiteral("notes")).toString());
    entity.setIsDeleted(data.value(QStringLiteral("isDeleted")).toBool());
    entity.setIsShared(data.value(QStringLiteral("isShared")).toBool());
    QString lastActivity = data.value(QStringLiteral("lastActivityAt")).toString();
    // A record without a last activity takes its time of last update instead, so the comparison
    // below has something to work with.
    if (lastActivity.isEmpty())
        lastActivity = entity.updatedAt();
    entity.setLastActivityAt(lastActivity);

    const QString localId =
        quordb::SyncIdentityResolver::instance().localIdForRemoteId(QStringLiteral("patients"), remotePatientId);
    const PatientEntity local = localId.isEmpty() ? PatientEntity() : PatientDao::instance().findById(localId);
    if (!localId.isEmpty()) {
        // A patient already known here keeps its local id, so records that refer to that id still
        // belong to it.
        entity.setId(localId);
        if (!local.lastActivityAt().isEmpty()) {
            const QDateTime localTime = QDateTime::fromString(local.lastActivityAt(), Qt::ISODateWithMs);
            const QDateTime remoteTime = QDateTime::fromString(entity.lastActivityAt(), Qt::ISODateWithMs);
            // Keeps the later of the two activity times. Local 10:05 against remote 09:50 keeps
            // 10:05, so recent work here is not set back by the server's copy. A remote time that
            // cannot be read loses to a valid local one; an unreadable local time changes nothing.
            if (localTime.isValid() && (!remoteTime.isValid() || remoteTime < localTime))
                entity.setLastActivityAt(local.lastActivityAt());
        }
    }
    if (!PatientService::instance().upsertRemotePatient(entity, remotePatientId))
        return;
    // The exam is passed by server id only. When the call comes from onServerDataReplaced() that
    // id is 0, and the patient opens without selecting an exam.
    openPatient(entity, QString(), remoteExamId);
}

// Runs after the local database was reset. If the open patient is still in it, nothing changes;
// otherwise the patient is fetched again by the remembered server id and reopened, or closed if
// that is not possible.
void ClinicView::onServerDataReplaced()
{
    const PatientEntity open = headerPatient();
    if (open.id().isEmpty() || !PatientDao::instance().findById(open.id()).id().isEmpty())
        return;
    const qint64 remotePatientId = headerRemotePatientId;
    // Without a server id, or if no request can be made, there is no way to get the patient back,
    // so the view closes it at once.
    RestRequest* request = remotePatientId > 0 ? RestApi::getPatient(remotePatientId) : nullptr;
    if (!request) {
        closeRemovedPatient();
        return;
    }
    // Opens still under way from before the reset become stale here, and this fetch becomes stale
    // in turn if the examiner opens something else before the reply.
    const quint64 generation = ++openGeneration;
    const quint64 databaseGeneration = quordb::QuorDBManager::instance().databaseGeneration();
    auto owner = std::shared_ptr<RestRequest>(request, [](RestRequest* r) { r->deleteLater(); });
    const QPointer<ClinicView> self(this);
    connect(request, &RestRequest::success, this,
            [self, owner, open, generation, databaseGeneration, remotePatientId](const QJsonDocument& doc) {
                if (!self || generation != self->openGeneration)
                    return;
                const QJsonObject root = doc.object();
                const QJsonObject data = root.value(QStringLiteral("data")).toObject();
                const int code = root.value(QStringLiteral("code")).toInt(-1);
                // The same server id may name another patient in older data:
                // only the same person is opened again.
                const bool same = (code == 200 || code == 201)
                                  && data.value(QStringLiteral("id")).toInteger() == remotePatientId
                                  && !data.value(QStringLiteral("isDeleted")).toBool()
                                  && data.value(QStringLiteral("externalId")).toString() == open.externalId()
                                  && data.value(QStringLiteral("firstName")).toString() == open.firstName()
                                  && data.value(QStringLiteral("lastName")).toString() == open.lastName();
                if (same)
                    self->onPatientDetailLoaded(doc, generation, databaseGeneration, remotePatientId, 0);
                else
                    self->closeRemovedPatient();
            });
    // Other failures, such as a lost connection, leave the patient on screen, since they say
    // nothing about whether the record still exists.
    connect(request, &RestRequest::failed, this, [self, generation](int code, const QString&) {
        // Only the server's own answer (not found) says the patient is gone.
        if (self && generation == self->openGeneration && code == 404)
            self->closeRemovedPatient();
    });
}

// Takes the patient out of the global configuration and the header, then goes to the home page.
// The new generation number makes replies and waits still under way for this patient stale, so
// they cannot reopen it.
void ClinicView::closeRemovedPatient()
{
    ++openGeneration;
    headerRemotePatientId = 0;
    GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
    if (parts.patientHeader)
        parts.patientHeader->setPatient(PatientEntity());
    if (ModuleRoot* root = ModuleRoot::instance()) {
        if (MainHostPort* port = root->mainHostPort())
            port->goHome();
    }
    // Shown last, when the state is already consistent: the box runs an event loop in which the
    // view could be used or destroyed, and no member is touched after it.
    CommonMessageBox::information(this, tr("Patient closed"),
                                  tr("The server's data were replaced, and the patient that was open is not in "
                                     "them. The patient has been closed."));
}

void ClinicView::onPatientDetailFailed(int code, const QString& message)
{
    qInfo().noquote() << "getPatientDetail failed" << code << message;
    CommonMessageBox::information(this, tr("Error"), tr("Failed to load patient detail"));
}

// ---------------------------------------------------------------- patient screen and education

void ClinicView::updatePatientScreenButton()
{
    // Sync takes precedence over hardware: the button shows state 2 while sync is enabled, even if
    // no display is reported at that moment.
    int state = 0;
    if (parts.presentationCoordinator && parts.presentationCoordinator->isSyncEnabled())
        state = 2;
    else if (patientScreenHost && patientScreenHost->isHardwareAvailable())
        state = 1;
    patientScreenState = state;
    // Indexed by state, so the order must match the numbers above; a further state needs an entry
    // here and an icon in patientScreenIcon(). The macro only marks the texts for translation, and
    // tr() below translates them in the language in use at that time.
    static const char* const tips[] = {
        QT_TR_NOOP("Patient screen: no additional display"),
        QT_TR_NOOP("Patient screen: available, sync off"),
        QT_TR_NOOP("Patient screen: syncing"),
    };
    ui->btnPatientScreen->setStyleSheet(
        QStringLiteral("QPushButton { border-image: url(%1); background: transparent; padding: 0; }")
            .arg(patientScreenIcon(state)));
    ui->btnPatientScreen->setToolTip(tr(tips[state]));
}

// The click has two meanings: with the screen enabled and running it toggles the sync, otherwise
// it opens the settings, where the screen can be started.
void ClinicView::onPatientScreenButtonClicked()
{
    if (!patientScreenHost) {
        CommonMessageBox::warning(this, tr("Patient Screen"), tr("Patient Screen is not available."), tr("OK"));
        return;
    }
    if (patientScreenHost->isEnabled() && patientScreenHost->isRunning()) {
        if (parts.presentationCoordinator)
            parts.presentationCoordinator->setSyncEnabled(!parts.presentationCoordinator->isSyncEnabled());
        return;
    }
    showPatientScreenSettings();
}

void ClinicView::showPatientScreenSettings()
{
    if (!patientScreenHost) {
        CommonMessageBox::warning(this, tr("Patient Screen"), tr("Patient Screen is not available."), tr("OK"));
        return;
    }
    const bool syncing = parts.presentationCoordinator && parts.presentationCoordinator->isSyncEnabled();
    // The dialog is a child of the view, and exec() runs a nested event loop in which the view may
    // be destroyed and take the dialog with it. The guarded pointer is then null, and the delete
    // below does nothing instead of freeing the dialog twice.
    QPointer<PatientScreenSettingsDialog> dialog = new PatientScreenSettingsDialog(patientScreenHost, syncing, this);
    const QPointer<ClinicPresentationControl> presentation = parts.presentationCoordinator;
    // Starting or stopping the screen in the dialog carries the sync along, so the examiner need
    // not click the button again after starting it.
    connect(dialog, &PatientScreenSettingsDialog::patientScreenStarted, this, [presentation]() {
        if (presentation)
            presentation->setSyncEnabled(true);
    });
    connect(dialog, &PatientScreenSettingsDialog::patientScreenStopped, this, [presentation]() {
        if (presentation)
            presentation->setSyncEnabled(false);
    });
    dialog->exec();
    delete dialog.data();
}

void ClinicView::tellDescriptionDropped()
{
    // The workspace ends: the user log has it, and no box comes over the
    // home page or the login window.
    if (closingForEnd)
        return;
    // Told once the commit is over: it may come from the panel's hide,
    // where no box's event loop may run. By then the workspace may have
    // gone, or the session ended.
    const QPointer<ClinicView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->workspaceActive || !self->isVisible()
            || GlobalConfig::instance().currentUserAccount().account.isEmpty())
            return;
        CommonMessageBox::information(nullptr, tr("Save"),
                                      tr("This exam no longer exists. The text conclusion typed for it was not kept."),
                                      QString(), CommonMessageBox::AcceptButton);
    });
}

void ClinicView::onEducationClicked()
{
    if (educationCoordinator && parts.patientHeader)
        educationCoordinator->openCatalog(parts.patientHeader->currentPatient());
}

void ClinicView::onEducationPresentationActiveChanged(bool active)
{
    // A presentation can also end because the view is being hidden; the tools must then stay
    // hidden, so the view's own visibility counts too.
    if (parts.mediaToolHost)
        parts.mediaToolHost->setVisible(!active && isVisible());
    // The presentation lies over the media area: the pictures under it hide.
    if (parts.examPage && parts.examPage->mediaViewer())
        parts.examPage->mediaViewer()->setCovered(active);
    if (parts.capturePage && parts.capturePage->livePanel())
        parts.capturePage->livePanel()->setCoveredByPresentation(active);
}

// ---------------------------------------------------------------- events

void ClinicView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (parts.presentationCoordinator)
        parts.presentationCoordinator->setViewShown(true);
    updateNavSpacing();
}

// Hiding closes the education presentation but leaves page, patient, capture session and
// workspaceActive as they are, so the same state is there when the view is shown again.
void ClinicView::hideEvent(QHideEvent* event)
{
    if (parts.presentationCoordinator)
        parts.presentationCoordinator->handleViewHidden();
    if (educationCoordinator)
        educationCoordinator->closePresentation();
    QWidget::hideEvent(event);
}

void ClinicView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateNavSpacing();
    // Put off to the next turn of the event loop, so that the layouts have placed the child
    // widgets for the new size before the header slots are aligned to them.
    QTimer::singleShot(0, this, &ClinicView::alignHeaderActions);
}

void ClinicView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
