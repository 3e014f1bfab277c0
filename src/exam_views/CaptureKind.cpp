#include "exam_views/CaptureKind.h"

QString normalizeCaptureKind(const QString& kind)
{
    const QString trimmed = kind.trimmed();
    if (trimmed.compare(QLatin1String("meibo"), Qt::CaseInsensitive) == 0
        || trimmed.compare(QLatin1String("ir"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("meibo");
    return QString();
}

bool isMeiboCaptureKind(const QString& kind)
{
    return normalizeCaptureKind(kind) == QLatin1String("meibo");
}
