#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

// The sizes of the marks on an image of that size: the margin to the
// edges (width / 50, kept within 5 … 20 px) and the point sizes of the eye
// side and eyelid labels (height × 16 / 720, within 8 … 32) and of the
// hospital name (height × 14 / 720, within 6 … 28).
struct ExportWatermarkMetrics
{
    int margin = 5;
    int largePointSize = 8;
    int smallPointSize = 6;
};
ExportWatermarkMetrics exportWatermarkMetrics(const QSize& imageSize);

// A copy of the image stamped in yellow Arial bold: the eye side ("OD" top
// left for "od"/"r", "OS" top right for "os"/"l", in any case), the eyelid
// bottom right and the hospital name top left, under "OD" when that is
// there. A text that does not fit inside the image and its margin is left
// out, never clipped or shrunk; an empty text draws nothing. A null image
// comes back as it is.
QImage renderExportWatermark(const QImage& image, const QString& oculus, const QString& eyelid,
                             const QString& hospitalName);

// The three steps, on a painter open on an image of `imageSize`.
void drawWatermarkLaterality(QPainter& painter, const QSize& imageSize, const QString& oculus);
void drawWatermarkEyelid(QPainter& painter, const QSize& imageSize, const QString& eyelid);
void drawWatermarkHospitalName(QPainter& painter, const QSize& imageSize, const QString& hospitalName,
                               const QString& oculus);
