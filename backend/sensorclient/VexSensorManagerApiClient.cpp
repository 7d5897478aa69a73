/*
 * Turns calls on sensors, calibrations, settings and wireless devices into HTTP requests on one
 * RestClient, and the answers into status codes, filled records or protobuf replies. Calls that
 * carry a record build a path and hand it to readRecord or writeRecord, which hold the rules on
 * status and body; the wireless calls and the auto-read state go to the REST client directly. A
 * failed exchange arrives as status 0 instead of an exception, so failures travel on as values.
 * The base URL may change and a shutdown may come while calls run: RestClient does the locking,
 * and the code here adds none.
 */
#include "sensorclient/VexSensorManagerApiClient.h"

#include "helpers/InterfaceStatus.h"

#include <Poco/URI.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace korvane::tessaro::vex {
namespace {

using core::lib::measurement::vex::vexApiStatusOfHttp;
using util::json::JsonDocument;
using util::json::JsonUtil;
using util::json::JsonValue;

constexpr const char* kApi = "/api/v1";
// Repeats the prefix of kApi, so a change of the API version has to be made in both.
constexpr const char* kWireless = "/api/v1/wireless-sensors";
// Every character that may delimit something in a URL; the rest outside the unreserved set
// Poco encodes on its own.
constexpr const char* kDelimiters = "!#$&'()*+,/:;=?@[]";

bool isSuccess(int status) { return korvane::vex::isHttpSuccess(status); }
// Status 0 is the REST client's mark for a failed exchange, not an HTTP status; it becomes an
// empty optional so that the wireless mapping can tell no answer from a real one.
std::optional<int> answered(int status) { return status == 0 ? std::nullopt : std::optional<int>(status); }

// Writes the JSON without spaces or line breaks. The size is passed along, so the string does not
// depend on a search for a terminating zero.
std::string compact(const JsonValue& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Typed member reads of the wireless replies; a member of another type is skipped.
const JsonValue* memberOf(const JsonValue& object, const char* name) {
    return util::json::lenient::member(object, name);
}
// The take functions call the setter only when the member is there with the right type; otherwise
// the reply's field keeps what it held. Nothing is reported, so a caller cannot tell a missing
// member from one of another type.
template <typename Set>
void takeString(const JsonValue& object, const char* name, Set set) {
    // The pointer is tested before the type, as a missing member comes back null. The explicit
    // length keeps text that has a zero character inside whole.
    if (const auto* v = memberOf(object, name); v && v->IsString()) set(std::string(v->GetString(), v->GetStringLength()));
}
template <typename Set>
void takeBool(const JsonValue& object, const char* name, Set set) {
    if (const auto* v = memberOf(object, name); v && v->IsBool()) set(v->GetBool());
}
template <typename Set>
void takeInt(const JsonValue& object, const char* name, Set set) {
    // IsInt holds only for whole numbers that fit 32 bits: 12 is taken, while 2.5, 2.0 and
    // 3000000000 are skipped.
    if (const auto* v = memberOf(object, name); v && v->IsInt()) set(v->GetInt());
}

// The reply's request status from the HTTP status; false when the body is not to be read.
template <typename Reply>
bool markRequestStatus(Reply& reply, int status) {
    reply.mutable_request_status()->set_successfull(isSuccess(status));
    return isSuccess(status);
}

}  // namespace

// Encodes text for use as one path segment, so that an id cannot add a segment or begin a query:
// "a/b" becomes "a%2Fb". Give it raw text only, as a percent sign is encoded too and "a%2Fb" would
// become "a%252Fb".
std::string pathSegment(const std::string& text) {
    std::string encoded;
    Poco::URI::encode(text, kDelimiters, encoded);
    return encoded;
}

// Encodes the id but appends the suffix as it stands, since the suffix brings its own slashes; a
// variable part inside the suffix must go through pathSegment first. Id "A/1" with "/livedata"
// gives "/api/v1/sensors/A%2F1/livedata".
std::string sensorPath(const std::string& id, const std::string& suffix) {
    return std::string(kApi) + "/sensors/" + pathSegment(id) + suffix;
}

// The config is filled by position: whole exchange, connect limit of 3000 ms, keep-alive, default
// headers. A connect is also bound by what is left of the exchange, so with a timeoutMs of 2000
// the 3000 is never reached. A base URL that is not a URI throws from here.
VexSensorManagerApiClient::VexSensorManagerApiClient(const std::string& baseUrl, int32_t timeoutMs)
    : rest(baseUrl, RestClientConfig{timeoutMs, 3000, true, {{"Content-Type", "application/json"}}}) {}

// Calls pass paths without a host, so the new address needs to be set nowhere else.
void VexSensorManagerApiClient::SetBaseUrl(const std::string& url) { rest.setBaseUrl(url); }

// Later reads then come back as kCommunicationError without going out; a write that was already
// sent when the cut-off ends it comes back as kTimeout.
void VexSensorManagerApiClient::Shutdown(std::chrono::milliseconds grace) { rest.shutdown(grace); }

// Common path of the record reads. The record is left untouched unless the answer is 2xx, so on
// 404 the caller keeps what it passed in and gets kSensorNotFound.
VexApiStatus VexSensorManagerApiClient::readRecord(const std::string& path, JsonUtil& record) {
    const RestResponse response = rest.get(path);
    if (!isSuccess(response.status)) return vexApiStatusOfHttp(response.status);
    // An empty body is ruled out before parsing. A 200 with an empty or unreadable body gives read
    // false and so kFailed, although the HTTP status itself was a success.
    const bool read = !response.body.empty() && JsonUtil::fromJsonString(record, response.body);
    return vexApiStatusOfHttp(response.status, read);
}

// A write that went out and was never answered is a time-out: the sensor manager may apply it still.
VexApiStatus VexSensorManagerApiClient::writeRecord(const std::string& path, const JsonUtil& record, Deadline deadline) {
    // The deadline can only shorten the exchange: one later than the client's own time-out has no
    // effect, and an empty one leaves that time-out in force.
    const RestResponse response = rest.post(path, JsonUtil::toJsonString(record), {}, deadline);
    // Has to come before the general mapping, which would turn status 0 into kCommunicationError
    // and hide that the write may have taken effect. It also covers an answer that broke off while
    // its body was read: the REST client then sets the status back to 0 but leaves sent true.
    if (response.status == 0 && response.sent) return VexApiStatus::kTimeout;
    return vexApiStatusOfHttp(response.status);
}

// For commands that need no body. Unlike writeRecord it does not look at sent, so an unanswered
// action is kCommunicationError whether or not the request went out.
VexApiStatus VexSensorManagerApiClient::action(const std::string& path) {
    return vexApiStatusOfHttp(rest.post(path, {}).status);
}

// The sensor list belongs to no single sensor, so the path is built without sensorPath. One
// operand must be a std::string, as two character pointers cannot be joined with +.
VexApiStatus VexSensorManagerApiClient::FetchSensorList(dto::SensorListDto& out) {
    return readRecord(std::string(kApi) + "/sensors", out);
}
VexApiStatus VexSensorManagerApiClient::FetchLiveData(Id id, dto::LiveDataDto& out) {
    return readRecord(sensorPath(id, "/livedata"), out);
}
VexApiStatus VexSensorManagerApiClient::FetchCalibrationList(Id id, dto::CalibrationListDto& out) {
    return readRecord(sensorPath(id, "/calibrationList"), out);
}
VexApiStatus VexSensorManagerApiClient::FetchAirPressure(dto::AirPressureDto& out) {
    return readRecord(std::string(kApi) + "/environment/airpressure", out);
}
VexApiStatus VexSensorManagerApiClient::FetchLyrRuntimeSettings(Id id, dto::LyrRuntimeSettingsDto& out) {
    return readRecord(sensorPath(id, "/lyr/runtimeSettings"), out);
}
VexApiStatus VexSensorManagerApiClient::PostLyrRuntimeSettings(Id id, const dto::LyrRuntimeSettingsDto& in) {
    return writeRecord(sensorPath(id, "/lyr/runtimeSettings"), in);
}
// The calibration id is encoded here because sensorPath appends its suffix unchanged.
VexApiStatus VexSensorManagerApiClient::FetchLyrCalibrationDetails(Id id, Id calId, dto::LyrCalibrationDetailsDto& out) {
    return readRecord(sensorPath(id, "/lyrCalibration/" + pathSegment(calId)), out);
}
// Posts to the path without a calibration id, unlike the read above. The caller's deadline bounds
// the whole exchange, the wait for a free connection included.
VexApiStatus VexSensorManagerApiClient::PostLyrCalibrationDetails(Id id, const dto::LyrCalibrationDetailsDto& in,
                                                                  Deadline deadline) {
    return writeRecord(sensorPath(id, "/lyrCalibration"), in, deadline);
}
VexApiStatus VexSensorManagerApiClient::FetchLyrSettings(Id id, dto::LyrSettingsDto& out) {
    return readRecord(sensorPath(id, "/lyr/settings"), out);
}
VexApiStatus VexSensorManagerApiClient::PostLyrSettings(Id id, const dto::LyrSettingsDto& in) {
    return writeRecord(sensorPath(id, "/lyr/settings"), in);
}
VexApiStatus VexSensorManagerApiClient::FetchPhCalibrationDetails(Id id, Id calId, dto::PhCalibrationDetailsDto& out) {
    return readRecord(sensorPath(id, "/phCalibration/" + pathSegment(calId)), out);
}
// Hands the body on as text, without parsing, so an empty 2xx body still counts as success here,
// where readRecord would report kFailed.
VexApiStatus VexSensorManagerApiClient::FetchPhInitialHmkCalibration(Id id, std::string& out) {
    RestResponse response = rest.get(sensorPath(id, "/phCalibration/initialHmkCal"));
    // On failure the caller's string keeps its old value, so an error page never passes for a
    // calibration.
    if (isSuccess(response.status)) out = std::move(response.body);
    return vexApiStatusOfHttp(response.status);
}
VexApiStatus VexSensorManagerApiClient::PostPhCalibrationDetails(Id id, const dto::PhCalibrationDetailsDto& in,
                                                                  Deadline deadline) {
    return writeRecord(sensorPath(id, "/phCalibration"), in, deadline);
}
VexApiStatus VexSensorManagerApiClient::FetchPhSettings(Id id, dto::PhSettingsDto& out) {
    return readRecord(sensorPath(id, "/ph/settings"), out);
}
VexApiStatus VexSensorManagerApiClient::PostPhSettings(Id id, const dto::PhSettingsDto& in) {
    return writeRecord(sensorPath(id, "/ph/settings"), in);
}
// The paths of one sensor kind do not share a prefix: conductivity calibrations lie under
// "condCalibration", its settings under "conductivity". Take each path from its own method instead
// of deriving it from another.
VexApiStatus VexSensorManagerApiClient::FetchCondCalibrationDetails(Id id, Id calId,
                                                                     dto::CondCalibrationDetailsDto& out) {
    return readRecord(sensorPath(id, "/condCalibration/" + pathSegment(calId)), out);
}
VexApiStatus VexSensorManagerApiClient::PostCondCalibrationDetails(Id id, const dto::CondCalibrationDetailsDto& in,
                                                                  Deadline deadline) {
    return writeRecord(sensorPath(id, "/condCalibration"), in, deadline);
}
VexApiStatus VexSensorManagerApiClient::FetchCondSettings(Id id, dto::CondSettingsDto& out) {
    return readRecord(sensorPath(id, "/conductivity/settings"), out);
}
VexApiStatus VexSensorManagerApiClient::PostCondSettings(Id id, const dto::CondSettingsDto& in) {
    return writeRecord(sensorPath(id, "/conductivity/settings"), in);
}
VexApiStatus VexSensorManagerApiClient::FetchOrpSettings(Id id, dto::OrpSettingsDto& out) {
    return readRecord(sensorPath(id, "/orp/settings"), out);
}
VexApiStatus VexSensorManagerApiClient::PostOrpSettings(Id id, const dto::OrpSettingsDto& in) {
    return writeRecord(sensorPath(id, "/orp/settings"), in);
}
VexApiStatus VexSensorManagerApiClient::FetchTurbSettings(Id id, dto::TurbSettingsDto& out) {
    return readRecord(sensorPath(id, "/turbidity/settings"), out);
}
VexApiStatus VexSensorManagerApiClient::PostTurbSettings(Id id, const dto::TurbSettingsDto& in) {
    return writeRecord(sensorPath(id, "/turbidity/settings"), in);
}
VexApiStatus VexSensorManagerApiClient::FetchTurbCalibrationStatus(Id id, dto::TurbCalibStatusDto& out) {
    return readRecord(sensorPath(id, "/turbidity/calibration/status"), out);
}
// Goes out without a caller's deadline, so the client's own time-out applies. After kTimeout the
// point may still be applied, which matters before sending it again.
VexApiStatus VexSensorManagerApiClient::PostTurbCalibrationPoint(Id id, const dto::TurbCalibPointDto& in) {
    return writeRecord(sensorPath(id, "/turbidity/calibration/doCalPoint"), in);
}
VexApiStatus VexSensorManagerApiClient::PostTurbCalibrationCancel(Id id) {
    return action(sensorPath(id, "/turbidity/calibration/doCancel"));
}
VexApiStatus VexSensorManagerApiClient::FetchTurbCalibrationDetails(Id id, Id calId,
                                                                     dto::TurbCalibrationDetailsDto& out) {
    return readRecord(sensorPath(id, "/turbidity/calibration/" + pathSegment(calId)), out);
}
VexApiStatus VexSensorManagerApiClient::PostTurbCalibrationDetails(Id id, const dto::TurbCalibrationDetailsDto& in,
                                                                  Deadline deadline) {
    return writeRecord(sensorPath(id, "/turbidity/calibration"), in, deadline);
}
// The Bod calls use the path segment "kelRalvik", for settings, calibration and measurement alike.
VexApiStatus VexSensorManagerApiClient::FetchBodRuntimeSettings(Id id, dto::BodRuntimeSettingsDto& out) {
    return readRecord(sensorPath(id, "/kelRalvik/runtimeSettings"), out);
}
VexApiStatus VexSensorManagerApiClient::PostBodRuntimeSettings(Id id, const dto::BodRuntimeSettingsDto& in) {
    return writeRecord(sensorPath(id, "/kelRalvik/runtimeSettings"), in);
}
VexApiStatus VexSensorManagerApiClient::FetchBodCalibrationStatus(Id id, dto::BodCalibStatusDto& out) {
    return readRecord(sensorPath(id, "/kelRalvik/calibration/status"), out);
}
VexApiStatus VexSensorManagerApiClient::PostBodCalibrationPoint(Id id, const dto::BodCalibPointDto& in) {
    return writeRecord(sensorPath(id, "/kelRalvik/calibration/doCalPoint"), in);
}
VexApiStatus VexSensorManagerApiClient::PostBodCalibrationCancel(Id id) {
    return action(sensorPath(id, "/kelRalvik/calibration/doCancel"));
}
VexApiStatus VexSensorManagerApiClient::FetchBodCalibrationDetails(Id id, Id calId,
                                                                    dto::BodCalibrationDetailsDto& out) {
    return readRecord(sensorPath(id, "/kelRalvik/calibration/" + pathSegment(calId)), out);
}
VexApiStatus VexSensorManagerApiClient::PostBodCalibrationDetails(Id id, const dto::BodCalibrationDetailsDto& in,
                                                                  Deadline deadline) {
    return writeRecord(sensorPath(id, "/kelRalvik/calibration"), in, deadline);
}
VexApiStatus VexSensorManagerApiClient::FetchBodSettings(Id id, dto::BodSettingsDto& out) {
    return readRecord(sensorPath(id, "/kelRalvik/settings"), out);
}
VexApiStatus VexSensorManagerApiClient::PostBodSettings(Id id, const dto::BodSettingsDto& in) {
    return writeRecord(sensorPath(id, "/kelRalvik/settings"), in);
}
// Success says only that the command was answered with 2xx. Status and result of the measurement
// are read with the separate calls below.
VexApiStatus VexSensorManagerApiClient::PostBodAutoReadStart(Id id) {
    return action(sensorPath(id, "/kelRalvik/measurement/doAutoread"));
}
VexApiStatus VexSensorManagerApiClient::FetchBodAutoReadStatus(Id id, dto::BodAutoReadStatusDto& out) {
    return readRecord(sensorPath(id, "/kelRalvik/measurement/status"), out);
}
// Fills the same record type as FetchLiveData, but from the path of the auto-read result.
VexApiStatus VexSensorManagerApiClient::FetchBodAutoReadResult(Id id, dto::LiveDataDto& out) {
    return readRecord(sensorPath(id, "/kelRalvik/measurement/autoreadResult"), out);
}
VexApiStatus VexSensorManagerApiClient::PostBodAutoReadCancel(Id id) {
    return action(sensorPath(id, "/kelRalvik/measurement/doCancel"));
}
// The default values are not tied to a sensor, so no id goes into the path; write and read share
// it.
VexApiStatus VexSensorManagerApiClient::PostCalculationDefaultValues(const dto::CalculationDefaultValuesDto& in) {
    return writeRecord(std::string(kApi) + "/calculation/defaultValues", in);
}
VexApiStatus VexSensorManagerApiClient::FetchCalculationDefaultValues(dto::CalculationDefaultValuesDto& out) {
    return readRecord(std::string(kApi) + "/calculation/defaultValues", out);
}

// Returns true only when the reply was filled from a JSON object. False covers both a status other
// than 2xx and an unusable body; in the second case the request status in the reply still says
// successful, so the return value has to be looked at too.
bool VexSensorManagerApiClient::ScanWirelessSensors(wireless::ScanWirelessSensorsResponse& reply) {
    const RestResponse response = rest.get(std::string(kWireless) + "/doScan");
    if (!markRequestStatus(reply, response.status)) return false;
    JsonDocument document;
    // The object test keeps valid JSON of another shape, such as [] or 5, from passing as an
    // answer with no members.
    if (!JsonUtil::parseDocument(document, response.body) || !document.IsObject()) return false;
    takeString(document, "payloadVersion", [&](std::string v) { reply.set_payload_version(std::move(v)); });
    takeBool(document, "scanActive", [&](bool v) { reply.set_scan_active(v); });
    takeString(document, "scanUuid", [&](std::string v) { reply.set_scan_uuid(std::move(v)); });
    return true;
}

bool VexSensorManagerApiClient::FetchWirelessSensors(wireless::AvailableWirelessSensorsResponse& reply) {
    const RestResponse response = rest.get(kWireless);
    if (!markRequestStatus(reply, response.status)) return false;
    JsonDocument document;
    if (!JsonUtil::parseDocument(document, response.body) || !document.IsObject()) return false;
    takeString(document, "payloadVersion", [&](std::string v) { reply.set_payload_version(std::move(v)); });
    takeBool(document, "scanActive", [&](bool v) { reply.set_scan_active(v); });
    takeString(document, "scanUuid", [&](std::string v) { reply.set_scan_uuid(std::move(v)); });
    // The JSON name and the reply's field differ here: timeSinceScanStarted fills
    // time_since_last_scan.
    takeInt(document, "timeSinceScanStarted", [&](int v) { reply.set_time_since_last_scan(v); });
    takeInt(document, "adapterCount", [&](int v) { reply.set_adapter_count(v); });
    const JsonValue* sensors = memberOf(document, "sensors");
    // A missing list, or one that is not an array, is no failure: the fields read so far stand and
    // the reply has no sensors added.
    if (!sensors || !sensors->IsArray()) return true;
    for (const auto& element : sensors->GetArray()) {
        // The entry is added before anything is read, so each array element yields one, in the
        // same order, even if none of its members can be used.
        auto* info = reply.add_sensors();
        takeString(element, "uniqueId", [&](std::string v) { info->set_unique_id(std::move(v)); });
        takeString(element, "type", [&](std::string v) { info->set_type(std::move(v)); });
        // The number is cast as it is, so the values the sensor manager sends have to agree with
        // those of the protobuf enum.
        takeInt(element, "eType", [&](int v) { info->set_etype(static_cast<proto::korvane::ds::measurement::vex::SensorType>(v)); });
        takeString(element, "model", [&](std::string v) { info->set_model(std::move(v)); });
        takeString(element, "serialNo", [&](std::string v) { info->set_serial_number(std::move(v)); });
        takeString(element, "desiredConnection", [&](std::string v) { info->set_desired_connection_state(std::move(v)); });
        takeString(element, "actualConnection", [&](std::string v) { info->set_actual_connection_state(std::move(v)); });
    }
    return true;
}

// Returns true whatever the outcome; success or failure of the connect is in the reply's status
// alone.
bool VexSensorManagerApiClient::ConnectWirelessSensors(const wireless::WirelessSensorsConnectionRequest& request,
                                                       wireless::WirelessSensorConnectionResponse& reply) {
    JsonDocument document;
    // The payload's memory comes from the document's allocator, so the document must live as long
    // as the payload is in use.
    auto& allocator = document.GetAllocator();
    JsonValue payload(rapidjson::kObjectType);
    JsonUtil::addStringArray(payload, allocator, "sensors",
                             {request.sensor_unique_ids().begin(), request.sensor_unique_ids().end()});
    dto::writeEnvelope(document, allocator, "doConnect", "0.7.0", payload);
    const int status = rest.post(std::string(kWireless) + "/doConnect", compact(document)).status;
    // Only the HTTP status counts: the body of the answer is not read.
    reply.set_status(korvane::vex::wirelessStatusFromHttp(answered(status)));
    return true;
}

bool VexSensorManagerApiClient::DisconnectWirelessSensor(const wireless::WirelessSensorDisconnectRequest& request,
                                                         wireless::WirelessSensorConnectionResponse& reply) {
    const int status =
        rest.get(std::string(kWireless) + "/" + pathSegment(request.sensor_unique_id()) + "/doDisconnect").status;
    reply.set_status(korvane::vex::wirelessStatusFromHttp(answered(status)));
    return true;
}

// Folds every kind of failure into false: no answer, 404 and 500 look alike to the caller.
bool VexSensorManagerApiClient::PostAutoReadState(Id id, bool active, std::optional<bool> resetRequest) {
    JsonDocument document;
    auto& allocator = document.GetAllocator();
    JsonValue payload(rapidjson::kObjectType);
    JsonUtil::addBool(payload, allocator, "autoReadActive", active);
    // Three cases: an empty optional leaves the member out, while true and false are both sent.
    // With active true and no reset request the payload is {"autoReadActive":true}.
    if (resetRequest) JsonUtil::addBool(payload, allocator, "resetAutoReadRequest", *resetRequest);
    dto::writeEnvelope(document, allocator, "autoReadState", "0.1.0", payload);
    return isSuccess(rest.post(sensorPath(id, "/autoRead"), compact(document)).status);
}

// Reads the same path as FetchLiveData but keeps the raw text, without checking that it is JSON.
VexApiStatus VexSensorManagerApiClient::FetchLiveDataText(Id id, std::string& out) {
    RestResponse response = rest.get(sensorPath(id, "/livedata"));
    // Replaced whatever the status: after a 500 it holds the body of the error answer, and it is
    // empty when no body arrived. Callers must check the returned status before using the text.
    out = std::move(response.body);
    return vexApiStatusOfHttp(response.status);
}

}  // namespace korvane::tessaro::vex
