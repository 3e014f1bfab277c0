#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace tessara::test {

// Puts the process in the time zone `zone` (a TZ value such as "TST-8") and,
// when destroyed or restored, back in the zone it had before.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const QByteArray& zone)
        : m_saved(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~ScopedTimeZone() { restore(); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    void restore()
    {
        if (m_restored)
            return;
        m_restored = true;
        if (m_hadZone)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    QByteArray m_saved;
    bool m_hadZone = false;
    bool m_restored = false;
};

}  // namespace tessara::test
