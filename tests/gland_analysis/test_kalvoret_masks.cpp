// Region cleaning, measures, scores and the painted outlines.

#include "support/TestMain.h"

#include "MaskAnalysis.h"

#include <QTest>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

using namespace kalvoret;

namespace {

cv::Mat blank(int width = 200, int height = 150)
{
    return cv::Mat::zeros(height, width, CV_8UC1);
}

cv::Mat withRect(cv::Mat m, cv::Rect r)
{
    m(r).setTo(255);
    return m;
}

} // namespace

class TestKalvoretMasks : public QObject {
    Q_OBJECT

private slots:
    void convexHull_data()
    {
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QList<QPoint>>("hull");
        QTest::newRow("square with inside and edge points")
            << QList<QPoint>{{0, 0}, {4, 0}, {2, 0}, {2, 2}, {4, 4}, {0, 4}, {1, 3}, {0, 2}}
            << QList<QPoint>{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        QTest::newRow("collinear points give the two ends")
            << QList<QPoint>{{3, 3}, {1, 1}, {2, 2}, {0, 0}} << QList<QPoint>{{0, 0}, {3, 3}};
        QTest::newRow("two points as they are") << QList<QPoint>{{5, 1}, {2, 7}} << QList<QPoint>{{5, 1}, {2, 7}};
        QTest::newRow("triangle") << QList<QPoint>{{0, 0}, {10, 0}, {5, 8}, {5, 3}}
                                  << QList<QPoint>{{0, 0}, {10, 0}, {5, 8}};
    }

    void convexHull()
    {
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<QPoint>, hull);
        std::vector<cv::Point> in;
        for (const QPoint& p : points)
            in.emplace_back(p.x(), p.y());
        QList<QPoint> out;
        for (const cv::Point& p : kalvoret::convexHull(in))
            out.append(QPoint(p.x, p.y));
        QCOMPARE(out, hull);
    }

    void hullsFillLargeComponentsOnly()
    {
        cv::Mat mask = blank();
        // An L of 20 + 20 pixels arms: its hull is the triangle between them.
        mask(cv::Rect(10, 10, 2, 20)).setTo(255);
        mask(cv::Rect(10, 28, 20, 2)).setTo(255);
        // A 5 x 5 blob (25 pixels) gets no hull; a 40-pixel line has one of
        // two points and is not filled either.
        mask(cv::Rect(100, 100, 5, 5)).setTo(255);
        mask(cv::Rect(120, 50, 40, 1)).setTo(255);

        const cv::Mat hulls = fillComponentHulls(mask);
        QCOMPARE(int(hulls.at<unsigned char>(25, 15)), 255); // inside the triangle
        QCOMPARE(int(hulls.at<unsigned char>(12, 27)), 0);   // beyond the diagonal
        QCOMPARE(cv::countNonZero(hulls(cv::Rect(90, 40, 110, 110))), 0);
    }

    void chamferDistanceSteps()
    {
        cv::Mat mask = blank(9, 9);
        mask.at<unsigned char>(4, 4) = 128;
        const cv::Mat d = chamferDistance(mask);
        QCOMPARE(d.at<float>(4, 4), 0.0f);
        QCOMPARE(d.at<float>(4, 5), 1.0f);
        QCOMPARE(d.at<float>(3, 3), 1.414f);
        QCOMPARE(d.at<float>(2, 3), 2.414f);
        QCOMPARE(d.at<float>(4, 7), 3.0f);
        // The outer columns are never visited.
        QCOMPARE(d.at<float>(4, 0), 1e10f);
        QCOMPARE(d.at<float>(4, 8), 1e10f);
        // Pixels below 128 are no target.
        mask.at<unsigned char>(4, 4) = 127;
        QCOMPARE(chamferDistance(mask).at<float>(4, 4), 1e10f);
    }

    // The cleaning step asks only which pixels lie closer than 25; its
    // whole-number form must answer exactly as the float transform does,
    // on sparse targets (many distances just either side of 25), on
    // targets of exactly 128 and 127, at the outer columns and on strips
    // too narrow to be visited.
    void chamferNearMatchesTheFloatTransform_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("targets");
        QTest::addColumn<bool>("straddles"); // distances just below and above 25 occur
        QTest::newRow("sparse 640 x 480") << 640 << 480 << 300 << true;
        QTest::newRow("sparse odd 333 x 271") << 333 << 271 << 60 << true;
        QTest::newRow("dense 200 x 150") << 200 << 150 << 3000 << false;
        QTest::newRow("one target 120 x 90") << 120 << 90 << 1 << true;
        QTest::newRow("narrow 3 x 200") << 3 << 200 << 4 << false;
        QTest::newRow("too narrow 2 x 50") << 2 << 50 << 3 << false;
        QTest::newRow("one row 300 x 1") << 300 << 1 << 5 << false;
    }

    void chamferNearMatchesTheFloatTransform()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, targets);
        QFETCH(bool, straddles);
        cv::Mat mask = blank(width, height);
        cv::RNG rng(0x6e72u + unsigned(width * 7 + targets));
        for (int i = 0; i < targets; ++i) {
            const int v = i % 3 == 0 ? 128 : i % 3 == 1 ? 127 : 255;
            mask.at<unsigned char>(rng.uniform(0, height), rng.uniform(0, width)) = static_cast<unsigned char>(v);
        }
        const cv::Mat reference = chamferDistance(mask);
        const cv::Mat expected = reference < 25;
        const cv::Mat got = chamferNear(mask);
        QCOMPARE(got.type(), CV_8UC1);
        QCOMPARE(got.size(), mask.size());
        QCOMPARE(cv::countNonZero(got != expected), 0);
        if (straddles) {
            // A real test of the limit: distances close to 25 on both sides.
            QVERIFY(cv::countNonZero((reference >= 24) & (reference < 25)) > 0);
            QVERIFY(cv::countNonZero((reference >= 25) & (reference < 26)) > 0);
        }
    }

    // The run-based components are OpenCV's 8-connected components: the
    // same number, the same sizes, each pixel in exactly one.
    void maskRunsAreTheConnectedComponents_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("sigma");
        QTest::newRow("ragged 1280 x 960") << 1280 << 960 << 1.2;
        QTest::newRow("coarse odd 517 x 389") << 517 << 389 << 4.0;
        QTest::newRow("salt 130 x 70") << 130 << 70 << 0.0;
        QTest::newRow("one column 1 x 50") << 1 << 50 << 0.0;
    }

    void maskRunsAreTheConnectedComponents()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, sigma);
        cv::Mat noise(height, width, CV_8UC1);
        cv::RNG rng(0x7275u + unsigned(width));
        rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
        if (sigma > 0)
            cv::GaussianBlur(noise, noise, cv::Size(0, 0), sigma);
        cv::Mat mask = noise > 128;
        mask.setTo(7, noise > 200); // any nonzero value is foreground

        const MaskRuns runs(mask);
        cv::Mat labels, stats, centroids;
        const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
        QVERIFY(count > 1);
        std::vector<int> expected;
        for (int label = 1; label < count; ++label)
            expected.push_back(stats.at<int>(label, cv::CC_STAT_AREA));
        std::vector<int> got = runs.area;
        QCOMPARE(int(got.size()), int(expected.size()));
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        QVERIFY(got == expected);

        // Every run lies on foreground, inside one OpenCV component, and
        // together the runs cover the foreground once.
        cv::Mat covered = cv::Mat::zeros(mask.size(), CV_8UC1);
        std::vector<int> labelOf(runs.area.size(), -1);
        for (const MaskRuns::Run& run : runs.runs) {
            for (int x = run.first; x <= run.last; ++x) {
                QVERIFY(mask.at<unsigned char>(run.y, x) != 0);
                covered.at<unsigned char>(run.y, x) += 1;
                const int label = labels.at<int>(run.y, x);
                int& seen = labelOf[std::size_t(run.component)];
                QVERIFY(seen < 0 || seen == label);
                seen = label;
            }
        }
        QCOMPARE(cv::countNonZero(covered != (mask != 0) / 255), 0);
    }

    // Of two largest shapes of the same size the first in reading order is
    // kept, as it always was.
    void cleaningKeepsTheFirstOfTwoEqualShapes()
    {
        cv::Mat mask = blank(300, 200);
        mask(cv::Rect(200, 20, 60, 40)).setTo(255);
        mask(cv::Rect(20, 120, 60, 40)).setTo(255);
        const cv::Mat cleaned = cleanRegionMask(mask);
        QVERIFY(cv::countNonZero(cleaned(cv::Rect(200, 20, 60, 40))) > 2000);
        QCOMPARE(cv::countNonZero(cleaned(cv::Rect(0, 100, 150, 100))), 0);
        // Made a little larger, the second one wins.
        mask(cv::Rect(20, 160, 60, 1)).setTo(255);
        const cv::Mat second = cleanRegionMask(mask);
        QCOMPARE(cv::countNonZero(second(cv::Rect(150, 0, 150, 100))), 0);
        QVERIFY(cv::countNonZero(second(cv::Rect(20, 120, 60, 40))) > 2000);
    }

    void cleaningClosesNearGapsKeepsTheLargestAndFillsHoles()
    {
        cv::Mat mask = blank(300, 200);
        // A ring with a hole and a 10-pixel notch cut into its lower edge.
        cv::rectangle(mask, cv::Rect(40, 40, 160, 120), cv::Scalar(255), cv::FILLED);
        cv::rectangle(mask, cv::Rect(80, 70, 60, 50), cv::Scalar(0), cv::FILLED);
        mask(cv::Rect(100, 150, 10, 10)).setTo(0);
        // A separate smaller blob.
        mask(cv::Rect(240, 20, 30, 30)).setTo(255);

        const cv::Mat clean = cleanRegionMask(mask);
        QCOMPARE(int(clean.at<unsigned char>(155, 105)), 255); // notch filled
        QCOMPARE(int(clean.at<unsigned char>(95, 110)), 255);  // hole filled
        QCOMPARE(int(clean.at<unsigned char>(35, 255)), 0);    // smaller blob gone
        QCOMPARE(int(clean.at<unsigned char>(100, 20)), 0);    // surround stays empty
        QCOMPARE(cv::countNonZero(clean == 255) + cv::countNonZero(clean == 0), 300 * 200);
    }

    void cleaningAnEmptyMaskGivesAnEmptyMask()
    {
        QCOMPARE(cv::countNonZero(cleanRegionMask(blank())), 0);
    }

    void regionShape_data()
    {
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<float>("m1");
        QTest::addColumn<float>("m2");
        QTest::addColumn<float>("m3");
        QTest::newRow("empty") << QList<QRect>{} << 0.0f << 0.0f << 0.0f;
        QTest::newRow("one pixel") << QList<QRect>{{50, 50, 1, 1}} << 0.0f << 0.0f << 0.0f;
        QTest::newRow("two pixels") << QList<QRect>{{50, 50, 2, 1}} << 0.0f << 0.0f << 0.0f;
        // Flat top: middle and both ends have the same height, nothing lies
        // above the chord.
        QTest::newRow("rectangle") << QList<QRect>{{20, 50, 100, 50}} << 1.0f << 1.0f << 1.0f;
        // A block of 11 x 30 on the middle of a 100 x 50 bar: ends 49 high,
        // middle 79; 69 outline points above the chord, mean height 4581/69.
        QTest::newRow("raised middle") << QList<QRect>{{0, 50, 100, 50}, {45, 20, 11, 30}} << 79.0f / (4581.0f / 69.0f)
                                       << 79.0f / 49.0f << 79.0f / 49.0f;
    }

    void regionShape()
    {
        QFETCH(QList<QRect>, rects);
        QFETCH(float, m1);
        QFETCH(float, m2);
        QFETCH(float, m3);
        cv::Mat mask = blank();
        for (const QRect& r : rects)
            mask(cv::Rect(r.x(), r.y(), r.width(), r.height())).setTo(255);
        const RegionShape s = measureRegionShape(mask);
        QVERIFY2(qAbs(s.m1 - m1) < 1e-4f, qPrintable(QString::number(s.m1)));
        QVERIFY2(qAbs(s.m2 - m2) < 1e-4f, qPrintable(QString::number(s.m2)));
        QVERIFY2(qAbs(s.m3 - m3) < 1e-4f, qPrintable(QString::number(s.m3)));
    }

    void glandBoundsAndCoverage()
    {
        const cv::Mat region = withRect(blank(), cv::Rect(20, 20, 100, 80)); // 100 x 80
        cv::Mat glands = blank();
        glands(cv::Rect(30, 30, 10, 50)).setTo(255);
        glands(cv::Rect(60, 30, 20, 30)).setTo(255);
        glands(cv::Rect(150, 10, 10, 40)).setTo(255); // outside: still counted

        const GlandBounds b = measureGlandBounds(region, glands);
        QCOMPARE(b.widthRatio, 40.0f / 100.0f);
        QCOMPARE(b.heightRatio, 40.0f / 80.0f);
        QCOMPARE(glandCoverage(region, glands), float(500 + 600 + 400) / 8000.0f);

        QCOMPARE(glandCoverage(blank(), glands), 0.0f);
        QCOMPARE(glandCoverage(region, region), 0.95f);
        const GlandBounds none = measureGlandBounds(region, blank());
        QCOMPARE(none.widthRatio, 0.0f);
        QCOMPARE(none.heightRatio, 0.0f);
        const GlandBounds noRegion = measureGlandBounds(blank(), glands);
        QCOMPARE(noRegion.widthRatio, 0.0f);
        QCOMPARE(noRegion.heightRatio, 0.0f);
    }

    // The bounds worked out on the model's 256 x 256 mask must be those of
    // the mask scaled to the picture: glands touching the edges, glands
    // meeting only at a corner (one component), glands inside a ring's hole
    // (not outer outlines), on pictures that scale each side by a whole,
    // a broken and no factor, and on ones that drop rows or columns.
    void glandBoundsFromTheModelMask_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1280 x 960") << 1280 << 960;
        QTest::newRow("512 x 300") << 512 << 300;
        QTest::newRow("257 x 1001") << 257 << 1001;
        QTest::newRow("256 x 256") << 256 << 256;
        QTest::newRow("200 x 150, rows dropped") << 200 << 150;
        QTest::newRow("1280 x 100, rows dropped") << 1280 << 100;
    }

    void glandBoundsFromTheModelMask()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        cv::Mat small = blank(256, 256);
        cv::RNG rng(0x9b0du);
        for (int i = 0; i < 120; ++i) {
            const cv::Point at(rng.uniform(-4, 256), rng.uniform(-4, 256));
            cv::rectangle(small, cv::Rect(at, cv::Size(rng.uniform(1, 9), rng.uniform(1, 12))), 255, cv::FILLED);
        }
        small(cv::Rect(100, 100, 2, 2)).setTo(0);
        small(cv::Rect(102, 102, 2, 2)).setTo(255); // corner to corner
        cv::rectangle(small, cv::Rect(150, 20, 60, 50), 0, cv::FILLED);
        cv::rectangle(small, cv::Rect(150, 20, 60, 50), 255, 2); // a ring
        small(cv::Rect(170, 35, 5, 5)).setTo(255);               // in its hole
        const cv::Mat region = withRect(blank(width, height), cv::Rect(width / 8, height / 8, width / 2, height / 3));

        cv::Mat gland;
        cv::resize(small, gland, cv::Size(width, height), 0, 0, cv::INTER_NEAREST);
        const GlandBounds expected = measureGlandBounds(region, gland);
        const GlandBounds got = measureGlandBounds(region, small, gland.size());
        QCOMPARE(got.widthRatio, expected.widthRatio);
        QCOMPARE(got.heightRatio, expected.heightRatio);
        QVERIFY(expected.widthRatio > 0.0f);
    }

    void scores_data()
    {
        QTest::addColumn<float>("m1");
        QTest::addColumn<float>("m2");
        QTest::addColumn<float>("m3");
        QTest::addColumn<float>("u");
        QTest::addColumn<float>("widthRatio");
        QTest::addColumn<float>("heightRatio");
        QTest::addColumn<float>("upper");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<float>("dropout");
        QTest::addColumn<float>("quality");
        QTest::newRow("worked values") << 1.2f << 1.5f << 1.4f << 0.2f << 0.5f << 0.4f << 81.77f << QByteArray("UPPER")
                                       << 36.67f << 60.68f;
        QTest::newRow("nothing found") << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f << 5.0f << QByteArray("LOWER")
                                       << 95.0f << 6.75f;
        // u = 0.3: no dropout left; u >= 0.25: no coverage penalty, so only
        // v' = (0 + 0.5 - 0.147 + 0.3) / 2 = 0.3265 counts.
        QTest::newRow("full coverage") << 1.0f << 1.0f << 1.0f << 0.3f << 0.5f << 0.0f << 37.62f
                                       << QByteArray("LOWER") << 5.0f << 71.43f;
        QTest::newRow("shape ratios saturate") << 9.0f << 9.0f << 9.0f << 0.25f << 2.0f << 2.0f << 95.0f
                                               << QByteArray("UPPER") << 20.83f << 83.18f;
    }

    void scores()
    {
        QFETCH(float, m1);
        QFETCH(float, m2);
        QFETCH(float, m3);
        QFETCH(float, u);
        QFETCH(float, widthRatio);
        QFETCH(float, heightRatio);
        QFETCH(float, upper);
        QFETCH(QByteArray, label);
        QFETCH(float, dropout);
        QFETCH(float, quality);

        GlandAnalysisResult r;
        std::memset(&r, 0x5A, sizeof r);
        writeScores(r, {m1, m2, m3}, u, {widthRatio, heightRatio});
        QVERIFY2(qAbs(r.upperLidPercent - upper) < 0.01f, qPrintable(QString::number(r.upperLidPercent)));
        QVERIFY(qAbs(r.lowerLidPercent - (100.0f - upper)) < 0.01f);
        QCOMPARE(QByteArray(r.lidLabel), label);
        for (std::size_t i = std::size_t(label.size()); i < sizeof r.lidLabel; ++i)
            QCOMPARE(int(r.lidLabel[i]), 0);
        QVERIFY2(qAbs(r.dropoutPercent - dropout) < 0.01f, qPrintable(QString::number(r.dropoutPercent)));
        QVERIFY2(qAbs(r.glandQualityScore - quality) < 0.01f, qPrintable(QString::number(r.glandQualityScore)));
    }

    void outlineIsABandAlongTheEdge()
    {
        const cv::Mat square = withRect(blank(), cv::Rect(50, 40, 100, 80));
        const cv::Mat band = refineMask(square, false, 0);
        QCOMPARE(int(band.at<unsigned char>(80, 50)), 255); // on the left edge
        QCOMPARE(int(band.at<unsigned char>(40, 100)), 255); // on the top edge
        QCOMPARE(int(band.at<unsigned char>(80, 100)), 0);   // middle stays open
        QCOMPARE(int(band.at<unsigned char>(10, 10)), 0);
        // The band is a few pixels wide, not a filled area.
        QVERIFY(cv::countNonZero(band) < 2 * (100 + 80) * 10);
    }

    void smallGlandsGetNoOutline_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("outlined");
        QTest::newRow("40 x 40 below 1900") << 40 << false;
        QTest::newRow("50 x 50 above 1900") << 50 << true;
    }

    void smallGlandsGetNoOutline()
    {
        QFETCH(int, side);
        QFETCH(bool, outlined);
        const cv::Mat blob = withRect(blank(), cv::Rect(60, 40, side, side));
        QCOMPARE(cv::countNonZero(refineMask(blob, true, 1900)) > 0, outlined);
    }

    void paintingRedRegionGreenGlandsInside()
    {
        const int width = 300;
        const int height = 200;
        const cv::Mat region = withRect(blank(width, height), cv::Rect(50, 50, 200, 120));
        cv::Mat glands = blank(width, height);
        glands(cv::Rect(80, 80, 50, 60)).setTo(255);   // inside
        glands(cv::Rect(170, 20, 50, 60)).setTo(255);  // across the region's top edge
        glands(cv::Rect(260, 60, 35, 100)).setTo(255); // outside

        std::vector<unsigned char> pixels(std::size_t(width) * height * 3, 100);
        paintOutlines(pixels.data(), width, height, region, glands);

        const cv::Mat redBand = refineMask(region, false, 0);
        const cv::Mat greenBand = refineMask(glands, true, 1900);
        const auto at = [&](int x, int y) { return &pixels[(std::size_t(y) * width + x) * 3]; };
        const auto is = [](const unsigned char* p, int r, int g, int b) { return p[0] == r && p[1] == g && p[2] == b; };

        int both = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool red = redBand.at<unsigned char>(y, x);
                const bool green = greenBand.at<unsigned char>(y, x) && region.at<unsigned char>(y, x);
                const unsigned char* p = at(x, y);
                if (green)
                    QVERIFY(is(p, 0, 255, 0));
                else if (red)
                    QVERIFY(is(p, 255, 0, 0));
                else
                    QVERIFY(is(p, 100, 100, 100));
                both += red && green;
            }
        }
        QVERIFY(both > 0); // where the crossing gland meets the region edge
        QVERIFY(is(at(50, 110), 255, 0, 0));     // region's left edge
        QVERIFY(is(at(80, 110), 0, 255, 0));     // inner gland's left edge
        QVERIFY(is(at(170, 65), 0, 255, 0));     // crossing gland, inside part
        QVERIFY(is(at(170, 30), 100, 100, 100)); // crossing gland, outside part
        QVERIFY(is(at(260, 110), 100, 100, 100)); // outside gland
        QVERIFY(is(at(105, 110), 100, 100, 100)); // inside a gland
    }
};

TESSARA_TEST_MAIN(TestKalvoretMasks)
#include "test_kalvoret_masks.moc"
