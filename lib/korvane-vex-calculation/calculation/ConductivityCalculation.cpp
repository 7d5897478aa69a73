/*
 * Converts a measured conductance into conductivity compensated to a reference temperature, or
 * into salinity, and picks the unit and decimals for display. CondCompensationInput::compute
 * scales the reading by the cell constant, then its mode and compensation kind choose the formula,
 * and the ratio of raw to compensated value is left in the input. The formulas treat water's own
 * conductivity apart from that of the dissolved ions. Apart from that input the functions keep no
 * changing state; the range tables are built once and only read.
 */
#include "calculation/ConductivityCalculation.h"

#include "calculation/Polynomials.h"

#include <cmath>
#include <limits>
#include <vector>

namespace korvane::calculation {

namespace {

// Constant term first, and the degree passed along is one less than the count. At 25 the terms add
// up to 5.4554e-5, the value calcPureWaterConductivity returns there.
constexpr float kPureWater[] = {1.14e-5f, 9.19182e-7f, 1.5333e-8f, 7.3245e-10f, -2.18538e-12f};
constexpr float kNonLinearBase[] = {1.0f, 0.02112f, 7.335e-5f};
constexpr float kSalinityTemperature[] = {1.0f, 0.02115f, 7.231e-5f};
constexpr float kSalinity[] = {35.0f, 0.81935f, 0.0016128f, 1.10285e-5f, 3.12375e-7f};
constexpr float kSalinityReference = 47.893f;
constexpr double kLargest = std::numeric_limits<double>::max();

// The non-linear base re-centred on the reference temperature and normalised there; built per
// call, so no state is shared between threads.
struct NonLinearCoefficients {
    float c[3] = {kNonLinearBase[0], kNonLinearBase[1], kNonLinearBase[2]};
    explicit NonLinearCoefficients(float referenceTemperature) {
        // The base is centred on 25, so a reference of 25 shifts by 0 and changes nothing.
        // Normalising makes the factor 1 at the reference, where a reading must come out
        // uncompensated.
        polyShift(c, 2, referenceTemperature - 25.0f);
        polyNormalise(c, 2);
    }
};

// The rows must join without gaps and ascend: a value between two rows would get the empty range.
// A value of 2000 moves to the third row and reads 2.00 mS/cm.
const std::vector<UnitRange>& conductivityTable() {
    static const std::vector<UnitRange> table{{0, 200, 1, 1, "µS/cm"},
                                              {200, 2000, 1, 0, "µS/cm"},
                                              {2000, 20000, 1000, 2, "mS/cm"},
                                              {20000, 200000, 1000, 1, "mS/cm"},
                                              {200000, kLargest, 1000, 0, "mS/cm"}};
    return table;
}

const std::vector<UnitRange>& resistivityTable() {
    static const std::vector<UnitRange> table{{0, 20, 1, 2, "Ω·cm"},           {20, 200, 1, 1, "Ω·cm"},
                                              {200, 2000, 1, 0, "Ω·cm"},       {2000, 20000, 1000, 2, "kΩ·cm"},
                                              {20000, 200000, 1000, 1, "kΩ·cm"}, {200000, 2000000, 1000, 0, "kΩ·cm"},
                                              {2000000, kLargest, 1000000, 2, "MΩ·cm"}};
    return table;
}

const std::vector<UnitRange>& concentrationTable() {
    static const std::vector<UnitRange> table{{0, 2000, 1, 0, "mg/l"},
                                              {2000, 20000, 1000, 2, "g/l"},
                                              {20000, 200000, 1000, 1, "g/l"},
                                              {200000, kLargest, 1000, 0, "g/l"}};
    return table;
}

// The upper limit is exclusive, so 200 µS/cm falls in the second row. Negative values, NaN and the
// largest double match no row and give a range of zeros with an empty unit, which callers must
// expect before dividing.
UnitRange selectRange(const std::vector<UnitRange>& table, double v) {
    for (const UnitRange& range : table)
        if (range.min <= v && v < range.max) return range;
    return UnitRange{0, 0, 0, 0, {}};
}

// A compensated value of 0 stands as 0; otherwise the ratio is kept. Negative results count as 0.
float finishCompensated(CondCompensationInput& input, float raw, float compensated) {
    // Tested before the division; the ratio then keeps the 1 that compute set.
    if (compensated == 0.0f) return 0.0f;
    input.compensationRatio = raw / compensated;
    return compensated < 0.0f ? 0.0f : compensated;
}

}  // namespace

float calcPureWaterConductivity(float t) {
    if (t == 20.0f) return 4.1427e-5f;
    if (t == 25.0f) return 5.4554e-5f;
    return polyEvaluate(kPureWater, 4, t);
}

// Water's own share is taken off first because only the ions follow this curve. With a factor of 0
// or less the ion share counts as 0, so compensateNonLinear still returns pure water's value at
// the reference.
float calcNonLinearCompensation(float raw, float t, float tref) {
    const NonLinearCoefficients coefficients(tref);
    const float f = polyEvaluate(coefficients.c, 2, t - tref);
    if (f <= 0.0f) return 0.0f;
    return (raw - calcPureWaterConductivity(t)) / f;
}

float compensateNonLinear(float raw, float t, float tref) {
    return calcNonLinearCompensation(raw, t, tref) + calcPureWaterConductivity(tref);
}

// The coefficient is in percent per degree: without the pure water correction, raw 1.2 at 35 with
// alpha 2 and reference 25 gives d = 120 and a result of 1.0. With it, only the ion share is
// scaled, and water's share is replaced by its value at the reference.
float compensateLinear(int32_t pureWaterCorrection, float raw, float t, float alpha, float tref) {
    const float d = 100.0f + alpha * (t - tref);
    if (d <= 0.0f) return 0.0f;
    if (pureWaterCorrection == 0) return static_cast<float>(static_cast<double>(raw) * 100.0 / d);
    const double ion = static_cast<double>(raw - calcPureWaterConductivity(t)) * 100.0 / d;
    return static_cast<float>(calcPureWaterConductivity(tref) + ion);
}

// The reading is brought to 20 degrees before the reference is subtracted: 47.893 at 20 leaves 0
// and so gives 35.
float calcSalinity(float raw, float t) {
    const float c = polyEvaluate(kSalinityTemperature, 2, t - 20.0f);
    if (c <= 0.0f) return 0.0f;
    return polyEvaluate(kSalinity, 4, raw / c - kSalinityReference);
}

float CondCompensationInput::compute() {
    // Reset on each call, so modes that do not compensate report 1 and not the ratio of an earlier
    // reading.
    compensationRatio = 1.0f;
    const float raw = conductance * cellConstant * 1000.0f;
    switch (calculationMode) {
    case kModeSalinity: {
        const float s = calcSalinity(raw, temperature);
        return s < 0.0f ? 0.0f : s;
    }
    // Uses 25 whatever referenceTemperature says. The ratio is taken before the factor 1000, while
    // both values are still in the same unit.
    case kModeNonLinear25MicroSiemens: {
        const float c = compensateNonLinear(raw, temperature, 25.0f);
        if (c != 0.0f) compensationRatio = raw / c;
        return c * 1000.0f;
    }
    case kModeConductivity:
        if (compensationKind == kCompensationNonLinear)
            return finishCompensated(*this, raw, compensateNonLinear(raw, temperature, referenceTemperature));
        if (compensationKind == kCompensationLinear)
            return finishCompensated(*this, raw,
                                     compensateLinear(1, raw, temperature, linearCoefficient, referenceTemperature));
        return raw < 0.0f ? 0.0f : raw;
    // An unknown mode returns the conductance as it came, without cell constant or scaling.
    default:
        return conductance;
    }
}

// Works on a copy, so the caller's compensationRatio is not updated; call compute directly to get
// it.
double calcCompensatedConductivity(CondCompensationInput input) { return static_cast<double>(input.compute()); }

// The coefficient is in percent per degree: a standard of 1000 at 25 gives 900.25 at 20. It is
// widened from float, so it differs from a double 1.995 in the last digits.
double standardConductivityAtTemperature(double standardAt25, double temperature) {
    constexpr double coefficient = static_cast<double>(1.995f);
    return standardAt25 * (1.0 - (25.0 - temperature) * coefficient / 100.0);
}

UnitRange selectConductivityRange(double v) { return selectRange(conductivityTable(), v); }
UnitRange selectResistivityRange(double v) { return selectRange(resistivityTable(), v); }
UnitRange selectConcentrationRange(double v) { return selectRange(concentrationTable(), v); }

// Halves round away from zero. Two decimals turn 1.236 into 123.6, then 124, then 1.24.
double roundToDecimalPlaces(int32_t decimals, double value) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

bool checkCellConstantRangeHigh(float k) {
    const double d = k;
    return d >= 0.45 && d <= 0.5;
}

// Both ends count for float input: 0.09f widens to slightly more than 0.09 and 0.11f to slightly
// less than 0.11. NaN fails both comparisons.
bool checkCellConstantRangeLow(float k) {
    const double d = k;
    return d >= 0.09 && d <= 0.11;
}

}  // namespace korvane::calculation
