#include "AnalysisRun.h"

#include "BufferReuse.h"
#include "ImagePipeline.h"
#include "MaskAnalysis.h"
#include "ModelPair.h"

#include <chrono>

namespace kalvoret {

namespace {

class StageClock {
public:
    explicit StageClock(StageTimings* timings) : m_timings(timings) {}

    // Adds the time since the previous lap to `field`.
    void lap(double StageTimings::*field)
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_timings)
            m_timings->*field += std::chrono::duration<double, std::milli>(now - m_last).count();
        m_last = now;
    }

private:
    StageTimings* m_timings;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

} // namespace

void analyseImage(unsigned char* pixels, int width, int height, GlandAnalysisResult& result, ModelPair& models,
                  StageTimings* timings)
{
    // First, so that it ends last: every picture of the run is freed into
    // the kept blocks before they are tidied.
    const BufferReuse reuse;
    StageClock clock(timings);

    const cv::Mat colour = colourFromPixels(pixels, width, height);
    const cv::Mat grey = greyFromColour(colour);
    clock.lap(&StageTimings::colour);

    const cv::Mat normalised = normalizeImageContrast(grey);
    const LetterboxGeometry geometry = letterboxGeometry(width, height);
    const cv::Mat regionInput = letterboxRegionInput(normalised, geometry);
    clock.lap(&StageTimings::regionPrepare);
    const cv::Mat regionScores = models.runRegion(regionInput);
    clock.lap(&StageTimings::regionModel);
    const cv::Mat rawRegion = mapRegionScores(regionScores, width, height, geometry);
    clock.lap(&StageTimings::regionMap);
    const cv::Mat region = cleanRegionMask(rawRegion);
    clock.lap(&StageTimings::regionClean);

    // The model's own input is made in the preparation, so that the model's
    // time is the network's run alone, as ONNX Runtime's is measured.
    const cv::Mat glandInput = glandModelInput(prepareGlandInput(normalizeGlandImage(colour)));
    clock.lap(&StageTimings::glandPrepare);
    const cv::Mat glandScores = models.runGland(glandInput);
    clock.lap(&StageTimings::glandModel);
    cv::Mat smallGland;
    const cv::Mat gland = glandMaskFromScores(glandScores, width, height, &smallGland);
    clock.lap(&StageTimings::glandMap);

    const RegionShape shape = measureRegionShape(region);
    const float coverage = glandCoverage(region, gland);
    // The gland outlines are followed on the model's own mask, a fraction
    // of the picture's size, with the same answer.
    const GlandBounds bounds = measureGlandBounds(region, smallGland, gland.size());
    writeScores(result, shape, coverage, bounds);
    clock.lap(&StageTimings::measures);

    paintOutlines(pixels, width, height, region, gland);
    clock.lap(&StageTimings::paint);
}

} // namespace kalvoret
