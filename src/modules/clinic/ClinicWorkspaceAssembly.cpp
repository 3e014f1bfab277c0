// The composition root of the clinic workspace: creates the capture and exam
// modules, the stores and the workspace controllers for one ClinicView,
// wires them together and hands back what the view keeps. Every object is a
// Qt child of the view (the exam analysis bridge a child of the media
// session), so the whole workspace goes with the view.
#include "modules/clinic/ClinicView.h"

#include "app/ModuleRoot.h"
#include "exam_views/ClinicMediaWorkspaceWidget.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/ExamAudioDescription.h"
#include "exam_views/ExamAudioWidget.h"
#include "exam_views/ExamDescription.h"
#include "exam_views/ExamFavoriteDescription.h"
#include "exam_views/ExamMediaSession.h"
#include "exam_views/ExamPageWidget.h"
#include "exam_views/ExamnationList.h"
#include "imaging/ExamTbutReport.h"
#include "imaging/MeiboAnalysisBridges.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureKeyboardController.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureServiceDataSource.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "modules/capture/CaptureUiBinder.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "modules/clinic/CaptureLightCoordinator.h"
#include "modules/clinic/CaptureOculusCoordinator.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicAnchoredPopupHost.h"
#include "modules/clinic/ClinicCompareController.h"
#include "modules/clinic/ClinicEditableLabel.h"
#include "modules/clinic/ClinicExamToolBarAdapter.h"
#include "modules/clinic/ClinicFloatingPreviewHost.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicNavPresenter.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "modules/clinic/ClinicPopupController.h"
#include "modules/clinic/ClinicPopupOrchestrator.h"
#include "modules/clinic/ClinicPresentationAdapter.h"
#include "modules/clinic/ClinicPresentationCoordinator.h"
#include "modules/clinic/ClinicQuickCaptureFlow.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ClinicSessionBridge.h"
#include "modules/clinic/ClinicVoiceBridge.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/exam/ExamServiceDataSource.h"
#include "modules/exam/ExamUiBinder.h"
#include "modules/exam/ServiceExamUseCases.h"
#include "modules/favorite/FavoriteServiceDataSource.h"
#include "services/MediaPaths.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The capture page's side of the view's page bindings.
class CaptureBinderPort : public ClinicPageBinder
{
public:
    CaptureBinderPort(CaptureUiBinder* binder, CapturePageWidget* page, QObject* parent)
        : ClinicPageBinder(parent)
        , binder(binder)
        , page(page)
    {
    }
    void setActive(bool active) override
    {
        if (binder)
            binder->setCaptureActive(active);
    }
    // Without a binder there is nothing to ask, so the answer is that nothing is unsaved.
    bool hasUnsavedAnalysis() const override { return binder && binder->hasUnsavedMeiboAnalysis(); }
    void discardAnalysis() override
    {
        // Discarding goes to the page, while the unsaved check and the saving go to the binder.
        if (page)
            page->resetCurrentCaptureAnalysis();
    }
    void saveAnalysis(std::function<void(bool)> done) override
    {
        // The caller waits for a result, so a missing binder is answered with false instead of
        // silence. Otherwise the callback moves on to the binder, which then has to answer.
        if (!binder) {
            if (done)
                done(false);
            return;
        }
        binder->saveMeiboAnalysis(std::move(done));
    }
    // Back on the live picture the preview opens again when a camera is bound.
    void onReturnedToLive() override
    {
        if (binder)
            binder->refreshLiveConnection();
    }
    // The same binder call is also reached from the quick-capture flow, through its
    // finishRecording hook set in assembleWorkspace().
    void finishRecording() override
    {
        if (binder)
            binder->finishRecording();
    }

private:
    // Observed, not owned. The port and its targets are separate children of the view's tree and
    // may be destroyed in either order, which is why each method tests its pointer first.
    QPointer<CaptureUiBinder> binder;
    QPointer<CapturePageWidget> page;
};

// The exam page's side: its analysis is saved by the exam coordinator from
// the media session that shows it.
class ExamBinderPort : public ClinicPageBinder
{
public:
    // This port does not override onReturnedToLive() or finishRecording(), so the exam page gets
    // the base class behaviour for both.
    ExamBinderPort(ExamUiBinder* binder, ExamCoordinator* coordinator, ExamMediaSession* session, QObject* parent)
        : ClinicPageBinder(parent)
        , binder(binder)
        , coordinator(coordinator)
        , session(session)
    {
    }
    void setActive(bool active) override
    {
        if (binder)
            binder->setActive(active);
    }
    bool hasUnsavedAnalysis() const override { return binder && binder->hasUnsavedMeiboAnalysis(); }
    void discardAnalysis() override
    {
        // The media session holds the analysis that is shown, so it is the one to drop it; the
        // binder only reports whether it is unsaved.
        if (session)
            session->discardUnsavedAnalysis();
    }
    void saveAnalysis(std::function<void(bool)> done) override
    {
        // Saving needs both the coordinator that stores the result and the session that supplies
        // it. If either is gone, the callback still gets its answer, false.
        if (!coordinator || !session) {
            if (done)
                done(false);
            return;
        }
        coordinator->saveMeiboAnalysisFromSession(session, std::move(done));
    }

private:
    QPointer<ExamUiBinder> binder;
    QPointer<ExamCoordinator> coordinator;
    QPointer<ExamMediaSession> session;
};

// Gives the view the quick-capture entry points without handing it the flow itself. Each call is
// forwarded unchanged, and dropped once the flow is gone.
class QuickCapturePort : public ClinicQuickCaptureControl
{
public:
    QuickCapturePort(ClinicQuickCaptureFlow* flow, QObject* parent)
        : ClinicQuickCaptureControl(parent)
        , flow(flow)
    {
    }
    void showSaveChoice() override
    {
        if (flow)
            flow->showSaveChoice();
    }
    void startQuickCapture() override
    {
        if (flow)
            flow->startQuickCapture();
    }
    void resumeQuickCapture(const QList<CaptureEntity>& captures) override
    {
        if (flow)
            flow->resumeQuickCapture(captures);
    }

private:
    QPointer<ClinicQuickCaptureFlow> flow;
};

// Builds the anchor a popup is placed by. A form without the button yields a default anchor, so
// the caller need not test each button beforehand.
ClinicPopupAnchor anchorOf(QPushButton* button)
{
    ClinicPopupAnchor anchor;
    if (button) {
        // The parent is read now, while the workspace is assembled; moving the button to another
        // parent later would not update the anchor.
        anchor.container = button->parentWidget();
        anchor.button = button;
    }
    return anchor;
}

// Calls a hook if the view has set it and does nothing otherwise, because calling an empty
// std::function throws. A return value is discarded, so hooks that answer something, such as
// currentPatientId, are tested and called directly instead.
template<typename F, typename... Args>
void callHook(const F& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

// Works in three movements: create the objects in the order their constructors need each other,
// connect their signals, then bind or start them so that early events find their receivers. The
// hooks arrive by reference, so every lambda that outlives this call takes a copy. Hooks and
// several form widgets may be unset; the connections that depend on them are then left out. The
// returned parts are plain pointers and closures for the view to keep.
ClinicWorkspaceParts ClinicView::assembleWorkspace(ClinicViewUi& ui, QWidget* view, const ClinicWorkspaceHooks& hooks)
{
    ClinicWorkspaceParts parts;

    // 1-2: popups.
    auto* anchoredPopupHost = new ClinicAnchoredPopupHost(view, view, view);
    auto* popupController = new ClinicPopupController(view);

    // 3-16: the capture module.
    auto* capturePage = new CapturePageWidget(view);
    parts.capturePage = capturePage;
    // The stores come before everything that is built on them: the route guard, coordinator,
    // keyboard controller and binders below all receive these pointers in their constructors.
    auto* captureStore = new CaptureStore(view);
    parts.captureStore = captureStore;
    // Created here rather than with the exam module because the capture binder and the voice
    // bridge already need it.
    auto* examStore = new ExamStore(view);
    parts.examStore = examStore;
    auto* routeGuard = new ClinicRouteGuard(captureStore, view);
    parts.routeGuard = routeGuard;
    auto* captureDataSource = new CaptureServiceDataSource(view);
    auto* captureUseCases = new ServiceCaptureUseCases(captureDataSource, view);
    auto* toolHost = new ClinicMediaToolHost(view);
    parts.mediaToolHost = toolHost;
    auto* captureCoordinator = new CaptureCoordinator(captureStore, captureUseCases, view);
    parts.captureCoordinator = captureCoordinator;
    auto* keyboard = new CaptureKeyboardController(captureStore, routeGuard, toolHost, view);
    keyboard->install();
    auto* lightCoordinator = new CaptureLightCoordinator(toolHost, view);
    const QPointer<CaptureLightCoordinator> light(lightCoordinator);
    // Asked by the tool host, where true means that no capture may be taken. The light coordinator
    // is built from the tool host and so can only be consulted through this later callback; once
    // it has gone, the callback no longer blocks.
    toolHost->setCaptureBlocker([light]() { return light && light->isMeiboLightUnavailable(); });
    // A blocked capture is explained to the user by the same coordinator that caused the block.
    QObject::connect(toolHost, &ClinicMediaToolHost::captureBlocked, lightCoordinator,
                     &CaptureLightCoordinator::showLightUnavailableWarning);
    auto* oculusCoordinator = new CaptureOculusCoordinator(toolHost, view);
    auto* captureAnalysis = new CaptureMeiboAnalysisBridge(captureCoordinator, capturePage, view);
    auto* captureUiBinder = new CaptureUiBinder(capturePage, toolHost, captureStore, examStore, captureCoordinator,
                                                lightCoordinator, oculusCoordinator, captureAnalysis, view);
    auto* voiceBridge = new ClinicVoiceBridge(captureStore, captureCoordinator, toolHost, lightCoordinator, view);
    parts.voiceBridge = voiceBridge;
    // Voice control is attached here, before the exam module exists. That works because keywords
    // arrive through a queued connection and are delivered by the event loop, not from inside this
    // call.
    connectClinicVoiceBridge(voiceBridge, hooks, view, examStore);

    // 17-23: the exam module.
    auto* examPage = new ExamPageWidget(view);
    parts.examPage = examPage;
    auto* examList = new ExamnationList(view);
    auto* description = new ExamDescription(view);
    auto* audioDescription = new ExamAudioDescription(view);
    auto* favoriteDescription = new ExamFavoriteDescription(view);
    auto* tbutReport = new ExamTbutReport(view);
    auto* examDataSource = new ExamServiceDataSource(view);
    auto* favoriteDataSource = new FavoriteServiceDataSource(view);
    auto* examUseCases = new ServiceExamUseCases(examDataSource, favoriteDataSource, view);
    auto* examCoordinator = new ExamCoordinator(examStore, examUseCases, view);
    parts.examCoordinator = examCoordinator;
    // The session shows its media in the exam page's viewer, so the page has to be created first.
    auto* mediaSession = new ExamMediaSession(examPage->mediaViewer(), nullptr, view);
    parts.mediaSession = mediaSession;
    // No pointer is kept; the adapter lives on as a child of the view.
    new ClinicExamToolBarAdapter(toolHost, mediaSession, view);
    // Session and analysis bridge need each other, so the session is built first, the bridge is
    // built on it, and setAnalysisBridge() closes the circle. The last argument makes the session
    // the bridge's parent.
    auto* examAnalysis = new ExamMeiboAnalysisBridge(examCoordinator, mediaSession, mediaSession);
    mediaSession->setAnalysisBridge(examAnalysis);
    auto* examUiBinder = new ExamUiBinder(examPage, description, examStore, examCoordinator, mediaSession, view);

    // 24-26: the header, compare mode and the capture without patient.
    ClinicPatientHeaderWidgets headerWidgets;
    // Copies the form's pointers as they are, so a widget the form lacks reaches the header
    // controller as null.
    headerWidgets.labelName = ui.labelName;
    headerWidgets.labelAge = ui.labelAge;
    headerWidgets.labelGender = ui.labelGender;
    headerWidgets.labelId = ui.labelId;
    headerWidgets.nameWidget = ui.nameWidget;
    headerWidgets.btnShared = ui.btnShared;
    headerWidgets.btnEditPatient = ui.btnEditPatient;
    headerWidgets.btnEducation = ui.btnEducation;
    headerWidgets.patientInfoStack = ui.patientInfoStack;
    headerWidgets.unassignedPatientPage = ui.unassignedPatientPage;
    headerWidgets.assignedPatientPage = ui.assignedPatientPage;
    auto* header = new ClinicPatientHeaderController(headerWidgets, captureStore, examCoordinator, view);
    parts.patientHeader = header;
    // An unset hook must not be connected: the connection would succeed, and the empty function
    // would throw when the signal is emitted. The other optional hooks below are tested for the
    // same reason.
    if (hooks.requestWorkspaceSync)
        QObject::connect(header, &ClinicPatientHeaderController::workspaceSyncRequested, view,
                         hooks.requestWorkspaceSync);
    // Attached after the connection above, so a sync requested during attach() already has its
    // receiver.
    header->attach();

    auto* compare = new ClinicCompareController(routeGuard, capturePage, examPage, mediaSession, toolHost, view);
    parts.compareController = compare;
    // Set before attach() for the same reason as the header's connection.
    if (hooks.requestWorkspaceSync)
        compare->setSyncCallback(hooks.requestWorkspaceSync);
    compare->attach();

    ClinicQuickCaptureFlow::Parts flowParts;
    flowParts.parentWidget = view;
    flowParts.captureStore = captureStore;
    flowParts.captureCoordinator = captureCoordinator;
    flowParts.headerController = header;
    flowParts.saveToExistingButton = ui.btnQuickSaveExisting;
    flowParts.saveToNewButton = ui.btnQuickSaveNew;
    flowParts.discardButton = ui.btnQuickDiscard;
    auto* quickCapture = new ClinicQuickCaptureFlow(flowParts, view);
    ClinicQuickCaptureFlow::Hooks flowHooks;
    // Hooks are passed on even when unset, so the flow receives an empty function and has to test
    // it before the call.
    flowHooks.afterStart = hooks.requestWorkspaceSync;
    flowHooks.clearPendingNavigation = hooks.clearPendingNavigation;
    // Wrapped only when the hook exists. A wrapper made around an empty hook would itself look set
    // to the flow, and would throw when called.
    if (hooks.switchToPage) {
        const auto switchToPage = hooks.switchToPage;
        flowHooks.showCapturePage = [switchToPage]() { switchToPage(ClinicCapturePage); };
    }
    flowHooks.activateWorkspace = hooks.activateWorkspace;
    // This is the same hook the voice bridge uses as its exit interceptor, so the spoken and the
    // quick-capture way back to the live picture ask the same questions.
    flowHooks.returnCapturePageToLive = hooks.interceptCaptureExit;
    flowHooks.navigationGate = hooks.requestNavigation;
    flowHooks.closePopups = hooks.closePopups;
    {
        // The flow keeps this closure, so it holds a guarded pointer instead of relying on the
        // binder outliving the flow.
        const QPointer<CaptureUiBinder> binder(captureUiBinder);
        flowHooks.finishRecording = [binder]() {
            if (binder)
                binder->finishRecording();
        };
    }
    // The hooks go in before the buttons are connected, so that a click cannot meet a flow without
    // them.
    quickCapture->setHooks(flowHooks);
    quickCapture->connectButtons();
    // The view receives the port, not the flow. Code that needs more of the flow has to extend
    // ClinicQuickCaptureControl and the port.
    parts.quickCaptureFlow = new QuickCapturePort(quickCapture, view);

    // 27-28: the pages and the tool bar in the form.
    if (ui.contentStackedWidget) {
        // The stacked widget becomes the parent of both pages. The capture page is added first and
        // therefore gets the lower index.
        ui.contentStackedWidget->addWidget(capturePage);
        ui.contentStackedWidget->addWidget(examPage);
    }
    if (ui.horizontalLayout_3) {
        ui.horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
        // With stretch 1 the tool bar takes the room that items without a stretch leave.
        ui.horizontalLayout_3->addWidget(toolHost, 1);
    }

    // 29-36: tool bar, compare exits, binders, navigation buttons.
    if (hooks.closePopups)
        QObject::connect(toolHost, &ClinicMediaToolHost::drawingToolSelected, view,
                         [closePopups = hooks.closePopups](DrawingTool) { closePopups(); });
    // Opening a capture ends compare mode, as does activating an item in the exam page's list,
    // connected below.
    QObject::connect(capturePage, &CapturePageWidget::captureActivated, compare,
                     &ClinicCompareController::exitOnMediaActivated);
    // The failure is reported from deep inside the opening of a session
    // (binder, page, live panel), and its notice runs an event loop of its
    // own, under which the workspace may close: it waits until that chain
    // has returned.
    if (hooks.handlePreviewOpenFailed)
        QObject::connect(capturePage, &CapturePageWidget::previewOpenFailed, view, hooks.handlePreviewOpenFailed,
                         Qt::QueuedConnection);
    // The page may have no list; compare mode is then left by the other ways.
    if (CommonExamList* list = examPage->examList())
        QObject::connect(list, &CommonExamList::mediaItemActivated, compare,
                         &ClinicCompareController::exitOnMediaActivated);
    // On the capture page the tool bar's transfer buttons act on its
    // session (the exam page's take them only while it is shown): download
    // exports the capture shown, import brings files into the session's
    // exam, which need not be the exam page's current exam.
    {
        const QPointer<ClinicRouteGuard> guard(routeGuard);
        const QPointer<CaptureStore> store(captureStore);
        const QPointer<CapturePageWidget> page(capturePage);
        const QPointer<ExamUiBinder> binder(examUiBinder);
        // Shared test for both transfer buttons. It covers the exam binder too, because that
        // binder shows the dialogs even while the capture page is in front. The pointers are
        // tested before the page is read through the guard.
        const auto onCapturePage = [guard, store, binder]() {
            return guard && store && binder && guard->currentPage() == ClinicCapturePage;
        };
        QObject::connect(toolHost, &ClinicMediaToolHost::downloadRequested, view, [onCapturePage, store, page, binder]() {
            if (!onCapturePage() || !page || !page->mediaList())
                return;
            const CaptureEntity shown = store->currentCapture();
            // An empty id means that no capture is shown, so there is nothing to export.
            if (shown.id().isEmpty())
                return;
            // The strip names the session's files relative to its folder.
            CommonExamListMediaItem item = page->mediaList()->mediaItemFor(shown);
            // The resolved path replaces the strip's own one only when resolving succeeds; an
            // empty result leaves the item as the strip gave it.
            const QString resolved = resolveCaptureMediaPath(item.localPath);
            if (!resolved.isEmpty())
                item.localPath = resolved;
            binder->showExportMediaDialog({item});
        });
        QObject::connect(toolHost, &ClinicMediaToolHost::uploadRequested, view, [onCapturePage, store, binder]() {
            if (!onCapturePage())
                return;
            // The exam comes from the capture session. Without a target exam, as when its id is
            // still empty, the button does nothing.
            const QString examId = store->targetExam().id();
            if (!examId.isEmpty())
                binder->showImportMediaDialog(examId);
        });
    }
    // Set to inactive before bind(), so that whatever binding triggers finds the exam page not in
    // front.
    examUiBinder->setActive(false);
    captureUiBinder->bind();
    examUiBinder->bind();
    // The view switches, saves and discards through these two ports, and so can treat both pages
    // alike.
    parts.captureUiBinder = new CaptureBinderPort(captureUiBinder, capturePage, view);
    parts.examUiBinder = new ExamBinderPort(examUiBinder, examCoordinator, mediaSession, view);
    for (QPushButton* button : ui.navButtons()) {
        // A button has to be checkable before it can show a checked state.
        if (button)
            button->setCheckable(true);
    }
    if (hooks.openNimbrelCapture && ui.btnNavNimbrel)
        QObject::connect(ui.btnNavNimbrel, &QPushButton::clicked, view,
                         [open = hooks.openNimbrelCapture]() { open(); });
    QObject::connect(examList, &ExamnationList::examCheckedChanged, examCoordinator, &ExamCoordinator::setExamChecked);

    // 37-38: the session bridge and the patient screen's presentation.
    ClinicSessionBridge::Dependencies bridgeDependencies;
    bridgeDependencies.captureCoordinator = captureCoordinator;
    bridgeDependencies.captureStore = captureStore;
    bridgeDependencies.examCoordinator = examCoordinator;
    bridgeDependencies.examStore = examStore;
    bridgeDependencies.descriptionPanel = description;
    bridgeDependencies.audioPanel = audioDescription;
    auto* sessionBridge = new ClinicSessionBridge(bridgeDependencies, view);
    parts.sessionBridge = sessionBridge;

    ClinicPresentationDependencies presentationDependencies;
    presentationDependencies.examStore = examStore;
    presentationDependencies.examMediaSession = mediaSession;
    presentationDependencies.examPage = examPage;
    presentationDependencies.capturePage = capturePage;
    presentationDependencies.compareController = compare;
    presentationDependencies.routeGuard = routeGuard;
    // Without a module root the patient screen keeps its default value, and the coordinator is
    // still created.
    if (ModuleRoot* root = ModuleRoot::instance())
        presentationDependencies.patientScreen = root->patientScreenHostPort();
    auto* presentation = new ClinicPresentationCoordinator(presentationDependencies, view);
    presentation->bindSources();
    // As with the quick capture, the view gets an adapter while the closures below use the
    // coordinator directly.
    parts.presentationCoordinator = new ClinicPresentationAdapter(presentation, view);

    // 39-41: the navigation column and the popups.
    ClinicNavButtons buttons;
    buttons.btnNavRefresh = ui.btnNavRefresh;
    buttons.btnNavNimbrel = ui.btnNavNimbrel;
    buttons.btnNavAddExam = ui.btnNavAddExam;
    buttons.btnNavExamList = ui.btnNavExamList;
    buttons.btnNavTextDiagnosis = ui.btnNavTextDiagnosis;
    buttons.btnNavVoiceDiagnosis = ui.btnNavVoiceDiagnosis;
    buttons.btnNavTbut = ui.btnNavTbut;
    buttons.btnNavPrint = ui.btnNavPrint;
    buttons.btnNavFavorite = ui.btnNavFavorite;
    ClinicNavSources sources;
    sources.routeGuard = routeGuard;
    sources.captureStore = captureStore;
    sources.examStore = examStore;
    // May be null, as the test before the list's connection above allows for.
    sources.examList = examPage->examList();
    sources.capturePage = capturePage;
    sources.popupController = popupController;
    sources.toolHost = toolHost;
    // Created before the popup orchestrator, which takes it as a dependency. It stays without
    // callbacks until setCallbacks() below, and start() follows that.
    auto* navPresenter = new ClinicNavPresenter(buttons, sources, view);
    parts.navPresenter = navPresenter;

    ClinicPopupDependencies popupDependencies;
    popupDependencies.view = view;
    popupDependencies.anchoredPopupHost = anchoredPopupHost;
    popupDependencies.popupController = popupController;
    popupDependencies.navPresenter = navPresenter;
    popupDependencies.examListPopup = examList;
    popupDependencies.descriptionPopup = description;
    popupDependencies.audioPopup = audioDescription;
    popupDependencies.favoritePopup = favoriteDescription;
    popupDependencies.tbutReportPopup = tbutReport;
    popupDependencies.captureStore = captureStore;
    popupDependencies.examStore = examStore;
    popupDependencies.examCoordinator = examCoordinator;
    popupDependencies.examPage = examPage;
    // Each popup opens at the button that calls it; the device selector belongs to the button for
    // adding an exam. A missing button gives a default anchor.
    popupDependencies.examListAnchor = anchorOf(ui.btnNavExamList);
    popupDependencies.descriptionAnchor = anchorOf(ui.btnNavTextDiagnosis);
    popupDependencies.audioAnchor = anchorOf(ui.btnNavVoiceDiagnosis);
    popupDependencies.favoriteAnchor = anchorOf(ui.btnNavFavorite);
    popupDependencies.deviceSelectorAnchor = anchorOf(ui.btnNavAddExam);
    popupDependencies.tbutReportAnchor = anchorOf(ui.btnNavTbut);
    popupDependencies.printReportAnchor = anchorOf(ui.btnNavPrint);
    auto* popups = new ClinicPopupOrchestrator(popupDependencies, view);
    parts.popupOrchestrator = popups;
    if (ui.btnNavRefresh)
        QObject::connect(ui.btnNavRefresh, &QPushButton::clicked, navPresenter, &ClinicNavPresenter::refreshPatient);

    // 42-49: popups follow the exam store and the session bridge; the
    // bridge's session events reach the view through the handlers.
    QObject::connect(examStore, &ExamStore::currentExamDescriptionChanged, popups,
                     &ClinicPopupOrchestrator::syncExamDescription);
    QObject::connect(examStore, &ExamStore::currentExamAudiosChanged, popups,
                     &ClinicPopupOrchestrator::syncExamAudios);
    if (hooks.commitPendingFavorite)
        QObject::connect(favoriteDescription, &ExamFavoriteDescription::descriptionCommitted, view,
                         hooks.commitPendingFavorite);
    QObject::connect(sessionBridge, &ClinicSessionBridge::examListSyncRequested, popups,
                     &ClinicPopupOrchestrator::syncExamnationList);
    QObject::connect(sessionBridge, &ClinicSessionBridge::examDescriptionSyncRequested, popups,
                     &ClinicPopupOrchestrator::syncExamDescription);
    QObject::connect(sessionBridge, &ClinicSessionBridge::examAudiosSyncRequested, popups,
                     &ClinicPopupOrchestrator::syncExamAudios);
    // The order matters: old state is reset first, then the header gets its patient back, and the
    // sync comes last so that it reads the settled state.
    QObject::connect(sessionBridge, &ClinicSessionBridge::launchContextChangedForUi, view, [hooks]() {
        callHook(hooks.resetAfterLaunchContextChange);
        callHook(hooks.reapplyHeaderPatient);
        callHook(hooks.requestWorkspaceSync);
    });
    const QPointer<ExamCoordinator> exams(examCoordinator);
    // After a capture is saved, the view moves to the exam page, shows the patient the capture was
    // saved to, and opens that patient's exams and then the exam itself. A navigation that was
    // held back runs last, since it may lead away from the page just shown.
    QObject::connect(sessionBridge, &ClinicSessionBridge::captureSavedToExam, view,
                     [hooks, exams](const PatientEntity& patient, const ExamEntity& exam) {
                         callHook(hooks.switchToPage, ClinicExamPage);
                         callHook(hooks.setHeaderPatient, patient);
                         if (exams) {
                             // The patient's exams are opened before the single exam, so the exam
                             // is requested with its own patient already set.
                             exams->openPatientExams(patient);
                             exams->openExam(exam.id());
                         }
                         callHook(hooks.runPendingNavigation);
                     });
    // With a patient still in the header, a discard ends on the exam page with that patient's
    // exams; without one it returns home.
    QObject::connect(sessionBridge, &ClinicSessionBridge::captureDiscarded, view, [hooks, exams]() {
        callHook(hooks.reapplyHeaderPatient);
        callHook(hooks.requestWorkspaceSync);
        callHook(hooks.runPendingNavigation);
        // Read after the hooks above have run, so the choice follows the patient they leave in
        // place. An unset hook counts as no patient.
        const QString patientId = hooks.currentPatientId ? hooks.currentPatientId() : QString();
        if (!patientId.isEmpty()) {
            callHook(hooks.switchToPage, ClinicExamPage);
            // The id and the patient come from separate hooks. If only the id hook is set, an
            // empty patient is passed.
            if (exams)
                exams->openPatientExams(hooks.currentPatient ? hooks.currentPatient() : PatientEntity());
        } else {
            callHook(hooks.returnHomeAfterQuickCapture);
        }
    });
    if (hooks.askQuickCaptureSaveChoice)
        QObject::connect(sessionBridge, &ClinicSessionBridge::quickCaptureSaveChoiceRequested, view,
                         hooks.askQuickCaptureSaveChoice);
    // Bound once its signals are connected, so no session event is emitted without a receiver.
    sessionBridge->bind();

    // 50-55: navigation presenter and popup orchestrator callbacks.
    if (hooks.requestWorkspaceSync)
        QObject::connect(navPresenter, &ClinicNavPresenter::syncRequested, view, hooks.requestWorkspaceSync);
    QObject::connect(navPresenter, &ClinicNavPresenter::compareModeExitRequested, compare,
                     &ClinicCompareController::exitCompareMode);
    QObject::connect(navPresenter, &ClinicNavPresenter::compareModeEnterRequested, compare,
                     &ClinicCompareController::enterCompareMode);
    const QPointer<ClinicPatientHeaderController> guardedHeader(header);
    // The first two hooks are passed as they are and may be empty, while the two lambdas are
    // always set and test their targets when called.
    navPresenter->setCallbacks(
        hooks.currentPatient, hooks.setHeaderPatient,
        [exams](const PatientEntity& patient, std::function<void()> done) {
            // done has to be called in either case, because the presenter's reload is finished by
            // it. The coordinator takes it over for the remote reload; if the coordinator is gone,
            // it runs at once.
            if (exams)
                exams->reloadCurrentPatientFromRemote(patient, std::move(done));
            else if (done)
                done();
        },
        [guardedHeader]() {
            if (guardedHeader)
                guardedHeader->refreshTbutAvailability();
        });
    // Tear film results can change without a reload, so the header checks again whenever the
    // coordinator reports an update.
    QObject::connect(examCoordinator, &ExamCoordinator::mediaTbutUpdated, header,
                     &ClinicPatientHeaderController::refreshTbutAvailability);
    // Started after the callbacks and the sync connection are set, since starting may already use
    // them.
    navPresenter->start();

    const QPointer<ClinicPresentationCoordinator> guardedPresentation(presentation);
    ClinicPopupCallbacks popupCallbacks;
    // The popups ask the same navigation hook as the quick-capture flow, so both pass through one
    // gate before the user leaves a page.
    popupCallbacks.navigationGuard = hooks.requestNavigation;
    popupCallbacks.navigationContext = hooks.navSyncInput;
    popupCallbacks.refreshNavigation = hooks.requestWorkspaceSync;
    popupCallbacks.currentPatientId = hooks.currentPatientId;
    popupCallbacks.currentPatient = hooks.currentPatient;
    popupCallbacks.beforeReportPreview = [guardedPresentation]() {
        if (guardedPresentation)
            guardedPresentation->setSyncEnabled(false);
    };
    // Callbacks first, frames next, signals last: once the signals are connected a click can open
    // a popup, which then needs the other two.
    popups->setCallbacks(popupCallbacks);
    popups->preparePopupFrames();
    popups->connectSignals();
    // The page is switched before the exam is opened, so the exam loads into a page that is
    // already shown.
    QObject::connect(popups, &ClinicPopupOrchestrator::examActivatedFromList, view,
                     [hooks, exams](const QString& examId) {
                         callHook(hooks.switchToPage, ClinicExamPage);
                         if (exams)
                             exams->openExam(examId);
                     });
    // The chosen device goes straight to the hook. A spoken quick capture on route 1 uses the same
    // hook with "Nimbrel" as the device.
    if (hooks.createExamForDevice)
        QObject::connect(popups, &ClinicPopupOrchestrator::examDeviceSelected, view, hooks.createExamForDevice);
    if (hooks.setPendingFavoriteTitle)
        QObject::connect(popups, &ClinicPopupOrchestrator::pendingFavoriteTitleChanged, view,
                         hooks.setPendingFavoriteTitle);


    // 56: the floating preview.
    auto* floating = new ClinicFloatingPreviewHost(view, view);
    parts.floatingPreviewHost = floating;
    // Both pages and the surrounding widgets are handed over here, after the pages and the tool
    // bar have been placed in the form.
    floating->setPages(capturePage, examPage);
    floating->setFrameWidgets(ui.clinicContentRow, ui.bottomWidget,
                              toolHost);

    // 57-58: a Nimbrel exam asked for goes on to its capture once it exists,
    // and a failed exams load forgets the mark.
    QObject::connect(examCoordinator, &ExamCoordinator::examAdded, view, [hooks](const ExamEntity& exam) {
        // The signal comes for every added exam, but only one that was asked for with the mark set
        // leads on to a capture. A missing hook counts as no mark.
        if (!hooks.isNimbrelExamPending || !hooks.isNimbrelExamPending())
            return;
        // The mark is cleared before the exam is opened, so a further exam added during the
        // opening is not opened as well.
        callHook(hooks.setNimbrelExamPending, false);
        callHook(hooks.openCreatedExam, exam);
    });
    const QPointer<ExamStore> guardedExamStore(examStore);
    QObject::connect(examStore, &ExamStore::examsStateChanged, view, [hooks, guardedExamStore]() {
        if (!hooks.isNimbrelExamPending || !hooks.isNimbrelExamPending() || !guardedExamStore)
            return;
        // A message in the state is what tells a failure here; other state changes leave the mark,
        // and with it the wait for the new exam. Without this step, a later unrelated exam would
        // be taken for the requested one.
        if (!guardedExamStore->examsState().message.isEmpty())
            callHook(hooks.setNimbrelExamPending, false);
    });

    // The header actions stand over each page's media strip.
    parts.captureStripHost = capturePage->mediaList();
    // The page may have no workspace; the view then gets null and has no strip to place the header
    // actions over.
    parts.examStripHost = examPage->workspace() ? examPage->workspace()->sidePanelWidget() : nullptr;
    parts.remoteExamIdFor = remoteExamIdOf;

    // Before the view's children go: no handler may run on a half-destroyed
    // workspace.
    const QPointer<ClinicPopupOrchestrator> guardedPopups(popups);
    const QPointer<ClinicSessionBridge> guardedBridge(sessionBridge);
    const QPointer<ClinicVoiceBridge> guardedVoice(voiceBridge);
    const QPointer<CaptureUiBinder> guardedCaptureBinder(captureUiBinder);
    const QPointer<ExamUiBinder> guardedExamBinder(examUiBinder);
    // Captures guarded pointers, so the view may run it even when some objects are already gone.
    // Running it destroys nothing: it cuts connections while the objects are still whole, and the
    // view's tree deletes them afterwards.
    parts.teardown = [guardedPopups, guardedBridge, guardedPresentation, guardedVoice, guardedCaptureBinder,
                      guardedExamBinder]() {
        if (guardedPopups)
            guardedPopups->disconnectAll();
        if (guardedBridge)
            guardedBridge->unbind();
        if (guardedPresentation)
            guardedPresentation->unbindSources();
        // The bridge's destructor detaches again, which is harmless because detach() returns at
        // once when nothing is attached.
        if (guardedVoice)
            guardedVoice->detach();
        if (guardedCaptureBinder)
            guardedCaptureBinder->unbind();
        if (guardedExamBinder)
            guardedExamBinder->unbind();
    };
    return parts;
}
