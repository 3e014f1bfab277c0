#include "modules/patient/CaptureSessionFolder.h"

#include "app/AppSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool liesInside(const QString& path, const QString& root)
{
    return !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

}  // namespace

bool removeCaptureSessionFolder(const QString& captureId)
{
    if (captureId.isEmpty())
        return false;
    const QString captureRoot = QDir::cleanPath(AppSettings::instance().tempPath() + QStringLiteral("/clinic/capture"));
    const QString path = QDir::cleanPath(captureRoot + QLatin1Char('/') + captureId);
    // First by the written path, so "..", "." and the like never leave the root.
    if (!liesInside(path, captureRoot))
        return false;
    const QFileInfo folder(path);
    if (folder.isSymLink())
        return false;
    if (!folder.exists())
        return true;
    // Then by the resolved path, so a linked folder on the way cannot either.
    if (!folder.isDir() || !liesInside(folder.canonicalFilePath(), QFileInfo(captureRoot).canonicalFilePath()))
        return false;
    return QDir(folder.canonicalFilePath()).removeRecursively();
}
