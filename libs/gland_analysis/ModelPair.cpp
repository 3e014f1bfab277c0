#include "ModelPair.h"

#include "BufferReuse.h"
#include "FastConvolution.h"

#include <opencv2/core.hpp>

namespace kalvoret {

namespace {

cv::dnn::Net buildNet(const std::vector<std::uint8_t>& payload)
{
    // The layers our kernels take run on them.
    registerFastLayers();
    cv::dnn::Net net = cv::dnn::readNetFromONNX(reinterpret_cast<const char*>(payload.data()), payload.size());
    if (net.empty())
        CV_Error(cv::Error::StsParseError, "model payload holds no network");
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
    return net;
}

// The model's first `values` output floats, in the network's own output
// buffer: no copy is made, and the next forward pass of the same network
// writes its answer there.
cv::Mat takeOutput(cv::dnn::Net& net, const cv::Mat& input, std::size_t values, const char* what)
{
    cv::Mat out;
    {
        const PlainAllocation plain;
        net.setInput(input, "input");
        out = net.forward("output");
    }
    if (out.depth() != CV_32F || !out.isContinuous() || out.total() * out.channels() < values)
        CV_Error(cv::Error::StsUnmatchedSizes, cv::format("%s model gave an output of the wrong size", what));
    // A counted view, so the buffer outlives even the network if need be.
    return out.reshape(1, 1).colRange(0, static_cast<int>(values));
}

} // namespace

std::unique_ptr<ModelPair> ModelPair::load(const std::vector<std::uint8_t>& regionModel,
                                           const std::vector<std::uint8_t>& glandModel)
{
    std::unique_ptr<ModelPair> pair(new ModelPair);
    pair->m_region = buildNet(regionModel);
    pair->m_gland = buildNet(glandModel);
    return pair;
}

cv::Mat ModelPair::runRegion(const cv::Mat& input)
{
    constexpr std::size_t values = std::size_t(kRegionSide) * kRegionSide;
    return takeOutput(m_region, input, values, "region").reshape(1, kRegionSide);
}

cv::Mat ModelPair::runGland(const cv::Mat& input)
{
    constexpr std::size_t values = 2 * std::size_t(kGlandSide) * kGlandSide;
    return takeOutput(m_gland, input, values, "gland").reshape(1, 2);
}

} // namespace kalvoret
