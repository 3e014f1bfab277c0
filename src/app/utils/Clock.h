#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

namespace utils {

// The program's idea of "now". Everything that depends on the wall clock
// (daily log files, time-outs measured in dates) asks here, so that tests can
// move time without waiting.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static qint64 nowMs() { return now().toMSecsSinceEpoch(); }

    static void setSource(std::function<QDateTime()> source);
    static void resetSource();
};

}  // namespace utils
