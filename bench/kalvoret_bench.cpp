// Times one 1280 x 960 picture through the gland analysis, end to end and
// per stage, with the models of a container. OpenCV runs with the same 4
// threads as inside the library. The two networks are also timed alone,
// each on those threads, as ONNX Runtime's are; these are the model times
// given for comparison.
//
//   kalvoret_bench CONTAINER [RUNS] [--profile]
//
// --profile adds the time of every network layer (OpenCV's own layer
// timings, summed by layer type as well) and of every step of the pre- and
// post-processing, each the median of RUNS runs. The layers run on the
// kernel set the library picks (KALVORET_KERNELS forces one).
//
//   kalvoret_bench --kernel-sets
//
// prints the kernel sets this CPU runs, the fastest first.

#include "AnalysisRun.h"
#include "BufferReuse.h"
#include "FastConvolution.h"
#include "ImagePipeline.h"
#include "MaskAnalysis.h"
#include "ModelContainer.h"
#include "ModelPair.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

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
    std::printf("  %-22s %9.2f ms\n", name, total / runs);
}

double peakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Median wall-clock milliseconds of `runs` calls of `step`.
double timeStep(int runs, const std::function<void()>& step)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return median(ms);
}

// Per-layer times of the network's last forward pass, and their sums by
// layer type.
void printLayers(const char* title, cv::dnn::Net& net)
{
    std::vector<double> timings;
    const double tick = 1000.0 / cv::getTickFrequency();
    const double all = double(net.getPerfProfile(timings)) * tick;
    const std::vector<std::string> names = net.getLayerNames();
    std::map<std::string, std::pair<int, double>> byType;
    std::printf("%s: %.2f ms in %zu layers\n", title, all, names.size());
    for (std::size_t i = 0; i < names.size() && i < timings.size(); ++i) {
        const cv::Ptr<cv::dnn::Layer> layer = net.getLayer(net.getLayerId(names[i]));
        const double ms = timings[i] * tick;
        std::printf("    %-28s %-18s %8.3f ms\n", names[i].c_str(), layer->type.c_str(), ms);
        auto& t = byType[layer->type];
        ++t.first;
        t.second += ms;
    }
    std::printf("  by layer type:\n");
    for (const auto& [type, t] : byType)
        std::printf("    %-18s %3d layers %8.3f ms\n", type.c_str(), t.first, t.second);
}

void profile(const std::vector<unsigned char>& original, kalvoret::ModelPair& models, int runs)
{
    using namespace kalvoret;
    std::printf("profile (median of %d runs)\n", runs);
    // The steps reuse their buffers as they do inside an analysis.
    const BufferReuse reuse;
    printLayers("region model", models.regionNet());
    printLayers("gland model", models.glandNet());

    const cv::Mat colour = colourFromPixels(original.data(), kWidth, kHeight);
    const cv::Mat grey = greyFromColour(colour);
    const auto step = [runs](const char* name, const std::function<void()>& f) {
        std::printf("  %-26s %8.3f ms\n", name, timeStep(runs, f));
    };
    std::printf("region path:\n");
    cv::Mat normalised, input, scores, raw, region;
    const LetterboxGeometry geometry = letterboxGeometry(kWidth, kHeight);
    step("colour and grey", [&] { greyFromColour(colourFromPixels(original.data(), kWidth, kHeight)); });
    step("normalizeImageContrast", [&] { normalised = normalizeImageContrast(grey); });
    step("letterboxRegionInput", [&] { input = letterboxRegionInput(normalised, geometry); });
    scores = models.runRegion(input);
    step("mapRegionScores", [&] { raw = mapRegionScores(scores, kWidth, kHeight, geometry); });
    cv::Mat hulls;
    step("  fillComponentHulls", [&] { hulls = fillComponentHulls(raw); });
    step("  chamferNear", [&] { chamferNear(raw); });
    step("  MaskRuns", [&] { const MaskRuns runs(raw); });
    step("cleanRegionMask", [&] { region = cleanRegionMask(raw); });

    std::printf("gland path:\n");
    const cv::Scalar means = cv::mean(colour);
    const double x = (means[0] + means[1] + means[2]) / 3.0;
    cv::Mat balanced, stretched, sharpened, capped, glandInput, glandScores, gland;
    step("  balanceBrightness", [&] { balanced = balanceBrightness(colour, x); });
    step("  stretchPercentiles", [&] { stretched = stretchPercentiles(balanced); });
    double variance = 0;
    step("  laplacianVariance", [&] { variance = laplacianVariance(stretched); });
    step("  adjustSharpness (given var)", [&] { sharpened = adjustSharpness(stretched, variance); });
    step("  capBrightness", [&] { capped = capBrightness(sharpened); });
    step("normalizeGlandImage", [&] { normalizeGlandImage(colour); });
    step("prepareGlandInput", [&] { glandInput = prepareGlandInput(capped); });
    step("glandModelInput", [&] { glandModelInput(glandInput); });
    glandScores = models.runGland(glandModelInput(glandInput));
    step("glandMaskFromScores", [&] { gland = glandMaskFromScores(glandScores, kWidth, kHeight); });

    std::printf("measures and paint:\n");
    step("measureRegionShape", [&] { measureRegionShape(region); });
    step("glandCoverage", [&] { glandCoverage(region, gland); });
    step("measureGlandBounds", [&] { measureGlandBounds(region, gland); });
    step("refineMask (region)", [&] { refineMask(region, false, 0); });
    step("refineMask (gland)", [&] { refineMask(gland, true, 1900); });
    std::vector<unsigned char> pixels = original;
    step("paintOutlines", [&] { paintOutlines(pixels.data(), kWidth, kHeight, region, gland); });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CONTAINER [RUNS] [--profile] | --kernel-sets\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "--kernel-sets") == 0) {
        for (const kalvoret::KernelSet set : kalvoret::kAllKernelSets) {
            if (kalvoret::kernelSetRuns(set))
                std::printf("%s\n", kalvoret::kernelSetName(set));
        }
        return 0;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool wantProfile = argc > 3 && std::strcmp(argv[3], "--profile") == 0;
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
    const double firstPeak = peakResidentMegabytes();

    kalvoret::StageTimings t;
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        pixels = original;
        const auto start = std::chrono::steady_clock::now();
        kalvoret::analyseImage(pixels.data(), kWidth, kHeight, result, *models, &t);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // The two networks alone, one after the other, each on the work
    // threads, as ONNX Runtime's are timed: inside the analysis the gland
    // model may run beside the region model on a thread of its own.
    double regionAlone = 0;
    double glandAlone = 0;
    {
        const kalvoret::BufferReuse reuse;
        const cv::Mat colour = kalvoret::colourFromPixels(original.data(), kWidth, kHeight);
        const cv::Mat regionInput = kalvoret::letterboxRegionInput(
            kalvoret::normalizeImageContrast(kalvoret::greyFromColour(colour)), kalvoret::letterboxGeometry(kWidth, kHeight));
        const cv::Mat glandInput = kalvoret::glandModelInput(
            kalvoret::prepareGlandInput(kalvoret::normalizeGlandImage(colour)));
        const auto timeRuns = [runs](const std::function<void()>& f) {
            double ms = 0;
            for (int i = 0; i < runs; ++i) {
                const auto start = std::chrono::steady_clock::now();
                f();
                ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
            return ms;
        };
        regionAlone = timeRuns([&] { models->runRegion(regionInput); });
        glandAlone = timeRuns([&] { models->runGland(glandInput); });
    }

    // What the library's call adds around the analysis: OpenCV's thread
    // count set to 4 for the call and the host's own (here OpenCV's default,
    // one per CPU) put back after it. Timed on its own, with one small
    // parallel step after each change so the new thread pool is really made.
    const int hostThreads = cv::getNumberOfCPUs();
    const auto smallStep = [] {
        cv::Mat m(64, 64, CV_8UC1, cv::Scalar(1));
        cv::parallel_for_(cv::Range(0, 64), [&](const cv::Range& r) { m.rowRange(r.start, r.end) += 1; });
    };
    const auto switchCost = [&](bool change) {
        std::vector<double> ms;
        for (int i = 0; i < 50; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (change)
                cv::setNumThreads(4);
            smallStep();
            if (change)
                cv::setNumThreads(hostThreads);
            smallStep();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        return median(ms);
    };
    cv::setNumThreads(hostThreads);
    const double switchMs = switchCost(true) - switchCost(false);
    cv::setNumThreads(4);

    std::printf("gland analysis, %d x %d, OpenCV DNN on the CPU, kernels %s, %d threads, %d runs\n", kWidth, kHeight,
                kalvoret::kernelSetName(kalvoret::activeKernelSet()), cv::getNumThreads(), runs);
    std::printf("  %-22s %9.2f ms\n", "load models", loadMs);
    std::printf("  %-22s %9.2f ms (peak resident size after it %.1f MB)\n", "first run", firstMs, firstPeak);
    line("colour", t.colour, runs);
    line("region prepare", t.regionPrepare, runs);
    line("region model", t.regionModel, runs);
    line("region map", t.regionMap, runs);
    line("region clean", t.regionClean, runs);
    line("gland prepare", t.glandPrepare, runs);
    line("gland wait", t.glandWait, runs);
    line(kalvoret::glandPathRunsBeside() ? "gland model (1 thread)" : "gland model", t.glandModel, runs);
    line("gland map", t.glandMap, runs);
    line("measures", t.measures, runs);
    line("paint", t.paint, runs);
    line("end to end", total, runs);
    std::printf("  gland path %s\n", kalvoret::glandPathRunsBeside()
                    ? "beside the region model, on a thread of its own: its prepare and model times overlap"
                    : "after the region model");
    line("region model alone", regionAlone, runs);
    line("gland model alone", glandAlone, runs);
    std::printf("  %-22s %9.3f ms per call (to 4 threads and back to %d)\n", "thread switch", switchMs, hostThreads);
    std::printf("result: %s upper %.2f dropout %.2f quality %.2f\n", result.lidLabel, result.upperLidPercent,
                result.dropoutPercent, result.glandQualityScore);
    if (wantProfile)
        profile(original, *models, runs);
    std::printf("peak resident size %.1f MB, of which kept between analyses %.1f MB\n", peakResidentMegabytes(),
                double(kalvoret::reusedBufferBytes()) / (1024.0 * 1024.0));
    // Machine-readable figures for run-kalvoret-bench.sh.
    std::printf("OPENCV_REGION_MS=%.3f\nOPENCV_GLAND_MS=%.3f\nOPENCV_TOTAL_MS=%.3f\nOPENCV_GLAND_PREPARE_MS=%.3f\n"
                "OPENCV_GLAND_WAIT_MS=%.3f\nOPENCV_GLAND_BESIDE=%d\nOPENCV_PEAK_RSS_MB=%.1f\n",
                regionAlone / runs, glandAlone / runs, total / runs, t.glandPrepare / runs, t.glandWait / runs,
                kalvoret::glandPathRunsBeside() ? 1 : 0, peakResidentMegabytes());
    return 0;
}
