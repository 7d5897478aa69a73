#pragma once

// The one parse of JSON text from outside (files from sticks, request bodies, stored and
// exchanged payloads): without recursion, and refusing a nesting deeper than kMaxJsonDepth, so
// that no text, however deep, can exhaust the stack of the parser or of the code that walks
// the document after it. The other parsers in use bound their nesting themselves: Poco's is
// given kMaxJsonDepth, and Qt's QJsonDocument refuses more than 1024 levels (DeepNesting).
// Protobuf's JSON parser does not recurse, but takes a nesting of google.protobuf.Value (which
// any Any field may carry) in time that grows far faster than the nesting (seconds for a few
// thousand levels), and takes more than JSON (single quotes, unquoted keys, raw control
// characters): its readers of outside text go through readProtoJson (ProtoJsonReader.h), which
// asks scanBoundedJson first.

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::utils {

// Objects and arrays within each other: far more than any document of the system holds.
inline constexpr unsigned kMaxJsonDepth = 64;

enum class JsonEncoding { Unchecked, Validated };

// Parses one JSON value (white space and a leading UTF-8 byte-order mark allowed) into the
// document. Too deep a nesting fails with kParseErrorTermination at the bracket past the limit;
// with JsonEncoding::Validated, bytes that are not UTF-8 fail as well. On failure the document
// keeps its value.
rapidjson::ParseResult parseBoundedJson(std::string_view text, rapidjson::Document& document,
                                        JsonEncoding encoding = JsonEncoding::Unchecked);

// Reads the text as parseBoundedJson with JsonEncoding::Validated does, without building a
// document: for texts that another parser then reads. Stops at the first fault, so that a deep
// text is refused in the time of its first kMaxJsonDepth levels.
rapidjson::ParseResult scanBoundedJson(std::string_view text);

// True when scanBoundedJson reads the text: one strict JSON value in UTF-8 nesting objects and
// arrays no deeper than kMaxJsonDepth. A text it cannot read is not within the limit.
bool jsonNestingWithinLimit(std::string_view text);

// Why a parse failed, for logs and replies: "nested deeper than 64 levels (offset 64)", or
// RapidJSON's text with the byte offset, e.g. "Invalid value. (offset 5)".
std::string jsonParseFailure(const rapidjson::ParseResult& result);

}  // namespace korvane::utils
