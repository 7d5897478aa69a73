#pragma once

#include "sensors/VexSensors.h"

#include <Poco/Runnable.h>
#include <Poco/ThreadPool.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace korvane::core::lib::measurement::vex {

// The sensors' reads, each on a thread of the pool's own, so that a sensor whose exchange is slow
// or never ends holds up no other sensor. A sensor has one read under way at most; a read still
// running when its round ends goes on, and its result comes with a later round. The pool has a
// thread for each of some thirty sensors; beyond that the rounds take turns, the reads that waited
// longest first, so that every sensor named is read.
//
// Threads: rounds come from one thread (the sensor list's updater); the reads run on the pool.
// Ownership: the pool and one task per sensor are owned; a task shares the sensor it reads.
// Locks: mutex guards the tasks, their reads and busy flags, and the results not yet taken.
class SensorReadPool {
public:
    using Clock = std::chrono::steady_clock;
    struct Result {
        std::string id;
        SensorPtr sensor;  // the sensor read; for a new sensor its wrapper, null when its read failed
        bool succeeded = false;
        bool changed = false;  // a new reading, or the sensor's availability changed
        bool newSensor = false;  // the read of a sensor not listed yet
    };
    using Read = std::function<Result()>;

    SensorReadPool();
    // Waits for the reads under way.
    ~SensorReadPool();
    SensorReadPool(const SensorReadPool&) = delete;
    SensorReadPool& operator=(const SensorReadPool&) = delete;

    // Starts each read whose sensor has none under way, then waits until the reads it started have
    // ended, the time is up (Clock::time_point::max(): no limit) or stopping() holds; returns every
    // result not taken before, late ones of earlier rounds included. A task of a sensor no longer
    // named is dropped once its read has ended.
    std::vector<Result> round(std::vector<std::pair<std::string, Read>> reads, Clock::time_point until,
                              const std::function<bool()>& stopping);
    // Makes a waiting round look at its stopping() again.
    void wake();

private:
    class Task;
    void finish(Task& task, Result result);

    Poco::ThreadPool pool;
    std::mutex mutex;
    std::condition_variable ended;
    std::map<std::string, std::unique_ptr<Task>> tasks;
    std::vector<Result> results;
    int lastNotStarted = 0;  // the reads the last round could not start; the rounds' thread's alone
};

}  // namespace korvane::core::lib::measurement::vex
