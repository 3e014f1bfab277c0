/*
 * Logs how long the event loop was held up, by comparing the clock at successive timer ticks. The
 * page, operation and event set beforehand only label the line. With tracing off no timer runs and
 * the setters store nothing.
 */
#include "app/utils/UiJankWatchdog.h"

#include "app/utils/PerfTraceScope.h"

#include <QDebug>

namespace {
QString orDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}
}  // namespace

UiJankWatchdog::UiJankWatchdog(QObject* parent, std::function<qint64()> clock)
    : QObject(parent)
    , m_customClock(std::move(clock))
{
    if (!isEnabled())
        return;
    m_clock.start();
    // The baseline for the first gap, taken before the timer starts so that no tick measures from
    // zero.
    m_lastTick = now();
    m_tickTimer.setInterval(kTickIntervalMs);
    connect(&m_tickTimer, &QTimer::timeout, this, &UiJankWatchdog::onTick);
    m_tickTimer.start();
}

bool UiJankWatchdog::isEnabled() const
{
    return isPerfTraceEnabled();
}

qint64 UiJankWatchdog::now() const
{
    return m_customClock ? m_customClock() : m_clock.elapsed();
}

void UiJankWatchdog::setContext(const QString& page, const QString& operation)
{
    if (!isEnabled())
        return;
    m_page = page;
    m_operation = operation;
}

void UiJankWatchdog::setLastEvent(const QString& event)
{
    if (!isEnabled())
        return;
    m_lastEvent = event;
}

void UiJankWatchdog::onTick()
{
    if (!isEnabled())
        return;
    const qint64 value = now();
    const qint64 gap = value - m_lastTick;
    // Moved on before the threshold check, so short gaps never add up: ticks at 0, 150 and 300 ms
    // report nothing.
    m_lastTick = value;
    if (gap < kReportGapMs)
        return;
    const QString line = QStringLiteral("[perf][jank] ui blocked %1 ms page=%2 operation=%3 lastEvent=%4")
                             .arg(gap)
                             .arg(orDash(m_page), orDash(m_operation), orDash(m_lastEvent));
    if (gap < kWarningGapMs)
        qInfo().noquote() << line;
    else
        qWarning().noquote() << line;
}
