#pragma once

// A clinic workspace for tests: the real stores, route guard, patient header,
// navigation presenter and coordinators (without use cases), and recording
// stand-ins for the page binders, popups, quick-capture flow and patient
// screen presentation. Install it before building a ClinicView.

#include "modules/capture/CaptureCoordinator.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicEditableLabel.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicNavPresenter.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ExamStore.h"
#include "modules/clinic/ClinicView.h"
#include "modules/exam/ExamCoordinator.h"

#include <QPushButton>
#include <QStringList>

namespace tessara::test {

// Keeps the unsaved state as a plain flag that the test raises. A discard or a successful save
// lowers it and nothing here raises it again, so a test that needs it twice must set it twice.
class FakePageBinder : public ClinicPageBinder
{
public:
    using ClinicPageBinder::ClinicPageBinder;
    // Keeps the values in call order, so switching a page on and then off reads as {true, false}.
    void setActive(bool value) override { activeCalls << value; }
    bool hasUnsavedAnalysis() const override { return unsaved; }
    void discardAnalysis() override
    {
        ++discards;
        unsaved = false;
    }
    // Answers before it returns. With saveOk false the attempt still counts in `saves`, `unsaved`
    // stays true and the callback gets false, which is how a test plays a failed save.
    void saveAnalysis(std::function<void(bool)> done) override
    {
        ++saves;
        // Lowered before the callback runs, so a callback that asks hasUnsavedAnalysis() already
        // sees the outcome.
        if (saveOk)
            unsaved = false;
        if (done)
            done(saveOk);
    }
    void onReturnedToLive() override { ++returnedToLive; }

    bool unsaved = false;
    bool saveOk = true;
    int saves = 0;
    int discards = 0;
    int returnedToLive = 0;
    QList<bool> activeCalls;
};

class FakePopups : public ClinicPopupControl
{
public:
    using ClinicPopupControl::ClinicPopupControl;
    void closeAllPopups() override { ++closes; }
    void syncExamnationList() override { ++listSyncs; }
    int closes = 0;
    int listSyncs = 0;
};

class FakeQuickCapture : public ClinicQuickCaptureControl
{
public:
    using ClinicQuickCaptureControl::ClinicQuickCaptureControl;
    void showSaveChoice() override { ++saveChoices; }
    void startQuickCapture() override { ++starts; }
    // Adds up captures, not calls: resuming with 3 and then 2 leaves 5, and an empty list leaves
    // no trace.
    void resumeQuickCapture(const QList<CaptureEntity>& captures) override { resumed += captures.size(); }
    int saveChoices = 0;
    int starts = 0;
    int resumed = 0;
};

// Logs calls as text in one list, so a test can check their order across methods. A flag is
// written as a number, as in "setViewShown 1". The sync flag's setter and getter add no entry; its
// changes show through `sync` and the signal.
class FakePresentation : public ClinicPresentationControl
{
public:
    using ClinicPresentationControl::ClinicPresentationControl;
    void setWorkspaceActive(bool active) override { calls << QStringLiteral("setWorkspaceActive %1").arg(active); }
    void handleWorkspaceDeactivated() override { calls << QStringLiteral("handleWorkspaceDeactivated"); }
    void setViewShown(bool shown) override { calls << QStringLiteral("setViewShown %1").arg(shown); }
    void handleViewHidden() override { calls << QStringLiteral("handleViewHidden"); }
    void handlePageChanged() override { calls << QStringLiteral("handlePageChanged"); }
    void requestSync() override { calls << QStringLiteral("requestSync"); }
    void handleEducationPresentationChanged(quint64, bool active, const QImage&) override
    {
        calls << QStringLiteral("education %1").arg(active);
    }
    void setSyncEnabled(bool enabled) override
    {
        // Setting the value it already has emits nothing, so a listener that writes the same value
        // back does not start a loop.
        if (enabled == sync)
            return;
        // Stored before the signal, so a slot that calls isSyncEnabled() reads the new value.
        sync = enabled;
        emit syncEnabledChanged(enabled);
    }
    bool isSyncEnabled() const override { return sync; }
    bool sync = false;
    QStringList calls;
};

// The patient header's widgets in the view's form.
inline ClinicPatientHeaderWidgets headerWidgetsOf(ClinicViewUi& ui)
{
    ClinicPatientHeaderWidgets widgets;
    widgets.labelName = ui.labelName;
    widgets.labelAge = ui.labelAge;
    widgets.labelGender = ui.labelGender;
    widgets.labelId = ui.labelId;
    widgets.nameWidget = ui.nameWidget;
    widgets.btnShared = ui.btnShared;
    widgets.btnEditPatient = ui.btnEditPatient;
    widgets.btnEducation = ui.btnEducation;
    widgets.patientInfoStack = ui.patientInfoStack;
    widgets.unassignedPatientPage = ui.unassignedPatientPage;
    widgets.assignedPatientPage = ui.assignedPatientPage;
    return widgets;
}

// The stores, the route guard and the patient header over the view's form:
// the least workspace the view's own logic needs. The header reads TBUT data
// through `headerExams` when given.
inline ClinicWorkspaceParts leastClinicWorkspace(ClinicViewUi& ui, QWidget* view, ExamUseCases* headerExams = nullptr)
{
    ClinicWorkspaceParts parts;
    parts.captureStore = new CaptureStore(view);
    parts.examStore = new ExamStore(view);
    parts.routeGuard = new ClinicRouteGuard(parts.captureStore, view);
    // Must come before the header, which takes the coordinator pointer in its constructor and
    // would not notice one assigned to `parts` later.
    if (headerExams)
        parts.examCoordinator = new ExamCoordinator(parts.examStore, headerExams, view);
    parts.patientHeader =
        new ClinicPatientHeaderController(headerWidgetsOf(ui), parts.captureStore, parts.examCoordinator, view);
    parts.remoteExamIdFor = remoteExamIdOf;
    return parts;
}

// The stand-ins of the last workspace built, reached through the view.
struct FakeClinicWorkspace
{
    explicit FakeClinicWorkspace(const ClinicView* view)
    {
        // The casts below are unchecked: the view must have been built while the factory from
        // install() was in place, as other part types would make them undefined behaviour.
        const ClinicWorkspaceParts& p = view->workspaceParts();
        captureBinder = static_cast<FakePageBinder*>(p.captureUiBinder.data());
        examBinder = static_cast<FakePageBinder*>(p.examUiBinder.data());
        popups = static_cast<FakePopups*>(p.popupOrchestrator.data());
        quickCapture = static_cast<FakeQuickCapture*>(p.quickCaptureFlow.data());
        presentation = static_cast<FakePresentation*>(p.presentationCoordinator.data());
    }

    static void install()
    {
        setClinicWorkspaceFactory([](ClinicViewUi& ui, QWidget* view, const ClinicWorkspaceHooks&) {
            // No exam use cases are passed, so the header is built without the exam coordinator
            // that is added further down.
            ClinicWorkspaceParts parts = leastClinicWorkspace(ui, view);
            parts.captureUiBinder = new FakePageBinder(view);
            parts.examUiBinder = new FakePageBinder(view);
            parts.popupOrchestrator = new FakePopups(view);
            parts.quickCaptureFlow = new FakeQuickCapture(view);
            parts.presentationCoordinator = new FakePresentation(view);
            parts.mediaToolHost = new ClinicMediaToolHost(ui.bottomWidget);
            parts.captureCoordinator = new CaptureCoordinator(parts.captureStore, nullptr, view);
            parts.examCoordinator = new ExamCoordinator(parts.examStore, nullptr, view);
            ClinicNavButtons buttons;
            buttons.btnNavRefresh = ui.btnNavRefresh;
            buttons.btnNavNimbrel = ui.btnNavNimbrel;
            buttons.btnNavAddExam = ui.btnNavAddExam;
            buttons.btnNavExamList = ui.btnNavExamList;
            ClinicNavSources sources;
            // The presenter gets the very objects the view's parts hold, so a change a test makes
            // in a store is the one the navigation reads.
            sources.routeGuard = parts.routeGuard;
            sources.captureStore = parts.captureStore;
            sources.examStore = parts.examStore;
            parts.navPresenter = new ClinicNavPresenter(buttons, sources, view);
            return parts;
        });
    }
    // Call it when the test is done: the factory is set globally, not per view, and would
    // otherwise serve views built by later tests.
    static void uninstall() { setClinicWorkspaceFactory({}); }

    FakePageBinder* captureBinder = nullptr;
    FakePageBinder* examBinder = nullptr;
    FakePopups* popups = nullptr;
    FakeQuickCapture* quickCapture = nullptr;
    FakePresentation* presentation = nullptr;
};

} // namespace tessara::test
