/*
 * Decides from a record per method and path, under one mutex, which answered exchanges are worth a
 * line.
 */
#include "sensorclient/RoutineExchangeLog.h"

namespace korvane::tessaro::vex {

bool RoutineExchangeLog::answered(const std::string& method, const std::string& path, int status, long long elapsedMs,
                                  Clock::time_point now) {
    std::lock_guard lock(mutex);
    if (paths.size() >= kMaxPaths) paths.clear();
    const auto [entry, first] = paths.try_emplace(method + " " + path);
    Last& last = entry->second;
    const bool log = first || last.status != status || elapsedMs >= kSlowMs || now - last.loggedAt >= kRepeatEvery;
    last.status = status;
    // A skipped line leaves loggedAt alone, so the minute runs from the last line written.
    if (log) last.loggedAt = now;
    return log;
}

void RoutineExchangeLog::failed(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex);
    if (paths.size() >= kMaxPaths) paths.clear();
    // 0 differs from any 2xx, so the next answer is logged.
    paths[method + " " + path].status = 0;
}

}  // namespace korvane::tessaro::vex
