#pragma once

#include "app/FeatureCoordinatorBase.h"
#include "app/UseCaseResult.h"
#include "database/entities/PatientEntity.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class PatientStore;
class PatientUseCases;
class PatientValidator;

// True when the patient has an id and the signed-in user is an
// administrator or created it.
bool isPatientModifiable(const PatientEntity& patient);

// The controller of the patient module: every patient operation of the UI
// comes here. It checks permissions and fields, calls the use cases, writes
// the outcome into the store, logs each user action and reports through its
// signals. Once a list was loaded it keeps the stored page fresh when the
// local patient table changes; of overlapping loads only the newest answer
// is applied.
class PatientCoordinator : public FeatureCoordinatorBase
{
    Q_OBJECT
public:
    PatientCoordinator(PatientStore* store, PatientUseCases* useCases, PatientValidator* validator,
                       QObject* parent = nullptr);

    static QString unavailableText();

public slots:
    void loadPatients(int page, int pageSize, const QString& keyword, bool refresh);
    void loadPatients(int page, int pageSize, const QString& keyword) { loadPatients(page, pageSize, keyword, true); }
    void createPatient(const PatientEntity& patient, bool force);
    void createPatient(const PatientEntity& patient) { createPatient(patient, false); }
    void updatePatient(const PatientEntity& patient);
    // As updatePatient, but stored in the cache at once and sent by the
    // sync's push later: for a save completed as the session ends.
    void updatePatientForPush(const PatientEntity& patient);
    void deletePatient(const QString& id);
    void toggleShare(const QString& id);
    void selectPatient(const QString& id);

signals:
    void patientCreated(const PatientEntity& patient);
    void patientUpdated(const PatientEntity& patient);
    void patientDeleted(const QString& id);
    void patientShareToggled(const PatientEntity& patient);
    void patientOperationFailed(const QString& message);
    void duplicatePatientsDetected(const QList<PatientEntity>& duplicates, const PatientEntity& patient);

private:
    void submitUpdate(const PatientEntity& patient, bool forPush);
    void refreshCurrentPage(const std::function<void(bool)>& completion);
    // Reads a patient for a permission check: the listed copy, else the
    // stored one.
    using PatientReader = std::function<void(const UseCaseResult<PatientEntity>& read)>;
    void withPatient(const QString& id, PatientReader then);

    QPointer<PatientStore> m_store;
    QPointer<PatientUseCases> m_useCases;
    PatientValidator* m_validator = nullptr;
    quint64 m_requestGeneration = 0;
    bool m_hasLoaded = false;
    bool m_loadInFlight = false;
};
