#pragma once

#include "dto/LiveDataRecords.h"

#include <string>

namespace korvane::testing {

// One measured quantity of a sensor's live data with a single mode.
inline tessaro::vex::dto::ParameterDto liveParameter(const std::string& name, const std::string& mode,
                                                     const std::string& unit, double value) {
    tessaro::vex::dto::ParameterDto parameter;
    parameter.name = name;
    tessaro::vex::dto::ParameterModeDto reading;
    reading.name = mode;
    reading.unit = unit;
    reading.value = value;
    parameter.modes.push_back(reading);
    return parameter;
}

}  // namespace korvane::testing
