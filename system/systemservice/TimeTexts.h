#pragma once

#include <optional>
#include <string>

namespace korvane::system_service {

// A time server as the time client may be given it: an RFC 1123 host name or an IPv4 address.
bool isTimeServerName(const std::string& text);

// A real UTC time in the one form the clock is set with: "YYYY-MM-DD HH:MM:SS".
bool isUtcTimeText(const std::string& text);

// Date and time ("2026-12-16 22:17:29") of a timedatectl time text such as
// "Wed 2026-12-16 22:17:29 UTC": its words 1 and 2, split at single blanks; nothing with fewer
// than three words.
std::optional<std::string> dateAndTimeOf(const std::string& timedatectlTime);

// The value of the TransmitTimestamp field of an NTPMessage property ("{ Leap=0, ...,
// TransmitTimestamp=Wed 2026-12-16 22:17:29 UTC, ... }"), fields separated by ", "; empty when
// the message has none.
std::string transmitTimestampOf(const std::string& ntpMessage);

}  // namespace korvane::system_service
