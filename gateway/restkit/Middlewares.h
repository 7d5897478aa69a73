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
// A check of a verified token calls its answer once, within the call or later on any thread.
using StandingAnswer = std::function<void(TokenStanding)>;
using TokenCheck = std::function<void(const jwt::VerifiedToken&, StandingAnswer)>;

// Bearer-token authentication through its own JWT service; a token the check finds withdrawn
// counts as invalid, one it cannot judge is a server failure (503 "temporarily_unavailable").
// On the workers before waits for the check; on the event loops beforeLater goes on when the
// check answers, and the loop serves its other requests meanwhile.
std::shared_ptr<Middleware> makeJwtMiddleware(const jwt::JwtOptions& options, TokenCheck check = {});

// The route's required roles, on routes that require authentication.
class RbacMiddleware final : public Middleware {
public:
    bool before(Request& request, Response& response, RequestContext& context) override;
};

}  // namespace korvane::restkit
