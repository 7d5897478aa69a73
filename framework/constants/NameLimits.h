#pragma once

#include <cstddef>
#include <string>

namespace korvane::constants {

// The longest name the backend stores for what the screen shows by name: a user's login and full
// name, a role, an API secret, a pH buffer and buffer set, a method. Names are indexed, and
// PostgreSQL's B-tree takes entries of up to 2704 bytes.
inline constexpr std::size_t MAX_NAME_BYTES = 2000;

inline bool fitsNameCap(const std::string& name) { return name.size() <= MAX_NAME_BYTES; }

// The refusal of a name over MAX_NAME_BYTES, naming its field; empty while the name fits, and
// for a name equal to the stored one: a record stored longer (before the cap, or by an import)
// keeps its name through every other change.
inline std::string nameTooLong(const std::string& field, const std::string& name, const std::string& stored = {}) {
    if (fitsNameCap(name) || name == stored) return {};
    return "Text field \"" + field + "\" is longer than " + std::to_string(MAX_NAME_BYTES) + " bytes";
}

// True for a refusal nameTooLong wrote, whatever its field.
inline bool isNameTooLongRefusal(const std::string& text) {
    const std::string head = "Text field \"";
    const std::string tail = "\" is longer than " + std::to_string(MAX_NAME_BYTES) + " bytes";
    return text.size() > head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace korvane::constants
