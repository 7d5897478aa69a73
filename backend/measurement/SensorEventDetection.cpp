// The sensor-event thread of the measurement manager: once a second, or at once when woken, a
// snapshot of the sensors is compared with the previous one and the differences are published.
// A pass woken by new live data alone reads nothing of the sensor manager: it takes the sensors'
// live data with the calibration summaries and the wireless list of the last whole pass.
#include "measurement/MeasurementManager.h"

#include "logging/Logger.h"

#include "helpers/SensorReadings.h"

#include <chrono>

namespace korvane::measurement {
namespace {

using logging::logInformation;

int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool isSupportedSensorType(const std::set<int>& types, int code) {
    const auto kind = korvane::vex::sensorKindFromCode(code);
    if (kind == korvane::vex::SensorKind::kUnknown) return false;
    if (kind == korvane::vex::SensorKind::kUninitialized || types.empty()) return true;
    return types.count(code) > 0;
}

}  // namespace

void MeasurementManager::startEventDetection() {
    std::lock_guard lock(threadMutex);
    if (running) return;
    running = true;
    eventThread = std::thread([this] { eventDetectionLoop(); });
}

void MeasurementManager::triggerEventDetection() {
    {
        std::lock_guard lock(threadMutex);
        wakeRequested = true;
    }
    threadWake.notify_all();
}

void MeasurementManager::triggerLiveDataPass() {
    {
        std::lock_guard lock(threadMutex);
        livePassRequested = true;
    }
    threadWake.notify_all();
}

void MeasurementManager::stopEventDetection() {
    {
        std::lock_guard lock(threadMutex);
        running = false;
    }
    threadWake.notify_all();
    if (eventThread.joinable()) eventThread.join();
}

void MeasurementManager::eventDetectionLoop() {
    logInformation() << "Sensor event detection thread started.";
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(threadMutex);
    auto nextWholePass = Clock::now();
    while (running) {
        const bool whole = wakeRequested || Clock::now() >= nextWholePass;
        wakeRequested = false;
        livePassRequested = false;
        lock.unlock();
        // A pass that throws is logged; the thread goes on with the next one.
        try {
            detectSensorEvents(whole);
        } catch (const std::exception& e) {
            logging::logError() << "Sensor event detection pass failed: " << e.what();
        } catch (...) {
            logging::logError() << "Sensor event detection pass failed with an unknown exception";
        }
        lock.lock();
        if (whole) nextWholePass = Clock::now() + std::chrono::seconds(1);
        threadWake.wait_until(lock, nextWholePass,
                              [this] { return !running || wakeRequested || livePassRequested; });
    }
    lock.unlock();
    logInformation() << "Sensor event detection thread stopped.";
}

void MeasurementManager::detectSensorEvents(bool whole) {
    const SensorSnapshot snapshot = takeSensorSnapshot(whole);
    const auto sensors = unifiedSensors(snapshot);
    std::vector<evpb::SensorEvent> events;
    {
        std::lock_guard lock(stateMutex);
        events = detectorState.computeSensorEvents(snapshot.time, sensors, snapshot.wireless);
        passDone = true;
        if (whole) {
            keptCalibrations = snapshot.calibrations;
            keptWireless = snapshot.wireless;
        }
    }
    for (const auto& event : events) broadcaster.publish(event);
}

evpb::SensorEvent MeasurementManager::getSnapshotEvent() {
    {
        std::lock_guard lock(stateMutex);
        if (passDone) return detectorState.makeSnapshotEvent();
    }
    const SensorSnapshot snapshot = takeSensorSnapshot(true);
    korvane::vex::SensorEventDetectorState fresh;
    fresh.computeSensorEvents(snapshot.time, unifiedSensors(snapshot), snapshot.wireless);
    return fresh.makeSnapshotEvent();
}

MeasurementManager::SensorSnapshot MeasurementManager::takeSensorSnapshot(bool whole) {
    SensorSnapshot snapshot;
    CalibrationSummaryProvider provider;
    {
        std::lock_guard lock(stateMutex);
        snapshot.supportedTypes = supportedTypes;
        provider = calibrationSummaryProvider;
        if (!whole) {
            snapshot.calibrations = keptCalibrations;
            snapshot.wireless = keptWireless;
        }
    }
    std::vector<std::string> summaryIds;
    for (const auto& sensor : sensorManager->GetSensors()) {
        if (!sensor->GetLiveData()) continue;
        snapshot.sensors.push_back(sensor);
        const auto kind = sensor->GetSensorType();
        if (kind != korvane::vex::SensorKind::kUninitialized &&
            isSupportedSensorType(snapshot.supportedTypes, sensorKindCode(kind)))
            summaryIds.push_back(sensor->GetId());
    }
    if (whole && provider) snapshot.calibrations = provider(summaryIds);
    if (whole && !discoveryPaused) {
        wlpb::AvailableWirelessSensorsResponse wireless;
        if (sensorManager->GetWirelessSensors(wireless)) snapshot.wireless = std::move(wireless);
    }
    snapshot.autoRead = collectAutoReadStates();
    snapshot.time = nowMilliseconds();
    return snapshot;
}

std::map<std::string, MeasurementManager::AutoReadFlags> MeasurementManager::collectAutoReadStates() {
    std::lock_guard lock(autoReadMutex);
    std::map<std::string, AutoReadFlags> states;
    for (const auto& id : autoReadSensorList) {
        const auto executor = autoReadExecutors.find(id);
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
    if (const auto flags = snapshot.autoRead.find(sensor.GetId()); flags != snapshot.autoRead.end()) {
        unified.set_autoread_running(flags->second.running);
        unified.set_autoread_finished(flags->second.finished);
    }
    if (const auto summary = snapshot.calibrations.find(sensor.GetId()); summary != snapshot.calibrations.end())
        *unified.mutable_calibration() = summary->second;
    const auto kind = sensor.GetSensorType();
    korvane::vex::completeUnifiedSensor(unified, kind, snapshot.supportedTypes.empty(),
                                        snapshot.supportedTypes.count(sensorKindCode(kind)) > 0);
    return unified;
}

}  // namespace korvane::measurement
