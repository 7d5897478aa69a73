#pragma once

#include <google/protobuf/message.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::calib {

// The most bytes of a client's result text that is stored.
inline constexpr std::size_t MAX_RESULT_JSON_BYTES = 1024 * 1024;

// Why a client's result text cannot be stored as `info` (read into it when it can): a text past
// MAX_RESULT_JSON_BYTES, one that does not read, a number that is no finite number, a text holding
// a NUL character, or a time member (a name ending in "At" or "AtTs") that is set but names no
// instant. Empty when every reader and report can show the result. Pure; any thread.
std::string clientResultRefusal(std::string_view json, google::protobuf::Message& info);

}  // namespace korvane::calib
