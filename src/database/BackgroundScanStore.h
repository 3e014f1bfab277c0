#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Phases of one background scan cycle, stored as their text.
enum class BackgroundScanPhase {
    Hospital = 0,
    Patients = 1,
    PatientIds = 2,
    PatientDetails = 3,
    Exams = 4,
    ExamIds = 5,
    ExamDetails = 6,
    Favorites = 7,
    Templates = 8,
    Deletions = 9,
    Complete = 10,
};

QString backgroundScanPhaseText(BackgroundScanPhase phase);
// False for a text outside the eleven phase texts.
bool backgroundScanPhaseFromText(const QString& text, BackgroundScanPhase* phase);

// The persisted progress of the scan (the one background_scan_state row).
// Times are milliseconds since the epoch; completedAt is 0 while the cycle
// runs. updatedAt is also the version a compare-and-set checks.
struct BackgroundScanState
{
    QString scope;
    QString cycleId;
    BackgroundScanPhase phase = BackgroundScanPhase::Hospital;
    int page = 1;
    qint64 parentRemoteId = 0;
    QString cursor;
    QString payload;
    qint64 startedAt = 0;
    qint64 updatedAt = 0;
    qint64 completedAt = 0;
};

// Answer of the next-item queries; each fills only the fields it names.
struct BackgroundScanCandidate
{
    QString localId;
    qint64 remoteId = 0;
    qint64 parentRemoteId = 0;
};

// Keeps the scan's progress and the server ids it has seen in the cache, so
// an interrupted scan resumes at its last committed step. Every state change
// is a compare-and-set on the state row in the same transaction as the items
// it records, so an overtaken or restarted step changes nothing.
//
// The changes (advanceState, recordAppliedPage, markItemApplied,
// markItemGone) run in a transaction of their own, or, called while the
// caller holds one (a pull storing the records the scan asked for), inside
// it: a failed change then undoes only its own writes, and a successful one
// commits with the caller's. Resuming (beginOrResume) only reads unless it
// starts a cycle.
//
// No state of its own; database thread only. Functions taking a state act
// on that state's cycle and fail at once when its scope or cycle id is empty.
class BackgroundScanStore
{
public:
    static BackgroundScanStore& instance();

    // Inside the open (migration) transaction only.
    bool createTables();

    bool beginOrResume(const QString& scope, qint64 nowMs, qint64 rescanIntervalMs, BackgroundScanState& state);
    bool loadState(BackgroundScanState& state, bool& found);
    // Inside the caller's transaction: drops every item and state row and
    // writes a new cycle in phase "hospital".
    bool startCycle(const QString& scope, qint64 nowMs, BackgroundScanState& state);
    bool stateStillCurrent(const BackgroundScanState& state);
    bool advanceState(const BackgroundScanState& expected, BackgroundScanPhase phase, int page, qint64 parentRemoteId,
                      const QString& cursor, const QString& payload, qint64 completedAtMs);
    // Inside the caller's transaction.
    bool compareAndSet(const BackgroundScanState& expected, BackgroundScanPhase phase, int page,
                       qint64 parentRemoteId, const QString& cursor, const QString& payload, qint64 completedAtMs);
    bool recordAppliedPage(const BackgroundScanState& state, const QString& kind, const QList<qint64>& ids,
                           qint64 parentRemoteId, bool canonical, bool replaceKind, BackgroundScanPhase nextPhase,
                           int nextPage, qint64 nextParentRemoteId, const QString& nextCursor,
                           const QString& nextPayload, qint64 expectedCount, bool* countMismatch = nullptr);
    bool replaceCanonicalSet(const BackgroundScanState& state, const QString& kind, const QList<qint64>& ids,
                             BackgroundScanPhase nextPhase, bool resetApplied);
    bool markItemApplied(const BackgroundScanState& state, const QString& kind, qint64 remoteId,
                         qint64 parentRemoteId);
    bool markItemGone(const BackgroundScanState& state, const QString& kind, qint64 remoteId);
    qint64 countItems(const BackgroundScanState& state, const QString& kind, bool& ok);

    // The next-item queries answer true with an empty candidate (or 0) when
    // nothing is left, and false only on a database error.
    bool nextDetail(const BackgroundScanState& state, const QString& kind, BackgroundScanCandidate& candidate);
    bool nextListedPatient(const BackgroundScanState& state, qint64 afterRemoteId, qint64& remoteId);
    bool nextDeletionCandidate(const BackgroundScanState& state, const QString& kind,
                               BackgroundScanCandidate& candidate);
    bool nextExamMediaCheck(const BackgroundScanState& state, BackgroundScanCandidate& candidate);
    bool nextFavoriteCheck(const BackgroundScanState& state, BackgroundScanCandidate& candidate);

    // Milliseconds until a completed cycle may start again (never below 0);
    // -1 when the state is not complete or an argument is not positive.
    static qint64 cooldownRemaining(const BackgroundScanState& state, qint64 nowMs, qint64 rescanIntervalMs);

    static bool isValidKind(const QString& kind);
    // Every id above 0 and none twice; the empty list is valid.
    static bool isValidIdList(const QList<qint64>& ids);

private:
    BackgroundScanStore() = default;
};
