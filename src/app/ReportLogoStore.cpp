/*
 * Keeps report logos as files in a store folder and finds the image to use for a configured
 * reference. Loading goes through resolveLogoPath, which tries the store, then an absolute
 * reference, then the legacy folder, and copies what it finds outside the store into it. The
 * built-in image is the last resort. Downloads and migrations share copyLogoFile, and storePathFor
 * alone turns a reference into a path inside a folder.
 */
#include "app/ReportLogoStore.h"

#include "app/utils/SaveFileCommit.h"
#include "platform/PathContainment.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace ReportLogoStore {

namespace {

constexpr qint64 kChunkSize = 65536;
const char* const kBuiltInLogo = ":/images/logo.png";

// The reference comes from the server: its file name must name a file of
// the folder itself ("." and ".." do not), and where the folder exists, not
// a symbolic link out of it.
bool namesFileOfFolder(const QString& folder, const QString& name)
{
    if (!platform::isLexicallyInsideRoot(folder, name))
        return false;
    return !QFileInfo::exists(folder)
           || platform::isCanonicallyInsideRoot(folder, platform::resolveAgainstRoot(folder, name));
}

}  // namespace

QString storePathFor(const QString& folder, const QString& configuredLogo)
{
    if (folder.isEmpty() || configuredLogo.isEmpty())
        return QString();
    // Only the last path component is kept: "C:/old/logo.png" and "logos/logo.png" both become
    // "logo.png" and so share one stored file. A reference ending in a slash has no file name and
    // yields an empty path.
    const QString name = QFileInfo(configuredLogo).fileName();
    if (name.isEmpty() || !namesFileOfFolder(folder, name))
        return QString();
    return QDir(folder).filePath(name);
}

QString logoFilePath(const QString& configuredLogo, const QString& folder)
{
    return storePathFor(folder, configuredLogo);
}

QString tempPathFor(const QString& configuredLogo, const QString& folder)
{
    const QString stored = storePathFor(folder, configuredLogo);
    return stored.isEmpty() ? QString() : stored + QStringLiteral(".part");
}

bool isUsableImageFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    QImageReader reader(path);
    // The suffix must not decide, since a part file such as "logo.png.part" has none that names an
    // image format.
    reader.setDecideFormatFromContent(true);
    return !reader.read().isNull();
}

QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    // Qt returns an empty canonical path for a file that does not exist; the cleaned absolute path
    // then takes its place.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isSamePath(const QString& first, const QString& second)
{
    return platform::isSameFilePath(first, second);
}

bool copyLogoFile(const QString& source, const QString& target)
{
    if (!isUsableImageFile(source) || target.isEmpty())
        return false;
    // The source has just been found usable, so a copy onto itself is already complete.
    if (isSamePath(source, target))
        return true;
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "Failed to create report logo directory:" << folder;
        return false;
    }
    // The save file would write through a link to wherever it points.
    if (!platform::isCanonicallyInsideRoot(folder, QFileInfo(target).absoluteFilePath())) {
        qWarning().noquote() << "Failed to open report logo target:" << target << "symbolic link";
        return false;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Failed to open report logo source:" << source << in.errorString();
        return false;
    }
    // The data goes to a temporary file first, so a read or write error below leaves an earlier
    // logo at the target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "Failed to open report logo target:" << target << out.errorString();
        return false;
    }
    // A source of 150000 bytes is copied in chunks of 65536, 65536 and 18928 bytes.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunkSize);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            qWarning().noquote() << "Failed to read report logo source:" << source << in.errorString();
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) < chunk.size()) {
            qWarning().noquote() << "Failed to write report logo target:" << target << out.errorString();
            out.cancelWriting();
            return false;
        }
        // An empty read without an error ends the copy, so the loop cannot spin on a source that
        // never reports its end.
        if (chunk.isEmpty())
            break;
    }
    if (!commitSaveFile(out)) {
        qWarning().noquote() << "Failed to commit report logo target:" << target << out.errorString();
        return false;
    }
    // The target has been replaced by now; false here means that the new file does not decode, not
    // that the old one is still there.
    return isUsableImageFile(target);
}

// Empty only when the source is no usable image. If the copy fails, the source's own path is
// returned, so the logo still appears and the next call tries the copy again.
QString migrateIntoStore(const QString& source, const QString& storedCopy)
{
    if (!isUsableImageFile(source))
        return QString();
    if (!storedCopy.isEmpty() && !isSamePath(source, storedCopy)) {
        if (copyLogoFile(source, storedCopy))
            return storedCopy;
        qWarning().noquote() << "Failed to migrate report logo to persistent storage:" << source << storedCopy;
    }
    return source;
}

QString resolveLogoPath(const QString& configuredLogo, const QString& storeFolder, const QString& legacyFolder)
{
    if (configuredLogo.isEmpty())
        return QString();
    const QString stored = storePathFor(storeFolder, configuredLogo);
    // An empty stored path fails this test as well, so a missing store folder simply leads on to
    // the next places.
    if (isUsableImageFile(stored))
        return stored;
    // A relative reference would be read against the working directory, so it is looked up only by
    // its file name in the two folders.
    if (QFileInfo(configuredLogo).isAbsolute()) {
        const QString migrated = migrateIntoStore(configuredLogo, stored);
        if (!migrated.isEmpty())
            return migrated;
    }
    const QString legacy = storePathFor(legacyFolder, configuredLogo);
    if (isUsableImageFile(legacy)) {
        // Without a separate place in the store there is nothing to migrate, and the legacy file
        // is used where it lies.
        if (stored.isEmpty() || isSamePath(legacy, stored))
            return legacy;
        if (copyLogoFile(legacy, stored))
            return stored;
        qWarning().noquote() << "Failed to migrate report logo to persistent storage:" << legacy << stored;
        return legacy;
    }
    qWarning().noquote() << "Configured report logo is unavailable or invalid:" << configuredLogo;
    return QString();
}

QImage loadLogoImage(const QString& configuredLogo, const QString& storeFolder, const QString& legacyFolder)
{
    const QString path = resolveLogoPath(configuredLogo, storeFolder, legacyFolder);
    if (!path.isEmpty()) {
        QImage image(path);
        if (!image.isNull())
            return image;
    }
    QImage builtIn(QString::fromLatin1(kBuiltInLogo));
    if (builtIn.isNull())
        qWarning().noquote() << "Built-in report logo is unavailable";
    return builtIn;
}

bool commitPartFile(const QString& partFile, const QString& configuredLogo, const QString& storeFolder)
{
    const QString target = storePathFor(storeFolder, configuredLogo);
    // On failure the part file is left in place for the caller.
    if (target.isEmpty() || !copyLogoFile(partFile, target))
        return false;
    QFile::remove(partFile);
    return true;
}

}  // namespace ReportLogoStore
