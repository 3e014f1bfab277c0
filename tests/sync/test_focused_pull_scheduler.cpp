// The focused-pull scheduler with an injected clock (its timing tables,
// explicit requests, owners and pruning), and the request wrapper against a
// real cache and the sync engine's gate.
#include "SyncFixture.h"

#include "sync/BackgroundScanCoordinator.h"
#include "sync/ClinicalFocusedPulls.h"
#include "sync/FocusedPullScheduler.h"

#include "support/TestMain.h"

#include <QPointer>
#include <QScopeGuard>

using namespace synctest;
using quordb::ClinicalFocusedPulls;
using quordb::FocusedPullScheduler;
using Result = FocusedPullScheduler::Result;

// One pass of the sync engine in the scan tests: the clock moved on by
// advanceMs, the focused pulls as pulls says ('r' a pull runs, 'd' a
// subscribed target is due, 'o' one is due while the pulls are switched off,
// '-' nothing is due), and whether the scan step ran.
struct ScanPass
{
    qint64 advanceMs = 0;
    char pulls = '-';
    bool scans = false;
};

Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(QList<ScanPass>)

namespace {

// A target whose runs a test completes by hand.
struct ScriptedTarget
{
    int runs = 0;
    FocusedPullScheduler::Completion pending;

    FocusedPullScheduler::Run run()
    {
        return [this](const FocusedPullScheduler::Completion& done) {
            ++runs;
            pending = done;
        };
    }
    void complete(Result result)
    {
        const FocusedPullScheduler::Completion done = std::exchange(pending, {});
        QVERIFY(done);
        done(result);
    }
};

}  // namespace

class TestFocusedPullScheduler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void dueTimesFollowResults_data();
    void dueTimesFollowResults();
    void ownersShareOneTarget();
    void destroyedOwnerLeavesItsTargets();
    void explicitRunsStartAtLeast250msApart();
    void requestWhileRunningRunsAgainRightAfter();
    void pruneOnlyAbove64Targets();
    void trimmingRemovesEarliestDueIdleTargets();
    void resultAfterResetIsDropped();
    void onlyOneRunAtATime();
    void requestWrapperComparesChangeClocks();
    void gateFollowsApplicationAndEngine();
    void scanYieldsToFocusedPulls_data();
    void scanYieldsToFocusedPulls();
    void focusedPullsTellTheScanTheirState();

private:
    std::unique_ptr<FocusedPullScheduler> makeScheduler()
    {
        auto scheduler = std::make_unique<FocusedPullScheduler>(nullptr, [this] { return m_now; });
        scheduler->setEnabled(true);
        return scheduler;
    }
    qint64 m_now = 0;
};

void TestFocusedPullScheduler::init()
{
    m_now = 1'000'000;
}

void TestFocusedPullScheduler::dueTimesFollowResults_data()
{
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<QList<int>>("delays");
    const int c = int(Result::Changed), u = int(Result::Unchanged), f = int(Result::Failed);
    QTest::newRow("changed then four unchanged") << QList<int>{c, u, u, u, u} << QList<int>{2000, 2000, 5000, 10000, 10000};
    QTest::newRow("failures back off") << QList<int>{f, f, f, f} << QList<int>{5000, 10000, 30000, 30000};
    QTest::newRow("failure then success") << QList<int>{f, f, u, f} << QList<int>{5000, 10000, 2000, 5000};
    QTest::newRow("change resets the streak") << QList<int>{u, u, u, c, u} << QList<int>{2000, 5000, 10000, 2000, 2000};
}

void TestFocusedPullScheduler::dueTimesFollowResults()
{
    QFETCH(QList<int>, results);
    QFETCH(QList<int>, delays);
    auto scheduler = makeScheduler();
    QObject owner;
    ScriptedTarget target;
    scheduler->setTargets(&owner, {{QStringLiteral("k"), target.run()}}, false);
    QVERIFY(scheduler->isTimerActive());
    for (int i = 0; i < results.size(); ++i) {
        m_now = scheduler->target(QStringLiteral("k"))->dueAt;
        scheduler->runNext();
        QCOMPARE(target.runs, i + 1);
        m_now += 37;  // the read takes a while
        target.complete(Result(results.at(i)));
        QCOMPARE(scheduler->target(QStringLiteral("k"))->dueAt - m_now, qint64(delays.at(i)));
        QCOMPARE(scheduler->timerInterval(), delays.at(i));
        // Not due before its time.
        m_now += delays.at(i) - 1;
        scheduler->runNext();
        QCOMPARE(target.runs, i + 1);
    }
}

void TestFocusedPullScheduler::ownersShareOneTarget()
{
    auto scheduler = makeScheduler();
    QObject first;
    QObject second;
    ScriptedTarget target;
    scheduler->setTargets(&first, {{QStringLiteral("k"), target.run()}}, false);
    scheduler->setTargets(&second, {{QStringLiteral("k"), target.run()}}, false);
    QCOMPARE(scheduler->targetCount(), 1);
    scheduler->runNext();
    QCOMPARE(target.runs, 1);
    target.complete(Result::Changed);
    scheduler->runNext();
    QCOMPARE(target.runs, 1);  // once per due time, not once per owner

    scheduler->setTargets(&first, {}, false);
    QCOMPARE(scheduler->target(QStringLiteral("k"))->subscribers.size(), 1);
    m_now += 2000;
    QVERIFY(scheduler->hasDueTarget());
    scheduler->runNext();
    QCOMPARE(target.runs, 2);
    target.complete(Result::Changed);

    // The last owner leaves: the target stays but is never run.
    scheduler->setTargets(&second, {}, false);
    QCOMPARE(scheduler->targetCount(), 1);
    m_now += 60000;
    QVERIFY(!scheduler->hasDueTarget());
    scheduler->runNext();
    QCOMPARE(target.runs, 2);
    QVERIFY(!scheduler->isTimerActive());
}

void TestFocusedPullScheduler::destroyedOwnerLeavesItsTargets()
{
    auto scheduler = makeScheduler();
    ScriptedTarget a;
    auto owner = std::make_unique<QObject>();
    QObject other;
    scheduler->setTargets(owner.get(), {{QStringLiteral("a"), a.run()}, {QStringLiteral("b"), a.run()}}, false);
    scheduler->setTargets(&other, {{QStringLiteral("b"), a.run()}}, false);
    owner.reset();
    QVERIFY(scheduler->target(QStringLiteral("a"))->subscribers.isEmpty());
    QCOMPARE(scheduler->target(QStringLiteral("b"))->subscribers, QSet<QObject*>{&other});

    // An owner moving from patient A to patient B holds only B.
    scheduler->setTargets(&other, {{QStringLiteral("c"), a.run()}}, false);
    QCOMPARE(scheduler->ownerTargets(&other), QSet<QString>{QStringLiteral("c")});
    QVERIFY(scheduler->target(QStringLiteral("b"))->subscribers.isEmpty());
}

void TestFocusedPullScheduler::explicitRunsStartAtLeast250msApart()
{
    auto scheduler = makeScheduler();
    QObject owner;
    ScriptedTarget target;
    // Never run explicitly: due at once.
    m_now += 5;
    scheduler->setTargets(&owner, {{QStringLiteral("k"), target.run()}}, true);
    QCOMPARE(scheduler->target(QStringLiteral("k"))->dueAt, m_now);
    const qint64 started = m_now;
    scheduler->runNext();
    QCOMPARE(scheduler->target(QStringLiteral("k"))->lastStartedAt, started);
    m_now += 40;
    target.complete(Result::Unchanged);

    // 100 ms after that start: due 250 ms after it, and a second request
    // keeps the outstanding time.
    m_now = started + 100;
    scheduler->requestAll();
    QCOMPARE(scheduler->target(QStringLiteral("k"))->dueAt, started + 250);
    QCOMPARE(scheduler->target(QStringLiteral("k"))->unchangedStreak, 0);
    m_now = started + 200;
    scheduler->requestAll();
    QCOMPARE(scheduler->target(QStringLiteral("k"))->dueAt, started + 250);
    scheduler->runNext();
    QCOMPARE(target.runs, 1);
    m_now = started + 250;
    scheduler->runNext();
    QCOMPARE(target.runs, 2);
    QCOMPARE(scheduler->target(QStringLiteral("k"))->lastStartedAt, started + 250);
}

void TestFocusedPullScheduler::requestWhileRunningRunsAgainRightAfter()
{
    auto scheduler = makeScheduler();
    QObject owner;
    ScriptedTarget target;
    scheduler->setTargets(&owner, {{QStringLiteral("k"), target.run()}}, false);
    scheduler->runNext();
    const qint64 dueBefore = scheduler->target(QStringLiteral("k"))->dueAt;
    m_now += 10;
    scheduler->setTargets(&owner, {{QStringLiteral("k"), target.run()}}, true);
    QVERIFY(scheduler->target(QStringLiteral("k"))->rerunRequested);
    QCOMPARE(scheduler->target(QStringLiteral("k"))->dueAt, dueBefore);
    m_now += 500;
    target.complete(Result::Unchanged);
    // Requested at now - 500 (no explicit start before): due at once.
    QCOMPARE(scheduler->target(QStringLiteral("k"))->dueAt, m_now - 500);
    QCOMPARE(scheduler->timerInterval(), 0);
    scheduler->runNext();
    QCOMPARE(target.runs, 2);
}

void TestFocusedPullScheduler::pruneOnlyAbove64Targets()
{
    auto scheduler = makeScheduler();
    QObject owner;
    ScriptedTarget target;
    // 64 targets left without subscribers stay with their timing.
    for (int i = 0; i < 64; ++i) {
        m_now += 1;
        scheduler->setTargets(&owner, {{QStringLiteral("t%1").arg(i), target.run()}}, false);
    }
    scheduler->setTargets(&owner, {}, false);
    QCOMPARE(scheduler->targetCount(), 64);
    // The 65th: the idle one due earliest goes at this subscription change.
    m_now += 1;
    scheduler->setTargets(&owner, {{QStringLiteral("t64"), target.run()}}, false);
    QCOMPARE(scheduler->targetCount(), 64);
    QVERIFY(!scheduler->target(QStringLiteral("t0")));
    QVERIFY(scheduler->target(QStringLiteral("t1")));
    QVERIFY(scheduler->target(QStringLiteral("t64")));
}

void TestFocusedPullScheduler::trimmingRemovesEarliestDueIdleTargets()
{
    auto scheduler = makeScheduler();
    QObject idleOwner;
    std::vector<std::unique_ptr<QObject>> owners;
    ScriptedTarget target;
    // 10 idle targets, due at 10..1 ms from now, and 60 owned ones.
    for (int i = 0; i < 10; ++i) {
        m_now = 1'000'000 + 10 - i;
        scheduler->setTargets(&idleOwner, {{QStringLiteral("idle%1").arg(i), target.run()}}, false);
    }
    scheduler->setTargets(&idleOwner, {}, false);
    for (int i = 0; i < 60; ++i) {
        owners.push_back(std::make_unique<QObject>());
        scheduler->setTargets(owners.back().get(), {{QStringLiteral("owned%1").arg(i), target.run()}}, false);
    }
    QCOMPARE(scheduler->targetCount(), 64);
    // The six due earliest (idle9 .. idle4) went; idle3 .. idle0 stay.
    for (int i = 4; i < 10; ++i)
        QVERIFY2(!scheduler->target(QStringLiteral("idle%1").arg(i)), qPrintable(QString::number(i)));
    for (int i = 0; i < 4; ++i)
        QVERIFY(scheduler->target(QStringLiteral("idle%1").arg(i)));
    // Owned targets are never trimmed, even above 64.
    owners.push_back(std::make_unique<QObject>());
    QMap<QString, FocusedPullScheduler::Run> more;
    for (int i = 0; i < 8; ++i)
        more.insert(QStringLiteral("more%1").arg(i), target.run());
    scheduler->setTargets(owners.back().get(), more, false);
    QCOMPARE(scheduler->targetCount(), 68);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!scheduler->target(QStringLiteral("idle%1").arg(i)));
}

void TestFocusedPullScheduler::resultAfterResetIsDropped()
{
    auto scheduler = makeScheduler();
    QObject owner;
    ScriptedTarget target;
    scheduler->setTargets(&owner, {{QStringLiteral("k"), target.run()}}, false);
    m_now += 5;
    scheduler->runNext();
    QVERIFY(scheduler->isBusy());
    scheduler->reset();
    QVERIFY(!scheduler->isEnabled());
    QVERIFY(!scheduler->isBusy());
    const auto fresh = scheduler->target(QStringLiteral("k"));
    QCOMPARE(fresh->dueAt, m_now);
    QCOMPARE(fresh->lastStartedAt, qint64(-1));
    QVERIFY(!fresh->running);
    target.complete(Result::Failed);  // from before the reset
    QCOMPARE(scheduler->target(QStringLiteral("k"))->failures, 0);
    QCOMPARE(scheduler->target(QStringLiteral("k"))->dueAt, m_now);
    // Disabled until switched on again.
    scheduler->runNext();
    QCOMPARE(target.runs, 1);
    scheduler->setEnabled(true);
    scheduler->runNext();
    QCOMPARE(target.runs, 2);
}

void TestFocusedPullScheduler::onlyOneRunAtATime()
{
    auto scheduler = makeScheduler();
    QObject owner;
    ScriptedTarget a;
    ScriptedTarget b;
    m_now += 1;
    scheduler->setTargets(&owner, {{QStringLiteral("a"), a.run()}}, false);
    m_now -= 1;
    QObject other;
    scheduler->setTargets(&other, {{QStringLiteral("b"), b.run()}}, false);
    m_now += 10;
    scheduler->runNext();
    // b was due earlier.
    QCOMPARE(b.runs, 1);
    scheduler->runNext();
    QCOMPARE(a.runs, 0);
    b.complete(Result::Changed);
    scheduler->runNext();
    QCOMPARE(a.runs, 1);
}

void TestFocusedPullScheduler::requestWrapperComparesChangeClocks()
{
    BackgroundServer server;
    QVERIFY(server.start());
    RestBuilder::instance().initialize(server.baseUrl());
    signIn(kUid);
    engine().setOnline(true);
    QVERIFY(engine().initializeServerCache(server.baseUrl(), newServerId()));
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(engine().remoteReadsAllowed());

    FocusedPullScheduler& scheduler = ClinicalFocusedPulls::instance().scheduler();
    QObject owner;
    std::function<void(std::function<void(bool)>)> behaviour;
    QList<Result> results;
    // Runs the owner's one target by hand and records its result.
    const auto runOnce = [&]() {
        const QString key = *scheduler.ownerTargets(&owner).cbegin();
        const auto target = scheduler.target(key);
        QVERIFY(target && target->run);
        target->run([&](Result result) { results.append(result); });
    };
    quordb::requestFocusedPull(&owner, QStringLiteral("[\"exams\",\"p1\"]"), {QStringLiteral("exams")},
                               [&](std::function<void(bool)> done) { behaviour(done); }, false);
    QCOMPARE(scheduler.ownerTargets(&owner).size(), 1);
    QVERIFY(scheduler.ownerTargets(&owner).cbegin()->contains(QStringLiteral("exams")));

    behaviour = [](std::function<void(bool)> done) { done(true); };
    runOnce();
    behaviour = [](std::function<void(bool)> done) {
        QVERIFY(addPatient(QStringLiteral("p1")));
        QVERIFY(addExam(QStringLiteral("e1"), QStringLiteral("p1")));
        done(true);
    };
    runOnce();
    behaviour = [](std::function<void(bool)> done) { done(false); };
    runOnce();
    // The remote reads were invalidated during the pull.
    behaviour = [](std::function<void(bool)> done) {
        engine().invalidateRemoteReads();
        done(true);
    };
    runOnce();
    QCOMPARE(results, (QList<Result>{Result::Unchanged, Result::Changed, Result::Failed, Result::Failed}));

    // A watched table without a change clock never reports success.
    quordb::requestFocusedPull(&owner, QStringLiteral("x"), {QStringLiteral("no_such_table")},
                               [](std::function<void(bool)> done) { done(true); }, false);
    results.clear();
    runOnce();
    // Another cache generation: the target made under the old key fails
    // without calling the pull.
    int called = 0;
    quordb::requestFocusedPull(&owner, QStringLiteral("y"), {QStringLiteral("exams")},
                               [&called](std::function<void(bool)> done) {
                                   ++called;
                                   done(true);
                               },
                               false);
    const QString oldKey = *scheduler.ownerTargets(&owner).cbegin();
    engine().stop();
    const auto stale = scheduler.target(oldKey);
    QVERIFY(stale);
    stale->run([&](Result result) { results.append(result); });
    QCOMPARE(called, 0);
    QCOMPARE(results, (QList<Result>{Result::Failed, Result::Failed}));

    // A null owner registers nothing.
    const int before = scheduler.targetCount();
    quordb::requestFocusedPull(nullptr, QStringLiteral("z"), {}, [](std::function<void(bool)> done) { done(true); },
                               true);
    QCOMPARE(scheduler.targetCount(), before);
}

void TestFocusedPullScheduler::gateFollowsApplicationAndEngine()
{
    BackgroundServer server;
    QVERIFY(server.start());
    RestBuilder::instance().initialize(server.baseUrl());
    signIn(kUid);
    ClinicalFocusedPulls& pulls = ClinicalFocusedPulls::instance();
    FocusedPullScheduler& scheduler = pulls.scheduler();
    pulls.setApplicationActive(true);
    QVERIFY(!scheduler.isEnabled());  // no cache yet

    engine().setOnline(true);
    QVERIFY(engine().initializeServerCache(server.baseUrl(), newServerId()));
    QVERIFY(!scheduler.isEnabled());  // data version not confirmed
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(scheduler.isEnabled());

    pulls.setApplicationActive(false);
    QVERIFY(!scheduler.isEnabled());
    pulls.setApplicationActive(true);
    QVERIFY(scheduler.isEnabled());

    // Offline switches the runs off; closing the cache resets the timing.
    engine().setOnline(false);
    QVERIFY(!scheduler.isEnabled());
    engine().setOnline(true);
    QVERIFY(scheduler.isEnabled());
    engine().stop();
    QVERIFY(!scheduler.isEnabled());
}

// The scan step against the focused pulls' state, pass by pass, the way the
// sync engine reads it: the test sets that state itself (the engine's probe)
// and moves the clock, and the engine's own timed passes are an hour away,
// so every pass comes at a moment the test chose.
void TestFocusedPullScheduler::scanYieldsToFocusedPulls_data()
{
    QTest::addColumn<QList<ScanPass>>("passes");
    QTest::newRow("nothing due: the scan runs") << QList<ScanPass>{{100, '-', true}};
    QTest::newRow("due while the pulls are off: the scan runs") << QList<ScanPass>{{100, 'o', true}};
    QTest::newRow("a running pull holds the scan however long")
        << QList<ScanPass>{{100, 'r', false}, {20000, 'r', false}, {600000, 'r', false}, {100, '-', true}};
    QTest::newRow("a due target holds the scan for 10 s")
        << QList<ScanPass>{{100, 'd', false}, {5000, 'd', false}, {4950, 'd', false}, {50, 'd', true}};
    QTest::newRow("the hold starts at the first pass that finds a target due")
        << QList<ScanPass>{{100, 'r', false}, {30000, 'd', false}, {9950, 'd', false}, {50, 'd', true}};
    // A running pull neither starts nor ends the hold: it counts from the
    // first pass that found a target due, whatever ran in between.
    QTest::newRow("a pull that runs meanwhile keeps the hold's start")
        << QList<ScanPass>{{100, 'd', false}, {3000, 'r', false}, {7000, 'd', true}};
}

void TestFocusedPullScheduler::scanYieldsToFocusedPulls()
{
    QFETCH(QList<ScanPass>, passes);
    tessara::test::ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    BackgroundServer server;
    QVERIFY(server.start());
    RestBuilder::instance().initialize(server.baseUrl());
    signIn(kUid);

    const QuorDBSyncManager::Timing savedTiming = engine().timing();
    QuorDBSyncManager::Timing timing = savedTiming;
    timing.firstPassDelayMs = timing.minPassDelayMs = timing.maxPassDelayMs = 3'600'000;
    const QuorDBSyncManager::FocusedPullProbe focusedPulls = engine().focusedPullProbe();
    QuorDBSyncManager::FocusedPullState state;
    int probed = 0;
    int scanSteps = 0;
    quordb::BackgroundScanPulls pulls;
    // The scan's first read, which never ends: one step at most.
    pulls.pullHospitalInfo = [&scanSteps](std::function<void(bool, const QString&)>) { ++scanSteps; };
    const auto restore = qScopeGuard([&] {
        engine().stop();
        engine().scanCoordinator()->setPulls({});
        engine().setFocusedPullProbe(focusedPulls);
        engine().setTiming(savedTiming);
    });
    engine().setTiming(timing);
    engine().setFocusedPullProbe([&] {
        ++probed;
        return state;
    });
    engine().scanCoordinator()->setPulls(pulls);
    engine().setOnline(true);
    QVERIFY(engine().initializeServerCache(server.baseUrl(), newServerId()));
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(engine().remoteReadsAllowed());

    for (int i = 0; i < passes.size(); ++i) {
        const ScanPass& pass = passes.at(i);
        // The pulls' state and the clock change together, between passes.
        state.running = pass.pulls == 'r';
        state.enabled = pass.pulls != 'o';
        state.targetDue = pass.pulls == 'd' || pass.pulls == 'o';
        clock.advanceMs(pass.advanceMs);
        const int before = probed;
        engine().triggerProcess();
        QVERIFY2(QTest::qWaitFor([&] { return probed > before; }, 10000),
                 qPrintable(QStringLiteral("pass %1 did not come to the scan").arg(i + 1)));
        QVERIFY2(scanSteps == (pass.scans ? 1 : 0),
                 qPrintable(QStringLiteral("pass %1: %2 scan steps").arg(i + 1).arg(scanSteps)));
    }
}

// What the focused pulls tell the scan (the probe they give the engine):
// a pull under way, whether they are switched on, and whether a subscribed
// target is due by the clock.
void TestFocusedPullScheduler::focusedPullsTellTheScanTheirState()
{
    tessara::test::ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    BackgroundServer server;
    QVERIFY(server.start());
    RestBuilder::instance().initialize(server.baseUrl());
    signIn(kUid);
    ClinicalFocusedPulls& focused = ClinicalFocusedPulls::instance();
    focused.setApplicationActive(true);
    FocusedPullScheduler& scheduler = focused.scheduler();
    const QuorDBSyncManager::FocusedPullProbe probe = engine().focusedPullProbe();
    QVERIFY(probe);
    QObject owner;
    ScriptedTarget target;
    const auto restore = qScopeGuard([&] {
        scheduler.setTargets(&owner, {}, false);
        engine().stop();
    });
    scheduler.setTargets(&owner, {{QStringLiteral("exam-list"), target.run()}}, true);
    QVERIFY(!probe().enabled);  // no cache yet

    engine().setOnline(true);
    QVERIFY(engine().initializeServerCache(server.baseUrl(), newServerId()));
    engine().checkDataVersion(QStringLiteral("v1"));
    QuorDBSyncManager::FocusedPullState state = probe();
    QVERIFY(state.enabled);
    QVERIFY(state.targetDue);
    QVERIFY(!state.running);

    scheduler.runNext();
    QCOMPARE(target.runs, 1);
    QVERIFY(probe().running);
    target.complete(Result::Failed);
    state = probe();
    QVERIFY(!state.running);
    QVERIFY(!state.targetDue);  // again in 5 s
    clock.advanceMs(4999);
    QVERIFY(!probe().targetDue);
    clock.advanceMs(1);
    QVERIFY(probe().targetDue);

    focused.setApplicationActive(false);
    QVERIFY(!probe().enabled);
    focused.setApplicationActive(true);
    QVERIFY(probe().enabled);
}

TESSARA_TEST_MAIN(TestFocusedPullScheduler)
#include "test_focused_pull_scheduler.moc"
