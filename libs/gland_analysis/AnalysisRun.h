#pragma once

// One analysis of a picture: both masks, the measures, the record and the
// painted outlines, in that order.

#include "Kalvoret.h"

namespace kalvoret {

class ModelPair;

// Wall-clock milliseconds of each stage of one run, for the benchmark.
struct StageTimings {
    double colour = 0;       // colour and grey from the buffer
    double regionPrepare = 0; // contrast normalisation and letterbox
    double regionModel = 0;
    double regionMap = 0;    // scores back to the picture's size
    double regionClean = 0;
    double glandPrepare = 0; // colour chain, detail pass, box average, resize and planes
    double glandWait = 0;    // for that preparation, when it runs beside the region model
    double glandModel = 0;   // the model run
    double glandMap = 0;
    double measures = 0;     // shape, coverage, bounds and scores
    double paint = 0;        // outlines and painting
};

// Whether analyseImage, with the current thread setting, makes the gland
// model's input and runs that model on a thread of its own while the region
// model runs: where the CPU has a core beyond OpenCV's thread count and the
// networks run on the library's own kernels. The answers are the same
// either way.
bool glandPathRunsBeside();

// `result` is expected zeroed. The scores are written before the outlines
// are painted, so a failure while painting leaves them in place. Throws on
// any OpenCV or model failure.
void analyseImage(unsigned char* pixels, int width, int height, GlandAnalysisResult& result, ModelPair& models,
                  StageTimings* timings = nullptr);

} // namespace kalvoret
