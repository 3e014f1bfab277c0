#pragma once

#include "sync/FocusedPullScheduler.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace quordb {

// The process-wide owner of the focused-pull scheduler. Runs are allowed
// while the application is active and the sync manager allows remote reads;
// every acknowledged push and every invalidation of remote reads asks all
// subscribed targets to read again, and closing or resetting the cache
// forgets their timing. It also tells the sync manager's scan driver
// whether a focused pull runs or is due, so the scan yields to them.
//
// GUI thread only.
class ClinicalFocusedPulls : public QObject
{
public:
    static ClinicalFocusedPulls& instance();

    FocusedPullScheduler& scheduler() { return m_scheduler; }
    // Recomputes whether pulls may run.
    void reevaluate();
    bool isApplicationActive() const { return m_appActive; }
    // Follows QGuiApplication::applicationStateChanged; callable directly
    // where there is no window system to report it.
    void setApplicationActive(bool active);

private:
    explicit ClinicalFocusedPulls(QObject* parent);
    ~ClinicalFocusedPulls() override;

    FocusedPullScheduler m_scheduler;
    bool m_appActive = true;
};

// The context of the open cache: [database path, database generation, uid].
QString cacheContextKey();
// [base URL, database path, database generation, uid].
QString serverContextKey();
// [cache context key, request key].
QString focusedPullTargetKey(const QString& requestKey);

// Keeps one part of the cache fresh while `owner` shows it: registers the
// caller's pull under [cache context key, requestKey] as the owner's only
// focused-pull target (a new request replaces the owner's previous one).
// The pull reads from the server and calls its completion once with true on
// success; the result becomes Changed when a change clock of one of
// `tables` moved during the pull, Unchanged when none did, and Failed when
// the pull failed or the cache, server or remote-read state changed while it
// ran. With `immediate` the target is asked for at once.
void requestFocusedPull(QObject* owner, const QString& requestKey, const QStringList& tables,
                        std::function<void(std::function<void(bool ok)> completion)> pull, bool immediate);

}  // namespace quordb
