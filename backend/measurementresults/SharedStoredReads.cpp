#include "measurementresults/SharedStoredReads.h"

namespace korvane::vex::measurementresults {

SharedStoredReads::Read SharedStoredReads::take(const std::string& key, const std::function<Read()>& read) {
    std::promise<std::shared_ptr<const Read>> promise;
    auto flight = std::make_shared<Flight>();
    {
        std::unique_lock<std::mutex> lock(mutex);
        const auto running = flights.find(key);
        if (running != flights.end()) {
            ++running->second->joined;
            const auto done = running->second->done;
            lock.unlock();
            return *done.get();
        }
        flight->done = promise.get_future().share();
        flights.emplace(key, flight);
    }
    Read result;
    try {
        result = read();
    } catch (...) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            flights.erase(key);
        }
        promise.set_exception(std::current_exception());
        throw;
    }
    int joined = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        flights.erase(key);
        joined = flight->joined;
    }
    if (joined == 0) return result;  // no one waits: the rows move to the caller
    auto shared = std::make_shared<const Read>(std::move(result));
    promise.set_value(shared);
    return *shared;
}

int SharedStoredReads::waiting(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto running = flights.find(key);
    return running == flights.end() ? 0 : running->second->joined;
}

}  // namespace korvane::vex::measurementresults
