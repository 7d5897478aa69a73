#pragma once

#include <grpcpp/channel.h>

#include <memory>
#include <string>

namespace korvane::utils::grpc {

// Every client channel: insecure, with gRPC's reconnect back-off capped at 2 s, so a client
// succeeds again within 2 s of a restarted server answering, and the system's message limits.
std::shared_ptr<::grpc::Channel> makeClientChannel(const std::string& target);

inline constexpr int MAX_RECONNECT_BACKOFF_MS = 2000;

// Default targets: the backend ("localhost:50051", its port from KORVANE_LEDGERD_GRPC_PORT when
// set), the system service ("localhost:50061", KORVANE_SYSGOVD_GRPC_PORT) and the master service
// ("localhost:50060", KORVANE_KEYSTONED_GRPC_PORT).
std::string backendTarget();
std::string systemServiceTarget();
std::string masterServiceTarget();

}  // namespace korvane::utils::grpc
