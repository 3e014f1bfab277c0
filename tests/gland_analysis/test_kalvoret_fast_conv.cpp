// Our kernels, on every set this CPU runs: the 3 x 3 convolution against a
// plain double-precision reference on shapes with every kind of edge (one
// channel, channel counts that are not a multiple of the register block,
// pixel counts that are not a multiple of a strip, tiles that end inside a
// row), the up-sampling and the max pooling likewise, and a whole small
// U-Net against OpenCV's own layers, with ReLU fusion and concatenation.
// Every set adds up in the same order, so each must also give exactly the
// single-precision sums of that order. A set this CPU cannot run is named in
// the output as not run: no code can run it here.

#include "FastConvolution.h"
#include "KalvoretTestSupport.h"
#include "ModelPair.h"
#include "support/TestMain.h"

#include <opencv2/dnn.hpp>
#include <opencv2/dnn/all_layers.hpp>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

using namespace kalvoret;

Q_DECLARE_METATYPE(kalvoret::KernelSet)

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

// The vector sets this CPU runs, each named once in the output of the first
// test; the others are named as not run.
std::vector<KernelSet> vectorSets()
{
    std::vector<KernelSet> sets;
    for (const KernelSet set : kAllKernelSets) {
        if (set != KernelSet::OpenCv && kernelSetRuns(set))
            sets.push_back(set);
    }
    return sets;
}

// The fastest set by the CPU flags the kernel reports, apart from the
// library's own probe.
std::optional<KernelSet> setFromCpuFlags()
{
    QFile f("/proc/cpuinfo");
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith("flags"))
            continue;
        const QList<QByteArray> words = line.mid(line.indexOf(':') + 1).simplified().split(' ');
        const QSet<QByteArray> flags(words.begin(), words.end());
        const bool avx2 = flags.contains("avx2") && flags.contains("fma");
        if (avx2 && flags.contains("avx512f"))
            return KernelSet::Avx512;
        return avx2 ? KernelSet::Avx2 : KernelSet::OpenCv;
    }
    return std::nullopt;
}

// Runs the model; counts the convolution layers (3 x 3 and up-sampling)
// that are ours and those that are OpenCV's, our poolings and our
// concatenations; `sets`
// collects the kernel sets of our layers.
cv::Mat forward(const std::vector<std::uint8_t>& model, const cv::Mat& input, int* ours, int* theirs, int* oursUp,
                int* oursPool, QSet<QString>* sets, int* oursConcat = nullptr)
{
    cv::dnn::Net net = cv::dnn::readNetFromONNX(reinterpret_cast<const char*>(model.data()), model.size());
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net.setInput(input);
    cv::Mat out = net.forward().clone();
    *ours = *theirs = *oursUp = *oursPool = 0;
    if (oursConcat)
        *oursConcat = 0;
    sets->clear();
    for (const cv::String& name : net.getLayerNames()) {
        const cv::Ptr<cv::dnn::Layer> layer = net.getLayer(name);
        if (const auto* fast = dynamic_cast<const FastLayer*>(layer.get()))
            sets->insert(kernelSetName(fast->kernels()));
        if (layer->type == "Pooling" && !layer.dynamicCast<cv::dnn::PoolingLayer>())
            ++*oursPool;
        if (oursConcat && layer->type == "Concat" && dynamic_cast<const FastLayer*>(layer.get()))
            ++*oursConcat;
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

// What `run` writes into a buffer of `size` floats that starts, as the
// network's blobs do, on a cache line (a large output's whole lines are
// then written around the caches); NaN where it writes nothing.
std::vector<float> alignedOutput(std::size_t size, const std::function<void(float*)>& run)
{
    cv::Mat buffer(1, int(size), CV_32F, cv::Scalar(std::nanf("")));
    run(buffer.ptr<float>());
    return std::vector<float>(buffer.ptr<float>(), buffer.ptr<float>() + size);
}

// Where two float results differ, for a failure message; empty when they
// are equal everywhere.
QString firstDifference(const std::vector<float>& got, const std::vector<float>& expected)
{
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!(got[i] == expected[i]))
            return QString("at %1: %2 against %3")
                .arg(i)
                .arg(double(got[i]), 0, 'g', 9)
                .arg(double(expected[i]), 0, 'g', 9);
    }
    return {};
}

} // namespace

class TestKalvoretFastConv : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        cv::setNumThreads(4);
        for (const KernelSet set : kAllKernelSets) {
            if (kernelSetRuns(set))
                qInfo("kernel set %s: run", kernelSetName(set));
            else
                qInfo("kernel set %s: not run on this CPU", kernelSetName(set));
        }
    }

    // KALVORET_KERNELS on CPUs of every kind: a set the CPU runs is taken,
    // any other value gives the fastest set with a note that says why.
    void theRequestedSetIsTakenIfItRuns_data()
    {
        QTest::addColumn<QByteArray>("requested");
        QTest::addColumn<KernelSet>("best");
        QTest::addColumn<KernelSet>("expected");
        QTest::addColumn<QByteArray>("note");
        const QByteArray none;
        QTest::newRow("none asked, AVX-512 CPU") << none << KernelSet::Avx512 << KernelSet::Avx512 << none;
        QTest::newRow("empty, AVX2 CPU") << QByteArray("") << KernelSet::Avx2 << KernelSet::Avx2 << none;
        QTest::newRow("none asked, old CPU") << none << KernelSet::OpenCv << KernelSet::OpenCv << none;
        QTest::newRow("avx2 on an AVX-512 CPU") << QByteArray("avx2") << KernelSet::Avx512 << KernelSet::Avx2 << none;
        QTest::newRow("opencv on an AVX-512 CPU")
            << QByteArray("opencv") << KernelSet::Avx512 << KernelSet::OpenCv << none;
        QTest::newRow("OpenCV in capitals") << QByteArray("OpenCV") << KernelSet::Avx2 << KernelSet::OpenCv << none;
        QTest::newRow("avx512 on an AVX-512 CPU")
            << QByteArray("avx512") << KernelSet::Avx512 << KernelSet::Avx512 << none;
        QTest::newRow("avx512 on an AVX2 CPU")
            << QByteArray("avx512") << KernelSet::Avx2 << KernelSet::Avx2
            << QByteArray("KALVORET_KERNELS=avx512: this CPU cannot run avx512, running avx2");
        QTest::newRow("avx2 on an old CPU")
            << QByteArray("avx2") << KernelSet::OpenCv << KernelSet::OpenCv
            << QByteArray("KALVORET_KERNELS=avx2: this CPU cannot run avx2, running opencv");
        QTest::newRow("unknown name")
            << QByteArray("sse4") << KernelSet::Avx2 << KernelSet::Avx2
            << QByteArray("KALVORET_KERNELS=sse4 is not one of avx512, avx2, opencv: running avx2");
    }
    void theRequestedSetIsTakenIfItRuns()
    {
        QFETCH(QByteArray, requested);
        QFETCH(KernelSet, best);
        QFETCH(KernelSet, expected);
        QFETCH(QByteArray, note);
        const KernelChoice choice = chooseKernelSet(requested.isNull() ? nullptr : requested.constData(), best);
        QCOMPARE(kernelSetName(choice.set), kernelSetName(expected));
        QCOMPARE(QByteArray::fromStdString(choice.note), note);
    }

    // On its own the library runs the fastest set the CPU has; asked for
    // one through KALVORET_KERNELS, that one if the CPU runs it.
    void theLibraryRunsTheBestSetTheCpuHas()
    {
        const std::optional<KernelSet> flags = setFromCpuFlags();
        QVERIFY2(flags, "no CPU flags in /proc/cpuinfo");
        QCOMPARE(kernelSetName(bestKernelSet()), kernelSetName(*flags));
        KernelSet expected = *flags;
        const QByteArray requested = qgetenv("KALVORET_KERNELS").toLower();
        for (const KernelSet set : kAllKernelSets) {
            if (requested == kernelSetName(set))
                expected = std::min(set, *flags);
        }
        qInfo("KALVORET_KERNELS=%s, running %s", requested.constData(), kernelSetName(activeKernelSet()));
        QCOMPARE(kernelSetName(activeKernelSet()), kernelSetName(expected));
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
        QTest::newRow("block multiples") << 16 << 48 << 64 << 64 << true;
        QTest::newRow("deep, tiles inside rows") << 256 << 24 << 13 << 41 << false;
        QTest::newRow("two outputs") << 16 << 2 << 31 << 29 << false;
        // One or two outputs in wide strips: whole ones, a short last one,
        // and a row narrower than one strip.
        QTest::newRow("one output, wide strips") << 16 << 1 << 7 << 128 << true;
        QTest::newRow("one output, short last strip") << 5 << 1 << 6 << 150 << false;
        QTest::newRow("two outputs, wide strips") << 9 << 2 << 5 << 100 << true;
        QTest::newRow("two outputs, narrow row") << 4 << 2 << 4 << 20 << false;
        // A last strip of at most 8 pixels joined to the one before: whole,
        // short, with a row of only the joined strip, and with block sizes
        // of 1 to 4 outputs.
        QTest::newRow("joined last strip") << 12 << 16 << 6 << 40 << true;
        QTest::newRow("joined short last strip") << 3 << 7 << 5 << 37 << false;
        QTest::newRow("joined strip only") << 6 << 5 << 4 << 20 << true;
        QTest::newRow("joined strip, three outputs") << 8 << 3 << 5 << 56 << false;
        // Weights so many that each group is one block: the last group is a
        // single output, in a whole strip and in a joined one.
        QTest::newRow("a last group of one output") << 1300 << 7 << 3 << 40 << true;
        QTest::newRow("a block and one output") << 3 << 13 << 9 << 20 << true;
        QTest::newRow("wide rows") << 2 << 8 << 3 << 1100 << true;
        // Weights too many for one task: the blocks of outputs split into
        // groups, the last block short.
        QTest::newRow("groups of blocks") << 200 << 70 << 9 << 45 << true;
        QTest::newRow("many blocks, one row") << 7 << 64 << 1 << 33 << false;
        // More rows than bands of work, each band a few rows.
        QTest::newRow("tall and narrow") << 5 << 8 << 100 << 3 << true;
        // An output of more than 4 MiB, written around the caches.
        QTest::newRow("large output") << 2 << 17 << 256 << 256 << true;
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

        // The double-precision reference, the sum of the magnitudes of its
        // terms, and the single-precision sums in the kernels' order.
        const float* w = weights.ptr<float>();
        const float* in = input.ptr<float>();
        const std::size_t size = std::size_t(cout) * height * width;
        std::vector<double> reference(size), magnitudes(size);
        std::vector<float> ordered(size);
        for (int o = 0; o < cout; ++o) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    double sum = bias.ptr<float>()[o], magnitude = std::abs(sum);
                    float single = 0.f;
                    for (int c = 0; c < cin; ++c) {
                        for (int ky = 0; ky < 3; ++ky) {
                            for (int kx = 0; kx < 3; ++kx) {
                                const int iy = y + ky - 1, ix = x + kx - 1;
                                if (iy < 0 || iy >= height || ix < 0 || ix >= width)
                                    continue;
                                const float wv = w[((o * cin + c) * 3 + ky) * 3 + kx];
                                const float iv = in[(std::size_t(c) * height + iy) * width + ix];
                                const double term = double(wv) * iv;
                                sum += term;
                                magnitude += std::abs(term);
                                single = std::fma(wv, iv, single);
                            }
                        }
                    }
                    single += bias.ptr<float>()[o];
                    const std::size_t i = (std::size_t(o) * height + y) * width + x;
                    reference[i] = relu ? std::max(sum, 0.0) : sum;
                    magnitudes[i] = magnitude;
                    ordered[i] = relu ? std::max(single, 0.f) : single;
                }
            }
        }
        for (const KernelSet set : vectorSets()) {
            const std::vector<float> out = alignedOutput(size, [&](float* buffer) {
                convolve3x3(set, input.ptr<float>(), height, width, packed, relu, buffer);
            });
            double worst = 0;
            for (std::size_t i = 0; i < size; ++i) {
                QVERIFY2(std::isfinite(out[i]),
                         qPrintable(QString("%1: an output was not written").arg(kernelSetName(set))));
                // Single-precision sums in another order: a few units of
                // the last place of the sum of the magnitudes.
                worst = std::max(worst, std::abs(out[i] - reference[i]) / (magnitudes[i] + 1e-30));
            }
            QVERIFY2(worst < 1e-5, qPrintable(QString("%1: %2").arg(kernelSetName(set)).arg(worst)));
            const QString difference = firstDifference(out, ordered);
            QVERIFY2(difference.isEmpty(), qPrintable(QString("%1: %2").arg(kernelSetName(set), difference)));
        }
    }

    // The whole network: OpenCV's layers first, then those of the active set
    // through the network reader, on the same input (3 x 3 convolutions
    // with fused ReLU, max pooling, up-sampling, concatenation). The 1 x 1
    // output layer stays OpenCV's. With OpenCv active none is ours.
    void aNetworkGivesOpenCvsAnswers()
    {
        const std::vector<std::uint8_t> model = fileBytes(kvtest::dataPath("unet_small.onnx"));
        QVERIFY2(!model.empty(), "the generated unet_small.onnx is missing");
        cv::RNG rng(5);
        const cv::Mat input = randomBlob({1, 3, 64, 64}, rng);
        int ours = 0, theirs = 0, oursUp = 0, oursPool = 0, oursConcat = 0;
        QSet<QString> sets;
        const cv::Mat reference = forward(model, input, &ours, &theirs, &oursUp, &oursPool, &sets, &oursConcat);
        QCOMPARE(ours + oursUp + oursPool + oursConcat, 0);
        registerFastLayers();
        registerFastLayers(); // a second call changes nothing
        const cv::Mat fast = forward(model, input, &ours, &theirs, &oursUp, &oursPool, &sets, &oursConcat);
        const KernelSet active = activeKernelSet();
        qInfo("kernels in the network: %s", kernelSetName(active));
        const bool vector = active != KernelSet::OpenCv;
        QCOMPARE(ours, vector ? 10 : 0);
        QCOMPARE(theirs, vector ? 1 : 11);
        QCOMPARE(oursUp, vector ? 2 : 0);
        QCOMPARE(oursPool, vector ? 2 : 0);
        QCOMPARE(oursConcat, vector ? 2 : 0);
        QCOMPARE(sets, vector ? QSet<QString> {kernelSetName(active)} : QSet<QString> {});
        QCOMPARE(fast.size, reference.size);
        const double largest = cv::norm(reference, cv::NORM_INF);
        const double difference = cv::norm(fast, reference, cv::NORM_INF);
        QVERIFY2(difference <= 1e-5 * largest, qPrintable(QString("%1 of %2").arg(difference).arg(largest)));
    }

    // The same network test for each other set the CPU runs, OpenCV's own
    // layers included, each in a process of its own: the layers are
    // registered once per process. When this process runs a forced set, one
    // more without KALVORET_KERNELS shows that the library picks the fastest
    // set on its own.
    void everySetGivesOpenCvsAnswersOnANetwork()
    {
        const std::optional<KernelSet> flags = setFromCpuFlags();
        QVERIFY2(flags, "no CPU flags in /proc/cpuinfo");
        std::vector<std::pair<QByteArray, KernelSet>> runs; // KALVORET_KERNELS (null: unset), expected set
        for (const KernelSet set : kAllKernelSets) {
            if (!kernelSetRuns(set))
                qInfo("network on %s: not run on this CPU", kernelSetName(set));
            else if (set != activeKernelSet()) // else aNetworkGivesOpenCvsAnswers ran it in this process
                runs.emplace_back(kernelSetName(set), set);
        }
        if (!qEnvironmentVariableIsEmpty("KALVORET_KERNELS"))
            runs.emplace_back(QByteArray(), *flags);
        for (const auto& [requested, expected] : runs) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (requested.isNull())
                env.remove("KALVORET_KERNELS");
            else
                env.insert("KALVORET_KERNELS", requested);
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {"aNetworkGivesOpenCvsAnswers"});
            QVERIFY(child.waitForFinished(120000));
            const QByteArray output = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
            QVERIFY2(output.contains(QByteArray("kernels in the network: ") + kernelSetName(expected)),
                     output.constData());
            qInfo("network on %s (KALVORET_KERNELS %s): OpenCV's answers", kernelSetName(expected),
                  requested.isNull() ? "unset" : requested.constData());
        }
    }

    // Our concatenation against OpenCV's own layer, bit for bit: along the
    // channels (ours), with several inputs and a batch, an output of more
    // than 4 MiB written around the caches from inputs that end inside a
    // vector, and along another axis (OpenCV's own, through ours).
    void concatenationIsOpenCvs_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<QList<QList<int>>>("shapes");
        QTest::newRow("two inputs") << 1 << QList<QList<int>> {{1, 3, 7, 9}, {1, 5, 7, 9}};
        QTest::newRow("a batch of three inputs")
            << 1 << QList<QList<int>> {{2, 4, 5, 3}, {2, 1, 5, 3}, {2, 6, 5, 3}};
        QTest::newRow("large output") << 1 << QList<QList<int>> {{1, 15, 250, 251}, {1, 17, 250, 251}};
        QTest::newRow("axis counted from the end") << -3 << QList<QList<int>> {{1, 2, 4, 4}, {1, 3, 4, 4}};
        QTest::newRow("along the rows") << 2 << QList<QList<int>> {{2, 3, 4, 5}, {2, 3, 6, 5}};
    }
    void concatenationIsOpenCvs()
    {
        QFETCH(int, axis);
        QFETCH(QList<QList<int>>, shapes);
        registerFastLayers();
        cv::RNG rng(axis + 31 * int(shapes.size()));
        std::vector<cv::Mat> inputs;
        std::vector<cv::dnn::MatShape> inShapes;
        for (const QList<int>& shape : shapes) {
            const cv::dnn::MatShape dims(shape.begin(), shape.end());
            cv::Mat m(dims, CV_32F);
            rng.fill(m, cv::RNG::UNIFORM, -1.0, 1.0);
            inputs.push_back(m);
            inShapes.push_back(dims);
        }
        cv::dnn::LayerParams params;
        params.name = "join";
        params.type = "Concat";
        params.set("axis", axis);
        const auto run = [&](const cv::Ptr<cv::dnn::Layer>& layer) {
            std::vector<cv::dnn::MatShape> outShapes, internalShapes;
            layer->getMemoryShapes(inShapes, 1, outShapes, internalShapes);
            std::vector<cv::Mat> outputs {cv::Mat(outShapes.at(0), CV_32F, cv::Scalar(std::nanf("")))};
            std::vector<cv::Mat> internals;
            layer->finalize(cv::InputArrayOfArrays(inputs), cv::OutputArrayOfArrays(outputs));
            layer->forward(cv::InputArrayOfArrays(inputs), cv::OutputArrayOfArrays(outputs),
                           cv::OutputArrayOfArrays(internals));
            return outputs[0];
        };
        const cv::Ptr<cv::dnn::Layer> ours = cv::dnn::LayerFactory::createLayerInstance("Concat", params);
        QVERIFY(ours);
        QCOMPARE(dynamic_cast<const FastLayer*>(ours.get()) != nullptr, activeKernelSet() != KernelSet::OpenCv);
        const cv::Mat got = run(ours);
        const cv::Mat expected = run(cv::dnn::ConcatLayer::create(params));
        QCOMPARE(got.size, expected.size);
        QVERIFY(std::memcmp(got.data, expected.data, expected.total() * expected.elemSize()) == 0);
    }

    // The up-sampling on widths that end inside a vector and channel counts
    // that end inside a register block, on every set and through the
    // network's layer, against a plain reference.
    void upSamplingMatchesTheReference_data()
    {
        QTest::addColumn<int>("cin");
        QTest::addColumn<int>("cout");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::newRow("tails") << 6 << 5 << 5 << 21;
        QTest::newRow("one pixel") << 3 << 9 << 1 << 1;
        QTest::newRow("blocks") << 32 << 24 << 8 << 32;
        QTest::newRow("short last strip") << 20 << 7 << 3 << 40;
        // Weights too many for one task: the output channels split into
        // groups, the last block short.
        QTest::newRow("groups of blocks") << 512 << 40 << 2 << 20;
        // An output of 4 MiB, written around the caches.
        QTest::newRow("large output") << 4 << 16 << 128 << 128;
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
        QCOMPARE(net.getLayer("up").dynamicCast<cv::dnn::BaseConvolutionLayer>().empty(),
                 activeKernelSet() != KernelSet::OpenCv);
        QCOMPARE(out.size[2], 2 * height);
        QCOMPARE(out.size[3], 2 * width);

        const float* w = weights.ptr<float>();
        const float* in = input.ptr<float>();
        const std::size_t size = std::size_t(cout) * 4 * height * width;
        std::vector<double> reference(size), magnitudes(size);
        std::vector<float> ordered(size);
        for (int o = 0; o < cout; ++o) {
            for (int y = 0; y < 2 * height; ++y) {
                for (int x = 0; x < 2 * width; ++x) {
                    double sum = bias.ptr<float>()[o], magnitude = std::abs(sum);
                    float single = 0.f;
                    for (int c = 0; c < cin; ++c) {
                        const float wv = w[((c * cout + o) * 2 + y % 2) * 2 + x % 2];
                        const float iv = in[(std::size_t(c) * height + y / 2) * width + x / 2];
                        sum += double(wv) * iv;
                        magnitude += std::abs(double(wv) * iv);
                        single = std::fma(wv, iv, single);
                    }
                    const std::size_t i = (std::size_t(o) * 2 * height + y) * 2 * width + x;
                    reference[i] = sum;
                    magnitudes[i] = magnitude;
                    ordered[i] = single + bias.ptr<float>()[o];
                }
            }
        }
        const auto checkClose = [&](const char* what, const float* got) {
            for (std::size_t i = 0; i < size; ++i) {
                QVERIFY2(std::abs(got[i] - reference[i]) <= 1e-5 * magnitudes[i] + 1e-7,
                         qPrintable(QString("%1 at %2: %3 against %4").arg(what).arg(i).arg(got[i]).arg(reference[i])));
            }
        };
        checkClose("network", out.ptr<float>());
        for (const KernelSet set : vectorSets()) {
            const std::vector<float> got = alignedOutput(size, [&](float* buffer) {
                upConvolve2x2(set, input.ptr<float>(), height, width, weights, bias, buffer);
            });
            checkClose(kernelSetName(set), got.data());
            const QString difference = firstDifference(got, ordered);
            QVERIFY2(difference.isEmpty(), qPrintable(QString("%1: %2").arg(kernelSetName(set), difference)));
        }
    }

    // The max pooling layer against a plain reference: widths that end
    // inside a vector, odd edges (the last row or column left out), and the
    // cases it hands to OpenCV's own layer: windows overhanging an odd edge
    // (ceil mode), and parameters it does not take at all. The layer is
    // ours whenever a vector set is active; the kernel of every set is also
    // run on its own.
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
        QCOMPARE(net.getLayer("pool").dynamicCast<cv::dnn::PoolingLayer>().empty(),
                 ours && activeKernelSet() != KernelSet::OpenCv);

        const auto outSize = [&](int in) { return ceil ? (in - 2 + stride - 1) / stride + 1 : (in - 2) / stride + 1; };
        QCOMPARE(out.size[2], outSize(height));
        QCOMPARE(out.size[3], outSize(width));
        const float* in = input.ptr<float>();
        std::vector<float> expected(std::size_t(channels) * out.size[2] * out.size[3]);
        for (int c = 0; c < channels; ++c) {
            for (int oy = 0; oy < out.size[2]; ++oy) {
                for (int ox = 0; ox < out.size[3]; ++ox) {
                    float best = -INFINITY;
                    for (int y = oy * stride; y < std::min(height, oy * stride + 2); ++y) {
                        for (int x = ox * stride; x < std::min(width, ox * stride + 2); ++x)
                            best = std::max(best, in[(std::size_t(c) * height + y) * width + x]);
                    }
                    expected[(std::size_t(c) * out.size[2] + oy) * out.size[3] + ox] = best;
                }
            }
        }
        // The largest of the inputs is one of them: exact.
        const std::vector<float> got(out.ptr<float>(), out.ptr<float>() + expected.size());
        QVERIFY2(firstDifference(got, expected).isEmpty(), qPrintable(firstDifference(got, expected)));
        if (stride != 2)
            return;
        // The kernels take the windows inside the input only.
        const int outHeight = height / 2, outWidth = width / 2;
        std::vector<float> inside;
        for (int c = 0; c < channels; ++c) {
            for (int oy = 0; oy < outHeight; ++oy) {
                const float* row = &expected[(std::size_t(c) * out.size[2] + oy) * out.size[3]];
                inside.insert(inside.end(), row, row + outWidth);
            }
        }
        for (const KernelSet set : vectorSets()) {
            std::vector<float> kernel(inside.size(), std::nanf(""));
            maxPool2x2(set, input.ptr<float>(), channels, height, width, kernel.data());
            const QString difference = firstDifference(kernel, inside);
            QVERIFY2(difference.isEmpty(), qPrintable(QString("%1: %2").arg(kernelSetName(set), difference)));
        }
    }
};

TESSARA_TEST_MAIN(TestKalvoretFastConv)
#include "test_kalvoret_fast_conv.moc"
