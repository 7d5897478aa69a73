/*
 * Feeds both parse functions through parseBoundedJson.
 */
#include "store/JsonParser.h"

namespace sensorstore {

rapidjson::ParseResult parseJsonText(const char* text, std::size_t length, rapidjson::Document& document) {
    return korvane::utils::parseBoundedJson(std::string_view(text, length), document);
}

bool parseJson(const std::string& text, rapidjson::Document& document) {
    // A failed parse touches only this local; the swap hands over the tree together with its
    // allocator.
    rapidjson::Document parsed;
    if (parseJsonText(text.data(), text.size(), parsed).IsError()) return false;
    document.Swap(parsed);
    return true;
}

}  // namespace sensorstore
