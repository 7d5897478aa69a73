#pragma once

#include "logging/Logger.h"

#include <exception>
#include <string>

namespace korvane::report {

// For utilities without a special kind of failure.
struct NoSpecialFailure : std::exception {};

// Runs a text or file utility of the report writer. What it throws is logged as
// "<name>::<specialLabel>: <text>" for a Special, "<name>::error: <text>" for any other
// standard exception and "<name>::unknown error" otherwise, and the fallback is answered.
template <typename Special, typename Result, typename Work>
Result guardUtility(const char* name, const char* specialLabel, Result fallback, Work&& work) {
    using korvane::logging::Logger;
    try {
        return work();
    } catch (const Special& e) {
        Logger::instance().error(std::string(name) + "::" + specialLabel + ": " + e.what());
    } catch (const std::exception& e) {
        Logger::instance().error(std::string(name) + "::error: " + e.what());
    } catch (...) {
        Logger::instance().error(std::string(name) + "::unknown error");
    }
    return fallback;
}

}  // namespace korvane::report
