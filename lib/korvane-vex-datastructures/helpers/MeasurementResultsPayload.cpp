/*
 * Converts measurement result sets between the protobuf message and a hand-written JSON document,
 * and prints the export text of a set. Storing and loading are mirror images: writeResult emits
 * the keys that readResult looks up, so a key renamed on one side only is lost on loading without
 * an error. The reader checks the version before it touches the response and then takes members
 * one by one, so a missing member leaves its field unset instead of failing the load. The export
 * goes through the protobuf printer and shares no keys with the stored form. No state is kept
 * between calls.
 */
#include "helpers/MeasurementResultsPayload.h"

#include "logging/Logger.h"
#include "utils/BoundedJson.h"
#include "utils/ProtoJsonReader.h"

#include <google/protobuf/util/json_util.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace korvane::vex {

namespace {

namespace pb = proto::korvane::ds::measurement;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Written as a JSON string and compared as text on loading, so changing it makes every document
// stored under the old text unreadable here.
const char* const PAYLOAD_VERSION = "1";

// The readable protobuf JSON form: whitespace, default values, declared names.
std::string readableJson(const google::protobuf::Message& message)
{
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    std::string text;
    if (!google::protobuf::util::MessageToJsonString(message, &text, options).ok()) {
        // A failed print becomes an empty string, which writeResult stores under "ridUridResult"
        // like any other text, so the rest of the document is still written.
        return {};
    }
    return text;
}

void writeString(Writer& writer, const char* key, const std::string& value)
{
    writer.Key(key);
    // The explicit length carries a value with an embedded NUL byte through whole; the
    // pointer-only overload would stop at the first one.
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

void writeResult(Writer& writer, const pb::Result& result)
{
    writer.StartObject();
    writeString(writer, "measuredValue", result.measuredvalue());
    writeString(writer, "measuredUnit", result.measuredunit());
    writeString(writer, "measuredMode", result.measuredmode());
    writeString(writer, "measuredTemperature", result.measuredtemperature());
    writeString(writer, "measuredTemperatureUnit", result.measuredtemperatureunit());
    writer.Key("isManualTemperatureComp");
    writer.Bool(result.ismanualtemperaturecomp());
    writeString(writer, "sensorUuid", result.sensoruuid());
    writeString(writer, "sensorName", result.sensorname());
    writeString(writer, "sensorType", result.sensortype());
    writeString(writer, "sensorSlot", result.sensorslot());
    writeString(writer, "serialNumber", result.serialnumber());
    writeString(writer, "deviceName", result.devicename());
    writeString(writer, "deviceSerial", result.deviceserial());
    writeString(writer, "autoReadStartTime", result.autoreadstarttime());
    writeString(writer, "autoReadEndTime", result.autoreadendtime());
    writeString(writer, "autoReadEndDateTime", result.autoreadenddatetime());
    // The key is written even without a calibration result, then as an empty string. Of the
    // calibration only its JSON text enters the document.
    writeString(writer, "calibResults",
                result.has_calibrationresult() ? result.calibrationresult().jsoncalibresult() : std::string());
    // The uptake result is stored as JSON text inside a JSON string, so its quotes and line breaks
    // are escaped. Without one the key is left out, and the field stays unset on loading.
    if (result.has_riduridresult()) {
        writeString(writer, "ridUridResult", readableJson(result.riduridresult()));
    }
    if (result.has_airpressurembar()) {
        writer.Key("airPressureMbar");
        // A value JSON cannot carry is stored as null, so the rest of the set stays readable.
        if (std::isfinite(result.airpressurembar())) {
            writer.Double(result.airpressurembar());
        } else {
            // RapidJSON's default writer refuses NaN and infinity and emits no value, which would
            // leave the key dangling. On loading, null fails the IsNumber test, so the pressure
            // comes back as absent.
            writer.Null();
        }
    }
    writer.EndObject();
}

// Sets a string field from a member that exists and holds a string.
template <typename Setter>
void readString(const rapidjson::Value& object, const char* key, Setter set)
{
    // FindMember asserts on anything but an object, so callers have to test IsObject first. A
    // member of another type is treated like a missing one: the setter is not called.
    const auto member = object.FindMember(key);
    if (member != object.MemberEnd() && member->value.IsString()) {
        set(std::string(member->value.GetString(), member->value.GetStringLength()));
    }
}

void readResult(const rapidjson::Value& object, pb::Result& result)
{
    readString(object, "measuredValue", [&](std::string v) { result.set_measuredvalue(std::move(v)); });
    readString(object, "measuredUnit", [&](std::string v) { result.set_measuredunit(std::move(v)); });
    readString(object, "measuredMode", [&](std::string v) { result.set_measuredmode(std::move(v)); });
    readString(object, "measuredTemperature", [&](std::string v) { result.set_measuredtemperature(std::move(v)); });
    readString(object, "measuredTemperatureUnit",
               [&](std::string v) { result.set_measuredtemperatureunit(std::move(v)); });
    const auto manual = object.FindMember("isManualTemperatureComp");
    if (manual != object.MemberEnd()) {
        // IsTrue is false for every value but a JSON true, so a present member of the wrong type
        // sets false, where readString would leave its field alone.
        result.set_ismanualtemperaturecomp(manual->value.IsTrue());
    }
    readString(object, "sensorUuid", [&](std::string v) { result.set_sensoruuid(std::move(v)); });
    readString(object, "sensorName", [&](std::string v) { result.set_sensorname(std::move(v)); });
    readString(object, "sensorType", [&](std::string v) { result.set_sensortype(std::move(v)); });
    readString(object, "sensorSlot", [&](std::string v) { result.set_sensorslot(std::move(v)); });
    // Has to be read before "ridUridResult", whose warning names the sensor by this serial number.
    readString(object, "serialNumber", [&](std::string v) { result.set_serialnumber(std::move(v)); });
    readString(object, "deviceName", [&](std::string v) { result.set_devicename(std::move(v)); });
    readString(object, "deviceSerial", [&](std::string v) { result.set_deviceserial(std::move(v)); });
    readString(object, "autoReadStartTime", [&](std::string v) { result.set_autoreadstarttime(std::move(v)); });
    readString(object, "autoReadEndTime", [&](std::string v) { result.set_autoreadendtime(std::move(v)); });
    readString(object, "autoReadEndDateTime", [&](std::string v) { result.set_autoreadenddatetime(std::move(v)); });
    // The mutable accessor creates the calibration message, so a present string, even an empty
    // one, makes has_calibrationresult() true.
    readString(object, "calibResults",
               [&](std::string v) { result.mutable_calibrationresult()->set_jsoncalibresult(std::move(v)); });
    // A text that is not RidUridResult JSON is logged and marked in place of the value, the other
    // fields left empty.
    readString(object, "ridUridResult", [&](const std::string& v) {
        pb::RidUridResult ridUrid;
        // An inner text that does not parse costs only this one value; the result stays in the
        // list and the load still succeeds.
        if (const auto read = utils::readProtoJson(v, ridUrid); !read) {
            logging::logWarning() << "MeasurementResultsPayload: the stored oxygen uptake result of sensor "
                                  << result.serialnumber() << " does not read: " << read.why;
            ridUrid.set_riduridvalue(utils::unreadableTextMark(v.size()));
        }
        *result.mutable_riduridresult() = std::move(ridUrid);
    });
    const auto pressure = object.FindMember("airPressureMbar");
    // IsNumber accepts integers as well, so 1013 and 1013.25 both load, the first converted to a
    // double.
    if (pressure != object.MemberEnd() && pressure->value.IsNumber()) {
        result.set_airpressurembar(pressure->value.GetDouble());
    }
}

} // namespace

// Builds the document in one pass, in fixed key order. An empty set without a session link gives
// {"result":[],"comment":"","payload_version":"1"}.
std::string ConvertMeasurementResultsToPayloadJson(const MeasurementResults& results)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("result");
    writer.StartArray();
    for (const auto& result : results.result()) {
        writeResult(writer, result);
    }
    writer.EndArray();
    writeString(writer, "comment", results.comment());
    if (results.has_measurementlogsessionuuid()) {
        writeString(writer, "measurementLogSessionUuid", results.measurementlogsessionuuid());
    }
    writeString(writer, "payload_version", PAYLOAD_VERSION);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool ConvertPayloadJsonToMeasurementResults(std::string_view payload, MeasurementResultsResponse& response)
{
    rapidjson::Document document;
    // The object test guards the FindMember calls below; a text such as [] parses but is refused
    // here.
    if (utils::parseBoundedJson(payload, document, utils::JsonEncoding::Validated).IsError() || !document.IsObject()) {
        return false;
    }
    const auto version = document.FindMember("payload_version");
    // The type is tested before GetString, which asserts on other types. A numeric 1 is therefore
    // refused as well.
    if (version == document.MemberEnd() || !version->value.IsString()
        || std::string(version->value.GetString()) != PAYLOAD_VERSION) {
        return false;
    }
    // The results field exists once the payload gives it a value.
    const auto results = [&response]() { return response.mutable_measurementresults(); };
    const auto list = document.FindMember("result");
    if (list != document.MemberEnd() && list->value.IsArray()) {
        for (const auto& element : list->value.GetArray()) {
            // The entry is added before its type is known, so positions are kept: of three
            // elements whose second is a number, three results come out, the second empty. Results
            // already in the response stay in front.
            pb::Result& result = *results()->add_result();
            if (element.IsObject()) {
                readResult(element, result);
            }
        }
    }
    readString(document, "comment", [&](std::string v) { results()->set_comment(std::move(v)); });
    readString(document, "measurementLogSessionUuid",
               [&](std::string v) { results()->set_measurementlogsessionuuid(std::move(v)); });
    return true;
}

std::optional<std::string> measurementResultsExportJson(const MeasurementResults& results)
{
    // Works on a copy because the caller's set is const and must keep its csv_export.
    MeasurementResults exported = results;
    exported.clear_csv_export();
    google::protobuf::util::JsonPrintOptions options;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    std::string text;
    if (!google::protobuf::util::MessageToJsonString(exported, &text, options).ok()) {
        return std::nullopt;
    }
    return text;
}

} // namespace korvane::vex
