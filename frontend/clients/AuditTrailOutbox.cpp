#include "frontend/clients/AuditTrailOutbox.h"

#include "logging/Logger.h"

namespace at = proto::korvane::ds::audittrail;
using korvane::logging::logWarning;

AuditTrailOutbox::AuditTrailOutbox(std::shared_ptr<IAuditTrailManagementServiceClient> innerClient,
                                   std::chrono::milliseconds pause)
    : inner(std::move(innerClient)), retryPause(pause), sender([this] { run(); }) {}

AuditTrailOutbox::~AuditTrailOutbox() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    sender.join();
}

bool AuditTrailOutbox::LogAuditTrail(const at::AuditTrail& request, proto::korvane::ds::status::RequestStatus* response) {
    return inner->LogAuditTrail(request, response);
}

bool AuditTrailOutbox::GetFilterAuditTrails(const at::AuditTrailFilters& request,
                                            at::UniqueAuditTrailListResponse* response) {
    return inner->GetFilterAuditTrails(request, response);
}

bool AuditTrailOutbox::GetASpecificAuditTrail(const proto::korvane::ds::common::UniqueID& request,
                                              at::AuditTrailResponse* response) {
    return inner->GetASpecificAuditTrail(request, response);
}

void AuditTrailOutbox::SendAuditTrail(const at::AuditTrail& entry) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(entry);
    }
    wake.notify_all();
}

std::size_t AuditTrailOutbox::pending() const {
    std::lock_guard<std::mutex> lock(mutex);
    return queue.size();
}

AuditTrailOutbox::Outcome AuditTrailOutbox::sendOnce(const at::AuditTrail& entry, bool firstTry) {
    proto::korvane::ds::status::RequestStatus status;
    const bool reached = inner->LogAuditTrail(entry, &status);
    if (reached && status.successfull()) return Outcome::Answered;
    // The database layer's faults carry a code; a refusal of the entry itself carries none.
    if (reached && status.has_error() && status.error().code() == 0) {
        logWarning() << "AuditTrailOutbox: the backend refused the entry \"" << entry.item() << "\": "
                     << status.error().text();
        return Outcome::Refused;
    }
    if (firstTry)
        logWarning() << "AuditTrailOutbox: the entry \"" << entry.item()
                     << "\" is kept and sent again until the backend stores it"
                     << (reached ? ": " + status.error().text() : std::string(": the backend does not answer."));
    return Outcome::TryAgain;
}

void AuditTrailOutbox::run() {
    bool firstTry = true;
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        const at::AuditTrail entry = queue.front();
        lock.unlock();
        const Outcome outcome = sendOnce(entry, firstTry);
        lock.lock();
        if (outcome != Outcome::TryAgain) {
            queue.pop_front();
            firstTry = true;
            continue;
        }
        firstTry = false;
        // A steady pause, cut short only by the stop.
        if (wake.wait_for(lock, retryPause, [this] { return stopping; })) return;
    }
}
