/*
 * Answers with the current local time unless a replacement source is set; one mutex guards that
 * source.
 */
#include "app/utils/Clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace utils {
namespace {
QMutex& sourceMutex()
{
    static QMutex mutex;
    return mutex;
}
std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> fn;
    return fn;
}
}  // namespace

QDateTime Clock::now()
{
    // Held while the source runs, and not recursive: a source must not call Clock itself.
    QMutexLocker lock(&sourceMutex());
    if (source())
        return source()();
    return QDateTime::currentDateTime();
}

void Clock::setSource(std::function<QDateTime()> fn)
{
    QMutexLocker lock(&sourceMutex());
    source() = std::move(fn);
}

void Clock::resetSource()
{
    QMutexLocker lock(&sourceMutex());
    source() = nullptr;
}

}  // namespace utils
