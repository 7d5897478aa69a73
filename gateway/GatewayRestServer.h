#pragma once

#include "gateway/AccessStates.h"
#include "gateway/GatewayConfig.h"
#include "gateway/LoginThrottle.h"
#include "gateway/UpstreamSlots.h"
#include "gateway/UserManagementClient.h"
#include "jwt/JwtService.h"
#include "restkit/HttpServer.h"
#include "restkit/Route.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace korvane::gateway {

// What a controller factory gets for one request.
struct ControllerContext {
    const GatewayConfig& config;
    const RouteConfig& route;
    std::shared_ptr<const jwt::JwtService> jwtService;
    std::shared_ptr<UserManagementClient> userManagement;
    std::shared_ptr<LoginThrottle> loginThrottle;
    std::shared_ptr<UpstreamSlots> upstreamSlots;  // the route's upstream's; none without an upstream

    void resolveUpstream(std::string& baseUrl, int32_t& timeoutMs) const {
        config.resolveUpstream(route, baseUrl, timeoutMs);
    }
};

using ControllerFactoryFn = std::function<std::unique_ptr<restkit::RestController>(const ControllerContext&)>;
// A controller's form for the event loops: one per loop and route, made at start on the loop.
using LoopControllerFactoryFn = std::function<std::unique_ptr<restkit::LoopController>(
    const ControllerContext&, restkit::EventLoop&, restkit::UpstreamLoop&)>;

// The kit's method for a configured method text: the six names in any case, "DELETE_" and "*"
// (Any); nothing for any other text.
std::optional<restkit::HttpMethod> configuredMethod(const std::string& text);

// The REST API gateway: configured routes with their named controllers, the route listing and
// the logging, token and role middlewares around an inner PocoHttpServer. A token is honoured
// only while the API access it was issued for grants it. Each upstream has its own slots and the
// workers for them beside those of the routes, so an upstream that holds its answers delays no
// route that does not go to it.
class GatewayRestServer final : public restkit::HttpServer {
public:
    GatewayRestServer(GatewayConfig config, std::shared_ptr<const jwt::JwtService> jwtService,
                      std::shared_ptr<UserManagementClient> userManagement);
    ~GatewayRestServer() override;

    // Before start: routes built by a start keep the factories registered then. A controller
    // with a loop factory serves its routes' GETs on the event loops.
    void registerController(const std::string& name, ControllerFactoryFn factory,
                            LoopControllerFactoryFn loopFactory = {});

    void start() override;
    void stop() override;
    bool isRunning() const override;

private:
    void registerBuiltinControllers();
    std::vector<restkit::RouteDef> buildRoutes() const;

    GatewayConfig config;
    std::shared_ptr<const jwt::JwtService> jwtService;
    std::shared_ptr<UserManagementClient> userManagement;
    std::shared_ptr<LoginThrottle> loginThrottle = std::make_shared<LoginThrottle>();
    std::shared_ptr<AccessStates> accessStates;
    std::map<std::string, std::shared_ptr<UpstreamSlots>> upstreamSlots;  // by upstream name
    std::unique_ptr<restkit::HttpServer> inner;
    std::map<std::string, ControllerFactoryFn> controllers;
    std::map<std::string, LoopControllerFactoryFn> loopControllers;
};

// GET /api/status: {"status":"ok"}.
class StatusController final : public restkit::RestController {
public:
    void get(const restkit::Request& request, restkit::Response& response) override;
};

}  // namespace korvane::gateway
