#pragma once

#include <QHash>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace quordb {

// Keeps the small server reads ("targets") that open screens subscribe to and
// runs the due ones, one at a time, again and again while they have
// subscribers. The pace follows the results: 2 s while the data keep
// changing, backing off to 5 and 10 s while they do not, and to 5, 10 and
// 30 s while the reads fail. Explicit requests bring a target forward, but
// explicit runs of one target start at least 250 ms apart.
//
// GUI thread only. A run's result that arrives after reset(), after the
// scheduler is gone or for a target that is no longer running is dropped.
class FocusedPullScheduler : public QObject
{
public:
    enum class Result { Changed = 0, Unchanged = 1, Failed = 2 };
    using Completion = std::function<void(Result result)>;
    // Starts the read; calls its argument once with the outcome, now or later.
    using Run = std::function<void(const Completion& done)>;
    using Clock = std::function<qint64()>;

    struct Target
    {
        Run run;
        QSet<QObject*> subscribers;
        qint64 dueAt = 0;
        qint64 lastFinishedAt = -1;
        qint64 lastStartedAt = -1;
        qint64 requestedAt = -1;
        int unchangedStreak = 0;
        int failures = 0;
        bool running = false;
        bool rerunRequested = false;
    };

    static constexpr int kMaxIdleTargets = 64;
    static constexpr qint64 kMinRequestSpacingMs = 250;

    // Without a clock the program clock (utils::Clock) is used.
    explicit FocusedPullScheduler(QObject* parent = nullptr, Clock clock = {});
    ~FocusedPullScheduler() override;

    // Makes the owner's subscription exactly the given keys (an empty map
    // drops them); with requestNow the given keys are asked for early.
    void setTargets(QObject* owner, const QMap<QString, Run>& targets, bool requestNow);
    void setOwnerTargets(QObject* owner, const QMap<QString, Run>& targets, bool immediate)
    {
        setTargets(owner, targets, immediate);
    }
    // Drops every subscription of the owner (also on its destruction).
    void removeOwner(QObject* owner);
    void releaseOwner(QObject* owner) { removeOwner(owner); }
    // Asks for an early run of every subscribed target.
    void requestAll();
    // Forgets all timing, makes every subscribed target due again and
    // switches the runs off until re-enabled.
    void reset();
    // Restarts the timer for the earliest due subscribed target.
    void rearm();
    // Starts the most overdue subscribed target.
    void runNext();
    // Removes idle targets (no subscribers, not running), earliest due
    // first, while more than 64 targets exist.
    void prune();
    void trimIdleTargets() { prune(); }

    // Switches runs on or off; the timer stops either way (the caller
    // re-arms, usually through requestAll).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isBusy() const { return m_busy; }
    // A subscribed target is due at or before the clock's now.
    bool hasDueTarget() const;

    qint64 now() const { return m_clock(); }
    int targetCount() const { return int(m_targets.size()); }
    // A copy of the target's fields; null when the key is unknown.
    std::shared_ptr<const Target> target(const QString& key) const;
    QSet<QString> ownerTargets(QObject* owner) const { return m_ownerTargets.value(owner); }
    bool isTimerActive() const { return m_timer.isActive(); }
    int timerInterval() const { return m_timer.interval(); }

private:
    void requestRun(Target& target, qint64 now);
    void onResult(const std::shared_ptr<Target>& target, Result result);

    Clock m_clock;
    QTimer m_timer;
    QHash<QString, std::shared_ptr<Target>> m_targets;
    QHash<QObject*, QSet<QString>> m_ownerTargets;
    QHash<QObject*, QMetaObject::Connection> m_ownerConnections;
    quint64 m_epoch = 0;
    bool m_enabled = false;
    bool m_busy = false;
};

}  // namespace quordb
