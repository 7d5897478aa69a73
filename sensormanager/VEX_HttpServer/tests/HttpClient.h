#pragma once

// A plain HTTP/1.1 exchange over loopback for the tests and the benchmark.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvane::testing {

struct HttpReply {
    int status = 0;
    std::string reason;
    std::string contentType;
    std::string body;
    bool chunked = false;
    long long contentLength = -1;  // -1: none declared
};

HttpReply httpRequest(uint16_t port, const std::string& method, const std::string& target,
                      const std::string& body = {}, const std::map<std::string, std::string>& headers = {});
inline HttpReply httpGet(uint16_t port, const std::string& target) { return httpRequest(port, "GET", target); }
inline HttpReply httpPost(uint16_t port, const std::string& target, const std::string& body) {
    return httpRequest(port, "POST", target, body);
}

// A POST whose head carries the header lines as given, bytes and all (each without its line
// end). The body's last byte is held back until whileHeld has run, as on a slow way. The
// answer's status; 0 when none came.
int rawPost(uint16_t port, const std::string& target, const std::vector<std::string>& headerLines,
            const std::string& body, const std::function<void()>& whileHeld = {});

// A port of the loopback interface that was free a moment ago.
uint16_t freeLoopbackPort();

}  // namespace korvane::testing
