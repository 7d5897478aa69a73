#pragma once

#include "jwt/JwtService.h"
#include "restkit/Route.h"

#include <cstdint>
#include <memory>
#include <string>

namespace korvane::gateway {

// Forwards a request to the sensor manager for a caller whose token names a subject.
class TokenProxyController : public restkit::RestController {
public:
    TokenProxyController(std::string logPrefix, std::string baseUrl, int32_t timeoutMs,
                         std::shared_ptr<const jwt::JwtService> jwtService);

    void get(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }
    void post(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }
    void put(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }
    void patch(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }
    void del(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }
    void options(const restkit::Request& request, restkit::Response& response) override { forward(request, response); }

private:
    void forward(const restkit::Request& request, restkit::Response& response) const;

    std::string logPrefix;
    std::string baseUrl;
    int32_t timeoutMs;
    std::shared_ptr<const jwt::JwtService> jwtService;
};

// Controller "SensorProxy": /api/v1/sensors and the air pressure.
class SensorProxyController final : public TokenProxyController {
public:
    SensorProxyController(std::string baseUrl, int32_t timeoutMs, std::shared_ptr<const jwt::JwtService> jwtService)
        : TokenProxyController("SensorProxy", std::move(baseUrl), timeoutMs, std::move(jwtService)) {}
};

// Controller "WirelessSensorProxy": /api/v1/wireless-sensors.
class WirelessSensorProxyController final : public TokenProxyController {
public:
    WirelessSensorProxyController(std::string baseUrl, int32_t timeoutMs,
                                  std::shared_ptr<const jwt::JwtService> jwtService)
        : TokenProxyController("WirelessSensorProxy", std::move(baseUrl), timeoutMs, std::move(jwtService)) {}
};

// The factory start-up registers for a proxy controller: the route's upstream (empty and 5000 ms
// when it is unknown) and a share of the JWT service.
template <class Controller, class Context>
std::unique_ptr<restkit::RestController> makeProxyController(const Context& context) {
    std::string baseUrl;
    int32_t timeoutMs = 5000;
    context.resolveUpstream(baseUrl, timeoutMs);
    return std::make_unique<Controller>(baseUrl, timeoutMs, context.jwtService);
}

}  // namespace korvane::gateway
