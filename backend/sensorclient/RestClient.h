#pragma once

#include "sensorclient/RoutineExchangeLog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvane::tessaro::vex {

using HeaderMap = std::unordered_map<std::string, std::string>;
// The instant by which a caller gives an exchange up, on the steady clock; none: the client's
// time-out from the exchange's start.
using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// Largest response body read; a longer one fails the exchange.
constexpr std::size_t kMaxResponseBodyBytes = 8 * 1024 * 1024;
// Exchanges under way at once, each on its own keep-alive connection: more than the backend's
// callers can hold at once (a live-data read for each of the sensors the read pool serves at once,
// the summary and wireless workers, the service calls), so that exchanges that hang take no
// connection another caller needs.
constexpr int kMaxRestConnections = 64;

struct RestClientConfig {
    int32_t timeoutMs = 10000;  // the whole exchange: waiting for a connection, connect, send, headers, body
    int32_t connectTimeoutMs = 3000;
    bool keepAlive = true;
    HeaderMap defaultHeaders;
};

struct RestResponse {
    int32_t status = 0;  // 0: no answer
    std::string body;
    HeaderMap headers;   // names lower-cased
    std::string error;
    // The request went out: a failed exchange may still have been applied by the server.
    bool sent = false;
};

// A synchronous HTTP/1.1 client over a few persistent connections. Every exchange ends by its
// deadline (timeoutMs from its start, or the caller's when that is sooner) whatever the server
// does, and names what is left of it to the server as it sends (utils::kTimeLeftHeader), which
// applies no write after it; a failed exchange is status 0
// with the error text, never an exception. Failures and answers other than 2xx are logged each
// time; answered exchanges as RoutineExchangeLog says. A connection that failed, was cut, or holds anything
// but a complete answer is closed, never used again.
//
// Threads: the sensor list updater and its reads, gRPC handlers and calibration tasks, through
// the API client; a slow exchange holds up only its own caller. Ownership: idle connections are
// owned here, a busy one by the exchange using it. Locks: mutex guards the address, the idle
// connections and the count of busy ones; it is never held during network I/O. The cut-off is
// atomic: every running exchange reads it between the slices of its waits.
class RestClient {
public:
    // Throws Poco::SyntaxException for a base URL that is not a URI.
    RestClient(const std::string& baseUrl, RestClientConfig config);
    ~RestClient();
    RestClient(const RestClient&) = delete;
    RestClient& operator=(const RestClient&) = delete;

    // Re-targets the next requests; running ones finish against the old address. A URL that is
    // not a URI throws and changes nothing.
    void setBaseUrl(const std::string& baseUrl);
    // For the owner's stop: every exchange, running or to come, ends by now + grace at the latest;
    // later ones fail at once. Returns at once.
    void shutdown(std::chrono::milliseconds grace);

    RestResponse get(const std::string& path, const HeaderMap& headers = {});
    RestResponse del(const std::string& path, const HeaderMap& headers = {});
    RestResponse post(const std::string& path, const std::string& body, const HeaderMap& headers = {},
                      Deadline deadline = std::nullopt);
    RestResponse put(const std::string& path, const std::string& body, const HeaderMap& headers = {});
    RestResponse patch(const std::string& path, const std::string& body, const HeaderMap& headers = {});

private:
    using Clock = std::chrono::steady_clock;
    class Connection;
    class Lease;

    RestResponse request(const std::string& method, const std::string& path, const std::string& body,
                         const HeaderMap& headers, Deadline callerDeadline = std::nullopt);
    // A connection for one exchange, waiting for a free one until the deadline (then throws
    // Poco::TimeoutException).
    Lease acquire(Clock::time_point deadline);
    void release(std::unique_ptr<Connection> connection, uint64_t generation, bool reusable);

    std::string host;
    uint16_t port = 0;
    const RestClientConfig config;
    std::mutex mutex;
    std::condition_variable connectionFreed;
    std::vector<std::unique_ptr<Connection>> idle;
    int busy = 0;
    uint64_t generation = 0;  // counts address changes; a connection of an older one is not kept
    RoutineExchangeLog routineLog;  // which answered exchanges are logged
    // The shutdown's cut-off on the steady clock (its count); the largest value until a shutdown.
    std::atomic<Clock::rep> cutoff{Clock::time_point::max().time_since_epoch().count()};
};

}  // namespace korvane::tessaro::vex
