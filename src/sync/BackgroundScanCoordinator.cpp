#include "sync/BackgroundScanCoordinator.h"

namespace quordb {

BackgroundScanCoordinator::BackgroundScanCoordinator(PurgeLocal purgeLocal, NotifyEntitySynced notifyEntitySynced,
                                                     QObject* parent)
    : QObject(parent)
    , m_purgeLocal(std::move(purgeLocal))
    , m_notifyEntitySynced(std::move(notifyEntitySynced))
{
}

BackgroundScanCoordinator::~BackgroundScanCoordinator() = default;

void BackgroundScanCoordinator::runStep(const StepCallback& callback)
{
    if (m_busy) {
        if (callback)
            callback(BackgroundScanStepResult{});
        return;
    }
    if (!m_stepBody)
        return;
    m_busy = true;
    const quint64 generation = ++m_generation;
    m_stepBody(*this, generation, callback);
}

void BackgroundScanCoordinator::invalidate()
{
    ++m_generation;
    m_busy = false;
}

void BackgroundScanCoordinator::finishStep(quint64 generation, const StepCallback& callback,
                                           const BackgroundScanStepResult& result)
{
    if (generation != m_generation)
        return;
    m_busy = false;
    if (callback)
        callback(result);
}

}  // namespace quordb
