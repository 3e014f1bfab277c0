// A stand-in for the gland-analysis library with the same four exports,
// whose answers each test sets. It notes when it is loaded and unloaded
// (in the file named by FAKE_KV_LOG), and how many calls ever overlapped.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include "Kalvoret.h"

namespace {

std::atomic<int> g_inside{0};
std::atomic<int> g_maxInside{0};
std::atomic<int> g_calls{0};
std::atomic<float> g_score{80.0f};
std::atomic<float> g_dropout{36.5f};
std::atomic<int> g_rc{0};
std::atomic<int> g_initRc{0};
// A program that loads this stand-in (an end-to-end test) cannot call
// fake_kv_configure; it gets its delay from FAKE_KV_DELAY_MS.
int delayFromEnvironment()
{
    const char* text = std::getenv("FAKE_KV_DELAY_MS");
    return text ? std::atoi(text) : 0;
}
std::atomic<int> g_delayMs{delayFromEnvironment()};
std::atomic<unsigned long long> g_lastThread{0};

void note(const char* what)
{
    if (const char* path = std::getenv("FAKE_KV_LOG")) {
        if (FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%s\n", what);
            std::fclose(f);
        }
    }
}

struct LoadNote {
    LoadNote() { note("load"); }
    ~LoadNote() { note("unload"); }
} g_loadNote;

}  // namespace

extern "C" {

KALVORET_EXPORT void fake_kv_configure(float score, float dropout, int rc, int delayMs, int initRc)
{
    g_score = score;
    g_dropout = dropout;
    g_rc = rc;
    g_delayMs = delayMs;
    g_initRc = initRc;
}

KALVORET_EXPORT int fake_kv_max_overlap() { return g_maxInside; }
KALVORET_EXPORT int fake_kv_calls() { return g_calls; }
KALVORET_EXPORT unsigned long long fake_kv_last_thread() { return g_lastThread; }

KALVORET_EXPORT int32_t kv_init(const char* path)
{
    return path && *path ? g_initRc.load() : -1;
}

#ifndef FAKE_KV_NO_PROCESS
KALVORET_EXPORT int32_t kv_process_image(uint8_t* pixels, int32_t width, int32_t height, GlandAnalysisResult* result)
{
    const int inside = ++g_inside;
    int seen = g_maxInside;
    while (inside > seen && !g_maxInside.compare_exchange_weak(seen, inside)) {
    }
    ++g_calls;
    note("process");
    g_lastThread = static_cast<unsigned long long>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    if (g_delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(g_delayMs.load()));
    // Paint a mark the tests can find: the first pixel of every row red.
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * width * 3;
        row[0] = 255;
        row[1] = 0;
        row[2] = 0;
    }
    result->upperLidPercent = 60.0f;
    result->lowerLidPercent = 40.0f;
    std::strncpy(result->lidLabel, "UPPER", sizeof result->lidLabel);
    result->dropoutPercent = g_dropout;
    result->glandQualityScore = g_score;
    --g_inside;
    return g_rc;
}
#endif

KALVORET_EXPORT const char* kv_device(void) { return "fake"; }
KALVORET_EXPORT void kv_destroy(void) {}
}
