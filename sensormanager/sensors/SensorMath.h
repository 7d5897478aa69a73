#pragma once

#include "constants/SensorTemperatures.h"
#include "store/CalibrationMath.h"

#include <cstdint>

// Measurement formulas of the sensor model: pH from the electrode voltage, the reference
// potentials of ORP electrodes, oxygen solubility and saturation, the temperature
// compensation of the BOD-probe current and the conductivity calculator.

using sensorstore::PhSlopeOffset;

// The temperatures the sensor model works with, in °C, bounds included: a sensor's own reading
// outside them is replaced by the default temperature, which must lie within them itself.
constexpr double kMinModelTemperature = korvane::constants::kLowestSensorTemperature;
constexpr double kMaxModelTemperature = korvane::constants::kHighestSensorTemperature;
constexpr bool IsModelTemperature(double celsius) {
    return celsius >= kMinModelTemperature && celsius <= kMaxModelTemperature;
}

// The calibration window the pH arithmetic accepts (bounds included).
constexpr float kPhSlopeLowest = -62.0f, kPhSlopeHighest = -50.0f;  // mV/pH
constexpr float kPhOffsetLimit = 45.0f;                             // mV, either sign
bool IsPhCalibrationAccepted(float slope, float offset);

// voltage in mV, absolute temperature in K. False, pH untouched, when the calibration is refused.
bool CalculatePhFromMv(float voltage, float temperatureK, const PhSlopeOffset& calibration, float& pH);

// Potential in mV referred to the standard hydrogen electrode; reference kind 0 or 1.
float CalculateReferencePotential(int referenceKind, float potential, float temperature);

// Water vapour pressure in mbar at a temperature in °C.
float WaterVaporPressure(float temperature);
// Oxygen concentration in mg/l from partial pressure (mbar), temperature (°C) and salinity.
double CalculateO2Concentration(double partialPressure, double temperature, double salinity);
// Saturation fraction at an air pressure in mbar; 0 when the pressure is too low.
double CalculateO2Saturation(double partialPressure, double temperature, double airPressure);
constexpr double kStandardAirPressure = 1013.25;

// Current normalised to 20 °C; false when the polynomial is below 1e-20.
bool CompensateBodProbeCurrent(bool blackCap, float current, float temperature, float& compensated);

// Input of the conductivity calculator.
struct ConductivityRecord {
    float conductance;            // S
    float temperature;            // °C
    float cellConstant;           // 1/cm
    float referenceTemperature;   // °C
    float coefficient;            // %/K
    uint8_t compensation;         // 1 non-linear, 2 linear, 4 none
    uint8_t output;               // 1 conductivity, 2 salinity, 3 basis of TDS
    float factor;                 // written: compensation ratio
};
constexpr uint8_t kCompensationNonLinear = 1;
constexpr uint8_t kCompensationLinear = 2;
constexpr uint8_t kCompensationNone = 4;
constexpr uint8_t kOutputConductivity = 1;
constexpr uint8_t kOutputSalinity = 2;
constexpr uint8_t kOutputTds = 3;

// Pure-water conductivity in mS/cm.
float PureWaterConductivity(float temperature);
float CompensateNonLinear(float raw, float temperature, float referenceTemperature);
float CompensateLinear(float raw, float temperature, float coefficient, float referenceTemperature);
float SalinityFromConductivity(float raw, float temperature);
// Conductivity in mS/cm (output 1), salinity (2), or conductivity at 25 °C x 1000 (3);
// never negative. Any other output gives the conductance unchanged.
float CalculateConductivity(ConductivityRecord& record);
