#include "AnalysisRun.h"

#include "BufferReuse.h"
#include "FastConvolution.h"
#include "ImagePipeline.h"
#include "MaskAnalysis.h"
#include "ModelPair.h"
#include "WorkPool.h"

#include <opencv2/core/utility.hpp>

#include <chrono>
#include <future>
#include <system_error>
#include <thread>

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

struct GlandScores {
    cv::Mat scores;
    double prepareMs = 0;
    double modelMs = 0;
};

} // namespace

bool glandPathRunsBeside()
{
    // With OpenCV's own layers every step of the region model would run on
    // one thread while the gland path ran an OpenCV step.
    return int(std::thread::hardware_concurrency()) > cv::getNumThreads()
        && activeKernelSet() != KernelSet::OpenCv;
}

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

    // The gland path up to the model's scores needs the colour picture
    // alone. Where it can (glandPathRunsBeside), it runs on a thread of its
    // own while the region model runs, all of its parallel steps on that
    // thread alone, so the region model keeps its threads; otherwise after
    // the region, as every step here. Declared after `colour`: after a
    // failure on this thread the other is waited for before the picture goes.
    const auto glandPath = [&colour, &models](bool beside) {
        GlandScores path;
        const auto start = std::chrono::steady_clock::now();
        // The model's own input is made in the preparation, so that the
        // model's time is the network's run alone, as ONNX Runtime's is
        // measured.
        const auto prepare = [&] { return glandModelInput(prepareGlandInput(normalizeGlandImage(colour))); };
        cv::Mat input;
        if (beside) {
            // OpenCV runs a loop started inside another of its loops on the
            // caller alone: inside a loop of one index, the preparation's
            // own OpenCV steps stay on this thread instead of taking
            // OpenCV's threads while the region's steps may want them.
            cv::parallel_for_(cv::Range(0, 1), [&](const cv::Range&) { input = prepare(); });
        } else {
            input = prepare();
        }
        const auto prepared = std::chrono::steady_clock::now();
        path.scores = models.runGland(input);
        path.prepareMs = std::chrono::duration<double, std::milli>(prepared - start).count();
        path.modelMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepared).count();
        return path;
    };
    std::future<GlandScores> glandBeside;
    if (glandPathRunsBeside()) {
        try {
            glandBeside = std::async(std::launch::async, [&glandPath] {
                const SerialWork alone;
                return glandPath(true);
            });
        } catch (const std::system_error&) {
            // No thread to be had: the path runs after the region instead.
        }
    }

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

    const bool beside = glandBeside.valid();
    const GlandScores glandScores = beside ? glandBeside.get() : glandPath(false);
    clock.lap(&StageTimings::glandWait);
    if (timings) {
        // On this thread the whole path was waited for; beside, only what
        // the region's steps left of it.
        if (!beside)
            timings->glandWait -= glandScores.prepareMs + glandScores.modelMs;
        timings->glandPrepare += glandScores.prepareMs;
        timings->glandModel += glandScores.modelMs;
    }
    cv::Mat smallGland;
    const cv::Mat gland = glandMaskFromScores(glandScores.scores, width, height, &smallGland);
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
