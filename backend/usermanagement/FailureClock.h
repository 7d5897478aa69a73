#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace korvane::usermanagement {

// Where each user's newest counted failed log-in lies on the steady clock, so that a pause
// after failed log-ins lasts its seconds of real time whatever the wall clock does. A failure
// this process made is placed when it is stored; one it finds stored (after a restart) is
// placed from its stored time, at most `limit` back and never ahead, when first seen.
//
// Threads: any; its own mutex guards the map. Owned by the manager, shared with the checks.
class FailureClock {
public:
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

    // Without a clock the process's steady clock.
    explicit FailureClock(SteadyClock steady = nullptr);

    // The failure of that append position was just stored; one placed already keeps its place.
    void placeNow(const std::string& userUuid, std::int64_t sequence);
    // The time since the failure of that append position, never negative; stored and wallNow
    // place it when it was not placed yet.
    std::chrono::steady_clock::duration since(const std::string& userUuid, std::int64_t sequence,
                                              std::chrono::system_clock::time_point stored,
                                              std::chrono::system_clock::time_point wallNow,
                                              std::chrono::seconds limit);

private:
    struct Placed {
        std::int64_t sequence = 0;
        std::chrono::steady_clock::time_point at;
    };
    SteadyClock steady;
    std::mutex mutex;
    std::map<std::string, Placed> newest;
};

}  // namespace korvane::usermanagement
