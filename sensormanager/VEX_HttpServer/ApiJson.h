#pragma once

// JSON writing and request parsing shared by every endpoint of the HTTP API.

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <istream>
#include <string>

using JsonBuffer = rapidjson::StringBuffer;
using JsonWriter = rapidjson::PrettyWriter<JsonBuffer>;

// The request body parsed as one JSON document, strictly and without recursion (nesting
// deeper than the parser's limit is a parse error); strings live in a pool of 64 KiB blocks
// that lasts as long as the document.
class RequestDocument {
public:
    explicit RequestDocument(std::istream& body);
    explicit RequestDocument(const std::string& text);
    RequestDocument(const RequestDocument&) = delete;
    RequestDocument& operator=(const RequestDocument&) = delete;

    bool HasParseError() const { return parseResult.IsError(); }
    int ParseErrorCode() const { return static_cast<int>(parseResult.Code()); }
    const rapidjson::Value& Root() const { return document; }
    rapidjson::Document& Document() { return document; }

private:
    void parse(const std::string& text);

    rapidjson::MemoryPoolAllocator<> valueAllocator;
    rapidjson::Document document;
    rapidjson::ParseResult parseResult;
};

// A writer with the given indentation (spaces per level).
void InitWriter(JsonWriter& writer, unsigned indent);

// A measured value: at most three decimals, cut off (not rounded) on the magnitude, so that
// the sign stays; 0.0 below 0.001; infinities and NaN become 1e99 / -1e99.
void WriteMeasuredValue(JsonWriter& writer, double value);
// The text form of the same rule for a finite value.
std::string ThreeDecimalsText(double value);

// Writes a parsed value into an open writer (member order and numbers unchanged).
void WriteJsonValue(JsonWriter& writer, const rapidjson::Value& value);

std::string ToCompactJson(const rapidjson::Value& value);
// Two blanks per level, no line end after the last brace.
std::string ToPrettyJson(const rapidjson::Value& value);
