#pragma once

#include "gateway/UserManagementClient.h"
#include "jwt/JwtService.h"
#include "restkit/Route.h"

#include <memory>

namespace korvane::gateway {

// POST /api/auth: an API secret in, a signed access token out.
class AuthController final : public restkit::RestController {
public:
    AuthController(std::shared_ptr<UserManagementClient> users, std::shared_ptr<const jwt::JwtService> jwtService);
    void post(const restkit::Request& request, restkit::Response& response) override;

private:
    std::shared_ptr<UserManagementClient> users;
    std::shared_ptr<const jwt::JwtService> jwtService;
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
