/*
 * Paints the clinic logo and a patient box onto a copy of a rendered page. compose maps design
 * units to the page's real pixels once, so that the fixed coordinates hold at any resolution, and
 * leaves each text line to drawFittedText. No state outlives a call.
 */
#include "modules/education/EducationCoverPage.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

QImage EducationCoverPage::compose(const QImage& page, const QImage& logo, const QString& patientName,
                                   const QString& examinationDate)
{
    if (page.isNull())
        return QImage();
    QImage image = page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // With a ratio other than 1 the painter would add its own scaling to the one set below, which
    // already counts real pixels.
    image.setDevicePixelRatio(1.0);

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // A 1920 x 1080 page gives a factor of 2, so the 280 x 115 panel covers 560 x 230 pixels.
    painter.scale(image.width() / 960.0, image.height() / 540.0);

    const QColor panel(QStringLiteral("#F4F4F4"));
    painter.fillRect(QRectF(0, 0, 280, 115), panel);
    if (!logo.isNull()) {
        const QRectF circle(48, 30, 80, 80);
        // The logo fills the circle and loses its overhang: 200 x 100 becomes 160 x 80, and the
        // clip keeps the middle 80.
        const QSizeF covered = QSizeF(logo.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), covered);
        target.moveCenter(circle.center());
        // Without the save and restore, the circular clip would also cut off the box and texts
        // drawn later.
        painter.save();
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
        painter.drawImage(target, logo);
        painter.restore();
    }

    painter.fillRect(QRectF(38, 428, 372, 92), panel);
    painter.setPen(QPen(QColor(QStringLiteral("#D9D9D9")), 0.75, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(40, 430, 367, 88), 9, 9, Qt::AbsoluteSize);

    const QColor label(QStringLiteral("#247DB1"));
    const QColor value(QStringLiteral("#303030"));
    drawFittedText(painter, QRectF(60, 442, 105, 24), tr("Patient name"), 12, 10, true, label);
    // An empty name shows a dash, while an empty date drops its whole row.
    drawFittedText(painter, QRectF(175, 442, 210, 24),
                   patientName.isEmpty() ? QString(QChar(0x2014)) : patientName, 16, 12, false, value);
    if (!examinationDate.isEmpty()) {
        drawFittedText(painter, QRectF(60, 477, 105, 24), tr("Examination date"), 12, 10, true, label);
        drawFittedText(painter, QRectF(175, 477, 210, 24), examinationDate, 16, 12, false, value);
    }
    painter.end();
    return image;
}

void EducationCoverPage::drawFittedText(QPainter& painter, const QRectF& rect, const QString& text,
                                        int startPixelSize, int minimumPixelSize, bool bold, const QColor& colour)
{
    QFont font(QStringLiteral("Arial"));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    int size = startPixelSize;
    font.setPixelSize(size);
    // Sizes 16 down to 12 are tried in turn; text still too wide at 12 is left to the eliding
    // below.
    while (size > minimumPixelSize && QFontMetricsF(font).horizontalAdvance(text) > rect.width()) {
        --size;
        font.setPixelSize(size);
    }
    painter.setFont(font);
    painter.setPen(colour);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
