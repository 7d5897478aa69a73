#pragma once

#include "VEX_HttpServer/RequestRouter.h"

#include <chrono>

namespace Poco::Net {
class HTTPServerRequest;
class HTTPServerResponse;
}

// Hands a matched route to its endpoint; a write is checked against the time its caller still
// waits, counted from the request's arrival (steady clock). False when no endpoint serves the
// route (the request is then answered 404) or the endpoint reports it as not handled.
bool ServeRoute(const RouteMatch& match, Poco::Net::HTTPServerRequest& request,
                std::chrono::steady_clock::time_point arrival, Poco::Net::HTTPServerResponse& response);
