/*
 * Walks a message by reflection, depth first, and stops at the first text with a NUL, building the
 * dotted path on the way down. search goes through the set fields of a message and hands them to
 * searchField, which calls search again for nested messages. A packed Any is parsed into a
 * temporary message that is searched in its place.
 */
#include "utils/grpc/TextFieldCheck.h"

#include <google/protobuf/any.pb.h>
#include <google/protobuf/descriptor.h>

#include <memory>

namespace korvane::utils::grpc {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

bool holdsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

std::string joined(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "." + name;
}

std::optional<std::string> search(const Message& message, const std::string& prefix, int depth);

// The message packed in an Any, when its type is one this process knows.
std::unique_ptr<Message> unpacked(const Message& any) {
    const auto* descriptor = any.GetDescriptor();
    const auto* reflection = any.GetReflection();
    // The type name is what follows the last slash. Without a slash rfind gives npos, and npos + 1
    // wraps to 0, so the whole text is taken.
    const std::string typeUrl = reflection->GetString(any, descriptor->FindFieldByNumber(1));
    const auto* type = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
        typeUrl.substr(typeUrl.rfind('/') + 1));
    if (!type) return nullptr;
    const Message* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
    if (!prototype) return nullptr;
    std::unique_ptr<Message> inner(prototype->New());
    if (!inner->ParseFromString(reflection->GetString(any, descriptor->FindFieldByNumber(2)))) return nullptr;
    return inner;
}

std::optional<std::string> searchField(const Message& message, const FieldDescriptor& field, const std::string& path,
                                       int depth) {
    const auto* reflection = message.GetReflection();
    // Bytes fields share the C++ string type but not this field type, so their content is not
    // searched.
    if (field.type() == FieldDescriptor::TYPE_STRING) {
        if (field.is_repeated()) {
            for (int i = 0; i < reflection->FieldSize(message, &field); ++i) {
                if (holdsNul(reflection->GetRepeatedString(message, &field, i))) return path;
            }
            return std::nullopt;
        }
        if (holdsNul(reflection->GetString(message, &field))) return path;
        return std::nullopt;
    }
    if (field.cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) return std::nullopt;
    // A map shows up here as a list of entry messages, so its path goes on with key or value. List
    // paths carry no index.
    if (field.is_repeated()) {
        for (int i = 0; i < reflection->FieldSize(message, &field); ++i) {
            if (auto found = search(reflection->GetRepeatedMessage(message, &field, i), path, depth + 1)) return found;
        }
        return std::nullopt;
    }
    return search(reflection->GetMessage(message, &field), path, depth + 1);
}

std::optional<std::string> search(const Message& message, const std::string& prefix, int depth) {
    // Bounds the recursion: nothing below level 32 is searched. A packed Any takes two levels, one
    // for itself and one for its content.
    if (depth > 32) return std::nullopt;
    if (message.GetDescriptor()->full_name() == google::protobuf::Any::descriptor()->full_name()) {
        const auto inner = unpacked(message);
        // The prefix is passed on unchanged, so a path reads data.username, with no step for the
        // Any.
        return inner ? search(*inner, prefix, depth + 1) : std::nullopt;
    }
    std::vector<const FieldDescriptor*> fields;
    // Yields only fields that are set, ordered by field number, which decides what counts as the
    // first match.
    message.GetReflection()->ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) {
        if (auto found = searchField(message, *field, joined(prefix, field->name()), depth)) return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> textFieldHoldingNul(const Message& message) { return search(message, "", 0); }

}  // namespace korvane::utils::grpc
