#pragma once

#include "app/ports/PatientHostPort.h"

#include <QObject>

// The patient module as the rest of the program reaches it. This is the
// least host the composition root needs until the patient module proper
// replaces it: it offers the port and has no windows yet, so every request
// is accepted and does nothing.
class PatientModuleHost : public QObject, public PatientHostPort
{
    Q_OBJECT
public:
    explicit PatientModuleHost(QObject* parent = nullptr);
    ~PatientModuleHost() override;

    void showPatientList(const QString& keyword) override;
    void showAddPatient() override;
    void editPatient(const QString& patientId) override;
    void toggleShare(const QString& patientId) override;
    void showAddPatientForCapture(const QVariantMap& captureContext) override;
    void showPatientListForCapture(const QVariantMap& captureContext) override;
};
