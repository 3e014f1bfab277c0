#include "FastConvolution.h"

#include "FastKernels.h"
#include "WorkPool.h"

#include <opencv2/dnn.hpp>
#include <opencv2/dnn/all_layers.hpp>
#include <opencv2/dnn/layer.details.hpp>

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace kalvoret {

namespace {

int roundUp(int v, int to) { return (v + to - 1) / to * to; }

// How many bands of rows a layer's `groups` of output channels are cut
// into: enough tasks for every thread a few times, and where the rows allow
// a multiple of the threads, so that no thread waits out the last round
// idle.
int bandsOfRows(int groups, int height)
{
    const int threads = std::max(1, cv::getNumThreads());
    const int bands = std::min(height, std::max(1, (4 * threads + groups - 1) / groups));
    for (int more = bands; more <= std::min(height, 2 * bands); ++more) {
        if (groups * more % threads == 0)
            return more;
    }
    return bands;
}

// Streamed stores are not ordered with the others: they must be complete
// before the next layer's threads read the output.
void storesDone()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    _mm_sfence();
}

// Whether a layer output of this many floats is written around the caches:
// one of 4 MiB or more, far more than a core's own cache holds, would be
// evicted to memory before the next layer reads it anyway, and each line
// stored the usual way is read from memory first. (Measured on the AVX2
// kernels: about an eighth off both models; 2 and 8 MiB did as well, every
// output streamed did worse.)
bool streamOutput(long floats)
{
    return floats * long(sizeof(float)) >= 4L * 1024 * 1024;
}

const KernelTable& kernelTable(KernelSet set)
{
    CV_Assert(set != KernelSet::OpenCv && kernelSetRuns(set));
    return set == KernelSet::Avx512 ? avx512Kernels() : avx2Kernels();
}

// Our layer for a 3 x 3 convolution with stride 1, padding 1, one group.
class FastConvolutionLayer : public cv::dnn::Layer, public FastLayer {
public:
    FastConvolutionLayer(const cv::dnn::LayerParams& params, KernelSet set) : m_set(set)
    {
        setParamsFrom(params);
        const cv::Mat bias = params.blobs.size() > 1 ? params.blobs[1] : cv::Mat();
        m_weights = packConvWeights(params.blobs[0], bias);
    }

    KernelSet kernels() const override { return m_set; }

    bool getMemoryShapes(const std::vector<cv::dnn::MatShape>& inputs, const int, std::vector<cv::dnn::MatShape>& outputs,
                         std::vector<cv::dnn::MatShape>&) const override
    {
        CV_Assert(inputs.size() == 1 && inputs[0].size() == 4 && inputs[0][1] == m_weights.inChannels);
        outputs.assign(1, cv::dnn::MatShape {inputs[0][0], m_weights.outChannels, inputs[0][2], inputs[0][3]});
        return false;
    }

    bool setActivation(const cv::Ptr<cv::dnn::ActivationLayer>& layer) override
    {
        const cv::Ptr<cv::dnn::ReLULayer> relu = layer.dynamicCast<cv::dnn::ReLULayer>();
        m_relu = !relu.empty() && relu->negativeSlope == 0.f;
        return m_relu;
    }

    void forward(cv::InputArrayOfArrays inputsArr, cv::OutputArrayOfArrays outputsArr, cv::OutputArrayOfArrays) override
    {
        std::vector<cv::Mat> inputs, outputs;
        inputsArr.getMatVector(inputs);
        outputsArr.getMatVector(outputs);
        const cv::Mat& in = inputs[0];
        cv::Mat& out = outputs[0];
        CV_Assert(in.type() == CV_32F && out.type() == CV_32F && in.isContinuous());
        const int batch = in.size[0], height = in.size[2], width = in.size[3];
        // The output may be a channel range of a concatenation's buffer:
        // its planes are contiguous and follow each other.
        for (int n = 0; n < batch; ++n)
            convolve3x3(m_set, in.ptr<float>(n), height, width, m_weights, m_relu, out.ptr<float>(n));
    }

private:
    KernelSet m_set;
    PackedConvWeights m_weights;
    bool m_relu = false;
};

// Our layer for a 2 x 2 transposed convolution with stride 2 (no padding,
// one group): the networks' up-sampling steps.
class FastUpConvolutionLayer : public cv::dnn::Layer, public FastLayer {
public:
    FastUpConvolutionLayer(const cv::dnn::LayerParams& params, KernelSet set) : m_set(set)
    {
        setParamsFrom(params);
        m_weights = params.blobs[0].isContinuous() ? params.blobs[0] : params.blobs[0].clone();
        m_inChannels = m_weights.size[0];
        m_outChannels = m_weights.size[1];
        if (params.blobs.size() > 1)
            m_bias = params.blobs[1].isContinuous() ? params.blobs[1] : params.blobs[1].clone();
        else
            m_bias = cv::Mat::zeros(1, m_outChannels, CV_32F);
    }

    KernelSet kernels() const override { return m_set; }

    bool getMemoryShapes(const std::vector<cv::dnn::MatShape>& inputs, const int, std::vector<cv::dnn::MatShape>& outputs,
                         std::vector<cv::dnn::MatShape>&) const override
    {
        CV_Assert(inputs.size() == 1 && inputs[0].size() == 4 && inputs[0][1] == m_inChannels);
        outputs.assign(1, cv::dnn::MatShape {inputs[0][0], m_outChannels, 2 * inputs[0][2], 2 * inputs[0][3]});
        return false;
    }

    void forward(cv::InputArrayOfArrays inputsArr, cv::OutputArrayOfArrays outputsArr, cv::OutputArrayOfArrays) override
    {
        std::vector<cv::Mat> inputs, outputs;
        inputsArr.getMatVector(inputs);
        outputsArr.getMatVector(outputs);
        const cv::Mat& in = inputs[0];
        cv::Mat& out = outputs[0];
        CV_Assert(in.type() == CV_32F && out.type() == CV_32F && in.isContinuous());
        for (int n = 0; n < in.size[0]; ++n)
            upConvolve2x2(m_set, in.ptr<float>(n), in.size[2], in.size[3], m_weights, m_bias, out.ptr<float>(n));
    }

private:
    KernelSet m_set;
    cv::Mat m_weights; // [Cin][Cout][2][2], shared with the network
    cv::Mat m_bias;
    int m_inChannels = 0;
    int m_outChannels = 0;
};

// A layer of ours that leaves shapes, set-up and every case it does not
// take to OpenCV's own layer, made from the same parameters.
template <class Base, class Reader>
class OpenCvBackedLayer : public Base, public FastLayer {
public:
    KernelSet kernels() const override { return m_set; }

    bool getMemoryShapes(const std::vector<cv::dnn::MatShape>& inputs, const int requiredOutputs,
                         std::vector<cv::dnn::MatShape>& outputs,
                         std::vector<cv::dnn::MatShape>& internals) const override
    {
        return m_reader->getMemoryShapes(inputs, requiredOutputs, outputs, internals);
    }

    void finalize(cv::InputArrayOfArrays inputs, cv::OutputArrayOfArrays outputs) override
    {
        m_reader->finalize(inputs, outputs);
    }

    void forward(cv::InputArrayOfArrays inputsArr, cv::OutputArrayOfArrays outputsArr,
                 cv::OutputArrayOfArrays internalsArr) override
    {
        std::vector<cv::Mat> inputs, outputs;
        inputsArr.getMatVector(inputs);
        outputsArr.getMatVector(outputs);
        if (ours(inputs, outputs))
            run(inputs, outputs);
        else
            m_reader->forward(inputsArr, outputsArr, internalsArr);
    }

protected:
    OpenCvBackedLayer(const cv::dnn::LayerParams& params, KernelSet set, cv::Ptr<Reader> reader)
        : m_set(set), m_reader(std::move(reader))
    {
        this->setParamsFrom(params);
    }

    // Whether our kernel takes these blobs, and running it on them.
    virtual bool ours(const std::vector<cv::Mat>& inputs, const std::vector<cv::Mat>& outputs) const = 0;
    virtual void run(const std::vector<cv::Mat>& inputs, std::vector<cv::Mat>& outputs) = 0;

    const KernelSet m_set;
    const cv::Ptr<Reader> m_reader;
};

// Our layer for a 2 x 2, stride 2 max pooling without padding: the
// networks' down-sampling steps, which OpenCV runs several times slower.
// Shapes, set-up, and every case the kernel does not take (a second output
// of indices, windows that overhang an odd edge) stay with OpenCV's own
// layer, made from the same parameters.
class FastMaxPoolLayer : public OpenCvBackedLayer<cv::dnn::Layer, cv::dnn::PoolingLayer> {
public:
    FastMaxPoolLayer(cv::dnn::LayerParams& params, KernelSet set)
        : OpenCvBackedLayer(params, set, cv::dnn::PoolingLayer::create(params))
    {
    }

private:
    void run(const std::vector<cv::Mat>& inputs, std::vector<cv::Mat>& outputs) override
    {
        const cv::Mat& in = inputs[0];
        maxPool2x2(m_set, in.ptr<float>(), in.size[0] * in.size[1], in.size[2], in.size[3], outputs[0].ptr<float>());
    }

    // One float output whose windows all lie inside the input.
    bool ours(const std::vector<cv::Mat>& inputs, const std::vector<cv::Mat>& outputs) const override
    {
        if (inputs.size() != 1 || outputs.size() != 1)
            return false;
        const cv::Mat& in = inputs[0];
        const cv::Mat& out = outputs[0];
        return in.dims == 4 && out.dims == 4 && in.type() == CV_32F && out.type() == CV_32F && in.isContinuous()
            && out.isContinuous() && out.size[0] == in.size[0] && out.size[1] == in.size[1]
            && out.size[2] == in.size[2] / 2 && out.size[3] == in.size[3] / 2;
    }
};

// Our layer for the concatenation of float blobs along their channels (the
// networks' skip connections), where every input has the output's batch and
// picture size: each input is copied into its place by the threads together,
// and a large output is written around the caches as the kernels' are (the
// next layer reads it from memory anyway; see streamOutput). Shapes, set-up
// and every other case stay with OpenCV's own layer, made from the same
// parameters; being a concatenation layer too, it is still fused away where
// OpenCV can have the inputs written in place.
class FastConcatLayer : public OpenCvBackedLayer<cv::dnn::ConcatLayer, cv::dnn::ConcatLayer> {
public:
    FastConcatLayer(cv::dnn::LayerParams& params, KernelSet set)
        : OpenCvBackedLayer(params, set, cv::dnn::ConcatLayer::create(params))
    {
        axis = m_reader->axis;
        padding = m_reader->padding;
        paddingValue = m_reader->paddingValue;
    }

private:
    void run(const std::vector<cv::Mat>& inputs, std::vector<cv::Mat>& outputs) override
    {
        cv::Mat& out = outputs[0];
        const int batch = out.size[0];
        const long plane = long(out.size[2]) * out.size[3];
        // Pieces of at most 64 K floats, so that every thread has some.
        constexpr long kPiece = 64 * 1024;
        struct Piece {
            const float* from;
            float* to;
            long count;
        };
        std::vector<Piece> pieces;
        for (int n = 0; n < batch; ++n) {
            float* to = out.ptr<float>(n);
            for (const cv::Mat& in : inputs) {
                const float* from = in.ptr<float>(n);
                const long count = in.size[1] * plane;
                for (long done = 0; done < count; done += kPiece)
                    pieces.push_back({from + done, to + done, std::min(kPiece, count - done)});
                to += count;
            }
        }
        const bool stream = streamOutput(long(out.total()));
        parallelFor(cv::Range(0, int(pieces.size())), [&](const cv::Range& range) {
            for (int i = range.start; i < range.end; ++i)
                copyFloats(pieces[std::size_t(i)].from, pieces[std::size_t(i)].to, pieces[std::size_t(i)].count,
                           stream);
            if (stream)
                storesDone();
        });
    }

    // Float blobs of four dimensions joined along the channels, without
    // padding, each input of the output's batch and picture size.
    bool ours(const std::vector<cv::Mat>& inputs, const std::vector<cv::Mat>& outputs) const override
    {
        if (inputs.empty() || outputs.size() != 1 || padding || (axis != 1 && axis != -3))
            return false;
        const cv::Mat& out = outputs[0];
        if (out.dims != 4 || out.type() != CV_32F || !out.isContinuous())
            return false;
        int channels = 0;
        for (const cv::Mat& in : inputs) {
            if (in.dims != 4 || in.type() != CV_32F || !in.isContinuous() || in.size[0] != out.size[0]
                || in.size[2] != out.size[2] || in.size[3] != out.size[3])
                return false;
            channels += in.size[1];
        }
        return channels == out.size[1];
    }

    // Copies count floats; with `stream` the whole 16-byte pieces of the
    // destination are written around the caches.
    static void copyFloats(const float* from, float* to, long count, bool stream)
    {
        if (!stream) {
            std::memcpy(to, from, std::size_t(count) * sizeof(float));
            return;
        }
        long i = 0;
        for (; i < count && (reinterpret_cast<std::uintptr_t>(to + i) & 15) != 0; ++i)
            to[i] = from[i];
        for (; i + 16 <= count; i += 16) {
            _mm_stream_ps(to + i, _mm_loadu_ps(from + i));
            _mm_stream_ps(to + i + 4, _mm_loadu_ps(from + i + 4));
            _mm_stream_ps(to + i + 8, _mm_loadu_ps(from + i + 8));
            _mm_stream_ps(to + i + 12, _mm_loadu_ps(from + i + 12));
        }
        for (; i < count; ++i)
            to[i] = from[i];
    }
};

bool allValues(const cv::dnn::LayerParams& params, const char* name, int wanted, int fallback)
{
    if (!params.has(name))
        return fallback == wanted;
    const cv::dnn::DictValue& v = params.get(name);
    for (int i = 0; i < v.size(); ++i) {
        if (v.get<int>(i) != wanted)
            return false;
    }
    return true;
}

// A float weight blob of a side x side kernel with explicit padding, the
// only form our kernels take.
bool plainSquareKernel(const cv::dnn::LayerParams& params, int side)
{
    if (params.blobs.empty() || params.blobs[0].dims != 4 || params.blobs[0].type() != CV_32F)
        return false;
    if (params.blobs[0].size[2] != side || params.blobs[0].size[3] != side)
        return false;
    if (params.has("auto_pad") && params.get<cv::String>("auto_pad") != "NOTSET")
        return false;
    return !(params.has("pad_mode") && !params.get<cv::String>("pad_mode").empty());
}

bool suitable(const cv::dnn::LayerParams& params)
{
    if (!plainSquareKernel(params, 3))
        return false;
    return allValues(params, "kernel_size", 3, 3) && allValues(params, "stride", 1, 1)
        && allValues(params, "dilation", 1, 1) && allValues(params, "pad", 1, 0)
        && params.get<int>("group", 1) == 1
        && (params.blobs.size() < 2 || int(params.blobs[1].total()) == params.blobs[0].size[0]);
}

bool suitableUp(const cv::dnn::LayerParams& params)
{
    if (!plainSquareKernel(params, 2))
        return false;
    if (params.has("output_shape") || params.has("output_padding"))
        return false;
    return allValues(params, "kernel_size", 2, 2) && allValues(params, "stride", 2, 1)
        && allValues(params, "dilation", 1, 1) && allValues(params, "pad", 0, 0) && allValues(params, "adj", 0, 0)
        && params.get<int>("group", 1) == 1
        && params.get<int>("num_output", params.blobs[0].size[1]) == params.blobs[0].size[1]
        && (params.blobs.size() < 2 || int(params.blobs[1].total()) == params.blobs[0].size[1]);
}

// A parameter that, when given, has this one value.
bool onlyValue(const cv::dnn::LayerParams& params, const char* name, int wanted)
{
    return allValues(params, name, wanted, wanted);
}

bool suitablePool(const cv::dnn::LayerParams& params)
{
    if (cv::toLowerCase(params.get<cv::String>("pool", "max")) != "max" || params.get<bool>("global_pooling", false))
        return false;
    if (params.has("pad_mode") && !params.get<cv::String>("pad_mode").empty())
        return false;
    for (const char* pad : {"pad", "pad_t", "pad_l", "pad_b", "pad_r", "pad_h", "pad_w"}) {
        if (!onlyValue(params, pad, 0))
            return false;
    }
    return params.has("kernel_size") && allValues(params, "kernel_size", 2, 0) && onlyValue(params, "kernel_h", 2)
        && onlyValue(params, "kernel_w", 2) && allValues(params, "stride", 2, 1) && onlyValue(params, "stride_h", 2)
        && onlyValue(params, "stride_w", 2) && onlyValue(params, "dilation", 1);
}

cv::Ptr<cv::dnn::Layer> createPooling(cv::dnn::LayerParams& params)
{
    if (suitablePool(params))
        return cv::Ptr<cv::dnn::Layer>(new FastMaxPoolLayer(params, activeKernelSet()));
    return cv::dnn::PoolingLayer::create(params);
}

cv::Ptr<cv::dnn::Layer> createConcat(cv::dnn::LayerParams& params)
{
    return cv::Ptr<cv::dnn::Layer>(new FastConcatLayer(params, activeKernelSet()));
}

cv::Ptr<cv::dnn::Layer> createUpConvolution(cv::dnn::LayerParams& params)
{
    if (suitableUp(params))
        return cv::Ptr<cv::dnn::Layer>(new FastUpConvolutionLayer(params, activeKernelSet()));
    return cv::dnn::DeconvolutionLayer::create(params);
}

cv::Ptr<cv::dnn::Layer> createConvolution(cv::dnn::LayerParams& params)
{
    if (suitable(params))
        return cv::Ptr<cv::dnn::Layer>(new FastConvolutionLayer(params, activeKernelSet()));
    return cv::dnn::ConvolutionLayer::create(params);
}

} // namespace

const char* kernelSetName(KernelSet set)
{
    switch (set) {
    case KernelSet::Avx512:
        return "avx512";
    case KernelSet::Avx2:
        return "avx2";
    case KernelSet::OpenCv:
        break;
    }
    return "opencv";
}

KernelSet bestKernelSet()
{
    static const KernelSet best = [] {
        __builtin_cpu_init();
        const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
        if (avx2 && __builtin_cpu_supports("avx512f"))
            return KernelSet::Avx512;
        return avx2 ? KernelSet::Avx2 : KernelSet::OpenCv;
    }();
    return best;
}

bool kernelSetRuns(KernelSet set)
{
    return set <= bestKernelSet();
}

KernelChoice chooseKernelSet(const char* requested, KernelSet best)
{
    if (!requested || !*requested)
        return {best, {}};
    std::string name(requested);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const KernelSet set : kAllKernelSets) {
        if (name != kernelSetName(set))
            continue;
        if (set <= best)
            return {set, {}};
        return {best, std::string("KALVORET_KERNELS=") + requested + ": this CPU cannot run " + kernelSetName(set)
                          + ", running " + kernelSetName(best)};
    }
    return {best, std::string("KALVORET_KERNELS=") + requested + " is not one of avx512, avx2, opencv: running "
                      + kernelSetName(best)};
}

KernelSet activeKernelSet()
{
    static const KernelSet active = [] {
        const KernelChoice choice = chooseKernelSet(std::getenv("KALVORET_KERNELS"), bestKernelSet());
        if (!choice.note.empty())
            std::fprintf(stderr, "kalvoret: %s\n", choice.note.c_str());
        return choice.set;
    }();
    return active;
}

RowRing::RowRing(int channels, int height, int width, int readWidth)
    : m_channels(channels), m_height(height), m_width(width)
{
    // Room for the last strip's taps, whole cache lines per row and an odd
    // number of them, so consecutive rows start in different sets.
    int lines = (readWidth + 15) / 16;
    if (lines % 2 == 0)
        ++lines;
    m_stride = long(lines) * 16;
    m_data.reset(new float[std::size_t(channels) * 3 * m_stride + 16]);
    // 64-byte aligned rows.
    m_base = reinterpret_cast<float*>((reinterpret_cast<std::uintptr_t>(m_data.get()) + 63) & ~std::uintptr_t(63));
    for (int r = 0; r < channels * 3; ++r) {
        float* row = m_base + r * m_stride;
        row[0] = 0.f;
        std::fill(row + 1 + width, row + m_stride, 0.f);
    }
}

void RowRing::load(const float* input, int iy)
{
    if (iy < 0 || iy >= m_height)
        return;
    const long plane = long(m_height) * m_width;
    const int slot = iy % 3;
    for (int c = 0; c < m_channels; ++c)
        std::memcpy(m_base + (c * 3 + slot) * m_stride + 1, input + c * plane + long(iy) * m_width,
                    sizeof(float) * m_width);
}

void RowRing::taps(int y, long (&offset)[3]) const
{
    for (int ky = 0; ky < 3; ++ky) {
        const int iy = y + ky - 1;
        offset[ky] = iy < 0 || iy >= m_height ? -1 : (iy % 3) * m_stride;
    }
}

PackedConvWeights packConvWeights(const cv::Mat& weights, const cv::Mat& bias)
{
    CV_Assert(weights.dims == 4 && weights.type() == CV_32F);
    PackedConvWeights packed;
    packed.outChannels = weights.size[0];
    packed.inChannels = weights.size[1];
    packed.weights = weights.isContinuous() ? weights : weights.clone();
    if (bias.empty()) {
        packed.bias = cv::Mat::zeros(1, packed.outChannels, CV_32F);
    } else {
        CV_Assert(bias.type() == CV_32F && int(bias.total()) == packed.outChannels);
        packed.bias = bias.isContinuous() ? bias : bias.clone();
    }
    return packed;
}

void convolve3x3(KernelSet set, const float* input, int height, int width, const PackedConvWeights& weights,
                 bool relu, float* output)
{
    const KernelTable& k = kernelTable(set);
    const int depth = weights.inChannels * 9;
    // The strips of an output row: a layer of very few outputs in wide ones,
    // and a short last strip joined to the one before where the kernels
    // take both at once, instead of a block mostly past the edge.
    const bool few = weights.outChannels <= k.convFewRows;
    const int step = few ? k.convFewStripPixels : k.convStripPixels;
    int strips = (width + step - 1) / step;
    int lastCols = width - (strips - 1) * step;
    int span = step; // the pixels the last strip's kernel reads
    if (!few && strips > 1 && lastCols + step <= k.convLastStripPixels) {
        --strips;
        lastCols += step;
        span = k.convLastStripPixels;
    }
    const int readWidth = (strips - 1) * step + span + 2;
    const int blocks = roundUp(weights.outChannels, k.convBlockRows) / k.convBlockRows;
    const long plane = long(height) * width;
    const float* w = weights.weights.ptr<float>();
    const float* bias = weights.bias.ptr<float>();
    const bool stream = streamOutput(long(weights.outChannels) * plane);
    // The blocks of outputs in groups whose weights stay in a core's own
    // cache while it sweeps its rows: a deep layer's weights, read once per
    // strip, would otherwise stream from the shared cache every time.
    const long blockBytes = long(k.convBlockRows) * depth * long(sizeof(float));
    const int most = int(std::clamp(k.convGroupWeightBytes / blockBytes, 1L, long(blocks)));
    const int groups = (blocks + most - 1) / most;
    const int groupBlocks = (blocks + groups - 1) / groups; // as even as they come
    // Bands of consecutive output rows: within a band each input row is
    // copied once and serves three output rows.
    const int bands = bandsOfRows(groups, height);
    parallelFor(cv::Range(0, groups * bands), [&](const cv::Range& range) {
        RowRing ring(weights.inChannels, height, width, readWidth);
        for (int task = range.start; task < range.end; ++task) {
            const int group = task / bands, band = task % bands;
            const int row0 = group * groupBlocks * k.convBlockRows;
            const int rows = std::min(weights.outChannels, row0 + groupBlocks * k.convBlockRows) - row0;
            if (rows <= 0)
                continue;
            const int y0 = int(long(height) * band / bands);
            const int y1 = int(long(height) * (band + 1) / bands);
            ring.load(input, y0 - 1);
            ring.load(input, y0);
            for (int y = y0; y < y1; ++y) {
                ring.load(input, y + 1);
                long tap[3];
                ring.taps(y, tap);
                for (int strip = 0; strip < strips; ++strip) {
                    const int x0 = strip * step;
                    const int cols = strip + 1 < strips ? step : lastCols;
                    k.conv(w + long(row0) * depth, ring, weights.inChannels, tap, x0,
                           output + row0 * plane + long(y) * width + x0, plane, rows, cols, bias + row0, relu,
                           stream);
                }
            }
        }
        if (stream)
            storesDone();
    });
}

void upConvolve2x2(KernelSet set, const float* input, int height, int width, const cv::Mat& weights,
                   const cv::Mat& bias, float* output)
{
    CV_Assert(weights.dims == 4 && weights.type() == CV_32F && weights.isContinuous());
    CV_Assert(bias.type() == CV_32F && bias.isContinuous() && int(bias.total()) == weights.size[1]);
    const KernelTable& k = kernelTable(set);
    const int inChannels = weights.size[0], outChannels = weights.size[1];
    const int pixels = k.upStripPixels;
    const long plane = long(height) * width;
    const long outPlane = 4 * plane;
    const float* w = weights.ptr<float>();
    const float* b = bias.ptr<float>();
    const bool stream = streamOutput(long(outChannels) * outPlane);
    // As for the 3 x 3 convolution: groups of output channels whose weights
    // stay in a core's own cache, and bands of input rows.
    const int blocks = roundUp(outChannels, k.upBlockRows) / k.upBlockRows;
    const long blockBytes = long(k.upBlockRows) * inChannels * 4 * long(sizeof(float));
    const int most = int(std::clamp(k.convGroupWeightBytes / blockBytes, 1L, long(blocks)));
    const int groups = (blocks + most - 1) / most;
    const int groupRows = (blocks + groups - 1) / groups * k.upBlockRows;
    const int bands = bandsOfRows(groups, height);
    // One input row of every channel, side by side, each copy a whole number
    // of strips long and an odd number of cache lines from the next: the
    // planes may lie a multiple of 4 KiB apart (see RowRing), and the row is
    // read once per block of output channels. The blocks go one after the
    // other along the row, so each writes its few output rows in order.
    int lines = (roundUp(width, pixels) + 15) / 16;
    if (lines % 2 == 0)
        ++lines;
    const long stride = long(lines) * 16;
    parallelFor(cv::Range(0, groups * bands), [&](const cv::Range& range) {
        std::vector<float> copy(std::size_t(inChannels) * std::size_t(stride) + 16); // zeros past the width
        float* const row = reinterpret_cast<float*>((reinterpret_cast<std::uintptr_t>(copy.data()) + 63)
                                                    & ~std::uintptr_t(63));
        for (int task = range.start; task < range.end; ++task) {
            const int group = task / bands, band = task % bands;
            const int row0 = group * groupRows;
            const int rows = std::min(outChannels, row0 + groupRows) - row0;
            if (rows <= 0)
                continue;
            const int y0 = int(long(height) * band / bands);
            const int y1 = int(long(height) * (band + 1) / bands);
            for (int y = y0; y < y1; ++y) {
                for (int c = 0; c < inChannels; ++c)
                    std::memcpy(row + c * stride, input + c * plane + long(y) * width, sizeof(float) * width);
                for (int dy = 0; dy < 2; ++dy) {
                    float* const out = output + long(2 * y + dy) * 2 * width;
                    evenBlocks(rows, k.upBlockRows, [&](int r, int n) {
                        const int o = row0 + r;
                        for (int x0 = 0; x0 < width; x0 += pixels)
                            k.up(w + long(o) * 4, outChannels, row, inChannels, stride, width, 0, x0, dy,
                                 out + o * outPlane + 2 * x0, outPlane, n, b + o, stream);
                    });
                }
            }
        }
        if (stream)
            storesDone();
    });
}

void maxPool2x2(KernelSet set, const float* input, int planes, int height, int width, float* output)
{
    const KernelTable& k = kernelTable(set);
    const int outHeight = height / 2, outWidth = width / 2;
    parallelFor(cv::Range(0, planes * outHeight), [&](const cv::Range& range) {
        for (int task = range.start; task < range.end; ++task) {
            const int plane = task / outHeight, oy = task % outHeight;
            const float* row0 = input + (long(plane) * height + 2 * oy) * width;
            float* out = output + (long(plane) * outHeight + oy) * outWidth;
            for (int ox = k.poolRow(row0, row0 + width, outWidth, out); ox < outWidth; ++ox)
                out[ox] = windowLargest(row0, row0 + width, ox);
        }
    });
}

void registerFastLayers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (activeKernelSet() == KernelSet::OpenCv)
            return;
        cv::dnn::LayerFactory::registerLayer("Convolution", createConvolution);
        cv::dnn::LayerFactory::registerLayer("Deconvolution", createUpConvolution);
        cv::dnn::LayerFactory::registerLayer("Pooling", createPooling);
        cv::dnn::LayerFactory::registerLayer("Concat", createConcat);
    });
}

} // namespace kalvoret
