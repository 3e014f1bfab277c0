/*
 * Ties one database transaction to a scope, so leaving the scope early undoes the work and drops
 * the callbacks that wait for a commit.
 */
#include "database/QuorDBTransactionGuard.h"

#include "database/QuorDBManager.h"

#include <utility>

namespace quordb {

QuorDBTransactionGuard::QuorDBTransactionGuard()
    : m_manager(QuorDBManager::instance())
    , m_active(m_manager.beginTransaction())
{
}

QuorDBTransactionGuard::~QuorDBTransactionGuard()
{
    rollback();
}

bool QuorDBTransactionGuard::addAfterCommit(std::function<void()> callback)
{
    if (!m_active || !callback)
        return false;
    m_afterCommit.append(std::move(callback));
    return true;
}

bool QuorDBTransactionGuard::commit()
{
    if (!m_active)
        return false;
    if (!m_manager.commitTransaction()) {
        // m_active is still set here, so this ends the transaction and drops the queued callbacks.
        rollback();
        return false;
    }
    // Cleared before the callbacks run: a rollback() from one of them, or the destructor later,
    // must not reach for a transaction that is already committed.
    m_active = false;
    // Taken out first: a callback may start a new guarded transaction.
    const QList<std::function<void()>> callbacks = std::exchange(m_afterCommit, {});
    for (const auto& callback : callbacks)
        callback();
    return true;
}

void QuorDBTransactionGuard::rollback()
{
    if (m_active) {
        m_manager.rollbackTransaction();
        m_active = false;
    }
    m_afterCommit.clear();
}

}  // namespace quordb
