/*
 * Converts messages to and from JSON text. messageToJson and jsonToMessage report failure only
 * through their result; the two convert functions wrap them and add a log line.
 */
#include "datastructures/ProtoJson.h"

#include "logging/Logger.h"

#include <google/protobuf/util/json_util.h>

namespace korvane::datastructures {

namespace {

google::protobuf::util::JsonPrintOptions printOptions(JsonForm form) {
    google::protobuf::util::JsonPrintOptions options;
    if (form == JsonForm::Default) return options;
    // Readable is also the text that metadataHash hashes, so changing an option here changes those
    // hashes and files written before no longer match.
    options.add_whitespace = form == JsonForm::Readable;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    options.always_print_enums_as_ints = false;
    return options;
}

}  // namespace

std::optional<std::string> messageToJson(const google::protobuf::Message& message, JsonForm form) {
    std::string json;
    if (!google::protobuf::util::MessageToJsonString(message, &json, printOptions(form)).ok()) return std::nullopt;
    return json;
}

std::string convertProtoMessageToJsonString(const google::protobuf::Message& message, JsonForm form) {
    auto json = messageToJson(message, form);
    if (!json) {
        logging::logError() << "ConvertProtoMessageToJsonString: proto to json conversion failed !";
        // The empty text is the caller's only sign of failure here; messageToJson keeps failure
        // apart as an empty optional.
        return {};
    }
    return *json;
}

bool jsonToMessage(const std::string& json, google::protobuf::Message* message, UnknownFields unknown) {
    // The pointer is dereferenced unchecked, so it must not be null. Only success or failure is
    // passed on from the reader's result.
    return static_cast<bool>(utils::readProtoJson(json, *message, unknown));
}

bool convertJsonStringToProtoMessage(const std::string& json, google::protobuf::Message* message,
                                     UnknownFields unknown) {
    if (jsonToMessage(json, message, unknown)) return true;
    logging::logError() << "Failed to convert json string to proto message";
    return false;
}

}  // namespace korvane::datastructures
