/*
 * Thrown by TlVersion::fromString for malformed text; a handler for TrelliumException catches it
 * too.
 */
#pragma once

#include "TrelliumException.h"

namespace korvane::utils {

class VersionParsingException : public TrelliumException {
public:
    explicit VersionParsingException(const std::string& message)
        : TrelliumException("Version Parsing Error: " + message) {}
};

}  // namespace korvane::utils
