#pragma once

#include "database/entities/PatientEntity.h"
#include "sync/RemoteScanTypes.h"
#include "database/SyncRegistryRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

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
// Reads answer from the local cache. The reads that reach the server (the
// remote search, the fetch by server id, the pulls of the sync engine and
// the full read of every patient the user may see) write what they get into
// the cache before they answer, and mark the patients they merge visible
// for the signed-in user; only a complete full read hides the patients the
// server no longer lists for that user.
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

    // ---- Reads ------------------------------------------------------------

    using PageCallback = std::function<void(const QList<PatientEntity>& patients, int total)>;
    using DoneCallback = std::function<void(bool ok)>;
    using AcceptPredicate = std::function<bool(const QJsonDocument& reply)>;
    using PatientCallback = std::function<void(const PatientEntity& patient)>;
    using DetailCallback = std::function<void(quordb::RemoteScanDetailResult result)>;
    using StillWanted = std::function<bool()>;
    using ScanPageCallback = std::function<void(const quordb::RemoteScanPage& page)>;
    using Waiter = std::function<void()>;

    // Whose patients the signed-in user sees: 0 for an administrator (all
    // of them), else the user's uid.
    static qint64 ownerUid();
    // A patient built from the server's JSON form ("id" is not copied).
    static PatientEntity patientFromServer(const QJsonObject& remote);

    // One page (from 0) of the live patients the user may see, newest
    // activity first, and the count of all of them, read together. False,
    // with the outputs untouched, when the cache cannot be read.
    bool searchLocal(int page, int pageSize, const QString& keyword, QList<PatientEntity>& patients, int& total);
    // searchLocal answered before returning (an empty page on failure).
    void loadLocalPage(int page, int pageSize, const QString& keyword, PageCallback callback);
    // The same, then the full read starts on the next turn of the event loop.
    void loadLocalPageAndRefresh(int page, int pageSize, const QString& keyword, PageCallback callback);
    // The names the patient module uses for the two loads.
    void readLocalPage(int page, int pageSize, const QString& keyword, PageCallback callback)
    {
        loadLocalPage(page, pageSize, keyword, std::move(callback));
    }
    void searchLocalAsync(int page, int pageSize, const QString& keyword, PageCallback callback)
    {
        loadLocalPageAndRefresh(page, pageSize, keyword, std::move(callback));
    }
    // A change of the sharing flag: the activity time becomes now and the
    // row is written locally first.
    bool saveSharing(PatientEntity& patient) { return updateLocal(patient); }

    // Searches the server (page from 0) and merges the answer into the
    // cache; `done` tells whether it did. `accept`, when given, must agree
    // to the reply before anything is written.
    void searchRemote(int page, int pageSize, const QString& keyword, DoneCallback done,
                      AcceptPredicate accept = {});
    // The local patient of a server id: from the cache when the registry
    // knows it, else fetched from the server and stored. An empty patient
    // when neither works.
    void findByRemoteId(qint64 remoteId, PatientCallback callback);
    // One patient of the server, stored with the batch id (0: the running
    // full read's, when there is one).
    void pullPatient(qint64 remoteId, qint64 batchId, DetailCallback callback, StillWanted stillWanted = {});
    // One server page (from 1, limit 1 to 100), stored with the batch id.
    void pullPatientsPage(int page, int limit, qint64 batchId, ScanPageCallback callback);
    // Reads every patient of the server page by page, or joins the read
    // that runs; the waiter is called once when it ends, however it ends.
    void startFullRead(Waiter waiter = {});
    // startFullRead without a waiter on the next turn of the event loop.
    void scheduleFullRead();
    bool isFullReadRunning() const { return bool(m_fullRead); }
    // Merges server patients in one transaction: any bad element (id below
    // 1, an id twice, a refused merge) rolls all of them back. Deleted ones
    // and the excluded ids are skipped. `beforeCommit` (optional) runs inside
    // the transaction once they are merged; what it writes commits with them.
    bool applyRemotePatients(const QJsonArray& items, qint64 batchId, qint64 ownerUid, const QSet<qint64>& excluded,
                             const std::function<void()>& beforeCommit = {});
    // Stores one patient the server returned (its activity time settled by
    // the caller) in its own transaction.
    bool upsertRemotePatient(PatientEntity& patient, qint64 remoteId, qint64 batchId = 0);

private:
    struct FullRead;
    using FullReadPtr = std::shared_ptr<FullRead>;

    bool isFullReadCurrent(const FullReadPtr& read) const;
    void requestFullReadPage(const FullReadPtr& read, int page);
    void applyFullReadPage(const FullReadPtr& read, int page, const QJsonDocument& reply);
    void finishFullRead(const FullReadPtr& read);
    // The current full read's batch id while it is current, else 0.
    qint64 currentFullReadBatch(FullReadPtr* read) const;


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
    FullReadPtr m_fullRead;
};

// Stores one server patient in its own transaction (see applyRemoteEntity);
// the caller settles the activity time first.
bool mergeRemotePatient(PatientDao& dao, PatientEntity& entity, qint64 remoteId, qint64 batchId,
                        const std::function<bool(PatientEntity&)>& hook = {});
