/*
 * Keeps a run's status and event log readable while other threads change them. Readers share the
 * lock and return copies, writers take it alone, and no method calls out while holding it.
 */
#include "StateMachineContext.h"

#include <mutex>

namespace korvane::calib {

void StateMachineContext::addEvent(std::shared_ptr<EventData> event) {
    std::unique_lock<std::shared_mutex> guard(lock);
    events.push_back(std::move(event));
}

std::vector<std::shared_ptr<EventData>> StateMachineContext::getEvents() const {
    std::shared_lock<std::shared_mutex> guard(lock);
    // Copies the list but shares the events in it: adding to the copy leaves the run's log as it
    // was.
    return events;
}

StateMachineContext::Status StateMachineContext::getStatus() const {
    std::shared_lock<std::shared_mutex> guard(lock);
    return status;
}

std::string StateMachineContext::getStatusMessage() const {
    std::shared_lock<std::shared_mutex> guard(lock);
    return statusMessage;
}

void StateMachineContext::setStatus(Status newStatus, const std::string& message) {
    std::unique_lock<std::shared_mutex> guard(lock);
    status = newStatus;
    statusMessage = message;
}

void StateMachineContext::setStatus(Status newStatus) {
    std::unique_lock<std::shared_mutex> guard(lock);
    // The earlier message stays and now stands beside the new status.
    status = newStatus;
}

void StateMachineContext::setStatusMessage(const std::string& message) {
    std::unique_lock<std::shared_mutex> guard(lock);
    statusMessage = message;
}

// Takes no lock here, since setStatus takes the non-recursive one itself.
void StateMachineContext::clearStatus() { setStatus(proto::korvane::ds::calibration::kOk, std::string()); }

}  // namespace korvane::calib
