#pragma once

#include <QDateTime>

namespace tessara::test {

// Replaces the program clock (utils::Clock) for the lifetime of the object,
// so a test can move time forward (for example across midnight) without
// sleeping.
class ManualClock
{
public:
    explicit ManualClock(const QDateTime& start);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    QDateTime now() const { return m_now; }
    void set(const QDateTime& now) { m_now = now; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }
    void advanceDays(int days) { m_now = m_now.addDays(days); }

private:
    QDateTime m_now;
};

}  // namespace tessara::test
