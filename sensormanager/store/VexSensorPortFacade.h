#pragma once

// The sensor store's view of the adapter port layer, over the wired sensor states.

#include "store/SensorPortFacade.h"

namespace sensorstore {

class VexSensorPortFacade : public ISensorPortFacade {
public:
    int GetSensorPort(const std::string& id) override;
    int GetSensorClass(const std::string& id, SensorIdentityRecord& identity) override;
    bool GetLastMeasurement(const std::string& id, float& first, float& second) override;
    bool GetCapInfo(const std::string& id, OxygenCapRecord& cap) override;
    uint16_t GetCalibrationRecord(const std::string& id, std::vector<uint8_t>& record, uint16_t cursor) override;
    bool GetInitialHmkCalibration(const std::string& id, std::vector<uint8_t>& record) override;
    bool WriteInitialHmkCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool WritePhCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool WriteLyrCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool WriteCondCalibration(const std::string& id, const std::vector<uint8_t>& record) override;
    bool GetPhSettings(const std::string& id, PhSettings& settings) override;
    bool GetCondSettings(const std::string& id, CondSettings& settings) override;
    bool GetTurbiditySettings(const std::string& id, TurbiditySettings& settings) override;
    bool SetPhSettings(const std::string& id, const PhSettings& settings) override;
    bool SetCondSettings(const std::string& id, const CondSettings& settings) override;
    bool SetTurbiditySettings(const std::string& id, const TurbiditySettings& settings) override;
    bool SetSlopeAdjust(const std::string& id, float value) override;
    bool SetT90(const std::string& id, float value) override;
    bool HasDeviceStatus(const std::string& id) override;
    bool GetMeasurementStatusBit(const std::string& id) override;
    bool GetRalvixCapData(const std::string& id, RalvixCapData& cap) override;
    bool SetRalvixCapCode(const std::string& id, const std::string& capCode) override;
    bool SetSensorAlias(const std::string& id, const std::string& alias) override;
    void GetSensorNames(std::vector<std::string>& ids) override;
};

}  // namespace sensorstore
