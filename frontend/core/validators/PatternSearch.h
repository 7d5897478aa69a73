#pragma once

#include <QString>

#include <regex>

namespace korvane::frontend::core {

// An ECMAScript pattern for searchPattern.
std::regex ecmaPattern(const char* pattern);

// True when the pattern occurs anywhere in the UTF-8 form of the text (std::regex_search);
// anchored patterns must cover the whole text.
bool searchPattern(const QString& text, const std::regex& pattern);

// Words separated by single white-space characters, none at the start or end.
const std::regex& wordsWithSingleSpaces();

}  // namespace korvane::frontend::core
