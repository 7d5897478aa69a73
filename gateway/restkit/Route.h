#pragma once

#include "restkit/Exchange.h"
#include "restkit/HttpMethod.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvane::restkit {

class EventLoop;
class UpstreamLoop;

struct RouteMeta {
    std::string summary;
    std::vector<std::string> consumes{};
    std::vector<std::string> produces{};
    bool authRequired = true;
    std::vector<std::string> requiredRoles{};
};

// Per request, shared by the middlewares.
struct RequestContext {
    bool authenticated = false;
    std::string subject;
    std::vector<std::string> roles;
    std::unordered_map<std::string, std::string> claims;
    const RouteMeta* route = nullptr;
};

// Base of every controller; a verb it does not override throws "method_not_allowed".
class RestController {
public:
    virtual ~RestController() = default;
    virtual void get(const Request& request, Response& response);
    virtual void post(const Request& request, Response& response);
    virtual void put(const Request& request, Response& response);
    virtual void patch(const Request& request, Response& response);
    virtual void del(const Request& request, Response& response);
    virtual void options(const Request& request, Response& response);
};

using ControllerFactory = std::function<std::unique_ptr<RestController>()>;

// A controller that answers a GET (or HEAD) on an event loop without waiting: `finish` is called
// once, on the loop, with the response (within the call when it needs nothing more). The request
// stays valid until then; `arrival` is when its first byte reached the server.
class LoopController {
public:
    using Finish = std::function<void(Response&)>;
    virtual ~LoopController() = default;
    virtual void get(const Request& request, std::chrono::steady_clock::time_point arrival, Finish finish) const = 0;
};

// A route's controller for one event loop, whose exchanges with upstreams go through `upstream`.
using LoopControllerFactory = std::function<std::unique_ptr<LoopController>(EventLoop& loop, UpstreamLoop& upstream)>;

struct RouteDef {
    HttpMethod method = HttpMethod::Get;
    std::string path;
    ControllerFactory factory;
    RouteMeta meta;
    // When set, the route's GET and HEAD requests of a plain head without a body are served on
    // the server's event loops by controllers it makes.
    LoopControllerFactory onLoop{};
};

// A step around the controller; before returning false ends the request with its response.
// beforeLater is before for the event loops, which do not wait: `resume` is called once with
// before's result, within the call or later on any thread; request, response and context stay
// valid until then. By default it is before within the call.
class Middleware {
public:
    using Resume = std::function<void(bool)>;
    virtual ~Middleware() = default;
    virtual bool before(Request& request, Response& response, RequestContext& context);
    virtual void beforeLater(Request& request, Response& response, RequestContext& context, Resume resume);
    virtual void after(const Request& request, Response& response, RequestContext& context);
};

using MiddlewareChain = std::vector<std::shared_ptr<Middleware>>;

}  // namespace korvane::restkit
