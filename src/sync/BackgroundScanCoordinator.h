#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace quordb {

// What one background scan step reports to the sync manager.
struct BackgroundScanStepResult
{
    bool ok = false;
    bool advanced = false;
    // The cycle is complete and waits for the rescan interval.
    bool completed = false;
    // Milliseconds until the next step is due.
    qint32 delayMs = 0;
};

// The restart-safe background scan, driven one step at a time by the sync
// manager's task pass. This class holds the step bookkeeping the manager
// relies on (generation, busy flag, invalidation); the walk over the
// server's data is installed as the step body. Until a step body is
// installed, runStep starts nothing and never calls back.
class BackgroundScanCoordinator : public QObject
{
    Q_OBJECT
public:
    using PurgeLocal = std::function<bool(const QString& entityType, const QString& localId)>;
    using NotifyEntitySynced = std::function<void(const QString& entityType, const QString& localId)>;
    using StepCallback = std::function<void(const BackgroundScanStepResult& result)>;
    // Runs one step under `generation`; ends it through finishStep.
    using StepBody = std::function<void(BackgroundScanCoordinator& coordinator, quint64 generation,
                                        const StepCallback& callback)>;

    BackgroundScanCoordinator(PurgeLocal purgeLocal, NotifyEntitySynced notifyEntitySynced,
                              QObject* parent = nullptr);
    ~BackgroundScanCoordinator() override;

    void setStepBody(StepBody body) { m_stepBody = std::move(body); }
    bool hasStepBody() const { return bool(m_stepBody); }

    // Runs one step; the callback is called at most once, and not at all when
    // the step is invalidated before it ends. A busy coordinator answers a
    // failure at once.
    void runStep(const StepCallback& callback);
    // Makes every running step stale: its callback is dropped.
    void invalidate();
    // Ends the step of `generation`: clears busy and calls back when it is
    // still current, drops the callback otherwise.
    void finishStep(quint64 generation, const StepCallback& callback, const BackgroundScanStepResult& result);

    bool isBusy() const { return m_busy; }
    quint64 generation() const { return m_generation; }

    bool purgeLocal(const QString& entityType, const QString& localId) const
    {
        return m_purgeLocal ? m_purgeLocal(entityType, localId) : false;
    }
    void notifyEntitySynced(const QString& entityType, const QString& localId) const
    {
        if (m_notifyEntitySynced)
            m_notifyEntitySynced(entityType, localId);
    }

private:
    PurgeLocal m_purgeLocal;
    NotifyEntitySynced m_notifyEntitySynced;
    StepBody m_stepBody;
    quint64 m_generation = 0;
    bool m_busy = false;
};

}  // namespace quordb
