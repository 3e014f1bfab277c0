// The kernels in AVX2 with FMA: 16 registers of 8 floats. A 3 x 3
// convolution block is 6 output channels x 16 pixels in twelve of them,
// which leaves room for the two input vectors and a broadcast weight; a
// strip of 16 pixels divides the networks' widths (16 to 640) exactly but
// for the narrowest (40), whose last 8 pixels join the strip before them in
// a block of 4 channels x 24 pixels. A layer of one or two output channels
// (the networks' last) is done in strips of 64 pixels, so that enough sums
// are in flight to hide the latency of a multiply-add. The channels past the
// last whole block get a block of their own size.

#include "FastKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

namespace kalvoret {

namespace {

constexpr int kRows = 6;  // output channels per register block
constexpr int kCols = 16; // pixels per register block (two vectors)
constexpr int kLastRows = 4;  // output channels per block of a joined last strip
constexpr int kLastCols = 24; // its pixels (three vectors)
constexpr int kFewRows = 2;   // the most output channels done in wide strips
constexpr int kFewCols = 64;  // pixels of a wide strip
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

// The same for three and four vectors, and for eight read from memory (one
// output channel, whose inputs are used once each).
__attribute__((target("avx2,fma"), always_inline)) inline void multiplyAdd(const float* w, __m256 b0, __m256 b1,
                                                                           __m256 b2, __m256& c0, __m256& c1,
                                                                           __m256& c2)
{
    __m256 t;
    asm("vbroadcastss %[w], %[t]\n\t"
        "vfmadd231ps %[b0], %[t], %[c0]\n\t"
        "vfmadd231ps %[b1], %[t], %[c1]\n\t"
        "vfmadd231ps %[b2], %[t], %[c2]"
        : [c0] "+x"(c0), [c1] "+x"(c1), [c2] "+x"(c2), [t] "=&x"(t)
        : [w] "m"(*w), [b0] "x"(b0), [b1] "x"(b1), [b2] "x"(b2));
}

__attribute__((target("avx2,fma"), always_inline)) inline void multiplyAdd(const float* w, __m256 b0, __m256 b1,
                                                                           __m256 b2, __m256 b3, __m256& c0,
                                                                           __m256& c1, __m256& c2, __m256& c3)
{
    __m256 t;
    asm("vbroadcastss %[w], %[t]\n\t"
        "vfmadd231ps %[b0], %[t], %[c0]\n\t"
        "vfmadd231ps %[b1], %[t], %[c1]\n\t"
        "vfmadd231ps %[b2], %[t], %[c2]\n\t"
        "vfmadd231ps %[b3], %[t], %[c3]"
        : [c0] "+x"(c0), [c1] "+x"(c1), [c2] "+x"(c2), [c3] "+x"(c3), [t] "=&x"(t)
        : [w] "m"(*w), [b0] "x"(b0), [b1] "x"(b1), [b2] "x"(b2), [b3] "x"(b3));
}

struct Eight {
    float v[8];
};

__attribute__((target("avx2,fma"), always_inline)) inline void multiplyAddEight(const float* w, const float* in,
                                                                                __m256 (&c)[8])
{
    const Eight* b = reinterpret_cast<const Eight*>(in);
    __m256 t;
    asm("vbroadcastss %[w], %[t]\n\t"
        "vfmadd231ps %[b0], %[t], %[c0]\n\t"
        "vfmadd231ps %[b1], %[t], %[c1]\n\t"
        "vfmadd231ps %[b2], %[t], %[c2]\n\t"
        "vfmadd231ps %[b3], %[t], %[c3]\n\t"
        "vfmadd231ps %[b4], %[t], %[c4]\n\t"
        "vfmadd231ps %[b5], %[t], %[c5]\n\t"
        "vfmadd231ps %[b6], %[t], %[c6]\n\t"
        "vfmadd231ps %[b7], %[t], %[c7]"
        : [c0] "+x"(c[0]), [c1] "+x"(c[1]), [c2] "+x"(c[2]), [c3] "+x"(c[3]), [c4] "+x"(c[4]), [c5] "+x"(c[5]),
          [c6] "+x"(c[6]), [c7] "+x"(c[7]), [t] "=&x"(t)
        : [w] "m"(*w), [b0] "m"(b[0]), [b1] "m"(b[1]), [b2] "m"(b[2]), [b3] "m"(b[3]), [b4] "m"(b[4]),
          [b5] "m"(b[5]), [b6] "m"(b[6]), [b7] "m"(b[7]));
}

// Stores the first `count` (may be 0 or less) of the 8 floats v.
__attribute__((target("avx2,fma"), always_inline)) inline void storeOne(float* out, __m256 v, int count)
{
    if (count >= 8)
        _mm256_storeu_ps(out, v);
    else if (count > 0)
        _mm256_maskstore_ps(out, firstLanes(count), v);
}

// One block of R output channels x V vectors (8 pixels each) of an output
// row, columns [x0, x0 + 8 V). AllRows when all three tap rows lie inside
// the picture (the loop then has no tests in it); else tap[ky] < 0 marks the
// rows to skip. Every sum is added up in the same order whatever the block's
// shape.
template <int R, int V, bool AllRows>
__attribute__((target("avx2,fma"))) void kernelBlock(const float* w, const RowRing& ring, int channels,
                                                     const long (&tap)[3], int x0, float* out, long ldo, int cols,
                                                     const float* bias, bool relu, bool stream)
{
    static_assert((R == 1 && V == 8) || (R * V <= 12 && V >= 2 && V <= 4));
    __m256 c[R][V];
#pragma GCC unroll 6
    for (int r = 0; r < R; ++r) {
#pragma GCC unroll 8
        for (int j = 0; j < V; ++j)
            c[r][j] = _mm256_setzero_ps();
    }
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
                const long k = k0 + ky * 3 + kx;
                if constexpr (V == 8) {
                    multiplyAddEight(wr[0] + k, row + kx, c[0]);
                } else {
                    const __m256 b0 = _mm256_loadu_ps(row + kx);
                    const __m256 b1 = _mm256_loadu_ps(row + kx + 8);
                    if constexpr (V == 2) {
#pragma GCC unroll 6
                        for (int r = 0; r < R; ++r)
                            multiplyAdd(wr[r] + k, b0, b1, c[r][0], c[r][1]);
                    } else if constexpr (V == 3) {
                        const __m256 b2 = _mm256_loadu_ps(row + kx + 16);
#pragma GCC unroll 4
                        for (int r = 0; r < R; ++r)
                            multiplyAdd(wr[r] + k, b0, b1, b2, c[r][0], c[r][1], c[r][2]);
                    } else {
                        const __m256 b2 = _mm256_loadu_ps(row + kx + 16);
                        const __m256 b3 = _mm256_loadu_ps(row + kx + 24);
#pragma GCC unroll 3
                        for (int r = 0; r < R; ++r)
                            multiplyAdd(wr[r] + k, b0, b1, b2, b3, c[r][0], c[r][1], c[r][2], c[r][3]);
                    }
                }
            }
        }
    }
    const __m256 zero = _mm256_setzero_ps();
#pragma GCC unroll 6
    for (int r = 0; r < R; ++r) {
        const __m256 br = _mm256_set1_ps(bias[r]);
        __m256 v[V];
#pragma GCC unroll 8
        for (int j = 0; j < V; ++j) {
            v[j] = _mm256_add_ps(c[r][j], br);
            if (relu)
                v[j] = _mm256_max_ps(v[j], zero);
        }
#pragma GCC unroll 4
        for (int j = 0; j + 1 < V; j += 2)
            storeTwo(out + r * ldo + 8 * j, v[j], v[j + 1], cols - 8 * j, stream);
        if constexpr (V % 2 == 1)
            storeOne(out + r * ldo + 8 * (V - 1), v[V - 1], cols - 8 * (V - 1));
    }
}

using ConvBlock = void (*)(const float*, const RowRing&, int, const long (&)[3], int, float*, long, int,
                           const float*, bool, bool);
// [all tap rows inside][rows]
constexpr ConvBlock kConvBlocks[2][kRows + 1] = {
    {nullptr, kernelBlock<1, 2, false>, kernelBlock<2, 2, false>, kernelBlock<3, 2, false>,
     kernelBlock<4, 2, false>, kernelBlock<5, 2, false>, kernelBlock<6, 2, false>},
    {nullptr, kernelBlock<1, 2, true>, kernelBlock<2, 2, true>, kernelBlock<3, 2, true>, kernelBlock<4, 2, true>,
     kernelBlock<5, 2, true>, kernelBlock<6, 2, true>}};
// Blocks of a joined last strip of 24 pixels.
constexpr ConvBlock kLastBlocks[2][kLastRows + 1] = {
    {nullptr, kernelBlock<1, 3, false>, kernelBlock<2, 3, false>, kernelBlock<3, 3, false>, kernelBlock<4, 3, false>},
    {nullptr, kernelBlock<1, 3, true>, kernelBlock<2, 3, true>, kernelBlock<3, 3, true>, kernelBlock<4, 3, true>}};

void convRows(const float* w, const RowRing& ring, int channels, const long (&tap)[3], int x0, float* out, long ldo,
              int rows, int cols, const float* bias, bool relu, bool stream)
{
    const long depth = long(channels) * 9;
    const bool allRows = tap[0] >= 0 && tap[1] >= 0 && tap[2] >= 0;
    if (cols > kLastCols) {
        // A wide strip (a layer of one or two channels): channels by twos,
        // each pair as 32 and 32 pixels, a single one as 64 at once.
        const ConvBlock one = allRows ? kernelBlock<1, 8, true> : kernelBlock<1, 8, false>;
        const ConvBlock two = allRows ? kernelBlock<2, 4, true> : kernelBlock<2, 4, false>;
        for (int r0 = 0; r0 < rows; r0 += 2) {
            const float* wr = w + r0 * depth;
            float* o = out + r0 * ldo;
            if (r0 + 1 == rows) {
                one(wr, ring, channels, tap, x0, o, ldo, cols, bias + r0, relu, stream);
                break;
            }
            for (int h = 0; h < kFewCols && h < cols; h += 32)
                two(wr, ring, channels, tap, x0 + h, o + h, ldo, std::min(32, cols - h), bias + r0, relu, stream);
        }
        return;
    }
    if (cols > kCols) {
        const ConvBlock* blocks = kLastBlocks[allRows];
        evenBlocks(rows, kLastRows, [&](int r0, int n) {
            blocks[n](w + r0 * depth, ring, channels, tap, x0, out + r0 * ldo, ldo, cols, bias + r0, relu, stream);
        });
        return;
    }
    const ConvBlock* blocks = kConvBlocks[allRows];
    evenBlocks(rows, kRows, [&](int r0, int n) {
        blocks[n](w + r0 * depth, ring, channels, tap, x0, out + r0 * ldo, ldo, cols, bias + r0, relu, stream);
    });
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
    static const KernelTable table {kRows,     kCols,     kLastCols, kFewRows,   kFewCols,   kGroupWeightBytes,
                                    convRows,  kUpRows,   kUpPixels, upRows,     maxPoolRow};
    return table;
}

} // namespace kalvoret
