/*
 * Writes and reads the remaining time of a request as decimal milliseconds.
 */
#include "utils/WriteDeadline.h"

#include <algorithm>

namespace korvane::utils {

std::string timeLeftText(std::chrono::steady_clock::time_point deadline, std::chrono::steady_clock::time_point now) {
    // Rounded down so that the text does not promise more than is left: 1999.9 ms gives "1999". A
    // deadline already passed gives a negative value, clamped to "0".
    const auto left = std::chrono::floor<std::chrono::milliseconds>(deadline - now);
    return std::to_string(std::clamp(left, std::chrono::milliseconds(0), kMaxTimeLeft).count());
}

std::optional<std::chrono::milliseconds> timeLeftOf(const std::string& text) {
    // Nine digits reach at most 999999999, which is kMaxTimeLeft, so count cannot overflow.
    constexpr std::size_t kMaxDigits = 9;
    if (text.empty() || text.size() > kMaxDigits || (text[0] == '0' && text.size() > 1)) return std::nullopt;
    long long count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        count = count * 10 + (c - '0');
    }
    return std::chrono::milliseconds(count);
}

}  // namespace korvane::utils
