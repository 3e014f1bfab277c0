// The cover page and continue bar, the viewer over real decks written with
// QPdfWriter (pages rendered on the education pool), and the catalog
// dialog, all offscreen.

#include "modules/education/EducationCatalogDialog.h"
#include "modules/education/EducationContinueBar.h"
#include "modules/education/EducationCoverPage.h"
#include "modules/education/EducationPresentation.h"
#include "modules/education/EducationSelection.h"
#include "modules/education/EducationViewerWidget.h"

#include "support/OffscreenScreens.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"

#include "EducationPhotoFixtures.h"

#include <QBuffer>
#include <QDate>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

using namespace tessara::test;

namespace {

// Returns the box around all pixels whose red, green and blue each differ from the colour by at
// most the tolerance, or an empty rectangle if there are none. With 40, red accepts (215, 40, 40)
// but not (214, 0, 0). It is a bounding box, so one stray pixel far away enlarges it and gaps
// inside do not show.
QRect areaOf(const QImage& image, const QColor& colour, int tolerance = 40)
{
    QRect box;
    // RGB32 stores each pixel as one QRgb, which is what makes the cast of the scan line below
    // valid.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = line[x];
            if (qAbs(qRed(p) - colour.red()) <= tolerance && qAbs(qGreen(p) - colour.green()) <= tolerance
                && qAbs(qBlue(p) - colour.blue()) <= tolerance)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

// The extent of the pixels that differ from white.
QRect inkOf(const QImage& image) { return areaOf(image, Qt::white, 0).isEmpty() ? QRect() : [&] {
        // Reached only if the image has at least one pure white pixel; an image without any gives
        // an empty rectangle, just like an all-white one. The comparison is exact, so the faint
        // edge pixels of smoothed text count as ink.
        QRect box;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                if (rgb.pixel(x, y) != qRgb(255, 255, 255))
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    }();
}

QImage solid(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Compares the four edges, not position and size, so with a slack of 1 the width may be off by 2.
// Since QRect::right() is left + width - 1, a box at 96 that is 160 wide has its right edge at
// 255.
bool near(const QRect& actual, const QRect& expected, int slack)
{
    return qAbs(actual.left() - expected.left()) <= slack && qAbs(actual.top() - expected.top()) <= slack
           && qAbs(actual.right() - expected.right()) <= slack && qAbs(actual.bottom() - expected.bottom()) <= slack;
}

// Formats a box for failure messages, so a failing check reports what was really drawn.
QString text(const QRect& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The key goes straight to the given widget and is handled before this returns, so no keyboard
// focus is needed and the page index can be checked on the next line.
void press(QWidget& widget, Qt::Key key) { QTest::keyClick(&widget, key); }

// Leaves everything but id and name empty, which is enough for the catalog dialog: covers are
// handed to it separately through setCover().
EducationMaterial material(const QString& id, const QString& name = QStringLiteral("Deck"))
{
    EducationMaterial m;
    m.materialId = id;
    m.name = name;
    return m;
}

// Compared exactly in most places. Its channels are 244, so a search for white with tolerance 8
// does not take it in: 255 - 244 = 11.
const QColor panelGrey(QStringLiteral("#F4F4F4"));

}  // namespace

// Pages are rendered on pool threads and their results come back through the event loop. Tests
// therefore wait with QTRY macros or a short qWait() before they look at images, while page
// indexes change at once.
class TestEducationViewer : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void coverOnAFullHdPage();
    void coverOnASquarePageIsStretched();
    void coverWithoutLogoStillFillsItsCorner();
    void longNamesShrinkThenElide();
    void coverLabelsFitInEveryLanguage_data();
    void coverLabelsFitInEveryLanguage();
    void emptyNameAndDate();
    void continueBarSitsCentredAboveTheBottom();

    void renderSize_data();
    void renderSize();
    void pagesThroughADeckWithPhotoPages();
    void demoDeckCarriesTwoTickedStillsOnItsPhotoPage();
    void samePagesKeptOnlyForTheSameContent();
    void resultsAfterCancelAreDropped();
    void nullNeighbourFails();
    void escapeClosesAVideoAndArrowsDoNothing();
    void resizeRerendersOnceItSettles();
    void quickTurnsCacheOnlyTheNeighbours();

    void dialogSizeOnTheScreen();
    void catalogShowsAndScrollsWholeCards_data();
    void catalogShowsAndScrollsWholeCards();
    void coversAreFittedIntoTheCard_data();
    void coversAreFittedIntoTheCard();
    void emptyCatalogSaysSo();
    void cardClickedBeforeItsCoverAccepts();
    void arrowsDisableAtTheEnds();
};

// Runs after each test and lets the shared pool finish, so renders left over from one test cannot
// hold up or disturb the next one.
void TestEducationViewer::cleanup()
{
    QVERIFY(educationThreadPool()->waitForDone(10000));
}

// The layout is defined on a page of 960 x 540 units, so each unit is 2 pixels here. The logo's
// box of 80 x 80 units at (48, 30) becomes 160 x 160 at (96, 60), although the logo given is 300 x
// 200.
void TestEducationViewer::coverOnAFullHdPage()
{
    const QImage page = EducationCoverPage::compose(solid(QSize(1920, 1080), Qt::black), solid(QSize(300, 200), Qt::red),
                                                    QStringLiteral("Ann Lee"), QStringLiteral("2026-03-01"));
    QCOMPARE(page.size(), QSize(1920, 1080));
    QVERIFY2(near(areaOf(page, Qt::red), QRect(96, 60, 160, 160), 1), qPrintable(text(areaOf(page, Qt::red))));
    QVERIFY2(near(areaOf(page, Qt::white, 8), QRect(80, 860, 734, 176), 2), qPrintable(text(areaOf(page, Qt::white, 8))));
    // The grey panel behind the logo: (0, 0, 280, 115) design units.
    QCOMPARE(page.pixelColor(5, 5), panelGrey);
    // The panel ends at 2 x 280 = 560 across and 2 x 115 = 230 down: this point is just inside
    // that corner and the next one just outside it.
    QCOMPARE(page.pixelColor(555, 225), panelGrey);
    QCOMPARE(page.pixelColor(565, 235), QColor(Qt::black));
}

void TestEducationViewer::coverOnASquarePageIsStretched()
{
    const QImage page = EducationCoverPage::compose(solid(QSize(1000, 1000), Qt::black), solid(QSize(100, 100), Qt::red),
                                                    QStringLiteral("Ann"), QString());
    const QRect circle = areaOf(page, Qt::red);
    // 80 design units are 83 pixels across and 148 down.
    QVERIFY2(qAbs(circle.width() - 83) <= 2 && qAbs(circle.height() - 148) <= 2, qPrintable(text(circle)));
    // Each axis has its own scale, 1000 / 960 and 1000 / 540, so the corner at (48, 30) units
    // lands at (50, 56).
    QVERIFY2(near(circle, QRect(50, 56, 83, 148), 2), qPrintable(text(circle)));
}

void TestEducationViewer::coverWithoutLogoStillFillsItsCorner()
{
    const QImage page = EducationCoverPage::compose(solid(QSize(960, 540), Qt::red), QImage(), QStringLiteral("Ann"),
                                                    QString());
    // At 960 x 540 one unit is one pixel, so the panel's numbers can be used directly.
    QCOMPARE(areaOf(page.copy(0, 0, 280, 115), panelGrey, 0), QRect(0, 0, 280, 115));
    // The box found above would also be full size if the panel had holes, so this makes sure that
    // none of the red page shows through.
    QVERIFY(areaOf(page.copy(0, 0, 280, 115), Qt::red, 60).isEmpty());
    // Without a page image there is nothing to draw on, and the result is a null image rather than
    // a blank cover.
    QVERIFY(EducationCoverPage::compose(QImage(), QImage(), QString(), QString()).isNull());
}

void TestEducationViewer::longNamesShrinkThenElide()
{
    // Draws on white into a box from x = 10 to 220, with sizes from 16 down to 12 pixels, and
    // returns the extent of the ink.
    const auto drawn = [](const QString& name) {
        QImage image(400, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        EducationCoverPage::drawFittedText(painter, QRectF(10, 8, 210, 24), name, 16, 12, false, Qt::black);
        // The painter has to let go of the image before its pixels are read.
        painter.end();
        return inkOf(image);
    };
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    QString name = QStringLiteral("Maximilian");
    // Grows the name to just over 230 pixels at size 16, too wide for the 210 of the box. At size
    // 12 it needs about three quarters of that, roughly 175, so shrinking alone makes it fit.
    while (QFontMetricsF(font).horizontalAdvance(name) <= 230)
        name += QLatin1Char('a');
    // Too wide at 16 px, fits at a smaller size: shrunk, not elided.
    const QRect shrunk = drawn(name);
    QVERIFY2(shrunk.right() <= 220 && shrunk.width() > 170, qPrintable(text(shrunk)));
    // Four times the name is some 700 pixels wide even at size 12, so it has to be cut. The lower
    // bound on the width makes sure that the box is still mostly filled.
    const QRect elided = drawn(name.repeated(4));
    QVERIFY2(elided.right() <= 220 && elided.width() > 150, qPrintable(text(elided)));
}

void TestEducationViewer::coverLabelsFitInEveryLanguage_data()
{
    addLocaleRows();
}

// The cover's two labels sit in boxes 105 units wide: in every language
// each is drawn whole at the smallest size the box shrinks it to (10 px
// bold), never cut off with an ellipsis.
void TestEducationViewer::coverLabelsFitInEveryLanguage()
{
    QFETCH(QString, locale);
    TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Bold);
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    // These must match the source texts in the EducationCoverPage context, because translate()
    // looks them up by context and text.
    for (const char* source : {"Patient name", "Examination date"}) {
        const QString label = QCoreApplication::translate("EducationCoverPage", source);
        QVERIFY(!label.isEmpty());
        // translate() returns the source text when it finds no translation, so outside en_US an
        // unchanged label means that the language lacks it.
        QVERIFY2(locale == QLatin1String("en_US") || label != QLatin1String(source), qPrintable(label));
        QVERIFY2(metrics.horizontalAdvance(label) <= 105,
                 qPrintable(QStringLiteral("%1: %2 px").arg(label).arg(metrics.horizontalAdvance(label))));
    }
}

void TestEducationViewer::emptyNameAndDate()
{
    const QImage base = solid(QSize(960, 540), Qt::black);
    // An empty name is drawn as an em dash (U+2014), so both calls must give the same image. An
    // empty date is left blank instead, as the checks below show.
    QCOMPARE(EducationCoverPage::compose(base, QImage(), QString(), QString()),
             EducationCoverPage::compose(base, QImage(), QString(QChar(0x2014)), QString()));
    // The line lies inside the cover's white box, so without a date the cut-out has to be pure
    // white.
    const QRect dateLine(60, 477, 325, 24);
    const QImage noDate = EducationCoverPage::compose(base, QImage(), QStringLiteral("Ann"), QString());
    const QImage withDate = EducationCoverPage::compose(base, QImage(), QStringLiteral("Ann"), QStringLiteral("2026-03-01"));
    QVERIFY(inkOf(noDate.copy(dateLine)).isEmpty());
    QVERIFY(!inkOf(withDate.copy(dateLine)).isEmpty());
    // The name's line of the same image does contain ink, so the blank date line is not just the
    // result of nothing being drawn.
    QVERIFY(!inkOf(noDate.copy(QRect(60, 442, 325, 24))).isEmpty());
}

void TestEducationViewer::continueBarSitsCentredAboveTheBottom()
{
    QWidget parent;
    parent.resize(800, 600);
    auto* bar = new EducationContinueBar(&parent);
    QVERIFY(bar->isHidden());
    parent.show();
    bar->show();
    // show() has already placed the bar. It is centred, (800 - 360) / 2 = 220, with its top 64
    // pixels above the parent's lower edge: 600 - 64 = 536.
    QCOMPARE(bar->pos(), QPoint(220, 536));
    parent.resize(1000, 700);
    // Works the position out again from the parent's present size: (1000 - 360) / 2 = 320 and 700
    // - 64 = 636.
    bar->reposition();
    QCOMPARE(bar->pos(), QPoint(320, 636));
    QSignalSpy cancelled(bar, &EducationContinueBar::cancelled);
    QSignalSpy continued(bar, &EducationContinueBar::continued);
    // The buttons are looked up by object name, so renaming them in the bar breaks this test.
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("btnContinue")), Qt::LeftButton);
    QCOMPARE(continued.size(), 1);
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    QCOMPARE(cancelled.size(), 1);
}

// The contents are multiplied by the ratio, then the width is rounded up to a multiple of 256 and
// the height to a multiple of 144. For 1400 x 800 at 2 that is 2800 x 1600, rounded to 11 x 256 =
// 2816 and 12 x 144 = 1728. The coarse steps let small changes of size keep the same render size.
void TestEducationViewer::renderSize_data()
{
    QTest::addColumn<QSize>("contents");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("size");
    // An empty size gives the minimum of 1920 x 1080. That minimum is not a multiple of the steps,
    // and contents of exactly this size, as in the 1280 x 720 row, are not rounded up from it.
    QTest::newRow("empty") << QSize() << 1.0 << QSize(1920, 1080);
    QTest::newRow("1400 x 800 at 2") << QSize(1400, 800) << 2.0 << QSize(2816, 1728);
    QTest::newRow("1930 x 1090 at 1") << QSize(1930, 1090) << 1.0 << QSize(2048, 1152);
    QTest::newRow("1280 x 720 at 1.5") << QSize(1280, 720) << 1.5 << QSize(1920, 1080);
    QTest::newRow("1600 x 900 at 2") << QSize(1600, 900) << 2.0 << QSize(3328, 1872);
    QTest::newRow("small at 0.5") << QSize(400, 300) << 0.5 << QSize(1920, 1080);
    // The largest size is 3840 x 2160, which is 15 steps each way; the row below reaches it by
    // rounding and this one by the cap.
    QTest::newRow("huge") << QSize(5000, 3000) << 1.0 << QSize(3840, 2160);
    QTest::newRow("just under the cap") << QSize(3800, 2150) << 1.0 << QSize(3840, 2160);
}

void TestEducationViewer::renderSize()
{
    QFETCH(QSize, contents);
    QFETCH(double, ratio);
    QFETCH(QSize, size);
    QCOMPARE(EducationViewerWidget::computeRenderSize(contents, ratio), size);
}

// The deck has 11 pages, of which 5, 6 and 7 are templates for photo pages. The two photo groups
// take the place of those three, which leaves 11 - 3 + 2 = 10 pages to show.
void TestEducationViewer::pagesThroughADeckWithPhotoPages()
{
    EducationPreparedDocument document;
    document.content = makeDeck(11);
    document.pageCount = 11;
    document.includePhotos = true;
    document.patientName = QStringLiteral("Ann Lee");
    document.examDate = QStringLiteral("2026-03-01");
    // One colour for each group, so the image shown tells which group was drawn and whether the
    // order is right.
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green)}) {
        EducationPhotoPageGroup group;
        EducationPhoto p;
        p.mediaId = colour.name();
        p.eyeSide = QStringLiteral("RightEye");
        p.image = solid(QSize(400, 400), colour);
        group.photos << p;
        document.photoPages << group;
    }
    EducationViewerWidget viewer;
    viewer.resize(960, 540);
    viewer.show();
    QSignalSpy changed(&viewer, &EducationViewerWidget::pageChanged);
    QSignalSpy failed(&viewer, &EducationViewerWidget::failed);
    viewer.showDocument(document);
    const EducationPageSequence sequence = viewer.pageSequence();
    QCOMPARE(sequence.size(), 10);
    // The template page expected at each place, with -1 for a photo page.
    const QList<int> templatePages{0, 1, 2, 3, 4, -1, -1, 8, 9, 10};
    auto* photoWidget = viewer.findChild<EducationPhotoPageWidget*>(QStringLiteral("educationPhotoPage"));
    QVERIFY(photoWidget);
    for (int i = 0; i < 10; ++i) {
        if (i > 0)
            press(viewer, Qt::Key_Right);
        QCOMPARE(viewer.currentPageIndex(), i);
        QCOMPARE(sequence.at(i).templatePage, templatePages.at(i));
        // A page that is not ready is announced with a null image first and with the real one once
        // it is rendered, so the wait is for the latest signal to carry an image.
        QTRY_VERIFY(!changed.isEmpty() && !changed.last().at(0).value<QImage>().isNull());
        const QImage shown = changed.last().at(0).value<QImage>();
        const bool photoPage = templatePages.at(i) < 0;
        QCOMPARE(photoWidget->isVisible(), photoPage);
        // The cover's grey corner only on the first page.
        const QColor corner = shown.pixelColor(shown.width() / 20, shown.height() / 20);
        // One twentieth across and down is the point (48, 27) in units of 960 x 540, which lies in
        // the logo's panel of 280 x 115.
        QCOMPARE(corner == panelGrey, i == 0);
        if (photoPage)
            QVERIFY(!areaOf(shown, i == 5 ? Qt::red : Qt::green, 30).isEmpty());
        // Never more than the page and its neighbours.
        for (const int cached : viewer.cachedPages())
            QVERIFY(qAbs(cached - i) <= 1);
    }
    QCOMPARE(failed.size(), 0);
    // Right on the last page shows it again.
    const qsizetype before = changed.size();
    press(viewer, Qt::Key_Right);
    QCOMPARE(viewer.currentPageIndex(), 9);
    // Checked without waiting: the last page is already cached, so its image is sent again while
    // the key is being handled.
    QVERIFY(changed.size() > before);
    QVERIFY(!changed.last().at(0).value<QImage>().isNull());
}

// The miniature clinic's dry-eye deck, made by its generator, opened as the
// program opens it with two ticked stills: the photos land on the deck's
// own photo page, clear of its text, and every content page is shown as it
// is.
void TestEducationViewer::demoDeckCarriesTwoTickedStillsOnItsPhotoPage()
{
    QTemporaryDir folder;
    QProcess script;
    // Merges error output into standard output, so the failure message below contains what the
    // script printed in either.
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("python3"), {QStringLiteral(TESSARA_SOURCE_DIR "/scripts/make-demo-cloud.py"),
                                             folder.path(), QStringLiteral("https://127.0.0.1:4443"),
                                             QStringLiteral(TESSARA_SOURCE_DIR), tessara::test::binDir()});
    QVERIFY(script.waitForFinished(60000));
    QVERIFY2(script.exitCode() == 0, script.readAll().constData());
    QFile deckFile(folder.filePath(QStringLiteral("files/dry-eye-deck.pdf")));
    QVERIFY(deckFile.open(QIODevice::ReadOnly));
    const QByteArray deck = deckFile.readAll();

    const QString right = folder.filePath(QStringLiteral("still-right.jpg"));
    const QString left = folder.filePath(QStringLiteral("still-left.jpg"));
    // Plain red and plain green, so that areaOf() can find each still again on the rendered page.
    QVERIFY(writeJpeg(right, QSize(640, 480), Qt::red));
    QVERIFY(writeJpeg(left, QSize(640, 480), Qt::green));
    EducationSelection selection;
    selection.photos << photoItem(QStringLiteral("s1"), right, QStringLiteral("OD"))
                     << photoItem(QStringLiteral("s2"), left, QStringLiteral("OS"));
    selection.examinationDate = QDate(2026, 3, 2);
    EducationPresentation presentation;
    QSignalSpy ready(&presentation, &EducationPresentation::ready);
    QSignalSpy refused(&presentation, &EducationPresentation::failed);
    presentation.prepare(deck, true, selection, QStringLiteral("Ann Lee"), QString());
    // Waits for either signal, so a refusal ends the wait at once and is reported by the next
    // check instead of running into the timeout.
    QTRY_COMPARE_WITH_TIMEOUT(ready.size() + refused.size(), 1, 20000);
    QCOMPARE(refused.size(), 0);
    const auto document = ready.first().first().value<EducationPreparedDocument>();
    QCOMPARE(document.pageCount, 11);

    // The title of each page the viewer shows: the page itself, or for a
    // photo page the template page behind its photos.
    QPdfDocument pdf;
    QBuffer buffer;
    buffer.setData(deck);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    pdf.load(&buffer);
    QCOMPARE(pdf.pageCount(), 11);
    EducationViewerWidget viewer;
    viewer.resize(960, 540);
    viewer.show();
    QSignalSpy changed(&viewer, &EducationViewerWidget::pageChanged);
    viewer.showDocument(document);
    const EducationPageSequence sequence = viewer.pageSequence();
    QStringList titles;
    QList<int> photoPages;
    for (int i = 0; i < sequence.size(); ++i) {
        // A photo page has no template page of its own in the sequence; the page behind it depends
        // on the kind of its group.
        const EducationPageRef page = sequence.at(i);
        const int shown = page.isPhotoPage() ? photoPageTemplateIndex(document.photoPages.at(page.photoPage).kind)
                                             : page.templatePage;
        // The first line of a page's text serves as its title.
        titles << pdf.getAllText(shown).text().split(QRegularExpression(QStringLiteral("[\\r\\n]"))).first();
        if (page.isPhotoPage())
            photoPages << i;
    }
    // Nine titles from eleven pages: the single photo page replaces three templates. "Your photos"
    // is the title of the template drawn behind the stills.
    QCOMPARE(titles, (QStringList{"Dry Eye Report", "What is dry eye?", "Meibomian glands", "Tear break-up time",
                                  "Eyelid grading", "Your photos", "Care at home", "Blinking",
                                  "Follow-up and questions"}));
    QCOMPARE(photoPages, QList<int>{5});
    QCOMPARE(document.photoPages.size(), 1);
    QCOMPARE(document.photoPages.first().photos.size(), 2);

    // The cover's text lies outside the two grey boxes that the program
    // draws over the first page (the logo's, and the patient's name and
    // date), so its title stays readable.
    const QRectF cover = pdf.getAllText(0).boundingRectangle();
    QVERIFY(!cover.isEmpty());
    // The second box is the cover's white one, (40, 430, 367, 88), with about two units of margin.
    // The text is checked as one rectangle around all of it, so lines on both sides of a box would
    // fail even if none touched it.
    for (const QRectF box : {QRectF(0, 0, 280, 115), QRectF(38, 428, 372, 92)})
        QVERIFY2(!cover.intersects(box), qPrintable(QStringLiteral("cover text at %1,%2 %3 x %4")
                                                        .arg(cover.x()).arg(cover.y()).arg(cover.width())
                                                        .arg(cover.height())));

    // The photo page's text lies outside the two photo boxes with their
    // captions (page units, 960 x 540), and both photos are drawn.
    const QRectF text = pdf.getAllText(photoPageTemplateIndex(document.photoPages.first().kind)).boundingRectangle();
    QVERIFY(!text.isEmpty());
    for (const QRectF box : {QRectF(47, 64, 400, 429), QRectF(512, 64, 400, 429)})
        QVERIFY2(!text.intersects(box), qPrintable(QStringLiteral("text at %1,%2 %3 x %4")
                                                       .arg(text.x()).arg(text.y()).arg(text.width()).arg(text.height())));
    // Both colours have to appear on page 5 and on none of the pages before it, so the stills do
    // not spill onto content pages.
    for (int i = 0; i <= 5; ++i) {
        if (i > 0)
            press(viewer, Qt::Key_Right);
        QTRY_VERIFY(!changed.isEmpty() && !changed.last().at(0).value<QImage>().isNull());
        const QImage shown = changed.last().at(0).value<QImage>();
        const bool photos = i == 5;
        QCOMPARE(!areaOf(shown, Qt::red, 30).isEmpty(), photos);
        QCOMPARE(!areaOf(shown, Qt::green, 30).isEmpty(), photos);
        // Without this, the wait for the next page could be met by the image of the page before.
        changed.clear();
    }
}

// Showing a document with the same content again keeps the current page, while different content
// starts at the first page.
void TestEducationViewer::samePagesKeptOnlyForTheSameContent()
{
    EducationPreparedDocument document;
    document.content = makeDeck(6);
    document.pageCount = 6;
    EducationViewerWidget viewer;
    viewer.resize(480, 270);
    viewer.show();
    viewer.showDocument(document);
    // Down and Up turn pages as Right and Left do. The index moves with the key, so there is no
    // need to wait for the renders.
    press(viewer, Qt::Key_Down);
    press(viewer, Qt::Key_Down);
    press(viewer, Qt::Key_Down);
    QCOMPARE(viewer.currentPageIndex(), 3);
    viewer.showDocument(document);
    QCOMPARE(viewer.currentPageIndex(), 3);
    press(viewer, Qt::Key_Up);
    QCOMPARE(viewer.currentPageIndex(), 2);
    // Same page count but slightly wider pages, so the bytes differ: the viewer has to compare the
    // content, not the number of pages.
    document.content = makeDeck(6, QByteArrayLiteral("960.000000"), QSizeF(961, 540));
    viewer.showDocument(document);
    QCOMPARE(viewer.currentPageIndex(), 0);
    press(viewer, Qt::Key_Right);
    // Images replace the deck, and the viewer goes back from page 1 to the first one.
    viewer.showImages({solid(QSize(40, 30), Qt::blue), solid(QSize(40, 30), Qt::red)});
    QCOMPARE(viewer.currentPageIndex(), 0);
}

void TestEducationViewer::resultsAfterCancelAreDropped()
{
    EducationViewerWidget viewer;
    viewer.show();
    QSignalSpy failed(&viewer, &EducationViewerWidget::failed);
    QSignalSpy changed(&viewer, &EducationViewerWidget::pageChanged);
    {
        // Renders of undecodable content queued, then superseded.
        PoolGate gate;
        // The gate has to occupy the pool before showDocument() queues its renders; otherwise they
        // could finish before they are superseded and the test would prove nothing.
        QVERIFY(gate.waitUntilHeld());
        EducationPreparedDocument broken;
        broken.content = QByteArray("%PDF-1.4 broken");
        broken.pageCount = 3;
        viewer.showDocument(broken);
        // Supersedes the document while its renders are still queued. Their failures then belong
        // to a document that is no longer shown and must not be reported.
        viewer.showPreparing();
        gate.open();
    }
    // Gives the late results time to come back through the event loop, where they should be
    // dropped.
    QTest::qWait(50);
    QCOMPARE(failed.size(), 0);
    QVERIFY(changed.last().at(0).value<QImage>().isNull());

    // And good results too.
    {
        PoolGate gate;
        QVERIFY(gate.waitUntilHeld());
        EducationPreparedDocument deck;
        deck.content = makeDeck(3);
        deck.pageCount = 3;
        viewer.showDocument(deck);
        // Drops the signals that showDocument() sent, so the loop below sees just what came from
        // clear() and later.
        changed.clear();
        viewer.clear();
        gate.open();
    }
    QTest::qWait(50);
    for (const QList<QVariant>& args : std::as_const(changed))
        QVERIFY(args.at(0).value<QImage>().isNull());
    QCOMPARE(failed.size(), 0);
}

void TestEducationViewer::nullNeighbourFails()
{
    EducationViewerWidget viewer;
    viewer.show();
    QSignalSpy failed(&viewer, &EducationViewerWidget::failed);
    QSignalSpy changed(&viewer, &EducationViewerWidget::pageChanged);
    // The current page is taken at once; the null neighbour is rendered.
    viewer.showImages({QImage(), solid(QSize(40, 30), Qt::blue)});
    // A null image as the current page is passed on as it is and cached, without counting as a
    // failure.
    QVERIFY(changed.last().at(0).value<QImage>().isNull());
    QTRY_COMPARE(viewer.cachedPages(), QList<int>({0, 1}));
    QCOMPARE(failed.size(), 0);

    // Now the null image is the neighbour of the first page, so it goes through the renderer,
    // which reports it. The viewer gives up the whole set and goes back to its busy state with no
    // image, even though the current page was good.
    viewer.showImages({solid(QSize(40, 30), Qt::blue), QImage(), solid(QSize(40, 30), Qt::red)});
    QTRY_COMPARE(failed.size(), 1);
    // The exact text that users see, so a change of wording in the viewer has to be made here too.
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("Unable to display the selected content. Please open Patient Education again."));
    QVERIFY(viewer.isBusy());
    QVERIFY(changed.last().at(0).value<QImage>().isNull());
}

void TestEducationViewer::escapeClosesAVideoAndArrowsDoNothing()
{
    EducationViewerWidget viewer;
    viewer.show();
    // Two pages come first, so that an arrow key would have a page to turn to if the video did not
    // block it.
    viewer.showImages({solid(QSize(40, 30), Qt::blue), solid(QSize(40, 30), Qt::red)});
    QSignalSpy closed(&viewer, &EducationViewerWidget::closed);
    QSignalSpy changed(&viewer, &EducationViewerWidget::pageChanged);
    // The viewer owns the buffer, so it lives as long as the playback needs it. The zero bytes are
    // not a playable clip; only the state and the keys are tested.
    auto* device = new QBuffer(&viewer);
    device->setData(QByteArray(1024, '\0'));
    QVERIFY(device->open(QIODevice::ReadOnly));
    viewer.showVideo(device, QStringLiteral("clip.mp4"));
    QVERIFY(viewer.isShowingVideo());
    // Switching to the video sends one null image, which clears the page shown before, and the
    // arrow keys below must not add to it.
    QCOMPARE(changed.size(), 1);
    QVERIFY(changed.at(0).at(0).value<QImage>().isNull());
    press(viewer, Qt::Key_Right);
    press(viewer, Qt::Key_Down);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(closed.size(), 0);
    press(viewer, Qt::Key_Escape);
    QCOMPARE(closed.size(), 1);
}

void TestEducationViewer::resizeRerendersOnceItSettles()
{
    EducationPreparedDocument document;
    document.content = makeDeck(3);
    document.pageCount = 3;
    EducationViewerWidget viewer;
    viewer.resize(960, 540);
    viewer.show();
    QSignalSpy changed(&viewer, &EducationViewerWidget::pageChanged);
    viewer.showDocument(document);
    QTRY_VERIFY(!changed.last().at(0).value<QImage>().isNull());
    // 960 x 540 is below the minimum render size, so the image is larger than the widget.
    QCOMPARE(changed.last().at(0).value<QImage>().size(), QSize(1920, 1080));
    changed.clear();
    viewer.resize(2000, 1125);
    // The second size follows before the first has settled and is the one that counts: 2100 x 1181
    // rounds up to 9 x 256 = 2304 and 9 x 144 = 1296, whereas 2000 x 1125 would have given 2048 x
    // 1152.
    viewer.resize(2100, 1181);
    // Nothing before the size has settled for 120 ms; the page stays shown.
    QTest::qWait(60);
    QCOMPARE(viewer.currentRenderSize(), QSize(1920, 1080));
    QVERIFY(changed.isEmpty());
    QTRY_COMPARE(viewer.currentRenderSize(), QSize(2304, 1296));
    QTRY_VERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).value<QImage>().size(), QSize(2304, 1296));
    // No null image may come in between, or the page would go blank while it is being rendered
    // again.
    for (const QList<QVariant>& args : std::as_const(changed))
        QVERIFY(!args.at(0).value<QImage>().isNull());
}

void TestEducationViewer::quickTurnsCacheOnlyTheNeighbours()
{
    EducationPreparedDocument document;
    document.content = makeDeck(8);
    document.pageCount = 8;
    EducationViewerWidget viewer;
    viewer.resize(480, 270);
    viewer.show();
    QSignalSpy changed(&viewer, &EducationViewerWidget::pageChanged);
    viewer.showDocument(document);
    // Three turns with no wait between them, so renders for pages already passed may still be
    // queued or running.
    press(viewer, Qt::Key_Right);
    press(viewer, Qt::Key_Right);
    press(viewer, Qt::Key_Right);
    QCOMPARE(viewer.currentPageIndex(), 3);
    QTRY_COMPARE(viewer.cachedPages(), QList<int>({2, 3, 4}));
    // Lets the pool run dry and then the event loop deliver, so late results for passed pages
    // would have arrived by now. They must not be in the cache.
    QVERIFY(educationThreadPool()->waitForDone(5000));
    QTest::qWait(20);
    QCOMPARE(viewer.cachedPages(), QList<int>({2, 3, 4}));
    // Only page 3's image is shown after the last turn.
    QVERIFY(!changed.last().at(0).value<QImage>().isNull());
}

void TestEducationViewer::dialogSizeOnTheScreen()
{
    // The size below is right for this screen alone, so a wrong screen setup is reported first.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 600));
    EducationCatalogDialog dialog({material(QStringLiteral("a"))});
    QCOMPARE(dialog.size(), QSize(736, 300));
    // Equal minimum and maximum sizes mean that the dialog cannot be resized, so the number of
    // cards that fit stays the same.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
}

void TestEducationViewer::catalogShowsAndScrollsWholeCards_data()
{
    // Four cards need 4 x 188 + 3 x 12 = 788 pixels, more than the dialog's 736, so the rows with
    // four and seven have to scroll.
    QTest::addColumn<int>("materials");
    QTest::newRow("two") << 2;
    QTest::newRow("four") << 4;
    QTest::newRow("seven") << 7;
}

// Every card is either wholly in the strip or wholly out of it, before and
// after each arrow click, and the arrows reach every card.
void TestEducationViewer::catalogShowsAndScrollsWholeCards()
{
    QFETCH(int, materials);
    QList<EducationMaterial> list;
    for (int i = 0; i < materials; ++i)
        list << material(QStringLiteral("m%1").arg(i));
    EducationCatalogDialog dialog(list);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("cardScroll"));
    auto* next = dialog.findChild<QPushButton*>(QStringLiteral("btnNext"));
    auto* prev = dialog.findChild<QPushButton*>(QStringLiteral("btnPrev"));
    QVERIFY(scroll && next && prev);
    // Collects the cards that were wholly visible at some point; by the last click of the right
    // arrow it has to hold all of them.
    QSet<QString> seen;
    // Returns an empty string if no card is cut, otherwise a message about the first one that is.
    // It returns text because QVERIFY2 cannot be used in a lambda with a return value.
    auto check = [&]() {
        QCoreApplication::processEvents();
        const QRect viewport = scroll->viewport()->rect();
        for (int i = 0; i < materials; ++i) {
            QToolButton* card = dialog.card(QStringLiteral("m%1").arg(i));
            // The card's place relative to the visible part of the strip, so it changes with the
            // scroll position. Height counts as well: a card cut off at the bottom fails too.
            const QRect shown(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
            const bool inside = viewport.contains(shown);
            const bool outside = !viewport.intersects(shown);
            if (!inside && !outside)
                return QStringLiteral("card %1 cut: %2..%3 in 0..%4")
                    .arg(i).arg(shown.left()).arg(shown.right()).arg(viewport.right());
            if (inside)
                seen << card->objectName() + QString::number(i);
        }
        return QString();
    };
    QString cut = check();
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
    // Each click has to bring at least one new card, so the count limits the loop should the arrow
    // never be disabled.
    for (int click = 0; click < materials && next->isEnabled(); ++click) {
        next->click();
        cut = check();
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    QCOMPARE(seen.size(), materials);
    while (prev->isEnabled()) {
        prev->click();
        cut = check();
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    QCOMPARE(scroll->horizontalScrollBar()->value(), 0);
}

void TestEducationViewer::coversAreFittedIntoTheCard_data()
{
    QTest::addColumn<QSize>("cover");
    QTest::addColumn<QSize>("shown");
    // Covers keep their proportions within 188 x 106: 400 x 100 is limited by its width, 100 x 188
    // / 400 = 47, and 100 x 400 by its height, 100 x 106 / 400 = 26.5, which becomes 26.
    QTest::newRow("wide") << QSize(400, 100) << QSize(188, 47);
    QTest::newRow("tall") << QSize(100, 400) << QSize(26, 106);
}

void TestEducationViewer::coversAreFittedIntoTheCard()
{
    QFETCH(QSize, cover);
    QFETCH(QSize, shown);
    EducationCatalogDialog dialog({material(QStringLiteral("a")), material(QStringLiteral("b"))});
    QToolButton* card = dialog.card(QStringLiteral("a"));
    QVERIFY(card);
    // A card shows this text until its cover is set or reported as unavailable.
    QCOMPARE(card->text(), QStringLiteral("Loading..."));
    dialog.setCover(QStringLiteral("a"), solid(cover, Qt::red));
    QCOMPARE(card->iconSize(), shown);
    QVERIFY(card->text().isEmpty());
    QVERIFY(!card->icon().isNull());
    dialog.setCoverUnavailable(QStringLiteral("b"));
    QCOMPARE(dialog.card(QStringLiteral("b"))->text(), QStringLiteral("File temporarily unavailable"));
    // An id without a card has to be ignored; the test passes if this simply returns.
    dialog.setCover(QStringLiteral("unknown"), solid(cover, Qt::red));
}

void TestEducationViewer::emptyCatalogSaysSo()
{
    EducationCatalogDialog dialog({});
    QVERIFY(dialog.emptyListLabel());
    QCOMPARE(dialog.emptyListLabel()->text(), QStringLiteral("No education materials."));
    QVERIFY(dialog.findChildren<QToolButton*>().isEmpty());
}

void TestEducationViewer::cardClickedBeforeItsCoverAccepts()
{
    // The second material has no name, which leaves its tooltip empty but must not stop it from
    // being chosen.
    EducationCatalogDialog dialog({material(QStringLiteral("first")), material(QStringLiteral("second"), QString())});
    QSignalSpy selected(&dialog, &EducationCatalogDialog::materialSelected);
    // open() returns at once, where exec() would block until the dialog closes and leave no chance
    // to click.
    dialog.open();
    QCOMPARE(dialog.card(QStringLiteral("second"))->toolTip(), QString());
    QTest::mouseClick(dialog.card(QStringLiteral("second")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedMaterialId(), QStringLiteral("second"));
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("second"));
}

void TestEducationViewer::arrowsDisableAtTheEnds()
{
    QList<EducationMaterial> many;
    for (int i = 0; i < 9; ++i)
        many << material(QStringLiteral("m%1").arg(i));
    EducationCatalogDialog dialog(many);
    dialog.show();
    auto* prev = dialog.findChild<QPushButton*>(QStringLiteral("btnPrev"));
    auto* next = dialog.findChild<QPushButton*>(QStringLiteral("btnNext"));
    QScrollBar* bar = dialog.findChild<QScrollArea*>(QStringLiteral("cardScroll"))->horizontalScrollBar();
    // The scroll range stays at 0 until the cards have been laid out.
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_VERIFY(next->isEnabled());
    QVERIFY(!prev->isEnabled());
    int clicks = 0;
    // The limit of 20 ends the loop if the arrow never gets disabled; nine cards need fewer clicks
    // than that.
    while (next->isEnabled() && clicks < 20) {
        const int before = bar->value();
        QTest::mouseClick(next, Qt::LeftButton);
        // On by whole cards (188 wide, 12 apart).
        QVERIFY(bar->value() > before);
        // A card and its gap take 188 + 12 = 200 pixels, so each stop, the last included, is a
        // multiple of 200 and starts at a card's left edge.
        QCOMPARE(bar->value() % 200, 0);
        ++clicks;
    }
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(!next->isEnabled());
    QVERIFY(prev->isEnabled());

    // Few cards: both arrows shown and disabled.
    EducationCatalogDialog few({material(QStringLiteral("x"))});
    few.show();
    // Lets the layout settle, since the arrows are enabled or disabled according to the scroll
    // range.
    QTest::qWait(20);
    auto* fewPrev = few.findChild<QPushButton*>(QStringLiteral("btnPrev"));
    auto* fewNext = few.findChild<QPushButton*>(QStringLiteral("btnNext"));
    QVERIFY(fewPrev->isVisible() && fewNext->isVisible());
    QVERIFY(!fewPrev->isEnabled() && !fewNext->isEnabled());
}

// The offscreen platform with one 800 x 600 screen.
TESSARA_TEST_MAIN_ON_SCREENS(TestEducationViewer,
                             QJsonArray{tessara::test::offscreenScreen(QStringLiteral("screen-main"), 0, 800, 600)})
#include "test_education_viewer.moc"
