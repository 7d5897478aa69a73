#pragma once

#include "jwt/JwtService.h"
#include "restkit/Route.h"

#include <functional>
#include <memory>

namespace korvane::restkit {

// A request id and one log line at the start and one at the end of every routed request.
std::shared_ptr<Middleware> makeLoggingMiddleware();
// Whether a token that verified is still honoured (its grant not withdrawn since).
using TokenCheck = std::function<bool(const jwt::VerifiedToken&)>;

// Bearer-token authentication through its own JWT service; a token the check refuses counts
// as invalid.
std::shared_ptr<Middleware> makeJwtMiddleware(const jwt::JwtOptions& options, TokenCheck check = {});

// The route's required roles, on routes that require authentication.
class RbacMiddleware final : public Middleware {
public:
    bool before(Request& request, Response& response, RequestContext& context) override;
};

}  // namespace korvane::restkit
