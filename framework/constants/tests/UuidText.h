#pragma once

#include <regex>
#include <string>

// Lower-case UUID text of 36 characters, no braces.
inline bool isLowerCaseUuidText(const std::string& text)
{
    static const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    return std::regex_match(text, form);
}
