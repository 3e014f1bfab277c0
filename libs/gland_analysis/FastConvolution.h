#pragma once

// Our own kernels for the layers that take most of a model run: the 3 x 3
// convolutions (stride 1, padding 1, one group), the 2 x 2 stride-2
// up-sampling convolutions and the 2 x 2 stride-2 max poolings. Other layers
// stay with OpenCV.
//
// The 3 x 3 convolution is direct: a block of output channels x pixels of
// one output row is held in vector registers and gets, for every input
// channel and tap, the weights times the input row, read from a small ring
// of the three input rows around the output row (copied once per row, with
// the padding zeros; no unfolded copy of the input is made). Bias and a
// fused ReLU are applied as the block is stored.
//
// There is one set of kernels per vector width, chosen once per process from
// what the CPU runs: AVX-512F, else AVX2 with FMA, else OpenCV's own layers.
// Every set adds up each output in the same order (input channel, tap row,
// tap column, one fused multiply-add each, then the bias), so all sets give
// the same answers bit for bit; OpenCV's own layers add up in another order
// and may differ in the last bits (see the kernel test for the bound).
//
// KALVORET_KERNELS=avx512|avx2|opencv, read when the layers are first
// registered (the first kv_init), forces a set; one the CPU cannot run gives
// the best it can, with a line on standard error.

#include <opencv2/core.hpp>

#include <string>

namespace kalvoret {

// Ordered from the slowest to the fastest; a CPU that runs one runs all
// below it.
enum class KernelSet { OpenCv, Avx2, Avx512 };

// Every set, the fastest first.
inline constexpr KernelSet kAllKernelSets[] = {KernelSet::Avx512, KernelSet::Avx2, KernelSet::OpenCv};

// "avx512", "avx2", "opencv": the names KALVORET_KERNELS takes.
const char* kernelSetName(KernelSet set);

// The fastest set this CPU runs.
KernelSet bestKernelSet();
bool kernelSetRuns(KernelSet set);

struct KernelChoice {
    KernelSet set = KernelSet::OpenCv;
    std::string note; // why the set is not the one asked for; empty if it is
};

// The set for a KALVORET_KERNELS value (null or empty: none asked for) on a
// CPU whose fastest set is `best`: the one named if the CPU runs it, else
// `best`.
KernelChoice chooseKernelSet(const char* requested, KernelSet best);

// The set the network layers run on: chosen from KALVORET_KERNELS and the
// CPU once per process, the note (if any) printed once on standard error.
KernelSet activeKernelSet();

// What our network layers have in common: the set their kernels are.
class FastLayer {
public:
    virtual ~FastLayer() = default;
    virtual KernelSet kernels() const = 0;
};

// The weights of one layer, [Cout][Cin][3][3], and its bias, as the
// network holds them: shared, not copied, so the kernel costs no memory.
struct PackedConvWeights {
    int outChannels = 0;
    int inChannels = 0;
    cv::Mat weights; // continuous floats
    cv::Mat bias;    // outChannels floats
};

PackedConvWeights packConvWeights(const cv::Mat& weights, const cv::Mat& bias);

// The kernels themselves, on the given set (one this CPU runs, not OpenCv).
// All run on OpenCV's worker threads; planes are contiguous per channel.

// output[Cout][H][W] = relu?(conv3x3(input[Cin][H][W]) + bias).
void convolve3x3(KernelSet set, const float* input, int height, int width, const PackedConvWeights& weights,
                 bool relu, float* output);

// output[Cout][2H][2W]: the 2 x 2, stride 2 transposed convolution of
// input[Cin][H][W] with weights [Cin][Cout][2][2] (continuous) and bias.
void upConvolve2x2(KernelSet set, const float* input, int height, int width, const cv::Mat& weights,
                   const cv::Mat& bias, float* output);

// output[planes][H / 2][W / 2]: the largest of each 2 x 2 window of
// input[planes][H][W] (an odd last row or column left out).
void maxPool2x2(KernelSet set, const float* input, int planes, int height, int width, float* output);

// Makes OpenCV's network reader build the 3 x 3 convolutions, the 2 x 2
// stride-2 up-sampling convolutions and the 2 x 2 stride-2 max poolings
// with our kernels of the active set (once per process; later calls do
// nothing). With OpenCv active it leaves OpenCV's own in place.
void registerFastLayers();

} // namespace kalvoret
