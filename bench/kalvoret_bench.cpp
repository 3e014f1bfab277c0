// Times one 1280 x 960 picture through the gland analysis, end to end and
// per stage, with the models of a container. OpenCV runs with the same 4
// threads as inside the library.
//
//   kalvoret_bench CONTAINER [RUNS]

#include "AnalysisRun.h"
#include "ModelContainer.h"
#include "ModelPair.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;

// Infrared-like eyelid: dark surround, bright lid crossed by gland stripes,
// some noise so the filters have work to do.
std::vector<unsigned char> picture()
{
    std::vector<unsigned char> pixels(std::size_t(kWidth) * kHeight * 3);
    cv::RNG rng(42);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x - kWidth / 2.0) / (kWidth * 0.42);
            const double dy = (y - kHeight * 0.3) / (kHeight * 0.55);
            const bool lid = y > kHeight * 0.3 && dx * dx + dy * dy < 1.0;
            const bool gland = lid && std::fmod(x + 8 * std::sin(y / 40.0), 40.0) < 16.0;
            const int v = (gland ? 210 : lid ? 140 : 30) + rng.uniform(-12, 13);
            unsigned char* p = &pixels[(std::size_t(y) * kWidth + x) * 3];
            p[0] = cv::saturate_cast<unsigned char>(v);
            p[1] = cv::saturate_cast<unsigned char>(v * 0.9);
            p[2] = cv::saturate_cast<unsigned char>(v * 0.8);
        }
    }
    return pixels;
}

void line(const char* name, double total, int runs)
{
    std::printf("  %-16s %9.2f ms\n", name, total / runs);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CONTAINER [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);
    cv::setNumThreads(4);

    const kalvoret::ModelContainer container = kalvoret::readModelContainerFile(argv[1]);
    if (container.status != kalvoret::ContainerStatus::Ok) {
        std::fprintf(stderr, "cannot read the container %s\n", argv[1]);
        return 1;
    }
    const auto loadStart = std::chrono::steady_clock::now();
    std::unique_ptr<kalvoret::ModelPair> models = kalvoret::ModelPair::load(container.regionModel, container.glandModel);
    const double loadMs
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();

    const std::vector<unsigned char> original = picture();
    GlandAnalysisResult result {};

    // The first run also sets the networks up; it is reported on its own.
    std::vector<unsigned char> pixels = original;
    const auto warmStart = std::chrono::steady_clock::now();
    kalvoret::analyseImage(pixels.data(), kWidth, kHeight, result, *models);
    const double firstMs
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - warmStart).count();

    kalvoret::StageTimings t;
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        pixels = original;
        const auto start = std::chrono::steady_clock::now();
        kalvoret::analyseImage(pixels.data(), kWidth, kHeight, result, *models, &t);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    std::printf("gland analysis, %d x %d, OpenCV DNN on the CPU, %d threads, %d runs\n", kWidth, kHeight,
                cv::getNumThreads(), runs);
    std::printf("  %-16s %9.2f ms\n", "load models", loadMs);
    std::printf("  %-16s %9.2f ms\n", "first run", firstMs);
    line("colour", t.colour, runs);
    line("region prepare", t.regionPrepare, runs);
    line("region model", t.regionModel, runs);
    line("region map", t.regionMap, runs);
    line("region clean", t.regionClean, runs);
    line("gland prepare", t.glandPrepare, runs);
    line("gland model", t.glandModel, runs);
    line("gland map", t.glandMap, runs);
    line("measures", t.measures, runs);
    line("paint", t.paint, runs);
    line("end to end", total, runs);
    std::printf("result: %s upper %.2f dropout %.2f quality %.2f\n", result.lidLabel, result.upperLidPercent,
                result.dropoutPercent, result.glandQualityScore);
    // Machine-readable figures for run-kalvoret-bench.sh.
    std::printf("OPENCV_REGION_MS=%.3f\nOPENCV_GLAND_MS=%.3f\nOPENCV_TOTAL_MS=%.3f\n", t.regionModel / runs,
                t.glandModel / runs, total / runs);
    return 0;
}
