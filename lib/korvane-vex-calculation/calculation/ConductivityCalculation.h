#pragma once

#include <cstdint>
#include <string>

// Conductivity arithmetic: temperature compensation, pure water, salinity, the cell-constant
// windows and the auto-ranging tables of the display. Conductivities in mS/cm unless named.
namespace korvane::calculation {

constexpr uint8_t kCompensationNonLinear = 1;
constexpr uint8_t kCompensationLinear = 2;
constexpr uint8_t kModeConductivity = 1;
constexpr uint8_t kModeSalinity = 2;
constexpr uint8_t kModeNonLinear25MicroSiemens = 3;

struct CondCompensationInput {
    float conductance;           // S
    float temperature;           // °C
    float cellConstant;          // 1/cm
    float referenceTemperature;  // °C
    float linearCoefficient;     // % per °C
    uint8_t compensationKind;    // 1 non-linear, 2 linear, other none
    uint8_t calculationMode;     // 1 compensated, 2 salinity, 3 non-linear to 25 °C in µS/cm, other none
    float compensationRatio;     // written: raw / compensated

    float compute();
};

float calcPureWaterConductivity(float temperature);
// The ion part of a reading compensated non-linearly to the reference temperature. Pure: safe from any thread.
float calcNonLinearCompensation(float raw, float temperature, float referenceTemperature);
float compensateNonLinear(float raw, float temperature, float referenceTemperature);
float compensateLinear(int32_t pureWaterCorrection, float raw, float temperature, float alpha,
                       float referenceTemperature);
float calcSalinity(float raw, float temperature);
double calcCompensatedConductivity(CondCompensationInput input);
// A standard's conductivity at a temperature: linear with 1.995 %/K (the float widened) about 25 °C.
double standardConductivityAtTemperature(double standardAt25, double temperature);

// One entry of an auto-ranging table: min <= v < max is shown as v / divisor with the decimals and unit.
struct UnitRange {
    double min;
    double max;
    double divisor;
    int32_t decimals;
    std::string unit;
};

// The entry holding v; all zero with an empty unit for negative or NaN values.
UnitRange selectConductivityRange(double microSiemensPerCm);
UnitRange selectResistivityRange(double ohmCm);
UnitRange selectConcentrationRange(double milligramsPerLitre);

// Halves away from zero.
double roundToDecimalPlaces(int32_t decimals, double value);

// Cell-constant windows, the float widened: 0.45 to 0.5 and 0.09 to 0.11 1/cm.
bool checkCellConstantRangeHigh(float cellConstant);
bool checkCellConstantRangeLow(float cellConstant);

}  // namespace korvane::calculation
