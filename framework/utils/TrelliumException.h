#pragma once

#include <stdexcept>
#include <string>

namespace korvane::utils {

// Base of the system's own exceptions; each child puts the prefix of its area before the message.
class TrelliumException : public std::runtime_error {
public:
    explicit TrelliumException(const std::string& message) : std::runtime_error(message) {}
    ~TrelliumException() override = default;
};

class VersionParsingException : public TrelliumException {
public:
    explicit VersionParsingException(const std::string& message)
        : TrelliumException("Version Parsing Error: " + message) {}
};

}  // namespace korvane::utils
