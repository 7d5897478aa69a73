// The sensor-event thread of the measurement manager: once a second, or at once when woken, a
// snapshot of the sensors is compared with the previous one and the differences are published.
// A pass reads nothing of the sensor manager: it takes the sensors' live data with the calibration
// summaries and the wireless list that the two workers read last, each on a thread of its own.
#include "measurement/MeasurementManager.h"

#include "logging/Logger.h"

#include "helpers/SensorReadings.h"

#include <google/protobuf/util/message_differencer.h>

#include <chrono>

namespace korvane::measurement {
namespace {

using google::protobuf::util::MessageDifferencer;
using logging::logInformation;

int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Walks both collections in step, so it relies on them iterating in the same order. Equal sizes
// are checked first, which keeps the right iterator in range. Sensors A and B against A and C
// differ at the second key, without comparing those messages.
bool sameSummaries(const CalibrationSummaries& a, const CalibrationSummaries& b) {
    if (a.size() != b.size()) return false;
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right)
        if (left->first != right->first || !MessageDifferencer::Equals(left->second, right->second)) return false;
    return true;
}

// An empty set means no restriction. An unknown kind is refused even then, and an uninitialized
// one passes whatever the set holds. Any other kind needs its code in a non-empty set: if it is
// missing, count gives 0 and the result is false.
bool isSupportedSensorType(const std::set<int>& types, int code) {
    const auto kind = korvane::vex::sensorKindFromCode(code);
    if (kind == korvane::vex::SensorKind::kUnknown) return false;
    if (kind == korvane::vex::SensorKind::kUninitialized || types.empty()) return true;
    return types.count(code) > 0;
}

}  // namespace

void MeasurementManager::startEventDetection() {
    // The detection loop starts first, so its first pass may run before either reader has
    // delivered anything. That is fine, since a reader wakes the loop when its result differs from
    // the one held.
    eventDetectionLoop.start();
    logInformation() << "Sensor event detection thread started.";
    summaryReads.start();
    wirelessReads.start();
}

// Wakes the two readers as well as the detection loop. The pass started here may run before they
// finish and then still compares their previous data; a reader that finds a change wakes the loop
// once more.
void MeasurementManager::triggerEventDetection() {
    summaryReads.wake();
    wirelessReads.wake();
    triggerLiveDataPass();
}

// Wakes the detection loop alone. The readers use this after a change; triggerEventDetection would
// set both of them reading again each time.
void MeasurementManager::triggerLiveDataPass() { eventDetectionLoop.wake(); }

void MeasurementManager::stopEventDetection() {
    eventDetectionLoop.stop();
    logInformation() << "Sensor event detection thread stopped.";
}

void MeasurementManager::detectSensorEvents() {
    // Snapshot and conversion are made before the lock below: takeSensorSnapshot takes stateMutex
    // itself, and reading the sensors would otherwise hold up everyone waiting for it.
    const SensorSnapshot snapshot = takeSensorSnapshot();
    const auto sensors = unifiedSensors(snapshot);
    std::vector<evpb::SensorEvent> events;
    {
        std::lock_guard lock(stateMutex);
        events = detectorState.computeSensorEvents(snapshot.time, sensors, snapshot.wireless);
        passDone = true;
    }
    // Published after stateMutex is released, so copying events to the streams does not block
    // threads that need the state.
    for (const auto& event : events) broadcaster.publish(event);
}

evpb::SensorEvent MeasurementManager::getSnapshotEvent() {
    {
        std::lock_guard lock(stateMutex);
        if (passDone) return detectorState.makeSnapshotEvent();
    }
    const SensorSnapshot snapshot = takeSensorSnapshot();
    // Before the first pass detectorState has nothing to show, so the answer comes from a
    // temporary state. detectorState is left untouched, and the first pass still makes its own
    // comparison.
    korvane::vex::SensorEventDetectorState fresh;
    fresh.computeSensorEvents(snapshot.time, unifiedSensors(snapshot), snapshot.wireless);
    return fresh.makeSnapshotEvent();
}

MeasurementManager::SensorSnapshot MeasurementManager::takeSensorSnapshot() {
    SensorSnapshot snapshot;
    {
        std::lock_guard lock(stateMutex);
        snapshot.supportedTypes = supportedTypes;
        snapshot.calibrations = latestCalibrations;
        // While discovery is paused the snapshot carries no wireless list, even if latestWireless
        // still holds one because readWirelessList has not run since.
        if (!discoveryPaused) snapshot.wireless = latestWireless;
    }
    // Sensors without live data are left out, because makeUnifiedSensor dereferences that record
    // without a check.
    for (const auto& sensor : sensorManager->GetSensors())
        if (sensor->GetLiveData()) snapshot.sensors.push_back(sensor);
    snapshot.autoRead = collectAutoReadStates();
    snapshot.time = nowMilliseconds();
    return snapshot;
}

void MeasurementManager::readCalibrationSummaries() {
    CalibrationSummaryProvider provider;
    std::set<int> types;
    {
        // Provider and types are copied under the lock and used after it, so a slow provider call
        // does not hold up a detection pass.
        std::lock_guard lock(stateMutex);
        provider = calibrationSummaryProvider;
        types = supportedTypes;
    }
    if (!provider) return;
    std::vector<std::string> summaryIds;
    for (const auto& sensor : sensorManager->GetSensors()) {
        const auto kind = sensor->GetSensorType();
        if (sensor->GetLiveData() && kind != korvane::vex::SensorKind::kUninitialized &&
            isSupportedSensorType(types, sensorKindCode(kind)))
            summaryIds.push_back(sensor->GetId());
    }
    CalibrationSummaries summaries = provider(summaryIds);
    bool changed = false;
    {
        std::lock_guard lock(stateMutex);
        // Compared before the move below, which leaves summaries with unspecified content. The
        // result is kept in changed so that the wake-up happens outside the lock.
        changed = !sameSummaries(summaries, latestCalibrations);
        latestCalibrations = std::move(summaries);
    }
    if (changed) triggerLiveDataPass();
}

void MeasurementManager::readWirelessList() {
    if (discoveryPaused) {
        std::lock_guard lock(stateMutex);
        // With no list held, the first successful read after the pause counts as a change and
        // wakes a pass, even if the list is the same as before.
        latestWireless.reset();
        return;
    }
    wlpb::AvailableWirelessSensorsResponse wireless;
    // A failed read keeps the list read last: the next pass finds no change in it.
    if (!sensorManager->GetWirelessSensors(wireless)) return;
    bool changed = false;
    {
        std::lock_guard lock(stateMutex);
        changed = !latestWireless || !MessageDifferencer::Equals(*latestWireless, wireless);
        latestWireless = std::move(wireless);
    }
    if (changed) triggerLiveDataPass();
}

std::map<std::string, MeasurementManager::AutoReadFlags> MeasurementManager::collectAutoReadStates() {
    // The auto-read list and executors have a mutex of their own. takeSensorSnapshot calls this
    // after releasing stateMutex, so the two locks are not nested there.
    std::lock_guard lock(autoReadMutex);
    std::map<std::string, AutoReadFlags> states;
    for (const auto& id : autoReadSensorList) {
        const auto executor = autoReadExecutors.find(id);
        // Being in the list means running; finished also needs an executor that reports a stable
        // value. A listed sensor without an executor gives {true, false}.
        states[id] = {true, executor != autoReadExecutors.end() && executor->second->IsStable()};
    }
    return states;
}

std::vector<evpb::UnifiedSensor> MeasurementManager::unifiedSensors(const SensorSnapshot& snapshot) const {
    std::vector<evpb::UnifiedSensor> sensors;
    for (const auto& sensor : snapshot.sensors) sensors.push_back(makeUnifiedSensor(*sensor, snapshot));
    return sensors;
}

evpb::UnifiedSensor MeasurementManager::makeUnifiedSensor(const vex::VexBaseSensor& sensor,
                                                          const SensorSnapshot& snapshot) const {
    const auto live = sensor.GetLiveData();
    const auto& info = live->MeasureInfo;
    evpb::UnifiedSensor unified;
    unified.set_uuid(sensor.GetId());
    unified.set_type_name(info.type);
    unified.set_model(info.model);
    unified.set_serial_no(info.serialNo);
    unified.set_sensor_name(live->sensorName);
    unified.set_slot(info.slot);
    // Only a sensor whose last live-data read succeeded counts as connected.
    unified.set_connection_state(sensor.GetAvailability() == vex::kAvailable ? evpb::CONN_STATE_CONNECTED
                                                                             : evpb::CONN_STATE_DISCONNECTED);
    unified.set_is_on_default(live->isOnDefault);
    unified.set_measurement_mode(live->measurementMode);
    unified.set_measurement_interval(live->measurementInterval);
    unified.set_min_measurement_interval(live->measurementIntervalMin);
    // The read time of the record's values; a record kept after a failed read keeps its own.
    unified.set_measured_at_ms(live->measuredAtMs);
    for (const auto& parameter : live->parameters) {
        auto* entry = unified.add_parameters();
        entry->set_parameter_name(parameter.name);
        for (const auto& mode : parameter.modes) {
            auto* out = entry->add_parameter_modes();
            out->set_mode_name(mode.name);
            out->set_mode_unit(mode.unit);
            out->set_value(mode.value);
        }
    }
    unified.set_autoread_requested_by_sensor(live->autoReadRequested);
    // A sensor outside the auto-read list has no entry, and both fields keep their default.
    if (const auto flags = snapshot.autoRead.find(sensor.GetId()); flags != snapshot.autoRead.end()) {
        unified.set_autoread_running(flags->second.running);
        unified.set_autoread_finished(flags->second.finished);
    }
    if (const auto summary = snapshot.calibrations.find(sensor.GetId()); summary != snapshot.calibrations.end())
        *unified.mutable_calibration() = summary->second;
    const auto kind = sensor.GetSensorType();
    // The empty list is reported separately from the lookup. An empty set gives a count of 0, so
    // by the lookup alone a missing restriction would look the same as an unsupported type.
    korvane::vex::completeUnifiedSensor(unified, kind, snapshot.supportedTypes.empty(),
                                        snapshot.supportedTypes.count(sensorKindCode(kind)) > 0);
    return unified;
}

}  // namespace korvane::measurement
