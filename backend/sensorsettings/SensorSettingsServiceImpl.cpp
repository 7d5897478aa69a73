/*
 * Answers each RPC inside a lambda passed to forward, along one of two paths. Stored-settings
 * calls go to the manager, which fills the reply itself; most of these methods are generated by
 * macro from the lists in the header. Typed calls look up a handler by sensor type, take its
 * integer result code and let finish turn that code into the reply's error and status. Calls that
 * write pass actingUserMay first, and a refusal ends the call with the reason already in the
 * reply. The settingsChanged hook is called only after a typed update, a reset or a calibration
 * link has succeeded.
 */
#include "sensorsettings/SensorSettingsServiceImpl.h"

#include "calibration/CalibrationManagerBase.h"
#include "constants/UserManagementDefaults.h"

namespace {

namespace sspb = proto::korvane::ds::sensorsetting;
using SensorInfo = proto::korvane::ds::sensorsmessages::SensorInfo;

// The sensor an update is for: its identity, else the id inside its typed settings.
std::string settingsSensorId(const sspb::SensorSettings& settings) {
    if (!settings.identity().unique_id().empty()) return settings.identity().unique_id();
    // settings_case() is the field number of the typed message that is set. With none set it is 0,
    // which matches no field, so the lookup gives null and the id comes back empty.
    const auto* field = settings.GetDescriptor()->FindFieldByNumber(settings.settings_case());
    if (!field) return {};
    const auto& typed = settings.GetReflection()->GetMessage(settings, field);
    // Looking the field up by name lets one function serve all the typed messages. The cast below
    // relies on a field of this name always being a SensorInfo; a typed message that declares it
    // with another type must not reach that cast.
    const auto* info = typed.GetDescriptor()->FindFieldByName("sensor_setting_info");
    if (!info) return {};
    return static_cast<const SensorInfo&>(typed.GetReflection()->GetMessage(typed, info)).unique_id();
}

// The acting user a write names: its header's editor, else its creator.
std::string actingUserOf(const proto::korvane::ds::common::VersionHeader& header) {
    // An empty editor counts as not given. When both fields are empty the result is empty too, and
    // the acting-user check receives that empty id.
    return header.editedbyuseruuid().empty() ? header.createdbyuseruuid() : header.editedbyuseruuid();
}
// This overload and the next let the guarded macro write a refusal the same way, whether the reply
// is itself a RequestStatus or carries one inside.
proto::korvane::ds::status::RequestStatus& statusOf(proto::korvane::ds::status::RequestStatus& status) {
    return status;
}
proto::korvane::ds::status::RequestStatus& statusOf(proto::korvane::ds::common::CreateUpateResponse& response) {
    return *response.mutable_status();
}

// Sets error and status from the same code so that they can't disagree: successfull is true for
// SETTINGS_ERROR_NONE and false for any other code. It overwrites both fields, so it has to run
// after the handler and must not run after a refusal.
template <typename Reply>
void finish(Reply& reply, int code) {
    reply.set_error(static_cast<sspb::SensorSettingsError>(code));
    reply.mutable_status()->set_successfull(code == sspb::SETTINGS_ERROR_NONE);
}

}  // namespace

SensorSettingsServiceImpl::SensorSettingsServiceImpl(std::shared_ptr<Manager> m, SensorSettingsServiceDeps d,
                                                     bool logPayloads)
    : BaseGrpcService(logPayloads), manager(std::move(m)), deps(std::move(d)) {}

::grpc::Status SensorSettingsServiceImpl::GetAllKnownSensors(::grpc::ServerContext*,
                                                             const google::protobuf::Empty* request,
                                                             sspb_service::common::UniqueIDListResponse* response) {
    // The lambda captures by reference, here and in the RPCs below, so it has to run before the
    // method returns.
    return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->GetAllKnownSensors(*response); });
}

::grpc::Status SensorSettingsServiceImpl::UpdateCalibrationVersionUuidInDeviceSettingVersion(
    ::grpc::ServerContext*, const sspb_service::calibration::CalibrationResult* request,
    sspb_service::status::RequestStatus* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] {
        if (!actingUserMay(actingUserOf(request->header()), *response)) return;
        // The manager writes its outcome into the response, and the next line reads it back. The
        // hook is therefore told of the device only once the link is stored.
        manager->UpdateCalibrationVersionUuidInDeviceSettingVersion(*request, *response);
        if (response->successfull()) notify(request->device_id());
    });
}

// Name and Operation are separate because they can differ: GetCalibrationResult runs the manager's
// GetASpecificCalibrationResult, and GetSensorCurrentPersistedSetting runs
// GetSensorSettingsFromSensor.
#define KORVANE_DEFINE_RPC(Name, Operation, Request, Response)                                                   \
    ::grpc::Status SensorSettingsServiceImpl::Name(::grpc::ServerContext*, const sspb_service::Request* request, \
                                                   sspb_service::Response* response) {                          \
        return forward(__PRETTY_FUNCTION__, request, response, [&] { manager->Operation(*request, *response); });  \
    }
// The header declares its methods from this same list, so an RPC added there gets both its
// declaration and its definition.
KORVANE_SENSOR_SETTINGS_FORWARDED_RPCS(KORVANE_DEFINE_RPC)
#undef KORVANE_DEFINE_RPC

#define KORVANE_DEFINE_RPC(Name, Operation, Request, Response)                                                   \
    ::grpc::Status SensorSettingsServiceImpl::Name(::grpc::ServerContext*, const sspb_service::Request* request, \
                                                   sspb_service::Response* response) {                          \
        return forward(__PRETTY_FUNCTION__, request, response, [&] {                                              \
            if (actingUserMay(actingUserOf(request->header()), statusOf(*response)))                            \
                manager->Operation(*request, *response);                                                         \
        });                                                                                                      \
    }
KORVANE_SENSOR_SETTINGS_GUARDED_RPCS(KORVANE_DEFINE_RPC)
#undef KORVANE_DEFINE_RPC

SensorSettingsServiceImpl::HandlerPtr SensorSettingsServiceImpl::resolveHandler(const std::string& sensorId,
                                                                               int& code) const {
    // The code is set ahead of each test, so an early return already carries its reason. An
    // unlisted sensor gives SETTINGS_ERROR_SENSOR_NOT_AVAILABLE, a listed one without a handler
    // gives SETTINGS_ERROR_UNSUPPORTED_TYPE, and SETTINGS_ERROR_NONE goes only with a non-null
    // handler.
    code = sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    if (!deps.sensorManager) return nullptr;
    const auto sensor = deps.sensorManager->GetSensor(sensorId);
    if (!sensor) return nullptr;
    code = sspb::SETTINGS_ERROR_UNSUPPORTED_TYPE;
    if (!deps.registry) return nullptr;
    auto handler = deps.registry->handlerFor(static_cast<int>(sensor->GetSensorType()));
    if (handler) code = sspb::SETTINGS_ERROR_NONE;
    return handler;
}

// A refused write stores nothing: it answers SETTINGS_ERROR_DATABASE, the code of a change that
// was not stored, with the reason in the status's extended status.
bool SensorSettingsServiceImpl::actingUserMay(const std::string& userUuid, sspb::SensorSettingsWriteReply& reply) const {
    if (actingUserMay(userUuid, *reply.mutable_status())) return true;
    reply.set_error(sspb::SETTINGS_ERROR_DATABASE);
    return false;
}

// Both the macro-generated writes and the typed writes end up here. When deps.actingUser is empty
// no check is made, and the status is left untouched.
bool SensorSettingsServiceImpl::actingUserMay(const std::string& userUuid,
                                              proto::korvane::ds::status::RequestStatus& status) const {
    if (!deps.actingUser) return true;
    return korvane::calib::actingUserMay(*deps.actingUser, userUuid, korvane::constants::PERMISSION_CAL_SETTINGS_NAME,
                                         status);
}

void SensorSettingsServiceImpl::notify(const std::string& sensorId) const {
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (deps.settingsChanged) deps.settingsChanged(sensorId);
}

::grpc::Status SensorSettingsServiceImpl::GetSensorSettings(::grpc::ServerContext*,
                                                            const sspb_service::common::UniqueID* request,
                                                            sspb::SensorSettingsReply* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] {
        // Left without a value because resolveHandler assigns it on every path.
        int code;
        if (auto handler = resolveHandler(request->uuid(), code))
            code = handler->getSettings(request->uuid(), response->mutable_settings());
        // Reached with or without a handler: code is then either the handler's own result or the
        // reason none was found.
        finish(*response, code);
    });
}

::grpc::Status SensorSettingsServiceImpl::UpdateSensorSettings(::grpc::ServerContext*,
                                                               const sspb::UpdateSensorSettingsRequest* request,
                                                               sspb::SensorSettingsWriteReply* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] {
        // Returns without finish, which would replace the refusal's error code.
        if (!actingUserMay(request->context().user_uuid(), *response)) return;
        const sspb::SensorSettings& settings = request->settings();
        // The handler is chosen by which typed settings the request carries, not by looking the
        // sensor up as resolveHandler does. An update can therefore reach its handler for a sensor
        // that the sensor manager doesn't list.
        const int type = korvane::sensor::sensorTypeOfSettingsCase(settings.settings_case());
        const auto handler = deps.registry ? deps.registry->handlerFor(type) : nullptr;
        // This value stands when there is no registry or it has no handler for the type; otherwise
        // the handler's result replaces it.
        int code = sspb::SETTINGS_ERROR_UNSUPPORTED_TYPE;
        if (handler) code = handler->updateSettings(settings, request->context());
        if (code == sspb::SETTINGS_ERROR_NONE) notify(settingsSensorId(settings));
        finish(*response, code);
    });
}

::grpc::Status SensorSettingsServiceImpl::ResetSensorSettings(::grpc::ServerContext*,
                                                              const sspb::ResetSensorSettingsRequest* request,
                                                              sspb::SensorSettingsWriteReply* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] {
        if (!actingUserMay(request->context().user_uuid(), *response)) return;
        int code;
        if (auto handler = resolveHandler(request->unique_id(), code))
            code = handler->resetSettings(request->unique_id(), request->context());
        // By now the handler's result has replaced the SETTINGS_ERROR_NONE left by resolveHandler,
        // so the hook runs only when the reset itself succeeded.
        if (code == sspb::SETTINGS_ERROR_NONE) notify(request->unique_id());
        finish(*response, code);
    });
}

::grpc::Status SensorSettingsServiceImpl::PrepareSensorCalibration(::grpc::ServerContext*,
                                                                   const sspb::PrepareSensorCalibrationRequest* request,
                                                                   sspb::SensorSettingsWriteReply* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] {
        if (!actingUserMay(request->context().user_uuid(), *response)) return;
        int code;
        if (auto handler = resolveHandler(request->unique_id(), code))
            code = handler->prepareCalibration(request->unique_id(), request->context());
        finish(*response, code);
    });
}

::grpc::Status SensorSettingsServiceImpl::GetCalibrationHistory(::grpc::ServerContext*,
                                                                const sspb::CalibrationHistoryRequest* request,
                                                                sspb::CalibrationHistoryReply* response) {
    return forward(__PRETTY_FUNCTION__, request, response, [&] {
        int code;
        // A read, so no acting user is checked. The handler gets the whole reply to fill, and
        // finish then sets the error and status in it.
        if (auto handler = resolveHandler(request->unique_id(), code))
            code = handler->getCalibrationHistory(request->unique_id(), request->number_of_records(), response);
        finish(*response, code);
    });
}
