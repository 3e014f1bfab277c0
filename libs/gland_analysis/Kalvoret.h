#pragma once

// Public face of the gland analysis library. The workstation loads
// libKalvoret at run time and resolves these four functions by name; this
// header only documents them and gives the result record its layout.

#include <stdint.h>

#if defined(__GNUC__)
#define KALVORET_EXPORT __attribute__((visibility("default")))
#else
#define KALVORET_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
// Filled by kv_process_image. 32 bytes, no padding, little-endian floats.
typedef struct GlandAnalysisResult {
    float upperLidPercent; // 5 + 90 x lid-shape score
    float lowerLidPercent; // 100 - upperLidPercent
    char lidLabel[16];     // "UPPER" or "LOWER", NUL-terminated, rest zero
    float dropoutPercent;  // 5..95
    float glandQualityScore; // 5..95; below 50 means low confidence
} GlandAnalysisResult;
#pragma pack(pop)

// Loads the model container at `path` (8-bit local path). 0 on success,
// -1 on any failure; a failure keeps a previously loaded model pair.
KALVORET_EXPORT int32_t kv_init(const char* path);

// Grades one picture given as rows of width x 3 bytes (red, green, blue)
// and paints the region (red) and gland (green) outlines into it.
// 0 success; -1 not ready or bad argument (record untouched); -3 failure
// during the analysis (message on standard error).
KALVORET_EXPORT int32_t kv_process_image(uint8_t* pixels, int32_t width, int32_t height,
                                         GlandAnalysisResult* result);

// The execution device; always "cpu".
KALVORET_EXPORT const char* kv_device(void);

// Releases the loaded models. Harmless when nothing is loaded.
KALVORET_EXPORT void kv_destroy(void);

#ifdef __cplusplus
}

static_assert(sizeof(GlandAnalysisResult) == 32, "GlandAnalysisResult must stay 32 bytes");
#endif
