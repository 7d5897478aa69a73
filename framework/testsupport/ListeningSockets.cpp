#include "ListeningSockets.h"

#include <Poco/Net/ServerSocket.h>

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace korvane::testsupport {

namespace {
constexpr const char* TCP_LISTEN = "0A";

// "0100007F:C351" (IPv4) or 32 hex digits ":" port (IPv6), as the kernel writes them.
bool parseLocal(const std::string& field, std::string& address, int& port) {
    const auto colon = field.find(':');
    if (colon == std::string::npos) return false;
    const std::string hex = field.substr(0, colon);
    port = static_cast<int>(std::stoul(field.substr(colon + 1), nullptr, 16));
    char text[INET6_ADDRSTRLEN] = {};
    if (hex.size() == 8) {
        in_addr a{};
        a.s_addr = static_cast<in_addr_t>(std::stoul(hex, nullptr, 16));
        inet_ntop(AF_INET, &a, text, sizeof text);
    } else if (hex.size() == 32) {
        in6_addr a{};
        for (int word = 0; word < 4; ++word) {
            const auto value = static_cast<std::uint32_t>(std::stoul(hex.substr(word * 8, 8), nullptr, 16));
            std::memcpy(&a.s6_addr[word * 4], &value, 4);
        }
        inet_ntop(AF_INET6, &a, text, sizeof text);
    } else {
        return false;
    }
    address = text;
    return true;
}
}  // namespace

std::vector<std::string> listeningAddresses(int port) {
    std::vector<std::string> addresses;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream file(table);
        std::string line;
        std::getline(file, line);  // heading
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            std::string address;
            int localPort = 0;
            if (state == TCP_LISTEN && parseLocal(local, address, localPort) && localPort == port)
                addresses.push_back(address);
        }
    }
    return addresses;
}

bool isLoopbackAddress(const std::string& address) {
    return address == "::1" || address.rfind("127.", 0) == 0 || address.rfind("::ffff:127.", 0) == 0;
}

int freeLoopbackPort() {
    return Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)).address().port();
}

}  // namespace korvane::testsupport
