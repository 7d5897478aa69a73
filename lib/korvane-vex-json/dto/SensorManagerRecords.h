#pragma once

#include "dto/LiveDataRecords.h"

// Small records of the sensor manager: a sensor's calibration list, the identity records
// that others nest, the air pressure and the calculation defaults.
namespace korvane::tessaro::vex::dto {

struct CalibrationListDto : JsonUtil {
    std::string payloadType;
    std::string payloadVersion;
    std::vector<std::string> payload;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override;
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;
};

struct CalibDeviceDto : JsonUtil {
    std::string type;
    std::string serial_no;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override;
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;
};

struct SensorSettingInfoDto : JsonUtil {
    std::string type;
    int32_t eType = 0;
    std::string uniqueId;
    std::string model;
    std::string serialNo;
    std::string swVersion;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override;
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;
};

struct AirPressureDto : JsonUtil {
    std::string webServer;
    std::string payloadType;
    std::string payloadVersion;
    double airpressureInMilliBar = 0.0;
    std::string airpressureOrigin;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override;
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;
};

struct CalculationDefaultValuesDto : JsonUtil {
    double temperatureInCelsius = 0.0;

    void toJson(JsonValue& target, JsonAllocator& allocator) const override;
    bool fromJson(const JsonValue& object, JsonErrors& errors) override;
};

// Writes {"payloadType": type, ["payloadVersion": version,] "payload": payload}; a null
// version writes none.
void writeEnvelope(JsonValue& target, JsonAllocator& allocator, const char* type, const char* version,
                   JsonValue& payload);

// The member "payload" when it is an object; otherwise the field error "missing" for "payload".
const JsonValue* requirePayloadObject(const JsonValue& object, JsonErrors& errors);

}  // namespace korvane::tessaro::vex::dto
