#pragma once

#include "restkit/Route.h"

#include "json/JsonUtil.h"

#include <string>
#include <vector>

namespace korvane::restkit {

namespace dto {

using util::json::JsonAllocator;
using util::json::JsonErrors;
using util::json::JsonValue;

// One listed route.
struct RouteInfo final : util::json::JsonUtil {
    std::string method;
    std::string path;
    std::string summary;
    bool authRequired = true;
    std::vector<std::string> requiredRoles;
    KORVANE_JSON_RECORD_OPERATIONS
};

// The answer of the listing route: the routes in registration order.
struct InfoResponse final : util::json::JsonUtil {
    std::vector<RouteInfo> routes;
    KORVANE_JSON_RECORD_OPERATIONS
};

}  // namespace dto

// Appends a public GET route at path that lists the routes registered so far.
void injectInfoRoute(std::vector<RouteDef>& routes, std::string path);

}  // namespace korvane::restkit
