// Pins the complete answer of the analysis run on a few fixed pictures in
// which a region is found: the four numbers of the record, its label and the
// painted overlay, bit for bit, and on the way the two masks and the gland
// model's input picture. Stored results depend on every one of these, so any
// change of arithmetic or of the order of the steps must show up here, even
// when the answer stays plausible.
//
// The models are the generated point-wise test models (region = 2 x grey,
// gland where the mean of red, green and blue beats 0.5): they pass the
// pre-processing through almost unchanged, so the pins see the colour chain
// and not a network's rounding. The pictures are drawn here from a fixed
// seed; together they take every branch of the colour chain (brightness
// target from the blend and from the picture itself, the sharpening and the
// softening branch, the brightness cap, one to three detail passes) and sizes
// with and without the box average, odd ones included.

#include "KalvoretTestSupport.h"
#include "support/TestMain.h"

#include "AnalysisRun.h"
#include "FastConvolution.h"
#include "ImagePipeline.h"
#include "MaskAnalysis.h"
#include "ModelContainer.h"
#include "ModelPair.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QTest>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <bit>
#include <cmath>
#include <cstring>
#include <thread>

using namespace kvtest;
using namespace kalvoret;

namespace {

struct Fixture {
    int width;
    int height;
    int base;     // brightness of the lid
    int lift;     // how much brighter the glands are
    int surround; // brightness outside the lid
    int noise;    // half-width of the uniform noise
    int share;    // per cent of the stripe period that is gland (0: soft stripes)
    bool bluish = false;     // blue the strongest channel instead of red
    bool upsideDown = false; // the lid in the upper half of the ellipse (an arch)
};

// An eyelid like the benchmark's: surround, lid in the lower half of an
// ellipse, slanted gland stripes (hard-edged, or a soft wave), noise, and a
// gentle left-to-right gradient so no two columns are alike.
std::vector<std::uint8_t> fixturePicture(const Fixture& f)
{
    std::vector<std::uint8_t> pixels(std::size_t(f.width) * f.height * 3);
    cv::RNG rng(0x6b76u + unsigned(f.width));
    const double period = std::max(12.0, f.width / 32.0);
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const double dx = (x - f.width / 2.0) / (f.width * 0.42);
            const double dy = (y - f.height * 0.3) / (f.height * 0.55);
            const bool lid = y > f.height * 0.3 && dx * dx + dy * dy < 1.0;
            const double phase = std::fmod(x + 8 * std::sin(y / 40.0), period) / period;
            const double gland = !lid ? 0.0
                : f.share > 0         ? (phase < f.share / 100.0 ? 1.0 : 0.0)
                                      : 0.5 + 0.5 * std::sin(2 * CV_PI * phase);
            const int v = int(lid ? f.base + f.lift * gland : f.surround) + (x * 20) / f.width
                + (f.noise ? rng.uniform(-f.noise, f.noise + 1) : 0);
            const int row = f.upsideDown ? f.height - 1 - y : y;
            std::uint8_t* p = &pixels[(std::size_t(row) * f.width + x) * 3];
            p[f.bluish ? 2 : 0] = cv::saturate_cast<std::uint8_t>(v);
            p[1] = cv::saturate_cast<std::uint8_t>(v * 0.9);
            p[f.bluish ? 0 : 2] = cv::saturate_cast<std::uint8_t>(v * 0.8);
        }
    }
    return pixels;
}

QByteArray hashOf(const void* data, std::size_t size)
{
    return QCryptographicHash::hash(QByteArrayView(static_cast<const char*>(data), qsizetype(size)),
                                    QCryptographicHash::Sha256)
        .toHex()
        .left(16);
}

QByteArray hashOf(const cv::Mat& m)
{
    const cv::Mat c = m.isContinuous() ? m : m.clone();
    return hashOf(c.data, c.total() * c.elemSize());
}

// Floats are pinned by their bits: a fuzzy compare would let a changed last
// digit through.
QByteArray bitsOf(float v)
{
    return QByteArray::number(std::bit_cast<std::uint32_t>(v), 16) + " (" + QByteArray::number(v, 'g', 9) + ")";
}

// The steps between the caller's picture and the pinned masks, each hashed on
// its own and then together. The point-wise models see most of these only
// through a threshold, so a changed value that happens not to cross it
// would otherwise slip through.
QByteArray stageHashes(const cv::Mat& colour, ModelPair& models)
{
    const cv::Mat normalised = normalizeImageContrast(greyFromColour(colour));
    const LetterboxGeometry geometry = letterboxGeometry(colour.cols, colour.rows);
    const cv::Mat input = letterboxRegionInput(normalised, geometry);
    const cv::Mat raw = mapRegionScores(models.runRegion(input), colour.cols, colour.rows, geometry);
    const cv::Mat glandImage = normalizeGlandImage(colour);
    const double variance = laplacianVariance(glandImage);
    return "normalised " + hashOf(normalised) + " letterbox " + hashOf(input) + " raw region " + hashOf(raw)
        + " hulls " + hashOf(fillComponentHulls(raw)) + " near " + hashOf(chamferDistance(raw) < 25)
        + " gland image " + hashOf(glandImage) + " variance "
        + QByteArray::number(std::bit_cast<std::uint64_t>(variance), 16);
}

std::unique_ptr<ModelPair> loadScale2Pair()
{
    const ModelContainer c = readModelContainerFile(dataPath("containers/scale2_pair.ptm").toStdString());
    if (c.status != ContainerStatus::Ok)
        return nullptr;
    return ModelPair::load(c.regionModel, c.glandModel);
}

} // namespace

class TestKalvoretPinned : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_models = loadScale2Pair();
        QVERIFY2(m_models, "the generated scale2_pair container is missing");
        // The same thread count as the library's calls; the answers must not
        // depend on it, which pinnedAnswersDoNotDependOnThreads checks.
        cv::setNumThreads(4);
    }

    void pinnedAnswers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("lift");
        QTest::addColumn<int>("surround");
        QTest::addColumn<int>("noise");
        QTest::addColumn<int>("share");
        QTest::addColumn<bool>("bluish");
        QTest::addColumn<bool>("upsideDown");
        QTest::addColumn<int>("passes");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("upper");
        QTest::addColumn<QByteArray>("lower");
        QTest::addColumn<QByteArray>("dropout");
        QTest::addColumn<QByteArray>("quality");
        QTest::addColumn<QByteArray>("regionHash");
        QTest::addColumn<QByteArray>("glandInputHash");
        QTest::addColumn<QByteArray>("glandHash");
        QTest::addColumn<QByteArray>("overlayHash");
        QTest::addColumn<QByteArray>("modelInputHash");
        QTest::addColumn<QByteArray>("stagesHash");

        // name, size, lid, gland lift, surround, noise, gland share, bluish,
        // upside down; then detail passes, label, upper, lower, dropout,
        // quality, and the hashes of the region mask, the gland input, the
        // gland mask, the painted picture, the gland model's input and the
        // intermediate stages (see stageHashes).
        const auto row = [](const char* name, std::initializer_list<int> picture, int passes, const char* label,
                            const char* upper, const char* lower, const char* dropout, const char* quality,
                            const char* region, const char* glandInput, const char* gland, const char* overlay,
                            const char* modelInput, const char* stages) {
            const std::vector<int> v(picture);
            QTest::newRow(name) << v[0] << v[1] << v[2] << v[3] << v[4] << v[5] << v[6] << bool(v[7]) << bool(v[8])
                                << passes << QByteArray(label) << QByteArray(upper) << QByteArray(lower)
                                << QByteArray(dropout) << QByteArray(quality) << QByteArray(region)
                                << QByteArray(glandInput) << QByteArray(gland) << QByteArray(overlay)
                                << QByteArray(modelInput) << QByteArray(stages);
        };
        row("bench size, noisy", {1280, 960, 140, 70, 30, 12, 40, 0, 0}, 3, "LOWER",
            "421c2f01 (39.0459023)", "4273d0ff (60.9540977)",
            "40a00000 (5)", "42ba8000 (93.25)",
            "6b096b70a1a480ab", "2d95254d15646b74", "af106db8eea966ce", "913b87e203dc03f6",
            "87f0d89e66a15903", "07fdf9cd5a3aee14");
        row("small, very noisy", {640, 480, 120, 70, 30, 40, 40, 0, 0}, 2, "LOWER",
            "4225bf31 (41.4367104)", "426a40cf (58.5632896)",
            "40a00000 (5)", "42adc18e (86.8780365)",
            "8a019cb093b79031", "e587e7e58086169e", "fb07b41a82c05d28", "0260b031e20387af",
            "be4811203bda9159", "1a85f74859550639");
        row("odd size, hard stripes", {517, 389, 120, 70, 30, 0, 40, 0, 0}, 1, "LOWER",
            "421dfe26 (39.4981918)", "427201da (60.5018082)",
            "40a00000 (5)", "42ba8000 (93.25)",
            "74e48716b8255edf", "7c22fb6a9203c376", "c4781905278c0ba5", "0b4837e8702feca2",
            "0a6546fff53dc2ca", "dcfe2c222cd1b52c");
        row("odd size, soft stripes", {801, 601, 120, 60, 30, 0, 0, 0, 0}, 1, "LOWER",
            "421796fb (37.8974419)", "42786905 (62.1025581)",
            "40a00000 (5)", "42b529a6 (90.5813446)",
            "30d0dacbb31395d7", "7ee91377efe266e2", "31fd508159d45205", "a286845aee05d37a",
            "fd5e7f0c1f330dbb", "a91d6b5147f1d3e5");
        row("dim, no box average", {256, 200, 90, 70, 30, 6, 40, 0, 0}, 1, "LOWER",
            "42167a96 (37.6197128)", "4279856a (62.3802872)",
            "40a00000 (5)", "42b66dca (91.2144318)",
            "e239da9c9fc14841", "a59dbe74d3260500", "35b768861ba84516", "13d9f40f39012fd7",
            "ecfc6bfea84bd32a", "28e6283485db5799");
        row("narrow glands", {1024, 768, 110, 120, 30, 8, 12, 0, 0}, 3, "LOWER",
            "4217c1e4 (37.9393463)", "42783e1c (62.0606537)",
            "40a00000 (5)", "42a1aad3 (80.8336411)",
            "1059c93a849dee48", "a91ae15f3cdde9d2", "57b4b789e1494210", "0c7f755a5951f36f",
            "e04cc2d5b8a26e7f", "e98c7cc6618a5ca2");
        row("narrow glands, dim", {960, 720, 60, 150, 20, 4, 8, 0, 0}, 2, "LOWER",
            "4217dc93 (37.9654045)", "4278236d (62.0345955)",
            "42361476 (45.5199814)", "4269f760 (58.4915771)",
            "13f47609d67f3c2d", "8c83310bb367714c", "1163d64589fdd10b", "8399d9863135e406",
            "b1474b431829a316", "4eced7a086385b26");
        row("bright", {1000, 700, 230, 20, 215, 2, 40, 0, 0}, 1, "LOWER",
            "41d5be4a (26.7179146)", "4292906e (73.2820892)",
            "40a00000 (5)", "42ba8000 (93.25)",
            "1ecd5e8bf092447d", "bb9ea6a0af147a0b", "051a24c5e15f5469", "8503602cbb7bebc4",
            "418f4b0ae4959be0", "68ea834f831fd74d");
        row("bright, soft", {700, 500, 200, 40, 170, 0, 0, 0, 0}, 1, "LOWER",
            "4215dcb8 (37.4655457)", "427a2348 (62.5344543)",
            "40a00000 (5)", "42ba8000 (93.25)",
            "19216a978d053d25", "1debed77adf19401", "59f8315fd1c7fede", "52b49e961653667c",
            "f7ef9e7c228ff294", "2cecc370a6037b5c");
        row("mid brightness", {900, 640, 140, 60, 95, 10, 30, 0, 0}, 3, "LOWER",
            "421709bf (37.7595177)", "4278f641 (62.2404823)",
            "40a00000 (5)", "42b59117 (90.7833786)",
            "fc06b1f9def3c5e1", "ee234505971b20cb", "85892e5afeec725d", "c9228de92869102e",
            "e57798453ab261fb", "c266043f2814613e");
        row("bluish, bright", {1100, 800, 230, 20, 200, 3, 40, 1, 0}, 1, "LOWER",
            "42176218 (37.8457947)", "42789de8 (62.1542053)",
            "40a00000 (5)", "42ba8000 (93.25)",
            "065404eba5a5f4a4", "bcb7f70d5f10e67c", "1ead78ee70a7b43b", "8d1c3ba0a37ece3d",
            "bdf710338b77428d", "15471848e69c415e");
        row("bluish, mid", {720, 540, 150, 80, 90, 5, 20, 1, 0}, 2, "LOWER",
            "42167a96 (37.6197128)", "4279856a (62.3802872)",
            "40a00000 (5)", "42b5a7a7 (90.827446)",
            "a9efa73fb1ac2bde", "922d60196f8d43fb", "420ec4ca47125447", "1a79afcab0673f63",
            "d555a002ab30b803", "a0702e483ccc4e5b");
        row("arch", {1280, 960, 130, 80, 30, 10, 25, 0, 1}, 3, "UPPER",
            "42be0000 (95)", "40a00000 (5)",
            "40a00000 (5)", "42b9b474 (92.8524475)",
            "a46b1288607f31c8", "6631dc42e90c74d4", "7509b78ac9785aff", "51d7608421dcb34d",
            "2b1346026504ae2b", "87d80e9a55fa9786");
        row("arch, narrow glands", {800, 600, 80, 140, 25, 6, 10, 0, 1}, 1, "UPPER",
            "42be0000 (95)", "40a00000 (5)",
            "41760ae0 (15.377655)", "42a3d9c3 (81.9253159)",
            "9ba605353c99914b", "398466d6e16f0055", "cedd9d27909d1acf", "72848172c9c4124a",
            "60b9101776caf2ac", "ceb8abb9164ed4a9");
    }

    void pinnedAnswers()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, base);
        QFETCH(int, lift);
        QFETCH(int, surround);
        QFETCH(int, noise);
        QFETCH(int, share);
        QFETCH(bool, bluish);
        QFETCH(bool, upsideDown);
        const Fixture f {width, height, base, lift, surround, noise, share, bluish, upsideDown};
        const std::vector<std::uint8_t> original = fixturePicture(f);

        // The stages one by one, for a pin that says where a change began.
        const cv::Mat colour = colourFromPixels(original.data(), width, height);
        const cv::Mat region = cleanRegionMask(runRegionModel(normalizeImageContrast(greyFromColour(colour)), *m_models));
        int passes = 0;
        const cv::Mat glandInput = prepareGlandInput(normalizeGlandImage(colour), &passes);
        const cv::Mat gland = runGlandModel(glandInput, width, height, *m_models);

        std::vector<std::uint8_t> pixels = original;
        GlandAnalysisResult r {};
        analyseImage(pixels.data(), width, height, r, *m_models);

        const QByteArray got = QByteArray::number(passes) + " " + QByteArray(r.lidLabel) + "\n upper "
            + bitsOf(r.upperLidPercent) + "\n lower " + bitsOf(r.lowerLidPercent) + "\n dropout "
            + bitsOf(r.dropoutPercent) + "\n quality " + bitsOf(r.glandQualityScore) + "\n region " + hashOf(region)
            + "\n gland input " + hashOf(glandInput) + "\n gland " + hashOf(gland) + "\n overlay "
            + hashOf(pixels.data(), pixels.size());
        const QByteArray stages = stageHashes(colour, *m_models);
        qInfo("%s\n model input %s\n stages %s (%s)", got.constData(), hashOf(glandModelInput(glandInput)).constData(),
              hashOf(stages.constData(), std::size_t(stages.size())).constData(), stages.constData());

        // The picture must be an informative one: a region, glands, paint.
        QVERIFY(cv::countNonZero(region) > width * height / 20);
        QVERIFY(cv::countNonZero(gland) > 0);
        QVERIFY(pixels != original);

        QTEST(passes, "passes");
        QTEST(QByteArray(r.lidLabel), "label");
        QTEST(bitsOf(r.upperLidPercent), "upper");
        QTEST(bitsOf(r.lowerLidPercent), "lower");
        QTEST(bitsOf(r.dropoutPercent), "dropout");
        QTEST(bitsOf(r.glandQualityScore), "quality");
        QTEST(hashOf(region), "regionHash");
        QTEST(hashOf(glandInput), "glandInputHash");
        QTEST(hashOf(gland), "glandHash");
        QTEST(hashOf(pixels.data(), pixels.size()), "overlayHash");
        QTEST(hashOf(glandModelInput(glandInput)), "modelInputHash");
        QTEST(hashOf(stages.constData(), std::size_t(stages.size())), "stagesHash");
    }

    // The model masks of a real network are ragged: many small blobs and
    // holes. Mask steps pinned on such a mask, blobs and blurred noise drawn
    // from a fixed seed.
    void pinnedMaskSteps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("hulls");
        QTest::addColumn<QByteArray>("distance");
        QTest::addColumn<QByteArray>("cleaned");
        QTest::addColumn<QByteArray>("outline");
        QTest::addColumn<QByteArray>("glandOutline");
        QTest::newRow("1280 x 960") << 1280 << 960 << QByteArray("f93ad9e559f71142") << QByteArray("9ce6e316ccca7851") << QByteArray("4a26d07ecac3ecce")
                                   << QByteArray("1ed2435f8ddba7ad") << QByteArray("f877b79ea8d4e226");
        QTest::newRow("641 x 479") << 641 << 479 << QByteArray("b5498a0382064db9") << QByteArray("f266615fcc66e94e") << QByteArray("92f95e0f0ea5efea")
                                   << QByteArray("e388a01682ec8b18") << QByteArray("d3c99b84f09e0e03");
        QTest::newRow("300 x 200") << 300 << 200 << QByteArray("7c9970df21295274") << QByteArray("be84820c9685dea5") << QByteArray("4206f8ccb403c2a8")
                                   << QByteArray("cea48c6a23078b88") << QByteArray("588999a1742fa5e4");
    }

    void pinnedMaskSteps()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        cv::Mat noise(height, width, CV_8UC1);
        cv::RNG rng(0x6d61u + unsigned(width));
        rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
        cv::GaussianBlur(noise, noise, cv::Size(0, 0), 4.0);
        cv::Mat mask = noise > 128;
        cv::ellipse(mask, cv::Point(width / 2, height / 3), cv::Size(width * 2 / 5, height / 2), 0, 0, 180,
                    cv::Scalar(255), cv::FILLED);
        cv::circle(mask, cv::Point(width / 2, height / 2), height / 8, cv::Scalar(0), cv::FILLED);
        const QByteArray got = "hulls " + hashOf(fillComponentHulls(mask)) + "\n distance "
            + hashOf(chamferDistance(mask)) + "\n cleaned " + hashOf(cleanRegionMask(mask)) + "\n outline "
            + hashOf(refineMask(mask, false, 0)) + "\n gland outline " + hashOf(refineMask(mask, true, 1900));
        qInfo("%s", got.constData());
        // Ragged indeed: many blobs, so many hulls to fill.
        cv::Mat labels;
        QVERIFY(cv::connectedComponents(mask, labels, 8) > 20);
        QTEST(hashOf(fillComponentHulls(mask)), "hulls");
        QTEST(hashOf(chamferDistance(mask)), "distance");
        // The steps that work in stripes, one per thread, at other counts.
        const auto restore = qScopeGuard([] { cv::setNumThreads(4); });
        for (const int threads : {4, 1, 3, 13}) {
            cv::setNumThreads(threads);
            QTEST(hashOf(cleanRegionMask(mask)), "cleaned");
            QTEST(hashOf(refineMask(mask, false, 0)), "outline");
            QTEST(hashOf(refineMask(mask, true, 1900)), "glandOutline");
        }
    }

    // Several steps cut the picture into one stripe per thread; the answers
    // must not depend on where the cuts fall, odd thread counts included.
    void pinnedAnswersDoNotDependOnThreads_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("1") << 1;
        QTest::newRow("3") << 3;
        QTest::newRow("13") << 13;
    }

    void pinnedAnswersDoNotDependOnThreads()
    {
        QFETCH(int, threads);
        const Fixture f {1280, 960, 140, 70, 30, 12, 40};
        const std::vector<std::uint8_t> original = fixturePicture(f);
        std::vector<std::uint8_t> four = original;
        std::vector<std::uint8_t> other = original;
        GlandAnalysisResult a {};
        GlandAnalysisResult b {};
        analyseImage(four.data(), f.width, f.height, a, *m_models);
        {
            const auto restore = qScopeGuard([] { cv::setNumThreads(4); });
            cv::setNumThreads(threads);
            analyseImage(other.data(), f.width, f.height, b, *m_models);
        }
        QVERIFY(std::memcmp(&a, &b, sizeof a) == 0);
        QVERIFY(four == other);
    }

    // The gland path runs beside the region model at 4 threads (on a CPU
    // with more) and after it with a thread per CPU: the same bits both ways.
    void glandPathBesideOrAfterGivesTheSameBits()
    {
        const int cpus = int(std::thread::hardware_concurrency());
        const Fixture f {1280, 960, 140, 70, 30, 12, 40};
        const std::vector<std::uint8_t> original = fixturePicture(f);
        const auto analyse = [&](int threads, bool& beside) {
            const auto restore = qScopeGuard([] { cv::setNumThreads(4); });
            cv::setNumThreads(threads);
            beside = glandPathRunsBeside();
            std::vector<std::uint8_t> pixels = original;
            GlandAnalysisResult r {};
            analyseImage(pixels.data(), f.width, f.height, r, *m_models);
            return std::make_pair(QByteArray(reinterpret_cast<const char*>(&r), sizeof r), pixels);
        };
        bool fewBeside = false;
        bool allBeside = true;
        const auto few = analyse(std::max(1, std::min(4, cpus - 1)), fewBeside);
        const auto all = analyse(cpus, allBeside);
        QVERIFY(!allBeside);
        // Beside only with the library's kernels and a CPU to spare.
        QCOMPARE(fewBeside, activeKernelSet() != KernelSet::OpenCv && cpus > 1);
        QVERIFY(few.first == all.first);
        QVERIFY(few.second == all.second);
    }

private:
    std::unique_ptr<ModelPair> m_models;
};

TESSARA_TEST_MAIN(TestKalvoretPinned)
#include "test_kalvoret_pinned.moc"
