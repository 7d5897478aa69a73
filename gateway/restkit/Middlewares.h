#pragma once

#include "jwt/JwtService.h"
#include "restkit/Route.h"

#include <memory>

namespace korvane::restkit {

// A request id and one log line at the start and one at the end of every routed request.
std::shared_ptr<Middleware> makeLoggingMiddleware();
// Bearer-token authentication through its own JWT service.
std::shared_ptr<Middleware> makeJwtMiddleware(const jwt::JwtOptions& options);

// The route's required roles, on routes that require authentication.
class RbacMiddleware final : public Middleware {
public:
    bool before(Request& request, Response& response, RequestContext& context) override;
};

}  // namespace korvane::restkit
