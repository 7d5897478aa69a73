#pragma once

#include <google/protobuf/any.pb.h>
#include <google/protobuf/message.h>

#include <memory>
#include <optional>
#include <string>

namespace korvane::datastructures {

// Packs the message with the library's standard type-URL prefix and its full name.
google::protobuf::Any packAny(const google::protobuf::Message& message);

// The packed message, or nothing when the Any holds another type or no value.
template <typename T>
std::optional<T> unpackAny(const google::protobuf::Any& any) {
    T message;
    if (!any.UnpackTo(&message)) return std::nullopt;
    return message;
}

// The full message name of the packed type: the text after the last "/" of the type URL.
std::string packedTypeName(const google::protobuf::Any& any);

// A new, empty message of a generated type of this process, found by its full name;
// nothing when no such type is linked in.
std::unique_ptr<google::protobuf::Message> newMessageByFullName(const std::string& fullName);

// The packed message as its own generated type, found by the name in the type URL;
// nothing when the type is unknown or the value does not parse.
std::unique_ptr<google::protobuf::Message> unpackAnyByTypeName(const google::protobuf::Any& any);

}  // namespace korvane::datastructures
