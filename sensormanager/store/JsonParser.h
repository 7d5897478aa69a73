#pragma once

// The one JSON parser of the sensor manager: every request body and every stored document goes
// through it. It parses without recursion and refuses nesting deeper than kMaxJsonDepth, so no
// text, however deep, can exhaust the stack of the parser or of the writers and readers after it.

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>

#include <cstddef>
#include <string>

namespace sensorstore {

// Objects and arrays within each other: far more than any document of the API holds.
inline constexpr unsigned kMaxJsonDepth = 64;

// Parses one JSON value (white space and a leading UTF-8 byte-order mark allowed) into the
// document. Too deep a nesting fails with kParseErrorTermination; on failure the document keeps
// its value.
rapidjson::ParseResult parseJsonText(const char* text, std::size_t length, rapidjson::Document& document);

// The same for a whole text; false on any parse error, the document then left as it was.
bool parseJson(const std::string& text, rapidjson::Document& document);

}  // namespace sensorstore
