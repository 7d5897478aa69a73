#pragma once

#include "gateway/UserManagementClient.h"

namespace korvane::gateway::test {

// Secrets: "good" (owner u-1, roles Measure and Export), "ownerless"; everything else is refused.
struct SecretBook final : gateway::UserManagementClient {
    gateway::AuthResult authenticateUser(const std::string&, const std::string&) override { return {}; }
    std::vector<std::string> getUserPermissionNames(const std::string&) override { return {}; }
    gateway::AuthResult validateApiAccess(const std::string& secret) override {
        gateway::AuthResult result;
        result.ok = secret == "good" || secret == "ownerless";
        if (secret == "good") {
            result.userUuid = "u-1";
            result.userUuidKnown = true;
            result.roles = {"Measure", "Export"};
        }
        if (!result.ok) result.error = "invalid_token";
        return result;
    }
};

}  // namespace korvane::gateway::test
