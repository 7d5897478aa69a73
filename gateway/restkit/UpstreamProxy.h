#pragma once

#include "restkit/Route.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::restkit {

struct ProxyTarget {
    std::string baseUrl;
    int32_t timeoutMs = 0;  // 0 or less: the HTTP client's default
};

// Forwards the request to target's base URL joined with subPath (re-encoded), with the caller's
// identity as X-User-Id and X-User-Roles, and puts the upstream's answer into response. Upstream
// failures are thrown as Poco exceptions.
void proxyRequest(const Request& request, Response& response, const ProxyTarget& target,
                  const RequestContext& context, std::string_view subPath);

}  // namespace korvane::restkit
