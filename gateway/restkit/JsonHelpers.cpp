/*
 * Builds the kit's JSON error bodies and parses JSON text through the depth-bounded parser,
 * reporting failure by result instead of by exception.
 */
#include "restkit/JsonHelpers.h"

#include "utils/BoundedJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace korvane::restkit {

std::string errorBody(std::string_view code, std::string_view detail) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("error");
    writer.String(code.data(), static_cast<rapidjson::SizeType>(code.size()));
    if (!detail.empty()) {
        writer.Key("detail");
        writer.String(detail.data(), static_cast<rapidjson::SizeType>(detail.size()));
    }
    writer.EndObject();
    // The writer escapes control characters, so no NUL inside a value can cut this copy short.
    return buffer.GetString();
}

bool parseJson(std::string_view text, rapidjson::Document& document, std::string* error) {
    const rapidjson::ParseResult parsed = utils::parseBoundedJson(text, document);
    if (!parsed.IsError()) return true;
    // Left untouched on success.
    if (error) *error = "offset " + std::to_string(parsed.Offset());
    return false;
}

}  // namespace korvane::restkit
