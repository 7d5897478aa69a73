#pragma once

#include "dto/SensorManagerRecords.h"

#include <optional>

// Progress of calibrations and automatic reads run inside the sensor, and the runtime settings
// of optical-oxygen sensors and BOD probes.
namespace korvane::tessaro::vex::dto {

struct TurbCalibStatusDto : JsonUtil {
    std::string state;
    int32_t calPoint = 0;
    double standardInNTU = 0.0;
    std::string error;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct BodCalibStatusDto : JsonUtil {
    std::string state;
    int32_t calPoint = 0;
    double standardValue = 0.0;
    std::string error;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct BodAutoReadStatusDto : JsonUtil {
    std::string state;
    std::string error;
    KORVANE_JSON_RECORD_OPERATIONS
};

// The cap and values a write was decided on: the sensor manager applies the write only while
// the sensor still holds them.
struct LyrHeldSettings {
    std::string capSerial;
    double slopeAdjust = 0.0;
    double t90 = 0.0;
};

struct LyrRuntimeSettingsDto : JsonUtil {
    double slopeAdjust = 0.0;
    double t90 = 0.0;
    std::string capName;
    std::string capSerial;
    std::optional<std::string> salinityProvidingSensor;
    std::optional<std::string> salinityAdjustmentState;
    std::optional<double> salinityAdjustment;
    // Written only ("heldSettings"); absent, the write is unconditional.
    std::optional<LyrHeldSettings> held;
    KORVANE_JSON_RECORD_OPERATIONS
};

struct BodRuntimeSettingsDto : JsonUtil {
    std::string capName;
    std::string capSerial;
    std::optional<std::string> capCoeffs;
    std::optional<std::string> salinityProvidingSensor;
    std::optional<std::string> salinityAdjustmentState;
    KORVANE_JSON_RECORD_OPERATIONS
};

}  // namespace korvane::tessaro::vex::dto
