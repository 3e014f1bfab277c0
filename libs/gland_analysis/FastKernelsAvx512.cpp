// The kernels in AVX-512F: 32 registers of 16 floats. A 3 x 3 convolution
// block is 8 output channels x 32 pixels in sixteen of them.

#include "FastKernels.h"

#include <immintrin.h>

#include <algorithm>

namespace kalvoret {

namespace {

constexpr int kRows = 8;  // output channels per register block
constexpr int kCols = 32; // pixels per register block (two vectors)
// The weights one task keeps in its core's own cache (of 1 MiB on the
// AVX-512 machines measured).
constexpr long kGroupWeightBytes = 256 * 1024;
constexpr int kUpPixels = 16;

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

// One block of 8 output channels x 32 pixels of an output row, columns
// [x0, x0 + 32).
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

void convRows(const float* w, const RowRing& ring, int channels, const long (&tap)[3], int x0, float* out, long ldo,
              int rows, int cols, const float* bias, bool relu, bool)
{
    const long depth = long(channels) * 9;
    for (int r0 = 0; r0 < rows; r0 += kRows)
        kernelBlock(w + r0 * depth, ring, channels, tap, x0, out + r0 * ldo, ldo, std::min(kRows, rows - r0), cols,
                    bias + r0, relu);
}

// One block of 8 output channels of the up-sampling for 16 input pixels; the
// two tap columns are interleaved into 32 consecutive output pixels.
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

void upRows(const float* w, int outChannels, const float* input, int channels, long plane, int width, int y, int x0,
            int dy, float* out, long ldo, int rows, const float* bias, bool)
{
    for (int r0 = 0; r0 < rows; r0 += kRows)
        upBlock(w + long(r0) * 4, outChannels, input, channels, plane, width, y, x0, dy, out + r0 * ldo, ldo,
                std::min(kRows, rows - r0), bias + r0);
}

// Each output the largest of its four inputs, which is exact, so the answers
// are OpenCV's bit for bit.
__attribute__((target("avx512f"))) int maxPoolRow(const float* row0, const float* row1, int outWidth, float* out)
{
    const __m512i even = _mm512_set_epi32(30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i odd = _mm512_set_epi32(31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
    int ox = 0;
    for (; ox + 16 <= outWidth; ox += 16) {
        const __m512 a = larger(_mm512_loadu_ps(row0 + 2 * ox), _mm512_loadu_ps(row1 + 2 * ox));
        const __m512 b = larger(_mm512_loadu_ps(row0 + 2 * ox + 16), _mm512_loadu_ps(row1 + 2 * ox + 16));
        _mm512_storeu_ps(out + ox, larger(_mm512_permutex2var_ps(a, even, b), _mm512_permutex2var_ps(a, odd, b)));
    }
    return ox;
}

} // namespace

const KernelTable& avx512Kernels()
{
    static const KernelTable table {kRows,     kCols,  kCols,     0,      0,         kGroupWeightBytes,
                                    convRows,  kRows,  kUpPixels, upRows, maxPoolRow};
    return table;
}

} // namespace kalvoret
