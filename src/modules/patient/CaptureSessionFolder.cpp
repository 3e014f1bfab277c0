#include "modules/patient/CaptureSessionFolder.h"

#include "app/AppSettings.h"
#include "platform/PathContainment.h"

#include <QDir>
#include <QFileInfo>

bool removeCaptureSessionFolder(const QString& captureId)
{
    if (captureId.isEmpty())
        return false;
    const QString captureRoot = QDir::cleanPath(AppSettings::instance().tempPath() + QStringLiteral("/clinic/capture"));
    // By the written path ("..", "." and the like never leave the root) and
    // by the resolved one (neither does a linked folder on the way); the
    // session folder itself is never a link.
    if (!platform::isLexicallyInsideRoot(captureRoot, captureId))
        return false;
    const QString path = platform::resolveAgainstRoot(captureRoot, captureId);
    const QFileInfo folder(path);
    if (folder.isSymLink())
        return false;
    if (!folder.exists())
        return true;
    if (!folder.isDir() || !platform::isCanonicallyInsideRoot(captureRoot, path))
        return false;
    return QDir(folder.canonicalFilePath()).removeRecursively();
}
