// Layout half of PatientReportPainter: the report cut into exam blocks,
// every image and legend rectangle computed, blocks distributed over pages.
#include "modules/report/PatientReportPainter.h"

#include "app/ShownNumbers.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QSet>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The page is one fixed coordinate space that paintPage later scales to the device. The content
// column runs from x 30 to 565.28. Exam blocks may reach down to 660 and the description to 760,
// where paintFooter draws its rule. The 44 above a block's images holds the 26-high header strip
// and the label that paintBlockImage draws 20 above an image.
constexpr double ContentLeft = 30;
constexpr double ContentWidth = 535.28;
constexpr double BlockBottomLimit = 660;
constexpr double BlockGap = 12;
constexpr double ImageAreaOffset = 44;
constexpr double CaptionGap = 8;
constexpr double CaptionHeight = 47;
constexpr double DescriptionLimit = 760;
// Distance from the top of the description box to its text. paintDescription uses the same 42 as a
// literal, so the two must change together.
constexpr double DescriptionOverhead = 42;
// The description box ends this far above the footer rule.
constexpr double DescriptionBoxBottomGap = 8;

QString eyeTextFor(int eye)
{
    return eye == Right  ? PatientReportPainter::tr("OD/R")
           : eye == Left ? PatientReportPainter::tr("OS/L")
                         : QStringLiteral("--");
}

QString eyelidTextFor(int eyelid)
{
    return eyelid == Upper   ? PatientReportPainter::tr("Upper")
           : eyelid == Lower ? PatientReportPainter::tr("Lower")
                             : QString();
}

QString tbutTextFor(const ReportMediaEntry& media)
{
    // Zero means no TBUT was measured. An empty result makes paintBlockImage leave out the
    // right-aligned text.
    if (media.kind != CorbelleImage || media.tbut <= 0)
        return QString();
    return PatientReportPainter::tr("TBUT:%1s").arg(ShownNumbers::tbutText(media.tbut));
}

// A meibography image gets a grade text even when ungraded: a negative grade gives "Grade: --".
// Other kinds get an empty string, which keeps the grade out of their label.
QString gradeTextFor(const ReportMediaEntry& media)
{
    if (media.kind != MeibographyImage)
        return QString();
    return PatientReportPainter::tr("Grade: %1")
        .arg(media.dropoutGrade < 0 ? QStringLiteral("--") : QString::number(media.dropoutGrade));
}

// Compares with a tolerance of half a unit, since the positions are computed doubles.
bool samePlace(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) < 0.5;
}

// Used to measure and cut the description. paintDescription draws at the same pixel size; if one
// changes alone, lines wrap elsewhere than where the text was cut.
QFont descriptionFont()
{
    QFont font;
    font.setPixelSize(10);
    return font;
}

// How many characters of `text` from `start` fill at most `height` as
// wrapped lines of the description box; at least one line, so that a
// continuation always makes progress.
int fittingLength(const QString& text, int start, double height)
{
    QString rest = text.mid(start);
    // QTextLayout does not break lines at '\n', so a line separator takes its place. The swap is
    // one character for one, which keeps offsets in `rest` valid for `text`.
    rest.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(rest, descriptionFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const double lineStep = QFontMetricsF(descriptionFont()).lineSpacing();
    double used = 0;
    int end = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(ContentWidth);
        const double step = std::max<double>(lineStep, line.height());
        // The first line is accepted whatever its height, even if `height` is zero or negative.
        // With a step of 12 and a height of 30, two lines fit (24) and the third (36) ends the
        // loop.
        if (end > 0 && used + step > height)
            break;
        used += step;
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // Returns 1 at the least while text remains, otherwise the loop in splitDescription would
    // never advance. An empty rest gives 0.
    return std::max(end, std::min(1, int(rest.size())));
}

// The description cut at wrapped-line boundaries: the first part fits a box
// of `firstHeight`, each later part one of `nextHeight`.
QStringList splitDescription(const QString& text, double firstHeight, double nextHeight)
{
    QStringList parts;
    int start = 0;
    double height = firstHeight;
    while (start < text.size()) {
        const int length = fittingLength(text, start, height);
        const QString part = text.mid(start, length);
        start += length;
        // Whitespace at the cut is dropped so that the next part does not open with a blank line
        // or an indent.
        while (start < text.size() && (text.at(start) == QLatin1Char('\n') || text.at(start).isSpace()))
            ++start;
        // A blank part is skipped unless it is the first, because the first part belongs to the
        // box with `firstHeight`.
        if (!part.trimmed().isEmpty() || parts.isEmpty())
            parts.append(part);
        height = nextHeight;
    }
    // Empty text still yields one part, so the caller can rely on a non-empty list.
    if (parts.isEmpty())
        parts.append(text);
    return parts;
}

}  // namespace

// Builds three lines, separated by '\n', whether or not the fields are filled. headerExtraHeight
// measures this text and paintHeader draws it, so both must go on using this method.
QString PatientReportPainter::institutionAddressText(const HospitalInfoEntity& info)
{
    const QString a1 = info.address1().trimmed();
    const QString a2 = info.address2().trimmed();
    QString address;
    if (!a1.isEmpty() && !a2.isEmpty())
        address = tr("Address: %1, %2").arg(a1, a2);
    else if (!a1.isEmpty())
        address = tr("Address: %1").arg(a1);
    else if (!a2.isEmpty())
        address = tr("Address: %1").arg(a2);
    else
        address = tr("Address:");
    return QStringList{address, tr("Tel.: %1    Email: %2").arg(info.tel(), info.email()),
                       tr("Website: %1").arg(info.website())}
        .join(QLatin1Char('\n'));
}

// How far the address text outgrows the 44 units reserved for it, with 6 units of padding. A
// measured height of 38 gives 0, one of 62 gives 24. Everything below the address is moved down by
// this amount, in the layout as well as in painting. Font size 9 and width 360 must match what
// paintHeader draws with.
double PatientReportPainter::headerExtraHeight(const HospitalInfoEntity& info)
{
    QFont font = QApplication::font();
    font.setPixelSize(9);
    const QRectF measured = QFontMetricsF(font).boundingRect(QRectF(0, 0, 360, 10000), Qt::TextWordWrap,
                                                             institutionAddressText(info));
    return std::max(0.0, std::ceil(measured.height() + 6 - 44));
}

QString PatientReportPainter::descriptionText(const PatientReportData& data)
{
    QSet<QString> seen;
    QStringList collected;
    for (const ReportExamEntry& exam : data.exams) {
        // An exam id contributes one description, taken from its first entry even when that one is
        // blank. Entries with an empty id count as the same exam.
        if (seen.contains(exam.examId))
            continue;
        seen.insert(exam.examId);
        const QString text = exam.description.trimmed();
        if (!text.isEmpty())
            collected.append(text);
    }
    return collected.isEmpty() ? tr("No description") : collected.join(QLatin1Char('\n'));
}

// Cuts an exam into blocks of at most four images, the number computeBlockGeometry has places for.
// Six images give a block of four and a continuation of two. Kind 1 means that the whole exam is
// meibography; a mixed exam is kind 0 in all its blocks, even if one of them happens to hold
// meibography alone.
QList<ReportExamBlock> PatientReportPainter::splitExamBlocks(const PatientReportData& data)
{
    QList<ReportExamBlock> blocks;
    for (const ReportExamEntry& exam : data.exams) {
        // No block is made for an exam without images, but descriptionText still prints its
        // description.
        if (exam.media.isEmpty())
            continue;
        QList<ReportMediaEntry> media = exam.media;
        const bool meibo = std::all_of(media.cbegin(), media.cend(),
                                       [](const ReportMediaEntry& m) { return m.kind == MeibographyImage; });
        // Sorting comes before cutting, so upper eyelids fill the first block ahead of lower ones.
        // Mixed exams keep their given order.
        if (meibo)
            std::stable_sort(media.begin(), media.end(), reportMediaLess);
        for (qsizetype start = 0; start < media.size(); start += 4) {
            ReportExamBlock block;
            block.kind = meibo ? 1 : 0;
            block.entry = exam;
            block.entry.media = media.mid(start, 4);
            block.isContinuation = start > 0;
            blocks.append(block);
        }
    }
    return blocks;
}

// Square images count as portrait. A null image does too, which gives its placeholder a fixed
// size.
bool PatientReportPainter::isPortraitOrNull(const QImage& image)
{
    return image.isNull() || image.height() >= image.width();
}

// Height that keeps the aspect ratio at the given width: 1600x1200 at width 465 gives 348.75.
// `fallback` stands in when there is no usable width to divide by.
double PatientReportPainter::scaledImageHeight(const QImage& image, double width, double fallback)
{
    if (image.isNull() || image.width() <= 0)
        return fallback;
    return double(image.height()) * width / double(image.width());
}

// Computes one image rectangle per entry of `media`, in the same order, and the legend rectangles
// beside them. Of `area`, just the top is used. Unless `enlarged` is set, the height does not
// depend on that top, which is why layoutReport can measure a block at 0 and place it elsewhere
// later. A caption rectangle is null, or absent at the end of the list, for an image without a
// legend.
ReportBlockGeometry PatientReportPainter::computeBlockGeometry(int kind, const QRectF& area,
                                                               const QList<ReportMediaEntry>& media, bool enlarged)
{
    ReportBlockGeometry g;
    const double top = area.top();
    const double l = top + ImageAreaOffset;
    const qsizetype n = media.size();
    auto lowest = [&]() {
        double bottom = l;
        for (const QRectF& r : g.imageRects)
            bottom = std::max(bottom, r.bottom());
        for (const QRectF& r : g.captionRects) {
            if (!r.isNull())
                bottom = std::max(bottom, r.bottom());
        }
        return bottom;
    };
    auto captionBelow = [](const QRectF& r) {
        return QRectF(r.left(), r.bottom() + CaptionGap, r.width(), CaptionHeight);
    };
    if (n == 0) {
        g.height = ImageAreaOffset;
        return g;
    }

    if (enlarged && n == 1) {
        const ReportMediaEntry& m = media.first();
        const bool meibo = m.kind == MeibographyImage;
        // Room left down to 660, less the legend for meibography. With the block at 156 the images
        // start at 200, leaving 460, or 405 with a legend.
        const double avail = std::max(0.0, BlockBottomLimit - l - (meibo ? CaptionGap + CaptionHeight : 0.0));
        QSizeF size;
        if (!m.image.isNull() && m.image.width() > 0 && m.image.height() > 0) {
            // The tighter of the two limits wins, so the aspect ratio holds. For 1600x1200 and 460
            // available, the width decides: 465/1600 gives 465x348.75. Small images are scaled up
            // the same way.
            const double s = std::min(avail / m.image.height(), 465.0 / m.image.width());
            size = QSizeF(m.image.width() * s, m.image.height() * s);
        } else {
            size = meibo ? QSizeF(267, std::min(avail, 157.0)) : QSizeF(255, std::min(avail, 340.0));
        }
        const QRectF rect((PageWidth - size.width()) / 2, l, size.width(), size.height());
        g.imageRects.append(rect);
        g.captionRects.append(meibo ? captionBelow(rect) : QRectF());
        g.height = lowest() - top;
        return g;
    }

    if (kind == 1 && n == 1) {
        // 164.14 centres a width of 267 in the content column. The height of 256 is 44 + 157 + 8 +
        // 47: offset, image, gap and legend.
        g.imageRects.append(QRectF(164.14, l, 267, 157));
        g.captionRects.append(QRectF(164.14, l + 165, 267, CaptionHeight));
        g.height = 256;
        return g;
    }

    if (kind == 1) {
        const bool anyLower = std::any_of(media.cbegin(), media.cend(), [](const auto& m) { return m.eyelid == Lower; });
        const bool anyOther = std::any_of(media.cbegin(), media.cend(), [](const auto& m) { return m.eyelid != Lower; });
        const bool twoRows = n > 2 || (anyLower && anyOther);
        // The second row starts 242 lower: image 157, gap 8, legend 47 and 30 that leave room for
        // the next labels. When there are at most two images and all are of the lower eyelid, `j`
        // equals `l`, so the lower slots coincide with the upper ones and no empty row is left
        // above.
        const double j = twoRows ? l + 242 : (anyOther ? l + 242 : l);
        const QPointF slotPos[4] = {{28, l}, {310, l}, {28, j}, {310, j}};
        bool taken[4] = {false, false, false, false};
        // Compares positions rather than slot indices, because slots 0 and 2, or 1 and 3, can be
        // the same place when there is one row.
        auto placeTaken = [&](int slot) {
            for (int i = 0; i < 4; ++i) {
                if (taken[i] && samePlace(slotPos[i], slotPos[slot]))
                    return true;
            }
            return false;
        };
        for (const ReportMediaEntry& m : media) {
            // Upper right is 0, upper left 1, lower right 2, lower left 3. An unknown eye goes to
            // the right-eye column and an unspecified eyelid to the upper row.
            int slot = (m.eyelid == Lower ? 2 : 0) + (m.eye == Left ? 1 : 0);
            // A second image for the same eye and eyelid moves to the first free place. Two lower
            // right images alone: the first takes slot 2, the second finds 2 and the coinciding 0
            // occupied and gets 1.
            if (placeTaken(slot)) {
                for (int i = 0; i < 4; ++i) {
                    if (!placeTaken(i)) {
                        slot = i;
                        break;
                    }
                }
            }
            taken[slot] = true;
            g.imageRects.append(QRectF(slotPos[slot], QSizeF(267, 157)));
        }
        // Images of one row receive an identical legend rectangle spanning the row, for example 28
        // to 577 when both columns are filled. paintExamBlock relies on the equal positions to
        // draw it once.
        for (const QRectF& r : g.imageRects) {
            double left = r.left();
            double right = r.right();
            for (const QRectF& o : g.imageRects) {
                if (std::abs(o.top() - r.top()) < 0.5) {
                    left = std::min(left, o.left());
                    right = std::max(right, o.right());
                }
            }
            g.captionRects.append(QRectF(left, r.bottom() + CaptionGap, right - left, CaptionHeight));
        }
        g.height = twoRows ? 498 : 256;
        return g;
    }

    if (n == 1) {
        const ReportMediaEntry& m = media.first();
        // The left edges 170.14 and 65.14 centre widths of 255 and 465 in the content column.
        const QRectF rect = isPortraitOrNull(m.image)
                                ? QRectF(170.14, l, 255, 340)
                                : QRectF(65.14, l, 465, scaledImageHeight(m.image, 465, 340));
        g.imageRects.append(rect);
        // Meibography can occur here in kind 0, for instance as the fifth image of a mixed exam,
        // and still needs its legend.
        g.captionRects.append(m.kind == MeibographyImage ? captionBelow(rect) : QRectF());
        g.height = lowest() - top;
        return g;
    }

    if (n == 2) {
        const bool p0 = isPortraitOrNull(media[0].image);
        const bool p1 = isPortraitOrNull(media[1].image);
        QRectF r0;
        QRectF r1;
        if (p0 && p1) {
            r0 = QRectF(28, l, 255, 340);
            r1 = QRectF(311, l, 255, 340);
        } else if (p0 != p1) {
            const QRectF portrait(28, l, 255, 344);
            const ReportMediaEntry& landscape = p0 ? media[1] : media[0];
            const QRectF wide(308, l, 266, scaledImageHeight(landscape.image, 266, 344));
            // The portrait image sits on the left whatever the order of `media`. The rectangles
            // are swapped back here because placeBlock pairs them with the images by index.
            r0 = p0 ? portrait : wide;
            r1 = p0 ? wide : portrait;
        } else {
            r0 = QRectF(28, l, 255, scaledImageHeight(media[0].image, 255, 340));
            r1 = QRectF(311, l, 255, scaledImageHeight(media[1].image, 255, 340));
        }
        g.imageRects = {r0, r1};
        const double bottom = std::max(r0.bottom(), r1.bottom());
        if (media[0].kind == MeibographyImage || media[1].kind == MeibographyImage) {
            const double left = std::min(r0.left(), r1.left());
            const double right = std::max(r0.right(), r1.right());
            const QRectF caption(left, bottom + CaptionGap, right - left, CaptionHeight);
            // Both images share one legend rectangle below the taller of them; an image of another
            // kind gets a null one.
            for (const ReportMediaEntry& m : media)
                g.captionRects.append(m.kind == MeibographyImage ? caption : QRectF());
            g.height = bottom + CaptionGap + CaptionHeight - top;
        } else {
            g.height = bottom - top;
        }
        return g;
    }

    // Three or four images of a mixed or non-meibography exam go in rows of two. Row height
    // follows the tallest image, so the rows can differ.
    double rowTop = l;
    double bottom = l;
    for (qsizetype start = 0; start < n; start += 2) {
        const qsizetype count = std::min<qsizetype>(2, n - start);
        double rowHeight = 0;
        bool rowMeibo = false;
        for (qsizetype i = start; i < start + count; ++i) {
            const QImage& image = media[i].image;
            rowHeight = std::max(rowHeight, isPortraitOrNull(image) ? 210.0 : scaledImageHeight(image, 255, 210));
            rowMeibo = rowMeibo || media[i].kind == MeibographyImage;
        }
        for (qsizetype i = start; i < start + count; ++i) {
            const QImage& image = media[i].image;
            const double h = isPortraitOrNull(image) ? 210.0 : scaledImageHeight(image, 255, 210);
            g.imageRects.append(QRectF(i == start ? 28 : 311, rowTop, 255, h));
        }
        double rowTotal = rowHeight;
        if (rowMeibo) {
            const QRectF caption(28, rowTop + rowHeight + CaptionGap, count == 2 ? 538 : 255, CaptionHeight);
            for (qsizetype i = start; i < start + count; ++i) {
                // Rows without meibography append no captions. If the first row had none, two null
                // rectangles are filled in before index 2, so that captions stay aligned with the
                // images.
                while (g.captionRects.size() < i)
                    g.captionRects.append(QRectF());
                g.captionRects.append(media[i].kind == MeibographyImage ? caption : QRectF());
            }
            rowTotal += CaptionGap + CaptionHeight;
        }
        bottom = rowTop + rowTotal;
        // The 35 between rows leaves room for the labels, which are drawn 20 above their images.
        // It is not part of `bottom`, so the last row adds no space to the block height.
        rowTop = bottom + 35;
    }
    g.height = bottom - top;
    return g;
}

// Joins the geometry with the entry's images by index and resolves the label texts, so that
// painting needs no further layout decisions. `blockRect` takes its height from the geometry and
// not from `area`.
ReportPlacedBlock PatientReportPainter::placeBlock(const ReportExamEntry& entry, int kind, const QRectF& area,
                                                   bool continuation, bool enlarged)
{
    ReportPlacedBlock block;
    block.kind = kind;
    block.entry = entry;
    block.isContinuation = continuation;
    block.headerRect = QRectF(ContentLeft, area.top(), ContentWidth, 26);
    const ReportBlockGeometry g = computeBlockGeometry(kind, area, entry.media, enlarged);
    block.blockRect = QRectF(ContentLeft, area.top(), ContentWidth, g.height);
    for (qsizetype i = 0; i < entry.media.size(); ++i) {
        ReportPlacedImage placed;
        placed.media = entry.media[i];
        placed.imageRect = g.imageRects.value(i);
        // The caption list may be shorter than the image list; a null rectangle means no legend.
        placed.captionRect = i < g.captionRects.size() ? g.captionRects[i] : QRectF();
        placed.eyeText = eyeTextFor(placed.media.eye);
        placed.eyelidText = eyelidTextFor(placed.media.eyelid);
        placed.tbutText = tbutTextFor(placed.media);
        placed.gradeText = gradeTextFor(placed.media);
        block.images.append(placed);
    }
    return block;
}

// Height of the whole text wrapped at the content width, including the default margin of
// QTextDocument. layoutReport uses it to decide whether the description fits below the last block;
// the cutting itself is done by splitDescription.
double PatientReportPainter::descriptionHeight(const QString& text)
{
    QTextDocument document;
    document.setDefaultFont(descriptionFont());
    document.setTextWidth(ContentWidth);
    document.setPlainText(text);
    return document.size().height();
}

// Works in a fixed order: distribute the blocks at normal size, enlarge images that ended up alone
// on a page, place the description below what is then there, and finally number the total. The
// enlargement moves the bottom of the last block, so the description has to come after it.
ReportPageLayout PatientReportPainter::layoutReport(const PatientReportData& data)
{
    ReportPageLayout layout;
    layout.pageSize = QSizeF(PageWidth, PageHeight);
    const double extra = headerExtraHeight(data.hospitalInfo);
    // The first page also carries the title strip and the patient line, hence 156 against 108 on
    // later pages.
    const double firstTop = 156 + extra;
    const double nextTop = 108 + extra;

    ReportPage open;
    open.number = 1;
    open.isFirstPage = true;
    double y = firstTop;
    for (const ReportExamBlock& block : splitExamBlocks(data)) {
        const double h = computeBlockGeometry(block.kind, QRectF(0, 0, ContentWidth, 0), block.entry.media, false).height;
        // A block that is first on its page stays there even if it is too tall, as a new page
        // would give it no more help and leave an empty one behind. With no extra header height, a
        // 256-high block ends at 412 and the next starts at 424; it would end at 680, past 660, so
        // it opens page 2.
        if (!open.blocks.isEmpty() && y + h > BlockBottomLimit) {
            layout.pages.append(open);
            open = ReportPage();
            open.number = int(layout.pages.size()) + 1;
            y = nextTop;
        }
        open.blocks.append(placeBlock(block.entry, block.kind, QRectF(ContentLeft, y, ContentWidth, h),
                                      block.isContinuation, false));
        y += h + BlockGap;
    }
    // A report without images still gets one page for the header and the description.
    if (!open.blocks.isEmpty() || layout.pages.isEmpty())
        layout.pages.append(open);

    for (ReportPage& page : layout.pages) {
        // Whether an image is alone is known only once all blocks are distributed. Enlarging keeps
        // it within the same 660 limit that ended the page.
        if (page.blocks.size() == 1 && page.blocks.first().images.size() == 1) {
            const ReportPlacedBlock& only = page.blocks.first();
            page.blocks.first() = placeBlock(only.entry, only.kind, only.blockRect, only.isContinuation, true);
        }
    }

    const QString text = descriptionText(data);
    const ReportPage& last = layout.pages.last();
    // Has to be read before pages are appended below, since an append can invalidate the reference
    // `last`.
    const double f = last.blocks.isEmpty() ? (last.isFirstPage ? 156.0 : 108.0) + extra
                                           : last.blocks.last().blockRect.bottom() + BlockGap;
    const double d = descriptionHeight(text);
    const double boxBottom = DescriptionLimit - DescriptionBoxBottomGap;
    double top = f;
    // If the whole description does not fit under the last block, it starts on a new page rather
    // than being split there. With the block ending at 660, `f` is 672, so a height of up to 46
    // still stays.
    bool ownPage = d + DescriptionOverhead + f > DescriptionLimit;
    if (ownPage)
        top = nextTop;
    // A text longer than its box continues on further pages of its own.
    const QStringList parts = splitDescription(text, boxBottom - (top + DescriptionOverhead),
                                               boxBottom - (nextTop + DescriptionOverhead));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The first part joins the last exam page unless it needs its own; each later part adds a
        // page.
        if (i > 0 || ownPage) {
            ReportPage page;
            page.number = int(layout.pages.size()) + 1;
            layout.pages.append(page);
        }
        layout.pages.last().descriptionText = parts[i];
        layout.pages.last().descriptionTop = (i == 0) ? top : nextTop;
    }
    // The total is final only after the description pages are added. paintFooter compares it with
    // the page number to find the last page.
    for (ReportPage& page : layout.pages)
        page.pageCount = int(layout.pages.size());
    return layout;
}
