#pragma once

#include "database/entities/PatientEntity.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;

// Where the patient module reads and writes patients. Every asynchronous
// operation calls its callback exactly once; the local reads do so before
// they return.
class PatientDataSource
{
public:
    using Completion = std::function<void(bool ok)>;
    // Runs after rows of the patient table changed; must call the
    // completion exactly once.
    using ChangeHandler = std::function<void(Completion completion)>;
    using PageCallback = std::function<void(bool ok, const QList<PatientEntity>& patients, int total)>;
    using ListCallback = std::function<void(const QList<PatientEntity>& patients, int total)>;
    using PatientCallback = std::function<void(bool ok, const QString& error, const PatientEntity& patient)>;
    using VoidCallback = std::function<void(bool ok, const QString& error)>;

    virtual ~PatientDataSource() = default;

    virtual void subscribeChanges(QObject* owner, ChangeHandler handler) = 0;
    // The page from the local cache at once (ok false when it could not be
    // read), and a background pull of the same page from the server.
    virtual void loadPatientPage(int page, int pageSize, const QString& keyword, PageCallback callback) = 0;
    // The page after the server was asked for it: the first time through
    // the full read of all patients, later through a manual refresh.
    virtual void refreshPatientPage(int page, int pageSize, const QString& keyword, PageCallback callback) = 0;
    virtual void readLocalPatientPage(int page, int pageSize, const QString& keyword, ListCallback callback) = 0;
    virtual void getPatient(const QString& id, PatientCallback callback) = 0;
    virtual void createPatient(const PatientEntity& patient, PatientCallback callback) = 0;
    virtual void updatePatient(const PatientEntity& patient, PatientCallback callback) = 0;
    // Stored in the cache at once, the sync's push sends it later: for a
    // save that must be in before the session ends.
    virtual void updatePatientForPush(const PatientEntity& patient, PatientCallback callback) = 0;
    virtual void deletePatient(const QString& id, VoidCallback callback) = 0;
    virtual void toggleShare(const QString& id, PatientCallback callback) = 0;
    // Deleted patients included; an empty patient when none.
    virtual PatientEntity findByExternalId(const QString& externalId) = 0;
    // Live patients with exactly these values that the signed-in user may
    // see.
    virtual QList<PatientEntity> findDuplicates(const QString& firstName, const QString& lastName,
                                                const QString& birthDate) = 0;
};
