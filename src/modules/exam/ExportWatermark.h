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

// Where the eye side's mark goes: the right eye's at the top left, with the
// hospital name under it, the left eye's at the top right.
enum class ExportWatermarkEye { None, Right, Left };

// What is stamped, as it is painted: the caller gives the texts in the
// examiner's language and the watermark draws them as given.
struct ExportWatermarkMarks
{
    ExportWatermarkEye eye = ExportWatermarkEye::None;
    QString eyeSide;
    QString eyelid;
    QString hospitalName;
};

// The marks of a stored item as the workspace paints them on a picture, in
// the language shown now (MediaMarks): the eye side of "od"/"r" or "os"/"l"
// in any case (none for any other code) and the eyelid of "U"/"L" (any other
// text as stored). Call it where the language is set (the GUI thread), not
// on the thread that stamps.
ExportWatermarkMarks exportWatermarkMarks(const QString& oculus, const QString& eyelid,
                                          const QString& hospitalName);

// A copy of the image stamped in yellow Arial bold: the eye side at its
// eye's corner, the eyelid bottom right and the hospital name top left,
// under the right eye's mark when that is there. A text that does not fit
// inside the image and its margin is left out, never clipped or shrunk; an
// empty text draws nothing. A null image comes back as it is.
QImage renderExportWatermark(const QImage& image, const ExportWatermarkMarks& marks);

// The three steps, on a painter open on an image of `imageSize`.
void drawWatermarkLaterality(QPainter& painter, const QSize& imageSize, const ExportWatermarkMarks& marks);
void drawWatermarkEyelid(QPainter& painter, const QSize& imageSize, const QString& eyelid);
void drawWatermarkHospitalName(QPainter& painter, const QSize& imageSize, const ExportWatermarkMarks& marks);
