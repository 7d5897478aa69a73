#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace korvane::tessaro::vex {

// Which answered exchanges (2xx) get their debug line: the first of each method and path, one whose
// status differs from the last of its path or that follows a failure of it, a slow one, and one a
// minute per path otherwise. The sensor manager is asked the same things several times a second,
// so a line for every routine exchange would be most of the log. Failures and other statuses are
// not asked about: they are always logged.
//
// Threads: any; mutex guards the record of the paths.
class RoutineExchangeLog {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kRepeatEvery{60};
    static constexpr long long kSlowMs = 1000;
    // Paths remembered at most; beyond them the record starts again.
    static constexpr std::size_t kMaxPaths = 1024;

    // For an answered exchange: true when its line is to be written.
    bool answered(const std::string& method, const std::string& path, int status, long long elapsedMs,
                  Clock::time_point now = Clock::now());
    // An exchange of the path that failed or was not answered 2xx.
    void failed(const std::string& method, const std::string& path);

private:
    struct Last {
        int status = 0;  // 0: failed
        Clock::time_point loggedAt;
    };
    std::mutex mutex;
    std::map<std::string, Last> paths;
};

}  // namespace korvane::tessaro::vex
