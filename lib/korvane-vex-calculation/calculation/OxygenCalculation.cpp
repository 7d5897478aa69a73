/*
 * Turns temperature, air pressure and salinity into oxygen figures through fourth-degree
 * polynomials in °C. The vapour pressure feeds the partial pressure, which in turn is the divisor
 * of the saturation ratio; the functions share nothing but constants.
 */
#include "calculation/OxygenCalculation.h"

#include "calculation/Polynomials.h"

namespace korvane::calculation {

namespace {

constexpr float kVapourPressure[] = {6.13f, 0.416f, 0.018f, 8.87e-5f, 6.45e-6f};
constexpr float kSolubility[] = {0.06943f, -0.001985f, 4.858e-5f, -7.876e-7f, 5.963e-9f};
constexpr float kSalinityCorrection[] = {4.712e-4f, -1.679e-5f, 4.214e-7f, -6.642e-9f, 4.572e-11f};
constexpr float kOxygenFraction = 0.2095f;

bool within(double v, double low, double high) { return v >= low && v <= high; }

}  // namespace

float calcWaterVapourPressure(float t) { return polyEvaluate(kVapourPressure, 4, t); }

bool calcOxygenPartialPressure(float& out, float airPressure, float t) {
    const float pw = calcWaterVapourPressure(t);
    if (airPressure - 0.88f * pw < 1e-10f) return false;
    // At 0 °C and 1013.25 mbar: (1013.25 - 6.13) × 0.2095 = 210.99 mbar.
    out = (airPressure - pw) * kOxygenFraction;
    return true;
}

float calcOxygenConcentration(float partialPressure, float t, float salinity) {
    float beta = polyEvaluate(kSolubility, 4, t);
    // Salinity up to 1e-5, negative values included, leaves the fresh-water solubility as it is.
    if (salinity > 1e-5f) beta += (0.00295f * salinity * salinity - salinity) * polyEvaluate(kSalinityCorrection, 4, t);
    const float result = beta * partialPressure;
    return result < 0.0f ? 0.0f : result;
}

float calcOxygenSaturationRatio(float value, float t, float airPressure) {
    float saturated = 0.0f;
    if (!calcOxygenPartialPressure(saturated, airPressure, t)) return 0.0f;
    return value / saturated;
}

int32_t rateLyrSlopeAdjust(float slope) {
    const double s = slope;
    // The bounds are doubles: a float 0.94 widens to slightly less than 0.94 and rates 2, not 3.
    if (within(s, 0.94, 1.06)) return 3;
    if (within(s, 0.92, 1.08)) return 2;
    if (within(s, 0.9, 1.1)) return 1;
    return 0;
}

}  // namespace korvane::calculation
