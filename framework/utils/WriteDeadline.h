#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace korvane::utils {

// The request header in which a client of the sensor manager names its deadline: the instant
// after which it no longer waits for the answer, as UTC ISO 8601 with milliseconds
// ("2027-01-03T18:20:00.123Z"). The sensor manager applies no write after it; a request
// without it is served as before.
inline constexpr const char* kDeadlineHeader = "Korvane-Deadline";

std::string deadlineText(std::chrono::system_clock::time_point deadline);
// The instant a deadline text of deadlineText's form names; empty for any other text.
std::optional<std::chrono::system_clock::time_point> deadlineOf(const std::string& text);

}  // namespace korvane::utils
