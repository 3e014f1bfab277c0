#include "modules/patient_screen/PatientScreenModuleHost.h"

PatientScreenModuleHost::PatientScreenModuleHost(QObject* parent)
    : QObject(parent)
{
}

PatientScreenModuleHost::~PatientScreenModuleHost() = default;
