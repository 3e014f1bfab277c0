#pragma once

// Big image buffers kept from one analysis to the next.
//
// One analysis makes and drops some 60 MB of pictures and float planes. The
// C library hands blocks that big back to the system when they are freed, so
// every analysis paid again for fresh zeroed pages, which cost more than much
// of the arithmetic done in them. While a BufferReuse lives, OpenCV's buffers
// come from blocks kept for that purpose: a block freed is kept, and the
// next request of the same size takes it back. The values computed do not
// change; only where they are stored.

#include <opencv2/core/mat.hpp>

#include <cstddef>

namespace kalvoret {

class BufferReuse {
public:
    // Makes the kept blocks OpenCV's default allocator until destroyed, like
    // the thread count around a call; the previous allocator is put back.
    BufferReuse();
    // Also frees the kept blocks that this analysis did not use (those of
    // another picture size), so the blocks kept never outgrow one analysis.
    ~BufferReuse();
    BufferReuse(const BufferReuse&) = delete;
    BufferReuse& operator=(const BufferReuse&) = delete;
};

// Inside a BufferReuse, the buffers made on this thread come from the
// previous allocator while it lives: around the networks, whose own buffers
// are made once and kept by them, so keeping their passing ones here would
// only add to the peak.
class PlainAllocation {
public:
    PlainAllocation();
    ~PlainAllocation();
    PlainAllocation(const PlainAllocation&) = delete;
    PlainAllocation& operator=(const PlainAllocation&) = delete;

private:
    bool m_active;
};

// Scratch memory of at least `bytes`, made as a picture of rows x cols floats
// when that is big enough. Blocks of that size are kept for the analysis's
// float pictures anyway, so scratch that fits in one adds nothing to what is
// kept between analyses; larger scratch is made at its own size.
cv::Mat scratchBlock(std::size_t bytes, int rows, int cols);

// Frees every kept block (when the library is shut down).
void releaseReusedBuffers();

// Bytes held in kept blocks that nothing uses at the moment.
std::size_t reusedBufferBytes();

} // namespace kalvoret
