/*
 * Writes failures into reply statuses and reads their codes back. The setters end in the
 * setExtendedStatus overload that packs the message, and packing replaces an earlier extended
 * status, so the last failure written wins. The logging call is kept here, so the runGuarded
 * template in the header needs no logger include.
 */
#include "usermanagement/ManagerStatus.h"

#include "logging/Logger.h"

namespace korvane::usermanagement {

namespace um = proto::korvane::ds::usermanagement;

void setExtendedStatus(proto::korvane::ds::status::RequestStatus* status, um::StatusCode code) {
    um::ExtendedStatus extended;
    extended.set_status(code);
    setExtendedStatus(status, extended);
}

void setExtendedStatus(proto::korvane::ds::status::RequestStatus* status, const um::ExtendedStatus& extended) {
    status->set_successfull(false);
    status->mutable_extended_status()->PackFrom(extended);
}

void setRefusedInput(proto::korvane::ds::status::RequestStatus* status, const RefusedInput& refusal) {
    status->mutable_error()->set_text(refusal.text);
    setExtendedStatus(status, refusal.code);
}

void setErrorDbStatus(proto::korvane::ds::status::RequestStatus* status) { setExtendedStatus(status, um::kErrorDb); }

void logGuardedFailure(const char* text) { logging::logError() << "UsermanagementManager: " << text; }

um::StatusCode extendedStatusOf(const proto::korvane::ds::status::RequestStatus& status) {
    return extendedStatusMessageOf(status).status();
}

// An extended status holding another message type fails to unpack and counts as none, hence the
// fresh message instead of the one tried.
um::ExtendedStatus extendedStatusMessageOf(const proto::korvane::ds::status::RequestStatus& status) {
    um::ExtendedStatus extended;
    if (!status.has_extended_status() || !status.extended_status().UnpackTo(&extended)) return um::ExtendedStatus();
    return extended;
}

}  // namespace korvane::usermanagement
