/*
 * Committed transactions and a repeating timer both lead to a poll, which reads the change clock
 * once and copies each complete set of watched revisions into the subscriber's latest snapshot.
 * When that differs from the delivered snapshot, the subscriber's refresh starts with the compared
 * values captured in its completion. On success the completion records those captured values as
 * delivered, so a change polled during the refresh still shows as a difference and schedules
 * another poll.
 */
#include "sync/ClinicalChangeObserver.h"

#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "sync/TextKeyedMaps.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace quordb {

namespace {

// Set once by instance() and cleared by the destructor; the parent object owns the observer, not
// this pointer.
std::atomic<ClinicalChangeObserver*> g_observer{nullptr};
// Kept outside the observer so that an interval set before the first subscription is there for the
// constructor to read.
std::atomic<int> g_pollIntervalMs{2000};

// A new subscription has an empty deliveredContext, while changeContext() contains two colons at
// least. Its first snapshot therefore counts as changed even if the revision maps are equal.
bool sameSnapshot(const QString& leftContext, const QMap<QString, qint64>& leftRevisions,
                  const QString& rightContext, const QMap<QString, qint64>& rightRevisions)
{
    return leftContext == rightContext && equalTextKeyedMaps(leftRevisions, rightRevisions);
}

}  // namespace

ClinicalChangeObserver::Subscription::Subscription(QObject* owner, QStringList watched, Refresh refreshFunction)
    : QObject(owner)
    , tables(std::move(watched))
    , refresh(std::move(refreshFunction))
{
}

ClinicalChangeObserver::ClinicalChangeObserver(QObject* parent)
    : QObject(parent)
{
    m_pollTimer.setInterval(g_pollIntervalMs.load());
    // Being single shot with a zero delay, this timer folds several commits made before control
    // returns to the event loop into one poll.
    m_immediateTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &ClinicalChangeObserver::poll);
    connect(&m_immediateTimer, &QTimer::timeout, this, &ClinicalChangeObserver::poll);
    connect(&QuorDBManager::instance(), &QuorDBManager::transactionCommitted, this,
            &ClinicalChangeObserver::schedulePoll);
}

ClinicalChangeObserver::~ClinicalChangeObserver()
{
    g_observer.store(nullptr);
}

ClinicalChangeObserver& ClinicalChangeObserver::instance()
{
    static std::once_flag once;
    std::call_once(once, [] { g_observer.store(new ClinicalChangeObserver(&QuorDBManager::instance())); });
    return *g_observer.load();
}

ClinicalChangeObserver* ClinicalChangeObserver::existing()
{
    return g_observer.load();
}

void ClinicalChangeObserver::setPollInterval(int ms)
{
    g_pollIntervalMs.store(ms);
    if (ClinicalChangeObserver* observer = existing()) {
        // setInterval restarts a running timer with the new interval.
        observer->m_pollTimer.setInterval(ms);
    }
}

// With path "/c.db", generation 3 and uid 7 the result is "/c.db:3:7". A new generation or uid
// changes the text, so subscribers refresh even when every revision number happens to match.
QString ClinicalChangeObserver::changeContext()
{
    const QuorDBManager& db = QuorDBManager::instance();
    return db.databasePath() + QLatin1Char(':') + QString::number(db.databaseGeneration()) + QLatin1Char(':')
           + QString::number(quint32(GlobalConfig::instance().currentUserAccount().uid));
}

ClinicalChangeObserver::Subscription* ClinicalChangeObserver::subscribe(QObject* owner, const QStringList& tables,
                                                                       Refresh refresh)
{
    ClinicalChangeObserver& observer = instance();
    auto* subscription = new Subscription(owner, tables, std::move(refresh));
    observer.add(subscription);
    return subscription;
}

void ClinicalChangeObserver::add(Subscription* subscription)
{
    m_subscriptions.append(QPointer<Subscription>(subscription));
    // Qt clears QPointers before it emits destroyed, so pruneSubscriptions() already sees this
    // entry as null.
    connect(subscription, &QObject::destroyed, this, &ClinicalChangeObserver::pruneSubscriptions);
    if (!m_pollTimer.isActive())
        m_pollTimer.start();
    // The new subscriber's first refresh comes on the next pass of the loop.
    schedulePoll();
}

void ClinicalChangeObserver::schedulePoll()
{
    if (!m_subscriptions.isEmpty() && !m_immediateTimer.isActive())
        m_immediateTimer.start(0);
}

void ClinicalChangeObserver::poll()
{
    QMap<QString, qint64> all;
    // A failed read leaves all snapshots and the poll count as they were; the repeating timer
    // tries again.
    if (!QuorDBManager::instance().changeClockRevisions(all))
        return;
    ++m_polls;
    const QString context = changeContext();
    // Iterates over a copy because a refresh may subscribe or delete subscriptions, which edits
    // m_subscriptions during the loop. Entries deleted on the way turn null and are skipped.
    const QList<QPointer<Subscription>> subscriptions = m_subscriptions;
    for (const QPointer<Subscription>& subscription : subscriptions) {
        if (!subscription)
            continue;
        QMap<QString, qint64> revisions;
        bool complete = true;
        for (const QString& table : std::as_const(subscription->tables)) {
            const auto found = all.constFind(table);
            if (found == all.cend()) {
                // One missing table skips the whole subscriber. If it watches A and B and the
                // clock holds only A, its old snapshot stays and no refresh starts.
                complete = false;
                break;
            }
            revisions.insert(table, found.value());
        }
        if (!complete)
            continue;
        // Updated even while a refresh is running, because onRefreshDone() compares against it to
        // detect changes that arrived meanwhile.
        subscription->context = context;
        subscription->revisions = revisions;
        deliverIfChanged(subscription.data());
    }
}

void ClinicalChangeObserver::deliverIfChanged(Subscription* subscription)
{
    if (!subscription || subscription->inFlight)
        return;
    if (sameSnapshot(subscription->context, subscription->revisions, subscription->deliveredContext,
                     subscription->deliveredRevisions))
        return;
    // Must be set before the call: a refresh may complete synchronously, and onRefreshDone()
    // ignores completions while this is false.
    subscription->inFlight = true;
    const QString context = subscription->context;
    const QMap<QString, qint64> revisions = subscription->revisions;
    const QPointer<Subscription> guarded(subscription);
    // The completion may run after the observer or the subscription is gone, so it holds both only
    // through QPointers.
    const QPointer<ClinicalChangeObserver> self(this);
    // A copy: the refresh may delete its owner, and with it the subscription.
    const Refresh refresh = subscription->refresh;
    if (!refresh) {
        subscription->inFlight = false;
        return;
    }
    refresh([self, guarded, context, revisions](bool ok) {
        if (self)
            self->onRefreshDone(guarded, context, revisions, ok);
    });
}

void ClinicalChangeObserver::onRefreshDone(const QPointer<Subscription>& subscription, const QString& context,
                                           const QMap<QString, qint64>& revisions, bool ok)
{
    if (!subscription || !subscription->inFlight)
        return;
    // Cleared on failure too, otherwise deliverIfChanged() would never call this subscriber again.
    subscription->inFlight = false;
    if (!ok)
        return;
    // Stores what the refresh started from, not the latest snapshot. If it started at revision 5
    // and a poll has since seen 6, 5 is recorded as delivered and the difference below schedules a
    // poll that delivers 6.
    subscription->deliveredContext = context;
    subscription->deliveredRevisions = revisions;
    if (!sameSnapshot(subscription->context, subscription->revisions, context, revisions))
        schedulePoll();
}

void ClinicalChangeObserver::pruneSubscriptions()
{
    m_subscriptions.removeIf([](const QPointer<Subscription>& subscription) { return subscription.isNull(); });
    // With no subscribers left both timers rest; add() starts them again.
    if (m_subscriptions.isEmpty()) {
        m_pollTimer.stop();
        m_immediateTimer.stop();
    }
}

}  // namespace quordb
