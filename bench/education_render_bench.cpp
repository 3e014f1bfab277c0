// A page turn in a patient education presentation shows a page rendered
// ahead; a cold turn waits for its render. Prints the render time of a deck
// page at 1920 x 1080 and of a photo page with two 12-megapixel photos,
// each cold (first render on the thread) and as the median of warm runs,
// through the viewer's own render step.
//
//     education_render_bench [runs]

#include "modules/education/EducationViewerWidget.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Writes an 11-page PDF into memory. All positions derive from the viewport's width and height, so
// the drawing does not depend on the writer's resolution.
QByteArray makeDeck()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // 960 x 540 points has the 16:9 shape of the 1920 x 1080 render size. Portrait takes the size
    // as given; Landscape would swap width and height.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(960, 540), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (int page = 0; page < 11; ++page) {
        // The painter starts on the first page already, so a newPage before page 0 would leave a
        // blank page in front.
        if (page > 0)
            writer.newPage();
        // Something like a real slide: a gradient, shapes and text.
        const QRect full = painter.viewport();
        QLinearGradient gradient(full.topLeft(), full.bottomRight());
        gradient.setColorAt(0, QColor::fromHsv(page * 30 % 360, 80, 250));
        gradient.setColorAt(1, Qt::white);
        painter.fillRect(full, gradient);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(full.height() / 12);
        painter.setFont(font);
        // Baselines run from 1/6 of the height in steps of 1/10, so the eighth line sits at about
        // 0.87 and stays on the page.
        for (int line = 0; line < 8; ++line)
            painter.drawText(full.width() / 10, full.height() / 6 + line * full.height() / 10,
                             QStringLiteral("Dry eye care, step %1: keep the lids clean and warm").arg(line + 1));
        painter.setBrush(QColor(36, 125, 177));
        painter.drawEllipse(full.width() * 3 / 4, full.height() / 2, full.width() / 6, full.width() / 6);
    }
    return bytes;
}

// Saves a 4000 x 3000 JPEG and hands the path back for direct use. The gradient fill covers the
// whole image, whose memory starts uninitialised; the 400 scattered squares add hard edges to
// decode.
QString writePhoto(const QString& path, const QColor& colour)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient gradient(2000, 1500, 2000);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 97) % 4000, (i * 53) % 3000, 40, 40, QColor::fromHsv(i % 360, 200, 200));
    // Ends the painting before the image is encoded.
    painter.end();
    image.save(path, "JPEG", 90);
    return path;
}

// Sorts a copy; the default nine values give the fifth, an even count the upper middle one.
double medianMs(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Times the first call of render apart from the rest, so whatever that call sets up counts as
// cold. The order of the measure calls in main therefore matters: only the deck page's cold figure
// is the first render on this thread. The callable must return something with isNull().
template <typename F>
void measure(const char* label, int runs, F render)
{
    QElapsedTimer timer;
    timer.start();
    // Only this first result is checked for a failed render; the warm loop records times alone.
    const bool coldOk = !render().isNull();
    const double cold = timer.nsecsElapsed() / 1e6;
    QList<double> warm;
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        render();
        warm << timer.nsecsElapsed() / 1e6;
    }
    std::printf("%-44s cold %7.1f ms   warm median %7.1f ms%s\n", label, cold, medianMs(warm),
                coldOk ? "" : "   (render failed)");
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Zero, a negative number or text that is no number all end up as one warm run, so the warm
    // list is never empty.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
    QTemporaryDir dir;

    EducationPageRenderJob deckPage;
    deckPage.content = makeDeck();
    deckPage.page = EducationPageRef{2, -1};
    deckPage.renderSize = QSize(1920, 1080);
    measure("deck page at 1920 x 1080", runs, [&] { return EducationViewerWidget::renderPage(deckPage); });

    // Copies the deck job, so the content and render size carry over and only the differing fields
    // are set.
    EducationPageRenderJob cover = deckPage;
    cover.page = EducationPageRef{0, -1};
    cover.composeCover = true;
    cover.patientName = QStringLiteral("Ann Lee");
    cover.examDate = QStringLiteral("2026-03-01");
    measure("cover page at 1920 x 1080", runs, [&] { return EducationViewerWidget::renderPage(cover); });

    EducationPageRenderJob photoPage = deckPage;
    // The reverse of the deck refs: here the first number is -1 and the second counts.
    photoPage.page = EducationPageRef{-1, 0};
    photoPage.captions = educationPhotoPageCaptions();
    for (const auto& [side, colour] : {std::pair{QStringLiteral("RightEye"), QColor(Qt::red)},
                                       std::pair{QStringLiteral("LeftEye"), QColor(Qt::green)}}) {
        // The side's name serves as media id, eye side, item id and file name, which keeps the two
        // photos distinct. The job refers to the JPEGs by path, so dir has to live until the last
        // measure is done.
        EducationPhoto photo;
        photo.mediaId = side;
        photo.eyeSide = side;
        photo.mediaItem.itemId = side;
        photo.mediaItem.localPath = writePhoto(dir.filePath(side + QStringLiteral(".jpg")), colour);
        photoPage.group.photos << photo;
    }
    photoPage.group.kind = EducationPhotoPageGroup::General;
    measure("photo page, two 12 MP photos, 1920 x 1080", runs,
            [&] { return EducationViewerWidget::renderPage(photoPage); });
    return 0;
}
