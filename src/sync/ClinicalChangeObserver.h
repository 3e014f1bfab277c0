#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace quordb {

// Tells the data sources of the open screens when rows of the clinical
// tables in the local cache changed, so they reload from the cache. It
// watches the cache's change clock (one revision per table) every 2000 ms
// and once after each burst of committed transactions, and calls a
// subscriber's refresh whenever the revisions of its tables, or the open
// cache and signed-in user, differ from what that subscriber last refreshed
// successfully. A subscriber has at most one refresh running; changes that
// arrive meanwhile give one more refresh after it. A refresh that reports
// failure is called again on the next poll.
//
// One process-wide object, a child of the database manager. GUI thread only.
class ClinicalChangeObserver : public QObject
{
public:
    using Completion = std::function<void(bool ok)>;
    using Refresh = std::function<void(Completion completion)>;

    // One subscriber; a child of its owner, so it ends with the owner.
    // Deleting it ends the subscription early.
    class Subscription : public QObject
    {
    public:
        Subscription(QObject* owner, QStringList tables, Refresh refresh);

        QStringList tables;
        Refresh refresh;
        // The latest poll's snapshot.
        QString context;
        QMap<QString, qint64> revisions;
        // The snapshot of the last successful refresh.
        QString deliveredContext;
        QMap<QString, qint64> deliveredRevisions;
        bool inFlight = false;
    };

    // Subscribes `owner` to changes of `tables` (names as in the change
    // clock, matched exactly). The first refresh comes on the next pass of
    // the event loop once all the tables' revisions can be read. `refresh`
    // must call its completion exactly once, with true when it refreshed.
    static Subscription* subscribe(QObject* owner, const QStringList& tables, Refresh refresh);

    // The process-wide observer; null before the first subscription.
    static ClinicalChangeObserver* existing();

    // The text that names the open cache and the signed-in user:
    // database path, ":", database generation, ":", uid.
    static QString changeContext();

    // For tests: the interval of the repeating poll (2000 ms unless set),
    // taken by the running observer at once and by one created later.
    static void setPollInterval(int ms);
    // For tests: the two timers.
    bool isPolling() const { return m_pollTimer.isActive(); }
    bool isPollPending() const { return m_immediateTimer.isActive(); }
    int pollInterval() const { return m_pollTimer.interval(); }
    // Polls run so far (each reads the change clock once).
    quint64 pollCount() const { return m_polls; }

private:
    explicit ClinicalChangeObserver(QObject* parent);
    ~ClinicalChangeObserver() override;
    static ClinicalChangeObserver& instance();

    void add(Subscription* subscription);
    void schedulePoll();
    void poll();
    void deliverIfChanged(Subscription* subscription);
    void onRefreshDone(const QPointer<Subscription>& subscription, const QString& context,
                       const QMap<QString, qint64>& revisions, bool ok);
    void pruneSubscriptions();

    QList<QPointer<Subscription>> m_subscriptions;
    QTimer m_pollTimer;
    QTimer m_immediateTimer;
    quint64 m_polls = 0;
};

}  // namespace quordb
