#pragma once

#include "sensors/SensorManager.h"
#include "store/SensorNeeds.h"

#include <memory>
#include <string>

// The wired sensors of the adapter slots, made through the sensor store's needs object.
class WiredSensorManagerNeeds : public ISensorManagerNeedWired {
public:
    explicit WiredSensorManagerNeeds(std::shared_ptr<ISensorNeeds> needs = std::make_shared<SensorNeeds>());
    void GetWiredSensors(std::vector<std::string>& ids) override;
    bool IsWiredSensor(const std::string& id) override;
    std::unique_ptr<ISensor> CreateSensor(const std::string& id) override;

private:
    std::shared_ptr<ISensorNeeds> needs;
};

// The wireless sensors of every registered central, or of one (centralId not empty).
class WirelessSensorManagerNeeds : public ISensorManagerNeedWireless {
public:
    explicit WirelessSensorManagerNeeds(std::shared_ptr<ISensorNeeds> needs = std::make_shared<SensorNeeds>(),
                                        std::string centralId = {});
    bool StartScan() override;
    bool GetScanState(int& seconds) override;
    bool GetKnownSensors(std::vector<std::string>& ids) override;
    bool ConnectSensor(const std::string& id) override;
    bool DisconnectSensor(const std::string& id) override;
    bool GetSensorInfo(const std::string& id, VEX_WIRELESS_SENSOR_ENTRY& entry) override;
    std::unique_ptr<ISensor> CreateSensor(const std::string& id) override;
    void GetAdapters(std::vector<std::string>& ids) override;
    bool GetAdapterInfo(const std::string& adapterId, VEX_SENSOR_IDENTITY& info) override;
    std::shared_ptr<ISensorManagerNeedWireless> ForAdapter(const std::string& adapterId) override;

private:
    std::shared_ptr<ISensorNeeds> needs;
    const std::string central;
};

// The process-wide wired and wireless needs, each made on first use with its own sensor needs.
std::shared_ptr<WiredSensorManagerNeeds> GetWiredSensorManagerNeeds();
std::shared_ptr<WirelessSensorManagerNeeds> GetWirelessSensorManagerNeeds();

// Sensor type code of a device class (the top four bits of a device code); 0 above 9.
int SensorTypeOfDeviceClass(int deviceClass);
