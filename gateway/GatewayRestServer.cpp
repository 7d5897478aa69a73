/*
 * Turns the configured routes into a running HTTP server. The constructor makes the slots of each
 * configured upstream and registers the built-in controllers; start() then builds the route list
 * from the registered factories, adds the info route and hands both, with the middlewares, to a
 * new inner server. Each route carries a closure that makes its controllers around the same token
 * service, user client and log-in throttle. stop() drops the inner server, so a later start()
 * builds the routes afresh.
 */
#include "gateway/GatewayRestServer.h"

#include "gateway/ApiLogController.h"
#include "gateway/SessionControllers.h"
#include "gateway/dto/GatewayDtos.h"
#include "logging/Logger.h"
#include "restkit/Middlewares.h"
#include "restkit/PocoHttpServer.h"
#include "restkit/RepeatedWarnings.h"
#include "restkit/RouteListing.h"

#include <Poco/String.h>

namespace korvane::gateway {

namespace {

constexpr int ROUTE_WORKERS = 8;

// The routes' workers and, beside them, one for each slot and each waiting request of each upstream.
restkit::ServerOptions gatewayOptions(const GatewayConfig& config) {
    restkit::ServerOptions options;
    options.listenAddress = config.rest_listen_address;
    options.maxQueued = 100;
    // The constructor makes each UpstreamSlots without passing settings, so the default ones are
    // counted here; other settings there need the same ones here. With 4 exchanges and 6 waiters,
    // say, two upstreams would give 8 + 10 * 2 = 28 threads.
    const UpstreamSlots::Settings slots;
    options.maxThreads = ROUTE_WORKERS + (slots.exchanges + slots.waiters) * static_cast<int>(config.upstreams.size());
    options.timeoutMs = 5000;
    options.serverName = "trellium-gateway";
    return options;
}

}  // namespace

std::optional<restkit::HttpMethod> configuredMethod(const std::string& text) {
    using restkit::HttpMethod;
    static const std::map<std::string, HttpMethod> methods = {
        {"GET", HttpMethod::Get},         {"POST", HttpMethod::Post},       {"PUT", HttpMethod::Put},
        {"PATCH", HttpMethod::Patch},     {"DELETE", HttpMethod::Delete},   {"DELETE_", HttpMethod::Delete},
        {"OPTIONS", HttpMethod::Options}, {"*", HttpMethod::Any}};
    // Only the letter case is evened out: "get" is found, an empty text or " GET" with its blank
    // is not.
    const auto found = methods.find(Poco::toUpper(text));
    if (found == methods.end()) return std::nullopt;
    return found->second;
}

// The base class is built first and so reads gatewayConfig before it is moved into the member.
// accessStates takes the member userManagement, since users is already moved from; this needs
// userManagement declared before accessStates in the class.
GatewayRestServer::GatewayRestServer(GatewayConfig gatewayConfig, std::shared_ptr<const jwt::JwtService> jwt,
                                     std::shared_ptr<UserManagementClient> users)
    : HttpServer(gatewayOptions(gatewayConfig)),
      config(std::move(gatewayConfig)),
      jwtService(std::move(jwt)),
      userManagement(std::move(users)),
      accessStates(std::make_shared<AccessStates>(userManagement)) {
    for (const auto& entry : config.upstreams) upstreamSlots[entry.first] = std::make_shared<UpstreamSlots>();
    registerBuiltinControllers();
}

GatewayRestServer::~GatewayRestServer() {
    controllers.clear();
    inner.reset();
}

void GatewayRestServer::registerController(const std::string& name, ControllerFactoryFn factory,
                                           LoopControllerFactoryFn loopFactory) {
    controllers[name] = std::move(factory);
    // A name registered again is replaced as a whole: without a new loop factory the old one goes
    // too, or GETs would still reach the replaced controller's loop form.
    if (loopFactory) loopControllers[name] = std::move(loopFactory);
    else loopControllers.erase(name);
    logging::logDebug() << "Gateway: registered controller '" << name << "'";
}

void GatewayRestServer::registerBuiltinControllers() {
    registerController("Status", [](const ControllerContext&) { return std::make_unique<StatusController>(); });
    registerController("Auth", [](const ControllerContext& context) {
        return std::make_unique<AuthController>(context.userManagement, context.jwtService, context.loginThrottle);
    });
    registerController("Session", [](const ControllerContext& context) {
        return std::make_unique<SessionController>(context.jwtService);
    });
    registerController("ApiLog", [](const ControllerContext&) { return std::make_unique<ApiLogController>(); });
}

std::vector<restkit::RouteDef> GatewayRestServer::buildRoutes() const {
    std::vector<restkit::RouteDef> routes;
    for (const auto& entry : config.routes) {
        const auto registered = controllers.find(entry.controller);
        if (registered == controllers.end()) {
            logging::logWarning() << "Unknown controller id: " << entry.controller << " (route id=" << entry.id << ")";
            continue;
        }
        const auto method = configuredMethod(entry.method);
        if (!method) {  // answering every method for a typo would widen the route
            logging::logWarning() << "Unknown method: " << entry.method << " (route id=" << entry.id << ")";
            continue;
        }
        restkit::RouteMeta meta{entry.id, entry.consumes, entry.produces, entry.auth_required, entry.required_roles};
        // Routes that name the same upstream get the same slots, so they share its limit. A route
        // whose upstream is empty or not configured gets a null pointer.
        const auto upstreamShare = upstreamSlots.find(entry.upstream);
        // What a controller of the route is made with.
        const auto context = [route = entry, &gatewayConfig = config, jwt = jwtService, users = userManagement,
                              throttle = loginThrottle,
                              upstreamShare = upstreamShare == upstreamSlots.end() ? nullptr : upstreamShare->second](
                                 const auto& make) {
            // The context is a temporary that ends with this call, so a factory must pass on its
            // members and not keep a reference to it. The config is held by reference, the route
            // as the closure's own copy.
            return make(ControllerContext{gatewayConfig, route, jwt, users, throttle, upstreamShare});
        };
        restkit::RouteDef definition{
            *method, entry.path,
            [context, factory = registered->second] { return context(factory); }, std::move(meta)};
        if (const auto onLoop = loopControllers.find(entry.controller); onLoop != loopControllers.end())
            definition.onLoop = [context, factory = onLoop->second](restkit::EventLoop& loop,
                                                                   restkit::UpstreamLoop& upstream) {
                // Capturing by reference is enough here, because context calls this lambda before
                // it returns.
                return context([&](const ControllerContext& made) { return factory(made, loop, upstream); });
            };
        routes.push_back(std::move(definition));
    }
    return routes;
}

void GatewayRestServer::start() {
    // The pointer is tested, not isRunning(): once an inner server exists, only stop() makes room
    // for another.
    if (inner) {
        logging::logWarning() << "Gateway REST server already started";
        return;
    }
    std::vector<restkit::RouteDef> routes = buildRoutes();
    // Has to come before the list is moved into the inner server below.
    restkit::injectInfoRoute(routes, "/api/info");
    // The callback holds its own share of accessStates, so the states last as long as the
    // middleware does.
    const auto jwtMiddleware = restkit::makeJwtMiddleware(
        config.jwt.toOptions(), [states = accessStates](const jwt::VerifiedToken& token, restkit::StandingAnswer answer) {
            states->honours(token, std::move(answer));
        });
    const auto requestLog = restkit::makeLoggingMiddleware();
    inner = std::make_unique<restkit::PocoHttpServer>(
        options(), std::move(routes),
        restkit::MiddlewareChain{requestLog, jwtMiddleware, std::make_shared<restkit::RbacMiddleware>()},
        restkit::MiddlewareChain{requestLog});
    inner->start();
    logging::logInformation() << "Gateway: HTTP server started on " << config.rest_listen_address;
}

void GatewayRestServer::stop() {
    // Makes a second stop, or one before any start, do nothing.
    if (!inner) return;
    inner->stop();
    inner.reset();
    // Flushed once the inner server is gone, so that warnings from its last requests are included.
    restkit::RepeatedWarnings::instance().flush();
    logging::logInformation() << "Gateway: HTTP server stopped";
}

bool GatewayRestServer::isRunning() const { return inner && inner->isRunning(); }

// Asks no upstream, so "ok" says only that the gateway itself answers.
void StatusController::get(const restkit::Request&, restkit::Response& response) {
    dto::HealthResponse health;
    health.status = "ok";
    response.status = 200;
    response.json(util::json::JsonUtil::toJsonString(health));
}

}  // namespace korvane::gateway
