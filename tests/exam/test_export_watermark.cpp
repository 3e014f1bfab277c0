// The export watermark drawn on real images: where each mark lands, how its
// size follows the image, and what is left out.

#include "modules/exam/ExportWatermark.h"

#include "support/TestMain.h"

#include <QImage>
#include <QTest>

namespace {

QImage blackImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled. Black makes every drawn pixel stand
    // out for inkRect().
    image.fill(Qt::black);
    return image;
}

// The bounding box of every pixel that is not black inside `area`.
QRect inkRect(const QImage& image, const QRect& area)
{
    // Starts as a null rectangle; uniting that with a pixel gives the pixel's own box. An area
    // without ink therefore returns an empty rectangle.
    QRect ink;
    // Clipped to the image, so callers may pass an area that reaches past its edge.
    const QRect bounded = area.intersected(image.rect());
    // QRect's bottom() and right() name the last row and column inside, hence `<=`.
    for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
        for (int x = bounded.left(); x <= bounded.right(); ++x) {
            // Faint pixels on smoothed glyph edges count too, so the box can be slightly larger
            // than the solid letter.
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    return ink;
}

QRect inkRect(const QImage& image)
{
    return inkRect(image, image.rect());
}

bool isYellowish(QRgb pixel)
{
    // Pure yellow (255, 255, 0) passes; white fails on blue, and an edge pixel blended half with
    // black (128, 128, 0) fails on red.
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 60;
}

bool hasYellow(const QImage& image, const QRect& area)
{
    const QRect bounded = area.intersected(image.rect());
    for (int y = bounded.top(); y <= bounded.bottom(); ++y)
        for (int x = bounded.left(); x <= bounded.right(); ++x)
            if (isYellowish(image.pixel(x, y)))
                return true;
    return false;
}

// The marks of a stored side code and eyelid code in the installed language
// (none in these tests: the source texts), stamped on a copy.
QImage stamp(const QImage& image, const QString& oculus, const QString& eyelid, const QString& hospitalName)
{
    // An empty text leaves out its mark, so a test can draw one mark alone.
    return renderExportWatermark(image, exportWatermarkMarks(oculus, eyelid, hospitalName));
}

}  // namespace

class TestExportWatermark : public QObject
{
    Q_OBJECT
private slots:
    void metrics_data();
    void metrics();
    void rightEyeTopLeftWithNameBelow_data();
    void rightEyeTopLeftWithNameBelow();
    void leftEyeTopRightNameTopLeft_data();
    void leftEyeTopRightNameTopLeft();
    void otherEyeCodeDrawsNoLabel();
    void eyelidBottomRight();
    void sizesFollowTheImageHeight_data();
    void sizesFollowTheImageHeight();
    void marginsFollowTheImageWidth_data();
    void marginsFollowTheImageWidth();
    void tooWideTextIsNotDrawn_data();
    void tooWideTextIsNotDrawn();
    void emptyTextsChangeNoPixel();
    void nullImageStaysNull();
    void greyImageGetsAYellowMark();
};

void TestExportWatermark::metrics_data()
{
    // The rows fit a margin of width / 50 held between 5 and 20, and point sizes that grow with
    // the height: 32 and 28 at 1440, half of that at 720. The sizes stay within 8 to 32 and 6 to
    // 28.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("small");
    QTest::newRow("1440 high, 100 wide") << QSize(100, 1440) << 5 << 32 << 28;
    QTest::newRow("180 high, 3000 wide") << QSize(3000, 180) << 20 << 8 << 6;
    QTest::newRow("720 high, 500 wide") << QSize(500, 720) << 10 << 16 << 14;
    QTest::newRow("tiny") << QSize(10, 10) << 5 << 8 << 6;
    QTest::newRow("huge") << QSize(8000, 6000) << 20 << 32 << 28;
    // At 404 high the scaled sizes are about 8.98 and 7.86 and must come out as 8 and 7: fractions
    // are cut, not rounded.
    QTest::newRow("just under the bounds") << QSize(1049, 404) << 20 << 8 << 7;
}

void TestExportWatermark::metrics()
{
    QFETCH(QSize, size);
    QFETCH(int, margin);
    QFETCH(int, large);
    QFETCH(int, small);
    const ExportWatermarkMetrics metrics = exportWatermarkMetrics(size);
    QCOMPARE(metrics.margin, margin);
    QCOMPARE(metrics.largePointSize, large);
    QCOMPARE(metrics.smallPointSize, small);
}

void TestExportWatermark::rightEyeTopLeftWithNameBelow_data()
{
    QTest::addColumn<QString>("oculus");
    // Four spellings of the same side; each must give the same pixels as "OD".
    QTest::newRow("OD") << QStringLiteral("OD");
    QTest::newRow("od") << QStringLiteral("od");
    QTest::newRow("r") << QStringLiteral("r");
    QTest::newRow("R") << QStringLiteral("R");
}

void TestExportWatermark::rightEyeTopLeftWithNameBelow()
{
    QFETCH(QString, oculus);
    const QImage source = blackImage(800, 720);
    const QImage label = stamp(source, oculus, QString(), QString());
    QCOMPARE(label, stamp(source, QStringLiteral("OD"), QString(), QString()));
    const QRect labelInk = inkRect(label);
    QVERIFY(!labelInk.isEmpty());
    // 400 is the middle of the 800 pixel wide image, so the label lies wholly in the left half.
    QVERIFY(labelInk.right() < 400);
    QVERIFY(labelInk.bottom() < 100);
    QVERIFY(hasYellow(label, labelInk));

    const QImage both = stamp(source, oculus, QString(), QStringLiteral("Lakeside Clinic"));
    const QImage nameOnly = stamp(source, QString(), QString(), QStringLiteral("Lakeside Clinic"));
    // The name sits right under the label: below its ink, at the left.
    const QRect nameInk = inkRect(both, QRect(0, labelInk.bottom() + 1, 800, 200));
    QVERIFY(!nameInk.isEmpty());
    QVERIFY(nameInk.left() < 40);
    QVERIFY(nameInk.top() > labelInk.bottom());
    // Allows for line spacing, but not for an empty line between label and name.
    QVERIFY(nameInk.top() - labelInk.bottom() < 30);
    // Without a label the name moves up to the top margin.
    QVERIFY(inkRect(nameOnly).top() < labelInk.bottom());
    // The source must be unchanged after several stamps, since they all start from it.
    QVERIFY(source == blackImage(800, 720));
}

void TestExportWatermark::leftEyeTopRightNameTopLeft_data()
{
    QTest::addColumn<QString>("oculus");
    QTest::newRow("OS") << QStringLiteral("OS");
    QTest::newRow("os") << QStringLiteral("os");
    QTest::newRow("l") << QStringLiteral("l");
    QTest::newRow("L") << QStringLiteral("L");
}

void TestExportWatermark::leftEyeTopRightNameTopLeft()
{
    QFETCH(QString, oculus);
    const QImage source = blackImage(800, 720);
    const QImage label = stamp(source, oculus, QString(), QString());
    QCOMPARE(label, stamp(source, QStringLiteral("OS"), QString(), QString()));
    const QRect labelInk = inkRect(label);
    QVERIFY(labelInk.left() > 400);
    // An 800 wide image has a margin of 16; two pixels of slack are left for the glyph edge.
    QVERIFY(labelInk.right() < 800 - 16 + 2);
    QVERIFY(labelInk.bottom() < 100);

    const QImage both = stamp(source, oculus, QString(), QStringLiteral("Lakeside Clinic"));
    // Searches the left half only, because the label's ink in the right half would stretch the
    // box.
    const QRect nameInk = inkRect(both, QRect(0, 0, 400, 720));
    QVERIFY(nameInk.left() < 40);
    // Same band as the label: the name is at the top, not pushed down.
    QVERIFY(nameInk.top() < labelInk.bottom());
    // The label on the right must not move the name by a single pixel.
    QCOMPARE(nameInk, inkRect(stamp(source, QString(), QString(), QStringLiteral("Lakeside Clinic"))));
}

void TestExportWatermark::otherEyeCodeDrawsNoLabel()
{
    const QImage source = blackImage(800, 720);
    // "OU" is a code for neither side, so the image comes back unchanged. Below, such a code must
    // not shift the name either.
    QCOMPARE(stamp(source, QStringLiteral("OU"), QString(), QString()), source);
    const QImage name = stamp(source, QStringLiteral("x"), QString(), QStringLiteral("Clinic"));
    QCOMPARE(name, stamp(source, QString(), QString(), QStringLiteral("Clinic")));
}

void TestExportWatermark::eyelidBottomRight()
{
    const QImage source = blackImage(800, 720);
    const QImage marked = stamp(source, QString(), QStringLiteral("U"), QString());
    const QRect ink = inkRect(marked);
    QVERIFY(!ink.isEmpty());
    QVERIFY(ink.left() > 700);
    QVERIFY(ink.top() > 620);
    // Baseline at H - m (m = 16): the letter ends just above it.
    QVERIFY(ink.bottom() <= 720 - 16);
    // Together with the check above, the last ink row lies between 701 and 704. This works because
    // "U" has no part below the baseline.
    QVERIFY(ink.bottom() >= 720 - 16 - 3);
    QVERIFY(ink.right() <= 800 - 16);
}

void TestExportWatermark::sizesFollowTheImageHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("ratio");  // large / small point size
    QTest::newRow("1440 high: 32 and 28") << 1440 << 32.0 / 28.0;
    QTest::newRow("180 high: 8 and 6") << 180 << 8.0 / 6.0;
}

void TestExportWatermark::sizesFollowTheImageHeight()
{
    QFETCH(int, height);
    QFETCH(double, ratio);
    // The same letters as label ("OS", top right) and as name (top left):
    // their heights differ by the ratio of the two sizes.
    const QImage source = blackImage(1200, height);
    const QImage marked = stamp(source, QStringLiteral("OS"), QString(), QStringLiteral("OS"));
    // Label and name are measured apart, one in each half of the 1200 pixels.
    const QRect label = inkRect(marked, QRect(600, 0, 600, height / 2));
    const QRect name = inkRect(marked, QRect(0, 0, 600, height / 2));
    QVERIFY(!label.isEmpty() && !name.isEmpty());
    const double measured = double(label.height()) / double(name.height());
    // Ink heights are whole pixels, so the measured ratio can only come near the ratio of the
    // point sizes.
    QVERIFY2(qAbs(measured - ratio) < 0.2, qPrintable(QStringLiteral("%1 vs %2").arg(measured).arg(ratio)));
    // A larger image gets larger marks.
    const QImage larger = stamp(blackImage(1200, height * 2), QStringLiteral("OS"), {}, {});
    // Equal heights are allowed, because the size stops growing at its upper bound: 1440 and 2880
    // high both give 32.
    QVERIFY(inkRect(larger).height() >= label.height());
}

void TestExportWatermark::marginsFollowTheImageWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    QTest::newRow("100 wide: 5 px") << 100 << 5;
    QTest::newRow("3000 wide: 20 px") << 3000 << 20;
}

void TestExportWatermark::marginsFollowTheImageWidth()
{
    QFETCH(int, width);
    QFETCH(int, margin);
    const QImage source = blackImage(width, 360);
    const QRect right = inkRect(stamp(source, QStringLiteral("OD"), QString(), QString()));
    const QRect left = inkRect(stamp(source, QStringLiteral("OS"), QString(), QString()));
    // The pen starts at the margin; the glyph's own side bearing is small.
    QVERIFY2(right.left() >= margin && right.left() <= margin + 3, qPrintable(QString::number(right.left())));
    // Columns count from 0, so the last one is width - 1. At 100 wide with a margin of 5 the ink
    // has to end between columns 90 and 94.
    QVERIFY2(left.right() <= width - 1 - margin && left.right() >= width - 1 - margin - 4,
             qPrintable(QString::number(left.right())));
}

void TestExportWatermark::tooWideTextIsNotDrawn_data()
{
    QTest::addColumn<QString>("eyelid");
    QTest::addColumn<QString>("hospital");
    const QString longText = QStringLiteral("A very long hospital name that cannot fit");
    QTest::newRow("hospital name") << QString() << longText;
    // The long text stands in for the eyelid code. Unlike an unknown eye code, an unknown eyelid
    // text is drawn as it is when there is room.
    QTest::newRow("eyelid") << longText << QString();
}

void TestExportWatermark::tooWideTextIsNotDrawn()
{
    QFETCH(QString, eyelid);
    QFETCH(QString, hospital);
    const QImage source = blackImage(120, 400);
    // Text that does not fit is left out entirely, neither cut off nor shrunk.
    QCOMPARE(stamp(source, QString(), eyelid, hospital), source);
    // The same text on a wide image is drawn whole.
    QVERIFY(stamp(blackImage(1600, 400), QString(), eyelid, hospital) != blackImage(1600, 400));
}

void TestExportWatermark::emptyTextsChangeNoPixel()
{
    // A pattern instead of one colour, so a change anywhere would show. The remainders keep each
    // channel within 0 to 255 on an image 321 pixels wide.
    QImage source(321, 123, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QCOMPARE(stamp(source, QString(), QString(), QString()), source);
}

void TestExportWatermark::nullImageStaysNull()
{
    // All three marks are asked for, so a null image has to be handled even when there is
    // something to draw.
    QVERIFY(stamp(QImage(), QStringLiteral("OD"), QStringLiteral("U"), QStringLiteral("C")).isNull());
}

void TestExportWatermark::greyImageGetsAYellowMark()
{
    // An 8-bit grey image cannot hold yellow, so the result must come back in a colour format.
    QImage grey(400, 400, QImage::Format_Grayscale8);
    grey.fill(0);
    const QImage marked = stamp(grey, QStringLiteral("OD"), QString(), QString());
    QVERIFY(hasYellow(marked, QRect(0, 0, 200, 100)));
}

TESSARA_TEST_MAIN(TestExportWatermark)
#include "test_export_watermark.moc"
