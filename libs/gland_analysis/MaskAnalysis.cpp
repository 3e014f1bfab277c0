#include "MaskAnalysis.h"

#include "BufferReuse.h"
#include "WorkPool.h"

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

namespace kalvoret {

namespace {

std::int64_t cross(const cv::Point& a, const cv::Point& b, const cv::Point& p)
{
    return std::int64_t(b.x - a.x) * (p.y - a.y) - std::int64_t(b.y - a.y) * (p.x - a.x);
}

void fillConvexPolygon(cv::Mat& out, const std::vector<cv::Point>& hull)
{
    int minY = hull.front().y;
    int maxY = minY;
    for (const cv::Point& p : hull) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Each edge crosses the rows of its own span only (the lower end
    // included, the upper one not), so the crossings of every row are
    // gathered edge by edge instead of testing every edge on every row.
    std::vector<std::vector<int>> xs(std::size_t(maxY - minY + 1));
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const cv::Point& p = hull[i];
        const cv::Point& q = hull[(i + 1) % hull.size()];
        if (p.y == q.y)
            continue;
        const int from = std::min(p.y, q.y);
        const int to = std::max(p.y, q.y);
        for (int y = from; y < to; ++y) {
            const double x = double(y - p.y) / double(q.y - p.y) * double(q.x - p.x) + double(p.x);
            xs[std::size_t(y - minY)].push_back(static_cast<int>(x));
        }
    }
    const int lastColumn = out.cols - 1;
    for (int y = minY; y <= maxY; ++y) {
        std::vector<int>& row = xs[std::size_t(y - minY)];
        std::sort(row.begin(), row.end());
        unsigned char* line = out.ptr<unsigned char>(y);
        for (std::size_t i = 0; i + 1 < row.size(); i += 2) {
            const int from = std::max(0, row[i]);
            const int to = std::min(row[i + 1], lastColumn);
            if (from <= to)
                std::memset(line + from, 255, std::size_t(to - from + 1));
        }
    }
}

cv::Mat binarise(const cv::Mat& mask)
{
    return mask > 127;
}

std::vector<std::vector<cv::Point>> externalContours(const cv::Mat& bw, int approximation)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bw, contours, cv::RETR_EXTERNAL, approximation);
    return contours;
}

const cv::Mat& ellipse(int size)
{
    static const cv::Mat three = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3));
    static const cv::Mat nine = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(9, 9));
    return size == 3 ? three : nine;
}

enum class Morphology { Dilate, Erode };

// Dilations and erosions of an 8-bit picture with one symmetric kernel, one
// after the other, over stripes of whole rows side by side, each stripe
// taking all the steps before the next parallel step. A step changes a row
// from the rows within the kernel's reach above and below it, so a stripe
// works on that reach more rows either side than it keeps for every step
// after the first. The first step reads its rows from the picture itself (a
// filter over a view reads the rows beyond the view's edge from the
// picture); the later ones work in the stripe's own rows, where the missing
// rows count as the border, which for these filters changes nothing (the
// picture's own border rule), so only the extra rows take wrong values, and
// those are not kept. Every stripe gets the values that the steps over the
// whole picture give.
cv::Mat morphologyInStripes(const cv::Mat& in, std::initializer_list<Morphology> steps, const cv::Mat& kernel)
{
    CV_Assert(in.type() == CV_8UC1 && kernel.rows == kernel.cols && kernel.rows % 2 == 1 && steps.size() > 0);
    cv::Mat out(in.size(), CV_8UC1);
    const int reach = kernel.rows / 2 * int(steps.size() - 1);
    const int stripes = std::max(1, std::min(cv::getNumThreads(), in.rows / 64));
    // Two work pictures per stripe, made here, as many every time.
    const int workRows = std::min(in.rows, (in.rows + stripes - 1) / stripes + 2 * reach);
    const std::size_t workBytes = std::size_t(workRows) * std::size_t(in.cols);
    const cv::Mat scratch = scratchBlock(2 * workBytes * std::size_t(stripes), in.rows, in.cols);
    const auto apply = [&kernel](Morphology step, const cv::Mat& from, cv::Mat& to) {
        if (step == Morphology::Dilate)
            cv::dilate(from, to, kernel);
        else
            cv::erode(from, to, kernel);
    };
    parallelFor(cv::Range(0, stripes), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            const int from = in.rows * i / stripes;
            const int to = in.rows * (i + 1) / stripes;
            const int first = std::max(0, from - reach);
            const int last = std::min(in.rows, to + reach);
            unsigned char* const at = scratch.data + 2 * workBytes * std::size_t(i);
            cv::Mat work[2] = {cv::Mat(last - first, in.cols, CV_8UC1, at),
                               cv::Mat(last - first, in.cols, CV_8UC1, at + workBytes)};
            int k = 0;
            for (const Morphology step : steps) {
                if (k == 0)
                    apply(step, in.rowRange(first, last), work[0]);
                else
                    apply(step, work[(k - 1) % 2], work[k % 2]);
                ++k;
            }
            work[(k - 1) % 2].rowRange(from - first, to - first).copyTo(out.rowRange(from, to));
        }
    }, stripes);
    return out;
}

float clamp01(float v)
{
    return std::max(std::min(v, 1.0f), 0.0f);
}

} // namespace

std::vector<cv::Point> convexHull(std::vector<cv::Point> points)
{
    if (points.size() <= 2)
        return points;
    std::sort(points.begin(), points.end(),
              [](const cv::Point& a, const cv::Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });

    std::vector<cv::Point> hull(2 * points.size());
    std::size_t k = 0;
    for (const cv::Point& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    const std::size_t lowerSize = k + 1;
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        const cv::Point& p = points[i];
        while (k >= lowerSize && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    hull.resize(k - 1); // the last point repeats the first
    return hull;
}

namespace {

// The nonzero pixels of a row as bits, 64 to a word; bits past the row's end
// are clear.
void rowBits(const unsigned char* row, int cols, std::uint64_t* bits)
{
    std::fill(bits, bits + (cols + 63) / 64, std::uint64_t(0));
    int x = 0;
#if CV_SIMD128
    const cv::v_uint8x16 zero = cv::v_setzero_u8();
    for (; x + 16 <= cols; x += 16) {
        const auto set = unsigned(cv::v_signmask(cv::v_load(row + x) != zero));
        bits[x >> 6] |= std::uint64_t(set) << (x & 63);
    }
#endif
    for (; x < cols; ++x) {
        if (row[x])
            bits[x >> 6] |= std::uint64_t(1) << (x & 63);
    }
}

// How many runs of set bits a row's words hold.
std::size_t runCount(const std::uint64_t* bits, std::size_t words)
{
    std::size_t count = 0;
    std::uint64_t carry = 0; // the last bit of the previous word
    for (std::size_t w = 0; w < words; ++w) {
        count += std::size_t(std::popcount(bits[w] & ~((bits[w] << 1) | carry)));
        carry = bits[w] >> 63;
    }
    return count;
}

// The first column from `x` on whose bit is `value`, or `cols`.
int nextBit(const std::uint64_t* bits, std::size_t words, int x, bool value, int cols)
{
    if (x >= cols)
        return cols;
    std::size_t w = std::size_t(x >> 6);
    std::uint64_t word = (value ? bits[w] : ~bits[w]) & (~std::uint64_t(0) << (x & 63));
    while (!word) {
        if (++w == words)
            return cols;
        word = value ? bits[w] : ~bits[w];
    }
    return std::min(cols, int(w * 64) + std::countr_zero(word));
}

} // namespace

MaskRuns::MaskRuns(const cv::Mat& mask)
{
    CV_Assert(mask.type() == CV_8UC1);
    const int cols = mask.cols;
    const std::size_t words = std::size_t(cols + 63) / 64;
    std::vector<std::uint64_t> bits(words * std::size_t(mask.rows));
    int total = 0;
    for (int y = 0; y < mask.rows; ++y) {
        std::uint64_t* row = bits.data() + words * std::size_t(y);
        rowBits(mask.ptr<unsigned char>(y), cols, row);
        total += int(runCount(row, words));
    }
    // Counted first so that the lists are made once, at their size, and as
    // pictures, so that their blocks are kept for the next analysis like
    // every other picture's.
    static_assert(sizeof(Run) == 4 * sizeof(int) && std::is_standard_layout_v<Run>);
    const std::size_t count = std::size_t(std::max(total, 1));
    m_storage = scratchBlock(count * (sizeof(Run) + 2 * sizeof(int)), mask.rows, mask.cols);
    Run* const list = reinterpret_cast<Run*>(m_storage.data);
    int* const parent = reinterpret_cast<int*>(m_storage.data + count * sizeof(Run)); // parent, then number
    const auto root = [parent](int i) {
        while (parent[2 * i] != i) {
            parent[2 * i] = parent[2 * parent[2 * i]];
            i = parent[2 * i];
        }
        return i;
    };

    // Runs of nonzero pixels, row by row, each joined to every run of the row
    // above that it touches, side or corner.
    int n = 0;
    int above = 0; // first run of the row above
    for (int y = 0; y < mask.rows; ++y) {
        const std::uint64_t* row = bits.data() + words * std::size_t(y);
        const int here = n;
        int k = above;
        for (int x = nextBit(row, words, 0, true, cols); x < cols; x = nextBit(row, words, x, true, cols)) {
            const int end = nextBit(row, words, x, false, cols) - 1;
            const int index = n++;
            list[index] = Run {y, x, end, index};
            parent[2 * index] = index;
            while (k < here && list[k].last + 1 < x)
                ++k;
            for (int j = k; j < here && list[j].first <= end + 1; ++j) {
                const int a = root(index);
                const int b = root(j);
                if (a != b)
                    parent[2 * std::max(a, b)] = std::min(a, b);
            }
            x = end + 1;
        }
        above = here;
    }
    CV_Assert(n == total);
    runs = std::span<const Run>(list, std::size_t(n));

    // Components numbered by their first run, as a raster scan meets them.
    int* const number = parent + 1;
    for (int i = 0; i < n; ++i)
        number[2 * i] = -1;
    for (int i = 0; i < n; ++i) {
        const int r = root(i);
        if (number[2 * r] < 0) {
            number[2 * r] = int(area.size());
            area.push_back(0);
        }
        list[i].component = number[2 * r];
        area[std::size_t(list[i].component)] += list[i].last - list[i].first + 1;
    }
}

cv::Mat fillComponentHulls(const cv::Mat& mask)
{
    CV_Assert(mask.type() == CV_8UC1);
    cv::Mat out = cv::Mat::zeros(mask.size(), CV_8UC1);
    const MaskRuns components(mask);
    const std::size_t count = components.area.size();

    // The hull of a component only depends on its leftmost and rightmost
    // pixel in each row (every other pixel of the row lies between them), so
    // those are all the points collected, row by row.
    std::vector<std::vector<cv::Point>> points(count);
    std::vector<int> rowFirst(count, -1);
    std::vector<int> rowLast(count, -1);
    std::vector<int> seen;
    const std::span<const MaskRuns::Run> runs = components.runs;
    for (std::size_t i = 0; i < runs.size();) {
        const int y = runs[i].y;
        seen.clear();
        for (; i < runs.size() && runs[i].y == y; ++i) {
            const int c = runs[i].component;
            if (components.area[std::size_t(c)] < 30)
                continue;
            if (rowFirst[std::size_t(c)] < 0) {
                rowFirst[std::size_t(c)] = runs[i].first;
                seen.push_back(c);
            }
            rowLast[std::size_t(c)] = runs[i].last;
        }
        for (const int c : seen) {
            points[std::size_t(c)].emplace_back(rowFirst[std::size_t(c)], y);
            if (rowLast[std::size_t(c)] != rowFirst[std::size_t(c)])
                points[std::size_t(c)].emplace_back(rowLast[std::size_t(c)], y);
            rowFirst[std::size_t(c)] = -1;
        }
    }
    for (std::size_t c = 0; c < count; ++c) {
        if (points[c].empty())
            continue;
        const std::vector<cv::Point> hull = convexHull(std::move(points[c]));
        if (hull.size() >= 3)
            fillConvexPolygon(out, hull);
    }
    return out;
}

cv::Mat chamferDistance(const cv::Mat& mask)
{
    CV_Assert(mask.type() == CV_8UC1);
    const int h = mask.rows;
    const int w = mask.cols;
    cv::Mat dist(h, w, CV_32F);
    for (int y = 0; y < h; ++y) {
        const unsigned char* m = mask.ptr<unsigned char>(y);
        float* d = dist.ptr<float>(y);
        for (int x = 0; x < w; ++x)
            d[x] = m[x] >= 128 ? 0.0f : 1e10f;
    }
    constexpr float edge = 1.0f;
    constexpr float diagonal = 1.414f;
    if (w < 3)
        return dist;
    // Each pass takes the three neighbours of the row already done for the
    // whole row at once, then the neighbour within the row one by one, as
    // that one is the value just updated. A minimum does not depend on the
    // order of its terms, so this is the plain two-pass transform.
    for (int y = 1; y < h; ++y) {
        const float* up = dist.ptr<float>(y - 1);
        float* d = dist.ptr<float>(y);
        for (int x = 1; x < w - 1; ++x)
            d[x] = std::min(std::min(d[x], up[x] + edge), std::min(up[x - 1] + diagonal, up[x + 1] + diagonal));
        for (int x = 1; x < w - 1; ++x)
            d[x] = std::min(d[x], d[x - 1] + edge);
    }
    for (int y = h - 2; y >= 0; --y) {
        const float* down = dist.ptr<float>(y + 1);
        float* d = dist.ptr<float>(y);
        for (int x = 1; x < w - 1; ++x)
            d[x] = std::min(std::min(d[x], down[x] + edge), std::min(down[x - 1] + diagonal, down[x + 1] + diagonal));
        for (int x = w - 2; x >= 1; --x)
            d[x] = std::min(d[x], d[x + 1] + edge);
    }
    return dist;
}

namespace {

constexpr std::int16_t kNearEdge = 1000;
constexpr std::int16_t kNearDiagonal = 1414;
constexpr std::int16_t kNearLimit = 25000;

// Each inner value of row d lowered to the three steps from the row n next
// to it (above in the first pass, below in the second). No sum leaves 16
// bits: values stay at most the limit, and a step adds at most 1414.
void nearFromRow(const std::int16_t* n, std::int16_t* d, int w)
{
    int x = 1;
#if CV_SIMD128
    const cv::v_int16x8 edge = cv::v_setall_s16(kNearEdge);
    const cv::v_int16x8 diagonal = cv::v_setall_s16(kNearDiagonal);
    for (; x + 8 <= w - 1; x += 8) {
        const cv::v_int16x8 straight = cv::v_load(n + x) + edge;
        const cv::v_int16x8 left = cv::v_load(n + x - 1) + diagonal;
        const cv::v_int16x8 right = cv::v_load(n + x + 1) + diagonal;
        cv::v_store(d + x, cv::v_min(cv::v_min(cv::v_load(d + x), straight), cv::v_min(left, right)));
    }
#endif
    for (; x < w - 1; ++x) {
        const std::int16_t straight = std::int16_t(n[x] + kNearEdge);
        const std::int16_t left = std::int16_t(n[x - 1] + kNearDiagonal);
        const std::int16_t right = std::int16_t(n[x + 1] + kNearDiagonal);
        d[x] = std::min(std::min(d[x], straight), std::min(left, right));
    }
}

// The two passes of chamferDistance in whole thousandths over the rows
// [from, to) of `mask`, written as 255 / 0 (below 25 or not) into the same
// rows of `near`, working in `work` (16 bits, at least last - first rows).
//
// Every value below the limit is a sum of at most 25 steps of 1 and 1.414,
// and no such sum lies within 0.03 of 25 other than 25 itself, which both
// forms hold exactly; the float transform's rounding stays far below that.
// So whole thousandths, where additions are exact, give the same answer,
// and a value never needs to go above the limit: one at or above it can only
// lead to others at or above it. For the same reason a value below the limit
// depends on the 24 rows above and below it only, so stripes of rows are
// worked on side by side, each with 26 more rows on either side than it
// writes; the first and last rows of a stripe's extra rows stand where the
// picture's first and last row stand in the whole transform.
void chamferNearRows(const cv::Mat& mask, cv::Mat& near, cv::Mat& work, int from, int to, int first, int last)
{
    const int w = mask.cols;
    const int rows = last - first;
    CV_Assert(work.type() == CV_16SC1 && work.rows >= rows && work.cols == w);
    const auto row = [&](int y) { return work.ptr<std::int16_t>(y - first); };
    for (int y = first; y < last; ++y) {
        const unsigned char* m = mask.ptr<unsigned char>(y);
        std::int16_t* d = row(y);
        for (int x = 0; x < w; ++x)
            d[x] = m[x] >= 128 ? 0 : kNearLimit;
    }
    for (int y = first + 1; y < last; ++y) {
        std::int16_t* d = row(y);
        nearFromRow(row(y - 1), d, w);
        std::int16_t previous = d[0];
        for (int x = 1; x < w - 1; ++x)
            previous = d[x] = std::min(d[x], std::int16_t(previous + kNearEdge));
    }
    for (int y = last - 2; y >= from; --y) {
        std::int16_t* d = row(y);
        nearFromRow(row(y + 1), d, w);
        std::int16_t next = d[w - 1];
        for (int x = w - 2; x >= 1; --x)
            next = d[x] = std::min(d[x], std::int16_t(next + kNearEdge));
    }
    for (int y = from; y < to; ++y) {
        const std::int16_t* d = row(y);
        unsigned char* out = near.ptr<unsigned char>(y);
        for (int x = 0; x < w; ++x)
            out[x] = d[x] < kNearLimit ? 255 : 0;
    }
}

} // namespace

namespace {

// chamferNear's stripes of rows over a mask at least 3 columns wide, each
// run on its own, so that they can share a parallel step with other work.
class NearStripes {
public:
    NearStripes(const cv::Mat& mask, cv::Mat& near) : m_mask(mask), m_near(near)
    {
        CV_Assert(mask.type() == CV_8UC1 && mask.cols >= 3);
        near.create(mask.size(), CV_8UC1);
        const int h = mask.rows;
        m_count = std::max(1, std::min(cv::getNumThreads(), h / 128));
        // The stripes' work rows are made here, as many every time, so the
        // blocks kept for the next analysis do not depend on how threads ran.
        const int workRows = std::min(h, (h + m_count - 1) / m_count + 2 * kReach);
        const std::size_t workBytes = std::size_t(workRows) * std::size_t(mask.cols) * sizeof(std::int16_t);
        m_scratch = scratchBlock(workBytes * std::size_t(m_count), h, mask.cols);
        for (int i = 0; i < m_count; ++i)
            m_work.emplace_back(workRows, mask.cols, CV_16SC1, m_scratch.data + workBytes * std::size_t(i));
    }

    int count() const { return m_count; }

    void run(int i)
    {
        const int h = m_mask.rows;
        const int from = h * i / m_count;
        const int to = h * (i + 1) / m_count;
        chamferNearRows(m_mask, m_near, m_work[std::size_t(i)], from, to, std::max(0, from - kReach),
                        std::min(h, to + kReach));
    }

private:
    static constexpr int kReach = 26;
    const cv::Mat& m_mask;
    cv::Mat& m_near;
    int m_count = 1;
    cv::Mat m_scratch;
    std::vector<cv::Mat> m_work;
};

} // namespace

cv::Mat chamferNear(const cv::Mat& mask)
{
    CV_Assert(mask.type() == CV_8UC1);
    cv::Mat near;
    if (mask.cols < 3) {
        // Too narrow to be visited: only the targets themselves.
        cv::compare(mask, 128, near, cv::CMP_GE);
        return near;
    }
    NearStripes stripes(mask, near);
    parallelFor(cv::Range(0, stripes.count()), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i)
            stripes.run(i);
    }, stripes.count());
    return near;
}

cv::Mat cleanRegionMask(const cv::Mat& mask)
{
    CV_Assert(mask.type() == CV_8UC1);
    // The hulls are found by one thread in one pass over the runs; the
    // nearness in stripes by the others at the same time.
    cv::Mat hulls;
    cv::Mat near;
    if (mask.cols < 3) {
        hulls = fillComponentHulls(mask);
        near = chamferNear(mask);
    } else {
        NearStripes stripes(mask, near);
        const int tasks = stripes.count() + 1;
        parallelFor(cv::Range(0, tasks), [&](const cv::Range& range) {
            for (int i = range.start; i < range.end; ++i) {
                if (i == 0)
                    hulls = fillComponentHulls(mask);
                else
                    stripes.run(i - 1);
            }
        }, tasks);
    }
    cv::Mat gaps;
    cv::subtract(hulls, mask, gaps);
    cv::Mat merged = mask | (gaps & near);

    cv::Mat blurred;
    cv::GaussianBlur(merged, blurred, cv::Size(7, 7), 1.5);
    cv::Mat bw = blurred > 100;

    // Only the largest component is kept.
    const MaskRuns components(bw);
    const auto largest = std::max_element(components.area.begin(), components.area.end());
    if (largest != components.area.end()
        && std::count(components.area.begin(), components.area.end(), *largest) == 1) {
        const int best = int(largest - components.area.begin());
        bw = cv::Mat::zeros(bw.size(), CV_8UC1);
        for (const MaskRuns::Run& run : components.runs) {
            if (run.component == best)
                std::memset(bw.ptr<unsigned char>(run.y) + run.first, 255, std::size_t(run.last - run.first + 1));
        }
    } else if (largest != components.area.end()) {
        // Two of the same size: the one kept is the one that OpenCV's
        // labelling numbers first, so that labelling decides.
        cv::Mat labels, stats, centroids;
        const int count = cv::connectedComponentsWithStats(bw, labels, stats, centroids, 8, CV_32S);
        int best = 1;
        for (int label = 2; label < count; ++label) {
            if (stats.at<int>(label, cv::CC_STAT_AREA) > stats.at<int>(best, cv::CC_STAT_AREA))
                best = label;
        }
        bw = labels == best;
    }

    cv::Mat out = cv::Mat::zeros(mask.size(), CV_8UC1);
    const auto contours = externalContours(bw, cv::CHAIN_APPROX_SIMPLE);
    cv::drawContours(out, contours, -1, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    return out;
}

RegionShape measureRegionShape(const cv::Mat& regionMask)
{
    RegionShape shape;
    const cv::Mat bw = binarise(regionMask);
    const auto contours = externalContours(bw, cv::CHAIN_APPROX_NONE);
    if (contours.empty())
        return shape;
    std::size_t largest = 0;
    double largestArea = cv::contourArea(contours[0]);
    for (std::size_t i = 1; i < contours.size(); ++i) {
        const double area = cv::contourArea(contours[i]);
        if (area > largestArea) {
            largest = i;
            largestArea = area;
        }
    }
    const std::vector<cv::Point>& contour = contours[largest];
    if (contour.size() < 3)
        return shape;

    int minX = std::numeric_limits<int>::max();
    int maxX = std::numeric_limits<int>::min();
    int maxY = std::numeric_limits<int>::min();
    for (const cv::Point& p : contour) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    int leftTop = std::numeric_limits<int>::max();
    int rightTop = std::numeric_limits<int>::max();
    for (const cv::Point& p : contour) {
        if (p.x == minX)
            leftTop = std::min(leftTop, p.y);
        if (p.x == maxX)
            rightTop = std::min(rightTop, p.y);
    }
    const int f = maxY - leftTop;
    const int o = maxY - rightTop;

    const int xm = std::clamp((minX + maxX) / 2, 0, bw.cols - 1);
    int mh = 0;
    for (int y = 0; y < bw.rows; ++y) {
        if (bw.at<unsigned char>(y, xm)) {
            mh = maxY - y;
            break;
        }
    }

    // Mean height of the boundary points strictly above the chord between
    // the two ends.
    double sum = 0;
    std::size_t above = 0;
    const std::int64_t span = maxX - minX;
    for (const cv::Point& p : contour) {
        const std::int64_t height = maxY - p.y;
        if ((height - f) * span - std::int64_t(p.x - minX) * (o - f) > 0) {
            sum += double(height);
            ++above;
        }
    }
    const float t = above > 0 ? float(sum / double(above)) : float(f);

    const auto ratio = [mh](float divisor) { return divisor > 0 ? float(mh) / divisor : 0.0f; };
    shape.m1 = ratio(t);
    shape.m2 = ratio(float(f));
    shape.m3 = ratio(float(o));
    return shape;
}

namespace {

// The widest and the tallest box of the region's outer outlines.
cv::Size largestRegionBox(const cv::Mat& regionMask)
{
    cv::Size largest;
    for (const auto& contour : externalContours(binarise(regionMask), cv::CHAIN_APPROX_SIMPLE)) {
        const cv::Rect box = cv::boundingRect(contour);
        largest.width = std::max(largest.width, box.width);
        largest.height = std::max(largest.height, box.height);
    }
    return largest;
}

// The gland measures from the sums of the widths and heights of `glands`
// gland boxes and the region's largest box.
GlandBounds glandBounds(cv::Size region, double sumW, double sumH, std::size_t glands)
{
    const float meanH = glands == 0 ? 0.0f : float(sumH / double(glands));
    GlandBounds bounds;
    bounds.widthRatio = region.width >= 1 ? float(sumW) / float(region.width) : 0.0f;
    bounds.heightRatio = region.height >= 1 ? meanH / float(region.height) : 0.0f;
    return bounds;
}

// For each of the `from` indices along one side of a picture scaled to `to`
// with nearest neighbours, the first and the last index it becomes there.
// Found by scaling the indices themselves the same way, so they follow
// OpenCV's own rounding. False if some index is dropped.
bool nearestSpans(int from, int to, bool alongRows, std::vector<int>& first, std::vector<int>& last)
{
    cv::Mat ramp(alongRows ? from : 1, alongRows ? 1 : from, CV_32SC1);
    for (int i = 0; i < from; ++i)
        ramp.at<int>(i) = i;
    cv::Mat scaled;
    cv::resize(ramp, scaled, alongRows ? cv::Size(1, to) : cv::Size(to, 1), 0, 0, cv::INTER_NEAREST);
    first.assign(std::size_t(from), -1);
    last.assign(std::size_t(from), -1);
    for (int j = 0; j < to; ++j) {
        const int i = scaled.at<int>(j);
        if (first[std::size_t(i)] < 0)
            first[std::size_t(i)] = j;
        last[std::size_t(i)] = j;
    }
    return std::find(first.begin(), first.end(), -1) == first.end();
}

} // namespace

GlandBounds measureGlandBounds(const cv::Mat& regionMask, const cv::Mat& glandMask)
{
    double sumW = 0;
    double sumH = 0;
    const auto glands = externalContours(binarise(glandMask), cv::CHAIN_APPROX_SIMPLE);
    for (const auto& contour : glands) {
        const cv::Rect box = cv::boundingRect(contour);
        sumW += box.width;
        sumH += box.height;
    }
    return glandBounds(largestRegionBox(regionMask), sumW, sumH, glands.size());
}

GlandBounds measureGlandBounds(const cv::Mat& regionMask, const cv::Mat& smallGland, cv::Size size)
{
    std::vector<int> firstCol, lastCol, firstRow, lastRow;
    if (!nearestSpans(smallGland.cols, size.width, false, firstCol, lastCol)
        || !nearestSpans(smallGland.rows, size.height, true, firstRow, lastRow)) {
        cv::Mat gland;
        cv::resize(smallGland, gland, size, 0, 0, cv::INTER_NEAREST);
        return measureGlandBounds(regionMask, gland);
    }
    // Scaling is monotonic, so a box's first and last row and column become
    // the first and last of the scaled box.
    double sumW = 0;
    double sumH = 0;
    const auto glands = externalContours(binarise(smallGland), cv::CHAIN_APPROX_SIMPLE);
    for (const auto& contour : glands) {
        const cv::Rect box = cv::boundingRect(contour);
        sumW += lastCol[std::size_t(box.x + box.width - 1)] - firstCol[std::size_t(box.x)] + 1;
        sumH += lastRow[std::size_t(box.y + box.height - 1)] - firstRow[std::size_t(box.y)] + 1;
    }
    return glandBounds(largestRegionBox(regionMask), sumW, sumH, glands.size());
}

float glandCoverage(const cv::Mat& regionMask, const cv::Mat& glandMask)
{
    const int r = cv::countNonZero(regionMask > 127);
    const int g = cv::countNonZero(glandMask > 127);
    if (r < 1)
        return 0.0f;
    return std::min(0.95f, float(g) / float(r));
}

void writeScores(GlandAnalysisResult& result, const RegionShape& shape, float coverage, const GlandBounds& bounds)
{
    const float u = coverage;
    const float s1 = clamp01((shape.m1 - 0.6f) / 0.73f);
    const float s2 = clamp01((shape.m2 - 0.9f) / 0.63f);
    const float s3 = clamp01((shape.m3 - 0.9f) / 0.73f);
    const float d = std::pow((s1 + s2 + s3) / 3.0f, 0.8f);

    const float v = (0.286f * std::min(0.95f, bounds.heightRatio) + std::min(0.95f, bounds.widthRatio) - 0.147f + u)
        * 0.5f;
    const float vClamped = std::max(std::min(v, 0.95f), 0.05f);

    result.upperLidPercent = d * 90.0f + 5.0f;
    result.lowerLidPercent = 100.0f - result.upperLidPercent;
    std::memset(result.lidLabel, 0, sizeof result.lidLabel);
    std::snprintf(result.lidLabel, 15, "%s", d > 0.5f ? "UPPER" : "LOWER");
    result.dropoutPercent = std::clamp(100.0f - (u / 0.3f) * 95.0f, 5.0f, 95.0f);
    result.glandQualityScore
        = std::clamp(95.0f - 35.0f * (1.0f - vClamped) - 55.0f * (1.0f - std::min(1.0f, 4.0f * u)), 5.0f, 95.0f);
}

cv::Mat refineMask(const cv::Mat& mask, bool strong, double minimumArea)
{
    // A closing, then an opening, each as morphologyEx does it (dilation and
    // erosion, in that order or the other), all four steps in one pass over
    // stripes of rows.
    cv::Mat bw = binarise(mask);
    bw = morphologyInStripes(bw, {Morphology::Dilate, Morphology::Erode, Morphology::Erode, Morphology::Dilate},
                             ellipse(9));
    if (minimumArea > 0) {
        const auto contours = externalContours(bw, cv::CHAIN_APPROX_SIMPLE);
        cv::Mat kept = cv::Mat::zeros(bw.size(), CV_8UC1);
        for (std::size_t i = 0; i < contours.size(); ++i) {
            if (cv::contourArea(contours[i]) >= minimumArea)
                cv::drawContours(kept, contours, int(i), cv::Scalar(255), cv::FILLED, cv::LINE_8);
        }
        bw = kept;
    }
    cv::Mat edges;
    cv::Canny(bw, edges, 30, 100, 3, false);

    const cv::Size size = strong ? cv::Size(7, 7) : cv::Size(5, 5);
    const int reach = size.height / 2;
    const double limit = strong ? 40 : 30;
    // The edges in float, their blur and its threshold, a few rows at a time
    // within each stripe, so that no float picture is made whole. A piece is
    // converted with the blur's reach of rows more on either side and
    // blurred on its own: only those extra rows meet the piece's edge,
    // where the blur reflects the piece instead of reading the picture, and
    // they are not kept; at the picture's own edges the piece's edge is the
    // picture's, so every row kept has the value one blur over the whole
    // float picture gives.
    const int rowCount = edges.rows;
    const int stripes = std::max(1, std::min(cv::getNumThreads(), rowCount / 64));
    constexpr int pieceRows = 32;
    const int rowsPerPiece = std::min(pieceRows + 2 * reach, rowCount);
    const std::size_t pieceBytes = std::size_t(rowsPerPiece) * std::size_t(edges.cols) * sizeof(float);
    const cv::Mat scratch = scratchBlock(2 * pieceBytes * std::size_t(stripes), rowCount, edges.cols);
    cv::Mat band(edges.size(), CV_8UC1);
    parallelFor(cv::Range(0, stripes), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            unsigned char* const at = scratch.data + 2 * pieceBytes * std::size_t(i);
            const int end = rowCount * (i + 1) / stripes;
            for (int r = rowCount * i / stripes; r < end; r += pieceRows) {
                const int to = std::min(r + pieceRows, end);
                const int first = std::max(0, r - reach);
                const int last = std::min(rowCount, to + reach);
                cv::Mat soft(last - first, edges.cols, CV_32F, at);
                cv::Mat blurred(last - first, edges.cols, CV_32F, at + pieceBytes);
                edges.rowRange(first, last).convertTo(soft, CV_32F);
                cv::GaussianBlur(soft, blurred, size, 2.0);
                cv::Mat out = band.rowRange(r, to);
                cv::compare(blurred.rowRange(r - first, to - first), limit, out, cv::CMP_GT);
            }
        }
    }, stripes);
    // A closing, and for the weak form one more dilation.
    if (strong)
        band = morphologyInStripes(band, {Morphology::Dilate, Morphology::Erode}, ellipse(3));
    else
        band = morphologyInStripes(band, {Morphology::Dilate, Morphology::Erode, Morphology::Dilate}, ellipse(3));
    return band;
}

void paintOutlines(unsigned char* pixels, int width, int height, const cv::Mat& regionMask, const cv::Mat& glandMask)
{
    const cv::Mat regionOutline = refineMask(regionMask, false, 0);
    const cv::Mat glandOutline = refineMask(glandMask, true, 1900);
    const cv::Mat inside = binarise(regionMask);
    parallelFor(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const unsigned char* red = regionOutline.ptr<unsigned char>(y);
            const unsigned char* green = glandOutline.ptr<unsigned char>(y);
            const unsigned char* in = inside.ptr<unsigned char>(y);
            unsigned char* p = pixels + std::size_t(y) * std::size_t(width) * 3;
            for (int x = 0; x < width; ++x, p += 3) {
                if (red[x]) {
                    p[0] = 255;
                    p[1] = 0;
                    p[2] = 0;
                }
                if (green[x] && in[x] > 127) {
                    p[0] = 0;
                    p[1] = 255;
                    p[2] = 0;
                }
            }
        }
    }, 8);
}

} // namespace kalvoret
