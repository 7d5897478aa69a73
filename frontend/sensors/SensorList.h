#pragma once

#include "frontend/sensors/SensorAdapter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korvane::frontend::sensors {

using SharedSensor = std::shared_ptr<SensorAdapter>;

// A party told of every updated and every removed sensor of the list.
class ISensorSubscriber {
public:
    virtual ~ISensorSubscriber() = default;
    virtual void onSensorUpdated(const SharedSensor& adapter) = 0;
    virtual void onSensorRemoved(const SharedSensor& adapter) = 0;
    virtual std::string name() const = 0;
};

class ISensorPublisher {
public:
    virtual ~ISensorPublisher() = default;
    virtual void subscribe(ISensorSubscriber* subscriber) = 0;
    virtual void unsubscribe(ISensorSubscriber* subscriber) = 0;
    virtual void notifySensorUpdated(const SharedSensor& adapter) = 0;
    virtual void notifySensorRemoved(const SharedSensor& adapter) = 0;
};

// Connection kinds of a sensor update and a filter.
constexpr int kConnectionWired = 0;
constexpr int kConnectionWireless = 1;
constexpr int kConnectionOther = 2;

// One sensor's state as one pass of the list service assembles it.
struct SensorUpdate {
    std::string uuid;
    int connectionType = 0;
    bool connected = false;
    bool available = false;
    SensorAdapter::MeasureInfo measureInfo;
    SensorAdapter::Parameters parameters;
    // When the sensor manager read the parameters (host's monotonic clock, ms; 0 when unknown).
    int64_t measuredAtMs = 0;
    // The backend reports the sensor connected (not disconnected, connecting or failed).
    bool backendConnected = false;
    SensorAdapter::WirelessInfo wirelessInfo;
    bool inProgress = false;
    bool connFailed = false;
    std::string desiredState;
    std::string actualState;
    std::optional<SensorAdapter::CalibrationSummary> calibration;
    bool sensorUnknown = false;
};

// Selects adapters; an unset criterion does not constrain.
struct SensorListFilter {
    std::optional<bool> sensorConnected;
    std::optional<bool> isAvailable;
    std::optional<int> connectionType;
    std::optional<int> sensorType;
    std::optional<std::vector<int>> sensorTypes;

    bool matches(const SharedSensor& adapter) const;
};

// The one list of known sensors, one adapter per identifier, in ascending identifier order.
class SensorList : public ISensorPublisher {
public:
    SensorList() = default;
    SensorList(const SensorList&) = delete;
    SensorList& operator=(const SensorList&) = delete;

    void subscribe(ISensorSubscriber* subscriber) override;
    void unsubscribe(ISensorSubscriber* subscriber) override;
    // Every subscriber in subscription order; one that throws is logged and skipped.
    void notifySensorUpdated(const SharedSensor& adapter) override;
    void notifySensorRemoved(const SharedSensor& adapter) override;

    void addSensor(const std::string& uuid);
    void removeSensor(const std::string& uuid);
    void removeSensor(const SensorListFilter& filter);
    void removeAllSensors();
    void updateSensor(const std::string& uuid, const SensorUpdate& update);
    std::vector<SharedSensor> sensors() const;

    void setManualTemperature(double value) { manualTemp = value; }
    double manualTemperature() const { return manualTemp; }

private:
    template <class Call>
    void notifyEach(const SharedSensor& adapter, Call call);

    std::map<std::string, SharedSensor> entries;
    // The subscribers that refused a listed sensor's last event; its next refusal is not logged.
    std::set<std::pair<ISensorSubscriber*, const SensorAdapter*>> refusals;
    std::vector<ISensorSubscriber*> subscribers;
    double manualTemp = 0;
};

}  // namespace korvane::frontend::sensors
