/*
 * Maps a policy type to its concrete message class, and uses that to unpack a Policy; the header
 * is reached by reflection.
 */
#include "dblayer/PolicyMessages.h"

namespace korvane::usermanagement {

namespace um = proto::korvane::ds::usermanagement;

std::unique_ptr<google::protobuf::Message> newPolicyMessage(um::PolicyType type) {
    if (type == um::kRegistrationRulesPolicy) return std::make_unique<um::RegistrationRulesPolicy>();
    if (type == um::kLocalPasswordRulesPolicy) return std::make_unique<um::LocalPasswordRulesPolicy>();
    return nullptr;
}

std::unique_ptr<google::protobuf::Message> unpackPolicy(const um::Policy& policy) {
    auto message = newPolicyMessage(policy.type());
    if (message && !policy.policy().UnpackTo(message.get())) message.reset();
    return message;
}

// Looks the field up by name, so policy's class must have a field header of type VersionHeader;
// MutableMessage creates it when unset, and policy keeps ownership.
proto::korvane::ds::common::VersionHeader* policyHeader(google::protobuf::Message& policy) {
    return static_cast<proto::korvane::ds::common::VersionHeader*>(
        policy.GetReflection()->MutableMessage(&policy, policy.GetDescriptor()->FindFieldByName("header")));
}

}  // namespace korvane::usermanagement
