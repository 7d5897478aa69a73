#include "sensors/SensorReadPool.h"

#include "logging/Logger.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <set>

namespace korvane::core::lib::measurement::vex {
namespace {

// Reads under way at once: enough for every sensor an instrument lists, a few of them hung
// included. Beyond them the rounds take turns: a round starts first the reads that waited longest.
constexpr int kMaxReadThreads = 32;
constexpr int kIdleSeconds = 60;

}  // namespace

// One sensor's read on a pool thread; busy from its start until its result is handed over.
class SensorReadPool::Task : public Poco::Runnable {
public:
    Task(SensorReadPool& owner, std::string id) : owner(owner), id(std::move(id)) {}

    void run() override {
        Result result;
        try {
            result = read();
        } catch (const std::exception& e) {
            logging::logError() << "Live data read of sensor " << id << " failed with an exception: " << e.what();
        } catch (...) {
            logging::logError() << "Live data read of sensor " << id << " failed with an unknown exception";
        }
        result.id = id;
        // The last step: the round's thread may drop the task once it is no longer busy.
        owner.finish(*this, std::move(result));
    }

    SensorReadPool& owner;
    const std::string id;
    Read read;
    bool busy = false;
    Clock::time_point lastStart{};  // the start of its last read; none yet: the earliest
};

SensorReadPool::SensorReadPool() : pool(1, kMaxReadThreads, kIdleSeconds) {}

SensorReadPool::~SensorReadPool() { pool.joinAll(); }

std::vector<SensorReadPool::Result> SensorReadPool::round(std::vector<std::pair<std::string, Read>> reads,
                                                          Clock::time_point until, const std::function<bool()>& stopping) {
    std::unique_lock lock(mutex);
    std::set<std::string> named;
    for (const auto& entry : reads) named.insert(entry.first);
    for (auto task = tasks.begin(); task != tasks.end();)
        task = !task->second->busy && !named.count(task->first) ? tasks.erase(task) : std::next(task);
    std::vector<std::pair<Task*, Read>> waiting;
    for (auto& [id, read] : reads) {
        auto& task = tasks[id];
        if (!task) task = std::make_unique<Task>(*this, id);
        if (!task->busy) waiting.emplace_back(task.get(), std::move(read));
    }
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const auto& a, const auto& b) { return a.first->lastStart < b.first->lastStart; });
    std::vector<Task*> started;
    int notStarted = 0;
    std::string why;
    for (auto& [task, read] : waiting) {
        if (notStarted > 0) {
            ++notStarted;
            continue;
        }
        task->read = std::move(read);
        task->busy = true;
        try {
            pool.start(*task, "sensor_read");
            task->lastStart = Clock::now();
            started.push_back(task);
        } catch (const Poco::Exception& e) {
            task->busy = false;
            task->read = nullptr;
            why = e.displayText();
            ++notStarted;
        }
    }
    // Said when the number changes, not every round.
    if (notStarted != lastNotStarted && notStarted > 0)
        logging::logWarning() << "Live data reads of " << notStarted << " sensors not started (" << why
                              << "); they are read in a later round";
    lastNotStarted = notStarted;
    const auto done = [&] {
        return stopping() || std::none_of(started.begin(), started.end(), [](const Task* task) { return task->busy; });
    };
    if (until == Clock::time_point::max())
        ended.wait(lock, done);
    else
        ended.wait_until(lock, until, done);
    std::vector<Result> taken;
    taken.swap(results);
    return taken;
}

void SensorReadPool::wake() {
    std::lock_guard lock(mutex);
    ended.notify_all();
}

void SensorReadPool::finish(Task& task, Result result) {
    std::lock_guard lock(mutex);
    task.busy = false;
    task.read = nullptr;
    results.push_back(std::move(result));
    ended.notify_all();
}

}  // namespace korvane::core::lib::measurement::vex
