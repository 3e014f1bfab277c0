// Painting half of PatientReportPainter: one laid-out page on any device.
#include "modules/report/PatientReportPainter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <mutex>

namespace {

// Colour of the rules under the patient line, above the description and above the footer.
const QColor AccentColor(0, 98, 140);

QPen solidPen(const QColor& color, double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

// Starts from the painter's current font, so the family carries over. Size and weight stay in
// force until the next change or restore(), which is why the weight is set in both directions.
void setFont(QPainter* p, int pixelSize, bool bold)
{
    QFont font = p->font();
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    p->setFont(font);
}

struct GradeLegendArt
{
    QList<QImage> pictures;
};

const GradeLegendArt& gradeLegendArt()
{
    static GradeLegendArt art;
    static std::once_flag once;
    // The pictures are loaded once per process, on first use, and call_once keeps simultaneous
    // first calls from filling the list twice.
    std::call_once(once, [] {
        for (int i = 0; i < 5; ++i) {
            // A picture that fails to load is still appended as a null image. The list therefore
            // has five entries, and paintGradeLegend can index it by grade.
            art.pictures.append(QImage(QStringLiteral(":/images/eyelid_grade/grade_lower_%1.png").arg(i)));
        }
    });
    return art;
}

}  // namespace

QString PatientReportPainter::patientNameText(const PatientEntity& patient)
{
    // trim() removes the joining space when one of the names is missing, and leaves an empty
    // string when both are.
    const QString name = (patient.firstName() + QLatin1Char(' ') + patient.lastName()).trimmed();
    return name.isEmpty() ? QStringLiteral("--") : name;
}

QString PatientReportPainter::patientGenderText(const PatientEntity& patient)
{
    const QString gender = patient.gender().trimmed();
    if (gender.compare(QLatin1String("male"), Qt::CaseInsensitive) == 0)
        return QObject::tr("Male");
    if (gender.compare(QLatin1String("female"), Qt::CaseInsensitive) == 0)
        return QObject::tr("Female");
    if (gender.isEmpty())
        return QStringLiteral("--");
    // Any other stored word ("other" from the profile's "Not Specified") is
    // an internal code, not a text for a translated report.
    return QObject::tr("Not Specified");
}

// Full years reached by `today`. Someone born on the 20th of this month 34 years ago is still 33
// on the 19th. A birth date not in the expected format gives "--".
QString PatientReportPainter::patientAgeText(const PatientEntity& patient, const QDate& today)
{
    const QDate birth = QDate::fromString(patient.birthDate(), QStringLiteral("yyyy-MM-dd"));
    if (!birth.isValid())
        return QStringLiteral("--");
    int age = today.year() - birth.year();
    // A 29 February birthday counts as reached on 1 March of a common year.
    const bool reached = today.month() > birth.month() || (today.month() == birth.month() && today.day() >= birth.day());
    if (!reached)
        --age;
    // A birth date in the future would give a negative age; it is shown as 0.
    return QString::number(std::max(0, age));
}

// Draws one page in layout units and lets the painter's transform map them to `target`, so the
// same code serves any device and resolution. Header, blocks and description use the positions
// worked out by layoutReport. The outer save and restore return the painter to the caller
// unchanged.
void PatientReportPainter::paintPage(QPainter* painter, const PatientReportData& data, const QSizeF& pageSize,
                                     const ReportPage& page, const QRectF& target)
{
    // The page size is a divisor in the scale below, so zero must not get past here.
    if (!painter || pageSize.width() <= 0 || pageSize.height() <= 0)
        return;
    QPainter* p = painter;
    p->save();
    p->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p->fillRect(target, Qt::white);
    p->translate(target.topLeft());
    // The two axes are scaled separately: a target with other proportions than the page stretches
    // the content.
    p->scale(target.width() / pageSize.width(), target.height() / pageSize.height());
    // Computed again from the institution data instead of being stored in the layout. It must come
    // out the same as in layoutReport, or the header would run into the blocks.
    const double extra = headerExtraHeight(data.hospitalInfo);
    paintHeader(p, data, page, extra);
    if (page.isFirstPage)
        paintPatientInfo(p, data, extra);
    for (const ReportPlacedBlock& block : page.blocks)
        paintExamBlock(p, block);
    if (!page.descriptionText.isEmpty() && page.descriptionTop > 0)
        paintDescription(p, page.descriptionText, page.descriptionTop);
    paintFooter(p, data, page);
    p->restore();
}

void PatientReportPainter::paintHeader(QPainter* p, const PatientReportData& data, const ReportPage& page,
                                       double extra)
{
    // Tested here because drawFittedImage would draw its "Image unavailable" box for a missing
    // logo.
    if (!data.logo.isNull())
        drawFittedImage(p, data.logo, QRectF(38, 30, 57, 48));
    p->setPen(Qt::black);
    setFont(p, 14, true);
    // Without an institution name the line stays empty; no name is made up.
    const QString name = data.hospitalInfo.hospitalName();
    const QRectF nameBox(122, 29, 300, 20);
    p->save();
    // A long name is cut at the box instead of running on over the address. Intersecting keeps any
    // clip that the caller has set.
    p->setClipRect(nameBox, Qt::IntersectClip);
    p->drawText(nameBox, name, QTextOption());
    p->restore();

    // Taken from the application font, not from the painter, because headerExtraHeight measured
    // the address with exactly this font.
    QFont appFont = QApplication::font();
    appFont.setPixelSize(9);
    p->setFont(appFont);
    p->drawText(QRectF(122, 44, 360, extra + 44), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                institutionAddressText(data.hospitalInfo));

    // The title strip covers 88 to 116 below the shifted header. Later pages have no room for it,
    // as their blocks begin at 108.
    if (page.isFirstPage) {
        QString title = data.hospitalInfo.headline().trimmed();
        if (title.isEmpty())
            title = tr("Eye Check Report");
        p->fillRect(QRectF(30, extra + 88, 535, 28), QColor(238, 238, 238));
        setFont(p, 17, true);
        p->drawText(QRectF(30, extra + 89, 535, 26), Qt::AlignCenter, title);
    }
}

// Draws a piece of text and returns where the next one starts: from x 225, a width of 40 and a gap
// of 4 give 269. This lets labels of any translated length follow each other on a line. The font
// set here stays on the painter.
double PatientReportPainter::drawTextRun(QPainter* p, double x, double y, const QString& text, int pixelSize,
                                         bool bold, double gap)
{
    setFont(p, pixelSize, bold);
    const double width = QFontMetricsF(p->font()).horizontalAdvance(text);
    // Two units wider than measured, so that rounding does not push the last word onto a second
    // line.
    p->drawText(QRectF(x, y, width + 2, 22), text, QTextOption());
    return x + width + gap;
}

void PatientReportPainter::paintPatientInfo(QPainter* p, const PatientReportData& data, double extra)
{
    const double y = extra + 124;
    p->setPen(Qt::black);
    // The name starts after its label, however long the label is in the
    // report's language, and at 72 at the earliest; its room ends where it
    // would have ended at 72.
    const double nameX = std::max(72.0, drawTextRun(p, 30, y, tr("Name: "), 11, false, 0));
    setFont(p, 13, true);
    p->drawText(QRectF(nameX, y, std::max(0.0, 272 - nameX), 22), patientNameText(data.patient), QTextOption());
    // From here each run starts where the one before it ended, so the order of the calls is the
    // order on the line.
    double x = 225;
    x = drawTextRun(p, x, y, tr("Gender:"), 11, false, 4);
    x = drawTextRun(p, x, y, patientGenderText(data.patient), 13, true, 12);
    x = drawTextRun(p, x, y, tr("Age:"), 11, false, 4);
    x = drawTextRun(p, x, y, patientAgeText(data.patient, QDate::currentDate()), 13, true, 12);
    x = drawTextRun(p, x, y, tr("ID:"), 11, false, 4);
    setFont(p, 13, true);
    const QString id = data.patient.externalId().isEmpty() ? QStringLiteral("--") : data.patient.externalId();
    // The ID gets what is left up to x 565. The width is held at 0 when the runs before it have
    // used up the line.
    p->drawText(QRectF(x, y, std::max(0.0, 565 - x), 22), id, QTextOption());
    p->setPen(solidPen(AccentColor, 1.4));
    // Ends the patient area 6 units above the first block, which layoutReport starts at 156 plus
    // the same extra.
    p->drawLine(QPointF(30, extra + 150), QPointF(565, extra + 150));
}

// Draws the header line from left to right, placing each piece after the measured width of the one
// before it, then the images, then the legends. Legends come last because one legend can belong to
// several images.
void PatientReportPainter::paintExamBlock(QPainter* p, const ReportPlacedBlock& block)
{
    p->save();
    p->setPen(Qt::black);
    const QRectF r = block.headerRect;
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    setFont(p, 11, false);
    const QString examDate = tr("Exam date: ");
    const int w1 = p->fontMetrics().horizontalAdvance(examDate);
    p->drawText(r, align, examDate);
    setFont(p, 11, true);
    const QString date = block.entry.examTime.isValid()
                             ? block.entry.examTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                             : QStringLiteral("--");
    const int w2 = p->fontMetrics().horizontalAdvance(date);
    p->drawText(QRectF(r.left() + w1 + 4, r.top(), w2, 26), align, date);
    setFont(p, 11, false);
    const QString deviceLabel = tr("Device:");
    const double x3 = r.left() + w1 + 4 + w2 + 16;
    const int w3 = p->fontMetrics().horizontalAdvance(deviceLabel);
    p->drawText(QRectF(x3, r.top(), w3, 26), align, deviceLabel);
    setFont(p, 14, true);
    const double x4 = x3 + w3 + 4;
    const QString device = block.entry.device + (block.isContinuation ? tr(" (cont.)") : QString());
    // The device name takes the rest of the header line and is clipped there, as its length is not
    // limited.
    const QRectF deviceBox(x4, r.top(), std::max(0.0, r.right() - x4), 26);
    p->save();
    p->setClipRect(deviceBox, Qt::IntersectClip);
    p->drawText(deviceBox, align, device);
    p->restore();

    for (const ReportPlacedImage& image : block.images)
        paintBlockImage(p, image);

    // Images that share a legend carry the same caption rectangle. Collecting the distinct ones
    // draws each legend once: four meibography images in two rows give two legends.
    QList<QRectF> legends;
    for (const ReportPlacedImage& image : block.images) {
        // Null rectangles mark images without a legend and are not valid, so they drop out here
        // and again below.
        if (!image.captionRect.isValid())
            continue;
        const bool known = std::any_of(legends.cbegin(), legends.cend(), [&](const QRectF& k) {
            return std::abs(k.left() - image.captionRect.left()) < 0.5 && std::abs(k.top() - image.captionRect.top()) < 0.5;
        });
        if (!known)
            legends.append(image.captionRect);
    }
    for (const QRectF& legend : legends) {
        QList<ReportPlacedImage> members;
        for (const ReportPlacedImage& image : block.images) {
            if (image.captionRect.isValid() && std::abs(legend.left() - image.captionRect.left()) < 0.5
                && std::abs(legend.top() - image.captionRect.top()) < 0.5)
                members.append(image);
        }
        // The legend receives all images of its row, so that their grades are marked side by side.
        paintGradeLegend(p, legend, members);
    }
    p->restore();
}

void PatientReportPainter::paintBlockImage(QPainter* p, const ReportPlacedImage& image)
{
    const QRectF ir = image.imageRect;
    // The label sits in the free strip above the image, which the layout keeps by its 44 offset
    // and its gaps between rows.
    const QRectF label(ir.left(), ir.top() - 20, ir.width(), 18);
    p->setPen(Qt::black);
    setFont(p, 13, true);
    QString text = image.eyeText;
    if (!image.eyelidText.isEmpty())
        text += QStringLiteral("  ") + image.eyelidText;
    if (!image.gradeText.isEmpty())
        text += QStringLiteral("   ") + image.gradeText;
    p->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text);
    // TBUT texts exist for corbelle images and grades for meibography, so the right-aligned text
    // does not meet a grade on the left.
    if (!image.tbutText.isEmpty()) {
        setFont(p, 11, false);
        p->drawText(label, Qt::AlignRight | Qt::AlignVCenter, image.tbutText);
    }
    drawFittedImage(p, image.media.image, ir);
}

// Scales the image to fit, keeps its proportions and centres it. A 1600x1200 image in a 255x210
// box becomes 255x191.25, with 9.375 free above and below. A null image gets a framed placeholder
// instead, so its place on the page stays visible.
void PatientReportPainter::drawFittedImage(QPainter* p, const QImage& image, const QRectF& rect)
{
    p->save();
    p->setPen(Qt::NoPen);
    p->setBrush(Qt::NoBrush);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        p->setPen(solidPen(QColor(180, 180, 180), 0.8));
        p->setBrush(QColor(248, 248, 248));
        p->drawRect(rect);
        p->setPen(QColor(120, 120, 120));
        setFont(p, 8, false);
        p->drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, QObject::tr("Image unavailable"));
    } else {
        const double s = std::min(rect.width() / image.width(), rect.height() / image.height());
        const QSizeF size(image.width() * s, image.height() * s);
        const QRectF fitted(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2,
                            size.width(), size.height());
        p->drawImage(fitted, image);
    }
    // Also takes back the small font and the brush that the placeholder branch sets.
    p->restore();
}

// Five equal columns, one per grade from 0 to 4, with the picture on top, the grade name below it
// and the eye marks at the bottom.
void PatientReportPainter::paintGradeLegend(QPainter* p, const QRectF& rect, const QList<ReportPlacedImage>& images)
{
    const GradeLegendArt& art = gradeLegendArt();
    p->save();
    const double cw = rect.width() / 5;
    // The 26 are 2 above the picture, 10 for the grade name and 14 for the marks. The usual height
    // of 47 leaves 21 for the picture; 8 is the lower limit.
    const double ph = std::max(8.0, rect.height() - 26);
    for (int i = 0; i < 5; ++i) {
        const QRectF picture(rect.left() + i * cw + 2, rect.top() + 2, cw - 4, ph);
        // A picture that could not be loaded leaves an empty frame, so the columns and marks keep
        // their meaning.
        if (art.pictures[i].isNull()) {
            p->setPen(QColor(180, 180, 180));
            p->setBrush(Qt::NoBrush);
            p->drawRect(picture);
        } else {
            p->drawImage(picture.toRect(), art.pictures[i]);
        }
    }
    p->setPen(Qt::black);
    setFont(p, 9, false);
    for (int i = 0; i < 5; ++i)
        p->drawText(QRectF(rect.left() + i * cw, rect.top() + 2 + ph, cw, 10), Qt::AlignCenter,
                    PatientReportPainter::tr("G%1", "grade under a picture of the grade legend").arg(i));
    QStringList marks[5];
    for (const ReportPlacedImage& image : images) {
        // An unknown eye has the text "--" and gets no mark, since the mark would not tell whose
        // grade it is.
        if (image.eyeText.isEmpty() || image.eyeText == QLatin1String("--"))
            continue;
        // The grade is used as an index into `marks`, which has five entries. Ungraded images (-1)
        // are left out here as well.
        if (image.media.dropoutGrade < 0 || image.media.dropoutGrade > 4)
            continue;
        marks[image.media.dropoutGrade].append(QStringLiteral("\u25B2 %1").arg(image.eyeText));
    }
    setFont(p, 10, true);
    for (int c = 0; c < 5; ++c) {
        // Two eyes with the same grade share a column, their marks joined by a space.
        if (!marks[c].isEmpty())
            p->drawText(QRectF(rect.left() + c * cw, rect.bottom() - 14, cw, 14), Qt::AlignCenter,
                        marks[c].join(QLatin1Char(' ')));
    }
    p->restore();
}

// Draws the part of the description that layoutReport assigned to this page. The heading is
// repeated on continuation pages.
void PatientReportPainter::paintDescription(QPainter* p, const QString& text, double top)
{
    p->save();
    p->setPen(solidPen(AccentColor, 1.2));
    p->drawLine(QPointF(30, top), QPointF(565, top));
    p->setPen(Qt::black);
    setFont(p, 12, true);
    p->drawText(QRectF(30, top + 16, 535, 20), tr("Description:"), QTextOption());
    setFont(p, 10, false);
    // The text box starts at `top` + 42 and ends at 752, the same bounds for which
    // splitDescription cut the text. Changing these numbers here alone would cut off lines or
    // leave a gap.
    p->drawText(QRectF(30, top + 42, 535, 760 - top - 50), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    p->restore();
}

void PatientReportPainter::paintFooter(QPainter* p, const PatientReportData& data, const ReportPage& page)
{
    p->save();
    p->setPen(solidPen(AccentColor, 1.2));
    p->drawLine(QPointF(30, 760), QPointF(565, 760));
    p->setPen(Qt::black);
    // Report date and doctor appear on the last page only, which relies on layoutReport having set
    // `pageCount` on all pages.
    if (page.number == page.pageCount) {
        setFont(p, 10, true);
        p->drawText(QRectF(30, 782, 200, 16), tr("Report date: %1").arg(data.reportDate), QTextOption());
        p->drawText(QRectF(395, 782, 170, 16), tr("Doctor: %1").arg(data.doctorName), QTextOption());
    }
    setFont(p, 11, false);
    p->drawText(QRectF(30, 806, 120, 14), Qt::AlignCenter, QString::number(page.number));
    setFont(p, 7, false);
    p->drawText(QRectF(300, 806, 265, 14), Qt::AlignRight | Qt::AlignVCenter,
                tr("* Results should be interpreted by a qualified eye care professional."));
    p->restore();
}
