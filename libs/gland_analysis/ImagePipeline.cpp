#include "ImagePipeline.h"

#include "BufferReuse.h"
#include "ModelPair.h"
#include "WorkPool.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kalvoret {

cv::Mat colourFromPixels(const unsigned char* pixels, int width, int height)
{
    // The caller's buffer is only read here; the paint step writes it later.
    const cv::Mat rgb(height, width, CV_8UC3, const_cast<unsigned char*>(pixels));
    cv::Mat colour;
    cv::cvtColor(rgb, colour, cv::COLOR_RGB2BGR);
    return colour;
}

cv::Mat greyFromColour(const cv::Mat& colour)
{
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

namespace {

// (v - shift) * scale + offset with the shift and the offset given as one
// scalar each: on a three-channel picture a plain number is a scalar of
// (number, 0, 0), so both reach the first channel only while the scale
// reaches all three. The trained models were fitted to pictures made this
// way, so the arithmetic is kept and spelled out here.
cv::Mat scaleWithFirstChannelShift(const cv::Mat& f, double shift, double scale, double offset)
{
    cv::Mat out;
    cv::subtract(f, cv::Scalar(shift, 0, 0), out);
    out.convertTo(out, -1, scale);
    cv::add(out, cv::Scalar(offset, 0, 0), out);
    return out;
}

// Every value of a `channels`-channel 8-bit picture, 0..255, in each
// channel: one row of 256 pixels.
cv::Mat valueRamp(int channels)
{
    cv::Mat ramp(1, 256, CV_8UC(channels));
    unsigned char* p = ramp.ptr<unsigned char>();
    for (int v = 0; v < 256; ++v) {
        for (int c = 0; c < channels; ++c)
            p[v * channels + c] = static_cast<unsigned char>(v);
    }
    return ramp;
}

// A per-pixel map from 8 bits to 8 bits, applied to a whole picture as a
// table. The table is the map itself run on every possible value, with
// exactly the operations the map names, so the answer per pixel is the one
// the float arithmetic over the whole picture gives, without converting the
// whole picture to float and back.
template<typename Map>
cv::Mat valueTable(int channels, Map map)
{
    cv::Mat ramp;
    valueRamp(channels).convertTo(ramp, CV_32F);
    const cv::Mat table = map(ramp);
    CV_Assert(table.type() == CV_8UC(channels) && table.total() == 256);
    return table;
}

template<typename Map>
cv::Mat applyValueMap(const cv::Mat& picture, Map map)
{
    CV_Assert(picture.depth() == CV_8U);
    cv::Mat out;
    cv::LUT(picture, valueTable(picture.channels(), map), out);
    return out;
}

using Histogram = std::array<std::size_t, 256>;

// How often each value 0..255 occurs in each channel of a three-channel
// picture, counted in stripes of rows side by side.
std::array<Histogram, 3> channelHistograms(const cv::Mat& colour)
{
    CV_Assert(colour.type() == CV_8UC3);
    std::array<Histogram, 3> total {};
    std::mutex lock;
    parallelFor(cv::Range(0, colour.rows), [&](const cv::Range& rows) {
        // Two tables per channel, pixels taking turns, so that runs of one
        // value do not wait on one counter; 32 bits hold any stripe of up to
        // 2^32 pixels, far above any picture here.
        std::array<std::array<std::uint32_t, 256>, 6> counts {};
        for (int r = rows.start; r < rows.end; ++r) {
            const unsigned char* p = colour.ptr<unsigned char>(r);
            int x = 0;
            for (; x + 2 <= colour.cols; x += 2, p += 6) {
                ++counts[0][p[0]];
                ++counts[1][p[1]];
                ++counts[2][p[2]];
                ++counts[3][p[3]];
                ++counts[4][p[4]];
                ++counts[5][p[5]];
            }
            if (x < colour.cols) {
                ++counts[0][p[0]];
                ++counts[1][p[1]];
                ++counts[2][p[2]];
            }
        }
        const std::lock_guard<std::mutex> guard(lock);
        for (int c = 0; c < 3; ++c) {
            for (int v = 0; v < 256; ++v)
                total[std::size_t(c)][std::size_t(v)] += std::size_t(counts[std::size_t(c)][std::size_t(v)])
                    + counts[std::size_t(c) + 3][std::size_t(v)];
        }
    }, 4);
    return total;
}

// What cv::mean and cv::meanStdDev give for a channel of an 8-bit picture,
// from its histogram: both sum 8-bit values (and their squares) exactly and
// then scale by 1 / count, which is repeated here step by step.
struct ChannelStatistics {
    double mean = 0;
    double stddev = 0;
};

ChannelStatistics statisticsOf(const Histogram& histogram, std::size_t count)
{
    std::uint64_t sum = 0;
    std::uint64_t squares = 0;
    for (std::uint64_t v = 0; v < 256; ++v) {
        sum += v * histogram[v];
        squares += v * v * histogram[v];
    }
    const double scale = count ? 1. / double(count) : 0.;
    ChannelStatistics out;
    out.mean = double(sum) * scale;
    out.stddev = std::sqrt(std::max(double(squares) * scale - out.mean * out.mean, 0.));
    return out;
}

// The histogram of a channel after a table was applied to it.
Histogram mapHistogram(const Histogram& histogram, const cv::Mat& table, int channel)
{
    Histogram out {};
    const unsigned char* t = table.ptr<unsigned char>();
    const int channels = table.channels();
    for (int v = 0; v < 256; ++v)
        out[t[v * channels + channel]] += histogram[std::size_t(v)];
    return out;
}

// A three-channel table that applies `first`, then `second`.
cv::Mat composeTables(const cv::Mat& first, const cv::Mat& second)
{
    cv::Mat out(1, 256, CV_8UC3);
    const unsigned char* a = first.ptr<unsigned char>();
    const unsigned char* b = second.ptr<unsigned char>();
    unsigned char* o = out.ptr<unsigned char>();
    for (int i = 0; i < 256 * 3; ++i)
        o[i] = b[a[i] * 3 + i % 3];
    return out;
}

// How often each value 0..255 occurs over all channels of all pixels. Rows
// are counted in a few stripes side by side, each into four tables in turn so
// that runs of one value do not wait on one counter.
std::array<std::size_t, 256> valueHistogram(const cv::Mat& picture)
{
    CV_Assert(picture.depth() == CV_8U);
    std::array<std::size_t, 256> total {};
    std::mutex lock;
    const int rowBytes = picture.cols * picture.channels();
    parallelFor(cv::Range(0, picture.rows), [&](const cv::Range& rows) {
        std::array<std::array<std::uint32_t, 256>, 4> counts {};
        std::array<std::size_t, 256> sum {};
        std::size_t pending = 0;
        for (int r = rows.start; r < rows.end; ++r) {
            const unsigned char* p = picture.ptr<unsigned char>(r);
            int i = 0;
            for (; i + 4 <= rowBytes; i += 4) {
                ++counts[0][p[i]];
                ++counts[1][p[i + 1]];
                ++counts[2][p[i + 2]];
                ++counts[3][p[i + 3]];
            }
            for (; i < rowBytes; ++i)
                ++counts[0][p[i]];
            // The 32-bit counters are emptied into the wide sums before
            // any of them could overflow.
            pending += std::size_t(rowBytes);
            if (pending > 0x7fffffffu - std::size_t(rowBytes) || r + 1 == rows.end) {
                pending = 0;
                for (int v = 0; v < 256; ++v) {
                    sum[v] += std::size_t(counts[0][v]) + counts[1][v] + counts[2][v] + counts[3][v];
                    counts[0][v] = counts[1][v] = counts[2][v] = counts[3][v] = 0;
                }
            }
        }
        const std::lock_guard<std::mutex> guard(lock);
        for (int v = 0; v < 256; ++v)
            total[v] += sum[v];
    }, 4);
    return total;
}

// cv::blur over stripes of rows side by side. A stripe is a view into the
// whole picture, and a filter reads the rows beyond a view's edge from the
// picture itself (the border rule applies at the picture's own edges only),
// so every stripe gets the values one call over the whole picture gives.
void blurByStripes(const cv::Mat& picture, cv::Mat& out, int k)
{
    out.create(picture.size(), picture.type());
    const int stripes = std::max(1, std::min(cv::getNumThreads(), picture.rows / 64));
    parallelFor(cv::Range(0, stripes), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            const cv::Range rows(picture.rows * i / stripes, picture.rows * (i + 1) / stripes);
            cv::Mat part = out.rowRange(rows);
            cv::blur(picture.rowRange(rows), part, cv::Size(k, k));
        }
    }, stripes);
}

// A continuous picture's values as one run, cut into a few stripes that are
// worked on side by side. Every stripe but the last starts and ends on a
// multiple of 64 values, so an OpenCV call over a stripe handles each value
// in the same vector lane pattern, or the same scalar tail, as a call over
// the whole run does.
class FlatStripes {
public:
    FlatStripes(int rows, int cols) : m_total(rows * cols)
    {
        constexpr int smallest = 64 * 1024;
        m_count = std::max(1, std::min(cv::getNumThreads(), m_total / smallest));
        const int chunks = (m_total + 63) / 64;
        for (int i = 0; i <= m_count; ++i)
            m_bounds.push_back(std::min(m_total, 64 * (chunks * i / m_count)));
        m_bounds.back() = m_total;
    }

    int count() const { return m_count; }
    int index(int from) const
    {
        return int(std::lower_bound(m_bounds.begin(), m_bounds.end(), from) - m_bounds.begin());
    }

    // Runs work(from, to) for every stripe.
    template<typename Work>
    void run(Work work) const
    {
        parallelFor(cv::Range(0, m_count), [&](const cv::Range& range) {
            for (int i = range.start; i < range.end; ++i)
                work(m_bounds[std::size_t(i)], m_bounds[std::size_t(i) + 1]);
        }, m_count);
    }

    // Values [from, to) of a continuous single-channel picture as one row.
    static cv::Mat part(const cv::Mat& picture, int from, int to)
    {
        CV_Assert(picture.isContinuous() && picture.channels() == 1);
        return cv::Mat(1, to - from, picture.type(), const_cast<uchar*>(picture.ptr()) + std::size_t(from) * picture.elemSize());
    }

private:
    int m_total;
    int m_count;
    std::vector<int> m_bounds;
};

} // namespace

// ---------------------------------------------------------------- region path

LetterboxGeometry letterboxGeometry(int width, int height)
{
    LetterboxGeometry g;
    g.scale = std::min(float(kRegionSide) / float(height), float(kRegionSide) / float(width));
    g.newHeight = static_cast<int>(float(height) * g.scale);
    g.newWidth = static_cast<int>(float(width) * g.scale);
    g.top = (kRegionSide - g.newHeight) / 2;
    g.left = (kRegionSide - g.newWidth) / 2;
    return g;
}

cv::Mat normalizeImageContrast(const cv::Mat& grey)
{
    CV_Assert(grey.type() == CV_8UC1);
    // Sums of 8-bit values and of their squares are exact in either depth,
    // so the spread is the same as over the float picture.
    cv::Scalar mean, stddev;
    cv::meanStdDev(grey, mean, stddev);
    double s = stddev[0];
    if (s < 0.000001)
        s = 1.0;
    return applyValueMap(grey, [&](const cv::Mat& f) {
        cv::Mat n;
        cv::subtract(f, cv::Scalar(mean[0]), n);
        n.convertTo(n, -1, 40.2 / s, 69.9);
        cv::Mat out;
        n.convertTo(out, CV_8U);
        return out;
    });
}

cv::Mat letterboxRegionInput(const cv::Mat& normalised, const LetterboxGeometry& geometry)
{
    cv::Mat resized;
    cv::resize(normalised, resized, cv::Size(geometry.newWidth, geometry.newHeight), 0, 0, cv::INTER_LINEAR);
    cv::Mat canvas = cv::Mat::zeros(kRegionSide, kRegionSide, CV_8UC1);
    resized.copyTo(canvas(cv::Rect(geometry.left, geometry.top, resized.cols, resized.rows)));

    const int shape[] = {1, 1, kRegionSide, kRegionSide};
    cv::Mat input(4, shape, CV_32F);
    cv::Mat plane(kRegionSide, kRegionSide, CV_32F, input.ptr<float>());
    canvas.convertTo(plane, CV_32F, 1.0 / 255.0);
    return input;
}

cv::Mat mapRegionScores(const cv::Mat& scores, int width, int height, const LetterboxGeometry& geometry)
{
    CV_Assert(scores.type() == CV_32FC1 && scores.rows == kRegionSide && scores.cols == kRegionSide);
    const float s = geometry.scale;
    constexpr int last = kRegionSide - 2;

    // Column positions are the same on every row: work them out once.
    std::vector<int> x0(width);
    std::vector<float> fx(width);
    for (int j = 0; j < width; ++j) {
        const float x = (float(j) + 0.5f) * s - 0.5f + float(geometry.left);
        x0[j] = std::clamp(static_cast<int>(x), 0, last);
        fx[j] = x - float(x0[j]);
    }

    cv::Mat mask(height, width, CV_8UC1);
    parallelFor(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int i = rows.start; i < rows.end; ++i) {
            const float y = (float(i) + 0.5f) * s - 0.5f + float(geometry.top);
            const int y0 = std::clamp(static_cast<int>(y), 0, last);
            const float fy = y - float(y0);
            const float* p0 = scores.ptr<float>(y0);
            const float* p1 = scores.ptr<float>(y0 + 1);
            unsigned char* out = mask.ptr<unsigned char>(i);
            for (int j = 0; j < width; ++j) {
                const int x = x0[j];
                const float ax = fx[j];
                const float v = (1 - fy) * (1 - ax) * p0[x] + (1 - fy) * ax * p0[x + 1] + fy * (1 - ax) * p1[x]
                    + fy * ax * p1[x + 1];
                out[j] = v > 0.5f ? 255 : 0;
            }
        }
    }, 8);
    return mask;
}

cv::Mat runRegionModel(const cv::Mat& normalised, ModelPair& models)
{
    const LetterboxGeometry geometry = letterboxGeometry(normalised.cols, normalised.rows);
    const cv::Mat scores = models.runRegion(letterboxRegionInput(normalised, geometry));
    return mapRegionScores(scores, normalised.cols, normalised.rows, geometry);
}

// ----------------------------------------------------------------- gland path

namespace {

// The brightness balance as a table, or an empty one where it changes
// nothing (a flat picture).
cv::Mat balanceTable(double meanBrightness, const double stddev[3])
{
    const double b = (stddev[0] + stddev[1] + stddev[2]) / 3.0;
    if (b < 0.000001)
        return {};

    const double x = meanBrightness;
    double t;
    if (x <= 100.0)
        t = 122.7;
    else if (x >= 145.0)
        t = x;
    else
        t = x + (122.7 - x) * (145.0 - x) / 45.0;
    const double k = 50.5 / b;

    return valueTable(3, [&](const cv::Mat& f) {
        cv::Mat out;
        scaleWithFirstChannelShift(f, x, k, t).convertTo(out, CV_8U);
        return out;
    });
}

// The percentile stretch as a table, from the histogram of all channels'
// values together, or an empty one where it changes nothing.
cv::Mat stretchTable(const Histogram& histogram, std::size_t n)
{
    // All values are whole numbers 0..255, so a histogram finds the sorted
    // values at the two percentile positions exactly, without a sort.
    auto valueAt = [&](std::size_t index) {
        std::size_t seen = 0;
        for (int v = 0; v < 256; ++v) {
            seen += histogram[std::size_t(v)];
            if (seen > index)
                return double(v);
        }
        return 255.0;
    };
    const auto position = [n](float fraction) {
        return std::min(static_cast<std::size_t>(float(n) * fraction), n - 1);
    };
    const double lo = valueAt(position(0.01f));
    const double hi = valueAt(position(0.99f));
    const double d = hi - lo;
    if (d < 0.000001)
        return {};

    return valueTable(3, [&](const cv::Mat& f) {
        cv::Mat out;
        scaleWithFirstChannelShift(f, lo, 195.0 / d, 25.2).convertTo(out, CV_8U);
        return out;
    });
}

// The brightness cap as a table for `channels` channels, or an empty one
// where the first channel's mean is low enough already.
cv::Mat capTable(double firstChannelMean, int channels)
{
    const double m = firstChannelMean;
    if (m <= 145.0)
        return {};
    return valueTable(channels, [m](const cv::Mat& f) {
        cv::Mat scaled = f.clone();
        scaled *= 145.0 / m;
        cv::Mat out;
        scaled.convertTo(out, CV_8U);
        return out;
    });
}

cv::Mat applyTable(const cv::Mat& picture, const cv::Mat& table)
{
    if (table.empty())
        return picture;
    cv::Mat out;
    cv::LUT(picture, table, out);
    return out;
}

} // namespace

void channelMeanStdDev(const cv::Mat& colour, double mean[3], double stddev[3])
{
    const std::array<Histogram, 3> histograms = channelHistograms(colour);
    for (int c = 0; c < 3; ++c) {
        const ChannelStatistics s = statisticsOf(histograms[std::size_t(c)], colour.total());
        mean[c] = s.mean;
        stddev[c] = s.stddev;
    }
}

cv::Mat balanceBrightness(const cv::Mat& colour, double meanBrightness)
{
    CV_Assert(colour.type() == CV_8UC3);
    // Sums of 8-bit values and of their squares are exact in either depth,
    // so the spread is the same as over the float picture.
    cv::Scalar mean, stddev;
    cv::meanStdDev(colour, mean, stddev);
    return applyTable(colour, balanceTable(meanBrightness, stddev.val));
}

cv::Mat stretchPercentiles(const cv::Mat& colour)
{
    CV_Assert(colour.type() == CV_8UC3);
    return applyTable(colour, stretchTable(valueHistogram(colour), colour.total() * 3));
}

namespace {

// The variance of the Laplacian of LUT(colour, table), or of colour itself
// for an empty table. The table is applied band by band on the way, so the
// picture after it is never made whole.
double laplacianVarianceAfter(const cv::Mat& colour, const cv::Mat& table)
{
    CV_Assert(colour.type() == CV_8UC3);
    // The float luma is made a band of rows at a time, so there is never a
    // float copy of the whole colour picture; the conversions work pixel by
    // pixel, so the bands give the values one conversion would.
    // The bands are worked on side by side, and so is the filter, over
    // stripes of whole bands: a filter over a view reads the rows beyond
    // the view's edge from the picture itself, so each stripe gets the
    // values one call over the whole picture gives. The spread is summed in
    // one call, in the picture's own order.
    cv::Mat grey(colour.size(), CV_32F);
    // The colour conversion works row by row, so the band height changes
    // nothing but the size of the float bands.
    constexpr int band = 16;
    const int bands = (colour.rows + band - 1) / band;
    // A float band per stripe, made here: as many every time, so the blocks
    // kept for the next analysis do not depend on how the threads ran.
    const int stripes = std::max(1, std::min(cv::getNumThreads(), bands));
    const int bandRows = std::min(band, colour.rows);
    const std::size_t bandBytes = std::size_t(bandRows) * std::size_t(colour.cols) * 3 * sizeof(float);
    const std::size_t tableBytes = table.empty() ? 0 : std::size_t(bandRows) * std::size_t(colour.cols) * 3;
    const cv::Mat scratch = scratchBlock((bandBytes + tableBytes) * std::size_t(stripes), colour.rows, colour.cols);
    std::vector<cv::Mat> floats;
    std::vector<cv::Mat> eights;
    for (int i = 0; i < stripes; ++i) {
        unsigned char* const at = scratch.data + (bandBytes + tableBytes) * std::size_t(i);
        floats.emplace_back(bandRows, colour.cols, CV_32FC3, at);
        if (!table.empty())
            eights.emplace_back(bandRows, colour.cols, CV_8UC3, at + bandBytes);
    }
    parallelFor(cv::Range(0, stripes), [&](const cv::Range& range) {
        for (int s = range.start; s < range.end; ++s) {
            cv::Mat& f = floats[std::size_t(s)];
            for (int i = bands * s / stripes; i < bands * (s + 1) / stripes; ++i) {
                const cv::Range part(i * band, std::min((i + 1) * band, colour.rows));
                cv::Mat in = f.rowRange(0, part.size());
                if (table.empty()) {
                    colour.rowRange(part).convertTo(in, CV_32F);
                } else {
                    cv::Mat eight = eights[std::size_t(s)].rowRange(0, part.size());
                    cv::LUT(colour.rowRange(part), table, eight);
                    eight.convertTo(in, CV_32F);
                }
                cv::Mat out = grey.rowRange(part);
                cv::cvtColor(in, out, cv::COLOR_BGR2GRAY);
            }
        }
    }, stripes);
    cv::Mat laplacian(colour.size(), CV_32F);
    parallelFor(cv::Range(0, bands), [&](const cv::Range& range) {
        const cv::Range part(range.start * band, std::min(range.end * band, colour.rows));
        cv::Mat out = laplacian.rowRange(part);
        cv::Laplacian(grey.rowRange(part), out, CV_32F, 3, 1, 0);
    });
    cv::Scalar mean, stddev;
    cv::meanStdDev(laplacian, mean, stddev);
    return stddev[0] * stddev[0];
}

// What the sharpness step leaves as it is.
bool sharpEnough(double variance)
{
    return variance >= 1500.0 && variance <= 6000.0;
}

} // namespace

double laplacianVariance(const cv::Mat& colour)
{
    return laplacianVarianceAfter(colour, cv::Mat());
}

cv::Mat adjustSharpness(const cv::Mat& colour, double variance)
{
    if (sharpEnough(variance))
        return colour;
    cv::Mat out;
    if (variance < 1500.0) {
        cv::Mat blurred;
        cv::GaussianBlur(colour, blurred, cv::Size(0, 0), 1.0);
        const double k = std::min(3500.0 / std::max(1.0, variance), 3.0);
        cv::addWeighted(colour, 1.0 + k, blurred, -k, 0.0, out);
    } else {
        const double sigma = 1.0 - std::max(6000.0 / variance, 0.3);
        cv::GaussianBlur(colour, out, cv::Size(0, 0), sigma);
    }
    return out;
}

cv::Mat adjustSharpness(const cv::Mat& colour)
{
    return adjustSharpness(colour, laplacianVariance(colour));
}

cv::Mat capBrightness(const cv::Mat& colour)
{
    return applyTable(colour, capTable(cv::mean(colour)[0], colour.channels()));
}

cv::Mat normalizeGlandImage(const cv::Mat& colour)
{
    CV_Assert(colour.type() == CV_8UC3);
    // Every step up to the sharpness check is a per-value table whose
    // figures come from means, spreads and percentiles of the picture that
    // the step before made. All of those follow from the histograms of the
    // channels, and those of a picture after a table follow from the
    // histograms before it, so the picture is counted once and the two
    // tables are applied as one.
    const std::array<Histogram, 3> histograms = channelHistograms(colour);
    const std::size_t pixels = colour.total();
    ChannelStatistics statistics[3];
    for (int c = 0; c < 3; ++c)
        statistics[c] = statisticsOf(histograms[std::size_t(c)], pixels);
    const double x = (statistics[0].mean + statistics[1].mean + statistics[2].mean) / 3.0;
    const double stddev[3] = {statistics[0].stddev, statistics[1].stddev, statistics[2].stddev};

    cv::Mat table = balanceTable(x, stddev);
    if (table.empty())
        table = valueRamp(3);
    std::array<Histogram, 3> balanced;
    Histogram all {};
    for (int c = 0; c < 3; ++c) {
        balanced[std::size_t(c)] = mapHistogram(histograms[std::size_t(c)], table, c);
        for (int v = 0; v < 256; ++v)
            all[std::size_t(v)] += balanced[std::size_t(c)][std::size_t(v)];
    }
    const cv::Mat stretch = stretchTable(all, pixels * 3);
    if (!stretch.empty())
        table = composeTables(table, stretch);

    const double variance = laplacianVarianceAfter(colour, table);
    if (!sharpEnough(variance)) {
        cv::Mat picture;
        cv::LUT(colour, table, picture);
        return capBrightness(adjustSharpness(picture, variance));
    }
    // Unchanged by the sharpness step: the first channel's mean follows from
    // its histogram too, and the cap joins the table.
    const Histogram first = mapHistogram(histograms[0], table, 0);
    const cv::Mat cap = capTable(statisticsOf(first, pixels).mean, 3);
    if (!cap.empty())
        table = composeTables(table, cap);
    cv::Mat out;
    cv::LUT(colour, table, out);
    return out;
}

cv::Mat prepareGlandInput(const cv::Mat& glandImage, int* passes)
{
    cv::Mat lab;
    cv::cvtColor(glandImage, lab, cv::COLOR_BGR2Lab);
    CV_Assert(lab.isContinuous());
    cv::Mat lightness(lab.size(), CV_8UC1);
    const FlatStripes stripes(lab.rows, lab.cols);
    stripes.run([&](int from, int to) {
        const unsigned char* in = lab.ptr<unsigned char>() + std::size_t(from) * 3;
        unsigned char* out = lightness.ptr<unsigned char>() + from;
        for (int i = 0; i < to - from; ++i)
            out[i] = in[3 * i];
    });

    cv::Mat lc;
    cv::createCLAHE(1.3, cv::Size(4, 4))->apply(lightness, lc);

    // m depends on the equalised value alone: a table of the float steps.
    const cv::Mat m = applyValueMap(lc, [](const cv::Mat& lcf) {
        cv::Mat l = (lcf - 127.5) / 127.5 * 1.3;
        l = cv::min(cv::max(l, -1.0), 1.0);
        cv::Mat out;
        cv::Mat((l + 1.0) * 127.5).convertTo(out, CV_8U);
        return out;
    });
    // m does not change between passes, nor does its filtered detail. The
    // Laplacian of 8-bit values with whole-number weights is a whole number
    // well inside 16 bits, so it is found in 16 bits and widened: the same
    // values as a float filter gives. Detail of at most 30 either way counts
    // as none.
    cv::Mat blurred;
    cv::GaussianBlur(m, blurred, cv::Size(3, 3), 0);
    // The Laplacian over stripes of rows: a filter over a view reads the rows
    // beyond the view's edge from the picture itself.
    cv::Mat detail16(blurred.size(), CV_16S);
    const int rowStripes = std::max(1, std::min(cv::getNumThreads(), blurred.rows / 64));
    parallelFor(cv::Range(0, rowStripes), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            const cv::Range rows(blurred.rows * i / rowStripes, blurred.rows * (i + 1) / rowStripes);
            cv::Mat out = detail16.rowRange(rows);
            cv::Laplacian(blurred.rowRange(rows), out, CV_16S, 3, 1, 0);
        }
    }, rowStripes);
    cv::Mat detail(detail16.size(), CV_32F);
    cv::Mat mf(m.size(), CV_32F);
    cv::Mat a(m.size(), CV_32F);
    stripes.run([&](int from, int to) {
        const short* d = detail16.ptr<short>() + from;
        float* out = detail.ptr<float>() + from;
        for (int i = 0; i < to - from; ++i)
            out[i] = d[i] >= -30 && d[i] <= 30 ? 0.0f : float(d[i]);
        cv::Mat part = stripes.part(mf, from, to);
        stripes.part(m, from, to).convertTo(part, CV_32F);
    });

    double gain = 0.3;
    int pass = 0;
    while (pass < 10) {
        ++pass;
        // Each stripe is one run of whole pixels starting on a multiple of
        // 64 values, so the sum is worked out for every pixel exactly as
        // one call over the whole picture works it out.
        std::vector<std::pair<double, double>> ranges(std::size_t(stripes.count()));
        stripes.run([&](int from, int to) {
            cv::Mat part = stripes.part(a, from, to);
            cv::scaleAdd(stripes.part(detail, from, to), gain, stripes.part(mf, from, to), part);
            auto& range = ranges[std::size_t(stripes.index(from))];
            cv::minMaxLoc(part, &range.first, &range.second);
        });
        double lo = ranges.front().first;
        double hi = ranges.front().second;
        for (const auto& [partLo, partHi] : ranges) {
            lo = std::min(lo, partLo);
            hi = std::max(hi, partHi);
        }
        if (lo >= 0.0 && hi <= 255.0)
            break;
        gain *= 0.5;
        if (gain < 0.05)
            break;
    }
    if (passes)
        *passes = pass;

    // The new lightness goes back in place of the old, rounded and clipped
    // to 8 bits as convertTo does it.
    stripes.run([&](int from, int to) {
        const float* in = a.ptr<float>() + from;
        unsigned char* out = lab.ptr<unsigned char>() + std::size_t(from) * 3;
        for (int i = 0; i < to - from; ++i)
            out[3 * i] = cv::saturate_cast<unsigned char>(in[i]);
    });
    cv::Mat out;
    cv::cvtColor(lab, out, cv::COLOR_Lab2BGR);
    return out;
}

int glandBoxSize(int width, int height)
{
    return static_cast<int>(std::ceil(std::max(float(width) / float(kGlandSide), float(height) / float(kGlandSide))));
}

cv::Mat glandModelInput(const cv::Mat& glandInput)
{
    CV_Assert(glandInput.type() == CV_8UC3);
    // The box average and the resize treat each channel on its own, so the
    // exchange of red and blue is left to the very end, where it is only
    // the order in which the 256 x 256 planes are written: no full-size
    // exchanged copy is made.
    const int k = glandBoxSize(glandInput.cols, glandInput.rows);
    cv::Mat blurred;
    if (k > 1)
        blurByStripes(glandInput, blurred, k);
    else
        blurred = glandInput;
    cv::Mat small, f;
    cv::resize(blurred, small, cv::Size(kGlandSide, kGlandSide), 0, 0, cv::INTER_LINEAR);
    small.convertTo(f, CV_32F, 1.0 / 255.0);

    const int shape[] = {1, 3, kGlandSide, kGlandSide};
    cv::Mat input(4, shape, CV_32F);
    std::vector<cv::Mat> planes; // blue, green, red: written as planes 2, 1, 0
    for (int c = 2; c >= 0; --c)
        planes.emplace_back(kGlandSide, kGlandSide, CV_32F, input.ptr<float>() + c * kGlandSide * kGlandSide);
    cv::split(f, planes);
    return input;
}

cv::Mat glandMaskFromScores(const cv::Mat& scores, int width, int height, cv::Mat* smallMask)
{
    CV_Assert(scores.type() == CV_32FC1 && scores.isContinuous() && scores.total() >= 2u * kGlandSide * kGlandSide);
    const float* background = scores.ptr<float>();
    const float* gland = background + kGlandSide * kGlandSide;
    cv::Mat small(kGlandSide, kGlandSide, CV_8UC1);
    unsigned char* out = small.ptr<unsigned char>();
    for (int i = 0; i < kGlandSide * kGlandSide; ++i)
        out[i] = gland[i] > background[i] ? 255 : 0;
    cv::Mat mask;
    cv::resize(small, mask, cv::Size(width, height), 0, 0, cv::INTER_NEAREST);
    if (smallMask)
        *smallMask = small;
    return mask;
}

cv::Mat runGlandModel(const cv::Mat& glandInput, int width, int height, ModelPair& models)
{
    return glandMaskFromScores(models.runGland(glandModelInput(glandInput)), width, height);
}

} // namespace kalvoret
