/*
 * Writes the first warning of a kind at once and turns later ones into a count that a thread of
 * its own reports. warn either logs directly or adds to its kind under the mutex; run sleeps until
 * the earliest period holding a count ends, then logs a summary. flush takes the pending counts
 * without waiting for that.
 */
#include "restkit/RepeatedWarnings.h"

#include "logging/Logger.h"

#include <algorithm>
#include <vector>

namespace korvane::restkit {

namespace {

void writeLines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) logging::logWarning() << line;
}

}  // namespace

RepeatedWarnings& RepeatedWarnings::instance() {
    // Never destroyed: a worker may warn while the process ends.
    static auto* warnings = new RepeatedWarnings(std::chrono::seconds(10));
    return *warnings;
}

// writer is the last member declared, so the mutex, condition and map exist before run uses them.
RepeatedWarnings::RepeatedWarnings(Clock::duration period) : period(period), writer([this] { run(); }) {}

RepeatedWarnings::~RepeatedWarnings() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    writer.join();
    // With the writer joined, what it had not yet written is left in the counts and goes out here.
    flush();
}

void RepeatedWarnings::warn(std::string_view name, std::string text) {
    const Clock::time_point now = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = kinds.find(name);
        if (found == kinds.end()) found = kinds.emplace(std::string(name), Kind{}).first;
        Kind& kind = found->second;
        // With a 10 s period, a first warning at 0 s is written; those at 3 s and 7 s are counted
        // and written at 10 s as "2 times". That starts a period to 20 s, so one at 12 s is
        // counted too.
        if (now < kind.periodEnd) {
            // Only the first count gives the writer a new deadline; later ones leave periodEnd as
            // it is.
            if (kind.count++ == 0) changed.notify_all();
            kind.last = std::move(text);
            return;
        }
        kind.periodEnd = now + period;
    }
    logging::logWarning() << text;
}

void RepeatedWarnings::flush() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& [name, kind] : kinds)
            if (kind.count > 0) {
                lines.push_back(summary(kind));
                kind.count = 0;
            }
    }
    writeLines(lines);
}

std::string RepeatedWarnings::summary(const Kind& kind) const {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(period).count();
    return kind.last + " (" + std::to_string(kind.count) + (kind.count == 1 ? " time" : " times") + " in the last " +
           std::to_string(seconds) + " s)";
}

void RepeatedWarnings::run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        // The earliest end of a period that holds a count.
        Clock::time_point next = Clock::time_point::max();
        for (const auto& [name, kind] : kinds)
            if (kind.count > 0) next = std::min(next, kind.periodEnd);
        if (next == Clock::time_point::max()) {
            changed.wait(lock);
            continue;
        }
        // A wake-up before the deadline may mean a stop or an earlier deadline, so both are looked
        // at again.
        if (changed.wait_until(lock, next) == std::cv_status::no_timeout) continue;
        // A count written starts a period of its own, so that a flood writes one line a period.
        std::vector<std::string> lines;
        const Clock::time_point now = Clock::now();
        for (auto& [name, kind] : kinds)
            if (kind.count > 0 && kind.periodEnd <= now) {
                lines.push_back(summary(kind));
                kind.count = 0;
                kind.periodEnd = now + period;
            }
        lock.unlock();
        writeLines(lines);
        lock.lock();
    }
}

}  // namespace korvane::restkit
