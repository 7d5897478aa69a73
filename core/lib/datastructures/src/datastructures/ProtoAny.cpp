/*
 * Packs messages into Any and unpacks them without knowing their type at compile time: the type
 * URL yields a name, the name a generated type, and the type an empty message to parse into.
 */
#include "datastructures/ProtoAny.h"

#include <google/protobuf/descriptor.h>

namespace korvane::datastructures {

google::protobuf::Any packAny(const google::protobuf::Message& message) {
    google::protobuf::Any any;
    any.PackFrom(message);
    return any;
}

std::string packedTypeName(const google::protobuf::Any& any) {
    const std::string& url = any.type_url();
    const auto slash = url.rfind('/');
    // "prefix/a.B" gives "a.B"; a URL without a slash is taken whole.
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::unique_ptr<google::protobuf::Message> newMessageByFullName(const std::string& fullName) {
    const auto* descriptor = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(fullName);
    if (!descriptor) return nullptr;
    const auto* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
    if (!prototype) return nullptr;
    // The factory keeps the prototype; New() makes a separate message that the caller owns.
    return std::unique_ptr<google::protobuf::Message>(prototype->New());
}

std::unique_ptr<google::protobuf::Message> unpackAnyByTypeName(const google::protobuf::Any& any) {
    auto message = newMessageByFullName(packedTypeName(any));
    if (!message || !any.UnpackTo(message.get())) return nullptr;
    return message;
}

}  // namespace korvane::datastructures
