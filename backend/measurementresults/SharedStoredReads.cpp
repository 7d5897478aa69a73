#include "measurementresults/SharedStoredReads.h"

namespace korvane::vex::measurementresults {

std::shared_ptr<const SharedStoredReads::Read> SharedStoredReads::take(const std::string& key, const std::function<Read()>& read) {
    std::promise<std::shared_ptr<const Read>> promise;
    auto flight = std::make_shared<Flight>();
    {
        std::unique_lock<std::mutex> lock(mutex);
        const auto running = flights.find(key);
        if (running != flights.end()) {
            ++running->second->joined;
            const auto done = running->second->done;
            lock.unlock();
            return done.get();
        }
        flight->done = promise.get_future().share();
        flights.emplace(key, flight);
    }
    std::shared_ptr<const Read> result;
    try {
        result = std::make_shared<const Read>(read());
    } catch (...) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            flights.erase(key);
        }
        promise.set_exception(std::current_exception());
        throw;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        flights.erase(key);
    }
    promise.set_value(result);
    return result;
}

int SharedStoredReads::waiting(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto running = flights.find(key);
    return running == flights.end() ? 0 : running->second->joined;
}

}  // namespace korvane::vex::measurementresults
