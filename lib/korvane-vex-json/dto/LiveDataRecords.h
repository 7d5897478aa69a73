#pragma once

#include "json/JsonUtil.h"

#include <string>
#include <vector>

// What the sensor manager reports about the connected sensors: their identifiers and, per
// sensor, its live data.
namespace korvane::tessaro::vex::dto {

using util::json::JsonAllocator;
using util::json::JsonErrors;
using util::json::JsonUtil;
using util::json::JsonValue;

struct SensorListDto : JsonUtil {
    std::vector<std::string> sensors;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override;
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;
};

struct SensorInfoDto : JsonUtil {
    std::string type;
    std::string uniqueId;
    std::string model;
    std::string serialNo;
    std::string connectionType;
    std::string slot;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override;
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;
};

struct ParameterModeDto : JsonUtil {
    std::string name;
    std::string unit;
    // NaN where the sensor manager sent no number (null, text, its stand-in +-1e99 for none).
    double value = 0.0;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override;
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;
};

// One measured quantity; read from the compact form in which one mode carries parallel
// "units" and "values" arrays, held as one mode per (name, unit) pair.
struct ParameterDto : JsonUtil {
    std::string name;
    std::vector<ParameterModeDto> modes;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override;
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;
};

struct LiveDataDto : JsonUtil {
    SensorInfoDto MeasureInfo;
    std::vector<ParameterDto> parameters;
    bool autoReadRequested = false;
    int32_t measurementInterval = -1;
    int32_t measurementIntervalMin = -1;
    // When the sensor manager read the values in parameters and when it answered, as it sent them:
    // ms of its host's monotonic clock, 0 when not sent. The backend carries the read time into
    // its own clock on arrival; measuredAtMs then holds that and sentMeasuredAtMs the one sent.
    int64_t measuredAtMs = 0;
    int64_t answeredAtMs = 0;
    int64_t sentMeasuredAtMs = 0;
    bool isOnDefault = true;
    std::string sensorName;
    std::string measurementMode;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override;
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;
};

}  // namespace korvane::tessaro::vex::dto
