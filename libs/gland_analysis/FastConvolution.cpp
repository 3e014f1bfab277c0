#include "FastConvolution.h"

#include <opencv2/dnn.hpp>
#include <opencv2/dnn/all_layers.hpp>
#include <opencv2/dnn/layer.details.hpp>

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace kalvoret {

namespace {

constexpr int kRows = 8;     // output channels per register block
constexpr int kCols = 32;    // pixels per register block (two vectors)
// The weights one task keeps in its core's own cache (of 1 MiB here).
constexpr long kGroupWeightBytes = 256 * 1024;

int roundUp(int v, int to) { return (v + to - 1) / to * to; }

__mmask16 laneMask(int from, int to) // lanes [from, to) of 16, clamped
{
    from = std::clamp(from, 0, 16);
    to = std::clamp(to, from, 16);
    return __mmask16(((1u << to) - 1) & ~((1u << from) - 1));
}

// The lane-wise larger of a and b, in the zero-masked form: GCC 12 warns
// about the plain intrinsic's undefined source operand.
__attribute__((target("avx512f"), always_inline)) inline __m512 larger(__m512 a, __m512 b)
{
    return _mm512_maskz_max_ps(__mmask16(0xFFFF), a, b);
}

// Bias, ReLU and a masked store of the `rows` valid channels and the `cols`
// valid pixels of a block of sums.
__attribute__((target("avx512f"), always_inline)) inline void storeBlock(const __m512 (&c)[kRows][2], float* out,
                                                                         long ldo, int rows, int cols,
                                                                         const float* bias, bool relu)
{
    const __mmask16 m0 = laneMask(0, cols);
    const __mmask16 m1 = laneMask(0, cols - 16);
    const __m512 zero = _mm512_setzero_ps();
#pragma GCC unroll 8
    for (int r = 0; r < kRows; ++r) {
        if (r >= rows)
            break;
        const __m512 br = _mm512_set1_ps(bias[r]);
        __m512 v0 = _mm512_add_ps(c[r][0], br);
        __m512 v1 = _mm512_add_ps(c[r][1], br);
        if (relu) {
            v0 = larger(v0, zero);
            v1 = larger(v1, zero);
        }
        _mm512_mask_storeu_ps(out + r * ldo, m0, v0);
        _mm512_mask_storeu_ps(out + r * ldo + 16, m1, v1);
    }
}

// The three input rows around one output row, copied out of the input
// planes. The planes of a layer often lie a multiple of 4 KiB apart (those
// of 640 x 640 floats do), so the same column of every channel falls into
// one set of the core's caches, and a kernel reading many channels at once
// evicts its own rows; the copies are spaced so that they spread over the
// sets. Each channel's rows carry one
// zero column on the left and zeros past the right end, so the kernels read
// whole vectors without masks. Row iy sits in slot iy mod 3.
class RowRing {
public:
    RowRing(int channels, int height, int width, int strips)
        : m_channels(channels), m_height(height), m_width(width)
    {
        // Room for the last strip's taps, whole cache lines per row and an
        // odd number of them, so consecutive rows start in different sets.
        int lines = (strips * kCols + 2 + 15) / 16;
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

    long channelStride() const { return 3 * m_stride; }
    const float* base() const { return m_base; }

    // Copies input row iy (if inside the picture) into its slot.
    void load(const float* input, int iy)
    {
        if (iy < 0 || iy >= m_height)
            return;
        const long plane = long(m_height) * m_width;
        const int slot = iy % 3;
        for (int c = 0; c < m_channels; ++c)
            std::memcpy(m_base + (c * 3 + slot) * m_stride + 1, input + c * plane + long(iy) * m_width,
                        sizeof(float) * m_width);
    }

    // Offsets, within a channel's rows, of the three tap rows of output row
    // y; -1 for a tap row outside the picture.
    void taps(int y, long (&offset)[3]) const
    {
        for (int ky = 0; ky < 3; ++ky) {
            const int iy = y + ky - 1;
            offset[ky] = iy < 0 || iy >= m_height ? -1 : (iy % 3) * m_stride;
        }
    }

private:
    int m_channels;
    int m_height;
    int m_width;
    long m_stride = 0;
    std::unique_ptr<float[]> m_data;
    float* m_base = nullptr;
};

// One block of 8 output channels x 32 pixels of an output row, columns
// [x0, x0 + 32): the sum over input channels c and taps (ky, kx) of
// weight[k][r] * input[c][y + ky - 1][x + kx - 1], read from the ring's
// rows (tap rows outside the picture skipped), then bias, ReLU and a masked
// store of the `rows` valid channels and `cols` valid pixels.
__attribute__((target("avx512f"))) void kernelBlock(const float* w, const RowRing& ring, int channels,
                                                    const long (&tap)[3], int x0, float* out, long ldo, int rows,
                                                    int cols, const float* bias, bool relu)
{
    // Sixteen accumulators held in registers (the loops over rows unrolled).
    __m512 c[kRows][2];
#pragma GCC unroll 8
    for (int r = 0; r < kRows; ++r)
        c[r][0] = c[r][1] = _mm512_setzero_ps();
    // The weights of the block's channels, [r][k] with k = c * 9 + ky * 3 +
    // kx; rows past the last channel repeat it (computed, never stored).
    const int depth = channels * 9;
    const float* wr[kRows];
    for (int r = 0; r < kRows; ++r)
        wr[r] = w + long(std::min(r, rows - 1)) * depth;
    const float* in = ring.base() + x0;
    const long channelStride = ring.channelStride();
    for (int ch = 0; ch < channels; ++ch, in += channelStride) {
#pragma GCC unroll 3
        for (int ky = 0; ky < 3; ++ky) {
            if (tap[ky] < 0)
                continue;
            const float* row = in + tap[ky];
            const int k0 = ch * 9 + ky * 3;
#pragma GCC unroll 3
            for (int kx = 0; kx < 3; ++kx) {
                const __m512 b0 = _mm512_loadu_ps(row + kx);
                const __m512 b1 = _mm512_loadu_ps(row + kx + 16);
#pragma GCC unroll 8
                for (int r = 0; r < kRows; ++r) {
                    const __m512 ar = _mm512_set1_ps(wr[r][k0 + kx]);
                    c[r][0] = _mm512_fmadd_ps(ar, b0, c[r][0]);
                    c[r][1] = _mm512_fmadd_ps(ar, b1, c[r][1]);
                }
            }
        }
    }
    storeBlock(c, out, ldo, rows, cols, bias, relu);
}

// Our layer for a 3 x 3 convolution with stride 1, padding 1, one group.
class FastConvolutionLayer : public cv::dnn::Layer {
public:
    explicit FastConvolutionLayer(const cv::dnn::LayerParams& params)
    {
        setParamsFrom(params);
        const cv::Mat bias = params.blobs.size() > 1 ? params.blobs[1] : cv::Mat();
        m_weights = packConvWeights(params.blobs[0], bias);
    }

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
            convolve3x3(in.ptr<float>(n), height, width, m_weights, m_relu, out.ptr<float>(n));
    }

private:
    PackedConvWeights m_weights;
    bool m_relu = false;
};

// One block of 8 output channels of a 2 x 2, stride 2 transposed
// convolution for 16 input pixels of input row y, columns [x0, x0 + 16),
// and one output row parity dy: for each tap column dx the sum over input
// channels c of weight[c][o][dy][dx] * input[c][y][x]; the two tap columns
// are interleaved into 32 consecutive output pixels of output row 2y + dy.
__attribute__((target("avx512f"))) void upBlock(const float* w, int outChannels, const float* input, int channels,
                                                long plane, int width, int y, int x0, int dy, float* out,
                                                long ldo, int rows, const float* bias)
{
    const __mmask16 load = laneMask(0, width - x0);
    __m512 even[kRows], odd[kRows];
#pragma GCC unroll 8
    for (int r = 0; r < kRows; ++r)
        even[r] = odd[r] = _mm512_setzero_ps();
    // weight[c][o][dy][dx] at ((c * Cout + o) * 2 + dy) * 2 + dx; rows past
    // the last channel repeat it (computed, never stored).
    long offset[kRows];
    for (int r = 0; r < kRows; ++r)
        offset[r] = long(std::min(r, rows - 1)) * 4 + dy * 2;
    for (int c = 0; c < channels; ++c) {
        const __m512 b = _mm512_maskz_loadu_ps(load, input + c * plane + long(y) * width + x0);
        const float* wc = w + long(c) * outChannels * 4;
#pragma GCC unroll 8
        for (int r = 0; r < kRows; ++r) {
            even[r] = _mm512_fmadd_ps(_mm512_set1_ps(wc[offset[r]]), b, even[r]);
            odd[r] = _mm512_fmadd_ps(_mm512_set1_ps(wc[offset[r] + 1]), b, odd[r]);
        }
    }
    const __m512i low = _mm512_set_epi32(23, 7, 22, 6, 21, 5, 20, 4, 19, 3, 18, 2, 17, 1, 16, 0);
    const __m512i high = _mm512_set_epi32(31, 15, 30, 14, 29, 13, 28, 12, 27, 11, 26, 10, 25, 9, 24, 8);
    const int cols = 2 * std::min(16, width - x0);
    const __mmask16 m0 = laneMask(0, cols);
    const __mmask16 m1 = laneMask(0, cols - 16);
#pragma GCC unroll 8
    for (int r = 0; r < kRows; ++r) {
        if (r >= rows)
            break;
        const __m512 br = _mm512_set1_ps(bias[r]);
        const __m512 e = _mm512_add_ps(even[r], br);
        const __m512 o = _mm512_add_ps(odd[r], br);
        _mm512_mask_storeu_ps(out + r * ldo, m0, _mm512_permutex2var_ps(e, low, o));
        _mm512_mask_storeu_ps(out + r * ldo + 16, m1, _mm512_permutex2var_ps(e, high, o));
    }
}

// Our layer for a 2 x 2 transposed convolution with stride 2 (no padding,
// one group): the networks' up-sampling steps.
class FastUpConvolutionLayer : public cv::dnn::Layer {
public:
    explicit FastUpConvolutionLayer(const cv::dnn::LayerParams& params)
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
            upConvolve2x2(in.ptr<float>(n), in.size[2], in.size[3], out.ptr<float>(n));
    }

private:
    void upConvolve2x2(const float* input, int height, int width, float* output) const
    {
        const int strips = (width + 15) / 16;
        const int blocks = roundUp(m_outChannels, kRows) / kRows;
        const long plane = long(height) * width;
        const long outPlane = 4 * plane;
        const float* w = m_weights.ptr<float>();
        const float* bias = m_bias.ptr<float>();
        cv::parallel_for_(cv::Range(0, height * strips), [&](const cv::Range& range) {
            for (int task = range.start; task < range.end; ++task) {
                const int y = task / strips;
                const int x0 = task % strips * 16;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int block = 0; block < blocks; ++block) {
                        const int row0 = block * kRows;
                        upBlock(w + long(row0) * 4, m_outChannels, input, m_inChannels, plane, width, y, x0, dy,
                                output + row0 * outPlane + long(2 * y + dy) * 2 * width + 2 * x0, outPlane,
                                std::min(kRows, m_outChannels - row0), bias + row0);
                    }
                }
            }
        });
    }

    cv::Mat m_weights; // [Cin][Cout][2][2], shared with the network
    cv::Mat m_bias;
    int m_inChannels = 0;
    int m_outChannels = 0;
};

// Output row oy of one channel of a 2 x 2, stride 2 max pooling: each
// output the largest of its four inputs, which is exact, so the answers are
// OpenCV's bit for bit.
__attribute__((target("avx512f"))) void maxPoolRow(const float* row0, const float* row1, int outWidth, float* out)
{
    const __m512i even = _mm512_set_epi32(30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i odd = _mm512_set_epi32(31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
    int ox = 0;
    for (; ox + 16 <= outWidth; ox += 16) {
        const __m512 a = larger(_mm512_loadu_ps(row0 + 2 * ox), _mm512_loadu_ps(row1 + 2 * ox));
        const __m512 b = larger(_mm512_loadu_ps(row0 + 2 * ox + 16), _mm512_loadu_ps(row1 + 2 * ox + 16));
        _mm512_storeu_ps(out + ox, larger(_mm512_permutex2var_ps(a, even, b), _mm512_permutex2var_ps(a, odd, b)));
    }
    for (; ox < outWidth; ++ox)
        out[ox] = std::max(std::max(row0[2 * ox], row0[2 * ox + 1]), std::max(row1[2 * ox], row1[2 * ox + 1]));
}

// Our layer for a 2 x 2, stride 2 max pooling without padding: the
// networks' down-sampling steps, which OpenCV runs several times slower.
// Shapes, set-up, and every case the kernel does not take (a second output
// of indices, windows that overhang an odd edge) stay with OpenCV's own
// layer, made from the same parameters.
class FastMaxPoolLayer : public cv::dnn::Layer {
public:
    explicit FastMaxPoolLayer(cv::dnn::LayerParams& params) : m_reader(cv::dnn::PoolingLayer::create(params))
    {
        setParamsFrom(params);
    }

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
        if (!ours(inputs, outputs)) {
            m_reader->forward(inputsArr, outputsArr, internalsArr);
            return;
        }
        const cv::Mat& in = inputs[0];
        cv::Mat& out = outputs[0];
        const int planes = in.size[0] * in.size[1];
        const int height = in.size[2], width = in.size[3];
        const int outHeight = out.size[2], outWidth = out.size[3];
        const float* src = in.ptr<float>();
        float* dst = out.ptr<float>();
        cv::parallel_for_(cv::Range(0, planes * outHeight), [&](const cv::Range& range) {
            for (int task = range.start; task < range.end; ++task) {
                const int plane = task / outHeight, oy = task % outHeight;
                const float* row0 = src + (long(plane) * height + 2 * oy) * width;
                maxPoolRow(row0, row0 + width, outWidth, dst + (long(plane) * outHeight + oy) * outWidth);
            }
        });
    }

private:
    // One float output whose windows all lie inside the input.
    static bool ours(const std::vector<cv::Mat>& inputs, const std::vector<cv::Mat>& outputs)
    {
        if (inputs.size() != 1 || outputs.size() != 1)
            return false;
        const cv::Mat& in = inputs[0];
        const cv::Mat& out = outputs[0];
        return in.dims == 4 && out.dims == 4 && in.type() == CV_32F && out.type() == CV_32F && in.isContinuous()
            && out.isContinuous() && out.size[0] == in.size[0] && out.size[1] == in.size[1]
            && out.size[2] == in.size[2] / 2 && out.size[3] == in.size[3] / 2;
    }

    cv::Ptr<cv::dnn::PoolingLayer> m_reader;
};

// Whether every value of a list parameter is the wanted one; a missing
// parameter counts as its default.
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
        return cv::Ptr<cv::dnn::Layer>(new FastMaxPoolLayer(params));
    return cv::dnn::PoolingLayer::create(params);
}

cv::Ptr<cv::dnn::Layer> createUpConvolution(cv::dnn::LayerParams& params)
{
    if (suitableUp(params))
        return cv::Ptr<cv::dnn::Layer>(new FastUpConvolutionLayer(params));
    return cv::dnn::DeconvolutionLayer::create(params);
}

cv::Ptr<cv::dnn::Layer> createConvolution(cv::dnn::LayerParams& params)
{
    if (suitable(params))
        return cv::Ptr<cv::dnn::Layer>(new FastConvolutionLayer(params));
    return cv::dnn::ConvolutionLayer::create(params);
}

} // namespace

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

bool fastConvolutionAvailable()
{
    static const bool available = __builtin_cpu_supports("avx512f");
    return available;
}

void convolve3x3(const float* input, int height, int width, const PackedConvWeights& weights, bool relu, float* output)
{
    const int depth = weights.inChannels * 9;
    const int strips = (width + kCols - 1) / kCols; // per output row
    const int blocks = roundUp(weights.outChannels, kRows) / kRows;
    const long plane = long(height) * width;
    const float* w = weights.weights.ptr<float>();
    const float* bias = weights.bias.ptr<float>();
    // The blocks of outputs in groups whose weights stay in a core's own
    // cache while it sweeps its rows: a deep layer's weights, read once per
    // strip, would otherwise stream from the shared cache every time.
    const long blockBytes = long(kRows) * depth * long(sizeof(float));
    const int most = int(std::clamp(kGroupWeightBytes / blockBytes, 1L, long(blocks)));
    const int groups = (blocks + most - 1) / most;
    const int groupBlocks = (blocks + groups - 1) / groups; // as even as they come
    // Bands of consecutive output rows, enough tasks for every thread a few
    // times: within a band each input row is copied once and serves three
    // output rows.
    const int tasks = 4 * std::max(1, cv::getNumThreads());
    const int bands = std::min(height, std::max(1, (tasks + groups - 1) / groups));
    cv::parallel_for_(cv::Range(0, groups * bands), [&](const cv::Range& range) {
        RowRing ring(weights.inChannels, height, width, strips);
        for (int task = range.start; task < range.end; ++task) {
            const int group = task / bands, band = task % bands;
            const int firstBlock = group * groupBlocks;
            const int endBlock = std::min(blocks, firstBlock + groupBlocks);
            const int y0 = int(long(height) * band / bands);
            const int y1 = int(long(height) * (band + 1) / bands);
            ring.load(input, y0 - 1);
            ring.load(input, y0);
            for (int y = y0; y < y1; ++y) {
                ring.load(input, y + 1);
                long tap[3];
                ring.taps(y, tap);
                for (int strip = 0; strip < strips; ++strip) {
                    const int x0 = strip * kCols;
                    const int cols = std::min(kCols, width - x0);
                    float* out = output + long(y) * width + x0;
                    for (int block = firstBlock; block < endBlock; ++block) {
                        const int row0 = block * kRows;
                        kernelBlock(w + long(row0) * depth, ring, weights.inChannels, tap, x0, out + row0 * plane,
                                    plane, std::min(kRows, weights.outChannels - row0), cols, bias + row0, relu);
                    }
                }
            }
        }
    });
}

void registerFastLayers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (fastConvolutionAvailable()) {
            cv::dnn::LayerFactory::registerLayer("Convolution", createConvolution);
            cv::dnn::LayerFactory::registerLayer("Deconvolution", createUpConvolution);
            cv::dnn::LayerFactory::registerLayer("Pooling", createPooling);
        }
    });
}

} // namespace kalvoret
