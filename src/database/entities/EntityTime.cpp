#include "database/entities/EntityTime.h"

#include <QDateTime>
#include <QUuid>

namespace quordb {

QString currentTimestamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    // A fixed offset keeps the offset in the text; Qt turns a zero offset
    // into UTC, which is written with a trailing "Z".
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString generateEntityId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace quordb
