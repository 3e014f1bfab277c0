/*
 * Forwards the coordinator's requests to the clinic view and its patient changes to the global
 * configuration. The view is looked up anew for each call, so it may be created or replaced
 * between calls.
 */
#include "modules/main/MainGateways.h"

#include "app/GlobalConfig.h"
#include "modules/clinic/ClinicView.h"

ClinicView* MainClinicViewGateway::target() const
{
    // A provider that is set has the last word: when it returns null, the direct pointer is not
    // tried.
    return m_provider ? m_provider() : m_view;
}

void MainClinicViewGateway::openPatient(const PatientEntity& patient, const QString& localExamId)
{
    // Only a local exam ID is known on this path, so 0 goes in as the remote one.
    if (ClinicView* view = target())
        view->openPatient(patient, localExamId, 0);
}

void MainClinicViewGateway::openExam(const MainExamOpenRequest& request)
{
    if (ClinicView* view = target())
        view->openExam(request.localExamId, request.remoteExamId, request.localPatientId, request.remotePatientId);
}

void MainClinicViewGateway::startQuickCapture()
{
    if (ClinicView* view = target())
        view->startQuickCapture();
}

void MainClinicViewGateway::resumeQuickCapture(const QList<CaptureEntity>& captures)
{
    if (ClinicView* view = target())
        view->resumeQuickCapture(captures);
}

void DefaultMainPatientContextGateway::setCurrentPatient(const PatientEntity& patient)
{
    // setCurrentPatientInfo announces the change itself.
    GlobalConfig::instance().setCurrentPatientInfo(patient);
}

void DefaultMainPatientContextGateway::clearCurrentPatient()
{
    // Clearing means setting a default-constructed patient, through the same setter as any other
    // change.
    GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
}
