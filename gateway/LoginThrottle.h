#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace korvane::gateway {

// Keeps wrong log-ins from costing other requests: a client whose log-ins keep failing must
// wait before its next one is checked (the wait doubles with each further failure), and of the
// clients that have failed, only a few log-ins are checked at the same time. A refused attempt
// is answered at once, so no worker waits on its behalf; a client without failures is never
// refused.
//
// Threads: the gateway's request workers. Locks: mutex guards the clients and the slot count.
class LoginThrottle {
public:
    struct Settings {
        int freeFailures = 5;  // failures in a row before a client has to wait
        std::chrono::milliseconds firstWait{1000};
        std::chrono::milliseconds maxWait{60000};
        int maxChecking = 2;  // log-ins of clients with failures checked at the same time
        std::size_t maxClients = 4096;
    };
    enum class Verdict { Go, Wait, Busy };

    LoginThrottle();
    explicit LoginThrottle(Settings settings);

    // Go for a client with failures takes a checking slot (tookSlot), which done() gives back;
    // Wait and Busy set the seconds after which the client may try again.
    Verdict admit(const std::string& client, int& retryAfterSeconds, bool& tookSlot);
    void done(const std::string& client, bool succeeded, bool tookSlot);
    // Ends a log-in that was not judged: gives the slot back and counts nothing.
    void release(bool tookSlot);

private:
    struct Client {
        int failures = 0;
        std::chrono::steady_clock::time_point waitUntil;
    };
    void makeRoom(std::chrono::steady_clock::time_point now);

    Settings settings;
    std::mutex mutex;
    int checking = 0;
    std::unordered_map<std::string, Client> clients;
};

}  // namespace korvane::gateway
