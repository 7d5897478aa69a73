#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace korvane::restkit {

// {"error":code} or {"error":code,"detail":detail}, compact.
std::string errorBody(std::string_view code, std::string_view detail = {});

// Strict JSON, parsed without recursion and nested no deeper than utils::kMaxJsonDepth. On
// failure error (when given) becomes "offset " and the byte offset.
bool parseJson(std::string_view text, rapidjson::Document& document, std::string* error = nullptr);

}  // namespace korvane::restkit
