// The names of MediaPaths.h that depend on nothing but their arguments,
// apart from the paths below the cache root so that the readers of server
// records build on their own.

#include "services/MediaPaths.h"

QString mediaKindName(int kind)
{
    switch (kind) {
    case MediaKindVideo:
        return QStringLiteral("Video");
    case MediaKindAudio:
        return QStringLiteral("Audio");
    default:
        return QStringLiteral("Image");
    }
}

QString safeMediaFileName(const QString& serverName, qint64 fileId)
{
    const qsizetype slash = qMax(serverName.lastIndexOf(QLatin1Char('/')), serverName.lastIndexOf(QLatin1Char('\\')));
    const QString component = serverName.mid(slash + 1);
    bool safe = !component.isEmpty() && component != QLatin1String(".") && component != QLatin1String("..");
    for (const QChar c : component) {
        if (!safe)
            break;
        if (c.category() == QChar::Other_Control)
            safe = false;
    }
    return safe ? component : QStringLiteral("file-%1").arg(fileId);
}
