/*
 * Switches between dashboard and workspace by writing the page to the store and emitting a
 * navigation signal, then passes the request to the clinic gateway. Every way into the workspace
 * runs through enterWorkspace(), every way home through returnHome(). Store and gateways may be
 * null; the steps that need them are then skipped.
 */
#include "modules/main/MainCoordinator.h"

#include "modules/main/MainGateways.h"
#include "modules/main/MainStore.h"

#include <QDebug>
#include <QPointer>

MainCoordinator::MainCoordinator(MainStore* store, MainClinicGateway* clinic,
                                 MainPatientContextGateway* patientContext, QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_clinic(clinic)
    , m_patientContext(patientContext)
{
}

void MainCoordinator::goHome()
{
    // The guard is asked only when the store says the workspace is showing; otherwise there is
    // nothing to leave. It may run the continuation late or never, hence the guarded pointer to
    // this object.
    if (m_leaveGuard && m_store && m_store->shellPage() == MainShellPage::ClinicWorkspace) {
        QPointer<MainCoordinator> self(this);
        m_leaveGuard([self] {
            if (self)
                self->returnHome();
        });
        return;
    }
    returnHome();
}

void MainCoordinator::returnHome()
{
    if (m_patientContext)
        m_patientContext->clearCurrentPatient();
    if (!m_store)
        return;
    // Read before the page is overwritten, so going home from home emits no signal.
    const bool wasHome = m_store->shellPage() == MainShellPage::MainDashboard;
    m_store->setShellPage(MainShellPage::MainDashboard);
    if (!wasHome)
        emit navigateToMainDashboard();
}

void MainCoordinator::enterWorkspace()
{
    if (m_store)
        m_store->setShellPage(MainShellPage::ClinicWorkspace);
    // Emitted even when the workspace is already showing. Directly connected slots have run before
    // the caller turns to the clinic gateway, so they can create the view it needs.
    emit navigateToClinicWorkspace();
}

void MainCoordinator::showClinicWorkspace()
{
    enterWorkspace();
}

void MainCoordinator::openPatientInClinic(const PatientEntity& patient, const QString& localExamId)
{
    // The workspace makes the patient current once it shows it: its leave
    // question or save choice may keep the patient shown now (after Cancel
    // its edits must still be checked against that patient).
    enterWorkspace();
    if (m_clinic)
        m_clinic->openPatient(patient, localExamId);
}

void MainCoordinator::openExamInClinic(const MainExamOpenRequest& request)
{
    enterWorkspace();
    if (m_clinic)
        m_clinic->openExam(request);
}

void MainCoordinator::startQuickCapture()
{
    enterWorkspace();
    if (m_clinic)
        m_clinic->startQuickCapture();
}

void MainCoordinator::resumeQuickCapture(const QList<CaptureEntity>& captures)
{
    if (captures.isEmpty())
        return;
    enterWorkspace();
    if (m_clinic)
        m_clinic->resumeQuickCapture(captures);
}

void MainCoordinator::handleVoiceKeyword(int commandId, bool clinicViewExists)
{
    if (commandId != kStreamingCameraCommand)
        return;
    // With a clinic view present the command is only logged here, so that it is not carried out
    // twice.
    if (clinicViewExists) {
        qInfo().noquote() << "Voice/Main Nimbrel delegated to ClinicVoiceBridge.";
        return;
    }
    qInfo().noquote() << "Voice/Main Nimbrel handled from dashboard.";
    startQuickCapture();
}
