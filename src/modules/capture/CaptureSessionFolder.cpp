/*
 * Deletes one session's capture folder after a chain of checks, each of which ends the call before
 * anything is removed. Checks on the text of the id and path come first, those that look at the
 * disk follow, and the recursive delete is last.
 */
#include "modules/capture/CaptureSessionFolder.h"

#include "app/AppSettings.h"
#include "platform/PathContainment.h"
#include "services/CaptureFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

bool isCaptureSessionId(const QString& sessionId)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return form.match(sessionId).hasMatch();
}

bool removeCaptureSessionFolder(const QString& sessionId)
{
    if (!isCaptureSessionId(sessionId))
        return false;
    const QString temp = QDir::cleanPath(AppSettings::instance().tempPath());
    const QString captureRoot = temp + QStringLiteral("/clinic/capture");
    const QString folder = QDir::cleanPath(captureSessionDir(sessionId));
    if (!platform::isLexicallyInsideRoot(captureRoot, folder))
        return false;
    // No link anywhere from the temp folder down to the session folder.
    for (const QString& step : {temp + QStringLiteral("/clinic"), captureRoot, folder}) {
        if (QFileInfo(step).isSymLink())
            return false;
    }
    const QFileInfo info(folder);
    // A folder that is already gone counts as success, so a repeated call returns true.
    if (!info.exists())
        return true;
    if (!info.isDir() || !platform::isCanonicallyInsideRoot(captureRoot, folder))
        return false;
    // On false the folder may be partly emptied, as Qt goes on deleting past entries it cannot
    // remove.
    return QDir(folder).removeRecursively();
}
