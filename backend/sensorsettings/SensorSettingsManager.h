#pragma once

#include "sensors/VexSensorManager.h"

#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_sensorsettings.pb.h"
#include "korvane_datastructures_status.pb.h"

#include <memory>
#include <mutex>
#include <string>

namespace korvane::dblayer {
class DbSenorSettingManagement;
class DbCalibrationManagement;
}  // namespace korvane::dblayer

namespace korvane::sensorsettings {

// The settings of digital sensors: known sensors and their stored settings versions, the
// settings a sensor holds itself, and the runtime settings of oxygen sensors and BOD probes.
// Reading or writing a sensor stores nothing; the callers chain the steps. Every store call
// holds the mutex, so the store's one connection never serves two threads at once.
//
// Threads: the sensor settings service and the calibration managers call it from the gRPC pool.
// Ownership: the sensor manager and both stores are shared with the composition root.
class SensorSettingsManager {
public:
    using SettingsStorePtr = std::shared_ptr<dblayer::DbSenorSettingManagement>;
    using CalibrationStorePtr = std::shared_ptr<dblayer::DbCalibrationManagement>;
    using SensorManagerPtr = std::shared_ptr<core::lib::measurement::vex::VexSensorManager>;
    using SensorSettingsPayload = proto::korvane::ds::sensorsetting::SensorSettingsPayload;
    using SensorSettingResponse = proto::korvane::ds::sensorsetting::SensorSettingResponse;
    using CreateUpateResponse = proto::korvane::ds::common::CreateUpateResponse;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDResponse = proto::korvane::ds::common::UniqueIDResponse;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using GenericResponse = proto::korvane::ds::common::GenericResponse;
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;
    using CalibrationResultFilters = proto::korvane::ds::measurement::CalibrationResultFilters;
    using LyrRuntimeResponse = proto::korvane::ds::measurement::vex::LyrSensorRuntimeSettingResponse;
    using LyrRuntimeUpdate = proto::korvane::ds::measurement::vex::LyrSensorRuntimeSettingUpdateRequest;
    using BodRuntimeResponse = proto::korvane::ds::measurement::vex::BodSensorRuntimeSettingResponse;
    using BodRuntimeUpdate = proto::korvane::ds::measurement::vex::BodSensorRuntimeSettingUpdateRequest;

    SensorSettingsManager(SettingsStorePtr settingsStore, CalibrationStorePtr calibrationStore,
                          SensorManagerPtr sensorManager);

    // Stored known sensors, settings versions and calibration links.
    void AddAKnownSensor(const SensorSettingsPayload& payload, CreateUpateResponse& response);
    void UpdateSensorSetting(const SensorSettingsPayload& payload, CreateUpateResponse& response);
    void GetSettingOfSpecificKnownSensor(const UniqueID& request, SensorSettingResponse& response);
    void GetAllKnownSensors(UniqueIDListResponse& response);
    void GetASpecificKnownSensor(const UniqueID& request, SensorSettingResponse& response);
    void GetLatestCalibrationUuidFromKnownDeviceId(const UniqueID& request, UniqueIDResponse& response);
    void UpdateCalibrationVersionUuidInDeviceSettingVersion(const CalibrationResult& request, RequestStatus& status);
    void FilterCalibrationResult(const CalibrationResultFilters& request, UniqueIDListResponse& response);
    // The stored result packed into data, an empty one when it was not read.
    void GetASpecificCalibrationResult(const UniqueID& request, GenericResponse& response);

    // The settings the sensor holds, by the payload's sensor_type; another type leaves the
    // reply without a status.
    void GetSensorSettingsFromSensor(const SensorSettingsPayload& payload, SensorSettingResponse& response);
    void UpdateSensorPersistentSetting(const SensorSettingsPayload& payload, CreateUpateResponse& response);

    void GetLyrRuntimeSettings(const UniqueID& request, LyrRuntimeResponse& response);
    void SetLyrRuntimeSettings(const LyrRuntimeUpdate& request, RequestStatus& status);
    void GetBodRuntimeSettings(const UniqueID& request, BodRuntimeResponse& response);
    void SetBodRuntimeSettings(const BodRuntimeUpdate& request, RequestStatus& status);

private:
    template <typename Kind>
    void readSettings(const SensorSettingsPayload& payload, SensorSettingResponse& response);
    template <typename Kind>
    void writeSettings(const SensorSettingsPayload& payload, CreateUpateResponse& response);
    template <typename Sensor>
    std::shared_ptr<Sensor> findSensor(const std::string& id, int typeCode, const std::string& prefix,
                                       const std::string& typeWord, const std::string& classWord,
                                       RequestStatus& status) const;

    const SettingsStorePtr settingsStore;
    const CalibrationStorePtr calibrationStore;
    std::mutex mutex;
    const SensorManagerPtr sensorManager;
};

}  // namespace korvane::sensorsettings
