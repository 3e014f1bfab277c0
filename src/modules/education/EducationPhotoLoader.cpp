/*
 * Takes a selection of photos through three stages: a deferred start, a download for files that
 * are not on disk, and a decoding check on the worker pool. Results are written into slots by
 * selection index, and a countdown of open slots triggers the delivery. The first failure cancels
 * the whole load. A generation number lets late answers of an earlier load be recognised and
 * ignored, and a shared flag tells its worker tasks to stop early.
 */
#include "modules/education/EducationPhotoLoader.h"

#include "exam_views/CommonExamListMediaDownloader.h"
#include "services/CaptureFileNames.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QSet>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

EducationPhotoLoader::EducationPhotoLoader(QObject* parent) : QObject(parent)
{
    CommonExamListMediaDownloader& downloader = CommonExamListMediaDownloader::instance();
    // The downloader is shared, so these signals also arrive for downloads that others requested;
    // the handlers look the id up in pendingDownloads to pick out their own.
    connect(&downloader, &CommonExamListMediaDownloader::downloadFinished, this,
            &EducationPhotoLoader::onDownloadFinished);
    connect(&downloader, &CommonExamListMediaDownloader::downloadFailed, this,
            &EducationPhotoLoader::onDownloadFailed);
}

EducationPhotoLoader::~EducationPhotoLoader() { cancel(); }

void EducationPhotoLoader::cancel()
{
    // Raising the generation makes the deferred start and the check results of the previous load
    // fail their comparison.
    ++generation;
    if (cancelFlag)
        cancelFlag->exchange(true);
    idle = true;
    pendingDownloads.clear();
    photos.clear();
    items.clear();
    remaining = 0;
}

void EducationPhotoLoader::load(const QList<CommonExamListMediaItem>& selected)
{
    cancel();
    for (const CommonExamListMediaItem& item : selected) {
        if (!item.isVideo)
            items.append(item);
    }
    // Each load gets its own flag. Tasks of the previous load keep the old one alive through their
    // shared pointer and still see it set.
    cancelFlag = std::make_shared<std::atomic_bool>(false);
    const quint64 loadGeneration = generation;
    idle = false;
    // Starting from the event loop keeps both signals out of load(), even for an empty or invalid
    // selection.
    QTimer::singleShot(0, this, [this, loadGeneration] { start(loadGeneration); });
}

void EducationPhotoLoader::start(quint64 loadGeneration)
{
    if (generation != loadGeneration || idle)
        return;
    QSet<QString> seen;
    for (const CommonExamListMediaItem& item : std::as_const(items)) {
        // The id is the key in pendingDownloads, so a duplicate would overwrite the slot of the
        // first photo and the countdown would never reach zero.
        if (item.itemId.isEmpty() || seen.contains(item.itemId)) {
            failWith(tr("The selected photos are invalid. Please select them again."));
            return;
        }
        seen.insert(item.itemId);
    }
    // The list has its full size from the start because checks finish in any order and each writes
    // to its own slot.
    photos = QList<EducationPhoto>(items.size());
    remaining = int(items.size());
    if (remaining == 0) {
        finish();
        return;
    }
    // A failure empties the items, which ends the walk.
    for (int i = 0; i < items.size(); ++i) {
        const CommonExamListMediaItem& item = items.at(i);
        const QString path = resolveMediaFilePath(item.localPath);
        const QFileInfo file(path);
        if (!path.isEmpty() && file.exists() && file.isFile()) {
            startCheck(i, path);
        } else if (!path.isEmpty() && !item.url.isEmpty()) {
            // The entry must exist before download() is called, since an answer from inside the
            // call would otherwise find no slot and be dropped.
            pendingDownloads.insert(item.itemId, i);
            // The downloader may answer inside the call; copy what it needs.
            const QString itemId = item.itemId;
            const QString url = item.url;
            CommonExamListMediaDownloader::instance().download(itemId, url, path);
        } else {
            failAt(i);
        }
    }
}

void EducationPhotoLoader::onDownloadFinished(const QString& itemId, const QString& path)
{
    if (idle)
        return;
    const auto found = pendingDownloads.constFind(itemId);
    if (found == pendingDownloads.constEnd())
        return;
    const int slot = found.value();
    // Removing the entry first makes a repeated signal for the same id harmless; a second check
    // would count the slot down twice.
    pendingDownloads.erase(found);
    startCheck(slot, path);
}

void EducationPhotoLoader::onDownloadFailed(const QString& itemId, int, const QString&)
{
    if (idle)
        return;
    const auto found = pendingDownloads.constFind(itemId);
    if (found == pendingDownloads.constEnd())
        return;
    // The entry needs no removal here, because the failure path empties the whole table.
    failAt(found.value());
}

void EducationPhotoLoader::startCheck(int slot, const QString& path)
{
    if (slot < 0 || slot >= items.size())
        return;
    const CommonExamListMediaItem& item = items.at(slot);
    EducationPhoto photo;
    photo.mediaId = item.itemId;
    photo.eyeSide = normalizeEyeSide(item.oculus);
    photo.meibography = normalizeCaptureKind(item.captureKind) == QLatin1String("meibo");
    photo.eyelid = normalizeEyelid(item.eyelid);
    photo.mediaItem = item;
    photo.mediaItem.localPath = path;

    auto* watcher = new QFutureWatcher<bool>(this);
    const quint64 checkGeneration = generation;
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, photo, slot, checkGeneration] {
        const bool decodes = watcher->result();
        watcher->deleteLater();
        // The watcher still reports after a cancel or a newer load, when the slot may belong to
        // another selection or no longer exist.
        if (generation != checkGeneration || idle)
            return;
        if (!decodes) {
            failAt(slot);
            return;
        }
        photos[slot] = photo;
        if (--remaining == 0)
            finish();
    });
    const std::shared_ptr<std::atomic_bool> flag = cancelFlag;
    // The task captures only copies of the photo and the flag, not the loader, so it can outlive
    // the loader.
    watcher->setFuture(QtConcurrent::run(educationThreadPool(), [photo, flag] {
        if (flag->load())
            return false;
        // Only proves that the file decodes; the pages decode it again.
        const bool decoded = !loadEducationPhotoImage(photo, QSize(1920, 1080)).isNull();
        // The flag is read once more because decoding can take long enough for a cancel to come in
        // between.
        return decoded && !flag->load();
    }));
}

void EducationPhotoLoader::finish()
{
    idle = true;
    // The result is copied and the state reset before the signal, so a connected slot can call
    // load() again at once.
    const QList<EducationPhoto> result = photos;
    items.clear();
    photos.clear();
    pendingDownloads.clear();
    remaining = 0;
    emit loaded(result);
}

void EducationPhotoLoader::failAt(int slot)
{
    // The name has to be read before failWith(), whose cancel() empties the items.
    const QString name = slot >= 0 && slot < items.size() ? items.at(slot).displayName : QString();
    failWith(tr("Unable to load photo: %1").arg(name));
}

void EducationPhotoLoader::failWith(const QString& message)
{
    cancel();
    emit failed(message);
}
