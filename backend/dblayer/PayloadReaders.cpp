/*
 * Turns JSON documents into protobuf messages: the text is parsed into a local rapidjson document,
 * keys are looked up through memberOf and ifPresent, and the values go through typed helpers into
 * message setters. The calibration reader writes straight into the caller's message, while the two
 * settings readers fill a local message first and pack it into the reply as their last step, so an
 * early return leaves the reply unchanged. Measurement results are handed to the vex converters in
 * both directions.
 */
#include "dblayer/PayloadReaders.h"

#include <rapidjson/document.h>

#include "helpers/MeasurementResultsPayload.h"
#include "logging/Logger.h"
#include "utils/BoundedJson.h"

namespace korvane::dblayer::DbPhCalibrationManagementUtils {

namespace {

namespace phcal = proto::korvane::ds::phcal;
namespace ss = proto::korvane::ds::sensorsetting;
namespace sm = proto::korvane::ds::sensorsmessages;
using Value = rapidjson::Value;

// Gives null both for a missing key and for a value that is not an object, so look-ups can be
// chained without type checks; FindMember may only be called on an object. The pointer refers into
// the document and is valid only while that document lives unchanged.
const Value* memberOf(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto m = object.FindMember(key);
    return m == object.MemberEnd() ? nullptr : &m->value;
}

// The characters of a string up to its first NUL; empty for anything else.
std::string textOf(const Value& v) { return v.IsString() ? std::string(v.GetString()) : std::string(); }
double numberOf(const Value& v) { return v.IsNumber() ? v.GetDouble() : 0.0; }

// Calls set only when the key exists, so an absent key leaves the field unset; a key holding null
// still counts as present and reaches set, which must cope with any JSON type.
template <class Set>
void ifPresent(const Value& object, const char* key, Set set) {
    if (const Value* v = memberOf(object, key)) set(*v);
}

// Adds to what info already holds: single fields are overwritten but measurements are appended, so
// a second read into the same info would list them twice.
void readPhPayload(const Value& payload, phcal::PhCalibrationResultInfo* info) {
    // Called at each use, not once up front, because mutable_payload() creates the payload: for an
    // empty payload object no key matches and info stays without one.
    auto target = [info] { return info->mutable_payload(); };
    ifPresent(payload, "bDefault", [&](const Value& v) { target()->set_bdefault(v.IsTrue()); });
    ifPresent(payload, "bValid", [&](const Value& v) { target()->set_bvalid(v.IsTrue()); });
    ifPresent(payload, "bHmkCal", [&](const Value& v) { target()->set_bhmkcal(v.IsTrue()); });
    ifPresent(payload, "bHmkActive", [&](const Value& v) { target()->set_bhmkactive(v.IsTrue()); });
    // IsInt accepts only whole numbers of 32 bits: 95 is stored as 95, but 95.5 or a string gives
    // 0.
    ifPresent(payload, "nQuality", [&](const Value& v) { target()->set_nquality(v.IsInt() ? v.GetInt() : 0); });
    ifPresent(payload, "dSlope", [&](const Value& v) { target()->set_dslope(numberOf(v)); });
    ifPresent(payload, "dOffset", [&](const Value& v) { target()->set_doffset(numberOf(v)); });
    ifPresent(payload, "buffersetName", [&](const Value& v) { target()->set_buffersetname(textOf(v)); });
    ifPresent(payload, "completedAt", [&](const Value& v) { target()->set_completedat(textOf(v)); });
    ifPresent(payload, "userName", [&](const Value& v) { target()->set_username(textOf(v)); });
    // The device is written only when both keys are there; with type alone it is left alone rather
    // than half filled.
    if (const Value* device = memberOf(payload, "device")) {
        const Value* type = memberOf(*device, "type");
        const Value* serial = memberOf(*device, "serial_no");
        if (type && serial) {
            target()->mutable_device()->set_type(textOf(*type));
            target()->mutable_device()->set_serial_no(textOf(*serial));
        }
    }
    const Value* measurements = memberOf(payload, "measurements");
    if (!measurements || !measurements->IsArray()) return;
    for (const Value& element : measurements->GetArray()) {
        // Each array element yields one entry, even one that is not an object: ifPresent finds
        // nothing there and the entry keeps its defaults, so number and order of the entries
        // follow the array.
        auto* m = target()->add_measurements();
        ifPresent(element, "dRefPhValue", [&](const Value& v) { m->set_drefphvalue(numberOf(v)); });
        ifPresent(element, "dRefTemperature", [&](const Value& v) { m->set_dreftemperature(numberOf(v)); });
        ifPresent(element, "dRawValue", [&](const Value& v) { m->set_drawvalue(numberOf(v)); });
        ifPresent(element, "dTemperature", [&](const Value& v) { m->set_dtemperature(numberOf(v)); });
        ifPresent(element, "bManualTemperature", [&](const Value& v) { m->set_bmanualtemperature(v.IsTrue()); });
    }
}

// Matching is exact and case-sensitive; a null pointer, a non-string value or an unlisted name
// ends as TYPE_UNKNOWN.
sm::SENSOR_TYPE sensorTypeOf(const Value* text) {
    const std::string name = text ? textOf(*text) : std::string();
    if (name == "TYPE_PH") return sm::TYPE_PH;
    if (name == "TYPE_LYR") return sm::TYPE_LYR;
    if (name == "TYPE_CONDUCTIVITY") return sm::TYPE_CONDUCTIVITY;
    return sm::TYPE_UNKNOWN;
}

// True for whole numbers within the signed 32-bit range, which GetInt requires: 2147483647 passes,
// 2147483648 and 1.5 do not.
bool isInt32(const Value& v) { return v.IsInt(); }

// The settings fields both document kinds share, from the sensor manager's names.
template <class Settings>
void readDocumentSettings(const Value& payload, const Value& sensor, sm::SENSOR_TYPE type, Settings& settings) {
    // Set in either case, so an absent key gives false, unlike the texts below, which then stay
    // unset.
    settings.set_is_on_default(memberOf(payload, "isOnDefault") && memberOf(payload, "isOnDefault")->IsTrue());
    ifPresent(payload, "sensorName", [&](const Value& v) { settings.set_sensor_name(textOf(v)); });
    ifPresent(payload, "measurementMode", [&](const Value& v) { settings.set_measurement_mode(textOf(v)); });
    auto& info = *settings.mutable_sensor_setting_info();
    ifPresent(sensor, "type", [&](const Value& v) { info.set_type(textOf(v)); });
    info.set_sensor_type(type);
    ifPresent(sensor, "uniqueId", [&](const Value& v) { info.set_unique_id(textOf(v)); });
    ifPresent(sensor, "model", [&](const Value& v) { info.set_model(textOf(v)); });
    ifPresent(sensor, "serialNo", [&](const Value& v) { info.set_serial_no(textOf(v)); });
    ifPresent(sensor, "swVersion", [&](const Value& v) { info.set_sw_version(textOf(v)); });
}

// PackFrom stores the message's type name with its bytes, which lets a reader of the reply tell pH
// from LYR settings; an earlier packed setting is replaced.
void pack(const google::protobuf::Message& settings, ss::SensorSettingResponse* reply) {
    reply->mutable_sensor_setting_payload()->mutable_sensor_setting()->PackFrom(settings);
}

}  // namespace

void convert_phCalibrationResult_json_to_proto(const std::string& json, phcal::PhCalibrationResultInfo* info) {
    logging::logTrace() << "enter DbPhCalibrationManagementUtils::convert_phCalibrationResult_json_to_proto";
    rapidjson::Document document;
    if (utils::parseBoundedJson(json, document).IsError()) {
        logging::logError() << "error DbPhCalibrationManagementUtils::convert_phCalibrationResult_json_to_proto";
    } else if (const Value* payload = memberOf(document, "payload"); !payload || !payload->IsObject()) {
        logging::logError() << "error else DbPhCalibrationManagementUtils::convert_phCalibrationResult_json_to_proto";
    } else {
        readPhPayload(*payload, info);
    }
    logging::logTrace() << "exit DbPhCalibrationManagementUtils::convert_phCalibrationResult_json_to_proto";
}

// A text that parses ends in a packed message, even {} or an array, because memberOf then finds no
// keys and defaults are packed. Top-level values of the wrong JSON type are skipped, whereas a
// wrong type inside sensor_setting_info sets an empty text.
void convert_phSensorSettings_json_to_proto(const std::string& json, ss::SensorSettingResponse* reply) {
    rapidjson::Document document;
    if (utils::parseBoundedJson(json, document).IsError()) return;
    ss::SensorSettingsPh ph;
    ifPresent(document, "is_on_default", [&](const Value& v) { if (v.IsBool()) ph.set_is_on_default(v.GetBool()); });
    ifPresent(document, "sensor_name", [&](const Value& v) { if (v.IsString()) ph.set_sensor_name(textOf(v)); });
    ifPresent(document, "measurement_mode", [&](const Value& v) { if (v.IsString()) ph.set_measurement_mode(textOf(v)); });
    ifPresent(document, "decimal_point", [&](const Value& v) { if (isInt32(v)) ph.set_decimal_point(v.GetInt()); });
    ifPresent(document, "calibration_interval",
              [&](const Value& v) { if (isInt32(v)) ph.set_calibration_interval(v.GetInt()); });
    ifPresent(document, "calibration_interval_active_status",
              [&](const Value& v) { if (v.IsBool()) ph.set_calibration_interval_active_status(v.GetBool()); });
    if (const Value* info = memberOf(document, "sensor_setting_info")) {
        auto& target = *ph.mutable_sensor_setting_info();
        target.set_sensor_type(sensorTypeOf(memberOf(*info, "sensor_type")));
        ifPresent(*info, "serial_no", [&](const Value& v) { target.set_serial_no(textOf(v)); });
        ifPresent(*info, "model", [&](const Value& v) { target.set_model(textOf(v)); });
        ifPresent(*info, "unique_id", [&](const Value& v) { target.set_unique_id(textOf(v)); });
        ifPresent(*info, "type", [&](const Value& v) { target.set_type(textOf(v)); });
    } else {
        ph.mutable_sensor_setting_info()->set_sensor_type(sm::TYPE_UNKNOWN);
    }
    pack(ph, reply);
}

// Walks payload, sensor and type step by step, each look-up guarded by the one before; a gap at
// any step returns with the reply unchanged.
void convert_sensorSettings_json_to_proto(const std::string& json, ss::SensorSettingResponse* reply) {
    rapidjson::Document document;
    if (utils::parseBoundedJson(json, document).IsError()) return;
    const Value* payload = memberOf(document, "payload");
    const Value* sensor = payload ? memberOf(*payload, "sensor") : nullptr;
    const Value* type = sensor ? memberOf(*sensor, "type") : nullptr;
    if (!type) return;
    // rapidjson compares type and content, so a number here is simply unequal; a sensor type other
    // than the two handled here packs nothing.
    if (*type == "pH") {
        ss::SensorSettingsPh ph;
        readDocumentSettings(*payload, *sensor, sm::TYPE_PH, ph);
        pack(ph, reply);
    } else if (*type == "LYR_Oxygen") {
        ss::SensorSettingsLyr lyr;
        readDocumentSettings(*payload, *sensor, sm::TYPE_LYR, lyr);
        lyr.set_salinity_adjust(memberOf(*payload, "salinityAdjust") && memberOf(*payload, "salinityAdjust")->IsTrue());
        ifPresent(*payload, "salinity", [&](const Value& v) { lyr.set_salinity_man_value(numberOf(v)); });
        pack(lyr, reply);
    }
}

void convert_measurementResults_proto_to_json(const proto::korvane::ds::measurement::MeasurementResults& results,
                                              std::string& text) {
    text += vex::ConvertMeasurementResultsToPayloadJson(results);
}

void convert_measurementResults_json_to_proto(const std::string& text,
                                              proto::korvane::ds::measurement::MeasurementResultsResponse* response) {
    vex::ConvertPayloadJsonToMeasurementResults(text, *response);
}

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
