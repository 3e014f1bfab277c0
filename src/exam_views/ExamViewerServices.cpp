/*
 * Holds one process-wide image loader and one decoration factory, and supplies a fallback for each
 * while it is not set. The setters swap a hook under the registry's mutex; the readers copy it out
 * under the same mutex and call the copy after releasing it.
 */
#include "exam_views/ExamViewerServices.h"

#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Registry
{
    QMutex mutex;
    ExamViewerServices::ImageLoader loader;
    ExamViewerServices::DecorationFactory factory;
};

Registry& registry()
{
    static Registry r;
    return r;
}

class NoDecoration : public ExamMediaDecoration
{
public:
    void setOculus(const QString&) override {}
    void setEyelid(const QString&) override {}
    void setActive(bool) override {}
    void setSuppressed(bool) override {}
    void setVideoTarget(QWidget*, OverlaySink) override {}
    void refreshGeometry() override {}
    QWidget* widget() const override { return nullptr; }
};

}  // namespace

namespace ExamViewerServices {

void setImageLoader(ImageLoader loader)
{
    QMutexLocker lock(&registry().mutex);
    registry().loader = std::move(loader);
}

void setDecorationFactory(DecorationFactory factory)
{
    QMutexLocker lock(&registry().mutex);
    registry().factory = std::move(factory);
}

bool hasImageLoader()
{
    QMutexLocker lock(&registry().mutex);
    return bool(registry().loader);
}

QImage loadImage(const QString& path, const QString& orientation)
{
    // Running a copy outside the lock lets decodes on several threads overlap, and a loader may
    // call back into these functions without deadlocking on the non-recursive mutex.
    ImageLoader loader;
    {
        QMutexLocker lock(&registry().mutex);
        loader = registry().loader;
    }
    if (loader)
        return loader(path, orientation);
    // The fallback turns the picture by the file's own metadata and ignores the orientation
    // argument; an unreadable file gives a null image.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

std::unique_ptr<ExamMediaDecoration> createDecoration(QWidget* host)
{
    DecorationFactory factory;
    {
        QMutexLocker lock(&registry().mutex);
        factory = registry().factory;
    }
    if (factory) {
        if (auto decoration = factory(host))
            return decoration;
    }
    return std::make_unique<NoDecoration>();
}

}  // namespace ExamViewerServices
