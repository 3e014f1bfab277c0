#pragma once

// What happens to the two masks: the region is cleaned into one hole-free
// shape, the region's arch and the glands' extent are measured, the scores
// of the result record are worked out, and the outlines are painted.

#include "Kalvoret.h"

#include <opencv2/core.hpp>

#include <span>
#include <vector>

namespace kalvoret {

// Andrew's monotone chain; collinear points are dropped. Up to two points
// come back as they are.
std::vector<cv::Point> convexHull(std::vector<cv::Point> points);

// The 8-connected components of the nonzero pixels of an 8-bit mask, as
// runs of pixels within a row.
struct MaskRuns {
    explicit MaskRuns(const cv::Mat& mask);
    MaskRuns(const MaskRuns&) = delete;
    MaskRuns& operator=(const MaskRuns&) = delete;

    struct Run {
        int y;
        int first; // first and last column, both included
        int last;
        int component;
    };
    std::span<const Run> runs; // in raster order
    std::vector<int> area;     // pixels of each component

private:
    cv::Mat m_storage; // holds the runs
};

// The filled convex hull of every 8-connected component of at least 30
// pixels (255 on 0).
cv::Mat fillComponentHulls(const cv::Mat& mask);

// Two-pass chamfer distance (1 and 1.414) to the mask pixels >= 128. The
// first and last columns keep their start values.
cv::Mat chamferDistance(const cv::Mat& mask);

// 255 where chamferDistance(mask) is below 25, 0 elsewhere.
cv::Mat chamferNear(const cv::Mat& mask);

// Fills hull gaps near the region, smooths, keeps the largest component and
// fills its holes.
cv::Mat cleanRegionMask(const cv::Mat& mask);

struct RegionShape {
    float m1 = 0; // middle height / arch height
    float m2 = 0; // middle height / left end height
    float m3 = 0; // middle height / right end height
};
RegionShape measureRegionShape(const cv::Mat& regionMask);

struct GlandBounds {
    float widthRatio = 0;
    float heightRatio = 0;
};
GlandBounds measureGlandBounds(const cv::Mat& regionMask, const cv::Mat& glandMask);
// The same measure for the gland mask `smallGland` scaled to `size` with
// nearest neighbours (as glandMaskFromScores scales it), worked out on the
// small mask where that gives the same answer: when no row or column is
// dropped on the way, every pixel becomes a block of whole rows and columns,
// so the components, their nesting and their boxes carry over exactly.
GlandBounds measureGlandBounds(const cv::Mat& regionMask, const cv::Mat& smallGland, cv::Size size);

// Gland pixels over region pixels, at most 0.95 (0 without a region).
float glandCoverage(const cv::Mat& regionMask, const cv::Mat& glandMask);

// Fills every field of the record from the measures.
void writeScores(GlandAnalysisResult& result, const RegionShape& shape, float coverage, const GlandBounds& bounds);

// A band a few pixels wide along the outline of the cleaned shapes.
cv::Mat refineMask(const cv::Mat& mask, bool strong, double minimumArea);

// Region outline red; gland outline green where it lies inside the region,
// also over red. `pixels` is the caller's red-green-blue buffer.
void paintOutlines(unsigned char* pixels, int width, int height, const cv::Mat& regionMask, const cv::Mat& glandMask);

} // namespace kalvoret
