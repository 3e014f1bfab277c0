/*
 * Stamps the eye side, the eyelid and the hospital name on a copy of an image. Stored codes become
 * painted texts first, in exportWatermarkMarks; renderExportWatermark then opens one painter on
 * the copy and passes it through the three drawing steps. Each step derives its sizes from the
 * image size and sets its own pen and font, so none relies on what another left on the painter.
 * The hospital name also looks at the eye, because it moves down under the right eye's mark.
 */
#include "modules/exam/ExportWatermark.h"

#include "exam_views/MediaMarks.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

QFont watermarkFont(int pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setWeight(QFont::Bold);
    font.setPointSize(pointSize);
    return font;
}

// Compares the whole text without regard to case: "R" and "od" give Right, while an empty text or
// "left" gives None.
ExportWatermarkEye eyeOf(const QString& oculus)
{
    const QString code = oculus.toLower();
    if (code == QLatin1String("os") || code == QLatin1String("l"))
        return ExportWatermarkEye::Left;
    if (code == QLatin1String("od") || code == QLatin1String("r"))
        return ExportWatermarkEye::Right;
    return ExportWatermarkEye::None;
}

// The eye side's mark is drawn only with an eye to place it by.
bool hasEyeSide(const ExportWatermarkMarks& marks)
{
    return marks.eye != ExportWatermarkEye::None && !marks.eyeSide.isEmpty();
}

// Call it before reading painter.fontMetrics(), which measures with the font set at that moment.
void useWatermarkPen(QPainter& painter, int pointSize)
{
    painter.setPen(QColor(255, 255, 0));
    painter.setFont(watermarkFont(pointSize));
}

}  // namespace

ExportWatermarkMetrics exportWatermarkMetrics(const QSize& imageSize)
{
    ExportWatermarkMetrics metrics;
    // Integer division, then the bounds: a width of 640 gives 12, 200 gives 4 and is raised to 5,
    // 1920 gives 38 and is cut to 20.
    metrics.margin = qBound(5, imageSize.width() / 50, 20);
    // Multiplied before dividing, so the integer arithmetic keeps its precision: a height of 480
    // gives 10 and 9 points, 1080 gives 24 and 21.
    metrics.largePointSize = qBound(8, imageSize.height() * 16 / 720, 32);
    metrics.smallPointSize = qBound(6, imageSize.height() * 14 / 720, 28);
    return metrics;
}

ExportWatermarkMarks exportWatermarkMarks(const QString& oculus, const QString& eyelid, const QString& hospitalName)
{
    ExportWatermarkMarks marks;
    marks.eye = eyeOf(oculus);
    // The code is reduced to "OD" or "OS" first, so "r" and "od" are painted alike.
    if (marks.eye != ExportWatermarkEye::None)
        marks.eyeSide = MediaMarks::oculus(marks.eye == ExportWatermarkEye::Right ? QStringLiteral("OD")
                                                                                  : QStringLiteral("OS"));
    marks.eyelid = MediaMarks::eyelid(eyelid);
    marks.hospitalName = hospitalName;
    return marks;
}

void drawWatermarkLaterality(QPainter& painter, const QSize& imageSize, const ExportWatermarkMarks& marks)
{
    if (!hasEyeSide(marks))
        return;
    const QString& label = marks.eyeSide;
    const ExportWatermarkMetrics metrics = exportWatermarkMetrics(imageSize);
    useWatermarkPen(painter, metrics.largePointSize);
    const QFontMetrics fm = painter.fontMetrics();
    const int width = fm.horizontalAdvance(label);
    const int height = fm.height();
    const int m = metrics.margin;
    if (imageSize.width() < width + m || imageSize.height() < height + m)
        return;
    // For a width of 800 the margin is 16, so a label 30 px wide starts at 16 for the right eye
    // and at 754 for the left. The y passed to drawText is the baseline, not the top of the text.
    const int x = marks.eye == ExportWatermarkEye::Right ? m : imageSize.width() - m - width;
    painter.drawText(x, height + m, label);
}

void drawWatermarkEyelid(QPainter& painter, const QSize& imageSize, const QString& eyelid)
{
    if (eyelid.isEmpty())
        return;
    const ExportWatermarkMetrics metrics = exportWatermarkMetrics(imageSize);
    useWatermarkPen(painter, metrics.largePointSize);
    const QFontMetrics fm = painter.fontMetrics();
    const int width = fm.horizontalAdvance(eyelid);
    const int m = metrics.margin;
    if (imageSize.width() < width + m || imageSize.height() < fm.height() + m)
        return;
    painter.drawText(imageSize.width() - m - width, imageSize.height() - m, eyelid);
}

void drawWatermarkHospitalName(QPainter& painter, const QSize& imageSize, const ExportWatermarkMarks& marks)
{
    const QString& hospitalName = marks.hospitalName;
    if (hospitalName.isEmpty())
        return;
    const ExportWatermarkMetrics metrics = exportWatermarkMetrics(imageSize);
    const int m = metrics.margin;
    int top = m;
    // The room is kept whenever the right eye's mark has a text, even if that mark was left out
    // because it did not fit.
    if (hasEyeSide(marks) && marks.eye == ExportWatermarkEye::Right) {
        // Below the right eye's mark, measured in its font on this device.
        painter.setFont(watermarkFont(metrics.largePointSize));
        top = painter.fontMetrics().height() + m;
    }
    useWatermarkPen(painter, metrics.smallPointSize);
    const QFontMetrics fm = painter.fontMetrics();
    const int width = fm.horizontalAdvance(hospitalName);
    const int height = fm.height();
    // `top` already holds the upper margin; the extra `m` keeps the same margin below the
    // baseline.
    if (imageSize.width() < m + width || imageSize.height() < m + top + height)
        return;
    painter.drawText(m, top + height, hospitalName);
}

QImage renderExportWatermark(const QImage& image, const ExportWatermarkMarks& marks)
{
    if (image.isNull())
        return image;
    QImage copy = image.copy();
    // Palette and grey images cannot take a yellow mark.
    switch (copy.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        // A palette with transparent entries goes to ARGB32, so its transparency is kept.
        copy = copy.convertToFormat(copy.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        break;
    default:
        break;
    }
    QPainter painter(&copy);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QSize size = copy.size();
    drawWatermarkLaterality(painter, size, marks);
    drawWatermarkEyelid(painter, size, marks.eyelid);
    drawWatermarkHospitalName(painter, size, marks);
    // Ended before the return, so the image is not handed out with a painter still open on it.
    painter.end();
    return copy;
}
