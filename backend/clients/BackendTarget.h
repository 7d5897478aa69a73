#pragma once

#include <string>

namespace korvane::clients {

// "localhost:" and korvane-ledgerd's gRPC port: KORVANE_LEDGERD_GRPC_PORT when it names a fixed
// port, 50051 otherwise.
std::string backendTarget();

}  // namespace korvane::clients
