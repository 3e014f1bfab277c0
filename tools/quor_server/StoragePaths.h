#pragma once

#include <QDir>
#include <QString>

namespace quorserver {

// Paths that come from requests or settings, kept inside the storage root.
// Comparison is case-sensitive; ".." never climbs, back slashes are refused.
struct StoragePaths
{
    QString root;

    // The cleaned path of `relative` under `base`; empty when it is empty,
    // absolute, holds a back slash, a control character or a ".." part.
    static QString inside(const QString& base, const QString& relative)
    {
        if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || relative.contains(QLatin1Char('\\')))
            return QString();
        for (const QChar c : relative)
            if (c.category() == QChar::Other_Control)
                return QString();
        for (const QString& part : relative.split(QLatin1Char('/')))
            if (part == QLatin1String(".."))
                return QString();
        const QString cleanBase = QDir::cleanPath(base);
        const QString path = QDir::cleanPath(cleanBase + QLatin1Char('/') + relative);
        return path.startsWith(cleanBase + QLatin1Char('/')) ? path : QString();
    }

    // A folder setting: relative to the root, or absolute within it; empty
    // when it would leave the root.
    QString resolveSetting(const QString& setting) const
    {
        const QString cleanRoot = QDir::cleanPath(root);
        if (setting.startsWith(QLatin1Char('/'))) {
            if (setting.contains(QLatin1String("/../")) || setting.endsWith(QLatin1String("/..")))
                return QString();
            const QString path = QDir::cleanPath(setting);
            return path == cleanRoot || path.startsWith(cleanRoot + QLatin1Char('/')) ? path : QString();
        }
        return inside(cleanRoot, setting);
    }
};

}  // namespace quorserver
