#pragma once

#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <string>

namespace korvane::datastructures {

// Text form of a policy type: the name of its policy record.
std::string policyTypeName(proto::korvane::ds::usermanagement::PolicyType type);

// The policy type of a stored policy name; kUnknownPolicy for any other text.
proto::korvane::ds::usermanagement::PolicyType policyTypeFromName(const std::string& name);

// Text stored in the authentication log for an event type; "Unknown" outside 1 to 6.
std::string AuthEventTypeToString(int type);

// The event type of a stored name; kUnknown for any other text.
proto::korvane::ds::usermanagement::AuthEventType AuthEventTypeFromString(const std::string& name);

}  // namespace korvane::datastructures
