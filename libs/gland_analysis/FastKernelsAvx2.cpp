// The kernels in AVX2 with FMA: 16 registers of 8 floats. A 3 x 3
// convolution block is 6 output channels x 16 pixels in twelve of them,
// which leaves room for the two input vectors and a broadcast weight; a
// strip of 16 pixels divides the networks' widths (16 to 640) exactly. The
// channels past the last whole block get a block of their own size.

#include "FastKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

namespace kalvoret {

namespace {

constexpr int kRows = 6;  // output channels per register block
constexpr int kCols = 16; // pixels per register block (two vectors)
// The weights one task keeps in its core's own cache: of the sizes tried
// (64 to 512 KiB) the fastest on the AVX2 machine measured, whose cores
// have 512 KiB each.
constexpr long kGroupWeightBytes = 256 * 1024;
constexpr int kUpRows = 3;    // output channels per up-sampling block
constexpr int kUpPixels = 16; // input pixels per up-sampling block

// Lanes [0, count) of 8 set, for a masked store.
__attribute__((target("avx2,fma"), always_inline)) inline __m256i firstLanes(int count)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Stores the first `count` (0..16) of the 16 floats v0, v1; a whole cache
// line around the caches when `stream`.
__attribute__((target("avx2,fma"), always_inline)) inline void storeTwo(float* out, __m256 v0, __m256 v1, int count,
                                                                        bool stream = false)
{
    if (count >= 16) {
        if (stream && (reinterpret_cast<std::uintptr_t>(out) & 63) == 0) {
            _mm256_stream_ps(out, v0);
            _mm256_stream_ps(out + 8, v1);
            return;
        }
        _mm256_storeu_ps(out, v0);
        _mm256_storeu_ps(out + 8, v1);
        return;
    }
    _mm256_maskstore_ps(out, firstLanes(count), v0);
    _mm256_maskstore_ps(out + 8, firstLanes(count - 8), v1);
}

// c0 += w * b0, c1 += w * b1 with the sums kept in their registers: left to
// itself, GCC 12 rotates the twelve sums of a block through the registers of
// the operands and spills some of them on every channel.
__attribute__((target("avx2,fma"), always_inline)) inline void multiplyAdd(const float* w, __m256 b0, __m256 b1,
                                                                           __m256& c0, __m256& c1)
{
    __m256 t;
    asm("vbroadcastss %[w], %[t]\n\t"
        "vfmadd231ps %[b0], %[t], %[c0]\n\t"
        "vfmadd231ps %[b1], %[t], %[c1]"
        : [c0] "+x"(c0), [c1] "+x"(c1), [t] "=&x"(t)
        : [w] "m"(*w), [b0] "x"(b0), [b1] "x"(b1));
}

// One block of R output channels x 16 pixels of an output row, columns
// [x0, x0 + 16). AllRows when all three tap rows lie inside the picture (the
// loop then has no tests in it); else tap[ky] < 0 marks the rows to skip.
template <int R, bool AllRows>
__attribute__((target("avx2,fma"))) void kernelBlock(const float* w, const RowRing& ring, int channels,
                                                     const long (&tap)[3], int x0, float* out, long ldo, int cols,
                                                     const float* bias, bool relu, bool stream)
{
    __m256 c[R][2];
#pragma GCC unroll 6
    for (int r = 0; r < R; ++r)
        c[r][0] = c[r][1] = _mm256_setzero_ps();
    // The weights of the block's channels, [r][k] with k = c * 9 + ky * 3 +
    // kx.
    const long depth = long(channels) * 9;
    const float* wr[R];
    for (int r = 0; r < R; ++r)
        wr[r] = w + r * depth;
    const float* in = ring.base() + x0;
    const long channelStride = ring.channelStride();
    const long end = depth;
    for (long k0 = 0; k0 < end; k0 += 9, in += channelStride) {
#pragma GCC unroll 3
        for (int ky = 0; ky < 3; ++ky) {
            if (!AllRows && tap[ky] < 0)
                continue;
            const float* row = in + tap[ky];
#pragma GCC unroll 3
            for (int kx = 0; kx < 3; ++kx) {
                const __m256 b0 = _mm256_loadu_ps(row + kx);
                const __m256 b1 = _mm256_loadu_ps(row + kx + 8);
#pragma GCC unroll 6
                for (int r = 0; r < R; ++r)
                    multiplyAdd(wr[r] + k0 + ky * 3 + kx, b0, b1, c[r][0], c[r][1]);
            }
        }
    }
    const __m256 zero = _mm256_setzero_ps();
#pragma GCC unroll 6
    for (int r = 0; r < R; ++r) {
        const __m256 br = _mm256_set1_ps(bias[r]);
        __m256 v0 = _mm256_add_ps(c[r][0], br);
        __m256 v1 = _mm256_add_ps(c[r][1], br);
        if (relu) {
            v0 = _mm256_max_ps(v0, zero);
            v1 = _mm256_max_ps(v1, zero);
        }
        storeTwo(out + r * ldo, v0, v1, cols, stream);
    }
}

using ConvBlock = void (*)(const float*, const RowRing&, int, const long (&)[3], int, float*, long, int,
                           const float*, bool, bool);
// [all tap rows inside][rows]
constexpr ConvBlock kConvBlocks[2][kRows + 1] = {
    {nullptr, kernelBlock<1, false>, kernelBlock<2, false>, kernelBlock<3, false>, kernelBlock<4, false>,
     kernelBlock<5, false>, kernelBlock<6, false>},
    {nullptr, kernelBlock<1, true>, kernelBlock<2, true>, kernelBlock<3, true>, kernelBlock<4, true>,
     kernelBlock<5, true>, kernelBlock<6, true>}};

void convRows(const float* w, const RowRing& ring, int channels, const long (&tap)[3], int x0, float* out, long ldo,
              int rows, int cols, const float* bias, bool relu, bool stream)
{
    const long depth = long(channels) * 9;
    const ConvBlock* blocks = kConvBlocks[tap[0] >= 0 && tap[1] >= 0 && tap[2] >= 0];
    // A block of one or two channels keeps too few sums in flight to hide
    // the latency of a multiply-add, and takes about as long as one of
    // four: such a remainder is evened out with the block before it (6 + 2
    // as 4 + 4, 6 + 1 as 4 + 3). Each output is added up the same way in a
    // block of any size.
    const int remainder = rows % kRows;
    const int evened = rows > kRows && remainder > 0 && remainder < 3 ? rows - kRows - remainder : rows;
    int r0 = 0;
    for (; r0 + kRows <= evened; r0 += kRows)
        blocks[kRows](w + r0 * depth, ring, channels, tap, x0, out + r0 * ldo, ldo, cols, bias + r0, relu, stream);
    while (r0 < rows) {
        const int left = rows - r0;
        const int n = left > kRows ? (left + 1) / 2 : left;
        blocks[n](w + r0 * depth, ring, channels, tap, x0, out + r0 * ldo, ldo, cols, bias + r0, relu, stream);
        r0 += n;
    }
}

// One block of R output channels of the up-sampling for 16 input pixels,
// one output row parity; the two tap columns interleaved into 32
// consecutive output pixels.
template <int R>
__attribute__((target("avx2,fma"))) void upBlock(const float* w, int outChannels, const float* input, int channels,
                                                 long plane, int width, int y, int x0, int dy, float* out, long ldo,
                                                 const float* bias, bool stream)
{
    const int pixels = std::min(kUpPixels, width - x0);
    __m256 even[R][2], odd[R][2];
#pragma GCC unroll 3
    for (int r = 0; r < R; ++r)
        even[r][0] = even[r][1] = odd[r][0] = odd[r][1] = _mm256_setzero_ps();
    const float* in = input + long(y) * width + x0;
    // weight[c][o][dy][dx] at ((c * Cout + o) * 2 + dy) * 2 + dx.
    const float* wc = w + dy * 2;
    const long wStride = long(outChannels) * 4;
    for (int c = 0; c < channels; ++c, in += plane, wc += wStride) {
        const __m256 b0 = _mm256_loadu_ps(in);
        const __m256 b1 = _mm256_loadu_ps(in + 8);
#pragma GCC unroll 3
        for (int r = 0; r < R; ++r) {
            multiplyAdd(wc + r * 4, b0, b1, even[r][0], even[r][1]);
            multiplyAdd(wc + r * 4 + 1, b0, b1, odd[r][0], odd[r][1]);
        }
    }
    const int cols = 2 * pixels;
#pragma GCC unroll 3
    for (int r = 0; r < R; ++r) {
        const __m256 br = _mm256_set1_ps(bias[r]);
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            const __m256 e = _mm256_add_ps(even[r][h], br);
            const __m256 o = _mm256_add_ps(odd[r][h], br);
            // [e0 o0 e1 o1 | e4 o4 e5 o5] and [e2 o2 e3 o3 | e6 o6 e7 o7]
            const __m256 lo = _mm256_unpacklo_ps(e, o);
            const __m256 hi = _mm256_unpackhi_ps(e, o);
            storeTwo(out + r * ldo + 16 * h, _mm256_permute2f128_ps(lo, hi, 0x20),
                     _mm256_permute2f128_ps(lo, hi, 0x31), cols - 16 * h, stream);
        }
    }
}

using UpBlock = void (*)(const float*, int, const float*, int, long, int, int, int, int, float*, long, const float*,
                         bool);
constexpr UpBlock kUpBlocks[kUpRows + 1] = {nullptr, upBlock<1>, upBlock<2>, upBlock<3>};

void upRows(const float* w, int outChannels, const float* input, int channels, long plane, int width, int y, int x0,
            int dy, float* out, long ldo, int rows, const float* bias, bool stream)
{
    for (int r0 = 0; r0 < rows; r0 += kUpRows)
        kUpBlocks[std::min(kUpRows, rows - r0)](w + long(r0) * 4, outChannels, input, channels, plane, width, y, x0,
                                                dy, out + r0 * ldo, ldo, bias + r0, stream);
}

// Each output the largest of its four inputs, which is exact, so the answers
// are OpenCV's bit for bit: first the larger of the two rows, then of the
// two columns, as in the other sets.
__attribute__((target("avx2,fma"))) int maxPoolRow(const float* row0, const float* row1, int outWidth, float* out)
{
    int ox = 0;
    for (; ox + 8 <= outWidth; ox += 8) {
        const __m256 a = _mm256_max_ps(_mm256_loadu_ps(row0 + 2 * ox), _mm256_loadu_ps(row1 + 2 * ox));
        const __m256 b = _mm256_max_ps(_mm256_loadu_ps(row0 + 2 * ox + 8), _mm256_loadu_ps(row1 + 2 * ox + 8));
        // [p0 p1 p4 p5 | p2 p3 p6 p7] for the column pairs p of a and b.
        const __m256 pairs = _mm256_max_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)),
                                           _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        _mm256_storeu_ps(out + ox,
                         _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(pairs), _MM_SHUFFLE(3, 1, 2, 0))));
    }
    return ox;
}

} // namespace

const KernelTable& avx2Kernels()
{
    static const KernelTable table {kRows, kCols, kGroupWeightBytes, convRows, kUpRows, kUpPixels, upRows, maxPoolRow};
    return table;
}

} // namespace kalvoret
