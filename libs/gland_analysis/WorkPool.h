#pragma once

// The library's own threads for its parallel steps.
//
// OpenCV lets only one of its parallel loops run at a time in the whole
// process: a loop started while another runs, from any thread, runs on its
// caller alone. So a second thread of the analysis that used OpenCV's loops
// could make a layer of the network on the first thread run on one core.
// The network's layers and the picture steps of our own therefore run their
// parallel loops here instead, and work on a thread that says so (see
// SerialWork) runs on that thread alone without taking any threads from
// the loops of another.
//
// A loop uses as many threads as OpenCV is set to (cv::getNumThreads(),
// which the library's calls set), the calling thread one of them. Every
// index of the range is handed to exactly one call of the body, in pieces
// of consecutive indices; how the indices are cut into pieces depends on
// timing, so a body must give the same answer for any cut.

#include <opencv2/core/types.hpp>

#include <algorithm>
#include <cmath>

namespace kalvoret {

// Runs body(s, e, data) over pieces [s, e) that together make `range`.
// Returns once every piece is done; an exception thrown by the body is
// thrown again here, after the other threads have stopped.
void runParallel(const cv::Range& range, void (*body)(int, int, void*), void* data);

template <class Body>
void parallelFor(const cv::Range& range, const Body& body)
{
    runParallel(
        range, [](int start, int end, void* data) { (*static_cast<const Body*>(data))(cv::Range(start, end)); },
        const_cast<Body*>(&body));
}

// As above, `range` first cut into about `stripes` even stripes: each call
// of the body gets one stripe or several next to one another.
template <class Body>
void parallelFor(const cv::Range& range, const Body& body, double stripes)
{
    const long length = range.size();
    const int count = int(std::clamp<long>(std::lround(stripes), 1, std::max(1L, length)));
    if (range.empty())
        return;
    parallelFor(cv::Range(0, count), [&](const cv::Range& part) {
        body(cv::Range(range.start + int(length * part.start / count), range.start + int(length * part.end / count)));
    });
}

// While one lives, the parallel loops started on this thread run on it
// alone: for work done beside a loop of another thread.
class SerialWork {
public:
    SerialWork();
    ~SerialWork();
    SerialWork(const SerialWork&) = delete;
    SerialWork& operator=(const SerialWork&) = delete;
};

} // namespace kalvoret
