#pragma once

#include "VEX_HttpServer/RequestRouter.h"

namespace Poco::Net {
class HTTPServerRequest;
class HTTPServerResponse;
}

// Hands a matched route to its endpoint. False when no endpoint serves the route (the
// request is then answered 404) or the endpoint reports it as not handled.
bool ServeRoute(const RouteMatch& match, Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response);
