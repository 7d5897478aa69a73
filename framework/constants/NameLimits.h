#pragma once

#include <cstddef>
#include <string>

namespace korvane::constants {

// The longest name the backend stores for what the screen shows by name: a user's login and full
// name, a role, an API secret, a pH buffer and buffer set, a method. Names are indexed, and
// PostgreSQL's B-tree takes entries of up to 2704 bytes.
inline constexpr std::size_t MAX_NAME_BYTES = 2000;

// The refusal of a name over MAX_NAME_BYTES, naming its field; empty while the name fits.
inline std::string nameTooLong(const std::string& field, const std::string& name) {
    if (name.size() <= MAX_NAME_BYTES) return {};
    return "Text field \"" + field + "\" is longer than " + std::to_string(MAX_NAME_BYTES) + " bytes";
}

}  // namespace korvane::constants
