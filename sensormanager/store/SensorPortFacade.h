#pragma once

// What the sensor store asks of the adapter port layer about one sensor, by its unique id.
// The port layer installs its implementation at start; until then no sensor is known.
// Every operation reports an unknown id by false, 0 or an empty result.

#include "store/SensorSettingsRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sensorstore {

struct SensorIdentityRecord {
    std::string serialNo;
    uint16_t productCode = 0;
    std::string model;
    std::string swVersion;
    std::string alias;
};

struct OxygenCapRecord {
    float slopeAdjust = 0;
    float t90 = 0;
    std::string capSerial;
    std::string capName;
};

struct RalvixCapData {
    std::string capName;
    std::string capSerial;
    std::string capCode;
};

class ISensorPortFacade {
public:
    virtual ~ISensorPortFacade() = default;

    // 0 no such sensor, 1 wireless, 2 to 5 the wired ports.
    virtual int VEX_GetSensorPort(const std::string& id) = 0;
    // Class code: 0 none, 1 pH, 2 conductivity, 3 optical oxygen, 5 turbidity, 6 ORP,
    // 7 BOD probe, 8 other, 9 not supported.
    virtual int VEX_GetSensorClass(const std::string& id, SensorIdentityRecord& identity) = 0;
    // The last reading and when it was read (host monotonic ms, 0 while none was read).
    virtual bool VEX_GetLastMeasurement(const std::string& id, float& first, float& second, int64_t& measuredAtMs) = 0;
    virtual bool VEX_GetCapInfo(const std::string& id, OxygenCapRecord& cap) = 0;
    // Reads history record `cursor` (0 = current) into `record` (its size is the kind's
    // record size); returns the next cursor, 0 when nothing was read.
    virtual uint16_t VEX_GetCalibrationRecord(const std::string& id, std::vector<uint8_t>& record, uint16_t cursor) = 0;
    virtual bool VEX_GetInitialHmkCalibration(const std::string& id, std::vector<uint8_t>& record) = 0;
    virtual bool VEX_WriteInitialHmkCalibration(const std::string& id, const std::vector<uint8_t>& record) = 0;
    virtual bool VEX_WritePhCalibration(const std::string& id, const std::vector<uint8_t>& record) = 0;
    virtual bool VEX_WriteLyrCalibration(const std::string& id, const std::vector<uint8_t>& record) = 0;
    virtual bool VEX_WriteCondCalibration(const std::string& id, const std::vector<uint8_t>& record) = 0;
    virtual bool VEX_GetPhSettings(const std::string& id, PhSettings& settings) = 0;
    virtual bool VEX_GetCondSettings(const std::string& id, CondSettings& settings) = 0;
    virtual bool VEX_GetTurbiditySettings(const std::string& id, TurbiditySettings& settings) = 0;
    virtual bool VEX_SetPhSettings(const std::string& id, const PhSettings& settings) = 0;
    virtual bool VEX_SetCondSettings(const std::string& id, const CondSettings& settings) = 0;
    virtual bool VEX_SetTurbiditySettings(const std::string& id, const TurbiditySettings& settings) = 0;
    virtual bool VEX_SetSlopeAdjust(const std::string& id, float value) = 0;
    virtual bool VEX_SetT90(const std::string& id, float value) = 0;
    virtual bool VEX_HasDeviceStatus(const std::string& id) = 0;
    virtual bool VEX_GetMeasurementStatusBit(const std::string& id) = 0;
    virtual bool VEX_GetRalvixCapData(const std::string& id, RalvixCapData& cap) = 0;
    virtual bool VEX_SetRalvixCapCode(const std::string& id, const std::string& capCode) = 0;
    virtual bool VEX_SetSensorAlias(const std::string& id, const std::string& alias) = 0;
    virtual void VEX_GetSensorNames(std::vector<std::string>& ids) = 0;
};

// A port layer without sensors: every look-up fails.
class NoSensorsPortFacade : public ISensorPortFacade {
public:
    int VEX_GetSensorPort(const std::string&) override { return 0; }
    int VEX_GetSensorClass(const std::string&, SensorIdentityRecord&) override { return 0; }
    bool VEX_GetLastMeasurement(const std::string&, float&, float&, int64_t&) override { return false; }
    bool VEX_GetCapInfo(const std::string&, OxygenCapRecord&) override { return false; }
    uint16_t VEX_GetCalibrationRecord(const std::string&, std::vector<uint8_t>&, uint16_t) override { return 0; }
    bool VEX_GetInitialHmkCalibration(const std::string&, std::vector<uint8_t>&) override { return false; }
    bool VEX_WriteInitialHmkCalibration(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool VEX_WritePhCalibration(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool VEX_WriteLyrCalibration(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool VEX_WriteCondCalibration(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool VEX_GetPhSettings(const std::string&, PhSettings&) override { return false; }
    bool VEX_GetCondSettings(const std::string&, CondSettings&) override { return false; }
    bool VEX_GetTurbiditySettings(const std::string&, TurbiditySettings&) override { return false; }
    bool VEX_SetPhSettings(const std::string&, const PhSettings&) override { return false; }
    bool VEX_SetCondSettings(const std::string&, const CondSettings&) override { return false; }
    bool VEX_SetTurbiditySettings(const std::string&, const TurbiditySettings&) override { return false; }
    bool VEX_SetSlopeAdjust(const std::string&, float) override { return false; }
    bool VEX_SetT90(const std::string&, float) override { return false; }
    bool VEX_HasDeviceStatus(const std::string&) override { return false; }
    bool VEX_GetMeasurementStatusBit(const std::string&) override { return false; }
    bool VEX_GetRalvixCapData(const std::string&, RalvixCapData&) override { return false; }
    bool VEX_SetRalvixCapCode(const std::string&, const std::string&) override { return false; }
    bool VEX_SetSensorAlias(const std::string&, const std::string&) override { return false; }
    void VEX_GetSensorNames(std::vector<std::string>&) override {}
};

std::shared_ptr<ISensorPortFacade> sensorPortFacade();
// Installs the port layer (an empty pointer restores the one without sensors).
void setSensorPortFacade(std::shared_ptr<ISensorPortFacade> facade);

}  // namespace sensorstore
