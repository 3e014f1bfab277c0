/*
 * Gives ExamViewerServices two functions: one reads a picture with its orientation hint, the other
 * wraps a new label widget in an adapter. A viewer then reaches the labels through the adapter,
 * which forwards each call while the widget lives.
 */
#include "modules/capture/ExamViewerDecoration.h"

#include "exam_views/ExamViewerServices.h"
#include "modules/capture/CaptureMediaDecoration.h"
#include "modules/capture/MediaImageDecode.h"

#include <QPointer>

namespace {

class CaptureDecorationAdapter : public ExamMediaDecoration
{
public:
    explicit CaptureDecorationAdapter(QWidget* host)
        : m_widget(new CaptureMediaDecoration(host))
    {
    }
    // The labels widget belongs to its host and goes with it; a viewer that
    // drops the adapter earlier takes the widget along.
    ~CaptureDecorationAdapter() override { delete m_widget.data(); }

    void setOculus(const QString& oculus) override
    {
        if (m_widget)
            m_widget->setOculus(oculus);
    }
    void setEyelid(const QString& eyelid) override
    {
        if (m_widget)
            m_widget->setEyelid(eyelid);
    }
    void setActive(bool active) override
    {
        if (m_widget)
            m_widget->setShown(active);
    }
    void setSuppressed(bool suppressed) override
    {
        if (m_widget)
            m_widget->setSuppressed(suppressed);
    }
    void setVideoTarget(QWidget* target, OverlaySink sink) override
    {
        // Without a target the given sink is dropped and an empty one passed on.
        if (m_widget)
            m_widget->attachTarget(target, target ? std::move(sink) : OverlaySink());
    }
    void refreshGeometry() override
    {
        if (m_widget)
            m_widget->refresh();
    }
    // Null once the host has taken the widget with it.
    QWidget* widget() const override { return m_widget.data(); }

private:
    // Turns null when the host deletes the widget first. The forwarding calls then do nothing, and
    // the destructor deletes null rather than the same widget twice.
    QPointer<CaptureMediaDecoration> m_widget;
};

}  // namespace

void registerExamViewerServices()
{
    ExamViewerServices::setImageLoader(
        [](const QString& path, const QString& orientation) { return loadOrientedImage(path, orientation); });
    ExamViewerServices::setDecorationFactory(
        [](QWidget* host) -> std::unique_ptr<ExamMediaDecoration> {
            return std::make_unique<CaptureDecorationAdapter>(host);
        });
}
