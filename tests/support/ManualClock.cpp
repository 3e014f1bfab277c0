/*
 * Makes the program clock read m_now at each query, until the destructor resets the source.
 */
#include "support/ManualClock.h"

#include "app/utils/Clock.h"

namespace tessara::test {

ManualClock::ManualClock(const QDateTime& start)
    : m_now(start)
{
    utils::Clock::setSource([this] { return m_now; });
}

ManualClock::~ManualClock()
{
    utils::Clock::resetSource();
}

}  // namespace tessara::test
