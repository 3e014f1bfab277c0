#pragma once

#include "modules/education/EducationPreparedDocument.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

// The caption texts, translated: "Right Eye" then "Left Eye". Built on the
// GUI thread and handed to the rendering task.
struct EducationPhotoPageCaptions
{
    QString rightEye;
    QString leftEye;
};
EducationPhotoPageCaptions educationPhotoPageCaptions();

// A photo page drawn into a 16:9 image fitted inside `requestedSize`
// (1920 x 1080 when empty), over the template page when one is given. Null
// when cancelled or when a photo cannot be read: a page is drawn completely
// or not at all. Safe on worker threads.
QImage renderEducationPhotoPage(const EducationPhotoPageGroup& group, const EducationPhotoPageCaptions& captions,
                                const QSize& requestedSize, const std::shared_ptr<std::atomic_bool>& cancelFlag,
                                const QImage& templatePage);

// The image fitted into the box, aspect ratio kept, centred, enlarged at most
// `maximumScale` times; null for an empty image or box.
QRect fitImageRect(const QSize& imageSize, const QRect& box, double maximumScale);

// Shows a rendered page fitted into the widget, on black.
class EducationPhotoPageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EducationPhotoPageWidget(QWidget* parent = nullptr);
    ~EducationPhotoPageWidget() override;

    void setImage(const QImage& image);
    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
