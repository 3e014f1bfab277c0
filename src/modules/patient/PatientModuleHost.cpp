#include "modules/patient/PatientModuleHost.h"

PatientModuleHost::PatientModuleHost(QObject* parent)
    : QObject(parent)
{
}

PatientModuleHost::~PatientModuleHost() = default;

void PatientModuleHost::showPatientList(const QString&) {}
void PatientModuleHost::showAddPatient() {}
void PatientModuleHost::editPatient(const QString&) {}
void PatientModuleHost::toggleShare(const QString&) {}
void PatientModuleHost::showAddPatientForCapture(const QVariantMap&) {}
void PatientModuleHost::showPatientListForCapture(const QVariantMap&) {}
