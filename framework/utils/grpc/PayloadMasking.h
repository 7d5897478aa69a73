#pragma once

#include <unordered_map>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <string>

namespace korvane::utils::grpc {

// Text that stands in a log line for a secret.
inline const std::string MASKED_VALUE = "***";

// True for a text field that holds a password, API secret, token, one-time code or share
// credential, judged by its name (or, for the secret-encryption envelopes and the typed log-in
// name, its full name).
bool isSecretField(const google::protobuf::FieldDescriptor& field);

// True when a message of this type can carry a secret: it has a secret field, an Any field
// or such a message somewhere below it.
bool mayHoldSecrets(const google::protobuf::Descriptor& type);

// True for types of the process's generated code. Only their answers are kept between calls:
// descriptors of other pools may be freed and their addresses reused.
bool fromGeneratedPool(const google::protobuf::Descriptor& type);

// A property of a message type computed by walking its fields (compute takes the type and
// the list of types being visited, against cycles); kept per thread for generated types.
template <typename Compute>
bool typePropertyOf(const google::protobuf::Descriptor& type,
                    std::unordered_map<const google::protobuf::Descriptor*, bool>& known, Compute compute) {
    std::vector<const google::protobuf::Descriptor*> visiting;
    if (!fromGeneratedPool(type)) return compute(type, visiting);
    const auto found = known.find(&type);
    if (found != known.end()) return found->second;
    const bool value = compute(type, visiting);
    known.emplace(&type, value);
    return value;
}

// Replaces every non-empty secret text of the message by "***", in nested messages, repeated
// fields and messages packed into Any fields (whose types are found by name) alike.
void maskSecrets(google::protobuf::Message& message);

}  // namespace korvane::utils::grpc
