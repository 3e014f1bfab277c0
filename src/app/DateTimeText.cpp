#include "app/DateTimeText.h"

QDateTime parseDateTimeText(const QString& text)
{
    if (text.isEmpty())
        return {};
    // A "T" after the date can only be ISO 8601: the database form needs a
    // blank there, so its (costly) format parse is skipped.
    QDateTime value;
    if (text.size() <= 10 || text.at(10) != QLatin1Char('T')) {
        value = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (value.isValid())
            return value;
    }
    value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (value.isValid())
        return value;
    value = QDateTime::fromString(text, Qt::ISODate);
    if (value.isValid())
        return value;
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return {};
}
