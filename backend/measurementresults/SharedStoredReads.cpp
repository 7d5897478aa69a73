/*
 * Runs one reader thread per key and lets callers that ask for the same key meanwhile share its
 * batches. take registers the flight under the mutex before the thread begins, so a second caller
 * finds it and starts no duplicate. run turns an exception of the reader into a failed status,
 * takes the flight off the map and then finishes the batches.
 */
#include "measurementresults/SharedStoredReads.h"

#include <exception>

namespace korvane::vex::measurementresults {

SharedStoredReads::Taken::Taken(std::shared_ptr<const StoredResultBatches> batches, std::thread reading)
    : taken(std::move(batches)), reading(std::move(reading)) {}

SharedStoredReads::Taken::~Taken() {
    if (reading.joinable()) reading.join();
}

SharedStoredReads::Taken SharedStoredReads::take(const std::string& key, Reader read) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto running = flights.find(key);
    if (running != flights.end()) {
        ++running->second->joined;
        return Taken(running->second->batches, std::thread());
    }
    auto flight = std::make_shared<Flight>();
    flights.emplace(key, flight);
    return Taken(flight->batches, std::thread([this, key, flight, read = std::move(read)] { run(key, flight, read); }));
}

void SharedStoredReads::run(const std::string& key, const std::shared_ptr<Flight>& flight, const Reader& read) {
    StoredResultBatches::Status status;
    try {
        status = read(*flight->batches);
    } catch (const std::exception& e) {
        status.set_successfull(false);
        status.mutable_error()->set_text(e.what());
    } catch (...) {
        status.set_successfull(false);
        status.mutable_error()->set_text("unknown error");
    }
    {
        // Removed before finish, so a caller that arrives after the end starts a new read instead
        // of joining the ended one. The lock is gone again before finish runs.
        std::lock_guard<std::mutex> lock(mutex);
        flights.erase(key);
    }
    flight->batches->finish(status);
}

int SharedStoredReads::waiting(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto running = flights.find(key);
    return running == flights.end() ? 0 : running->second->joined;
}

}  // namespace korvane::vex::measurementresults
