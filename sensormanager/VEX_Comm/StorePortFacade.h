#pragma once

#include "store/SensorPortFacade.h"

// The sensor store's view of the port layer: every operation looks the sensor state up by
// its identifier and forwards to it; an unknown identifier gives false, 0 or nothing.
class StorePortFacade : public sensorstore::ISensorPortFacade {
public:
    int VEX_GetSensorPort(const std::string& id) override;
    int VEX_GetSensorClass(const std::string& id, sensorstore::SensorIdentityRecord& identity) override;
    bool VEX_GetLastMeasurement(const std::string& id, float& first, float& second, int64_t& measuredAtMs) override;
    bool VEX_GetCapInfo(const std::string& id, sensorstore::OxygenCapRecord& cap) override;
    uint16_t VEX_GetCalibrationRecord(const std::string& id, std::vector<uint8_t>& record, uint16_t cursor) override;
    bool VEX_GetInitialHmkCalibration(const std::string& id, std::vector<uint8_t>& record) override;
    bool VEX_WriteInitialHmkCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool VEX_WritePhCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool VEX_WriteLyrCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool VEX_WriteCondCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool VEX_GetPhSettings(const std::string& id, sensorstore::PhSettings& settings) override;
    bool VEX_GetCondSettings(const std::string& id, sensorstore::CondSettings& settings) override;
    bool VEX_GetTurbiditySettings(const std::string& id, sensorstore::TurbiditySettings& settings) override;
    bool VEX_SetPhSettings(const std::string& id, const sensorstore::PhSettings& settings) override;
    bool VEX_SetCondSettings(const std::string& id, const sensorstore::CondSettings& settings) override;
    bool VEX_SetTurbiditySettings(const std::string& id, const sensorstore::TurbiditySettings& settings) override;
    bool VEX_SetSlopeAdjust(const std::string& id, float value) override;
    bool VEX_SetT90(const std::string& id, float value) override;
    bool VEX_HasDeviceStatus(const std::string& id) override;
    bool VEX_GetMeasurementStatusBit(const std::string& id) override;
    bool VEX_GetRalvixCapData(const std::string& id, sensorstore::RalvixCapData& cap) override;
    bool VEX_SetRalvixCapCode(const std::string& id, const std::string& capCode) override;
    bool VEX_SetSensorAlias(const std::string& id, const std::string& alias) override;
    void VEX_GetSensorNames(std::vector<std::string>& ids) override;
};
