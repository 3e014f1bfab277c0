#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Notices when the GUI thread's event loop was blocked: a 50 ms tick timer
// measures the gap between ticks, and a gap of 200 ms or more logs one line
// with what the view was doing (info below 500 ms, warning from 500 ms).
// Only when tracing is on (isPerfTraceEnabled); otherwise nothing starts.
class UiJankWatchdog : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickIntervalMs = 50;
    static constexpr qint64 kReportGapMs = 200;
    static constexpr qint64 kWarningGapMs = 500;

    // The clock gives monotonic milliseconds; the default is the
    // watchdog's own elapsed timer. Tests give their own.
    explicit UiJankWatchdog(QObject* parent = nullptr, std::function<qint64()> clock = {});

    bool isEnabled() const;
    void setContext(const QString& page, const QString& operation);
    void setLastEvent(const QString& event);

public slots:
    void onTick();

private:
    qint64 now() const;

    QTimer m_tickTimer;
    QElapsedTimer m_clock;
    std::function<qint64()> m_customClock;
    QString m_page;
    QString m_operation;
    QString m_lastEvent;
    qint64 m_lastTick = 0;
};
