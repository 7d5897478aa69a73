/*
 * Decides whether a client's JSON can be kept as a protobuf message, answering with a refusal
 * sentence or an empty string. The size is checked before parsing, then the parsed message is
 * walked by reflection. messageRefusal and valueRefusal call each other down through nested
 * messages, passing along the dotted path that the sentence names, and the first refusal ends the
 * walk.
 */
#include "calibration/ClientResultCheck.h"

#include "utils/DateTimeUtils.h"
#include "utils/ProtoJsonReader.h"

#include <google/protobuf/descriptor.h>

#include <cmath>
#include <vector>

namespace korvane::calib {

namespace {

namespace pb = google::protobuf;

bool endsWith(const std::string& text, std::string_view end) {
    // The size test must come first: with a text shorter than the ending, the unsigned subtraction
    // would wrap around.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool namesATime(const pb::FieldDescriptor& field) {
    return endsWith(field.name(), "At") || endsWith(field.name(), "AtTs");
}

// Why one value of the field cannot be shown; empty when it can.
std::string valueRefusal(const pb::Message& message, const pb::FieldDescriptor& field, int index,
                         const std::string& path);

std::string messageRefusal(const pb::Message& message, const std::string& path) {
    std::vector<const pb::FieldDescriptor*> fields;
    // ListFields gives only fields that are set or non-empty, so an absent member is never
    // refused.
    message.GetReflection()->ListFields(message, &fields);
    for (const pb::FieldDescriptor* field : fields) {
        const std::string named = path.empty() ? field->name() : path + "." + field->name();
        const int count = field->is_repeated() ? message.GetReflection()->FieldSize(message, field) : 1;
        for (int index = 0; index < count; ++index) {
            // Index -1 marks a singular field, which needs different reflection getters from a
            // repeated one.
            const std::string refusal = valueRefusal(message, *field, field->is_repeated() ? index : -1, named);
            if (!refusal.empty()) return refusal;
        }
    }
    return {};
}

std::string valueRefusal(const pb::Message& message, const pb::FieldDescriptor& field, int index,
                         const std::string& path) {
    const pb::Reflection& r = *message.GetReflection();
    const bool repeated = index >= 0;
    switch (field.cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_DOUBLE:
    case pb::FieldDescriptor::CPPTYPE_FLOAT: {
        const double value = field.cpp_type() == pb::FieldDescriptor::CPPTYPE_DOUBLE
                                 ? (repeated ? r.GetRepeatedDouble(message, &field, index) : r.GetDouble(message, &field))
                                 : (repeated ? r.GetRepeatedFloat(message, &field, index) : r.GetFloat(message, &field));
        return std::isfinite(value) ? std::string() : "The result's " + path + " is no finite number.";
    }
    case pb::FieldDescriptor::CPPTYPE_STRING: {
        // The returned reference may point into scratch, so scratch has to outlive text.
        std::string scratch;
        const std::string& text = repeated ? r.GetRepeatedStringReference(message, &field, index, &scratch)
                                           : r.GetStringReference(message, &field, &scratch);
        if (text.find('\0') != std::string::npos) return "The result's " + path + " holds a NUL character.";
        // An empty time passes as not set. Only string fields get here, so an integer named like a
        // time is not checked.
        if (namesATime(field) && !text.empty() && !utils::storedTimeInstant(QString::fromStdString(text)).isValid())
            return "The result's " + path + " names no instant: " + text.substr(0, 64);
        return {};
    }
    case pb::FieldDescriptor::CPPTYPE_MESSAGE:
        return messageRefusal(repeated ? r.GetRepeatedMessage(message, &field, index) : r.GetMessage(message, &field),
                              path);
    // Integers, booleans and enums have no value that is refused.
    default: return {};
    }
}

}  // namespace

std::string clientResultRefusal(std::string_view json, pb::Message& info) {
    // Exactly 1048576 bytes still pass; 1048577 are refused unparsed.
    if (json.size() > MAX_RESULT_JSON_BYTES)
        return "The result holds " + std::to_string(json.size()) + " bytes; at most " +
               std::to_string(MAX_RESULT_JSON_BYTES) + " are stored.";
    if (const auto read = utils::readProtoJson(json, info); !read) return "The result does not read: " + read.why;
    // By now info is filled, so a refusal from here leaves the refused values in it.
    return messageRefusal(info, "");
}

}  // namespace korvane::calib
