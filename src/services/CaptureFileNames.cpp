/*
 * Builds and reads the texts that tie a captured file to its record: its folder, its stored path,
 * its name and its kind. Separators are unified first, so the path checks see one spelling. The
 * name builder sets the laterality and eyelid codes behind the timestamp, and unknown input to
 * those two gives a fixed letter rather than a failure. Folder and stored path both depend on the
 * temp folder, which is asked from AppSettings on each call.
 */
#include "services/CaptureFileNames.h"

#include "app/AppSettings.h"
#include "services/MediaPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString forwardSlashes(QString path)
{
    // fromNativeSeparators changes backslashes only on Windows; the replace gives the same result
    // for a Windows path handled on another system.
    return QDir::fromNativeSeparators(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

}  // namespace

QString captureSessionDir(const QString& sessionId)
{
    return AppSettings::instance().tempPath() + QStringLiteral("/clinic/capture/") + sessionId;
}

QString toCaptureRelativePath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString normalized = forwardSlashes(path);
    if (QDir::isRelativePath(normalized))
        return normalized;
    // With the temp folder "/t", "/t/clinic/capture/s1/a.jpg" becomes "clinic/capture/s1/a.jpg",
    // while "/t/other/a.jpg" is returned whole.
    const QString relative = forwardSlashes(QDir(AppSettings::instance().tempPath()).relativeFilePath(normalized));
    // QDir compares exactly on this system, so a path that differs from the
    // temp folder only in letter case counts as outside. A relative form is
    // kept only where resolving it leads back to this file: below the capture
    // folders; anything else in the temp folder would resolve below the cache
    // root instead.
    if (relative.startsWith(QLatin1String("..")) || !isCaptureStorePath(relative))
        return normalized;
    return relative;
}

QString lateralityCode(const QString& oculus)
{
    const QString code = oculus.trimmed().toUpper();
    if (code == QLatin1String("OS"))
        return QStringLiteral("L");
    if (code == QLatin1String("OD"))
        return QStringLiteral("R");
    return QStringLiteral("N");
}

QString eyelidCode(const QString& eyelid)
{
    const QString code = eyelid.trimmed().toUpper();
    if (code == QLatin1String("U") || code == QLatin1String("L"))
        return code;
    return QStringLiteral("N");
}

QString buildCaptureFileName(const QString& model, const QString& oculus, const QString& eyelid,
                             const QDateTime& time, const QString& suffix)
{
    const QDateTime when = time.isValid() ? time : QDateTime::currentDateTime();
    const QString modelCode = model.trimmed().compare(QLatin1String("Orvanta"), Qt::CaseInsensitive) == 0
                                  ? QStringLiteral("ORX")
                                  : QStringLiteral("NMB");
    // Model "Orvanta", "OD", "U" and "jpg" at 14:07:09.042 on 5 March 2024 give
    // "05032024140709042ORXRU.jpg". The timestamp fills the first 17 characters, which
    // recordingStart in CaptureService.cpp reads back.
    return when.toString(QStringLiteral("ddMMyyyyHHmmsszzz")) + modelCode + lateralityCode(oculus)
           + eyelidCode(eyelid) + QLatin1Char('.') + suffix;
}

QString meiboCaptureKind()
{
    return QStringLiteral("meibo");
}

QString normalizeCaptureKind(const QString& kind)
{
    const QString trimmed = kind.trimmed();
    if (trimmed.compare(QLatin1String("meibo"), Qt::CaseInsensitive) == 0
        || trimmed.compare(QLatin1String("ir"), Qt::CaseInsensitive) == 0)
        return meiboCaptureKind();
    return QString();
}

bool isMeiboCaptureKind(const QString& kind)
{
    return normalizeCaptureKind(kind) == meiboCaptureKind();
}

bool isAnnotatedCopyFile(const QString& path)
{
    const QFileInfo info(QDir::fromNativeSeparators(path));
    const QString base = info.completeBaseName();
    // The "E" must be a capital and must follow something, so "E.jpg" alone is no copy, while the
    // suffix may be in any case.
    return base.size() > 1 && base.endsWith(QLatin1Char('E'))
           && info.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
}

bool isVideoCaptureFile(const QString& path)
{
    static const QStringList videos{QStringLiteral("mp4"), QStringLiteral("avi"), QStringLiteral("mov"),
                                    QStringLiteral("mkv"), QStringLiteral("wmv")};
    return videos.contains(QFileInfo(path).suffix().toLower());
}
