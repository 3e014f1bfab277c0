#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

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

    // Whether path is folder or lies in it (cleaned paths, case-sensitive).
    static bool within(const QString& path, const QString& folder)
    {
        return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
    }

    // The files folder as a restore replaces it: where a link (a usual way
    // to put the media on a larger disk) leads, so that the new media go
    // there and the link stays; the folder itself otherwise.
    static QString realFilesFolder(const QString& filesPath)
    {
        const QString files = QDir::cleanPath(filesPath);
        return QFileInfo(files).isSymLink() ? realPlace(files) : files;
    }

    // The server's own folders: the files folder, then below the storage
    // root the work folder of its tasks, the import uploads, the archives,
    // and beside the files folder (where a link leads) the two that a
    // restore fills and empties (the imported media on their way in, the
    // former ones put aside), and the hidden folder inside it where the
    // imported media wait when nothing can be made beside it. Read by
    // position: keep the order, add at the end.
    static QStringList ownFolders(const QString& filesPath, const QString& rootPath)
    {
        const QString files = realFilesFolder(filesPath);
        return {filesPath,
                rootPath + QStringLiteral("/backup_work"),
                rootPath + QStringLiteral("/import_uploads"),
                rootPath + QStringLiteral("/archives"),
                files + QStringLiteral(".incoming"),
                files + QStringLiteral(".replaced"),
                files + QStringLiteral("/.incoming-by-import")};
    }

    // The place a path names once links are followed: the real path of its
    // deepest part that exists, with the rest after it.
    static QString realPlace(const QString& clean, int depth = 0)
    {
        QString existing = clean;
        QString rest;
        while (!QFileInfo::exists(existing)) {
            // A link to a place not made yet names that place.
            const QFileInfo info(existing);
            if (info.isSymLink() && depth < 16 && !info.symLinkTarget().isEmpty())
                return realPlace(QDir::cleanPath(info.symLinkTarget()) + rest, depth + 1);
            const QString up = QDir::cleanPath(existing + QStringLiteral("/.."));
            if (up == existing)
                return clean;
            rest = QLatin1Char('/') + QFileInfo(existing).fileName() + rest;
            existing = up;
        }
        return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
    }

    // Why a folder cannot take backups, or empty when it can: it must not be
    // one of the server's own folders (the files or work folders) or lie in
    // one, by its path or through links, and the server must be able to make
    // it and write in it. Makes the folder. errorCode, when given, gets the
    // refusal's symbolic code (the "errorCode" a settings refusal answers).
    static QString backupFolderProblem(const QString& folder, const QStringList& ownFolders,
                                       QString* errorCode = nullptr)
    {
        const auto refuse = [errorCode](const char* code, const QString& message) {
            if (errorCode)
                *errorCode = QString::fromLatin1(code);
            return message;
        };
        const QString clean = QDir::cleanPath(folder);
        const QString real = realPlace(clean);
        for (const QString& own : ownFolders) {
            const QString ownClean = QDir::cleanPath(own);
            if (within(clean, ownClean) || within(real, realPlace(ownClean)))
                return refuse("BACKUP_FOLDER_SERVER_OWN",
                              QStringLiteral("The backup folder must not be the server's folder %1 or lie in it")
                                  .arg(ownClean));
        }
        if (QFileInfo(clean).exists() && !QFileInfo(clean).isDir())
            return refuse("BACKUP_FOLDER_IS_FILE", QStringLiteral("The backup folder %1 is a file").arg(clean));
        if (!QDir().mkpath(clean))
            return refuse("BACKUP_FOLDER_NOT_CREATED",
                          QStringLiteral("The backup folder %1 cannot be created").arg(clean));
        QTemporaryFile probe(clean + QStringLiteral("/.write-check-XXXXXX"));
        if (!probe.open())
            return refuse("BACKUP_FOLDER_NOT_WRITABLE",
                          QStringLiteral("The backup folder %1 cannot be written").arg(clean));
        return QString();
    }
};

}  // namespace quorserver
