#pragma once

#include "frontend/sensors/AutoReadChecker.h"
#include "frontend/sensors/SensorList.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/SlotManagement.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korvane::frontend::sensors {

// A subscriber of the sensor list that keeps one list model of the sensors it accepts.
class SensorListHandler : public ISensorSubscriber {
public:
    SensorListHandler(SensorListFilter filter, std::string name);

    void onSensorUpdated(const SharedSensor& sensor) override { handleSensorUpdate(sensor); }
    void onSensorRemoved(const SharedSensor& sensor) override;
    std::string name() const override { return handlerName; }

    void setFilter(const SensorListFilter& next);
    SensorListModel* model() const { return listModel.get(); }
    bool matches(const SharedSensor& sensor) const { return filter.matches(sensor); }
    const SensorListFilter& currentFilter() const { return filter; }

protected:
    virtual void handleSensorUpdate(const SharedSensor& sensor) = 0;
    virtual void handleFilterChange() {}

    SensorListFilter filter;
    std::unique_ptr<SensorListModel> listModel;

private:
    std::string handlerName;
};

// The connected sensors on their tiles; no new sensor is placed while an auto-read runs.
class ActiveSensorListHandler : public SensorListHandler {
public:
    using SensorCallback = std::function<void(const SharedSensor&)>;

    ActiveSensorListHandler(int maxSensors, std::shared_ptr<std::vector<QString>> autoReadSensors,
                            SensorCallback onSlotAllocated = {}, SensorCallback onSensorAccepted = {});

    // A removed sensor frees its tile at once, so the same sensor coming back gets one again.
    void onSensorRemoved(const SharedSensor& sensor) override;

protected:
    // Throws std::runtime_error for a sensor on neither a wired nor the wireless channel.
    void handleSensorUpdate(const SharedSensor& sensor) override;

private:
    const ISlotManagement& strategyFor(const SharedSensor& sensor) const;

    ChannelMap channels;
    WiredSensorSlotManagement wiredSlotManagement;
    WirelessSensorSlotManagement wirelessSlotManagement;
    AutoReadChecker autoReadChecker;
    SensorCallback onSlotAllocated;
    SensorCallback onSensorAccepted;
    std::set<QString> unplaced;  // sensors whose refusal is written already
};

// The active list's sensors that a calibration may choose from.
class CalibrationSensorListHandler : public SensorListHandler {
public:
    explicit CalibrationSensorListHandler(ActiveSensorListHandler& active);

protected:
    void handleSensorUpdate(const SharedSensor& sensor) override;
    void handleFilterChange() override;

private:
    ActiveSensorListHandler& active;
};

// The available wireless sensors; new ones are taken in only while a scan runs.
class WirelessSensorListHandler : public SensorListHandler {
public:
    explicit WirelessSensorListHandler(std::shared_ptr<bool> scanRunning);

protected:
    void handleSensorUpdate(const SharedSensor& sensor) override;

private:
    std::shared_ptr<bool> scanRunning;
};

}  // namespace korvane::frontend::sensors
