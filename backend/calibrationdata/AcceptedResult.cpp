/*
 * Holds one run's accepted result in memory and mirrors it to an optional store on disk. Once keep
 * has set the result, toStore copies it for the history, and stored or notTaken settles the disk
 * copy. Without a store, keep succeeds and the settling calls do nothing.
 */
#include "AcceptedResult.h"

namespace korvane::sensor {

bool AcceptedResult::keep(std::shared_ptr<CalibrationResult> accepted) {
    {
        std::lock_guard<std::mutex> guard(itemMutex);
        // Read before accepted is moved from below; only this id needs the lock, since isRunsOwn
        // reads nothing else.
        item = accepted->header().itemuuid();
    }
    kept = std::move(accepted);
    whyNotKept.clear();
    return !store || store->keep(*kept, &whyNotKept);
}

std::string AcceptedResult::notKeptText() const {
    return "The result could not be kept before the sensor write" + (whyNotKept.empty() ? "" : " (" + whyNotKept + ")") +
           ".";
}

std::shared_ptr<AcceptedResult::CalibrationResult> AcceptedResult::toStore(const std::string& now) const {
    // Stamping a copy leaves kept as it was, so a later settle still passes the result that keep
    // took.
    auto result = std::make_shared<CalibrationResult>(*kept);
    result->mutable_header()->set_createdatts(now);
    result->mutable_header()->set_editedatts(now);
    return result;
}

void AcceptedResult::stored(bool elsewhereInForce) {
    // Should the fate not be written, the result stays kept: the settle finds it stored.
    if (store && kept) store->settle(*kept, KeptResultFates::Fate::STORED, elsewhereInForce);
}

void AcceptedResult::stored(const CalibrationResult& asStored, bool elsewhereInForce) {
    if (store && kept) store->settle(asStored, KeptResultFates::Fate::STORED, elsewhereInForce);
}

void AcceptedResult::notTaken() {
    if (store && kept) store->settle(*kept, KeptResultFates::Fate::NOT_TAKEN);
}

bool AcceptedResult::isRunsOwn(const CalibrationResult& other) const {
    std::lock_guard<std::mutex> guard(itemMutex);
    // The empty check stops a result without an id from matching before keep has run.
    return !item.empty() && item == other.header().itemuuid();
}

}  // namespace korvane::sensor
