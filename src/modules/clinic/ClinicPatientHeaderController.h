#pragma once

#include "database/entities/PatientEntity.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CaptureStore;
class ClinicEditableLabel;
class ExamCoordinator;
class QAbstractButton;
class QLabel;
class QStackedWidget;
class QWidget;

// The widgets of the workspace header the controller drives; each may be null.
struct ClinicPatientHeaderWidgets
{
    ClinicEditableLabel* labelName = nullptr;
    QLabel* labelAge = nullptr;
    QLabel* labelGender = nullptr;
    QLabel* labelId = nullptr;
    QWidget* nameWidget = nullptr;
    QAbstractButton* btnShared = nullptr;
    QAbstractButton* btnEditPatient = nullptr;
    QAbstractButton* btnEducation = nullptr;
    QStackedWidget* patientInfoStack = nullptr;
    QWidget* unassignedPatientPage = nullptr;
    QWidget* assignedPatientPage = nullptr;
};

// Owns the patient the workspace header shows: fills the header from it,
// sends the edit and share buttons to the patient module, follows re-reads
// of the same patient in the session state, switches between the patient
// page and the quick-capture bar, and knows whether the patient has TBUT
// progression data. References are not owned. GUI thread only.
class ClinicPatientHeaderController : public QObject
{
    Q_OBJECT
public:
    ClinicPatientHeaderController(const ClinicPatientHeaderWidgets& widgets, CaptureStore* captureStore,
                                  ExamCoordinator* examCoordinator, QObject* parent = nullptr);

    void attach();
    void setPatient(const PatientEntity& patient);
    PatientEntity currentPatient() const { return m_patient; }
    QString currentPatientId() const { return m_patientId; }
    bool hasTbutProgression() const { return m_hasTbutProgression; }
    void refreshTbutAvailability();
    void updateHeaderPage();
    // Writes the patient's values again in the current language.
    void retranslate();

signals:
    void workspaceSyncRequested();

private:
    void fillHeader();
    void updateShareButton();

    ClinicPatientHeaderWidgets m_widgets;
    QPointer<CaptureStore> m_captureStore;
    QPointer<ExamCoordinator> m_examCoordinator;
    QString m_patientId;
    PatientEntity m_patient;
    bool m_hasTbutProgression = false;
    bool m_attached = false;
};
