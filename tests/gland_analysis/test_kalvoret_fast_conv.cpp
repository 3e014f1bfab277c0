// Our 3 x 3 convolution kernel: against a plain double-precision reference
// on shapes with every kind of edge (one channel, channel counts that are
// not a multiple of the register block, pixel counts that are not a
// multiple of 32, tiles that end inside a row), and on a whole small U-Net
// against OpenCV's own layers, with ReLU fusion and concatenation.

#include "FastConvolution.h"
#include "KalvoretTestSupport.h"
#include "ModelPair.h"
#include "support/TestMain.h"

#include <opencv2/dnn.hpp>
#include <opencv2/dnn/all_layers.hpp>

#include <QFile>
#include <QTest>

#include <cmath>

using namespace kalvoret;

namespace {

cv::Mat randomBlob(std::initializer_list<int> shape, cv::RNG& rng)
{
    const std::vector<int> dims(shape);
    cv::Mat m(int(dims.size()), dims.data(), CV_32F);
    rng.fill(m, cv::RNG::UNIFORM, -1.0, 1.0);
    return m;
}

std::vector<std::uint8_t> fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

// Runs the model; counts the convolution layers (3 x 3 and up-sampling)
// that are ours and those that are OpenCV's, and our poolings.
cv::Mat forward(const std::vector<std::uint8_t>& model, const cv::Mat& input, int* ours, int* theirs, int* oursUp,
                int* oursPool)
{
    cv::dnn::Net net = cv::dnn::readNetFromONNX(reinterpret_cast<const char*>(model.data()), model.size());
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net.setInput(input);
    cv::Mat out = net.forward().clone();
    *ours = *theirs = *oursUp = *oursPool = 0;
    for (const cv::String& name : net.getLayerNames()) {
        const cv::Ptr<cv::dnn::Layer> layer = net.getLayer(name);
        if (layer->type == "Pooling" && !layer.dynamicCast<cv::dnn::PoolingLayer>())
            ++*oursPool;
        if (layer->type == "Deconvolution" && !layer.dynamicCast<cv::dnn::BaseConvolutionLayer>())
            ++*oursUp;
        if (layer->type != "Convolution")
            continue;
        if (layer.dynamicCast<cv::dnn::ConvolutionLayer>())
            ++*theirs;
        else
            ++*ours;
    }
    return out;
}

} // namespace

class TestKalvoretFastConv : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(fastConvolutionAvailable(), "this CPU has no AVX-512F: the kernel is not used here");
        cv::setNumThreads(4);
    }

    void kernelMatchesTheReference_data()
    {
        QTest::addColumn<int>("cin");
        QTest::addColumn<int>("cout");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("relu");
        QTest::newRow("one channel in") << 1 << 16 << 33 << 47 << true;
        QTest::newRow("three in, odd out") << 3 << 5 << 5 << 5 << false;
        QTest::newRow("one column") << 4 << 9 << 40 << 1 << true;
        QTest::newRow("one row") << 8 << 8 << 1 << 70 << false;
        QTest::newRow("block multiples") << 16 << 32 << 64 << 64 << true;
        QTest::newRow("deep, tiles inside rows") << 256 << 24 << 13 << 41 << false;
        QTest::newRow("two outputs") << 16 << 2 << 31 << 29 << false;
        QTest::newRow("wide rows") << 2 << 8 << 3 << 1100 << true;
        // Weights too many for one task: the blocks of outputs split into
        // groups (here 4, 4 and 1 blocks), the last block short.
        QTest::newRow("groups of blocks") << 200 << 70 << 9 << 45 << true;
        QTest::newRow("many blocks, one row") << 7 << 64 << 1 << 33 << false;
        // More rows than bands of work, each band a few rows.
        QTest::newRow("tall and narrow") << 5 << 8 << 100 << 3 << true;
    }
    void kernelMatchesTheReference()
    {
        QFETCH(int, cin);
        QFETCH(int, cout);
        QFETCH(int, height);
        QFETCH(int, width);
        QFETCH(bool, relu);
        cv::RNG rng(cin * 131 + cout * 7 + height);
        const cv::Mat weights = randomBlob({cout, cin, 3, 3}, rng);
        const cv::Mat bias = randomBlob({cout}, rng);
        const cv::Mat input = randomBlob({cin, height, width}, rng);
        const PackedConvWeights packed = packConvWeights(weights, bias);
        std::vector<float> out(std::size_t(cout) * height * width, std::nanf(""));
        convolve3x3(input.ptr<float>(), height, width, packed, relu, out.data());

        const float* w = weights.ptr<float>();
        const float* in = input.ptr<float>();
        double worst = 0;
        for (int o = 0; o < cout; ++o) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    double sum = bias.ptr<float>()[o], magnitude = std::abs(sum);
                    for (int c = 0; c < cin; ++c) {
                        for (int ky = 0; ky < 3; ++ky) {
                            for (int kx = 0; kx < 3; ++kx) {
                                const int iy = y + ky - 1, ix = x + kx - 1;
                                if (iy < 0 || iy >= height || ix < 0 || ix >= width)
                                    continue;
                                const double term = double(w[((o * cin + c) * 3 + ky) * 3 + kx])
                                    * in[(std::size_t(c) * height + iy) * width + ix];
                                sum += term;
                                magnitude += std::abs(term);
                            }
                        }
                    }
                    if (relu)
                        sum = std::max(sum, 0.0);
                    const float got = out[(std::size_t(o) * height + y) * width + x];
                    QVERIFY2(std::isfinite(got), "an output was not written");
                    // Single-precision sums in another order: a few units of
                    // the last place of the sum of the magnitudes.
                    const double error = std::abs(got - sum) / (magnitude + 1e-30);
                    worst = std::max(worst, error);
                }
            }
        }
        QVERIFY2(worst < 1e-5, qPrintable(QString::number(worst)));
    }

    // The whole network: OpenCV's layers first, then ours through the
    // network reader, on the same input (3 x 3 convolutions with fused ReLU,
    // max pooling, up-sampling, concatenation). The 1 x 1 output layer stays
    // OpenCV's.
    void aNetworkGivesOpenCvsAnswers()
    {
        const std::vector<std::uint8_t> model = fileBytes(kvtest::dataPath("unet_small.onnx"));
        QVERIFY2(!model.empty(), "the generated unet_small.onnx is missing");
        cv::RNG rng(5);
        const cv::Mat input = randomBlob({1, 3, 64, 64}, rng);
        int ours = 0, theirs = 0, oursUp = 0, oursPool = 0;
        const cv::Mat reference = forward(model, input, &ours, &theirs, &oursUp, &oursPool);
        QCOMPARE(ours + oursUp + oursPool, 0);
        registerFastLayers();
        registerFastLayers(); // a second call changes nothing
        const cv::Mat fast = forward(model, input, &ours, &theirs, &oursUp, &oursPool);
        QCOMPARE(ours, 10);
        QCOMPARE(theirs, 1);
        QCOMPARE(oursUp, 2);
        QCOMPARE(oursPool, 2);
        QCOMPARE(fast.size, reference.size);
        double largest = 0;
        largest = cv::norm(reference, cv::NORM_INF);
        const double difference = cv::norm(fast, reference, cv::NORM_INF);
        QVERIFY2(difference <= 1e-5 * largest, qPrintable(QString("%1 of %2").arg(difference).arg(largest)));
    }
    // The up-sampling layer on widths that end inside a vector and channel
    // counts that end inside a register block, against a plain reference.
    void upSamplingMatchesTheReference_data()
    {
        QTest::addColumn<int>("cin");
        QTest::addColumn<int>("cout");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::newRow("tails") << 6 << 5 << 5 << 21;
        QTest::newRow("one pixel") << 3 << 9 << 1 << 1;
        QTest::newRow("blocks") << 32 << 16 << 8 << 32;
    }
    void upSamplingMatchesTheReference()
    {
        QFETCH(int, cin);
        QFETCH(int, cout);
        QFETCH(int, height);
        QFETCH(int, width);
        registerFastLayers();
        cv::RNG rng(cin + 17 * width);
        const cv::Mat weights = randomBlob({cin, cout, 2, 2}, rng);
        const cv::Mat bias = randomBlob({cout}, rng);
        const cv::Mat input = randomBlob({1, cin, height, width}, rng);
        cv::dnn::LayerParams params;
        params.name = "up";
        params.type = "Deconvolution";
        params.blobs = {weights, bias};
        params.set("kernel_size", cv::dnn::DictValue::arrayInt<int*>(std::vector<int> {2, 2}.data(), 2));
        params.set("stride", cv::dnn::DictValue::arrayInt<int*>(std::vector<int> {2, 2}.data(), 2));
        params.set("num_output", cout);
        params.set("bias_term", true);
        cv::dnn::Net net;
        net.addLayerToPrev("up", "Deconvolution", params);
        net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        net.setInput(input);
        const cv::Mat out = net.forward();
        QVERIFY(!net.getLayer("up").dynamicCast<cv::dnn::BaseConvolutionLayer>());
        QCOMPARE(out.size[2], 2 * height);
        QCOMPARE(out.size[3], 2 * width);
        const float* w = weights.ptr<float>();
        const float* in = input.ptr<float>();
        const float* got = out.ptr<float>();
        for (int o = 0; o < cout; ++o) {
            for (int y = 0; y < 2 * height; ++y) {
                for (int x = 0; x < 2 * width; ++x) {
                    double sum = bias.ptr<float>()[o], magnitude = std::abs(sum);
                    for (int c = 0; c < cin; ++c) {
                        const double term = double(w[((c * cout + o) * 2 + y % 2) * 2 + x % 2])
                            * in[(std::size_t(c) * height + y / 2) * width + x / 2];
                        sum += term;
                        magnitude += std::abs(term);
                    }
                    const float value = got[(std::size_t(o) * 2 * height + y) * 2 * width + x];
                    QVERIFY2(std::abs(value - sum) <= 1e-5 * magnitude + 1e-7,
                             qPrintable(QString("o %1 y %2 x %3: %4 against %5").arg(o).arg(y).arg(x).arg(value).arg(sum)));
                }
            }
        }
    }

    // The max pooling layer against a plain reference: widths that end
    // inside a vector, odd edges (the last row or column left out), and the
    // cases it hands to OpenCV's own layer: windows overhanging an odd edge
    // (ceil mode), and parameters it does not take at all.
    void maxPoolingMatchesTheReference_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("stride");
        QTest::addColumn<bool>("ceil");
        QTest::addColumn<bool>("ours");
        QTest::newRow("vectors and a tail") << 3 << 8 << 70 << 2 << false << true;
        QTest::newRow("odd edges left out") << 2 << 7 << 33 << 2 << false << true;
        QTest::newRow("one output") << 1 << 2 << 2 << 2 << false << true;
        QTest::newRow("even sizes in ceil mode") << 4 << 6 << 64 << 2 << true << true;
        QTest::newRow("odd edges in ceil mode") << 2 << 7 << 33 << 2 << true << true;
        QTest::newRow("stride 1 stays OpenCV's") << 2 << 5 << 9 << 1 << false << false;
    }
    void maxPoolingMatchesTheReference()
    {
        QFETCH(int, channels);
        QFETCH(int, height);
        QFETCH(int, width);
        QFETCH(int, stride);
        QFETCH(bool, ceil);
        QFETCH(bool, ours);
        registerFastLayers();
        cv::RNG rng(height * 31 + width);
        const cv::Mat input = randomBlob({1, channels, height, width}, rng);
        cv::dnn::LayerParams params;
        params.name = "pool";
        params.type = "Pooling";
        params.set("pool", "MAX");
        params.set("kernel_size", cv::dnn::DictValue::arrayInt<int*>(std::vector<int> {2, 2}.data(), 2));
        params.set("stride", cv::dnn::DictValue::arrayInt<int*>(std::vector<int> {stride, stride}.data(), 2));
        params.set("ceil_mode", ceil);
        cv::dnn::Net net;
        net.addLayerToPrev("pool", "Pooling", params);
        net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        net.setInput(input);
        const cv::Mat out = net.forward();
        QCOMPARE(net.getLayer("pool").dynamicCast<cv::dnn::PoolingLayer>().empty(), ours);

        const auto outSize = [&](int in) { return ceil ? (in - 2 + stride - 1) / stride + 1 : (in - 2) / stride + 1; };
        QCOMPARE(out.size[2], outSize(height));
        QCOMPARE(out.size[3], outSize(width));
        const float* in = input.ptr<float>();
        const float* got = out.ptr<float>();
        for (int c = 0; c < channels; ++c) {
            for (int oy = 0; oy < out.size[2]; ++oy) {
                for (int ox = 0; ox < out.size[3]; ++ox) {
                    float best = -INFINITY;
                    for (int y = oy * stride; y < std::min(height, oy * stride + 2); ++y) {
                        for (int x = ox * stride; x < std::min(width, ox * stride + 2); ++x)
                            best = std::max(best, in[(std::size_t(c) * height + y) * width + x]);
                    }
                    // The largest of the inputs is one of them: exact.
                    QCOMPARE(got[(std::size_t(c) * out.size[2] + oy) * out.size[3] + ox], best);
                }
            }
        }
    }
};

TESSARA_TEST_MAIN(TestKalvoretFastConv)
#include "test_kalvoret_fast_conv.moc"
