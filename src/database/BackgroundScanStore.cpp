/*
 * Keeps the progress of a background scan in the database so that it can resume where it stopped.
 * One state row holds the position (phase, page, parent, cursor, payload), and an items table
 * records the remote ids met in the current cycle. beginOrResume picks up or starts a cycle; later
 * changes pass the state they were based on and fail if the stored one has moved on. Writing items
 * and advancing the position share one transaction, so neither gets ahead of the other. The
 * next... methods then pick the following piece of work from these tables.
 */
#include "database/BackgroundScanStore.h"

#include "app/utils/Clock.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/SyncBatchIds.h"
#include "database/SyncRegistryStore.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <optional>

using quordb::QuorDBManager;
using quordb::QuorDBTransactionGuard;

namespace {

struct PhaseName
{
    BackgroundScanPhase phase;
    const char* text;
};
// Used in both directions, for storing a phase and reading it back. A new phase needs an entry
// here and its text in the CHECK of kCreateStateSql, otherwise it cannot be stored.
const PhaseName kPhaseNames[] = {
    {BackgroundScanPhase::Hospital, "hospital"},
    {BackgroundScanPhase::Patients, "patients"},
    {BackgroundScanPhase::PatientIds, "patient_ids"},
    {BackgroundScanPhase::PatientDetails, "patient_details"},
    {BackgroundScanPhase::Exams, "exams"},
    {BackgroundScanPhase::ExamIds, "exam_ids"},
    {BackgroundScanPhase::ExamDetails, "exam_details"},
    {BackgroundScanPhase::Favorites, "favorites"},
    {BackgroundScanPhase::Templates, "templates"},
    {BackgroundScanPhase::Deletions, "deletions"},
    {BackgroundScanPhase::Complete, "complete"},
};

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

// Tells a query that ran and found nothing from one that failed; both would make next() return
// false.
bool ran(const QSqlQuery& query)
{
    return query.isActive() && !query.lastError().isValid();
}

// The first row of a candidate query (local id, remote id) into the
// candidate. No row is a successful step without a candidate; a row without
// a usable pair is a failure.
bool readCandidate(QSqlQuery& query, BackgroundScanCandidate& candidate)
{
    if (!ran(query))
        return false;
    // next() also returns false on an error while stepping, so the error decides between no
    // candidate and failure.
    if (!query.next())
        return !query.lastError().isValid();
    const QString localId = query.value(0).toString();
    const qint64 remoteId = query.value(1).toLongLong();
    if (localId.isEmpty() || remoteId <= 0)
        return false;
    candidate.localId = localId;
    candidate.remoteId = remoteId;
    return true;
}

// Cursor and payload are never stored as NULL.
QString text(const QString& value)
{
    // A null QString would be bound as SQL NULL, which the NOT NULL columns refuse. It also lets
    // samePosition treat null and empty text as equal.
    return value.isNull() ? QStringLiteral("") : value;
}

// A null that still carries its integer type, bound for a missing parent or completion time.
QVariant nullInteger()
{
    return QVariant(QMetaType::fromType<qint64>());
}

// A default-constructed state has no cycle and must not be used to address rows.
bool hasCycle(const BackgroundScanState& state)
{
    return !state.scope.isEmpty() && !state.cycleId.isEmpty();
}

// Guards against an enum value without a table entry, for which backgroundScanPhaseText would give
// an empty text.
bool isKnownPhase(BackgroundScanPhase phase)
{
    return std::any_of(std::begin(kPhaseNames), std::end(kPhaseNames),
                       [phase](const PhaseName& name) { return name.phase == phase; });
}

// Scope, cycle, phase, page, parent, cursor and payload; not the times.
bool samePosition(const BackgroundScanState& a, const BackgroundScanState& b)
{
    // The times are left out because compareAndSet checks updated_at by itself in its WHERE
    // clause.
    return a.scope == b.scope && a.cycleId == b.cycleId && a.phase == b.phase && a.page == b.page
           && a.parentRemoteId == b.parentRemoteId && text(a.cursor) == text(b.cursor)
           && text(a.payload) == text(b.payload);
}

// The unit of work of one store change: a transaction of its own, or, when
// the caller already holds one (a pull that stores what it read together
// with the scan's record of it), a savepoint inside the caller's. Either
// way a failed change undoes only its own writes; inside a caller's
// transaction it commits with the caller.
class StoreWrite
{
public:
    StoreWrite()
    {
        // SQLite does not nest BEGIN, hence the savepoint when a transaction is already open.
        // Should the savepoint fail, m_own stays empty too and isActive is false.
        if (db().isInTransaction())
            m_savepoint = db().executeStatement(QStringLiteral("SAVEPOINT background_scan_write"));
        else
            m_own.emplace();
    }
    ~StoreWrite()
    {
        // Still set here means that commit was not reached. ROLLBACK TO undoes the writes but
        // leaves the savepoint on SQLite's stack, so release has to follow.
        if (m_savepoint)
            db().executeStatement(QStringLiteral("ROLLBACK TO background_scan_write"));
        release();
    }
    StoreWrite(const StoreWrite&) = delete;
    StoreWrite& operator=(const StoreWrite&) = delete;

    bool isActive() const { return m_savepoint || (m_own && m_own->isActive()); }
    // Must be the last step of a change: an early return before it leaves the undoing to the
    // destructor. With a savepoint, success means merged into the caller's transaction, not yet
    // stored for good.
    bool commit()
    {
        if (m_own)
            return m_own->commit();
        return release();
    }

private:
    bool release()
    {
        if (!m_savepoint)
            return false;
        // Cleared before the statement runs, so the destructor after a commit neither rolls back
        // nor releases a second time.
        m_savepoint = false;
        return db().executeStatement(QStringLiteral("RELEASE background_scan_write"));
    }

    std::optional<QuorDBTransactionGuard> m_own;
    bool m_savepoint = false;
};

// An id list as one JSON array text, for the set-based statements below
// (json_each), so that a page or a complete id list is one statement rather
// than one per id.
QString idsJson(const QList<qint64>& ids)
{
    // The ids 3, 7 and 12 become [3,7,12], and an empty list becomes []. They are numbers, so no
    // quoting is needed.
    QStringList numbers;
    numbers.reserve(ids.size());
    for (const qint64 id : ids)
        numbers.append(QString::number(id));
    return QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The last statement changed exactly one row.
bool changedExactlyOneRow()
{
    // changes() reports on the latest INSERT, UPDATE or DELETE of the connection. It therefore has
    // to be read right after the statement in question, with no other write in between.
    quordb::KeptQuery query = db().executeKeptQuery(QStringLiteral("SELECT changes()"));
    if (!ran(query.query()) || !query.next())
        return false;
    const qint64 changes = query.value(0).toLongLong();
    return changes == 1 && !query.next() && !query.lastError().isValid();
}

// One UPDATE inside the open transaction; true when it changed exactly one
// row.
bool updateOneRow(const QString& sql, const QVariantMap& params)
{
    // An UPDATE that matches no row is no error in SQL; the row count is what reveals a stale
    // state or a missing item. SQLite counts matched rows, also when the values stay the same.
    return db().executeStatement(sql, params) && changedExactlyOneRow();
}

// The CHECK on id allows a single row, so the table holds one scan position at a time.
// completed_at stays NULL until a completion time is given.
const char* const kCreateStateSql =
    "CREATE TABLE IF NOT EXISTS background_scan_state ("
    "id INTEGER PRIMARY KEY CHECK(id = 1), "
    "scope TEXT NOT NULL, "
    "cycle_id TEXT NOT NULL, "
    "phase TEXT NOT NULL CHECK(phase IN ('hospital','patients','patient_ids','patient_details','exams','exam_ids',"
    "'exam_details','favorites','templates','deletions','complete')), "
    "page INTEGER NOT NULL CHECK(page >= 1), "
    "parent_remote_id INTEGER NOT NULL DEFAULT 0 CHECK(parent_remote_id >= 0), "
    "cursor TEXT NOT NULL DEFAULT '', "
    "payload TEXT NOT NULL DEFAULT '', "
    "started_at INTEGER NOT NULL CHECK(started_at > 0), "
    "updated_at INTEGER NOT NULL CHECK(updated_at > 0), "
    "completed_at INTEGER)";

// The primary key gives an id one row per cycle and kind, and is the conflict target of the
// upserts below. canonical = 1 with applied = 0 marks an item whose details are still to be
// fetched through nextDetail.
const char* const kCreateItemsSql =
    "CREATE TABLE IF NOT EXISTS background_scan_items ("
    "cycle_id TEXT NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('patient','exam','favorite','template')), "
    "remote_id INTEGER NOT NULL CHECK(remote_id > 0), "
    "parent_remote_id INTEGER, "
    "applied INTEGER NOT NULL DEFAULT 0 CHECK(applied IN (0, 1)), "
    "canonical INTEGER NOT NULL DEFAULT 0 CHECK(canonical IN (0, 1)), "
    "PRIMARY KEY (cycle_id, kind, remote_id))";

// The columns that nextDetail compares for equality come first and remote_id last, so SQLite can
// take the smallest pending id straight from the index without sorting.
const char* const kCreatePendingIndexSql =
    "CREATE INDEX IF NOT EXISTS idx_background_scan_pending ON background_scan_items(cycle_id, kind, canonical, "
    "applied, remote_id)";

}  // namespace

QString backgroundScanPhaseText(BackgroundScanPhase phase)
{
    for (const PhaseName& name : kPhaseNames) {
        if (name.phase == phase)
            return QString::fromLatin1(name.text);
    }
    // A null text tells the caller that the phase is unknown.
    return QString();
}

// The match is exact and case-sensitive. The output may be null when just the validity matters,
// and it is left untouched when the text is unknown.
bool backgroundScanPhaseFromText(const QString& text, BackgroundScanPhase* phase)
{
    for (const PhaseName& name : kPhaseNames) {
        if (text == QLatin1String(name.text)) {
            if (phase)
                *phase = name.phase;
            return true;
        }
    }
    return false;
}

BackgroundScanStore& BackgroundScanStore::instance()
{
    static BackgroundScanStore store;
    return store;
}

// The same four kinds as in the CHECK of kCreateItemsSql; both have to be extended together.
bool BackgroundScanStore::isValidKind(const QString& kind)
{
    return kind == QLatin1String("patient") || kind == QLatin1String("exam") || kind == QLatin1String("favorite")
           || kind == QLatin1String("template");
}

// An empty list is valid. One id that is zero, negative or repeated makes the whole list invalid:
// {5, 9} passes, {5, 9, 5} does not.
bool BackgroundScanStore::isValidIdList(const QList<qint64>& ids)
{
    QSet<qint64> seen;
    for (const qint64 id : ids) {
        if (id <= 0 || seen.contains(id))
            return false;
        seen.insert(id);
    }
    return true;
}

// The index comes last because it needs the items table. IF NOT EXISTS lets this run at each start
// without touching stored progress.
bool BackgroundScanStore::createTables()
{
    return db().executeStatement(QString::fromLatin1(kCreateStateSql))
           && db().executeStatement(QString::fromLatin1(kCreateItemsSql))
           && db().executeStatement(QString::fromLatin1(kCreatePendingIndexSql));
}

// Two outcomes have to be told apart: true with found = false means there is no row yet, while
// false means that the read failed or the row is unusable. Callers must test the return value
// first, or a read error would look like a fresh start.
bool BackgroundScanStore::loadState(BackgroundScanState& state, bool& found)
{
    state = BackgroundScanState();
    found = false;
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT scope, cycle_id, phase, page, parent_remote_id, cursor, payload, started_at, "
                       "updated_at, completed_at FROM background_scan_state WHERE id = 1"));
    if (!ran(query.query()))
        return false;
    if (!query.next())
        return !query.lastError().isValid();

    BackgroundScanState read;
    // Read into a local first, so the caller's state stays at its defaults if a later check fails.
    if (!backgroundScanPhaseFromText(query.value(2).toString(), &read.phase))
        return false;
    read.scope = query.value(0).toString();
    read.cycleId = query.value(1).toString();
    read.page = query.value(3).toInt();
    read.parentRemoteId = query.value(4).toLongLong();
    read.cursor = text(query.value(5).toString());
    read.payload = text(query.value(6).toString());
    read.startedAt = query.value(7).toLongLong();
    read.updatedAt = query.value(8).toLongLong();
    // NULL becomes 0, which cooldownRemaining and beginOrResume take as no completion time.
    read.completedAt = query.value(9).isNull() ? 0 : query.value(9).toLongLong();
    if (read.scope.isEmpty() || read.cycleId.isEmpty() || read.page <= 0 || read.parentRemoteId < 0
        || read.startedAt <= 0 || read.updatedAt <= 0)
        return false;
    // Asking for another row also brings up an error that appears only on the next step.
    if (query.next() || query.lastError().isValid())
        return false;
    state = read;
    found = true;
    return true;
}

// Must run inside an open transaction, which beginOrResume holds: if the INSERT fails after the
// two DELETEs, the rollback brings the old cycle back.
bool BackgroundScanStore::startCycle(const QString& scope, qint64 nowMs, BackgroundScanState& state)
{
    const QString cycleId = quordb::generateEntityId();
    // The cycle's start is the batch id its pulls stamp and its clean-ups
    // compare with: taken from the one rising source, so that a read begun
    // after it (even with the clock set back) stamps a larger id.
    const qint64 startedAt = quordb::nextSyncBatchId(nowMs);
    // Items of all cycles go, not just those of the previous one, so the table holds a single
    // cycle at a time.
    if (!db().executeStatement(QStringLiteral("DELETE FROM background_scan_items"))
        || !db().executeStatement(QStringLiteral("DELETE FROM background_scan_state")))
        return false;
    const bool inserted = db().executeStatement(
        QStringLiteral("INSERT INTO background_scan_state (id, scope, cycle_id, phase, page, parent_remote_id, cursor, "
                       "payload, started_at, updated_at, completed_at) VALUES (1, :scope, :cycle_id, 'hospital', 1, 0, "
                       "'', '', :started, :now, NULL)"),
        {{QStringLiteral("scope"), scope},
         {QStringLiteral("cycle_id"), cycleId},
         {QStringLiteral("started"), startedAt},
         {QStringLiteral("now"), nowMs}});
    if (!inserted)
        return false;
    // Mirrors the inserted row without reading it back. Phase, page and parent are not set here,
    // so the defaults of BackgroundScanState have to agree with 'hospital', 1 and 0 in the INSERT.
    // started_at and updated_at may differ, since the first comes from the batch id source and the
    // second is nowMs.
    state = BackgroundScanState();
    state.scope = scope;
    state.cycleId = cycleId;
    state.cursor = QStringLiteral("");
    state.payload = QStringLiteral("");
    state.startedAt = startedAt;
    state.updatedAt = nowMs;
    return true;
}

bool BackgroundScanStore::beginOrResume(const QString& scope, qint64 nowMs, qint64 rescanIntervalMs,
                                        BackgroundScanState& state)
{
    if (scope.trimmed().isEmpty() || nowMs <= 0 || rescanIntervalMs <= 0)
        return false;
    // An unfinished cycle of the same scope is resumed however old it is; a finished one runs
    // again when the interval is over. Completed at 1000 with an interval of 500, it is kept at
    // 1499 and restarted at 1500. A finished row without a completion time restarts at once.
    const auto mustRestart = [&](const BackgroundScanState& stored, bool found) {
        return !found || stored.scope != scope
               || (stored.phase == BackgroundScanPhase::Complete
                   && (stored.completedAt <= 0 || nowMs >= stored.completedAt + rescanIntervalMs));
    };
    BackgroundScanState stored;
    bool found = false;
    // Resuming only reads the one row, which a single statement sees whole:
    // a write transaction (and its commit) is needed only to start a cycle.
    // (Inside a transaction of the caller's it refuses, as it always has: it
    // needs one of its own.)
    if (!db().isInTransaction()) {
        if (!loadState(stored, found))
            return false;
        // The common case ends here without a write transaction.
        if (!mustRestart(stored, found)) {
            state = stored;
            return true;
        }
    }
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    // Read again inside the transaction, because the row may have changed since the first read. If
    // another caller has started a cycle meanwhile, mustRestart now says no and that cycle is
    // adopted instead of being wiped.
    if (!loadState(stored, found))
        return false;
    if (mustRestart(stored, found) && !startCycle(scope, nowMs, stored))
        return false;
    if (!guard.commit())
        return false;
    // Handed out after the commit, so the caller does not get a cycle id that was rolled back.
    state = stored;
    return true;
}

// Answers -1 when no cooldown applies, for instance while a cycle is still running, and 0 when the
// next cycle is due. Completed at 1000 with an interval of 500, it gives 300 at 1200 and 0 from
// 1500 on, the same moment at which beginOrResume restarts.
qint64 BackgroundScanStore::cooldownRemaining(const BackgroundScanState& state, qint64 nowMs,
                                              qint64 rescanIntervalMs)
{
    if (state.phase != BackgroundScanPhase::Complete || state.completedAt <= 0 || nowMs <= 0
        || rescanIntervalMs <= 0)
        return -1;
    return std::max<qint64>(0, state.completedAt + rescanIntervalMs - nowMs);
}

// A failed read counts as not current. The answer holds beyond this call only inside a
// transaction, which is why the writers below ask after opening theirs.
bool BackgroundScanStore::stateStillCurrent(const BackgroundScanState& state)
{
    if (!hasCycle(state))
        return false;
    BackgroundScanState stored;
    bool found = false;
    return loadState(stored, found) && found && samePosition(stored, state);
}

// Moves the position only if the row still carries the expected scope, cycle and updated_at. Runs
// in the caller's transaction and opens none itself. The new updated_at is not handed back, so
// after a success the expected state is out of date and has to be loaded again before the next
// change.
bool BackgroundScanStore::compareAndSet(const BackgroundScanState& expected, BackgroundScanPhase phase, int page,
                                        qint64 parentRemoteId, const QString& cursor, const QString& payload,
                                        qint64 completedAtMs)
{
    if (!hasCycle(expected) || page < 1 || parentRemoteId < 0 || !isKnownPhase(phase))
        return false;
    // Strictly growing, also when the clock goes back or two writes fall in
    // one millisecond.
    const qint64 updatedAt = std::max(utils::Clock::nowMs(), expected.updatedAt + 1);
    // updated_at works as a version number. With 2000 expected and the clock at 1990, 2001 is
    // written; a second writer still holding 2000 then matches no row and fails. A completion time
    // below 1 is stored as NULL.
    return updateOneRow(
        QStringLiteral("UPDATE background_scan_state SET phase = :phase, page = :page, parent_remote_id = :parent, "
                       "cursor = :cursor, payload = :payload, updated_at = :updated_at, completed_at = :completed_at "
                       "WHERE id = 1 AND scope = :scope AND cycle_id = :cycle_id AND updated_at = :expected_updated_at"),
        {{QStringLiteral("phase"), backgroundScanPhaseText(phase)},
         {QStringLiteral("page"), page},
         {QStringLiteral("parent"), parentRemoteId},
         {QStringLiteral("cursor"), text(cursor)},
         {QStringLiteral("payload"), text(payload)},
         {QStringLiteral("updated_at"), updatedAt},
         {QStringLiteral("completed_at"), completedAtMs < 1 ? nullInteger() : QVariant(completedAtMs)},
         {QStringLiteral("scope"), expected.scope},
         {QStringLiteral("cycle_id"), expected.cycleId},
         {QStringLiteral("expected_updated_at"), expected.updatedAt}});
}

// For steps that change the position without touching items. A stale state gives false and leaves
// the row as it was, because the write is undone when it goes out of scope.
bool BackgroundScanStore::advanceState(const BackgroundScanState& expected, BackgroundScanPhase phase, int page,
                                       qint64 parentRemoteId, const QString& cursor, const QString& payload,
                                       qint64 completedAtMs)
{
    StoreWrite write;
    if (!write.isActive())
        return false;
    if (!compareAndSet(expected, phase, page, parentRemoteId, cursor, payload, completedAtMs))
        return false;
    return write.commit();
}

// Stores the ids of one page as applied and moves the position to the next step, both or neither.
// If the process stops in between, the page is simply done again, and the upsert makes that repeat
// harmless.
bool BackgroundScanStore::recordAppliedPage(const BackgroundScanState& state, const QString& kind,
                                            const QList<qint64>& ids, qint64 parentRemoteId, bool canonical,
                                            bool replaceKind, BackgroundScanPhase nextPhase, int nextPage,
                                            qint64 nextParentRemoteId, const QString& nextCursor,
                                            const QString& nextPayload, qint64 expectedCount,
                                            bool* countMismatch)
{
    // Reset first, so that a true value afterwards can only come from the count check and not from
    // another failure.
    if (countMismatch)
        *countMismatch = false;
    if (!hasCycle(state) || !isValidKind(kind) || !isValidIdList(ids) || parentRemoteId < 0)
        return false;
    StoreWrite write;
    // Checked inside the transaction before the first write, so a page that belongs to an older
    // position does not touch the items.
    if (!write.isActive() || !stateStillCurrent(state))
        return false;
    const QVariantMap cycleKind{{QStringLiteral("cycle_id"), state.cycleId}, {QStringLiteral("kind"), kind}};
    // For a list read anew from its start: rows left by an earlier pass would otherwise stay and
    // be included in the count below. This also drops their canonical marks.
    if (replaceKind
        && !db().executeStatement(
            QStringLiteral("DELETE FROM background_scan_items WHERE cycle_id = :cycle_id AND kind = :kind"), cycleKind))
        return false;
    QVariantMap params = cycleKind;
    params.insert(QStringLiteral("ids"), idsJson(ids));
    // Parent 0 stands for none and is stored as NULL; nextDetail turns it back into 0.
    params.insert(QStringLiteral("parent"), parentRemoteId < 1 ? nullInteger() : QVariant(parentRemoteId));
    params.insert(QStringLiteral("canonical"), canonical ? 1 : 0);
    // The whole page in one statement. An id once canonical in the cycle
    // stays canonical. ("WHERE true" keeps ON CONFLICT from being read as a
    // join constraint of the SELECT.)
    if (!ids.isEmpty()
        && !db().executeStatement(
            QStringLiteral("INSERT INTO background_scan_items (cycle_id, kind, remote_id, parent_remote_id, applied, "
                           "canonical) SELECT :cycle_id, :kind, value, :parent, 1, :canonical FROM json_each(:ids) "
                           "WHERE true ON CONFLICT(cycle_id, kind, remote_id) DO UPDATE SET parent_remote_id = "
                           "excluded.parent_remote_id, applied = 1, canonical = MAX(background_scan_items.canonical, "
                           "excluded.canonical)"),
            params))
        return false;
    // A negative expectedCount skips the check. The count covers all rows of the kind in this
    // cycle, earlier pages included: after pages of 50 and 30 ids it has to be 80. It must come
    // after the insert, so that this page is counted too.
    if (expectedCount >= 0) {
        bool ok = false;
        const qint64 counted = countItems(state, kind, ok);
        if (!ok)
            return false;
        if (counted != expectedCount) {
            // The server's list changed between the pages (or the count
            // disagrees with its own pages): repeating this page cannot help.
            if (countMismatch)
                *countMismatch = true;
            return false;
        }
    }
    // Last, so that the position moves only once the items are written and the count agrees.
    if (!compareAndSet(state, nextPhase, nextPage, nextParentRemoteId, nextCursor, nextPayload, 0))
        return false;
    return write.commit();
}

// Makes the given list the full set of ids that exist remotely for this kind. Marks are cleared
// first and then set for the listed ids, so an id missing from the list keeps its row but is no
// longer canonical. Unlike the other item writers, it takes a transaction guard of its own and not
// a savepoint.
bool BackgroundScanStore::replaceCanonicalSet(const BackgroundScanState& state, const QString& kind,
                                              const QList<qint64>& ids, BackgroundScanPhase nextPhase,
                                              bool resetApplied)
{
    if (!hasCycle(state) || !isValidKind(kind) || !isValidIdList(ids))
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive() || !stateStillCurrent(state))
        return false;
    const QVariantMap cycleKind{{QStringLiteral("cycle_id"), state.cycleId}, {QStringLiteral("kind"), kind}};
    // Take items 1 and 2, both applied, and the new list 2, 3. Without resetApplied, 1 loses its
    // mark, 2 stays applied, and 3 is left for nextDetail. With resetApplied, 2 has to be fetched
    // again as well.
    const QString clear = resetApplied ? QStringLiteral("canonical = 0, applied = 0") : QStringLiteral("canonical = 0");
    if (!db().executeStatement(
            QStringLiteral("UPDATE background_scan_items SET %1 WHERE cycle_id = :cycle_id AND kind = :kind").arg(clear),
            cycleKind))
        return false;
    // Goes with the clearing above: an id that already has a row takes this branch and not the
    // values of the INSERT.
    const QString onConflict =
        resetApplied ? QStringLiteral("canonical = 1, applied = 0") : QStringLiteral("canonical = 1");
    QVariantMap params = cycleKind;
    params.insert(QStringLiteral("ids"), idsJson(ids));
    // An empty list skips the insert and leaves no id canonical. nextDeletionCandidate then offers
    // all registered rows of that kind, so an empty list must mean that nothing exists, not that
    // the read failed.
    if (!ids.isEmpty()
        && !db().executeStatement(
            QStringLiteral("INSERT INTO background_scan_items (cycle_id, kind, remote_id, applied, canonical) SELECT "
                           ":cycle_id, :kind, value, 0, 1 FROM json_each(:ids) WHERE true ON CONFLICT(cycle_id, kind, "
                           "remote_id) DO UPDATE SET %1")
                .arg(onConflict),
            params))
        return false;
    // The next phase starts at page 1 with no parent, cursor or payload.
    if (!compareAndSet(state, nextPhase, 1, 0, QStringLiteral(""), QStringLiteral(""), 0))
        return false;
    return guard.commit();
}

// Takes a fetched item off the list of nextDetail. The position is neither checked nor moved, so
// the caller's state stays usable for the next item. An outdated cycle is still caught: startCycle
// has removed its rows, and the update then matches none.
bool BackgroundScanStore::markItemApplied(const BackgroundScanState& state, const QString& kind, qint64 remoteId,
                                          qint64 parentRemoteId)
{
    if (!hasCycle(state) || !isValidKind(kind) || remoteId <= 0 || parentRemoteId < 0)
        return false;
    StoreWrite write;
    if (!write.isActive())
        return false;
    // A parent of 0 keeps the stored one. Requiring canonical = 1 makes this fail for an id that
    // is not in the current set, instead of recording it.
    const bool updated = updateOneRow(
        QStringLiteral("UPDATE background_scan_items SET applied = 1, parent_remote_id = CASE WHEN :parent > 0 THEN "
                       ":parent ELSE parent_remote_id END WHERE cycle_id = :cycle_id AND kind = :kind AND remote_id = "
                       ":remote_id AND canonical = 1"),
        {{QStringLiteral("parent"), parentRemoteId},
         {QStringLiteral("cycle_id"), state.cycleId},
         {QStringLiteral("kind"), kind},
         {QStringLiteral("remote_id"), remoteId}});
    return updated && write.commit();
}

// For an item that was listed but turns out not to exist any more. Applied takes it off the list
// of nextDetail, and losing the canonical mark makes a local patient or exam with this id a
// deletion candidate.
bool BackgroundScanStore::markItemGone(const BackgroundScanState& state, const QString& kind, qint64 remoteId)
{
    if (!hasCycle(state) || !isValidKind(kind) || remoteId <= 0)
        return false;
    StoreWrite write;
    if (!write.isActive() || !stateStillCurrent(state))
        return false;
    // A second call for the same id fails, because the row is no longer canonical.
    const bool updated = updateOneRow(
        QStringLiteral("UPDATE background_scan_items SET canonical = 0, applied = 1 WHERE cycle_id = :cycle_id AND "
                       "kind = :kind AND remote_id = :remote_id AND canonical = 1"),
        {{QStringLiteral("cycle_id"), state.cycleId},
         {QStringLiteral("kind"), kind},
         {QStringLiteral("remote_id"), remoteId}});
    return updated && write.commit();
}

// Counts rows whether applied or canonical or not. ok tells a real count of 0 from a failure,
// which returns -1.
qint64 BackgroundScanStore::countItems(const BackgroundScanState& state, const QString& kind, bool& ok)
{
    ok = false;
    if (!hasCycle(state) || !isValidKind(kind))
        return -1;
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT COUNT(*) FROM background_scan_items WHERE cycle_id = :cycle_id AND kind = :kind"),
        {{QStringLiteral("cycle_id"), state.cycleId}, {QStringLiteral("kind"), kind}});
    if (!ran(query.query()) || !query.next())
        return -1;
    const qint64 count = query.value(0).toLongLong();
    if (query.next() || query.lastError().isValid())
        return -1;
    ok = true;
    return count;
}

// Returns true with a default candidate when nothing is pending, so the caller has to look at
// remoteId. The same item comes back until markItemApplied or markItemGone has dealt with it,
// which lets an interrupted scan go on without a cursor.
bool BackgroundScanStore::nextDetail(const BackgroundScanState& state, const QString& kind,
                                     BackgroundScanCandidate& candidate)
{
    candidate = BackgroundScanCandidate();
    if (!hasCycle(state) || !isValidKind(kind))
        return false;
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT remote_id, parent_remote_id FROM background_scan_items WHERE cycle_id = :cycle_id AND "
                       "kind = :kind AND canonical = 1 AND applied = 0 ORDER BY remote_id ASC LIMIT 1"),
        {{QStringLiteral("cycle_id"), state.cycleId}, {QStringLiteral("kind"), kind}});
    if (!ran(query.query()))
        return false;
    if (!query.next())
        return !query.lastError().isValid();
    const qint64 remoteId = query.value(0).toLongLong();
    const qint64 parent = query.value(1).isNull() ? 0 : query.value(1).toLongLong();
    if (remoteId < 1 || query.lastError().isValid())
        return false;
    candidate.remoteId = remoteId;
    candidate.parentRemoteId = parent;
    return true;
}

// Steps through the applied canonical patients in order of remote id, with the last id as the
// cursor. For 4 and 9, starting at 0 gives 4, then 9, then 0 with a true result as the end. Zero
// can serve as start and end because stored ids are positive.
bool BackgroundScanStore::nextListedPatient(const BackgroundScanState& state, qint64 afterRemoteId, qint64& remoteId)
{
    remoteId = 0;
    if (!hasCycle(state) || afterRemoteId < 0)
        return false;
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT remote_id FROM background_scan_items WHERE cycle_id = :cycle_id AND kind = 'patient' "
                       "AND canonical = 1 AND applied = 1 AND remote_id > :after ORDER BY remote_id ASC LIMIT 1"),
        {{QStringLiteral("cycle_id"), state.cycleId}, {QStringLiteral("after"), afterRemoteId}});
    if (!ran(query.query()))
        return false;
    if (!query.next())
        return !query.lastError().isValid();
    const qint64 found = query.value(0).toLongLong();
    if (found < 1)
        return false;
    remoteId = found;
    return true;
}

// The bindings every candidate query shares: the registry context of the
// signed-in user and the cursor of the step, plus `extra`.
static QVariantMap candidateParams(const BackgroundScanState& state, QVariantMap extra = {})
{
    // Taken anew for each query, so a change of user or data version takes effect at the next
    // step.
    const SyncRegistryStore& registry = SyncRegistryStore::instance();
    extra.insert(QStringLiteral("owner"), registry.ownerUid());
    // An empty text and not NULL, since comparing a column with NULL matches no row in SQL.
    extra.insert(QStringLiteral("version"), text(registry.dataVersion()));
    extra.insert(QStringLiteral("cursor"), text(state.cursor));
    return extra;
}

// Finds the next local row that is known remotely for this user and data version but is missing
// from the canonical set of the cycle. That set has to be complete first, otherwise rows not yet
// listed would show up here. It only names the candidate and changes nothing. The search starts
// after state.cursor, so the caller has to move the cursor to get past a row that it keeps.
bool BackgroundScanStore::nextDeletionCandidate(const BackgroundScanState& state, const QString& kind,
                                                BackgroundScanCandidate& candidate)
{
    candidate = BackgroundScanCandidate();
    if (!hasCycle(state))
        return false;
    // Fixed names only: the kind selects one of two known tables.
    QString table;
    // A table name cannot be bound as a parameter, so it is put into the SQL text. The same name
    // also serves as the entity_type in the registry.
    if (kind == QLatin1String("patient"))
        table = QStringLiteral("patients");
    else if (kind == QLatin1String("exam"))
        table = QStringLiteral("exams");
    else
        return false;
    // The walk goes along the table's own key from the cursor on (CROSS JOIN
    // keeps SQLite from walking every registry row of the type instead), so
    // each step reads only the rows between two candidates.
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT t.id, r.remote_id FROM %1 t CROSS JOIN sync_registry r ON r.local_id = t.id AND "
                       "r.entity_type = :type WHERE t.id > :cursor AND t.is_deleted = 0 AND r.owner_uid = :owner AND "
                       "r.data_version = :version AND r.remote_id > 0 AND NOT EXISTS (SELECT 1 FROM "
                       "background_scan_items i WHERE i.cycle_id = :cycle_id AND i.kind = :kind AND i.remote_id = "
                       "r.remote_id AND i.canonical = 1) ORDER BY t.id ASC LIMIT 1")
            .arg(table),
        candidateParams(state, {{QStringLiteral("type"), table},
                                {QStringLiteral("cycle_id"), state.cycleId},
                                {QStringLiteral("kind"), kind}}));
    // True with an empty localId means that the walk has reached its end.
    return readCandidate(query.query(), candidate);
}

// Walks over the exams that have a remote id, whether or not the cycle has listed them, since the
// items table plays no part here. The position lies in state.cursor, which holds a local id and
// not a remote one.
bool BackgroundScanStore::nextExamMediaCheck(const BackgroundScanState& state, BackgroundScanCandidate& candidate)
{
    candidate = BackgroundScanCandidate();
    if (!hasCycle(state))
        return false;
    // Along the exams' key from the cursor on, as above.
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT e.id, r.remote_id FROM exams e CROSS JOIN sync_registry r ON r.local_id = e.id AND "
                       "r.entity_type = 'exams' WHERE e.id > :cursor AND e.is_deleted = 0 AND r.owner_uid = :owner AND "
                       "r.data_version = :version AND r.remote_id > 0 ORDER BY e.id ASC LIMIT 1"),
        candidateParams(state));
    return readCandidate(query.query(), candidate);
}

// Joins the registry twice, once for the favourite's own remote id and once for that of its exam.
// A favourite whose exam has no remote id is passed over, because its pair could not be compared
// with the remote side.
bool BackgroundScanStore::nextFavoriteCheck(const BackgroundScanState& state, BackgroundScanCandidate& candidate)
{
    candidate = BackgroundScanCandidate();
    if (!hasCycle(state))
        return false;
    // Along the favourites' key from the cursor on, as above (the unary "+"
    // keeps SQLite from reading all of the user's favourites through their
    // owner index and sorting them at every step).
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT f.id, r.remote_id, er.remote_id FROM favorites f CROSS JOIN sync_registry r ON "
                       "r.local_id = f.id AND r.entity_type = 'favorites' CROSS JOIN sync_registry er ON "
                       "er.local_id = f.exam_id AND er.entity_type = 'exams' WHERE f.id > :cursor AND f.is_deleted = 0 "
                       "AND +f.create_by_id = :owner AND r.owner_uid = :owner AND r.data_version = :version AND "
                       "r.remote_id > 0 AND er.remote_id > 0 ORDER BY f.id ASC LIMIT 1"),
        candidateParams(state));
    // Read here and not through readCandidate, which knows just two columns; the exam's remote id
    // is the third.
    if (!ran(query.query()))
        return false;
    if (!query.next())
        return !query.lastError().isValid();
    const QString localId = query.value(0).toString();
    const qint64 remoteId = query.value(1).toLongLong();
    const qint64 examRemoteId = query.value(2).toLongLong();
    if (localId.isEmpty() || remoteId <= 0 || examRemoteId <= 0)
        return false;
    candidate.localId = localId;
    candidate.remoteId = remoteId;
    // For a favourite the parent is its exam.
    candidate.parentRemoteId = examRemoteId;
    return true;
}
