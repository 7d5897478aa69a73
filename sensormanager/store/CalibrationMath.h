#pragma once

// Oxygen, BOD-probe, ORP and pH-electrode formulas of the calibrations, and the stability
// test of a series of readings.

#include "calculation/DriftDetector.h"
#include "calculation/PhCalculation.h"

#include <cstddef>
#include <cstdint>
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

// Input of computeConductivityValue; `factor` is written with the compensation factor.
struct ConductivityComputation {
    float conductance = 0;           // S
    float temperature = 25;          // °C
    float cellConstant = 1;          // 1/cm
    float referenceTemperature = 25; // °C
    float linearCoefficient = 0;     // % per K
    uint8_t compensation = 0;        // 1 non-linear, 2 linear, other none
    uint8_t output = 0;              // 1 conductivity, 2 salinity, 3 basis of TDS, other raw conductance
    float factor = 1;
};

// (value, second value): the second value is the compensation factor where a compensation or
// salinity ran, else the conductivity conductance x cell constant.
std::pair<float, float> computeConductivityValue(ConductivityComputation& computation);

struct PhSlopeOffset {
    float slope = korvane::calculation::kNernstSlope;  // mV/pH
    float offset = 0.0f;                               // mV
    void setDefault() {
        korvane::calculation::SlopeOffset defaults{};
        korvane::calculation::getDefaultSlopeOffset(defaults);
        slope = defaults.slope;
        offset = defaults.offset;
    }
};

// Least-squares line over the last n samples; stable when the window is full and both the
// slope and the residual RMS stay within their limits.
class DriftDetector {
public:
    void init(std::size_t window, double slopeLimit, double residualLimit);
    void add(double value);
    bool isStable() const { return stable; }
    double fittedValue() const { return detector.fittedValue; }

private:
    korvane::calculation::DriftDetector detector{};
    bool stable = false;
};

}  // namespace sensorstore
