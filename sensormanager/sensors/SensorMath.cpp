/*
 * Gives the sensor model one set of measurement formulas by forwarding to the calculation library
 * and the sensor store's calibration math. The functions keep no state; they mainly convert
 * argument types and order, and the conductivity calculator also writes its compensation ratio
 * back into the record.
 */
#include "sensors/SensorMath.h"

#include "store/CalibrationMath.h"

#include "calculation/ConductivityCalculation.h"
#include "calculation/OxygenCalculation.h"
#include "calculation/PhCalculation.h"

#include <algorithm>

namespace calc = korvane::calculation;

bool IsPhCalibrationAccepted(float slope, float offset) {
    // Every comparison with NaN is false, so a NaN slope or offset is refused as well.
    return slope >= kPhSlopeLowest && slope <= kPhSlopeHighest && offset >= -kPhOffsetLimit && offset <= kPhOffsetLimit;
}

bool CalculatePhFromMv(float voltage, float temperatureK, const PhSlopeOffset& calibration, float& pH) {
    return calc::calcPhFromPotential({voltage, temperatureK}, {calibration.slope, calibration.offset}, pH);
}

float CalculateReferencePotential(int referenceKind, float potential, float temperature) {
    // Any kind other than 1 is treated as 0, so an unexpected value still selects a defined
    // reference.
    return static_cast<float>(sensorstore::orpToStandardHydrogenElectrode(referenceKind == 1 ? 1 : 0, potential, temperature).first);
}

float WaterVaporPressure(float temperature) { return calc::calcWaterVapourPressure(temperature); }

double CalculateO2Concentration(double partialPressure, double temperature, double salinity) {
    // The library works in float, so the double result carries float precision only.
    return calc::calcOxygenConcentration(static_cast<float>(partialPressure), static_cast<float>(temperature),
                                         static_cast<float>(salinity));
}

double CalculateO2Saturation(double partialPressure, double temperature, double airPressure) {
    return calc::calcOxygenSaturationRatio(static_cast<float>(partialPressure), static_cast<float>(temperature),
                                           static_cast<float>(airPressure));
}

bool CompensateBodProbeCurrent(bool blackCap, float current, float temperature, float& compensated) {
    return sensorstore::normalizeCurrentTo20C(blackCap, &compensated, current, temperature);
}

float PureWaterConductivity(float temperature) { return calc::calcPureWaterConductivity(temperature); }

float CompensateNonLinear(float raw, float temperature, float referenceTemperature) {
    return calc::compensateNonLinear(raw, temperature, referenceTemperature);
}

float CompensateLinear(float raw, float temperature, float coefficient, float referenceTemperature) {
    return calc::compensateLinear(1, raw, temperature, coefficient, referenceTemperature);
}

float SalinityFromConductivity(float raw, float temperature) { return calc::calcSalinity(raw, temperature); }

float CalculateConductivity(ConductivityRecord& r) {
    // The members are filled by position. Several neighbours are plain floats, so a swapped pair
    // would still compile and give wrong values.
    calc::CondCompensationInput input{r.conductance,  r.temperature, r.cellConstant, r.referenceTemperature,
                                      r.coefficient,  r.compensation, r.output,      1.0f};
    const float value = input.compute();
    // The ratio is read after compute(), because it is a result of that call and not an input.
    r.factor = input.compensationRatio;
    // The basis of TDS is never negative here.
    return r.output == kOutputTds ? std::max(value, 0.0f) : value;
}
