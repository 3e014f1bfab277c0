#include "platform/PathContainment.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace platform {

namespace {

bool hasParentSegment(const QString& path)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return path.split(separators).contains(QStringLiteral(".."));
}

QString cleanedAbsolute(const QString& path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

bool isBelow(const QString& candidate, const QString& root)
{
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return candidate.size() > prefix.size() && candidate.startsWith(prefix, fileNameCaseSensitivity());
}

bool isAtOrBelow(const QString& candidate, const QString& root)
{
    return candidate.compare(root, fileNameCaseSensitivity()) == 0 || isBelow(candidate, root);
}

QString canonicalOrCleaned(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? cleanedAbsolute(path) : canonical;
}

}  // namespace

Qt::CaseSensitivity fileNameCaseSensitivity()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

QString resolveAgainstRoot(const QString& root, const QString& path)
{
    const QString normalized = QDir::fromNativeSeparators(path);
    if (QDir::isAbsolutePath(normalized))
        return QDir::cleanPath(normalized);
    return QDir::cleanPath(cleanedAbsolute(root) + QLatin1Char('/') + normalized);
}

bool isLexicallyInsideRoot(const QString& root, const QString& path)
{
    if (root.trimmed().isEmpty() || path.trimmed().isEmpty() || hasParentSegment(path))
        return false;
    return isBelow(resolveAgainstRoot(root, path), cleanedAbsolute(root));
}

bool isCanonicallyInsideRoot(const QString& root, const QString& path)
{
    const QString rootCanonical = QFileInfo(root).canonicalFilePath();
    if (rootCanonical.isEmpty() || path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isSymLink())
        return false;
    // Up to the nearest entry that exists; a dangling link counts as one and
    // has no canonical path, so it is refused below.
    QString ancestor = cleanedAbsolute(info.absolutePath());
    for (;;) {
        const QFileInfo step(ancestor);
        if (step.exists() || step.isSymLink())
            break;
        const QString up = cleanedAbsolute(step.absolutePath());
        if (up == ancestor)
            return false;
        ancestor = up;
    }
    const QString ancestorCanonical = QFileInfo(ancestor).canonicalFilePath();
    return !ancestorCanonical.isEmpty() && QFileInfo(ancestorCanonical).isDir()
           && isAtOrBelow(ancestorCanonical, rootCanonical);
}

bool isInsideRoot(const QString& root, const QString& path)
{
    return isLexicallyInsideRoot(root, path) && isCanonicallyInsideRoot(root, resolveAgainstRoot(root, path));
}

bool isSameFilePath(const QString& first, const QString& second)
{
    return canonicalOrCleaned(first).compare(canonicalOrCleaned(second), fileNameCaseSensitivity()) == 0;
}

}  // namespace platform
