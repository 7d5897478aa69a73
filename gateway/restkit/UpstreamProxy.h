#pragma once

#include "restkit/Route.h"
#include "restkit/UpstreamHead.h"

#include <Poco/Exception.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::restkit {

struct ProxyTarget {
    std::string baseUrl;
    int32_t timeoutMs = 0;  // for the whole exchange; 0 or less: the HTTP client's default for each wait
    // When the exchange's time-out began (a wait for it before the call counts in it); unset: at the call.
    std::chrono::steady_clock::time_point since{};
    // Request headers not passed on besides the hop-by-hop and identity ones (names in any case).
    const std::vector<std::string_view>* withheld = nullptr;
    // What the caller holds for the exchange (its slot): when the time-out passes before any
    // byte of the answer came, the connection is kept open with it (AbandonedExchanges) until
    // the upstream answers or closes it.
    std::shared_ptr<void> heldWhileServed{};
};

// The time-out passed after the upstream's answer had begun: its head was in, its body was not.
POCO_DECLARE_EXCEPTION(, UnfinishedAnswerException, Poco::TimeoutException)

// Forwards the request to target's base URL joined with subPath (re-encoded), with the caller's
// identity as X-User-Id and X-User-Roles, and puts the upstream's answer into response. The
// exchange (connect, send, the answer's head and body) ends within the target's time-out, when
// it has one; one that has not is thrown as Poco::TimeoutException. The answer's body goes on
// whole and de-chunked, without the upstream's Content-Length (the writer gives it its own). An
// answer that is malformed (a status that is no three digits from 100 to 599, a Content-Length
// that is not digits alone or fields of it that disagree, a transfer coding other than chunked
// alone, an answer cut off, 101 to a request that asked for no upgrade) or whose body is longer than
// Router::MAX_BODY_BYTES is thrown as Poco::Net::MessageException with the reason; interim
// answers (1xx) before the final one are skipped. Other upstream failures are thrown as Poco
// exceptions.
void proxyRequest(const Request& request, Response& response, const ProxyTarget& target,
                  const RequestContext& context, std::string_view subPath);

// What proxyRequest sends, for a caller that makes the exchange itself (an event loop's
// UpstreamLoop): where, the request's bytes, and whether it is idempotent (a kept-alive
// connection may carry it, and it may be sent once more).
struct UpstreamRequest {
    std::string host;
    Poco::UInt16 port = 0;
    std::string bytes;
    bool reusable = false;
};
UpstreamRequest upstreamRequest(const Request& request, const ProxyTarget& target, const RequestContext& context,
                                std::string_view subPath);
// Puts an answer's status and the headers passed on into response, as proxyRequest does; the
// body is the caller's to set.
void takeAnswer(const UpstreamHead& answer, Response& response, bool headRequest);

}  // namespace korvane::restkit
