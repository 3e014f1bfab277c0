/*
 * Runs the background scan store against a migrated cache in a temporary directory, with a clock
 * the tests move by hand. A test takes a state from begin(), passes it to a writing call of the
 * store, and calls begin() again, because a step that moves the cycle makes the older state
 * outdated and later steps with it are refused. Results are checked through newly loaded states
 * and by reading the item table directly with items(). The cache, the clock and the registry
 * context are shared through singletons, so init() and cleanup() set them up and put them back
 * around each test function and data row.
 */
#include "CacheFixture.h"

#include "database/BackgroundScanStore.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/SyncBatchIds.h"
#include "database/SyncRegistryStore.h"
#include "database/TemplateDao.h"

#include "support/ManualClock.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <memory>

using namespace cachefixture;

namespace {

// Both the clock's first reading and the default nowMs of begin(), so stored times can be compared
// exactly instead of within a tolerance.
constexpr qint64 kStart = 1700000000000;
constexpr qint64 kInterval = 60000;
const QString kScope = QStringLiteral("server|db|7|v1");

BackgroundScanStore& store()
{
    return BackgroundScanStore::instance();
}

struct Item
{
    qint64 remoteId;
    bool applied;
    bool canonical;
    // Kept as a QVariant because a NULL parent and a parent of 0 must stay distinguishable.
    QVariant parent;
};

// Reads the rows of one cycle and kind past the store's own API. Only the cycle id of `state` is
// used, so a state that later steps have overtaken still works here. The map sorts by remote id,
// which is why tests compare keys() with an ascending list; an id that is not stored reads through
// value() as a zeroed Item.
QMap<qint64, Item> items(const BackgroundScanState& state, const QString& kind)
{
    QMap<qint64, Item> result;
    QSqlQuery query = db().executeQuery(
        QStringLiteral("SELECT remote_id, applied, canonical, parent_remote_id FROM background_scan_items WHERE "
                       "cycle_id = :c AND kind = :k"),
        {{QStringLiteral("c"), state.cycleId}, {QStringLiteral("k"), kind}});
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        result.insert(id, {id, query.value(1).toInt() == 1, query.value(2).toInt() == 1, query.value(3)});
    }
    return result;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared and takes a slot ending in _data
// as the row source of the slot it is named after. Helpers such as begin() must stay outside the
// slots section, or they could be taken for tests.
class TestBackgroundScanStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStepStartsCycle();
    void otherScopeStartsNewCycle();
    void completedCycleWaitsForInterval();
    void compareAndSetIsOptimistic();
    void invalidPagesWriteNothing_data();
    void invalidPagesWriteNothing();
    void countMismatchRollsBackPage();
    void canonicalStaysCanonical();
    void canonicalSetReplacement();
    void itemMarks();
    void unknownStoredPhaseIsInvalid();
    void deletionCandidates();
    void favoriteChecks();
    void batchIdsKeepRisingWhenTheClockGoesBack();
    void writesJoinTheCallersTransaction();
    void serverIdsKeepAllTheirDigits_data();
    void serverIdsKeepAllTheirDigits();
    void resumingCommitsNothing();

private:
    BackgroundScanState begin(qint64 nowMs = kStart, const QString& scope = kScope);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<tessara::test::ManualClock> m_clock;
};

// A QVERIFY that fails here leaves the function at once, so the clock may not exist yet when
// cleanup() runs; reset() on an empty pointer does nothing, which keeps that path harmless.
void TestBackgroundScanStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(openMigratedCache(m_dir->path()));
    m_clock = std::make_unique<tessara::test::ManualClock>(QDateTime::fromMSecsSinceEpoch(kStart));
}

// The cache is closed before m_dir is reset, since destroying the directory object deletes the
// database file and some platforms refuse that while it is open. The registry is a singleton that
// outlives the test, so the user and data version some tests set are put back to 0 and empty.
void TestBackgroundScanStore::cleanup()
{
    m_clock.reset();
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

// Starts a cycle or reloads the running one; the tests use it mostly for the second, to get a
// current state after a write. A failure is only logged, because QVERIFY returns without a value
// and cannot stand in a function that returns one; the caller's own checks then have to catch it.
BackgroundScanState TestBackgroundScanStore::begin(qint64 nowMs, const QString& scope)
{
    BackgroundScanState state;
    if (!store().beginOrResume(scope, nowMs, kInterval, state))
        qWarning() << "beginOrResume failed";
    return state;
}

void TestBackgroundScanStore::firstStepStartsCycle()
{
    BackgroundScanState state;
    // A scope of blanks only, a time of 0 and an interval of 0 are each refused, with the other
    // two arguments valid so that one cause is tested at a time.
    QVERIFY(!store().beginOrResume(QStringLiteral("  "), kStart, kInterval, state));
    QVERIFY(!store().beginOrResume(kScope, 0, kInterval, state));
    QVERIFY(!store().beginOrResume(kScope, kStart, 0, state));

    state = begin();
    QCOMPARE(state.scope, kScope);
    QCOMPARE(state.cycleId.size(), 36);
    QCOMPARE(state.phase, BackgroundScanPhase::Hospital);
    QCOMPARE(state.page, 1);
    QCOMPARE(state.startedAt, kStart);
    QCOMPARE(state.completedAt, 0);
    // A later step resumes the same cycle.
    QCOMPARE(begin(kStart + 5).cycleId, state.cycleId);
    QVERIFY(store().stateStillCurrent(state));
    // -1 stands for a cycle that has not completed, as opposed to 0, which means the waiting time
    // is over.
    QCOMPARE(BackgroundScanStore::cooldownRemaining(state, kStart, kInterval), -1);
}

void TestBackgroundScanStore::otherScopeStartsNewCycle()
{
    // Phase, page, parent and cursor are first moved away from their starting values, so the
    // checks on the new cycle show a reset and not values that never changed.
    BackgroundScanState state = begin();
    QVERIFY(store().recordAppliedPage(state, QStringLiteral("patient"), {1, 2}, 0, true, false,
                                      BackgroundScanPhase::Exams, 3, 1, QStringLiteral("c"), QStringLiteral("p"), -1));
    state = begin();
    QCOMPARE(state.phase, BackgroundScanPhase::Exams);
    QCOMPARE(state.parentRemoteId, 1);

    const BackgroundScanState fresh = begin(kStart + 10, QStringLiteral("other"));
    QVERIFY(fresh.cycleId != state.cycleId);
    QCOMPARE(fresh.phase, BackgroundScanPhase::Hospital);
    QCOMPARE(fresh.page, 1);
    QCOMPARE(fresh.parentRemoteId, 0);
    QCOMPARE(fresh.completedAt, 0);
    QCOMPARE(fresh.cursor, QString(""));
    // Counts the rows of the whole table, not of one cycle: starting the new cycle also removed
    // the two items recorded for the old one.
    QCOMPARE(rowCount(QStringLiteral("background_scan_items")), 0);
    QVERIFY(!store().stateStillCurrent(state));
}

void TestBackgroundScanStore::completedCycleWaitsForInterval()
{
    const BackgroundScanState state = begin();
    const qint64 completed = kStart + 1000;
    // The last argument is the completion time; the steps that do not finish a cycle pass 0 there.
    QVERIFY(store().advanceState(state, BackgroundScanPhase::Complete, 1, 0, QString(), QString(), completed));

    // One millisecond short of the interval: 59999 of 60000 ms have passed, so the finished cycle
    // is handed back unchanged and 1 ms of waiting remains.
    const BackgroundScanState waiting = begin(completed + kInterval - 1);
    QCOMPARE(waiting.cycleId, state.cycleId);
    QCOMPARE(waiting.phase, BackgroundScanPhase::Complete);
    QCOMPARE(waiting.completedAt, completed);
    QCOMPARE(BackgroundScanStore::cooldownRemaining(waiting, completed + kInterval - 1, kInterval), 1);
    // Two intervals after completion the plain difference would be -60000; the result stops at 0
    // so that it cannot be mistaken for the -1 of an unfinished cycle.
    QCOMPARE(BackgroundScanStore::cooldownRemaining(waiting, completed + 2 * kInterval, kInterval), 0);

    // The limit is inclusive: at exactly completed + 60000 a new cycle begins.
    const BackgroundScanState next = begin(completed + kInterval);
    QVERIFY(next.cycleId != state.cycleId);
    QCOMPARE(next.phase, BackgroundScanPhase::Hospital);
}

void TestBackgroundScanStore::compareAndSetIsOptimistic()
{
    const BackgroundScanState first = begin();
    // The clock stands still: two writes in one millisecond.
    QVERIFY(store().advanceState(first, BackgroundScanPhase::Patients, 2, 0, QString(), QString(), 0));
    const BackgroundScanState second = begin();
    // updatedAt works as a version number, so it has to grow with each step even when the clock
    // does not. From a first value of T the two steps give T + 1 and T + 2; equal values would let
    // an overtaken state pass as current.
    QCOMPARE(second.updatedAt, first.updatedAt + 1);
    QVERIFY(store().advanceState(second, BackgroundScanPhase::Patients, 3, 0, QString(), QString(), 0));
    const BackgroundScanState third = begin();
    QCOMPARE(third.updatedAt, second.updatedAt + 1);
    QCOMPARE(third.page, 3);

    // A step that was overtaken changes nothing.
    QVERIFY(!store().advanceState(second, BackgroundScanPhase::Exams, 1, 0, QString(), QString(), 0));
    // This state is current, so the refusal comes from the page: pages count from 1 and 0 is not
    // accepted.
    QVERIFY(!store().advanceState(third, BackgroundScanPhase::Exams, 0, 0, QString(), QString(), 0));
    const BackgroundScanState after = begin();
    QCOMPARE(after.phase, BackgroundScanPhase::Patients);
    QCOMPARE(after.updatedAt, third.updatedAt);

    // With the clock ahead the new time is the clock's.
    m_clock->advanceMs(5000);
    QVERIFY(store().advanceState(after, BackgroundScanPhase::Exams, 1, 0, QString(), QString(), 0));
    // The clock is now far past the last stored value, so its reading is taken as it is. Together
    // with the steps above, the new time behaves like the larger of the clock and the previous
    // value plus 1.
    QCOMPARE(begin().updatedAt, kStart + 5000);
}

void TestBackgroundScanStore::invalidPagesWriteNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<qint64>("parent");
    // The explicit list type and the qint64 casts are needed: a data column accepts only the type
    // it was declared with, and a plain 0 would arrive as an int. The repeated 4 is not adjacent,
    // so comparing neighbours would not find it.
    QTest::newRow("id twice") << QStringLiteral("patient") << QList<qint64>{4, 5, 4} << qint64(0);
    // Kinds are singular here, while the registry's entity types are plural; the plural form must
    // not slip through as a kind.
    QTest::newRow("unknown kind") << QStringLiteral("patients") << QList<qint64>{4} << qint64(0);
    QTest::newRow("id not positive") << QStringLiteral("exam") << QList<qint64>{4, 0} << qint64(0);
    QTest::newRow("negative parent") << QStringLiteral("exam") << QList<qint64>{4} << qint64(-1);
}

void TestBackgroundScanStore::invalidPagesWriteNothing()
{
    QFETCH(QString, kind);
    QFETCH(QList<qint64>, ids);
    QFETCH(qint64, parent);

    const BackgroundScanState state = begin();
    // The expected count of -1 switches the count check off, so the refusal can only come from the
    // fault in the data row.
    QVERIFY(!store().recordAppliedPage(state, kind, ids, parent, true, false, BackgroundScanPhase::Patients, 2, 0,
                                       QString(), QString(), -1));
    QCOMPARE(rowCount(QStringLiteral("background_scan_items")), 0);
    QVERIFY(store().stateStillCurrent(state));
}

void TestBackgroundScanStore::countMismatchRollsBackPage()
{
    const BackgroundScanState state = begin();
    // Two ids are given but 3 are expected. The mismatch has to undo the item rows and the move to
    // page 2 together, or a retry would start from a half-written page.
    QVERIFY(!store().recordAppliedPage(state, QStringLiteral("patient"), {1, 2}, 0, true, false,
                                       BackgroundScanPhase::Patients, 2, 0, QString(), QString(), 3));
    QCOMPARE(rowCount(QStringLiteral("background_scan_items")), 0);
    QVERIFY(store().stateStillCurrent(state));

    // The same state is used again and accepted, which works only because the refused call left
    // the stored state as it was.
    QVERIFY(store().recordAppliedPage(state, QStringLiteral("patient"), {1, 2}, 0, true, false,
                                      BackgroundScanPhase::Patients, 2, 0, QString(), QString(), 2));
    QVERIFY(!store().stateStillCurrent(state));
    bool ok = false;
    QCOMPARE(store().countItems(begin(), QStringLiteral("patient"), ok), 2);
    QVERIFY(ok);
}

void TestBackgroundScanStore::canonicalStaysCanonical()
{
    BackgroundScanState state = begin();
    QVERIFY(store().recordAppliedPage(state, QStringLiteral("exam"), {10}, 3, true, false, BackgroundScanPhase::Exams,
                                      1, 3, QString(), QString(), -1));
    state = begin();
    // The second page lists 10 again, this time not as canonical and without a parent. The two
    // columns merge differently: canonical, once set, survives, while the parent 3 is overwritten.
    QVERIFY(store().recordAppliedPage(state, QStringLiteral("exam"), {10, 11}, 0, false, false,
                                      BackgroundScanPhase::Exams, 2, 3, QString(), QString(), -1));
    const QMap<qint64, Item> stored = items(begin(), QStringLiteral("exam"));
    QVERIFY(stored.value(10).canonical);
    QVERIFY(!stored.value(11).canonical);
    QVERIFY(stored.value(10).applied);
    // The later page had no parent: NULL, not 0.
    QVERIFY(stored.value(10).parent.isNull());
}

void TestBackgroundScanStore::canonicalSetReplacement()
{
    BackgroundScanState state = begin();
    QVERIFY(store().recordAppliedPage(state, QStringLiteral("patient"), {1, 2}, 0, false, false,
                                      BackgroundScanPhase::PatientIds, 1, 0, QString(), QString(), -1));
    state = begin();
    // Three cases in one call: 1 is no longer listed and loses its canonical mark, 2 is listed and
    // already applied, so it keeps that, and 3 is new and enters as not applied.
    QVERIFY(store().replaceCanonicalSet(state, QStringLiteral("patient"), {2, 3}, BackgroundScanPhase::PatientDetails,
                                        false));
    QMap<qint64, Item> stored = items(begin(), QStringLiteral("patient"));
    QVERIFY(!stored.value(1).canonical);
    QVERIFY(stored.value(2).canonical && stored.value(2).applied);
    QVERIFY(stored.value(3).canonical && !stored.value(3).applied);
    const BackgroundScanState details = begin();
    QCOMPARE(details.phase, BackgroundScanPhase::PatientDetails);

    // The detail phase fetches only the new id.
    BackgroundScanCandidate candidate;
    QVERIFY(store().nextDetail(details, QStringLiteral("patient"), candidate));
    QCOMPARE(candidate.remoteId, 3);
    QVERIFY(store().markItemApplied(details, QStringLiteral("patient"), 3, 0));
    // `details` is still accepted after the mark, so marking an item does not move the cycle on.
    // The call succeeds with a remoteId of 0 when nothing is left to fetch; callers must check the
    // id and not just the return value.
    QVERIFY(store().nextDetail(details, QStringLiteral("patient"), candidate));
    QCOMPARE(candidate.remoteId, 0);

    // With resetApplied every listed id waits again.
    QVERIFY(store().replaceCanonicalSet(details, QStringLiteral("patient"), {2, 3}, BackgroundScanPhase::PatientDetails,
                                        true));
    stored = items(begin(), QStringLiteral("patient"));
    QVERIFY(!stored.value(2).applied && !stored.value(3).applied);
    QVERIFY(!store().replaceCanonicalSet(details, QStringLiteral("patient"), {5}, BackgroundScanPhase::Exams, false));
}

void TestBackgroundScanStore::itemMarks()
{
    const BackgroundScanState state = begin();
    // Item 7 becomes canonical here and item 8 is recorded by the next call as not canonical. That
    // call takes a fresh begin(), because the replacement has already moved the state.
    QVERIFY(store().replaceCanonicalSet(state, QStringLiteral("exam"), {7}, BackgroundScanPhase::ExamDetails, false));
    QVERIFY(store().recordAppliedPage(begin(), QStringLiteral("exam"), {8}, 2, false, false,
                                      BackgroundScanPhase::ExamDetails, 1, 0, QString(), QString(), -1));
    const BackgroundScanState details = begin();

    // Only a canonical item can be marked.
    QVERIFY(!store().markItemApplied(details, QStringLiteral("exam"), 8, 0));
    QVERIFY(store().markItemApplied(details, QStringLiteral("exam"), 7, 4));
    QCOMPARE(items(details, QStringLiteral("exam")).value(7).parent.toLongLong(), 4);
    // A parent of 0 means "not known" here and leaves the stored 4 alone, unlike a recorded page,
    // which overwrites the parent with NULL.
    QVERIFY(store().markItemApplied(details, QStringLiteral("exam"), 7, 0));
    QCOMPARE(items(details, QStringLiteral("exam")).value(7).parent.toLongLong(), 4);

    // Gone from the server: no longer canonical; a stale state cannot mark.
    BackgroundScanState stale = details;
    // Only the page differs from the stored state, while the cycle id and updatedAt still match.
    // That alone must make the state outdated.
    stale.page = 9;
    QVERIFY(!store().markItemGone(stale, QStringLiteral("exam"), 7));
    QVERIFY(store().markItemGone(details, QStringLiteral("exam"), 7));
    QVERIFY(!items(details, QStringLiteral("exam")).value(7).canonical);
    // A second mark fails because the first one took the canonical flag that it requires.
    QVERIFY(!store().markItemGone(details, QStringLiteral("exam"), 7));
}

void TestBackgroundScanStore::unknownStoredPhaseIsInvalid()
{
    begin();
    QVERIFY(runAll({QStringLiteral("PRAGMA ignore_check_constraints = ON"),
                    QStringLiteral("UPDATE background_scan_state SET phase = 'sleeping'"),
                    QStringLiteral("PRAGMA ignore_check_constraints = OFF")}));
    BackgroundScanState state;
    // Starts as true so that the check below proves that loadState() clears it.
    bool found = true;
    QVERIFY(!store().loadState(state, found));
    QVERIFY(!found);
    // An unreadable phase makes the step fail; it is not taken as a reason to start a new cycle.
    QVERIFY(!store().beginOrResume(kScope, kStart, kInterval, state));
}

void TestBackgroundScanStore::deletionCandidates()
{
    // Candidates are looked up for the registry's current user and data version, so the context
    // has to match the seeded rows before the store is asked.
    SyncRegistryStore::instance().setContext(7, QStringLiteral("v1"));
    const QString now = quordb::currentTimestamp();
    QStringList seed;
    for (const QString& id : {QStringLiteral("pa"), QStringLiteral("pb"), QStringLiteral("pc"), QStringLiteral("pd")}) {
        // arg(id, now) fills %1 and %2 in one pass; the following arg() then fills the lowest
        // marker left, %3, with the deleted flag.
        seed << QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, "
                               "created_by, created_by_id, created_at, updated_at, is_deleted) VALUES ('%1', '%1', 'f', "
                               "'l', 'F', 'd', 'c', 7, '%2', '%2', %3)")
                    .arg(id, now)
                    .arg(id == QLatin1String("pc") ? 1 : 0);
    }
    // pa is listed by the server, pb is not, pc is deleted locally, pd
    // belongs to another data version.
    seed << QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, remote_id, sync_status, owner_uid, "
                           "data_version) VALUES ('pa', 'patients', 1, 'synced', 7, 'v1'), ('pb', 'patients', 2, "
                           "'synced', 7, 'v1'), ('pc', 'patients', 3, 'synced', 7, 'v1'), ('pd', 'patients', 4, "
                           "'synced', 7, 'v0')");
    QVERIFY(runAll(seed));
    const BackgroundScanState state = begin();
    // The server's list holds only id 1. That rules out pa, the deleted flag rules out pc and the
    // version v0 rules out pd, which leaves pb with server id 2.
    QVERIFY(store().replaceCanonicalSet(state, QStringLiteral("patient"), {1}, BackgroundScanPhase::Deletions, false));
    BackgroundScanState deletions = begin();

    BackgroundScanCandidate candidate;
    QVERIFY(store().nextDeletionCandidate(deletions, QStringLiteral("patient"), candidate));
    QCOMPARE(candidate.localId, QStringLiteral("pb"));
    QCOMPARE(candidate.remoteId, 2);
    // The cursor holds the last local id dealt with, and the search goes on behind it. Nothing was
    // deleted here, so without the cursor pb would be offered again.
    QVERIFY(store().advanceState(deletions, BackgroundScanPhase::Deletions, 1, 0, QStringLiteral("pb"), QString(), 0));
    deletions = begin();
    QVERIFY(store().nextDeletionCandidate(deletions, QStringLiteral("patient"), candidate));
    QVERIFY(candidate.localId.isEmpty());
    QCOMPARE(candidate.remoteId, 0);
    // A kind this check does not handle is an error, reported by false, and not an empty result.
    QVERIFY(!store().nextDeletionCandidate(deletions, QStringLiteral("favorite"), candidate));
}

void TestBackgroundScanStore::favoriteChecks()
{
    SyncRegistryStore::instance().setContext(7, QStringLiteral("v1"));
    const QString now = quordb::currentTimestamp();
    // The statements follow the foreign keys: patient, exams, favourites. f2 has a registry row of
    // user 7 like the others, so it is the favourite's own create_by_id of 8 that must exclude it.
    QVERIFY(runAll({
        QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, "
                       "created_by_id, created_at, updated_at) VALUES ('p', 'p', 'f', 'l', 'F', 'd', 'c', 7, '%1', "
                       "'%1')")
            .arg(now),
        QStringLiteral("INSERT INTO exams (id, patient_id, device, created_at, updated_at) VALUES ('e1', 'p', 'M', "
                       "'%1', '%1'), ('e2', 'p', 'M', '%1', '%1')")
            .arg(now),
        // f1's exam has no server id yet; f2 belongs to another user; f3 is
        // the one to check.
        QStringLiteral("INSERT INTO favorites (id, exam_id, create_by_id, created_at, updated_at) VALUES ('f1', 'e1', "
                       "7, '%1', '%1'), ('f2', 'e2', 8, '%1', '%1')")
            .arg(now),
        QStringLiteral("INSERT INTO favorites (id, exam_id, create_by_id, created_at, updated_at) VALUES ('f3', 'e2', "
                       "7, '%1', '%1')")
            .arg(now),
        QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, remote_id, sync_status, owner_uid, "
                       "data_version) VALUES ('e2', 'exams', 20, 'synced', 7, 'v1'), ('f1', 'favorites', 31, 'synced', "
                       "7, 'v1'), ('f2', 'favorites', 32, 'synced', 7, 'v1'), ('f3', 'favorites', 33, 'synced', 7, "
                       "'v1')"),
    }));
    BackgroundScanCandidate candidate;
    QVERIFY(store().nextFavoriteCheck(begin(), candidate));
    QCOMPARE(candidate.localId, QStringLiteral("f3"));
    QCOMPARE(candidate.remoteId, 33);
    // The parent of a favourite is its exam, given by server id: 20, from the registry row of e2.
    QCOMPARE(candidate.parentRemoteId, 20);
    // e1 has no registry row and so no server id to ask about, which leaves e2 as the exam to
    // check.
    QVERIFY(store().nextExamMediaCheck(begin(), candidate));
    QCOMPARE(candidate.localId, QStringLiteral("e2"));
    QCOMPARE(candidate.remoteId, 20);
}

void TestBackgroundScanStore::batchIdsKeepRisingWhenTheClockGoesBack()
{
    // A scan cycle begins; then the clock is set back by an hour.
    const BackgroundScanState cycle = begin(kStart);
    QCOMPARE(cycle.startedAt, kStart);
    m_clock->set(QDateTime::fromMSecsSinceEpoch(kStart - 3600 * 1000));

    // A full read begun now is newer than the cycle: its id is larger, and
    // the template it delivered outlives the cycle's clean-up.
    const qint64 newer = quordb::nextSyncBatchId();
    // The clock now reads kStart - 3600000, so an id taken from it directly would be smaller than
    // the cycle's start.
    QVERIFY(newer > cycle.startedAt);
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "INSERT INTO templates (id, type, code, description, created_by, created_at, updated_at, sync_batch_id) "
        "VALUES ('t1', 'MGD', 'C1', 'text', 7, 't', 't', :batch)"),
        {{QStringLiteral("batch"), newer}}));
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "INSERT INTO sync_registry (local_id, entity_type, remote_id, sync_status, owner_uid) VALUES ('t1', "
        "'templates', 41, 'synced', 7)")));
    QVERIFY(TemplateDao::instance().purgeMissingFromPull(cycle.startedAt, 7));
    QCOMPARE(rowCount(QStringLiteral("templates")), 1);
    // The clock has not moved since the last id, so the increase cannot come from it.
    const qint64 next = quordb::nextSyncBatchId();
    QVERIFY(next > newer);

    // After the cache is opened again, with the clock still back, ids start
    // above everything it holds: the stamped row and the scan's cycle.
    db().close();
    QVERIFY(openMigratedCache(m_dir->path()));
    QVERIFY(quordb::nextSyncBatchId() > newer);
    // With the stamped template gone, the start of the stored cycle is the only high value left in
    // the cache, so the next reopening tests that source on its own.
    QVERIFY(db().execute(QStringLiteral("DELETE FROM sync_registry")));
    QVERIFY(db().execute(QStringLiteral("DELETE FROM templates")));
    db().close();
    QVERIFY(openMigratedCache(m_dir->path()));
    QVERIFY(quordb::nextSyncBatchId() > cycle.startedAt);
    // A new cycle of another scope is newer than all of them.
    QVERIFY(begin(kStart - 3600 * 1000, QStringLiteral("other")).startedAt > cycle.startedAt);
}

void TestBackgroundScanStore::writesJoinTheCallersTransaction()
{
    // A pull that stores a page writes the scan's record of it in the same
    // transaction, which the pull commits.
    const BackgroundScanState state = begin();
    // A row in an unrelated table plays the part of the caller's own data; whether it stays shows
    // what happened to the outer transaction.
    const auto marker = [] {
        return db().executeStatement(QStringLiteral("INSERT INTO local_file_cleanup(path) VALUES ('pulled-page')"));
    };
    const auto markers = [] {
        QSqlQuery query =
            db().executeQuery(QStringLiteral("SELECT COUNT(*) FROM local_file_cleanup WHERE path = 'pulled-page'"));
        // -1 for a count that could not be read, so a failed query cannot match the expected 0 or
        // 1.
        return query.next() ? query.value(0).toInt() : -1;
    };

    {
        // The guard lives in its own block, so this transaction is over before the checks below
        // and before the second guard opens.
        quordb::QuorDBTransactionGuard guard;
        QVERIFY(guard.isActive());
        QVERIFY(marker());
        QVERIFY(store().recordAppliedPage(state, QStringLiteral("patient"), {11, 12}, 0, false, true,
                                          BackgroundScanPhase::Patients, 2, 0, QString(), QString(), -1));
        // Rolled back with the caller: neither the page nor the record stay.
        guard.rollback();
    }
    QCOMPARE(markers(), 0);
    QVERIFY(items(state, QStringLiteral("patient")).isEmpty());
    // Still page 1, so `state` is current again and can be used in the next transaction.
    QCOMPARE(begin().page, 1);

    {
        quordb::QuorDBTransactionGuard guard;
        QVERIFY(guard.isActive());
        QVERIFY(marker());
        // A record that fails (here: a state that is no longer current)
        // undoes only its own writes; the caller's transaction goes on.
        BackgroundScanState stale = state;
        stale.page = 5;
        QVERIFY(!store().recordAppliedPage(stale, QStringLiteral("patient"), {13}, 0, false, true,
                                           BackgroundScanPhase::Patients, 6, 0, QString(), QString(), -1));
        // Succeeds with the unchanged `state` inside the same transaction, right after the refused
        // call.
        QVERIFY(store().recordAppliedPage(state, QStringLiteral("patient"), {11, 12}, 0, false, true,
                                          BackgroundScanPhase::Patients, 2, 0, QString(), QString(), -1));
        BackgroundScanState second;
        bool found = false;
        // The state is loaded before the commit, so the store has to see the caller's uncommitted
        // write; otherwise the step to page 3 below would be refused as outdated.
        QVERIFY(store().loadState(second, found) && found);
        QVERIFY(store().advanceState(second, BackgroundScanPhase::Patients, 3, 0, QString(), QString(), 0));
        // `second` was overtaken by the step above, and 11 was recorded as not canonical, so the
        // mark has to be refused.
        QVERIFY(!store().markItemApplied(second, QStringLiteral("patient"), 11, 0));
        QVERIFY(guard.commit());
    }
    QCOMPARE(markers(), 1);
    // 13 from the refused page is missing. The extra parentheses keep the preprocessor from
    // splitting the macro argument at the comma inside the braces.
    QCOMPARE(items(state, QStringLiteral("patient")).keys(), (QList<qint64>{11, 12}));
    QCOMPARE(begin().page, 3);
}

// An id that passed through a double on its way, as JSON numbers often do, would come back
// changed: 9007199254740993 would turn into 9007199254740992. The last row puts the largest qint64
// first, so its ids are also out of order.
void TestBackgroundScanStore::serverIdsKeepAllTheirDigits_data()
{
    QTest::addColumn<QList<qint64>>("ids");
    QTest::newRow("small") << QList<qint64>{1, 2, 3};
    // Beyond the integers a double holds exactly.
    QTest::newRow("above 2^53") << QList<qint64>{9007199254740993LL, 9007199254740995LL};
    QTest::newRow("largest") << QList<qint64>{std::numeric_limits<qint64>::max(), 1};
}

void TestBackgroundScanStore::serverIdsKeepAllTheirDigits()
{
    QFETCH(QList<qint64>, ids);
    QList<qint64> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    const BackgroundScanState state = begin();
    QVERIFY(store().recordAppliedPage(state, QStringLiteral("exam"), ids, 4, false, true,
                                      BackgroundScanPhase::ExamIds, 1, 0, QString(), QString(), ids.size()));
    QCOMPARE(items(state, QStringLiteral("exam")).keys(), sorted);
    // No parent is passed and the last argument resets the applied marks, so the rows should keep
    // the parent 4 from the recorded page but wait for their details again.
    QVERIFY(store().replaceCanonicalSet(begin(), QStringLiteral("exam"), ids, BackgroundScanPhase::ExamDetails, true));
    const QMap<qint64, Item> listed = items(state, QStringLiteral("exam"));
    QCOMPARE(listed.keys(), sorted);
    for (const Item& item : listed) {
        QVERIFY(item.canonical);
        QVERIFY(!item.applied);
        QCOMPARE(item.parent.toLongLong(), 4);
    }
    BackgroundScanCandidate next;
    QVERIFY(store().nextDetail(begin(), QStringLiteral("exam"), next));
    // Details are handed out from the smallest id upwards, whatever order the ids were recorded
    // in.
    QCOMPARE(next.remoteId, sorted.first());
}

void TestBackgroundScanStore::resumingCommitsNothing()
{
    // Created after init() has opened the cache, so commits made by the migration are not counted.
    QSignalSpy commits(&db(), &quordb::QuorDBManager::transactionCommitted);
    const BackgroundScanState first = begin();
    // Starting a cycle is a write.
    QCOMPARE(commits.count(), 1);
    const BackgroundScanState again = begin(kStart + 10);
    QCOMPARE(again.cycleId, first.cycleId);
    // An unchanged updatedAt means that a state loaded earlier stays usable after someone else
    // resumes the cycle.
    QCOMPARE(again.updatedAt, first.updatedAt);
    QCOMPARE(commits.count(), 1);
    // Another scope starts a new cycle.
    QVERIFY(begin(kStart + 20, QStringLiteral("other")).cycleId != first.cycleId);
    QCOMPARE(commits.count(), 2);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header; without it the class's meta-object would be undefined at link time.
TESSARA_TEST_MAIN(TestBackgroundScanStore)
#include "test_background_scan_store.moc"
