#pragma once

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace korvane::utils {

// Thread-safe table of callbacks keyed by registration id (1, 2, 3, ..., never reused). An
// emitter derives from it and calls notify; callbacks run on the notifying thread while the
// table is held shared, so a callback must not register or unregister on the same registry.
template <typename Callback>
class CallbackRegistry {
public:
    CallbackRegistry() = default;
    CallbackRegistry(const CallbackRegistry&) = delete;
    CallbackRegistry& operator=(const CallbackRegistry&) = delete;

    std::uint64_t registerCallback(const Callback& callback) {
        std::unique_lock<std::shared_mutex> lock(registryLock);
        callbacks.emplace(++lastId, callback);
        return lastId;
    }

    void unregisterCallback(std::uint64_t id) {
        std::unique_lock<std::shared_mutex> lock(registryLock);
        callbacks.erase(id);
    }

    // Removes every callback.
    void clearCallbacks() {
        std::unique_lock<std::shared_mutex> lock(registryLock);
        callbacks.clear();
    }

    // Calls every callback once with the arguments (each gets its own copy); an exception of a
    // callback ends the walk and reaches the caller.
    template <typename... Args>
    void notify(const Args&... args) const {
        std::shared_lock<std::shared_mutex> lock(registryLock);
        for (const auto& entry : callbacks) entry.second(args...);
    }

    template <typename... Args>
    void notifyAll(const Args&... args) const {
        notify(args...);
    }

private:
    mutable std::shared_mutex registryLock;
    std::uint64_t lastId = 0;
    std::unordered_map<std::uint64_t, Callback> callbacks;
};

}  // namespace korvane::utils
