#pragma once

#include "database/BackgroundScanStore.h"
#include "sync/RemoteScanTypes.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace quordb {

class ScanDetailAnswer;

// What one background scan step reports to the sync manager.
struct BackgroundScanStepResult
{
    bool ok = false;
    bool advanced = false;
    // The cycle is complete and waits for the rescan interval.
    bool completed = false;
    // Milliseconds until the next step is due.
    qint32 delayMs = 0;
};

// The list and detail pulls of the record services that the scan calls. The
// record services live above the sync engine, so they install these
// (installServicePulls in the services library); a phase whose pull is not
// installed fails its step. Each pull has stored what it read in the cache
// before it answers, and calls its callback once.
struct BackgroundScanPulls
{
    using PageCallback = std::function<void(const RemoteScanPage& page)>;
    using DetailCallback = std::function<void(RemoteScanDetailResult result)>;

    // (ok, reply text): the server's hospital information, not yet applied.
    std::function<void(std::function<void(bool ok, const QString& reply)>)> pullHospitalInfo;
    std::function<void(const QString& reply, std::function<void(bool ok)>)> applyServerHospitalInfo;
    std::function<void(int page, int limit, qint64 syncBatchId, PageCallback)> pullPatientsPage;
    std::function<void(qint64 remoteId, qint64 syncBatchId, DetailCallback)> pullPatient;
    std::function<void(qint64 patientRemoteId, int page, int limit, qint64 syncBatchId, PageCallback)>
        pullPatientExams;
    std::function<void(qint64 remoteId, qint64 patientRemoteId, qint64 syncBatchId, DetailCallback)> pullExam;
    std::function<void(int page, int limit, qint64 syncBatchId, PageCallback)> pullFavorites;
    std::function<void(int page, int limit, qint64 syncBatchId, PageCallback)> pullTemplates;
};

// The restart-safe background scan. The sync manager asks for one step at a
// time; a step sends at most one server request, records what came back in
// the background scan store with a compare-and-set on the stored state, and
// reports the outcome. Nothing of the walk stays in memory between steps, so
// after an exit, a sign-out or a lost connection the scan resumes at the
// last committed phase, page and cursor.
//
// Phases: Hospital, Patients (pages), PatientIds (the complete id list),
// PatientDetails (listed patients no page delivered), Exams (each listed
// patient's pages), ExamIds, ExamDetails, Favorites, Templates (then the
// clean-up of templates the pull no longer delivers), Deletions (local
// records the server confirms gone are purged, unless their registry row
// changed meanwhile), Complete; a new cycle starts 60 s after completion.
//
// GUI thread only. Staleness is by the step generation together with the
// scope key and the store's compare-and-set.
class BackgroundScanCoordinator : public QObject
{
public:
    using PurgeLocal = std::function<bool(const QString& entityType, const QString& localId)>;
    using NotifyEntitySynced = std::function<void(const QString& entityType, const QString& localId)>;
    using StepCallback = std::function<void(const BackgroundScanStepResult& result)>;

    static constexpr qint64 kRescanIntervalMs = 60000;
    static constexpr int kPageSize = 100;
    static constexpr int kRequestTimeoutMs = 8000;

    BackgroundScanCoordinator(PurgeLocal purgeLocal, NotifyEntitySynced notifyEntitySynced,
                              QObject* parent = nullptr);
    ~BackgroundScanCoordinator() override;

    void setPulls(BackgroundScanPulls pulls) { m_pulls = std::move(pulls); }
    const BackgroundScanPulls& pulls() const { return m_pulls; }

    // Runs one step; the callback is called at most once, and not at all when
    // the step is invalidated before it ends. A busy coordinator answers a
    // failure at once.
    void runStep(const StepCallback& callback);
    // Makes every running step stale: its replies write nothing and its
    // callback is dropped.
    void invalidate();

    bool isBusy() const { return m_busy; }
    quint64 generation() const { return m_generation; }

    // [base URL, database path, uid, data version] of the open cache; empty
    // without an open database, a signed-in user who owns the registry, or
    // a data version.
    static QString scopeKey();
    bool isStepCurrent(const QString& scope, quint64 generation, const BackgroundScanState* state = nullptr) const;
    // Ends the step of `generation`: clears busy and calls back when it is
    // still current, drops the callback otherwise.
    void finishStep(quint64 generation, const StepCallback& callback, const BackgroundScanStepResult& result);
    // Progress when the step is still current and `written`, else failure.
    void completeStep(const QString& scope, quint64 generation, const BackgroundScanState& state,
                      const StepCallback& callback, bool written);

    bool purgeLocal(const QString& entityType, const QString& localId) const
    {
        return m_purgeLocal ? m_purgeLocal(entityType, localId) : false;
    }
    void notifyEntitySynced(const QString& entityType, const QString& localId) const
    {
        if (m_notifyEntitySynced)
            m_notifyEntitySynced(entityType, localId);
    }

    // ---- Remote checks of the id phases and the Deletions phase ----------

    // GET of a complete id list; installs it with replaceCanonicalSet.
    void fetchIdSet(const QString& kind, const QString& path, BackgroundScanPhase nextPhase, bool resetApplied,
                    const QString& scope, quint64 generation, const BackgroundScanState& state,
                    const StepCallback& callback);
    // Reads a local patient or exam by its server id; purges it when the
    // server confirms it gone and its registry row is unchanged.
    void verifyRecordGone(const QString& kind, const BackgroundScanCandidate& candidate, const QString& scope,
                          quint64 generation, const BackgroundScanState& state, const StepCallback& callback);
    // Compares an exam's synced items with the server's media list.
    void checkExamMedia(const BackgroundScanCandidate& candidate, const QString& scope, quint64 generation,
                        const BackgroundScanState& state, const StepCallback& callback);
    // Asks whether the user still has the favourite's exam favourited.
    void checkFavorite(const BackgroundScanCandidate& candidate, const QString& scope, quint64 generation,
                       const BackgroundScanState& state, const StepCallback& callback);

    // Reads the complete id list of `kind` ("exam_ids": data.ids of numbers;
    // "media": data.items on one complete page; otherwise data.items with
    // data.total) into `set`; false for an incomplete list, a non-number, an
    // id below 1 or a duplicate.
    static bool parseIdSet(const QJsonObject& data, const QString& kind, QSet<qint64>& set);

private:
    struct Step
    {
        QString scope;
        quint64 generation = 0;
        BackgroundScanState state;
        StepCallback callback;
    };

    void runPhase(const Step& step);
    void runHospital(const Step& step);
    void runListPage(const Step& step, const QString& kind, bool canonical,
                     const std::function<void(int, int, qint64, BackgroundScanPulls::PageCallback)>& pull,
                     BackgroundScanPhase lastPhase, int lastPage, const QString& lastPayload);
    // Records one list page and moves the state on; false when the page or
    // the step is not good or the write failed.
    bool recordListPage(const Step& step, const QString& kind, bool canonical, const RemoteScanPage& page,
                        BackgroundScanPhase lastPhase, int lastPage, const QString& lastPayload);
    // The answer of a detail pull: marks the item applied (inside the pull's
    // transaction when the pull runs the record there), or handles the
    // other outcomes (onDetailAnswer).
    ScanDetailAnswer detailAnswer(const Step& step, const QString& kind, const BackgroundScanCandidate& candidate);
    void runPatientDetails(const Step& step);
    void runExams(const Step& step);
    void runExamDetails(const Step& step);
    void runTemplateCleanup(const Step& step);
    void runDeletions(const Step& step);
    void onDetailAnswer(const Step& step, const QString& kind, const BackgroundScanCandidate& candidate,
                        RemoteScanDetailResult result);

    void fail(const Step& step) { finishStep(step.generation, step.callback, BackgroundScanStepResult{}); }
    void complete(const Step& step, bool written)
    {
        completeStep(step.scope, step.generation, step.state, step.callback, written);
    }
    // advanceState with parent 0, no payload and no completion time.
    static bool advance(const BackgroundScanState& state, BackgroundScanPhase phase, int page,
                        const QString& cursor = QString());

    PurgeLocal m_purgeLocal;
    NotifyEntitySynced m_notifyEntitySynced;
    BackgroundScanPulls m_pulls;
    quint64 m_generation = 0;
    bool m_busy = false;
};

}  // namespace quordb
