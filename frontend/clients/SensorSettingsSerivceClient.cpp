/*
 * Carries requests about sensor settings, runtime settings and calibration results to the backend.
 * Each method is a single callStub that receives the shared mutex, a spec, the stub, a pointer to
 * the stub method, the request and the response. The methods differ in the RPC and in two choices
 * made in the spec: how the call's start is logged and how a null response is treated. The status
 * of a call is logged for all of them. The replies are handed on as received, so a true result
 * does not replace reading the response.
 */
#include "frontend/clients/SensorSettingsSerivceClient.h"

#include "frontend/clients/ClientOperation.h"

using namespace korvane::utils::grpc;
using Stub = SensorSettingsSerivceClient::Service::Stub;

namespace {

// Every operation maps a failed call to the one logged status line.
CallSpec spec(std::string_view rpc, EntryLog entry, NullResponse nullResponse, std::string_view logName = {}) {
    // Fields not set here keep the defaults of CallSpec. The RPC name is used twice, as nullName
    // and as the name given to operationSpec, so a log line about a null response and the call
    // itself cannot drift apart.
    CallSpec s;
    s.entry = entry;
    s.nullResponse = nullResponse;
    s.status = StatusReport::Logged;
    // The methods that choose EntryLog::None leave logName out, and those that choose Trace or
    // StartEnd pass their qualified name. Keep that pairing when changing the entry mode of a
    // method.
    s.logName = logName;
    s.nullName = rpc;
    return operationSpec<SensorSettingsSerivceClient::Service>(rpc, s);
}

}  // namespace

SensorSettingsSerivceClient::SensorSettingsSerivceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}
SensorSettingsSerivceClient::SensorSettingsSerivceClient(const std::string& target) : BaseGrpcClient(target) {}
// Uses the address from backendTarget(), then follows the same path as an explicit target.
SensorSettingsSerivceClient::SensorSettingsSerivceClient() : SensorSettingsSerivceClient(backendTarget()) {}

// Sends a whole SensorSettingsPayload even though it reads, where the other lookups of a single
// sensor send a UniqueID. This and the next three methods share the Trace and Silent choices.
bool SensorSettingsSerivceClient::GetSensorCurrentPersistedSetting(const proto::korvane::ds::sensorsetting::SensorSettingsPayload& request, proto::korvane::ds::sensorsetting::SensorSettingResponse* response) {
    // The RPC is named twice, as a string for the spec and as a member pointer for the call. The
    // string is not compared with the pointer when compiling, so change both together.
    return callStub(mutex, spec("GetSensorCurrentPersistedSetting", EntryLog::Trace, NullResponse::Silent, "SensorSettingsSerivceClient::GetSensorCurrentPersistedSetting"), *stub, &Stub::GetSensorCurrentPersistedSetting, request, response);
}

bool SensorSettingsSerivceClient::UpdateSensorPersistentSetting(const proto::korvane::ds::sensorsetting::SensorSettingsPayload& request, proto::korvane::ds::common::CreateUpateResponse* response) {
    return callStub(mutex, spec("UpdateSensorPersistentSetting", EntryLog::Trace, NullResponse::Silent, "SensorSettingsSerivceClient::UpdateSensorPersistentSetting"), *stub, &Stub::UpdateSensorPersistentSetting, request, response);
}

// Has the same request and response types as UpdateSensorPersistentSetting and
// UpdateSensorSetting. The compiler would accept any of the three stub methods here, so the member
// pointer alone decides whether a sensor is added or updated.
bool SensorSettingsSerivceClient::AddAKnownSensor(const proto::korvane::ds::sensorsetting::SensorSettingsPayload& request, proto::korvane::ds::common::CreateUpateResponse* response) {
    return callStub(mutex, spec("AddAKnownSensor", EntryLog::Trace, NullResponse::Silent, "SensorSettingsSerivceClient::AddAKnownSensor"), *stub, &Stub::AddAKnownSensor, request, response);
}

bool SensorSettingsSerivceClient::UpdateSensorSetting(const proto::korvane::ds::sensorsetting::SensorSettingsPayload& request, proto::korvane::ds::common::CreateUpateResponse* response) {
    return callStub(mutex, spec("UpdateSensorSetting", EntryLog::Trace, NullResponse::Silent, "SensorSettingsSerivceClient::UpdateSensorSetting"), *stub, &Stub::UpdateSensorSetting, request, response);
}

// Shares its message types with GetASpecificKnownSensor but calls another RPC, so the two are not
// interchangeable just because they compile alike.
bool SensorSettingsSerivceClient::GetSettingOfSpecificKnownSensor(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::sensorsetting::SensorSettingResponse* response) {
    return callStub(mutex, spec("GetSettingOfSpecificKnownSensor", EntryLog::None, NullResponse::Silent), *stub, &Stub::GetSettingOfSpecificKnownSensor, request, response);
}

// The one method here that asks for a null response to be Reported, and the one without a request
// of its own.
bool SensorSettingsSerivceClient::GetAllKnownSensors(proto::korvane::ds::common::UniqueIDListResponse* response) {
    // The Empty() temporary lives until this return statement has finished, so the reference
    // passed to callStub stays valid for the blocking call.
    return callStub(mutex, spec("GetAllKnownSensors", EntryLog::None, NullResponse::Reported), *stub, &Stub::GetAllKnownSensors, google::protobuf::Empty(), response);
}

bool SensorSettingsSerivceClient::GetASpecificKnownSensor(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::sensorsetting::SensorSettingResponse* response) {
    return callStub(mutex, spec("GetASpecificKnownSensor", EntryLog::None, NullResponse::Silent), *stub, &Stub::GetASpecificKnownSensor, request, response);
}

// From here through FilterCalibrationResult the calls use StartEnd logging and leave the response
// pointer unchecked, so the caller has to supply a valid message.
bool SensorSettingsSerivceClient::GetASpecificCalibrationResult(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* response) {
    return callStub(mutex, spec("GetASpecificCalibrationResult", EntryLog::StartEnd, NullResponse::Unchecked, "SensorSettingsSerivceClient::GetASpecificCalibrationResult"), *stub, &Stub::GetASpecificCalibrationResult, request, response);
}

bool SensorSettingsSerivceClient::GetLatestCalibrationUuidFromKnownDeviceId(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::UniqueIDResponse* response) {
    return callStub(mutex, spec("GetLatestCalibrationUuidFromKnownDeviceId", EntryLog::StartEnd, NullResponse::Unchecked, "SensorSettingsSerivceClient::GetLatestCalibrationUuidFromKnownDeviceId"), *stub, &Stub::GetLatestCalibrationUuidFromKnownDeviceId, request, response);
}

// Takes a full CalibrationResult, not an id, and answers with a RequestStatus that the caller must
// read to learn the backend's verdict.
bool SensorSettingsSerivceClient::UpdateCalibrationVersionUuidInDeviceSettingVersion(const proto::korvane::ds::calibration::CalibrationResult& request, proto::korvane::ds::status::RequestStatus* response) {
    return callStub(mutex, spec("UpdateCalibrationVersionUuidInDeviceSettingVersion", EntryLog::StartEnd, NullResponse::Unchecked, "SensorSettingsSerivceClient::UpdateCalibrationVersionUuidInDeviceSettingVersion"), *stub, &Stub::UpdateCalibrationVersionUuidInDeviceSettingVersion, request, response);
}

// Answers with a list of ids, not with the results themselves. Getting the contents takes a
// further call per id, as GetASpecificCalibrationResult accepts one UniqueID.
bool SensorSettingsSerivceClient::FilterCalibrationResult(const proto::korvane::ds::measurement::CalibrationResultFilters& request, proto::korvane::ds::common::UniqueIDListResponse* response) {
    return callStub(mutex, spec("FilterCalibrationResult", EntryLog::StartEnd, NullResponse::Unchecked, "SensorSettingsSerivceClient::FilterCalibrationResult"), *stub, &Stub::FilterCalibrationResult, request, response);
}

// This and the remaining methods use EntryLog::None and Unchecked: no entry logging is requested,
// a failed status is still logged, and response must point to a message.
bool SensorSettingsSerivceClient::GetLyrRuntimeSettings(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::measurement::vex::LyrSensorRuntimeSettingResponse* response) {
    return callStub(mutex, spec("GetLyrRuntimeSettings", EntryLog::None, NullResponse::Unchecked), *stub, &Stub::GetLyrRuntimeSettings, request, response);
}

bool SensorSettingsSerivceClient::SetLyrRuntimeSettings(const proto::korvane::ds::measurement::vex::LyrSensorRuntimeSettingUpdateRequest& request, proto::korvane::ds::status::RequestStatus* response) {
    return callStub(mutex, spec("SetLyrRuntimeSettings", EntryLog::None, NullResponse::Unchecked), *stub, &Stub::SetLyrRuntimeSettings, request, response);
}

// The Lyr and Bod pairs have their own message types, so mixing up the two kinds of sensor fails
// to compile.
bool SensorSettingsSerivceClient::GetBodRuntimeSettings(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::measurement::vex::BodSensorRuntimeSettingResponse* response) {
    return callStub(mutex, spec("GetBodRuntimeSettings", EntryLog::None, NullResponse::Unchecked), *stub, &Stub::GetBodRuntimeSettings, request, response);
}

bool SensorSettingsSerivceClient::SetBodRuntimeSettings(const proto::korvane::ds::measurement::vex::BodSensorRuntimeSettingUpdateRequest& request, proto::korvane::ds::status::RequestStatus* response) {
    return callStub(mutex, spec("SetBodRuntimeSettings", EntryLog::None, NullResponse::Unchecked), *stub, &Stub::SetBodRuntimeSettings, request, response);
}

bool SensorSettingsSerivceClient::GetSensorSettings(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::sensorsetting::SensorSettingsReply* response) {
    return callStub(mutex, spec("GetSensorSettings", EntryLog::None, NullResponse::Unchecked), *stub, &Stub::GetSensorSettings, request, response);
}

// Differs from UpdateSensorSetting by one letter, but has its own RPC, request and reply types.
bool SensorSettingsSerivceClient::UpdateSensorSettings(const proto::korvane::ds::sensorsetting::UpdateSensorSettingsRequest& request, proto::korvane::ds::sensorsetting::SensorSettingsWriteReply* response) {
    return callStub(mutex, spec("UpdateSensorSettings", EntryLog::None, NullResponse::Unchecked), *stub, &Stub::UpdateSensorSettings, request, response);
}

bool SensorSettingsSerivceClient::ResetSensorSettings(const proto::korvane::ds::sensorsetting::ResetSensorSettingsRequest& request, proto::korvane::ds::sensorsetting::SensorSettingsWriteReply* response) {
    return callStub(mutex, spec("ResetSensorSettings", EntryLog::None, NullResponse::Unchecked), *stub, &Stub::ResetSensorSettings, request, response);
}

// Replies with the same SensorSettingsWriteReply as UpdateSensorSettings and ResetSensorSettings,
// so callers can treat the outcome of all three in one way.
bool SensorSettingsSerivceClient::PrepareSensorCalibration(const proto::korvane::ds::sensorsetting::PrepareSensorCalibrationRequest& request, proto::korvane::ds::sensorsetting::SensorSettingsWriteReply* response) {
    return callStub(mutex, spec("PrepareSensorCalibration", EntryLog::None, NullResponse::Unchecked), *stub, &Stub::PrepareSensorCalibration, request, response);
}

bool SensorSettingsSerivceClient::GetCalibrationHistory(const proto::korvane::ds::sensorsetting::CalibrationHistoryRequest& request, proto::korvane::ds::sensorsetting::CalibrationHistoryReply* response) {
    return callStub(mutex, spec("GetCalibrationHistory", EntryLog::None, NullResponse::Unchecked), *stub, &Stub::GetCalibrationHistory, request, response);
}

// Has the same message types as GetASpecificCalibrationResult. The two call different RPCs, and
// this one requests no start and end logging.
bool SensorSettingsSerivceClient::GetCalibrationResult(const proto::korvane::ds::common::UniqueID& request, proto::korvane::ds::common::GenericResponse* response) {
    return callStub(mutex, spec("GetCalibrationResult", EntryLog::None, NullResponse::Unchecked), *stub, &Stub::GetCalibrationResult, request, response);
}
