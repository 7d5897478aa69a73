/*
 * Converts between electrode potential and pH, derives slope and offset from calibration points,
 * and rates the result. Calibration works on a temperature-normalised pH deviation, which turns
 * the electrode equation into a straight line: its gradient is the slope and its value at pH 7 the
 * offset. Buffer recognition interpolates the buffer tables first and compares potentials
 * afterwards. The functions hold no state, and results go out through reference parameters or
 * return values.
 */
#include "calculation/PhCalculation.h"

#include "calculation/DriftDetector.h"

#include <algorithm>
#include <cmath>

namespace korvane::calculation {

namespace {

constexpr double kRecognitionWindow = 40.0;
constexpr uint32_t kMinRegressionPoints = 2;
constexpr uint32_t kMaxRegressionPoints = 7;

struct Band {
    float offsetLow, offsetHigh, slopeLow, slopeHigh;
};
constexpr Band kBands[] = {{-30.0f, 30.0f, -62.0f, -50.0f},
                           {-25.0f, 25.0f, -61.0f, -56.0f},
                           {-20.0f, 20.0f, -60.5f, -57.0f},
                           {-15.0f, 15.0f, -60.5f, -58.0f}};

// Normalised pH deviation: (T / 298.15) × (pH − 7).
double deviation(const PhCalPoint& p) {
    return static_cast<double>(p.temperatureK / kPhReferenceTemperatureK) * (static_cast<double>(p.ph) - 7.0);
}

}  // namespace

float interpolateBufferValue(const BufferDefinition& buffer, float temperatureK) {
    if (buffer.pointCount < 1) return -1.0f;
    const float t = temperatureK - kCelsiusOffset;
    const BufferTablePoint* coldest = &buffer.points[0];
    const BufferTablePoint* warmest = &buffer.points[0];
    // The table may be in any order, so the extremes are searched for; they bound the valid range
    // and start the search for the two neighbours.
    for (int32_t i = buffer.pointCount - 1; i >= 1; --i) {
        const BufferTablePoint& p = buffer.points[i];
        if (p.temperatureC < coldest->temperatureC) coldest = &p;
        if (p.temperatureC > warmest->temperatureC) warmest = &p;
    }
    if (coldest->temperatureC > t || warmest->temperatureC < t) return -1.0f;
    const BufferTablePoint* lower = coldest;
    const BufferTablePoint* upper = warmest;
    for (int32_t i = buffer.pointCount - 1; i >= 0; --i) {
        const BufferTablePoint& p = buffer.points[i];
        // lower climbs towards t from below while upper descends towards it from above, until they
        // are the closest points on either side.
        if (p.temperatureC > lower->temperatureC && p.temperatureC <= t) lower = &p;
        if (p.temperatureC < upper->temperatureC && p.temperatureC >= t) upper = &p;
    }
    // Both meet on one point when t is exactly its temperature; interpolating there would divide
    // zero by zero.
    if (lower == upper) return lower->ph;
    return lower->ph + (t - lower->temperatureC) * (upper->ph - lower->ph) / (upper->temperatureC - lower->temperatureC);
}

int32_t recognizeBuffer(const BufferSetView& set, const PhReading& reading, float& nominalValue) {
    for (int32_t i = set.bufferCount - 1; i >= 0; --i) {
        const float v = interpolateBufferValue(set.buffers[i], reading.temperatureK);
        // A buffer of pH 4.01 is expected at (4.01 - 7) × -59.16 = 176.9 mV, so potentials from
        // 136.9 to 216.9 mV match it. The slope is used here without a temperature factor.
        const double d = (static_cast<double>(v) - 7.0) * kNernstSlope - reading.potential;
        if (d >= -kRecognitionWindow && d <= kRecognitionWindow) {
            nominalValue = set.buffers[i].nominalValue;
            return i + 1;
        }
    }
    return 0;
}

bool calcPhFromPotential(const PhReading& reading, const SlopeOffset& c, float& ph) {
    // The negated test also turns away a NaN slope or offset.
    if (!(c.slope >= -62.0f && c.slope <= -50.0f && c.offset >= -45.0f && c.offset <= 45.0f)) return false;
    const float ratio = reading.temperatureK / kPhReferenceTemperatureK;
    // With slope -59.16, offset 0 and 298.15 K, 177.48 mV gives 177.48 / -59.16 + 7 = pH 4.
    ph = static_cast<float>((static_cast<double>(reading.potential) - c.offset) / (static_cast<double>(ratio) * c.slope) +
                            7.0);
    return true;
}

bool calcTwoPointSlopeOffset(const PhCalPoint points[2], SlopeOffset& out) {
    const double u0 = deviation(points[0]);
    const double u1 = deviation(points[1]);
    const double p0 = points[0].potential;
    const double p1 = points[1].potential;
    // At 298.15 K, 5 mV at pH 7 and 182.48 mV at pH 4 give deviations 0 and -3, hence slope
    // -177.48 / 3 = -59.16 and offset 5.
    out.slope = static_cast<float>((p0 - p1) / (u0 - u1));
    out.offset = static_cast<float>((p0 * u1 - u0 * p1) / (u1 - u0));
    return true;
}

bool calcRegressionSlopeOffset(uint32_t count, const PhCalPoint* points, SlopeOffset& out) {
    // The upper bound also protects the fixed arrays below from being overrun.
    if (count < kMinRegressionPoints || count > kMaxRegressionPoints) return false;
    float x[kMaxRegressionPoints];
    float y[kMaxRegressionPoints];
    for (uint32_t i = 0; i < count; ++i) {
        x[i] = static_cast<float>(deviation(points[i]));
        y[i] = points[i].potential;
    }
    float c[2];
    // Points that all share one deviation make the system singular, so the fit fails and out keeps
    // its old values.
    if (DriftDetector::fitLine(x, y, static_cast<int32_t>(count), c, 1) != 0) return false;
    out.slope = c[1];
    out.offset = c[0];
    return true;
}

void getDefaultSlopeOffset(SlopeOffset& out) {
    out.slope = kNernstSlope;
    out.offset = 0.0f;
}

int32_t ratePhCalibrationBands(const SlopeOffset& c) {
    int32_t bands = 0;
    // Each band lies inside the one before, so counting can stop at the first miss. Offset 10 with
    // slope -57.5 passes three bands and fails the fourth at -58.
    for (const Band& b : kBands) {
        if (!(c.offset >= b.offsetLow && c.offset <= b.offsetHigh && c.slope >= b.slopeLow && c.slope <= b.slopeHigh))
            break;
        ++bands;
    }
    return bands;
}

float rateOffsetPercent(float offset, float center) {
    if (!(offset >= -30.0f)) return 0.0f;
    // Rises linearly from 0 at -30 to 100 at the centre, then falls to 0 at +30; with centre 0 an
    // offset of 15 gives 50.
    if (offset <= center) return (offset + 30.0f) / (center + 30.0f) * 100.0f;
    if (offset <= 30.0f) return 100.0f - (offset - center) / (30.0f - center) * 100.0f;
    return 0.0f;
}

float rateSlopePercent(float slope, float center) {
    if (!(slope <= -50.0f)) return 0.0f;
    if (slope >= center) {
        // The shortfall is squared: with centre -59 a slope of -54.5 reaches half the way and
        // gives 25, not 50.
        const float r = (-slope - 50.0f) / (-center - 50.0f);
        return r * r * 100.0f;
    }
    if (slope >= -60.0f) return 100.0f;
    // Steeper than -60 costs 50 points per mV/pH: -61 gives 50 and -62 gives 0.
    if (slope >= -62.0f) return 100.0f - 50.0f * (-slope - 60.0f);
    return 0.0f;
}

int32_t ratePhCalibrationQuality(float offset, float offsetCenter, float slope, float slopeCenter) {
    const double o = rateOffsetPercent(offset, offsetCenter);
    const double s = rateSlopePercent(slope, slopeCenter);
    double q;
    // A NaN can come from the centre, such as 0 / 0 when offset and centre are both -30. It is
    // sorted out beforehand because the result of std::min with a NaN depends on the argument
    // order.
    if (std::isnan(o)) q = s;
    else if (std::isnan(s)) q = o;
    else q = std::min(o, s);
    return static_cast<int32_t>(std::round(q));
}

}  // namespace korvane::calculation
