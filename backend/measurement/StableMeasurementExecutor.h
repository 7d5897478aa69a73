#pragma once

#include <string>

namespace korvane::measurement {

// One reading: the main value and the sensor temperature in °C (NaN when unknown).
struct MeasValue {
    double dValue;
    double dTemperatureInDegC;
};

// A stability read (AutoRead): started with the unit of the main value, fed every reading,
// stable once the readings have settled.
class CStableMeasurementExecutor {
public:
    virtual bool Start(const std::string& strUnit) = 0;
    virtual bool Update(const MeasValue& measVal, double dExiredTimeInMilliseconds) = 0;
    virtual bool IsStable() = 0;
    virtual bool GetValue(MeasValue& out) = 0;
    virtual ~CStableMeasurementExecutor() = default;
};

}  // namespace korvane::measurement
