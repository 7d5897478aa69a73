/*
 * Evaluates, shifts and normalises polynomials in place on the caller's coefficient array, without
 * allocating.
 */
#include "calculation/Polynomials.h"

namespace korvane::calculation {

float polyEvaluate(const float* c, int32_t degree, float x) {
    float result = c[degree];
    for (int32_t i = degree - 1; i >= 0; --i) result = result * x + c[i];
    return result;
}

int32_t polyShift(float* c, int32_t degree, float x) {
    // Repeated synthetic division, one coefficient settled per pass: 1, 2, 3 shifted by 1 becomes
    // 6, 5, 3 and then 6, 8, 3.
    for (int32_t i = 1; i <= degree; ++i)
        for (int32_t j = degree; j >= i; --j) c[j - 1] += x * c[j];
    return 0;
}

float polyNormalise(float* c, int32_t degree) {
    const float r = c[0];
    if (r == 0.0f) return 0.0f;
    c[0] = 1.0f;
    for (int32_t i = 1; i <= degree; ++i) c[i] /= r;
    return r;
}

}  // namespace korvane::calculation
