/*
 * Decides from field names which texts are secret and overwrites them in a message. maskSecrets
 * walks the set fields and calls itself for nested messages and, by way of maskAny, for packed
 * ones; mayHoldSecrets lets it pass over types without a secret field. The verdicts on fields and
 * types are kept per thread. isSecretField also serves the JSON walker, so a change to the name
 * tables affects both ways of masking.
 */
#include "utils/grpc/PayloadMasking.h"

#include "datastructures/ProtoAny.h"

#include <google/protobuf/any.pb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace korvane::utils::grpc {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Parts of field names that mark a secret text.
constexpr std::array<const char*, 3> SECRET_NAME_PARTS{"password", "secret", "token"};
// Whole field names of one-time codes.
constexpr std::array<const char*, 4> ONE_TIME_CODE_NAMES{"otp", "one_time_code", "onetimecode", "otp_code"};
// Fields whose names contain a secret word but that hold a rule, not a secret.
constexpr std::array<const char*, 1> NOT_SECRET_NAMES{"password_validity"};
// The Base64 secret and its enciphered form of the secret-encryption calls travel in these, and
// the name typed at a log-in or approval (a password typed into the name field lands there).
constexpr std::array<const char*, 3> SECRET_FULL_NAMES{
    "proto.korvane.ds.common.GenericStrDataRequest.data",
    "proto.korvane.ds.common.GenericStrDataResponse.data",
    "proto.korvane.ds.usermanagement.UserCredentials.username",
};

// The cast matters because tolower is undefined for negative values, which a plain char above 0x7f
// can have.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Only the name is lowered, so the words in the tables must be in lower case, here and in
// containsIgnoringCase.
bool equalsIgnoringCase(const std::string& name, const char* word) {
    std::size_t i = 0;
    for (; i < name.size() && word[i]; ++i)
        if (lower(name[i]) != word[i]) return false;
    // Both must end together: "otp" does not equal "otp_code", though all its letters match.
    return i == name.size() && !word[i];
}

bool containsIgnoringCase(const std::string& name, const char* word) {
    const std::size_t length = std::strlen(word);
    // Tries each position where the word still fits: "AccessToken" matches "token" at position 6,
    // and a name shorter than the word gives no round at all.
    for (std::size_t at = 0; at + length <= name.size(); ++at) {
        std::size_t i = 0;
        while (i < length && lower(name[at + i]) == word[i]) ++i;
        if (i == length) return true;
    }
    return false;
}

template <std::size_t N>
bool anyEquals(const std::array<const char*, N>& words, const std::string& name) {
    return std::any_of(words.begin(), words.end(), [&name](const char* w) { return equalsIgnoringCase(name, w); });
}

bool isAny(const Descriptor& type) { return type.full_name() == google::protobuf::Any::descriptor()->full_name(); }

// One secret field anywhere below is enough, so the search stops at the first.
bool computeMayHoldSecrets(const Descriptor& type, std::vector<const Descriptor*>& visiting) {
    // The contents of an Any are known only from the message itself, so its type has to count as a
    // possible holder.
    if (isAny(type)) return true;
    // False is neutral here: the type is being searched further up the path, and its other fields
    // still decide there.
    if (std::find(visiting.begin(), visiting.end(), &type) != visiting.end()) return false;
    visiting.push_back(&type);
    bool result = false;
    for (int i = 0; i < type.field_count() && !result; ++i) {
        const FieldDescriptor& field = *type.field(i);
        if (field.cpp_type() == FieldDescriptor::CPPTYPE_STRING) result = isSecretField(field);
        else if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
            result = computeMayHoldSecrets(*field.message_type(), visiting);
    }
    visiting.pop_back();
    return result;
}

// An Any is read through reflection, so that dynamic messages are handled as well.
void maskAny(Message& any) {
    const Reflection& reflection = *any.GetReflection();
    const FieldDescriptor* typeUrl = any.GetDescriptor()->FindFieldByNumber(1);
    const FieldDescriptor* value = any.GetDescriptor()->FindFieldByNumber(2);
    if (!typeUrl || !value) return;
    google::protobuf::Any packed;
    packed.set_type_url(reflection.GetString(any, typeUrl));
    packed.set_value(reflection.GetString(any, value));
    auto inner = datastructures::unpackAnyByTypeName(packed);
    if (!inner || !mayHoldSecrets(*inner->GetDescriptor())) return;
    maskSecrets(*inner);
    // The Any holds serialized bytes, so the masked copy has to be written back. The type URL
    // stays as it was.
    reflection.SetString(&any, value, inner->SerializeAsString());
}

void maskField(Message& message, const Reflection& reflection, const FieldDescriptor& field) {
    if (field.cpp_type() == FieldDescriptor::CPPTYPE_STRING) {
        if (!isSecretField(field)) return;
        if (field.is_repeated()) {
            for (int i = 0; i < reflection.FieldSize(message, &field); ++i)
                if (!reflection.GetRepeatedString(message, &field, i).empty())
                    reflection.SetRepeatedString(&message, &field, i, MASKED_VALUE);
        } else if (!reflection.GetString(message, &field).empty()) {
            reflection.SetString(&message, &field, MASKED_VALUE);
        }
        return;
    }
    // Types without secrets are left before MutableMessage is called, which saves walking a large
    // part that has nothing to mask.
    if (field.cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE || !mayHoldSecrets(*field.message_type())) return;
    if (field.is_repeated()) {
        for (int i = 0; i < reflection.FieldSize(message, &field); ++i)
            maskSecrets(*reflection.MutableRepeatedMessage(&message, &field, i));
    } else {
        maskSecrets(*reflection.MutableMessage(&message, &field));
    }
}

bool judgeSecretField(const FieldDescriptor& field) {
    const std::string& name = field.name();
    // The exceptions must come first, since "password_validity" contains "password" and would be
    // taken for a secret below.
    if (anyEquals(NOT_SECRET_NAMES, name)) return false;
    // Codes are compared as whole names because "otp" also occurs inside ordinary words such as
    // "footprint".
    if (anyEquals(ONE_TIME_CODE_NAMES, name)) return true;
    if (std::any_of(SECRET_NAME_PARTS.begin(), SECRET_NAME_PARTS.end(),
                    [&name](const char* part) { return containsIgnoringCase(name, part); }))
        return true;
    // Names as general as "data" are secret only in these messages, so the full name is compared,
    // case included.
    return std::any_of(SECRET_FULL_NAMES.begin(), SECRET_FULL_NAMES.end(),
                       [&field](const char* fullName) { return field.full_name() == fullName; });
}

}  // namespace

// Descriptors of the generated pool last as long as the process, which makes their addresses fit
// as keys of the per-thread maps.
bool fromGeneratedPool(const Descriptor& type) {
    return type.file()->pool() == google::protobuf::DescriptorPool::generated_pool();
}

// Judged once per field and thread: the walker asks for every text it prints.
bool isSecretField(const FieldDescriptor& field) {
    if (field.cpp_type() != FieldDescriptor::CPPTYPE_STRING) return false;
    if (!fromGeneratedPool(*field.containing_type())) return judgeSecretField(field);
    thread_local std::unordered_map<const FieldDescriptor*, bool> judged;
    const auto found = judged.find(&field);
    if (found != judged.end()) return found->second;
    return judged.emplace(&field, judgeSecretField(field)).first->second;
}

bool mayHoldSecrets(const Descriptor& type) {
    thread_local std::unordered_map<const Descriptor*, bool> known;
    return typePropertyOf(type, known, computeMayHoldSecrets);
}

// Changes the message in place, so a caller that still needs the real values must pass a copy.
void maskSecrets(Message& message) {
    if (isAny(*message.GetDescriptor())) {
        maskAny(message);
        return;
    }
    const Reflection& reflection = *message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    // Lists just the fields that are set, so maskField does not create an absent nested message by
    // asking for a mutable one.
    reflection.ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) maskField(message, reflection, *field);
}

}  // namespace korvane::utils::grpc
