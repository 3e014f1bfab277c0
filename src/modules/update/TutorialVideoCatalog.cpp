/*
 * Keeps a fixed list of tutorial videos and ties each one to a file in the cache folder. The list
 * is built once inside a static and handed out by reference, so later calls return the same
 * entries. The path helpers build on one another: the folder gives the file path, and both the
 * cache check and the removal go through that path. A download takes its address, expected size
 * and digest from the same entry.
 */
#include "modules/update/TutorialVideoCatalog.h"

#include "modules/update/CloudStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

const QList<TutorialVideoEntry>& buildTutorialVideoCatalog()
{
    static const QList<TutorialVideoEntry> catalog = []() {
        struct Item
        {
            const char* id;
            const char* title;
            const char* cover;
            const char* fileName;
            qint64 size;
            const char* sha256;
        };
        // The published files are the same short clip, each padded by an MP4
        // "free" box to its exact size; the digests are those of the files.
        static const Item items[] = {
            {"orvanta-data-sync", QT_TRANSLATE_NOOP("TutorialVideoCatalog", "Orvanta Data Sync Guide"),
             ":/images/tutorial/tutorial_orvanta_data_sync.png", "tutorial_orvanta_data_sync.mp4", 133085110,
             "66fff5fa9c5940061c36938e6dfea6467c5b3d2b9264dd0f49709f05942fb047"},
            {"eyelid-eversion", QT_TRANSLATE_NOOP("TutorialVideoCatalog", "Eyelid Eversion Guide"),
             ":/images/tutorial/tutorial_eyelid_eversion.png", "tutorial_eyelid_eversion.mp4", 27222096,
             "c5c0ebd948c7ebdec268192327c99da34049d5e40b58274c1858d7db506a2482"},
            {"orvanta-capture", QT_TRANSLATE_NOOP("TutorialVideoCatalog", "Orvanta Capture Guide"),
             ":/images/tutorial/tutorial_orvanta_capture.png", "tutorial_orvanta_capture.mp4", 24834106,
             "44f6eac4501bec0bb5a2bf7cc75cd0038bde447b3260c4d188de11fc90230cfd"},
        };
        // One storage host for all three; without a configured storage the
        // addresses stay unusable and a download says so.
        const QString base = cloudStorageBaseUrl();
        const QString origin = base.isEmpty() ? QStringLiteral("https://") : base;
        QList<TutorialVideoEntry> entries;
        for (const Item& item : items) {
            TutorialVideoEntry entry;
            entry.id = QString::fromLatin1(item.id);
            // Stays in English here, because the player dialog uses this text as the key when it
            // looks up the translation.
            entry.title = QString::fromLatin1(item.title);
            entry.coverImage = QString::fromLatin1(item.cover);
            entry.fileName = QString::fromLatin1(item.fileName);
            entry.url = origin + QStringLiteral("/tutorial/") + entry.fileName;
            entry.size = item.size;
            entry.sha256 = QByteArray(item.sha256);
            entries.append(entry);
        }
        return entries;
    }();
    return catalog;
}

QString tutorialVideoCacheDir()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("tutorial/v1"));
}

QString tutorialVideoCachePath(const TutorialVideoEntry& entry)
{
    return QDir(tutorialVideoCacheDir()).filePath(entry.fileName);
}

bool isTutorialVideoCached(const TutorialVideoEntry& entry)
{
    // Size is the only test of the content: for the eyelid video a file of 27222095 bytes, one
    // short, counts as not cached, and so does a folder of that name.
    const QFileInfo info(tutorialVideoCachePath(entry));
    return info.isFile() && info.size() == entry.size;
}

bool removeTutorialVideoCache(const TutorialVideoEntry& entry)
{
    const QString path = tutorialVideoCachePath(entry);
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone, so the link itself is tested
    // as well. Without that, a dangling link would be reported as removed while it still occupied
    // the path.
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}
