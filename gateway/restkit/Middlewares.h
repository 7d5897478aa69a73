#pragma once

#include "jwt/JwtService.h"
#include "restkit/Route.h"

#include <functional>
#include <memory>

namespace korvane::restkit {

// A request id and one log line at the start and one at the end of every routed request.
std::shared_ptr<Middleware> makeLoggingMiddleware();
// What became of the grant of a token that verified: still standing, withdrawn since, or not
// known now (whoever keeps the grants cannot be asked).
enum class TokenStanding { Honoured, Withdrawn, Unknown };
using TokenCheck = std::function<TokenStanding(const jwt::VerifiedToken&)>;

// Bearer-token authentication through its own JWT service; a token the check finds withdrawn
// counts as invalid, one it cannot judge is a server failure (503 "temporarily_unavailable").
std::shared_ptr<Middleware> makeJwtMiddleware(const jwt::JwtOptions& options, TokenCheck check = {});

// The route's required roles, on routes that require authentication.
class RbacMiddleware final : public Middleware {
public:
    bool before(Request& request, Response& response, RequestContext& context) override;
};

}  // namespace korvane::restkit
