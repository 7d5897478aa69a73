#pragma once

#include "sensors/SensorTypeRegistry.h"
#include "sensors/VexSensorManager.h"
#include "sensorsettings/SensorSettingsManager.h"

#include "korvane_sensorsettings_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <functional>
#include <memory>
#include <string>

namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace sspb_service {
namespace common = proto::korvane::ds::common;
namespace status = proto::korvane::ds::status;
namespace calibration = proto::korvane::ds::calibration;
namespace measurement = proto::korvane::ds::measurement;
namespace mvex = proto::korvane::ds::measurement::vex;
namespace sensorsetting = proto::korvane::ds::sensorsetting;
}  // namespace sspb_service

// What the typed RPCs reach besides the manager: the handlers by sensor type, the sensor list,
// the hook told of a sensor whose settings or calibration changed, and the acting-user check
// of settings writes and resets. Each may be empty.
struct SensorSettingsServiceDeps {
    std::shared_ptr<const korvane::sensor::SensorTypeRegistry> registry;
    std::shared_ptr<korvane::core::lib::measurement::vex::VexSensorManager> sensorManager;
    std::function<void(const std::string&)> settingsChanged;
    std::shared_ptr<const korvane::usermanagement::ActingUserCheck> actingUser;
};

// The RPCs handed to one manager operation: name, manager operation, request, response.
#define KORVANE_SENSOR_SETTINGS_FORWARDED_RPCS(X)                                                                    \
    X(GetASpecificKnownSensor, GetASpecificKnownSensor, common::UniqueID, sensorsetting::SensorSettingResponse)      \
    X(GetSettingOfSpecificKnownSensor, GetSettingOfSpecificKnownSensor, common::UniqueID,                           \
      sensorsetting::SensorSettingResponse)                                                                          \
    X(GetASpecificCalibrationResult, GetASpecificCalibrationResult, common::UniqueID, common::GenericResponse)        \
    X(GetLatestCalibrationUuidFromKnownDeviceId, GetLatestCalibrationUuidFromKnownDeviceId, common::UniqueID,       \
      common::UniqueIDResponse)                                                                                      \
    X(FilterCalibrationResult, FilterCalibrationResult, measurement::CalibrationResultFilters,                      \
      common::UniqueIDListResponse)                                                                                  \
    X(GetSensorCurrentPersistedSetting, GetSensorSettingsFromSensor, sensorsetting::SensorSettingsPayload,          \
      sensorsetting::SensorSettingResponse)                                                                          \
    X(GetLyrRuntimeSettings, GetLyrRuntimeSettings, common::UniqueID, mvex::LyrSensorRuntimeSettingResponse)         \
    X(GetBodRuntimeSettings, GetBodRuntimeSettings, common::UniqueID, mvex::BodSensorRuntimeSettingResponse)         \
    X(GetCalibrationResult, GetASpecificCalibrationResult, common::UniqueID, common::GenericResponse)

// The RPCs that change a sensor or its stored settings, handed to one manager operation once the
// acting user of the request's header may change calibration settings.
#define KORVANE_SENSOR_SETTINGS_GUARDED_RPCS(X)                                                                       \
    X(AddAKnownSensor, AddAKnownSensor, sensorsetting::SensorSettingsPayload, common::CreateUpateResponse)           \
    X(UpdateSensorSetting, UpdateSensorSetting, sensorsetting::SensorSettingsPayload, common::CreateUpateResponse)   \
    X(UpdateSensorPersistentSetting, UpdateSensorPersistentSetting, sensorsetting::SensorSettingsPayload,           \
      common::CreateUpateResponse)                                                                                   \
    X(SetLyrRuntimeSettings, SetLyrRuntimeSettings, mvex::LyrSensorRuntimeSettingUpdateRequest, status::RequestStatus) \
    X(SetBodRuntimeSettings, SetBodRuntimeSettings, mvex::BodSensorRuntimeSettingUpdateRequest, status::RequestStatus)

// The sensor settings service: sixteen RPCs handed to the manager, five typed RPCs done by the
// handler of the sensor's type and answered with a SensorSettingsError code.
class SensorSettingsServiceImpl final : public grpc::korvane::sensorsettings::SensorSettingsService::Service,
                                        public korvane::utils::grpc::BaseGrpcService {
public:
    using Manager = korvane::sensorsettings::SensorSettingsManager;
    using HandlerPtr = korvane::sensor::SensorTypeRegistry::HandlerPtr;

    SensorSettingsServiceImpl(std::shared_ptr<Manager> manager, SensorSettingsServiceDeps deps, bool logPayloads);

    ::grpc::Status GetAllKnownSensors(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                      sspb_service::common::UniqueIDListResponse* response) override;
    ::grpc::Status UpdateCalibrationVersionUuidInDeviceSettingVersion(
        ::grpc::ServerContext*, const sspb_service::calibration::CalibrationResult* request,
        sspb_service::status::RequestStatus* response) override;
#define KORVANE_DECLARE_RPC(Name, Operation, Request, Response)                                               \
    ::grpc::Status Name(::grpc::ServerContext*, const sspb_service::Request* request,                         \
                        sspb_service::Response* response) override;
    KORVANE_SENSOR_SETTINGS_FORWARDED_RPCS(KORVANE_DECLARE_RPC)
    KORVANE_SENSOR_SETTINGS_GUARDED_RPCS(KORVANE_DECLARE_RPC)
#undef KORVANE_DECLARE_RPC

    ::grpc::Status GetSensorSettings(::grpc::ServerContext*, const sspb_service::common::UniqueID* request,
                                     sspb_service::sensorsetting::SensorSettingsReply* response) override;
    ::grpc::Status UpdateSensorSettings(::grpc::ServerContext*,
                                        const sspb_service::sensorsetting::UpdateSensorSettingsRequest* request,
                                        sspb_service::sensorsetting::SensorSettingsWriteReply* response) override;
    ::grpc::Status ResetSensorSettings(::grpc::ServerContext*,
                                       const sspb_service::sensorsetting::ResetSensorSettingsRequest* request,
                                       sspb_service::sensorsetting::SensorSettingsWriteReply* response) override;
    ::grpc::Status PrepareSensorCalibration(::grpc::ServerContext*,
                                            const sspb_service::sensorsetting::PrepareSensorCalibrationRequest* request,
                                            sspb_service::sensorsetting::SensorSettingsWriteReply* response) override;
    ::grpc::Status GetCalibrationHistory(::grpc::ServerContext*,
                                         const sspb_service::sensorsetting::CalibrationHistoryRequest* request,
                                         sspb_service::sensorsetting::CalibrationHistoryReply* response) override;

private:
    // The handler of the listed sensor's type, or none with the reason.
    HandlerPtr resolveHandler(const std::string& sensorId, int& code) const;
    // False, with the refusal in the reply, when the acting user may not change sensor settings.
    bool actingUserMay(const std::string& userUuid, sspb_service::sensorsetting::SensorSettingsWriteReply& reply) const;
    // The same for a write of the manager's; the refusal goes into the status.
    bool actingUserMay(const std::string& userUuid, sspb_service::status::RequestStatus& status) const;
    void notify(const std::string& sensorId) const;

    const std::shared_ptr<Manager> manager;
    const SensorSettingsServiceDeps deps;
};
