/*
 * Readings go into a sliding window, and a straight line fitted through them decides by its slope
 * and scatter whether the signal has settled. init has to run first, as it sets the window length
 * and the x values of the fit. addSample fits from the first reading on, addSampleMeanRelative
 * only once the window was already full, and their return values have opposite meanings. Both rest
 * on fitLine, a Householder least-squares solver that keeps no state of its own.
 */
#include "calculation/DriftDetector.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace korvane::calculation {

void DriftDetector::init(int32_t windowSize, float newSlopeLimit, float newLimit) {
    // A window above 30 is cut to the array size; a zero or negative one is kept and makes both
    // add methods return early.
    capacity = std::min(windowSize, kMaxWindow);
    count = 0;
    slopeLimit = newSlopeLimit;
    limit = newLimit;
    for (int32_t i = 0; i < capacity; ++i) sampleIndex[i] = static_cast<float>(i);
}

void DriftDetector::push(float value) {
    if (count < capacity) {
        values[count++] = value;
        return;
    }
    std::copy(values + 1, values + capacity, values);
    values[capacity - 1] = value;
    count = capacity;
}

bool DriftDetector::fitWindow(float c[2]) {
    if (fitLine(sampleIndex, values, count, c, 1) != 0) return false;
    storeFit(c);
    return true;
}

void DriftDetector::storeFit(const float c[2]) {
    slope = c[1];
    fittedValue = c[0] + c[1] * sampleIndex[count - 1];
    float squares = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float residual = values[i] - (c[0] + c[1] * sampleIndex[i]);
        squares += residual * residual;
    }
    residualRms = std::sqrt(squares / static_cast<float>(capacity));
}

bool DriftDetector::addSample(float value) {
    if (capacity <= 0) return true;  // never initialised: no window to fill
    push(value);
    float c[2] = {0.0f, 0.0f};
    if (!fitWindow(c)) return true;
    if (count < capacity) return true;
    // Relative mode: with limit 2 and a fitted value of 7, slope and scatter may each reach 0.14.
    // Near 0 that tolerance would vanish, so such a fit counts as stable at once.
    if (slopeLimit < 0.0f) {
        const double fitted = fittedValue;
        if (fitted > -1e-6 && fitted < 1e-6) return false;
        const float tolerance = std::fabs(limit / 100.0f * fittedValue);
        return !(slope >= -tolerance && slope <= tolerance && residualRms <= tolerance);
    }
    // Negating the in-range test makes a NaN slope or scatter count as not stable.
    return !(slope >= -slopeLimit && slope <= slopeLimit && residualRms <= limit);
}

bool DriftDetector::addSampleMeanRelative(float value) {
    if (capacity <= 0) return false;  // never initialised: no window to fill
    if (count < capacity) {
        push(value);
        return false;
    }
    push(value);
    float c[2] = {0.0f, 0.0f};
    if (fitLine(sampleIndex, values, capacity, c, 1) != 0) return false;
    slope = c[1];
    if (!(slopeLimit > 1e30f)) return false;
    storeFit(c);
    float sum = 0.0f;
    for (int32_t i = 0; i < capacity; ++i) sum += values[i];
    // A sum near zero or negative gives no usable percentage and counts as stable.
    if (static_cast<double>(sum) < 1e-6) return true;
    const float tolerance = (sum / static_cast<float>(capacity)) / 100.0f * limit;
    return slope >= -tolerance && slope <= tolerance && residualRms <= tolerance;
}

int32_t DriftDetector::fitLine(const float* x, const float* y, int32_t n, float* coefficients, int32_t degree) {
    // Too few points lower the degree: with n = 1 and degree 1 the slope becomes 0 and a constant
    // is fitted.
    if (degree >= n) {
        for (int32_t k = std::max(n, 0); k <= degree; ++k) coefficients[k] = 0.0f;
        degree = n - 1;
    }
    if (n <= 0) return 0;
    const int32_t columns = degree + 1;
    std::vector<float> a, b;
    try {
        a.assign(static_cast<size_t>(n) * columns, 0.0f);
        b.assign(y, y + n);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    auto at = [&](int32_t row, int32_t column) -> float& { return a[static_cast<size_t>(row) * columns + column]; };
    for (int32_t i = 0; i < n; ++i) {
        float power = 1.0f;
        for (int32_t j = 0; j < columns; ++j) {
            at(i, j) = power;
            power *= x[i];
        }
    }
    // Householder reflections, column by column; b is transformed with the later columns.
    for (int32_t j = 0; j < columns; ++j) {
        float sigma = 0.0f;
        for (int32_t i = j; i < n; ++i) sigma += at(i, j) * at(i, j);
        // A sum too small to change 4.0f (about 2.4e-7) counts as a zero column; its zero diagonal
        // is reported as singular during back substitution.
        if (sigma + 4.0f == 4.0f) {
            at(j, j) = 0.0f;
            continue;
        }
        const float s = std::sqrt(sigma);
        // d takes the sign opposite to the diagonal, so subtracting it adds magnitudes and cancels
        // no digits.
        const float d = at(j, j) >= 0.0f ? -s : s;
        at(j, j) -= d;
        const float h = at(j, j) * -d;
        auto reflect = [&](auto column) {
            float t = 0.0f;
            for (int32_t i = j; i < n; ++i) t += at(i, j) * column(i);
            t /= h;
            for (int32_t i = j; i < n; ++i) column(i) -= at(i, j) * t;
        };
        for (int32_t k = j + 1; k < columns; ++k) reflect([&](int32_t i) -> float& { return at(i, k); });
        reflect([&](int32_t i) -> float& { return b[i]; });
        // The column holds the reflection vector until here, so the diagonal gets its final value
        // only after the last reflect.
        at(j, j) = d;
    }
    int status = 0;
    for (int32_t j = columns - 1; j >= 0; --j) {
        float u = b[j];
        for (int32_t k = j + 1; k < columns; ++k) u -= at(j, k) * coefficients[k];
        if (std::fabs(at(j, j)) > 0.0f) {
            u /= at(j, j);
        } else {
            status = std::max(status, u != 0.0f ? 2 : 1);
            u = 0.0f;
        }
        coefficients[j] = u;
    }
    return status != 0 ? -2 : 0;
}

}  // namespace korvane::calculation
