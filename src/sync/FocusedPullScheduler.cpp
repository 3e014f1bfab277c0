/*
 * Runs pulls one at a time over all targets, choosing the subscribed target that has been due
 * longest. rearm() sets the single timer to the earliest due time, runNext() starts the pull, and
 * onResult() derives the next due time from the outcome and arms the timer again. m_busy keeps a
 * second pull from starting, and m_epoch separates runs begun before a reset from later ones.
 * After setEnabled(true) a call that reaches rearm() is needed before anything runs.
 */
#include "sync/FocusedPullScheduler.h"

#include "app/utils/Clock.h"

#include <QPointer>

#include <algorithm>
#include <climits>

namespace quordb {

// An empty clock falls back to the application's; passing one lets a caller control time.
FocusedPullScheduler::FocusedPullScheduler(QObject* parent, Clock clock)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : Clock([] { return utils::Clock::nowMs(); }))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FocusedPullScheduler::runNext);
}

FocusedPullScheduler::~FocusedPullScheduler()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_ownerConnections))
        disconnect(connection);
}

// A request clears the unchanged streak, so polling returns to its short interval. Negative times
// mean "none". If the last requested run started at 10000 and a request comes at 10100, it is set
// for the later of 10100 and 10000 + kMinRequestSpacingMs.
void FocusedPullScheduler::requestRun(Target& target, qint64 now)
{
    target.unchangedStreak = 0;
    if (target.requestedAt >= 0)
        return;  // an outstanding request keeps its time
    target.requestedAt = target.lastStartedAt < 0 ? now : qMax(now, target.lastStartedAt + kMinRequestSpacingMs);
    // onResult() overwrites dueAt when the current run ends, so a request made during a run is
    // kept as a flag and applied there.
    if (target.running)
        target.rerunRequested = true;
    else
        target.dueAt = target.requestedAt;
}

void FocusedPullScheduler::setTargets(QObject* owner, const QMap<QString, Run>& targets, bool requestNow)
{
    if (!owner)
        return;
    // One connection per owner, however often it sets its targets.
    if (!m_ownerConnections.contains(owner)) {
        m_ownerConnections.insert(owner, connect(owner, &QObject::destroyed, this,
                                                 [this, owner] { removeOwner(owner); }));
    }
    const QSet<QString> old = m_ownerTargets.value(owner);
    QSet<QString> keys;
    const qint64 now = m_clock();
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        keys.insert(it.key());
        // Owners that name the same key share one Target and its timing. The run function given
        // last replaces the earlier one.
        std::shared_ptr<Target>& slot = m_targets[it.key()];
        if (!slot) {
            slot = std::make_shared<Target>();
            slot->dueAt = now;
        }
        slot->run = it.value();
        slot->subscribers.insert(owner);
        if (requestNow)
            requestRun(*slot, now);
    }
    // Dropped targets lose the subscriber but keep their timing, so an owner that returns to a key
    // soon does not start afresh, unless prune() has removed it.
    for (const QString& key : old) {
        if (keys.contains(key))
            continue;
        if (const auto found = m_targets.value(key))
            found->subscribers.remove(owner);
    }
    m_ownerTargets.insert(owner, keys);
    prune();
    rearm();
}

// Also called from the owner's destroyed signal, so the pointer serves only as a key and is not
// dereferenced.
void FocusedPullScheduler::removeOwner(QObject* owner)
{
    const QSet<QString> keys = m_ownerTargets.take(owner);
    for (const QString& key : keys) {
        if (const auto found = m_targets.value(key))
            found->subscribers.remove(owner);
    }
    const QMetaObject::Connection connection = m_ownerConnections.take(owner);
    disconnect(connection);
    prune();
    rearm();
}

void FocusedPullScheduler::requestAll()
{
    const qint64 now = m_clock();
    for (const auto& target : std::as_const(m_targets)) {
        if (!target->subscribers.isEmpty())
            requestRun(*target, now);
    }
    rearm();
}

void FocusedPullScheduler::reset()
{
    // Completions of runs begun under the old epoch are dropped in runNext()'s callback. Since
    // they will not clear m_busy, it is cleared here.
    ++m_epoch;
    m_enabled = false;
    m_busy = false;
    m_timer.stop();
    const qint64 now = m_clock();
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        if (it.value()->subscribers.isEmpty()) {
            it = m_targets.erase(it);
            continue;
        }
        // A new object replaces the old one, because a pending completion may still hold that
        // through its shared pointer. Request times, streaks and failure counts return to their
        // defaults.
        auto fresh = std::make_shared<Target>();
        fresh->run = it.value()->run;
        fresh->subscribers = it.value()->subscribers;
        fresh->dueAt = now;
        it.value() = fresh;
        ++it;
    }
}

void FocusedPullScheduler::rearm()
{
    m_timer.stop();
    if (!m_enabled || m_busy)
        return;
    bool found = false;
    qint64 earliest = 0;
    for (const auto& target : std::as_const(m_targets)) {
        if (target->subscribers.isEmpty())
            continue;
        if (!found || target->dueAt < earliest) {
            earliest = target->dueAt;
            found = true;
        }
    }
    if (!found)
        return;
    // An overdue target gives a negative difference, which becomes 0. A wait too long for the
    // timer's int is cut to INT_MAX; runNext() then finds nothing due and arms again.
    const qint64 delay = std::clamp<qint64>(earliest - m_clock(), 0, INT_MAX);
    m_timer.start(int(delay));
}

// Ignores whether the scheduler is enabled or busy; callers must check those separately.
bool FocusedPullScheduler::hasDueTarget() const
{
    const qint64 now = m_clock();
    for (const auto& target : std::as_const(m_targets)) {
        if (!target->subscribers.isEmpty() && target->dueAt <= now)
            return true;
    }
    return false;
}

void FocusedPullScheduler::runNext()
{
    m_timer.stop();
    if (!m_enabled || m_busy)
        return;
    const qint64 now = m_clock();
    std::shared_ptr<Target> next;
    for (const auto& target : std::as_const(m_targets)) {
        if (target->subscribers.isEmpty() || target->dueAt > now)
            continue;
        if (!next || target->dueAt < next->dueAt)
            next = target;
    }
    if (!next) {
        rearm();
        return;
    }
    next->running = true;
    m_busy = true;
    // Cleared before the pull starts, so that a request made while it runs is noted for
    // onResult().
    next->rerunRequested = false;
    // Only requested runs set lastStartedAt, so routine repeats do not delay the next request.
    if (next->requestedAt >= 0) {
        next->lastStartedAt = now;
        next->requestedAt = -1;
    }
    const QPointer<FocusedPullScheduler> self(this);
    const quint64 epoch = m_epoch;
    // Copied because setTargets() may replace the target's function while this call is still
    // running.
    const Run run = next->run;
    if (!run) {
        // An empty function is treated as a failed pull, which releases m_busy and applies the
        // retry delay.
        onResult(next, Result::Failed);
        return;
    }
    run([self, next, epoch](Result result) {
        if (!self || self->m_epoch != epoch)
            return;
        self->onResult(next, result);
    });
}

void FocusedPullScheduler::onResult(const std::shared_ptr<Target>& target, Result result)
{
    // A completion called again after the run has ended is ignored, so it cannot alter the timing
    // twice.
    if (!target->running)
        return;
    target->running = false;
    m_busy = false;
    const qint64 now = m_clock();
    if (result == Result::Failed) {
        target->unchangedStreak = 0;
        ++target->failures;
        // Successive failures wait 5, 10 and then 30 seconds each time; any success sets the count
        // back to 0.
        target->dueAt = now + (target->failures == 1 ? 5000 : target->failures == 2 ? 10000 : 30000);
    } else {
        target->lastFinishedAt = now;
        target->failures = 0;
        target->unchangedStreak = result == Result::Changed ? 0 : target->unchangedStreak + 1;
        // A changed result polls again after 2 seconds. Unchanged results in a row wait 2, 5 and
        // then 10 seconds, so quiet targets are read less often.
        target->dueAt = now + (target->unchangedStreak <= 1 ? 2000 : target->unchangedStreak == 2 ? 5000 : 10000);
    }
    // A request made during the run overrides the delay just computed, including the one after a
    // failure.
    if (target->rerunRequested) {
        target->unchangedStreak = 0;
        target->dueAt = target->requestedAt >= 0 ? target->requestedAt : now;
    }
    rearm();
}

// The limit is compared with the number of all targets, but only those neither subscribed nor
// running are removed, earliest due time first. The total can therefore stay above
// kMaxIdleTargets.
void FocusedPullScheduler::prune()
{
    if (m_targets.size() <= kMaxIdleTargets)
        return;
    QList<QPair<qint64, QString>> idle;
    for (auto it = m_targets.cbegin(); it != m_targets.cend(); ++it) {
        if (it.value()->subscribers.isEmpty() && !it.value()->running)
            idle.append({it.value()->dueAt, it.key()});
    }
    std::sort(idle.begin(), idle.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : std::as_const(idle)) {
        if (m_targets.size() <= kMaxIdleTargets)
            break;
        m_targets.remove(entry.second);
    }
}

void FocusedPullScheduler::setEnabled(bool enabled)
{
    // Enabling does not arm the timer, and disabling lets a running pull finish and report its
    // result.
    m_enabled = enabled;
    m_timer.stop();
}

std::shared_ptr<const FocusedPullScheduler::Target> FocusedPullScheduler::target(const QString& key) const
{
    const auto found = m_targets.value(key);
    // Returns a copy, so the caller sees the state at this moment and later runs do not alter it.
    // An unknown key gives null.
    return found ? std::make_shared<const Target>(*found) : nullptr;
}

}  // namespace quordb
