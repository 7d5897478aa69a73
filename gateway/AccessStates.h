#pragma once

#include "gateway/UserManagementClient.h"
#include "jwt/JwtService.h"
#include "restkit/Middlewares.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvane::gateway {

// The token claim that names the API access a token was issued for.
inline const std::string ACCESS_ID_CLAIM = "access_id";

// Whether the API access a token was issued for still grants it (not revoked, its owner still
// admitted), asked of the backend at most once per access within the keep time and never twice
// at a time: the requests that come while an access is asked wait for that answer. A token
// without an access is withdrawn; an access the backend cannot tell about now is unknown.
//
// Threads: the gateway's request workers and event loops; an answer not kept is given on the
// thread the backend's answer comes on. Made only by std::make_shared (an ask under way keeps
// it). The client is shared. Locks: mutex guards the kept states and the waiting answers; the
// backend is asked and the answers are given without it.
class AccessStates : public std::enable_shared_from_this<AccessStates> {
public:
    static constexpr std::chrono::milliseconds DEFAULT_KEEP{2000};
    using Answer = restkit::StandingAnswer;

    explicit AccessStates(std::shared_ptr<UserManagementClient> users,
                          std::chrono::milliseconds keep = DEFAULT_KEEP);

    // `answer` is called once: within the call when the standing is kept, else when the backend answers.
    void honours(const jwt::VerifiedToken& token, Answer answer);
    void standingOf(const std::string& accessId, Answer answer);

private:
    struct State {
        restkit::TokenStanding standing = restkit::TokenStanding::Withdrawn;
        std::chrono::steady_clock::time_point until;
    };
    struct Asked {
        std::chrono::steady_clock::time_point at;
        std::vector<Answer> waiting;
    };

    void settle(const std::string& accessId, std::optional<bool> answer);

    std::shared_ptr<UserManagementClient> users;
    std::chrono::milliseconds keep;
    std::mutex mutex;
    std::unordered_map<std::string, State> states;
    std::unordered_map<std::string, Asked> asking;
};

}  // namespace korvane::gateway
