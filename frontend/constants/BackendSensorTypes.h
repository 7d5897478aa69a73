/*
 * Makes UTF-8 std::string copies of five framework sensor-type names by toStdString() during
 * static initialization. TlVar.h refers to the same QString names, so a changed framework text
 * reaches both forms. ORP has an entry there but none here.
 */
#pragma once

#include "constants/MeasuredQuantities.h"

#include <string>

// The sensor-type texts under which the backend reports results.
namespace korvane::frontend::constants {

inline const std::string BACKEND_SENSOR_TYPE_PH = korvane::constants::SENSOR_TYPE_NAME_PH.toStdString();
inline const std::string BACKEND_SENSOR_TYPE_LYR = korvane::constants::SENSOR_TYPE_NAME_LYR_OXYGEN.toStdString();
inline const std::string BACKEND_SENSOR_TYPE_RALVIX =
    korvane::constants::SENSOR_TYPE_NAME_RALVIX_OXYGEN.toStdString();
inline const std::string BACKEND_SENSOR_TYPE_CONDUCTIVITY =
    korvane::constants::SENSOR_TYPE_NAME_CONDUCTIVITY.toStdString();
inline const std::string BACKEND_SENSOR_TYPE_TURBIDITY = korvane::constants::SENSOR_TYPE_NAME_TURBIDITY.toStdString();

}  // namespace korvane::frontend::constants
