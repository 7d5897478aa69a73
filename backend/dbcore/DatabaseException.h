#pragma once

#include <string>

#include "utils/TrelliumException.h"

namespace korvane::utils {

// Failures of the database code that the caller cannot repair.
class DatabaseException : public TrelliumException {
public:
    explicit DatabaseException(const std::string& message) : TrelliumException("Database Error: " + message) {}
    explicit DatabaseException(const char* message) : DatabaseException(std::string(message)) {}
};

}  // namespace korvane::utils
