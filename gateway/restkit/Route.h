#pragma once

#include "restkit/Exchange.h"
#include "restkit/HttpMethod.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvane::restkit {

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

struct RouteDef {
    HttpMethod method = HttpMethod::Get;
    std::string path;
    ControllerFactory factory;
    RouteMeta meta;
};

// A step around the controller; before returning false ends the request with its response.
class Middleware {
public:
    virtual ~Middleware() = default;
    virtual bool before(Request& request, Response& response, RequestContext& context);
    virtual void after(const Request& request, Response& response, RequestContext& context);
};

using MiddlewareChain = std::vector<std::shared_ptr<Middleware>>;

}  // namespace korvane::restkit
