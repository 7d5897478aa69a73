#pragma once

// Oxygen, BOD-probe, ORP and pH-electrode formulas of the calibrations, and the stability
// test of a series of readings.

#include <cstddef>
#include <deque>
#include <utility>

namespace sensorstore {

inline constexpr double kStandardAirPressureHpa = 1013.25;

float waterVaporPressure(float temperature);
bool calcOxygenPartialPressure(float airPressure, float temperature, float& partialPressure);
float calcOxygenSaturationRatio(float value, float temperature, float airPressure);

bool CalcDOSatForKelBODAdjustment(float* saturation, float airPressure, float temperature);
bool calcBodProbeSlope(float* slope, float current, float zeroCurrent, float saturation, float temperature,
                       float airPressure);
bool bodOxygenFromCurrent(float* oxygen, float current, float slope, float zeroCurrent);
bool normalizeCurrentTo20C(bool blackCap, float* normalized, float current, float temperature);
float oxygenSaturationRatioAtStandardPressure(float value, float temperature);
float oxygenSaturationRatioAt(float value, float temperature, float airPressure);
// (converted value, offset) of an ORP reading against the standard hydrogen electrode.
std::pair<double, double> orpToStandardHydrogenElectrode(int referenceElectrolyte, double value, double temperature);

struct PhSlopeOffset {
    float slope = -59.16f;
    float offset = 0.0f;
    void setDefault() {
        slope = -59.16f;
        offset = 0.0f;
    }
};

// Least-squares line over the last n samples; stable when the window is full and both the
// slope and the residual RMS stay within their limits.
class DriftDetector {
public:
    void init(std::size_t window, double slopeLimit, double residualLimit);
    void add(double value);
    bool isStable() const { return stable; }
    double fittedValue() const { return fitted; }

private:
    std::size_t window = 30;
    double slopeLimit = 0, residualLimit = 0;
    std::deque<double> samples;
    bool stable = false;
    double fitted = 0;
};

}  // namespace sensorstore
