#include "sensors/SensorMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Horner evaluation of c[0] + c[1] x + ... + c[n-1] x^(n-1).
template <std::size_t N>
double poly(const double (&c)[N], double x) {
    double r = 0;
    for (std::size_t i = N; i-- > 0;) r = r * x + c[i];
    return r;
}

float polyf(const float* c, int n, float x) {
    float r = 0;
    for (int i = n; i-- > 0;) r = r * x + c[i];
    return r;
}

constexpr float kPureWater[] = {1.14e-5f, 9.19182e-7f, 1.5333e-8f, 7.3245e-10f, -2.18538e-12f};
constexpr float kNonLinearBase[] = {1.0f, 0.02112f, 7.335e-5f};
constexpr float kSalinityTemperature[] = {1.0f, 0.02115f, 7.231e-5f};
constexpr float kSalinity[] = {35.0f, 0.81935f, 0.0016128f, 1.10285e-5f, 3.12375e-7f};

// Negative results count as 0; a value that cannot be worked out stays NaN.
float nonNegative(float value) { return value < 0.0f ? 0.0f : value; }

}  // namespace

bool IsPhCalibrationAccepted(float slope, float offset) {
    return slope >= kPhSlopeLowest && slope <= kPhSlopeHighest && offset >= -kPhOffsetLimit && offset <= kPhOffsetLimit;
}

PhSlopeOffset UsablePhCalibration(bool haveCurrent, const PhSlopeOffset& current, bool& refused) {
    refused = haveCurrent && !IsPhCalibrationAccepted(current.slope, current.offset);
    if (haveCurrent && !refused) return current;
    PhSlopeOffset fallback;
    fallback.setDefault();
    return fallback;
}

bool CalculatePhFromMv(float voltage, float temperatureK, const PhSlopeOffset& calibration, float& pH) {
    if (!IsPhCalibrationAccepted(calibration.slope, calibration.offset)) return false;
    const float ratio = temperatureK / 298.15f;
    const double result = (static_cast<double>(voltage) - calibration.offset) /
                              (static_cast<double>(ratio) * calibration.slope) +
                          7.0;
    pH = static_cast<float>(result);
    return true;
}

float CalculateReferencePotential(int referenceKind, float potential, float temperature) {
    const float t = temperature;
    const float e = referenceKind == 1 ? 220.5f - 0.9286f * t - 0.001277f * t * t
                                       : 224.2f - 0.6318f * t - 0.001699f * t * t;
    return potential + e;
}

float WaterVaporPressure(float temperature) {
    static const float c[] = {6.13f, 0.416f, 0.018f, 8.87e-5f, 6.45e-6f};
    return polyf(c, 5, temperature);
}

double CalculateO2Concentration(double partialPressure, double temperature, double salinity) {
    static const double a[] = {0.06943, -0.001985, 4.858e-5, -7.876e-7, 5.963e-9};
    static const double b[] = {4.712e-4, -1.679e-5, 4.214e-7, -6.642e-9, 4.572e-11};
    double k = poly(a, temperature);
    if (salinity > 0.00001) k += (0.00295 * salinity * salinity - salinity) * poly(b, temperature);
    return std::max(0.0, partialPressure * k);
}

double CalculateO2Saturation(double partialPressure, double temperature, double airPressure) {
    const double w = WaterVaporPressure(static_cast<float>(temperature));
    if (airPressure - 0.88 * w < 1e-10) return 0.0;
    return partialPressure / (0.2095 * (airPressure - w));
}

bool CompensateBodProbeCurrent(bool blackCap, float current, float temperature, float& compensated) {
    const double d = static_cast<double>(temperature) - 20.0;
    const double divisor = blackCap ? 1.0 + 0.031097 * d + 0.00022954 * d * d
                                    : 1.0 + 0.054214 * d + 0.001188 * d * d + 9.9928e-06 * d * d * d;
    if (divisor < 1e-20) return false;
    compensated = static_cast<float>(std::max(current, 0.0f) / divisor);
    return true;
}

float PureWaterConductivity(float temperature) {
    if (temperature == 20.0f) return 4.1427e-5f;
    if (temperature == 25.0f) return 5.4554e-5f;
    return polyf(kPureWater, 5, temperature);
}

float CompensateNonLinear(float raw, float temperature, float referenceTemperature) {
    // f(T) = P(T - 25) / P(Tref - 25), P the non-linear base polynomial.
    const float ref = polyf(kNonLinearBase, 3, referenceTemperature - 25.0f);
    if (ref <= 0.0f) return 0.0f;
    const float f = polyf(kNonLinearBase, 3, temperature - 25.0f) / ref;
    if (f <= 0.0f) return 0.0f;
    return (raw - PureWaterConductivity(temperature)) / f + PureWaterConductivity(referenceTemperature);
}

float CompensateLinear(float raw, float temperature, float coefficient, float referenceTemperature) {
    const float d = 100.0f + coefficient * (temperature - referenceTemperature);
    if (d <= 0.0f) return 0.0f;
    const double ion = (static_cast<double>(raw) - PureWaterConductivity(temperature)) * 100.0 / d;
    return static_cast<float>(PureWaterConductivity(referenceTemperature) + ion);
}

float SalinityFromConductivity(float raw, float temperature) {
    const float c = polyf(kSalinityTemperature, 3, temperature - 20.0f);
    if (c <= 0.0f) return 0.0f;
    return polyf(kSalinity, 5, raw / c - 47.893f);
}

float CalculateConductivity(ConductivityRecord& r) {
    r.factor = 1.0f;
    const float raw = r.conductance * r.cellConstant * 1000.0f;  // mS/cm
    switch (r.output) {
    case kOutputSalinity: return nonNegative(SalinityFromConductivity(raw, r.temperature));
    case kOutputTds: {
        const float c = CompensateNonLinear(raw, r.temperature, 25.0f);
        if (c == 0.0f) return 0.0f;
        r.factor = raw / c;
        return nonNegative(c * 1000.0f);
    }
    case kOutputConductivity: {
        float c = raw;
        if (r.compensation == kCompensationNonLinear)
            c = CompensateNonLinear(raw, r.temperature, r.referenceTemperature);
        else if (r.compensation == kCompensationLinear)
            c = CompensateLinear(raw, r.temperature, r.coefficient, r.referenceTemperature);
        else
            return nonNegative(c);
        if (c == 0.0f) return 0.0f;
        r.factor = raw / c;
        return nonNegative(c);
    }
    default: return r.conductance;
    }
}
