#pragma once

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <memory>

namespace korvane::usermanagement {

// A new, empty message of the policy type; null for a type without one.
std::unique_ptr<google::protobuf::Message> newPolicyMessage(proto::korvane::ds::usermanagement::PolicyType type);

// The message a Policy packs, of its type; null when it packs none of that type.
std::unique_ptr<google::protobuf::Message> unpackPolicy(const proto::korvane::ds::usermanagement::Policy& policy);

// The header of a typed policy message.
proto::korvane::ds::common::VersionHeader* policyHeader(google::protobuf::Message& policy);

}  // namespace korvane::usermanagement
