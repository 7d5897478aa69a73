#pragma once

#include <cstdint>

// pH electrode arithmetic: mV = offset + slope × (T / 298.15) × (pH − 7), T in kelvin, slope in
// mV/pH at 25 °C, offset in mV. Buffer tables hold °C.
namespace korvane::calculation {

constexpr float kPhReferenceTemperatureK = 298.15f;
constexpr float kCelsiusOffset = 273.15f;
constexpr float kNernstSlope = -59.16f;

struct PhCalPoint {
    float potential;     // mV
    float temperatureK;
    float ph;
};

struct PhReading {
    float potential;  // mV
    float temperatureK;
};

struct SlopeOffset {
    float slope;   // mV/pH
    float offset;  // mV
};

struct BufferTablePoint {
    float temperatureC;
    float ph;
};

struct BufferDefinition {
    const BufferTablePoint* points;  // any order
    float nominalValue;
    int32_t pointCount;              // at least 1
};

struct BufferSetView {
    const BufferDefinition* buffers;
    int32_t bufferCount;
};

// The buffer's pH at the temperature; -1 outside its table.
float interpolateBufferValue(const BufferDefinition& buffer, float temperatureK);
// 1-based position of the buffer within ±40 mV of the Nernst expectation (the last such wins), 0 for none.
int32_t recognizeBuffer(const BufferSetView& set, const PhReading& reading, float& nominalValue);
// False, ph untouched, outside slope -62..-50 or offset -45..45.
bool calcPhFromPotential(const PhReading& reading, const SlopeOffset& calibration, float& ph);
bool calcTwoPointSlopeOffset(const PhCalPoint points[2], SlopeOffset& out);
// Least squares through 2 to 7 points; false, out untouched, otherwise or when the fit fails.
bool calcRegressionSlopeOffset(uint32_t count, const PhCalPoint* points, SlopeOffset& out);
void getDefaultSlopeOffset(SlopeOffset& out);
// The number of quality bands, from the widest, holding both slope and offset: 0 to 4.
int32_t ratePhCalibrationBands(const SlopeOffset& calibration);
float rateOffsetPercent(float offset, float center);
float rateSlopePercent(float slope, float center);
// The smaller percentage (a NaN side yields the other), rounded halves away from zero.
int32_t ratePhCalibrationQuality(float offset, float offsetCenter, float slope, float slopeCenter);

}  // namespace korvane::calculation
