#pragma once

#include <google/protobuf/message.h>

#include <optional>
#include <string>

namespace korvane::utils::grpc {

// The dotted path of the first text field of the message that holds a NUL character, looking
// into nested messages, lists, maps and packed Any payloads of known types; nothing when none
// does. The database cannot store such a text, and its driver would cut the statement at it.
std::optional<std::string> textFieldHoldingNul(const google::protobuf::Message& message);

}  // namespace korvane::utils::grpc
