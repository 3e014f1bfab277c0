// The image path from the caller's pixels to the two masks, stage by stage.

#include "KalvoretTestSupport.h"
#include "support/TestMain.h"

#include "AnalysisRun.h"
#include "BufferReuse.h"
#include "ImagePipeline.h"
#include "ModelPair.h"

#include <QTest>

#include <opencv2/imgproc.hpp>

#include <bit>
#include <cstdint>

using namespace kvtest;
using namespace kalvoret;

namespace {

// Copies the whole array, so the vector stays valid after the QByteArray that readFile returned is
// gone.
std::vector<std::uint8_t> bytesOf(const QByteArray& a)
{
    return std::vector<std::uint8_t>(a.begin(), a.end());
}

// The region model's payload comes first and the gland model's second, as in ModelPair::load. Both
// are plain byte vectors, so the compiler can't catch a swap.
std::unique_ptr<ModelPair> loadPair(const QString& region, const QString& gland)
{
    return ModelPair::load(bytesOf(readFile(dataPath(region))), bytesOf(readFile(dataPath(gland))));
}

// Builds a header over one plane of a continuous float blob without copying: plane 1 of a 256 x
// 256 input starts 65536 floats in. The blob must outlive the returned Mat. The const_cast is
// there only because this cv::Mat constructor takes a non-const pointer, so writing to the plane
// would change the input.
cv::Mat planeOf(const cv::Mat& input, int plane, int side)
{
    return cv::Mat(side, side, CV_32F, const_cast<float*>(input.ptr<float>()) + plane * side * side);
}

// A grey picture whose three channels carry two known pixels.
cv::Mat twoPixels(cv::Vec3b a, cv::Vec3b b)
{
    cv::Mat m(1, 2, CV_8UC3);
    m.at<cv::Vec3b>(0, 0) = a;
    m.at<cv::Vec3b>(0, 1) = b;
    return m;
}

// The upper bound of randu is exclusive, so the values are 60..189. They come from cv::theRNG(),
// so the picture depends on the state set in initTestCase and on the random draws made before it.
cv::Mat texture(int side)
{
    cv::Mat m(side, side, CV_8UC3);
    cv::randu(m, cv::Scalar::all(60), cv::Scalar::all(190));
    return m;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// rows for the slot of the same name, which then runs once per row. Most slots call one stage with
// hand-made input whose result can be worked out on paper; the later ones run the stages together
// with the generated models.
class TestKalvoretPipeline : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One model file stands for the generated set. A failure in initTestCase makes Qt Test
        // skip the other slots, so missing models show up as one clear message.
        QVERIFY2(QFile::exists(dataPath("region_scale2.onnx")), "generated test models are missing");
        // A fixed state makes the randu pictures below the same on every run.
        cv::theRNG().state = 12345;
    }

    void colourAndGreyFollowTheCallersOrder()
    {
        const unsigned char pixel[3] = {200, 100, 10}; // red, green, blue
        const cv::Mat colour = colourFromPixels(pixel, 1, 1);
        // OpenCV keeps blue first, so the caller's triple comes out reversed. If red and blue were
        // mixed up, the grey value below would be 84 instead of 120.
        QCOMPARE(colour.at<cv::Vec3b>(0, 0), cv::Vec3b(10, 100, 200));
        // 0.299 red + 0.587 green + 0.114 blue = 119.6
        QCOMPARE(int(greyFromColour(colour).at<unsigned char>(0, 0)), 120);
    }

    // The scale is the smaller of 640 / width and 640 / height, and the rest of the 640 x 640
    // canvas is split evenly. For 1280 x 720 that is 0.5, a height of 360 and a top band of (640 -
    // 360) / 2 = 140. Small pictures are enlarged by the same rule.
    void letterboxGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("newWidth");
        QTest::addColumn<int>("newHeight");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::newRow("640 x 640") << 640 << 640 << 1.0f << 640 << 640 << 0 << 0;
        QTest::newRow("1280 x 720") << 1280 << 720 << 0.5f << 640 << 360 << 140 << 0;
        QTest::newRow("320 x 240 enlarged") << 320 << 240 << 2.0f << 640 << 480 << 80 << 0;
        QTest::newRow("720 x 1280 upright") << 720 << 1280 << 0.5f << 360 << 640 << 0 << 140;
    }

    void letterboxGeometry()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(float, scale);
        QFETCH(int, newWidth);
        QFETCH(int, newHeight);
        QFETCH(int, top);
        QFETCH(int, left);
        // The namespace has to be spelled out: inside the class the plain name finds the test
        // slot, which hides the library function.
        const LetterboxGeometry g = kalvoret::letterboxGeometry(width, height);
        QCOMPARE(g.scale, scale);
        QCOMPARE(g.newWidth, newWidth);
        QCOMPARE(g.newHeight, newHeight);
        QCOMPARE(g.top, top);
        QCOMPARE(g.left, left);
    }

    void letterboxCanvasHoldsThePictureBetweenBlackBands()
    {
        // 320 x 240 is doubled to 640 x 480, which leaves bands of 80 rows above and below. The
        // picture therefore covers rows 80..559.
        const cv::Mat white(240, 320, CV_8UC1, cv::Scalar(255));
        const cv::Mat input = letterboxRegionInput(white, kalvoret::letterboxGeometry(320, 240));
        QCOMPARE(input.size[0], 1);
        QCOMPARE(input.size[1], 1);
        QCOMPARE(input.size[2], 640);
        QCOMPARE(input.size[3], 640);
        const cv::Mat plane = planeOf(input, 0, 640);
        QCOMPARE(cv::countNonZero(plane.rowRange(0, 80)), 0);
        QCOMPARE(cv::countNonZero(plane.rowRange(560, 640)), 0);
        // White must arrive as exactly 1.0, so this checks the division by 255 as well as the
        // position of the picture.
        QCOMPARE(cv::countNonZero(plane.rowRange(80, 560) == 1.0f), 480 * 640);
    }

    void regionScoresAtScaleOneAreThresholdedInPlace()
    {
        cv::Mat scores(640, 640, CV_32F);
        cv::randu(scores, 0.0f, 1.0f);
        // At 640 x 640 the scale is 1 and there are no bands, so each score belongs to one pixel
        // and nothing is interpolated.
        const cv::Mat mask = mapRegionScores(scores, 640, 640, kalvoret::letterboxGeometry(640, 640));
        // A comparison of Mats gives 255 or 0 per pixel, so the mask has to use these two values
        // too. The comparison is strict: a score of exactly 0.5 is background.
        const cv::Mat expected = scores > 0.5f;
        QCOMPARE(cv::countNonZero(mask != expected), 0);
    }

    void regionScoresAreMappedBackThroughTheLetterbox()
    {
        // Scores of 1 on the canvas area that shows the left half of a
        // 1280 x 720 picture (canvas columns below 320, rows 140..499).
        const LetterboxGeometry g = kalvoret::letterboxGeometry(1280, 720);
        cv::Mat scores = cv::Mat::zeros(640, 640, CV_32F);
        scores(cv::Rect(0, 140, 320, 360)).setTo(1.0f);
        const cv::Mat mask = mapRegionScores(scores, 1280, 720, g);
        QCOMPARE(mask.size(), cv::Size(1280, 720));
        // Canvas column 320 is picture column 640 at scale 0.5. Columns 638..641 are left
        // unchecked, since interpolation mixes scores of 1 and 0 around the edge.
        QCOMPARE(cv::countNonZero(mask.colRange(0, 638)), 638 * 720);
        QCOMPARE(cv::countNonZero(mask.colRange(642, 1280)), 0);
    }

    void contrastNormalisation_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("expectedLow");
        QTest::addColumn<int>("expectedHigh");
        // A uniform picture has no spread to scale by, so whatever its level it must land on the
        // target mean of 69.9, rounded to 70.
        QTest::newRow("uniform dark") << 0 << 0 << 70 << 70;
        QTest::newRow("uniform grey") << 123 << 123 << 70 << 70;
        QTest::newRow("uniform white") << 255 << 255 << 70 << 70;
        // mean 50, spread 50: 69.9 -/+ 40.2
        QTest::newRow("two levels") << 0 << 100 << 30 << 110;
    }

    void contrastNormalisation()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, expectedLow);
        QFETCH(int, expectedHigh);
        cv::Mat grey(40, 40, CV_8UC1, cv::Scalar(low));
        // Two halves of equal size put the mean at (low + high) / 2 and the spread at half the
        // difference. For 0 and 100 both are 50, and the results 29.7 and 110.1 round to 30 and
        // 110.
        grey.colRange(20, 40).setTo(high);
        const cv::Mat n = normalizeImageContrast(grey);
        QCOMPARE(int(n.at<unsigned char>(0, 0)), expectedLow);
        QCOMPARE(int(n.at<unsigned char>(39, 39)), expectedHigh);
    }

    // The expected first channel is k x value + target - k x meanBrightness. For the dark row and
    // value 100 that is 252.5 + 122.7 - 227.25 = 147.95, so 148. For the bright row the target is
    // 150 itself: 252.5 + 150 - 378.75 = 23.75, so 24.
    void brightnessBalanceShiftsTheFirstChannelOnly_data()
    {
        QTest::addColumn<double>("meanBrightness");
        QTest::addColumn<int>("first0");
        QTest::addColumn<int>("first1");
        // channel spreads are all 20, so k = 50.5 / 20 = 2.525
        QTest::newRow("dark picture, target 122.7") << 90.0 << 148 << 249;
        QTest::newRow("blend, target 121.5") << 120.0 << 71 << 172;
        QTest::newRow("bright picture keeps its own brightness") << 150.0 << 24 << 125;
    }

    void brightnessBalanceShiftsTheFirstChannelOnly()
    {
        QFETCH(double, meanBrightness);
        QFETCH(int, first0);
        QFETCH(int, first1);
        // The brightness is the caller's figure and isn't measured here: the two pixels average
        // 78, yet the rows pass 90, 120 and 150. The values 100 and 140 have mean 120 and spread
        // 20, and the other channels have the same spread.
        const cv::Mat out = balanceBrightness(twoPixels({100, 50, 24}, {140, 90, 64}), meanBrightness);
        // The second and third channels are only multiplied by k, so they are the same in every
        // row: 50 x 2.525 = 126.25 and 24 x 2.525 = 60.6.
        QCOMPARE(out.at<cv::Vec3b>(0, 0), cv::Vec3b(first0, 126, 61));
        QCOMPARE(out.at<cv::Vec3b>(0, 1), cv::Vec3b(first1, 227, 162));
    }

    void flatPicturesAreLeftAlone()
    {
        // No spread in any channel: nothing to balance.
        const cv::Mat flat(16, 16, CV_8UC3, cv::Scalar(30, 90, 200));
        // NORM_INF is the largest difference of any single value, so 0 means that no pixel changed
        // at all.
        QCOMPARE(cv::norm(balanceBrightness(flat, 100.0), flat, cv::NORM_INF), 0.0);
        // All pooled values equal: nothing to stretch.
        const cv::Mat grey(16, 16, CV_8UC3, cv::Scalar::all(90));
        QCOMPARE(cv::norm(stretchPercentiles(grey), grey, cv::NORM_INF), 0.0);
    }

    void percentileStretchOffsetsTheFirstChannelOnly()
    {
        // 100 pixels with the value v = 0..99 in all three channels: 300
        // values, lo = value 3 in order = 1, hi = value 297 = 99, d = 98.
        cv::Mat picture(10, 10, CV_8UC3);
        // The value v sits at row v / 10, column v % 10, so the pixels read below hold 0, 50 and
        // 99.
        for (int v = 0; v < 100; ++v)
            picture.at<cv::Vec3b>(v / 10, v % 10) = cv::Vec3b(v, v, v);
        // Only the first channel has lo subtracted and 25.2 added; the other two are just
        // multiplied by 195 / 98. That is why value 50 gives 97.5 + 25.2 = 122.7 in the first
        // channel but 99.49 in the others.
        const cv::Mat out = stretchPercentiles(picture);
        QCOMPARE(out.at<cv::Vec3b>(0, 0), cv::Vec3b(23, 0, 0));    // (0-1)/98*195+25.2 ; 0
        QCOMPARE(out.at<cv::Vec3b>(5, 0), cv::Vec3b(123, 99, 99)); // 122.7 ; 99.49
        // 98 / 98 x 195 + 25.2 = 220.2 for the first channel, and 99 x 195 / 98 = 196.99 for the
        // others.
        QCOMPARE(out.at<cv::Vec3b>(9, 9), cv::Vec3b(220, 197, 197));
    }

    // Both bounds belong to the range that is left alone, so 1500 and 6000 themselves must not
    // trigger a filter.
    void sharpnessBoundsLeaveThePictureUnchanged_data()
    {
        QTest::addColumn<double>("variance");
        QTest::addColumn<bool>("changed");
        QTest::newRow("soft: sharpened") << 1000.0 << true;
        QTest::newRow("exactly 1500") << 1500.0 << false;
        QTest::newRow("in between") << 3000.0 << false;
        QTest::newRow("exactly 6000") << 6000.0 << false;
        QTest::newRow("noisy: blurred") << 20000.0 << true;
    }

    void sharpnessBoundsLeaveThePictureUnchanged()
    {
        QFETCH(double, variance);
        QFETCH(bool, changed);
        const cv::Mat picture = texture(64);
        // The variance is passed in and needn't be that of the picture, so one texture can be sent
        // down each branch.
        const cv::Mat out = adjustSharpness(picture, variance);
        QCOMPARE(out.size(), picture.size());
        QCOMPARE(cv::norm(out, picture, cv::NORM_INF) > 0, changed);
    }

    void sharpeningRaisesContrastAndBlurLowersIt()
    {
        const cv::Mat picture = texture(64);
        const double variance = laplacianVariance(picture);
        QVERIFY(variance > 6000.0); // uniform noise is very busy
        // Called without a variance, the function has to choose the branch from the picture
        // itself: noise above 6000 is blurred, so its variance falls.
        QVERIFY(laplacianVariance(adjustSharpness(picture)) < variance);
        cv::Mat soft;
        // With a kernel size of 0 x 0 OpenCV derives the kernel from the sigma of 3.
        cv::GaussianBlur(picture, soft, cv::Size(0, 0), 3.0);
        const double softVariance = laplacianVariance(soft);
        // Makes sure that the blurred texture really is in the sharpening range; otherwise the
        // next check would test the wrong branch.
        QVERIFY(softVariance < 1500.0);
        QVERIFY(laplacianVariance(adjustSharpness(soft)) > softVariance);
        QCOMPARE(laplacianVariance(cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(90))), 0.0);
    }

    // The factor comes from the first channel but applies to all three: 145 / 200 = 0.725 turns
    // 120 into 87 and 40 into 29. A value of 145 is still within the cap.
    void brightnessCapLooksAtTheFirstChannel_data()
    {
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("eb");
        QTest::addColumn<int>("eg");
        QTest::addColumn<int>("er");
        QTest::newRow("first channel 200: all scaled by 145/200") << 200 << 120 << 40 << 145 << 87 << 29;
        QTest::newRow("first channel 145: unchanged") << 145 << 250 << 250 << 145 << 250 << 250;
        QTest::newRow("bright other channels: unchanged") << 100 << 250 << 250 << 100 << 250 << 250;
    }

    void brightnessCapLooksAtTheFirstChannel()
    {
        QFETCH(int, b);
        QFETCH(int, g);
        QFETCH(int, r);
        QFETCH(int, eb);
        QFETCH(int, eg);
        QFETCH(int, er);
        const cv::Mat out = capBrightness(cv::Mat(4, 4, CV_8UC3, cv::Scalar(b, g, r)));
        QCOMPARE(out.at<cv::Vec3b>(2, 2), cv::Vec3b(eb, eg, er));
    }

    // The colour chain counts the picture once and works its figures out
    // from the counts. Those figures must be OpenCV's to the last bit, and
    // the chain's picture the one the steps give one after another, on
    // pictures that take each branch: plain, sharpened, softened, capped,
    // flat, and sizes with an odd pixel count.
    void countedStatisticsAreOpenCVs_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        // A sigma of 0 means that the random picture isn't blurred.
        QTest::addColumn<double>("sigma");
        // Laplacian variance above 6000 (softened), below 1500 (sharpened),
        // in between; first-channel mean above 145 (capped) or not.
        QTest::newRow("noisy 640 x 480") << 640 << 480 << 0 << 256 << 0.0;
        QTest::newRow("soft odd 333 x 211") << 333 << 211 << 40 << 200 << 3.0;
        QTest::newRow("bright 301 x 199") << 301 << 199 << 170 << 256 << 1.0;
        QTest::newRow("dark narrow range 257 x 129") << 257 << 129 << 10 << 60 << 0.7;
        // The upper bound of the random fill is exclusive, so 90 and 91 give a picture of nothing
        // but 90.
        QTest::newRow("flat 64 x 48") << 64 << 48 << 90 << 91 << 0.0;
        QTest::newRow("bright, capped as it is 300 x 200") << 300 << 200 << 220 << 256 << 0.8;
        // With one pixel each channel has a spread of 0, although the three channels may still
        // differ from each other.
        QTest::newRow("one pixel") << 1 << 1 << 0 << 256 << 0.0;
    }

    void countedStatisticsAreOpenCVs()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(double, sigma);
        cv::Mat picture(height, width, CV_8UC3);
        // A generator of its own, seeded from the width, gives each row the same picture even when
        // it is run alone or in another order.
        cv::RNG rng(0x6373u + unsigned(width));
        rng.fill(picture, cv::RNG::UNIFORM, low, high);
        if (sigma > 0)
            cv::GaussianBlur(picture, picture, cv::Size(0, 0), sigma);

        double mean[3];
        double stddev[3];
        channelMeanStdDev(picture, mean, stddev);
        cv::Scalar cvMean, cvStddev;
        cv::meanStdDev(picture, cvMean, cvStddev);
        const cv::Scalar plainMean = cv::mean(picture);
        for (int c = 0; c < 3; ++c) {
            // QCOMPARE treats doubles as equal when they are merely very close. Comparing the bit
            // patterns is what makes this check exact.
            QCOMPARE(std::bit_cast<std::uint64_t>(mean[c]), std::bit_cast<std::uint64_t>(cvMean[c]));
            QCOMPARE(std::bit_cast<std::uint64_t>(mean[c]), std::bit_cast<std::uint64_t>(plainMean[c]));
            QCOMPARE(std::bit_cast<std::uint64_t>(stddev[c]), std::bit_cast<std::uint64_t>(cvStddev[c]));
        }

        // The steps one after another, each with OpenCV's own figures.
        const double x = (plainMean[0] + plainMean[1] + plainMean[2]) / 3.0;
        // Reads from the inside out: balance, stretch, sharpness, cap. Each step works on the
        // output of the one before and measures it afresh, so the order is part of the expected
        // result.
        const cv::Mat stepByStep = capBrightness(adjustSharpness(stretchPercentiles(balanceBrightness(picture, x))));
        const cv::Mat chain = normalizeGlandImage(picture);
        QCOMPARE(chain.type(), CV_8UC3);
        QCOMPARE(cv::norm(chain, stepByStep, cv::NORM_INF), 0.0);
    }

    void detailPassesStopInRangeOrAfterThree_data()
    {
        QTest::addColumn<bool>("dotted");
        QTest::addColumn<int>("passes");
        QTest::newRow("flat picture: one pass") << false << 1;
        QTest::newRow("dark dots on white overshoot: three passes") << true << 3;
    }

    void detailPassesStopInRangeOrAfterThree()
    {
        QFETCH(bool, dotted);
        QFETCH(int, passes);
        cv::Mat picture(64, 64, CV_8UC3, cv::Scalar::all(dotted ? 255 : 128));
        if (dotted) {
            // One black pixel in every 8 x 8 block, 64 dots in all, which gives strong detail on
            // an otherwise white picture.
            for (int y = 4; y < 64; y += 8)
                for (int x = 4; x < 64; x += 8)
                    picture.at<cv::Vec3b>(y, x) = cv::Vec3b(0, 0, 0);
        }
        int ran = 0;
        // The second argument receives the number of passes that were run, which can't be told
        // from the picture.
        const cv::Mat out = prepareGlandInput(picture, &ran);
        QCOMPARE(ran, passes);
        QCOMPARE(out.size(), picture.size());
        QCOMPARE(out.type(), CV_8UC3);
    }

    // The box is the longer side divided by 256 and rounded up: 257 gives 2, and 1920 / 256 = 7.5
    // gives 8. It never drops below 1, where averaging changes nothing.
    void glandBoxSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("box");
        QTest::newRow("256 x 256") << 256 << 256 << 1;
        QTest::newRow("small") << 200 << 100 << 1;
        QTest::newRow("257 wide") << 257 << 10 << 2;
        QTest::newRow("1280 x 960") << 1280 << 960 << 5;
        QTest::newRow("1920 x 1080") << 1920 << 1080 << 8;
    }

    void glandBoxSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, box);
        QCOMPARE(kalvoret::glandBoxSize(width, height), box);
    }

    void glandInputPlanesAreRedGreenBlue()
    {
        const cv::Mat picture(200, 300, CV_8UC3, cv::Scalar(10, 20, 30)); // blue, green, red
        const cv::Mat input = glandModelInput(picture);
        QCOMPARE(input.total(), std::size_t(3 * 256 * 256));
        const float expected[3] = {30 / 255.0f, 20 / 255.0f, 10 / 255.0f};
        for (int c = 0; c < 3; ++c) {
            double lo = 0, hi = 0;
            // When the minimum and the maximum both match the expected value, the whole plane
            // does, so one call checks every pixel.
            cv::minMaxLoc(planeOf(input, c, 256), &lo, &hi);
            QVERIFY(qAbs(lo - expected[c]) < 1e-6 && qAbs(hi - expected[c]) < 1e-6);
        }
    }

    void glandBoxAverageSmoothsBeforeTheDownscale()
    {
        // One-pixel stripes at 1920 wide would alias; the 8 x 8 average
        // leaves an almost flat picture.
        cv::Mat picture(1080, 1920, CV_8UC3, cv::Scalar::all(0));
        // Every other column is white, so a box 8 wide covers four white and four black columns
        // and averages to 0.5. Picking single columns instead would leave a mix of 0 and 1 with a
        // far larger spread.
        for (int x = 0; x < 1920; x += 2)
            picture.col(x).setTo(cv::Scalar::all(255));
        cv::Scalar mean, spread;
        cv::meanStdDev(planeOf(glandModelInput(picture), 0, 256), mean, spread);
        QVERIFY(qAbs(mean[0] - 0.5) < 0.02);
        QVERIFY(spread[0] < 0.02);
    }

    void glandScoresTieIsBackground()
    {
        // Row 0 holds the background scores and row 1 the gland scores, 65536 each. Row 0 stays at
        // 0.5 throughout, so only the gland row decides.
        cv::Mat scores(2, 256 * 256, CV_32F, cv::Scalar(0.5f));
        // A view of row 1, not a copy: the setTo calls below write into scores. The top left
        // quarter is left at 0.5 and forms the tie.
        cv::Mat gland(256, 256, CV_32F, scores.ptr<float>(1));
        gland(cv::Rect(128, 0, 128, 128)).setTo(0.6f); // top right: gland
        gland(cv::Rect(0, 128, 256, 128)).setTo(0.4f); // bottom: background
        const cv::Mat mask = glandMaskFromScores(scores, 512, 300);
        QCOMPARE(mask.size(), cv::Size(512, 300));
        // The gland quarter covers half of the width and half of the height: 256 columns by 150
        // rows. The count is exact, so its edges must not shift by even one pixel when the mask is
        // enlarged.
        QCOMPARE(cv::countNonZero(mask), 256 * 150);
        // at() takes the row first: row 10, column 300 falls on score column 150, inside the gland
        // quarter. Column 100 falls on 50, inside the tie.
        QCOMPARE(int(mask.at<unsigned char>(10, 300)), 255);
        QCOMPARE(int(mask.at<unsigned char>(10, 100)), 0); // tie
    }

    void regionModelFindsTheBrightHalf()
    {
        // Region score = 2 x normalised grey: the bright half is above 0.5.
        std::unique_ptr<ModelPair> models = loadPair("region_scale2.onnx", "gland_mean.onnx");
        cv::Mat grey(720, 1280, CV_8UC1, cv::Scalar(40));
        // The mean is 120 and the spread 80, so normalising gives about 30 and 110. Divided by 255
        // and doubled, these score about 0.23 and 0.86, one on each side of 0.5.
        grey.colRange(0, 640).setTo(200);
        const cv::Mat mask = runRegionModel(normalizeImageContrast(grey), *models);
        QCOMPARE(mask.size(), grey.size());
        // Columns 636..643 are not checked, because the two resizings blur the edge at column 640.
        QCOMPARE(cv::countNonZero(mask.colRange(0, 636)), 636 * 720);
        QCOMPARE(cv::countNonZero(mask.colRange(644, 1280)), 0);
    }

    void glandModelsGiveMasksOfThePictureSize_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("expected");
        QTest::newRow("gland everywhere") << "gland_all.onnx" << 300 * 200;
        QTest::newRow("tied scores") << "gland_tie.onnx" << 0;
    }

    void glandModelsGiveMasksOfThePictureSize()
    {
        QFETCH(QString, model);
        QFETCH(int, expected);
        std::unique_ptr<ModelPair> models = loadPair("region_zero.onnx", model);
        // The mask size is passed separately from the picture, width before height, while the
        // cv::Mat constructor takes rows first.
        const cv::Mat mask = runGlandModel(cv::Mat(200, 300, CV_8UC3, cv::Scalar::all(90)), 300, 200, *models);
        QCOMPARE(mask.size(), cv::Size(300, 200));
        QCOMPARE(cv::countNonZero(mask), expected);
    }

    void unusablePayloadsAreRefused()
    {
        const std::vector<std::uint8_t> good = bytesOf(readFile(dataPath("region_zero.onnx")));
        const std::vector<std::uint8_t> junk = {'n', 'o', 'p', 'e'};
        // The junk is tried in each position beside a payload that loads, so neither model may be
        // skipped when the pair is built.
        QVERIFY_THROWS_EXCEPTION(cv::Exception, ModelPair::load(good, junk));
        QVERIFY_THROWS_EXCEPTION(cv::Exception, ModelPair::load(junk, good));
    }

    // Buffers kept between analyses: the same picture size needs no more on
    // every run, a new size drops the blocks of the old one, the host's
    // allocator is back after each run, and shutting down frees them all.
    void keptBuffersFollowThePictureSize()
    {
        const std::unique_ptr<ModelPair> models = loadPair("region_scale2.onnx", "gland_mean.onnx");
        // Each run gets a fresh input picture and returns the buffer as the call left it, so the
        // comparisons below cover whatever the analysis writes into the caller's pixels.
        const auto analyse = [&](int width, int height) {
            std::vector<std::uint8_t> pixels = lidPicture(width, height);
            GlandAnalysisResult r {};
            analyseImage(pixels.data(), width, height, r, *models);
            return pixels;
        };
        // Earlier slots may have left blocks behind, so the count has to start from zero.
        releaseReusedBuffers();
        QCOMPARE(reusedBufferBytes(), std::size_t(0));
        cv::MatAllocator* const host = cv::Mat::getDefaultAllocator();

        const std::vector<std::uint8_t> first = analyse(640, 480);
        QCOMPARE(cv::Mat::getDefaultAllocator(), host);
        const std::size_t small = reusedBufferBytes();
        // At least one three-channel copy of the picture must be kept: 640 x 480 x 3 = 921600
        // bytes. Without this lower bound the equalities below would also hold if nothing were
        // reused.
        QVERIFY(small >= std::size_t(640) * 480 * 3);
        // The second run works in used buffers. Equal pixels show that no old contents reach the
        // result.
        QVERIFY(analyse(640, 480) == first);
        QCOMPARE(reusedBufferBytes(), small);

        analyse(1000, 700);
        const std::size_t large = reusedBufferBytes();
        QVERIFY(large > small);
        analyse(1000, 700);
        QCOMPARE(reusedBufferBytes(), large);
        QVERIFY(analyse(640, 480) == first);
        // Going back to the first size must return to the first figure. A pool that only grew
        // would still hold the blocks of the 1000 x 700 run.
        QCOMPARE(reusedBufferBytes(), small);

        releaseReusedBuffers();
        QCOMPARE(reusedBufferBytes(), std::size_t(0));
        QCOMPARE(cv::Mat::getDefaultAllocator(), host);
    }
};

TESSARA_TEST_MAIN(TestKalvoretPipeline)
#include "test_kalvoret_pipeline.moc"
