#pragma once

#include <grpcpp/server_builder.h>
#include <grpcpp/support/channel_arguments.h>

namespace korvane::utils::grpc {

// The largest message any server or client of the system sends or takes, either way: 64 MiB.
// Results are kept for years and exported or listed in one message; an export request carries
// about 420 bytes a result and a list about 42 bytes an id, so this holds an export of some
// 150 000 results and a list of 1.5 million ids, far beyond gRPC's default of 4 MiB.
inline constexpr int MAX_MESSAGE_BYTES = 64 * 1024 * 1024;

inline void applyMessageLimits(::grpc::ChannelArguments& arguments) {
    arguments.SetMaxReceiveMessageSize(MAX_MESSAGE_BYTES);
    arguments.SetMaxSendMessageSize(MAX_MESSAGE_BYTES);
}

inline void applyMessageLimits(::grpc::ServerBuilder& builder) {
    builder.SetMaxReceiveMessageSize(MAX_MESSAGE_BYTES);
    builder.SetMaxSendMessageSize(MAX_MESSAGE_BYTES);
}

}  // namespace korvane::utils::grpc
