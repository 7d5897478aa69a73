/*
 * Declares a blocking client whose methods each stand for one RPC and return a bool, with the
 * reply written into a message the caller owns. Private inheritance hides the stub and the base
 * class, so users reach the service through these methods alone. Several methods have nearly equal
 * names or equal message types, so pick by the RPC wanted and not by what compiles.
 */
#pragma once

#include <mutex>
#include <string>

#include "korvane_sensorsettings_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

// The touch interface's client of the sensor settings, runtime settings and calibration history.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class SensorSettingsSerivceClient
    : private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::sensorsettings::SensorSettingsService> {
public:
    using Service = grpc::korvane::sensorsettings::SensorSettingsService;

    // Use this to let several clients work over one channel; the shared_ptr keeps the channel
    // alive for as long as a client holds it.
    explicit SensorSettingsSerivceClient(std::shared_ptr<grpc::Channel> channel);
    explicit SensorSettingsSerivceClient(const std::string& target);
    // Connects to the default backend address, so it needs no argument.
    SensorSettingsSerivceClient();

    // In all these methods request is read and response is written during the call, so both must
    // outlive it and response must not be used by another thread meanwhile.
    bool GetSensorCurrentPersistedSetting(const proto::korvane::ds::sensorsetting::SensorSettingsPayload& request, proto::korvane::ds::sensorsetting::SensorSettingResponse* response);
    bool UpdateSensorPersistentSetting(const proto::korvane::ds::sensorsetting::SensorSettingsPayload& request, proto::korvane::ds::common::CreateUpateResponse* response);
    bool AddAKnownSensor(const proto::korvane::ds::sensorsetting::SensorSettingsPayload& request, proto::korvane::ds::common::CreateUpateResponse* response);
    bool UpdateSensorSetting(const proto::korvane::ds::sensorsetting::SensorSettingsPayload& request, proto::korvane::ds::common::CreateUpateResponse* response);
    // From here on, lookups by UniqueID expect the caller to know the id already;
    // GetAllKnownSensors returns a list of ids.
    bool GetSettingOfSpecificKnownSensor(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::sensorsetting::SensorSettingResponse* response);
    bool GetAllKnownSensors(proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetASpecificKnownSensor(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::sensorsetting::SensorSettingResponse* response);
    bool GetASpecificCalibrationResult(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* response);
    // The id comes wrapped in a UniqueIDResponse, so it has to be taken out before it can serve as
    // the UniqueID request of another call.
    bool GetLatestCalibrationUuidFromKnownDeviceId(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDResponse* response);
    bool UpdateCalibrationVersionUuidInDeviceSettingVersion(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::status::RequestStatus* response);
    bool FilterCalibrationResult(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::UniqueIDListResponse* response);
    bool GetLyrRuntimeSettings(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::measurement::vex::LyrSensorRuntimeSettingResponse* response);
    bool SetLyrRuntimeSettings(const proto::korvane::ds::measurement::vex::LyrSensorRuntimeSettingUpdateRequest& request, proto::korvane::ds::status::RequestStatus* response);
    bool GetBodRuntimeSettings(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::measurement::vex::BodSensorRuntimeSettingResponse* response);
    bool SetBodRuntimeSettings(const proto::korvane::ds::measurement::vex::BodSensorRuntimeSettingUpdateRequest& request, proto::korvane::ds::status::RequestStatus* response);
    // This method and the three after it form a group with its own request and reply types, apart
    // from the SensorSettingsPayload methods above.
    bool GetSensorSettings(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::sensorsetting::SensorSettingsReply* response);
    bool UpdateSensorSettings(const proto::korvane::ds::sensorsetting::UpdateSensorSettingsRequest& request, proto::korvane::ds::sensorsetting::SensorSettingsWriteReply* response);
    bool ResetSensorSettings(const proto::korvane::ds::sensorsetting::ResetSensorSettingsRequest& request, proto::korvane::ds::sensorsetting::SensorSettingsWriteReply* response);
    bool PrepareSensorCalibration(const proto::korvane::ds::sensorsetting::PrepareSensorCalibrationRequest& request, proto::korvane::ds::sensorsetting::SensorSettingsWriteReply* response);
    bool GetCalibrationHistory(const proto::korvane::ds::sensorsetting::CalibrationHistoryRequest& request, proto::korvane::ds::sensorsetting::CalibrationHistoryReply* response);
    bool GetCalibrationResult(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* response);

private:
    // A std::mutex is not recursive, so code running inside a call must not call this object again
    // on the same thread. It also makes the client non-copyable.
    std::mutex mutex;
};
