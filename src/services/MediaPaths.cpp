/*
 * Classifies media by file suffix and turns stored paths into absolute ones. Relative paths are
 * placed below a root from AppSettings, chosen by whether they start with the capture prefix;
 * absolute paths keep their location.
 */
#include "services/MediaPaths.h"

#include "app/AppSettings.h"
#include "database/entities/ExamItemEntity.h"

#include <QDir>
#include <QFileInfo>

int mediaKindFromPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QStringList videos{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"),
                                    QStringLiteral("mkv")};
    static const QStringList audios{QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("m4a")};
    if (videos.contains(suffix))
        return MediaKindVideo;
    if (audios.contains(suffix))
        return MediaKindAudio;
    // Any other suffix, or none, counts as an image.
    return MediaKindImage;
}

bool isVideoMediaKind(int kind)
{
    return kind == MediaKindVideo;
}

bool isAudioMediaKind(int kind)
{
    return kind == MediaKindAudio;
}

QString examItemLocalFilePath(const ExamItemEntity& item)
{
    return resolveCaptureMediaPath(item.itemLocalPath());
}

QString examItemMediaUrl(const ExamItemEntity& item)
{
    return item.itemUrl();
}

QString thumbnailPathFor(const QString& mediaPath)
{
    if (mediaPath.isEmpty())
        return QString();
    // The full file name is kept, so "/m/a.jpg" gives "/m/a.jpg-thumb.jpg" and does not collide
    // with the thumbnail of "/m/a.mp4".
    const QFileInfo info(mediaPath);
    return info.absolutePath() + QLatin1Char('/') + info.fileName() + QStringLiteral("-thumb.jpg");
}

bool isCaptureStorePath(const QString& path)
{
    // fromNativeSeparators converts backslashes only on Windows; the replace covers paths stored
    // there and read elsewhere.
    const QString normalized = QDir::fromNativeSeparators(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::isRelativePath(normalized)
           && normalized.startsWith(QLatin1String("clinic/capture/"), Qt::CaseInsensitive);
}

QString resolveCaptureMediaPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString normalized = QDir::fromNativeSeparators(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QDir::isRelativePath(normalized))
        return normalized;
    // "clinic/capture/a.jpg" resolves below the temp path, "other/a.jpg" below the cache root.
    if (isCaptureStorePath(normalized))
        return AppSettings::instance().tempPath() + QLatin1Char('/') + normalized;
    return AppSettings::instance().cacheRootPath() + QLatin1Char('/') + normalized;
}

QString resolveStoredMediaPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString normalized = QDir::fromNativeSeparators(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Capture paths go below the data root here; other relative paths come back still relative.
    if (QDir::isRelativePath(normalized) && normalized.startsWith(QLatin1String("clinic/capture/")))
        return AppSettings::instance().dataRootPath() + QLatin1Char('/') + normalized;
    return normalized;
}

