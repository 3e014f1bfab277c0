#pragma once

#include "database/entities/PatientEntity.h"
#include "sync/SyncRegistryRecord.h"

#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class PatientDao;

// The record service of patients: the writes and local look-ups of the
// patient list, patient editing and capture.
//
// Writes go to the local cache first. While the sync engine is online, a
// new patient and a change of a patient the server already knows are also
// sent to the server at once: the patient's registry row is reserved
// ("online_reserved", which the push pass leaves alone) in the transaction
// that records the change, and the callback waits for the server's answer.
// That answer completes the row, hands it back to the push pass, or drops
// the change. Offline, and for patients the server does not know yet, the
// writes are plain local-first writes of the patient store.
//
// One instance per process; GUI thread only.
class PatientService : public QObject
{
    Q_OBJECT
public:
    // (ok, message, patient): the message is empty on success; the patient
    // is the stored one, or an empty patient where the answer says so.
    using WriteCallback = std::function<void(bool ok, const QString& message, const PatientEntity& patient)>;

    static PatientService& instance();

    // The signed-in user becomes the creator. An empty id is filled in.
    void createPatient(PatientEntity& patient, WriteCallback callback);
    void updatePatient(const PatientEntity& patient, WriteCallback callback);
    // Local-first only: the row and its registry mark, the engine pushes.
    bool updateLocal(PatientEntity& patient);
    bool deletePatient(const QString& localId);
    PatientEntity findByExternalId(const QString& externalId);
    QList<PatientEntity> findDuplicate(const QString& firstName, const QString& lastName, const QString& birthDate);

    // How a failed answer to an online write is handled. The server did not
    // get the request, or the answer was lost (codes 0 to 7), or it did not
    // refuse the patient itself (not authorised, forbidden, timed out, too
    // many requests, no such route...): the change stays and the push pass
    // sends it later. Only a definite refusal of the patient (400, 409,
    // 422; for an update also "Patient not found") drops it. 500 and above
    // is a server failure.
    enum class FailureClass { KeepPending, Refusal, ServerFailure };
    static FailureClass classifyFailure(int code, const QString& message, bool update);

private:
    PatientService();
    ~PatientService() override = default;

    // What an online write keeps until its answer.
    struct OnlineWrite
    {
        PatientEntity patient;
        SyncRegistryRecord frozen;
        SyncRegistryRecord before;
        QString baseUrl;
        WriteCallback callback;
    };

    bool isCurrent(const OnlineWrite& write) const;
    void onCreateSuccess(const OnlineWrite& write, const QJsonDocument& reply);
    void onCreateFailure(const OnlineWrite& write, int code, const QString& message);
    void onUpdateSuccess(const OnlineWrite& write, const QJsonDocument& reply);
    void onUpdateFailure(const OnlineWrite& write, int code, const QString& message);
    static void answer(const WriteCallback& callback, bool ok, const QString& message, const PatientEntity& patient);

    PatientDao& m_dao;
};
