#pragma once

#include "database/entities/CaptureEntity.h"
#include "modules/main/MainTypes.h"

#include <QList>

#include <functional>

class ClinicView;
class PatientEntity;

// How the main coordinator reaches the clinic workspace view.
class MainClinicGateway
{
public:
    virtual ~MainClinicGateway() = default;
    virtual void openPatient(const PatientEntity& patient, const QString& localExamId) = 0;
    virtual void openExam(const MainExamOpenRequest& request) = 0;
    virtual void startQuickCapture() = 0;
    // A quick capture left unsaved by the program's last run, open again.
    virtual void resumeQuickCapture(const QList<CaptureEntity>& captures) = 0;
};

// Reaches the view through its provider when one is set, else through the
// direct pointer; with no view every call does nothing.
class MainClinicViewGateway : public MainClinicGateway
{
public:
    void setClinicView(ClinicView* view) { m_view = view; }
    void setClinicViewProvider(std::function<ClinicView*()> provider) { m_provider = std::move(provider); }

    void openPatient(const PatientEntity& patient, const QString& localExamId) override;
    void openExam(const MainExamOpenRequest& request) override;
    void startQuickCapture() override;
    void resumeQuickCapture(const QList<CaptureEntity>& captures) override;

private:
    ClinicView* target() const;

    ClinicView* m_view = nullptr;
    std::function<ClinicView*()> m_provider;
};

// How the main coordinator sets the session's current patient.
class MainPatientContextGateway
{
public:
    virtual ~MainPatientContextGateway() = default;
    virtual void setCurrentPatient(const PatientEntity& patient) = 0;
    virtual void clearCurrentPatient() = 0;
};

class DefaultMainPatientContextGateway : public MainPatientContextGateway
{
public:
    void setCurrentPatient(const PatientEntity& patient) override;
    void clearCurrentPatient() override;
};
