#pragma once

// The two networks of a loaded container, run on the CPU with OpenCV's DNN
// module. Both are built from the container's in-memory payloads; a pair is
// only ever made whole, so a half-failed reload can never mix models.

#include <opencv2/dnn.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace kalvoret {

inline constexpr int kRegionSide = 640;
inline constexpr int kGlandSide = 256;

class ModelPair {
public:
    // Builds both networks; throws (cv::Exception) if either payload is not
    // a usable model. Nothing is kept unless both succeed.
    static std::unique_ptr<ModelPair> load(const std::vector<std::uint8_t>& regionModel,
                                           const std::vector<std::uint8_t>& glandModel);

    // The answers of both runs lie in the network's own output buffer,
    // reused by its next run: valid until the same model runs again (clone
    // one to keep it longer).

    // input: [1, 1, 640, 640] float grey in 0..1.
    // Returns the 640 x 640 region scores (float, row-major).
    cv::Mat runRegion(const cv::Mat& input);

    // input: [1, 3, 256, 256] float planes red, green, blue in 0..1.
    // Returns 2 x 65536 floats: plane 0 background, plane 1 gland scores.
    cv::Mat runGland(const cv::Mat& input);

    // The networks themselves, for the benchmark's per-layer profile.
    cv::dnn::Net& regionNet() { return m_region; }
    cv::dnn::Net& glandNet() { return m_gland; }

private:
    ModelPair() = default;
    cv::dnn::Net m_region;
    cv::dnn::Net m_gland;
};

} // namespace kalvoret
