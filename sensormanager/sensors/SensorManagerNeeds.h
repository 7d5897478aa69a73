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

// The wireless operations bound to one adapter; it offers no further adapter.
class WirelessOneCentral : public ISensorManagerNeedWireless {
public:
    bool StartScan() override;
    bool GetScanState(int& seconds) override;
    bool GetKnownSensors(std::vector<std::string>& ids) override;
    bool ConnectSensor(const std::string& id) override;
    bool DisconnectSensor(const std::string& id) override;
    bool GetSensorInfo(const std::string& id, VEX_WIRELESS_SENSOR_ENTRY& entry) override;
    void GetAdapters(std::vector<std::string>& ids) override;
    bool GetAdapterInfo(const std::string& adapterId, VEX_SENSOR_IDENTITY& info) override;
    std::shared_ptr<ISensorManagerNeedWireless> ForAdapter(const std::string& adapterId) override;

protected:
    explicit WirelessOneCentral(std::string adapterId);

    const std::string adapterId;
};

// The wireless sensors of one adapter, made through the sensor store's needs object.
class WirelessSensorManagerNeedsOneCentral : public WirelessOneCentral {
public:
    WirelessSensorManagerNeedsOneCentral(std::shared_ptr<ISensorNeeds> needs, std::string adapterId);
    // The adapter's entry with the type its product code gives.
    bool GetSensorInfo(const std::string& id, VEX_WIRELESS_SENSOR_ENTRY& entry) override;
    std::unique_ptr<ISensor> CreateSensor(const std::string& id) override;

private:
    std::shared_ptr<ISensorNeeds> needs;
};

// The wireless operations over all adapters.
class WirelessAllCentrals : public ISensorManagerNeedWireless {};

// The wireless sensors of every adapter, made through the sensor store's needs object.
class WirelessSensorManagerNeeds : public WirelessAllCentrals {
public:
    explicit WirelessSensorManagerNeeds(std::shared_ptr<ISensorNeeds> needs = std::make_shared<SensorNeeds>());
    bool StartScan() override;
    bool GetScanState(int& seconds) override;
    bool GetKnownSensors(std::vector<std::string>& ids) override;
    bool ConnectSensor(const std::string& id) override;
    bool DisconnectSensor(const std::string& id) override;
    bool GetSensorInfo(const std::string& id, VEX_WIRELESS_SENSOR_ENTRY& entry) override;
    std::unique_ptr<ISensor> CreateSensor(const std::string& id) override;
    void GetAdapters(std::vector<std::string>& ids) override;
    bool GetAdapterInfo(const std::string& adapterId, VEX_SENSOR_IDENTITY& info) override;
    // A new view of one adapter, also of one the port layer does not know.
    std::shared_ptr<ISensorManagerNeedWireless> ForAdapter(const std::string& adapterId) override;

private:
    std::shared_ptr<ISensorNeeds> needs;
};

// The process-wide wired and wireless needs, each made on first use with its own sensor needs.
std::shared_ptr<WiredSensorManagerNeeds> GetWiredSensorManagerNeeds();
std::shared_ptr<WirelessSensorManagerNeeds> GetWirelessSensorManagerNeeds();

// Sensor type code of a device class (the top four bits of a device code); 0 above 9.
int SensorTypeOfDeviceClass(int deviceClass);
