#pragma once

#include "gateway/UserManagementClient.h"
#include "jwt/JwtService.h"
#include "restkit/Middlewares.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace korvane::gateway {

// The token claim that names the API access a token was issued for.
inline const std::string ACCESS_ID_CLAIM = "access_id";

// Whether the API access a token was issued for still grants it (not revoked, its owner still
// admitted), asked of the backend at most once per access within the keep time. A token
// without an access is withdrawn; an access the backend cannot tell about now is unknown.
//
// Threads: the gateway's request workers. The client is shared. Locks: mutex guards the kept
// states only; the backend is asked without it.
class AccessStates {
public:
    static constexpr std::chrono::milliseconds DEFAULT_KEEP{2000};

    explicit AccessStates(std::shared_ptr<UserManagementClient> users,
                          std::chrono::milliseconds keep = DEFAULT_KEEP);

    restkit::TokenStanding honours(const jwt::VerifiedToken& token);
    restkit::TokenStanding standingOf(const std::string& accessId);

private:
    struct State {
        restkit::TokenStanding standing = restkit::TokenStanding::Withdrawn;
        std::chrono::steady_clock::time_point until;
    };

    std::shared_ptr<UserManagementClient> users;
    std::chrono::milliseconds keep;
    std::mutex mutex;
    std::unordered_map<std::string, State> states;
};

}  // namespace korvane::gateway
