#pragma once

#include "utils/ProtoJsonReader.h"

#include <google/protobuf/message.h>

#include <optional>
#include <string>

namespace korvane::datastructures {

// The three JSON forms in which whole messages are stored and logged.
enum class JsonForm {
    Readable,  // indented, declared field names, defaults printed
    Compact,   // as Readable without whitespace
    Default,   // library defaults: lower-camel keys, defaults left out
};

using utils::UnknownFields;

// Prints the message in the given form; nothing when the library refuses it.
std::optional<std::string> messageToJson(const google::protobuf::Message& message, JsonForm form);

// As messageToJson, but logs "ConvertProtoMessageToJsonString: proto to json conversion failed !"
// on failure and returns the empty text then.
std::string convertProtoMessageToJsonString(const google::protobuf::Message& message, JsonForm form);

// Reads JSON text into the message through utils::readProtoJson; false (the message cleared)
// when it does not read.
bool jsonToMessage(const std::string& json, google::protobuf::Message* message,
                   UnknownFields unknown = UnknownFields::Refuse);

// As jsonToMessage, logging "Failed to convert json string to proto message" on failure.
bool convertJsonStringToProtoMessage(const std::string& json, google::protobuf::Message* message,
                                     UnknownFields unknown = UnknownFields::Refuse);

}  // namespace korvane::datastructures
