#pragma once

#include "app/UseCaseResult.h"
#include "database/entities/PatientEntity.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// One page of the patient list and the number of all matching patients.
struct PatientListResult
{
    QList<PatientEntity> patients;
    int totalCount = 0;
};

// The patient operations of the patient module, answered as use-case
// results. Every asynchronous operation answers exactly once.
class PatientUseCases : public QObject
{
public:
    using Completion = std::function<void(bool ok)>;
    using ChangeHandler = std::function<void(Completion completion)>;
    using ListCallback = std::function<void(const UseCaseResult<PatientListResult>&)>;
    using PatientCallback = std::function<void(const UseCaseResult<PatientEntity>&)>;
    using VoidCallback = std::function<void(const UseCaseVoidResult&)>;

    explicit PatientUseCases(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // `handler` runs whenever the local patient table changed, for as long
    // as `owner` lives.
    virtual void subscribeChanges(QObject* owner, ChangeHandler handler) = 0;
    virtual void refreshPatientPage(int page, int pageSize, const QString& keyword, ListCallback callback) = 0;
    virtual void loadPatientPage(int page, int pageSize, const QString& keyword, ListCallback callback) = 0;
    virtual void getPatient(const QString& id, PatientCallback callback) = 0;
    virtual void createPatient(const PatientEntity& patient, PatientCallback callback) = 0;
    virtual void updatePatient(const PatientEntity& patient, PatientCallback callback) = 0;
    // Stored in the cache at once, the sync's push sends it later.
    virtual void updatePatientForPush(const PatientEntity& patient, PatientCallback callback) = 0;
    virtual void deletePatient(const QString& id, VoidCallback callback) = 0;
    virtual void toggleShare(const QString& id, PatientCallback callback) = 0;
    virtual PatientEntity findByExternalId(const QString& externalId) = 0;
    virtual QList<PatientEntity> findDuplicates(const QString& firstName, const QString& lastName,
                                                const QString& birthDate) = 0;
};
