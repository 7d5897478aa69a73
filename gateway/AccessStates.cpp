/*
 * Tells whether a token's API access still stands, from a kept state or from one backend question
 * shared by those waiting for it. honours finds the access id in the claims and passes it to
 * standingOf, which answers at once, joins a question under way or starts one. settle then keeps
 * the outcome and answers everyone who waited. Refusals and failed checks are kept for the same
 * time as grants.
 */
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

// The first claim of the right name decides, even when its text is empty, which standingOf then
// treats as withdrawn.
void AccessStates::honours(const jwt::VerifiedToken& token, Answer answer) {
    for (const auto& [name, value] : token.textClaims())
        if (name == ACCESS_ID_CLAIM) return standingOf(value, std::move(answer));
    logging::logWarning() << "Gateway: token of subject=" << token.subject() << " names no API access";
    answer(TokenStanding::Withdrawn);
}

void AccessStates::standingOf(const std::string& accessId, Answer answer) {
    if (accessId.empty() || !users) return answer(TokenStanding::Withdrawn);
    const auto now = std::chrono::steady_clock::now();
    {
        std::unique_lock<std::mutex> lock(mutex);
        const auto known = states.find(accessId);
        if (known != states.end() && now < known->second.until) {
            const TokenStanding standing = known->second.standing;
            // Released before answering, because the callback may come back into this class and
            // the mutex is not recursive.
            lock.unlock();
            return answer(standing);
        }
        // Only the caller that creates the entry goes on to ask; later ones just add their answer
        // to its list. The entry records when the question was put.
        const auto [asked, first] = asking.try_emplace(accessId, Asked{now, {}});
        asked->second.waiting.push_back(std::move(answer));
        if (!first) return;
    }
    users->checkApiAccessLater(accessId, [self = shared_from_this(), accessId](std::optional<bool> answer) {
        self->settle(accessId, answer);
    });
}

void AccessStates::settle(const std::string& accessId, std::optional<bool> answer) {
    const TokenStanding standing =
        !answer ? TokenStanding::Unknown : *answer ? TokenStanding::Honoured : TokenStanding::Withdrawn;
    if (standing != TokenStanding::Honoured)
        logging::logWarning() << "Gateway: API access id=" << accessId
                              << (answer ? " no longer grants its tokens" : " cannot be checked");
    std::vector<Answer> waiting;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The entry is there because standingOf made it before asking and only this method erases
        // it. That holds as long as the client answers each question once.
        const auto asked = asking.find(accessId);
        const auto since = asked->second.at;
        waiting = std::move(asked->second.waiting);
        asking.erase(asked);
        // Drops what had run out when this question was put, and everything if that frees no room.
        // Clearing costs only new questions to the backend.
        if (states.size() >= MAX_KEPT) {
            for (auto it = states.begin(); it != states.end();)
                it = since < it->second.until ? std::next(it) : states.erase(it);
            if (states.size() >= MAX_KEPT) states.clear();
        }
        // The time runs from the question, not the answer: with 2000 ms to keep and an answer
        // after 500 ms, the state serves for another 1500 ms.
        states[accessId] = {standing, since + keep};
    }
    for (auto& waiter : waiting) waiter(standing);
}

}  // namespace korvane::gateway
