#pragma once

#include <google/protobuf/empty.pb.h>
#include <grpcpp/channel.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/impl/codegen/proto_utils.h>
#include <grpcpp/support/proto_buffer_writer.h>

#include <chrono>
#include <memory>
#include <string>

namespace korvane::testsupport {

// One unary call of method ("/package.Service/Method") with an empty request (every field
// absent) through the generic stub; its transport status.
inline ::grpc::Status emptyRequestCall(const std::shared_ptr<::grpc::Channel>& channel, const std::string& method) {
    ::grpc::GenericStub stub(channel);
    ::grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(20));
    ::grpc::CompletionQueue queue;
    ::grpc::ByteBuffer request;
    bool ownsBuffer = false;
    ::grpc::GenericSerialize<::grpc::ProtoBufferWriter, google::protobuf::Empty>(google::protobuf::Empty(), &request,
                                                                                &ownsBuffer);
    ::grpc::ByteBuffer reply;
    ::grpc::Status status;
    auto call = stub.PrepareUnaryCall(&context, method, request, &queue);
    call->StartCall();
    call->Finish(&reply, &status, &queue);
    void* tag = nullptr;
    bool ok = false;
    queue.Next(&tag, &ok);
    return status;
}

}  // namespace korvane::testsupport
