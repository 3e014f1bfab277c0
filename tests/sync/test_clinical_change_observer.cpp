// The clinical change observer on a real, migrated cache: first refreshes,
// coalesced commits, table filters, cache and user changes, failed and
// in-flight refreshes, and the timers' life.

#include "database/ClinicalFixture.h"

#include "app/GlobalConfig.h"
#include "sync/ClinicalChangeObserver.h"

#include "support/TestMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace clinicalfixture;
using quordb::ClinicalChangeObserver;

namespace {

// Declared as exams, exam_items, but the delivered revisions sit in a QMap, so their keys come
// back sorted as exam_items, exams.
const QStringList kExamTables{QStringLiteral("exams"), QStringLiteral("exam_items")};
const QStringList kPatientTables{QStringLiteral("patients")};

// Replaces the signed-in account. The uid ends up as the last part of the observer's change
// context, so uid 6 gives a context ending in ":6", which is how a test provokes a change of user
// without touching any table.
void signIn(qint32 uid)
{
    UserAccount account;
    account.account = QStringLiteral("user%1").arg(uid);
    account.uid = uid;
    GlobalConfig::instance().setCurrentUserAccount(account);
}

// A subscriber that counts its refreshes and answers each with `answer`,
// or keeps the completion for the test when `hold` is set.
struct Subscriber
{
    // Ends the subscription when reset, which lets a test drop a subscriber midway. The refresh
    // callback captures this struct by address, so a Subscriber must stay where it is once it has
    // subscribed.
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    int calls = 0;
    bool answer = true;
    // Read at the moment of each refresh, like `answer`, so a test may switch either between two
    // refreshes without subscribing again.
    bool hold = false;
    std::function<void(bool)> held;
    ClinicalChangeObserver::Subscription* subscription = nullptr;

    void subscribe(const QStringList& tables)
    {
        subscription = ClinicalChangeObserver::subscribe(owner.get(), tables, [this](std::function<void(bool)> done) {
            ++calls;
            if (hold)
                held = std::move(done);
            else
                done(answer);
        });
    }
};

// Lets queued timers and deliveries run for a while.
void settle(int ms = 60)
{
    QTest::qWait(ms);
}

}  // namespace

class TestClinicalChangeObserver : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newSubscriberGetsOneRefreshOnTheNextPass();
    void commitsOfOnePassGiveOnePoll();
    void patientChangesLeaveTheExamSubscriberAlone();
    void reopenedCacheOrOtherUserRefreshesEveryone();
    void failedRefreshIsCalledAgainOnTheNextPoll();
    void changeDuringRefreshGivesOneMore();
    void missingTableSkipsOnlyThatSubscriber();
    void lastOwnerGoneStopsBothTimers();
    void ownerDeletedInsideItsRefresh();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestClinicalChangeObserver::init()
{
    // Long enough that only commits poll, unless a test shortens it.
    ClinicalChangeObserver::setPollInterval(60000);
    // A fresh directory gives every test its own database file, so no rows or revisions carry over
    // from the test before.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(cachefixture::openMigratedCache(m_dir->path()), qPrintable(db().lastError()));
    setContext();
    signIn(5);
}

void TestClinicalChangeObserver::cleanup()
{
    // Work still queued by the test runs while the cache is open. The database is closed before
    // the directory goes, because an open file can keep the directory from being removed on some
    // platforms.
    settle(20);
    db().close();
    m_dir.reset();
}

void TestClinicalChangeObserver::newSubscriberGetsOneRefreshOnTheNextPass()
{
    Subscriber exams;
    exams.subscribe(kExamTables);
    QCOMPARE(exams.calls, 0);  // not inside subscribe
    QVERIFY(ClinicalChangeObserver::existing()->isPollPending());
    // A single pass instead of settle(): the first refresh has to come from the very next turn of
    // the event loop, not after some delay.
    QCoreApplication::processEvents();
    QCOMPARE(exams.calls, 1);
    settle();
    QCOMPARE(exams.calls, 1);
    QCOMPARE(exams.subscription->deliveredRevisions.keys(), QStringList({"exam_items", "exams"}));
    QCOMPARE(exams.subscription->deliveredContext, ClinicalChangeObserver::changeContext());
}

void TestClinicalChangeObserver::commitsOfOnePassGiveOnePoll()
{
    Subscriber exams;
    exams.subscribe(kExamTables);
    settle();
    QCOMPARE(exams.calls, 1);
    // Taken after the first refresh has settled, so the poll caused by subscribing is not counted
    // below.
    const quint64 before = ClinicalChangeObserver::existing()->pollCount();

    const QString patient = createPatient(QStringLiteral("P-1"));
    QVERIFY(!patient.isEmpty());
    QVERIFY(!createExam(patient).isEmpty());
    QVERIFY(!createExam(patient).isEmpty());
    settle();
    // The patient and both exams were written without returning to the event loop, so their
    // commits share one pending poll.
    QCOMPARE(ClinicalChangeObserver::existing()->pollCount(), before + 1);
    QCOMPARE(exams.calls, 2);
}

void TestClinicalChangeObserver::patientChangesLeaveTheExamSubscriberAlone()
{
    Subscriber exams;
    exams.subscribe(kExamTables);
    Subscriber patients;
    patients.subscribe(kPatientTables);
    settle();
    QCOMPARE(exams.calls, 1);
    QCOMPARE(patients.calls, 1);

    QVERIFY(!createPatient(QStringLiteral("P-2")).isEmpty());
    settle();
    QCOMPARE(patients.calls, 2);
    QCOMPARE(exams.calls, 1);
}

void TestClinicalChangeObserver::reopenedCacheOrOtherUserRefreshesEveryone()
{
    // Short enough that the waits below contain timed polls: 150 ms has room for about seven of
    // them.
    ClinicalChangeObserver::setPollInterval(20);
    Subscriber exams;
    exams.subscribe(kExamTables);
    Subscriber patients;
    patients.subscribe(kPatientTables);
    settle();
    QCOMPARE(exams.calls, 1);
    QCOMPARE(patients.calls, 1);
    // A copy to compare with after reopening. Equal revisions show that the second refresh came
    // from the changed context and not from changed rows.
    const QMap<QString, qint64> examRevisions = exams.subscription->deliveredRevisions;

    // Closed and opened again: a new generation, the same revisions.
    db().close();
    settle();  // polls while closed read nothing and call nobody
    QCOMPARE(exams.calls, 1);
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    settle(150);
    QCOMPARE(exams.calls, 2);
    QCOMPARE(patients.calls, 2);
    QCOMPARE(exams.subscription->deliveredRevisions, examRevisions);

    // No table changes here. The context going from user 5 to user 6 is enough to call both
    // subscribers, whatever tables they watch.
    signIn(6);
    settle(150);
    QCOMPARE(exams.calls, 3);
    QCOMPARE(patients.calls, 3);
    QVERIFY(exams.subscription->deliveredContext.endsWith(QStringLiteral(":6")));
}

void TestClinicalChangeObserver::failedRefreshIsCalledAgainOnTheNextPoll()
{
    Subscriber exams;
    exams.answer = false;
    exams.subscribe(kExamTables);
    settle();
    QCOMPARE(exams.calls, 1);
    // A refresh answered with false leaves nothing recorded as delivered, which is why a later
    // poll asks again even though the exam tables stayed the same.
    QVERIFY(exams.subscription->deliveredRevisions.isEmpty());

    // The next poll, here through a commit to a table it does not watch,
    // asks again with the same snapshot.
    exams.answer = true;
    QVERIFY(!createPatient(QStringLiteral("P-fail-1")).isEmpty());
    settle();
    QCOMPARE(exams.calls, 2);
    QVERIFY(!exams.subscription->deliveredRevisions.isEmpty());

    // Delivered now: a poll without changes calls nobody.
    QVERIFY(!createPatient(QStringLiteral("P-fail-2")).isEmpty());
    settle();
    // The count goes 1 for the failed call, 2 for the repeated one, and stays at 2 because the
    // delivered snapshot now matches.
    QCOMPARE(exams.calls, 2);
}

void TestClinicalChangeObserver::changeDuringRefreshGivesOneMore()
{
    Subscriber exams;
    exams.hold = true;
    exams.subscribe(kExamTables);
    settle();
    QCOMPARE(exams.calls, 1);
    QVERIFY(exams.held);

    // Two rounds of changes, each with its own settle, so that more than one poll meets the
    // refresh still in flight. They must add up to one further call, not one per round.
    const QString patient = createPatient(QStringLiteral("P-3"));
    QVERIFY(!createExam(patient).isEmpty());
    settle();
    QVERIFY(!createExam(patient).isEmpty());
    settle();
    QCOMPARE(exams.calls, 1);  // still in flight

    // Switched off before the completion is called, so the follow-up refresh answers itself and
    // counts as delivered. The second settle below then shows that nothing is left to repeat.
    exams.hold = false;
    std::exchange(exams.held, {})(true);
    settle();
    QCOMPARE(exams.calls, 2);
    settle();
    QCOMPARE(exams.calls, 2);
}

void TestClinicalChangeObserver::missingTableSkipsOnlyThatSubscriber()
{
    Subscriber unknown;
    unknown.subscribe({QStringLiteral("exams"), QStringLiteral("no_such_table")});
    Subscriber exams;
    exams.subscribe(kExamTables);
    Subscriber none;
    // An empty table list is a valid subscription: it gets its first refresh like the others, then
    // has no revisions that could differ.
    none.subscribe({});
    settle();
    QCOMPARE(unknown.calls, 0);
    QCOMPARE(exams.calls, 1);
    QCOMPARE(none.calls, 1);

    QVERIFY(!createExam(createPatient(QStringLiteral("P-4"))).isEmpty());
    settle();
    QCOMPARE(unknown.calls, 0);
    QCOMPARE(exams.calls, 2);
    QCOMPARE(none.calls, 1);  // only the context would call it again
}

void TestClinicalChangeObserver::lastOwnerGoneStopsBothTimers()
{
    Subscriber first;
    first.subscribe(kExamTables);
    Subscriber second;
    second.subscribe(kPatientTables);
    // Used after both owners are gone, so the observer itself has to outlive its subscribers.
    ClinicalChangeObserver* observer = ClinicalChangeObserver::existing();
    QVERIFY(observer->isPolling());
    QCOMPARE(observer->pollInterval(), 60000);

    first.owner.reset();
    QVERIFY(observer->isPolling());
    second.owner.reset();
    QVERIFY(!observer->isPolling());
    // No event has run since the two subscribes, so their first poll was still waiting. Losing the
    // last owner cancels it as well as the repeating timer.
    QVERIFY(!observer->isPollPending());

    // Commits without subscribers schedule nothing.
    QVERIFY(!createPatient(QStringLiteral("P-5")).isEmpty());
    // Checked straight after the commit, before the event loop could run a pending poll and hide
    // it.
    QVERIFY(!observer->isPollPending());

    Subscriber again;
    again.subscribe(kExamTables);
    QVERIFY(observer->isPolling());
    settle();
    QCOMPARE(again.calls, 1);
}

void TestClinicalChangeObserver::ownerDeletedInsideItsRefresh()
{
    auto owner = std::make_unique<QObject>();
    // Released because the refresh deletes the owner itself; a unique_ptr still holding it would
    // delete it a second time.
    QObject* raw = owner.release();
    int calls = 0;
    std::function<void(bool)> kept;
    ClinicalChangeObserver::subscribe(raw, kExamTables, [&](std::function<void(bool)> done) {
        ++calls;
        // The completion is copied out first and the delete comes last, so the callback uses none
        // of its captures after its own subscription has gone.
        kept = done;
        delete raw;  // the owner goes while its refresh runs
    });
    // Due in the same round as the owner that disappears, so its call shows that the delivery
    // carries on past a subscription removed in the middle of it.
    Subscriber other;
    other.subscribe(kExamTables);
    settle();
    QCOMPARE(calls, 1);
    QCOMPARE(other.calls, 1);
    kept(true);  // a late completion of a gone subscription does nothing
    QVERIFY(!createExam(createPatient(QStringLiteral("P-6"))).isEmpty());
    settle();
    QCOMPARE(calls, 1);
    QCOMPARE(other.calls, 2);
}

TESSARA_TEST_MAIN(TestClinicalChangeObserver)
#include "test_clinical_change_observer.moc"
