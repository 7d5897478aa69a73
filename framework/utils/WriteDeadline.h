#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace korvane::utils {

// The request header in which a client of the sensor manager names the time it still waits for
// the answer: whole milliseconds, digits only ("9000"), taken from the client's steady deadline
// just before the request is sent. The sensor manager adds it to the request's arrival on its
// own steady clock and applies no write after that; a request without it is served as before.
// A proxy that holds a request on its way sends what is left after its wait, or drops the header.
inline constexpr const char* kTimeLeftHeader = "Korvane-Time-Left";
// The wall-clock deadline that clients named before: no longer read, and refused on a write.
inline constexpr const char* kWallClockDeadlineHeader = "Korvane-Deadline";

// The longest time left a header names (nine digits, under twelve days).
inline constexpr std::chrono::milliseconds kMaxTimeLeft{999'999'999};

// What is left of deadline at now, in the header's form: whole milliseconds, rounded down, none
// below 0 and none above kMaxTimeLeft.
std::string timeLeftText(std::chrono::steady_clock::time_point deadline,
                         std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
// The time a header text of timeLeftText's form names: one to nine digits without a leading 0
// (but "0"); empty for any other text.
std::optional<std::chrono::milliseconds> timeLeftOf(const std::string& text);

}  // namespace korvane::utils
