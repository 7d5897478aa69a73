#pragma once

#include "gateway/LoginThrottle.h"
#include "gateway/UserManagementClient.h"
#include "jwt/JwtService.h"
#include "restkit/Route.h"

#include <memory>
#include <optional>

namespace korvane::gateway {

// POST /api/auth: an API secret in, a signed access token out; the token names the API access.
// With a throttle, a client that keeps failing (429) and, of clients that failed, log-ins
// beyond those being checked (503) are answered at once with Retry-After.
class AuthController final : public restkit::RestController {
public:
    AuthController(std::shared_ptr<UserManagementClient> users, std::shared_ptr<const jwt::JwtService> jwtService,
                   std::shared_ptr<LoginThrottle> throttle = nullptr);
    void post(const restkit::Request& request, restkit::Response& response) override;

private:
    // The backend's verdict on the secret; nothing when the throttle refused (response set).
    std::optional<AuthResult> check(const restkit::Request& request, const std::string& secret,
                                    restkit::Response& response);

    std::shared_ptr<UserManagementClient> users;
    std::shared_ptr<const jwt::JwtService> jwtService;
    std::shared_ptr<LoginThrottle> throttle;
};

// POST /api/session: what a presented token says about its holder.
class SessionController final : public restkit::RestController {
public:
    explicit SessionController(std::shared_ptr<const jwt::JwtService> jwtService);
    void post(const restkit::Request& request, restkit::Response& response) override;

private:
    std::shared_ptr<const jwt::JwtService> jwtService;
};

}  // namespace korvane::gateway
