/*
 * Sends one hand-encoded list request over a raw byte stream and picks the service names out of
 * the replies by field number, without generated reflection classes. Each reply is flattened to a
 * string and then peeled level by level with the same field reader. A failure raises no error: the
 * caller gets the names read so far, possibly none.
 */
#include "ReflectionClient.h"

#include <google/protobuf/unknown_field_set.h>
#include <grpcpp/client_context.h>
#include <grpcpp/impl/rpc_method.h>
#include <grpcpp/support/byte_buffer.h>
#include <grpcpp/support/sync_stream.h>

namespace {

constexpr const char* REFLECTION_METHOD = "/grpc.reflection.v1alpha.ServerReflection/ServerReflectionInfo";
// ServerReflectionRequest with list_services (field 7) = "*".
const std::string LIST_SERVICES_REQUEST("\x3a\x01*", 3);
// The way down to a name: field 6 of a reply is the service list, field 1 of the list is one
// service, field 1 of that service is its name.
constexpr int LIST_SERVICES_RESPONSE_FIELD = 6;
constexpr int SERVICE_FIELD = 1;
constexpr int SERVICE_NAME_FIELD = 1;

std::string toString(const grpc::ByteBuffer& buffer) {
    std::vector<grpc::Slice> slices;
    if (!buffer.Dump(&slices).ok()) return {};
    std::string text;
    for (const auto& slice : slices) text.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
    return text;
}

std::vector<std::string> lengthDelimited(const std::string& message, int number) {
    google::protobuf::UnknownFieldSet fields;
    std::vector<std::string> values;
    // Malformed bytes end here with an empty list, as does an empty reply, which parses but has no
    // fields.
    if (!fields.ParseFromString(message)) return values;
    for (int i = 0; i < fields.field_count(); ++i) {
        const auto& field = fields.field(i);
        if (field.number() == number && field.type() == google::protobuf::UnknownField::TYPE_LENGTH_DELIMITED)
            values.push_back(field.length_delimited());
    }
    return values;
}

}  // namespace

std::vector<std::string> listServicesByReflection(const std::shared_ptr<grpc::Channel>& channel) {
    grpc::ClientContext context;
    const grpc::internal::RpcMethod method(REFLECTION_METHOD, grpc::internal::RpcMethod::BIDI_STREAMING);
    std::unique_ptr<grpc::ClientReaderWriter<grpc::ByteBuffer, grpc::ByteBuffer>> stream(
        grpc::internal::ClientReaderWriterFactory<grpc::ByteBuffer, grpc::ByteBuffer>::Create(channel.get(), method,
                                                                                              &context));
    // The first request byte, 0x3a, is 7 * 8 + 2: field 7, length-delimited. Then come the length
    // 1 and the text itself.
    grpc::Slice slice(LIST_SERVICES_REQUEST);
    grpc::ByteBuffer request(&slice, 1);
    std::vector<std::string> names;
    if (!stream->Write(request)) return names;
    // Half-closing tells the server that no more requests follow, so that it can end its side and
    // Read can return false.
    stream->WritesDone();
    grpc::ByteBuffer reply;
    while (stream->Read(&reply)) {
        for (const auto& list : lengthDelimited(toString(reply), LIST_SERVICES_RESPONSE_FIELD))
            for (const auto& service : lengthDelimited(list, SERVICE_FIELD))
                for (const auto& name : lengthDelimited(service, SERVICE_NAME_FIELD)) names.push_back(name);
    }
    stream->Finish();
    return names;
}
