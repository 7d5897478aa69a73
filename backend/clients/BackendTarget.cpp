#include "clients/BackendTarget.h"

#include <Poco/NumberParser.h>

#include <cstdlib>

namespace korvane::clients {

std::string backendTarget() {
    constexpr int DEFAULT_PORT = 50051;
    const char* text = std::getenv("KORVANE_LEDGERD_GRPC_PORT");
    int port = 0;
    if (!text || !Poco::NumberParser::tryParse(text, port) || port <= 0 || port > 65535) port = DEFAULT_PORT;
    return "localhost:" + std::to_string(port);
}

}  // namespace korvane::clients
