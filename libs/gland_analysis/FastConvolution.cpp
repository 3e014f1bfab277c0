#include "FastConvolution.h"

#include <opencv2/dnn.hpp>
#include <opencv2/dnn/all_layers.hpp>
#include <opencv2/dnn/layer.details.hpp>

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace kalvoret {

namespace {

constexpr int kRows = 8;     // output channels per register block
constexpr int kCols = 32;    // pixels per register block (two vectors)

int roundUp(int v, int to) { return (v + to - 1) / to * to; }

__mmask16 laneMask(int from, int to) // lanes [from, to) of 16, clamped
{
    from = std::clamp(from, 0, 16);
    to = std::clamp(to, from, 16);
    return __mmask16(((1u << to) - 1) & ~((1u << from) - 1));
}

// One block of 8 output channels x 32 pixels of output row y, columns
// [x0, x0 + 32): the sum over input channels c and taps (ky, kx) of
// weight[k][r] * input[c][y + ky - 1][x + kx - 1], read straight from the
// input rows (masked at the row ends, whole rows skipped at the top and
// bottom edges), then bias, ReLU and a masked store of the `rows` valid
// channels and the pixels inside the row.
__attribute__((target("avx512f"))) void kernelBlock(const float* w, const float* input, int channels, long plane,
                                                    int height, int width, int y, int x0, float* out, long ldo,
                                                    int rows, const float* bias, bool relu)
{
    // Per tap column kx the lanes whose input column lies inside the row.
    __mmask16 load[3][2];
    for (int kx = 0; kx < 3; ++kx) {
        const int first = 1 - kx - x0;         // lane of input column 0
        const int end = width + 1 - kx - x0;   // lane of input column width
        load[kx][0] = laneMask(first, end);
        load[kx][1] = laneMask(first - 16, end - 16);
    }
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
    for (int ch = 0; ch < channels; ++ch) {
        const float* in = input + ch * plane;
        for (int ky = 0; ky < 3; ++ky) {
            const int iy = y + ky - 1;
            if (iy < 0 || iy >= height)
                continue;
            const float* row = in + long(iy) * width + x0 - 1;
            const int k0 = ch * 9 + ky * 3;
            for (int kx = 0; kx < 3; ++kx) {
                const __m512 b0 = _mm512_maskz_loadu_ps(load[kx][0], row + kx);
                const __m512 b1 = _mm512_maskz_loadu_ps(load[kx][1], row + kx + 16);
#pragma GCC unroll 8
                for (int r = 0; r < kRows; ++r) {
                    const __m512 ar = _mm512_set1_ps(wr[r][k0 + kx]);
                    c[r][0] = _mm512_fmadd_ps(ar, b0, c[r][0]);
                    c[r][1] = _mm512_fmadd_ps(ar, b1, c[r][1]);
                }
            }
        }
    }
    const __mmask16 m0 = laneMask(0, width - x0);
    const __mmask16 m1 = laneMask(0, width - x0 - 16);
    const __m512 zero = _mm512_setzero_ps();
#pragma GCC unroll 8
    for (int r = 0; r < kRows; ++r) {
        if (r >= rows)
            break;
        const __m512 br = _mm512_set1_ps(bias[r]);
        __m512 v0 = _mm512_add_ps(c[r][0], br);
        __m512 v1 = _mm512_add_ps(c[r][1], br);
        if (relu) {
            v0 = _mm512_maskz_max_ps(__mmask16(0xFFFF), v0, zero);
            v1 = _mm512_maskz_max_ps(__mmask16(0xFFFF), v1, zero);
        }
        _mm512_mask_storeu_ps(out + r * ldo, m0, v0);
        _mm512_mask_storeu_ps(out + r * ldo + 16, m1, v1);
    }
}

// The same block for the deep layers, from an unfolded panel: b holds, for
// every k = c * 9 + ky * 3 + kx, the 32 input values under the block's
// pixels as 32 consecutive floats (zero where padding), which the core's
// prefetcher streams where the scattered input rows would stall it.
__attribute__((target("avx512f"))) void panelBlock(const float* w, const float* b, int depth, float* out, long ldo,
                                                   int rows, int cols, const float* bias, bool relu)
{
    __m512 c[kRows][2];
#pragma GCC unroll 8
    for (int r = 0; r < kRows; ++r)
        c[r][0] = c[r][1] = _mm512_setzero_ps();
    const float* wr[kRows];
    for (int r = 0; r < kRows; ++r)
        wr[r] = w + long(std::min(r, rows - 1)) * depth;
    for (int k = 0; k < depth; ++k) {
        const __m512 b0 = _mm512_loadu_ps(b + long(k) * kCols);
        const __m512 b1 = _mm512_loadu_ps(b + long(k) * kCols + 16);
#pragma GCC unroll 8
        for (int r = 0; r < kRows; ++r) {
            const __m512 ar = _mm512_set1_ps(wr[r][k]);
            c[r][0] = _mm512_fmadd_ps(ar, b0, c[r][0]);
            c[r][1] = _mm512_fmadd_ps(ar, b1, c[r][1]);
        }
    }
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
            v0 = _mm512_maskz_max_ps(__mmask16(0xFFFF), v0, zero);
            v1 = _mm512_maskz_max_ps(__mmask16(0xFFFF), v1, zero);
        }
        _mm512_mask_storeu_ps(out + r * ldo, m0, v0);
        _mm512_mask_storeu_ps(out + r * ldo + 16, m1, v1);
    }
}

// The panel of output row y, columns [x0, x0 + cols).
void unfoldPanel(const float* input, int channels, int height, int width, int y, int x0, int cols, float* panel)
{
    const long plane = long(height) * width;
    for (int c = 0; c < channels; ++c) {
        for (int ky = 0; ky < 3; ++ky) {
            const int iy = y + ky - 1;
            for (int kx = 0; kx < 3; ++kx) {
                float* dst = panel + long(c * 9 + ky * 3 + kx) * kCols;
                if (iy < 0 || iy >= height) {
                    std::memset(dst, 0, sizeof(float) * kCols);
                    continue;
                }
                const float* src = input + c * plane + long(iy) * width + x0 + kx - 1;
                const int lo = std::clamp(1 - kx - x0, 0, cols);
                const int hi = std::clamp(width + 1 - kx - x0, lo, cols);
                for (int i = 0; i < lo; ++i)
                    dst[i] = 0.f;
                for (int i = lo; i < hi; ++i)
                    dst[i] = src[i];
                for (int i = hi; i < kCols; ++i)
                    dst[i] = 0.f;
            }
        }
    }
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
    // Many blocks of outputs share one unfolded panel; with few, reading
    // the input rows directly is cheaper than unfolding them.
    const bool deep = blocks >= 8;
    const float* w = weights.weights.ptr<float>();
    const float* bias = weights.bias.ptr<float>();
    // One task per row strip; each meets every block of weights while its
    // input rows are still in the core's cache.
    cv::parallel_for_(cv::Range(0, height * strips), [&](const cv::Range& range) {
        // The unfolded panel of the deep layers, one per stripe of tasks.
        std::vector<float> panel(deep ? std::size_t(depth) * kCols : 0);
        for (int task = range.start; task < range.end; ++task) {
            const int y = task / strips;
            const int x0 = task % strips * kCols;
            if (deep) {
                const int cols = std::min(kCols, width - x0);
                unfoldPanel(input, weights.inChannels, height, width, y, x0, cols, panel.data());
                for (int block = 0; block < blocks; ++block) {
                    const int row0 = block * kRows;
                    panelBlock(w + long(row0) * depth, panel.data(), depth,
                               output + row0 * plane + long(y) * width + x0, plane,
                               std::min(kRows, weights.outChannels - row0), cols, bias + row0, relu);
                }
                continue;
            }
            for (int block = 0; block < blocks; ++block) {
                const int row0 = block * kRows;
                kernelBlock(w + long(row0) * depth, input, weights.inChannels,
                            plane, height, width, y, x0, output + row0 * plane + long(y) * width + x0, plane,
                            std::min(kRows, weights.outChannels - row0), bias + row0, relu);
            }
        }
    });
}

void registerFastConvolution()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (fastConvolutionAvailable()) {
            cv::dnn::LayerFactory::registerLayer("Convolution", createConvolution);
            cv::dnn::LayerFactory::registerLayer("Deconvolution", createUpConvolution);
        }
    });
}

} // namespace kalvoret
