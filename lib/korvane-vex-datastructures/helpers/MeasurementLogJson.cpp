/*
 * Writes measurement-log session and record data as JSON text and reads it back. The public
 * functions are typed fronts for one shared writer and one shared reader, so both kinds of data
 * follow the same format rules.
 */
#include "helpers/MeasurementLogJson.h"

#include "utils/ProtoJsonReader.h"

#include <google/protobuf/util/json_util.h>

namespace korvane::vex {

namespace {

namespace pb = proto::korvane::ds::measurementlog;

std::optional<std::string> storedJson(const google::protobuf::Message& message)
{
    google::protobuf::util::JsonPrintOptions options;
    // Zeros, false values and empty strings are written out, where the library would otherwise
    // drop them.
    options.always_print_primitive_fields = true;
    // Keeps the field names as the schema declares them instead of converting them to
    // lowerCamelCase, so stored keys stay tied to the schema's spelling.
    options.preserve_proto_field_names = true;
    std::string text;
    if (!google::protobuf::util::MessageToJsonString(message, &text, options).ok()) {
        // Text produced before an error is discarded, so the caller gets a complete document or
        // nothing.
        return std::nullopt;
    }
    return text;
}

// A failed parse leaves the target cleared rather than half filled.
bool parseStoredJson(const std::string& text, google::protobuf::Message& message)
{
    // The reader's result is reduced to success or failure; its details do not reach the caller.
    return static_cast<bool>(utils::readProtoJson(text, message));
}

} // namespace

std::optional<std::string> measurementLogSessionDataToJson(const pb::MeasurementLogSessionData& data)
{
    return storedJson(data);
}

bool measurementLogSessionDataFromJson(const std::string& text, pb::MeasurementLogSessionData& data)
{
    return parseStoredJson(text, data);
}

std::optional<std::string> measurementLogRecordDataToJson(const pb::MeasurementLogRecordData& data)
{
    return storedJson(data);
}

bool measurementLogRecordDataFromJson(const std::string& text, pb::MeasurementLogRecordData& data)
{
    return parseStoredJson(text, data);
}

} // namespace korvane::vex
