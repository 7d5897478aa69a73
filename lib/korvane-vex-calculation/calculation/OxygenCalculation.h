#pragma once

#include <cstdint>

// Oxygen arithmetic: water vapour pressure, the oxygen partial pressure of air-saturated water,
// solubility with salinity, and the rating of an optical oxygen sensor's slope. Pressures in mbar.
namespace korvane::calculation {

constexpr float kStandardAirPressure = 1013.25f;

float calcWaterVapourPressure(float temperature);
// False, out untouched, when the air pressure is not above 0.88 times the vapour pressure.
bool calcOxygenPartialPressure(float& out, float airPressure, float temperature);
// mg/l; never negative.
float calcOxygenConcentration(float partialPressure, float temperature, float salinity);
// value / the partial pressure of air-saturated water; 0 when that cannot be worked out.
float calcOxygenSaturationRatio(float value, float temperature, float airPressure);
// CalibrationQuality 0 to 3 of a slope (widened to double): 3 within 0.94..1.06, 2 within
// 0.92..1.08, 1 within 0.9..1.1, else (NaN included) 0.
int32_t rateLyrSlopeAdjust(float slope);

}  // namespace korvane::calculation
