/*
 * Formats and joins the problems collected while a record is read, with entries such as "field
 * 'payload': missing".
 */
#include "json/JsonErrors.h"

namespace korvane::util::json {

void JsonErrors::addFieldError(const std::string& member, const std::string& problem) {
    fieldErrors.push_back("field '" + member + "': " + problem);
}

std::string JsonErrors::toString() const {
    std::string text;
    for (const auto* list : {&fieldErrors, &generalErrors})
        for (const auto& entry : *list) {
            // Skipped while text is empty, so no separator leads it.
            if (!text.empty()) text += "; ";
            text += entry;
        }
    return text;
}

}  // namespace korvane::util::json
