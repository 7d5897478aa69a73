/*
 * Computes oxygen, BOD-probe, ORP and conductivity values, mostly as thin adapters over the
 * calculation library. Functions that return bool write their result through a pointer or
 * reference, and the BOD, saturation and normalising ones leave it untouched when they return
 * false. Apart from DriftDetector, nothing here keeps state between calls.
 */
#include "store/CalibrationMath.h"

#include "calculation/OxygenCalculation.h"
#include "sensors/SensorMath.h"

#include <algorithm>
#include <cmath>

namespace sensorstore {

float waterVaporPressure(float t) { return korvane::calculation::calcWaterVapourPressure(t); }

bool calcOxygenPartialPressure(float airPressure, float temperature, float& partialPressure) {
    return korvane::calculation::calcOxygenPartialPressure(partialPressure, airPressure, temperature);
}

float calcOxygenSaturationRatio(float value, float temperature, float airPressure) {
    return korvane::calculation::calcOxygenSaturationRatio(value, temperature, airPressure);
}

// Compares the air pressure with the standard pressure after taking water vapour off both. With a
// vapour pressure of 23.4 hPa, 900 hPa gives 876.6 / 989.85, about 88.6 %. Fails where the vapour
// pressure reaches either pressure.
bool CalcDOSatForKelBODAdjustment(float* saturation, float airPressure, float temperature) {
    if (!saturation || !std::isfinite(airPressure) || !std::isfinite(temperature) || !(airPressure > 0)) return false;
    const double pw = waterVaporPressure(temperature);
    if (!std::isfinite(pw) || kStandardAirPressureHpa - pw <= 1e-6 || airPressure - pw <= 0) return false;
    const double result = (airPressure - pw) / (kStandardAirPressureHpa - pw) * 100.0;
    if (!std::isfinite(result)) return false;
    *saturation = static_cast<float>(result);
    return true;
}

bool calcBodProbeSlope(float* slope, float current, float zeroCurrent, float saturation, float temperature,
                       float airPressure) {
    float pO2 = 0;
    if (!slope || !calcOxygenPartialPressure(airPressure, temperature, pO2)) return false;
    // Oxygen partial pressure at the probe: 50 % of 200 hPa is 100 hPa. With a current of 105 and
    // a zero current of 5, the slope is 1.
    const float divisor = saturation / 100.0f * pO2;
    if (divisor <= 1e-6f) return false;
    *slope = (current - zeroCurrent) / divisor;
    return true;
}

bool bodOxygenFromCurrent(float* oxygen, float current, float slope, float zeroCurrent) {
    // Inverse of calcBodProbeSlope; the limit also rejects negative slopes.
    if (!oxygen || slope < 1e-6f) return false;
    *oxygen = (current - zeroCurrent) / slope;
    return true;
}

bool normalizeCurrentTo20C(bool blackCap, float* normalized, float current, float temperature) {
    const double d = temperature - 20.0;
    // The divisor is 1 at 20 °C. At 25 °C a black cap gives about 1.161, so a current of 116.1
    // becomes about 100. Negative currents count as 0.
    const double divisor = blackCap ? 1 + 0.031097 * d + 0.00022954 * d * d
                                    : 1 + 0.054214 * d + 0.001188 * d * d + 9.9928e-06 * d * d * d;
    if (!normalized || divisor < 1e-20) return false;
    *normalized = static_cast<float>(std::max(current, 0.0f) / divisor);
    return true;
}

float oxygenSaturationRatioAtStandardPressure(float value, float temperature) {
    return calcOxygenSaturationRatio(value, temperature, static_cast<float>(kStandardAirPressureHpa));
}

float oxygenSaturationRatioAt(float value, float temperature, float airPressure) {
    return calcOxygenSaturationRatio(value, temperature, airPressure);
}

std::pair<double, double> orpToStandardHydrogenElectrode(int referenceElectrolyte, double value, double temperature) {
    const float t = static_cast<float>(temperature);
    // At 25 °C the offset is about 207.3 for electrolyte 0 and about 196.5 for any other.
    const float offset = referenceElectrolyte == 0 ? 224.2f - 0.6318f * t - 0.001699f * t * t
                                                   : 220.5f - 0.9286f * t - 0.001277f * t * t;
    return {value + offset, offset};
}

std::pair<float, float> computeConductivityValue(ConductivityComputation& c) {
    ConductivityRecord record{c.conductance,     c.temperature,  c.cellConstant, c.referenceTemperature,
                              c.linearCoefficient, c.compensation, c.output,       1.0f};
    const float value = CalculateConductivity(record);
    c.factor = record.factor;
    // Must mirror the cases in which a factor is computed. Otherwise the second value is plain
    // conductivity: 0.001 S times 0.475 1/cm gives 0.000475.
    const bool compensated = c.output == kOutputSalinity || c.output == kOutputTds ||
                             (c.output == kOutputConductivity &&
                              (c.compensation == kCompensationNonLinear || c.compensation == kCompensationLinear));
    return {value, compensated ? c.factor : c.conductance * c.cellConstant};
}

// Starts over with an empty detector. The window is held within 1 to 30 samples, so 0 becomes 1
// and 100 becomes 30.
void DriftDetector::init(std::size_t n, double slope, double residual) {
    detector = korvane::calculation::DriftDetector{};
    detector.init(static_cast<int32_t>(std::min<std::size_t>(std::max<std::size_t>(n, 1), 30)), static_cast<float>(slope),
                  static_cast<float>(residual));
    stable = false;
}

void DriftDetector::add(double value) { stable = !detector.addSample(static_cast<float>(value)); }

}  // namespace sensorstore
