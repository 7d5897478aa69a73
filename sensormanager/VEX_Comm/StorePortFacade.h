#pragma once

#include "store/SensorPortFacade.h"

// The sensor store's view of the port layer: every operation looks the sensor state up by
// its identifier and forwards to it; an unknown identifier gives false, 0 or nothing.
class StorePortFacade : public sensorstore::ISensorPortFacade {
public:
    int GetSensorPort(const std::string& id) override;
    int GetSensorClass(const std::string& id, sensorstore::SensorIdentityRecord& identity) override;
    bool GetLastMeasurement(const std::string& id, float& first, float& second) override;
    bool GetCapInfo(const std::string& id, sensorstore::OxygenCapRecord& cap) override;
    uint16_t GetCalibrationRecord(const std::string& id, std::vector<uint8_t>& record, uint16_t cursor) override;
    bool GetInitialHmkCalibration(const std::string& id, std::vector<uint8_t>& record) override;
    bool WriteInitialHmkCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool WritePhCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool WriteLyrCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool WriteCondCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool GetPhSettings(const std::string& id, sensorstore::PhSettings& settings) override;
    bool GetCondSettings(const std::string& id, sensorstore::CondSettings& settings) override;
    bool GetTurbiditySettings(const std::string& id, sensorstore::TurbiditySettings& settings) override;
    bool SetPhSettings(const std::string& id, const sensorstore::PhSettings& settings) override;
    bool SetCondSettings(const std::string& id, const sensorstore::CondSettings& settings) override;
    bool SetTurbiditySettings(const std::string& id, const sensorstore::TurbiditySettings& settings) override;
    bool SetSlopeAdjust(const std::string& id, float value) override;
    bool SetT90(const std::string& id, float value) override;
    bool HasDeviceStatus(const std::string& id) override;
    bool GetMeasurementStatusBit(const std::string& id) override;
    bool GetRalvixCapData(const std::string& id, sensorstore::RalvixCapData& cap) override;
    bool SetRalvixCapCode(const std::string& id, const std::string& capCode) override;
    bool SetSensorAlias(const std::string& id, const std::string& alias) override;
    void GetSensorNames(std::vector<std::string>& ids) override;
};
