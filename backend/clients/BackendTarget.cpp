/*
 * Builds the backend's localhost address, reading the port from the environment on each call.
 */
#include "clients/BackendTarget.h"

#include <cstdlib>

namespace korvane::clients {

namespace {
const char* const PORT_VARIABLE = "KORVANE_LEDGERD_GRPC_PORT";
const std::string DEFAULT_PORT = "50051";
}  // namespace

std::string backendTarget() {
    const char* port = std::getenv(PORT_VARIABLE);
    // Unset, empty and "0" all count as no port named.
    const bool named = port != nullptr && *port != '\0' && std::string(port) != "0";
    return "localhost:" + (named ? std::string(port) : DEFAULT_PORT);
}

}  // namespace korvane::clients
