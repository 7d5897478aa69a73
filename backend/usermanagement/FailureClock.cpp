/*
 * Keeps one steady-clock place per user for the newest failed log-in, keyed by its sequence, and
 * measures the time passed from it. A failure with a different sequence replaces the earlier
 * place.
 */
#include "usermanagement/FailureClock.h"

#include <algorithm>

namespace korvane::usermanagement {

FailureClock::FailureClock(SteadyClock s)
    : steady(s ? std::move(s) : SteadyClock([] { return std::chrono::steady_clock::now(); })) {}

void FailureClock::placeNow(const std::string& userUuid, std::int64_t sequence) {
    const auto at = steady();
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = newest.find(userUuid);
    // Placing the same failure again would move it forward and lengthen the pause.
    if (found != newest.end() && found->second.sequence == sequence) return;  // placed already
    newest.insert_or_assign(userUuid, Placed{sequence, at});
}

std::chrono::steady_clock::duration FailureClock::since(const std::string& userUuid, std::int64_t sequence,
                                                        std::chrono::system_clock::time_point stored,
                                                        std::chrono::system_clock::time_point wallNow,
                                                        std::chrono::seconds limit) {
    const auto now = steady();
    std::lock_guard<std::mutex> lock(mutex);
    auto found = newest.find(userUuid);
    if (found == newest.end() || found->second.sequence != sequence) {
        using Duration = std::chrono::steady_clock::duration;
        const auto byWall = std::chrono::duration_cast<Duration>(wallNow - stored);
        // With a limit of 60 s, a failure stored 20 s ago goes 20 s back, one stored a day ago 60
        // s, and one stamped in the future 0 s. The limit must not be negative, as std::clamp
        // needs ordered bounds.
        const auto back = std::clamp(byWall, Duration::zero(), std::chrono::duration_cast<Duration>(limit));
        found = newest.insert_or_assign(userUuid, Placed{sequence, now - back}).first;
    }
    // The time was read before the lock, so another thread may have placed the failure slightly
    // later than now; the maximum turns that negative span into zero.
    return std::max(now - found->second.at, std::chrono::steady_clock::duration::zero());
}

}  // namespace korvane::usermanagement
