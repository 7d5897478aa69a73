#pragma once

#include "gateway/UpstreamSlots.h"
#include "jwt/JwtService.h"
#include "restkit/Route.h"
#include "restkit/UpstreamLoop.h"

#include <Poco/Exception.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace korvane::gateway {

// When the sensor manager's answer with a sensor's live data was in and when the gateway answers
// (steady clock, ms), and the date of its answer (ms since the epoch, UTC).
struct LiveDataExchangeTimes {
    int64_t receivedSteadyMs = 0;
    int64_t answeringSteadyMs = 0;
    int64_t answeringEpochMs = 0;
};

// Gives the sensor manager's live data the time of its reading in a form a caller can use: to
// "MeasureInfo" it adds "measuredAt", the date and time in UTC ("2027-01-02T09:52:11.123Z"), and
// "ageMs", the value's age when the gateway answers: its age at the sensor manager's answer (which
// holds however long the sensor manager took) and the time since that answer was in; both null
// when the document gives no read time beside the time of its answer. "measuredAtMs" and
// "answeredAtMs" stay as sent (the sensor manager's monotonic clock). False, body unchanged, for a
// body that is no live-data document.
bool addReadTimeForCallers(std::string& body, const LiveDataExchangeTimes& times);

// Forwards a request to the sensor manager for a caller whose token names a subject; the live
// data of a sensor go out with the time of their reading (addReadTimeForCallers). A sensor manager
// that does not answer is said as such: 504 when its whole answer was not in within the time-out
// (the bound of the whole exchange), 503 when it could not be reached or closed the connection
// without an answer, 502 ("upstream_malformed") when its answer was malformed, cut off or too
// long, the reason in the JSON body. With slots, a request is forwarded only in one of the
// upstream's slots, counted to the sensor its path names (else to its path); it waits for one
// within the time-out, in which the wait counts, and is answered 503 ("upstream_busy", the
// detail naming what held it) when none came to it by then or its waiting place went to another
// target's request: an upstream that holds its answers holds no worker of another route, and a
// sensor whose reads it holds leaves slots to the other sensors and the lists. The sensor
// manager's own request headers (Korvane-Deadline, Korvane-Time-Left) are not taken from clients.
class TokenProxyController : public restkit::RestController {
public:
    TokenProxyController(std::string logPrefix, std::string baseUrl, int32_t timeoutMs,
                         std::shared_ptr<const jwt::JwtService> jwtService,
                         std::shared_ptr<UpstreamSlots> upstreamShare = nullptr);

    void get(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }
    void post(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }
    void put(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }
    void patch(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }
    void del(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }
    void options(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }

    // On an event loop: forwards a GET as get does, by the same rules and with the same answers,
    // without waiting: the slot comes by a call and the exchange is upstream's. `finish` is
    // called once on the loop with the response (within the call when it needs no upstream).
    // `arrival` is when the request's first byte reached the server. The controller, the loop and
    // upstream outlive every request under way.
    using Finish = std::function<void(restkit::Response&)>;
    void forwardOnLoop(restkit::Request request, std::chrono::steady_clock::time_point arrival,
                       restkit::EventLoop& loop, restkit::UpstreamLoop& upstream, Finish finish) const;

private:
    struct Pending;
    void forward(const restkit::Request& request, restkit::Response& response) const;
    // False, the response saying so, when the caller's token names no subject.
    bool authenticate(const restkit::Request& request, restkit::Response& response,
                      restkit::RequestContext& caller) const;
    // False, the response saying so, when the request waited in the server past its time-out.
    bool inTime(const restkit::Request& request, restkit::Response& response,
                std::chrono::steady_clock::time_point since) const;
    // The answer for an exchange that failed; a failure of no known kind is thrown on.
    void answerFailure(const restkit::Request& request, restkit::Response& response, std::exception_ptr failure) const;
    // On the loop: the request with its slot, or its refusal.
    void slotGiven(const std::shared_ptr<Pending>& pending, UpstreamSlots::Slot slot) const;
    void exchangeOnLoop(const std::shared_ptr<Pending>& pending) const;
    // False, the response saying so, when the upstream did not answer.
    bool forwardToUpstream(const restkit::Request& request, restkit::Response& response,
                           const restkit::RequestContext& caller) const;
    std::string busyCause(const UpstreamSlots::Slot& refused, const std::string& target) const;
    void refuseBusy(const restkit::Request& request, restkit::Response& response, const std::string& cause) const;
    void refuseUnanswered(const restkit::Request& request, restkit::Response& response, int status,
                          const std::string& code, const std::string& detail, const Poco::Exception& cause) const;

    std::string logPrefix;
    std::string baseUrl;
    int32_t timeoutMs;
    std::shared_ptr<const jwt::JwtService> jwtService;
    std::shared_ptr<UpstreamSlots> upstreamShare;
};

// Controller "SensorProxy": /api/v1/sensors and the air pressure.
class SensorProxyController final : public TokenProxyController {
public:
    SensorProxyController(std::string baseUrl, int32_t timeoutMs, std::shared_ptr<const jwt::JwtService> jwtService,
                          std::shared_ptr<UpstreamSlots> upstreamShare = nullptr)
        : TokenProxyController("SensorProxy", std::move(baseUrl), timeoutMs, std::move(jwtService), std::move(upstreamShare)) {}
};

// Controller "WirelessSensorProxy": /api/v1/wireless-sensors.
class WirelessSensorProxyController final : public TokenProxyController {
public:
    WirelessSensorProxyController(std::string baseUrl, int32_t timeoutMs,
                                  std::shared_ptr<const jwt::JwtService> jwtService,
                                  std::shared_ptr<UpstreamSlots> upstreamShare = nullptr)
        : TokenProxyController("WirelessSensorProxy", std::move(baseUrl), timeoutMs, std::move(jwtService),
                               std::move(upstreamShare)) {}
};

// A proxy controller's GETs on one event loop (TokenProxyController::forwardOnLoop).
//
// Threads: the loop's. Owns its proxy; the loop and its exchanges outlive it.
class LoopProxyController final : public restkit::LoopController {
public:
    LoopProxyController(std::unique_ptr<TokenProxyController> proxy, restkit::EventLoop& loop,
                        restkit::UpstreamLoop& upstream)
        : proxy(std::move(proxy)), loop(loop), upstream(upstream) {}
    void get(const restkit::Request& request, std::chrono::steady_clock::time_point arrival,
             Finish finish) const override {
        proxy->forwardOnLoop(request, arrival, loop, upstream, std::move(finish));
    }

private:
    std::unique_ptr<TokenProxyController> proxy;
    restkit::EventLoop& loop;
    restkit::UpstreamLoop& upstream;
};

// The proxy controller for a route: its upstream (empty and 5000 ms when it is unknown), its
// slots and a share of the JWT service.
template <class Controller, class Context>
std::unique_ptr<Controller> makeProxy(const Context& context) {
    std::string baseUrl;
    int32_t timeoutMs = 5000;
    context.resolveUpstream(baseUrl, timeoutMs);
    return std::make_unique<Controller>(baseUrl, timeoutMs, context.jwtService, context.upstreamSlots);
}

// The factories start-up registers for a proxy controller, on the workers and on a loop.
template <class Controller, class Context>
std::unique_ptr<restkit::RestController> makeProxyController(const Context& context) {
    return makeProxy<Controller>(context);
}

template <class Controller, class Context>
std::unique_ptr<restkit::LoopController> makeLoopProxyController(const Context& context, restkit::EventLoop& loop,
                                                                 restkit::UpstreamLoop& upstream) {
    return std::make_unique<LoopProxyController>(makeProxy<Controller>(context), loop, upstream);
}

}  // namespace korvane::gateway
