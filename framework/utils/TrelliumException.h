#pragma once

#include <stdexcept>
#include <string>

namespace korvane::utils {

// Base of the system's own exceptions. Each child puts a fixed prefix naming its area before
// the message, so that the text of a caught exception tells where it came from.
class TrelliumException : public std::runtime_error {
public:
    explicit TrelliumException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace korvane::utils
