#pragma once

// The vector kernels behind FastConvolution, one table per instruction set.
// The work is cut into tasks and spread over threads in FastConvolution.cpp,
// the same way for every set; a table says how large its pieces are and
// does one piece.

#include <algorithm>
#include <memory>

namespace kalvoret {

// The three input rows around one output row, copied out of the input
// planes. The planes of a layer often lie a multiple of 4 KiB apart (those
// of 640 x 640 floats do), so the same column of every channel falls into
// one set of the core's caches, and a kernel reading many channels at once
// evicts its own rows; the copies are spaced so that they spread over the
// sets. Each channel's rows carry one zero column on the left and zeros past
// the right end (at least up to `readPixels` after the start of the last
// strip), so the kernels read whole vectors without masks. Row iy sits in
// slot iy mod 3.
class RowRing {
public:
    RowRing(int channels, int height, int width, int readWidth);

    long channelStride() const { return 3 * m_stride; }
    const float* base() const { return m_base; }

    // Copies input row iy (if inside the picture) into its slot.
    void load(const float* input, int iy);

    // Offsets, within a channel's rows, of the three tap rows of output row
    // y; -1 for a tap row outside the picture.
    void taps(int y, long (&offset)[3]) const;

private:
    int m_channels;
    int m_height;
    int m_width;
    long m_stride = 0;
    std::unique_ptr<float[]> m_data;
    float* m_base = nullptr;
};

struct KernelTable {
    // 3 x 3 convolution: output channels per register block, pixels per
    // strip of an output row; the widest last strip, which a short last
    // strip joins when the two fit in it; a layer of at most convFewRows
    // output channels is cut into strips of convFewStripPixels instead (0:
    // never); and the weight bytes one task keeps in its core's own cache.
    int convBlockRows;
    int convStripPixels;
    int convLastStripPixels;
    int convFewRows;
    int convFewStripPixels;
    long convGroupWeightBytes;
    // Output channels [0, rows) of the strip of output row y at columns
    // [x0, x0 + cols) (cols at most the strip's width as above, the ring
    // readable for that width and two pixels more): the sum over input channels
    // c and taps (ky, kx) of w[r][c][ky][kx] * input[c][y + ky - 1][x + kx - 1]
    // read from the ring (tap rows outside the picture skipped, tap[ky] < 0),
    // then bias, ReLU and the store to out + r * ldo + x - x0. The sum starts
    // at zero and takes one fused multiply-add per term, c outermost, then
    // ky, then kx: every set keeps this order, so all give the same bits.
    // With `stream` the whole cache lines of the output may be written
    // around the caches (a large output the next layer would not find there
    // anyway; the caller fences the stores before the output is read). The
    // AVX-512 kernels, not measured with it, store the usual way.
    void (*conv)(const float* w, const RowRing& ring, int channels, const long (&tap)[3], int x0, float* out,
                 long ldo, int rows, int cols, const float* bias, bool relu, bool stream);

    // 2 x 2, stride 2 transposed convolution: output channels per register
    // block and input pixels per strip.
    int upBlockRows;
    int upStripPixels;
    // Output channels [0, rows) (of outChannels; w and bias start at the
    // first of them) for the input pixels [x0, x0 + upStripPixels) of input
    // row y that lie inside the width, output row parity dy: for each tap
    // column dx the sum over input channels c of
    // w[c][o][dy][dx] * input[c][y][x] (from zero, one fused multiply-add
    // per channel in channel order, as above), plus the bias, stored interleaved
    // as 2 * (width - x0, at most upStripPixels) pixels of output row
    // 2y + dy at out + r * ldo. Each channel's row must hold upStripPixels
    // readable floats from x0 on (the values past the width do not matter).
    void (*up)(const float* w, int outChannels, const float* input, int channels, long plane, int width, int y,
               int x0, int dy, float* out, long ldo, int rows, const float* bias, bool stream);

    // One output row of one channel of a 2 x 2, stride 2 max pooling, from
    // its two input rows: the columns of whole vectors; returns how many
    // (windowLargest gives the rest).
    int (*poolRow)(const float* row0, const float* row1, int outWidth, float* out);
};

// Blocks of `most` rows over rows [0, rows), through run(r0, n). A block of
// one or two channels keeps too few sums in flight to hide the latency of a
// multiply-add, and takes about as long as a whole one: such a remainder is
// evened out with the block before it (6 + 2 as 4 + 4, 6 + 1 as 4 + 3).
template <typename Run>
void evenBlocks(int rows, int most, Run run)
{
    const int remainder = rows % most;
    const int evened = rows > most && remainder > 0 && remainder < 3 ? rows - most - remainder : rows;
    int r0 = 0;
    for (; r0 + most <= evened; r0 += most)
        run(r0, most);
    while (r0 < rows) {
        const int left = rows - r0;
        const int n = left > most ? (left + 1) / 2 : left;
        run(r0, n);
        r0 += n;
    }
}

// The largest of the 2 x 2 window of output column ox, for the columns past
// the pooling kernel's last whole vector: the larger of the two rows first,
// then of the two columns, in the order of the vector part.
inline float windowLargest(const float* row0, const float* row1, int ox)
{
    return std::max(std::max(row0[2 * ox], row1[2 * ox]), std::max(row0[2 * ox + 1], row1[2 * ox + 1]));
}

const KernelTable& avx512Kernels();
const KernelTable& avx2Kernels();

} // namespace kalvoret
