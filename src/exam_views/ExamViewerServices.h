#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The eye side and eyelid labels drawn over a still or into a video. The
// labels widget itself belongs to the capture module, above this library;
// the viewers reach it through this interface and the factory registered at
// start-up (see ExamViewerServices).
class ExamMediaDecoration
{
public:
    // Receives the labels rendered at the target's size; true when the
    // target draws them itself (the labels widget then stays hidden).
    using OverlaySink = std::function<bool(const QImage&)>;

    virtual ~ExamMediaDecoration() = default;
    virtual void setOculus(const QString& oculus) = 0;
    virtual void setEyelid(const QString& eyelid) = 0;
    virtual void setActive(bool active) = 0;
    virtual void setSuppressed(bool suppressed) = 0;
    // A null target clears it.
    virtual void setVideoTarget(QWidget* target, OverlaySink sink) = 0;
    virtual void refreshGeometry() = 0;
    // The labels widget (a child of the host), null when none was made.
    virtual QWidget* widget() const = 0;
};

// What the exam viewers need of modules above them: reading a picture
// upright (with the HEIC decoder the capture module brings) and the labels
// decoration. The composition root registers both once, on the GUI thread,
// before the first viewer is made; until then a plain image read and a
// decoration that draws nothing stand in.
namespace ExamViewerServices {

// Reentrant: called on the viewers' worker threads.
using ImageLoader = std::function<QImage(const QString& path, const QString& orientation)>;
using DecorationFactory = std::function<std::unique_ptr<ExamMediaDecoration>(QWidget* host)>;

void setImageLoader(ImageLoader loader);
void setDecorationFactory(DecorationFactory factory);
bool hasImageLoader();

QImage loadImage(const QString& path, const QString& orientation);
std::unique_ptr<ExamMediaDecoration> createDecoration(QWidget* host);

}  // namespace ExamViewerServices
