#include "gateway/AccessStates.h"

#include "logging/Logger.h"

namespace korvane::gateway {

namespace {
// Beyond this many accesses the ones whose answer is out of date are dropped.
constexpr std::size_t MAX_KEPT = 1024;
}  // namespace

AccessStates::AccessStates(std::shared_ptr<UserManagementClient> client, std::chrono::milliseconds keepFor)
    : users(std::move(client)), keep(keepFor) {}

using restkit::TokenStanding;

TokenStanding AccessStates::honours(const jwt::VerifiedToken& token) {
    for (const auto& [name, value] : token.textClaims())
        if (name == ACCESS_ID_CLAIM) return standingOf(value);
    logging::logWarning() << "Gateway: token of subject=" << token.subject() << " names no API access";
    return TokenStanding::Withdrawn;
}

TokenStanding AccessStates::standingOf(const std::string& accessId) {
    if (accessId.empty() || !users) return TokenStanding::Withdrawn;
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto known = states.find(accessId);
        if (known != states.end() && now < known->second.until) return known->second.standing;
    }
    const std::optional<bool> answer = users->checkApiAccess(accessId);
    const TokenStanding standing =
        !answer ? TokenStanding::Unknown : *answer ? TokenStanding::Honoured : TokenStanding::Withdrawn;
    if (standing != TokenStanding::Honoured)
        logging::logWarning() << "Gateway: API access id=" << accessId
                              << (answer ? " no longer grants its tokens" : " cannot be checked");
    std::lock_guard<std::mutex> lock(mutex);
    if (states.size() >= MAX_KEPT) {
        for (auto it = states.begin(); it != states.end();) it = now < it->second.until ? std::next(it) : states.erase(it);
        if (states.size() >= MAX_KEPT) states.clear();
    }
    states[accessId] = {standing, now + keep};
    return standing;
}

}  // namespace korvane::gateway
