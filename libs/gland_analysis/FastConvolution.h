#pragma once

// Our own kernel for the networks' 3 x 3 convolutions (stride 1, padding 1,
// one group), which take most of a model run: a direct convolution that
// keeps a block of 8 output channels x 32 pixels of one output row in
// sixteen AVX-512 registers and adds up, for every input channel and tap,
// the weights times the input row, read from a small ring of the three
// input rows around the output row (copied once per row, with the padding
// zeros; no unfolded copy of the input is made). Bias and a fused ReLU are
// applied as the block is stored. Other convolutions stay with OpenCV.
//
// The sums run in another order than OpenCV's, so a score may differ from
// OpenCV's in its last bits (see the kernel test for the bound).

#include <opencv2/core.hpp>

namespace kalvoret {

// The weights of one layer, [Cout][Cin][3][3], and its bias, as the
// network holds them: shared, not copied, so the kernel costs no memory.
struct PackedConvWeights {
    int outChannels = 0;
    int inChannels = 0;
    cv::Mat weights; // continuous floats
    cv::Mat bias;    // outChannels floats
};

PackedConvWeights packConvWeights(const cv::Mat& weights, const cv::Mat& bias);

// True when this CPU runs the kernel (it needs AVX-512F).
bool fastConvolutionAvailable();

// output[Cout][H][W] = relu?(conv3x3(input[Cin][H][W]) + bias); both planes
// contiguous per channel. Runs on OpenCV's worker threads.
void convolve3x3(const float* input, int height, int width, const PackedConvWeights& weights, bool relu,
                 float* output);

// Makes OpenCV's network reader build the 3 x 3 convolutions, the 2 x 2
// stride-2 up-sampling convolutions and the 2 x 2 stride-2 max poolings
// with our kernels (once per process; later calls do nothing). Without
// AVX-512 it leaves OpenCV's own in place.
void registerFastLayers();

} // namespace kalvoret
