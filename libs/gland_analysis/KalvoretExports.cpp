// The four plain C entry points and the library's process-wide state.
// Nothing is thrown across this boundary: failures become return codes and
// one line on standard error that starts with the export's name.

#include "Kalvoret.h"

#include "AnalysisRun.h"
#include "BufferReuse.h"
#include "ModelContainer.h"
#include "ModelPair.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

static_assert(offsetof(GlandAnalysisResult, upperLidPercent) == 0);
static_assert(offsetof(GlandAnalysisResult, lowerLidPercent) == 4);
static_assert(offsetof(GlandAnalysisResult, lidLabel) == 8);
static_assert(offsetof(GlandAnalysisResult, dropoutPercent) == 24);
static_assert(offsetof(GlandAnalysisResult, glandQualityScore) == 28);

namespace {

// Threads OpenCV may use for the library's own work (filters and both
// networks). The host's own setting is put back after every call.
constexpr int kWorkThreads = 4;

struct LibraryState {
    bool ready = false;
    std::unique_ptr<kalvoret::ModelPair> models;
};

LibraryState& state()
{
    static LibraryState instance;
    return instance;
}

class WorkThreads {
public:
    WorkThreads() : m_previous(cv::getNumThreads()) { cv::setNumThreads(kWorkThreads); }
    ~WorkThreads() { cv::setNumThreads(m_previous); }
    WorkThreads(const WorkThreads&) = delete;
    WorkThreads& operator=(const WorkThreads&) = delete;

private:
    int m_previous;
};

// OpenCV's messages span lines; a diagnostic is always exactly one line.
std::string oneLine(const char* text)
{
    std::string line = text ? text : "";
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

int32_t initFromContainer(const char* path)
{
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);

    const kalvoret::ModelContainer container = kalvoret::readModelContainerFile(path);
    switch (container.status) {
    case kalvoret::ContainerStatus::CannotOpen:
        std::fprintf(stderr, "kv_init: cannot open %s\n", path);
        return -1;
    case kalvoret::ContainerStatus::BadMagic:
        std::fprintf(stderr, "kv_init: bad magic (expected KVTM or KVON)\n");
        return -1;
    case kalvoret::ContainerStatus::TooFewEntries:
        std::fprintf(stderr, "kv_init: need 2 models\n");
        return -1;
    case kalvoret::ContainerStatus::ModelDataMissing:
        std::fprintf(stderr, "kv_init: model data missing in container\n");
        return -1;
    case kalvoret::ContainerStatus::Ok:
        break;
    }

    // Both networks are built before either replaces the loaded pair, so a
    // reload that fails half-way keeps the previous pair whole.
    std::unique_ptr<kalvoret::ModelPair> models;
    {
        WorkThreads threads;
        models = kalvoret::ModelPair::load(container.regionModel, container.glandModel);
    }
    LibraryState& s = state();
    s.models = std::move(models);
    s.ready = true;
    return 0;
}

} // namespace

extern "C" {

KALVORET_EXPORT int32_t kv_init(const char* path)
{
    if (!path) {
        std::fprintf(stderr, "kv_init: cannot open (null)\n");
        return -1;
    }
    try {
        return initFromContainer(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_init: %s\n", oneLine(e.what()).c_str());
    } catch (...) {
        std::fprintf(stderr, "kv_init: unknown error\n");
    }
    return -1;
}

KALVORET_EXPORT int32_t kv_process_image(uint8_t* pixels, int32_t width, int32_t height, GlandAnalysisResult* result)
{
    LibraryState& s = state();
    if (!s.ready || !s.models || !result || !pixels || width <= 0 || height <= 0)
        return -1;
    std::memset(result, 0, sizeof *result);
    try {
        WorkThreads threads;
        kalvoret::analyseImage(pixels, width, height, *result, *s.models);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_process_image: %s\n", oneLine(e.what()).c_str());
    } catch (...) {
        std::fprintf(stderr, "kv_process_image: unknown error\n");
    }
    return -3;
}

KALVORET_EXPORT const char* kv_device(void)
{
    return "cpu";
}

KALVORET_EXPORT void kv_destroy(void)
{
    LibraryState& s = state();
    s.ready = false;
    s.models.reset();
    kalvoret::releaseReusedBuffers();
}

} // extern "C"
