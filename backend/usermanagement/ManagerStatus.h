#pragma once

#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <exception>
#include <string>
#include <utility>

namespace korvane::usermanagement {

// Marks the reply failed with the code in its extended status; its error stays as it is.
void setExtendedStatus(proto::korvane::ds::status::RequestStatus* status,
                       proto::korvane::ds::usermanagement::StatusCode code);
// The same with the whole extended status given.
void setExtendedStatus(proto::korvane::ds::status::RequestStatus* status,
                       const proto::korvane::ds::usermanagement::ExtendedStatus& extended);
void setErrorDbStatus(proto::korvane::ds::status::RequestStatus* status);

void logGuardedFailure(const char* text);

// The code in a reply's extended status; kOk when there is none.
proto::korvane::ds::usermanagement::StatusCode extendedStatusOf(const proto::korvane::ds::status::RequestStatus& status);
// A reply's whole extended status; the default one when there is none.
proto::korvane::ds::usermanagement::ExtendedStatus extendedStatusMessageOf(
    const proto::korvane::ds::status::RequestStatus& status);

// A request refused before the database, with the text its reply carries and its code.
struct RefusedInput {
    std::string text;
    proto::korvane::ds::usermanagement::StatusCode code = proto::korvane::ds::usermanagement::kInvalidInput;
};

// Marks the reply failed with the refusal's code and its text as its error.
void setRefusedInput(proto::korvane::ds::status::RequestStatus* status, const RefusedInput& refusal);

// Runs work, turning a thrown StatusCode into the failure marker with that code, a RefusedInput
// into its code with its text, and any other exception into kError.
template <class Work>
void runGuarded(proto::korvane::ds::status::RequestStatus* status, Work&& work) {
    try {
        std::forward<Work>(work)();
    } catch (const proto::korvane::ds::usermanagement::StatusCode code) {
        setExtendedStatus(status, code);
    } catch (const RefusedInput& refusal) {
        setRefusedInput(status, refusal);
    } catch (const std::exception& e) {
        logGuardedFailure(e.what());
        setExtendedStatus(status, proto::korvane::ds::usermanagement::kError);
    }
}

}  // namespace korvane::usermanagement
