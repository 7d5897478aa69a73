#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <optional>
#include <string>

namespace korvane::utils::grpc {

// Prints a message for a log line in the protobuf library's readable JSON form (declared field
// names, primitive fields always, enumerations by name, one blank per indentation level),
// putting "***" in place of every secret text as it goes, without copying the message.
//
// It walks the message through reflection and writes the text itself, because the library's
// printer of this protobuf release needs a copy to mask and is too slow for report-sized
// messages on every call. It covers messages built of scalars, texts, enumerations, nested and
// repeated messages and Any; for any other shape (maps, other well-known types, a packed type
// that this process does not know, text that is not UTF-8) it gives nothing, and the caller
// uses the library. With maxRepeated 0 or more, a repeated field of more entries prints its first
// maxRepeated and, as its last element, a text with the number of entries in all.
std::optional<std::string> printMaskedReadableJson(const google::protobuf::Message& message, int maxRepeated = -1);

// True when printMaskedReadableJson can handle messages of this type (packed types aside).
bool printableByWalker(const google::protobuf::Descriptor& type);

}  // namespace korvane::utils::grpc
