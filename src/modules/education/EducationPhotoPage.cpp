/*
 * Draws one page of exam photos with eye captions, either on a plain background or over a template
 * page, and shows a finished page in a widget. Positions are given in a fixed 960 x 540 coordinate
 * system that the painter scales to the real pixel size, so the layout is the same at every
 * resolution. Rendering stops with a null image as soon as it is cancelled or a photo cannot be
 * read.
 */
#include "modules/education/EducationPhotoPage.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace {

constexpr double pageWidth = 960.0;
constexpr double pageHeight = 540.0;

// Gives the box of a photo in page units. General pages place two photos side by side, at 47 and
// 47 + 465 = 512; a single left eye photo takes the right-hand place, any other single photo the
// left. The other kinds stack two wide boxes at 72 and 308, or use one at 182. The layout has room
// for two photos, so slot must be 0 or 1.
QRect photoBox(int kind, int photoCount, int slot, const QString& eyeSide)
{
    if (kind == EducationPhotoPageGroup::General) {
        if (photoCount == 1)
            return eyeSide == QLatin1String("LeftEye") ? QRect(512, 64, 400, 400) : QRect(47, 64, 400, 400);
        return QRect(47 + 465 * slot, 64, 400, 400);
    }
    if (photoCount == 1)
        return QRect(47, 182, 425, 191);
    return QRect(47, slot == 0 ? 72 : 308, 425, 191);
}

}  // namespace

EducationPhotoPageCaptions educationPhotoPageCaptions()
{
    return EducationPhotoPageCaptions{
        EducationPhotoPageWidget::tr("Right Eye"),
        EducationPhotoPageWidget::tr("Left Eye"),
    };
}

QRect fitImageRect(const QSize& imageSize, const QRect& box, double maximumScale)
{
    if (imageSize.isEmpty() || box.isEmpty())
        return QRect();
    // The tightest of the three limits wins. A 3000 x 2000 image in a 400 x 400 box becomes 400 x
    // 267, while a 100 x 50 image with a maximum scale of 2 stops at 200 x 100.
    const double scale = std::min({double(box.width()) / imageSize.width(),
                                   double(box.height()) / imageSize.height(), maximumScale});
    // At least one pixel is kept, so an extremely thin image does not round away to nothing.
    const int width = std::max(1, int(std::round(imageSize.width() * scale)));
    const int height = std::max(1, int(std::round(imageSize.height() * scale)));
    return QRect(box.left() + (box.width() - width) / 2, box.top() + (box.height() - height) / 2, width, height);
}

QImage renderEducationPhotoPage(const EducationPhotoPageGroup& group, const EducationPhotoPageCaptions& captions,
                                const QSize& requestedSize, const std::shared_ptr<std::atomic_bool>& cancelFlag,
                                const QImage& templatePage)
{
    const auto cancelled = [&cancelFlag] { return cancelFlag && cancelFlag->load(); };
    QSize pageSize(1920, 1080);
    // A request of 1000 x 1000 gives a page of 1000 x 562.
    if (!requestedSize.isEmpty())
        pageSize.scale(requestedSize, Qt::KeepAspectRatio);

    QImage page;
    if (templatePage.isNull()) {
        page = QImage(pageSize, QImage::Format_RGB32);
        page.fill(QColor(QStringLiteral("#F4F4F4")));
    } else {
        page = templatePage.convertToFormat(QImage::Format_RGB32);
        // The template is brought to exactly the page size, so the result has the same dimensions
        // with or without it.
        if (page.size() != pageSize)
            page = page.scaled(pageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (group.photos.isEmpty())
        return page;

    QPainter painter(&page);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // On a 1920 x 1080 page the factor is 2, so the box at 47, 64 with sides of 400 covers 800 x
    // 800 pixels from 94, 128.
    painter.scale(page.width() / pageWidth, page.height() / pageHeight);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);

    const int count = int(group.photos.size());
    for (int slot = 0; slot < count; ++slot) {
        const EducationPhoto& photo = group.photos.at(slot);
        if (cancelled())
            return QImage();
        // An entry without id, image and path is left blank, but it still counts, so the other
        // photo keeps its place in a layout for two.
        if (photo.mediaId.isEmpty() && photo.image.isNull() && photo.mediaItem.localPath.isEmpty())
            continue;
        const QImage image = photo.image.isNull() ? readEducationPhotoFile(photo.mediaItem, pageSize) : photo.image;
        // Reading a file can take a while, so cancellation is checked again before drawing.
        if (image.isNull() || cancelled())
            return QImage();
        const QRect box = photoBox(group.kind, count, slot, photo.eyeSide);
        painter.drawImage(fitImageRect(image.size(), box, 2.0), image);
        if (!photo.eyeSide.isEmpty()) {
            painter.setFont(font);
            painter.setPen(QColor(QStringLiteral("#247DB1")));
            // QRect::bottom() is top + height - 1: a box from 64 with height 400 ends at 463 and
            // its caption starts at 467.
            const QRect captionRect(box.left(), box.bottom() + 4, box.width(), 25);
            painter.drawText(captionRect, Qt::AlignCenter,
                             photo.eyeSide == QLatin1String("RightEye") ? captions.rightEye : captions.leftEye);
        }
    }
    painter.end();
    return page;
}

EducationPhotoPageWidget::EducationPhotoPageWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("educationPhotoPage"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

EducationPhotoPageWidget::~EducationPhotoPageWidget() = default;

void EducationPhotoPageWidget::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void EducationPhotoPageWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_image.isNull())
        return;
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                       fitted.height());
    painter.drawImage(target, m_image);
}
