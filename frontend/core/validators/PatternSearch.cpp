/*
 * Runs std::regex over the UTF-8 bytes of Qt texts, so a pattern element such as \S takes one
 * byte, not one character.
 */
#include "frontend/core/validators/PatternSearch.h"

namespace korvane::frontend::core {

std::regex ecmaPattern(const char* pattern) { return std::regex(pattern, std::regex::ECMAScript); }

bool searchPattern(const QString& text, const std::regex& pattern) {
    const std::string utf8 = text.toStdString();
    return std::regex_search(utf8, pattern);
}

const std::regex& wordsWithSingleSpaces() {
    static const std::regex pattern = ecmaPattern(R"(^\S+(\s\S+)*$)");
    return pattern;
}

}  // namespace korvane::frontend::core
