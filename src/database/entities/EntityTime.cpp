#include "database/entities/EntityTime.h"

#include <QUuid>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace quordb {

QString currentTimestamp()
{
    // Written by hand from the C library's local time: Qt's local-time path
    // asks the C library to read the zone again (and look at the zone file)
    // for every call, which is most of the cost of stamping a record. The
    // zone is still read again once a second, so a change of the system's
    // zone shows within a second; a process that sets TZ calls tzset itself.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    static std::atomic<long long> zoneReadAt{-1};
    if (zoneReadAt.exchange(now.tv_sec, std::memory_order_relaxed) != now.tv_sec)
        tzset();
    std::tm local{};
    if (!localtime_r(&now.tv_sec, &local))
        return QString();
    char text[48];
    const int milliseconds = int(now.tv_nsec / 1000000);
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.tm_year + 1900,
                               local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                               milliseconds);
    // The offset stays in the text; a zero offset is UTC, written "Z".
    const long offset = local.tm_gmtoff;
    if (offset == 0) {
        length += std::snprintf(text + length, sizeof text - length, "Z");
    } else {
        const long magnitude = std::labs(offset);
        length += std::snprintf(text + length, sizeof text - length, "%c%02ld:%02ld", offset < 0 ? '-' : '+',
                                magnitude / 3600, (magnitude % 3600) / 60);
    }
    return QString::fromLatin1(text, length);
}

QString generateEntityId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace quordb
