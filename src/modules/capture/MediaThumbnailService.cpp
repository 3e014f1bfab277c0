/*
 * Builds thumbnails on a private thread pool and reports the outcome through signals posted back
 * to the service's own thread. A thumbnail request is answered at once when its arguments fail the
 * checks or the file already exists; otherwise its key goes into m_inFlight and a pool task
 * decodes, scales, saves and posts the answer. In-memory image requests skip the file and the key,
 * and go from decode to letterbox to signal. m_mutex guards m_inFlight and m_tasks, which the
 * request methods and the workers share.
 */
#include "modules/capture/MediaThumbnailService.h"

#include "app/utils/SaveFileCommit.h"
#include "media/MediaPlayer.h"
#include "modules/capture/MediaImageDecode.h"
#include "services/MediaPaths.h"
#include "platform/PrivateTree.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMutexLocker>
#include <QSaveFile>
#include <QtConcurrent>

namespace {

constexpr int kPoolThreads = 3;
const QSize kThumbnailSize(640, 480);
constexpr int kThumbnailQuality = 90;

// Written to a temporary file in the same folder and renamed into place,
// so that the final name only ever holds a whole thumbnail, whatever
// crashes, fills the disk or writes the same thumbnail at the same time.
bool saveThumbnailFile(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    // The permissions are narrowed before any image byte is written, so the content is never on
    // disk under wider ones. An early return leaves the QSaveFile uncommitted, and its destructor
    // discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    QImageWriter writer(&file, "JPEG");
    writer.setQuality(kThumbnailQuality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return commitSaveFile(file);
}

}  // namespace

QImage buildImageThumbnail(const QString& path, const QSize& target, const QString& orientation)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString hint = normalizedOrientationHint(orientation);
    // The suffix only picks the route: an image under another suffix goes through the general
    // loader, even if its content is JPEG.
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        // transformation() reads the orientation without decoding the pixels. The scaled decode
        // does not turn anything, so an EXIF turn or an active hint needs the full loader.
        if (reader.transformation() != QImageIOHandler::TransformationNone || !hint.isEmpty()) {
            const QImage upright = loadOrientedImage(path, orientation);
            return upright.isNull() ? QImage() : upright.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return decodeScaledJpeg(path, target);
    }
    const QImage image = loadOrientedImage(path, orientation);
    // The box is a bound, not the result size: for 640 × 480, a 1920 × 1080 image gives 640 × 360
    // and a 3000 × 4000 one gives 360 × 480. Smaller images are enlarged to fit.
    return image.isNull() ? QImage() : image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

MediaThumbnailService* MediaThumbnailService::instance()
{
    // Made on first use (thread-safe static), destroyed at process exit.
    static MediaThumbnailService service;
    return &service;
}

MediaThumbnailService::MediaThumbnailService(QObject* parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(kPoolThreads);
}

MediaThumbnailService::~MediaThumbnailService()
{
    QList<QFuture<void>> tasks;
    {
        // The list is taken under the lock but waited for without it, because a running task needs
        // m_mutex to remove its key and would otherwise deadlock with this destructor.
        QMutexLocker lock(&m_mutex);
        tasks.swap(m_tasks);
    }
    for (QFuture<void>& task : tasks)
        task.waitForFinished();
    m_pool.waitForDone();
}

int MediaThumbnailService::startedTaskCount() const
{
    QMutexLocker lock(&m_mutex);
    // Futures stay in the list after they finish, which is what makes this a running total;
    // pruning them would lower the count.
    return int(m_tasks.size());
}

void MediaThumbnailService::postReady(const QString& mediaPath, const QString& thumbnailPath)
{
    // The lambda holds copies, since the worker's strings are gone by the time it runs. With this
    // as context, Qt drops the call if the service is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, mediaPath, thumbnailPath]() { emit thumbnailReady(mediaPath, thumbnailPath); },
        Qt::QueuedConnection);
}

void MediaThumbnailService::postFailed(const QString& mediaPath)
{
    QMetaObject::invokeMethod(this, [this, mediaPath]() { emit thumbnailFailed(mediaPath); }, Qt::QueuedConnection);
}

void MediaThumbnailService::postLoaded(const QString& path, const QImage& image)
{
    QMetaObject::invokeMethod(this, [this, path, image]() { emit thumbnailLoaded(path, image); },
                              Qt::QueuedConnection);
}

void MediaThumbnailService::requestThumbnail(const QString& mediaPath, int kind, const QString& orientation)
{
    const QString thumbnailPath = thumbnailPathFor(mediaPath);
    // Any other kind gets a default QSize, which is invalid and so fails in the check below.
    const QSize target = (kind == MediaKindImage || kind == MediaKindVideo) ? kThumbnailSize : QSize();
    if (mediaPath.isEmpty() || thumbnailPath.isEmpty() || !target.isValid()) {
        postFailed(mediaPath);
        return;
    }
    if (QFileInfo::exists(thumbnailPath)) {
        postReady(mediaPath, thumbnailPath);
        return;
    }
    const QString key = QStringLiteral("%1|%2x%3|%4").arg(mediaPath).arg(target.width()).arg(target.height())
                            .arg(orientation);
    {
        QMutexLocker lock(&m_mutex);
        // Test and insert share one lock, so two threads asking for the same key cannot both start
        // a task.
        if (m_inFlight.contains(key))
            return;
        m_inFlight.insert(key);
    }
    QFuture<void> task = QtConcurrent::run(&m_pool, [this, mediaPath, kind, target, thumbnailPath, key, orientation]() {
        runThumbnailTask(mediaPath, kind, target, thumbnailPath, key, orientation);
    });
    QMutexLocker lock(&m_mutex);
    m_tasks.append(task);
}

void MediaThumbnailService::runThumbnailTask(const QString& mediaPath, int kind, const QSize& target,
                                             const QString& thumbnailPath, const QString& key,
                                             const QString& orientation)
{
    QImage image;
    if (kind == MediaKindVideo) {
        const QImage frame = media::MediaPlayer::extractThumbnailToImage(mediaPath, 0, 0);
        if (!frame.isNull())
            image = frame.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        image = buildImageThumbnail(mediaPath, target, orientation);
    }
    bool ok = !image.isNull() && !thumbnailPath.isEmpty();
    // The folder must exist first, because QSaveFile creates its temporary file there.
    if (ok)
        ok = platform::makePrivateFolders(QFileInfo(thumbnailPath).absolutePath()) &&
             saveThumbnailFile(image, thumbnailPath);
    {
        // The key goes only after the file is in place, so a later request finds the file; after a
        // failure, it can try again.
        QMutexLocker lock(&m_mutex);
        m_inFlight.remove(key);
    }
    if (ok)
        postReady(mediaPath, thumbnailPath);
    else
        postFailed(mediaPath);
}

void MediaThumbnailService::requestThumbnailImage(const QString& imagePath, const QSize& size,
                                                  const QString& orientation)
{
    if (imagePath.isEmpty() || !size.isValid()) {
        postLoaded(imagePath, QImage());
        return;
    }
    QFuture<void> task = QtConcurrent::run(&m_pool, [this, imagePath, size, orientation]() {
        // Decoding and letterboxing both run on the worker. A null load stays null through
        // letterboxImage, so failure needs no branch here.
        postLoaded(imagePath, letterboxImage(loadOrientedImage(imagePath, orientation), size));
    });
    QMutexLocker lock(&m_mutex);
    m_tasks.append(task);
}
