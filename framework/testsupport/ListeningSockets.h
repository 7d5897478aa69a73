#pragma once

#include <string>
#include <vector>

namespace korvane::testsupport {

// Local addresses ("127.0.0.1", "::1", ...) of the TCP sockets of this network namespace that
// listen on the port, read from /proc/net/tcp and /proc/net/tcp6.
std::vector<std::string> listeningAddresses(int port);

// True for 127.0.0.0/8, ::1 and IPv4 loopback mapped into IPv6.
bool isLoopbackAddress(const std::string& address);

// A loopback TCP port free at the moment of the call.
int freeLoopbackPort();

}  // namespace korvane::testsupport
