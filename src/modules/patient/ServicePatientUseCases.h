#pragma once

#include "modules/patient/PatientUseCases.h"

class PatientDataSource;

// The patient use cases over a data source, which it does not own. Without
// a data source every asynchronous operation fails at once with "Patient
// data source is unavailable".
class ServicePatientUseCases : public PatientUseCases
{
public:
    explicit ServicePatientUseCases(PatientDataSource* dataSource, QObject* parent = nullptr);

    void subscribeChanges(QObject* owner, ChangeHandler handler) override;
    void refreshPatientPage(int page, int pageSize, const QString& keyword, ListCallback callback) override;
    void loadPatientPage(int page, int pageSize, const QString& keyword, ListCallback callback) override;
    void getPatient(const QString& id, PatientCallback callback) override;
    void createPatient(const PatientEntity& patient, PatientCallback callback) override;
    void updatePatient(const PatientEntity& patient, PatientCallback callback) override;
    void updatePatientForPush(const PatientEntity& patient, PatientCallback callback) override;
    void deletePatient(const QString& id, VoidCallback callback) override;
    void toggleShare(const QString& id, PatientCallback callback) override;
    PatientEntity findByExternalId(const QString& externalId) override;
    QList<PatientEntity> findDuplicates(const QString& firstName, const QString& lastName,
                                        const QString& birthDate) override;

    static QString unavailableText();

private:
    PatientDataSource* m_dataSource = nullptr;
};
