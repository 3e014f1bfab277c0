/*
 * Reduces a free source type text to one of three fixed words.
 */
#include "database/entities/ExamItemSourceType.h"

QString normalizeExamItemSourceType(const QString& sourceType)
{
    const QString trimmed = sourceType.trimmed();
    if (trimmed.compare(QLatin1String("captured"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("captured");
    if (trimmed.compare(QLatin1String("imported"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("imported");
    // A longer text also ends here: " IMPORTED " gives "imported", but "imported file" gives
    // "unknown", since whole texts are compared.
    return QStringLiteral("unknown");
}
