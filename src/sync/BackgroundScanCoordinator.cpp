// The step machine of the background scan: currency, the phase table and
// the recording of list pages and detail answers.
#include "sync/BackgroundScanCoordinator.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/utils/Clock.h"
#include "database/ExamDao.h"
#include "database/QuorDBManager.h"
#include "database/TemplateDao.h"
#include "network/RestBuilder.h"
#include "sync/BackgroundScanAnswers.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <climits>

namespace quordb {

namespace {

BackgroundScanStore& store()
{
    return BackgroundScanStore::instance();
}

// Payload value that splits the Templates phase in two. The list pull stores it with the position
// after its last page, and the next step then finds it and purges instead of pulling. With another
// payload the phase is still paging.
const QString kCleanup = QStringLiteral("cleanup");

}  // namespace

BackgroundScanCoordinator::BackgroundScanCoordinator(PurgeLocal purgeLocal, NotifyEntitySynced notifyEntitySynced,
                                                     QObject* parent)
    : QObject(parent)
    , m_purgeLocal(std::move(purgeLocal))
    , m_notifyEntitySynced(std::move(notifyEntitySynced))
{
}

BackgroundScanCoordinator::~BackgroundScanCoordinator() = default;

// Names what the stored progress belongs to: server, cache file, user and data version. Two scopes
// are the same only when all four parts match. The result is empty when the cache is closed, the
// uid is 0, the cache is owned by another uid or no data version is known, and both runStep and
// isStepCurrent treat an empty scope as no scan at all.
QString BackgroundScanCoordinator::scopeKey()
{
    const QuorDBManager& db = QuorDBManager::instance();
    const SyncRegistryStore& registry = SyncRegistryStore::instance();
    const qint64 uid = GlobalConfig::instance().currentUserAccount().uid;
    if (!db.isOpen() || uid == 0 || uid != registry.ownerUid() || registry.dataVersion().isEmpty())
        return QString();
    // A JSON array keeps the parts apart: "ab","c" and "a","bc" give different texts, which a
    // plain concatenation would not.
    const QJsonArray scope{RestBuilder::instance().baseUrl(), db.databasePath(), QString::number(uid),
                           registry.dataVersion()};
    return QString::fromUtf8(QJsonDocument(scope).toJson(QJsonDocument::Compact));
}

// The question asked again after each wait for an answer, because the user, the server or the
// cache may have changed meanwhile; the scope is therefore computed afresh and compared with the
// one the step started with. Without `state` the stored position is not compared, which is enough
// for callers whose following store call compares it itself. Callers whose write does not do so
// pass the state.
bool BackgroundScanCoordinator::isStepCurrent(const QString& scope, quint64 generation,
                                              const BackgroundScanState* state) const
{
    if (generation != m_generation || !m_busy || scope.isEmpty()
        || !QuorDBSyncManager::instance().remoteReadsAllowed() || scope != scopeKey())
        return false;
    return !state || store().stateStillCurrent(*state);
}

// Ends a step: releases the busy flag and reports. A step of an older generation gets neither,
// since clearing the flag for it could release a newer step that is still running. The callback of
// such a step is therefore never called.
void BackgroundScanCoordinator::finishStep(quint64 generation, const StepCallback& callback,
                                           const BackgroundScanStepResult& result)
{
    if (generation != m_generation)
        return;
    // Cleared before the callback, so that the callback may start the next step directly. In the
    // other order runStep would refuse it as busy, or the flag of the new step would be wiped
    // here.
    m_busy = false;
    if (callback)
        callback(result);
}

// Reports one finished move of the scan. The scope is looked at once more after the write: if it
// changed in between, the caller gets the default result although the write itself stands.
void BackgroundScanCoordinator::completeStep(const QString& scope, quint64 generation, const BackgroundScanState&,
                                             const StepCallback& callback, bool written)
{
    BackgroundScanStepResult result;
    if (written && isStepCurrent(scope, generation)) {
        result.ok = true;
        result.advanced = true;
    }
    finishStep(generation, callback, result);
}

// Moves to a new position and resets the rest of it: parent 0, no payload, completion time 0.
// Entering Exams this way therefore begins with the first patient. Moves that must keep a parent
// or a payload call advanceState themselves.
bool BackgroundScanCoordinator::advance(const BackgroundScanState& state, BackgroundScanPhase phase, int page,
                                        const QString& cursor)
{
    return store().advanceState(state, phase, page, 0, cursor, QString(), 0);
}

// Makes the step in flight stale without touching the stored progress. Its callback will not come
// any more, so a caller must not wait for it; a new step may start at once.
void BackgroundScanCoordinator::invalidate()
{
    ++m_generation;
    m_busy = false;
}

// Does one small piece of the scan, such as one list page or one record, and reports through the
// callback; the caller calls again for the next piece. The position comes from the store each
// time, not from memory. The callback can run before this method returns, as it does when a step
// is refused or the scan is cooling down.
void BackgroundScanCoordinator::runStep(const StepCallback& callback)
{
    if (m_busy) {
        if (callback)
            callback(BackgroundScanStepResult{});
        return;
    }
    const QString scope = scopeKey();
    if (scope.isEmpty() || !QuorDBSyncManager::instance().remoteReadsAllowed()) {
        if (callback)
            callback(BackgroundScanStepResult{});
        return;
    }
    m_busy = true;
    Step step;
    step.scope = scope;
    // Each step gets its own number. If step 5 is invalidated the counter goes to 6 and the next
    // step is 7, so a late answer to step 5 matches neither and is dropped.
    step.generation = ++m_generation;
    step.callback = callback;
    const qint64 now = utils::Clock::nowMs();
    // The state was read just now: the step holds it and needs no second
    // read to know that it is current.
    if (!store().beginOrResume(scope, now, kRescanIntervalMs, step.state)
        || !isStepCurrent(scope, step.generation)) {
        fail(step);
        return;
    }
    // A finished cycle rests until the interval is over. The step then succeeds with completed set
    // but not advanced, and delayMs tells how long there is nothing to do.
    const qint64 remaining = BackgroundScanStore::cooldownRemaining(step.state, now, kRescanIntervalMs);
    if (remaining > 0) {
        BackgroundScanStepResult waiting;
        waiting.ok = true;
        waiting.completed = true;
        // The delay is a 32-bit number: 3000000000 ms would wrap to a negative value, so it is cut
        // to INT_MAX, about 24.8 days.
        waiting.delayMs = qint32(qMin<qint64>(remaining, INT_MAX));
        finishStep(step.generation, callback, waiting);
        return;
    }
    runPhase(step);
}

// Only picks the handler; each handler stores the next position itself once its work has
// succeeded. The order matters: the details need the listed ids, the exams are walked patient by
// patient, and the deletions come last, when the cycle has seen the lists they are judged by.
void BackgroundScanCoordinator::runPhase(const Step& step)
{
    const BackgroundScanState& state = step.state;
    switch (state.phase) {
    case BackgroundScanPhase::Hospital:
        runHospital(step);
        return;
    case BackgroundScanPhase::Patients:
        // Patients pass false for `canonical` and are followed by a phase that fetches their ids.
        // Favorites and templates have no such phase and pass true.
        runListPage(step, QStringLiteral("patient"), false, m_pulls.pullPatientsPage, BackgroundScanPhase::PatientIds,
                    1, QString());
        return;
    case BackgroundScanPhase::PatientIds:
        fetchIdSet(QStringLiteral("patient_ids"), QStringLiteral("/api/v1/patients/ids"),
                   BackgroundScanPhase::PatientDetails, false, step.scope, step.generation, state, step.callback);
        return;
    case BackgroundScanPhase::PatientDetails:
        runPatientDetails(step);
        return;
    case BackgroundScanPhase::Exams:
        runExams(step);
        return;
    case BackgroundScanPhase::ExamIds:
        fetchIdSet(QStringLiteral("exam_ids"), QStringLiteral("/api/v1/exams/ids"), BackgroundScanPhase::ExamDetails,
                   true, step.scope, step.generation, state, step.callback);
        return;
    case BackgroundScanPhase::ExamDetails:
        runExamDetails(step);
        return;
    case BackgroundScanPhase::Favorites:
        runListPage(step, QStringLiteral("favorite"), true, m_pulls.pullFavorites, BackgroundScanPhase::Templates, 1,
                    QString());
        return;
    case BackgroundScanPhase::Templates:
        // The last page keeps phase and page and changes only the payload: after page 3 of 3 the
        // position is Templates, page 3, "cleanup", and the next step purges.
        if (state.payload == kCleanup)
            runTemplateCleanup(step);
        else
            runListPage(step, QStringLiteral("template"), true, m_pulls.pullTemplates, BackgroundScanPhase::Templates,
                        state.page, kCleanup);
        return;
    case BackgroundScanPhase::Deletions:
        runDeletions(step);
        return;
    case BackgroundScanPhase::Complete:
        break;
    }
    // A complete cycle past its interval is restarted by beginOrResume.
    fail(step);
}

// Takes two steps within one phase, told apart by the payload: empty means the reply is still to
// be fetched, otherwise it holds the reply to apply. An empty reply therefore counts as a failure,
// as it could not be told from one not fetched yet.
void BackgroundScanCoordinator::runHospital(const Step& step)
{
    // The answer may come after this object is gone; the QPointer is then null and the callback
    // returns. The step is captured by value because the caller's copy ends with runStep.
    const QPointer<BackgroundScanCoordinator> self(this);
    if (step.state.payload.isEmpty()) {
        if (!m_pulls.pullHospitalInfo) {
            fail(step);
            return;
        }
        // The reply is stored before it is applied, so a restart in between
        // applies it without fetching it again.
        m_pulls.pullHospitalInfo([self, step](bool ok, const QString& reply) {
            if (!self)
                return;
            // advanceState compares the stored state itself.
            const bool written = ok && !reply.isEmpty() && self->isStepCurrent(step.scope, step.generation)
                                 && store().advanceState(step.state, BackgroundScanPhase::Hospital, 1, 0, QString(),
                                                         reply, 0);
            self->complete(step, written);
        });
        return;
    }
    if (!m_pulls.applyServerHospitalInfo) {
        fail(step);
        return;
    }
    m_pulls.applyServerHospitalInfo(step.state.payload, [self, step](bool ok) {
        if (!self)
            return;
        // If this move is not written, the payload stays stored and a later step applies the same
        // reply again, so applying it twice must do no harm.
        const bool written = ok && self->isStepCurrent(step.scope, step.generation)
                             && advance(step.state, BackgroundScanPhase::Patients, 1);
        self->complete(step, written);
    });
}

// Pulls the page the state points at. The three `last` arguments are the position stored after the
// list's final page; before that, phase stays and page grows by one. `record` is built once and
// serves both ways of recording, inside the pull's transaction or after it.
void BackgroundScanCoordinator::runListPage(
    const Step& step, const QString& kind, bool canonical,
    const std::function<void(int, int, qint64, BackgroundScanPulls::PageCallback)>& pull,
    BackgroundScanPhase lastPhase, int lastPage, const QString& lastPayload)
{
    if (!pull) {
        fail(step);
        return;
    }
    const QPointer<BackgroundScanCoordinator> self(this);
    const auto record = [self, step, kind, canonical, lastPhase, lastPage, lastPayload](const RemoteScanPage& page) {
        return self && self->recordListPage(step, kind, canonical, page, lastPhase, lastPage, lastPayload);
    };
    pull(step.state.page, kPageSize, step.state.startedAt,
         ScanPageAnswer(record, [self, step, record](const RemoteScanPage& page, bool recordedInside, bool recorded) {
             // When the record already ran inside the transaction only its result is read. Running
             // it again would start from a stored position that has moved on.
             if (self)
                 self->complete(step, recordedInside ? page.valid && recorded : record(page));
         }));
}

// Stores the ids of one page together with the next position and tells whether that was written.
// It may run inside the pull's open transaction, so it must stay quick and must not wait for
// anything.
bool BackgroundScanCoordinator::recordListPage(const Step& step, const QString& kind, bool canonical,
                                               const RemoteScanPage& page, BackgroundScanPhase lastPhase,
                                               int lastPage, const QString& lastPayload)
{
    const BackgroundScanState& state = step.state;
    // recordAppliedPage compares the stored state inside its transaction.
    if (!page.valid || !isStepCurrent(step.scope, step.generation))
        return false;
    // An empty list has 0 pages and still counts as read to its end, or the scan would never leave
    // it. With 3 pages, page 2 leads to page 3 of the same phase and page 3 to lastPhase. The
    // comparison is not an equality because the list may shrink meanwhile: page 4 of what is now 3
    // pages is also the end.
    const bool last = page.totalPages == 0 || state.page >= page.totalPages;
    bool countMismatch = false;
    // The server's total goes along with the last page only, as the recorded ids can add up to it
    // no earlier; -1 stands for no comparison.
    const bool written = store().recordAppliedPage(
        state, kind, page.ids, 0, canonical, state.page == 1, last ? lastPhase : state.phase,
        last ? lastPage : state.page + 1, 0, QString(), last ? lastPayload : QString(), last ? page.total : -1,
        &countMismatch);
    if (!written && countMismatch) {
        // Another client changed the list while it was paged through, so the
        // pages no longer add up to the server's total. Repeating the last
        // page would fail for ever: walk the list again from its first page
        // (which replaces what this cycle recorded of the kind). The step
        // still reports a failure, so the walk restarts after a back-off.
        qWarning().noquote() << "Background scan: the" << kind << "list changed while it was read (server total"
                             << page.total << "); reading it again from page 1";
        advance(state, state.phase, 1);
    }
    return written;
}

// Fetches one patient per step. A false return of nextDetail is a failed read; a candidate with an
// id below 1 means that no patient is left, and the scan goes on to the exams.
void BackgroundScanCoordinator::runPatientDetails(const Step& step)
{
    BackgroundScanCandidate candidate;
    if (!store().nextDetail(step.state, QStringLiteral("patient"), candidate)) {
        fail(step);
        return;
    }
    if (candidate.remoteId < 1) {
        complete(step, advance(step.state, BackgroundScanPhase::Exams, 1));
        return;
    }
    if (!m_pulls.pullPatient) {
        fail(step);
        return;
    }
    m_pulls.pullPatient(candidate.remoteId, step.state.startedAt,
                        detailAnswer(step, QStringLiteral("patient"), candidate));
}

// Builds the answer shared by patient and exam pulls. It settles the item along one of two ways:
// marked inside the pull's transaction, or afterwards by onDetailAnswer.
ScanDetailAnswer BackgroundScanCoordinator::detailAnswer(const Step& step, const QString& kind,
                                                         const BackgroundScanCandidate& candidate)
{
    const QPointer<BackgroundScanCoordinator> self(this);
    // markItemApplied does not compare the stored state: the step does.
    const auto record = [self, step, kind, candidate] {
        return self && self->isStepCurrent(step.scope, step.generation, &step.state)
               && store().markItemApplied(step.state, kind, candidate.remoteId,
                                          kind == QLatin1String("exam") ? candidate.parentRemoteId : 0);
    };
    return ScanDetailAnswer(record, [self, step, kind, candidate](RemoteScanDetailResult result, bool recordedInside,
                                                                   bool recorded) {
        if (!self)
            return;
        // The record runs only for a stored item, so the outcomes NotFound, LocalParentMissing and
        // Failed take the second branch.
        if (recordedInside)
            self->complete(step, result == RemoteScanDetailResult::Applied && recorded);
        else
            self->onDetailAnswer(step, kind, candidate, result);
    });
}

// Walks the exams of one listed patient after another. parentRemoteId is the last patient
// finished, 0 at the start, and page counts within the current one. Say patient 7 is done and 9 is
// next: after page 1 of 3 the position is page 2 with parent still 7, so the next step finds 9
// again; after page 3 it is page 1 with parent 9.
void BackgroundScanCoordinator::runExams(const Step& step)
{
    const BackgroundScanState& state = step.state;
    qint64 patient = 0;
    if (!store().nextListedPatient(state, state.parentRemoteId, patient)) {
        fail(step);
        return;
    }
    if (patient < 1) {
        complete(step, advance(state, BackgroundScanPhase::ExamIds, 1));
        return;
    }
    if (!m_pulls.pullPatientExams) {
        fail(step);
        return;
    }
    const QPointer<BackgroundScanCoordinator> self(this);
    // The page's exams, with the patient as their parent, and the next
    // position: the next page, or the next patient after the last page.
    const auto record = [self, step, patient](const RemoteScanPage& page) {
        const BackgroundScanState& state = step.state;
        if (!self || !page.valid || !self->isStepCurrent(step.scope, step.generation))
            return false;
        // A patient without exams reports 0 pages and is finished at once.
        const bool last = page.totalPages == 0 || state.page >= page.totalPages;
        // What was recorded of the kind is replaced only at the first page of the walk's start,
        // where the parent is still 0. Replacing it for each patient would lose the exams of those
        // before. No total is passed, since a page's total covers one patient while the recorded
        // exams cover many.
        return store().recordAppliedPage(state, QStringLiteral("exam"), page.ids, patient, false,
                                         state.page == 1 && state.parentRemoteId == 0, BackgroundScanPhase::Exams,
                                         last ? 1 : state.page + 1, last ? patient : state.parentRemoteId, QString(),
                                         QString(), -1);
    };
    const auto finish = [self, step, patient, record](const RemoteScanPage& page, bool recordedInside, bool recorded) {
        if (!self)
            return;
        if (recordedInside) {
            self->complete(step, page.valid && recorded);
            return;
        }
        // This comes before the record is tried and does not look at page.valid; no exam ids are
        // stored, only the position moves past the patient.
        if (page.parentMissing) {
            // The patient is no live local record: its exams are skipped and
            // the next patient comes.
            const bool written = self->isStepCurrent(step.scope, step.generation)
                                 && store().advanceState(step.state, BackgroundScanPhase::Exams, 1, patient,
                                                         QString(), QString(), 0);
            self->complete(step, written);
            return;
        }
        self->complete(step, record(page));
    };
    m_pulls.pullPatientExams(patient, state.page, kPageSize, state.startedAt, ScanPageAnswer(record, finish));
}

// Works like the patient details, but the candidate also carries its patient's id, which the pull
// needs and which is stored with the mark.
void BackgroundScanCoordinator::runExamDetails(const Step& step)
{
    BackgroundScanCandidate candidate;
    if (!store().nextDetail(step.state, QStringLiteral("exam"), candidate)) {
        fail(step);
        return;
    }
    if (candidate.remoteId < 1) {
        complete(step, advance(step.state, BackgroundScanPhase::Favorites, 1));
        return;
    }
    if (!m_pulls.pullExam) {
        fail(step);
        return;
    }
    m_pulls.pullExam(candidate.remoteId, candidate.parentRemoteId, step.state.startedAt,
                     detailAnswer(step, QStringLiteral("exam"), candidate));
}

// Settles an item whose pull did not record it inside its own transaction. Each outcome except
// Failed leaves a mark on the item; a failed or outdated answer writes nothing, so the item stays
// open for a later step.
void BackgroundScanCoordinator::onDetailAnswer(const Step& step, const QString& kind,
                                               const BackgroundScanCandidate& candidate, RemoteScanDetailResult result)
{
    if (result == RemoteScanDetailResult::Failed || !isStepCurrent(step.scope, step.generation, &step.state)) {
        complete(step, false);
        return;
    }
    bool written = false;
    switch (result) {
    case RemoteScanDetailResult::NotFound:
        // No longer canonical: the local copy is checked in Deletions.
        written = store().markItemGone(step.state, kind, candidate.remoteId);
        break;
    case RemoteScanDetailResult::Applied:
        written = store().markItemApplied(step.state, kind, candidate.remoteId,
                                          kind == QLatin1String("exam") ? candidate.parentRemoteId : 0);
        break;
    case RemoteScanDetailResult::LocalParentMissing:
        // The record cannot be stored without its parent; asking again in
        // this cycle would fail the same way and hold the scan up.
        qWarning().noquote() << "Background scan: skipped" << kind << candidate.remoteId
                             << "because its parent is not in the local cache";
        // Marked as done with parent 0, also for an exam, unlike the Applied case above.
        written = store().markItemApplied(step.state, kind, candidate.remoteId, 0);
        break;
    // Has already returned above; it is listed so that the switch names each outcome.
    case RemoteScanDetailResult::Failed:
        break;
    }
    complete(step, written);
}

// Must not run before the last template page is stored: the purge goes by the start of the cycle,
// so templates on pages still unread would look missing. If the purge fails the position stays and
// the next step tries it again.
void BackgroundScanCoordinator::runTemplateCleanup(const Step& step)
{
    bool written = false;
    // Templates the complete pull of this cycle no longer delivered are gone
    // on the server.
    if (isStepCurrent(step.scope, step.generation, &step.state)
        && TemplateDao::instance().purgeMissingFromPull(step.state.startedAt,
                                                        SyncRegistryStore::instance().ownerUid())) {
        // Follows the purge; its outcome does not decide whether the step succeeds.
        ExamDao::sweepLocalFileCleanup(AppSettings::instance().cacheRootPath());
        written = advance(step.state, BackgroundScanPhase::Deletions, 1);
    }
    complete(step, written);
}

// Here page is no list page but the part of the phase: 1 checks patients, 2 exams, 3 the media of
// exams and 4 favorites. Each step handles one candidate, and an id below 1 means that the part is
// done and the next one follows.
void BackgroundScanCoordinator::runDeletions(const Step& step)
{
    const BackgroundScanState& state = step.state;
    BackgroundScanCandidate candidate;
    switch (state.page) {
    case 1:
    case 2: {
        const QString kind = state.page == 1 ? QStringLiteral("patient") : QStringLiteral("exam");
        if (!store().nextDeletionCandidate(state, kind, candidate)) {
            fail(step);
            return;
        }
        if (candidate.remoteId < 1) {
            complete(step, advance(state, BackgroundScanPhase::Deletions, state.page + 1));
            return;
        }
        verifyRecordGone(kind, candidate, step.scope, step.generation, state, step.callback);
        return;
    }
    case 3:
        if (!store().nextExamMediaCheck(state, candidate)) {
            fail(step);
            return;
        }
        if (candidate.remoteId < 1) {
            complete(step, advance(state, BackgroundScanPhase::Deletions, 4));
            return;
        }
        checkExamMedia(candidate, step.scope, step.generation, state, step.callback);
        return;
    case 4: {
        if (!store().nextFavoriteCheck(state, candidate)) {
            fail(step);
            return;
        }
        if (candidate.remoteId >= 1) {
            checkFavorite(candidate, step.scope, step.generation, state, step.callback);
            return;
        }
        // The only move that stores a completion time instead of 0, which ends the cycle.
        const bool written = store().advanceState(state, BackgroundScanPhase::Complete, 1, 0, QString(), QString(),
                                                  utils::Clock::nowMs());
        // Reported directly because completeStep does not set completed, by which the caller tells
        // the end of a cycle from an ordinary move.
        BackgroundScanStepResult result;
        if (written) {
            result.ok = true;
            result.advanced = true;
            result.completed = true;
        }
        finishStep(step.generation, step.callback, result);
        return;
    }
    // The phase is entered at page 1 and left from page 4, so another stored number is refused
    // rather than taken for the end of the phase.
    default:
        fail(step);
        return;
    }
}

}  // namespace quordb
