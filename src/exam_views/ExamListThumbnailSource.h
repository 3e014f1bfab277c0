#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

// What the exam list needs of the thumbnail builder. The builder itself
// lives above this library (capture media), so the list reaches it through
// this small interface; the composition root registers one process-wide
// source (see ExamListThumbnailSourceFor), tests may hand their own to a
// model.
class ExamListThumbnailSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Builds (or finds) the "-thumb.jpg" file of an existing media file of
    // kind 0 (still) or 1 (video); answered by thumbnailReady or
    // thumbnailFailed.
    virtual void requestThumbnail(const QString& mediaPath, int kind, const QString& orientation) = 0;
    // Reads a thumbnail file fitted into `size`; answered by thumbnailLoaded
    // (a null image when it could not be read).
    virtual void loadThumbnail(const QString& thumbnailPath, const QSize& size, const QString& orientation) = 0;
    // Decodes the picture of a still, upright, fitted onto a transparent
    // canvas of `size`; null when it cannot be read. The function is copied
    // into worker tasks (which may outlive the source), so it must be
    // reentrant and hold nothing the source owns.
    using PreviewDecoder = std::function<QImage(const QString& path, const QString& orientation, const QSize& size)>;
    virtual PreviewDecoder previewDecoder() const = 0;

    // The process-wide source, null until one is registered.
    static ExamListThumbnailSource* defaultSource();
    static void setDefaultSource(ExamListThumbnailSource* source);

signals:
    void thumbnailReady(const QString& mediaPath, const QString& thumbnailPath);
    void thumbnailLoaded(const QString& thumbnailPath, const QImage& image);
    void thumbnailFailed(const QString& mediaPath);
};

// Forwards to a thumbnail service of the shape of the capture module's
// MediaThumbnailService (requestThumbnail, requestThumbnailImage and its
// three answers), with the preview decode given as a function; header-only
// so this library never includes the service.
template <typename Service>
class ExamListThumbnailSourceFor : public ExamListThumbnailSource
{
public:
    ExamListThumbnailSourceFor(Service* service, PreviewDecoder decoder, QObject* parent = nullptr)
        : ExamListThumbnailSource(parent), m_service(service), m_decoder(std::move(decoder))
    {
        connect(service, &Service::thumbnailReady, this, &ExamListThumbnailSource::thumbnailReady);
        connect(service, &Service::thumbnailLoaded, this, &ExamListThumbnailSource::thumbnailLoaded);
        connect(service, &Service::thumbnailFailed, this, &ExamListThumbnailSource::thumbnailFailed);
    }

    void requestThumbnail(const QString& mediaPath, int kind, const QString& orientation) override
    {
        m_service->requestThumbnail(mediaPath, kind, orientation);
    }
    void loadThumbnail(const QString& thumbnailPath, const QSize& size, const QString& orientation) override
    {
        m_service->requestThumbnailImage(thumbnailPath, size, orientation);
    }
    PreviewDecoder previewDecoder() const override { return m_decoder; }

private:
    Service* m_service;
    PreviewDecoder m_decoder;
};
