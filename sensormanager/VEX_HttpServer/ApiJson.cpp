/*
 * Parses request bodies and writes JSON for the endpoints, with a special number format for
 * measured values. A parse failure is kept as a result for the caller to query and is not thrown
 * by this code.
 */
#include "VEX_HttpServer/ApiJson.h"

#include "store/JsonParser.h"

#include <Poco/StreamCopier.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace {
constexpr size_t kPoolBlockSize = 64 * 1024;
}

// The document holds a pointer to valueAllocator, so the allocator must be declared before it in
// the class: it is then built first and destroyed last.
RequestDocument::RequestDocument(std::istream& body)
    : valueAllocator(kPoolBlockSize), document(&valueAllocator) {
    std::string text;
    Poco::StreamCopier::copyToString(body, text);
    parse(text);
}

RequestDocument::RequestDocument(const std::string& text)
    : valueAllocator(kPoolBlockSize), document(&valueAllocator) {
    parse(text);
}

void RequestDocument::parse(const std::string& text) {
    parseResult = sensorstore::parseJsonText(text.data(), text.size(), document);
}

void InitWriter(JsonWriter& writer, unsigned indent) { writer.SetIndent(' ', indent); }

std::string ThreeDecimalsText(double value) {
    const double magnitude = std::fabs(value);
    // Written as a negation so that NaN, for which every comparison is false, also ends here.
    // -0.0004 gives "0.0" without a sign.
    if (!(magnitude >= 0.001)) return "0.0";
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // RapidJSON cuts surplus decimals and drops trailing zeros: -7.0189 becomes "-7.018" and
    // 2.5004 becomes "2.5".
    writer.SetMaxDecimalPlaces(3);
    writer.Double(magnitude);
    return (value < 0 ? "-" : "") + std::string(buffer.GetString(), buffer.GetSize());
}

void WriteMeasuredValue(JsonWriter& writer, double value) {
    // JSON has no form for these values. NaN takes the positive text, and only negative infinity
    // gets the minus sign.
    if (std::isnan(value) || std::isinf(value)) {
        const char* text = (std::isinf(value) && value < 0) ? "-1e99" : "1e99";
        writer.RawValue(text, std::char_traits<char>::length(text), rapidjson::kNumberType);
        return;
    }
    const std::string text = ThreeDecimalsText(value);
    // Raw output keeps the prepared digits; writing the double itself would bring all decimals
    // back.
    writer.RawValue(text.c_str(), text.size(), rapidjson::kNumberType);
}

void WriteJsonValue(JsonWriter& writer, const rapidjson::Value& value) { value.Accept(writer); }

std::string ToCompactJson(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string ToPrettyJson(const rapidjson::Value& value) {
    JsonBuffer buffer;
    JsonWriter writer(buffer);
    InitWriter(writer, 2);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}
