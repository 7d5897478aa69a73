#pragma once

#include <QUuid>

#include <cstdint>
#include <mutex>

namespace korvane::measurementlog {

// Version 7 UUIDs (Unix milliseconds, then a counter, then random bits) that strictly grow
// from one call to the next, also within one millisecond or when the clock steps back; so
// their braced text sorts in the order they were made.
//
// Threads: any thread that writes a log entry. Locks: mutex guards the last time and counter.
class TimeOrderedUuid {
public:
    QUuid next();

private:
    std::mutex mutex;
    uint64_t lastMillis = 0;
    uint16_t counter = 0;
};

}  // namespace korvane::measurementlog
