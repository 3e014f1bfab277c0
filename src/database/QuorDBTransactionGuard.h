#pragma once

#include <QList>

#include <functional>

namespace quordb {

class QuorDBManager;

// Scoped transaction of the database manager. It begins a transaction when
// built (inactive when another one is already open), rolls back unless
// committed, and runs its after-commit callbacks only once the commit has
// succeeded, in the order they were added.
class QuorDBTransactionGuard
{
public:
    QuorDBTransactionGuard();
    ~QuorDBTransactionGuard();
    QuorDBTransactionGuard(const QuorDBTransactionGuard&) = delete;
    QuorDBTransactionGuard& operator=(const QuorDBTransactionGuard&) = delete;

    bool isActive() const { return m_active; }
    // False (and the callback is dropped) when the guard is not active or
    // the callback is empty.
    bool addAfterCommit(std::function<void()> callback);
    bool commit();
    void rollback();

private:
    QuorDBManager& m_manager;
    bool m_active = false;
    QList<std::function<void()>> m_afterCommit;
};

}  // namespace quordb
