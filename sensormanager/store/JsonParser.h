#pragma once

// The one JSON parser of the sensor manager: every request body and every stored document goes
// through it, and so through the bounded parse of utils/BoundedJson.h.

#include "utils/BoundedJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>

#include <cstddef>
#include <string>

namespace sensorstore {

using korvane::utils::kMaxJsonDepth;

// Parses one JSON value (white space and a leading UTF-8 byte-order mark allowed) into the
// document. Too deep a nesting fails with kParseErrorTermination; on failure the document keeps
// its value.
rapidjson::ParseResult parseJsonText(const char* text, std::size_t length, rapidjson::Document& document);

// The same for a whole text; false on any parse error, the document then left as it was.
bool parseJson(const std::string& text, rapidjson::Document& document);

}  // namespace sensorstore
