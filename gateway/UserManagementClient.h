#pragma once

#include <grpcpp/channel.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane::clients {
class ApiAccessServiceClient;
}

namespace korvane::gateway {

struct AuthResult {
    bool ok = false;
    std::string userUuid;
    bool userUuidKnown = false;
    std::vector<std::string> roles;
    std::string error;
    bool userBlocked = false;
    bool userLocked = false;
    std::string accessId;  // the API access a valid secret belongs to
    bool backendFailed = false;  // the backend could not judge the secret (not reached, or its database failed)
};

// What the gateway asks of the backend about users and API secrets; never throws.
class UserManagementClient {
public:
    virtual ~UserManagementClient() = default;
    virtual AuthResult authenticateUser(const std::string& userName, const std::string& password) = 0;
    virtual AuthResult validateApiAccess(const std::string& secret);
    // Whether the API access still grants its tokens; nothing when the backend cannot tell.
    virtual std::optional<bool> checkApiAccess(const std::string& accessId);
    // The same check without waiting: `answer` is called once, within the call or later on
    // another thread. By default checkApiAccess's answer, within the call.
    using AccessAnswer = std::function<void(std::optional<bool>)>;
    virtual void checkApiAccessLater(const std::string& accessId, AccessAnswer answer);
    virtual std::vector<std::string> getUserPermissionNames(const std::string& userUuid) = 0;
};

// The backend's API access and user-management services: one channel for the API access
// checks (a log-in and a token's check cost no connection set-up), one per user-management
// operation. checkApiAccessLater answers on a gRPC thread.
//
// Threads: any. It owns the client of the checks that do not wait, which shares the channel.
class UserManagementClientAdapter final : public UserManagementClient {
public:
    UserManagementClientAdapter();
    explicit UserManagementClientAdapter(std::string backendTarget);
    ~UserManagementClientAdapter() override;

    AuthResult authenticateUser(const std::string& userName, const std::string& password) override;
    AuthResult validateApiAccess(const std::string& secret) override;
    std::optional<bool> checkApiAccess(const std::string& accessId) override;
    void checkApiAccessLater(const std::string& accessId, AccessAnswer answer) override;
    std::vector<std::string> getUserPermissionNames(const std::string& userUuid) override;

private:
    std::string resolveUserUuid(const std::string& userName) const;

    std::string target;
    std::shared_ptr<::grpc::Channel> apiAccessChannel;
    std::unique_ptr<clients::ApiAccessServiceClient> laterChecks;
};

}  // namespace korvane::gateway
