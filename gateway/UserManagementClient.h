#pragma once

#include <string>
#include <vector>

namespace korvane::gateway {

struct AuthResult {
    bool ok = false;
    std::string userUuid;
    bool userUuidKnown = false;
    std::vector<std::string> roles;
    std::string error;
    bool userBlocked = false;
    bool userLocked = false;
};

// What the gateway asks of the backend about users and API secrets; never throws.
class UserManagementClient {
public:
    virtual ~UserManagementClient() = default;
    virtual AuthResult authenticateUser(const std::string& userName, const std::string& password) = 0;
    virtual AuthResult validateApiAccess(const std::string& secret);
    virtual std::vector<std::string> getUserPermissionNames(const std::string& userUuid) = 0;
};

// The backend's API access and user-management services; one channel per operation.
class UserManagementClientAdapter final : public UserManagementClient {
public:
    UserManagementClientAdapter();
    explicit UserManagementClientAdapter(std::string backendTarget);

    AuthResult authenticateUser(const std::string& userName, const std::string& password) override;
    AuthResult validateApiAccess(const std::string& secret) override;
    std::vector<std::string> getUserPermissionNames(const std::string& userUuid) override;

private:
    std::string resolveUserUuid(const std::string& userName) const;

    std::string target;
};

}  // namespace korvane::gateway
