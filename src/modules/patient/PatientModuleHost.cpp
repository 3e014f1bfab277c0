#include "modules/patient/PatientModuleHost.h"

#include "app/AppDialog.h"
#include "app/CommonMessageBox.h"
#include "app/EditConflictDialog.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "app/utils/UserLogManager.h"
#include "modules/patient/BackToMainWatch.h"
#include "modules/capture/CaptureServiceDataSource.h"
#include "modules/patient/LayeredPatientListDialog.h"
#include "modules/patient/LayeredPatientProfileDialog.h"
#include "modules/patient/PatientCoordinator.h"
#include "modules/patient/PatientListBinder.h"
#include "modules/patient/PatientServiceDataSource.h"
#include "modules/patient/PatientStore.h"
#include "modules/patient/PatientValidator.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "modules/patient/ServicePatientUseCases.h"

namespace {
const QString kHideMainEvent = QStringLiteral("EVENT_HIDE_MAIN");
const QString kBackToMainEvent = QStringLiteral("EVENT_BACKTO_MAIN");
}  // namespace

PatientModuleHost::PatientModuleHost(QObject* parent)
    : QObject(parent)
    , m_store(new PatientStore(this))
    , m_dataSource(std::make_unique<PatientServiceDataSource>())
    , m_useCases(new ServicePatientUseCases(m_dataSource.get(), this))
    , m_validator(std::make_unique<PatientValidator>())
    , m_coordinator(new PatientCoordinator(m_store, m_useCases, m_validator.get(), this))
{
    connect(m_store, &PatientStore::selectedPatientChanged, this, &PatientModuleHost::openPendingEdit);
    connect(m_coordinator, &PatientCoordinator::patientCreated, this, &PatientModuleHost::onPatientCreated);
    connect(m_coordinator, &PatientCoordinator::patientUpdated, this, &PatientModuleHost::onPatientUpdated);
    connect(m_coordinator, &PatientCoordinator::patientShareToggled, this, &PatientModuleHost::syncSessionPatient);
    connect(m_coordinator, &PatientCoordinator::patientOperationFailed, this,
            &PatientModuleHost::onPatientOperationFailed);
    connect(m_coordinator, &PatientCoordinator::duplicatePatientsDetected, this,
            &PatientModuleHost::onDuplicatePatientsDetected);
    subscribeEvent(kHideMainEvent, this, &PatientModuleHost::onSessionScreenLeft);
    subscribeEvent(kBackToMainEvent, this, &PatientModuleHost::onSessionScreenLeft);
}

PatientModuleHost::~PatientModuleHost()
{
    unsubscribeEvent(kHideMainEvent, this, &PatientModuleHost::onSessionScreenLeft);
    unsubscribeEvent(kBackToMainEvent, this, &PatientModuleHost::onSessionScreenLeft);
    m_openQuestion.reset();
    m_captureContext.clear();
    m_pendingEditId.clear();
    // Open dialogs are forgotten, not closed: nothing of the host reaches
    // them any more.
    if (m_listDialog)
        m_listDialog->disconnect(this);
    if (m_profileDialog)
        m_profileDialog->disconnect(this);
    m_listDialog.clear();
    m_profileDialog.clear();
    if (m_binder) {
        m_binder->unbind();
        delete m_binder;
        m_binder = nullptr;
    }
    // The coordinator and the use cases go with the host's children; they
    // must not outlive the data source they call.
    delete m_coordinator;
    m_coordinator = nullptr;
    delete m_useCases;
    m_useCases = nullptr;
}

LayeredPatientListDialog* PatientModuleHost::listDialog() const
{
    return m_listDialog;
}

LayeredPatientProfileDialog* PatientModuleHost::profileDialog() const
{
    return m_profileDialog;
}

void PatientModuleHost::setModalRunner(ModalRunner runner)
{
    m_modalRunner = std::move(runner);
}

int PatientModuleHost::runModal(AppDialog* dialog)
{
    if (!dialog)
        return 0;
    if (m_modalRunner)
        return m_modalRunner(dialog);
    return dialog->showModal();
}

// ---- Port -----------------------------------------------------------------

void PatientModuleHost::showPatientList(const QString& keyword)
{
    showList(keyword, PatientListMode::Browse, true);
}

void PatientModuleHost::showAddPatient()
{
    m_captureContext.clear();
    openProfileDialog(PatientEntity(), PatientProfileMode::Add);
}

void PatientModuleHost::editPatient(const QString& patientId)
{
    if (patientId.isEmpty())
        return;
    m_pendingEditId = patientId;
    m_coordinator->selectPatient(patientId);
    openPendingEdit();
}

void PatientModuleHost::toggleShare(const QString& patientId)
{
    if (!patientId.isEmpty())
        m_coordinator->toggleShare(patientId);
}

void PatientModuleHost::showAddPatientForCapture(const QVariantMap& captureContext)
{
    m_captureContext = captureContext;
    openProfileDialog(PatientEntity(), PatientProfileMode::AddForCapture);
}

void PatientModuleHost::showPatientListForCapture(const QVariantMap& captureContext)
{
    m_captureContext = captureContext;
    showList(QString(), PatientListMode::PickForCapture, true);
}

// ---- List -----------------------------------------------------------------

LayeredPatientListDialog* PatientModuleHost::ensureListDialog()
{
    if (m_listDialog)
        return m_listDialog;
    auto* dialog = new LayeredPatientListDialog();
    m_listDialog = dialog;
    if (m_binder) {
        m_binder->unbind();
        delete m_binder;
    }
    m_binder = new PatientListBinder(dialog, m_store, m_coordinator, this);
    m_binder->bind();
    connect(dialog, &LayeredPatientListDialog::addRequested, this, &PatientModuleHost::showAddPatient);
    connect(dialog, &LayeredPatientListDialog::editRequested, this, &PatientModuleHost::editPatient);
    connect(dialog, &LayeredPatientListDialog::deleteRequested, m_coordinator, &PatientCoordinator::deletePatient);
    connect(dialog, &LayeredPatientListDialog::examRequested, this, &PatientModuleHost::onPatientPicked);
    connect(dialog, &QDialog::finished, this, &PatientModuleHost::onListFinished);
    return dialog;
}

void PatientModuleHost::showList(const QString& keyword, PatientListMode mode, bool refresh)
{
    LayeredPatientListDialog* dialog = ensureListDialog();
    m_listMode = mode;
    dialog->setSearchText(keyword);
    m_coordinator->loadPatients(0, dialog->pageSize(), keyword, refresh);
    presentList();
}

void PatientModuleHost::presentList()
{
    if (!m_listDialog)
        return;
    if (m_listDialog->isVisible()) {
        m_listDialog->raise();
        m_listDialog->activateWindow();
        return;
    }
    runModal(m_listDialog);
}

void PatientModuleHost::onListFinished()
{
    if (m_binder) {
        m_binder->unbind();
        m_binder->deleteLater();
        m_binder = nullptr;
    }
    m_listMode = PatientListMode::Browse;
    m_listDialog.clear();
}

void PatientModuleHost::closeList()
{
    if (m_listDialog) {
        // Forget it first: its finished signal must not run the same steps
        // a second time.
        LayeredPatientListDialog* dialog = m_listDialog;
        dialog->disconnect(this);
        m_listDialog.clear();
        dialog->closeDialog();
    }
    if (m_binder) {
        m_binder->unbind();
        m_binder->deleteLater();
        m_binder = nullptr;
    }
    m_listMode = PatientListMode::Browse;
}

// ---- Form -----------------------------------------------------------------

void PatientModuleHost::openProfileDialog(const PatientEntity& patient, PatientProfileMode mode)
{
    closeProfile();
    auto* dialog = new LayeredPatientProfileDialog();
    m_profileDialog = dialog;
    m_profileMode = mode;
    connect(dialog, &LayeredPatientProfileDialog::submitRequested, this, &PatientModuleHost::onProfileSubmitted);
    connect(dialog, &QDialog::finished, this, &PatientModuleHost::onProfileFinished);
    dialog->setPatient(patient);
    dialog->setDialogTitle(mode == PatientProfileMode::Edit ? tr("Edit patient") : tr("Add patient"));
    runModal(dialog);
}

void PatientModuleHost::closeProfile()
{
    if (m_profileDialog) {
        LayeredPatientProfileDialog* dialog = m_profileDialog;
        dialog->disconnect(this);
        m_profileDialog.clear();
        dialog->closeDialog();
    }
    m_profileMode = PatientProfileMode::None;
}

void PatientModuleHost::onProfileFinished()
{
    // Only the form that is still current ends the profile mode.
    if (sender() && sender() != m_profileDialog.data())
        return;
    m_profileDialog.clear();
    m_profileMode = PatientProfileMode::None;
}

void PatientModuleHost::onProfileSubmitted(const PatientEntity& patient)
{
    switch (m_profileMode) {
    case PatientProfileMode::Add:
    case PatientProfileMode::AddForCapture:
        m_coordinator->createPatient(patient, false);
        break;
    case PatientProfileMode::Edit:
        submitEdit(patient);
        break;
    case PatientProfileMode::None:
        endSubmit();
        break;
    }
}

void PatientModuleHost::submitEdit(const PatientEntity& edited)
{
    // The cache follows the server while the form is open: what another
    // workstation saved meanwhile is in it now. A value it changed since the
    // form was opened is replaced only after the examiner has seen it.
    const QPointer<LayeredPatientProfileDialog> dialog = m_profileDialog;
    const PatientEntity opened = dialog ? dialog->openedPatient() : edited;
    const QPointer<PatientModuleHost> self(this);
    m_useCases->getPatient(edited.id(), [self, dialog, opened, edited](const UseCaseResult<PatientEntity>& stored) {
        if (!self)
            return;
        if (!stored.success || stored.value.id().isEmpty()) {
            // The update says what became of the patient.
            self->m_coordinator->updatePatient(edited);
            return;
        }
        const QList<EditConflict> conflicts = LayeredPatientProfileDialog::editConflicts(opened, stored.value, edited);
        QList<EditConflictDialog::Choice> choices;
        if (!conflicts.isEmpty()) {
            if (!dialog)
                return;
            // Kept while the question is open: the session's end completes
            // the Save without it (closeDialogs).
            self->m_openQuestion = OpenQuestion{dialog, stored.value, edited, conflicts};
            const std::optional<QList<EditConflictDialog::Choice>> answer = EditConflictDialog::ask(dialog, conflicts);
            // The form (and the question with it) may have gone meanwhile,
            // or the session's end has completed the Save.
            if (!self || !self->m_openQuestion || self->m_openQuestion->dialog != dialog)
                return;
            self->m_openQuestion.reset();
            if (!dialog || self->m_profileDialog != dialog)
                return;
            if (!answer) {
                self->endSubmit();
                return;
            }
            choices = *answer;
        }
        const PatientEntity resolved = LayeredPatientProfileDialog::resolveEdit(stored.value, edited, conflicts, choices);
        if (!conflicts.isEmpty())
            // A save that is refused keeps the form open on what was chosen,
            // from the patient as stored now.
            dialog->rebase(stored.value, resolved);
        self->m_coordinator->updatePatient(resolved);
    });
}

void PatientModuleHost::closeDialogs()
{
    if (std::optional<OpenQuestion> question = std::exchange(m_openQuestion, std::nullopt)) {
        // Nobody is left to answer: the question ends (its ask() returns
        // once this dispatch is over and finds nothing left to do), and the
        // Save the examiner pressed is completed while the cache is there.
        if (question->dialog) {
            for (EditConflictDialog* open : question->dialog->findChildren<EditConflictDialog*>())
                open->done(QDialog::Rejected);
        }
        completeUnansweredSave(*question);
    }
    // A form whose Save was not pressed closes as its close button does.
    closeProfile();
    closeList();
}

void PatientModuleHost::completeUnansweredSave(const OpenQuestion& question)
{
    // Free texts keep both (the other workstation's, then the examiner's);
    // a value that cannot hold both keeps what the other workstation
    // stored, as nobody saw it replaced.
    QList<EditConflictDialog::Choice> choices;
    for (const EditConflict& conflict : question.conflicts)
        choices.append(conflict.canKeepBoth ? EditConflictDialog::KeepBoth : EditConflictDialog::TakeTheirs);
    const PatientEntity resolved =
        LayeredPatientProfileDialog::resolveEdit(question.stored, question.edited, question.conflicts, choices);
    // In the cache before it closes; the sync's push takes it to the server.
    ++m_unattendedSaves;
    m_coordinator->updatePatientForPush(resolved);
}

void PatientModuleHost::onSessionScreenLeft(const QString&, const QVariant&)
{
    closeDialogs();
}

void PatientModuleHost::endSubmit()
{
    if (m_profileDialog)
        m_profileDialog->setSubmitPending(false);
}

void PatientModuleHost::openPendingEdit()
{
    if (m_pendingEditId.isEmpty())
        return;
    const PatientEntity selected = m_store->selectedPatient();
    if (selected.id() != m_pendingEditId)
        return;
    m_pendingEditId.clear();
    openProfileDialog(selected, PatientProfileMode::Edit);
}

// ---- Outcomes -------------------------------------------------------------

void PatientModuleHost::onDuplicatePatientsDetected(const QList<PatientEntity>& duplicates,
                                                    const PatientEntity& patient)
{
    // A return to the home screen ends the box with the result of "View
    // record"; it counts as declined like every other ending.
    const BackToMainWatch backToMain;
    const int answer = CommonMessageBox::question(
        m_profileDialog, tr("Duplicate"),
        tr("One or more patients with the same first and last name already exist. Do you want to create a new "
           "patient, or view the existing record(s)?"),
        tr("Create new patient"), tr("View record"), CommonMessageBox::AcceptButton | CommonMessageBox::RejectButton);
    if (backToMain.fired()) {
        endSubmit();
        return;
    }
    if (answer == CommonMessageBox::AcceptButton) {
        m_coordinator->createPatient(patient, true);
        return;
    }
    if (answer != CommonMessageBox::RejectButton) {
        endSubmit();
        return;
    }
    // The duplicates share first and last name, but the list's search matches
    // one column at a time: "First Last" would find none of them again at the
    // next reload. The last name (the first name without one) finds them all,
    // so the search field names what the list can show.
    const QString lastName = patient.lastName().trimmed();
    const QString keyword = lastName.isEmpty() ? patient.firstName().trimmed() : lastName;
    closeProfile();
    LayeredPatientListDialog* dialog = ensureListDialog();
    m_listMode = PatientListMode::Browse;
    m_store->setQuery(0, dialog->pageSize(), keyword);
    m_store->setListState(PatientListState());
    m_store->setPatients(duplicates, int(duplicates.size()));
    presentList();
}

void PatientModuleHost::onPatientCreated(const PatientEntity& patient)
{
    const PatientProfileMode mode = m_profileMode;
    closeProfile();
    if (mode == PatientProfileMode::AddForCapture) {
        savePendingCapture(patient, m_captureContext);
        return;
    }
    closeList();
    viewPatientInClinic(patient, QString());
}

void PatientModuleHost::onPatientUpdated(const PatientEntity& patient)
{
    syncSessionPatient(patient);
    // A save completed at the session's end has no form any more; a form
    // opened since is not its.
    if (m_unattendedSaves > 0) {
        --m_unattendedSaves;
        return;
    }
    closeProfile();
}

void PatientModuleHost::onPatientPicked(const PatientEntity& patient)
{
    if (patient.id().isEmpty())
        return;
    const PatientListMode mode = m_listMode;
    closeList();
    if (mode == PatientListMode::PickForCapture)
        savePendingCapture(patient, m_captureContext);
    else
        viewPatientInClinic(patient, QString());
}

void PatientModuleHost::onPatientOperationFailed(const QString& message)
{
    // Nobody is at the form whose save ended with the session: the user log
    // has the failure, and no box comes over the login window or the home
    // page.
    if (m_unattendedSaves > 0) {
        --m_unattendedSaves;
        return;
    }
    CommonMessageBox::information(nullptr, tr("Error"), message.isEmpty() ? tr("Failed to update patient.") : message,
                                  QString(), CommonMessageBox::AcceptButton);
    // The form stays open for a correction and can be saved again.
    endSubmit();
}

void PatientModuleHost::syncSessionPatient(const PatientEntity& patient)
{
    GlobalConfig& session = GlobalConfig::instance();
    const QString currentId = session.currentPatientInfo().id();
    if (currentId.isEmpty() || currentId != patient.id())
        return;
    // Storing announces the new copy (currentPatientInfoChanged).
    session.setCurrentPatientInfo(patient);
}

void PatientModuleHost::viewPatientInClinic(const PatientEntity& patient, const QString& examId)
{
    ModuleRoot* root = ModuleRoot::instance();
    MainHostPort* main = root ? root->mainHostPort() : nullptr;
    if (!main)
        return;
    main->openPatientInClinic(patient, examId);
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        // User-log lines are kept in one language, whatever the screen shows.
        log.writeLog(QStringLiteral("Viewed patient"), false, QString());
}

void PatientModuleHost::savePendingCapture(const PatientEntity& patient, const QVariantMap& context)
{
    const QString captureId = context.value(QStringLiteral("captureId")).toString();
    const bool hasContent = context.value(QStringLiteral("hasContent")).toBool();
    const QString failedText = tr("Failed to save capture to patient.");
    auto tell = [](const QString& text) {
        CommonMessageBox::information(nullptr, tr("Patient"), text, QString(), CommonMessageBox::AcceptButton);
    };
    if (patient.id().isEmpty() || captureId.isEmpty() || !hasContent) {
        tell(hasContent ? failedText : tr("No capture content to save."));
        return;
    }

    // Objects of this one save; they go once it has answered.
    auto* dataSource = new CaptureServiceDataSource(this);
    auto* useCases = new ServiceCaptureUseCases(dataSource, this);
    auto release = [dataSource, useCases]() {
        useCases->deleteLater();
        dataSource->deleteLater();
    };

    if (context.contains(QStringLiteral("description"))
        && !useCases->saveSessionDescription(captureId, context.value(QStringLiteral("description")).toString())) {
        tell(failedText);
        release();
        return;
    }

    QPointer<PatientModuleHost> self(this);
    useCases->ensureExamForCapture(
        patient, captureId, [self, useCases, release, tell, failedText, patient, captureId](
                                const UseCaseResult<ExamEntity>& examResult) {
            if (!examResult.success || examResult.value.id().isEmpty()) {
                tell(examResult.errorMessage.isEmpty() ? failedText : examResult.errorMessage);
                release();
                return;
            }
            const QString examId = examResult.value.id();
            useCases->saveSessionToExam(
                captureId, examId, [self, useCases, release, tell, failedText, patient, captureId, examId](
                                       const UseCaseVoidResult& saved) {
                    if (!saved.success) {
                        release();
                        tell(saved.errorMessage.isEmpty() ? failedText : saved.errorMessage);
                        return;
                    }
                    useCases->removeCaptureSessionFolder(captureId);
                    release();
                    if (self)
                        self->viewPatientInClinic(patient, examId);
                });
        });
}
