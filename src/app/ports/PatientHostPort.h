#pragma once

#include <QString>
#include <QVariantMap>

// How other modules reach the patient module.
class PatientHostPort
{
public:
    virtual ~PatientHostPort() = default;
    virtual void showPatientList(const QString& keyword) = 0;
    virtual void showAddPatient() = 0;
    virtual void editPatient(const QString& patientId) = 0;
    virtual void toggleShare(const QString& patientId) = 0;
    virtual void showAddPatientForCapture(const QVariantMap& captureContext) = 0;
    virtual void showPatientListForCapture(const QVariantMap& captureContext) = 0;
    // The session ends (a take-over, the sign-out, the idle return home):
    // the list and the form close now, while the session and the cache are
    // still there. A save already asked for is completed first.
    virtual void closeDialogs() = 0;
};
