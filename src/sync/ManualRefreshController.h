#pragma once

#include "sync/RemoteScanTypes.h"
#include "database/SyncRegistryRecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The record-service reads a manual refresh uses. The services live above the
// sync engine and install these (installServicePulls in the services
// library); a refresh whose read is not installed answers false.
struct ManualRefreshSources
{
    using IsCurrent = std::function<bool()>;
    using PageCallback = std::function<void(const quordb::RemoteScanPage& page)>;
    using DetailCallback = std::function<void(quordb::RemoteScanDetailResult result)>;

    // The local page of the patient list as stored now: the patients' local
    // ids in page order; false when the read failed.
    std::function<bool(int page, int pageSize, const QString& keyword, QStringList& patientIds)> searchLocal;
    // Reads that page from the server into the cache; done(true) on success.
    std::function<void(int page, int pageSize, const QString& keyword, std::function<void(bool ok)> done,
                       IsCurrent isCurrent)>
        searchRemote;
    std::function<void(qint64 remoteId, qint64 syncBatchId, DetailCallback callback, IsCurrent isCurrent)>
        pullPatient;
    std::function<void(qint64 patientRemoteId, int page, int limit, qint64 syncBatchId, PageCallback callback,
                       IsCurrent isCurrent)>
        pullPatientExams;
    std::function<void(qint64 remoteId, qint64 patientRemoteId, qint64 syncBatchId, DetailCallback callback,
                       IsCurrent isCurrent)>
        pullExam;
    // The patient's exams as stored locally: their local ids in list order.
    std::function<bool(const QString& patientId, QStringList& examIds)> listPatientExams;
};

// User-triggered refresh of a patient-list page, or of one patient with all
// its exams and their media. Requests with the same key join one batch (a
// batch runs at most twice: once more when a caller joined while it was
// open); a request with another key supersedes the running batch; two runs
// never start less than 1000 ms apart; a run that does not end within 30 s
// answers false. Records the server reports gone are removed locally unless
// they, or records below them, carry unsynced work.
//
// Two controllers: instance() serves refreshExam, refreshPatients hands its
// request to the second, so the two kinds never supersede each other.
// Callers hear exactly once, on the GUI thread, never before their own call
// returned. GUI thread only; nothing is shown or logged here.
class ManualRefreshController : public QObject
{
public:
    using Callback = std::function<void(bool ok)>;
    using IsCurrent = std::function<bool()>;
    using Done = std::function<void(bool ok)>;
    using Work = std::function<void(IsCurrent isCurrent, Done done)>;

    struct Timing
    {
        int minRunSpacingMs = 1000;
        int watchdogMs = 30000;
    };

    static ManualRefreshController& instance();

    // The patient with this local id, every page of its exams, each local
    // exam and each exam's media.
    void refreshExam(const QString& patientId, Callback callback);
    // One page of the patient list (served by the second controller).
    void refreshPatients(int page, int pageSize, const QString& keyword, Callback callback);
    void startBatch(const QString& key, Work work, Callback callback);

    // The two steps that deal with patients: the patient step of an exam
    // refresh and the page step of a patient-list refresh.
    static void refreshPatientStep(const QString& key, const QString& patientId, IsCurrent isCurrent, Done done);
    static void refreshPatientPageStep(const QString& key, int page, int pageSize, const QString& keyword,
                                       IsCurrent isCurrent, Done done);

    // [base URL, token, uid, admin flag, database generation].
    static QString refreshContextKey();
    // Removes a record the server reported gone (patients, exams or
    // exam_items) unless its registry row changed since `snapshot` or it, or
    // anything below it, has local work; true also when the record stays.
    static bool purgeGoneRecord(const SyncRegistryRecord& snapshot);

    static void setSources(ManualRefreshSources sources);
    static const ManualRefreshSources& sources();
    // Both controllers.
    static void setTiming(const Timing& timing);

    bool isIdle() const { return !m_current && !m_queued; }
    // Whether no patient-list refresh runs or waits (the second controller).
    static bool isPatientListIdle() { return patientListController().isIdle(); }

    struct Batch;

private:
    explicit ManualRefreshController(QObject* parent = nullptr);
    ~ManualRefreshController() override;
    static ManualRefreshController& patientListController();
    static ManualRefreshController& controllers(int which);

    void scheduleRun(const std::shared_ptr<Batch>& batch);
    void runBatch(const std::shared_ptr<Batch>& batch);
    void finishBatch(const std::shared_ptr<Batch>& batch, bool ok);

    std::shared_ptr<Batch> m_current;
    std::shared_ptr<Batch> m_queued;
    qint64 m_lastRunStartedAt = 0;
    Timing m_timing;
};
