#include "utils/WriteDeadline.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/DateTimeParser.h>
#include <Poco/Timestamp.h>

namespace korvane::utils {

namespace {
// Milliseconds and a "Z": what Poco's ISO 8601 parser reads back exactly.
constexpr const char* kFormat = "%Y-%m-%dT%H:%M:%S.%iZ";
}  // namespace

std::string deadlineText(std::chrono::system_clock::time_point deadline) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(deadline.time_since_epoch()).count();
    return Poco::DateTimeFormatter::format(Poco::Timestamp(static_cast<Poco::Timestamp::TimeVal>(micros)), kFormat);
}

std::optional<std::chrono::system_clock::time_point> deadlineOf(const std::string& text) {
    Poco::DateTime time;
    int zone = 0;
    if (!Poco::DateTimeParser::tryParse(Poco::DateTimeFormat::ISO8601_FRAC_FORMAT, text, time, zone)) return std::nullopt;
    const auto micros = time.timestamp().epochMicroseconds() - static_cast<Poco::Timestamp::TimeDiff>(zone) * 1000000;
    const std::chrono::system_clock::time_point deadline{std::chrono::microseconds(micros)};
    // Poco's parser passes over what it does not expect: only the form written here reads.
    if (deadlineText(deadline) != text) return std::nullopt;
    return deadline;
}

}  // namespace korvane::utils
