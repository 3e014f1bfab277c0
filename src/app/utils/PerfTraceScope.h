#pragma once

#include <QElapsedTimer>
#include <QString>

// Whether timing lines are written: "TESSARA_PERF_TRACE", lower-cased, is
// exactly "1". Read once per process, on the first call (any thread).
bool isPerfTraceEnabled();

// Times the enclosing block and logs "[perf] <label> <ms> ms" at its end,
// only when tracing is on; otherwise it costs one cached boolean read.
class PerfTraceScope
{
public:
    explicit PerfTraceScope(QString label);
    ~PerfTraceScope();

    PerfTraceScope(const PerfTraceScope&) = delete;
    PerfTraceScope& operator=(const PerfTraceScope&) = delete;

private:
    QString m_label;
    QElapsedTimer m_timer;
    bool m_enabled;
};
