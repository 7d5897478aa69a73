#pragma once

#include <string>

namespace korvane::clients {

// The backend's own gRPC address: "localhost:" with the port of KORVANE_LEDGERD_GRPC_PORT
// when that names one, else 50051.
std::string backendTarget();

}  // namespace korvane::clients
