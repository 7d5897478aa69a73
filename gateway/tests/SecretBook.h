#pragma once

#include "gateway/UserManagementClient.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

namespace korvane::gateway::test {

// Secrets: "good" (owner u-1, roles Measure and Export, access a-good), "ownerless" (access
// a-ownerless); "unjudged" meets a failed backend; everything else is refused. An access grants its tokens until revoke();
// while fail(true) holds no access can be checked; while hold(true) holds every log-in's check waits.
//
// Threads: the gateway's workers ask; the test revokes, fails and holds. Locks: mutex guards the
// revoked set and the hold.
struct SecretBook final : gateway::UserManagementClient {
    gateway::AuthResult authenticateUser(const std::string&, const std::string&) override { return {}; }
    std::vector<std::string> getUserPermissionNames(const std::string&) override { return {}; }
    gateway::AuthResult validateApiAccess(const std::string& secret) override {
        {
            std::unique_lock<std::mutex> lock(mutex);
            released.wait(lock, [&] { return !holding; });
        }
        gateway::AuthResult result;
        result.ok = (secret == "good" || secret == "ownerless") && grants("a-" + secret);
        if (result.ok) result.accessId = "a-" + secret;
        if (result.ok && secret == "good") {
            result.userUuid = "u-1";
            result.userUuidKnown = true;
            result.roles = {"Measure", "Export"};
        }
        if (secret == "unjudged") {  // the backend's database failed
            result.backendFailed = true;
            result.error = "kErrorDb: could not read accesses.";
        } else if (!result.ok) {
            result.error = "invalid_token";
        }
        return result;
    }
    std::optional<bool> checkApiAccess(const std::string& accessId) override {
        if (failing) return std::nullopt;
        return (accessId == "a-good" || accessId == "a-ownerless") && grants(accessId);
    }
    void revoke(const std::string& accessId) {
        std::lock_guard<std::mutex> lock(mutex);
        revoked.insert(accessId);
    }

    void fail(bool on) { failing = on; }
    void hold(bool on) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            holding = on;
        }
        released.notify_all();
    }

private:
    bool grants(const std::string& accessId) {
        std::lock_guard<std::mutex> lock(mutex);
        return !revoked.count(accessId);
    }
    std::mutex mutex;
    std::set<std::string> revoked;
    bool holding = false;
    std::condition_variable released;
    std::atomic<bool> failing{false};
};

}  // namespace korvane::gateway::test
