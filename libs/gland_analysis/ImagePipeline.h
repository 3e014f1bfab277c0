#pragma once

// From the caller's pixels to the two masks (0 / 255, the picture's own
// size): the region path (contrast-normalised grey letterboxed to 640 x 640)
// and the gland path (colour, contrast and detail chain scaled to 256 x 256).

#include <opencv2/core.hpp>

namespace kalvoret {

class ModelPair;

// Caller's bytes (red, green, blue) as blue-green-red, and its luma.
cv::Mat colourFromPixels(const unsigned char* pixels, int width, int height);
cv::Mat greyFromColour(const cv::Mat& colour);

// --- region path ---

struct LetterboxGeometry {
    float scale = 1.0f; // canvas pixels per picture pixel
    int newWidth = 0;
    int newHeight = 0;
    int top = 0;
    int left = 0;
};

LetterboxGeometry letterboxGeometry(int width, int height);

// Fixed mean 69.9 and spread 40.2 (8-bit).
cv::Mat normalizeImageContrast(const cv::Mat& grey);

// The [1, 1, 640, 640] float input: the picture resized into a black canvas.
cv::Mat letterboxRegionInput(const cv::Mat& normalised, const LetterboxGeometry& geometry);

// Maps the 640 x 640 scores back onto width x height (undoing the letterbox,
// bilinear, extrapolating at the edges) and thresholds them at 0.5.
cv::Mat mapRegionScores(const cv::Mat& scores, int width, int height, const LetterboxGeometry& geometry);

cv::Mat runRegionModel(const cv::Mat& normalised, ModelPair& models);

// --- gland path ---

cv::Mat normalizeGlandImage(const cv::Mat& colour);
// The mean and standard deviation of each channel of an 8-bit three-channel
// picture, bit for bit as cv::mean and cv::meanStdDev give them, from one
// count of its values.
void channelMeanStdDev(const cv::Mat& colour, double mean[3], double stddev[3]);
cv::Mat balanceBrightness(const cv::Mat& colour, double meanBrightness);
cv::Mat stretchPercentiles(const cv::Mat& colour);
double laplacianVariance(const cv::Mat& colour);
cv::Mat adjustSharpness(const cv::Mat& colour);
cv::Mat adjustSharpness(const cv::Mat& colour, double variance);
cv::Mat capBrightness(const cv::Mat& colour);

// `passes`, if given, receives the number of detail passes run.
cv::Mat prepareGlandInput(const cv::Mat& glandImage, int* passes = nullptr);

// Side of the box average applied before the 256 x 256 downscale (1 = none).
int glandBoxSize(int width, int height);

// The [1, 3, 256, 256] float input (planes red, green, blue).
cv::Mat glandModelInput(const cv::Mat& glandInput);

// 255 where the gland score beats the background score (a tie is
// background), resized to width x height with nearest neighbours. `small`,
// if given, receives the mask at the model's size, before the resize.
cv::Mat glandMaskFromScores(const cv::Mat& scores, int width, int height, cv::Mat* small = nullptr);

cv::Mat runGlandModel(const cv::Mat& glandInput, int width, int height, ModelPair& models);

} // namespace kalvoret
