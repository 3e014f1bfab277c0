#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QRectF>
#include <QString>

class QColor;
class QPainter;

// The personalised first page of a dry-eye report deck: the clinic's logo
// in a circle and a box with the patient's name and the examination date,
// drawn in the deck's 960 x 540 design space over the rendered page. Safe on
// worker threads.
class EducationCoverPage
{
    Q_DECLARE_TR_FUNCTIONS(EducationCoverPage)

public:
    // Null for a null page.
    static QImage compose(const QImage& page, const QImage& logo, const QString& patientName,
                          const QString& examinationDate);
    // One line in the rectangle, the font shrunk a pixel at a time from
    // `startPixelSize` down to `minimumPixelSize`, then elided at the right.
    static void drawFittedText(QPainter& painter, const QRectF& rect, const QString& text, int startPixelSize,
                               int minimumPixelSize, bool bold, const QColor& colour);
};
