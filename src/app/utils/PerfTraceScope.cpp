/*
 * Logs how long a scope lasted, from construction to destruction, when tracing is on.
 */
#include "app/utils/PerfTraceScope.h"

#include <QDebug>
#include <QProcessEnvironment>

bool isPerfTraceEnabled()
{
    // Read once per process: later changes to the variable have no effect, and only "1" enables
    // tracing.
    static const bool enabled =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("TESSARA_PERF_TRACE")).toLower()
        == QLatin1String("1");
    return enabled;
}

PerfTraceScope::PerfTraceScope(QString label)
    : m_label(std::move(label))
    , m_enabled(isPerfTraceEnabled())
{
    if (m_enabled)
        m_timer.start();
}

PerfTraceScope::~PerfTraceScope()
{
    if (m_enabled)
        qInfo().noquote() << QStringLiteral("[perf] %1 %2 ms").arg(m_label).arg(m_timer.elapsed());
}
