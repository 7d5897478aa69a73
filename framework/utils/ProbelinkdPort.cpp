/*
 * Reads the port from the environment anew on each call, so a change of the variable shows in the
 * next port or address.
 */
#include "ProbelinkdPort.h"

#include <cstdlib>
#include <iostream>

namespace korvane::utils {

uint16_t probelinkdHttpPort() {
    const char* text = std::getenv(PROBELINKD_HTTP_PORT_VARIABLE);
    if (!text || !*text) return PROBELINKD_DEFAULT_HTTP_PORT;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // strtol stops at the first character it cannot use: "80a" leaves end on 'a' and is refused.
    if (*end != '\0' || value < 0 || value > 65535) {
        std::cerr << PROBELINKD_HTTP_PORT_VARIABLE << " is not a port number: " << text << std::endl;
        return PROBELINKD_DEFAULT_HTTP_PORT;
    }
    return static_cast<uint16_t>(value);
}

std::string probelinkdLocalAddress() { return "127.0.0.1:" + std::to_string(probelinkdHttpPort()); }

}  // namespace korvane::utils
