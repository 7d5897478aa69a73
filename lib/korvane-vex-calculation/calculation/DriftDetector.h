#pragma once

#include <cstdint>

namespace korvane::calculation {

// Sliding window of up to 30 readings with a straight-line stability test: the stream has
// settled when the fitted slope per reading and the scatter around the line are within limits.
// A plain record, embedded by value and zero-filled by its owner.
struct DriftDetector {
    static constexpr int kMaxWindow = 30;

    int32_t capacity;
    int32_t count;
    float fittedValue;
    float slopeLimit;  // negative: limits relative to the fitted value
    float limit;       // residual RMS limit, or a percentage in the relative modes
    float slope;
    float residualRms;
    float values[kMaxWindow];
    float sampleIndex[kMaxWindow];

    void init(int32_t windowSize, float slopeLimit, float limit);
    // True while the window is NOT stable.
    bool addSample(float value);
    // The turbidity variant, limits relative to the window mean: true when the window IS stable.
    bool addSampleMeanRelative(float value);

    // Least-squares polynomial through n points, coefficients lowest order first.
    // 0 on success, -1 without working memory, -2 for a singular system.
    static int32_t fitLine(const float* x, const float* y, int32_t n, float* coefficients, int32_t degree);

private:
    void push(float value);
    // Fits the held samples; stores the slope, fitted value and residual RMS. False when the fit failed.
    bool fitWindow(float coefficients[2]);
    // Stores the slope, fitted value and residual RMS of a fit of the held samples.
    void storeFit(const float coefficients[2]);
};

}  // namespace korvane::calculation
