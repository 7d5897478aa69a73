#pragma once

// The static answers of a sensor object and the look-ups of one sensor by its unique id.

#include "constants/SensorKindTable.h"
#include "store/SensorPortFacade.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sensorstore {

// Sensor type codes of the sensor manager (the "eType" of the HTTP API), from the table of kinds.
enum SensorTypeCode : int32_t {
    kTypeUnknown = korvane::constants::kSensorTypeUnknown,
    kTypePh = korvane::constants::kSensorTypePh,
    kTypeOxygen = korvane::constants::kSensorTypeLyr,
    kTypeConductivity = korvane::constants::kSensorTypeConductivity,
    kTypeTurbidity = korvane::constants::kSensorTypeTurbidity,
    kTypeBalance = korvane::constants::kSensorTypeBalance,
    kTypeBarometer = korvane::constants::kSensorTypeAirPressure,
    kTypeOrp = korvane::constants::kSensorTypeOrp,
    kTypeBodProbe = korvane::constants::kSensorTypeBod,
    kTypeNotSupported = korvane::constants::kSensorTypeInitializing,
};

// The settings kind name of a sensor type ("settings" for the unknown and unsupported ones).
const char* settingsKindOfType(int type);

}  // namespace sensorstore

class ISensorStatic {
public:
    virtual std::string GetUniqueId() const = 0;
    virtual int GetType() const = 0;
    virtual std::string GetModel() const = 0;
    virtual std::string GetSerialNo() const = 0;
    virtual std::string GetSwVersion() const = 0;
    virtual uint16_t GetProductCode() const = 0;
};

class ISensorStatic_base_impl : public virtual ISensorStatic {
public:
    ISensorStatic_base_impl(std::string uniqueId, int type, std::string model, std::string serialNo,
                            std::string swVersion, uint16_t productCode)
        : uniqueId(std::move(uniqueId)),
          type(type),
          model(std::move(model)),
          serialNo(std::move(serialNo)),
          swVersion(std::move(swVersion)),
          productCode(productCode) {}

    std::string GetUniqueId() const override { return uniqueId; }
    int GetType() const override { return type; }
    std::string GetModel() const override { return model; }
    std::string GetSerialNo() const override { return serialNo; }
    std::string GetSwVersion() const override { return swVersion; }
    uint16_t GetProductCode() const override { return productCode; }
    virtual ~ISensorStatic_base_impl() = default;

private:
    const std::string uniqueId;
    const int type;
    const std::string model;
    const std::string serialNo;
    const std::string swVersion;
    const uint16_t productCode;
};

// The eType of a port-layer class code (0 for "no sensor" is reported by the look-ups as false).
int sensorTypeOfClass(int classCode);

bool GetSensorType(const std::string& uniqueId, int& eType);
bool GetSensorType(const std::string& uniqueId, int& eType, sensorstore::SensorIdentityRecord& identity);
std::optional<uint16_t> GetSensorProductCode(const std::string& uniqueId);
std::optional<std::string> GetSensorModel(const std::string& uniqueId);
std::string GetSensorCapSerial(const std::string& uniqueId);
// The last reading; measuredAtMs (when given) gets its read time, host monotonic ms, 0 while none was read.
bool GetSensorLastMeasurement(const std::string& uniqueId, std::pair<float, float>& values,
                              int64_t* measuredAtMs = nullptr);
// Writes bytes as a hexadecimal dump: offset, blank, four groups of four bytes per line.
bool WriteHexDumpFile(const std::vector<uint8_t>& bytes, const std::string& path);
