#pragma once

#include <QFuture>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

// Builds thumbnails of images and videos on a thread pool of its own (at
// most 3 threads, so at most 3 decodes run however many rows ask), either
// as JPEG files "-thumb.jpg" beside the media (640 × 480 at most, quality
// 90) or as in-memory images of a requested size. Every answer arrives as a
// queued signal on the service's thread, never from inside the request.
class MediaThumbnailService : public QObject
{
    Q_OBJECT
public:
    // The process-wide service, made on first use.
    static MediaThumbnailService* instance();

    explicit MediaThumbnailService(QObject* parent = nullptr);
    ~MediaThumbnailService() override;

    // The thumbnail file of an existing media file (absolute path) of kind
    // Image or Video (MediaKind; Audio fails). Exactly one thumbnailReady or
    // thumbnailFailed answers, except that a request equal to one still in
    // flight (same path, kind size and orientation text) shares its answer.
    // An existing thumbnail file is answered without a task.
    void requestThumbnail(const QString& mediaPath, int kind, const QString& orientation);
    // The image at imagePath, upright, fitted into and centred on a
    // transparent canvas of exactly `size`; answered by one thumbnailLoaded
    // (a null image when it could not be read).
    void requestThumbnailImage(const QString& imagePath, const QSize& size, const QString& orientation);

    // The service's own pool (callers may look at its limit or its load).
    QThreadPool* threadPool() { return &m_pool; }
    // How many tasks the service has started since it was made.
    int startedTaskCount() const;

signals:
    void thumbnailReady(const QString& mediaPath, const QString& thumbnailPath);
    void thumbnailLoaded(const QString& path, const QImage& image);
    void thumbnailFailed(const QString& mediaPath);

private:
    void runThumbnailTask(const QString& mediaPath, int kind, const QSize& target, const QString& thumbnailPath,
                          const QString& key, const QString& orientation);
    void postReady(const QString& mediaPath, const QString& thumbnailPath);
    void postFailed(const QString& mediaPath);
    void postLoaded(const QString& path, const QImage& image);

    mutable QMutex m_mutex;
    QSet<QString> m_inFlight;
    QThreadPool m_pool;
    QList<QFuture<void>> m_tasks;
};

// The image thumbnail of a media file, fitted into target: plain JPEG files
// through the scaled TurboJPEG decode, JPEG files that must be turned and
// every other format through loadOrientedImage. Null on failure.
QImage buildImageThumbnail(const QString& path, const QSize& target, const QString& orientation);
