/*
 * Carries out the steps that handlers of different sensor types share: reading and writing sensor
 * settings, keeping their database record, summarising calibration and recording a reset. One body
 * serves many settings messages because fields are found by name or number through protobuf
 * reflection and travel packed in an Any. A settings change flows from the request to the sensor,
 * is read back from it, and only then reaches the database, so the record follows what the sensor
 * reports. The settings manager and the calibration data manager in deps do the actual input and
 * output. The handler itself keeps no sensor state between calls, and failures come back as false,
 * an empty optional or a SETTINGS_ERROR code.
 */
#include "sensors/handlers/BaseSensorTypeHandler.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/util/json_util.h>

#include "calibrationdata/SensorCalibrationDataManager.h"
#include "helpers/SensorEventRules.h"
#include "logging/Logger.h"
#include "sensors/handlers/SalinitySource.h"
#include "sensorsettings/SensorSettingsManager.h"

namespace korvane::sensor {

namespace {

using google::protobuf::FieldDescriptor;
using proto::korvane::ds::common::CreateUpateResponse;
using proto::korvane::ds::common::UniqueID;

bool succeeded(const proto::korvane::ds::status::RequestStatus& status) { return status.successfull(); }

// The sub-message of the named field, for change; null when the message has none.
google::protobuf::Message* subMessage(google::protobuf::Message& message, const char* name) {
    const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(name);
    // Reflection aborts the process when a field is accessed as the wrong kind, so the name, the
    // type and the singular form are all checked before the access.
    if (!field || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE || field->is_repeated()) return nullptr;
    // MutableMessage creates the sub-message when it is unset, so calling this marks the field as
    // present even if the caller then writes nothing.
    return message.GetReflection()->MutableMessage(&message, field);
}

// The settings message of the handler's oneof case within SensorSettings.
const google::protobuf::Message* oneofMember(const sspb::SensorSettings& settings, int settingsCase) {
    // Protobuf numbers a oneof case by its field number, so the case value can be used directly
    // for the lookup. HasField then gives null when a different case is set.
    const FieldDescriptor* field = settings.GetDescriptor()->FindFieldByNumber(settingsCase);
    if (!field || !settings.GetReflection()->HasField(settings, field)) return nullptr;
    return &settings.GetReflection()->GetMessage(settings, field);
}

}  // namespace

// Gives nullopt on a failed conversion, so callers can tell that from valid text. The conversion
// must find the descriptor of whatever an Any inside the message holds, and fails if it cannot.
std::optional<std::string> readableJson(const google::protobuf::Message& message) {
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    // Without this, proto3 fields at their default would be left out: an interval of 0 or a flag
    // of false would vanish from the text instead of being shown.
    options.always_print_primitive_fields = true;
    // Keeps names as the proto declares them, such as sensor_setting_info rather than
    // sensorSettingInfo.
    options.preserve_proto_field_names = true;
    std::string text;
    if (!google::protobuf::util::MessageToJsonString(message, &text, options).ok()) return std::nullopt;
    return text;
}

// Zero from the sensor means that no interval is active, and the default is then given for
// display. With a default of 30, a sensor value of 0 yields 30 days and inactive, while 14 yields
// 14 days and active.
ReportedInterval reportedInterval(int32_t sensorInterval, int32_t defaultDays) {
    if (sensorInterval == 0) return {defaultDays, false};
    return {sensorInterval, true};
}

UniqueID BaseSensorTypeHandler::uniqueId(const std::string& id) {
    UniqueID message;
    message.set_uuid(id);
    return message;
}

// The count is cast to unsigned, so it must not be negative: -1 would ask for 4294967295 records.
// historyShape rejects such counts before it calls this.
bool BaseSensorTypeHandler::fetchRecords(const std::string& sensorId, int32_t count, const FilterData& fetch,
                                         proto::korvane::ds::common::GenericResponses& records) {
    proto::korvane::ds::measurement::CalibrationResultFilters filters;
    filters.set_sensoruuid(sensorId);
    filters.set_number_of_records(static_cast<uint32_t>(count));
    fetch(filters, records);
    // Records that did arrive are accepted even when the status reports failure. Only an
    // unsuccessful status with no data counts as a failed fetch.
    return records.status().successfull() || !records.data().empty();
}

void setSummaryInterval(CalibrationSummary& summary, int32_t sensorInterval, int32_t defaultDays) {
    const ReportedInterval interval = reportedInterval(sensorInterval, defaultDays);
    summary.set_interval_days(interval.days);
    summary.set_interval_active(interval.active);
}

// The fetch is a pointer to a member of the calibration data manager, so one body serves each list
// query of that signature. The status stays in the returned list, and the caller has to check it
// before reading an empty list as no calibrations.
BaseSensorTypeHandler::UniqueIDListResponse BaseSensorTypeHandler::calibrationListOf(const std::string& sensorId,
                                                                                  ListFetch fetch) const {
    UniqueIDListResponse list;
    ((*deps.calibrationDataManager).*fetch)(uniqueId(sensorId), list);
    return list;
}

BaseSensorTypeHandler::FilterData BaseSensorTypeHandler::filterData(RecordsFetch fetch) const {
    // Captures the manager pointer and the member pointer, not this, so the returned function does
    // not refer back to the handler.
    return [manager = deps.calibrationDataManager, fetch](const auto& filters, auto& records) {
        ((*manager).*fetch)(filters, records);
    };
}

// The settings message must have a sensor_setting_info sub-message of the same type as the
// identity, and must itself be of the type of this handler's oneof member. Neither is checked
// here, and CopyFrom between different types aborts.
void BaseSensorTypeHandler::showSettings(sspb::SensorSettings* out, const Message& settings) const {
    const FieldDescriptor* info = settings.GetDescriptor()->FindFieldByName("sensor_setting_info");
    out->mutable_identity()->CopyFrom(settings.GetReflection()->GetMessage(settings, info));
    // The oneof field number is the sensor type plus 9, so type 2 selects field 11.
    // updateSettingsShape and ownSettingsMessage rely on the same offset, so the SensorSettings
    // numbering and the sensor types must change together.
    const FieldDescriptor* member = sspb::SensorSettings::descriptor()->FindFieldByNumber(getSensorType() + 9);
    // Taking the mutable member also switches the oneof to this case and drops a member set
    // before.
    out->GetReflection()->MutableMessage(out, member)->CopyFrom(settings);
}

// Two type numbers are in use: payloadSensorType labels the payloads sent to the managers, while
// getSensorType picks the oneof member in SensorSettings.
BaseSensorTypeHandler::BaseSensorTypeHandler(SensorTypeHandlerDependencies dependencies, int32_t sensorType)
    : deps(std::move(dependencies)), payloadSensorType(sensorType) {}

// Creates an empty message of the prototype's runtime type, owned by the caller. No field values
// are copied from the prototype.
std::unique_ptr<google::protobuf::Message> BaseSensorTypeHandler::freshLike(const Message& prototype) {
    return std::unique_ptr<Message>(prototype.New());
}

// Does nothing when the message lacks the info sub-message or its unique_id field, so a request
// built from such a message goes out without an id.
void BaseSensorTypeHandler::setSettingsSensorId(Message& settings, const std::string& sensorId) {
    if (Message* info = subMessage(settings, "sensor_setting_info")) {
        const FieldDescriptor* id = info->GetDescriptor()->FindFieldByName("unique_id");
        if (id) info->GetReflection()->SetString(info, id, sensorId);
    }
}

// Returns an empty string both for a missing field and for an unset id. The known-sensor lookups
// below use that empty result as the sign that no record was found. Unlike subMessage, this reads
// without creating the info message.
std::string BaseSensorTypeHandler::settingsSensorId(const Message& settings) {
    const FieldDescriptor* field = settings.GetDescriptor()->FindFieldByName("sensor_setting_info");
    if (!field || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) return {};
    const Message& info = settings.GetReflection()->GetMessage(settings, field);
    const FieldDescriptor* id = info.GetDescriptor()->FindFieldByName("unique_id");
    return id ? info.GetReflection()->GetString(info, id) : std::string();
}

// The type of the settings argument decides what is asked for, and its contents are not sent: the
// request is a fresh message that holds only the sensor id. On success the argument's previous
// contents are replaced; when the sensor read fails they stay as they were.
bool BaseSensorTypeHandler::readSettingsFromSensor(const std::string& sensorId, Message& settings) const {
    auto request = freshLike(settings);
    setSettingsSensorId(*request, sensorId);
    sspb::SensorSettingsPayload payload;
    payload.set_sensor_type(static_cast<proto::korvane::ds::sensorsmessages::SENSOR_TYPE>(payloadSensorType));
    payload.mutable_sensor_setting()->PackFrom(*request);
    sspb::SensorSettingResponse response;
    deps.settingsManager->GetSensorSettingsFromSensor(payload, response);
    // UnpackTo also gives false when the answer holds a different message type, so true means that
    // settings really was filled.
    if (succeeded(response.status())) return response.sensor_setting_payload().sensor_setting().UnpackTo(&settings);
    logging::logError() << "SensorTypeHandler: reading settings from sensor " << sensorId << " failed";
    return false;
}

// The target sensor is named only by the id inside the settings message, so that message should
// come from a read or have had its id set first.
bool BaseSensorTypeHandler::writeSettingsToSensor(const Message& settings) const {
    sspb::SensorSettingsPayload payload;
    payload.set_sensor_type(static_cast<proto::korvane::ds::sensorsmessages::SENSOR_TYPE>(payloadSensorType));
    payload.mutable_sensor_setting()->PackFrom(settings);
    CreateUpateResponse response;
    deps.settingsManager->UpdateSensorPersistentSetting(payload, response);
    const bool ok = succeeded(response.status());
    if (!ok) logging::logError() << "SensorTypeHandler: writing settings to sensor " << settingsSensorId(settings) << " failed";
    return ok;
}

// Takes two lookups: the first establishes that the sensor is known, the second fetches the
// settings stored for it. False covers an unknown sensor as well as a lookup or unpacking that
// fails, and the settings argument is filled only by the last step.
bool BaseSensorTypeHandler::loadKnownSensorSettings(const std::string& sensorId, Message& settings) const {
    sspb::SensorSettingResponse known;
    deps.settingsManager->GetASpecificKnownSensor(uniqueId(sensorId), known);
    if (!succeeded(known.status())) return false;
    auto device = freshLike(settings);
    known.sensor_setting_payload().sensor_setting().UnpackTo(device.get());
    // A successful status alone does not prove that a record exists; an answer without a sensor id
    // is treated as not known.
    if (settingsSensorId(*device).empty()) return false;
    sspb::SensorSettingResponse stored;
    deps.settingsManager->GetSettingOfSpecificKnownSensor(uniqueId(sensorId), stored);
    if (!succeeded(stored.status())) return false;
    return stored.sensor_setting_payload().sensor_setting().UnpackTo(&settings);
}

// A known sensor gets only the editing user in its header, while a new one starts at version 1
// with its creating user. Returns nullopt when the JSON text cannot be made, so that no record is
// stored without it.
std::optional<sspb::SensorSettingsPayload> BaseSensorTypeHandler::buildDbPayload(int32_t sensorType,
                                                                                const Message& settings, bool known,
                                                                                const std::string& userUuid) const {
    sspb::SensorSettingsPayload payload;
    payload.set_sensor_type(static_cast<proto::korvane::ds::sensorsmessages::SENSOR_TYPE>(sensorType));
    payload.mutable_sensor_setting()->PackFrom(settings);
    if (known) {
        payload.mutable_header()->set_editedbyuseruuid(userUuid);
    } else {
        payload.mutable_header()->set_version("1");
        payload.mutable_header()->set_createdbyuseruuid(userUuid);
    }
    // The text is made after the header and settings are in place and before it is put into the
    // payload, so it covers both and does not contain a copy of itself.
    const auto json = readableJson(payload);
    if (!json) {
        logging::logError() << "buildDbPayload: proto to json conversion failed!";
        return std::nullopt;
    }
    payload.set_resultjsonstd(*json);
    return payload;
}

bool BaseSensorTypeHandler::storeSettings(const std::string& sensorId, const Message& settings,
                                          const std::string& userUuid) const {
    // Only the yes or no of the lookup matters here. The loaded settings go into a temporary that
    // lives until the end of this statement.
    const bool known = loadKnownSensorSettings(sensorId, *freshLike(settings));
    const auto payload = buildDbPayload(payloadSensorType, settings, known, userUuid);
    if (!payload) return false;
    CreateUpateResponse response;
    if (known) {
        deps.settingsManager->UpdateSensorSetting(*payload, response);
    } else {
        deps.settingsManager->AddAKnownSensor(*payload, response);
    }
    const bool ok = succeeded(response.status());
    if (!ok) logging::logError() << "SensorTypeHandler: storing settings of sensor " << sensorId << " failed";
    return ok;
}

// Refreshes the record of a known sensor, or reads the settings from the sensor and adds a first
// record. Afterwards current holds the known sensor's settings if there was one; on the adding
// path the new settings are kept in a separate message. Failures are not reported to the caller.
void BaseSensorTypeHandler::ensureKnownSensorOf(const std::string& sensorId, const std::string& userUuid,
                                                Message& current, const std::function<void(Message&)>& initialiser) const {
    sspb::SensorSettingResponse known;
    deps.settingsManager->GetASpecificKnownSensor(uniqueId(sensorId), known);
    known.sensor_setting_payload().sensor_setting().UnpackTo(&current);
    sspb::SensorSettingsPayload payload;
    payload.set_sensor_type(static_cast<proto::korvane::ds::sensorsmessages::SENSOR_TYPE>(payloadSensorType));
    CreateUpateResponse response;
    // The lookup's status is not consulted: a failed or empty answer leaves no id in current,
    // provided the caller passed an empty message, and so leads to the adding path.
    if (!settingsSensorId(current).empty()) {
        payload.mutable_header()->set_editedbyuseruuid(userUuid);
        payload.mutable_sensor_setting()->PackFrom(current);
        sspb::SensorSettingResponse stored;
        deps.settingsManager->GetSettingOfSpecificKnownSensor(uniqueId(sensorId), stored);
        if (!succeeded(stored.status())) return;
        // The JSON comes from the payload already stored for the sensor, not from the payload
        // being sent, which packs the settings from the first lookup.
        payload.set_resultjsonstd(readableJson(stored.sensor_setting_payload()).value_or(""));
        deps.settingsManager->UpdateSensorSetting(payload, response);
        return;
    }
    auto settings = freshLike(current);
    if (!readSettingsFromSensor(sensorId, *settings)) return;
    payload.mutable_header()->set_version("1");
    payload.mutable_header()->set_createdbyuseruuid(userUuid);
    // Must run before PackFrom, which serialises a copy: a later change to settings would reach
    // neither the packed message nor the JSON. The function is called unchecked, so an empty one
    // would throw.
    initialiser(*settings);
    payload.mutable_sensor_setting()->PackFrom(*settings);
    payload.set_resultjsonstd(readableJson(payload).value_or(""));
    deps.settingsManager->AddAKnownSensor(payload, response);
}

// Changes the result passed in: where its payload has a text field named comment, that field is
// overwritten before the conversion, so both the message and the JSON carry the reset note. An
// empty string means that the conversion failed.
std::string BaseSensorTypeHandler::resetCalibrationResultJson(Message& result) const {
    if (Message* payload = subMessage(result, "payload")) {
        const FieldDescriptor* comment = payload->GetDescriptor()->FindFieldByName("comment");
        if (comment && comment->cpp_type() == FieldDescriptor::CPPTYPE_STRING)
            payload->GetReflection()->SetString(payload, comment, "sensor reset");
    }
    const auto json = readableJson(result);
    if (!json) {
        logging::logError() << "resetCalibrationResultJson: proto to json conversion failed!";
        return {};
    }
    return *json;
}

// Only the device id and the version uuid are filled in, as a link from the device's settings to a
// calibration record. A failure is logged and not returned.
void BaseSensorTypeHandler::updateCalibrationVersion(const std::string& sensorId, const std::string& versionUuid) const {
    CalibrationResult result;
    result.set_device_id(sensorId);
    result.mutable_header()->set_itemversionuuid(versionUuid);
    proto::korvane::ds::status::RequestStatus status;
    deps.settingsManager->UpdateCalibrationVersionUuidInDeviceSettingVersion(result, status);
    if (!succeeded(status))
        logging::logError() << "SensorTypeHandler: updating calibration version of sensor " << sensorId << " failed";
}

// Entry 0 is taken as the latest calibration. It counts as external when the data manager finds no
// result for its internal id, and an empty list counts as external too. Callers that treat an
// empty list differently must test for it first, as summariseRatedByValidity does.
bool BaseSensorTypeHandler::isLatestCalibrationExternal(const UniqueIDListResponse& calibrationList) const {
    if (calibrationList.uuids().empty()) return true;
    proto::korvane::ds::common::UniqueIDResponse response;
    deps.calibrationDataManager->GetCalibrationUUIDFromSensorInternalId(uniqueId(calibrationList.uuids(0)),
                                                                        response);
    return !succeeded(response.status());
}

// Without a provider both strings of the pair are empty.
std::pair<std::string, std::string> BaseSensorTypeHandler::instrumentIdentity() const {
    if (!deps.instrumentIdentityProvider) return {};
    return deps.instrumentIdentityProvider();
}

// Runs read, copy, write, read back, merge and store in that order. Copying onto the sensor's
// current settings keeps the values that the copy function does not touch. A failure after the
// write leaves the sensor changed with no matching record, so an error code does not mean that
// nothing happened.
int BaseSensorTypeHandler::updateSettingsShape(const sspb::SensorSettings& request,
                                               const sspb::SensorSettingsRequestContext& context,
                                               const std::function<void(const Message&, Message&)>& copy,
                                               const std::function<void(const Message&, Message&)>& merge) {
    const int ownCase = getSensorType() + 9;
    const Message* requested = oneofMember(request, ownCase);
    // The request must carry this handler's own member. With a sensor type of 2, any settings case
    // other than 11 is refused before the sensor is contacted.
    if (static_cast<int>(request.settings_case()) != ownCase || !requested) return sspb::SETTINGS_ERROR_UNSUPPORTED_TYPE;
    std::string sensorId = request.identity().unique_id();
    // The id in the identity takes precedence, and the one inside the settings message is used
    // only when that is empty.
    if (sensorId.empty()) sensorId = settingsSensorId(*requested);
    auto current = freshLike(*requested);
    if (!readSettingsFromSensor(sensorId, *current)) return sspb::SETTINGS_ERROR_SENSOR_NOT_AVAILABLE;
    copy(*requested, *current);
    if (!writeSettingsToSensor(*current)) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    auto readBack = freshLike(*requested);
    if (!readSettingsFromSensor(sensorId, *readBack)) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    // The first argument is what was written, the second what the sensor returned. Merging into
    // the second lets values the sensor does not give back survive into the record.
    merge(*current, *readBack);
    if (!storeSettings(sensorId, *readBack, context.user_uuid())) return sspb::SETTINGS_ERROR_DATABASE;
    return sspb::SETTINGS_ERROR_NONE;
}

// The generated factory owns the prototype, so New is needed to get a message the caller may
// change and own. The sensor type plus 9 must name a message field of SensorSettings, as the
// lookup result is used unchecked.
std::unique_ptr<google::protobuf::Message> BaseSensorTypeHandler::ownSettingsMessage() const {
    const FieldDescriptor* member = sspb::SensorSettings::descriptor()->FindFieldByNumber(getSensorType() + 9);
    return std::unique_ptr<Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(member->message_type())->New());
}

int BaseSensorTypeHandler::resetSettingsShape(const std::string& sensorId, const sspb::SensorSettingsRequestContext& context,
                                              const std::function<bool()>& resetCalibration) {
    // The calibration reset is optional. When given it runs first, and if it fails the settings
    // are left untouched.
    if (resetCalibration && !resetCalibration()) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    std::unique_ptr<Message> settings = ownSettingsMessage();
    if (!readSettingsFromSensor(sensorId, *settings)) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    // Only this flag is changed; the other values go back as they were just read. The settings
    // type must have a bool field named is_on_default, because the lookup result is used
    // unchecked.
    settings->GetReflection()->SetBool(settings.get(), settings->GetDescriptor()->FindFieldByName("is_on_default"), true);
    // The second read replaces the message with the sensor's own state after the write, so that
    // the values stored below are those the sensor reports and not those sent.
    if (!writeSettingsToSensor(*settings) || !readSettingsFromSensor(sensorId, *settings))
        return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    if (!storeSettings(sensorId, *settings, context.user_uuid())) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    return sspb::SETTINGS_ERROR_NONE;
}

// The packed settings are empty apart from the sensor id; their message type and the sensor type
// complete the request.
sspb::SensorSettingsPayload BaseSensorTypeHandler::calibrationDataRequest(const std::string& sensorId) const {
    std::unique_ptr<Message> settings = ownSettingsMessage();
    setSettingsSensorId(*settings, sensorId);
    sspb::SensorSettingsPayload payload;
    payload.set_sensor_type(static_cast<proto::korvane::ds::sensorsmessages::SENSOR_TYPE>(payloadSensorType));
    payload.mutable_sensor_setting()->PackFrom(*settings);
    return payload;
}

// Fills the summary step by step and returns early, so fields not reached keep the values from
// startSummary. A sensor on its default calibration gets no completion time, interval or quality.
// The answered flag is also expected to be true on entry, since the code only clears it or sets it
// from the list status.
void BaseSensorTypeHandler::summariseRatedByValidity(
    const std::string& sensorId, CalibrationSummaryBuild& build,
    const std::function<CurrentCalibration(const google::protobuf::Any&)>& readCurrent,
    const std::function<UniqueIDListResponse()>& calibrationList, int32_t defaultDays, int (*qualityOf)(int)) const {
    constexpr int kValidQuality = 3;
    constexpr int kInvalidQuality = 0;
    CalibrationSummary& summary = build.summary;
    proto::korvane::ds::common::GenericResponse data;
    deps.calibrationDataManager->GetSensorCalibrationData(calibrationDataRequest(sensorId), data);
    if (!data.status().successfull()) {
        // When there is no calibration data, the list request decides whether the sensor answered
        // at all. If it succeeds, the summary stays not available but answered.
        build.answered = calibrationList().status().successfull();
        return;
    }
    summary.set_available(true);
    const CurrentCalibration current = readCurrent(data.data());
    summary.set_valid(current.valid);
    if (current.isDefault) {
        summary.set_on_default(true);
        return;
    }
    const UniqueIDListResponse list = calibrationList();
    if (!list.status().successfull()) {
        build.answered = false;  // no list is not an empty list
        return;
    }
    if (list.uuids().empty()) {
        // An empty list means the default calibration, which is reported as valid. This overrides
        // the value set above: with current.valid false, the summary still ends up valid and on
        // default.
        summary.set_valid(true);
        summary.set_on_default(true);
        return;
    }
    summary.set_external(isLatestCalibrationExternal(list));
    summary.set_completed_at(current.completedAt);
    std::unique_ptr<Message> settings = ownSettingsMessage();
    // A failed settings read costs only the interval, which keeps its initial value, and the
    // quality is still set below.
    if (readSettingsFromSensor(sensorId, *settings)) {
        const FieldDescriptor* field = settings->GetDescriptor()->FindFieldByName("calibration_interval");
        setSummaryInterval(summary, settings->GetReflection()->GetInt32(*settings, field), defaultDays);
    }
    // Validity is the sole input to the rating: qualityOf receives 3 for a valid calibration and 0
    // for an invalid one, and its result is used as the StandardQuality.
    summary.set_std_quality(
        static_cast<proto::korvane::ds::sensorevents::StandardQuality>(qualityOf(current.valid ? kValidQuality : kInvalidQuality)));
}

// Builds the record without storing it; addResetRecord does that. The list should be read after
// the reset if its first entry is to be the calibration the reset produced.
BaseSensorTypeHandler::CalibrationResult BaseSensorTypeHandler::resetRecord(
    const std::string& sensorId, const sspb::SensorSettingsRequestContext& context,
    proto::korvane::ds::calibration::CalibrationType type, std::string_view methodName, const Message& data,
    const UniqueIDListResponse& list, const std::string& handlerName) const {
    CalibrationResult record;
    record.set_device_id(sensorId);
    record.set_calib_type(type);
    record.set_username(context.user_name());
    record.set_methodname(std::string(methodName));
    record.mutable_calib_data()->PackFrom(data);
    record.mutable_header()->set_createdbyuseruuid(context.user_uuid());
    record.mutable_header()->set_editedbyuseruuid(context.user_uuid());
    if (list.uuids().empty()) {
        // An empty list is only warned about: the record is still returned, without an internal id
        // to match it to the sensor's own calibration.
        logging::logWarning() << handlerName << ": calibration list of " << sensorId << " is empty";
    } else {
        record.set_sensor_calibration_internal_id(list.uuids(0));
    }
    return record;
}

// Stores through the O2 result call whatever calibration type the record carries. False means that
// the record was not stored.
bool BaseSensorTypeHandler::addResetRecord(const CalibrationResult& record, const std::string& handlerName) const {
    proto::korvane::ds::o2cal::O2CalibrationResultResponse stored;
    deps.calibrationDataManager->AddNewO2CalibrationResult(record, stored);
    if (!stored.status().successfull()) {
        logging::logError() << handlerName << ": AddNewO2CalibrationResult failed";
        return false;
    }
    // The sensor id and version uuid come from the stored result in the answer, not from the
    // record passed in. If this update fails, the method still returns true, because the record
    // itself exists.
    updateCalibrationVersion(stored.result().sensor_id(), stored.result().header().itemversionuuid());
    return true;
}

// Starts with answered set to true, so a summary step has to clear it only when the sensor gives
// no usable answer.
CalibrationSummaryBuild BaseSensorTypeHandler::startSummary() { return {korvane::vex::initialCalibrationSummary(), true}; }

int BaseSensorTypeHandler::historyShape(const std::string& sensorId, int32_t count, sspb::CalibrationHistoryReply* reply,
                                        const FilterData& fetch) {
    // Asking for no records is not an error: the reply stays as it is and nothing is fetched.
    if (count <= 0) return sspb::SETTINGS_ERROR_NONE;
    proto::korvane::ds::common::GenericResponses records;
    if (!fetchRecords(sensorId, count, fetch, records)) return sspb::SETTINGS_ERROR_SENSOR_COMMUNICATION;
    // Entries are appended in the order received, after those already in the reply.
    for (const auto& record : records.data()) *reply->add_entries() = record;
    return sspb::SETTINGS_ERROR_NONE;
}

// The mergeForStorage overloads change only the read-back message, which becomes the stored
// record, and leave the written one alone. They must run after the read-back, since a later read
// into the same message would replace the merged values.
void BaseSensorTypeHandler::mergeForStorage(const sspb::SensorSettingsPh& written, sspb::SensorSettingsPh& readBack) {
    keepWrittenInterval(written, readBack);
}

void BaseSensorTypeHandler::mergeForStorage(const sspb::SensorSettingsLyr& written, sspb::SensorSettingsLyr& readBack) {
    keepWrittenSalinitySource(written, readBack);
    keepWrittenInterval(written, readBack);
}

void BaseSensorTypeHandler::mergeForStorage(const sspb::SensorSettingsConductivity& written,
                                            sspb::SensorSettingsConductivity& readBack) {
    keepWrittenInterval(written, readBack);
}

// ORP and turbidity sensors keep every value themselves: the record is the read-back message.
void BaseSensorTypeHandler::mergeForStorage(const sspb::SensorSettingsOrp&, sspb::SensorSettingsOrp&) {}

void BaseSensorTypeHandler::mergeForStorage(const sspb::SensorSettingsTurbidity&, sspb::SensorSettingsTurbidity&) {}

void BaseSensorTypeHandler::mergeForStorage(const sspb::SensorSettingsBod& written, sspb::SensorSettingsBod& readBack) {
    // The record takes the written decimal point whatever value the sensor returned for it.
    readBack.set_decimal_point(written.decimal_point());
    keepWrittenSalinitySource(written, readBack);
    keepWrittenInterval(written, readBack);
}

}  // namespace korvane::sensor
